// The player's events: entries read by kind, running and ended asked of the server clock on every
// call, the lobby places of an event's icon, the list sorted by kind and identity with a repeated
// identity read into its first record, a list that does not read leaving the old events in place,
// and the kinds' own questions: season-pass step states, the step package's released step on the
// server's days, and the seven-day mileage flags matched to missions by their index.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include <nlohmann/json.hpp>

#include "tests/user/records/user_fixture.h"
#include "user/records/event_luckydraw.h"

namespace {

// Noon lies twelve hours from either UTC midnight, so adding whole days to it moves the UTC date
// by exactly that many days.
constexpr int64_t kNow = 1'773'230'400'000;  // 12:00 UTC
// Milliseconds in a day, 24 * 60 * 60 * 1000, the unit of the clock and of the entries' start and
// end times.
constexpr int64_t kDay = 86'400'000;

class UserEvents : public ::testing::Test {
protected:
  // The hook reads `now` through `this` at call time instead of holding a value, so a test moves
  // the server clock by assigning `now`, with no need to set the hooks again.
  void SetUp() override {
    user = std::make_unique<UserInfo>(&tables.td);
    UserInfoHooks hooks;
    hooks.ServerTimeMs = [this] { return now; };
    user->SetHooks(hooks);
    user->UserNo = 1;
  }
  // The parsed answer lives only for this call, so whatever a test checks afterwards must already
  // have been taken into the player.
  bool Read(const std::string& description) {
    const user_test::Answer a(description);
    return user->READ_RES_EVENT_DATA(a.Root());
  }
  // Reads the second kind of message: rows of an event's identity and its progress text. It finds
  // events by identity, so `Read` has to bring them in first.
  bool ReadUser(const std::string& description) {
    const user_test::Answer a(description);
    return user->READ_RES_USER_EVENT_DATA(a.Root());
  }
  /// One entry: [euid, kind, stime, etime, title, msg, uikey, hud, info, list].
  static std::string Entry(int64_t euid, const std::string& kind, int64_t stime, int64_t etime,
                           const std::string& hud = "", const std::string& info = "", const std::string& list = "[]") {
    // The texts are pasted between quotes without escaping, so they must hold no quotes or
    // backslashes. `list` goes in as raw JSON and has to be an array literal of its own.
    return "[" + std::to_string(euid) + ", \"" + kind + "\", " + std::to_string(stime) + ", " + std::to_string(etime) +
           ", 1, 2, \"Key\", \"" + hud + "\", \"" + info + "\", " + list + "]";
  }
  // Declared before `user`, which keeps a pointer to `tables.td`: members are destroyed in reverse
  // order, so the player goes before its tables.
  user_test::Tables tables;
  std::unique_ptr<UserInfo> user;
  int64_t now = kNow;
};

TEST_F(UserEvents, PeriodsPlacesKindsAndOrderAsTheListGivesThem) {
  ASSERT_TRUE(Read("[" + Entry(5, "luckydraw", 0, kNow - 1, "Left|A|Right|B") + ", " +
                   Entry(3, "SeasonPass", kNow - kDay, kNow + kDay, "Left_Bottom|P", "0|501|502",
                         "[[1, 10, \"Item|4|10\", \"\", \"\"], [2, 20, \"\", \"\", \"\"]]") +
                   ", " + Entry(4, "NoSuchKind", 0, 0, "Right|C") + ", " + Entry(5, "LuckyDraw", 0, 0, "Left|Z") +
                   ", " + Entry(2, "100100", kNow - kDay, kNow, "", "0|0|0", "[[1, 1, \"\", \"\", \"\"]]") + "]"));
  // Sorted by kind, then identity; the repeated identity 5 was read again into its first record.
  ASSERT_EQ(user->EventList.size(), 4u);
  // A kind name that is not known does not fail the list. The entry is kept with kind None, which
  // sorts ahead of the other kinds here.
  EXPECT_EQ(user->EventList[0]->EUID, 4);
  EXPECT_EQ(user->EventList[0]->Type, EventType::None);
  EXPECT_EQ(user->EventList[1]->EUID, 2);
  EXPECT_EQ(user->EventList[2]->EUID, 3);
  EXPECT_NE(dynamic_cast<Event_SeasonPass*>(user->EventList[2].get()), nullptr);
  SEvent_Base* draw = user->GetEvent(5);
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->Type, EventType::LuckyDraw) << "the kind by name in any case";
  // Only the second reading of identity 5 remains: the first gave Left|A|Right|B and an end of
  // kNow - 1, so a leftover Right place, the key A or the old end time would show here.
  EXPECT_EQ(draw->HudPos, static_cast<int32_t>(EventHudPos::Left));
  EXPECT_EQ(draw->GetHudKey(EventHudPos::Left), "Z");
  EXPECT_EQ(draw->ETime, 0);

  // Ended exactly at its end: ended and not running; no start: running whatever its end.
  SEvent_Base* pass2 = user->GetEvent(2);
  EXPECT_TRUE(pass2->IsEnd());
  EXPECT_FALSE(pass2->IsPlay());
  EXPECT_TRUE(user->GetEvent(4)->IsPlay());
  // Entries 3, 4 and 5 are running at this moment and entry 2 has just ended, so the season pass
  // found is entry 3.
  EXPECT_EQ(user->GetPlayEvent(EventType::SeasonPass).size(), 1u);
  // The running events each have a place, so asking for None finds nothing. Left finds entry 5
  // alone, because the Left_Bottom of entry 3 counts as a different place.
  EXPECT_TRUE(user->GetPlayEvent(EventHudPos::None).empty());
  ASSERT_EQ(user->GetPlayEvent(EventHudPos::Left).size(), 1u);
  EXPECT_EQ(user->GetPlayEvent(EventHudPos::Left)[0]->EUID, 5);
  // The clock is asked on every call.
  now = kNow + kDay;
  // The clock now stands exactly at the end time of entry 3, and nothing was read again in
  // between, so the answer cannot come from a state stored at reading time.
  EXPECT_FALSE(user->GetEvent(3)->IsPlay());
  EXPECT_TRUE(user->GetEvent(3)->IsEnd());
}

TEST_F(UserEvents, AListThatDoesNotReadLeavesTheOldEventsAndEmptyProgressIsNoGroups) {
  // Identity 1 is the marker for the old list. The bad entries below use identity 2, so finding 1
  // alone afterwards shows that no part of a failed list was taken over.
  ASSERT_TRUE(Read("[" + Entry(1, "GuideMission", 0, 0) + "]"));
  const struct {
    const char* what;
    std::string list;
  } bad[] = {
      {"an odd HUD text", "[" + Entry(2, "None", 0, 0, "Left") + "]"},
      {"a place named twice", "[" + Entry(2, "None", 0, 0, "Left|A|Left|B") + "]"},
      {"a season pass without steps", "[" + Entry(2, "SeasonPass", 0, 0, "", "0|1|2") + "]"},
      {"a step package without its level", "[" + Entry(2, "StepPackage", 0, 0, "", "0|1") + "]"},
      {"not a list", "{\"a\": 1}"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(Read(c.list));
    ASSERT_EQ(user->EventList.size(), 1u);
    EXPECT_EQ(user->EventList[0]->EUID, 1);
  }
  // This step package gives the progress rows below a known event to land on.
  ASSERT_TRUE(Read("[" + Entry(7, "StepPackage", 0, 0, "", "0|601|1", "[[1, 0, \"Item|4|1\"], [2, 0, \"Item|4|2\"]]") + "]"));
  EXPECT_TRUE(ReadUser("[[7, \"\"], [99, \"1|1|0|0\"]]")) << "empty progress and an unknown event are no error";
  // Step progress comes in groups of four numbers, so a text of three is refused, while an empty
  // text above simply holds no groups.
  EXPECT_FALSE(ReadUser("[[7, \"1|1|0\"]]"));
}

TEST_F(UserEvents, SeasonPassStepsTakeTheirStateFromTheCount) {
  ASSERT_TRUE(Read("[" + Entry(3, "SeasonPass", 0, 0, "", "0|501|0",
                         "[[3, 30, \"\", \"\", \"\"], [1, 10, \"Item|4|1\", \"Item|4|5\", \"\"], [2, 20, \"\", \"\", \"\"]]") +
                   "]"));
  auto* pass = dynamic_cast<Event_SeasonPass*>(user->GetEvent(3));
  ASSERT_NE(pass, nullptr);
  ASSERT_EQ(pass->Datas.size(), 3u);
  // The entry lists its steps as 3, 1, 2. They are held in order of their index, which `Before`
  // relies on to find the step that precedes a given one.
  EXPECT_EQ(pass->Datas[0].Idx, 1);
  // With a count of 15 against 10, 20 and 30: step 1 is reached (2), step 2 is under way because
  // step 1 is done (1), and step 3 has not begun because 15 is short of 20 (0).
  EXPECT_EQ(pass->Datas[0].GetState(15, pass->Before(0)), 2);
  EXPECT_EQ(pass->Datas[1].GetState(15, pass->Before(1)), 1);
  EXPECT_EQ(pass->Datas[2].GetState(15, pass->Before(2)), 0);
  // Step 1 is reached and its normal reward has not been taken, which is enough even with no pass
  // bought.
  EXPECT_TRUE(pass->CanReceive(15));
  ASSERT_TRUE(ReadUser("[[3, \"1|1|0|0\"]]"));
  EXPECT_TRUE(pass->Datas[0].IsNormalGet);
  EXPECT_FALSE(pass->CanReceive(15)) << "pass 1 is not bought, pass 2 does not exist";
  // Writes the purchase straight into the record of shop row 501, the row this event names for its
  // first pass. The index operator creates the record, so its own index has to be filled in too.
  user->BuyInfo[501].Idx = 501;
  user->BuyInfo[501].Cnt = 1;
  user->BuyInfo[501].BTime = kNow;
  // Passes are numbered from 0 here, so 0 is the one sold by row 501. Buying it opens the second
  // reward of step 1, which is still untaken, and there is something to receive again.
  EXPECT_TRUE(pass->IsBuyPass(0));
  EXPECT_TRUE(pass->CanReceive(15));
}

TEST_F(UserEvents, AStepPackageReleasesOneStepPerServerDayAfterItsPurchase) {
  ASSERT_TRUE(Read("[" + Entry(7, "StepPackage", 0, 0, "", "0|601|1",
                         "[[1, 0, \"Item|4|1\"], [2, 0, \"Item|4|2\"], [3, 0, \"Item|4|3\"]]") +
                   ", " + Entry(8, "StepPackage", 0, 0, "", "0|602|1") + "]"));
  auto* pkg = dynamic_cast<Event_StepPackage*>(user->GetEvent(7));
  // Package 8 has an empty step list and still reads, unlike a season pass, so its questions must
  // cope with having no steps.
  auto* empty = dynamic_cast<Event_StepPackage*>(user->GetEvent(8));
  ASSERT_NE(pkg, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(pkg->GetOpenIndex(), -1) << "not bought";
  EXPECT_FALSE(pkg->CanReceive());
  for (const int shop : {601, 602}) {
    user->BuyInfo[shop].Idx = shop;
    user->BuyInfo[shop].Cnt = 1;
    user->BuyInfo[shop].BTime = kNow;
  }
  // The result is the number of the released step, counted from 1: the day of purchase gives 1,
  // two days later gives 3, and after 40 days it stays at 3, the last step.
  EXPECT_EQ(pkg->GetOpenIndex(), 1);
  EXPECT_EQ(empty->GetOpenIndex(), -1) << "a package without steps releases none";
  now = kNow + 2 * kDay;
  EXPECT_EQ(pkg->GetOpenIndex(), 3);
  now = kNow + 40 * kDay;
  EXPECT_EQ(pkg->GetOpenIndex(), 3);
  ASSERT_TRUE(ReadUser("[[7, \"1|1|0|0|2|1|0|0\"]]"));
  // Steps 1 and 2 are marked as taken, so step 3, released by now, is what is left to receive.
  EXPECT_TRUE(pkg->CanReceive());
  ASSERT_TRUE(ReadUser("[[7, \"1|1|0|0|2|1|0|0|3|1|0|0\"]]"));
  EXPECT_FALSE(pkg->CanReceive());
  EXPECT_TRUE(pkg->IsAllReceived());
}

TEST_F(UserEvents, SevenDayMileageFlagsGoToTheMissionOfTheirIndexWhateverTheListOrder) {
  // The missions are added as 221, then 220, while the answer below names 220 first, so flags
  // handed out by position would land on the wrong mission.
  for (const int idx : {221, 220}) {
    auto rec = std::make_unique<TMissionInfoData>();
    rec->m_Idx = idx;
    rec->m_Mode = EMissionMode::SevenDay_Mileage;
    rec->m_Cnt = 1;
    // The raw pointer is taken before the move. It stays valid because the store then owns the
    // same record.
    tables.td.Mission.DIC_Idx[idx] = rec.get();
    tables.td.Mission.m_Store.push_back(std::move(rec));
    UMission m;
    m.Bind(user.get());
    m.Idx = idx;
    // Ties the mission to event 11. `GetMission` looks it up by event and mission index together.
    m.EID = 11;
    user->Mission.push_back(m);
  }
  ASSERT_TRUE(Read("[" + Entry(11, "SevenDayMission", 0, 0, "", "1|701") + "]"));
  ASSERT_TRUE(ReadUser("[[11, \"220|1|0|0|221|1|1|0\"]]"));
  // Each group is a mission index followed by its flags: 220|1|0|0 sets flag 0 and leaves flag 1
  // down, while 221|1|1|0 sets both.
  EXPECT_TRUE(user->GetMission(11, 220)->IsReceived(0));
  EXPECT_FALSE(user->GetMission(11, 220)->IsReceived(1));
  EXPECT_TRUE(user->GetMission(11, 221)->IsReceived(1));
  // A later answer with the flags down clears them.
  ASSERT_TRUE(ReadUser("[[11, \"221|0|0|0\"]]"));
  EXPECT_FALSE(user->GetMission(11, 221)->IsReceived(0));
  EXPECT_FALSE(user->GetMission(11, 221)->IsReceived(1));
}

TEST_F(UserEvents, AOnePlusOneOfferCoversItsCountOfBuysWhileItRuns) {
  // Row 801 once, row 802 twice; row 801 named again later keeps its first pair.
  ASSERT_TRUE(Read("[" + Entry(21, "OnePlusOne", kNow - kDay, kNow + kDay, "", "801|1|802|2|801|5") + "]"));
  auto* offer = dynamic_cast<Event_OnePlusOne*>(user->GetEvent(21));
  ASSERT_NE(offer, nullptr);
  ASSERT_EQ(offer->Datas.size(), 2u);
  // These references are held through the later lookups and purchases, so the player's purchase
  // records must not move in memory when others are added.
  ShopBuyInfo& once = user->GetBuyInfo(801);
  ShopBuyInfo& twice = user->GetBuyInfo(802);
  const ShopBuyInfo& other = user->GetBuyInfo(803);
  // Each step makes at most one purchase and then asks again. Row 801 is used up by its single
  // buy, while row 802 is still covered after its first buy and stops after its second.
  const struct {
    ShopBuyInfo* buy;  // bought before the question; null: nothing bought
    bool once, twice;
  } steps[] = {
      {nullptr, true, true},
      {&once, false, true},
      {&twice, false, true},
      {&twice, false, false},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    if (steps[i].buy != nullptr) user->Buy(*steps[i].buy, false, 1);
    EXPECT_EQ(user->IsOnePlusOne(once), steps[i].once);
    EXPECT_EQ(user->IsOnePlusOne(twice), steps[i].twice);
    EXPECT_FALSE(user->IsOnePlusOne(other)) << "a row without an offer";
  }
  EXPECT_EQ(offer->GetData(801)->BuyCnt, 1);
  EXPECT_EQ(offer->GetData(802)->BuyCnt, 2) << "buys past the offer are not counted on it";
  // The progress the server sends replaces the count; an ended offer covers nothing.
  ASSERT_TRUE(ReadUser("[[21, \"801|0|0|0\"]]"));
  // Row 801 had used its one buy. Progress with a count of 0 makes the offer available again, so
  // the event's count decides and not the player's purchase record.
  EXPECT_TRUE(user->IsOnePlusOne(once));
  now = kNow + kDay;
  EXPECT_FALSE(user->IsOnePlusOne(once));
}

TEST_F(UserEvents, TheSaveKeepsTheEventsWithTheirProgressAndOldSavesStillRead) {
  ASSERT_TRUE(Read("[" + Entry(3, "SeasonPass", 0, kNow + kDay, "Left|PassIcon", "0|501|0",
                         "[[1, 10, \"Item|4|1\", \"Item|4|5\", \"\"], [2, 20, \"Item|4|2\", \"\", \"\"]]") +
                   ", " + Entry(7, "StepPackage", 0, 0, "", "0|601|1", "[[1, 0, \"Item|4|1\"], [2, 0, \"Item|4|2\"]]") +
                   ", " + Entry(21, "OnePlusOne", 0, 0, "", "801|3") + ", " + Entry(9, "LuckyDraw", 0, 0) +
                   ", " + Entry(1, "GuideMission", 0, 0) + "]"));
  ASSERT_TRUE(ReadUser("[[3, \"1|1|0|0|2|0|0|0\"], [7, \"1|1|0|0\"], [21, \"801|2|0|0\"], [9, \"4|0|1\"]]"));
  const std::string saved = user->ToSaveText();

  // A second player on the same tables. The hooks are functions and not part of the saved text, so
  // they are set on it separately.
  UserInfo loaded(&tables.td);
  UserInfoHooks hooks;
  hooks.ServerTimeMs = [this] { return now; };
  loaded.SetHooks(hooks);
  ASSERT_TRUE(loaded.FromSaveText(saved));
  ASSERT_EQ(loaded.EventList.size(), 5u);
  for (std::size_t i = 0; i < loaded.EventList.size(); ++i) {
    EXPECT_EQ(loaded.EventList[i]->EUID, user->EventList[i]->EUID);
    EXPECT_EQ(loaded.EventList[i]->Type, user->EventList[i]->Type);
    // Comparing the written progress text covers the state of the different kinds at once, without
    // a check for each one's fields.
    EXPECT_EQ(loaded.EventList[i]->WRITE_USER_EVENT_DATA(), user->EventList[i]->WRITE_USER_EVENT_DATA());
  }
  auto* pass = dynamic_cast<Event_SeasonPass*>(loaded.GetEvent(3));
  ASSERT_NE(pass, nullptr);
  EXPECT_TRUE(pass->Datas[0].IsNormalGet);
  EXPECT_FALSE(pass->Datas[1].IsNormalGet);
  EXPECT_EQ(pass->GetHudKey(EventHudPos::Left), "PassIcon");
  EXPECT_EQ(loaded.GetPlayEvent(EventType::SeasonPass).size(), 1u);
  auto* draw = dynamic_cast<Event_LuckyDraw*>(loaded.GetEvent(9));
  ASSERT_NE(draw, nullptr);
  // Lucky draw progress has a shape of its own, not groups of four: in 4|0|1 the first number is
  // the count and the last is the ready flag.
  EXPECT_EQ(draw->CeilCnt, 4);
  EXPECT_TRUE(draw->IsCeilReady);
  // The loaded records ask the loaded player's clock, not the one they were saved from.
  now = kNow + kDay;
  EXPECT_TRUE(loaded.GetEvent(3)->IsEnd());

  // A save written before the events were kept reads with no events.
  nlohmann::json old = nlohmann::json::parse(saved);
  old.erase("Events");
  UserInfo fromOld(&tables.td);
  ASSERT_TRUE(fromOld.FromSaveText(old.dump()));
  EXPECT_TRUE(fromOld.EventList.empty());
  // Saved events that do not read leave the player readable and the events to the loading.
  old["Events"] = {{"Entries", {{1, "SeasonPass", 0, 0, 1, 2, "Key", "Left", "", nlohmann::json::array()}}}, {"User", nlohmann::json::array()}};
  // The saved season pass has no steps, so it is refused just as it would be from the server, yet
  // the rest of the save must still load.
  UserInfo fromBad(&tables.td);
  ASSERT_TRUE(fromBad.FromSaveText(old.dump()));
  EXPECT_TRUE(fromBad.EventList.empty());
}

TEST_F(UserEvents, ACopyOfThePlayerHoldsEventsOfItsOwn) {
  ASSERT_TRUE(Read("[" + Entry(7, "StepPackage", 0, 0, "", "0|601|1", "[[1, 0, \"Item|4|1\"]]") + "]"));
  UserInfo copy(*user);
  auto* mine = dynamic_cast<Event_StepPackage*>(copy.GetEvent(7));
  ASSERT_NE(mine, nullptr);
  EXPECT_NE(mine, user->GetEvent(7));
  // The list and the lookups by identity and by kind have to lead to the same new record. A lookup
  // still pointing at the original's record would let a change to the copy reach the live player.
  EXPECT_EQ(copy.EventList.front().get(), mine);
  EXPECT_EQ(copy.GetPlayEvent(EventType::StepPackage).front(), mine);
  mine->Datas[0].IsGet = true;
  EXPECT_FALSE(dynamic_cast<Event_StepPackage*>(user->GetEvent(7))->Datas[0].IsGet);
  // The copy's package asks the copy's purchases.
  copy.GetBuyInfo(601).Cnt = 1;
  // The purchase is entered in the copy alone, so the two answers differ only if each event asks
  // the player that holds it.
  copy.GetBuyInfo(601).BTime = kNow;
  EXPECT_TRUE(mine->IsBuy());
  EXPECT_FALSE(dynamic_cast<Event_StepPackage*>(user->GetEvent(7))->IsBuy());
}

}  // namespace
