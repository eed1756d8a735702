#pragma once
// The patrol page: what one hour of patrol yields, how long the patrol has run and its cap, the
// rewards gathered so far, and three actions: collect, the fast patrol of the shop row due now
// (paid, by advert, or the endless patrol's), and the silver package offer. It keeps no state
// but the last whole hour shown: it redraws on opening, at each hour boundary, after each action.
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "tables/reward_info.h"
#include "ui/items/item_content.h"
#include "ui/popup_base.h"
#include "ui/scroll_view_item_controller.h"

class Lobby_Battle_Patrol : public PopupBase {
  BUNKER_COMPONENT(Lobby_Battle_Patrol)
public:
  /// UI texts: one hour's amount ({0}); chip chests ({0} per {1} hours); the cap ({0} hours);
  /// paid and advert fast patrols left ({0} of {1}); the endless patrol's label and description.
  static constexpr int kUiPerHour = 1015;
  static constexpr int kUiChipPerHours = 1016;
  static constexpr int kUiMaxHours = 1017;
  static constexpr int kUiFastLeft = 1020;
  static constexpr int kUiFastAdLeft = 1021;
  static constexpr int kUiEndlessLabel = 1024;
  static constexpr int kUiEndlessDesc = 110034;
  /// Message texts: no fast patrol left for now.
  static constexpr int kMsgFastLimit = 40;

  // Layout (`_sUI`).
  engine::ui::Text* NormalStage = nullptr;
  engine::ui::Text* EliteStage = nullptr;
  engine::ui::Text* GoldText = nullptr;
  engine::ui::Text* KitText = nullptr;
  engine::ui::Text* ChipText = nullptr;
  engine::ui::Text* CurrentTime = nullptr;
  engine::ui::Text* MaxTime = nullptr;
  ScrollRect_ViewItemController* Scroll = nullptr;
  Item_Content* ClaimBtn = nullptr;
  Item_Content* FastPatrolBtn = nullptr;
  engine::Object* FastPatrolIcon = nullptr;  ///< the advert mark on the fast patrol button
  engine::ui::Text* FastPatrolPrice = nullptr;
  engine::ui::Text* FastPatrolDesc = nullptr;
  engine::Object* SilverPackage = nullptr;
  engine::Object* PlusBtn = nullptr;
  /// One reward row (an Item_Info_Item).
  std::string ItemTemplate = "Item/Item/Item_Info_Item";

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("NormalStage", &Lobby_Battle_Patrol::NormalStage);
    f.Field("EliteStage", &Lobby_Battle_Patrol::EliteStage);
    f.Field("GoldText", &Lobby_Battle_Patrol::GoldText);
    f.Field("KitText", &Lobby_Battle_Patrol::KitText);
    f.Field("ChipText", &Lobby_Battle_Patrol::ChipText);
    f.Field("CurrentTime", &Lobby_Battle_Patrol::CurrentTime);
    f.Field("MaxTime", &Lobby_Battle_Patrol::MaxTime);
    f.Field("Scroll", &Lobby_Battle_Patrol::Scroll);
    f.Field("ClaimBtn", &Lobby_Battle_Patrol::ClaimBtn);
    f.Field("FastPatrolBtn", &Lobby_Battle_Patrol::FastPatrolBtn);
    f.Field("FastPatrolIcon", &Lobby_Battle_Patrol::FastPatrolIcon);
    f.Field("FastPatrolPrice", &Lobby_Battle_Patrol::FastPatrolPrice);
    f.Field("FastPatrolDesc", &Lobby_Battle_Patrol::FastPatrolDesc);
    f.Field("SilverPackage", &Lobby_Battle_Patrol::SilverPackage);
    f.Field("PlusBtn", &Lobby_Battle_Patrol::PlusBtn);
    f.Field("ItemTemplate", &Lobby_Battle_Patrol::ItemTemplate);
    f.Method("OnClick_Claim", &Lobby_Battle_Patrol::OnClick_Claim);
    f.Method("OnClick_FastPatrol", &Lobby_Battle_Patrol::OnClick_FastPatrol);
    f.Method("OnClick_SilverPackcage", &Lobby_Battle_Patrol::OnClick_SilverPackcage);
  }

  /// Fills the fixed texts (stages, one hour's amounts, the time so far); no arguments are read.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Redraws the rewards, the cap, the collect button and the fast patrol.
  void SetUI() override;
  void ResetUI() override { SetUI(); }
  void OnClick_Claim();
  void OnClick_FastPatrol();
  void OnClick_SilverPackcage();

  /// The rewards listed, and the whole hours they are for.
  const std::vector<RewardInfo>& RewardList() const { return _rewardList; }
  int StackCount() const { return _tempStackCount; }
  /// Whether a collect is in flight.
  bool IsClaiming() const { return _claiming; }

protected:
  void Update() override;

private:
  void SetRewardUI();
  void SetTimeText(int64_t elapsedMs);
  engine::Object* Scroll_ItemChange(engine::Object* view, int offset);
  void ItemInfoCB(const RewardInfo& reward);
  int64_t Elapsed() const;

  std::vector<RewardInfo> _rewardList;
  int _tempStackCount = 0;
  bool _listBound = false;
  bool _claiming = false;
};
