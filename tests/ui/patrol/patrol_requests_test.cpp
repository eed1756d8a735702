// The patrol's claims against the stand-in server run in-process: the loading reads the patrol
// clock; a collect the client works out is granted by the server on both sides alike and moves
// the clock by the whole hours, while one asking an hour more of coins than the server's own
// clock allows is refused with nothing granted; the fast patrols of rows 39, 40 (the advert one,
// paying row 39's base price too) and 41 (ten rounds while the endless patrol runs) are booked,
// paid and granted as the server decides.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>

#include "core/managers/alarm_table.h"
#include "core/managers/ui_mng.h"
#include "core/managers/web_start_link.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "server/game_rules.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "tables/table_enums_items.h"
#include "tables/table_enums_shop.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/patrol/lobby_battle_patrol.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kT0 = 1'773'230'400'000;  // Wednesday 2026-03-11 12:00 UTC
constexpr int64_t kHour = 3'600'000;
constexpr int kCoin = 2;
constexpr int kGem = 4;
constexpr int kEndlessPatrol = 20;

class PatrolRequests : public bunker_test::ServerGameTest {
protected:
  void AdjustServer(bunker_server::ServerOptions& o) override { o.clock = [this] { return clock_.load(); }; }
  void SetUp() override {
    ServerGameTest::SetUp();
    FirstStartToTheLobby();
    const int64_t me = User().UserNo;
    // Level 10 opens the patrol; normal stage 20 and elite stage 4 cleared.
    ASSERT_TRUE(Store().Write([&] {
      return Store().SetLevel(me, 10) && Store().AddItem(me, kGem, 1'000) &&
             Store().RecordClear({1, 1020, 3, {0, 0, 0}, 10, 60, 100}, me) &&
             Store().RecordClear({2, 2004, 3, {0, 0, 0}, 10, 60, 100}, me);
    }));
    Reload();
    ASSERT_FALSE(User().IsPatrolLocked());
    // The loading's patrol step starts the patrol clock on the server.
    ASSERT_EQ(LoadStep(4), 0);
    ASSERT_EQ(User().RecentPatrolTime, kT0);
  }
  /// The player and its stage progress read again from the server, the content locks checked.
  void Reload() {
    int32_t code = -2;
    Web().SEND_REQ_USER_INFO(User().UserNo, {}, [&](int32_t c) { code = c; }, false);
    ASSERT_TRUE(StepUntil([&] { return code != -2; }));
    ASSERT_EQ(code, 0);
    code = -2;
    Web().SEND_REQ_STAGE_INFO(User().UserNo, {}, [&](int32_t c) { code = c; }, false);
    ASSERT_TRUE(StepUntil([&] { return code != -2; }));
    ASSERT_EQ(code, 0);
    AlarmTable::CheckContentLock();
  }
  int LoadStep(int step) {
    int code = -2;
    WebStartLink().RunLoadStep(step, [&](int c) { code = c; });
    EXPECT_TRUE(StepUntil([&] { return code != -2; }));
    return code;
  }
  /// Moves the server clock on and lets the client hear the new time.
  void Pass(int64_t ms) {
    clock_ += ms;
    ASSERT_EQ(LoadStep(3), 0);
  }
  int64_t ServerHeld(int idx) { return Store().ItemCount(User().UserNo, idx); }
  /// Every item the client holds, by index.
  std::map<int, int64_t> Held(std::initializer_list<int> idxs) {
    std::map<int, int64_t> out;
    for (const int i : idxs) out[i] = User().GetItemCnt(i);
    return out;
  }
  int32_t Answer(const std::function<void(std::function<void(int32_t)>)>& send) {
    int32_t code = -2;
    send([&](int32_t c) { code = c; });
    StepUntil([&] { return code != -2 || !Web().IsNetConnect(); });
    game_->StepFrames(3);
    return code;
  }

  std::atomic<int64_t> clock_{kT0};
};

TEST_F(PatrolRequests, ACollectIsGrantedByTheServerAndADoctoredOneIsRefused) {
  Pass(3 * kHour + kHour / 2);
  EXPECT_EQ(User().GetPatrolStack(User().GetPatrolTime()), 3);

  // An hour more than three hours give: refused, nothing granted or moved. (The kits' draws may
  // give coins too, so the server's ceiling of coins lies far above; the base kits, one an hour,
  // come from nothing else.)
  std::vector<RewardInfo> doctored = User().GetPatrolReward();
  int64_t coinsPerHour = 0;
  for (RewardInfo& r : doctored) {
    if (r.Idx == kCoin) {
      coinsPerHour = r.Cnt / 3;
      r.Cnt += static_cast<int32_t>(coinsPerHour);
    }
    if (r.Idx == static_cast<int>(EItemIdx::BaseKit)) r.Cnt += r.Cnt / 3;
  }
  std::erase_if(doctored, [](const RewardInfo& r) { return r.Idx == static_cast<int>(EItemIdx::RandomKit); });
  ASSERT_GT(coinsPerHour, 0);
  const int64_t coins = User().Coin();
  ASSERT_EQ(ServerHeld(kCoin), coins);
  RequestData forged = Web().MakeRequest("patrol.php", "patrolreward");
  forged.SetData(PostDataMaker().Add(User().UserNo).Add(int64_t{0}).Add(WebMng::RewardsText(doctored)).Add(int64_t{3}));
  int32_t refused = -2;
  Web().SendPost(std::move(forged), [&](RES_BASE& res) { refused = res.GetResultCode(); }, WebMng::REQ_PATROL_RESULT_CODE_MAKER);
  ASSERT_TRUE(StepUntil([&] { return refused != -2; }));
  EXPECT_EQ(refused, EResultCode::ERROR_PATROL_TIME);
  EXPECT_EQ(ServerHeld(kCoin), coins);

  // The client's own collect: granted alike on both sides, the clock moved by the whole hours.
  const int64_t kits = ServerHeld(static_cast<int>(EItemIdx::RandomKit));
  EXPECT_EQ(Answer([&](auto cb) { Web().SEND_REQ_PATROL_REWARD_DEFAULT(cb); }), 0);
  EXPECT_EQ(User().RecentPatrolTime, kT0 + 3 * kHour) << "the half hour not collected keeps counting";
  EXPECT_GE(User().Coin(), coins + 3 * coinsPerHour) << "the kits' draws may add coins";
  EXPECT_EQ(ServerHeld(kCoin), User().Coin());
  EXPECT_EQ(ServerHeld(static_cast<int>(EItemIdx::RandomKit)), kits) << "kits are drawn, never granted as kits";
  EXPECT_EQ(User().PatrolChipStack, 3) << "three hours carried toward the next chip chest";

  // Nothing gathered: the server refuses and the client keeps its state.
  EXPECT_EQ(Answer([&](auto cb) { Web().SEND_REQ_PATROL_REWARD_DEFAULT(cb); }), -2);
  EXPECT_EQ(User().RecentPatrolTime, kT0 + 3 * kHour);
  EXPECT_EQ(ServerHeld(kCoin), User().Coin());
}

TEST_F(PatrolRequests, TheCollectTappedOnThePageIsGrantedByTheServer) {
  Pass(2 * kHour);
  auto* page = dynamic_cast<Lobby_Battle_Patrol*>(game_->Ui().Set_Popup(PopupName::Lobby_Battle_Patrol));
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(StepUntil([&] { return page->IsStart(); }));
  EXPECT_EQ(page->StackCount(), 2);
  const int64_t coins = User().Coin();
  Tap("UIMng/Popup/Lobby_Battle_Patrol/Frame/ClaimBtn");
  ASSERT_TRUE(StepUntil([&] { return User().RecentPatrolTime == kT0 + 2 * kHour; }));
  game_->StepFrames(3);
  EXPECT_GT(User().Coin(), coins);
  EXPECT_EQ(ServerHeld(kCoin), User().Coin());
  const std::vector<std::pair<int, int>> shown = CloseRewardList();
  const auto coin = std::find_if(shown.begin(), shown.end(), [](const auto& r) { return r.first == kCoin; });
  ASSERT_NE(coin, shown.end()) << "the collect's rewards are shown";
  EXPECT_EQ(coin->second, User().Coin() - coins);
  EXPECT_EQ(page->StackCount(), 0) << "the page redraws from the new patrol start";
  EXPECT_TRUE(page->RewardList().empty());
}

TEST_F(PatrolRequests, FastPatrolsThroughRows39To41AreBookedPaidAndGrantedByTheServer) {
  struct Case {
    EShopIdx row;
    int32_t cnt;
    int64_t gems;  ///< gems spent
  };
  // Row 39 costs 30 gems on its first buy, 40 on the second; the advert row pays row 39's base 30;
  // the endless patrol's row is free and pays ten rounds.
  ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, kEndlessPatrol, kT0 + 24 * kHour); }));
  Reload();
  const Case cases[] = {{EShopIdx::FastPatrol, 1, 30}, {EShopIdx::FastPatrol, 1, 40}, {EShopIdx::FastPatrol_AD, 1, 30},
                        {EShopIdx::FastPatrol_SilverPakcage, 10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.row));
    const int64_t gems = User().Cash();
    const int64_t coins = User().Coin();
    const int32_t bought = User().GetBuyInfo(static_cast<int32_t>(c.row)).TotalCnt;
    EXPECT_EQ(Answer([&](auto cb) { Web().SEND_REQ_PATROL_REWARD_FAST(static_cast<int32_t>(c.row), c.cnt, true, cb); }), 0);
    EXPECT_EQ(User().Cash(), gems - c.gems);
    EXPECT_EQ(ServerHeld(kGem), User().Cash());
    EXPECT_GT(User().Coin(), coins);
    EXPECT_EQ(ServerHeld(kCoin), User().Coin());
    EXPECT_FALSE(CloseRewardList().empty()) << "the fast patrol's rewards are shown";
    EXPECT_EQ(User().GetBuyInfo(static_cast<int32_t>(c.row)).TotalCnt, bought + 1);
  }
  EXPECT_EQ(User().RecentPatrolTime, kT0) << "a fast patrol leaves the patrol clock alone";
}

TEST_F(PatrolRequests, AFastPatrolBoughtThroughTheShopBuysRow39AndOneOnItsLimitIsRefused) {
  // Row 39 sells five a day; the player's buy of the patrol row goes out as the fast claim.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    std::vector<int> results;
    User().BuyItem(static_cast<int32_t>(EShopIdx::FastPatrol), [&results](int r) { results.push_back(r); });
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<int>{0});
  }
  EXPECT_EQ(ServerHeld(kGem), User().Cash());
  EXPECT_EQ(&User().GetPatrolBuyInfo(), &User().GetBuyInfo(static_cast<int32_t>(EShopIdx::FastPatrol_AD)))
      << "once row 39 is used up the next fast patrol is its next row";
  const int64_t gems = User().Cash();
  const int64_t coins = ServerHeld(kCoin);
  EXPECT_EQ(Answer([&](auto cb) { Web().SEND_REQ_PATROL_REWARD_FAST(static_cast<int32_t>(EShopIdx::FastPatrol), 1, true, cb); }),
            -2);
  EXPECT_EQ(ServerHeld(kGem), gems);
  EXPECT_EQ(ServerHeld(kCoin), coins);
  EXPECT_EQ(User().Cash(), gems);
}

}  // namespace
