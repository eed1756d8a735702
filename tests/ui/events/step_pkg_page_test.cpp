// The step package page on a game in the lobby: tabs for the packages handed to it, and the one
// button through its course on the server clock: buy (not bought), claim (a step released),
// a count-down to the next server day once today's step is taken, claim again after the reset,
// all taken at the end; a package above the player's level says so and sends nothing; switching
// tabs shows the other package and its picture (each loaded once), and closing during the
// count-down stops it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/ui/events/event_answers.h"
#include "tests/ui/game_fixture.h"
#include "ui/events/event_popups.h"
#include "ui/events/lobby_battle_step_pkg.h"
#include "user/records/event_kinds.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kDay = 86'400'000;
// This is 20833 times kDay, so adding whole days always lands on a reset, and the fixture's start
// of kMidnight plus ten hours is 10:00 of that day.
constexpr int64_t kMidnight = 1'799'971'200'000;  // a server day's start (UTC midnight)
constexpr const char* kPage = "UIMng/Popup/Lobby_Battle_StepPkg/";
using BtnState = Lobby_Battle_StepPkg::BtnState;

class StepPkgPage : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(game.ReachLobby());
    game.StepFrames(2);
    // The clock is tied to the address of now, so a test moves server time by assigning to now.
    bunker_test::FixServerClock(User(), &now);
    // Package 3001 has three daily steps, 3002 has one. In "0|921|1" the middle number is the key
    // the tests give to GetBuyInfo and the last is the player level needed: 1 passes here, the 99
    // of 3002 does not.
    Read("[[3001, \"StepPackage\", 0, 0, 87010, 87011, \"StepPkg_Supply\", \"Left|Icon_StepPkg\", \"0|921|1\","
         " [[1, 0, \"Item|4|50\"], [2, 0, \"Item|2|3000\"], [3, 0, \"Item|3|50\"]]],"
         " [3002, \"StepPackage\", 0, 0, 87012, 87013, \"StepPkg_Veteran\", \"Left|Icon_StepPkg\", \"0|922|99\","
         " [[1, 0, \"Item|4|100\"]]]]",
         false);
  }
  UserInfo& User() { return *game.Main().GetUserInfo(); }
  // False reads package descriptions, true reads the steps taken. A failed assertion leaves only
  // this helper; its caller goes on.
  void Read(const std::string& description, bool progress) {
    ASSERT_TRUE(bunker_test::ReadEventAnswer(User(), description, progress));
  }
  // The list order sets the tabs: 3001 is Tab0 and shown first, 3002 is Tab1. ASSERT macros need a
  // void function, so this one uses EXPECT and can return null, which callers must check.
  Lobby_Battle_StepPkg* Open() {
    EXPECT_TRUE(EventPopups::OnOpenEventAction(EventHudPos::Left, {User().GetEvent(3001), User().GetEvent(3002)}, {}));
    auto* page = dynamic_cast<Lobby_Battle_StepPkg*>(game.Ui().GetLastPopup(PopupName::Lobby_Battle_StepPkg));
    EXPECT_NE(page, nullptr);
    if (page != nullptr) {
      EXPECT_TRUE(game.StepUntil([&] { return page->IsStart(); }, 120));
    }
    return page;
  }
  std::string Label() const {
    engine::Object* o = game.engine.Find(std::string(kPage) + "Frame/BtnContent/Label", true);
    auto* t = o != nullptr ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t != nullptr ? t->text : "<none>";
  }
  bunker_test::GameFixture game;
  int64_t now = kMidnight + 10 * 3'600'000;  // 10:00 of the server day
};

TEST_F(StepPkgPage, TheButtonRunsFromBuyThroughClaimAndCountdownToAllTaken) {
  Lobby_Battle_StepPkg* page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetCurEvent()->EUID, 3001);
  EXPECT_EQ(page->GetBtnState(), BtnState::Buy);
  // Bought this morning: day 1 is released.
  ShopBuyInfo& buy = User().GetBuyInfo(921);
  buy.Cnt = 1;
  // 09:00 of the same server day, so only step 1 is released yet.
  buy.BTime = now - 3'600'000;
  page->ResetUI();
  // Progress comes in groups of four numbers, each beginning with the step: "1|1|0|0" means step 1
  // is taken. At 12:00 of the first day step 2 is still closed; at 01:00 of the third day steps 2
  // and 3 are both open; three groups leave nothing to claim.
  const struct {
    const char* what;
    int64_t at;            // the server time
    const char* progress;  // what the server says was taken
    BtnState state;
  } course[] = {
      {"bought, day 1 released", kMidnight + 11 * 3'600'000, "", BtnState::Claim},
      {"day 1 taken: the next day counts down", kMidnight + 12 * 3'600'000, "1|1|0|0", BtnState::Countdown},
      {"two resets later: days 2 and 3 at once", kMidnight + 2 * kDay + 3'600'000, "1|1|0|0", BtnState::Claim},
      {"all taken", kMidnight + 2 * kDay + 7'200'000, "1|1|0|0|2|1|0|0|3|1|0|0", BtnState::AllTaken},
  };
  for (const auto& c : course) {
    SCOPED_TRACE(c.what);
    now = c.at;
    Read(std::string("[[3001, \"") + c.progress + "\"]]", true);
    page->ResetUI();
    game.StepFrames(2);
    EXPECT_EQ(page->GetBtnState(), c.state);
  }
  EXPECT_EQ(Label(), "Sold out");
}

TEST_F(StepPkgPage, TheCountdownTurnsBackIntoAClaimAtTheResetAndStopsOnClose) {
  // Purchase and progress are in place before the page opens, so its first state is already the
  // count-down and no ResetUI is needed.
  ShopBuyInfo& buy = User().GetBuyInfo(921);
  buy.Cnt = 1;
  buy.BTime = now;
  Read("[[3001, \"1|1|0|0\"]]", true);
  Lobby_Battle_StepPkg* page = Open();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetBtnState(), BtnState::Countdown);
  // From 10:00 to the next midnight is 14 hours.
  EXPECT_EQ(Label(), "14:00:00");
  now = kMidnight + kDay - 1'000;
  // No ResetUI here or after the next clock change: the running count-down itself must refresh the
  // label and, with zero left, the button.
  game.StepFrames(2);
  EXPECT_EQ(Label(), "00:00:01");
  now = kMidnight + kDay;
  game.StepFrames(2);
  EXPECT_EQ(page->GetBtnState(), BtnState::Claim) << "day 2 released at the reset";

  // Closing during a count-down ends it.
  Read("[[3001, \"1|1|0|0|2|1|0|0\"]]", true);
  // Steps 1 and 2 are now taken on the second day, so the page waits for step 3 at kMidnight + 2 *
  // kDay.
  page->ResetUI();
  ASSERT_EQ(page->GetBtnState(), BtnState::Countdown);
  page->Close(0);
  // The clock jumps to that reset while the page is closing, so a count-down still running would
  // reach its end on a page going away.
  now = kMidnight + 2 * kDay;
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().GetLastPopup(PopupName::Lobby_Battle_StepPkg) == nullptr; }, 120));
}

TEST_F(StepPkgPage, TabsSwitchPackagesAndALevelTooLowSaysSo) {
  Lobby_Battle_StepPkg* page = Open();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(game.ui->Click(std::string(kPage) + "Frame/Tabs/Tab1"));
  game.StepFrames(2);
  EXPECT_EQ(page->GetSelectTabIdx(), 1);
  EXPECT_EQ(page->GetCurEvent()->EUID, 3002);
  EXPECT_EQ(page->GetBtnState(), BtnState::Unavailable) << "level 99 needed";
  EXPECT_EQ(Label(), "Unavailable");
  // Called directly, so the handler has to refuse by itself, whatever the button lets through.
  page->OnClick_Buy();
  game.StepFrames(2);
  EXPECT_NE(bunker_test::OpenBox(game.Ui(), PopupName::Msg_Notice), nullptr);
  EXPECT_FALSE(dynamic_cast<const Event_StepPackage*>(page->GetCurEvent())->IsBuy());
}

TEST_F(StepPkgPage, EachPackageShowsItsOwnPictureLoadedOnceAndHiddenWhenAnotherShows) {
  Lobby_Battle_StepPkg* page = Open();
  ASSERT_NE(page, nullptr);
  engine::Object* supply = page->GetPackageImage(3001);
  ASSERT_NE(supply, nullptr) << "the shown package's picture is loaded with the page";
  EXPECT_EQ(supply->Parent(), page->LoadPool);
  EXPECT_TRUE(supply->ActiveInHierarchy());
  EXPECT_EQ(page->GetPackageImage(3002), nullptr) << "a package not shown yet has no picture";
  const std::string tabs = std::string(kPage) + "Frame/Tabs/";
  const struct {
    const char* tab;
    bool supplyShown;
    bool veteranShown;
  } steps[] = {{"Tab1", false, true}, {"Tab0", true, false}, {"Tab1", false, true}};
  engine::Object* veteran = nullptr;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.tab);
    ASSERT_TRUE(game.ui->Click(tabs + step.tab));
    game.StepFrames(2);
    if (veteran == nullptr) veteran = page->GetPackageImage(3002);
    ASSERT_NE(veteran, nullptr);
    EXPECT_EQ(page->GetPackageImage(3002), veteran) << "loaded the first time only";
    EXPECT_EQ(page->GetPackageImage(3001), supply);
    EXPECT_EQ(supply->ActiveInHierarchy(), step.supplyShown);
    EXPECT_EQ(veteran->ActiveInHierarchy(), step.veteranShown);
  }
  // Four showings, counting the one at opening, leave one object for each of the two packages.
  EXPECT_EQ(page->LoadPool->ChildCount(), 2u);
}

}  // namespace
