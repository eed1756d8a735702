#pragma once
// A test battle bench inside its stage battle, with plain screens for the pause and level-up
// popups, for tests that drive the stage battle frame by frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "core/battle/battle_bench.h"
#include "core/battle/stage_mng.h"
#include "core/managers/main_mng.h"

/// Removes a bench's data folder when it goes out of scope, however the test leaves. Made before
/// the bench, it outlives it: the bench's shutdown still saves its settings into the folder.
class ScopedDataFolder {
public:
  explicit ScopedDataFolder(std::string path) : path_(std::move(path)) {}
  ~ScopedDataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScopedDataFolder(const ScopedDataFolder&) = delete;
  ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;

private:
  std::string path_;
};

class StageBenchTest : public ::testing::Test {
public:
  static constexpr const char* kPlainPopup = R"({
  "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 400]}}, {"type": "PopupBase"}]})";

  /// Bench options on the built resources and a fresh data folder of this process.
  static BattleBenchOptions Options(int stage = 1001, std::uint64_t seed = 1) {
    static std::atomic<int> counter{0};
    const auto dir = std::filesystem::temp_directory_path() /
                     ("bunker_stage_bench_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    BattleBenchOptions o;
    o.resourceDir = std::string(BUNKER_BINARY_DIR) + "/res";
    o.dataDir = dir.string();
    o.stage = stage;
    o.seed = seed;
    return o;
  }

protected:
  /// Makes the bench and sets it up, short of entering the battle (the options' own templates
  /// laid over the plain popups').
  /// A bench made before goes first, with its folder.
  void MakeBench(BattleBenchOptions options) {
    DropBench();
    options.extraTemplates.emplace("Popup/Battle_Pause", kPlainPopup);
    options.extraTemplates.emplace("Popup/Battle_LevelUp", kPlainPopup);
    benchFolder_ = options.dataDir;
    bench = std::make_unique<BattleBench>(std::move(options));
    ASSERT_TRUE(bench->Init()) << bench->Error();
    ASSERT_TRUE(bench->SetUp()) << bench->Error();
  }

  /// Enters the battle and waits the few frames until its stage manager is there.
  void EnterBattle() {
    ASSERT_TRUE(bench->Enter());
    for (int i = 0; i < 10 && bench->Stage() == nullptr; ++i) bench->Step();
    ASSERT_NE(bench->Stage(), nullptr);
  }

  /// Shuts the bench down, then removes its data folder: the bench saves its settings there until
  /// it has gone.
  void DropBench() {
    if (bench == nullptr) return;
    const std::string dir = bench->Main() != nullptr ? bench->Main()->GetContext().dataFolder : "";
    bench.reset();
    std::error_code ec;
    for (const std::string& d : {dir, benchFolder_})
      if (!d.empty()) std::filesystem::remove_all(d, ec);
    benchFolder_.clear();
  }

  void TearDown() override { DropBench(); }

  bool StepUntil(const std::function<bool()>& done, int maxFrames = 20000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      bench->Step();
    }
    return done();
  }

  StageMng& Stage() { return *bench->Stage(); }

  std::unique_ptr<BattleBench> bench;

private:
  std::string benchFolder_;  // the data folder the bench was given
};
