#pragma once
// Turning polygon outlines into the convex pieces the narrow phase works on.
//
// Box2D's own polygon set-up aborts the process on a degenerate outline (its asserts stay on in
// the Debian build), so every outline is checked and split here first and Box2D only ever sees
// convex pieces of 3..8 points with no three on a line.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/physics/types.h"

namespace engine::physics {

/// Outcome of checking one outline.
enum class PolygonStatus : uint8_t {
  Ok = 0,                ///< accepted (split into convex pieces when concave)
  TooFewPoints = 1,      ///< fewer than 3 points
  TooManyPoints = 2,     ///< more than kMaxPathPoints points
  NotFinite = 3,         ///< a coordinate is infinite or not a number
  Degenerate = 4,        ///< no area left once coincident and collinear points are dropped
  SelfIntersecting = 5,  ///< the outline crosses or touches itself
  InvalidTarget = 6,     ///< no such polygon shape or path
};
/// Name of a status ("Ok", "TooFewPoints", ...).
std::string_view ToString(PolygonStatus status);
/// Status by name, case-insensitive; none for an unknown name.
std::optional<PolygonStatus> ParsePolygonStatus(std::string_view name);

/// Most points one convex piece may have (Box2D's limit).
inline constexpr int kMaxPiecePoints = 8;
/// Most points one outline may have.
inline constexpr int kMaxPathPoints = 64;
/// Points closer than this (metres) are merged; a point this close to the line through its
/// neighbours is dropped.
inline constexpr float kWeldDistance = 0.0025f;
/// Outlines and pieces with less area than this (square metres) are degenerate.
inline constexpr float kMinPolygonArea = 1e-4f;

/// A convex piece: 3..8 points counter-clockwise, no three on a line.
struct ConvexPiece {
  std::array<Vec2, kMaxPiecePoints> points{};
  int count = 0;
};

/// Checks one closed outline (either winding, first point not repeated) and appends its convex
/// pieces to out. A convex outline of at most 8 points gives one piece; a concave or larger one is
/// cut into triangles and merged back into as few convex pieces as a greedy merge finds. On any
/// status but Ok nothing is appended.
PolygonStatus DecomposePath(std::span<const Vec2> path, std::vector<ConvexPiece>& out);

/// Signed area of an outline (positive when counter-clockwise).
float SignedArea(std::span<const Vec2> path);

}  // namespace engine::physics
