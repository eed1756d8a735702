// The interface template the game starts with: a damaged copy in the data folder gives way to the
// built-in one and the game starts; a built-in one that does not build ends the start with the
// reason instead of a blank logo that never moves.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/managers/main_mng.h"
#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/data/temp_dir.h"
#include "tests/engine/log_lines.h"

namespace {

struct Start {
  explicit Start(const std::filesystem::path& data, const std::filesystem::path& builtin)
      : assets(engine::AssetsConfig{data, builtin}), templates(engine, assets), ui(engine) {
    MainMngContext context;
    context.assets = &assets;
    context.templates = &templates;
    context.ui = &ui;
    context.dataFolder = data.string();
    main = MainMng::Create(engine, std::move(context));
  }
  engine::Engine engine;
  engine::Assets assets;
  engine::Templates templates;
  engine::ui::UiSystem ui;
  MainMng* main = nullptr;
};

TEST(BrokenInterface, ABuiltInInterfaceThatDoesNotBuildEndsTheStartWithTheReason) {
  engine::test::TempDir data, builtin;
  builtin.Put("templates/UIMng.json", "{\"components\": [{\"type\": \"UIMng\", \"fields\": {");
  LogLines log;
  Start start(data.Path(), builtin.Path());
  EXPECT_EQ(start.main, nullptr);
  EXPECT_FALSE(MainMng::IsValid());
  const std::string lines = log.All();
  EXPECT_NE(lines.find("the game cannot start: its interface (templates/UIMng.json) does not build"), std::string::npos)
      << lines;
}

TEST(BrokenInterface, ADamagedInterfaceInTheDataFolderGivesWayToTheBuiltInOne) {
  engine::test::TempDir data;
  data.Put("templates/UIMng.json", "{\"cut sho");
  LogLines log;
  Start start(data.Path(), std::filesystem::path(BUNKER_BINARY_DIR) / "res");
  ASSERT_NE(start.main, nullptr) << log.All();
  EXPECT_NE(start.main->GetUIMng(), nullptr);
  EXPECT_NE(log.All().find((data / "templates/UIMng.json").string()), std::string::npos) << log.All();
}

}  // namespace
