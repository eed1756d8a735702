// The time deals on the stand-in server: a window is kept only when the server's own tables and
// configuration give that deal such a window, it comes back with the player read after a restart,
// and a deal row is sold only inside its sale window, once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "server_fixture.h"

namespace {

using server_test::Reply;

// Reports windows through timedealtrigger, reads them back through playinfo and spends gems
// through shopbuy, so the window stored by one request decides the answer to a later one. Retcd is
// 0 for a well-formed request even when it is refused; Code then tells an acceptance (1) from the
// kinds of refusal. Times are Unix milliseconds, and the server's present is clock_, which starts
// at kT0 and is moved by hand.
constexpr int64_t kMinute = 60'000;
// 36,500 days in milliseconds. A window of this length parks a deal: the server keeps it, but the
// row is not for sale, as the waiting step of the sales test checks.
constexpr int64_t kWaiting = 3'153'600'000'000;
// Wednesday 2026-03-11 12:00 UTC.
constexpr int64_t kT0 = 1'773'230'400'000;
constexpr int64_t kGem = 4;
constexpr int64_t kShard = 2010;

class TimeDealRules : public server_test::ClockedServerFixture {
protected:
  TimeDealRules() : ClockedServerFixture(kT0) {}
  void SetUp() override {
    dir_ = server_test::FreshDir("timedeal");
    StartServer();
    ASSERT_EQ(GuestSignIn().Retcd(), 0);
  }
  Reply Trigger(int64_t shop, int64_t start, int64_t end, int64_t rest = 0) {
    return Send("user.php", "timedealtrigger",
                {User(), std::to_string(shop), std::to_string(start), std::to_string(end), std::to_string(rest)});
  }
  Reply BuyRow(int64_t idx) { return Send("payment.php", "shopbuy", {User(), std::to_string(idx), "2"}); }
  /// The time deals of the player read: [[row, start, end, rest], ...].
  std::vector<std::tuple<int64_t, int64_t, int64_t, int64_t>> PlayDeals() {
    const Reply r = Send("user.php", "playinfo", {User()});
    const MsgPackNode deals = r.Data().Item(12);
    EXPECT_EQ(deals.Item(0).AsInteger(), 0);
    EXPECT_EQ(deals.Item(1).AsInteger(), 0);
    std::vector<std::tuple<int64_t, int64_t, int64_t, int64_t>> out;
    // In the reply the rest flag is the second item of a list nested in the row's fourth place; it
    // is pulled out here to give a flat tuple that the tests can compare.
    for (const MsgPackNode& d : deals.Item(2).AsArray())
      out.emplace_back(d.Item(0).AsInteger(), d.Item(1).AsInteger(), d.Item(2).AsInteger(), d.Item(3).Item(1).AsInteger());
    return out;
  }
};

TEST_F(TimeDealRules, OnlyWindowsTheTablesGiveAreKept) {
  struct Case {
    const char* name;
    int64_t shop, start, end, rest;
    int64_t code;
  };
  // The cases run in order for one player, and an accepted window replaces the row's earlier one.
  // Row 803 is accepted with 180 minutes, then with the waiting length, and the refused cases
  // after that must leave the waiting window in place. Code 2 means the row is no time deal, 3
  // that the window does not fit.
  const Case cases[] = {
      {"a refine deal's sale window", 803, kT0, kT0 + 180 * kMinute, 0, 1},
      {"the same deal parked waiting", 803, kT0, kT0 + kWaiting, 0, 1},
      {"a forged ten-day window", 803, kT0, kT0 + 14'400 * kMinute, 0, 3},
      {"an unseen deal's long first window", 804, kT0, kT0 + 1'440 * kMinute, 0, 1},
      {"a rest of the configured minutes", 805, kT0, kT0 + 720 * kMinute, 1, 1},
      {"a rest as long as a sale", 805, kT0, kT0 + 240 * kMinute, 1, 3},
      {"a closed window", 806, kT0, kT0, 0, 1},
      {"an equipment window of the configured sale", 811, kT0 - 30 * kMinute, kT0 + 30 * kMinute, 0, 1},
      {"an equipment window of another length", 811, kT0, kT0 + 180 * kMinute, 0, 3},
      {"the cash package's window", 80101, kT0, kT0 + 180 * kMinute, 0, 1},
      {"the cash package's window stretched", 80101, kT0, kT0 + 999 * kMinute, 0, 3},
      {"a window ending before it starts", 803, kT0, kT0 - 1, 0, 3},
      {"a window starting tomorrow", 803, kT0 + 1'440 * kMinute, kT0 + 1'620 * kMinute, 0, 3},
      {"a rest flag of 2", 805, kT0, kT0 + 720 * kMinute, 2, 3},
      {"a shop row that is no time deal", 201, kT0, kT0 + 180 * kMinute, 0, 2},
      {"an unknown row", 9'999, kT0, kT0 + 180 * kMinute, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Reply r = Trigger(c.shop, c.start, c.end, c.rest);
    EXPECT_EQ(r.Retcd(), 0);
    EXPECT_EQ(r.Code(), c.code);
  }
  // The end and the rest flag are left out, so the request itself is malformed and fails by Retcd,
  // not by Code.
  const Reply missing = Send("user.php", "timedealtrigger", {User(), "803", std::to_string(kT0)});
  EXPECT_NE(missing.Retcd(), 0);
  // What was kept, the last window of each row, survives a restart.
  RestartServer();
  using D = std::tuple<int64_t, int64_t, int64_t, int64_t>;
  EXPECT_EQ(PlayDeals(), (std::vector<D>{{803, kT0, kT0 + kWaiting, 0},
                                         {804, kT0, kT0 + 1'440 * kMinute, 0},
                                         {805, kT0, kT0 + 720 * kMinute, 1},
                                         {806, kT0, kT0, 0},
                                         {811, kT0 - 30 * kMinute, kT0 + 30 * kMinute, 0},
                                         {80101, kT0, kT0 + 180 * kMinute, 0}}));
}

TEST_F(TimeDealRules, ADealSellsOnlyInsideItsSaleWindowAndOnce) {
  Give(kGem, 5'000);
  struct Step {
    const char* name;
    // An ASSERT_ needs a function returning void, and a failed one leaves only this lambda, so the
    // step's purchase still runs.
    std::function<void()> before;
    int64_t row;
    int64_t code;
  };
  // Each step builds on the windows, purchases and clock left by the steps before it, so their
  // order matters: row 803 goes from unopened to waiting to on sale to bought.
  const Step steps[] = {
      {"never opened", [] {}, 803, 3},
      {"waiting", [&] { ASSERT_EQ(Trigger(803, kT0, kT0 + kWaiting).Code(), 1); }, 803, 3},
      {"resting", [&] { ASSERT_EQ(Trigger(805, kT0, kT0 + 720 * kMinute, 1).Code(), 1); }, 805, 3},
      {"on sale", [&] { ASSERT_EQ(Trigger(803, kT0, kT0 + 180 * kMinute).Code(), 1); }, 803, 1},
      {"bought, the same request again", [] {}, 803, 2},
      {"past its window", [&] {
         ASSERT_EQ(Trigger(806, kT0, kT0 + 120 * kMinute).Code(), 1);
         // One minute past the end of the 120-minute window. The clock stays there for the
         // remaining steps, which is why the cash package's window starts at clock_ and not at
         // kT0.
         clock_ = kT0 + 121 * kMinute;
       }, 806, 3},
      {"a cash-package row outside the chain's window", [] {}, 80102, 3},
      {"a cash-package row inside it", [&] {
         ASSERT_EQ(Trigger(80101, clock_.load(), clock_.load() + 180 * kMinute).Code(), 1);
       }, 80102, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.before();
    // Counted after before() has run, so that the comparison below covers the purchase alone.
    const int64_t gems = Held(kGem);
    const int64_t shards = Held(kShard);
    const Reply r = BuyRow(s.row);
    EXPECT_EQ(r.Retcd(), 0);
    EXPECT_EQ(r.Code(), s.code);
    if (s.code == 1) {
      EXPECT_LT(Held(kGem), gems);
    } else {
      EXPECT_EQ(Held(kGem), gems);
      EXPECT_EQ(Held(kShard), shards);
    }
  }
}

}  // namespace
