// The season pass, seven-day and step package pages drawn by the window front end (a step
// reached, a pass bought and its reward taken; a package bought two days ago, with its picture),
// saved as a PNG in a folder of its own under the build folder; its named controls lie inside the
// picture and the picture is not one flat colour.
#include <gtest/gtest.h>

#include "tests/ui/window_pictures.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/managers/ui_mng.h"
#include "engine/ui/ui_system.h"
#include "engine/window/front_end.h"
#include "engine/window/png_image.h"
#include "tests/ui/events/event_answers.h"
#include "tests/ui/game_fixture.h"
#include "ui/events/event_popups.h"
#include "ui/events/lobby_battle_season_pass.h"
#include "ui/events/lobby_event_new_user_7days.h"
#include "user/records/event_kinds.h"
#include "user/user_info.h"

namespace {

// Gives a lobby player event lists and progress in the form of server answers, opens the page
// through EventPopups::OnOpenEventAction, and has Picture draw, save and check it. Each test reads
// the event list first, because the missions, the progress and the opening call refer to its
// events by number. The player's clock is held at kNow, so times counted from it give the same
// page on every run. FixServerClock keeps the address of kNow and reads it at each call, so it
// must outlive the player.
const int64_t kNow = 1'800'000'000'000;

/// Draws the game until `page` has opened and some frames more, saves the picture under
/// window_events/, and checks it is not flat and that each control lies inside it.
void Picture(bunker_test::GameFixture& game, PopupBase& page, const std::string& name, const std::string& root,
             const std::vector<std::string>& controls) {
  // A failed ASSERT returns from Picture only, not from the calling test, so each test calls it as
  // its last step.
  engine::window::FrontEnd window;
  window.AttachUi(game.ui.get());
  window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(window.Open("Bunker events", 360, 640));
  // Only frames in which the page has started are counted. If it starts in round 50, the loop ends
  // after round 79, with 30 such frames drawn. The limit of 1200 rounds keeps a page that does not
  // start from hanging the test, and the check after the loop then reports it.
  for (int i = 0, opened = 0; i < 1200 && opened < 30; ++i) {
    window.PumpEvents(game.engine);
    game.Step();
    window.Draw(game.engine);
    if (page.IsStart()) ++opened;
  }
  ASSERT_TRUE(page.IsStart());
  // The tests share this folder, so their file names must differ. An existing folder is not an
  // error.
  const std::filesystem::path dir = std::filesystem::path(BUNKER_BINARY_DIR) / "window_events";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(bunker_test::SavePicture(window, game.engine, dir / name));
  // The game is not stepped after the save, so the checks look at the same game state as the saved
  // picture.
  const engine::window::PixelImage image = window.Capture(game.engine);
  ASSERT_TRUE(image.IsValid());
  EXPECT_GT(bunker_test::DistinctColors(image), 8u) << "not one flat colour";
  const engine::Vec2 size = window.ScreenSize();
  for (const std::string& control : controls) {
    SCOPED_TRACE(control);
    engine::Vec2 centre;
    // A control that cannot be found ends the checks, while one outside the picture is reported
    // and the rest still run. Only the centre is compared, so a control may reach over the edge
    // and pass.
    ASSERT_TRUE(game.ui->ScreenCenter(root + control, centre));
    EXPECT_GT(centre.x, 0.0f);
    EXPECT_LT(centre.x, size.x);
    EXPECT_GT(centre.y, 0.0f);
    EXPECT_LT(centre.y, size.y);
  }
}

/// A game in the lobby on the window-less video driver, its server clock held at `kNow`.
class EventsWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(game.main, nullptr);
    ASSERT_TRUE(game.ReachLobby());
    game.StepFrames(2);
    // The clock is held only once the lobby is reached. Its daily reset then falls at
    // 1,799,971,200,000, eight hours before kNow.
    bunker_test::FixServerClock(User(), &kNow);
  }
  UserInfo& User() { return *game.Main().GetUserInfo(); }
  // Returns a value only so that it can run as a member's initialiser. Members are built in the
  // order they are declared, so dummyVideo_ must stay above game.
  static bool UseDummyVideo() {
    if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
    return true;
  }
  bool dummyVideo_ = UseDummyVideo();  // set before the game is made
  bunker_test::GameFixture game;
};

TEST_F(EventsWindow, WritesAPngOfTheSeasonPassPageWithItsControlsInsideThePicture) {
  UserInfo& user = User();
  std::string steps;
  // The separator goes before each step but the first, which leaves no trailing comma. The second
  // number is five times the step: 5 for step 1, 30 for step 6.
  for (int i = 1; i <= 6; ++i)
    steps += (i > 1 ? ", " : "") + ("[" + std::to_string(i) + ", " + std::to_string(5 * i) +
                                    ", \"Item|2|500\", \"Item|4|20\", \"Item|7|1\"]");
  // Two events are read so that both tabs exist, although only event 1 is passed to the opening
  // call. Its fourth field is counted from kNow and lies 2 days, 7 hours and 33 minutes ahead.
  ASSERT_TRUE(bunker_test::ReadEventAnswer(user,
      "[[1, \"SeasonPass\", 0, " + std::to_string(kNow + 200'000'000) +
      ", 87000, 87001, \"Pass_Season\", \"Right|Icon_SeasonPass\", \"0|901|902\", [" + steps + "]]," +
      " [2, \"SeasonPass\", 0, 0, 87002, 87003, \"Pass_Dungeon\", \"\", \"0|903|0\", [" + steps + "]]]"));
  UMission m;
  m.Bind(&user);
  m.EID = 1;
  m.Idx = 400;
  // Lies between the second numbers of steps 2 and 3, which are 10 and 15.
  m.Cnt = 12;
  user.Mission.push_back(m);
  // Of the two products named in event 1, 901 is bought and 902 is not, so the page shows both
  // cases.
  user.GetBuyInfo(901).Cnt = 1;
  user.GetBuyInfo(901).BTime = kNow;
  dynamic_cast<Event_SeasonPass*>(user.GetEvent(1))->Datas[0].IsPassGet[0] = true;
  // The call names no page. The action picks it from the event, and GetLastPopup then confirms
  // that the expected one opened.
  ASSERT_TRUE(EventPopups::OnOpenEventAction(EventHudPos::Right, {user.GetEvent(1)}, {}));
  auto* page = dynamic_cast<Lobby_Battle_SeasonPass*>(game.Ui().GetLastPopup(PopupName::Lobby_Battle_SeasonPass));
  ASSERT_NE(page, nullptr);

  Picture(game, *page, "season_pass.png", "UIMng/Popup/Lobby_Battle_SeasonPass/",
          {"Frame/Tabs/Tab_Pass_Season", "Frame/Tabs/Tab_Pass_Dungeon", "Frame/BtnClose", "Frame/Pass_Season/Level",
           "Frame/Pass_Season/Gauge", "Frame/Pass_Season/NextCnt", "Frame/Pass_Season/Scroll/Content/Step0",
           "Frame/Pass_Season/Pass1Btn", "Frame/Pass_Season/Pass2Btn", "Frame/Pass_Season/NormalBtn"});
}

TEST_F(EventsWindow, WritesAPngOfTheSevenDayPageWithItsControlsInsideThePicture) {
  UserInfo& user = User();
  ASSERT_TRUE(bunker_test::ReadEventAnswer(
      user, "[[2001, \"SevenDayMission\", 0, 0, 87008, 87009, \"NewUser\", \"Left|Icon_NewUser7Days\", \"1|911\", []]]"));
  const struct {
    int32_t idx, cnt;
    bool taken;
  } missions[] = {{201, 2, true}, {211, 1, true}, {202, 3, false}, {212, 2, false}, {221, 5, false}, {222, 5, false}, {220, 5, false}};
  for (const auto& c : missions) {
    UMission m;
    m.Bind(&user);
    // Ties the mission to the event read above, so the two numbers must change together.
    m.EID = 2001;
    m.Idx = c.idx;
    m.Cnt = c.cnt;
    m.IsReward = {c.taken, false};
    user.Mission.push_back(m);
  }
  // Mission 221 is not taken in the table above; its mark comes from this answer instead.
  ASSERT_TRUE(bunker_test::ReadEventAnswer(user, "[[2001, \"221|1|0|0\"]]", true));
  ASSERT_TRUE(EventPopups::OnOpenEventAction(EventHudPos::Left, {user.GetEvent(2001)}, {}));
  PopupBase* page = game.Ui().GetLastPopup(PopupName::Lobby_Event_NewUser7Days);
  ASSERT_NE(page, nullptr);
  Picture(game, *page, "seven_days.png", "UIMng/Popup/Lobby_Event_NewUser7Days/",
          {"Frame/Title", "Frame/Days/Day0", "Frame/Days/Day6", "Frame/Missions/Mission0", "Frame/Missions/Mission1",
           "Frame/Track/Milestones/Mileage0", "Frame/Track/Milestones/Mileage2", "Frame/PremiumBtn", "Frame/BtnClose"});
}

TEST_F(EventsWindow, WritesAPngOfTheStepPackagePageWithItsControlsInsideThePicture) {
  UserInfo& user = User();
  ASSERT_TRUE(bunker_test::ReadEventAnswer(user,
      "[[3001, \"StepPackage\", 0, 0, 87010, 87011, \"StepPkg_Supply\", \"Left|Icon_StepPkg\", \"0|921|1\","
      " [[1, 0, \"Item|4|50\"], [2, 0, \"Item|2|3000\"], [3, 0, \"Package|1|1\"], [4, 0, \"Item|3|50\"],"
      " [5, 0, \"Item|4|80\"], [6, 0, \"Item|2|6000\"], [7, 0, \"Package|2|1\"]]],"
      " [3002, \"StepPackage\", 0, 0, 87012, 87013, \"StepPkg_Veteran\", \"Left|Icon_StepPkg\", \"0|922|10\","
      " [[1, 0, \"Item|4|100\"], [2, 0, \"Package|3|1\"], [3, 0, \"Item|4|200\"]]]]"));
  // Bought two server days ago: days 1 and 2 taken, day 3 waits.
  user.GetBuyInfo(921).Cnt = 1;
  // The purchase falls at 08:00 UTC two days earlier. Two midnight resets have passed since, and
  // the day of purchase counts as day 1, so today is day 3.
  user.GetBuyInfo(921).BTime = kNow - 2 * 86'400'000;
  ASSERT_TRUE(bunker_test::ReadEventAnswer(user, "[[3001, \"1|1|0|0|2|1|0|0\"]]", true));
  // Both events are passed to get two tabs. Step6 can only be found while the seven steps of 3001
  // are shown, as 3002 has three.
  ASSERT_TRUE(EventPopups::OnOpenEventAction(EventHudPos::Left, {user.GetEvent(3001), user.GetEvent(3002)}, {}));
  PopupBase* page = game.Ui().GetLastPopup(PopupName::Lobby_Battle_StepPkg);
  ASSERT_NE(page, nullptr);
  Picture(game, *page, "step_pkg.png", "UIMng/Popup/Lobby_Battle_StepPkg/",
          {"Frame/Tabs/Tab0", "Frame/Tabs/Tab1", "Frame/Title", "Frame/Desc", "Frame/LoadPool", "Frame/Steps/Step0",
           "Frame/Steps/Step6", "Frame/BtnContent", "Frame/BtnClose"});
}

}  // namespace
