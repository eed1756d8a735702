#pragma once
// Orthographic camera state: what part of the world shows where on the screen, and the projection
// that shakes displace. Screen points are pixels with the origin at the bottom left.
#include <optional>

#include "engine/render/render_math.h"

namespace engine::render {

/// Rectangle: lower-left corner and size (normalised viewport, pixels or world units by use).
struct Rect {
  float x = 0.0F;
  float y = 0.0F;
  float width = 0.0F;
  float height = 0.0F;
  friend bool operator==(Rect, Rect) = default;
};

/// A ray from an origin along a unit direction.
struct Ray {
  Vec3 origin;
  Vec3 direction;
};

/// Orthographic camera looking along +z from `position`. The projection is computed from the
/// settings unless a custom one is set (shakes); ResetProjectionMatrix returns to the computed one.
class OrthoCamera {
 public:
  /// World position; the camera sees points with z greater than position.z + nearClip.
  Vec3 position{0.0F, 0.0F, -10.0F};
  /// Half the visible height in world units.
  float orthographicSize = 5.0F;
  /// Normalised viewport on the screen (safe area and letterbox set it).
  Rect rect{0.0F, 0.0F, 1.0F, 1.0F};
  float nearClip = 0.3F;
  float farClip = 1000.0F;

  /// Size of the whole screen in pixels.
  void SetScreenSize(int width, int height);
  [[nodiscard]] int ScreenWidth() const { return screenWidth_; }
  [[nodiscard]] int ScreenHeight() const { return screenHeight_; }
  /// Width of the camera's viewport in pixels.
  [[nodiscard]] float PixelWidth() const;
  /// Height of the camera's viewport in pixels.
  [[nodiscard]] float PixelHeight() const;
  /// Width over height of the viewport, unless set explicitly.
  [[nodiscard]] float Aspect() const;
  /// Fixes the aspect (until ResetAspect).
  void SetAspect(float aspect) { aspect_ = aspect; }
  /// Aspect follows the viewport again.
  void ResetAspect() { aspect_.reset(); }

  /// The projection in use.
  [[nodiscard]] Matrix4 ProjectionMatrix() const;
  /// The projection computed from size, aspect and clip planes.
  [[nodiscard]] Matrix4 DefaultProjectionMatrix() const;
  /// Uses a custom projection until reset.
  void SetProjectionMatrix(const Matrix4& projection) { custom_ = projection; }
  /// Back to the computed projection.
  void ResetProjectionMatrix() { custom_.reset(); }
  /// True while a custom projection is set.
  [[nodiscard]] bool HasCustomProjection() const { return custom_.has_value(); }
  /// World to camera space (camera space looks along -z, as graphics APIs expect).
  [[nodiscard]] Matrix4 WorldToCameraMatrix() const;

  /// Displaces the projection for a shake: `offset` in pixels of a 720-pixel-wide reference
  /// screen, `pixelsPerUnit` reference pixels per world unit (both at least 0.01 effectively).
  /// The computed projection is shifted by the offset and zoomed in by 1 + the larger relative
  /// shift, so the screen's edges never show. A zero offset leaves the computed projection.
  void DisplaceProjection(Vec2 offset, float pixelsPerUnit);

  /// World point to viewport (0..1 across the viewport; z = distance in front of the camera).
  [[nodiscard]] Vec3 WorldToViewportPoint(Vec3 world) const;
  /// Viewport point (z = distance in front of the camera) to world.
  [[nodiscard]] Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  /// World point to screen pixels (z = distance in front of the camera).
  [[nodiscard]] Vec3 WorldToScreenPoint(Vec3 world) const;
  /// Screen pixels (z = distance in front of the camera) to world.
  [[nodiscard]] Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// Ray through a screen point, starting on the near plane, along the view direction.
  [[nodiscard]] Ray ScreenPointToRay(Vec2 screen) const;
  /// Screen pixels to viewport.
  [[nodiscard]] Vec2 ScreenToViewportPoint(Vec2 screen) const;
  /// The world rectangle the camera shows at its computed projection.
  [[nodiscard]] Rect WorldRect() const;

 private:
  int screenWidth_ = 720;
  int screenHeight_ = 1280;
  std::optional<float> aspect_;
  std::optional<Matrix4> custom_;
};

}  // namespace engine::render
