#pragma once
// Two short overlays of a running battle: the boss warning, which follows the boss's entrance
// frame by frame (its animation is set to the entrance time, never played by its own clock) and
// closes when the entrance is over or the boss leaves play; and the active-skill banner, which
// names the hero and the skill, reports the moment the skill may start and closes at its end.
#include <functional>
#include <memory>

#include "engine/anim/animator_component.h"
#include "engine/ui/text.h"
#include "ui/battle/battle_screen_host.h"
#include "ui/popup_base.h"

class Battle_Boss : public PopupBase {
  BUNKER_COMPONENT(Battle_Boss)
public:
  static constexpr float kDefaultDuration = 4.35f;
  static constexpr const char* kBandClip = "Boss_Battle_Intro_Band";

  /// Layout numbers, in units of a 720-wide reference screen.
  struct LayoutData {
    float NamePad = 40.0f;
    float UnitH = 1.45f;
    float UnitMaxW = 330.0f;
    float UnitDefW = 250.0f;
    float BossDefH = 270.0f;
  };

  engine::ui::Text* Name = nullptr;
  engine::Object* NamePivot = nullptr;
  engine::Object* UnitPanel = nullptr;
  engine::Object* Frame = nullptr;
  engine::Object* UnitGroup = nullptr;
  engine::Object* Rays = nullptr;
  engine::Object* BubbleRoot = nullptr;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Name", &Battle_Boss::Name);
    f.Field("NamePivot", &Battle_Boss::NamePivot);
    f.Field("UnitPanel", &Battle_Boss::UnitPanel);
    f.Field("Frame", &Battle_Boss::Frame);
    f.Field("UnitGroup", &Battle_Boss::UnitGroup);
    f.Field("Rays", &Battle_Boss::Rays);
    f.Field("BubbleRoot", &Battle_Boss::BubbleRoot);
  }

  /// Arguments: [BattleEnemyView* the boss].
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Sets the warning (and band) animation to the entrance time `t`.
  void SetTime(float t);
  /// Size the boss figure takes: fitted to its skeleton (UnitH × 200 tall, at most UnitMaxW wide),
  /// or the default (250 × 290) for a figure without one.
  engine::Vec2 FitUnit(engine::Object* figure) const;
  /// Seconds the warning lasts: the longer of the main and the band animation.
  float Duration() const;
  float MainDuration() const { return m_Duration; }
  float BandDuration() const { return m_BandDuration; }
  bool IsClosingStarted() const { return m_Close; }
  bool IsBubbleSet() const { return m_BubbleSet; }

  LayoutData Layout;

protected:
  void Awake() override;
  void Start() override;
  void Update() override;

private:
  BattleEnemyView* Boss = nullptr;
  std::unique_ptr<BattleEnemyView> m_OwnBoss;
  bool m_Close = false;
  bool m_BubbleSet = false;
  float m_Duration = kDefaultDuration;
  float m_BandDuration = 0.0f;
};

class ActiveSkill_Action : public PopupBase {
  BUNKER_COMPONENT(ActiveSkill_Action)
public:
  engine::ui::Text* Name = nullptr;
  engine::ui::Text* SkillName = nullptr;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Name", &ActiveSkill_Action::Name);
    f.Field("SkillName", &ActiveSkill_Action::SkillName);
    f.Method("StartActive", &ActiveSkill_Action::StartActive);
    f.Method("EndClose", &ActiveSkill_Action::EndClose);
  }

  /// Arguments: [BattleSlotUnit* the hero].
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  /// The banner's mark: tells the opener (result 1) that the skill may start; stays open.
  void StartActive();
  /// The banner's end: closes with 0.
  void EndClose();

protected:
  void Awake() override;
  void Start() override;

private:
  BattleSlotUnit* Unit = nullptr;
  PopupEndCB m_OpenerCB;
  bool m_Started = false;
};
