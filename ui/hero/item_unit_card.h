#pragma once
// One hero's card in the lobby's hero list: icon, name, level, a gauge of the hero's upgrade items
// towards the next level (with an arrow when every cost of it is held), a red dot when one of its
// skins can be unlocked or ranked up, and a lock cover while the player's level is below the
// hero's opening level. A locked card ignores presses.
#include <functional>

#include "core/managers/obj_mng.h"
#include "engine/anim/animator_component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/battle/battle_items.h"
#include "user/records/u_unit.h"

class Item_Unit_Card : public ObjMng {
  BUNKER_COMPONENT(Item_Unit_Card)
public:
  engine::anim::AnimatorComponent* _anim = nullptr;  ///< own object's when unset
  engine::ui::Image* Icon = nullptr;
  engine::ui::Text* Name = nullptr;
  engine::ui::Text* LV = nullptr;
  engine::Object* Dot = nullptr;
  Gauge_Sprite* ExpGauge = nullptr;  ///< Exp.Gauge
  engine::Object* ExpArrow = nullptr;  ///< Exp.Arrow
  engine::Object* LockActive = nullptr;  ///< Lock.Active
  engine::ui::Text* LockLabel = nullptr;  ///< Lock.Label

  static constexpr int kUiLevel = 3003;    // "Lv.{0}"
  static constexpr int kUiOpenLevel = 3002;  // opens at player level {0}

  static void DescribeFields(auto& f) {
    f.Field("_anim", &Item_Unit_Card::_anim);
    f.Field("Icon", &Item_Unit_Card::Icon);
    f.Field("Name", &Item_Unit_Card::Name);
    f.Field("LV", &Item_Unit_Card::LV);
    f.Field("Dot", &Item_Unit_Card::Dot);
    f.Field("ExpGauge", &Item_Unit_Card::ExpGauge);
    f.Field("ExpArrow", &Item_Unit_Card::ExpArrow);
    f.Field("LockActive", &Item_Unit_Card::LockActive);
    f.Field("LockLabel", &Item_Unit_Card::LockLabel);
    f.Method("OnClick", &Item_Unit_Card::OnClick);
  }

  void SetData(const UUnit& unit, std::function<void(const UUnit&)> cb = {});
  /// The appearance animation (trigger "Enable").
  void EnableAnim();
  /// Hands the hero to the list unless the lock cover shows.
  void OnClick();
  const UUnit& GetUnit() const { return Unit; }

private:
  UUnit Unit;
  std::function<void(const UUnit&)> ClickCB;
};
