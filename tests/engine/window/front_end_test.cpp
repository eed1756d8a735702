#include "engine/window/front_end.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/window/debug_buttons.h"
#include "tests/engine/data/temp_dir.h"
#include "tests/engine/window/window_scene.h"

namespace {

using engine::Vec2;
using engine::test::DistinctColors;
using engine::test::SameColor;

/// A window of 360 x 640 on the dummy video driver (or on Xvfb), with the UI attached.
struct FrontEndFixture : engine::test::WindowScene {
  engine::window::FrontEnd window;
  engine::window::DebugButtons debug;

  void SetUp() override {
    ASSERT_TRUE(engine::window::HasDisplay());
    window.AttachUi(&ui);
    window.AttachDebugButtons(&debug);
    ASSERT_TRUE(window.Open("Bunker test", 360, 640));
    Frame();
  }
  /// One frame of the game loop: events, step, draw. Returns what PumpEvents said.
  bool Frame() {
    const bool running = window.PumpEvents(engine);
    engine.Step(1.0f / 60.0f);
    window.Draw(engine);
    return running;
  }
  /// A window point of a screen point (the screen follows the window, y grows downward there).
  Vec2 WindowPoint(Vec2 screen) const {
    const Vec2 size = window.ScreenSize();
    return {screen.x, size.y - screen.y};
  }
  void PushMouse(Uint32 type, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(window.Window());
      e.motion.x = static_cast<Sint32>(at.x);
      e.motion.y = static_cast<Sint32>(at.y);
    } else {
      e.button.windowID = SDL_GetWindowID(window.Window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<Sint32>(at.x);
      e.button.y = static_cast<Sint32>(at.y);
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  Vec2 ButtonCentre() const {
    Vec2 lower, upper;
    ScreenBox(buttonObject, lower, upper);
    return WindowPoint((lower + upper) * 0.5f);
  }
};
using FrontEnd = FrontEndFixture;

TEST_F(FrontEnd, ScreenOfTheUiAndCameraFollowsTheWindow) {
  const Vec2 size = window.ScreenSize();
  EXPECT_GT(size.x, 0);
  EXPECT_TRUE(ui.Screen().size == size);
  // The canvas scales the 1080 x 1920 design to the window.
  EXPECT_NEAR(canvasObject->GetComponent<engine::ui::Canvas>()->Scale(), std::min(size.x / 1080, size.y / 1920), 1e-4);
  const auto* camera = engine::render::CameraComponent::FindMain(engine);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->camera.ScreenWidth(), static_cast<int>(size.x));
  // Window points map to screen points with y flipped.
  const Vec2 s = window.WindowToScreen({10, 20});
  EXPECT_NEAR(s.x, 10, 1e-3);
  EXPECT_NEAR(s.y, size.y - 20, 1e-3);
}

TEST_F(FrontEnd, MousePressAndReleaseOverTheButtonClickItThroughTheDispatch) {
  const Vec2 at = ButtonCentre();
  PushMouse(SDL_MOUSEBUTTONDOWN, at);
  PushMouse(SDL_MOUSEBUTTONUP, at);
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ui.LastClicked(), buttonObject);

  // Pressed on the button, dragged far away and let go: no click.
  PushMouse(SDL_MOUSEBUTTONDOWN, at);
  Frame();
  PushMouse(SDL_MOUSEMOTION, {at.x, at.y - 300});
  Frame();
  PushMouse(SDL_MOUSEBUTTONUP, {at.x, at.y - 300});
  Frame();
  EXPECT_EQ(clicks, 1);

  // Locked input stops the mouse as it stops every touch.
  ui.SetInteractable(false);
  PushMouse(SDL_MOUSEBUTTONDOWN, at);
  PushMouse(SDL_MOUSEBUTTONUP, at);
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(FrontEnd, EscapeIsTheBackKeyAndClosingEndsTheLoop) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = SDL_GetWindowID(window.Window());
  key.key.keysym.sym = SDLK_ESCAPE;
  key.key.repeat = 0;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  EXPECT_TRUE(Frame());
  EXPECT_TRUE(ui.IsBackPressed());
  EXPECT_TRUE(Frame());
  EXPECT_FALSE(ui.IsBackPressed());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_FALSE(window.PumpEvents(engine));

  // The game asking to quit ends the loop too; a closed window pumps nothing.
  engine.Quit();
  EXPECT_FALSE(window.PumpEvents(engine));
  window.Close();
  EXPECT_FALSE(window.IsOpen());
  EXPECT_FALSE(window.PumpEvents(engine));
  window.Draw(engine);  // harmless when closed
  const engine::test::TempDir dir;
  EXPECT_FALSE(window.SaveScreenshot(engine, dir / "closed.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "closed.png"));
}

TEST_F(FrontEnd, DebugButtonsTakeTheMouseBeforeTheUi) {
  // The bench asks for its button each frame; the mouse clicks it in the next.
  debug.Button("Next wave");
  window.Draw(engine);
  const engine::window::DebugButtons::Item item = debug.Current().front();
  PushMouse(SDL_MOUSEBUTTONDOWN, {item.x + 4, item.y + 4});
  PushMouse(SDL_MOUSEBUTTONUP, {item.x + 4, item.y + 4});
  window.PumpEvents(engine);
  EXPECT_TRUE(debug.Button("Next wave"));
  engine.Step(1.0f / 60.0f);
  EXPECT_TRUE(ui.Touches().empty()) << "the UI never saw the press";
}

TEST_F(FrontEnd, ScreenshotIsAPngOfTheShownFrame) {
  const engine::test::TempDir dir;
  const auto path = dir / "window_shot.png";
  ASSERT_TRUE(window.SaveScreenshot(engine, path));
  const auto image = engine::window::LoadPng(path);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(Vec2(static_cast<float>(image->width), static_cast<float>(image->height)), window.ScreenSize());
  EXPECT_GT(DistinctColors(*image), 4u) << "not all one colour";
  Vec2 lower, upper;
  ScreenBox(buttonObject, lower, upper);
  const Vec2 corner = WindowPoint(lower + (upper - lower) * 0.1f);
  EXPECT_TRUE(SameColor(image->At(static_cast<int>(corner.x), static_cast<int>(corner.y)), 255, 0, 0));
  std::filesystem::remove(path);
}

TEST(Display, NoneWithoutADisplayOrTheDummyDriver) {
  // Kept and put back, so the other tests see the environment they started with.
  const auto keep = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v != nullptr ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto driver = keep("SDL_VIDEODRIVER");
  const auto display = keep("DISPLAY");
  const auto wayland = keep("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_FALSE(engine::window::HasDisplay());
  // Pictures need no display at all.
  struct Scene : engine::test::WindowScene {
    void TestBody() override {}
  } scene;
  EXPECT_TRUE(engine::window::RenderToImage(scene.engine, 90, 160).IsValid());
  if (driver) setenv("SDL_VIDEODRIVER", driver->c_str(), 1);
  if (display) setenv("DISPLAY", display->c_str(), 1);
  if (wayland) setenv("WAYLAND_DISPLAY", wayland->c_str(), 1);
  EXPECT_TRUE(engine::window::HasDisplay());
}

/// Runs only on a real X server (the xvfb-run entry of the window tests sets BUNKER_TEST_X11).
TEST(XWindow, OpensOnTheXServerAndSavesAPictureOfManyColours) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) GTEST_SKIP() << "runs under xvfb-run";
  ASSERT_TRUE(engine::window::HasDisplay());
  struct Scene : engine::test::WindowScene {
    void TestBody() override {}
  } scene;
  engine::window::FrontEnd window;
  window.AttachUi(&scene.ui);
  ASSERT_TRUE(window.Open("Bunker on X", 270, 480));
  for (int i = 0; i < 3; ++i) {
    window.PumpEvents(scene.engine);
    scene.engine.Step(1.0f / 60.0f);
    window.Draw(scene.engine);
  }
  const engine::test::TempDir dir;
  const auto path = dir / "x11_shot.png";
  ASSERT_TRUE(window.SaveScreenshot(scene.engine, path));
  const auto image = engine::window::LoadPng(path);
  ASSERT_TRUE(image.has_value());
  EXPECT_GT(DistinctColors(*image), 4u);
  std::filesystem::remove(path);
}

}  // namespace
