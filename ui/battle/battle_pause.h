#pragma once
// The pause screen (battle statistics and the stage's enemies; settings; giving up) and the
// battle settings screen (music, sound effects, damage numbers, effect quality, each stored at
// once). The battle's time scale is 0 while the pause screen is open (set by its opener).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tables/reward_info.h"
#include "tables/table_enums_battle.h"
#include "engine/ui/text.h"
#include "ui/battle/battle_items.h"
#include "ui/battle/battle_list_items.h"
#include "ui/battle/battle_screen_host.h"
#include "ui/items/item_content.h"
#include "ui/scroll_view_item_controller.h"
#include "ui/popup_base.h"

class TEnemyInfoData;

class Battle_Pause : public PopupBase {
  BUNKER_COMPONENT(Battle_Pause)
public:
  /// Close results: go on with the battle, or give up.
  static constexpr int RESULT_CONTINUE = 0;
  static constexpr int RESULT_GIVE_UP = 1;

  engine::Object* EnemyInfo = nullptr;
  engine::Object* ExistBossObj = nullptr;
  engine::Object* NoBossObj = nullptr;
  Item_Battle_EnemyIcon* BossIcon = nullptr;
  ScrollRect_ViewItemController* NoramlEnemyScroll = nullptr;  ///< the stage's normal enemies in a row
  std::string EnemyTemplate = "Item/Battle/Item_Battle_EnemyIcon";
  engine::Object* EnemyDesc = nullptr;
  engine::ui::Text* EnemyTitle = nullptr;
  engine::ui::Text* DescText = nullptr;
  engine::Object* CancelBG = nullptr;
  Item_Content* EnemyInfoBtn = nullptr;
  engine::Object* StatInfo = nullptr;
  ScrollRect_ViewItemController* RewardScroll = nullptr;  ///< the current wave's rewards
  std::string RewardTemplate = "Item/Battle/Item_Battle_RewardIcon";
  std::vector<Item_Battle_Result_Unit_Dmg*> Units;
  Item_Content* StatInfoBtn = nullptr;
  float _descYOffset = 60.0f;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("EnemyInfo", &Battle_Pause::EnemyInfo);
    f.Field("ExistBossObj", &Battle_Pause::ExistBossObj);
    f.Field("NoBossObj", &Battle_Pause::NoBossObj);
    f.Field("BossIcon", &Battle_Pause::BossIcon);
    f.Field("NoramlEnemyScroll", &Battle_Pause::NoramlEnemyScroll);
    f.Field("EnemyTemplate", &Battle_Pause::EnemyTemplate);
    f.Field("EnemyDesc", &Battle_Pause::EnemyDesc);
    f.Field("EnemyTitle", &Battle_Pause::EnemyTitle);
    f.Field("DescText", &Battle_Pause::DescText);
    f.Field("CancelBG", &Battle_Pause::CancelBG);
    f.Field("EnemyInfoBtn", &Battle_Pause::EnemyInfoBtn);
    f.Field("StatInfo", &Battle_Pause::StatInfo);
    f.Field("RewardScroll", &Battle_Pause::RewardScroll);
    f.Field("RewardTemplate", &Battle_Pause::RewardTemplate);
    f.Field("Units", &Battle_Pause::Units);
    f.Field("StatInfoBtn", &Battle_Pause::StatInfoBtn);
    f.Field("_descYOffset", &Battle_Pause::_descYOffset);
    f.Method("OnClick_StatInfo", &Battle_Pause::OnClick_StatInfo);
    f.Method("OnClick_EnemyInfo", &Battle_Pause::OnClick_EnemyInfo);
    f.Method("OnClick_EliteListArrow", &Battle_Pause::OnClick_EliteListArrow);
    f.Method("OnClick_CancelCB", &Battle_Pause::OnClick_CancelCB);
    f.Method("OnClick_Exit", &Battle_Pause::OnClick_Exit);
    f.Method("OnClick_Setting", &Battle_Pause::OnClick_Setting);
    f.Method("OnClick_Close", &Battle_Pause::OnClick_Close);
  }

  /// Arguments: [battle host].
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void OnClick_StatInfo();
  void OnClick_EnemyInfo();
  void OnClick_EliteListArrow(int direction);
  void OnClick_CancelCB();
  /// Give up: asked first (message text 52); yes closes with RESULT_GIVE_UP.
  void OnClick_Exit();
  void OnClick_Setting();
  /// Go on with the battle.
  void OnClick_Close() { Close(RESULT_CONTINUE); }
  void SetBossUI(int index);
  void EnemyClickCB(const TEnemyInfoData* enemy, engine::Object* element);
  void ItemClickCB(const RewardInfo& reward);
  engine::Object* Scroll_ItemChange_Enemy(ScrollRect_ViewItemController::RefreshMode mode, engine::Object* view, int index);
  engine::Object* Scroll_ItemChange_Reward(ScrollRect_ViewItemController::RefreshMode mode, engine::Object* view, int index);

  /// Damage table order: heroes (map order) and the bunker, larger total damage first; equal
  /// damage by map position with the bunker first.
  static std::vector<int> DamageOrder(const std::vector<int>& heroes, const std::function<int64_t(int)>& damage);

  const std::vector<const TEnemyInfoData*>& EliteEnemies() const { return _eliteEnemyList; }
  const std::vector<const TEnemyInfoData*>& NormalEnemies() const { return _noramlEnemyList; }
  int CurrentEliteIdx() const { return _currentEliteIdx; }
  const std::vector<RewardInfo>& WaveRewards() const { return _rewardsList; }

private:
  std::shared_ptr<BattleScreenHost> Mng;
  std::vector<const TEnemyInfoData*> _eliteEnemyList;
  std::vector<const TEnemyInfoData*> _noramlEnemyList;
  int _currentEliteIdx = 0;
  std::vector<RewardInfo> _rewardsList;
};

class Battle_Setting : public PopupBase {
  BUNKER_COMPONENT(Battle_Setting)
public:
  static constexpr int kUiOn = 15;
  static constexpr int kUiOff = 16;
  static constexpr int kUiQualityBase = 8109;

  Item_Content* BgSoundBtn = nullptr;
  Item_Content* EffSoundBtn = nullptr;
  Item_Content* DamageBtn = nullptr;
  std::vector<Item_Content*> EffQualityBtns;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("BgSoundBtn", &Battle_Setting::BgSoundBtn);
    f.Field("EffSoundBtn", &Battle_Setting::EffSoundBtn);
    f.Field("DamageBtn", &Battle_Setting::DamageBtn);
    f.Field("EffQualityBtns", &Battle_Setting::EffQualityBtns);
    f.Method("OnClick_SoundBgm", &Battle_Setting::OnClick_SoundBgm);
    f.Method("OnClick_SoundEff", &Battle_Setting::OnClick_SoundEff);
    f.Method("OnClick_ViewDamage", &Battle_Setting::OnClick_ViewDamage);
    f.Method("OnClick_EffQuality", &Battle_Setting::OnClick_EffQuality);
    f.Method("OnClick_Close", &Battle_Setting::OnClick_Close);
  }

  /// Arguments: [battle host] (optional: the stored settings come from it).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void OnClick_SoundBgm();
  void OnClick_SoundEff();
  void OnClick_ViewDamage();
  void OnClick_EffQuality(int level);
  void OnClick_Close() { Close(0); }
  /// A sound group counts as on only at volume 1.
  static bool GetIsUseSound(int group);
  static std::string GetBtnName(bool on);
  void SetEffQualityUI();

private:
  void RefreshSoundBtn(Item_Content* btn, int group);
  void RefreshDamageBtn();
  std::shared_ptr<BattleScreenHost> m_Host;
};
