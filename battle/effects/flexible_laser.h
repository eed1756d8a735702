#pragma once
// A beam drawn as a smooth curve: from a start point through the pull of a control point to a
// target point (a quadratic Bézier curve of segmentCount points), its texture cycling through a
// set of frames. It runs by itself once per frame after every update; nothing calls it.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace engine {
class Object;
namespace render {
class LineRenderer;
class Material;
}  // namespace render
}  // namespace engine

/// The curved beam.
class FlexibleLaser : public engine::Component {
  BUNKER_COMPONENT(FlexibleLaser)
public:
  engine::Ref<engine::Object> startPoint;    ///< where the beam begins
  engine::Ref<engine::Object> targetPoint;   ///< where it ends
  engine::Ref<engine::Object> controlPoint;  ///< what bends it
  int segmentCount = 30;                     ///< points of the line (fewer than 2 draw 2)
  std::vector<std::string> animationFrames;  ///< texture frames; none: nothing happens
  float frameRate = 0.1f;                    ///< seconds each frame is shown
  int currentFrame = 0;                      ///< the frame shown
  float timer = 0.0f;                        ///< time gathered toward the next frame

  static void DescribeFields(auto& f) {
    f.Field("startPoint", &FlexibleLaser::startPoint);
    f.Field("targetPoint", &FlexibleLaser::targetPoint);
    f.Field("controlPoint", &FlexibleLaser::controlPoint);
    f.Field("segmentCount", &FlexibleLaser::segmentCount);
    f.Field("animationFrames", &FlexibleLaser::animationFrames);
    f.Field("frameRate", &FlexibleLaser::frameRate);
  }

  /// The object's line, sized to the point count; its own material.
  void Start() override;
  /// Step with the frame's game time.
  void LateUpdate() override;
  /// One frame of dt seconds: at most one texture frame on, then the curve when all three
  /// points are set.
  void Step(float dt);
  /// The point count the line gets.
  int PointCount() const { return segmentCount < 2 ? 2 : segmentCount; }
  /// (1 - t)² p0 + 2 (1 - t) t p1 + t² p2.
  static engine::Vec3 CurvePoint(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t);

  engine::render::LineRenderer* Line() const { return lineRenderer; }

private:
  void DrawCurve();
  engine::render::LineRenderer* lineRenderer = nullptr;
  engine::render::Material* lineMaterial = nullptr;
  bool m_Started = false;
};
