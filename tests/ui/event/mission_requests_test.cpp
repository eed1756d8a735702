// The missions' requests against the stand-in server run in-process: the loading reads the list
// with the day's Login counted by the server; a claim the server grants marks the mission and
// credits its reward on both sides alike; a claim the client counted complete and the server did
// not is refused, the list read again, and nothing granted.
#include <gtest/gtest.h>

#include "core/managers/web_start_link.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "server/player_store.h"
#include "tests/ui/server_game_fixture.h"
#include "user/user_info.h"

namespace {

constexpr int kLogin = 100;
constexpr int kThreeBattles = 101;
constexpr int kReward = 3;  // what both missions pay

class MissionRequests : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    FirstStartToTheLobby();
  }
  int32_t Claim(const UMission* m) {
    int32_t code = -2;
    Web().SEND_REQ_MISSIONREWARD({m}, 0, [&](int32_t c) { code = c; });
    EXPECT_TRUE(StepUntil([&] { return code != -2; }));
    game_->StepFrames(5);
    return code;
  }
};

TEST_F(MissionRequests, TheServersCountDecidesAClaimAndARefusalReadsTheListAgain) {
  int code = -2;
  WebStartLink().RunLoadStep(6, [&](int c) { code = c; });
  ASSERT_TRUE(StepUntil([&] { return code != -2; }));
  ASSERT_EQ(code, 0);
  const UMission* login = User().GetMission(0, kLogin);
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->GetCnt(), 1);
  EXPECT_TRUE(login->IsReceivable());
  EXPECT_TRUE(User().IsMissionAlarm(0, EMissionMode::Day));

  const int64_t held = User().GetItemCnt(kReward);
  EXPECT_EQ(Claim(login), 0);
  login = User().GetMission(0, kLogin);
  EXPECT_EQ(login->State, 2);
  EXPECT_TRUE(login->IsEnd());
  EXPECT_EQ(User().GetItemCnt(kReward), held + 10);
  EXPECT_EQ(Store().ItemCount(User().UserNo, kReward), User().GetItemCnt(kReward));

  // The client counts three battles that the server never saw.
  User().CheckMission(EMissionType::Play, 1, 0, 0, 3);
  const UMission* battles = User().GetMission(0, kThreeBattles);
  ASSERT_TRUE(battles->IsReceivable());
  EXPECT_EQ(Claim(battles), EResultCode::ERROR_MISSION_CLEAR);
  battles = User().GetMission(0, kThreeBattles);
  EXPECT_EQ(battles->GetCnt(), 0) << "the list was read again from the server";
  EXPECT_FALSE(battles->IsReceivable());
  EXPECT_EQ(User().GetItemCnt(kReward), held + 10);
  EXPECT_EQ(Store().ItemCount(User().UserNo, kReward), held + 10);
}

}  // namespace
