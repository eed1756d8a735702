// The lucky draw's requests of the real server link against the stand-in server: a draw is booked
// and credited from the answer only, a second press while one is on its way draws nothing, the
// ceiling is picked, reached, refused while it waits and received once, the winners are read, and
// after every refusal (an event ended while on screen among them) the player holds what the
// server holds.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <sstream>

#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "server/player_store.h"
#include "server/rules/equipment_rules_state.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "user/records/event_luckydraw.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kGrid = 6001, kRoulette = 6003;
constexpr int32_t kGridOne = 1301, kGridTen = 1302, kRouletteOne = 1305, kRouletteTen = 1306;
constexpr int32_t kCoin = 7101, kTicket = 7102, kSkinA = 6001, kSkinB = 6002;
constexpr int32_t kNoResult = -12345;
constexpr int64_t kInTheRun = 1'780'000'000'000, kRunEnds = 1'830'297'600'000;  // the draws' run, ms
constexpr const char* kBoxOK = "UIMng/MsgBox/Msg_OK/Frame/BtnOK";

class LuckyDrawRequests : public bunker_test::ServerGameTest {
protected:
  /// The server's clock: a day inside the shipped draws' run, moved by tests.
  void AdjustServer(bunker_server::ServerOptions& o) override { o.clock = [this] { return clock_.load(); }; }
  void SetUp() override {
    ServerGameTest::SetUp();
    if (HasFatalFailure()) return;
    FirstStartToTheLobby();
    ASSERT_TRUE(Store().Write([&] { return bunker_server::SetDrawSeed(Store(), User().UserNo, 7); }));
  }
  Event_LuckyDraw& Draw(int64_t euid) {
    auto* e = dynamic_cast<Event_LuckyDraw*>(User().GetEvent(euid));
    EXPECT_NE(e, nullptr) << euid;
    return *e;
  }
  void ServerGive(int64_t idx, int64_t cnt) {
    ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, idx, cnt); }));
  }
  /// The draw's items and its buy records, as the server holds them and as the client does.
  std::string ServerState() {
    std::ostringstream out;
    EXPECT_TRUE(Store().Read([&] {
      for (int32_t idx : Watched()) out << idx << ":" << Store().ItemCount(User().UserNo, idx) << " ";
      return Store().Statement("SELECT shop_idx, total_cnt FROM shop_buys WHERE user_no = ?1 AND shop_idx BETWEEN 1301 AND 1306 ORDER BY shop_idx",
                               {User().UserNo}, [&](const bunker_server::SqlStatement& st) {
                                 out << "#" << st.Int(0) << "=" << st.Int(1) << " ";
                               });
    }));
    return out.str();
  }
  std::string ClientState() {
    std::ostringstream out;
    for (int32_t idx : Watched()) out << idx << ":" << User().GetItemCnt(idx) << " ";
    for (int32_t row = 1301; row <= 1306; ++row)
      if (User().GetBuyInfo(row).TotalCnt > 0) out << "#" << row << "=" << User().GetBuyInfo(row).TotalCnt << " ";
    return out.str();
  }
  static std::vector<int32_t> Watched() { return {kCoin, kTicket, 2, 3, 4, 7, 8, 7110, 6001, 6002, 6003, 6004, 10001}; }
  /// Closes the message box an answer opened.
  void CloseBox() {
    ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
    Tap(kBoxOK);
    ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_MsgUI(); }));
    Settle();
  }
  struct DrawResult {
    int calls = 0;
    int32_t code = kNoResult;
    std::size_t prizes = 0;
  };
  void SendDraw(int64_t euid, int32_t row, DrawResult& out) {
    Web().SEND_REQ_LUCKYDRAW(Draw(euid), row, [&out](int32_t c, const std::vector<RewardInfo>& r) {
      ++out.calls;
      out.code = c;
      out.prizes = r.size();
    });
  }
  std::atomic<int64_t> clock_{kInTheRun};
  int32_t SendAndWait(const std::function<void(std::function<void(int32_t)>)>& send, bool box = false) {
    int32_t done = kNoResult;
    send([&](int32_t c) { done = c; });
    if (box) CloseBox();
    EXPECT_TRUE(StepUntil([&] { return done != kNoResult; }));
    return done;
  }
};

TEST_F(LuckyDrawRequests, ADrawIsBookedFromTheAnswerAndASecondPressDrawsNothing) {
  ServerGive(kCoin, 100);
  ReadAll();
  DrawResult first, second;
  SendDraw(kRoulette, kRouletteTen, first);
  SendDraw(kRoulette, kRouletteTen, second);
  EXPECT_EQ(User().GetItemCnt(kCoin), 100) << "nothing changes before the answer";
  ASSERT_TRUE(StepUntil([&] { return first.calls > 0; }));
  Settle();
  EXPECT_EQ(first.code, 0);
  EXPECT_EQ(first.prizes, 10u);
  EXPECT_EQ(second.calls, 0);
  EXPECT_EQ(User().GetBuyInfo(kRouletteTen).TotalCnt, 1);
  EXPECT_EQ(ClientState(), ServerState());
  // Once answered, the next press draws again.
  DrawResult third;
  SendDraw(kRoulette, kRouletteOne, third);
  ASSERT_TRUE(StepUntil([&] { return third.calls > 0; }));
  EXPECT_EQ(third.code, 0);
  EXPECT_EQ(ClientState(), ServerState());
}

TEST_F(LuckyDrawRequests, TheCeilingIsPickedReachedAndReceivedOnce) {
  ServerGive(kCoin, 1000);
  ReadAll();
  Event_LuckyDraw& grid = Draw(kGrid);
  EXPECT_TRUE(grid.IsNeedCeilPick());
  EXPECT_EQ(SendAndWait([&](auto cb) { Web().SEND_REQ_LUCKYDRAW_PICK(grid, kSkinA, cb); }), 0);
  EXPECT_EQ(grid.CeilPickIdx, kSkinA);
  for (int i = 0; i < 4; ++i) {
    DrawResult r;
    SendDraw(kGrid, kGridTen, r);
    ASSERT_TRUE(StepUntil([&] { return r.calls > 0; }));
    ASSERT_EQ(r.code, 0);
  }
  EXPECT_EQ(grid.CeilCnt, 40);
  EXPECT_EQ(grid.GetCeilRemain(), 10);
  for (int i = 0; i < 5; ++i) {
    DrawResult r;
    SendDraw(kGrid, kGridOne, r);
    ASSERT_TRUE(StepUntil([&] { return r.calls > 0; }));
  }
  // Five short of the ceiling a ten-draw draws five: one buy, the single price for each.
  DrawResult cut;
  SendDraw(kGrid, kGridTen, cut);
  ASSERT_TRUE(StepUntil([&] { return cut.calls > 0; }));
  Settle();
  EXPECT_EQ(cut.code, 0);
  EXPECT_EQ(cut.prizes, 5u);
  EXPECT_TRUE(grid.IsCeilReady);
  EXPECT_EQ(ClientState(), ServerState());
  // While the ceiling waits a draw is refused quietly.
  DrawResult waits;
  SendDraw(kGrid, kGridOne, waits);
  ASSERT_TRUE(StepUntil([&] { return waits.calls > 0; }));
  EXPECT_EQ(waits.code, luckydraw_code::kCeilWaiting);
  EXPECT_FALSE(game_->Ui().IS_MsgUI());
  const int64_t skins = User().GetItemCnt(kSkinA);
  EXPECT_EQ(SendAndWait([&](auto cb) { Web().SEND_REQ_LUCKYDRAW_CEIL(grid, cb); }), 0);
  EXPECT_EQ(User().GetItemCnt(kSkinA), skins + 10);
  EXPECT_EQ(grid.CeilCnt, 0);
  EXPECT_FALSE(grid.IsCeilReady);
  EXPECT_EQ(grid.GetCeilRemain(), grid.GetCeilMax());
  // A second claim is refused with its message and grants nothing.
  EXPECT_EQ(SendAndWait([&](auto cb) { Web().SEND_REQ_LUCKYDRAW_CEIL(grid, cb); }, true), luckydraw_code::kCeilNotMet);
  EXPECT_EQ(ClientState(), ServerState());
  // The ceiling's reward is on the winners board of the draw's kind.
  EXPECT_EQ(SendAndWait([&](auto cb) { Web().SEND_REQ_LUCKYDRAW_RECORD(grid, cb); }), 0);
  ASSERT_FALSE(grid.Records.empty());
  EXPECT_EQ(grid.Records.front().Reward.Idx, kSkinA);
  EXPECT_EQ(grid.Records.front().NickName, User().Name);
}

TEST_F(LuckyDrawRequests, RefusalsLeaveThePlayerAsTheServerHoldsIt) {
  ServerGive(kCoin, 5);
  ReadAll();
  struct Case {
    const char* what;
    int64_t euid;
    int32_t row;
    int32_t code;
    bool box;  ///< refused with a message
  };
  const Case cases[] = {
      {"a price not covered", kRoulette, kRouletteTen, luckydraw_code::kPriceShort, false},
      {"another event's row", kRoulette, kGridOne, luckydraw_code::kInvalid, true},
      {"a pick owed", kGrid, kGridOne, luckydraw_code::kNeedPick, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawResult r;
    SendDraw(c.euid, c.row, r);
    if (c.box) CloseBox();
    ASSERT_TRUE(StepUntil([&] { return r.calls > 0; }));
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.prizes, 0u);
    EXPECT_EQ(ClientState(), ServerState());
  }
  Event_LuckyDraw& grid = Draw(kGrid);
  EXPECT_EQ(SendAndWait([&](auto cb) { Web().SEND_REQ_LUCKYDRAW_PICK(grid, 99999, cb); }, true), luckydraw_code::kInvalid);
  EXPECT_EQ(grid.CeilPickIdx, 0);
  EXPECT_EQ(SendAndWait([&](auto cb) { Web().SEND_REQ_LUCKYDRAW_PICK(grid, kSkinB, cb); }), 0);
  EXPECT_EQ(grid.CeilPickIdx, kSkinB);
  EXPECT_EQ(ClientState(), ServerState());
}

TEST_F(LuckyDrawRequests, ADrawAfterTheEventEndedIsRefusedQuietlyAndChargesNothing) {
  ServerGive(kCoin, 100);
  ReadAll();
  // The draw ends while the player still has it on screen.
  clock_ = kRunEnds + 60'000;
  DrawResult r;
  SendDraw(kRoulette, kRouletteOne, r);
  ASSERT_TRUE(StepUntil([&] { return r.calls > 0; }));
  EXPECT_EQ(r.code, luckydraw_code::kNotRunning) << "quiet: the board shows the end notice";
  EXPECT_FALSE(game_->Ui().IS_MsgUI());
  EXPECT_EQ(r.prizes, 0u);
  EXPECT_EQ(User().GetItemCnt(kCoin), 100);
  EXPECT_EQ(ClientState(), ServerState());
}

}  // namespace
