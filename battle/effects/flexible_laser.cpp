/*
 * Advances the beam's texture and redraws its curve in one step per frame. Step runs Start if that
 * has not happened yet, and Start keeps the line and its material for later steps. Both stay null
 * on an object without a line, so they are checked before use.
 */
#include "battle/effects/flexible_laser.h"

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"

void FlexibleLaser::Start() {
  if (m_Started) return;
  m_Started = true;
  lineRenderer = GetObject() != nullptr ? GetObject()->GetComponent<engine::render::LineRenderer>() : nullptr;
  if (lineRenderer == nullptr) return;
  // Fewer than two points would leave the curve's step undefined: the line keeps two.
  lineRenderer->SetPositionCount(PointCount());
  lineMaterial = &lineRenderer->GetMaterial();
}

void FlexibleLaser::LateUpdate() { Step(GetTime().DeltaTime()); }

void FlexibleLaser::Step(float dt) {
  if (!m_Started) Start();
  if (animationFrames.empty()) return;
  timer += dt;
  if (timer >= frameRate) {
    // The remainder is kept: at a frameRate of 0.1, a first step of 0.25 moves one frame and
    // leaves 0.15 for the next step.
    timer -= frameRate;
    currentFrame = (currentFrame + 1) % static_cast<int>(animationFrames.size());
    if (lineMaterial != nullptr) lineMaterial->SetMainTexture(animationFrames[static_cast<std::size_t>(currentFrame)]);
  }
  if (startPoint.Get() != nullptr && targetPoint.Get() != nullptr && controlPoint.Get() != nullptr) DrawCurve();
}

engine::Vec3 FlexibleLaser::CurvePoint(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t) {
  const float u = 1.0f - t;
  return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}

void FlexibleLaser::DrawCurve() {
  if (lineRenderer == nullptr) return;
  const engine::Vec3 p0 = startPoint->Position();
  const engine::Vec3 p1 = controlPoint->Position();
  const engine::Vec3 p2 = targetPoint->Position();
  const int n = PointCount();
  if (lineRenderer->PositionCount() != n) lineRenderer->SetPositionCount(n);
  // Dividing by n - 1 puts the last point exactly on the target: with 30 points, i = 29 gives t =
  // 1.
  for (int i = 0; i < n; ++i)
    lineRenderer->SetPosition(i, CurvePoint(p0, p1, p2, static_cast<float>(i) / static_cast<float>(n - 1)));
}
