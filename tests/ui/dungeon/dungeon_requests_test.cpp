// The horde dungeon's requests against the stand-in server run in-process: the state read into
// the player's horde record, a run started (a try spent on both sides) and ended with its level,
// kills and score, the track's open slots paid by the server, and the loading's report of a run
// that was cut off, its stored level deleted whatever the answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "core/managers/content_notices.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/managers/web_start_link.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/data/settings.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "tables/stage_tables.h"
#include "tests/ui/dungeon/dungeon_server_test.h"
#include "tests/ui/server_game_fixture.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"
#include "user/util/build_settings.h"

namespace {

constexpr int kCoin = 2;
constexpr int kFreeGem = 3;
constexpr int64_t kDay = 86'400'000;

class DungeonRequests : public bunker_test::DungeonServerTest {
protected:
  int32_t Wait(const std::function<void(std::function<void(int32_t)>)>& send) {
    int32_t code = -2;
    send([&](int32_t c) { code = c; });
    EXPECT_TRUE(StepUntil([&] { return code != -2; }));
    return code;
  }
  engine::Settings& Settings() { return *game_->Main().GetSettings(); }
  std::string LevelKey() { return std::to_string(User().UserNo) + "_DungeonLV"; }
  /// The server's highest run level on `stage`, read through the state answer.
  int32_t ServerMaxLv(int32_t stage) {
    EXPECT_EQ(ReadDungeon(), 0);
    const UStage_DungeonRecord* r = User().GetDungeonStage().GetRecord(stage);
    return r != nullptr ? r->MaxLV : -1;
  }
};

TEST_F(DungeonRequests, ARunSpendsATryEndsWithItsLevelAndTheTrackPaysWhatTheServerGrants) {
  // The state read tells the dungeon's mark: tries are left.
  std::vector<bool> marks;
  ContentNotices& notices = game_->Main().Notices();
  const auto listener = notices.Add_AlramAction(EContentType::Dungeon, [&](bool on) { marks.push_back(on); });
  ASSERT_EQ(ReadDungeon(), 0);
  notices.Remove_AlramAction(EContentType::Dungeon, listener);
  ASSERT_FALSE(marks.empty());
  EXPECT_TRUE(marks.back());
  UStage_Dungeon& d = User().GetDungeonStage();
  EXPECT_GE(d.Theme, 1);
  ASSERT_EQ(d.GetRemainCnt(), 2);
  const int32_t stage = d.GetPlayStage()->Idx;

  const std::string key = StartRun();
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(d.GetRemainCnt(), 1) << "on the client";
  ASSERT_EQ(ReadDungeon(), 0);
  EXPECT_EQ(d.GetRemainCnt(), 1) << "on the server";

  // The battle stored its level as it went; the end sends the run and forgets it.
  Settings().SetString(LevelKey(), std::to_string(stage) + "|" + key + "|5");
  EndRun(stage, key, 5);
  EXPECT_FALSE(Settings().HasKey(LevelKey()));
  EXPECT_EQ(ServerMaxLv(stage), 5);
  const UStage_DungeonRecord* record = d.GetRecord(stage);
  ASSERT_NE(record, nullptr);
  EXPECT_GT(record->BestScore, 1) << "the server's own score";
  EXPECT_TRUE(d.IsCanReward()) << "level 5 opens two slots";

  const int64_t coins = User().Coin();
  EXPECT_EQ(Wait([&](auto cb) { Web().SEND_REQ_DUNGEON_SLOTREWARD(cb); }), 0);
  EXPECT_FALSE(CloseRewardList().empty()) << "the slots' rewards are shown";
  EXPECT_GT(User().Coin(), coins);
  EXPECT_EQ(Store().ItemCount(User().UserNo, kCoin), User().Coin());
  record = d.GetRecord(stage);
  ASSERT_NE(record, nullptr);
  ASSERT_GE(record->RewardStates.size(), 3u);
  EXPECT_TRUE(record->RewardStates[0]);
  EXPECT_TRUE(record->RewardStates[1]);
  EXPECT_FALSE(record->RewardStates[2]);
  EXPECT_FALSE(d.IsCanReward());
}

TEST_F(DungeonRequests, TheLoadingReportsACutOffRunOnceAndForgetsItsLevelWhateverTheAnswer) {
  ASSERT_EQ(ReadDungeon(), 0);
  const int32_t stage = User().GetDungeonStage().GetPlayStage()->Idx;
  const std::string key = StartRun();
  ASSERT_FALSE(key.empty());

  struct Case {
    const char* what;
    std::string stored;
    int32_t maxLv;  ///< on the server afterwards
  };
  const Case cases[] = {
      {"a run cut off at level 7", std::to_string(stage) + "|" + key + "|7", 7},
      {"the same run again: its key is spent", std::to_string(stage) + "|" + key + "|9", 7},
      {"a key the server never gave", "12|abc|7", 7},
      {"a stored level that does not read", "12|abc", 7},
  };
  for (const Case& c : cases) {
    Settings().SetString(LevelKey(), c.stored);
    int code = -2;
    WebStartLink().RunLoadStep(10, [&](int r) { code = r; });
    ASSERT_TRUE(StepUntil([&] { return code != -2; })) << c.what;
    EXPECT_EQ(code, 0) << c.what << ": never fails the loading";
    EXPECT_FALSE(Settings().HasKey(LevelKey())) << c.what;
    EXPECT_EQ(ServerMaxLv(stage), c.maxLv) << c.what;
  }
}

TEST_F(DungeonRequests, AWeekLaterTheSeasonRewardWaitsIsPaidOnceAndMarksTheTierRewarded) {
  ASSERT_EQ(ReadDungeon(), 0);
  UStage_Dungeon& d = User().GetDungeonStage();
  const int32_t stage = d.GetPlayStage()->Idx;
  const std::string key = StartRun();
  ASSERT_FALSE(key.empty());
  EndRun(stage, key, 5);
  ASSERT_EQ(ReadDungeon(), 0);
  EXPECT_TRUE(d.IsWeekScore);
  EXPECT_FALSE(d.IsSeasonReward);

  clock_ += 7 * kDay;  // the next Monday: last week is settled
  ASSERT_EQ(ReadDungeon(), 0);
  ASSERT_TRUE(d.IsSeasonReward);
  EXPECT_EQ(d.SeasonRank, 1);
  EXPECT_EQ(d.SeasonTier, 1);
  EXPECT_EQ(d.SeasonGrade, 0);
  ASSERT_EQ(d.SeasonTop3.size(), 1u);
  EXPECT_EQ(d.SeasonTop3[0].UserNo, User().UserNo);
  EXPECT_EQ(d.Tier, 2) << "promoted";

  const int64_t gems = User().GetItemCnt(kFreeGem);
  EXPECT_EQ(Wait([&](auto cb) { Web().SEND_REQ_DUNGEON_SEASONREWARD(cb); }), 0);
  EXPECT_FALSE(d.IsSeasonReward);
  EXPECT_EQ(d.MaxRewardTier, 1);
  EXPECT_TRUE(d.IsCommander);
  EXPECT_EQ(User().GetItemCnt(kFreeGem), gems + 110) << "tier 1's first grade";
  const std::vector<std::pair<int, int>> seasonShown = CloseRewardList();
  EXPECT_NE(std::find(seasonShown.begin(), seasonShown.end(), std::pair<int, int>{kFreeGem, 110}), seasonShown.end())
      << "the season's reward is shown";
  EXPECT_EQ(Store().ItemCount(User().UserNo, kFreeGem), User().GetItemCnt(kFreeGem));

  // A second claim: refused with its message, then the code; nothing paid.
  int32_t code = -2;
  Web().SEND_REQ_DUNGEON_SEASONREWARD([&](int32_t c) { code = c; });
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() != nullptr; }));
  Tap("UIMng/MsgBox/Msg_OK/Frame/BtnOK");
  ASSERT_TRUE(StepUntil([&] { return code != -2; }));
  EXPECT_EQ(code, EResultCode::ERROR_DUNGEON_NO_SEASONREWARD);
  EXPECT_EQ(User().GetItemCnt(kFreeGem), gems + 110);
}

}  // namespace
