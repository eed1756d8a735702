#pragma once
// The player's level-up: the old and new level with the level's rewards (a touch on one opens
// its detail box, whose shortcuts close this box too), then the heroes the new level unlocked,
// one after another, each press showing the next until the last closes the box.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/vec.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/reward_info.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/scroll_view_item_controller.h"
#include "user/user_info_state.h"

class TUnitInfoData;

class Msg_LevelUp : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_LevelUp)
public:
  engine::ui::Text* BeforeLv = nullptr;
  engine::ui::Text* CurrentLv = nullptr;
  ScrollRect_ViewItemController* Scroll = nullptr;
  std::string Template = "Item/Item/Item_Info_Reward";  ///< one reward (an Item_Info_Reward)

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("BeforeLv", &Msg_LevelUp::BeforeLv);
    f.Field("CurrentLv", &Msg_LevelUp::CurrentLv);
    f.Field("Scroll", &Msg_LevelUp::Scroll);
    f.Field("Template", &Msg_LevelUp::Template);
  }

  /// Arguments: the level check record (UserInfoState::CheckLVAlram) and the rewards
  /// (std::vector<RewardInfo>).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Opens the reward's detail box; a shortcut from it closes this box too (but the patrol's).
  void ItemClickCB(const RewardInfo& reward);
  const std::vector<RewardInfo>& Rewards() const { return Rews; }

private:
  engine::Object* Scroll_RewardUI_ItemChange(engine::Object* view, int offset);
  UserInfoState::CheckLVAlram Check;
  std::vector<RewardInfo> Rews;
  std::optional<engine::Vec2> m_ViewHome;
};

class Msg_LevelUp_UnitUnlock : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_LevelUp_UnitUnlock)
public:
  engine::ui::Image* UnitImage = nullptr;
  engine::ui::Text* UnitName = nullptr;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("UnitImage", &Msg_LevelUp_UnitUnlock::UnitImage);
    f.Field("UnitName", &Msg_LevelUp_UnitUnlock::UnitName);
  }

  /// Argument: the heroes unlocked (std::vector<const TUnitInfoData*>).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  /// Shows the next hero while one remains; after the last, closes with `result`.
  void Close(int result) override;
  int Shown() const { return _idx; }

private:
  std::vector<const TUnitInfoData*> _units;
  int _idx = 0;
};
