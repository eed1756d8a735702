#pragma once
// Pictures of the window tests: each saved frame is also checked as the player would see it, with
// no object or asset name drawn and no two texts of the screen running into each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui_system.h"
#include "engine/window/front_end.h"
#include "engine/window/png_image.h"

namespace bunker_test {

/// How many colours a picture holds: a picture of one flat colour is a screen that drew nothing.
inline std::size_t DistinctColors(const engine::window::PixelImage& image) {
  std::vector<std::uint32_t> colors;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    colors.push_back(std::uint32_t{image.rgba[i]} << 16 | std::uint32_t{image.rgba[i + 1]} << 8 | image.rgba[i + 2]);
  std::sort(colors.begin(), colors.end());
  return static_cast<std::size_t>(std::unique(colors.begin(), colors.end()) - colors.begin());
}

/// Saves the frame of `engine` as a PNG at `path` and checks what it showed; false when the
/// picture could not be saved.
inline bool SavePicture(engine::window::FrontEnd& window, engine::Engine& engine, const std::filesystem::path& path) {
  const bool saved = window.SaveScreenshot(engine, path);
  EXPECT_TRUE(saved) << path;
  if (window.Painter() == nullptr) return saved;
  const engine::window::PaintStats& stats = window.Painter()->Stats();
  EXPECT_EQ(stats.names, 0) << path.filename() << ": an object or asset name is drawn";
  for (const std::string& pair : engine::window::OverlappingTexts(stats)) {
    ADD_FAILURE() << path.filename() << ": the texts " << pair << " overlap";
    for (const auto& t : stats.drawnTexts)
      if (pair.find(t.path) != std::string::npos) ADD_FAILURE() << t.path << " " << t.box.x << "," << t.box.y << " " << t.box.w << "x" << t.box.h;
  }
  return saved;
}

/// Expects the centre of every control `root` + control (a path of `ui`) inside the window.
inline void ExpectControlsInside(const engine::ui::UiSystem& ui, const engine::window::FrontEnd& window, const std::string& root,
                                 std::initializer_list<const char*> controls) {
  const engine::Vec2 size = window.ScreenSize();
  for (const char* control : controls) {
    SCOPED_TRACE(control);
    engine::Vec2 centre;
    ASSERT_TRUE(ui.ScreenCenter(root + control, centre));
    EXPECT_GT(centre.x, 0.0f);
    EXPECT_LT(centre.x, size.x);
    EXPECT_GT(centre.y, 0.0f);
    EXPECT_LT(centre.y, size.y);
  }
}

}  // namespace bunker_test
