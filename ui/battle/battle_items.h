#pragma once
// Small components of the battle screens: a gauge with a label, the bunker gauge's hit and
// low-health effects, a hero's slot on the battle screen, a damage row of the pause and result
// screens, and a hero entry of the mix information box.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/obj_mng.h"
#include "battle/units/o_unit.h"
#include "engine/anim/animator_component.h"
#include "engine/core/vec.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "ui/battle/battle_screen_host.h"

/// A fill picture with a label (level gauge, bunker gauge).
class Gauge_Sprite : public ObjMng {
  BUNKER_COMPONENT(Gauge_Sprite)
public:
  engine::ui::Image* Fill = nullptr;  ///< the fill picture
  engine::ui::Text* Label = nullptr;  ///< the label (may be none)

  static void DescribeFields(auto& f) {
    f.Field("Fill", &Gauge_Sprite::Fill);
    f.Field("Label", &Gauge_Sprite::Label);
  }
  /// Sets the fill (clamped to 0..1) and the label.
  void SetData(float amount, const std::string& label);
  /// Sets the fill only.
  void SetAmount(float amount);
  float GetAmount() const;
};

/// The bunker gauge's effects: a white flash and a swell on each hit, a pulsing overlay while
/// health is low. Runs on game time.
class Item_Battle_Bunker_HPFx : public ObjMng {
  BUNKER_COMPONENT(Item_Battle_Bunker_HPFx)
public:
  engine::ui::Image* Fill = nullptr;     ///< the gauge's fill
  engine::Object* Gauge = nullptr;       ///< the gauge (scaled on a hit)
  engine::ui::Image* LowHP = nullptr;    ///< low-health overlay (may be none)
  float HitTime = 0.15f;
  float HitScale = 0.04f;
  float HitWhite = 0.6f;
  float LowHPRate = 0.25f;
  float LowHPCycle = 1.0f;
  engine::Vec2 LowHPAlpha{0.25f, 0.6f};

  static void DescribeFields(auto& f) {
    f.Field("Fill", &Item_Battle_Bunker_HPFx::Fill);
    f.Field("Gauge", &Item_Battle_Bunker_HPFx::Gauge);
    f.Field("LowHP", &Item_Battle_Bunker_HPFx::LowHP);
    f.Field("HitTime", &Item_Battle_Bunker_HPFx::HitTime);
    f.Field("HitScale", &Item_Battle_Bunker_HPFx::HitScale);
    f.Field("HitWhite", &Item_Battle_Bunker_HPFx::HitWhite);
    f.Field("LowHPRate", &Item_Battle_Bunker_HPFx::LowHPRate);
    f.Field("LowHPCycle", &Item_Battle_Bunker_HPFx::LowHPCycle);
    f.Field("LowHPAlpha", &Item_Battle_Bunker_HPFx::LowHPAlpha);
  }

  /// On every hit: restarts the flash.
  void PlayHit();
  /// On every health change: health / maximum health.
  void SetHPRate(float rate);
  bool IsLow() const { return m_IsLow; }

protected:
  void Update() override;

private:
  void InitOwn();
  void SetLow(bool low);

  engine::ui::Color m_FillColor;
  engine::Vec3 m_GaugeScale{1.0f, 1.0f, 1.0f};
  float m_HitT = 0.0f;
  float m_LowT = 0.0f;
  bool m_IsLow = false;
  bool m_IsInit = false;
};

/// A hero's slot on the battle screen: icon, level mark, cool-down gauge, active-skill button.
/// The hero of the field drives it through UnitSlotView.
class Item_MAIN_Battle_ItemSlot : public ObjMng, public UnitSlotView {
  BUNKER_COMPONENT(Item_MAIN_Battle_ItemSlot)
public:
  engine::Object* LVActive = nullptr;          ///< level mark
  engine::ui::Text* LVLabel = nullptr;         ///< level text
  engine::ui::Image* Icon = nullptr;           ///< hero icon
  engine::ui::Image* Gauge = nullptr;          ///< cool-down gauge (may be none)
  engine::Object* SkillActive = nullptr;       ///< shown while the skill is not ready (may be none)
  engine::anim::AnimatorComponent* SkillAnim = nullptr;  ///< skill ready animation (may be none)
  engine::ui::Image* SkillGauge = nullptr;     ///< active-skill gauge (may be none)
  engine::ui::Image* SkillIcon = nullptr;      ///< hero illustration (may be none)

  static void DescribeFields(auto& f) {
    f.Field("LVActive", &Item_MAIN_Battle_ItemSlot::LVActive);
    f.Field("LVLabel", &Item_MAIN_Battle_ItemSlot::LVLabel);
    f.Field("Icon", &Item_MAIN_Battle_ItemSlot::Icon);
    f.Field("Gauge", &Item_MAIN_Battle_ItemSlot::Gauge);
    f.Field("SkillActive", &Item_MAIN_Battle_ItemSlot::SkillActive);
    f.Field("SkillAnim", &Item_MAIN_Battle_ItemSlot::SkillAnim);
    f.Field("SkillGauge", &Item_MAIN_Battle_ItemSlot::SkillGauge);
    f.Field("SkillIcon", &Item_MAIN_Battle_ItemSlot::SkillIcon);
    f.Method("OnClick_ActiveSkill", &Item_MAIN_Battle_ItemSlot::OnClick_ActiveSkill);
  }

  /// Binds a hero (shown with empty gauges, level 0, its icon) or, with none, hides the slot.
  void SetData(BattleSlotUnit* unit);
  /// Binds a hero of the field, seen through the slot's battle.
  void SetData(OUnit* unit) override;
  /// The battle the skill button queues its screen in.
  void SetHost(std::shared_ptr<BattleScreenHost> host) { m_Host = std::move(host); }
  void SetGauge(float amount) override;
  void SetActiveGauge(float amount) override;
  void SetIcon(const TUnitInfoData* record);
  void SetLV(int lv);
  /// 0 not ready (mark shown, "ActiveSkill_Off"), 1 ready ("AcriveSkill_On"), others only hide the mark.
  void SetActiveSkillState(int mode) override;
  /// The skill button: queues the hero's skill screen, then starts the skill.
  void OnClick_ActiveSkill();
  BattleSlotUnit* GetUnit() const { return m_Unit; }

private:
  BattleSlotUnit* m_Unit = nullptr;
  std::shared_ptr<BattleScreenHost> m_Host;
};

/// One damage row: the bunker or a hero, rank and pips, total damage and damage per second.
class Item_Battle_Result_Unit_Dmg : public ObjMng {
  BUNKER_COMPONENT(Item_Battle_Result_Unit_Dmg)
public:
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* Rank = nullptr;
  std::vector<engine::Object*> Exp;  ///< rank pips
  engine::ui::Text* Dmg = nullptr;
  engine::ui::Text* Fps = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Icon", &Item_Battle_Result_Unit_Dmg::Icon);
    f.Field("Rank", &Item_Battle_Result_Unit_Dmg::Rank);
    f.Field("Exp", &Item_Battle_Result_Unit_Dmg::Exp);
    f.Field("Dmg", &Item_Battle_Result_Unit_Dmg::Dmg);
    f.Field("Fps", &Item_Battle_Result_Unit_Dmg::Fps);
  }
  /// Fills the row for a unit (0 = the bunker) of player 0.
  void SetData(int unit, std::shared_ptr<BattleScreenHost> mng);
  /// Damage per second shown for a total over a run time: rounded half to even; 0 for a run
  /// time of 0 or less (a battle that has not run).
  static int32_t DamagePerSecond(int64_t damage, float runtime);
  int GetUnit() const { return m_Unit; }

private:
  std::shared_ptr<BattleScreenHost> Mng;
  int m_Unit = -1;
};

/// A hero entry of the mix information box: icon and selection mark; a click selects it.
class Item_MixInfo_List : public ObjMng {
  BUNKER_COMPONENT(Item_MixInfo_List)
public:
  engine::ui::Image* Icon = nullptr;
  engine::Object* Select = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Icon", &Item_MixInfo_List::Icon);
    f.Field("Select", &Item_MixInfo_List::Select);
    f.Method("OnClick", &Item_MixInfo_List::OnClick);
  }
  void SetData(int unitIdx, std::function<void(int)> cb);
  void SetSelect(bool active);
  void OnClick();

private:
  int _unitIdx = 0;
  std::function<void(int)> _cb;
};

/// Icon path of a unit: the bunker picture for 0, else the hero record's icon.
std::string BattleUnitIcon(int unit);
