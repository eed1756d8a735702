// Buying in the shop, on the player's side: the price of a count of buys, the booking of a
// confirmed buy, the checks of a buy before anything is sent (missing row, store row, limit, wait,
// price, a second tap), the rewarded advert's answers and the draw buy.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/user/records/user_fixture.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kMin = 60'000;
constexpr int64_t kT0 = 1'773'230'400'000;  // Wednesday 2026-03-11 12:00 UTC
constexpr int kGem = static_cast<int>(EItemIdx::Cash);
constexpr int kKey = static_cast<int>(EItemIdx::GachaKey_Normal);

// Row builds a table row on the heap, enters it in the index map and the list, then hands
// ownership to m_Store. The returned reference stays valid after the move, so a test can go on
// setting the price step, event key or reset rule.
struct BuyTables : user_test::Tables {
  TShopInfoData& Row(int idx, EShopGroupType group, EPriceType type, int cnt, int limit = 0) {
    auto rec = std::make_unique<TShopInfoData>();
    rec->m_Idx = idx;
    rec->m_Group = group;
    // The draw test finds this 7 again as the first value of its Gacha_Box mission event.
    rec->m_GroupValue = 7;
    rec->m_Price.Type = type;
    // Only item prices name an item, and by default it is the gem. A row paid with something else,
    // such as the key row, overwrites Value afterwards.
    rec->m_Price.Value = type == EPriceType::Item ? kGem : 0;
    rec->m_Price.Cnt = cnt;
    rec->Limit = limit;
    auto& ref = *rec;
    td.ShopInfo.DIC_Idx[idx] = rec.get();
    td.ShopInfo.AllList.push_back(rec.get());
    td.ShopInfo.m_Store.push_back(std::move(rec));
    return ref;
  }
};

/// A player whose requests, adverts and boxes are recorded; the advert answers what `ads` holds.
struct Buyer {
  // The clock hook reads this field on each call, so changing it moves the server time for the
  // player.
  int64_t now = kT0;
  std::vector<int> notices, results, loading;
  std::vector<std::string> events;
  // Kind, two values and the count, in the order the CheckMission hook receives them.
  std::vector<std::tuple<EMissionType, int64_t, int64_t, int64_t>> missions;
  struct Sent {
    int32_t idx;
    bool confirm;
    int32_t pick;
  };
  std::vector<Sent> sent;
  std::vector<std::vector<std::pair<int32_t, int32_t>>> multi;
  // Callback of the last single buy sent, kept until Answer plays the server's part.
  std::function<void(int)> pendingBuy;
  std::vector<int> ads;
  int cashShop = 0;
  // Declared last, so it is built after the fields its hooks write to and destroyed before them.
  UserInfo user;
  // The hooks capture this, so a Buyer must stay where it was built; a copied or moved one would
  // still record into the old object.
  explicit Buyer(const ToolData* td) : user(td) {
    UserInfoHooks h;
    h.ServerTimeMs = [this] { return now; };
    h.ServerResetTimeMs = [] { return int64_t{0}; };
    h.MsgNotice = [this](int text) { notices.push_back(text); };
    h.OpenCashShop = [this] { ++cashShop; };
    h.Loading = [this](bool on) { loading.push_back(on ? 1 : 0); };
    h.SendAttributionEvent = [this](std::string_view name) { events.emplace_back(name); };
    h.CheckMission = [this](EMissionType t, int64_t v, int64_t v2, int64_t n) { missions.emplace_back(t, v, v2, n); };
    // Records the request and leaves it unanswered, which lets a test tap again while the first
    // buy is still out.
    h.SendShopBuy = [this](int32_t idx, bool confirm, int32_t pick, std::function<void(int)> cb) {
      sent.push_back({idx, confirm, pick});
      pendingBuy = std::move(cb);
    };
    // Unlike the single buy, this one answers within the call, with code 0 and no rewards.
    h.SendShopMultiBuy = [this](const std::vector<std::pair<int32_t, int32_t>>& list,
                                std::function<void(int, const std::vector<RewardInfo>&)> cb) {
      multi.push_back(list);
      cb(0, {});
    };
    // Plays the scripted codes one after another inside the call, so a script of two codes shows
    // what a late second answer does.
    h.ShowRewardAd = [this](std::function<void(int)> answer) {
      for (int code : ads) answer(code);
    };
    user.SetHooks(h);
  }
  std::function<void(int)> Record() {
    return [this](int r) { results.push_back(r); };
  }
  /// The answer of the request out: what the server link does on success.
  void Answer(int code) {
    // The mark is cleared before the callback runs, since a buy is refused while it is set.
    user.ShopBuySending = false;
    // Needs a request in sent, because back() on an empty list is undefined. The booking takes the
    // price and raises the count before the caller hears the result.
    if (code == 0) user.Buy(user.GetBuyInfo(sent.back().idx), true, 1);
    if (pendingBuy) pendingBuy(code);
  }
};

TEST(ShopBuying, ThePriceOfACountGrowsByItsStepAndABuyIsBookedInOrder) {
  BuyTables t;
  TShopInfoData& row = t.Row(500, EShopGroupType::Coin, EPriceType::Item, 10);
  row.m_Price.UP = 5;
  row.m_EventKey = "buy_coin";
  TShopInfoData& day = t.Row(501, EShopGroupType::DayLimit, EPriceType::Item, 10, 3);
  day.LimitInitInfo = {ETimeInitType::ServerResetTime, 1440};
  t.Row(static_cast<int>(EShopIdx::Energy_Cash), EShopGroupType::None, EPriceType::Item, 50);
  Buyer b(&t.td);
  b.user.AddItem(kGem, 1'000);

  ShopBuyInfo& coin = b.user.GetBuyInfo(500);
  coin.Cnt = 2;
  // Takes 20 + 25 + 30 = 75 gems but leaves Cnt at 2, so the Buy that follows is priced from the
  // same count: 10 + 5*2 = 20.
  b.user.Calc_Price(coin, row.m_Price, 3);  // 10+5*2, 10+5*3, 10+5*4
  EXPECT_EQ(b.user.Cash(), 1'000 - 75);
  b.user.Buy(coin, true, 1);
  EXPECT_EQ(b.user.Cash(), 1'000 - 75 - 20);
  EXPECT_EQ(coin.Cnt, 3);
  // Cnt was set to 2 by hand and TotalCnt was not, hence 3 against 1 after one booked buy.
  EXPECT_EQ(coin.TotalCnt, 1);
  EXPECT_EQ(coin.BTime, kT0);
  EXPECT_EQ(b.missions, (decltype(b.missions){{EMissionType::StoreBuy, static_cast<int64_t>(EShopGroupType::Coin), 500, 1}}));
  EXPECT_EQ(b.events, std::vector<std::string>{"buy_coin"});

  // A passed limit period counts 0, so the next buy starts the new period at 1.
  ShopBuyInfo& daily = b.user.GetBuyInfo(501);
  daily.Cnt = 3;
  // 13 hours before 12:00 is 23:00 of the previous day, so a daily reset lies between that buy and
  // now. The stored 3 is stale, and the next buy writes 1 instead of 4.
  daily.BTime = kT0 - 13 * 60 * kMin;  // the day before
  EXPECT_EQ(daily.GetBuyCnt(b.user), 0);
  b.user.Buy(daily, false, 1);
  EXPECT_EQ(daily.Cnt, 1);

  // The gem-energy row counts the buys left down.
  ShopBuyInfo& energy = b.user.GetBuyInfo(static_cast<int32_t>(EShopIdx::Energy_Cash));
  energy.Cnt = 5;
  b.user.Buy(energy, true, 1);
  EXPECT_EQ(energy.Cnt, 4);
}

TEST(ShopBuying, ABuyIsCheckedBeforeAnythingIsSent) {
  BuyTables t;
  t.Row(201, EShopGroupType::Coin, EPriceType::Item, 30);
  t.Row(101, EShopGroupType::Cash, EPriceType::IAP, 1200);
  TShopInfoData& limited = t.Row(502, EShopGroupType::WeekLimit, EPriceType::Item, 150, 2);
  limited.LimitInitInfo = {ETimeInitType::DayOfWeek, 1};
  // The price count is 0, so a refusal of this row can only come from the wait, not from missing
  // gems.
  TShopInfoData& waiting = t.Row(42, EShopGroupType::None, EPriceType::Item, 0);
  waiting.ReBuyInitInfo = {ETimeInitType::BuyTime, 30};
  struct Case {
    const char* name;
    int32_t idx;
    int64_t gems;
    bool pid;                 ///< the store names a product for the gem row
    std::vector<int> notices;
    int cashShop;
    // Codes the callback receives during the call. Empty means it was not called, as for a missing
    // row, a reached limit, a wait, or a request still out.
    std::vector<int> results;
    bool sent;
  };
  const Case cases[] = {
      {"a row the tables lack", 999, 100, true, {UserInfo::MSG_SHOP_NO_ROW}, 0, {}, false},
      {"a store row: bought through the store only, failing at once", 101, 100, true, {}, 0, {UserInfo::ERROR_SHOP_ETC}, false},
      {"a row at its limit", 502, 1'000, true, {}, 0, {}, false},
      {"a row still waiting to be bought again", 42, 1'000, true, {}, 0, {}, false},
      {"too few gems with a gem row on sale: the gem shop", 201, 29, true, {}, 1, {UserInfo::ERROR_SHOP_PRICE}, false},
      {"too few gems and no gem row on sale: notice 50", 201, 29, false, {UserInfo::MSG_CASH_SHORT}, 0, {UserInfo::ERROR_SHOP_PRICE}, false},
      {"a gem good with gems enough", 201, 30, true, {}, 0, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Buyer b(&t.td);
    // Product data for store row 101 is what separates the two cases with 29 gems: with it the gem
    // shop opens, without it the player gets a notice. The price is 30, so 29 and 30 test both
    // sides of the limit.
    if (c.pid) {
      MsgPackDocument doc;
      auto bytes = MsgPackWriter::FromDescription(R"([["bunker.shop.101", 0, 101]])");
      ASSERT_TRUE(bytes && doc.DecodeFromBytes(std::span<const std::uint8_t>(*bytes)));
      ASSERT_TRUE(b.user.READ_RES_PIDINFO_DATA(doc.Root()));
    }
    b.user.AddItem(kGem, c.gems);
    // Two buys an hour ago fill the limit of 2 within the same week. This record and the next are
    // set in every case but matter only to the cases that buy 502 or 42.
    b.user.GetBuyInfo(502) = {502, 2, kT0 - 60 * kMin, 2};
    b.user.GetBuyInfo(42) = {42, 1, kT0 - 10 * kMin, 1};
    b.user.BuyItem(c.idx, b.Record());
    EXPECT_EQ(b.notices, c.notices);
    EXPECT_EQ(b.cashShop, c.cashShop);
    EXPECT_EQ(b.results, c.results);
    ASSERT_EQ(b.sent.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_EQ(b.sent[0].idx, c.idx);
      EXPECT_TRUE(b.sent[0].confirm);
      EXPECT_EQ(b.sent[0].pick, 0);
    }
    EXPECT_EQ(b.user.Cash(), c.gems) << "nothing is paid before the answer";
  }
}

TEST(ShopBuying, TwoTapsOnOneBuySendOneRequestAndTheAnswerPaysOnce) {
  BuyTables t;
  t.Row(201, EShopGroupType::Coin, EPriceType::Item, 30);
  Buyer b(&t.td);
  b.user.AddItem(kGem, 100);
  b.user.BuyItem(201, b.Record());
  // The second tap is dropped without calling its callback, which is why one answer later leaves a
  // single 0 in the results.
  b.user.BuyItem(201, b.Record());
  ASSERT_EQ(b.sent.size(), 1u);
  b.Answer(0);
  EXPECT_EQ(b.results, std::vector<int>{0});
  EXPECT_EQ(b.user.Cash(), 70);
  EXPECT_EQ(b.user.GetBuyInfo(201).Cnt, 1);
  b.user.BuyItem(201, b.Record());
  EXPECT_EQ(b.sent.size(), 2u) << "the next buy goes once the answer is in";
}

TEST(ShopBuying, TheAdvertsAnswersDecideAnAdvertBuy) {
  BuyTables t;
  t.Row(51, EShopGroupType::None, EPriceType::ADs, 0, 10);
  struct Case {
    const char* name;
    std::vector<int> answers;
    bool sent;
    std::vector<int> notices;
    std::vector<int> results;
  };
  // Success and advert removal send the request, and a close that follows success changes nothing.
  // Results stay empty in those cases because the request is still unanswered. Of the failures,
  // only the three failed-to-show, load or start codes give a notice.
  const Case cases[] = {
      {"watched", {UserInfo::AD_SUCCESS}, true, {}, {}},
      {"the player owns the advert removal", {UserInfo::AD_REMOVE_USER}, true, {}, {}},
      {"watched, then closed", {UserInfo::AD_SUCCESS, UserInfo::AD_HIDDEN}, true, {}, {}},
      {"closed before its end (skipped)", {UserInfo::AD_HIDDEN}, false, {}, {UserInfo::ERROR_SHOP_AD}},
      {"failed to show", {UserInfo::AD_FAIL_SHOW}, false, {UserInfo::MSG_AD_FAIL}, {UserInfo::ERROR_SHOP_AD}},
      {"failed to load", {UserInfo::AD_FAIL_LOAD}, false, {UserInfo::MSG_AD_FAIL}, {UserInfo::ERROR_SHOP_AD}},
      {"the kit failed to start", {UserInfo::AD_FAIL_INIT}, false, {UserInfo::MSG_AD_FAIL}, {UserInfo::ERROR_SHOP_AD}},
      {"already showing", {3}, false, {}, {UserInfo::ERROR_SHOP_AD}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Buyer b(&t.td);
    b.ads = c.answers;
    b.user.BuyItem(51, b.Record());
    EXPECT_EQ(b.sent.size(), c.sent ? 1u : 0u);
    EXPECT_EQ(b.notices, c.notices);
    EXPECT_EQ(b.results, c.results);
    EXPECT_EQ(b.loading, (std::vector<int>{1, 0})) << "the loading mark is shown, then hidden once";
    if (c.sent) {
      b.Answer(0);
      EXPECT_EQ(b.results, std::vector<int>{0});
      EXPECT_EQ(b.user.GetBuyInfo(51).Cnt, 1);
      ASSERT_FALSE(b.missions.empty());
      // Looks at the last event only, so other mission events booked before it do not matter.
      EXPECT_EQ(std::get<0>(b.missions.back()), EMissionType::Ads);
    }
  }
}

TEST(ShopBuying, ADrawBuyChecksEveryEntrysPriceThenSendsTheListInOrder) {
  BuyTables t;
  TShopInfoData& keyRow = t.Row(301, EShopGroupType::Gacha, EPriceType::Item, 1);
  keyRow.m_Price.Value = kKey;
  TShopInfoData& gemRow = t.Row(302, EShopGroupType::Gacha, EPriceType::Item, 280);
  {
    Buyer b(&t.td);
    // Ten draws at 280 cost 2'800, so the player is one gem short and the whole list is refused.
    b.user.AddItem(kGem, 2'799);
    std::vector<int> codes;
    b.user.BuyItem_Gacha({{&gemRow, 10}}, [&](int code, const std::vector<RewardInfo>&) { codes.push_back(code); });
    EXPECT_EQ(codes, std::vector<int>{UserInfo::ERROR_RES_CNT});
    EXPECT_TRUE(b.multi.empty());
    // Adds both ways of telling the player, so either the gem shop or one notice passes, but not
    // both.
    EXPECT_EQ(b.cashShop + static_cast<int>(b.notices.size()), 1) << "the price check says why";
  }
  {
    Buyer b(&t.td);
    // Three keys for three draws at one key each: an exact match is enough.
    b.user.AddItem(kKey, 3);
    std::vector<int> codes;
    b.user.BuyItem_Gacha({{&keyRow, 3}}, [&](int code, const std::vector<RewardInfo>&) { codes.push_back(code); });
    EXPECT_EQ(codes, std::vector<int>{0});
    ASSERT_EQ(b.multi.size(), 1u);
    EXPECT_EQ(b.multi[0], (std::vector<std::pair<int32_t, int32_t>>{{301, 3}}));
    // One event covers the entry, with the draw count 3 as its amount, rather than one event per
    // draw.
    EXPECT_EQ(b.missions, (decltype(b.missions){{EMissionType::Gacha_Box, 7, 0, 3}}));
  }
}

}  // namespace
