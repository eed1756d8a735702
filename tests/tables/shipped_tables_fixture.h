#pragma once
// The shipped data set, packed by the build into res/Datas, read through the game's own path
// (the utility class's data look-up and the stored-form cipher) in the language of the test's
// parameter. Tables are not loaded yet: each test loads them its own way.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tables/table_source.h"
#include "tables/tool_data.h"
#include "engine/data/assets.h"
#include "user/util/build_settings.h"
#include "user/util/utile_class_files.h"

class ShippedTablesTest : public ::testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    dataDir_ = std::filesystem::temp_directory_path() / ("bunker_shipped_" + std::to_string(::getpid()));
    assets_ = std::make_unique<engine::Assets>(engine::AssetsConfig{dataDir_, std::string(BUNKER_BINARY_DIR) + "/res"});
    files_ = std::make_unique<Utile_Class_Files>(dataDir_.string(), BuildSettings::Builtin(), assets_.get());
    td_.SetSource(MakeTableSource(*files_));
    td_.SetContext(MakeTableContext(*files_, EMarketType::Google));
    td_.SetLanguage(GetParam());
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Assets> assets_;
  std::unique_ptr<Utile_Class_Files> files_;
  ToolData td_;
};
