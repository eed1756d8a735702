// The real start-up path, headless: logo, title (optional services, tap, guest sign-in), loading
// (tables in the background, ten counted steps, gauge) and the lobby state.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/data/tool_data.h"
#include "core/managers/sound_mng.h"
#include "core/managers/ui_mng.h"
#include "game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/title/loading.h"
#include "ui/title/title.h"

using bunker_test::GameFixture;
using State = MainMng::State;

namespace {
constexpr const char* kTapPath = "UIMng/Popup/Tap_To_Start/BtnTap";

// Steps until the tap-to-start popup has finished opening, then taps it.
void TapToStart(GameFixture& game) {
  ASSERT_TRUE(game.StepUntil([&] {
    const PopupBase* top = game.Ui().GetLastPopup();
    return top != nullptr && top->GetPopupName() == PopupName::Tap_To_Start && top->IsStart();
  })) << "the tap-to-start popup never finished opening";
  ASSERT_TRUE(game.ui->Click(kTapPath));
}
}  // namespace

TEST(StartUp, RunsFromLogoThroughTitleAndLoadingToTheLobby) {
  GameFixture game;
  ASSERT_NE(game.main, nullptr);
  EXPECT_EQ(game.Main().GetState(), State::LOGO);
  TapToStart(game);
  ASSERT_TRUE(game.StepUntil([&] { return game.Main().IS_State(State::PLAY); })) << "never reached the lobby";
  game.StepFrames(2);

  EXPECT_EQ(game.states, (std::vector<State>{State::TITLE, State::PLAY}));  // LOGO was set before listening
  EXPECT_EQ(game.Main().GetBackState(), State::TITLE);
  const std::vector<std::pair<PopupName, PopupPos>> screens{
      {PopupName::MAIN_Logo, PopupPos::MAINUI},
      {PopupName::MAIN_Title, PopupPos::MAINUI},
      {PopupName::Tap_To_Start, PopupPos::POPUP},
      {PopupName::Loading, PopupPos::POPUP},
  };
  EXPECT_EQ(game.opened, screens);
  std::vector<std::string> expectedCalls{"service:adverts", "service:configuration", "service:analytics", "signin"};
  for (int step = 1; step <= Loading::_serverSteps; ++step) expectedCalls.push_back("step:" + std::to_string(step));
  EXPECT_EQ(game.link->calls, expectedCalls);

  // The lobby scene is up with its manager, the title's screens are gone, input is on.
  EXPECT_TRUE(game.engine.Scenes().IsLoaded("Play"));
  ASSERT_NE(game.Main().GetSceneMng(), nullptr);
  EXPECT_STREQ(game.Main().GetSceneMng()->TypeName(), "PlayMng");
  EXPECT_EQ(game.Ui().GetMainUI(), nullptr);
  EXPECT_FALSE(game.Ui().IS_PopupUI());
  EXPECT_FALSE(game.Ui().IsLoading());
  EXPECT_TRUE(game.ui->IsInteractable());
  // Every table came in.
  const TableLoadReport& report = game.Main().GetToolData()->GetReport();
  EXPECT_TRUE(report.MissingFiles.empty());
  EXPECT_TRUE(report.BrokenFiles.empty());
  ASSERT_NE(SoundMng::Instance(), nullptr);
  EXPECT_EQ(SoundMng::Instance()->GetBGSound(), SoundMng::bgm_lobby);
}

TEST(StartUp, LoadingGaugeNeedsTwoSecondsAndNeverRunsAhead) {
  GameFixture game;
  TapToStart(game);
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().IS_PopupUI(PopupName::Loading); }));
  const auto* loading = dynamic_cast<const Loading*>(game.Ui().GetLastPopup());
  ASSERT_NE(loading, nullptr);
  EXPECT_FALSE(loading->IsCdn());
  int frames = 0;
  while (!game.Main().IS_State(State::PLAY) && frames < 30000) {
    EXPECT_LE(loading->Shown(), loading->Progress() + 1e-6f);
    game.Step();
    ++frames;
  }
  ASSERT_TRUE(game.Main().IS_State(State::PLAY)) << frames << " frames, shown " << loading->Shown() << " of "
                                                 << loading->Progress() << ", step " << loading->CurStep();
  // 0 to 100 % at half the bar a second: at least 120 frames.
  EXPECT_GE(frames, 119);
}

TEST(StartUp, OptionalServicesThatNeverAnswerAreWaitedForOnlyABoundedTime) {
  GameFixture game({}, 0.5f);
  game.link->silentServices = {{"adverts", true}, {"analytics", true}};
  TapToStart(game);
  ASSERT_TRUE(game.StepUntil([&] { return game.Main().IS_State(State::PLAY); }));
  // Two silent services at 0.5 s each; the title went on without them. (The title is gone now,
  // so the check is on what the link saw: every service asked once, then the sign-in.)
  EXPECT_EQ(std::vector<std::string>(game.link->calls.begin(), game.link->calls.begin() + 4),
            (std::vector<std::string>{"service:adverts", "service:configuration", "service:analytics", "signin"}));
}

TEST(StartUp, SilentServiceIsSkippedAfterItsWait) {
  GameFixture game({}, 0.5f);
  game.link->silentServices = {{"configuration", true}};
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().IS_PopupUI(PopupName::Tap_To_Start); }));
  const auto* title = dynamic_cast<const Title*>(game.Ui().GetMainUI());
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->SkippedServices(), (std::vector<std::string>{"configuration"}));
}

TEST(StartUp, FailedSignInShowsABoxAndAsksForATapAgain) {
  GameFixture game;
  game.link->signInResult = 7;
  TapToStart(game);
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().IS_MsgUI(); }));
  MsgBoxBase* box = game.Ui().GetMsgBox();
  EXPECT_EQ(box->GetPopupName(), PopupName::Msg_OK);
  EXPECT_NE(box->GetMsgText().find('7'), std::string::npos);
  EXPECT_FALSE(game.Ui().IsLoading());
  ASSERT_TRUE(game.StepUntil([&] { return box->IsStart(); }));
  ASSERT_TRUE(game.ui->Click("UIMng/MsgBox/Msg_OK/Frame/BtnOK"));
  game.link->signInResult = 0;
  TapToStart(game);
  ASSERT_TRUE(game.StepUntil([&] { return game.Main().IS_State(State::PLAY); }));
}

TEST(StartUp, FailedCountedStepIsFatalAndNamesStepAndCode) {
  GameFixture game;
  game.link->stepResults[5] = 3;
  TapToStart(game);
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().IS_MsgUI(); }));
  MsgBoxBase* box = game.Ui().GetMsgBox();
  EXPECT_NE(box->GetMsgText().find("5-3"), std::string::npos) << box->GetMsgText();
  // No step after the failed one is asked.
  EXPECT_EQ(game.link->calls.back(), "step:5");
  game.StepFrames(200);
  EXPECT_FALSE(game.Main().IS_State(State::PLAY));
  EXPECT_FALSE(game.engine.IsQuitRequested());
  ASSERT_TRUE(game.ui->Click("UIMng/MsgBox/Msg_OK/Frame/BtnOK"));
  ASSERT_TRUE(game.StepUntil([&] { return game.engine.IsQuitRequested(); }, 100));
}

TEST(StartUp, MailboxStepNeverFailsTheLoading) {
  GameFixture game;
  game.link->stepResults[9] = 42;
  TapToStart(game);
  ASSERT_TRUE(game.StepUntil([&] { return game.Main().IS_State(State::PLAY); }));
}

TEST(StartUp, BackKeyOnLogoAndTitleNeverRaisesTheExitPrompt) {
  GameFixture game;
  game.StepFrames(3);
  game.ui->PressBack();
  game.StepFrames(2);
  EXPECT_EQ(game.Ui().GetExitPopup(), nullptr);
  ASSERT_TRUE(game.StepUntil([&] { return game.Main().IS_State(State::TITLE); }));
  game.StepFrames(3);
  game.ui->PressBack();
  game.StepFrames(2);
  EXPECT_EQ(game.Ui().GetExitPopup(), nullptr);
}

TEST(StartUp, ReviewerButtonIsHiddenWithoutReviewerValuesInTheBuild) {
  GameFixture game;
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().GetMainUI() != nullptr &&
                                          game.Ui().GetMainUI()->GetPopupName() == PopupName::MAIN_Title; }));
  const auto* title = dynamic_cast<const Title*>(game.Ui().GetMainUI());
  ASSERT_NE(title, nullptr);
  // The committed development settings carry no reviewer values, as a release build.
  EXPECT_FALSE(title->IsReviewerOffered());
  engine::Object* button = game.Ui().GetObject()->Find("Main/Title/BtnReviewer");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->ActiveSelf());
}
