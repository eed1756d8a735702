// The card bench and the enemy bench: their set-up and their endless respawn over many frames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "battle/map/o_map.h"
#include "battle/units/battle_obj_base.h"
#include "battle/values/stat_mng.h"
#include "core/battle/battle_bench.h"
#include "core/battle/test_battle_mngs.h"
#include "core/managers/main_mng.h"
#include "engine/core/object.h"

namespace {

// Names a new data folder on each call without creating it. The process id keeps test processes
// running side by side apart and the counter keeps calls within one process apart: process 4711
// gets names ending in 4711_0, then 4711_1.
BattleBenchOptions BenchOptions() {
  static std::atomic<int> counter{0};
  BattleBenchOptions o;
  o.resourceDir = std::string(BUNKER_BINARY_DIR) + "/res";
  o.dataDir = (std::filesystem::temp_directory_path() /
               ("bunker_testbench_" + std::to_string(::getpid()) + "_" + std::to_string(counter++)))
                  .string();
  return o;
}

TEST(BenchEnemyInfo, RespawnsOnlyAfterADeathAndItsCoolTime) {
  BenchEnemyInfo e;
  e.CoolTime = 1.0f;
  e.CheckTime = 0.0f;
  EXPECT_FALSE(e.CheckCoolTime(0.5f)) << "no countdown while the enemy lives";
  // The cool time of 1.0 starts with the death: 0.6 leaves it running, 1.2 in total is past it,
  // and the next 0.6 brings nothing because there was no new death.
  e.Die();
  EXPECT_FALSE(e.CheckCoolTime(0.6f));
  EXPECT_TRUE(e.CheckCoolTime(0.6f));
  EXPECT_FALSE(e.CheckCoolTime(0.6f)) << "one respawn per death";
  BenchEnemyInfo waiting;
  waiting.IsActive = false;
  waiting.CheckTime = 2.0f;  // first spawn when this time has run out
  EXPECT_FALSE(waiting.CheckCoolTime(1.0f));
  // 1.0 + 1.0 reaches the 2.0 exactly, and that already counts as run out.
  EXPECT_TRUE(waiting.CheckCoolTime(1.0f));
}

TEST(CardTestMng, HeroLimitFollowsTheHeroList) {
  // Three heroes still give a limit of 4. Six entries with a 0 among them give 5 while six without
  // one give 6, so a 0 takes no place.
  EXPECT_EQ(CardTestMng::UnitLimitFor({1, 2, 3}), 4);
  EXPECT_EQ(CardTestMng::UnitLimitFor({0, 1, 2, 3, 4, 5}), 5);
  EXPECT_EQ(CardTestMng::UnitLimitFor({1, 2, 3, 4, 5, 6}), 6);
}

// Ends every enemy in play; returns how many there were.
int KillAll(BattleBaseMng& mng) {
  if (mng.GetMap() == nullptr) return 0;
  // The enemies are held in a local list, so taking them off the map does not change what the loop
  // walks. The benches' respawn tests rely on Remove() counting as a death, since that is what
  // starts the cool time.
  std::vector<BattleObjBase*> enemies = mng.GetMap()->GetAllPlayEnemys<BattleObjBase>();
  for (BattleObjBase* e : enemies) e->Remove();
  return static_cast<int>(enemies.size());
}

template <typename T>
struct BenchRun {
  BattleBench bench{BenchOptions()};
  T* mng = nullptr;
  ~BenchRun() {
    // The folder was named by BenchOptions(), and a bench leaves a named folder in place, so it is
    // removed here. The error code keeps a failed removal from throwing out of the destructor.
    const std::string dir = bench.Main() != nullptr ? bench.Main()->GetContext().dataFolder : "";
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

TEST(TestBenches, CardBenchAppliesItsCardsAndRunsEndlessly) {
  BenchRun<CardTestMng> run;
  ASSERT_TRUE(run.bench.Init()) << run.bench.Error();
  ASSERT_TRUE(run.bench.EnterBench([](engine::Object& o) {
    auto* m = o.AddComponent<CardTestMng>();
    m->StartCards = {10, 10, 11};
    m->Enemys.push_back(BenchEnemyInfo{std::nullopt, 1001, true, true, 0.5f, 0.0f});
    m->Enemys.push_back(BenchEnemyInfo{std::nullopt, 424242, true, true, 0.5f, 0.0f});  // no such enemy
    m->AddOptions.push_back(OptionInfo{0, 0, EOptionType::Atk_Per, 0.25f, ECardOpStack::Add});
  }));
  // The manager is looked up again after each step because the battle need not exist in the first
  // frame. The cast gives null for a battle of another type, which the assertion below then
  // reports.
  for (int i = 0; i < 3 && run.mng == nullptr; ++i) {
    run.bench.Step();
    run.mng = dynamic_cast<CardTestMng*>(run.bench.Battle());
  }
  ASSERT_NE(run.mng, nullptr);
  for (int i = 0; i < 120; ++i) run.bench.Step();
  EXPECT_EQ(run.mng->GetSpawnCount(), 1) << "one kept enemy, the unknown kind never";
  // Each death brings the enemy back after its cool time, for as long as play lasts.
  for (int round = 0; round < 5; ++round) {
    KillAll(*run.mng);
    // At 60 steps a second this is 0.75 s, past the cool time of 0.5, so each round sees one death
    // and one respawn: 1 + 5 rounds = 6 spawns.
    for (int i = 0; i < 45; ++i) run.bench.Step();
  }
  EXPECT_EQ(run.mng->GetSpawnCount(), 6);
  for (int i = 0; i < 3000; ++i) run.bench.Step();
  EXPECT_TRUE(run.mng->IsState(BattleBaseMng::EState::Play)) << "a bench never reaches the result";
  EXPECT_FALSE(run.mng->IsEnemyPlay());
  EXPECT_EQ(run.bench.Info()->Content, EContentType::Card_Test);
  StatMng_Player* stat = run.mng->GetPlayerStat(0);
  EXPECT_EQ(stat->GetCardCnt(10), 2);
  EXPECT_EQ(stat->GetCardCnt(11), 1);
  // 120 + 5 * 45 + 3000 steps make about 55.7 s at 60 steps a second, which leaves some room above
  // 50.
  EXPECT_GT(run.mng->GetRuntime(), 50.0f);
}

TEST(TestBenches, EnemyBenchRunsEndlessly) {
  BenchRun<EnemyTestMng> run;
  ASSERT_TRUE(run.bench.Init()) << run.bench.Error();
  ASSERT_TRUE(run.bench.EnterBench([](engine::Object& o) {
    auto* m = o.AddComponent<EnemyTestMng>();
    m->Enemys.push_back(BenchEnemyInfo{std::nullopt, 1001, false, true, 1.0f, 0.0f});
    m->Enemys.push_back(BenchEnemyInfo{std::nullopt, 1002, false, false, 1.0f, 0.0f});  // never spawns
  }));
  for (int i = 0; i < 3 && run.mng == nullptr; ++i) {
    run.bench.Step();
    run.mng = dynamic_cast<EnemyTestMng*>(run.bench.Battle());
  }
  ASSERT_NE(run.mng, nullptr);
  for (int i = 0; i < 10; ++i) run.bench.Step();
  EXPECT_EQ(run.mng->GetSpawnCount(), 1) << "the inactive entry waits for a death it never has";
  KillAll(*run.mng);
  // About 1.17 s, longer than the cool time of 1.0. The inactive entry had no enemy to lose, so
  // the count goes from 1 to 2 and not to 3.
  for (int i = 0; i < 70; ++i) run.bench.Step();
  EXPECT_EQ(run.mng->GetSpawnCount(), 2);
  for (int i = 0; i < 3000; ++i) run.bench.Step();
  EXPECT_TRUE(run.mng->IsState(BattleBaseMng::EState::Play));
  EXPECT_TRUE(run.mng->IsEnemyPlay());
  EXPECT_EQ(run.bench.Info()->Content, EContentType::Enemy_Test);
}

}  // namespace

TEST(TestBenches, BenchesWithoutADataFolderEachMakeTheirOwnAndRemoveOnlyThat) {
  BattleBenchOptions o;
  o.resourceDir = std::string(BUNKER_BINARY_DIR) + "/res";
  // One bench after another (the game's managers are one per process).
  std::vector<std::filesystem::path> made;
  // Each bench is destroyed at the end of its turn, before the next is built, so the checks after
  // the loop see what destruction left behind.
  for (int run = 0; run < 2; ++run) {
    BattleBench bench{o};
    ASSERT_TRUE(bench.Init()) << bench.Error();
    made.emplace_back(bench.Main()->GetContext().dataFolder);
    EXPECT_TRUE(std::filesystem::is_directory(made.back()));
  }
  EXPECT_NE(made[0], made[1]) << "runs never share their settings";
  for (const auto& dir : made) EXPECT_FALSE(std::filesystem::exists(dir)) << dir;

  // A folder the caller names is the caller's: it stays.
  BattleBenchOptions named = BenchOptions();
  {
    BattleBench c{named};
    ASSERT_TRUE(c.Init()) << c.Error();
  }
  // BenchOptions() only made up the name, so a folder found here was created by the bench and
  // outlived it. The test has to remove it itself.
  EXPECT_TRUE(std::filesystem::is_directory(named.dataDir));
  std::error_code ec;
  std::filesystem::remove_all(named.dataDir, ec);
}
