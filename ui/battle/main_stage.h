#pragma once
// The battle's main screen, the heads-up display over the battlefield: stage name, level gauge,
// bunker gauge, hero slots, boss bar, elite warning, buff icons and the buttons for pause,
// speed, target mode and the card overview. The stage manager opens it at the main-screen
// position and drives it; every button works only while the battle plays.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "core/battle/stage_main_ui.h"
#include "ui/battle/battle_items.h"
#include "ui/battle/battle_screen_host.h"
#include "ui/popup_base.h"

class TEnemyInfoData;

class MAIN_Stage : public PopupBase, public IStageMainUI {
  BUNKER_COMPONENT(MAIN_Stage)
public:
  /// Seconds (game time) the elite warning stays up.
  static constexpr float kEliteShowSeconds = 3.0f;

  engine::ui::Text* StageName = nullptr;
  Gauge_Sprite* LV = nullptr;
  std::map<int, std::string> SpeedIcons;  ///< speed grade 1..4 -> picture of the speed button
  engine::ui::Image* SpeedIcon = nullptr;
  engine::ui::Text* SpeedLabel = nullptr;  ///< "x1.5" (may be none)
  engine::ui::Button* TargetModeBtn = nullptr;
  engine::Object* TargetModeDim = nullptr;   ///< the disabled look
  engine::Object* TargetModeLock = nullptr;  ///< lock mark (may be none)
  Gauge_Sprite* Bunker = nullptr;
  std::vector<Item_MAIN_Battle_ItemSlot*> Slots;
  engine::Object* BossActive = nullptr;
  engine::ui::Image* BossGaugeBG = nullptr;
  engine::ui::Image* BossGauge = nullptr;
  engine::ui::Text* BossName = nullptr;
  engine::ui::Text* BossHPStep = nullptr;
  std::vector<engine::ui::Color> BossHPColor;
  engine::Object* EliteActive = nullptr;
  engine::ui::Image* EliteIcon = nullptr;
  engine::ui::Text* EliteName = nullptr;
  engine::ui::Text* EliteDesc = nullptr;
  std::vector<engine::ui::Image*> Buffs;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("StageName", &MAIN_Stage::StageName);
    f.Field("LV", &MAIN_Stage::LV);
    f.Field("SpeedIcons", &MAIN_Stage::SpeedIcons);
    f.Field("SpeedIcon", &MAIN_Stage::SpeedIcon);
    f.Field("SpeedLabel", &MAIN_Stage::SpeedLabel);
    f.Field("TargetModeBtn", &MAIN_Stage::TargetModeBtn);
    f.Field("TargetModeDim", &MAIN_Stage::TargetModeDim);
    f.Field("TargetModeLock", &MAIN_Stage::TargetModeLock);
    f.Field("Bunker", &MAIN_Stage::Bunker);
    f.Field("Slots", &MAIN_Stage::Slots);
    f.Field("BossActive", &MAIN_Stage::BossActive);
    f.Field("BossGaugeBG", &MAIN_Stage::BossGaugeBG);
    f.Field("BossGauge", &MAIN_Stage::BossGauge);
    f.Field("BossName", &MAIN_Stage::BossName);
    f.Field("BossHPStep", &MAIN_Stage::BossHPStep);
    f.Field("BossHPColor", &MAIN_Stage::BossHPColor);
    f.Field("EliteActive", &MAIN_Stage::EliteActive);
    f.Field("EliteIcon", &MAIN_Stage::EliteIcon);
    f.Field("EliteName", &MAIN_Stage::EliteName);
    f.Field("EliteDesc", &MAIN_Stage::EliteDesc);
    f.Field("Buffs", &MAIN_Stage::Buffs);
    f.Method("OnClick_Pause", &MAIN_Stage::OnClick_Pause);
    f.Method("OnClick_Speed", &MAIN_Stage::OnClick_Speed);
    f.Method("OnClick_TargetMode", &MAIN_Stage::OnClick_TargetMode);
    f.Method("OnClick_ViewCards", &MAIN_Stage::OnClick_ViewCards);
    f.Method("OnClick_ActiveSkill", &MAIN_Stage::OnClick_ActiveSkill);
    f.Method("OnClick_Buff", &MAIN_Stage::OnClick_Buff);
    f.Method("OnClick_Elite", &MAIN_Stage::OnClick_Elite);
  }

  /// Arguments: [battle host] (optional; SetHost binds it later).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  /// The battle this screen shows and drives.
  void SetHost(std::shared_ptr<BattleScreenHost> host);

  // --- called by the stage manager --------------------------------------------------------------
  /// Empties every slot, hides the boss bar and the elite panel.
  void Init();
  /// Level gauge: min(cur, need) / need, labelled with the level.
  void SetLV(int cur, int need, int lv) override;
  Gauge_Sprite* GetBunKerGauge() const { return Bunker; }
  /// The slot at a position, or none past the last.
  Item_MAIN_Battle_ItemSlot* GetUnitSlot(int pos) const;
  /// None hides the boss bar; a boss gets SetBossHP as its health callback.
  void SetHPGaugeView(BattleEnemyView* enemy);
  /// Shows the elite warning for 3 s of game time (a second one while it shows is dropped).
  void SetShowEliteInfo(const TEnemyInfoData* enemy);
  /// The boss bar for the boss's health.
  void SetBossHP(BattleEnemyView* enemy);

  // --- the stage battle's view of this screen -------------------------------------------------------
  void InitStage() override { Init(); }
  /// The bunker's gauge follows the bunker's health every frame.
  void SetBunkerGauge(OBunker* bunker) override { (void)bunker; }
  void SetHPGauge(OEnemy* enemy) override;
  /// The elite of the wave: the stage's first elite enemy.
  void SetShowEliteInfo() override;
  bool HasUnitSlot(int index) const override { return GetUnitSlot(index) != nullptr; }
  void SetUnitSlot(int index, OUnit* unit) override;

  void Set_SpeedUI();
  void Set_TargetModeUI();

  // --- buttons ------------------------------------------------------------------------------------
  void OnClick_Pause();
  void OnClick_Speed();
  void OnClick_TargetMode();
  void OnClick_ViewCards();
  void OnClick_ActiveSkill(int slot);
  void OnClick_Buff(int pos);
  void OnClick_Elite();

  /// Boss bar layer and fill for a health over a maximum with `layers` bars: (layer 1..N, fill).
  static std::pair<int, float> BossBar(float hp, float maxHp, int layers);
  /// The buff value as the buff box shows it: |v| when at least 1, else |v| × 100 to two decimals.
  static double BuffShownValue(float value);
  bool IsEliteShowing() const { return EliteActive != nullptr && EliteActive->ActiveSelf(); }

protected:
  void Update() override;

private:
  bool IsPlay();
  BattleScreenHost* Host();
  engine::Routine EliteClose();

  std::shared_ptr<BattleScreenHost> m_Host;
  engine::RoutineId _eliteCloseRoutine = 0;
  float m_LastBunkerRatio = -1.0f;
  BattleEnemyView* m_Boss = nullptr;  ///< the boss the bar follows (owned by the host or the battle)
  float m_BossHP = -1.0f;
};
