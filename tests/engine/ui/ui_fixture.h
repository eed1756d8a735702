#pragma once
// A headless screen: engine, templates of the source tree's content/, the UI system on a
// 1080 x 1920 screen, stepped at 60 frames a second.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"
#include "engine/ui/register.h"
#include "engine/ui/ui_system.h"

namespace engine::test {

struct UiFixture : ::testing::Test {
  Engine engine;
  Assets assets{{"", std::filesystem::path(BUNKER_SOURCE_DIR) / "content"}};
  Templates templates{engine, assets};
  ui::UiSystem ui{engine};

  UiFixture() {
    ui::RegisterUiComponents(templates);
    ui.SetScreen({{1080, 1920}, {0, 0, 1080, 1920}});
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
  }
};

}  // namespace engine::test
