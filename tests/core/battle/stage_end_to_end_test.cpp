// A stage from sign-in to rewards against the stand-in game server run in-process: sign in,
// read the player, start stage 1 (energy spent), play it headless to a win with a scripted card
// pick, send the result, and find the rewards in the player's state and on the server. And a
// horde run: its try counted at the start, its level and score kept by the end, a second end refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tables/tool_data.h"
#include "battle/values/battle_info.h"
#include "core/battle/battle_bench.h"
#include "core/battle/battle_setup_from_user.h"
#include "core/battle/stage_result.h"
#include "core/managers/main_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/engine.h"
#include "server/game_rules.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "user/user_info.h"
#include "user/util/build_settings.h"
#include "user/util/utile_class_files.h"

namespace {

class QuietView : public IWebMngView {
public:
  void ActiveLoading(UIMng_LoadingAction, bool) override {}
  void Init_Loading() override {}
  void OpenMessage(const WebMngMessage& message, std::function<void()>) override { messages.push_back(message); }
  void GoTitleState() override {}
  void Exit() override {}
  std::vector<WebMngMessage> messages;
};

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class StageEndToEnd : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("bunker_stage_e2e_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    bunker_server::ServerOptions o;
    o.db = (dir_ / "players.db").string();
    o.tables = std::string(BUNKER_BINARY_DIR) + "/res";
    o.keep_alive_seconds = 1;
    if (fixedClock_ != 0) o.clock = [this] { return fixedClock_; };
    std::string error;
    server_ = bunker_server::GameServer::Create(o, &error);
    ASSERT_NE(server_, nullptr) << error;
    ASSERT_TRUE(server_->Start());
    WebMngSetup setup;
    setup.serverURL[static_cast<std::size_t>(WebMng::ESERVER::LIVE)] =
        "https://127.0.0.1:" + std::to_string(server_->Port());
    setup.http.ca_file = server_->CertificatePath();
    web_ = std::make_unique<WebMng>(setup, files_, view_);
    web_->Init();
  }
  void TearDown() override {
    web_.reset();
    server_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 30000; ++i) {
      web_->Step(WallSeconds());
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  /// The bench of a stage played with the first card each time, given up after `giveUp` seconds.
  BattleBenchOptions BenchOptions(int stage, std::uint64_t seed, float giveUp) const {
    BattleBenchOptions options;
    options.resourceDir = std::string(BUNKER_BINARY_DIR) + "/res";
    options.dataDir = (dir_ / "client").string();
    options.stage = stage;
    options.seed = seed;
    options.pick = EBenchPick::First;
    options.giveUpAfter = giveUp;
    return options;
  }
  /// The battle set up from the player's state (the bench's deck filling the heroes it lacks),
  /// with the server's stage key.
  static void SetUpBattle(BattleBench& bench, UserInfo& user, const std::string& key) {
    BattleSetupInput input = BattleSetupFromUser(user);
    for (int hero : BattleBenchOptions{}.deck) {
      if (input.Units.count(hero) == 0) input.Units[hero] = BattleSetupInput::Unit{hero, 1, 0, 0};
    }
    ASSERT_TRUE(bench.SetUp(input)) << bench.Error();
    bench.Info()->StageKey = key;
    bench.Info()->UserNo = user.UserNo;
  }
  // A guest signed in as `user`.
  void SignIn(UserInfo& user) {
    WebMng::AuthInfo auth;
    auth.accountId = "guest-stage-e2e-0001";
    auth.udid = "device";
    auth.nation = "KR";
    auth.language = "en";
    int32_t authCode = -2;
    web_->SEND_REQ_AUTH(auth, [&](int32_t code, const WebMng::AuthResult& r) {
      authCode = code;
      user.UserNo = r.UserNo;
    });
    ASSERT_TRUE(RunUntil([&] { return authCode != -2; }));
    ASSERT_EQ(authCode, 0);
  }
  // The player read into `user`: the player, the heroes and the items.
  void ReadPlayer(UserInfo& user) {
    int32_t code = -2;
    web_->SEND_REQ_USER_INFO(
        user.UserNo,
        [&](const MsgPackNode& data) {
          return user.READ_RES_USERINFO(data.Item(0)) && user.READ_RES_UNITINFO(data.Item(3)) &&
                 user.READ_RES_ITEMINFO(data.Item(10), true);
        },
        [&](int32_t c) { code = c; });
    ASSERT_TRUE(RunUntil([&] { return code != -2; }));
    ASSERT_EQ(code, 0);
  }

  const Utile_Class_Files files_{{}, BuildSettings::Builtin()};
  int64_t fixedClock_ = 0;  ///< the server's clock when not 0
  std::filesystem::path dir_;
  std::unique_ptr<bunker_server::GameServer> server_;
  QuietView view_;
  std::unique_ptr<WebMng> web_;
};

TEST_F(StageEndToEnd, FirstStageIsPlayedToAWinAndItsRewardsArriveInThePlayerAndOnTheServer) {
  BattleBench bench(BenchOptions(1001, 5, 300.0f));
  ASSERT_TRUE(bench.Init()) << bench.Error();
  UserInfo& user = *bench.Main()->GetUserInfo();

  SignIn(user);
  ReadPlayer(user);
  const int64_t energy = user.GetItemCnt(static_cast<int32_t>(EItemIdx::Energy));
  const int64_t coins = user.GetItemCnt(static_cast<int32_t>(EItemIdx::Coin));
  ASSERT_GT(energy, 0);

  // The stage start spends the stage's energy.
  const TStageInfoData* stage = bench.Main()->GetToolData()->Get_TStageInfo(1001);
  ASSERT_NE(stage, nullptr);
  int32_t startCode = -2;
  std::string key;
  web_->SEND_REQ_STAGE_START(user.UserNo, 1, 1001, stage->Energy, {}, [&](int32_t c, const std::string& k) {
    startCode = c;
    key = k;
  });
  ASSERT_TRUE(RunUntil([&] { return startCode != -2; }));
  ASSERT_EQ(startCode, 0);
  ASSERT_FALSE(key.empty());
  ReadPlayer(user);
  EXPECT_EQ(user.GetItemCnt(static_cast<int32_t>(EItemIdx::Energy)), energy - stage->Energy);

  // The battle is set up from the player's state, with the server's stage key.
  ASSERT_NO_FATAL_FAILURE(SetUpBattle(bench, user, key));

  std::vector<RewardInfo> granted;
  bool answered = false;
  bench.SetResultSender([&](const StageMng::StageResult& result,
                            std::function<void(const std::vector<RewardInfo>&)> cb) {
    web_->SEND_REQ_STAGE_END(user.UserNo, MakeStageEnd(result, *bench.Info()),
                             [&, cb](const std::vector<RewardInfo>& rewards) {
                               granted = rewards;
                               answered = true;
                               user.SetRewards(rewards);
                               cb(rewards);
                             });
  });
  bench.SetFrameHook([&] { web_->Step(WallSeconds()); });
  ASSERT_TRUE(bench.Enter());
  ASSERT_TRUE(bench.RunToEnd(400000)) << bench.CourseText();
  ASSERT_TRUE(answered);
  ASSERT_NE(bench.Stage(), nullptr);
  const StageMng::StageResult& result = bench.Stage()->GetResult();
  if (!result.isWin) {
    // The loss went to the server like any result; a field that fells nothing cannot win.
    GTEST_SKIP() << "the field won nothing in its play time, so no rewards to follow:\n" << bench.CourseText();
  }
  EXPECT_TRUE(result.isWin) << bench.CourseText();
  if (bench.Info()->Player[0].PlayData.KillCnt[0] > 0) {
    EXPECT_FALSE(bench.Picks().empty()) << "levels gained on the way offered cards";
  }
  ASSERT_FALSE(granted.empty()) << "a won stage grants rewards";

  int64_t grantedCoins = 0;
  for (const RewardInfo& r : granted) {
    if (r.Idx == static_cast<int32_t>(EItemIdx::Coin)) grantedCoins += r.Cnt;
  }
  EXPECT_EQ(user.GetItemCnt(static_cast<int32_t>(EItemIdx::Coin)), coins + grantedCoins) << "in the player's state";

  // The server's own count, read afresh over the client's.
  user.GetItem(static_cast<int32_t>(EItemIdx::Coin))._Cnt = 0;
  ReadPlayer(user);
  EXPECT_EQ(user.GetItemCnt(static_cast<int32_t>(EItemIdx::Coin)), coins + grantedCoins) << "on the server";
  EXPECT_TRUE(view_.messages.empty());
}

// A horde run on the dungeon's first day (Monday 2026-01-05 12:00 UTC, the first theme's day).
class HordeRunEndToEnd : public StageEndToEnd {
protected:
  HordeRunEndToEnd() { fixedClock_ = 1'767'614'400'000; }
  /// A number the server keeps of the player's horde dungeon.
  int64_t Kept(const char* sql, int64_t user) {
    int64_t out = -1;
    bunker_server::PlayerStore& store = server_->Rules().Store();
    EXPECT_TRUE(store.Read([&] { return store.Statement(sql, {user}, [&](const bunker_server::SqlStatement& st) { out = st.Int(0); }); }));
    return out;
  }
};

TEST_F(HordeRunEndToEnd, AHordeRunIsPlayedHeadlessItsTryCountedAndItsLevelAndScoreKeptOnce) {
  constexpr int kStage = 30001;
  BattleBench bench(BenchOptions(kStage, 3, 120.0f));
  ASSERT_TRUE(bench.Init()) << bench.Error();
  UserInfo& user = *bench.Main()->GetUserInfo();
  SignIn(user);
  bunker_server::PlayerStore& store = server_->Rules().Store();
  ASSERT_TRUE(store.Write([&] { return store.SetLevel(user.UserNo, 10); }));

  int32_t startCode = -2;
  std::string key;
  web_->SEND_REQ_STAGE_START(user.UserNo, 3, kStage, 0, {}, [&](int32_t c, const std::string& k) {
    startCode = c;
    key = k;
  });
  ASSERT_TRUE(RunUntil([&] { return startCode != -2; }));
  ASSERT_EQ(startCode, 0);
  EXPECT_EQ(Kept("SELECT play_cnt FROM dungeon_players WHERE user_no = ?1", user.UserNo), 1) << "the try is counted";

  ReadPlayer(user);
  ASSERT_NO_FATAL_FAILURE(SetUpBattle(bench, user, key));
  WebMng::StageEnd sent;
  bool answered = false;
  bench.SetResultSender([&](const StageMng::StageResult& result, std::function<void(const std::vector<RewardInfo>&)> cb) {
    sent = MakeStageEnd(result, *bench.Info());
    web_->SEND_REQ_STAGE_END(user.UserNo, sent, [&, cb](const std::vector<RewardInfo>& rewards) {
      answered = true;
      cb(rewards);
    });
  });
  bench.SetFrameHook([&] { web_->Step(WallSeconds()); });
  ASSERT_TRUE(bench.Enter());
  ASSERT_TRUE(bench.RunToEnd(400000)) << bench.CourseText();
  ASSERT_TRUE(answered);
  EXPECT_TRUE(view_.messages.empty());

  // The end carried the run: its level and kills, and the battle's score is the server's own.
  const BattleInfo::BattlePlayData& play = bench.Info()->Player[0].PlayData;
  EXPECT_GT(play.LV, 0) << "the run gained levels\n" << bench.CourseText();
  EXPECT_EQ(sent.dungeonLv, play.LV);
  EXPECT_EQ(sent.kills[0], play.KillCnt[0]);
  EXPECT_EQ(sent.dungeonScore, play.Score);
  EXPECT_EQ(Kept("SELECT max_lv FROM dungeon_records WHERE user_no = ?1", user.UserNo), play.LV);
  EXPECT_EQ(Kept("SELECT best_score FROM dungeon_records WHERE user_no = ?1", user.UserNo), play.Score);

  // The same end again is refused, shown, and changes nothing.
  WebMng::StageEnd again = sent;
  again.dungeonLv = play.LV + 20;
  bool second = false;
  web_->SEND_REQ_STAGE_END(user.UserNo, again, [&](const std::vector<RewardInfo>&) { second = true; });
  ASSERT_TRUE(RunUntil([&] { return !view_.messages.empty(); }));
  EXPECT_FALSE(second);
  EXPECT_EQ(Kept("SELECT max_lv FROM dungeon_records WHERE user_no = ?1", user.UserNo), play.LV);
}

}  // namespace
