#pragma once
// Lines through points and trails behind moving objects: width along the length, colour
// gradient, and a material whose main texture may scroll or be swapped per frame.
#include <vector>

#include "engine/data/fields.h"
#include "engine/render/gradient.h"
#include "engine/render/renderer.h"

namespace engine::render {

/// How a line's texture is laid along it.
enum class LineTextureMode { Stretch = 0, Tile = 1 };

/// A polyline. Width at a point = widthCurve(t) × widthMultiplier, t = 0 at the first point and 1
/// at the last; colour = colorGradient(t).
class LineRenderer : public Renderer {
  BUNKER_COMPONENT(LineRenderer)
 public:
  bool useWorldSpace = true;  ///< false: points are in the object's space
  bool loop = false;
  float widthMultiplier = 1.0F;
  WidthCurve widthCurve;
  Gradient colorGradient;
  LineTextureMode textureMode = LineTextureMode::Stretch;

  /// Number of points.
  [[nodiscard]] int PositionCount() const { return static_cast<int>(positions_.size()); }
  /// Sets the number of points; new ones start at the origin (negative counts give 0).
  void SetPositionCount(int count);
  /// Sets point `index`; out-of-range indices are ignored.
  void SetPosition(int index, Vec3 position);
  /// Point `index`; the origin when out of range.
  [[nodiscard]] Vec3 GetPosition(int index) const;
  /// Replaces all points.
  void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
  /// The points as stored.
  [[nodiscard]] const std::vector<Vec3>& Positions() const { return positions_; }
  /// Point `index` in world space.
  [[nodiscard]] Vec3 GetWorldPosition(int index) const;

  /// Width from start to end (straight curve).
  void SetWidth(float start, float end) { widthCurve = WidthCurve::Linear(start, end); }
  /// Colour from start to end.
  void SetColors(Color start, Color end) { colorGradient = Gradient::FromTo(start, end); }
  /// Width at t along the line.
  [[nodiscard]] float WidthAt(float t) const { return widthCurve.Evaluate(t) * widthMultiplier; }
  /// Colour at t along the line.
  [[nodiscard]] Color ColorAt(float t) const { return colorGradient.Evaluate(t); }
  /// World bounds of the points (width not included).
  [[nodiscard]] Rect Bounds() const override;

  /// Template fields.
  static void DescribeFields(auto& f) {
    Renderer::DescribeFields(f);
    f.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    f.Field("loop", &LineRenderer::loop);
    f.Field("widthMultiplier", &LineRenderer::widthMultiplier);
    f.Field("widthCurve", &LineRenderer::widthCurve);
    f.Field("colorGradient", &LineRenderer::colorGradient);
    f.Field("positions", &LineRenderer::positions_);
    static constexpr EnumName<LineTextureMode> kModes[] = {{"Stretch", LineTextureMode::Stretch},
                                                          {"Tile", LineTextureMode::Tile}};
    f.Field("textureMode", &LineRenderer::textureMode, kModes);
  }

 private:
  std::vector<Vec3> positions_;
};

/// A trail: the path its object moved along over the last `time` seconds. Advanced in the late
/// step by the frame's game time, so a paused battle freezes it.
class TrailRenderer : public Renderer {
  BUNKER_COMPONENT(TrailRenderer)
 public:
  /// One point of the trail with its age in seconds.
  struct Point {
    Vec3 position;
    float age = 0.0F;
  };

  // What each frame's advance reads, the three values and the points, shares the line after the
  // base's members.
  float time = 5.0F;              ///< seconds a point lives
  float minVertexDistance = 0.1F;  ///< the object must move this far before a new point
  bool emitting = true;  ///< false: no new points; old ones still fade out

 private:
  std::vector<Point> points_;

 public:
  float widthMultiplier = 1.0F;
  WidthCurve widthCurve;  ///< t = 0 at the head (newest point), 1 at the tail
  Gradient colorGradient;

  /// Removes every point.
  void Clear() { points_.clear(); }
  /// Points, oldest first.
  [[nodiscard]] const std::vector<Point>& Points() const { return points_; }
  /// Number of points.
  [[nodiscard]] int PositionCount() const { return static_cast<int>(points_.size()); }
  /// Ages the points by dt, drops those older than `time`, and adds `head` when emitting and far
  /// enough from the newest point.
  void Advance(float dt, Vec3 head);
  /// Width at t from head (0) to tail (1).
  [[nodiscard]] float WidthAt(float t) const { return widthCurve.Evaluate(t) * widthMultiplier; }
  /// World bounds of the points.
  [[nodiscard]] Rect Bounds() const override;

  /// Template fields.
  static void DescribeFields(auto& f) {
    Renderer::DescribeFields(f);
    f.Field("time", &TrailRenderer::time);
    f.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    f.Field("widthMultiplier", &TrailRenderer::widthMultiplier);
    f.Field("widthCurve", &TrailRenderer::widthCurve);
    f.Field("colorGradient", &TrailRenderer::colorGradient);
    f.Field("emitting", &TrailRenderer::emitting);
  }

 protected:
  void LateUpdate() override;
};

}  // namespace engine::render
