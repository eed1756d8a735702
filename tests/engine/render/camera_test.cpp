#include <gtest/gtest.h>

#include "engine/render/camera.h"

using engine::render::OrthoCamera;
using engine::render::Rect;
using engine::render::Vec2;
using engine::render::Vec3;

namespace {

OrthoCamera PortraitCamera() {
  OrthoCamera cam;
  cam.SetScreenSize(720, 1280);
  cam.orthographicSize = 8.0F;
  cam.position = {1.0F, 2.0F, -10.0F};
  return cam;
}

}  // namespace

TEST(OrthoCamera, ScreenAndWorldRoundTrip) {
  for (const Rect viewport : {Rect{0, 0, 1, 1}, Rect{0.1F, 0.05F, 0.8F, 0.9F}}) {
    OrthoCamera cam = PortraitCamera();
    cam.rect = viewport;
    for (const Vec3 screen : {Vec3{0, 0, 10}, Vec3{360, 640, 10}, Vec3{700, 20, 5}, Vec3{123.5F, 999, 10}}) {
      const Vec3 world = cam.ScreenToWorldPoint(screen);
      const Vec3 back = cam.WorldToScreenPoint(world);
      EXPECT_NEAR(back.x, screen.x, 1e-2F);
      EXPECT_NEAR(back.y, screen.y, 1e-2F);
      EXPECT_NEAR(back.z, screen.z, 1e-3F);
    }
  }
  OrthoCamera cam = PortraitCamera();
  // The viewport's centre is the camera's position; its top edge is half height above.
  const Vec3 centre = cam.ScreenToWorldPoint({360, 640, 10});
  EXPECT_NEAR(centre.x, 1.0F, 1e-4F);
  EXPECT_NEAR(centre.y, 2.0F, 1e-4F);
  EXPECT_NEAR(centre.z, 0.0F, 1e-4F);
  const Vec3 top = cam.WorldToViewportPoint({1.0F, 10.0F, 0.0F});
  EXPECT_NEAR(top.y, 1.0F, 1e-5F);
  EXPECT_NEAR(cam.Aspect(), 720.0F / 1280.0F, 1e-6F);
  const auto ray = cam.ScreenPointToRay({360, 640});
  EXPECT_NEAR(ray.origin.z, -10.0F + cam.nearClip, 1e-4F);
  EXPECT_FLOAT_EQ(ray.direction.z, 1.0F);
}

TEST(OrthoCamera, ShakeDisplacesAndZoomsThenResets) {
  OrthoCamera cam = PortraitCamera();
  const float halfWidth = cam.Aspect() * cam.orthographicSize;
  const float ppu = 720.0F / (2.0F * halfWidth);  // reference pixels per world unit
  const auto before = cam.WorldToScreenPoint({1.0F, 2.0F, 0.0F});
  cam.DisplaceProjection({36.0F, 0.0F}, ppu);  // 36 reference pixels = 5 % of the width
  ASSERT_TRUE(cam.HasCustomProjection());
  const float v = 36.0F / ppu / halfWidth;
  EXPECT_NEAR(cam.ProjectionMatrix().At(0, 3), -v, 1e-6F);
  EXPECT_NEAR(cam.ProjectionMatrix().At(0, 0), cam.DefaultProjectionMatrix().At(0, 0) * (1.0F + v), 1e-6F);
  EXPECT_NEAR(cam.ProjectionMatrix().At(1, 1), cam.DefaultProjectionMatrix().At(1, 1) * (1.0F + v), 1e-6F);
  // The camera's centre now shows 36 reference pixels (= 36 screen pixels at 720 wide) to the left.
  const auto shaken = cam.WorldToScreenPoint({1.0F, 2.0F, 0.0F});
  EXPECT_NEAR(shaken.x, before.x - 36.0F, 1e-2F);
  EXPECT_NEAR(shaken.y, before.y, 1e-2F);
  // Screen and world still agree under the displaced projection.
  const Vec3 w = cam.ScreenToWorldPoint({100, 200, 10});
  const Vec3 s = cam.WorldToScreenPoint(w);
  EXPECT_NEAR(s.x, 100.0F, 1e-2F);
  EXPECT_NEAR(s.y, 200.0F, 1e-2F);

  cam.ResetProjectionMatrix();
  EXPECT_FALSE(cam.HasCustomProjection());
  EXPECT_EQ(cam.ProjectionMatrix(), cam.DefaultProjectionMatrix());
  cam.DisplaceProjection({0.0F, 0.0F}, ppu);  // no offset: the default projection
  EXPECT_FALSE(cam.HasCustomProjection());
  cam.DisplaceProjection({5.0F, 5.0F}, 0.0F);  // a zero ppu is held at 0.01, never a division by 0
  EXPECT_TRUE(std::isfinite(cam.ProjectionMatrix().At(0, 3)));
}
