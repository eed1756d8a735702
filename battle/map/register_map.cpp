/*
 * One call adds four map component types to the caller's registry and keeps nothing itself.
 */
#include "battle/map/register_map.h"

#include "battle/map/area_draw.h"
#include "battle/map/battle_collider.h"
#include "battle/map/o_map.h"
#include "battle/units/battle_obj_base.h"
#include "engine/data/templates.h"

void RegisterMapComponents(engine::Templates& templates) {
  templates.Register<OMap>();
  templates.Register<AreaDraw>();
  // BattleObjBase::CheckBodySize takes body size and offset from this component.
  templates.Register<BattleCollider>();
  templates.Register<BattleObjBase>();
}
