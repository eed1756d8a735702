// The time deals as the client schedules them: the conditions, the tracks (sale, waiting, a
// start in flight, the reopen roll and its rest, the first look, the end, a buy with its reset),
// the equipment cycle, the cash package and the marks kept on the device. Every decision is read
// from the requests the player sends; an answer is applied only when the test hands it back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/settings.h"
#include "tests/user/records/stage_fixture.h"
#include "tests/user/records/user_fixture.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kMin = 60'000;
constexpr int64_t kHour = 60 * kMin;
constexpr int64_t kDay = 24 * kHour;
constexpr int64_t kT0 = 1'700'006'400'000;  // a midnight, UTC
constexpr int kEpicShield = 10003;

struct Sent {
  int32_t shop;
  int64_t start, end;
  std::vector<int32_t> values;
  std::function<void(int)> cb;
  bool answered = false;
};

struct DealTables : user_test::Tables {
  TShopInfoData& Shop(int idx, int order, int next = 0) {
    auto rec = std::make_unique<TShopInfoData>();
    rec->m_Idx = idx;
    rec->m_NextIdx = next;
    rec->m_SortingOrder = order;
    rec->Limit = 1;
    auto& ref = *rec;
    td.ShopInfo.DIC_Idx[idx] = rec.get();
    td.ShopInfo.AllList.push_back(rec.get());
    td.ShopInfo.m_Store.push_back(std::move(rec));
    return ref;
  }
  TShopConditionData& Cond(int idx, int order, EShopCondGroup group, EShopCondTrack track, EShopCondType type, int value,
                           int sellMin = 180) {
    Shop(idx, order);
    auto rec = std::make_unique<TShopConditionData>();
    rec->m_ShopIdx = idx;
    rec->m_Group = group;
    rec->m_Track = track;
    rec->m_Cond1Type = type;
    rec->m_Cond1Value = value;
    rec->m_SellMin = sellMin;
    auto& ref = *rec;
    td.ShopCondition.DIC_Idx[idx] = rec.get();
    td.ShopCondition.DIC_Group[group].push_back(rec.get());
    td.ShopCondition.AllList.push_back(rec.get());
    td.ShopCondition.AddCondType(type, rec.get());
    td.ShopCondition.m_Store.push_back(std::move(rec));
    return ref;
  }
  DealTables() {
    auto rec = std::make_unique<TItemInfoData>();
    rec->Idx = kEpicShield;
    rec->Type = EItemType::Equip;
    rec->Grade = EGrade::Epic;
    td.ItemInfo.DIC_Idx[kEpicShield] = rec.get();
    td.ItemInfo.AllList.push_back(rec.get());
    td.ItemInfo.m_Store.push_back(std::move(rec));
  }
};

/// A player whose clock, configuration, rolls and device settings the test holds; its time-deal
/// requests wait in `sent` until the test answers them.
struct DealPlayer {
  int64_t now = kT0;
  std::vector<int> rolls;
  std::map<std::string, int, std::less<>> config{{"LIMITPKG_ENABLE", 1},          {"EQUIPPKG_ENABLE", 1},
                                                 {"GEMPKG_ENABLE", 1},            {"GEMPKG_SELL_MIN", 180},
                                                 {"GEMPKG_PROB", 30},             {"EQUIPPKG_SELL_MIN", 60},
                                                 {"EQUIPPKG_REST_MIN", 120},      {"REFINEPKG_REOPEN_PROB", 40},
                                                 {"REFINEPKG_REOPEN_WAIT_MIN", 720}};
  std::vector<Sent> sent;
  int outstanding = 0;
  std::filesystem::path dir;
  std::unique_ptr<engine::Settings> settings;
  UserInfo user;

  explicit DealPlayer(const ToolData* td) : user(td) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          ("timedeal_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(dir);
    settings = std::make_unique<engine::Settings>(dir / "settings.json");
    user.UserNo = 77;
    UserInfoHooks h;
    h.ServerTimeMs = [this] { return now; };
    h.GetConfigValueInt = [this](std::string_view key) {
      auto it = config.find(key);
      return it == config.end() ? 0 : it->second;
    };
    h.SendTimeDealInfo = [this](int32_t shop, int64_t s, int64_t e, const std::vector<int32_t>& v,
                                std::function<void(int)> cb) {
      sent.push_back({shop, s, e, v, std::move(cb)});
      ++outstanding;
    };
    h.IsTimeDealSending = [this] { return outstanding > 0; };
    h.RandomRange = [this](int min, int) {
      if (rolls.empty()) return min;
      const int r = rolls.front();
      rolls.erase(rolls.begin());
      return r;
    };
    h.StoredSettings = [this] { return settings.get(); };
    user.SetHooks(h);
  }
  ~DealPlayer() {
    settings.reset();
    std::filesystem::remove_all(dir);
  }
  /// Answers every request still out, as the server link does: done ones update the record and
  /// call back; refused ones change nothing.
  void AnswerAll(bool done = true) {
    const std::size_t n = sent.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (sent[i].answered) continue;
      sent[i].answered = true;
      --outstanding;
      if (!done) continue;
      const Sent s = sent[i];  // a callback may send again
      user.UpdateTimeDealInfo(s.shop, s.start, s.end, &s.values);
      if (s.cb) s.cb(0);
    }
  }
  /// The server already holds a window for a row.
  void Record(int32_t shop, int64_t start, int64_t end, std::vector<int32_t> values = {}) {
    user.UpdateTimeDealInfo(shop, start, end, &values);
  }
  void OwnEpicEquipment() { user.GetItem_SEQ(kEpicShield, 1)._Cnt = 1; }
};

std::vector<std::pair<int32_t, int64_t>> Windows(const std::vector<Sent>& sent) {
  std::vector<std::pair<int32_t, int64_t>> out;
  for (const Sent& s : sent) out.emplace_back(s.shop, s.end - s.start);
  return out;
}

using W = std::vector<std::pair<int32_t, int64_t>>;

}  // namespace

// --- Conditions ------------------------------------------------------------------------------------

TEST(TimeDealConditions, StageFailMarkEquipmentAndLevelWindow) {
  DealTables t;
  TShopConditionData& fail = t.Cond(901, 1, EShopCondGroup::Limited, EShopCondTrack::None, EShopCondType::StageFailCount, 3);
  TShopConditionData& same = t.Cond(902, 1, EShopCondGroup::Limited, EShopCondTrack::None, EShopCondType::ShardBelow, 5);
  same.m_Cond2Type = EShopCondType::ShardBelow;  // both tests of a doubled type read condition 1's value
  same.m_Cond2Value = 100;
  TShopConditionData& maxOpt = t.Cond(903, 1, EShopCondGroup::Limited, EShopCondTrack::None, EShopCondType::MaxOptionCount, 0);
  TShopConditionData& brk = t.Cond(904, 1, EShopCondGroup::Break, EShopCondTrack::Break, EShopCondType::None, 0);
  DealPlayer p(&t.td);
  // The mark is the failure total when the deal last ended: 10 then needs 13.
  p.Record(901, kT0 - kDay, kT0 - kDay, {10, 0});
  for (int total : {12, 13}) {
    p.user.FailGameCount = total;
    EXPECT_EQ(p.user.CheckShopCondition(&fail, EShopCondType::StageFailCount, 0, nullptr), total >= 13) << total;
  }
  p.user.GetItem_Idx(static_cast<int>(EItemIdx::Equip_Shard))._Cnt = 7;
  EXPECT_FALSE(p.user.CheckShopCondition(&same, EShopCondType::ShardBelow, 0, nullptr));
  EXPECT_FALSE(p.user.CheckShopCondition(&maxOpt, EShopCondType::MaxOptionCount, 0, nullptr));
  // A break deal wants Epic equipment on top of every other test.
  EXPECT_FALSE(p.user.CheckShopCommonCondition(&brk));
  p.OwnEpicEquipment();
  EXPECT_TRUE(p.user.CheckShopCommonCondition(&brk));
  // A bought row named by the level window lifts the window, nothing else.
  brk.m_LvMin = 10;
  EXPECT_FALSE(p.user.CheckShopCommonCondition(&brk));
  brk.m_LvIgnoreIdx = 902;
  p.user.GetBuyInfo(902).Cnt = 1;
  EXPECT_TRUE(p.user.CheckShopCommonCondition(&brk));
  brk.m_StageClear = 3;
  EXPECT_FALSE(p.user.CheckShopCommonCondition(&brk));
}

TEST(TimeDealConditions, FailedStagesThatCount) {
  ToolData td;
  user_test::AddStage(td, 104, EContentType::Stage_Normal, 4, 0);
  user_test::AddStage(td, 105, EContentType::Stage_Normal, 5, 0);
  user_test::AddStage(td, 201, EContentType::Stage_Elite, 100, 0);
  user_test::AddStage(td, 202, EContentType::Stage_Elite, 101, 0);
  struct Case {
    int stage;
    bool won;
    float hp;
    int wave;
    bool counts;
  } cases[] = {
      {105, false, 0.5f, 9, true},  {105, false, 0.5f, 8, false}, {105, false, 0.0f, 2, true},
      {105, true, 0.0f, 9, false},  {104, false, 0.0f, 9, false}, {201, false, 0.0f, 1, true},
      {202, false, 0.0f, 9, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UserInfo::IsFailGame(td.Get_TStageInfo(c.stage), c.won, c.hp, c.wave), c.counts) << c.stage << " " << c.wave;
  EXPECT_FALSE(UserInfo::IsFailGame(nullptr, false, 0.0f, 9));
}

// --- Tracks ----------------------------------------------------------------------------------------

TEST(TimeDealTracks, TheHigherRowOfATrackSellsAndTheOthersWait) {
  DealTables t;
  t.Cond(901, 1, EShopCondGroup::Limited, EShopCondTrack::Refine, EShopCondType::StageFailCount, 3);
  t.Cond(902, 2, EShopCondGroup::Limited, EShopCondTrack::Refine, EShopCondType::StageFailCount, 3);
  DealPlayer p(&t.td);
  p.user.AddFailGameCount();
  p.user.AddFailGameCount();
  EXPECT_TRUE(p.sent.empty());
  p.user.AddFailGameCount();
  EXPECT_EQ(Windows(p.sent), (W{{902, 180 * kMin}, {901, UTimeDealInfo::WAITING_TIME}}));
  EXPECT_TRUE(p.user.IsDealStarting(902));
  p.AnswerAll();
  EXPECT_FALSE(p.user.IsDealStarting(902));
  EXPECT_TRUE(p.user.IsTrackActive(EShopCondTrack::Refine));
  EXPECT_TRUE(p.user.IsTimeDealBtnActive(EContentType::LimitPackage));
  EXPECT_FALSE(p.user.IsTimeDealBtnActive(EContentType::EquipPackage));

  // The sale window passes: the client ends it with the failure total, and the waiting row sells.
  p.sent.clear();
  p.now += 181 * kMin;
  p.user.CheckTimeDealExpired();
  const UTimeDealInfo* ended = p.user.GetTimeDeal(902);
  ASSERT_NE(ended, nullptr);
  EXPECT_TRUE(ended->EndChecked);
  EXPECT_EQ(ended->Values, (std::vector<int32_t>{3, 0}));
  EXPECT_EQ(Windows(p.sent), (W{{901, 180 * kMin}}));
}

TEST(TimeDealTracks, AStartInFlightParksTheRowsThatQualifyAfterIt) {
  DealTables t;
  t.Cond(901, 1, EShopCondGroup::Limited, EShopCondTrack::Refine, EShopCondType::StageFailCount, 1);
  t.Cond(902, 2, EShopCondGroup::Limited, EShopCondTrack::Refine, EShopCondType::StageFailCount, 2);
  DealPlayer p(&t.td);
  p.user.AddFailGameCount();
  ASSERT_EQ(Windows(p.sent), (W{{901, 180 * kMin}}));
  p.user.AddFailGameCount();  // 901's start is not answered yet
  EXPECT_EQ(Windows(p.sent), (W{{901, 180 * kMin}, {902, UTimeDealInfo::WAITING_TIME}}));
  // A refused start leaves no mark once nothing is out: the row can try again.
  p.AnswerAll(false);
  EXPECT_FALSE(p.user.IsDealStarting(901));
  EXPECT_EQ(p.user.GetTimeDeal(901), nullptr);
}

TEST(TimeDealTracks, AWaitingRowThatSortsHigherWinsTheIdleTrack) {
  DealTables t;
  t.Cond(901, 1, EShopCondGroup::Limited, EShopCondTrack::Refine, EShopCondType::StageFailCount, 1);
  t.Cond(902, 5, EShopCondGroup::Limited, EShopCondTrack::Refine, EShopCondType::StageFailCount, 50);
  DealPlayer p(&t.td);
  p.Record(902, kT0 - kHour, kT0 - kHour + UTimeDealInfo::WAITING_TIME);
  p.user.AddFailGameCount();
  EXPECT_EQ(Windows(p.sent), (W{{902, 180 * kMin}, {901, UTimeDealInfo::WAITING_TIME}}));
}

TEST(TimeDealTracks, ReopenRollOpensBelowTheChanceAndRestsOtherwise) {
  struct Case {
    int roll;
    W sent;
    int rest;
  } cases[] = {
      {35, {{905, 180 * kMin}}, 0},
      {40, {{905, 720 * kMin}}, 1},
  };
  for (const Case& c : cases) {
    DealTables t;
    t.Cond(905, 1, EShopCondGroup::Refine, EShopCondTrack::Refine, EShopCondType::ShardBelow, 10);
    DealPlayer p(&t.td);
    p.OwnEpicEquipment();
    p.Record(905, kT0 - kDay, kT0 - kDay, {0, 0});  // opened before, ended
    p.rolls = {c.roll};
    p.user.CheckTimeDeal(EShopCondType::ShardBelow, 0, nullptr);
    EXPECT_EQ(Windows(p.sent), c.sent) << c.roll;
    ASSERT_EQ(p.sent.size(), 1u);
    EXPECT_EQ(p.sent[0].values.at(UTimeDealInfo::VALUE_POS_REST), c.rest);
    // On sale or resting, meeting the conditions again opens nothing and rolls nothing.
    p.AnswerAll();
    p.sent.clear();
    p.rolls = {0};
    p.user.CheckTimeDeal(EShopCondType::ShardBelow, 0, nullptr);
    EXPECT_TRUE(p.sent.empty()) << c.roll;
  }
}

TEST(TimeDealTracks, AnUnseenDealGetsItsSaleWindowAtTheFirstLook) {
  DealTables t;
  TShopConditionData& row = t.Cond(906, 1, EShopCondGroup::Limited, EShopCondTrack::None, EShopCondType::ShardOnLogin, 50);
  row.m_FromSeen = 1;
  row.m_UnseenMaxMin = 1440;
  DealPlayer p(&t.td);
  p.user.CheckTimeDealOnLobbyEnter();  // the login check: no shards held
  ASSERT_EQ(Windows(p.sent), (W{{906, 1440 * kMin}}));
  p.AnswerAll();
  p.user.CheckTimeDealOnLobbyEnter();  // once per run
  EXPECT_EQ(p.sent.size(), 1u);
  const UTimeDealInfo* deal = p.user.GetTimeDeal(906);
  EXPECT_TRUE(p.user.IsNewTimeDeal(deal));
  p.now += 2 * kHour;
  p.user.SeenTimeDeal(906);
  ASSERT_EQ(p.sent.size(), 2u);
  EXPECT_EQ(p.sent[1].start, p.now);
  EXPECT_EQ(p.sent[1].end, p.now + 180 * kMin);
  p.AnswerAll();
  EXPECT_FALSE(p.user.IsNewTimeDeal(p.user.GetTimeDeal(906)));
  p.user.SeenTimeDeal(906);  // seen: nothing more
  EXPECT_EQ(p.sent.size(), 2u);
}

TEST(TimeDealTracks, AWindowOverBeforeLoginKeepsTheServersValues) {
  DealTables t;
  t.Cond(901, 1, EShopCondGroup::Limited, EShopCondTrack::None, EShopCondType::StageFailCount, 1);
  DealPlayer p(&t.td);
  p.user.FailGameCount = 9;
  UTimeDealInfo old;
  old.ShopIdx = 901;
  old.Stime = kT0 - kDay;
  old.Etime = kT0 - kHour;
  old.Values = {4, 0};
  old.ExpiredOnLoad = true;
  p.user.AddTimeDealInfo(old);
  p.user.CheckTimeDealExpired();
  EXPECT_TRUE(p.user.GetTimeDeal(901)->EndChecked);
  EXPECT_EQ(p.user.GetTimeDeal(901)->Values, (std::vector<int32_t>{4, 0}));
}

TEST(TimeDealTracks, ABuyResetsItsTargetUnlessTheTargetIsOnSale) {
  DealTables t;
  TShopConditionData& bought = t.Cond(907, 1, EShopCondGroup::Limited, EShopCondTrack::None, EShopCondType::None, 0);
  bought.m_ResetIdx = 908;
  t.Cond(908, 1, EShopCondGroup::Limited, EShopCondTrack::None, EShopCondType::StageFailCount, 2);
  DealPlayer p(&t.td);
  p.user.FailGameCount = 6;
  p.Record(908, kT0 - kDay, kT0 - kDay + kHour, {1, 0});
  p.user.BuyTimeDeal(907);
  ASSERT_EQ(p.sent.size(), 1u);
  EXPECT_EQ(p.sent[0].start, kT0);
  EXPECT_EQ(p.sent[0].end, kT0);
  EXPECT_EQ(p.sent[0].values, (std::vector<int32_t>{6, 0}));
  // On sale, or bought: the reset sends nothing.
  p.sent.clear();
  p.Record(908, kT0 - kHour, kT0 + kHour);
  p.user.BuyTimeDeal(907);
  p.user.ResetTimeDeal(908);
  EXPECT_TRUE(p.sent.empty());
}

// --- Equipment cycle -------------------------------------------------------------------------------

TEST(TimeDealEquipCycle, SalePhasesFollowTheAnchorAndRefusalsAreTriedAgain) {
  DealTables t;
  t.Cond(911, 1, EShopCondGroup::Equip, EShopCondTrack::None, EShopCondType::EquipCycle, 0);
  t.Cond(912, 2, EShopCondGroup::Equip, EShopCondTrack::None, EShopCondType::EquipCycle, 0);
  DealPlayer p(&t.td);
  const int64_t ten = kT0 + 10 * kHour;
  p.Record(912, ten, ten + kHour);  // last window 10:00-11:00; 60 min sale, 120 min rest
  p.now = kT0 + 12 * kHour + 59 * kMin;
  p.user.CheckEquipCycle();
  EXPECT_TRUE(p.sent.empty());  // rest phase
  p.now = kT0 + 13 * kHour + 5 * kMin;
  p.user.CheckEquipCycle();
  ASSERT_EQ(p.sent.size(), 1u);
  EXPECT_EQ(p.sent[0].shop, 911);
  EXPECT_EQ(p.sent[0].start, kT0 + 13 * kHour);
  EXPECT_EQ(p.sent[0].end, kT0 + 14 * kHour);
  p.user.CheckEquipCycle();  // its request is still out
  EXPECT_EQ(p.sent.size(), 1u);
  // Refused: once nothing is out the same window is asked again, then kept once answered.
  p.AnswerAll(false);
  p.user.CheckEquipCycle();
  ASSERT_EQ(p.sent.size(), 2u);
  p.AnswerAll();
  EXPECT_TRUE(p.user.IsTimeDealEquipFirstPopup());
  p.user.SetTimeDealEquipFirstDone();
  EXPECT_FALSE(p.user.IsTimeDealEquipFirstPopup());
  p.user.CheckEquipCycle();
  EXPECT_EQ(p.sent.size(), 2u);
  // Bought inside its window: the next package takes the rest of the same window.
  p.user.GetBuyInfo(911).Cnt = 1;
  p.user.BuyTimeDeal(911);
  ASSERT_EQ(p.sent.size(), 3u);
  EXPECT_EQ(p.sent[2].shop, 912);
  EXPECT_EQ(p.sent[2].start, kT0 + 13 * kHour);
  EXPECT_EQ(p.sent[2].end, kT0 + 14 * kHour);
}

TEST(TimeDealEquipCycle, WithoutAnAnchorTheEighthStageStartsIt) {
  DealTables t;
  user_test::AddStage(t.td, 107, EContentType::Stage_Normal, 7, 108);
  user_test::AddStage(t.td, 108, EContentType::Stage_Normal, 8, 0);
  t.Cond(911, 1, EShopCondGroup::Equip, EShopCondTrack::None, EShopCondType::EquipCycle, 0);
  DealPlayer p(&t.td);
  p.user.GetStage(EContentType::Stage_Normal).Clear = 107;
  p.user.CheckTimeDealOnLobbyEnter();
  EXPECT_TRUE(p.sent.empty());
  p.user.CheckEquipCycleOnStageStart(t.td.Get_TStageInfo(107));
  EXPECT_TRUE(p.sent.empty());
  p.user.CheckEquipCycleOnStageStart(t.td.Get_TStageInfo(108));
  ASSERT_EQ(Windows(p.sent), (W{{911, 60 * kMin}}));
  EXPECT_EQ(p.sent[0].start, kT0);
  // A sale length of 0 stops the cycle.
  p.AnswerAll();
  p.sent.clear();
  p.config["EQUIPPKG_SELL_MIN"] = 0;
  p.now += 4 * kHour;
  p.user.CheckEquipCycle();
  EXPECT_TRUE(p.sent.empty());
}

// --- Cash package and marks ------------------------------------------------------------------------

TEST(TimeDealCashPackage, TheShopCloseRollOpensBelowTheChance) {
  for (int roll : {0, 29, 30, 99}) {
    DealTables t;
    t.Shop(80101, 1, 80102);
    t.Shop(80102, 2, 0);
    DealPlayer p(&t.td);
    int shown = 0;
    p.rolls = {roll};
    p.user.CheckCashPackageOnShopClose([&] { ++shown; });
    if (roll >= 30) {
      EXPECT_TRUE(p.sent.empty()) << roll;
      continue;
    }
    ASSERT_EQ(Windows(p.sent), (W{{80101, 180 * kMin}})) << roll;
    EXPECT_EQ(shown, 0);
    p.AnswerAll();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(p.user.IsTimeDealBtnActive(EContentType::CashPackage));
    EXPECT_EQ(p.user.GetCashPackageEndTime(), kT0 + 180 * kMin);
    // Inside the window the screen shows at once, without a request.
    p.rolls = {0};
    p.user.CheckCashPackageOnShopClose([&] { ++shown; });
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(p.sent.size(), 1u);
    // The first row bought: the second is the target, still in the same window; both bought,
    // the button stays dark.
    p.user.GetBuyInfo(80101).Cnt = 1;
    EXPECT_EQ(p.user.GetCashPackageTarget()->m_Idx, 80102);
    EXPECT_TRUE(p.user.IsCashPackageActive());
    p.user.GetBuyInfo(80102).Cnt = 1;
    EXPECT_FALSE(p.user.IsTimeDealBtnActive(EContentType::CashPackage));
  }
}

TEST(TimeDealCashPackage, SevenDayCloseOpensOncePerPlayerAndAChainRingEnds) {
  DealTables t;
  t.Shop(80101, 1, 80102);
  t.Shop(80102, 2, 80101);  // a ring in the data ends the walk
  DealPlayer p(&t.td);
  int shown = 0;
  p.user.CheckCashPackageOnSevenDayClose(6, [&] { ++shown; });
  EXPECT_TRUE(p.sent.empty());
  p.user.CheckCashPackageOnSevenDayClose(7, [&] { ++shown; });
  p.AnswerAll();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(p.user.IsCashPackageFirstOpenUsed());
  p.user.CheckCashPackageOnSevenDayClose(7, [&] { ++shown; });
  EXPECT_EQ(p.sent.size(), 1u);
  p.user.GetBuyInfo(80101).Cnt = 1;
  p.user.GetBuyInfo(80102).Cnt = 1;
  EXPECT_EQ(p.user.GetCashPackageTarget(), nullptr);
  // Another account on the same device has its own marks.
  p.user.UserNo = 78;
  EXPECT_FALSE(p.user.IsCashPackageFirstOpenUsed());
}

TEST(TimeDealMarks, SeenAndDeferMarksLiveInTheDeviceSettingsPerPlayer) {
  DealTables t;
  t.Cond(901, 1, EShopCondGroup::Limited, EShopCondTrack::None, EShopCondType::None, 0);
  DealPlayer p(&t.td);
  p.Record(901, kT0 - kHour, kT0 + kHour);
  EXPECT_TRUE(p.user.IsNewTimeDeal(p.user.GetTimeDeal(901)));
  EXPECT_TRUE(p.user.HasNewTimeDeal({EShopCondGroup::Refine, EShopCondGroup::Limited}));
  p.user.SetTimeDealSeen(p.user.GetTimeDeal(901));
  EXPECT_EQ(p.settings->GetString("77_TimeDealSeen_901"), std::to_string(kT0 - kHour));
  EXPECT_FALSE(p.user.IsNewTimeDeal(p.user.GetTimeDeal(901)));
  p.Record(901, kT0, kT0 + kHour);  // a new window is new again
  EXPECT_TRUE(p.user.IsNewTimeDeal(p.user.GetTimeDeal(901)));
  EXPECT_FALSE(p.user.IsTimeDealDefer());
  p.user.SetTimeDealDefer(true);
  EXPECT_EQ(p.settings->GetInt("77_TimeDealDefer"), 1);
  EXPECT_TRUE(p.user.IsTimeDealDefer());
  p.user.SetTimeDealDefer(false);
  EXPECT_FALSE(p.user.IsTimeDealDefer());
  EXPECT_FALSE(p.user.IsTimeDealBtnActive(EContentType::EquipPackage));
  EXPECT_FALSE(p.user.IsTimeDealBtnActive(EContentType::Stage_Normal));
}
