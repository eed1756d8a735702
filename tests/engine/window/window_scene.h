#pragma once
// The window tests' scene: a camera looking at one world sprite, and a canvas of the game's
// portrait design (1080 x 1920) with a red "Start" button low on the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera_component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/window/png_image.h"

namespace engine::test {

struct WindowScene : ::testing::Test {
  static constexpr ui::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

  Engine engine;
  ui::UiSystem ui{engine};
  Object* canvasObject = nullptr;
  Object* buttonObject = nullptr;
  ui::Button* button = nullptr;
  ui::Image* buttonImage = nullptr;
  ui::Text* label = nullptr;
  render::SpriteRenderer* sprite = nullptr;
  int clicks = 0;

  WindowScene() {
    ui.SetScreen({{1080, 1920}, {0, 0, 1080, 1920}});
    Object* camera = engine.CreateObject("Main Camera");
    camera->SetPosition({0, 0, -10});
    camera->AddComponent<render::CameraComponent>();

    Object* hero = engine.CreateObject("Hero");
    hero->SetPosition({0, 2, 0});
    sprite = hero->AddComponent<render::SpriteRenderer>();
    sprite->SetSprite("Units/hero_basic", {2, 2});

    canvasObject = engine.CreateObject("Canvas");
    canvasObject->AddComponent<ui::RectTransform>();
    canvasObject->AddComponent<ui::Canvas>();
    buttonObject = AddRect("BtnStart", canvasObject, {0, -600}, {400, 150});
    buttonImage = buttonObject->AddComponent<ui::Image>();
    buttonImage->color = kRed;
    button = buttonObject->AddComponent<ui::Button>();
    button->normalColor = kRed;
    button->targetGraphic = buttonImage;
    button->onClick.AddListener([this] { ++clicks; });
    Object* text = AddRect("Label", buttonObject, {0, 0}, {400, 150});
    label = text->AddComponent<ui::Text>();
    label->text = "Start";
    label->fontSize = 60;
    label->alignment = ui::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    engine.Step(1.0f / 60.0f);
  }

  /// A rectangle centred in its parent at `position` with `size`.
  Object* AddRect(const char* name, Object* parent, Vec2 position, Vec2 size) {
    Object* o = engine.CreateObject(name, parent);
    auto* rt = o->AddComponent<ui::RectTransform>();
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return o;
  }

  /// Screen corners (lower left, upper right) of an object's rectangle.
  static void ScreenBox(Object* o, Vec2& lower, Vec2& upper) {
    Vec3 c[4];
    o->GetComponent<ui::RectTransform>()->GetWorldCorners(c);
    lower = c[0].XY();
    upper = c[2].XY();
  }
};

/// Pixel of a picture at a screen point of a `screen`-sized scene fitted into the picture.
inline const std::uint8_t* PixelAtScreen(const window::PixelImage& image, Vec2 screen, Vec2 screenPoint) {
  const float scale = std::min(static_cast<float>(image.width) / screen.x, static_cast<float>(image.height) / screen.y);
  const float ox = (static_cast<float>(image.width) - screen.x * scale) * 0.5f;
  const float oy = (static_cast<float>(image.height) - screen.y * scale) * 0.5f;
  const int x = static_cast<int>(ox + screenPoint.x * scale);
  const int y = static_cast<int>(oy + (screen.y - screenPoint.y) * scale);
  return image.At(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1));
}

/// Whether two pixels are the same colour within `tolerance` per channel (alpha ignored).
inline bool SameColor(const std::uint8_t* p, std::uint8_t r, std::uint8_t g, std::uint8_t b, int tolerance = 2) {
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

/// Number of different colours in a picture (alpha ignored).
inline std::size_t DistinctColors(const window::PixelImage& image) {
  std::vector<std::uint32_t> colors;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    colors.push_back(static_cast<std::uint32_t>(image.rgba[i]) << 16 | static_cast<std::uint32_t>(image.rgba[i + 1]) << 8 |
                     image.rgba[i + 2]);
  }
  std::sort(colors.begin(), colors.end());
  return static_cast<std::size_t>(std::unique(colors.begin(), colors.end()) - colors.begin());
}

}  // namespace engine::test
