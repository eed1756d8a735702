#pragma once
// Where a boss's blow meets the bunker: a point of the bunker's own shape when it has one in
// play, else a point worked out from its body size.
#include <optional>

#include "battle/map/battle_collider.h"
#include "battle/map/o_map.h"
#include "battle/units/battle_obj_base.h"
#include "engine/core/vec.h"

namespace boss_bunker_point {

/// The point of the bunker's active, enabled collider closest to p (z 0); none without one.
inline std::optional<engine::Vec2> OnCollider(const BattleObjBase& bunker, engine::Vec2 p) {
  BattleCollider* c = bunker.GetCollider();
  OMap* map = c != nullptr ? c->GetMap() : nullptr;
  if (map == nullptr || !c->IsActiveAndEnabled() || !c->IsShapeEnabled()) return std::nullopt;
  auto q = map->Shapes().ClosestPoint(c->Shape(), engine::physics::Vec2{p.x, p.y});
  if (!q) return std::nullopt;
  return engine::Vec2{q->x, q->y};
}

/// The top middle of the bunker's collider (z of its offset position), else its offset position
/// raised by half its largest body size.
inline engine::Vec3 Roof(const BattleObjBase& bunker) {
  const engine::Vec3 off = bunker.GetOffsetPosition();
  if (BattleCollider* c = bunker.GetCollider(); c != nullptr && c->GetMap() != nullptr && c->IsActiveAndEnabled() && c->IsShapeEnabled()) {
    const auto b = c->GetMap()->Shapes().GetBounds(c->Shape());
    if (!b.IsEmpty()) {
      const engine::Vec2 top{(b.lower.x + b.upper.x) * 0.5f, b.upper.y};
      if (auto p = OnCollider(bunker, top)) return {p->x, p->y, off.z};
    }
  }
  return {off.x, off.y + bunker.GetMaxBodySize() * 0.5f, off.z};
}

}  // namespace boss_bunker_point
