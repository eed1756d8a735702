// The patrol page on a game in the lobby, drawn from a player state the test sets: one hour's
// amounts by the stage progress (and a reward boost), the gathered hours and their coins, the cap
// (raised by a time boost), the clock that stops at the cap, the collect button dimmed below an
// hour, and the fast patrol of the shop row due now.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tables/table_enums_items.h"
#include "tables/table_enums_shop.h"
#include "tests/ui/game_fixture.h"
#include "ui/patrol/lobby_battle_patrol.h"
#include "user/user_info.h"

namespace {

// Milliseconds, the unit of every time in these tests.
constexpr int64_t kHour = 3'600'000;
constexpr int64_t kNow = 1'800'000'000'000;
constexpr int kTimeBoost = 24;    // patrol time +50 %
constexpr int kRewardBoost = 25;  // patrol coins and kits +50 %
constexpr int kEndlessPatrol = 20;
constexpr const char* kPage = "UIMng/Popup/Lobby_Battle_Patrol/Frame/";

// Each test writes the patrol state straight into the player and opens the page on it. Time passes
// only when a test changes `now`, so clock texts can be compared to the second.
class PatrolPage : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(game.ReachLobby());
    game.StepFrames(2);
    // The hooks are copied, two are replaced and the set is handed back, so the others stay as the
    // game set them.
    UserInfoHooks hooks = User().GetHooks();
    // Reads the member at each call, so a later change of `now` reaches an open page without
    // setting the hooks again.
    hooks.ServerTimeMs = [this] { return now; };
    hooks.IsLockContent = [](EContentType) { return false; };
    User().SetHooks(hooks);
    // Normal stage 20 and elite stage 4 cleared: 8 + (20 + 4) / 2 = 20 coins an hour.
    User().GetStage(EContentType::Stage_Normal).Clear = 1020;
    // The thousands are not part of the stage number: 1020 counts as normal stage 20 and 2004 as
    // elite stage 4.
    User().GetStage(EContentType::Stage_Elite).Clear = 2004;
  }
  UserInfo& User() { return *game.Main().GetUserInfo(); }
  // Gives the page up to 120 frames to start. The checks here don't end the test, so callers still
  // assert that the result isn't null.
  Lobby_Battle_Patrol* Open() {
    auto* page = dynamic_cast<Lobby_Battle_Patrol*>(game.Ui().Set_Popup(PopupName::Lobby_Battle_Patrol));
    EXPECT_NE(page, nullptr);
    if (page != nullptr) {
      EXPECT_TRUE(game.StepUntil([&] { return page->IsStart(); }, 120));
    }
    return page;
  }
  std::string Text(const std::string& path) const {
    const engine::Object* o = game.engine.Find(kPage + path);
    const auto* t = o != nullptr ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t != nullptr ? t->text : "<none>";
  }
  // A control under a hidden parent counts as hidden, and so does a path that finds nothing.
  bool Shown(const std::string& path) const {
    const engine::Object* o = game.engine.Find(kPage + path);
    return o != nullptr && o->ActiveInHierarchy();
  }
  // Sums over the whole list, since one item may stand in more than one entry.
  int64_t Count(const Lobby_Battle_Patrol& page, EItemIdx idx) const {
    int64_t n = 0;
    for (const RewardInfo& r : page.RewardList())
      if (r.Idx == static_cast<int>(idx)) n += r.Cnt;
    return n;
  }

  bunker_test::GameFixture game;
  int64_t now = kNow;
};

TEST_F(PatrolPage, ShowsTheHoursTheCapAndTheAmountsOfAPlayer) {
  struct Case {
    const char* name;
    int64_t elapsed;
    int32_t stack;  ///< chip hours carried in
    int boost;      ///< item held, 0 for none
    int hours;      ///< gathered, shown
    // 8 at first; the time boost makes it 8 * 1.5 = 12, which the last case keeps.
    int cap;        ///< hours
    // The reward boost lifts 20 to 20 * 1.5 = 30.
    int64_t coinsPerHour;
    const char* clock;
  };
  // A boost, once held, runs on through the cases after it.
  const Case cases[] = {
      {"eight hours", 8 * kHour, 0, 0, 8, 8, 20, "08:00:00"},
      {"five hours and three carried", 5 * kHour + 60'000, 3, 0, 5, 8, 20, "05:01:00"},
      {"twelve hours under a time boost", 13 * kHour, 0, kTimeBoost, 12, 12, 20, "12:00:00"},
      {"a reward boost", 2 * kHour, 0, kRewardBoost, 2, 12, 30, "02:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.boost != 0) User().AddItem(c.boost, 1);
    // The start is set back from the test's clock, so the page finds exactly `elapsed` gathered.
    User().RecentPatrolTime = now - c.elapsed;
    User().PatrolChipStack = c.stack;
    Lobby_Battle_Patrol* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->StackCount(), c.hours);
    EXPECT_EQ(Text("MaxTime"), "Up to " + std::to_string(c.cap) + " h");
    EXPECT_EQ(Text("PerHour/GoldText"), std::to_string(c.coinsPerHour) + " an hour");
    EXPECT_EQ(Text("PerHour/ChipText"), "1 every 4 h");
    EXPECT_EQ(Text("CurrentTime"), c.clock);
    // Carried chip hours earn no coins: the second case gives 20 * 5 = 100, not 20 * 8. The third
    // pays its 12 capped hours, 240, not 13.
    EXPECT_EQ(Count(*page, EItemIdx::Coin), c.coinsPerHour * c.hours);
    EXPECT_FALSE(Shown("ClaimBtn/Disable"));
    EXPECT_EQ(Text("StageBox/NormalStage"), "20");
    page->Close(0);
    game.StepFrames(30);
  }
}

TEST_F(PatrolPage, TheClockRunsBelowAnHourRedrawsAtTheHourAndStopsAtTheCap) {
  User().RecentPatrolTime = now - 59 * 60'000;
  Lobby_Battle_Patrol* page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->RewardList().empty());
  EXPECT_TRUE(Shown("ClaimBtn/Disable"));
  EXPECT_EQ(Text("CurrentTime"), "00:59:00");
  // A tap on the dimmed collect sends nothing.
  game.ui->Click(std::string(kPage) + "ClaimBtn");
  EXPECT_FALSE(page->IsClaiming());

  // 59 minutes become exactly 60, so the boundary itself counts as a full hour. The page stays
  // open and has to notice this by itself.
  now += 60'000;
  game.StepFrames(2);
  EXPECT_EQ(page->StackCount(), 1);
  EXPECT_FALSE(page->RewardList().empty()) << "the hour boundary redraws the rewards";
  EXPECT_FALSE(Shown("ClaimBtn/Disable"));
  EXPECT_EQ(Text("CurrentTime"), "01:00:00");

  // Ten hours since the start, two past the cap of eight.
  now += 9 * kHour;
  game.StepFrames(2);
  EXPECT_EQ(page->StackCount(), 8);
  EXPECT_EQ(Text("CurrentTime"), "08:00:00") << "the clock stops at the cap";
  const std::size_t rows = page->RewardList().size();
  now += kHour;
  game.StepFrames(2);
  EXPECT_EQ(Text("CurrentTime"), "08:00:00");
  EXPECT_EQ(page->RewardList().size(), rows);
}

TEST_F(PatrolPage, TheFastPatrolShowsTheRowDueNow) {
  struct Case {
    const char* name;
    // Out of five a day: one bought leaves "4/5", and five bring up the advert row.
    int paidBought;  ///< row 39 bought today
    bool endless;
    const char* desc;
    const char* price;
    bool adMark;
    bool offer;
  };
  const Case cases[] = {
      {"the paid row", 1, false, "Fast patrols left 4/5", "40", false, true},
      {"the advert row once the paid one is used up", 5, false, "Free fast patrols left 2/2", "30", true, true},
      {"the endless patrol", 0, true, "The endless patrol runs: ten fast patrols at once", "0", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A reference into the player's own record, so the writes below are what the page reads.
    ShopBuyInfo& paid = User().GetBuyInfo(static_cast<int32_t>(EShopIdx::FastPatrol));
    paid.Cnt = c.paidBought;
    // Dated at the test's clock so that the purchases count as today's.
    paid.BTime = now;
    // Never taken away again, so this case has to come last.
    if (c.endless) User().AddItem(kEndlessPatrol, 1);
    Lobby_Battle_Patrol* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Text("FastPatrolDesc"), c.desc);
    EXPECT_EQ(Text("FastPatrolBtn/Price"), c.price);
    EXPECT_EQ(Shown("FastPatrolBtn/AdIcon"), c.adMark);
    EXPECT_EQ(Shown("SilverPackage"), c.offer);
    EXPECT_EQ(Shown("PlusBtn"), c.offer);
    if (c.endless) {
      EXPECT_EQ(Text("FastPatrolBtn/Label"), "Endless patrol");
    }
    page->Close(0);
    game.StepFrames(30);
  }
}

}  // namespace
