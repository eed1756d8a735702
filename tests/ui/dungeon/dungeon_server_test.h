#pragma once
// A player in the lobby against the stand-in server run in-process, on a server clock the test
// moves, with the horde dungeon opened on both sides (player level 10, the tenth normal stage).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "tables/stage_tables.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "tests/ui/server_game_fixture.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

namespace bunker_test {

class DungeonServerTest : public ServerGameTest {
protected:
  /// Monday 2026-01-05 12:00 UTC, the dungeon's first day.
  static constexpr int64_t kT0 = 1'767'614'400'000;

  void AdjustServer(bunker_server::ServerOptions& o) override { o.clock = [this] { return clock_.load(); }; }
  void SetUp() override {
    ServerGameTest::SetUp();
    FirstStartToTheLobby();
    // The dungeon opens at player level 10 on both sides ...
    bunker_server::PlayerStore& store = Store();
    ASSERT_TRUE(store.Write(
        [&] { return store.Statement("UPDATE users SET lv = 10 WHERE user_no = ?1", {User().UserNo}); }));
    User().LV = 10;
    // ... after the tenth normal stage (the client's own lock).
    User().GetStage(EContentType::Stage_Normal).Clear = 1010;
  }
  /// The dungeon's state read from the server; its result code.
  int32_t ReadDungeon() {
    int32_t code = -2;
    Web().SEND_REQ_DUNGEON_INFO([&](int32_t c) { code = c; }, false);
    EXPECT_TRUE(StepUntil([&] { return code != -2; }));
    return code;
  }
  /// Starts the horde's play stage; its run key, empty when refused.
  std::string StartRun() {
    const TStageInfoData* stage = User().GetDungeonStage().GetPlayStage();
    EXPECT_NE(stage, nullptr);
    if (stage == nullptr) return {};
    int32_t code = -2;
    std::string key;
    Web().SEND_REQ_STAGE_START(User().UserNo, static_cast<int32_t>(EContentType::Stage_Dungeon_Horde), stage->Idx, stage->Energy, {},
                               [&](int32_t c, const std::string& k) {
                                 code = c;
                                 key = k;
                               });
    EXPECT_TRUE(StepUntil([&] { return code != -2; }));
    return code == EResultCode::SUCCESS ? key : std::string{};
  }
  /// Ends a horde run at level `lv` with a few kills.
  void EndRun(int32_t stage, const std::string& key, int32_t lv) {
    WebMng::StageEnd end;
    end.content = static_cast<int32_t>(EContentType::Stage_Dungeon_Horde);
    end.stageIdx = stage;
    end.stageKey = key;
    end.round = 3;
    end.runTime = 200.0f;
    end.rate = 0.5f;
    end.dungeonLv = lv;
    end.kills = {10, 2, 1};
    end.dungeonScore = 1;
    bool ended = false;
    Web().SEND_REQ_STAGE_END(User().UserNo, end, [&](const std::vector<RewardInfo>&) { ended = true; });
    ASSERT_TRUE(StepUntil([&] { return ended; }));
  }

  std::atomic<int64_t> clock_{kT0};
};

}  // namespace bunker_test
