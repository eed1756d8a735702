#include "engine/physics/world.h"

#include <box2d/b2_dynamic_tree.h>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <numbers>
#include <type_traits>
#include <utility>

#include "engine/core/log.h"
#include "engine/physics/narrow_phase.h"
#include "engine/services/name_table.h"

namespace engine::physics {

using detail::Piece;

namespace {

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// Four floats worked on at once, each lane with the very operation the scalar form would do. Bounds
// go in lane order lower x, lower y, upper x, upper y: the order of b2AABB's floats.
using Float2 = float __attribute__((vector_size(8)));
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));
static_assert(sizeof(b2AABB) == sizeof(Float4), "bounds are four floats");

Float4 Load(const b2AABB& b) {
  Float4 v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}
// Lanes of a where the mask is set, of b elsewhere.
[[maybe_unused]] Float4 Select(Int4 mask, Float4 a, Float4 b) {
  return std::bit_cast<Float4>((std::bit_cast<Int4>(a) & mask) | (std::bit_cast<Int4>(b) & ~mask));
}
Float4 Abs(Float4 v) { return std::bit_cast<Float4>(std::bit_cast<Int4>(v) & 0x7FFFFFFF); }
// b2Min and b2Max lane by lane: a < b ? a : b and a > b ? a : b (b when either is NaN), which are
// what the SSE minimum and maximum do.
Float4 Min(Float4 a, Float4 b) {
#if defined(__SSE__)
  return _mm_min_ps(a, b);
#else
  return Select(a < b, a, b);
#endif
}
Float4 Max(Float4 a, Float4 b) {
#if defined(__SSE__)
  return _mm_max_ps(a, b);
#else
  return Select(a > b, a, b);
#endif
}
// Whether any (every) lane of a comparison's mask is set: each lane is all ones or all zeros, so
// its sign bit tells, and SSE gathers the four sign bits in one instruction.
bool AnyLane(Int4 mask) {
#if defined(__SSE__)
  return _mm_movemask_ps(std::bit_cast<__m128>(mask)) != 0;
#else
  uint64_t halves[2];
  std::memcpy(halves, &mask, sizeof halves);
  return (halves[0] | halves[1]) != 0;
#endif
}
bool EveryLane(Int4 mask) {
#if defined(__SSE__)
  return _mm_movemask_ps(std::bit_cast<__m128>(mask)) == 0xF;
#else
  return !AnyLane(~mask);
#endif
}

// a == b for transforms, the first four of the five numbers compared at once.
bool SameTransform(const Transform& a, const Transform& b) {
  static_assert(sizeof(Transform) == 5 * sizeof(float), "position, rotation and scale: five floats");
  Float4 fa, fb;
  std::memcpy(&fa, &a, sizeof fa);
  std::memcpy(&fb, &b, sizeof fb);
  return !AnyLane(fa != fb) && a.scale.y == b.scale.y;
}

bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// v.x == 0 || v.y == 0 (either sign of zero; NaN is no zero), read from the two numbers' bits at
// once: a test of each magnitude instead of two comparisons that must pass over NaN.
bool EitherIsZero(Vec2 v) {
  static_assert(sizeof(Vec2) == sizeof(uint64_t), "two floats");
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return (bits & 0x7FFFFFFFu) == 0 || (bits & 0x7FFFFFFF00000000u) == 0;
}

b2AABB Union(const b2AABB& a, const b2AABB& b) {
  b2AABB r;
  r.Combine(a, b);
  return r;
}

// Rotation and scale of one transform, computed once per rebuild.
struct Frame {
  float c = 1, s = 0, sx = 1, sy = 1, px = 0, py = 0;

  explicit Frame(const Transform& t)
      : c(std::cos(t.rotation * std::numbers::pi_v<float> / 180.0f)),
        s(std::sin(t.rotation * std::numbers::pi_v<float> / 180.0f)),
        sx(t.scale.x), sy(t.scale.y), px(t.position.x), py(t.position.y) {}
  Frame(const Transform& t, float cosine, float sine)
      : c(cosine), s(sine), sx(t.scale.x), sy(t.scale.y), px(t.position.x), py(t.position.y) {}

  // Local point (already scaled) to world.
  b2Vec2 Place(float x, float y) const { return {px + c * x - s * y, py + s * x + c * y}; }
  // Local point (unscaled) to world.
  b2Vec2 ToWorld(Vec2 local) const { return Place(local.x * sx, local.y * sy); }
  bool Mirrors() const { return sx * sy < 0.0f; }
};

void Reverse(Piece& piece) { std::reverse(piece.v, piece.v + piece.count); }

// Places four corners, given lane by lane as their local x and y (already scaled), the way
// Frame::Place places each point, and stores them in order (reversed when `reverse`) with the
// piece's bounds as ComputeAabbOf<4> finds them: the same operations in every lane, the same
// comparisons in the same order.
[[gnu::always_inline]] inline void PlaceCorners(const Frame& f, Float4 lx, Float4 ly, bool reverse, Piece& p) {
  const Float4 wx = (f.px + f.c * lx) - f.s * ly;
  const Float4 wy = (f.py + f.s * lx) + f.c * ly;
  Float4 first = __builtin_shufflevector(wx, wy, 0, 4, 1, 5);   // v[0], v[1]
  Float4 second = __builtin_shufflevector(wx, wy, 2, 6, 3, 7);  // v[2], v[3]
  if (reverse) {
    const Float4 last = __builtin_shufflevector(second, second, 2, 3, 0, 1);
    second = __builtin_shufflevector(first, first, 2, 3, 0, 1);
    first = last;
  }
  // b2Vec2 and b2AABB are plain floats with constructors: written through untyped pointers.
  std::memcpy(static_cast<void*>(&p.v[0]), &first, sizeof first);
  std::memcpy(static_cast<void*>(&p.v[2]), &second, sizeof second);
  // In the lower two lanes: lower = b2Min(lower, v[i]) and upper = b2Max(upper, v[i]) from v[0] on.
  const Float4 v1 = __builtin_shufflevector(first, first, 2, 3, 2, 3);
  const Float4 v3 = __builtin_shufflevector(second, second, 2, 3, 2, 3);
  const Float4 lower = Min(Min(Min(first, v1), second), v3);
  const Float4 upper = Max(Max(Max(first, v1), second), v3);
  // Less the radius below, plus it above (x + -r is x - r).
  const Float4 bounds =
      __builtin_shufflevector(lower, upper, 0, 1, 4, 5) + Float4{-p.radius, -p.radius, p.radius, p.radius};
  std::memcpy(static_cast<void*>(&p.aabb), &bounds, sizeof bounds);
}

// b2AABB::IsValid on the four lanes: upper at or above lower on both axes, every bound finite.
// A number is finite exactly when it less itself is zero (infinity and NaN give NaN), which needs
// no constant but zero.
bool ValidBounds(Float4 b) {
  const Float4 extent = __builtin_shufflevector(b, b, 2, 3, 0, 1) - b;  // lanes 0, 1: upper - lower
  const Int4 ordered = (extent >= 0.0f) | Int4{0, 0, -1, -1};
  const Int4 finite = (b - b) == 0.0f;
  return EveryLane(ordered & finite);
}

// atan2(y, x) in degrees, within 3e-5 degrees: every swept box names its angle, and the library's
// float atan2 costs more than the rest of the box. A polynomial for atan on [0, 1] (error below
// 2e-8 radians), then the octant.
float Atan2Degrees(float y, float x) {
  const float ax = std::fabs(x);
  const float ay = std::fabs(y);
  const float hi = std::max(ax, ay);
  if (!(hi > 0.0f) || !std::isfinite(hi)) return std::atan2(y, x) * 180.0f / std::numbers::pi_v<float>;
  const float a = std::min(ax, ay) / hi;
  // Evaluated in pairs (Estrin) so that the multiplications do not wait on each other.
  const float z = a * a;
  const float z2 = z * z;
  const float z4 = z2 * z2;
  const float p01 = 1.0f - 0.3333314528f * z;
  const float p23 = 0.1999355085f - 0.1420889944f * z;
  const float p45 = 0.1065626393f - 0.0752896400f * z;
  const float p67 = 0.0429096138f - 0.0161657367f * z;
  const float low = p01 + p23 * z2;
  const float high = p45 + p67 * z2 + 0.0028662257f * z4;
  float r = (low + high * z4) * a;
  if (ay > ax) r = std::numbers::pi_v<float> / 2.0f - r;
  if (x < 0.0f) r = std::numbers::pi_v<float> - r;
  if (y < 0.0f || (y == 0.0f && std::signbit(y))) r = -r;
  return r * (180.0f / std::numbers::pi_v<float>);
}

// The box a body sweeps from start to end, as OrientedBox::AlongPath describes it, without its
// angle: centre, full size, and the cosine and sine of its turn.
struct Sweep {
  Vec2 center;
  Vec2 size;
  float c = 1.0f;
  float s = 0.0f;
};

std::optional<Sweep> SweepOf(Vec2 start, Vec2 end, Vec2 bodySize, Vec2 bodyOffset) {
  const Vec2 d = end - start;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  if (!(length > 0.0f) || !std::isfinite(length)) return std::nullopt;
  // 0 degrees points up, so the box's local y runs along the path: turned by the path's angle
  // minus 90 degrees, whose cosine and sine are the path direction's y and -x.
  const float inverse = 1.0f / length;
  const float c = d.y * inverse;
  const float s = -d.x * inverse;
  const Vec2 turnedOffset{c * bodyOffset.x - s * bodyOffset.y, s * bodyOffset.x + c * bodyOffset.y};
  return Sweep{(start + end) * 0.5f + turnedOffset, {bodySize.x, length + bodySize.y}, c, s};
}

// A query box's one piece: corners counter-clockwise, bounds computed. Both box queries build it
// here, so a swept query and OverlapBox of the same box test the very same corners.
Piece BoxPiece(const Frame& frame, Vec2 size) {
  const float hx = size.x * 0.5f;
  const float hy = size.y * 0.5f;
  Piece query;
  query.count = 4;
  PlaceCorners(frame, Float4{-hx, hx, hx, -hx}, Float4{-hy, -hy, hy, hy}, false, query);
  return query;
}

// OverlapBox's check of a box: a size positive on both axes and everything finite.
bool UsableBox(Vec2 center, Vec2 size) {
  // All four lanes at once: each number finite (NaN is not), the size above zero.
  const Float4 v = __builtin_shufflevector(std::bit_cast<Float2>(size), std::bit_cast<Float2>(center), 0, 1, 2, 3);
  const Int4 finite = Abs(v) <= std::numeric_limits<float>::max();
  const Int4 positive = (v > 0.0f) | Int4{0, 0, -1, -1};
  return EveryLane(finite & positive);
}

// Most steps of a swept query meet nothing: the grid is read first with bounds that hold the swept
// box's own, worked out without its turn. The box AlongPath gives (turn c = dy / L, s = -dx / L
// for the path d of length L) reaches |c| w / 2 + |s| (L + h) / 2 from its centre along x and
// |s| w / 2 + |c| (L + h) / 2 along y, and its centre lies the turned offset, at most
// |c| |ox| + |s| |oy| along x and |s| |ox| + |c| |oy| along y, from the middle of the path. That is
// the segment's bounds grown by (|dy| P + |dx| Q) / L along x and (|dx| P + |dy| Q) / L along y,
// with P = |w| / 2 + |ox| and Q = |h| / 2 + |oy|. 1 / L comes from the reciprocal square root
// estimate (within 1.5 * 2^-12 of it, so a thousandth more covers it), and a hair more covers the
// rounding of the box's corners. Bounds that are not finite pass, and the exact query decides (as
// it does for a path without length: its L * L is the exact test's too, so when that gives no box
// the bounds are infinite or not numbers).
Float4 SweepBounds(Vec2 start, Vec2 end, Vec2 bodySize, Vec2 bodyOffset) {
  // (|w| / 2, |h| / 2, |ox|, |oy|), then (Q, Q, P, P).
  const Float4 body = Abs(__builtin_shufflevector(std::bit_cast<Float2>(bodySize), std::bit_cast<Float2>(bodyOffset),
                                                  0, 1, 2, 3)) *
                      Float4{0.5f, 0.5f, 1.0f, 1.0f};
  const Float4 qqpp = __builtin_shufflevector(body, body, 1, 1, 0, 0) + __builtin_shufflevector(body, body, 3, 3, 2, 2);
  // The segment's bounds: std::min(start, end) is end < start ? end : start (the lower lanes),
  // std::max(start, end) start < end ? end : start (the upper ones).
  const auto s = std::bit_cast<Float2>(start);
  const auto e = std::bit_cast<Float2>(end);
  const Float4 ends = __builtin_shufflevector(s, e, 0, 1, 2, 3);
  const Float4 swapped = __builtin_shufflevector(e, s, 0, 1, 2, 3);
  const Float4 low = Min(swapped, ends);
  const Float4 high = Max(ends, swapped);
  // (|dx|, |dy|, |dx|, |dy|), d = end - start as the exact test takes it (a - b is -(b - a)).
  const Float4 d = Abs(swapped - ends);
  const Float4 squares = d * d;
  const Float4 lengthSquared = squares + __builtin_shufflevector(squares, squares, 1, 0, 3, 2);
#if defined(__SSE__)
  const Float4 inverse = _mm_rsqrt_ps(lengthSquared);
#else
  const Float4 inverse = 1.0f / (Float4{0, 0, 0, 0} + std::sqrt(lengthSquared[0]));
#endif
  // (|dx| Q, |dy| Q, |dy| P, |dx| P) summed with its other half: the growth along x, y, x, y.
  const Float4 parts = __builtin_shufflevector(d, d, 0, 1, 3, 2) * qqpp;
  const Float4 growth = parts + __builtin_shufflevector(parts, parts, 2, 3, 0, 1);
  // Negated in the lower lanes, each term negated there (rounding is symmetric, so the sum is the
  // very negation): the constants stay plain vectors. The rounding hair is
  // (|start| + |end|) 1e-5 + 1e-6, at least the old reach's.
  const Float4 reach = growth * (inverse * Float4{-1.001f, -1.001f, 1.001f, 1.001f}) +
                       (Abs(ends) + Abs(swapped)) * Float4{-1e-5f, -1e-5f, 1e-5f, 1e-5f} +
                       Float4{-1e-6f, -1e-6f, 1e-6f, 1e-6f};
  return __builtin_shufflevector(low, high, 0, 1, 6, 7) + reach;
}

}  // namespace

struct World::Impl {
  // Laid out by use, aligned to a cache line: a query meeting a box, circle or capsule reads the
  // first line only (flags, owner, the piece's count, radius and first four points), its owner is
  // asked from the same line; a box's move reads and writes the first two (the rest of what a move
  // reads lies in its Motion), a circle's the third too. What only a polygon, a ray cast, a setter
  // or a change of membership reads comes after them.
  struct alignas(64) Slot {
    uint32_t generation = 1;
    bool alive = false;
    int8_t layer = 0;
    ShapeKind kind = ShapeKind::Box;
    bool trigger = false;
    void* userData = nullptr;
    // World geometry of a box, circle or capsule. Its bounds are the shape's bounds for every kind
    // (see Bounds): a polygon's pieces live in multi, and this one holds the union of theirs.
    Piece single;
    // Second line: the bounds (ending the piece), the flags a move reads and writes, and the
    // box's sides.
    int32_t pieceCount = 0;
    bool enabled = true;
    bool hasGeometry = false;
    bool boxUsable = false;  // whether its size makes a box at all (see boxCorners)
    // A box's sides in the owner's frame before scaling (left, bottom, right, top): worked out
    // when the size or the offset is set, not at every move.
    std::array<float, 4> boxCorners{};
    // Third line: what a circle's move reads besides, and what a change of membership does.
    alignas(64) Vec2 offset;
    float radius = 0.5f;
    int32_t memberPos = -1;       // place in its layer's member list while it takes part in queries
    int32_t proxy = b2_nullNode;  // entry in its layer's tree while that tree is kept
    Vec2 size{1, 1};
    CapsuleDirection direction = CapsuleDirection::Vertical;
    b2AABB treeBounds{};          // bounds the proxy was last moved with (valid while it exists)

    std::vector<Piece> multi;  // world geometry of a polygon, one piece per convex part
    std::vector<std::vector<Vec2>> paths;
    std::vector<std::vector<ConvexPiece>> pathPieces;
    std::vector<PolygonStatus> pathStatus;

    b2AABB& Bounds() { return single.aabb; }
    const b2AABB& Bounds() const { return single.aabb; }
    const Piece* Pieces() const { return kind == ShapeKind::Polygon ? multi.data() : &single; }
    // Only a polygon fills its outlines and pieces (every setter of them asks the kind), and they
    // are emptied when it is destroyed: a slot of another kind holds none, so that making and
    // destroying one (a thousand shots come and go every few frames) leaves the two lines they lie
    // on untouched.
    void DropOutlines() {
      if (kind != ShapeKind::Polygon) return;
      paths.clear();
      pathPieces.clear();
      pathStatus.clear();
      multi.clear();
    }
  };
  static_assert(offsetof(Slot, single.v) + 4 * sizeof(b2Vec2) <= 64,
                "flags, owner and a piece of up to four points share the first line");
  static_assert(offsetof(Slot, single.aabb) >= 64 && offsetof(Slot, boxCorners) + sizeof(Slot::boxCorners) <= 128,
                "bounds, flags and a box's sides share the second line");
  static_assert(offsetof(Slot, offset) == 128 && offsetof(Slot, treeBounds) + sizeof(b2AABB) <= 192,
                "a circle's offset and radius, membership and the tree's entry share the third line");

  // What every move reads and writes, one line per slot, apart from the large slots: the owner's
  // transform, and what the rebuild and the grid read to place the shape, so that a moved box
  // touches this line and its slot's first two.
  struct alignas(64) Motion {
    uint32_t liveGeneration = 0;  // the slot's generation while it is alive, else 0
    bool dirty = false;           // queued in the dirty list of layer queuedLayer
    bool geometryDirty = false;   // transform or geometry changed since the last rebuild
    int8_t queuedLayer = 0;
    int8_t layer = 0;             // the slot's layer
    Transform transform;          // where the owner stands
    // The slot takes part in queries (memberPos >= 0), kept here too: a shape removed without ever
    // having been a member (a shot on a layer nobody reads) leaves the slot's membership unread.
    bool member = false;
    // Place in its layer's grid while that grid is kept: the cells it covers and its entry in each,
    // row by row; a shape covering more cells sits in the grid's wide list (entry cellPos[0]).
    bool inGrid = false;
    bool gridWide = false;
    bool gridOutside = false;  // its bounds reach past the cells' region
    // Cosine and sine of the last rotation rebuilt with: most moves do not turn the shape.
    float cachedRotation = 0.0f;
    float cosine = 1.0f;
    float sine = 0.0f;
    uint8_t cellX0 = 0, cellY0 = 0, cellX1 = 0, cellY1 = 0;
    std::array<int32_t, 4> cellPos{};

    // Changed since the last rebuild and queued in its own layer's list: a further change needs
    // neither. A live shape that is queued is queued in its own layer's list (a change of layer, or
    // a slot made again on another layer, queues it there at once), so the two flags tell it, both
    // read at once.
    bool Pending() const {
      static_assert(offsetof(Motion, geometryDirty) == offsetof(Motion, dirty) + 1, "the two flags side by side");
      uint16_t flags;
      std::memcpy(&flags, &dirty, sizeof flags);
      return flags == 0x0101;  // both true, in either byte order
    }
  };
  static_assert(sizeof(Motion) == 64, "a shape's motion is one cache line");

  // Overlap and nearest queries find their candidates in a uniform grid per layer: the enemies all
  // move every frame, and a thousand small shot boxes each look at the one or two cells they cover,
  // which holds a handful of entries, cheaper than a walk down a tree of moving boxes. A move
  // rewrites the shape's entries in place, or moves them when it crosses into another cell. Each
  // entry holds the shape's exact bounds, so most candidates are turned down without touching the
  // shape. Shapes much larger than a cell (the bunker's body) sit in a short list that every query
  // reads. The grid covers the region its shapes held when it was made, with a margin; shapes
  // beyond it sit in its edge cells, and the grid is made again when too many do.
  //
  // The entries of all cells live in one pool, each cell's in one run of it: a cell is two
  // numbers, so a query's cells share a line or two. A cell whose run is full takes a run twice as
  // long at the pool's end; the pool is laid out again, cell by cell, when it has grown to many
  // times the entries it holds (a crowd gathered in a few cells and went its ways).
  struct EntryBounds {
    float lox, loy, hix, hiy;
  };
  // An entry's tag: the shape's slot index times 4, plus 1 when the cell is not the first column
  // the shape covers and 2 when it is not the first row (a shape outside the wide list covers one
  // or two cells each way), so that a query reports a shape from one of its cells only. Slot
  // indices stay far below 2^30 (a slot alone is 320 bytes).
  static constexpr uint32_t kLaterColumn = 1, kLaterRow = 2, kTagShift = 2;
  struct GridEntry {
    EntryBounds bounds;
    uint32_t tag;
  };
  // A cell's run as byte offsets into the pool (a query turns each into an address with a single
  // addition); the pool stays far below 4 GB.
  static constexpr uint32_t kEntryBytes = sizeof(GridEntry);
  static uint32_t Bytes(size_t places) { return static_cast<uint32_t>(places * kEntryBytes); }
  struct Cell {
    uint32_t begin = 0;  // its entries lie in bytes [begin, end) of the pool
    uint32_t end = 0;
    uint32_t Count() const { return (end - begin) / kEntryBytes; }
    size_t First() const { return begin / kEntryBytes; }  // the place of its first entry
  };
  static GridEntry* EntryAt(GridEntry* pool, uint32_t offset) {
    return reinterpret_cast<GridEntry*>(reinterpret_cast<char*>(pool) + offset);
  }
  static const GridEntry* EntryAt(const GridEntry* pool, uint32_t offset) {
    return reinterpret_cast<const GridEntry*>(reinterpret_cast<const char*>(pool) + offset);
  }
  struct WideEntry {
    EntryBounds bounds;
    uint32_t index;
  };
  struct CellRange {
    int x0, y0, x1, y1;
    bool clamped;  // the bounds reach past the region
    uint32_t cells;  // x0, y0, x1, y1 as the four 8-bit numbers a motion keeps (see SameCells)
    bool Wide() const { return x1 - x0 > 1 || y1 - y0 > 1; }
    bool operator==(const CellRange&) const = default;
  };
  // A line to itself and laid out by use: a query reads the first two (the cell look-up's numbers,
  // the cells, the pool, the wide list's ends), and the grids are found by a shift of the layer.
  struct alignas(64) Grid {
    // The region in bounds' lane order, for the cell look-ups: origin, inverse and the last cells,
    // as floats; then the cell counts.
    Float4 origin4{0, 0, 0, 0}, inverse4{1, 1, 1, 1}, last4{0, 0, 0, 0};
    int columns = 1;
    bool built = false;
    // 1, columns, 1, columns: a cell's (x, y) pair times these, summed by pairs, is its number.
    std::array<int16_t, 4> cellWeights{1, 1, 1, 1};
    std::vector<Cell> cells;         // row by row
    std::vector<GridEntry> pool;
    std::vector<WideEntry> wide;
    Float4 count4{1, 1, 1, 1};
    int rows = 1;
    std::vector<uint32_t> room;      // length of each cell's run
    size_t spare = 0;                // pool entries in runs no cell holds any more
    size_t held = 0;                 // entries in the cells
    float originX = 0.0f, originY = 0.0f, inverse = 1.0f;
    size_t builtWith = 0;  // member count when it was made
    size_t outside = 0;    // members whose bounds reach past the region
  };
  static_assert(sizeof(Grid) == 256, "a grid is found by a shift");
  static_assert(offsetof(Grid, cellWeights) + sizeof(Grid::cellWeights) <= 64, "a query's numbers share the first line");
  static_assert(offsetof(Grid, wide) + 2 * sizeof(void*) <= 128, "a query reads the first two lines");
  static constexpr int kMaxCellsPerAxis = 128;
  static_assert(kMaxCellsPerAxis <= 256, "a cell number fits in 8 bits");

  LayerTable layers;
  // Per layer: the shapes taking part in queries, their grid (made by the first overlap or nearest
  // query reading the layer) and their Box2D tree (made by the first ray cast reading it). Shapes on
  // layers no query reads (the shots) cost neither.
  std::array<std::vector<uint32_t>, LayerTable::kCount> members;
  std::array<Grid, LayerTable::kCount> grids;
  std::array<std::unique_ptr<b2DynamicTree>, LayerTable::kCount> trees;
  uint32_t occupiedLayers = 0;  // bit n set: layer n has at least one member
  std::vector<Slot> slots;
  std::vector<Motion> motions;  // beside slots, same index
  std::vector<uint32_t> freeSlots;
  // Shapes changed since their layer was last brought up to date, one list per layer: a layer is
  // updated only when a query reads it, so shapes on layers nobody asks about cost a flag per move.
  // Each list is kept at least as long as its count of entries, which alone grows and empties it.
  std::array<std::vector<uint32_t>, LayerTable::kCount> dirtyLists;
  std::array<size_t, LayerTable::kCount> dirtyCounts{};
  uint32_t dirtyLayers = 0;  // bit n set: layer n's list is not empty
  int liveCount = 0;
  int memberCount = 0;
  bool raysHitFromInside = true;

  Slot* Get(ShapeId id) {
    if (id.index >= slots.size()) return nullptr;
    Slot& slot = slots[id.index];
    return slot.alive && slot.generation == id.generation ? &slot : nullptr;
  }
  const Slot* Get(ShapeId id) const { return const_cast<Impl*>(this)->Get(id); }

  ShapeId IdOf(uint32_t index) const { return {index, slots[index].generation}; }

  // Every move of every shape: the common case (already queued) is a flag and a compare, kept
  // apart from the queueing so that it needs no saved registers.
  void MarkDirty(uint32_t index) {
    Motion& m = motions[index];
    m.geometryDirty = true;
    if (m.dirty && m.queuedLayer == m.layer) return;
    Queue(index);
  }
  // Queues the slot in its current layer's list; an entry left in another list (the slot was
  // destroyed and reused, or changed layers) is skipped there.
  [[gnu::noinline]] void Queue(uint32_t index) {
    Motion& m = motions[index];
    const auto layer = static_cast<size_t>(m.layer);
    std::vector<uint32_t>& list = dirtyLists[layer];
    size_t& count = dirtyCounts[layer];
    if (count == list.size()) return QueueLengthened(index);
    m.dirty = true;
    m.queuedLayer = m.layer;
    list[count++] = index;
    dirtyLayers |= 1u << m.layer;
  }
  // Queue on a full list, out of line (the lists soon reach the length a frame needs), so that the
  // common case saves no registers.
  [[gnu::noinline]] void QueueLengthened(uint32_t index) {
    std::vector<uint32_t>& list = dirtyLists[static_cast<size_t>(motions[index].layer)];
    list.resize(std::max<size_t>(64, 2 * list.size()));
    Queue(index);
  }
  // The shape's own world geometry, rebuilt when it changed (its tree entry may still lag).
  void EnsureGeometry(uint32_t index) { EnsureGeometry(slots[index], motions[index]); }
  void EnsureGeometry(Slot& slot, Motion& m) {
    if (!m.geometryDirty) return;
    m.geometryDirty = false;
    Rebuild(slot, m);
  }
  void MarkDirty(ShapeId id) { MarkDirty(id.index); }

  PolygonStatus SetPathAt(Slot& slot, size_t index, std::span<const Vec2> points) {
    slot.paths[index].assign(points.begin(), points.end());
    slot.pathPieces[index].clear();
    PolygonStatus status = PolygonStatus::Ok;
    if (!points.empty()) status = DecomposePath(points, slot.pathPieces[index]);
    slot.pathStatus[index] = status;
    if (status == PolygonStatus::NotFinite || status == PolygonStatus::SelfIntersecting ||
        status == PolygonStatus::TooManyPoints) {
      Log::Warn("[Physics] polygon outline {} of {} points rejected: {}", index, points.size(), ToString(status));
    } else if (status != PolygonStatus::Ok) {
      Log::Debug("[Physics] polygon outline {} of {} points gives no area: {}", index, points.size(),
                 ToString(status));
    }
    return status;
  }

  // A transform or offset that is not finite needs no test of its own: every point placed with it
  // has a coordinate that is not finite (each coordinate takes the position, the turn and both
  // scales), so the bounds are not valid and the shape has no geometry.
  void Rebuild(Slot& slot, Motion& m) {
    const Transform& transform = m.transform;
    slot.hasGeometry = false;
    slot.pieceCount = 0;
    if (transform.rotation != m.cachedRotation) Turn(m, transform.rotation);
    const Frame frame(transform, m.cosine, m.sine);
    switch (slot.kind) {
      case ShapeKind::Circle: {
        const float r = slot.radius * std::max(std::fabs(frame.sx), std::fabs(frame.sy));
        if (!(r > 0.0f) || !std::isfinite(r)) return;
        slot.single.count = 1;
        slot.single.radius = r;
        slot.single.v[0] = frame.ToWorld(slot.offset);
        slot.pieceCount = 1;
        detail::ComputeAabbOf<1>(slot.single);
        slot.hasGeometry = ValidBounds(Load(slot.Bounds()));
        return;
      }
      case ShapeKind::Box: {
        if (!slot.boxUsable || EitherIsZero(transform.scale)) return;
        Piece& p = slot.single;
        p.count = 4;
        p.radius = 0.0f;
        // Each corner scaled as Frame::ToWorld does: lower left first, counter-clockwise.
        Float4 sides;
        std::memcpy(&sides, slot.boxCorners.data(), sizeof sides);
        const Float4 x = __builtin_shufflevector(sides, sides, 0, 2, 2, 0);
        const Float4 y = __builtin_shufflevector(sides, sides, 1, 1, 3, 3);
        PlaceCorners(frame, x * frame.sx, y * frame.sy, frame.Mirrors(), p);
        slot.pieceCount = 1;
        slot.hasGeometry = ValidBounds(Load(slot.Bounds()));
        return;
      }
      case ShapeKind::Capsule:
      case ShapeKind::Polygon:
        RebuildPieces(slot, m);
        return;
    }
  }

  // Slot::boxCorners and boxUsable from the slot's size and offset. Only a box reads them, and a
  // shape keeps its kind while it lives: the other kinds leave them as they were.
  static void LayOutBox(Slot& slot) {
    if (slot.kind != ShapeKind::Box) return;
    slot.boxUsable = slot.size.x > 0.0f && slot.size.y > 0.0f && IsFinite(slot.size);
    const float hx = slot.size.x * 0.5f;
    const float hy = slot.size.y * 0.5f;
    const float left = slot.offset.x - hx, right = slot.offset.x + hx;
    const float bottom = slot.offset.y - hy, top = slot.offset.y + hy;
    slot.boxCorners = {left, bottom, right, top};
  }

  // The cosine and sine of a new rotation (out of line: most moves keep the rotation).
  [[gnu::noinline]] static void Turn(Motion& m, float rotation) {
    const float rad = rotation * std::numbers::pi_v<float> / 180.0f;
    m.cachedRotation = rotation;
    m.cosine = std::cos(rad);
    m.sine = std::sin(rad);
  }

  // Rebuild of a capsule or a polygon, kept out of the box and circle path; it makes its own frame
  // from the transform and the slot's turn, so that the box and circle path keeps its frame in
  // registers rather than on the stack.
  [[gnu::noinline]] static void RebuildPieces(Slot& slot, const Motion& m) {
    const Frame frame(m.transform, m.cosine, m.sine);
    switch (slot.kind) {
      case ShapeKind::Capsule: {
        const float w = slot.size.x * std::fabs(frame.sx);
        const float h = slot.size.y * std::fabs(frame.sy);
        if (!(w > 0.0f && h > 0.0f) || !std::isfinite(w) || !std::isfinite(h)) return;
        const float cx = slot.offset.x * frame.sx;
        const float cy = slot.offset.y * frame.sy;
        const bool vertical = slot.direction == CapsuleDirection::Vertical;
        const float r = (vertical ? w : h) * 0.5f;
        const float half = std::max((vertical ? h : w) * 0.5f - r, 0.0f);
        Piece& p = slot.single;
        p.radius = r;
        if (half <= 0.0f) {
          p.count = 1;
          p.v[0] = frame.Place(cx, cy);
        } else {
          p.count = 2;
          p.v[0] = vertical ? frame.Place(cx, cy - half) : frame.Place(cx - half, cy);
          p.v[1] = vertical ? frame.Place(cx, cy + half) : frame.Place(cx + half, cy);
        }
        slot.pieceCount = 1;
        break;
      }
      case ShapeKind::Polygon: {
        if (frame.sx == 0.0f || frame.sy == 0.0f) return;
        size_t total = 0;
        for (const auto& pieces : slot.pathPieces) total += pieces.size();
        slot.multi.resize(total);
        size_t k = 0;
        for (const auto& pieces : slot.pathPieces) {
          for (const ConvexPiece& local : pieces) {
            Piece& p = slot.multi[k++];
            p.count = local.count;
            p.radius = 0.0f;
            for (int i = 0; i < local.count; ++i) {
              p.v[i] = frame.ToWorld(local.points[static_cast<size_t>(i)] + slot.offset);
            }
            if (frame.Mirrors()) Reverse(p);
          }
        }
        slot.pieceCount = static_cast<int32_t>(total);
        break;
      }
      case ShapeKind::Box:
      case ShapeKind::Circle:
        return;
    }
    if (slot.pieceCount == 0) return;
    Piece* pieces = slot.kind == ShapeKind::Polygon ? slot.multi.data() : &slot.single;
    for (int32_t i = 0; i < slot.pieceCount; ++i) {
      detail::ComputeAabb(pieces[i]);
      slot.Bounds() = i == 0 ? pieces[i].aabb : Union(slot.Bounds(), pieces[i].aabb);
    }
    slot.hasGeometry = slot.Bounds().IsValid();
  }

  // --- Membership ----------------------------------------------------------------------------

  // Enters a slot into its layer's queries with its current bounds.
  void AddMember(uint32_t index) {
    Slot& slot = slots[index];
    const auto layer = static_cast<size_t>(slot.layer);
    std::vector<uint32_t>& list = members[layer];
    slot.memberPos = static_cast<int32_t>(list.size());
    motions[index].member = true;
    list.push_back(index);
    if (trees[layer]) {
      slot.proxy = trees[layer]->CreateProxy(slot.Bounds(), reinterpret_cast<void*>(static_cast<uintptr_t>(index)));
      slot.treeBounds = slot.Bounds();
    }
    Grid& grid = grids[layer];
    if (grid.built) {
      GridInsert(grid, index);
      CheckGrid(grid, list.size());
    }
    ++memberCount;
    occupiedLayers |= 1u << slot.layer;
  }

  void RemoveMember(Slot& slot) {
    const auto layer = static_cast<size_t>(slot.layer);
    if (slot.proxy != b2_nullNode) {
      trees[layer]->DestroyProxy(slot.proxy);
      slot.proxy = b2_nullNode;
    }
    const auto index = static_cast<uint32_t>(&slot - slots.data());
    if (grids[layer].built && motions[index].inGrid) GridErase(grids[layer], index);
    motions[index].inGrid = false;
    std::vector<uint32_t>& list = members[layer];
    const auto pos = static_cast<size_t>(slot.memberPos);
    if (pos + 1 != list.size()) {
      list[pos] = list.back();
      slots[list[pos]].memberPos = static_cast<int32_t>(pos);
    }
    list.pop_back();
    slot.memberPos = -1;
    motions[index].member = false;
    --memberCount;
    if (list.empty()) occupiedLayers &= ~(1u << slot.layer);
  }

  void MoveMember(Slot& slot, const Motion& m, uint32_t index) {
    const auto layer = static_cast<size_t>(m.layer);
    // A member has its entry in its layer's tree exactly while that tree is kept: the slot's third
    // line is read only then.
    if (trees[layer] && slot.proxy != b2_nullNode) {
      const b2Vec2 displacement = slot.Bounds().GetCenter() - slot.treeBounds.GetCenter();
      trees[layer]->MoveProxy(slot.proxy, slot.Bounds(), displacement);
      slot.treeBounds = slot.Bounds();
    }
    Grid& grid = grids[layer];
    // Only a shape that changed cells can change how many stand beyond the region.
    if (grid.built && GridMove(grid, slot, m, index)) CheckGrid(grid, members[layer].size());
  }

  void UpdateMember(Slot& slot, const Motion& m, uint32_t index) {
    const bool wanted = slot.enabled && slot.hasGeometry;  // the sync asks it of live shapes only
    if (wanted && !m.member) {
      AddMember(index);
    } else if (wanted) {
      MoveMember(slot, m, index);
    } else if (m.member) {
      RemoveMember(slot);
    }
  }

  // Brings the layers in mask up to date with every pending change.
  void Sync(uint32_t mask = ~0u) {
    if ((mask & dirtyLayers) != 0) SyncLayers(mask);
  }
  void SyncLayers(uint32_t mask) {
    for (uint32_t pending = mask & dirtyLayers; pending != 0; pending = mask & dirtyLayers) {
      const int layer = std::countr_zero(pending);
      dirtyLayers &= ~(1u << layer);
      // The sync queues nothing and makes no shape, so the list, its count and the two arrays stand
      // still: taken once, they stay in registers across the stores of each shape's update.
      const uint32_t* const list = dirtyLists[static_cast<size_t>(layer)].data();
      size_t& count = dirtyCounts[static_cast<size_t>(layer)];
      const size_t queued = count;
      Motion* const motionAt = motions.data();
      Slot* const slotAt = slots.data();
      for (size_t k = 0; k < queued; ++k) {
        const uint32_t index = list[k];
        Motion& m = motionAt[index];
        if (!m.dirty || m.queuedLayer != layer) continue;  // a stale entry
        m.dirty = false;
        if (m.liveGeneration == 0) continue;  // destroyed since it was queued
        Slot& slot = slotAt[index];
        EnsureGeometry(slot, m);
        UpdateMember(slot, m, index);
      }
      count = 0;
    }
  }

  // --- Trees (ray casts) ---------------------------------------------------------------------

  // The layer's tree, made from its members when a ray first reads the layer.
  const b2DynamicTree& TreeOf(int layer) {
    auto& tree = trees[static_cast<size_t>(layer)];
    if (tree) return *tree;
    tree = std::make_unique<b2DynamicTree>();
    for (uint32_t index : members[static_cast<size_t>(layer)]) {
      Slot& slot = slots[index];
      slot.proxy = tree->CreateProxy(slot.Bounds(), reinterpret_cast<void*>(static_cast<uintptr_t>(index)));
      slot.treeBounds = slot.Bounds();
    }
    return *tree;
  }

  // Calls fn(tree) for the tree of every occupied layer the filter accepts, lowest layer first.
  template <typename Fn>
  void ForEachTree(const ContactFilter& filter, Fn&& fn) {
    for (uint32_t mask = filter.layerMask & occupiedLayers; mask != 0; mask &= mask - 1) {
      fn(TreeOf(std::countr_zero(mask)));
    }
  }

  // --- Grids (overlap and nearest queries) ---------------------------------------------------

  // The cells the bounds cover, all four look-ups at once. t = (v - origin) * inverse per lane; the
  // cell is floor(t), which for t in [0, count) is the truncating conversion; t below 0 (or NaN)
  // reads as cell 0 and t at or past count as the last cell, and either marks the range clamped.
  // Read by every query and every grid move.
  [[gnu::always_inline]] static inline CellRange RangeOf(const Grid& g, Float4 bounds) {
    const Float4 t = (bounds - g.origin4) * g.inverse4;
    const Int4 inside = t >= Float4{0, 0, 0, 0};  // false for NaN
    const Float4 low = std::bit_cast<Float4>(std::bit_cast<Int4>(t) & inside);
    // Past count - 1 (and below count) the conversion gives count - 1 too.
    const Int4 cells = __builtin_convertvector(Min(low, g.last4), Int4);
    CellRange r;
    r.x0 = cells[0];
    r.y0 = cells[1];
    r.x1 = cells[2];
    r.y1 = cells[3];
    r.clamped = !EveryLane(inside & (t < g.count4));  // below 0 (or NaN), or at or past the count
    r.cells = PackCells(cells);
    return r;
  }
  // Four cells (each within 0..kMaxCellsPerAxis - 1) as 8-bit numbers, in lane order: SSE2's
  // saturating packs, which leave numbers of that size as they are.
  static uint32_t PackCells(Int4 cells) {
#if defined(__SSE2__)
    const __m128i words = _mm_packs_epi32(std::bit_cast<__m128i>(cells), std::bit_cast<__m128i>(cells));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
#else
    using Byte4 = uint8_t __attribute__((vector_size(4)));
    return std::bit_cast<uint32_t>(__builtin_convertvector(cells, Byte4));
#endif
  }
  // Whether the motion keeps the range's cells, the four compared at once (each cell is within
  // 0..kMaxCellsPerAxis - 1, so 8 bits hold it).
  static bool SameCells(const Motion& m, const CellRange& r) {
    static_assert(offsetof(Motion, cellY1) == offsetof(Motion, cellX0) + 3, "four cells side by side");
    uint32_t kept;
    std::memcpy(&kept, &m.cellX0, sizeof kept);
    return kept == r.cells;
  }
  [[gnu::always_inline]] static inline CellRange RangeOf(const Grid& g, const b2AABB& b) {
    return RangeOf(g, Load(b));
  }

  // The cells a query's bounds cover as a walk reads them: the first, the last of the first row and
  // the first of the last row. RangeOf's cells, their numbers worked out in SSE2: the pairs
  // (x0, y0), (x1, y1), (x0, y1) and (x1, y0) as 16-bit numbers times (1, columns), summed by pairs.
  struct CellSpan {
    const Cell* first;
    const Cell* firstRowLast;
    const Cell* lastRow;
  };
  [[gnu::always_inline]] static inline CellSpan SpanOf(const Grid& g, Float4 bounds) {
    const Float4 t = (bounds - g.origin4) * g.inverse4;
    // RangeOf's cells: t > 0 ? t : 0 is t where t >= 0 (-0 truncates to 0 too) and 0 below or for NaN.
    const Int4 cells = __builtin_convertvector(Min(Max(t, Float4{0, 0, 0, 0}), g.last4), Int4);
#if defined(__SSE2__)
    uint64_t weights;
    std::memcpy(&weights, g.cellWeights.data(), sizeof weights);
    const __m128i w = _mm_cvtsi64_si128(static_cast<int64_t>(weights));
    const auto c = std::bit_cast<__m128i>(cells);
    // (x0, y0, x1, y1) beside (x0, y1, x1, y0).
    const __m128i pairs = _mm_packs_epi32(c, _mm_shuffle_epi32(c, _MM_SHUFFLE(1, 2, 3, 0)));
    const __m128i numbers = _mm_madd_epi16(pairs, _mm_unpacklo_epi64(w, w));
    const auto first = static_cast<uint32_t>(_mm_cvtsi128_si32(numbers));
    const auto lastRow = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(numbers, 2)));
    const auto firstRowLast = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(numbers, 3)));
#else
    const auto first = static_cast<uint32_t>(cells[1] * g.columns + cells[0]);
    const auto lastRow = static_cast<uint32_t>(cells[3] * g.columns + cells[0]);
    const auto firstRowLast = static_cast<uint32_t>(cells[1] * g.columns + cells[2]);
#endif
    const Cell* base = g.cells.data();
    return {base + first, base + firstRowLast, base + lastRow};
  }

  static EntryBounds BoundsOf(const b2AABB& b) {
    return {b.lowerBound.x, b.lowerBound.y, b.upperBound.x, b.upperBound.y};
  }
  // The tag of a shape's entry in cell (x, y) of its range r.
  static uint32_t TagOf(uint32_t index, const CellRange& r, int x, int y) {
    return index << kTagShift | (x != r.x0 ? kLaterColumn : 0u) | (y != r.y0 ? kLaterRow : 0u);
  }

  // Which of a shape's entries lies in cell (x, y).
  static size_t EntryNumber(const Motion& m, int x, int y) {
    return static_cast<size_t>((y - m.cellY0) * (m.cellX1 - m.cellX0 + 1) + (x - m.cellX0));
  }

  // Adds an entry at the end of cell c; its place in the cell.
  static int32_t CellAppend(Grid& g, size_t c, const EntryBounds& bounds, uint32_t tag) {
    if (g.cells[c].Count() == g.room[c]) Lengthen(g, c);
    Cell& cell = g.cells[c];
    *EntryAt(g.pool.data(), cell.end) = {bounds, tag};
    ++g.held;
    const auto place = static_cast<int32_t>(cell.Count());
    cell.end += kEntryBytes;
    return place;
  }
  // A full cell's entries move to a run twice as long at the pool's end (out of line: a cell soon
  // has the room it needs); the pool is laid out again first when it is long past what its entries
  // need (laid out, it takes at most four places an entry).
  [[gnu::noinline]] static void Lengthen(Grid& g, size_t c) {
    if (g.pool.size() > 4 * g.held + 1024) LayOutPool(g);
    if (g.cells[c].Count() < g.room[c]) return;
    Cell& cell = g.cells[c];
    const uint32_t room = std::max<uint32_t>(4, 2 * g.room[c]);
    const size_t begin = g.pool.size();
    const uint32_t count = cell.Count();
    g.pool.resize(g.pool.size() + room);
    std::copy_n(g.pool.begin() + static_cast<std::ptrdiff_t>(cell.First()), count,
                g.pool.begin() + static_cast<std::ptrdiff_t>(begin));
    g.spare += g.room[c];
    g.room[c] = room;
    cell = {Bytes(begin), Bytes(begin + count)};
  }
  // Room for twice a cell's entries (none for an empty cell) when the pool is laid out.
  static uint32_t RoomFor(uint32_t count) { return count == 0 ? 0 : std::max<uint32_t>(4, 2 * count); }
  // Lays the pool out cell by cell, row by row; the entries keep their order within their cell, so
  // their places stand.
  static void LayOutPool(Grid& g) {
    size_t total = 0;
    for (size_t c = 0; c < g.cells.size(); ++c) {
      g.room[c] = RoomFor(g.cells[c].Count());
      total += g.room[c];
    }
    std::vector<GridEntry> pool(total);
    size_t at = 0;
    for (size_t c = 0; c < g.cells.size(); ++c) {
      Cell& cell = g.cells[c];
      const uint32_t count = cell.Count();
      std::copy_n(g.pool.begin() + static_cast<std::ptrdiff_t>(cell.First()), count,
                  pool.begin() + static_cast<std::ptrdiff_t>(at));
      cell = {Bytes(at), Bytes(at + count)};
      at += g.room[c];
    }
    g.pool.swap(pool);
    g.spare = 0;
  }

  // Entering and leaving cells, out of line: most moves keep their cells, and the move's own path
  // (inlined into the sync) stays short.
  [[gnu::noinline]] void GridInsert(Grid& g, uint32_t index) {
    const Slot& slot = slots[index];
    Motion& m = motions[index];
    const CellRange r = RangeOf(g, slot.Bounds());
    const EntryBounds bounds = BoundsOf(slot.Bounds());
    m.inGrid = true;
    m.gridOutside = r.clamped;
    if (r.clamped) ++g.outside;
    m.cellX0 = static_cast<uint8_t>(r.x0);
    m.cellY0 = static_cast<uint8_t>(r.y0);
    m.cellX1 = static_cast<uint8_t>(r.x1);
    m.cellY1 = static_cast<uint8_t>(r.y1);
    m.gridWide = r.Wide();
    if (m.gridWide) {
      m.cellPos[0] = static_cast<int32_t>(g.wide.size());
      g.wide.push_back({bounds, index});
      return;
    }
    size_t k = 0;
    for (int y = r.y0; y <= r.y1; ++y) {
      for (int x = r.x0; x <= r.x1; ++x) {
        m.cellPos[k++] = CellAppend(g, static_cast<size_t>(y * g.columns + x), bounds, TagOf(index, r, x, y));
      }
    }
  }

  [[gnu::noinline]] void GridErase(Grid& g, uint32_t index) {
    Motion& m = motions[index];
    m.inGrid = false;
    if (m.gridOutside) --g.outside;
    if (m.gridWide) {
      const auto pos = static_cast<size_t>(m.cellPos[0]);
      if (pos + 1 != g.wide.size()) {
        g.wide[pos] = g.wide.back();
        motions[g.wide[pos].index].cellPos[0] = static_cast<int32_t>(pos);
      }
      g.wide.pop_back();
      return;
    }
    size_t k = 0;
    for (int y = m.cellY0; y <= m.cellY1; ++y) {
      for (int x = m.cellX0; x <= m.cellX1; ++x) {
        Cell& cell = g.cells[static_cast<size_t>(y * g.columns + x)];
        const auto pos = static_cast<size_t>(m.cellPos[k++]);
        cell.end -= kEntryBytes;
        --g.held;
        GridEntry* at = EntryAt(g.pool.data(), cell.begin + Bytes(pos));
        const GridEntry* last = EntryAt(g.pool.data(), cell.end);
        if (at != last) {
          *at = *last;
          Motion& moved = motions[at->tag >> kTagShift];
          moved.cellPos[EntryNumber(moved, x, y)] = static_cast<int32_t>(pos);
        }
      }
    }
  }

  // Takes a moved shape's new bounds into the grid; true when its entries moved to other cells.
  bool GridMove(Grid& g, const Slot& slot, const Motion& m, uint32_t index) {
    const CellRange r = RangeOf(g, slot.Bounds());
    // The entries stay where they are while the shape keeps its cells, or stays in the wide list,
    // and stays on the same side of the region's edge. Whether a shape is wide follows from its
    // cells alone, so a shape keeping its cells keeps it too: the common move compares the cells
    // and the edge only.
    const bool stays = SameCells(m, r) ? r.clamped == m.gridOutside
                                       : m.gridWide && r.clamped == m.gridOutside && r.Wide();
    if (!stays) {
      GridErase(g, index);
      GridInsert(g, index);
      return true;
    }
    // The entries take the new bounds where they stand (their tags stay). A shape outside the
    // wide list kept its cells: one or two each way, its entries held row by row.
    const EntryBounds bounds = BoundsOf(slot.Bounds());
    if (m.gridWide) {
      g.wide[static_cast<size_t>(m.cellPos[0])].bounds = bounds;
      return false;
    }
    const Cell* row = g.cells.data() + static_cast<size_t>(m.cellY0 * g.columns + m.cellX0);
    GridEntry* pool = g.pool.data();
    const bool twoColumns = m.cellX1 != m.cellX0;
    auto place = [&](const Cell& cell, size_t k) -> EntryBounds& {
      return EntryAt(pool, cell.begin + Bytes(static_cast<size_t>(m.cellPos[k])))->bounds;
    };
    place(row[0], 0) = bounds;
    if (twoColumns) place(row[1], 1) = bounds;
    if (m.cellY1 != m.cellY0) {
      row += g.columns;
      const size_t k = twoColumns ? 2 : 1;
      place(row[0], k) = bounds;
      if (twoColumns) place(row[1], k + 1) = bounds;
    }
    return false;
  }

  // A grid whose region no longer fits its shapes (many beyond it, or many more than it was made
  // for) is made again at the next query.
  static void CheckGrid(Grid& g, size_t count) {
    if ((g.outside > 16 && g.outside * 4 > count) || count > 2 * g.builtWith + 64) g.built = false;
  }

  // The layer's grid, made from its members when it is missing or out of shape.
  Grid& GridOf(int layer) {
    Grid& g = grids[static_cast<size_t>(layer)];
    return g.built ? g : BuildGrid(layer);
  }
  Grid& BuildGrid(int layer) {
    Grid& g = grids[static_cast<size_t>(layer)];
    const std::vector<uint32_t>& list = members[static_cast<size_t>(layer)];
    float lox = std::numeric_limits<float>::max(), loy = lox;
    float hix = std::numeric_limits<float>::lowest(), hiy = hix;
    double extent = 0.0;
    for (uint32_t index : list) {
      const b2AABB& b = slots[index].Bounds();
      lox = std::min(lox, b.lowerBound.x);
      loy = std::min(loy, b.lowerBound.y);
      hix = std::max(hix, b.upperBound.x);
      hiy = std::max(hiy, b.upperBound.y);
      extent += std::max(b.upperBound.x - b.lowerBound.x, b.upperBound.y - b.lowerBound.y);
    }
    g.columns = g.rows = 1;
    g.originX = g.originY = 0.0f;
    g.inverse = 1.0f;
    if (!list.empty()) {
      // A margin of a quarter of the region each way keeps moving shapes inside it. Cells a little
      // larger than the mean shape: most shapes cover one to four cells.
      const float width = std::max(hix - lox, 1e-3f);
      const float height = std::max(hiy - loy, 1e-3f);
      lox -= width * 0.25f;
      loy -= height * 0.25f;
      const float mean = static_cast<float>(extent / static_cast<double>(list.size()));
      float cell = std::max(1.5f * mean, 1e-3f);
      cell = std::max({cell, 1.5f * width / kMaxCellsPerAxis, 1.5f * height / kMaxCellsPerAxis});
      if (std::isfinite(cell) && std::isfinite(lox) && std::isfinite(loy)) {
        g.originX = lox;
        g.originY = loy;
        g.inverse = 1.0f / cell;
        g.columns = std::clamp(static_cast<int>(std::ceil(1.5f * width / cell)), 1, kMaxCellsPerAxis);
        g.rows = std::clamp(static_cast<int>(std::ceil(1.5f * height / cell)), 1, kMaxCellsPerAxis);
      }
    }
    const auto columnsF = static_cast<float>(g.columns);
    const auto rowsF = static_cast<float>(g.rows);
    g.origin4 = Float4{g.originX, g.originY, g.originX, g.originY};
    g.inverse4 = Float4{g.inverse, g.inverse, g.inverse, g.inverse};
    g.count4 = Float4{columnsF, rowsF, columnsF, rowsF};
    g.last4 = g.count4 - 1.0f;
    const auto columns16 = static_cast<int16_t>(g.columns);
    g.cellWeights = {1, columns16, 1, columns16};
    // Each cell's run laid out row by row with room for twice the entries it starts with.
    g.cells.assign(static_cast<size_t>(g.columns * g.rows), Cell{});
    for (uint32_t index : list) {
      const CellRange r = RangeOf(g, slots[index].Bounds());
      if (r.Wide()) continue;
      for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) g.cells[static_cast<size_t>(y * g.columns + x)].end += kEntryBytes;
      }
    }
    g.room.resize(g.cells.size());
    size_t total = 0;
    for (size_t c = 0; c < g.cells.size(); ++c) {
      g.room[c] = RoomFor(g.cells[c].Count());
      g.cells[c] = {Bytes(total), Bytes(total)};
      total += g.room[c];
    }
    g.pool.assign(total, GridEntry{});
    g.spare = 0;
    g.held = 0;
    g.wide.clear();
    g.outside = 0;
    g.builtWith = list.size();
    for (uint32_t index : list) GridInsert(g, index);
    g.built = true;
    return g;
  }

  // The entry test in four lanes at once: a query's bounds taken as (-ux, -uy, lx, ly) (its reach)
  // and an entry's as (-lox, -loy, hix, hiy) miss each other when a lane of the entry's lies below
  // the query's, that is lox > ux, loy > uy, hix < lx or hiy < ly: the four comparisons of the
  // scalar test, NaN included (it compares false in every lane). Negating flips the sign bit alone.
  static constexpr Int4 kLowerNegated{INT32_MIN, INT32_MIN, 0, 0};
  static Float4 ReachOf(Float4 box) {
    return std::bit_cast<Float4>(std::bit_cast<Int4>(__builtin_shufflevector(box, box, 2, 3, 0, 1)) ^ kLowerNegated);
  }
  static bool Misses(Float4 reach, const EntryBounds& e) {
    Float4 b;
    std::memcpy(&b, &e, sizeof b);
    return AnyLane(std::bit_cast<Float4>(std::bit_cast<Int4>(b) ^ kLowerNegated) < reach);
  }

  // Calls fn(index) once for every member of a layer the filter accepts whose exact bounds meet box
  // (the layers must be in step: Sync first). An fn that returns a bool ends the walk with true.
  template <typename Fn>
  void Candidates(const b2AABB& box, const ContactFilter& filter, Fn& fn) {
    Candidates(Load(box), filter, fn);
  }
  template <typename Fn>
  void Candidates(Float4 box, const ContactFilter& filter, Fn& fn) {
    constexpr bool kStops = std::is_same_v<decltype(fn(0u)), bool>;
    const Float4 reach = ReachOf(box);
    for (uint32_t mask = filter.layerMask & occupiedLayers; mask != 0; mask &= mask - 1) {
      const Grid& g = GridOf(std::countr_zero(mask));
      const CellSpan q = SpanOf(g, box);
      const GridEntry* pool = g.pool.data();
      const auto columns = static_cast<size_t>(g.columns);
      for (const Cell *row = q.first, *rowLast = q.firstRowLast; row <= q.lastRow; row += columns, rowLast += columns) {
        for (const Cell* at = row; at <= rowLast; ++at) {
          // A shape covering several of the query's cells counts in the first of them only: an
          // entry in a later column (row) of its shape counts in the query's first column (row).
          const uint32_t later = (at != row ? kLaterColumn : 0u) | (row != q.first ? kLaterRow : 0u);
          const Cell cell = *at;
          for (const GridEntry *entry = EntryAt(pool, cell.begin), *end = EntryAt(pool, cell.end); entry != end; ++entry) {
            if (Misses(reach, entry->bounds)) continue;
            if ((entry->tag & later) != 0) continue;
            if constexpr (kStops) {
              if (fn(entry->tag >> kTagShift)) return;
            } else {
              fn(entry->tag >> kTagShift);
            }
          }
        }
      }
      for (const WideEntry& w : g.wide) {
        if (Misses(reach, w.bounds)) continue;
        if constexpr (kStops) {
          if (fn(w.index)) return;
        } else {
          fn(w.index);
        }
      }
    }
  }

  // Whether any member of the layers in mask has exact bounds meeting box: Candidates with an fn
  // that stops at once, without its one-report-per-shape test (a shape whose entry in one of the
  // query's cells meets the box has one in the first of them too, with the same bounds). Asked by
  // every swept-box query before its exact test. The layers must be in step (Sync first).
  enum class Meeting { None, Some, NoGrid };
  // kMakeGrids false: a layer without its grid ends the walk with NoGrid instead of making it, so
  // that the walk calls nothing (the swept query's common case keeps its arguments in registers).
  template <bool kMakeGrids>
  [[gnu::always_inline]] inline Meeting AnyMeets(Float4 box, uint32_t mask) {
    // Each entry tested in four lanes at once (Misses), one branch an entry: most entries here
    // miss, in a way that changes from entry to entry, and four comparisons each given up at the
    // first that misses would branch on every one of them. A box with a NaN bound meets every
    // entry through it, which changes no answer (such a box comes only from a path, body or offset
    // that is not finite, and the exact test finds nothing for those).
    const Float4 reach = ReachOf(box);
    auto meets = [=](const EntryBounds& e) { return !Misses(reach, e); };
    for (mask &= occupiedLayers; mask != 0; mask &= mask - 1) {
      const int layer = std::countr_zero(mask);
      if (!kMakeGrids && !grids[static_cast<size_t>(layer)].built) return Meeting::NoGrid;
      const Grid& g = GridOf(layer);
      // The wide list first, so that nothing of the grid but its pool is held during the cells' walk.
      for (const WideEntry& w : g.wide) {
        if (meets(w.bounds)) return Meeting::Some;
      }
      const CellSpan q = SpanOf(g, box);
      const GridEntry* pool = g.pool.data();
      const auto columns = static_cast<size_t>(g.columns);
      // Every span holds a cell, every row of it a cell: the loops test at their ends.
      for (const Cell *row = q.first, *rowLast = q.firstRowLast;; row += columns, rowLast += columns) {
        const Cell* cell = row;
        do {
          const Cell c = *cell;
          if (c.begin == c.end) continue;
          const GridEntry* e = EntryAt(pool, c.begin);
          const GridEntry* const end = EntryAt(pool, c.end);
          do {
            if (meets(e->bounds)) return Meeting::Some;
          } while (++e != end);
        } while (++cell <= rowLast);
        if (row == q.lastRow) break;
      }
    }
    return Meeting::None;
  }

  // OverlapPath when a layer it reads is not in step or has no grid yet (out of line).
  [[gnu::noinline]] int OverlapPathSettling(Vec2 start, Vec2 end, Vec2 bodySize, Vec2 bodyOffset,
                                            const ContactFilter& filter, std::vector<ShapeId>& out) {
    Sync(filter.layerMask);
    if (AnyMeets<true>(SweepBounds(start, end, bodySize, bodyOffset), filter.layerMask) == Meeting::None) {
      out.clear();
      return 0;
    }
    return OverlapSweep(start, end, bodySize, bodyOffset, filter, out);
  }

  // OverlapPath's exact test, once its loose bounds met a shape.
  [[gnu::noinline]] int OverlapSweep(Vec2 start, Vec2 end, Vec2 bodySize, Vec2 bodyOffset,
                                     const ContactFilter& filter, std::vector<ShapeId>& out) {
    const std::optional<Sweep> sweep = SweepOf(start, end, bodySize, bodyOffset);
    // The turn of a sweep is a unit vector, never (0, 0): OverlapBox of AlongPath's box uses it too.
    if (!sweep || !UsableBox(sweep->center, sweep->size)) {
      out.clear();
      return 0;
    }
    const Frame frame(Transform{sweep->center, 0.0f, {1, 1}}, sweep->c, sweep->s);
    const Piece query = BoxPiece(frame, sweep->size);
    return Overlap(&query, 1, query.aabb, filter, UINT32_MAX, out);
  }

  // Orders a query's results by slot index, each shape being there once. A query finds a handful
  // of shapes: an insertion sort in line, without a call, up to a few dozen; std::sort past that.
  static void SortByIndex(std::vector<ShapeId>& out) {
    const size_t count = out.size();
    if (count > kShortList) {
      std::sort(out.begin(), out.end(), [](ShapeId a, ShapeId b) { return a.index < b.index; });
      return;
    }
    ShapeId* const list = out.data();
    for (size_t i = 1; i < count; ++i) {
      const ShapeId moving = list[i];
      size_t j = i;
      for (; j > 0 && moving.index < list[j - 1].index; --j) list[j] = list[j - 1];
      list[j] = moving;
    }
  }
  static constexpr size_t kShortList = 32;

  // Whether any of the query's pieces overlaps any of a shape's (out of line: queries of several
  // pieces or shapes of several are the fewer).
  [[gnu::noinline]] static bool AnyPiecesOverlap(const Piece* query, int32_t queryCount, const Piece* pieces,
                                                 int32_t pieceCount) {
    for (int32_t i = 0; i < pieceCount; ++i) {
      for (int32_t q = 0; q < queryCount; ++q) {
        if (detail::Overlaps(query[q], pieces[i])) return true;
      }
    }
    return false;
  }

  // Shapes passing the filter whose pieces overlap any of the query pieces; self excluded. A query
  // of one piece has queryBounds equal to that piece's bounds (each caller passes them so).
  // Out of line: five query kinds share it.
  [[gnu::noinline]] int Overlap(const Piece* query, int32_t queryCount, const b2AABB& queryBounds,
                                const ContactFilter& filter, uint32_t self, std::vector<ShapeId>& out) {
    // Each shape is reported once, so ordering the handles by index orders them by slot.
    out.clear();
    auto visit = [&](uint32_t index) {
      if (index == self) return;
      const Slot& slot = slots[index];
      if (!filter.Accepts(slot.layer, slot.trigger)) return;
      const Piece* pieces = slot.Pieces();
      // A box, circle or capsule in a layer just brought up to date has geometry, so one piece:
      // its count is read for polygons only (it lies beyond the line the query reads).
      if (queryCount == 1 && (slot.kind != ShapeKind::Polygon || slot.pieceCount == 1)) {
        // Bounds of the one query piece and of the shape's one piece are the two the grid entry
        // was just found with: they meet.
        if (detail::OverlapsWithinBounds(query[0], pieces[0])) out.push_back({index, slot.generation});
        return;
      }
      if (AnyPiecesOverlap(query, queryCount, pieces, slot.pieceCount)) out.push_back({index, slot.generation});
    };
    Candidates(queryBounds, filter, visit);
    SortByIndex(out);
    return static_cast<int>(out.size());
  }

  // Ray test against one slot: entry fraction, point and normal.
  bool RayAgainst(const Slot& slot, b2Vec2 p1, b2Vec2 p2, b2Vec2 dir, float maxFraction, float* fraction,
                  b2Vec2* point, b2Vec2* normal) const {
    const Piece* pieces = slot.Pieces();
    if (raysHitFromInside) {
      for (int32_t i = 0; i < slot.pieceCount; ++i) {
        if (detail::Contains(pieces[i], p1)) {
          *fraction = 0.0f;
          *point = p1;
          *normal = -dir;
          return true;
        }
      }
    }
    bool hit = false;
    float best = maxFraction;
    for (int32_t i = 0; i < slot.pieceCount; ++i) {
      float t = 0.0f;
      b2Vec2 n;
      if (detail::RayCast(pieces[i], p1, p2, best, &t, &n)) {
        hit = true;
        best = t;
        *normal = n;
      }
    }
    if (!hit) return false;
    *fraction = best;
    *point = p1 + best * (p2 - p1);
    return true;
  }
};

// --- Enumerations -------------------------------------------------------------------------

namespace {
constexpr engine::detail::NameEntry<ShapeKind> kKindNames[] = {
    {ShapeKind::Box, "Box"},
    {ShapeKind::Circle, "Circle"},
    {ShapeKind::Capsule, "Capsule"},
    {ShapeKind::Polygon, "Polygon"},
};
constexpr engine::detail::NameEntry<CapsuleDirection> kDirectionNames[] = {
    {CapsuleDirection::Vertical, "Vertical"},
    {CapsuleDirection::Horizontal, "Horizontal"},
};
}  // namespace

std::string_view ToString(ShapeKind kind) {
  const std::string_view name = engine::detail::NameOf<ShapeKind>(kKindNames, kind);
  return name.empty() ? std::string_view("Unknown") : name;
}

std::optional<ShapeKind> ParseShapeKind(std::string_view name) {
  return engine::detail::ParseName<ShapeKind>(kKindNames, name);
}

std::string_view ToString(CapsuleDirection direction) {
  const std::string_view name = engine::detail::NameOf<CapsuleDirection>(kDirectionNames, direction);
  return name.empty() ? std::string_view("Unknown") : name;
}

std::optional<CapsuleDirection> ParseCapsuleDirection(std::string_view name) {
  return engine::detail::ParseName<CapsuleDirection>(kDirectionNames, name);
}

std::optional<OrientedBox> OrientedBox::AlongPath(Vec2 start, Vec2 end, Vec2 bodySize, Vec2 bodyOffset) {
  const std::optional<Sweep> sweep = SweepOf(start, end, bodySize, bodyOffset);
  if (!sweep) return std::nullopt;
  const Vec2 d = end - start;
  return OrientedBox{sweep->center, sweep->size, Atan2Degrees(d.y, d.x) - 90.0f, {sweep->c, sweep->s}};
}

// --- World ----------------------------------------------------------------------------------

World::World() : impl_(std::make_unique<Impl>()) {}
World::~World() = default;
World::World(World&&) noexcept = default;
World& World::operator=(World&&) noexcept = default;

LayerTable& World::Layers() { return impl_->layers; }
const LayerTable& World::Layers() const { return impl_->layers; }

ShapeId World::CreateShape(const ShapeDef& def) {
  Impl& w = *impl_;
  uint32_t index;
  if (!w.freeSlots.empty()) {
    index = w.freeSlots.back();
    w.freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(w.slots.size());
    w.slots.emplace_back();
    w.motions.emplace_back();
  }
  Impl::Slot& slot = w.slots[index];
  Impl::Motion& motion = w.motions[index];
  // A free slot holds no outlines: a new one has none, and a destroyed polygon's were dropped then.
  slot.alive = true;
  slot.kind = def.kind;
  slot.offset = def.offset;
  slot.size = def.size;
  Impl::LayOutBox(slot);
  slot.radius = def.radius;
  slot.direction = def.direction;
  slot.layer = static_cast<int8_t>((def.layer >= 0 && def.layer < LayerTable::kCount) ? def.layer : 0);
  slot.enabled = def.enabled;
  slot.trigger = def.trigger;
  slot.userData = def.userData;
  motion.liveGeneration = slot.generation;
  motion.layer = slot.layer;
  motion.transform = def.transform;
  slot.hasGeometry = false;
  slot.proxy = b2_nullNode;
  ++w.liveCount;
  const ShapeId id{index, slot.generation};
  if (def.kind == ShapeKind::Polygon) SetPaths(id, def.paths);
  w.MarkDirty(index);
  return id;
}

void World::DestroyShape(ShapeId id) {
  Impl& w = *impl_;
  Impl::Slot* slot = w.Get(id);
  if (!slot) return;
  // A dead slot's geometry is never read (every reader asks alive first; CreateShape clears it).
  if (w.motions[id.index].member) w.RemoveMember(*slot);
  slot->alive = false;
  slot->userData = nullptr;
  slot->DropOutlines();
  if (++slot->generation == 0) slot->generation = 1;
  w.motions[id.index].liveGeneration = 0;
  --w.liveCount;
  w.freeSlots.push_back(id.index);
}

bool World::IsValid(ShapeId id) const {
  const std::vector<Impl::Motion>& motions = impl_->motions;
  return id.index < motions.size() && id.generation != 0 && motions[id.index].liveGeneration == id.generation;
}
int World::ShapeCount() const { return impl_->liveCount; }

ShapeKind World::GetKind(ShapeId id) const {
  const auto* s = impl_->Get(id);
  return s ? s->kind : ShapeKind::Box;
}

void* World::GetUserData(ShapeId id) const {
  const auto* s = impl_->Get(id);
  return s ? s->userData : nullptr;
}

void World::SetUserData(ShapeId id, void* userData) {
  if (auto* s = impl_->Get(id)) s->userData = userData;
}

bool World::IsEnabled(ShapeId id) const {
  const auto* s = impl_->Get(id);
  return s && s->enabled;
}

void World::SetEnabled(ShapeId id, bool enabled) {
  auto* s = impl_->Get(id);
  if (!s || s->enabled == enabled) return;
  s->enabled = enabled;
  impl_->MarkDirty(id);
}

bool World::IsTrigger(ShapeId id) const {
  const auto* s = impl_->Get(id);
  return s && s->trigger;
}

void World::SetTrigger(ShapeId id, bool trigger) {
  if (auto* s = impl_->Get(id)) s->trigger = trigger;
}

int World::GetLayer(ShapeId id) const {
  const auto* s = impl_->Get(id);
  return s ? s->layer : -1;
}

bool World::SetLayer(ShapeId id, int layer) {
  auto* s = impl_->Get(id);
  if (!s || layer < 0 || layer >= LayerTable::kCount) return false;
  if (s->layer == layer) return true;
  // The shape changes layers at once, with the bounds it has now; a pending move follows at the
  // next sync.
  const bool member = impl_->motions[id.index].member;
  if (member) impl_->RemoveMember(*s);
  s->layer = static_cast<int8_t>(layer);
  impl_->motions[id.index].layer = s->layer;
  if (member) impl_->AddMember(id.index);
  if (impl_->motions[id.index].dirty) impl_->Queue(id.index);  // a pending change goes with it to the new layer's list
  return true;
}

Vec2 World::GetOffset(ShapeId id) const {
  const auto* s = impl_->Get(id);
  return s ? s->offset : Vec2{};
}

void World::SetOffset(ShapeId id, Vec2 offset) {
  auto* s = impl_->Get(id);
  if (!s) return;
  s->offset = offset;
  Impl::LayOutBox(*s);
  impl_->MarkDirty(id);
}

Vec2 World::GetSize(ShapeId id) const {
  const auto* s = impl_->Get(id);
  return s && (s->kind == ShapeKind::Box || s->kind == ShapeKind::Capsule) ? s->size : Vec2{};
}

bool World::SetSize(ShapeId id, Vec2 size) {
  auto* s = impl_->Get(id);
  if (!s || (s->kind != ShapeKind::Box && s->kind != ShapeKind::Capsule)) return false;
  s->size = size;
  Impl::LayOutBox(*s);
  impl_->MarkDirty(id);
  return true;
}

float World::GetRadius(ShapeId id) const {
  const auto* s = impl_->Get(id);
  return s && s->kind == ShapeKind::Circle ? s->radius : 0.0f;
}

bool World::SetRadius(ShapeId id, float radius) {
  auto* s = impl_->Get(id);
  if (!s || s->kind != ShapeKind::Circle) return false;
  s->radius = radius;
  impl_->MarkDirty(id);
  return true;
}

CapsuleDirection World::GetCapsuleDirection(ShapeId id) const {
  const auto* s = impl_->Get(id);
  return s ? s->direction : CapsuleDirection::Vertical;
}

bool World::SetCapsuleDirection(ShapeId id, CapsuleDirection direction) {
  auto* s = impl_->Get(id);
  if (!s || s->kind != ShapeKind::Capsule) return false;
  s->direction = direction;
  impl_->MarkDirty(id);
  return true;
}

int World::GetPathCount(ShapeId id) const {
  const auto* s = impl_->Get(id);
  return s && s->kind == ShapeKind::Polygon ? static_cast<int>(s->paths.size()) : 0;
}

bool World::SetPathCount(ShapeId id, int count) {
  auto* s = impl_->Get(id);
  if (!s || s->kind != ShapeKind::Polygon || count < 0) return false;
  const auto n = static_cast<size_t>(count);
  s->paths.resize(n);
  s->pathPieces.resize(n);
  s->pathStatus.resize(n, PolygonStatus::Ok);
  impl_->MarkDirty(id);
  return true;
}

PolygonStatus World::SetPath(ShapeId id, int index, std::span<const Vec2> points) {
  auto* s = impl_->Get(id);
  if (!s || s->kind != ShapeKind::Polygon || index < 0 || static_cast<size_t>(index) >= s->paths.size()) {
    return PolygonStatus::InvalidTarget;
  }
  impl_->MarkDirty(id);
  return impl_->SetPathAt(*s, static_cast<size_t>(index), points);
}

PolygonStatus World::SetPaths(ShapeId id, const std::vector<std::vector<Vec2>>& paths) {
  if (!SetPathCount(id, static_cast<int>(paths.size()))) return PolygonStatus::InvalidTarget;
  PolygonStatus first = PolygonStatus::Ok;
  for (size_t i = 0; i < paths.size(); ++i) {
    const PolygonStatus status = SetPath(id, static_cast<int>(i), paths[i]);
    if (first == PolygonStatus::Ok) first = status;
  }
  return first;
}

std::span<const Vec2> World::GetPath(ShapeId id, int index) const {
  const auto* s = impl_->Get(id);
  if (!s || index < 0 || static_cast<size_t>(index) >= s->paths.size()) return {};
  return s->paths[static_cast<size_t>(index)];
}

PolygonStatus World::GetPathStatus(ShapeId id, int index) const {
  const auto* s = impl_->Get(id);
  if (!s || index < 0 || static_cast<size_t>(index) >= s->pathStatus.size()) return PolygonStatus::InvalidTarget;
  return s->pathStatus[static_cast<size_t>(index)];
}

Transform World::GetTransform(ShapeId id) const {
  const auto* s = impl_->Get(id);
  return s ? impl_->motions[id.index].transform : Transform{};
}

void World::SetTransform(ShapeId id, const Transform& transform) {
  // Only the motion array is read: the slot itself waits for the next query of its layer.
  Impl& w = *impl_;
  if (id.index >= w.motions.size()) return;
  Impl::Motion& m = w.motions[id.index];
  if (m.liveGeneration != id.generation || id.generation == 0) return;
  // Most calls find the shape already changed and queued this frame (its owner sets a transform
  // several times a frame): it takes the new one, equal or not, with no comparison.
  if (m.Pending()) {
    m.transform = transform;
    return;
  }
  if (SameTransform(m.transform, transform)) return;
  m.transform = transform;
  w.MarkDirty(id.index);
}

void World::SyncTransforms() { impl_->Sync(); }

Bounds World::GetBounds(ShapeId id) {
  auto* s = impl_->Get(id);
  if (!s) return {};
  impl_->EnsureGeometry(id.index);
  if (!s->hasGeometry) return {};
  return {FromB2(s->Bounds().lowerBound), FromB2(s->Bounds().upperBound)};
}

std::optional<Vec2> World::ClosestPoint(ShapeId id, Vec2 point) {
  auto* s = impl_->Get(id);
  if (!s) return std::nullopt;
  impl_->EnsureGeometry(id.index);
  if (!s->hasGeometry || !IsFinite(point)) return std::nullopt;
  const Piece* pieces = s->Pieces();
  float best = b2_maxFloat;
  b2Vec2 closest = ToB2(point);
  for (int32_t i = 0; i < s->pieceCount; ++i) {
    b2Vec2 c;
    const float d = detail::DistanceTo(pieces[i], ToB2(point), &c);
    if (d < best) {
      best = d;
      closest = c;
    }
  }
  return FromB2(closest);
}

std::optional<float> World::Distance(ShapeId id, Vec2 point) {
  const std::optional<Vec2> closest = ClosestPoint(id, point);
  if (!closest) return std::nullopt;
  const Vec2 d = *closest - point;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

bool World::TestOverlap(ShapeId a, ShapeId b) {
  auto* sa = impl_->Get(a);
  auto* sb = impl_->Get(b);
  if (!sa || !sb) return false;
  impl_->EnsureGeometry(a.index);
  impl_->EnsureGeometry(b.index);
  if (!sa->hasGeometry || !sb->hasGeometry) return false;
  for (int32_t i = 0; i < sa->pieceCount; ++i) {
    for (int32_t j = 0; j < sb->pieceCount; ++j) {
      if (detail::Overlaps(sa->Pieces()[i], sb->Pieces()[j])) return true;
    }
  }
  return false;
}

int World::OverlapShape(ShapeId id, const ContactFilter& filter, std::vector<ShapeId>& out) {
  Impl& w = *impl_;
  w.Sync(filter.layerMask);
  auto* s = w.Get(id);
  if (s) w.EnsureGeometry(id.index);
  if (!s || !s->enabled || !s->hasGeometry) {
    out.clear();
    return 0;
  }
  return w.Overlap(s->Pieces(), s->pieceCount, s->Bounds(), filter, id.index, out);
}

std::vector<ShapeId> World::OverlapShape(ShapeId id, const ContactFilter& filter) {
  std::vector<ShapeId> out;
  OverlapShape(id, filter, out);
  return out;
}

int World::OverlapBox(const OrientedBox& box, const ContactFilter& filter, std::vector<ShapeId>& out) {
  Impl& w = *impl_;
  w.Sync(filter.layerMask);
  if (!UsableBox(box.center, box.size) || !std::isfinite(box.rotation)) {
    out.clear();
    return 0;
  }
  const Transform placed{box.center, box.rotation, {1, 1}};
  const Frame frame = box.turn.x != 0.0f || box.turn.y != 0.0f ? Frame(placed, box.turn.x, box.turn.y) : Frame(placed);
  const Piece query = BoxPiece(frame, box.size);
  return w.Overlap(&query, 1, query.aabb, filter, UINT32_MAX, out);
}

int World::OverlapPath(Vec2 start, Vec2 end, Vec2 bodySize, Vec2 bodyOffset, const ContactFilter& filter,
                       std::vector<ShapeId>& out) {
  // Most steps find their layers in step and meet nothing: that path calls nothing, so the
  // arguments stay where they came in; the exact test and the settling are tail calls.
  Impl& w = *impl_;
  if ((filter.layerMask & w.dirtyLayers) == 0) {
    switch (w.AnyMeets<false>(SweepBounds(start, end, bodySize, bodyOffset), filter.layerMask)) {
      case Impl::Meeting::None:
        out.clear();
        return 0;
      case Impl::Meeting::Some:
        return w.OverlapSweep(start, end, bodySize, bodyOffset, filter, out);
      case Impl::Meeting::NoGrid:
        break;
    }
  }
  return w.OverlapPathSettling(start, end, bodySize, bodyOffset, filter, out);
}

std::vector<ShapeId> World::OverlapBox(const OrientedBox& box, const ContactFilter& filter) {
  std::vector<ShapeId> out;
  OverlapBox(box, filter, out);
  return out;
}

int World::OverlapCircle(Vec2 center, float radius, const ContactFilter& filter, std::vector<ShapeId>& out) {
  Impl& w = *impl_;
  w.Sync(filter.layerMask);
  if (!(radius >= 0.0f) || !std::isfinite(radius) || !IsFinite(center)) {
    out.clear();
    return 0;
  }
  Piece query;
  query.count = 1;
  query.radius = radius;
  query.v[0] = ToB2(center);
  detail::ComputeAabbOf<1>(query);
  return w.Overlap(&query, 1, query.aabb, filter, UINT32_MAX, out);
}

std::vector<ShapeId> World::OverlapCircle(Vec2 center, float radius, const ContactFilter& filter) {
  std::vector<ShapeId> out;
  OverlapCircle(center, radius, filter, out);
  return out;
}

int World::OverlapPoint(Vec2 point, const ContactFilter& filter, std::vector<ShapeId>& out) {
  return OverlapCircle(point, 0.0f, filter, out);
}

std::vector<ShapeId> World::OverlapPoint(Vec2 point, const ContactFilter& filter) {
  std::vector<ShapeId> out;
  OverlapPoint(point, filter, out);
  return out;
}

namespace {
/// A ray from `origin` along `direction` for `distance` (capped), in Box2D's terms.
struct RaySetup {
  b2RayCastInput input;
  b2Vec2 dir;
  float distance;
};
/// Nothing for a zero or non-finite direction, a distance that is not positive, or an origin
/// that is not finite.
std::optional<RaySetup> MakeRay(Vec2 origin, Vec2 direction, float distance) {
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (!(length > 0.0f) || !std::isfinite(length) || !(distance > 0.0f) || !IsFinite(origin)) return std::nullopt;
  RaySetup ray;
  ray.distance = std::min(distance, World::kMaxRayDistance);
  ray.dir = b2Vec2(direction.x / length, direction.y / length);
  ray.input.p1 = ToB2(origin);
  ray.input.p2 = ray.input.p1 + ray.distance * ray.dir;
  ray.input.maxFraction = 1.0f;
  return ray;
}
}  // namespace

int World::RayCast(Vec2 origin, Vec2 direction, float distance, const ContactFilter& filter,
                   std::vector<RayHit>& out) {
  Impl& w = *impl_;
  w.Sync(filter.layerMask);
  out.clear();
  const std::optional<RaySetup> ray = MakeRay(origin, direction, distance);
  if (!ray) return 0;
  const b2Vec2 dir = ray->dir;
  distance = ray->distance;
  const b2RayCastInput input = ray->input;

  struct Callback {
    Impl* w;
    const b2DynamicTree* tree;
    const ContactFilter* filter;
    b2Vec2 dir;
    float distance;
    std::vector<RayHit>* out;
    float RayCastCallback(const b2RayCastInput& in, int32 proxy) {
      const auto index = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tree->GetUserData(proxy)));
      const Impl::Slot& slot = w->slots[index];
      if (!filter->Accepts(slot.layer, slot.trigger)) return in.maxFraction;
      float t = 0.0f;
      b2Vec2 point;
      b2Vec2 normal;
      if (w->RayAgainst(slot, in.p1, in.p2, dir, in.maxFraction, &t, &point, &normal)) {
        out->push_back({w->IdOf(index), slot.userData, FromB2(point), FromB2(normal), t, t * distance});
      }
      return in.maxFraction;  // keep going: every hit is wanted
    }
  } callback{&w, nullptr, &filter, dir, distance, &out};
  w.ForEachTree(filter, [&](const b2DynamicTree& tree) {
    callback.tree = &tree;
    tree.RayCast(&callback, input);
  });
  std::sort(out.begin(), out.end(), [](const RayHit& a, const RayHit& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.shape.index < b.shape.index;
  });
  return static_cast<int>(out.size());
}

std::vector<RayHit> World::RayCast(Vec2 origin, Vec2 direction, float distance, const ContactFilter& filter) {
  std::vector<RayHit> out;
  RayCast(origin, direction, distance, filter, out);
  return out;
}

std::optional<RayHit> World::RayCastClosest(Vec2 origin, Vec2 direction, float distance,
                                            const ContactFilter& filter) {
  Impl& w = *impl_;
  w.Sync(filter.layerMask);
  const std::optional<RaySetup> ray = MakeRay(origin, direction, distance);
  if (!ray) return std::nullopt;
  const b2Vec2 dir = ray->dir;
  distance = ray->distance;
  const b2RayCastInput input = ray->input;

  struct Callback {
    Impl* w;
    const b2DynamicTree* tree;
    const ContactFilter* filter;
    b2Vec2 dir;
    float distance;
    std::optional<RayHit> best;
    float RayCastCallback(const b2RayCastInput& in, int32 proxy) {
      const auto index = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tree->GetUserData(proxy)));
      const Impl::Slot& slot = w->slots[index];
      if (!filter->Accepts(slot.layer, slot.trigger)) return -1.0f;
      float t = 0.0f;
      b2Vec2 point;
      b2Vec2 normal;
      if (!w->RayAgainst(slot, in.p1, in.p2, dir, in.maxFraction, &t, &point, &normal)) return -1.0f;
      if (best && (t > best->fraction || (t == best->fraction && index > best->shape.index))) return -1.0f;
      best = RayHit{w->IdOf(index), slot.userData, FromB2(point), FromB2(normal), t, t * distance};
      // Clip the ray here, but not to zero: 0 would stop the search before an equally near shape
      // with a lower index is seen.
      return std::max(t, b2_epsilon);
    }
  } callback{&w, nullptr, &filter, dir, distance, std::nullopt};
  // Each further tree starts with the ray clipped where the best hit so far lies.
  b2RayCastInput clipped = input;
  w.ForEachTree(filter, [&](const b2DynamicTree& tree) {
    callback.tree = &tree;
    if (callback.best) clipped.maxFraction = std::max(callback.best->fraction, b2_epsilon);
    tree.RayCast(&callback, clipped);
  });
  return callback.best;
}

void World::SetRaysHitFromInside(bool hit) { impl_->raysHitFromInside = hit; }
bool World::RaysHitFromInside() const { return impl_->raysHitFromInside; }

std::optional<NearestHit> World::Nearest(Vec2 point, float maxDistance, const ContactFilter& filter) {
  Impl& w = *impl_;
  w.Sync(filter.layerMask);
  if (w.memberCount == 0 || !IsFinite(point) || !(maxDistance >= 0.0f)) return std::nullopt;
  maxDistance = std::min(maxDistance, kMaxRayDistance);
  const b2Vec2 p = ToB2(point);
  std::optional<NearestHit> best;
  uint32_t bestIndex = UINT32_MAX;
  auto visit = [&](uint32_t index) {
    const Impl::Slot& slot = w.slots[index];
    if (!filter.Accepts(slot.layer, slot.trigger)) return;
    // Distance to the exact bounds is a lower bound of the distance to the shape.
    const b2Vec2 outside = b2Max(b2Max(slot.Bounds().lowerBound - p, p - slot.Bounds().upperBound), b2Vec2_zero);
    const float boundDistance = outside.Length();
    if (boundDistance > maxDistance || (best && boundDistance > best->distance)) return;
    const Piece* pieces = slot.Pieces();
    for (int32_t i = 0; i < slot.pieceCount; ++i) {
      b2Vec2 c;
      const float d = detail::DistanceTo(pieces[i], p, &c);
      if (d > maxDistance) continue;
      if (!best || d < best->distance || (d == best->distance && index < bestIndex)) {
        best = NearestHit{w.IdOf(index), slot.userData, FromB2(c), d};
        bestIndex = index;
      }
    }
  };
  // Widen the search square until it holds the nearest shape: a shape nearer than r has bounds
  // meeting the square of half-size r, so once the best lies within r nothing outside can win.
  float r = std::min(1.0f, maxDistance);
  for (;;) {
    const b2Vec2 reach(r, r);
    b2AABB box;
    box.lowerBound = p - reach;
    box.upperBound = p + reach;
    w.Candidates(box, filter, visit);
    if ((best && best->distance <= r) || r >= maxDistance) break;
    r = std::min(r * 2.0f, maxDistance);
  }
  return best;
}

bool World::Validate() {
  Impl& w = *impl_;
  w.Sync();
  // Both structures are made on demand: make them for every layer so that both are checked.
  for (uint32_t mask = w.occupiedLayers; mask != 0; mask &= mask - 1) {
    w.TreeOf(std::countr_zero(mask));
    w.GridOf(std::countr_zero(mask));
  }
  int live = 0;
  int members = 0;
  std::array<int, LayerTable::kCount> layerMembers{};
  std::array<size_t, LayerTable::kCount> gridEntries{};
  for (uint32_t i = 0; i < w.slots.size(); ++i) {
    const Impl::Slot& slot = w.slots[i];
    if (!slot.alive) {
      if (slot.proxy != b2_nullNode || slot.memberPos >= 0 || w.motions[i].member) return false;
      continue;
    }
    ++live;
    const Impl::Motion& motion = w.motions[i];
    if (motion.layer != slot.layer || (motion.dirty && motion.queuedLayer != motion.layer)) return false;
    const bool wanted = slot.enabled && slot.hasGeometry;
    if (wanted != (slot.memberPos >= 0) || wanted != (slot.proxy != b2_nullNode)) return false;
    if (w.motions[i].member != (slot.memberPos >= 0)) return false;
    if (!wanted) continue;
    ++members;
    const auto layer = static_cast<size_t>(slot.layer);
    ++layerMembers[layer];
    const b2DynamicTree* tree = w.trees[layer].get();
    if (!tree) return false;
    if (reinterpret_cast<uintptr_t>(tree->GetUserData(slot.proxy)) != i) return false;
    if (!tree->GetFatAABB(slot.proxy).Contains(slot.Bounds())) return false;
    const std::vector<uint32_t>& list = w.members[layer];
    if (static_cast<size_t>(slot.memberPos) >= list.size() || list[static_cast<size_t>(slot.memberPos)] != i) return false;
    // Its grid entries: in the cells its bounds cover (or the wide list), holding its bounds.
    const Impl::Grid& g = w.grids[layer];
    const Impl::Motion& m = w.motions[i];
    if (!m.inGrid) return false;
    const Impl::CellRange r = Impl::RangeOf(g, slot.Bounds());
    if (r.Wide() != m.gridWide || r.clamped != m.gridOutside) return false;
    const Impl::EntryBounds want = Impl::BoundsOf(slot.Bounds());
    auto same = [&](const Impl::EntryBounds& e) {
      return e.lox == want.lox && e.loy == want.loy && e.hix == want.hix && e.hiy == want.hiy;
    };
    if (m.gridWide) {
      const auto pos = static_cast<size_t>(m.cellPos[0]);
      if (pos >= g.wide.size() || g.wide[pos].index != i || !same(g.wide[pos].bounds)) return false;
      ++gridEntries[layer];
      continue;
    }
    if (r.x0 != m.cellX0 || r.y0 != m.cellY0 || r.x1 != m.cellX1 || r.y1 != m.cellY1) return false;
    size_t k = 0;
    for (int y = r.y0; y <= r.y1; ++y) {
      for (int x = r.x0; x <= r.x1; ++x) {
        const Impl::Cell& cell = g.cells[static_cast<size_t>(y * g.columns + x)];
        const auto pos = static_cast<uint32_t>(m.cellPos[k++]);
        if (pos >= cell.Count() || cell.First() + pos >= g.pool.size()) return false;
        const Impl::GridEntry& e = g.pool[cell.First() + pos];
        if (e.tag != Impl::TagOf(i, r, x, y) || !same(e.bounds)) return false;
        ++gridEntries[layer];
      }
    }
  }
  for (size_t layer = 0; layer < w.trees.size(); ++layer) {
    if (w.members[layer].size() != static_cast<size_t>(layerMembers[layer])) return false;
    if ((layerMembers[layer] > 0) != (((w.occupiedLayers >> layer) & 1u) != 0)) return false;
    const Impl::Grid& g = w.grids[layer];
    if (g.built) {
      // No entry left behind by a shape that moved on.
      size_t held = g.wide.size();
      for (const Impl::Cell& cell : g.cells) held += cell.Count();
      if (held != gridEntries[layer] || held != g.wide.size() + g.held) return false;
      // The cells' runs lie within the pool, apart, and with the given-up ones fill it.
      if (g.room.size() != g.cells.size()) return false;
      std::vector<std::pair<size_t, size_t>> runs;  // begin, room
      size_t used = g.spare;
      for (size_t c = 0; c < g.cells.size(); ++c) {
        const Impl::Cell& cell = g.cells[c];
        if (cell.end < cell.begin || cell.begin % Impl::kEntryBytes != 0 || cell.end % Impl::kEntryBytes != 0 ||
            cell.Count() > g.room[c])
          return false;
        runs.emplace_back(cell.First(), g.room[c]);
        used += g.room[c];
      }
      if (used != g.pool.size()) return false;
      std::sort(runs.begin(), runs.end());
      size_t next = 0;
      for (const auto& [begin, room] : runs) {
        if (room == 0) continue;
        if (begin < next) return false;
        next = begin + room;
      }
      if (next > g.pool.size()) return false;
    }
    // Box2D's validation asserts on an empty tree.
    if (layerMembers[layer] > 0) w.trees[layer]->Validate();
  }
  for (uint32_t index : w.freeSlots) {
    if (index >= w.slots.size() || w.slots[index].alive) return false;
  }
  if (live != w.liveCount || members != w.memberCount) return false;
  return true;
}

void World::SortByDistance(std::vector<ShapeId>& shapes, Vec2 from) const {
  const Impl& w = *impl_;
  auto key = [&](ShapeId id) {
    const auto* s = w.Get(id);
    if (!s) return b2_maxFloat;
    const Vec2 d = w.motions[id.index].transform.position - from;
    return d.x * d.x + d.y * d.y;
  };
  std::sort(shapes.begin(), shapes.end(), [&](ShapeId a, ShapeId b) {
    const float ka = key(a);
    const float kb = key(b);
    return ka != kb ? ka < kb : a.index < b.index;
  });
}

}  // namespace engine::physics
