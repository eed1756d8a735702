// The time deals heard from other requests against the stand-in server: a refine answer counts
// the refine and the shards it spent and, at the refine deal's count, opens that deal's sale
// window on the server; a refused refine counts nothing. A stage-start answer of normal stage 8
// anchors the equipment cycle (any other stage does not), whose later window sells the package.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "tests/ui/server_game_fixture.h"
#include "tables/shop_tables.h"
#include "ui/lobby/lobby_side_links.h"
#include "user/records/u_item.h"
#include "user/records/u_time_deal_info.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kT0 = 1'773'230'400'000;  // Wednesday 2026-03-11 12:00 UTC
constexpr int32_t kShard = 2010;
constexpr int32_t kShieldLegend = 10004;  // option price 8 shards
constexpr int32_t kRefineDeal = 803;      // from stage 5, an Epic piece or better, five refines
constexpr int32_t kNoResult = -12345;

class TimeDealTriggers : public bunker_test::ServerGameTest {
protected:
  void AdjustServer(bunker_server::ServerOptions& o) override { o.clock = [this] { return clock_.load(); }; }
  void SetUp() override {
    ServerGameTest::SetUp();
    if (HasFatalFailure()) return;
    FirstStartToTheLobby();
  }
  /// Normal stages 1 to `stage` cleared on the server, then the whole player read again.
  void ClearUpTo(int stage) {
    ASSERT_TRUE(Store().Write([&] {
      for (int no = 1; no <= stage; ++no) {
        bunker_server::StageClear clear;
        clear.content = static_cast<int64_t>(EContentType::Stage_Normal);
        clear.idx = 1000 + no;
        clear.star = 3;
        if (!Store().RecordClear(clear, User().UserNo)) return false;
      }
      return true;
    }));
    ReadAll();
  }
  int32_t Answer(const std::function<void(std::function<void(int32_t)>)>& send) {
    int32_t code = kNoResult;
    send([&](int32_t c) { code = c; });
    EXPECT_TRUE(StepUntil([&] { return code != kNoResult; }));
    Settle();
    return code;
  }
  bool OnSale(int32_t idx) {
    const UTimeDealInfo* deal = User().GetTimeDeal(idx);
    return deal != nullptr && deal->IsActive(User());
  }

  std::atomic<int64_t> clock_{kT0};
};

TEST_F(TimeDealTriggers, EachRefineCountsAndTheFifthOpensTheRefineDeal) {
  ClearUpTo(5);
  // Never short of shards: the low-shard deal stays shut.
  ASSERT_TRUE(Store().Write(
      [&] { return Store().AddItem(User().UserNo, kShieldLegend, 1) && Store().AddItem(User().UserNo, kShard, 1'000); }));
  ReadAll();
  ASSERT_EQ(Answer([&](auto cb) { Web().SEND_REQ_DECK_Equip_SET(0, EEquipType::Shield, kShieldLegend, 0, cb); }), 0);
  const auto refine = [&] {
    auto& piece = dynamic_cast<UItem_Equip&>(User().GetItem(kShieldLegend));
    return Answer([&](auto cb) { Web().SEND_REQ_EQUIP_OPTION_CHANGE(piece, EEquipType::Shield, {}, cb); });
  };
  User().ResetRefineSessionShard();  // as the refine screen does when it opens
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(OnSale(kRefineDeal));
    ASSERT_EQ(refine(), 0);
    EXPECT_EQ(User().RefineGameCount, n);
    EXPECT_EQ(User().RefineSessionShard, 8 * n) << "the shards this session spent";
  }
  EXPECT_TRUE(OnSale(kRefineDeal)) << "the fifth refine opens the deal";
  EXPECT_TRUE(User().IsTimeDealBtnActive(EContentType::LimitPackage));
  // The server keeps the window: a fresh read of the player still has it on sale.
  ReadAll();
  EXPECT_TRUE(OnSale(kRefineDeal));
  // A refused refine (no shards left on the server) counts nothing.
  ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, kShard, -Store().ItemCount(User().UserNo, kShard)); }));
  User().GetItem(kShard)._Cnt = 1'000;  // the client does not know yet
  const int64_t counted = User().RefineGameCount;
  int32_t refused = kNoResult;
  auto& piece = dynamic_cast<UItem_Equip&>(User().GetItem(kShieldLegend));
  Web().SEND_REQ_EQUIP_OPTION_CHANGE(piece, EEquipType::Shield, {}, [&](int32_t c) { refused = c; });
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI() || refused != kNoResult; }));
  if (game_->Ui().IS_MsgUI()) Tap("UIMng/MsgBox/Msg_OK/Frame/BtnOK");  // the refusal's message
  Settle();
  EXPECT_NE(refused, 0);
  EXPECT_EQ(User().RefineGameCount, counted);
  EXPECT_EQ(User().RefineSessionShard, 8 * 5);
}

TEST_F(TimeDealTriggers, StartingTheEighthNormalStageBeginsTheEquipmentCycle) {
  ClearUpTo(7);
  const auto start = [&](int stageNo) {
    int32_t code = kNoResult;
    Web().SEND_REQ_STAGE_START(User().UserNo, static_cast<int32_t>(EContentType::Stage_Normal), 1000 + stageNo, 5, {},
                               [&](int32_t c, const std::string&) { code = c; });
    EXPECT_TRUE(StepUntil([&] { return code != kNoResult; }));
    Settle();
    return code;
  };
  ASSERT_EQ(start(7), 0);
  EXPECT_EQ(User().GetEquipCycleAnchor(), 0) << "stage 7 begins nothing";
  ASSERT_EQ(start(8), 0);
  const TShopConditionData* target = User().GetEquipCycleTarget();
  ASSERT_NE(target, nullptr);
  const int64_t anchor = User().GetEquipCycleAnchor();
  EXPECT_NEAR(static_cast<double>(anchor), static_cast<double>(kT0), 1'000.0) << "stage 8 anchors the cycle on the server clock";
  ReadAll();
  EXPECT_EQ(User().GetEquipCycleAnchor(), anchor) << "the server keeps the anchor";
  // Stage 8 cleared and one cycle later (an hour on sale, two at rest): the lobby's deal check
  // puts the package on sale in the new window.
  ClearUpTo(8);
  clock_ += 3 * 3'600'000 + 60'000;
  ReadAll();
  LobbySideLinks().CheckTimeDeals();
  Settle();
  EXPECT_TRUE(User().IsTimeDealBtnActive(EContentType::EquipPackage));
  const UTimeDealInfo* deal = User().GetTimeDeal(target->m_ShopIdx);
  ASSERT_NE(deal, nullptr);
  EXPECT_EQ(deal->Stime, anchor + 3 * 3'600'000);
  EXPECT_EQ(deal->Etime, deal->Stime + 3'600'000);
  ReadAll();
  EXPECT_TRUE(User().IsTimeDealBtnActive(EContentType::EquipPackage)) << "the server keeps the window";
}

}  // namespace
