#pragma once
// The world of collision shapes and the queries the battle asks of it. No rigid bodies: shapes
// stand where their owners put them, and queries answer which shapes a region or a ray meets.
//
// Each layer in use keeps a broad phase, so a query among thousands of shapes only tests the few
// on its filter's layers whose bounds it meets: a uniform grid for overlap and nearest queries, a
// Box2D dynamic tree for ray casts, each made when a query of its kind first reads the layer. A
// shape whose owner moved is updated in place, never rebuilt; a layer change moves it to the other
// layer's structures.
//
// Owners set each shape's transform (SetTransform) when they move; a layer takes the changes in at
// the next query that reads that layer (or SyncTransforms), so queries always see the latest
// transforms, and shapes on layers no query reads cost no updates.
//
// Order of results: overlap queries list shapes by slot index (the order of creation while no
// shape was destroyed) unless sorted with SortByDistance; ray casts list hits nearest first, equal
// distances by slot index. Units are metres; angles are degrees counter-clockwise.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/physics/layers.h"
#include "engine/physics/polygon.h"
#include "engine/physics/types.h"

namespace engine::physics {

/// Everything a new shape needs. Fields a kind does not use are ignored.
struct ShapeDef {
  ShapeKind kind = ShapeKind::Box;
  Vec2 offset;               ///< centre of the shape in the owner's local frame
  Vec2 size{1, 1};           ///< box and capsule: full width and height
  float radius = 0.5f;       ///< circle
  CapsuleDirection direction = CapsuleDirection::Vertical;  ///< capsule
  std::vector<std::vector<Vec2>> paths;  ///< polygon: closed outlines in the local frame
  int layer = 0;             ///< 0..31, see LayerTable (out of range reads as 0)
  bool enabled = true;       ///< disabled shapes are left out of every query
  bool trigger = false;      ///< queries see triggers only when their filter asks
  void* userData = nullptr;  ///< the owner (e.g. its scene object); the world never reads it
  Transform transform;       ///< where the owner stands
};

/// Shapes and queries. Not thread-safe: used from the game thread only. A world that was moved
/// from may only be destroyed or assigned to.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  World(World&&) noexcept;
  World& operator=(World&&) noexcept;

  /// The layer names of this world.
  LayerTable& Layers();
  const LayerTable& Layers() const;

  // --- Shapes -----------------------------------------------------------------------------

  /// Makes a shape. Polygon outlines that fail their check give no geometry (see
  /// GetPathStatus); the shape still exists so that the owner can set new outlines later.
  ShapeId CreateShape(const ShapeDef& def);
  /// Removes a shape; a stale handle is ignored.
  void DestroyShape(ShapeId id);
  /// True while the handle names a live shape.
  bool IsValid(ShapeId id) const;
  /// Number of live shapes.
  int ShapeCount() const;

  /// Kind of a shape (Box for a stale handle).
  ShapeKind GetKind(ShapeId id) const;
  /// The owner set at creation or by SetUserData; null for a stale handle.
  void* GetUserData(ShapeId id) const;
  void SetUserData(ShapeId id, void* userData);
  bool IsEnabled(ShapeId id) const;
  /// Switches a shape in or out of every query.
  void SetEnabled(ShapeId id, bool enabled);
  bool IsTrigger(ShapeId id) const;
  void SetTrigger(ShapeId id, bool trigger);
  /// Layer 0..31 (-1 for a stale handle).
  int GetLayer(ShapeId id) const;
  /// False (and no change) for a layer out of 0..31 or a stale handle.
  bool SetLayer(ShapeId id, int layer);

  /// Offset of the shape's centre (or of its outlines) in the owner's frame.
  Vec2 GetOffset(ShapeId id) const;
  void SetOffset(ShapeId id, Vec2 offset);
  /// Full size of a box or capsule before the owner's scale ((0, 0) for other kinds).
  Vec2 GetSize(ShapeId id) const;
  /// Resizes a box or capsule; false for other kinds. A size that is not positive on both axes
  /// leaves the shape without geometry until it is resized again.
  bool SetSize(ShapeId id, Vec2 size);
  /// Radius of a circle before the owner's scale (0 for other kinds).
  float GetRadius(ShapeId id) const;
  /// Resizes a circle; false for other kinds. A radius that is not positive gives no geometry.
  bool SetRadius(ShapeId id, float radius);
  CapsuleDirection GetCapsuleDirection(ShapeId id) const;
  bool SetCapsuleDirection(ShapeId id, CapsuleDirection direction);

  /// Number of outlines of a polygon (0 for other kinds).
  int GetPathCount(ShapeId id) const;
  /// Grows (with empty outlines) or shrinks a polygon's outline list; false for other kinds.
  bool SetPathCount(ShapeId id, int count);
  /// Replaces one outline. The outline is kept as given; when its check fails it adds no geometry
  /// and the status says why.
  PolygonStatus SetPath(ShapeId id, int index, std::span<const Vec2> points);
  /// Replaces every outline; the first failing status (Ok when all pass).
  PolygonStatus SetPaths(ShapeId id, const std::vector<std::vector<Vec2>>& paths);
  /// An outline as it was given (empty when out of range).
  std::span<const Vec2> GetPath(ShapeId id, int index) const;
  /// The result of checking an outline (InvalidTarget when out of range; Ok for an empty one).
  PolygonStatus GetPathStatus(ShapeId id, int index) const;

  /// Where the owner stands.
  Transform GetTransform(ShapeId id) const;
  /// Moves the shape with its owner; taken in at the next query or SyncTransforms.
  void SetTransform(ShapeId id, const Transform& transform);
  /// Takes every pending transform and geometry change into the broad phase now.
  void SyncTransforms();

  // --- Reading a shape in the world -----------------------------------------------------

  /// Exact world bounds (empty bounds for a stale handle or a shape without geometry).
  Bounds GetBounds(ShapeId id);
  /// Point of the shape closest to point: point itself when it lies inside. Answers for disabled
  /// shapes too; none for a stale handle or a shape without geometry.
  std::optional<Vec2> ClosestPoint(ShapeId id, Vec2 point);
  /// Distance from point to the shape (0 inside); none as for ClosestPoint.
  std::optional<float> Distance(ShapeId id, Vec2 point);
  /// True when both shapes have geometry and share a point (enabled flags are not consulted).
  bool TestOverlap(ShapeId a, ShapeId b);

  // --- Queries ----------------------------------------------------------------------------
  // The filling forms clear `out`, fill it and return the count; keep `out` between frames so
  // its storage is reused. The returning forms make a new list.

  /// Shapes overlapping an enabled shape (never itself). 0 for a disabled or stale shape.
  int OverlapShape(ShapeId id, const ContactFilter& filter, std::vector<ShapeId>& out);
  std::vector<ShapeId> OverlapShape(ShapeId id, const ContactFilter& filter);
  /// Shapes overlapping a turned box (see OrientedBox::AlongPath for the swept form).
  int OverlapBox(const OrientedBox& box, const ContactFilter& filter, std::vector<ShapeId>& out);
  std::vector<ShapeId> OverlapBox(const OrientedBox& box, const ContactFilter& filter);
  /// Shapes overlapping the box a body sweeps moving from start to end: the shapes OverlapBox
  /// finds for OrientedBox::AlongPath(start, end, bodySize, bodyOffset), in the same order, without
  /// working out the box's angle (a moving shot asks this every step). 0 when start and end coincide.
  int OverlapPath(Vec2 start, Vec2 end, Vec2 bodySize, Vec2 bodyOffset, const ContactFilter& filter,
                  std::vector<ShapeId>& out);
  /// Shapes overlapping a circle; radius 0 is a point.
  int OverlapCircle(Vec2 center, float radius, const ContactFilter& filter, std::vector<ShapeId>& out);
  std::vector<ShapeId> OverlapCircle(Vec2 center, float radius, const ContactFilter& filter);
  /// Shapes containing a point (on the outline counts).
  int OverlapPoint(Vec2 point, const ContactFilter& filter, std::vector<ShapeId>& out);
  std::vector<ShapeId> OverlapPoint(Vec2 point, const ContactFilter& filter);

  /// Every shape a ray from origin along direction meets within distance, nearest first.
  /// A ray starting inside a shape reports that shape at distance 0 (point = origin, normal =
  /// minus the direction), unless SetRaysHitFromInside(false). An infinite distance is read as
  /// kMaxRayDistance; a zero direction or a distance that is not positive finds nothing.
  int RayCast(Vec2 origin, Vec2 direction, float distance, const ContactFilter& filter, std::vector<RayHit>& out);
  std::vector<RayHit> RayCast(Vec2 origin, Vec2 direction, float distance, const ContactFilter& filter);
  /// The nearest hit of the ray cast above.
  std::optional<RayHit> RayCastClosest(Vec2 origin, Vec2 direction, float distance, const ContactFilter& filter);
  /// Whether rays starting inside a shape report it (true on construction).
  void SetRaysHitFromInside(bool hit);
  bool RaysHitFromInside() const;

  /// The shape nearest to point within maxDistance (distance to its outline, 0 inside); equal
  /// distances go to the lower slot index.
  std::optional<NearestHit> Nearest(Vec2 point, float maxDistance, const ContactFilter& filter);

  /// Orders a result list by the squared distance from `from` to each shape's owner position
  /// (nearest first, equal distances by slot index). Stale handles go last.
  void SortByDistance(std::vector<ShapeId>& shapes, Vec2 from) const;

  /// Checks the world's own bookkeeping: every enabled shape with geometry has exactly one tree
  /// entry whose bounds hold the shape and one grid entry in each cell it covers, no other shape
  /// has any, and the free list names only dead slots. Makes the trees and grids of every layer in
  /// use first. Runs Box2D's tree validation too (which asserts). For tests and validation builds.
  bool Validate();

  /// Longest ray distance, metres.
  static constexpr float kMaxRayDistance = 100000.0f;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
