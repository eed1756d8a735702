// Every query kind against a brute-force check on random scenes of every shape kind.
//
// The check shares no code with the world: it rebuilds each shape in double precision from its
// definition and answers each query by testing every shape, with outlines kept whole (concave
// ones included) instead of cut into convex pieces. Shapes that sit within a hair of a query's
// boundary are left out of the comparison (a nudge of 1e-4 m in either direction would change
// the answer), so the test states the geometry, not float rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "engine/physics/world.h"

namespace engine::physics {
namespace {

constexpr double kNudge = 1e-4;      // metres; answers this close to a boundary are not compared
constexpr double kDistanceTol = 1e-3;  // metres; float against double on a 30 m map

// The check's own vector in double precision, with its own operators, so that no rounding or
// helper of the world's float Vec2 gets into the expected answers.
struct D2 {
  double x = 0, y = 0;
};
D2 operator+(D2 a, D2 b) { return {a.x + b.x, a.y + b.y}; }
D2 operator-(D2 a, D2 b) { return {a.x - b.x, a.y - b.y}; }
D2 operator*(D2 a, double s) { return {a.x * s, a.y * s}; }
double Dot(D2 a, D2 b) { return a.x * b.x + a.y * b.y; }
double Cross(D2 a, D2 b) { return a.x * b.y - a.y * b.x; }
double Len(D2 a) { return std::sqrt(Dot(a, a)); }
// Widening float to double is exact, so the check starts from the very numbers the world was
// given.
D2 FromVec(Vec2 v) { return {v.x, v.y}; }

// A piece of a region: a filled outline (any winding, concave allowed), a segment or a point,
// grown by a radius.
struct Part {
  std::vector<D2> pts;  // 1 point, 2 (segment) or 3+ (filled outline)
  double radius = 0;
};
using Region = std::vector<Part>;

// Projects p onto the line through a and b and clamps to the segment: for p (3, 4), a (0, 0), b
// (2, 0), t is 6/4, clamped to 1, so the distance is measured from b, sqrt(17). When a and b
// coincide, t stays 0 and the result is the distance to a.
double PointSegment(D2 p, D2 a, D2 b) {
  const D2 ab = b - a;
  const double len2 = Dot(ab, ab);
  const double t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
  return Len(p - (a + ab * t));
}

bool InsideOutline(const std::vector<D2>& pts, D2 p) {  // even-odd rule
  bool inside = false;
  // j trails i by one and starts at the last vertex, so the closing edge is counted too. Each edge
  // crossed to the right of p flips the answer: in the unit square, (0.5, 0.5) has only the side
  // at x 1 to its right, one flip, inside.
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    // Comparing both ends with the same strict test counts a vertex level with p on one side only,
    // so two edges sharing it are not miscounted. It also rejects horizontal edges, which would
    // divide by zero in the next term.
    if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
        p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x) {
      inside = !inside;
    }
  }
  return inside;
}

// A segment has one edge, not two: wrapping round as an outline does would visit it a second time
// backwards. A point has none, so loops over edges skip it.
size_t EdgeCount(const Part& part) { return part.pts.size() < 2 ? 0 : (part.pts.size() == 2 ? 1 : part.pts.size()); }
std::pair<D2, D2> Edge(const Part& part, size_t i) { return {part.pts[i], part.pts[(i + 1) % part.pts.size()]}; }

// Distance from p to the part's core (0 inside a filled outline).
double CoreDistance(const Part& part, D2 p) {
  if (part.pts.size() == 1) return Len(p - part.pts[0]);
  if (part.pts.size() >= 3 && InsideOutline(part.pts, p)) return 0;
  // Reached by points outside an outline and by segments; the nearest edge gives the distance. The
  // part's radius plays no role here, callers subtract it.
  double best = std::numeric_limits<double>::max();
  for (size_t i = 0; i < EdgeCount(part); ++i) {
    const auto [a, b] = Edge(part, i);
    best = std::min(best, PointSegment(p, a, b));
  }
  return best;
}

// Signed distance from p to a region: negative inside.
double SignedDistance(const Region& region, D2 p) {
  double best = std::numeric_limits<double>::max();
  for (const Part& part : region) {
    double d = CoreDistance(part, p);
    // CoreDistance says 0 everywhere inside an outline, so the depth has to be measured again
    // against the edges. Points and segments need no such step: with a core distance of 0,
    // subtracting the radius already makes them negative.
    if (d == 0 && part.pts.size() >= 3) {
      double edge = std::numeric_limits<double>::max();
      for (size_t i = 0; i < EdgeCount(part); ++i) {
        const auto [a, b] = Edge(part, i);
        edge = std::min(edge, PointSegment(p, a, b));
      }
      d = -edge;
    }
    best = std::min(best, d - part.radius);
  }
  return best;
}

// True only for a proper crossing, where each segment's ends lie on opposite sides of the other.
// Collinear segments give four zeros and count as not crossing; PartGap still finds those that
// touch, through its end point distances.
bool SegmentsCross(D2 a, D2 b, D2 c, D2 d) {
  const double d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
  const double d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Gap between two parts: 0 when their cores meet, otherwise the core distance minus the radii.
double PartGap(const Part& a, const Part& b) {
  double core = std::numeric_limits<double>::max();
  // One vertex of each part is enough: if no edges cross, a part lies either wholly inside the
  // other outline or wholly outside it, and crossings are looked for next.
  if ((a.pts.size() >= 3 && InsideOutline(a.pts, b.pts[0])) || (b.pts.size() >= 3 && InsideOutline(b.pts, a.pts[0]))) {
    core = 0;
  }
  for (size_t i = 0; i < EdgeCount(a) && core > 0; ++i) {
    for (size_t j = 0; j < EdgeCount(b) && core > 0; ++j) {
      const auto [p, q] = Edge(a, i);
      const auto [r, s] = Edge(b, j);
      if (SegmentsCross(p, q, r, s)) core = 0;
    }
  }
  if (core > 0) {
    // Two segments that do not cross are closest at an end point of one of them, so measuring
    // every vertex of each part against the other core finds the gap. Both directions are needed,
    // since the closest vertex may belong to either part.
    for (D2 p : a.pts) core = std::min(core, CoreDistance(Part{b.pts, 0}, p));
    for (D2 p : b.pts) core = std::min(core, CoreDistance(Part{a.pts, 0}, p));
  }
  return core - a.radius - b.radius;
}

double RegionGap(const Region& a, const Region& b) {
  double best = std::numeric_limits<double>::max();
  for (const Part& pa : a) {
    for (const Part& pb : b) best = std::min(best, PartGap(pa, pb));
  }
  return best;
}

// First entry of the ray p + t d (t in [0, 1]) into a region the ray starts outside of.
std::optional<double> RayEntry(const Region& region, D2 p, D2 d) {
  std::optional<double> best;
  auto take = [&](double t) {
    if (t >= 0 && t <= 1 && (!best || t < *best)) best = t;
  };
  auto circle = [&](D2 c, double r) {
    const D2 s = p - c;
    const double a = Dot(d, d), b = 2 * Dot(s, d), cc = Dot(s, s) - r * r;
    const double disc = b * b - 4 * a * cc;
    // Only the smaller root is tried. From outside the circle it is the entry, and if the circle
    // lies behind the ray both roots are negative and take() drops it.
    if (disc >= 0) take((-b - std::sqrt(disc)) / (2 * a));
  };
  auto outline = [&](const std::vector<D2>& pts) {
    for (size_t i = 0; i < pts.size(); ++i) {
      const D2 a = pts[i], b = pts[(i + 1) % pts.size()];
      const D2 e = b - a;
      const double den = Cross(d, e);
      // A ray parallel to an edge has no single crossing with it; the neighbouring edges supply
      // the entry.
      if (den == 0) continue;
      // Solves p + t d = a + u e. Crossing both sides with e removes u and gives t; crossing with
      // d removes t and gives u. u includes both ends, so a ray through a vertex is not lost
      // between two edges.
      const double t = Cross(a - p, e) / den;
      const double u = Cross(a - p, d) / den;
      if (u >= 0 && u <= 1) take(t);
    }
  };
  for (const Part& part : region) {
    if (part.pts.size() == 1) {
      circle(part.pts[0], part.radius);
    } else if (part.pts.size() == 2) {
      circle(part.pts[0], part.radius);
      circle(part.pts[1], part.radius);
      // A capsule is two end circles and the rectangle between them. Some of their borders lie
      // inside the capsule, but a ray from outside meets the true outline no later than those, so
      // the smallest t is still right. The division needs a segment of some length, which RegionOf
      // ensures by turning shorter ones into a point.
      D2 axis = part.pts[1] - part.pts[0];
      axis = axis * (1 / Len(axis));
      const D2 side = D2{-axis.y, axis.x} * part.radius;
      outline({part.pts[0] - side, part.pts[1] - side, part.pts[1] + side, part.pts[0] + side});
    } else {
      // Uses the bare outline and ignores the radius, which fits the regions kept in Entry: they
      // are built with grow 0, so their outlines have radius 0.
      outline(part.pts);
    }
  }
  return best;
}

// --- Building the check's copy of a shape -------------------------------------------------

struct Placed {
  double c, s, sx, sy, px, py;
  explicit Placed(const Transform& t)
      : c(std::cos(t.rotation * std::numbers::pi / 180)), s(std::sin(t.rotation * std::numbers::pi / 180)),
        sx(t.scale.x), sy(t.scale.y), px(t.position.x), py(t.position.y) {}
  D2 Scaled(double x, double y) const { return {px + c * x - s * y, py + s * x + c * y}; }
  D2 Local(double x, double y) const { return Scaled(x * sx, y * sy); }
};

// grow > 0 rounds the region by that much; grow < 0 thins circles and capsules only (outlines
// are not shrunk), which is enough to spot answers that sit on a boundary.
Region RegionOf(const ShapeDef& def, double grow = 0) {
  const Placed t(def.transform);
  const double round = std::max(grow, 0.0);
  Region region;
  switch (def.kind) {
    case ShapeKind::Circle:
      // A circle stays round under uneven scale: the larger axis sets its radius, while its centre
      // follows the full transform.
      region.push_back({{t.Local(def.offset.x, def.offset.y)},
                        def.radius * std::max(std::fabs(t.sx), std::fabs(t.sy)) + grow});
      break;
    case ShapeKind::Box: {
      const double hx = def.size.x / 2, hy = def.size.y / 2;
      const double ox = def.offset.x, oy = def.offset.y;
      region.push_back({{t.Local(ox - hx, oy - hy), t.Local(ox + hx, oy - hy), t.Local(ox + hx, oy + hy),
                         t.Local(ox - hx, oy + hy)},
                        round});
      break;
    }
    case ShapeKind::Capsule: {
      // Width and height are scaled before the radius is taken, and by absolute value, so
      // mirroring moves the offset but never makes a size negative. A vertical capsule of 1 by 3
      // gets r 0.5 and half 1, so it reaches 1.5 up.
      const double w = def.size.x * std::fabs(t.sx), h = def.size.y * std::fabs(t.sy);
      const bool vertical = def.direction == CapsuleDirection::Vertical;
      const double r = (vertical ? w : h) / 2;
      // A capsule wider than it is long has no straight part: vertical, 3 by 1 gives 0.5 - 1.5,
      // raised to 0, and becomes a circle of radius 1.5.
      const double half = std::max((vertical ? h : w) / 2 - r, 0.0);
      const double cx = def.offset.x * t.sx, cy = def.offset.y * t.sy;
      if (half <= 0) {
        region.push_back({{t.Scaled(cx, cy)}, r + grow});
      } else if (vertical) {
        region.push_back({{t.Scaled(cx, cy - half), t.Scaled(cx, cy + half)}, r + grow});
      } else {
        region.push_back({{t.Scaled(cx - half, cy), t.Scaled(cx + half, cy)}, r + grow});
      }
      break;
    }
    case ShapeKind::Polygon:
      for (const auto& path : def.paths) {
        Part part;
        // The offset is added before scale and rotation, so it turns and mirrors with the owner.
        for (Vec2 p : path) part.pts.push_back(t.Local(p.x + def.offset.x, p.y + def.offset.y));
        part.radius = round;
        region.push_back(part);
      }
      break;
  }
  return region;
}

// A shape of the scene as the check knows it.
struct Entry {
  ShapeId id;
  ShapeDef def;
  Region region;
};

// --- Random scenes --------------------------------------------------------------------------

class Rng {
 public:
  explicit Rng(uint32_t seed) : gen_(seed) {}
  // Dividing a 32-bit draw by 2^32 gives a value from 0 up to but not including 1.
  double Uniform(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(gen_()) / 4294967296.0); }
  float F(double lo, double hi) { return static_cast<float>(Uniform(lo, hi)); }
  // Both ends are included: Int(0, 3) gives 0, 1, 2 or 3. Needs hi >= lo, which is why callers
  // picking an entry pass size - 1 of a list that is not empty.
  int Int(int lo, int hi) { return lo + static_cast<int>(gen_() % static_cast<uint32_t>(hi - lo + 1)); }
  bool Chance(double p) { return Uniform(0, 1) < p; }

 private:
  std::mt19937 gen_;  // its output sequence is fixed by the standard, unlike the distributions
};

constexpr double kMapSize = 30;

// A star-shaped outline (simple, often concave) with no three points close to a line.
std::vector<Vec2> RandomOutline(Rng& rng, Vec2 center) {
  for (;;) {
    const int n = rng.Int(3, 11);
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
      // Each vertex stays within the middle 80% of its own sector, so angles rise from one vertex
      // to the next by at least 0.2 sectors (about 6.5 degrees with 11 vertices), which keeps the
      // outline from crossing itself.
      const double a = (i + rng.Uniform(0.1, 0.9)) * 2 * std::numbers::pi / n;
      const double r = rng.Uniform(0.4, 1.2);
      pts.push_back({center.x + static_cast<float>(r * std::cos(a)), center.y + static_cast<float>(r * std::sin(a))});
    }
    bool ok = true;
    for (int i = 0; i < n && ok; ++i) {
      const D2 a = FromVec(pts[static_cast<size_t>((i + n - 1) % n)]);
      const D2 b = FromVec(pts[static_cast<size_t>(i)]);
      const D2 c = FromVec(pts[static_cast<size_t>((i + 1) % n)]);
      // The cross product over the length of a-c is b's distance from the line joining its
      // neighbours. Under 3 cm, or with an edge that short, the whole outline is drawn again.
      ok = std::fabs(Cross(c - a, b - a)) / Len(c - a) > 0.03 && Len(b - a) > 0.03;
    }
    if (ok) return pts;
  }
}

ShapeDef RandomShape(Rng& rng) {
  ShapeDef def;
  // Relies on the four kinds having the values 0 to 3. The fields below are filled for every kind,
  // including those the kind does not use.
  def.kind = static_cast<ShapeKind>(rng.Int(0, 3));
  def.offset = {rng.F(-0.5, 0.5), rng.F(-0.5, 0.5)};
  def.size = {rng.F(0.3, 2.0), rng.F(0.3, 2.5)};
  def.radius = rng.F(0.2, 1.0);
  def.direction = rng.Chance(0.5) ? CapsuleDirection::Vertical : CapsuleDirection::Horizontal;
  if (def.kind == ShapeKind::Polygon) {
    const int paths = rng.Int(1, 3);
    for (int i = 0; i < paths; ++i) def.paths.push_back(RandomOutline(rng, {rng.F(-1.5, 1.5), rng.F(-1.5, 1.5)}));
  }
  def.layer = rng.Int(0, 3);
  def.trigger = rng.Chance(0.25);
  def.enabled = rng.Chance(0.85);
  def.transform.position = {rng.F(0, kMapSize), rng.F(0, kMapSize)};
  def.transform.rotation = rng.F(0, 360);
  // The size of each scale stays at 0.5 or more, so no shape collapses; one axis in five is
  // mirrored.
  def.transform.scale = {rng.F(0.5, 1.5) * (rng.Chance(0.2) ? -1.0f : 1.0f),
                         rng.F(0.5, 1.5) * (rng.Chance(0.2) ? -1.0f : 1.0f)};
  return def;
}

ContactFilter RandomFilter(Rng& rng) {
  ContactFilter filter;
  // 1 to 15 covers every non-empty choice of layers 0 to 3, the ones RandomShape uses: 5 is binary
  // 0101, layers 0 and 2.
  filter.layerMask = rng.Chance(0.3) ? kAllLayers : static_cast<uint32_t>(rng.Int(1, 15));
  filter.includeTriggers = rng.Chance(0.5);
  return filter;
}

// Holds the world and the check's list of entries side by side. Add and Churn apply each change to
// both, the Check functions ask both the same question and compare. All random choices come from
// rng_, seeded by the test parameter.
class QueryReference : public ::testing::TestWithParam<uint32_t> {
 protected:
  void SetUp() override {
    // Must come first: RandomShape draws from it.
    rng_ = std::make_unique<Rng>(GetParam());
    for (int i = 0; i < 160; ++i) Add(RandomShape(*rng_));
  }

  // Takes a copy so that the entry keeps the same userData the world receives; CheckRay compares
  // the two. The values are distinct and not null, and are only compared here, not followed.
  void Add(ShapeDef def) {
    def.userData = reinterpret_cast<void*>(static_cast<uintptr_t>(++serial_) * 8);  // a stand-in owner
    const ShapeId id = world_.CreateShape(def);
    entries_.push_back({id, def, RegionOf(def)});
  }

  // The check's version of which shapes a query may report: switched on, and let through by the
  // filter.
  bool Seen(const Entry& e, const ContactFilter& filter) const {
    return e.def.enabled && filter.Accepts(e.def.layer, e.def.trigger);
  }

  // A point somewhere on the map, half of the time on a shape.
  Vec2 RandomPoint() {
    if (rng_->Chance(0.5) && !entries_.empty()) {
      const Entry& e = entries_[static_cast<size_t>(rng_->Int(0, static_cast<int>(entries_.size()) - 1))];
      return e.def.transform.position + Vec2{rng_->F(-0.6, 0.6), rng_->F(-0.6, 0.6)};
    }
    return {rng_->F(-2, kMapSize + 2), rng_->F(-2, kMapSize + 2)};
  }

  // Compares an overlap result with the check. `gap(region, grow)` is the check's answer for the
  // query grown (+kNudge) or shrunk (-kNudge): overlap when not above 0.
  template <typename Gap>
  void ExpectSameOverlaps(const std::vector<ShapeId>& got, const ContactFilter& filter, Gap gap,
                          std::optional<ShapeId> self, const char* what) {
    ASSERT_TRUE(std::is_sorted(got.begin(), got.end(), [](ShapeId a, ShapeId b) { return a.index < b.index; }))
        << what << ": results are in slot order";
    for (const Entry& e : entries_) {
      const bool reported = std::find(got.begin(), got.end(), e.id) != got.end();
      // A shape that must not appear is checked without regard to distance, so one left out by its
      // layer, trigger flag or enabled flag fails the test even near a boundary.
      if (!Seen(e, filter) || (self && *self == e.id)) {
        EXPECT_FALSE(reported) << what << ": filtered shape " << e.id.index << " reported";
        continue;
      }
      const bool wide = gap(e.region, kNudge) <= 0;
      const bool narrow = gap(e.region, -kNudge) <= 0;
      // For a circle of radius 2 and a shape 2.00005 away, the grown query reaches it and the
      // shrunk one does not, so the pair is skipped. Where both agree, their common answer is the
      // expected one.
      if (wide != narrow) continue;  // within a hair of the boundary
      EXPECT_EQ(reported, wide) << what << ": shape " << e.id.index << " kind " << ToString(e.def.kind);
      ++compared_;
    }
  }

  void CheckAllQueries() {
    // Both lists are passed on still holding the previous answer, so a query that appended instead
    // of replacing would fail the comparison.
    std::vector<ShapeId> got;
    std::vector<RayHit> hits;
    for (int q = 0; q < 40; ++q) {
      const ContactFilter filter = RandomFilter(*rng_);

      // Circle.
      const Vec2 c = RandomPoint();
      const double r = rng_->Uniform(0.05, 3);
      world_.OverlapCircle(c, static_cast<float>(r), filter, got);
      ExpectSameOverlaps(got, filter, [&](const Region& reg, double g) { return SignedDistance(reg, FromVec(c)) - r - g; },
                         std::nullopt, "circle");

      // Point.
      const Vec2 p = RandomPoint();
      world_.OverlapPoint(p, filter, got);
      ExpectSameOverlaps(got, filter, [&](const Region& reg, double g) { return SignedDistance(reg, FromVec(p)) - g; },
                         std::nullopt, "point");

      // Turned box, half of the time swept along a path.
      OrientedBox box{RandomPoint(), {rng_->F(0.2, 4), rng_->F(0.2, 4)}, rng_->F(-180, 180)};
      std::optional<std::vector<ShapeId>> swept;
      if (rng_->Chance(0.5)) {
        const Vec2 start = RandomPoint();
        const Vec2 end = start + Vec2{rng_->F(-6, 6), rng_->F(-6, 6)};
        const Vec2 body{rng_->F(0.1, 1.5), rng_->F(0.1, 1.5)};
        const Vec2 offset{rng_->F(-0.3, 0.3), rng_->F(-0.3, 0.3)};
        // The dereference needs start and end to differ, as a path without a move has no box.
        box = *OrientedBox::AlongPath(start, end, body, offset);
        swept.emplace();
        world_.OverlapPath(start, end, body, offset, filter, *swept);
      }
      world_.OverlapBox(box, filter, got);
      if (swept) {
        // Compared exactly, with no allowance near boundaries: both queries describe the same box
        // and must decide even the close cases alike.
        EXPECT_EQ(*swept, got) << "the swept query finds what the box query of its box finds";
      }
      ExpectSameOverlaps(got, filter, [&](const Region& reg, double g) {
        ShapeDef asShape;
        asShape.kind = ShapeKind::Box;
        // Each side has to move by g, so the full size changes by 2g.
        asShape.size = {box.size.x + static_cast<float>(2 * g), box.size.y + static_cast<float>(2 * g)};
        asShape.transform = {box.center, box.rotation, {1, 1}};
        return RegionGap(RegionOf(asShape), reg);
      }, std::nullopt, "box");

      // A shape of the scene against the others.
      const Entry& self = entries_[static_cast<size_t>(rng_->Int(0, static_cast<int>(entries_.size()) - 1))];
      world_.OverlapShape(self.id, filter, got);
      if (!self.def.enabled) {
        EXPECT_TRUE(got.empty());
      } else {
        ExpectSameOverlaps(got, filter, [&](const Region& reg, double g) {
          // Here the asking shape is grown or shrunk, not the region it is tested against. Passing
          // its id also makes the comparison insist that a shape never reports itself.
          return RegionGap(RegionOf(self.def, g), reg);
        }, self.id, "shape");
      }

      CheckRay(filter, hits);
      CheckNearest(filter);
      CheckClosestPointAndBounds();
      CheckSortByDistance(filter);
    }
  }

  void CheckRay(const ContactFilter& filter, std::vector<RayHit>& hits) {
    const Vec2 origin = RandomPoint();
    const double angle = rng_->Uniform(0, 2 * std::numbers::pi);
    // Of length 1, so distances along the ray are in metres.
    const D2 dir{std::cos(angle), std::sin(angle)};
    const double length = rng_->Uniform(1, 25);
    world_.RayCast(origin, {static_cast<float>(dir.x), static_cast<float>(dir.y)}, static_cast<float>(length), filter, hits);
    for (size_t i = 1; i < hits.size(); ++i) {
      ASSERT_TRUE(hits[i - 1].fraction < hits[i].fraction ||
                  (hits[i - 1].fraction == hits[i].fraction && hits[i - 1].shape.index < hits[i].shape.index))
          << "ray hits are nearest first, equal distances by slot";
    }
    for (const Entry& e : entries_) {
      const auto it = std::find_if(hits.begin(), hits.end(), [&](const RayHit& h) { return h.shape == e.id; });
      if (!Seen(e, filter)) {
        EXPECT_TRUE(it == hits.end());
        continue;
      }
      // The check's entry distance, or none; nudged rays must agree for the shape to count.
      auto entry = [&](D2 from, double len) -> std::optional<double> {
        if (SignedDistance(e.region, from) <= 0) return 0.0;
        const std::optional<double> t = RayEntry(e.region, from, dir * len);
        return t ? std::optional<double>(*t * len) : std::nullopt;
      };
      const D2 o = FromVec(origin);
      const D2 side{-dir.y * kNudge, dir.x * kNudge};
      const std::optional<double> expected = entry(o, length);
      // Four ways to sit on a boundary: the start lies on the outline, the ray grazes the shape
      // (seen by shifting it sideways both ways), or it ends just at the shape. With length 10 and
      // an entry at 10.00005, the longer ray hits and the given one does not, so the shape is
      // skipped.
      if (std::fabs(SignedDistance(e.region, o)) < kNudge || entry(o + side, length).has_value() != expected.has_value() ||
          entry(o - side, length).has_value() != expected.has_value() ||
          entry(o, length + kNudge).has_value() != expected.has_value() ||
          entry(o, length - kNudge).has_value() != expected.has_value()) {
        continue;
      }
      ++compared_;
      // An ASSERT, because the lines below read through it, which must not be the end of the list.
      ASSERT_EQ(it != hits.end(), expected.has_value()) << "ray and shape " << e.id.index << " " << ToString(e.def.kind);
      if (!expected) continue;
      EXPECT_NEAR(it->distance, *expected, kDistanceTol) << ToString(e.def.kind);
      EXPECT_EQ(it->userData, e.def.userData);
      const D2 point = o + dir * *expected;
      EXPECT_NEAR(it->point.x, point.x, kDistanceTol);
      EXPECT_NEAR(it->point.y, point.y, kDistanceTol);
      // A ray that starts inside crosses no outline at distance 0, so the normal is checked only
      // for real entries.
      if (*expected > 0) {
        // The small allowance above 0 is for grazing hits, where the normal is almost at right
        // angles to the ray.
        EXPECT_LT(Dot(FromVec(it->normal), dir), 1e-3) << "the normal faces the ray";
        EXPECT_NEAR(Len(FromVec(it->normal)), 1.0, 1e-4);
        EXPECT_GT(SignedDistance(e.region, point + FromVec(it->normal) * 1e-3), 0) << "the normal points outward";
      }
    }
    const std::optional<RayHit> closest =
        world_.RayCastClosest(origin, {static_cast<float>(dir.x), static_cast<float>(dir.y)}, static_cast<float>(length), filter);
    ASSERT_EQ(closest.has_value(), !hits.empty());
    if (closest) {
      // Only the distance is compared, which holds also when two shapes are equally near.
      EXPECT_NEAR(closest->distance, hits.front().distance, 1e-5);
    }
  }

  void CheckNearest(const ContactFilter& filter) {
    const Vec2 p = RandomPoint();
    const double reach = rng_->Chance(0.2) ? std::numeric_limits<double>::infinity() : rng_->Uniform(0.2, 10);
    const std::optional<NearestHit> got = world_.Nearest(p, static_cast<float>(reach), filter);
    double best = std::numeric_limits<double>::max();
    // The runner-up is kept so that a near tie can be recognised below.
    double second = std::numeric_limits<double>::max();
    for (const Entry& e : entries_) {
      if (!Seen(e, filter)) continue;
      // Raised to 0 inside a shape, so all shapes containing p tie at distance 0 however deep it
      // lies in each.
      const double d = std::max(SignedDistance(e.region, FromVec(p)), 0.0);
      if (d < best) {
        second = best;
        best = d;
      } else {
        second = std::min(second, d);
      }
    }
    // A shape right at the limit of the reach may be found or not. An infinite reach never gets
    // here with a finite best.
    if (std::fabs(best - reach) < kNudge) return;
    ++compared_;
    ASSERT_EQ(got.has_value(), best <= reach);
    if (!got) return;
    EXPECT_NEAR(got->distance, best, kDistanceTol);
    const auto e = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == got->shape; });
    ASSERT_NE(e, entries_.end());
    // Measures the reported shape itself, not just the reported distance. If the two nearest are
    // within 1e-4 of each other, the allowance widens by their difference so that either passes.
    EXPECT_NEAR(std::max(SignedDistance(e->region, FromVec(p)), 0.0), best, second - best < kNudge ? second - best + kDistanceTol : kDistanceTol)
        << "the nearest shape, unless two are equally near";
  }

  void CheckClosestPointAndBounds() {
    // Drawn from all entries, disabled ones included: closest point and bounds are expected for
    // those too.
    const Entry& e = entries_[static_cast<size_t>(rng_->Int(0, static_cast<int>(entries_.size()) - 1))];
    const Vec2 p = RandomPoint();
    const std::optional<Vec2> closest = world_.ClosestPoint(e.id, p);
    ASSERT_TRUE(closest.has_value());
    const double sd = SignedDistance(e.region, FromVec(p));
    // Between -1e-4 and 1e-4 neither branch runs, since float rounding may put the point on either
    // side of the outline.
    if (sd <= -kNudge) {
      EXPECT_EQ(*closest, p) << "a point inside is its own closest point";
    } else if (sd >= kNudge) {
      EXPECT_NEAR(Len(FromVec(*closest) - FromVec(p)), sd, kDistanceTol) << ToString(e.def.kind);
      // The distance alone would accept any point on a circle around p; this ties the answer to
      // the shape's outline.
      EXPECT_NEAR(SignedDistance(e.region, FromVec(*closest)), 0, kDistanceTol) << "on the outline";
    }
    const Bounds b = world_.GetBounds(e.id);
    // Every core point widened by its part's radius gives the exact bounds, because the extremes
    // of a segment or outline lie at its vertices.
    double lx = 1e30, ly = 1e30, ux = -1e30, uy = -1e30;
    for (const Part& part : e.region) {
      for (D2 v : part.pts) {
        lx = std::min(lx, v.x - part.radius);
        ly = std::min(ly, v.y - part.radius);
        ux = std::max(ux, v.x + part.radius);
        uy = std::max(uy, v.y + part.radius);
      }
    }
    EXPECT_NEAR(b.lower.x, lx, kDistanceTol);
    EXPECT_NEAR(b.lower.y, ly, kDistanceTol);
    EXPECT_NEAR(b.upper.x, ux, kDistanceTol);
    EXPECT_NEAR(b.upper.y, uy, kDistanceTol);
  }

  void CheckSortByDistance(const ContactFilter& filter) {
    const Vec2 c = RandomPoint();
    std::vector<ShapeId> got;
    world_.OverlapCircle(c, 4, filter, got);
    const Vec2 from = RandomPoint();
    // The order goes by the position of the owner's transform, not by the outline, so a shape with
    // a large offset sorts by where its owner stands.
    world_.SortByDistance(got, from);
    for (size_t i = 1; i < got.size(); ++i) {
      const auto key = [&](ShapeId id) { return Len(FromVec(world_.GetTransform(id).position) - FromVec(from)); };
      EXPECT_LE(key(got[i - 1]), key(got[i]) + 1e-5) << "nearest owner first";
    }
  }

  // Moves, resizes, switches, removes and adds shapes as a battle frame does.
  void Churn() {
    for (Entry& e : entries_) {
      if (!rng_->Chance(0.5)) continue;
      // A reference into the entry: editing t changes the check's copy, and SetTransform then
      // passes the same values to the world.
      Transform& t = e.def.transform;
      if (rng_->Chance(0.7)) {
        t.position = t.position + Vec2{rng_->F(-0.08, 0.08), rng_->F(-0.08, 0.08)};  // stays in its fat bounds
      } else {
        t.position = {rng_->F(0, kMapSize), rng_->F(0, kMapSize)};
      }
      t.rotation += rng_->F(-30, 30);
      world_.SetTransform(e.id, t);
      if (rng_->Chance(0.1)) {
        e.def.enabled = !e.def.enabled;
        world_.SetEnabled(e.id, e.def.enabled);
      }
      // Size changes are limited to the kinds that have a size, radius changes to circles, so no
      // setter is asked for something the kind lacks.
      if (rng_->Chance(0.1) && (e.def.kind == ShapeKind::Box || e.def.kind == ShapeKind::Capsule)) {
        e.def.size = {rng_->F(0.3, 2.0), rng_->F(0.3, 2.5)};
        world_.SetSize(e.id, e.def.size);
      }
      if (rng_->Chance(0.1) && e.def.kind == ShapeKind::Circle) {
        e.def.radius = rng_->F(0.2, 1.0);
        world_.SetRadius(e.id, e.def.radius);
      }
      if (rng_->Chance(0.1)) {
        e.def.layer = rng_->Int(0, 3);
        world_.SetLayer(e.id, e.def.layer);
      }
      // Comes after all the changes above, since the region depends on the final transform, size
      // and radius.
      e.region = RegionOf(e.def);
    }
    // Removing before adding lets new shapes take over freed slots, and keeps the count at 160.
    // Because of that reuse, the order of entries_ need not be slot order.
    for (int i = 0; i < 12; ++i) {
      const size_t victim = static_cast<size_t>(rng_->Int(0, static_cast<int>(entries_.size()) - 1));
      world_.DestroyShape(entries_[victim].id);
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(victim));
    }
    for (int i = 0; i < 12; ++i) Add(RandomShape(*rng_));
  }

  World world_;
  std::vector<Entry> entries_;
  std::unique_ptr<Rng> rng_;
  // Counts the comparisons that were really made, leaving out filtered shapes and those near a
  // boundary.
  int compared_ = 0;
  // Never goes back, so a shape that takes over a slot still gets a userData of its own.
  uintptr_t serial_ = 0;
};

// Queries run on the fresh scene and after each of four rounds of changes, with the world's own
// consistency check after every round, so damage from an update shows up close to its cause.
TEST_P(QueryReference, EveryQueryMatchesTheBruteForceCheckBeforeAndAfterShapesMove) {
  CheckAllQueries();
  EXPECT_TRUE(world_.Validate());
  for (int frame = 0; frame < 4; ++frame) {
    Churn();
    CheckAllQueries();
    EXPECT_TRUE(world_.Validate());
  }
  // Five rounds of 40 query sets over 160 shapes, with four overlap queries and a ray each, allow
  // about 160,000 comparisons at the very most. The bound fails the test if filters or the
  // boundary rule ever skip nearly everything.
  EXPECT_GT(compared_, 20000) << "the scene must give the check enough to compare";
}

// Each seed is a test of its own with a fresh world, so a failure names the seed that brings it
// back.
INSTANTIATE_TEST_SUITE_P(Seeds, QueryReference, ::testing::Values(1u, 7u, 42u, 2024u, 90001u));

}  // namespace
}  // namespace engine::physics
