// The lucky-draw event record: its information text and the player's ceiling state, the draw,
// pick and ceiling checks in their order, the pick-up slot, the booking of a short multi-draw, the
// server's statuses as result codes and the winners list.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/tables/table_fixture.h"
#include "tests/user/records/user_fixture.h"
#include "user/records/event_luckydraw.h"
#include "user/records/u_mission.h"
#include "user/records/u_record_owner.h"

namespace {

namespace code = luckydraw_code;
using table_test::Lines;

// The fake server clock in milliseconds. Event windows are written as offsets from it, so moving
// Owner::now is enough to start or end an event without touching the real time.
constexpr int64_t kNow = 1'773'230'400'000;

// Builds one comma-separated ShopInfo row priced in an item. The column order must match the table
// loader. The two last columns, v0 and v1, carry the ceiling count and the fixed ceiling group for
// draw rows: 80 and 60 for row 901, 0 and 0 for rows without a ceiling.
std::string Shop(int idx, const char* group, int gv, int sort, int priceCnt, const char* reward, int v0, int v1,
                 int priceItem = 5001) {
  return std::to_string(idx) + ",0,1,1,Shop/Item,UI/Icon,All," + group + "," + std::to_string(gv) + "," +
         std::to_string(sort) + ",Item," + std::to_string(priceItem) + "," + std::to_string(priceCnt) + ",0,0,0,None,0,None,0,0," + reward + ",||," +
         std::to_string(v0) + "," + std::to_string(v1);
}

// The lucky shop of value 3: a free good (once a day), an advert good (three a day), a priced one;
// the exchange of value 4 gains a free good (once a day).
constexpr const char* kFreeGoods[] = {
    "941,0,1,1,Shop/Item,UI/Icon,All,LuckyDraw_Coin,3,1,None,0,0,0,0,0,None,0,ServerResetTime,1440,1,Item|2|1,||,0,0",
    "942,0,1,1,Shop/Item,UI/Icon,All,LuckyDraw_Coin,3,2,ADs,0,0,0,0,0,None,0,ServerResetTime,1440,3,Item|2|1,||,0,0",
    "943,0,1,1,Shop/Item,UI/Icon,All,LuckyDraw_Coin,3,3,Item,5001,5,0,0,0,None,0,ServerResetTime,1440,1,Item|2|1,||,0,0",
    "935,0,1,1,Shop/Item,UI/Icon,All,LuckyDraw_Exchange,4,2,None,0,0,0,0,0,None,0,ServerResetTime,1440,1,Item|2|1,||,0,0"};

// Answers the record's questions about the player from plain public fields. A test assigns a
// level, stage, clock, item count or buy count, and the next check on the record sees it. Content
// locks are off, so a refused draw comes from the values the test has set.
class Owner : public URecordOwner {
public:
  const ToolData* GetToolData() const override { return td.get(); }
  int64_t ServerTimeMs() const override { return now; }
  int64_t ServerResetTimeMs() const override { return 0; }
  int64_t ServerResetMs() const override { return 0; }
  bool IsLockContent(EContentType) const override { return false; }
  int32_t GetUserLV() const override { return lv; }
  int32_t GetEquipLV(EEquipType) const override { return 0; }
  const UItem* FindItem(int32_t, int64_t) const override { return nullptr; }
  int64_t GetItemCnt(int32_t idx) const override {
    const auto it = items.find(idx);
    return it == items.end() ? 0 : it->second;
  }
  int32_t GetSkinLV(int32_t) const override { return 0; }
  int32_t GetBuyCnt(int32_t idx) const override {
    const auto it = buys.find(idx);
    return it == buys.end() ? 0 : it->second;
  }
  // A row with an entry in buys counts as bought at the current fake time, so its count belongs to
  // the running reset period. A row without an entry has the time 0.
  int64_t GetBuyTime(int32_t idx) const override { return buys.count(idx) != 0 ? now : 0; }
  // Only event 11, the one Read builds, has missions ready. The mode must match as well, which
  // lets a test make the day missions and the draw missions ready separately.
  bool HasReadyEventMission(int64_t euid, EMissionMode mode) const override { return euid == 11 && ready.count(mode) != 0; }
  int64_t GetShopBuyCnt(int) const override { return 0; }
  std::string GetPID(int32_t) const override { return {}; }
  bool IsTimeDealEnable(EShopCondGroup) const override { return false; }
  int32_t GetPlayStageNo(EContentType) const override { return nextStage; }

  std::unique_ptr<ToolData> td;
  int64_t now = kNow;
  int32_t lv = 10;
  // The next stage to play, so 6 means that stage 5 is cleared. The event built in SetUp opens
  // after stage 5, and 5 here would keep it closed.
  int32_t nextStage = 6;
  // Ten of the draw currency pay exactly for the ten-draw row 902, which puts the price checks
  // right on their boundary.
  std::map<int32_t, int64_t> items{{5001, 10}};
  std::map<int32_t, int32_t> buys;   ///< today's buys by shop row
  std::set<EMissionMode> ready;      ///< modes with a mission of event 11 ready to take
};

class LuckyDrawRecord : public ::testing::Test {
protected:
  void SetUp() override {
    // Draw rows 901 (one draw, ceiling 80 with fixed group 60) and 902 (ten) of event value 7,
    // 903 of another event; group 50 holds the choice box 6001 at slot 1, group 51 the skins to
    // pick for the ceiling.
    owner.td = table_test::Load(
        {{"Datas/ShopInfo", Lines({Shop(902, "LuckyDraw_Gacha", 7, 2, 10, "Gacha|50|10", 0, 0).c_str(),
                                   Shop(901, "LuckyDraw_Gacha", 7, 1, 1, "Gacha|50|1", 80, 60).c_str(),
                                   Shop(903, "LuckyDraw_Gacha", 8, 1, 1, "Gacha|50|1", 0, 0).c_str(),
                                   Shop(931, "LuckyDraw_Exchange", 3, 1, 5, "Item|2|10", 0, 0, 5003).c_str(),
                                   Shop(932, "LuckyDraw_Exchange", 4, 1, 5, "Item|2|10", 0, 0, 5004).c_str(),
                                   Shop(933, "LuckyDraw_Exchange", 5, 1, 5, "Item|2|10", 0, 0, 5005).c_str(),
                                   Shop(934, "LuckyDraw_Exchange", 100, 1, 5, "Item|2|10", 0, 0, 5100).c_str(),
                                   kFreeGoods[0], kFreeGoods[1], kFreeGoods[2], kFreeGoods[3]})},
         {"Datas/Gacha", Lines({"50,Item,2,100,90,0,0,", "50,Item,6001,1,10,0,0,", "50,Item,7002,1,5,0,0,",
                                "51,Item,7001,1,1,0,0,", "51,Item,7002,1,1,0,0,", "60,Item,7003,1,1,0,0,"})},
         {"Datas/ItemInfo", Lines({"6001,1,1,Select,Rare,x,0,0,0,0,0,0,0,0,None", "7001,1,1,Skin,Rare,x,0,0,0,0,0,0,0,0,None"})},
         {"Datas/StageInfo", Lines({"1005,0,Stage_Normal,5,1,1,1,1,0,,0,,0,,,0,,,0,,0,0,0,"})}});
    // The first text holds the event's fields in fixed positions: the two mission modes, then
    // lucky shop 3, exchange 4, draw shop 7, the two items, the pick group (0 for none), and later
    // the opening level and stage, the rule and the kind. The second holds the player's ceiling
    // count, picked item and ready flag.
    Read("LuckyDraw|LuckyDraw_Mileage|3|4|7|5001|5002|0|0|0|5|5|Remove|2", "0|0|false");
  }
  // Builds an event through the same factory for each kind, so the kind text decides which class
  // comes back. The texts are put between quotes without escaping and must not contain quotes or
  // backslashes, while list is inserted as raw JSON.
  std::unique_ptr<SEvent_Base> Make(int64_t euid, const char* kind, int64_t stime, int64_t etime, const std::string& info,
                                    const char* uiKey = "Roulette", const std::string& list = "[]") {
    const user_test::Answer a("[" + std::to_string(euid) + ", \"" + kind + "\", " + std::to_string(stime) + ", " +
                              std::to_string(etime) + ", 1, 2, \"" + uiKey + "\", \"Left|LD\", \"" + info + "\", " + list + "]");
    return SEvent_Base::CreateEventData(a.Root(), &owner);
  }
  // Replaces evt with a new event 11 and then reads the player's part into it, so values a test
  // set on the old record are gone, as are pointers to it. ASSERT macros return without a value,
  // which is why this helper has to stay void.
  void Read(const std::string& info, const std::string& user) {
    std::unique_ptr<SEvent_Base> base = Make(11, "LuckyDraw", kNow - 1000, kNow + 1000, info);
    ASSERT_NE(base, nullptr);
    evt.reset(dynamic_cast<Event_LuckyDraw*>(base.release()));
    ASSERT_NE(evt, nullptr);
    const user_test::Answer u("[11, \"" + user + "\"]");
    ASSERT_TRUE(evt->READ_RES_USER_EVENT_DATA(u.Root()));
  }
  const TShopInfoData* Row(int idx) const { return owner.td->GetShopInfo(idx); }
  // Declared before evt on purpose: members are destroyed in reverse order, so the record goes
  // before the owner it was given and before the tables that owner holds.
  Owner owner;
  std::unique_ptr<Event_LuckyDraw> evt;
};

TEST_F(LuckyDrawRecord, InformationAndCeilingFieldsArePadded) {
  EXPECT_EQ(evt->DayMission, EMissionMode::LuckyDraw);
  EXPECT_EQ(evt->GachaMission, EMissionMode::LuckyDraw_Mileage);
  EXPECT_EQ(evt->LuckShop, 3);
  EXPECT_EQ(evt->ChangeShop, 4);
  EXPECT_EQ(evt->GachaShop, 7);
  EXPECT_EQ(evt->Items, (std::vector<int32_t>{5001, 5002}));
  EXPECT_EQ(evt->OpenLV, 5);
  EXPECT_EQ(evt->Rule, Event_LuckyDraw::ERule::Remove);
  EXPECT_EQ(evt->Kind, 2);
  struct Case {
    const char* info;
    const char* user;
    int32_t gachaShop, kind, ceilCnt, pick;
    bool ready;
  };
  // Missing fields and fields that are not numbers both read as 0, without the whole text being
  // refused. The ready flag takes true in either case and also 1; other words such as no leave it
  // off.
  const Case cases[] = {
      {"0|0|1|2|7", "12|7001|true", 7, 0, 12, 7001, true},
      {"", "", 0, 0, 0, 0, false},
      {"x|y|z|w|bad|1", "3|0|1", 0, 0, 3, 0, true},
      {"None|None|0|0|7|0|0|0|0|0|0|0|Grow|9", "5|0|TRUE", 7, 9, 5, 0, true},
      {"0|0|0|0|7", "5|0|no", 7, 0, 5, 0, false},
  };
  for (const Case& c : cases) {
    Read(c.info, c.user);
    EXPECT_EQ(evt->GachaShop, c.gachaShop) << c.info;
    EXPECT_EQ(evt->Kind, c.kind) << c.info;
    EXPECT_EQ(evt->CeilCnt, c.ceilCnt) << c.user;
    EXPECT_EQ(evt->CeilPickIdx, c.pick) << c.user;
    EXPECT_EQ(evt->IsCeilReady, c.ready) << c.user;
  }
  // The last text stops after its fifth field, so both item fields are missing. The list still has
  // two entries, and code may index either one without checking the size.
  EXPECT_EQ(evt->Items, (std::vector<int32_t>{0, 0}));
}

TEST_F(LuckyDrawRecord, ServerStatusesBecomeResultCodes) {
  const std::pair<int64_t, int32_t> cases[] = {{1, code::kOk},          {2, code::kNotRunning}, {3, code::kNotActive},
                                               {4, code::kInvalid},     {5, code::kCeilWaiting}, {6, code::kPriceShort},
                                               {7, code::kNeedPick},    {8, code::kCeilNotMet}, {0, code::kInvalid},
                                               {9, code::kInvalid},     {-3, code::kInvalid}};
  for (const auto& [status, expected] : cases) EXPECT_EQ(REQ_LUCKYDRAW_RESULT_CODE_MAKER(status), expected) << status;
  // A request error other than 0 replaces the server's status, even when that status is 1 for
  // success.
  EXPECT_EQ(REQ_LUCKYDRAW_RESULT_CODE_MAKER(1, 17), 17) << "the request layer's error goes first";
}

TEST_F(LuckyDrawRecord, ChecksRefuseInTheirOrder) {
  // Value 7 selects rows 901 and 902 and leaves out 903, which has value 8. Row 902 is loaded
  // first, so finding 901 in front shows that the sorting column decides and not the table order.
  ASSERT_EQ(evt->GetGachaShopItems().size(), 2u);
  EXPECT_EQ(evt->GetGachaShopItems()[0]->m_Idx, 901) << "by sorting order";
  EXPECT_EQ(evt->CheckGacha(Row(901)), code::kOk);
  EXPECT_EQ(evt->CheckGacha(Row(902)), code::kOk);
  EXPECT_EQ(evt->CheckGacha(Row(903)), code::kInvalid) << "another event's row";
  EXPECT_EQ(evt->CheckGacha(nullptr), code::kInvalid);
  // One less than the ten-draw costs. The single draw at price 1 stays affordable, so the refusals
  // of row 901 further down are not caused by the price.
  owner.items[5001] = 9;
  EXPECT_EQ(evt->CheckGacha(Row(902)), code::kPriceShort);
  evt->IsCeilReady = true;
  EXPECT_EQ(evt->CheckGacha(Row(901)), code::kCeilWaiting);
  EXPECT_EQ(evt->CheckCeil(), code::kOk);
  evt->IsCeilReady = false;
  EXPECT_EQ(evt->CheckCeil(), code::kCeilNotMet);
  owner.nextStage = 5;
  EXPECT_EQ(evt->CheckGacha(Row(901)), code::kNotActive) << "stage 5 not cleared yet";
  owner.nextStage = 6;
  owner.lv = 4;
  EXPECT_EQ(evt->CheckGacha(Row(901)), code::kNotActive);
  // The event ends at kNow + 1000, and this exact moment already counts as ended. The level is
  // still 4 here, so two reasons to refuse apply and the clock is the one reported.
  owner.now = kNow + 1000;
  EXPECT_EQ(evt->CheckGacha(Row(901)), code::kNotRunning) << "ended comes first";
  EXPECT_EQ(evt->CheckCeil(), code::kNotRunning);
  EXPECT_EQ(evt->GetRemainingTime(), 0);

  // A choosable ceiling: nothing before a pick; a pick can change until the reward is ready.
  owner.now = kNow;
  owner.lv = 10;
  // The eighth field, 51, names the group to pick from, which makes the ceiling choosable. The
  // level and stage fields are missing and read as 0, so they set no condition.
  Read("0|0|0|0|7|5001|5002|51", "0|0|false");
  EXPECT_TRUE(evt->IsNeedCeilPick());
  EXPECT_EQ(evt->CheckGacha(Row(901)), code::kNeedPick);
  EXPECT_EQ(evt->CheckPick(7001), code::kOk);
  EXPECT_EQ(evt->CheckPick(7003), code::kInvalid) << "not in the pick list";
  // The accepted CheckPick above only checks. It stores no choice, so there is still no ceiling
  // reward.
  EXPECT_FALSE(evt->GetCeilReward().has_value());
  Read("0|0|0|0|7|5001|5002|51", "80|7001|true");
  EXPECT_EQ(evt->CheckPick(7002), code::kCeilWaiting);
  // Once the reward is ready, another pick is refused, but naming the stored pick again is
  // accepted.
  EXPECT_EQ(evt->CheckPick(7001), code::kOk);
  ASSERT_TRUE(evt->GetCeilReward().has_value());
  EXPECT_EQ(evt->GetCeilReward()->Idx, 7001);
}

TEST_F(LuckyDrawRecord, CeilingPickUpAndShortDraws) {
  EXPECT_EQ(evt->GetCeilMax(), 80);
  // A count above the ceiling gives 0 remaining draws and not 80 - 95 = -15. A count of 30 gives
  // 80 - 30 = 50.
  evt->CeilCnt = 95;
  EXPECT_EQ(evt->GetCeilRemain(), 0);
  evt->CeilCnt = 30;
  EXPECT_EQ(evt->GetCeilRemain(), 50);
  ASSERT_TRUE(evt->GetCeilReward().has_value());
  EXPECT_EQ(evt->GetCeilReward()->Idx, 7003) << "the fixed ceiling group's first prize";

  EXPECT_EQ(evt->GetItemList().size(), 3u);
  // Positions count from 0 in the order of group 50: item 2, the choice box 6001, then 7002. The
  // box is recognised by its Select kind in ItemInfo.
  EXPECT_EQ(evt->GetPickupPos(), 1);
  RewardInfo box;
  box.Type = ERewardType::Item;
  box.Idx = 6001;
  box.Cnt = 1;
  EXPECT_TRUE(evt->IsPickup(box));
  EXPECT_EQ(evt->GetRewardPos(box), 1);
  // A chosen ceiling reward stands for the pick-up only when the draw group does not hold it.
  RewardInfo skin = box;
  skin.Idx = 7001;
  // Group 50 does not hold 7001, so the chosen skin takes the pick-up's place. 7002 is in the
  // group at position 2, so it keeps its own position even when chosen.
  evt->CeilPickIdx = 7001;
  EXPECT_TRUE(evt->IsPickup(skin));
  skin.Idx = 7002;
  evt->CeilPickIdx = 7002;
  EXPECT_FALSE(evt->IsPickup(skin));
  EXPECT_EQ(evt->GetRewardPos(skin), 2);

  // A ten-draw answered with 7 rewards: one purchase, the single price for 7.
  const Event_LuckyDraw::DrawBooking shortTen = evt->PayGachaPlan(*Row(902), 7);
  // Seven rewards for a ten-draw are charged as 7 single draws at row 901's price of 1, which
  // makes 7 of the currency and not the 10 of row 902. The whole price applies when the number of
  // rewards equals the row's own draw count.
  EXPECT_FALSE(shortTen.chargeWhole);
  EXPECT_EQ(shortTen.singleDraws, 7);
  EXPECT_TRUE(evt->PayGachaPlan(*Row(902), 10).chargeWhole);
  EXPECT_TRUE(evt->PayGachaPlan(*Row(901), 1).chargeWhole);
}

TEST_F(LuckyDrawRecord, WinnersAndTheDrawAnswersCeilingPart) {
  const user_test::Answer ok("[1, [[\"<b>Kim</b>\", 12, 40, 1773230400000, 7001, 1], [\"Lee\", 3, 7, 5, 2, 100]]]");
  ASSERT_TRUE(evt->READ_RES_LUCKYDRAW_RECORD(ok.Root()));
  ASSERT_EQ(evt->Records.size(), 2u);
  // The name is kept as received, markup included, so whatever displays it has to deal with the
  // tags.
  EXPECT_EQ(evt->Records[0].NickName, "<b>Kim</b>");
  EXPECT_EQ(evt->Records[0].DrawCnt, 40);
  EXPECT_EQ(evt->Records[1].Reward.Idx, 2);
  EXPECT_EQ(evt->Records[1].Reward.Cnt, 100);
  const user_test::Answer bad("[1, [[\"X\", \"twelve\"]]]");
  EXPECT_FALSE(evt->READ_RES_LUCKYDRAW_RECORD(bad.Root()));
  EXPECT_EQ(evt->Records.size(), 2u) << "a list that does not read leaves the old one";

  const user_test::Answer shortAnswer("[1, 5]");
  // The answer stops before the ready flag. The ceiling part is taken as a whole or not at all, so
  // the 5 is not stored and the count stays at the 0 read in SetUp.
  evt->READ_RES_LUCKYDRAW_CEIL_STATE(shortAnswer.Root());
  EXPECT_EQ(evt->CeilCnt, 0);
  const user_test::Answer full("[1, 80, \"true\"]");
  evt->READ_RES_LUCKYDRAW_CEIL_STATE(full.Root());
  EXPECT_EQ(evt->CeilCnt, 80);
  EXPECT_TRUE(evt->IsCeilReady);
}

TEST_F(LuckyDrawRecord, MarksFollowMissionsTheCeilingAndTheFreeGoods) {
  using M = EMissionMode;
  // Each count equals the daily limit of its row: one for 941, three for 942, one for 935. Row 943
  // is left out because it has a price, and a priced good raises no mark even when unbought.
  const std::map<int32_t, int32_t> allTaken{{941, 1}, {942, 3}, {935, 1}};
  struct Case {
    const char* what;
    std::set<M> ready;
    bool ceil;
    std::map<int32_t, int32_t> buys;
    bool running;
    bool alram, day, gacha, lucky, change;
  };
  // The overall mark follows the missions, the ceiling and the lucky shop, but not the exchange:
  // with only good 935 left, change is on and alram stays off. After the end the overall mark goes
  // out while the marks of the single parts stay on, so those do not look at the clock.
  const Case cases[] = {
      {"nothing taken today", {}, false, {}, true, true, false, false, true, true},
      {"every free good taken", {}, false, allTaken, true, false, false, false, false, false},
      {"an advert good left", {}, false, {{941, 1}, {942, 2}, {935, 1}}, true, true, false, false, true, false},
      {"only the exchange's good left", {}, false, {{941, 1}, {942, 3}}, true, false, false, false, false, true},
      {"a day mission ready", {M::LuckyDraw}, false, allTaken, true, true, true, false, false, false},
      {"a draw mission ready", {M::LuckyDraw_Mileage}, false, allTaken, true, true, false, true, false, false},
      {"another mode's mission ready", {M::Day}, false, allTaken, true, false, false, false, false, false},
      {"the ceiling waits", {}, true, allTaken, true, true, false, false, false, false},
      {"ended, with all waiting", {M::LuckyDraw, M::LuckyDraw_Mileage}, true, {}, false, false, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One record serves all cases, so each input is assigned again on every pass; one left out
    // would carry over from the case before.
    owner.ready = c.ready;
    owner.buys = c.buys;
    owner.now = c.running ? kNow : kNow + 5000;
    evt->IsCeilReady = c.ceil;
    EXPECT_EQ(evt->IsAlram(), c.alram);
    EXPECT_EQ(evt->HasReadyReward(), c.alram);
    EXPECT_EQ(evt->IsDayMissionAlram(), c.day);
    EXPECT_EQ(evt->IsGachaMissionAlram(), c.gacha);
    EXPECT_EQ(evt->IsLuckyShopAlram(), c.lucky);
    EXPECT_EQ(evt->IsChangeShopAlram(), c.change);
  }
}

TEST_F(LuckyDrawRecord, TabsAndExchangeTabs) {
  // Running draws 21 (exchange 3, started later) and 22 (kind 1, started first), draw 23 ended
  // (exchange 4), draw 24 running but closed to the player (exchange 5).
  std::vector<std::unique_ptr<SEvent_Base>> held;
  held.push_back(Make(21, "LuckyDraw", kNow - 100, kNow + 1000, "0|0|0|3|7|0|0|0|0|0|0|0|0|2"));
  held.push_back(Make(22, "LuckyDraw", kNow - 500, kNow + 1000, "0|0|0|9|7|0|0|0|0|0|0|0|0|1"));
  held.push_back(Make(23, "LuckyDraw", kNow - 900, kNow - 10, "0|0|0|4|7"));
  held.push_back(Make(24, "LuckyDraw", kNow - 900, kNow + 1000, "0|0|0|5|7|0|0|0|0|0|50"));
  // These pointers do not own the events; held does. Growing held later moves its unique_ptrs but
  // not the events themselves, so the pointers stay valid.
  std::vector<const SEvent_Base*> events;
  for (const auto& e : held) {
    ASSERT_NE(e, nullptr);
    events.push_back(e.get());
  }
  const std::vector<const Event_LuckyDraw*> tabs = Event_LuckyDraw::GetTabList(events);
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(tabs[0]->EUID, 22);
  EXPECT_EQ(tabs[1]->EUID, 21);

  const std::vector<const TShopInfoData*>& rows = owner.td->GetShopGroupInfos(EShopGroupType::LuckyDraw_Exchange);
  // Value 4 has two rows, the priced 932 and the free 935. The currency has to come from the
  // priced one, and a value without rows, such as 8, gives 0.
  EXPECT_EQ(Event_LuckyDraw::GetExchangePriceItem(rows, 4), 5004);
  EXPECT_EQ(Event_LuckyDraw::GetExchangePriceItem(rows, 8), 0);
  struct Case {
    std::map<int32_t, int64_t> items;
    int32_t nextStage;
    std::vector<int32_t> tabs;
  };
  const Case cases[] = {
      {{}, 6, {3}},                                  // the ended draw's currency is not held
      {{{5004, 1}, {5005, 9}}, 6, {3, 4}},           // ended, currency held: after the running ones
      {{{5004, 1}, {5100, 1}}, 6, {3, 100, 4}},      // the skin pass leads the rest once open
      {{{5004, 1}, {5100, 1}}, 4, {3, 4}},           // ... not before normal stage 4 is cleared
  };
  // In the second case 5004 opens tab 4 although its draw has ended, while 5005 opens nothing: its
  // draw is running but closed to this player. Draw 22 names exchange 9, which has no shop row, so
  // no tab appears for it either.
  for (const Case& c : cases) {
    owner.items = c.items;
    owner.nextStage = c.nextStage;
    EXPECT_EQ(Event_LuckyDraw::GetExchangeTabs(events, rows, owner), c.tabs) << c.items.size() << "/" << c.nextStage;
  }
  // A running skin pass opens its tab without its currency.
  held.push_back(Make(30, "SeasonPass", kNow - 10, kNow + 10, "0|501|502", "Pass_SkinPass",
                      "[[1, 10, \"Item|4|10\", \"\", \"\"]]"));
  ASSERT_NE(held.back(), nullptr);
  // With no currency held, tab 100 can only come from the running pass, and tab 4 of the ended
  // draw drops out again.
  owner.items = {};
  owner.nextStage = 6;
  events.push_back(held.back().get());
  EXPECT_EQ(Event_LuckyDraw::GetExchangeTabs(events, rows, owner), (std::vector<int32_t>{3, 100}));
}

// The day missions shown: a chain (801 -> 802 -> 803) shows its first unfinished step, or its last
// once all are finished; a lone mission (810) always shows; ready ones first, finished ones last.
TEST(LuckyDrawDayMissions, EachChainShowsItsFirstUnfinishedStep) {
  Owner owner;
  // The eighth column names the next mission of the chain and 0 ends it: 801 leads to 802, then to
  // 803. No row leads to 810, which makes it a chain of one.
  owner.td = table_test::Load({{"Datas/MissionInfo", Lines({"801,1,1,LuckyDraw_Mileage,1,0,1,802,Login,0,0,0,1,Item,2,1,None,0,0",
                                                            "802,1,1,LuckyDraw_Mileage,1,0,2,803,Login,0,0,0,1,Item,2,1,None,0,0",
                                                            "803,1,1,LuckyDraw_Mileage,1,0,3,0,Login,0,0,0,1,Item,2,1,None,0,0",
                                                            "810,1,1,LuckyDraw_Mileage,1,0,4,0,Login,0,0,0,1,Item,2,1,None,0,0"})}});
  struct Case {
    const char* what;
    std::set<int32_t> ended, reached;
    std::vector<int32_t> shown;
  };
  // A ready mission goes before the sorting column: 810 sorts after 801 but leads once it is
  // reached. With 801 and 802 taken, the chain moves on to 803; with all taken it stays at 803, so
  // a finished chain does not vanish from the list.
  const Case cases[] = {
      {"nothing done", {}, {}, {801, 810}},
      {"the lone one ready: it comes first", {}, {810}, {810, 801}},
      {"the first step taken", {801}, {}, {802, 810}},
      {"two steps taken, the last ready", {801, 802}, {803}, {803, 810}},
      {"every one taken: the chain's last step and the lone one", {801, 802, 803, 810}, {}, {803, 810}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sized once and not grown afterwards, because missions keeps the addresses of its elements.
    std::vector<UMission> held(4);
    std::vector<UMission*> missions;
    const int32_t idx[] = {801, 802, 803, 810};
    for (std::size_t i = 0; i < held.size(); ++i) {
      held[i].Bind(&owner);
      held[i].Idx = idx[i];
      held[i].EID = 11;
      // A taken mission gets its count as well, since it has to reach its goal of 1 before its
      // reward is received on the next line.
      if (c.reached.count(idx[i]) != 0 || c.ended.count(idx[i]) != 0) held[i].Cnt = 1;
      if (c.ended.count(idx[i]) != 0) held[i].ReceiveReward(0);
      missions.push_back(&held[i]);
    }
    std::vector<int32_t> shown;
    for (const UMission* m : Event_LuckyDraw::GetDayMissionList(missions, *owner.td)) shown.push_back(m->Idx);
    EXPECT_EQ(shown, c.shown);
  }
}

}  // namespace
