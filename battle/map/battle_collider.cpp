#include "battle/map/battle_collider.h"

#include "battle/map/o_map.h"
#include "battle/units/battle_obj_base.h"
#include "engine/core/object.h"
#include "engine/physics/world.h"

engine::physics::ShapeKind BattleCollider::Kind() const {
  // The world's shape keeps the kind it was made as, whatever the text says later.
  if (m_Shape.IsSet()) return m_Kind;
  return engine::physics::ParseShapeKind(kind).value_or(engine::physics::ShapeKind::Box);
}

bool BattleCollider::IsShapeEnabled() const {
  OMap* map = m_Map.Get();
  return map != nullptr && map->Shapes().IsValid(m_Shape) && map->Shapes().IsEnabled(m_Shape);
}

BattleObjBase* BattleCollider::FindOwner(const engine::Object& o) const {
  BattleObjBase* own = o.GetComponent<BattleObjBase>();
  if (own == nullptr) {
    m_Owner = nullptr;
    return o.GetComponentInParent<BattleObjBase>();  // up the tree: not kept
  }
  m_Owner = own;
  m_OwnerComponents = o.ComponentListVersion();
  return own;
}

void BattleCollider::SetSize(engine::Vec2 s) {
  size = s;
  if (OMap* map = m_Map.Get()) map->Shapes().SetSize(m_Shape, {s.x, s.y});
}

void BattleCollider::SetRadius(float r) {
  radius = r;
  if (OMap* map = m_Map.Get()) map->Shapes().SetRadius(m_Shape, r);
}

void BattleCollider::SetOffset(engine::Vec2 o) {
  offset = o;
  if (OMap* map = m_Map.Get()) map->Shapes().SetOffset(m_Shape, {o.x, o.y});
}

void BattleCollider::SyncTransform() {
  OMap* map = m_Map.Get();
  if (map == nullptr || !m_Shape.IsSet()) return;
  const engine::Object* o = GetObject();
  if (map->IsFlatParent(o->Parent())) {
    // Below a flat node the world transform is the local one: no walk up the tree.
    m_LastParent = o->Parent();
    m_LastVersion = o->TransformVersion();
    map->NoteShapeCopied(registryIndex, m_LastVersion);
    const engine::Vec3 p = o->LocalPosition();
    const engine::Vec3 s = o->LocalScale();
    map->Shapes().SetTransform(m_Shape, {{p.x, p.y}, o->LocalRotation(), {s.x, s.y}});
    return;
  }
  m_LastParent = nullptr;
  map->NoteShapeCopied(registryIndex, o->TransformVersion() - 1);  // a mark the object never takes again
  const engine::Vec3 p = o->Position();
  const engine::Vec3 s = o->LossyScale();
  map->Shapes().SetTransform(m_Shape, {{p.x, p.y}, o->Rotation(), {s.x, s.y}});
}

void BattleCollider::SyncIfMoved() {
  if (const engine::Object* parent = UnmovedBelow()) {
    OMap* map = m_Map.Get();
    if (map != nullptr && map->IsFlatParent(parent)) return;
  }
  SyncTransform();
}

inline void BattleCollider::CopyBelowFlat(OMap& map, const engine::Object& o, const engine::Object* parent) {
  const std::uint32_t version = o.TransformVersion();
  if (parent == m_LastParent && version == m_LastVersion) return;  // copied since its last move
  if (!m_Shape.IsSet()) return;
  m_LastParent = parent;
  m_LastVersion = version;
  map.NoteShapeCopied(registryIndex, version);
  const engine::Vec3 p = o.LocalPosition();
  const engine::Vec3 s = o.LocalScale();
  map.Shapes().SetTransform(m_Shape, {{p.x, p.y}, o.LocalRotation(), {s.x, s.y}});
}

void BattleCollider::SyncBelowFlat(OMap& map, const BattleObjBase& owner, const engine::Object* parent) {
  // The noted owner was found among our object's components, and a component never changes its
  // object: while it is the caller, the caller's object is ours.
  if (m_Owner != &owner) {
    SyncBelowFlatFor(map, owner, parent);
    return;
  }
  CopyBelowFlat(map, *owner.GetObject(), parent);
}

[[gnu::noinline]] void BattleCollider::SyncBelowFlatFor(OMap& map, const BattleObjBase& owner,
                                                        const engine::Object* parent) {
  const engine::Object* o = GetObject();
  // Noted as Owner() notes it, for the next moves.
  if (m_Owner == nullptr && o == owner.GetObject()) FindOwner(*o);
  CopyBelowFlat(map, *o, parent);
}

void BattleCollider::Reattach(OMap* map) {
  DropShape();
  m_Map = map;
  if (IsActiveAndEnabled()) MakeShape();
}

void BattleCollider::OnEnable() {
  if (!m_Map.IsValid() && GetObject() != nullptr) m_Map = GetObject()->GetComponentInParent<OMap>();
  MakeShape();
}

void BattleCollider::OnDisable() { DropShape(); }

void BattleCollider::OnDestroy() { DropShape(); }

void BattleCollider::MakeShape() {
  OMap* map = m_Map.Get();
  if (map == nullptr || m_Shape.IsSet()) return;
  engine::physics::ShapeDef def;
  // A pooled shape is made again at every reuse with the same kind text: it is read once per text.
  if (kind != m_KindText) {
    m_KindText = kind;
    m_KindOfText = engine::physics::ParseShapeKind(kind).value_or(engine::physics::ShapeKind::Box);
  }
  def.kind = m_KindOfText;
  def.offset = {offset.x, offset.y};
  def.size = {size.x, size.y};
  def.radius = radius;
  def.direction = horizontal ? engine::physics::CapsuleDirection::Horizontal : engine::physics::CapsuleDirection::Vertical;
  if (def.kind == engine::physics::ShapeKind::Polygon && !points.empty()) {
    std::vector<engine::physics::Vec2> path;
    path.reserve(points.size());
    for (const engine::Vec2& p : points) path.push_back({p.x, p.y});
    def.paths.push_back(std::move(path));
  }
  def.layer = layer;
  def.trigger = trigger;
  def.userData = this;
  const engine::Object* o = GetObject();
  if (map->IsFlatParent(o->Parent())) {
    // Below a flat node the world transform is the local one, without a walk up the tree; adding
    // zero gives what that walk's sums give (a negative zero comes out positive).
    const engine::Vec3 p = o->LocalPosition();
    const engine::Vec3 s = o->LocalScale();
    def.transform = {{p.x + 0.0f, p.y + 0.0f}, o->LocalRotation() + 0.0f, {s.x, s.y}};
  } else {
    const engine::Vec3 p = o->Position();
    const engine::Vec3 s = o->LossyScale();
    def.transform = {{p.x, p.y}, o->Rotation(), {s.x, s.y}};
  }
  m_Shape = map->Shapes().CreateShape(def);
  m_Kind = def.kind;
  m_LastParent = nullptr;
  map->RegisterCollider(this);
  // The owner's body reads know the kind while the shape exists.
  if (BattleObjBase* owner = Owner()) owner->NoteShape(this, true, m_Kind == engine::physics::ShapeKind::Circle);
}

void BattleCollider::DropShape() {
  const bool had = m_Shape.IsSet();
  OMap* map = m_Map.Get();
  if (map != nullptr && had) {
    map->Shapes().DestroyShape(m_Shape);
    map->UnregisterCollider(this);
  } else if (had) {
    registryIndex = -1;  // the map is gone, and its list with it: no slot of another map's list
  }
  m_Shape = {};
  // The owner's body reads ask the shape's text again.
  if (BattleObjBase* owner = had ? Owner() : nullptr) owner->NoteShape(this, false, false);
}
