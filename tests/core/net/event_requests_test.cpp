// The events' requests against the stand-in server run in-process: the loading reads the events
// and the player's progress, a refused claim shows its message and marks nothing, a granted one
// is marked as the server granted it, and the list read again agrees with the player.
#include <gtest/gtest.h>

#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "server/game_rules.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "user/user_info.h"

namespace {

constexpr int32_t kNoResult = -12345;
constexpr const char* kBoxOK = "UIMng/MsgBox/Msg_OK/Frame/BtnOK";
constexpr int64_t kSeasonPass = 1001, kSkinPass = 1004, kSupplySteps = 3001;
constexpr int kGold = 2;

class EventRequests : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    if (HasFatalFailure()) return;
    FirstStartToTheLobby();
  }
  int32_t Wait(const std::function<void(std::function<void(int32_t)>)>& send) {
    int32_t code = kNoResult;
    send([&](int32_t c) { code = c; });
    EXPECT_TRUE(StepUntil([&] { return code != kNoResult; }));
    return code;
  }
  void CloseBox() {
    EXPECT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
    Tap(kBoxOK);
    EXPECT_TRUE(StepUntil([&] { return !game_->Ui().IS_MsgUI(); }));
  }
  Event_SeasonPass* Pass() { return dynamic_cast<Event_SeasonPass*>(User().GetEvent(kSeasonPass)); }
};

TEST_F(EventRequests, TheLoadingReadsTheEventsAndClaimsAreMarkedAsTheServerGrantsThem) {
  // The loading's event step read the list and the progress.
  ASSERT_EQ(User().EventList.size(), 14u);
  // The season pass and the three lucky draws that share one icon stand on the right.
  std::vector<int64_t> right;
  for (const SEvent_Base* e : User().GetPlayEvent(EventHudPos::Right)) right.push_back(e->EUID);
  EXPECT_EQ(right, (std::vector<int64_t>{kSeasonPass, 6001, 6002, 6003}));
  ASSERT_NE(Pass(), nullptr);
  EXPECT_EQ(Pass()->Datas.size(), 10u);
  EXPECT_EQ(Pass()->ShopIdx, (std::array<int32_t, 2>{901, 902}));
  EXPECT_FALSE(Pass()->CanReceive(0));
  EXPECT_FALSE(Pass()->IsAlram());
  // The skin pass waits for normal stage 4 to be cleared; the other passes are open.
  ASSERT_NE(User().GetEvent(kSkinPass), nullptr);
  EXPECT_FALSE(User().GetEvent(kSkinPass)->IsActive());
  EXPECT_TRUE(Pass()->IsActive());

  // The server's count reaches steps 1 and 2; the player reads it with the mission list.
  ASSERT_TRUE(Store().Write([&] {
    return Store().Statement("UPDATE missions SET cnt = 12 WHERE user_no = ?1 AND eid = ?2", {User().UserNo, kSeasonPass});
  }));
  ASSERT_EQ(Wait([&](auto cb) { Web().SEND_REQ_MISSIONLIST(cb); }), 0);
  ASSERT_EQ(User().GetMissions(kSeasonPass).size(), 1u);
  EXPECT_EQ(Pass()->GetCount(), 12);
  EXPECT_TRUE(Pass()->IsAlram());

  // A pass reward not bought: its message, then the code; nothing marked or granted.
  const int64_t gold = User().GetItemCnt(kGold);
  int32_t code = kNoResult;
  Web().SEND_REQ_EVENTREWARD(kSeasonPass, 1, 2, [&](int32_t c) { code = c; });
  CloseBox();
  EXPECT_EQ(code, EResultCode::ERROR_EVENT_PASS_REWARD);
  EXPECT_FALSE(Pass()->Datas[0].IsPassGet[0]);
  EXPECT_EQ(User().GetItemCnt(kGold), gold);

  // Take all: both reached steps' normal rewards, nothing of the passes.
  EXPECT_EQ(Wait([&](auto cb) { Web().SEND_REQ_EVENTREWARD(kSeasonPass, 0, 0, cb); }), 0);
  EXPECT_TRUE(Pass()->Datas[0].IsNormalGet);
  EXPECT_TRUE(Pass()->Datas[1].IsNormalGet);
  EXPECT_FALSE(Pass()->Datas[2].IsNormalGet);
  EXPECT_FALSE(Pass()->Datas[0].IsPassGet[0]);
  EXPECT_FALSE(Pass()->IsAlram());
  EXPECT_EQ(User().GetItemCnt(kGold), gold + 1000);
  EXPECT_EQ(Store().ItemCount(User().UserNo, kGold), User().GetItemCnt(kGold));

  // A step package not bought is refused as such.
  code = kNoResult;
  Web().SEND_REQ_EVENTREWARD(kSupplySteps, 0, 0, [&](int32_t c) { code = c; });
  CloseBox();
  EXPECT_EQ(code, EResultCode::ERROR_EVENT_PASS_REWARD);

  // The lists read again say what the player marked.
  ASSERT_EQ(Wait([&](auto cb) { Web().SEND_REQ_EVENTINFO(cb); }), 0);
  ASSERT_NE(Pass(), nullptr);
  EXPECT_TRUE(Pass()->Datas[0].IsNormalGet);
  EXPECT_TRUE(Pass()->Datas[1].IsNormalGet);
  EXPECT_FALSE(Pass()->Datas[2].IsNormalGet);
}

}  // namespace
