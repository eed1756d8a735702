#pragma once
// The collision shape of a battle object: one shape of the map's shape world (box, circle,
// capsule or polygon with an offset), present while the component is enabled and its object
// active. The map keeps every shape's transform in step with its object once per frame;
// BattleObjBase::SetPosition and ApplyScale update it at once.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/physics/types.h"

class BattleObjBase;
class OMap;

/// A battle object's collision shape on the map.
class BattleCollider : public engine::Component {
  BUNKER_COMPONENT(BattleCollider)
  // What the map's every-frame check reads, first and together: a thousand colliders a frame,
  // each in its own corner of the heap.
  engine::Ref<OMap> m_Map;
  engine::physics::ShapeId m_Shape;
  // The parent and the object's moved mark when its local transform was last copied below a
  // flat parent (world = local); no parent: copy again at the next check.
  const engine::Object* m_LastParent = nullptr;
  std::uint32_t m_LastVersion = 0;
  // The battle object found on the object, and the object's component list version then: every
  // hit query asks for the owner of each shape it meets, and this line is at hand.
  mutable std::uint32_t m_OwnerComponents = 0;
  mutable BattleObjBase* m_Owner = nullptr;
  // The kind the shape was made as (read by every body-size query while the shape exists).
  engine::physics::ShapeKind m_Kind = engine::physics::ShapeKind::Box;
  // The kind m_KindText names (beside m_Kind: a shape made again reads this line anyway).
  engine::physics::ShapeKind m_KindOfText = engine::physics::ShapeKind::Box;

public:
  /// Slot in the map's collider list (-1: not listed). On this line: every copy of the transform
  /// below a flat node tells the map the moved mark at that slot.
  int registryIndex = -1;

  // --- template fields ----------------------------------------------------------------------
  std::string kind = "Box";         ///< "Box", "Circle", "Capsule" or "Polygon"
  engine::Vec2 offset;              ///< centre in the object's frame
  engine::Vec2 size{1.0f, 1.0f};    ///< box and capsule: full width and height
  float radius = 0.5f;              ///< circle
  bool horizontal = false;          ///< capsule runs along x
  std::vector<engine::Vec2> points; ///< polygon outline
  int layer = 8;                    ///< physics layer; 8 is "Object"
  bool trigger = true;              ///< battle shapes are triggers (they never push)

  static void DescribeFields(auto& f) {
    f.Field("kind", &BattleCollider::kind);
    f.Field("offset", &BattleCollider::offset);
    f.Field("size", &BattleCollider::size);
    f.Field("radius", &BattleCollider::radius);
    f.Field("horizontal", &BattleCollider::horizontal);
    f.Field("points", &BattleCollider::points);
    f.Field("layer", &BattleCollider::layer);
    f.Field("trigger", &BattleCollider::trigger);
  }

  /// Kind of the shape: the kind it was made as while it exists, else the kind the text names
  /// (Box for an unknown name).
  engine::physics::ShapeKind Kind() const;
  /// The shape in the map's world (unset while off or without a map).
  engine::physics::ShapeId Shape() const { return m_Shape; }
  /// The map whose world holds the shape, or none.
  OMap* GetMap() const { return m_Map.Get(); }
  /// True while the shape exists and takes part in queries.
  bool IsShapeEnabled() const;

  /// Resizes a box or capsule.
  void SetSize(engine::Vec2 s);
  /// Resizes a circle.
  void SetRadius(float r);
  /// Moves the shape's centre in the object's frame.
  void SetOffset(engine::Vec2 o);
  /// Copies the object's transform into the world now.
  void SyncTransform();
  /// The map's per-frame pass: copies the transform when it may have changed.
  void SyncIfMoved();
  /// The parent below which the transform was last copied as local, while the object has neither
  /// moved nor changed parent since; none otherwise. The copy still holds when that parent is a
  /// flat node of the map (the map's own pass tests the same from its list, OMap::NoteShapeCopied).
  const engine::Object* UnmovedBelow() const {
    const engine::Object* o = GetObject();
    if (m_LastParent == nullptr || o->Parent() != m_LastParent || o->TransformVersion() != m_LastVersion) return nullptr;
    return m_LastParent;
  }
  /// SyncIfMoved for an object that its owner has just moved below `parent`, which the owner found
  /// to be a flat node of `map`, this shape's map (world = local): the local transform goes
  /// straight to the world, without asking the map about the parent again. While `owner` is the
  /// battle object noted on this shape's object (Owner), the object is taken from the owner: a
  /// step then leaves this component's first line alone.
  void SyncBelowFlat(OMap& map, const BattleObjBase& owner, const engine::Object* parent);
  /// The battle object this shape belongs to: the first one on its object, else the nearest up its
  /// tree, or none. The one on its object is remembered while that object's component list stays
  /// (a search casts every component in turn).
  BattleObjBase* Owner() const {
    const engine::Object* o = GetObject();
    if (o == nullptr) return nullptr;
    if (m_Owner != nullptr && m_OwnerComponents == o->ComponentListVersion()) return m_Owner;
    return FindOwner(*o);
  }
  /// Makes the shape in `map`'s world now (when on); the map calls it for objects it holds. A
  /// parked shape of that map is made again when it is switched on: then nothing is left to do.
  void Attach(OMap* map) {
    if (m_Map.Get() == map && m_Shape.IsSet()) return;
    Reattach(map);
  }

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  /// Attach to another map, or without a shape: the old shape goes and a new one is made.
  void Reattach(OMap* map);
  /// Owner's search, and the note of its result when it is on the object itself.
  BattleObjBase* FindOwner(const engine::Object& o) const;
  /// SyncBelowFlat for an owner that is not the noted one: notes it when it stands on our object.
  void SyncBelowFlatFor(OMap& map, const BattleObjBase& owner, const engine::Object* parent);
  /// SyncBelowFlat's copy from the shape's object `o`.
  void CopyBelowFlat(OMap& map, const engine::Object& o, const engine::Object* parent);
  void MakeShape();
  void DropShape();

  // The kind text last read when a shape was made (m_KindOfText: the kind it names).
  std::string m_KindText;
};
