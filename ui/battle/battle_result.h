#pragma once
// The screen that ends every battle: victory or defeat, the stage name, the bunker's health (or
// the dungeon score), the damage table and the granted rewards, revealed one after another.
// Once per battle (outside the horde dungeon, while the advert entry has purchases left) the
// rewards can be taken again for an advert. Closing it leads back to the lobby.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tables/reward_info.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "ui/battle/battle_items.h"
#include "ui/battle/battle_list_items.h"
#include "ui/battle/battle_screen_host.h"
#include "ui/popup_base.h"
#include "ui/scroll_view_item_controller.h"

class Battle_Result : public PopupBase {
  BUNKER_COMPONENT(Battle_Result)
public:
  static constexpr int kUiVictory = 7038;
  static constexpr int kUiDefeat = 7037;
  static constexpr int kUiHpFull = 1002;  ///< full: "100%"
  static constexpr int kUiHp = 7025;
  static constexpr int kUiAdRemain = 7044;
  static constexpr int kUiScore = 160251;
  static constexpr int kMsgNoAdvert = 84;

  engine::Object* Deco = nullptr;
  engine::Object* ClearFx = nullptr;
  std::vector<std::string> BGImg;  ///< [0] defeat, [1] victory
  engine::ui::Image* BG = nullptr;
  engine::ui::Text* Stage = nullptr;
  engine::ui::Text* State = nullptr;
  engine::ui::Text* HP = nullptr;
  /// The stars of a victory, lit up to the stars earned (none shown after a defeat or a dungeon).
  std::vector<engine::ui::Image*> Stars;
  engine::Object* NewRecord = nullptr;
  ScrollRect_ViewItemController* RewardScroll = nullptr;  ///< the granted rewards, scrollable once revealed
  std::string RewardTemplate = "Item/Battle/Item_Battle_RewardIcon";
  std::vector<Item_Battle_Result_Unit_Dmg*> Units;
  engine::Object* BtnAnims = nullptr;
  engine::ui::Button* AdBtn = nullptr;
  engine::ui::Image* AdIcon = nullptr;
  std::vector<std::string> _adImg{"UI/Icon/icon_ADs", "UI/Icon/icon_ADs_Delete"};
  engine::ui::Text* RemainCnt = nullptr;
  engine::Object* GoldPackage = nullptr;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Deco", &Battle_Result::Deco);
    f.Field("ClearFx", &Battle_Result::ClearFx);
    f.Field("BGImg", &Battle_Result::BGImg);
    f.Field("BG", &Battle_Result::BG);
    f.Field("Stage", &Battle_Result::Stage);
    f.Field("State", &Battle_Result::State);
    f.Field("HP", &Battle_Result::HP);
    f.Field("Stars", &Battle_Result::Stars);
    f.Field("NewRecord", &Battle_Result::NewRecord);
    f.Field("RewardScroll", &Battle_Result::RewardScroll);
    f.Field("RewardTemplate", &Battle_Result::RewardTemplate);
    f.Field("Units", &Battle_Result::Units);
    f.Field("BtnAnims", &Battle_Result::BtnAnims);
    f.Field("AdBtn", &Battle_Result::AdBtn);
    f.Field("AdIcon", &Battle_Result::AdIcon);
    f.Field("_adImg", &Battle_Result::_adImg);
    f.Field("RemainCnt", &Battle_Result::RemainCnt);
    f.Field("GoldPackage", &Battle_Result::GoldPackage);
    f.Method("OnClick_Ad", &Battle_Result::OnClick_Ad);
    f.Method("OnClick_Close", &Battle_Result::OnClick_Close);
  }

  /// Opens the result with the callback that ends the battle scene: all sounds stop and the
  /// battle goes back to the lobby.
  static Battle_Result* Open(std::shared_ptr<BattleScreenHost> mng, bool won, std::vector<RewardInfo> rewards,
                             std::vector<RewardInfo> sendRewards, int round, int stars, bool tuto);

  /// Arguments: [battle host, won (bool), granted rewards, sent wave rewards, round (int),
  /// stars (int), tutorial (bool)].
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  bool ISViewADs() const;
  /// The daily gold package is offered at the end of the reveal: not after the tutorial battle
  /// or a dungeon, not while one is held, not while the premium content is locked.
  bool IsGoldPackageOffer() const;
  void OnClick_Ad();
  void OnClick_Close() { Close(0); }
  void ItemDescCB(const RewardInfo& reward);

  /// Health text ratio: floor(100 × ratio) / 100.
  static double ShownHpRatio(float ratio) { return std::floor(100.0 * static_cast<double>(ratio)) / 100.0; }

  bool IsWin() const { return m_IsWin; }
  int StarCount() const { return StarCnt; }
  /// Colours of an earned and of a missed star.
  static constexpr engine::ui::Color kStarLit{1, 1, 1, 1};
  static constexpr engine::ui::Color kStarMissed{0.25f, 0.26f, 0.32f, 1};
  const std::vector<RewardInfo>& Rewards() const { return m_Rewards; }
  bool IsRevealDone() const { return m_RevealDone; }
  bool IsViewADsDone() const { return IsViewADs; }
  /// Unit order of the damage table.
  const std::vector<int>& DamageUnits() const { return _units; }

protected:
  void Awake() override;
  void Start() override;
  void Update() override;

private:
  engine::Routine Reveal();
  bool IsDungeon() const;
  void FillRewards();
  engine::Object* Scroll_RewardUI_ItemChange(ScrollRect_ViewItemController::RefreshMode mode, engine::Object* view,
                                             int index);

  std::shared_ptr<BattleScreenHost> Mng;
  bool m_IsWin = false;
  std::vector<RewardInfo> m_Rewards;
  std::vector<RewardInfo> SendRewards;
  int Round = 0;
  int StarCnt = 0;
  bool _isTuto = false;
  bool IsViewADs = false;
  bool m_AdPending = false;
  bool m_RevealDone = false;
  std::vector<int> _units;
  std::vector<engine::Ref<engine::Object>> _rewardIcons;
  int _animWait = 0;
};
