#pragma once
// Pictures of the window tests: each saved frame is also checked as the player would see it, with
// no object or asset name drawn and no two texts of the screen running into each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/window/front_end.h"

namespace bunker_test {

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

}  // namespace bunker_test
