#pragma once
// Plain records shared by the shapes and queries.
//
// Units: lengths are metres and one metre is one world unit of the battle map; angles are
// degrees about z, counter-clockwise, like the scene objects' rotation.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::physics {

/// A point or vector in world units (metres).
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
};

/// Where the owner stands: the shape's offset, size and paths are in this local frame.
struct Transform {
  Vec2 position;        ///< world position of the owner, metres
  float rotation = 0;   ///< degrees about z, counter-clockwise
  Vec2 scale{1, 1};     ///< the owner's scale; a negative value mirrors

  friend constexpr bool operator==(const Transform&, const Transform&) = default;
};

/// Axis-aligned bounds in world units. Empty bounds have lower > upper.
struct Bounds {
  Vec2 lower{1, 1};  ///< smallest x and y
  Vec2 upper{0, 0};  ///< largest x and y

  /// True when the bounds hold no point.
  bool IsEmpty() const { return lower.x > upper.x || lower.y > upper.y; }
  /// Centre of the bounds.
  Vec2 Center() const { return (lower + upper) * 0.5f; }
  /// Half of the width and height.
  Vec2 Extents() const { return (upper - lower) * 0.5f; }
};

/// Checkable handle of a shape: a slot index and the slot's generation, so a handle kept past the
/// shape's destruction is recognised as stale instead of reaching a reused slot.
struct ShapeId {
  uint32_t index = 0;
  uint32_t generation = 0;  ///< 0 is never a live generation

  /// True for a handle that was ever handed out (it may still be stale; ask the world).
  bool IsSet() const { return generation != 0; }
  friend constexpr bool operator==(ShapeId, ShapeId) = default;
};

/// Kinds of collision shape.
enum class ShapeKind : uint8_t { Box = 0, Circle = 1, Capsule = 2, Polygon = 3 };
/// Name of a kind ("Box", "Circle", "Capsule", "Polygon").
std::string_view ToString(ShapeKind kind);
/// Kind by name, case-insensitive; none for an unknown name.
std::optional<ShapeKind> ParseShapeKind(std::string_view name);

/// Along which local axis a capsule's straight part runs.
enum class CapsuleDirection : uint8_t { Vertical = 0, Horizontal = 1 };
/// Name of a direction ("Vertical", "Horizontal").
std::string_view ToString(CapsuleDirection direction);
/// Direction by name, case-insensitive; none for an unknown name.
std::optional<CapsuleDirection> ParseCapsuleDirection(std::string_view name);

/// Mask with every layer set.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

/// Which shapes a query sees: those on a layer of the mask, triggers only when asked.
/// Disabled shapes are never seen.
struct ContactFilter {
  uint32_t layerMask = kAllLayers;  ///< bit n set: shapes on layer n are seen
  bool includeTriggers = true;      ///< trigger shapes are seen too

  /// True when a shape on this layer, with this trigger flag, passes the filter.
  bool Accepts(int layer, bool trigger) const {
    return ((layerMask >> static_cast<uint32_t>(layer)) & 1u) != 0 && (includeTriggers || !trigger);
  }
};

/// One hit of a ray cast.
struct RayHit {
  ShapeId shape;
  void* userData = nullptr;  ///< the shape's owner
  Vec2 point;                ///< where the ray meets the outline (the origin when it starts inside)
  Vec2 normal;               ///< outward unit normal there (minus the ray's direction when inside)
  float fraction = 0;        ///< 0 at the origin, 1 at the end of the ray
  float distance = 0;        ///< metres from the origin
};

/// Answer of a nearest-shape query.
struct NearestHit {
  ShapeId shape;
  void* userData = nullptr;
  Vec2 point;          ///< closest point of the shape (the query point when it lies inside)
  float distance = 0;  ///< metres from the query point; 0 inside
};

/// A box turned about its centre.
struct OrientedBox {
  Vec2 center;
  Vec2 size{1, 1};    ///< full width and height before turning
  float rotation = 0; ///< degrees about z, counter-clockwise
  /// Cosine and sine of rotation when the maker knows them (AlongPath does), which spares the
  /// query its trigonometry; (0, 0) means they are worked out from rotation.
  Vec2 turn{0, 0};

  /// The box swept by a body moving from start to end: as wide as the body, as long as the path
  /// plus the body's height, turned so that its local up points along the path, and centred on
  /// the middle of the path plus the body's offset turned the same way. None when start and end
  /// coincide (no direction to turn to).
  static std::optional<OrientedBox> AlongPath(Vec2 start, Vec2 end, Vec2 bodySize, Vec2 bodyOffset = {});
};

}  // namespace engine::physics
