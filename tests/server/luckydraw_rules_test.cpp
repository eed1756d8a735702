// Lucky draws on the stand-in server: seeded draws paid at the row's price and counted toward the
// ceiling in one write, the pick and the ceiling claim granted once from the server's state, the
// refusals, the winners board, the missions counted from the draws, and draws that follow the
// odds the odds box shows.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "server/game_rules.h"
#include "server/player_store.h"
#include "server/rules/equipment_rules_state.h"
#include "server_fixture.h"
#include "tables/gacha_odds.h"
#include "tables/shop_tables.h"
#include "tables/table_enums_content.h"
#include "tables/tool_data.h"

namespace {

using server_test::Reply;

// The shipped lucky draws: a grid with a choosable ceiling, an orb with a fixed ceiling that
// opens at level 3 after normal stage 1, a roulette without a ceiling, and an ended one.
constexpr int64_t kGrid = 6001, kOrb = 6002, kRoulette = 6003, kEnded = 6004;
constexpr int64_t kGridOne = 1301, kGridTen = 1302, kOrbOne = 1303, kOrbTen = 1304, kRouletteOne = 1305,
                  kRouletteTen = 1306;
constexpr int64_t kCoin = 7101;
constexpr int64_t kSkinA = 6001, kSkinB = 6002;
constexpr int64_t kGridCeil = 50;
// Status numbers of the answers.
constexpr int64_t kDone = 1, kNoEvent = 2, kLocked = 3, kInvalid = 4, kCeilWaits = 5, kPriceShort = 6, kNeedPick = 7,
                  kCeilNotMet = 8;

class LuckyDrawRules : public server_test::ServerFixture {
protected:
  void SetUp() override {
    dir_ = server_test::FreshDir("luckydraw");
    StartServer();
    ASSERT_EQ(GuestSignIn().Retcd(), 0);
    ASSERT_TRUE(Store().Write([&] { return bunker_server::SetDrawSeed(Store(), user_, 20261231); }));
  }
  bunker_server::PlayerStore& Store() { return server_->Rules().Store(); }
  int64_t Held(int64_t idx) { return Store().ItemCount(user_, idx); }
  void Give(int64_t idx, int64_t n) {
    ASSERT_TRUE(Store().Write([&] { return Store().AddItem(user_, idx, n); }));
  }
  Reply Draw(int64_t euid, int64_t row) {
    return Send("payment.php", "luckydraw", {User(), std::to_string(euid), std::to_string(row), "2"});
  }
  Reply Pick(int64_t euid, int64_t item) {
    return Send("user.php", "luckydrawpick", {User(), std::to_string(euid), std::to_string(item)});
  }
  Reply Ceil(int64_t euid) { return Send("user.php", "luckydrawceil", {User(), std::to_string(euid)}); }
  /// The user-event text of one event.
  std::string UserText(int64_t euid) {
    const Reply r = Send("user.php", "eventuserinfo", {User()});
    for (const MsgPackNode& e : r.Data().AsArray())
      if (e.Item(0).AsInteger() == euid) return e.Item(1).AsString();
    return "(none)";
  }
  /// The granted items of an answer, summed by index.
  static std::map<int64_t, int64_t> Granted(const Reply& r) {
    std::map<int64_t, int64_t> out;
    const MsgPackNode items = r.Root().FindObject("items");
    for (std::size_t i = 0; i < items.Length(); ++i) out[items.Item(i).Item(0).AsInteger()] += items.Item(i).Item(1).AsInteger();
    return out;
  }
  /// The life total of buys of a shop row.
  int64_t Buys(int64_t row) {
    int64_t out = 0;
    EXPECT_TRUE(Store().Read([&] {
      return Store().Statement("SELECT total_cnt FROM shop_buys WHERE user_no = ?1 AND shop_idx = ?2", {user_, row},
                               [&](const bunker_server::SqlStatement& st) { out = st.Int(0); });
    }));
    return out;
  }
  /// The prizes of an answer: one granted entry per draw.
  static int64_t DrawsOf(const Reply& r) { return static_cast<int64_t>(r.Root().FindObject("items").Length()); }
};

TEST_F(LuckyDrawRules, DrawChargesTheRowPriceAndGrantsWhatItDrew) {
  Give(kCoin, 100);
  const Reply one = Draw(kRoulette, kRouletteOne);
  ASSERT_EQ(one.Code(), kDone);
  // [status, ceiling count, ready]: a draw without a ceiling counts nothing toward one.
  EXPECT_EQ(one.Data().Item(1).AsInteger(), 0);
  EXPECT_EQ(one.Data().Item(2).AsString(), "false");
  EXPECT_EQ(DrawsOf(one), 1);
  EXPECT_EQ(Held(kCoin), 98 + Granted(one)[kCoin]);
  const Reply ten = Draw(kRoulette, kRouletteTen);
  ASSERT_EQ(ten.Code(), kDone);
  EXPECT_EQ(DrawsOf(ten), 10);
  EXPECT_EQ(Held(kCoin), 78 + Granted(one)[kCoin] + Granted(ten)[kCoin]);
  // Every prize is held as granted, and a restart keeps it.
  std::map<int64_t, int64_t> all = Granted(one);
  for (const auto& [idx, cnt] : Granted(ten)) all[idx] += cnt;
  RestartServer();
  for (const auto& [idx, cnt] : all) {
    if (idx != kCoin) {
      EXPECT_GE(Held(idx), cnt) << idx;
    }
  }
  EXPECT_EQ(Buys(kRouletteOne), 1);
  EXPECT_EQ(Buys(kRouletteTen), 1);
}

TEST_F(LuckyDrawRules, SameSeedDrawsTheSamePrizes) {
  Give(kCoin, 100);
  const Reply first = Draw(kRoulette, kRouletteTen);
  ASSERT_TRUE(Store().Write([&] { return bunker_server::SetDrawSeed(Store(), user_, 20261231); }));
  const Reply again = Draw(kRoulette, kRouletteTen);
  EXPECT_EQ(server_test::Dump(first.Root().FindObject("items")), server_test::Dump(again.Root().FindObject("items")));
}

TEST_F(LuckyDrawRules, ChoosableCeilingIsPickedReachedAndReceivedOnce) {
  Give(kCoin, 1000);
  // No draw before the ceiling reward is picked.
  EXPECT_EQ(Draw(kGrid, kGridOne).Code(), kNeedPick);
  EXPECT_EQ(Held(kCoin), 1000);
  EXPECT_EQ(Pick(kGrid, 99999).Code(), kInvalid);
  EXPECT_EQ(Pick(kGrid, kSkinA).Code(), kDone);
  EXPECT_EQ(Pick(kGrid, kSkinA).Code(), kInvalid);  // a replay changes nothing
  EXPECT_EQ(UserText(kGrid), "0|6001|0");
  for (int i = 0; i < 4; ++i) ASSERT_EQ(Draw(kGrid, kGridTen).Code(), kDone);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Draw(kGrid, kGridOne).Code(), kDone);
  // A ten-draw with five left to the ceiling draws five, counted as one buy of the ten-draw row
  // and paid at the single draw's price for each.
  const int64_t coins = Held(kCoin);
  const Reply last = Draw(kGrid, kGridTen);
  ASSERT_EQ(last.Code(), kDone);
  EXPECT_EQ(DrawsOf(last), 5);
  EXPECT_EQ(last.Data().Item(1).AsInteger(), kGridCeil);
  EXPECT_EQ(last.Data().Item(2).AsString(), "true");
  EXPECT_EQ(Held(kCoin), coins - 5 + Granted(last)[kCoin]);
  EXPECT_EQ(Buys(kGridTen), 5);
  // The ceiling waits: no draw and no change of pick until it is received.
  EXPECT_EQ(Draw(kGrid, kGridOne).Code(), kCeilWaits);
  EXPECT_EQ(Pick(kGrid, kSkinB).Code(), kCeilWaits);
  const int64_t skins = Held(kSkinA);
  const Reply got = Ceil(kGrid);
  ASSERT_EQ(got.Code(), kDone);
  EXPECT_EQ(Granted(got)[kSkinA], 10);
  EXPECT_EQ(Held(kSkinA), skins + 10);
  EXPECT_EQ(Ceil(kGrid).Code(), kCeilNotMet);
  EXPECT_EQ(Held(kSkinA), skins + 10);
  EXPECT_EQ(UserText(kGrid), "0|6001|0");
  EXPECT_EQ(Draw(kGrid, kGridOne).Code(), kDone);
  // The ceiling's reward stands on the winners board of the draw's kind.
  const Reply board = Send("user.php", "luckydrawrecord", {User(), "3"});
  ASSERT_EQ(board.Code(), kDone);
  bool found = false;
  for (const MsgPackNode& w : board.Data().Item(1).AsArray())
    found = found || (w.Item(4).AsInteger() == kSkinA && w.Item(5).AsInteger() == 10 && w.Item(2).AsInteger() == kGridCeil);
  EXPECT_TRUE(found) << server_test::Dump(board.Data());
}

TEST_F(LuckyDrawRules, RefusalsChargeAndGrantNothing) {
  struct Case {
    const char* what;
    int64_t euid, row;
    int64_t coins;
    int64_t status;
  };
  const Case cases[] = {
      {"unknown event", 9999, kRouletteOne, 100, kNoEvent},
      {"ended event", kEnded, kRouletteOne, 100, kNoEvent},
      {"another event's row", kRoulette, kGridOne, 100, kInvalid},
      {"not a draw row", kRoulette, 1501, 100, kInvalid},
      {"price not covered", kRoulette, kRouletteTen, 19, kPriceShort},
      {"below the opening level", kOrb, kOrbOne, 100, kLocked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Store().Write([&] { return Store().AddItem(user_, kCoin, c.coins - Store().ItemCount(user_, kCoin)); }));
    const Reply r = Draw(c.euid, c.row);
    EXPECT_EQ(r.Retcd(), 0);
    EXPECT_EQ(r.Code(), c.status);
    EXPECT_EQ(DrawsOf(r), 0);
    EXPECT_EQ(Held(kCoin), c.coins);
  }
  EXPECT_EQ(Buys(kRouletteTen), 0);
  EXPECT_EQ(Pick(kRoulette, kSkinA).Code(), kInvalid);  // a draw without a choosable ceiling
  EXPECT_EQ(Ceil(kRoulette).Code(), kCeilNotMet);
  EXPECT_EQ(Ceil(kEnded).Code(), kNoEvent);
}

TEST_F(LuckyDrawRules, OpensAtItsLevelAndStage) {
  Give(kCoin, 100);
  EXPECT_EQ(Draw(kOrb, kOrbOne).Code(), kLocked);
  ASSERT_TRUE(Store().Write([&] { return Store().Statement("UPDATE users SET lv = 3 WHERE user_no = ?1", {user_}); }));
  EXPECT_EQ(Draw(kOrb, kOrbOne).Code(), kLocked);  // normal stage 1 not cleared
  bunker_server::StageClear clear;
  clear.content = static_cast<int64_t>(EContentType::Stage_Normal);
  clear.idx = 1001;
  clear.star = 3;
  ASSERT_TRUE(Store().Write([&] { return Store().RecordClear(clear, user_); }));
  EXPECT_EQ(Draw(kOrb, kOrbOne).Code(), kDone);
}

TEST_F(LuckyDrawRules, DrawsCountTheEventsMissions) {
  Give(kCoin, 100);
  ASSERT_EQ(Send("user.php", "eventinfo", {User()}).Retcd(), 0);
  ASSERT_EQ(Draw(kRoulette, kRouletteTen).Code(), kDone);
  ASSERT_EQ(Draw(kRoulette, kRouletteOne).Code(), kDone);
  const Reply r = Send("user.php", "missions", {User()});
  std::map<int64_t, int64_t> counts;
  for (const MsgPackNode& m : r.Data().AsArray())
    if (m.Item(6).AsInteger() == kRoulette) counts[m.Item(0).AsInteger()] = m.Item(1).AsInteger();
  // The draw-count gauge of the roulette (kind 1) and its day mission of five draws.
  EXPECT_EQ(counts[701], 10);  // capped at its target
  EXPECT_EQ(counts[702], 11);
  EXPECT_EQ(counts[703], 11);
  EXPECT_EQ(counts[732], 10);  // counted whole, then full
  // Another draw's missions are not counted.
  for (const MsgPackNode& m : r.Data().AsArray()) {
    if (m.Item(6).AsInteger() == kGrid && m.Item(0).AsInteger() == 704) {
      EXPECT_EQ(m.Item(1).AsInteger(), 0);
    }
  }
}

TEST_F(LuckyDrawRules, PrizesComeAsOftenAsTheOddsBoxSays) {
  // The orb's group draws from two sub-tables of unequal weight (80 and 20).
  ASSERT_TRUE(Store().Write([&] { return Store().Statement("UPDATE users SET lv = 3 WHERE user_no = ?1", {user_}); }));
  bunker_server::StageClear clear;
  clear.content = static_cast<int64_t>(EContentType::Stage_Normal);
  clear.idx = 1001;
  clear.star = 3;
  ASSERT_TRUE(Store().Write([&] { return Store().RecordClear(clear, user_); }));
  Give(kCoin, 100000);
  const ToolData& td = *server_->Rules().Tables();
  const TGachaGroupData* group = td.Get_TGachaGroup(502);
  ASSERT_NE(group, nullptr);
  std::map<std::pair<int64_t, int64_t>, double> expected;
  for (const GachaShare& s : GachaPrizeShares(td, *group)) expected[{s.reward.Idx, s.reward.Cnt}] += s.share;
  std::map<std::pair<int64_t, int64_t>, int64_t> seen;
  int64_t draws = 0;
  for (int i = 0; i < 300; ++i) {
    const Reply r = Draw(kOrb, kOrbTen);
    if (r.Code() == kCeilWaits) {
      ASSERT_EQ(Ceil(kOrb).Code(), kDone);
      continue;
    }
    ASSERT_EQ(r.Code(), kDone);
    const MsgPackNode items = r.Root().FindObject("items");
    for (std::size_t k = 0; k < items.Length(); ++k, ++draws)
      ++seen[{items.Item(k).Item(0).AsInteger(), items.Item(k).Item(1).AsInteger()}];
  }
  ASSERT_GT(draws, 2000);
  for (const auto& [prize, share] : expected) {
    const double sigma = std::sqrt(share * (1 - share) / static_cast<double>(draws));
    EXPECT_NEAR(static_cast<double>(seen[prize]) / static_cast<double>(draws), share, 4 * sigma + 1e-9)
        << prize.first << " x" << prize.second;
  }
}

}  // namespace
