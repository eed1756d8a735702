/*
 * Converts points between world, viewport and screen pixels. A world point goes to camera space,
 * is projected to -1..1, rescaled to 0..1 and then placed in the pixel area that rect covers; the
 * reverse calls undo this from the other end. The world conversions read ProjectionMatrix, so a
 * displaced projection shifts them too, while WorldRect follows the plain settings.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

void OrthoCamera::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
}

float OrthoCamera::PixelWidth() const { return std::max(rect.width * static_cast<float>(screenWidth_), 1.0F); }

float OrthoCamera::PixelHeight() const { return std::max(rect.height * static_cast<float>(screenHeight_), 1.0F); }

float OrthoCamera::Aspect() const { return aspect_ ? *aspect_ : PixelWidth() / PixelHeight(); }

Matrix4 OrthoCamera::DefaultProjectionMatrix() const {
  // The floors keep the divisions below finite when the size, aspect or clip range is zero or
  // negative.
  const float h = std::max(orthographicSize, 1e-4F);
  const float w = std::max(Aspect() * h, 1e-4F);
  const float depth = std::max(farClip - nearClip, 1e-4F);
  Matrix4 p;
  p.Set(0, 0, 1.0F / w);
  p.Set(1, 1, 1.0F / h);
  p.Set(2, 2, -2.0F / depth);
  // Puts the near plane at -1 and the far plane at 1: with clips 1 and 3, depth is 2 and a camera
  // z of -1 gives 1 - 2 = -1.
  p.Set(2, 3, -(farClip + nearClip) / depth);
  p.Set(3, 3, 1.0F);
  return p;
}

Matrix4 OrthoCamera::ProjectionMatrix() const { return custom_ ? *custom_ : DefaultProjectionMatrix(); }

Matrix4 OrthoCamera::WorldToCameraMatrix() const {
  Matrix4 v = Matrix4::Identity();
  v.Set(0, 3, -position.x);
  v.Set(1, 3, -position.y);
  v.Set(2, 2, -1.0F);  // camera space looks along -z
  v.Set(2, 3, position.z);
  return v;
}

void OrthoCamera::DisplaceProjection(Vec2 offset, float pixelsPerUnit) {
  // Each call starts again from the computed projection, so successive offsets don't add up. The
  // stored matrix is a snapshot that later changes of size or aspect don't reach.
  custom_.reset();
  if (offset.x == 0.0F && offset.y == 0.0F) return;
  const float ppu = std::max(pixelsPerUnit, 0.01F);
  const float h = std::max(orthographicSize, 0.01F);
  const float w = Aspect() * h;
  const float vx = offset.x / ppu / w;
  const float vy = offset.y / ppu / h;
  Matrix4 p = DefaultProjectionMatrix();
  p.Set(0, 3, p.At(0, 3) - vx);
  p.Set(1, 3, p.At(1, 3) - vy);
  // With w = 4 and vx = 0.25, zoom is 1.25 and a point 4 units right of centre lands at 1.25 -
  // 0.25 = 1, exactly on the border.
  const float zoom = 1.0F + std::max(std::fabs(vx), std::fabs(vy));
  p.Set(0, 0, p.At(0, 0) * zoom);
  p.Set(1, 1, p.At(1, 1) * zoom);
  custom_ = p;
}

Vec3 OrthoCamera::WorldToViewportPoint(Vec3 world) const {
  const Vec3 ndc = (ProjectionMatrix() * WorldToCameraMatrix()).MultiplyPoint(world);
  return {(ndc.x + 1.0F) * 0.5F, (ndc.y + 1.0F) * 0.5F, world.z - position.z};
}

Vec3 OrthoCamera::ViewportToWorldPoint(Vec3 viewport) const {
  const Matrix4 projection = ProjectionMatrix();
  // Depth in front of the camera to the projection's z in normalised device space.
  const float zView = -viewport.z;
  const float zNdc = projection.At(2, 2) * zView + projection.At(2, 3);
  const Vec3 ndc{viewport.x * 2.0F - 1.0F, viewport.y * 2.0F - 1.0F, zNdc};
  return (projection * WorldToCameraMatrix()).Inverse().MultiplyPoint(ndc);
}

Vec3 OrthoCamera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 v = WorldToViewportPoint(world);
  // On a 720-pixel-wide screen with rect.x 0.1 and width 0.8, viewport x 0.5 becomes 72 + 288 =
  // 360.
  return {rect.x * static_cast<float>(screenWidth_) + v.x * PixelWidth(),
          rect.y * static_cast<float>(screenHeight_) + v.y * PixelHeight(), v.z};
}

Vec2 OrthoCamera::ScreenToViewportPoint(Vec2 screen) const {
  return {(screen.x - rect.x * static_cast<float>(screenWidth_)) / PixelWidth(),
          (screen.y - rect.y * static_cast<float>(screenHeight_)) / PixelHeight()};
}

Vec3 OrthoCamera::ScreenToWorldPoint(Vec3 screen) const {
  const Vec2 v = ScreenToViewportPoint({screen.x, screen.y});
  return ViewportToWorldPoint({v.x, v.y, screen.z});
}

Ray OrthoCamera::ScreenPointToRay(Vec2 screen) const {
  // nearClip serves as the depth: a camera at z = -10 with 0.3 starts the ray at z = -9.7.
  return {ScreenToWorldPoint({screen.x, screen.y, nearClip}), {0.0F, 0.0F, 1.0F}};
}

Rect OrthoCamera::WorldRect() const {
  const float h = orthographicSize;
  const float w = Aspect() * h;
  return {position.x - w, position.y - h, 2.0F * w, 2.0F * h};
}

}  // namespace engine::render
