// The real start-up path, headless: logo, title (configuration, optional services, terms on the
// first start, sign-in automatic or through the login screen, tap), loading (tables in the
// background, ten counted steps, gauge) and the lobby state.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tables/tool_data.h"
#include "core/managers/sound_mng.h"
#include "core/managers/ui_mng.h"
#include "game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "core/net/account_mng.h"
#include "engine/data/settings.h"
#include "ui/title/loading.h"
#include "ui/title/login.h"
#include "ui/title/terms_of_use.h"
#include "ui/title/title.h"
#include "user/util/utile_class.h"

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

// Taps a control as a player would: once it is there, its screen has finished opening and input
// is not locked.
void Tap(GameFixture& game, const std::string& path) {
  const bool inBox = path.rfind("UIMng/MsgBox/", 0) == 0;
  ASSERT_TRUE(game.StepUntil([&] {
    const PopupBase* top = inBox ? game.Ui().GetMsgBox() : game.Ui().GetLastPopup();
    return game.ui->IsInputEnabled() && game.engine.Find(path) != nullptr && (top == nullptr || top->IsStart());
  })) << path << " never became tappable";
  ASSERT_TRUE(game.ui->Click(path)) << path;
  game.StepFrames(2);
}

// Closes the notice box on top.
void CloseNotice(GameFixture& game) {
  ASSERT_NE(game.Ui().GetMsgBox(), nullptr);
  ASSERT_EQ(game.Ui().GetMsgBox()->GetPopupName(), PopupName::Msg_Notice);
  Tap(game, "UIMng/MsgBox/Msg_Notice/Frame/BtnOK");
  ASSERT_TRUE(game.StepUntil([&] { return !game.Ui().IS_MsgUI(); }));
}

// Whether the login screen shows the button of a kind.
bool Shown(GameFixture& game, const std::string& kind) {
  const engine::Object* button = game.Ui().GetObject()->Find("Popup/Login/Frame/Btns/" + kind);
  return button != nullptr && button->ActiveSelf();
}

bunker_test::FixtureOptions FirstStart() {
  bunker_test::FixtureOptions options;
  options.returningPlayer = false;
  return options;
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
      {PopupName::MAIN_Play, PopupPos::MAINUI},
  };
  EXPECT_EQ(game.opened, screens);
  std::vector<std::string> expectedCalls{"service:adverts", "service:configuration", "service:analytics", "signin"};
  for (int step = 1; step <= Loading::_serverSteps; ++step) expectedCalls.push_back("step:" + std::to_string(step));
  EXPECT_EQ(game.link->calls, expectedCalls);

  // The lobby scene is up with its manager and its main screen, the title's screens are gone,
  // input is on.
  EXPECT_TRUE(game.engine.Scenes().IsLoaded("Play"));
  ASSERT_NE(game.Main().GetSceneMng(), nullptr);
  EXPECT_STREQ(game.Main().GetSceneMng()->TypeName(), "PlayMng");
  ASSERT_NE(game.Ui().GetMainUI(), nullptr);
  EXPECT_EQ(game.Ui().GetMainUI()->GetPopupName(), PopupName::MAIN_Play);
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
  EXPECT_TRUE(loading->IsCdn());  // the tap asks for the content check first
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

TEST(StartUp, RefusedAutomaticSignInLeadsToTheLoginScreen) {
  GameFixture game;
  game.link->signInResult = 7;
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().IS_PopupUI(PopupName::Login); }));
  // The refused guest is forgotten, so a restart would ask again.
  EXPECT_EQ(game.Main().GetSettings()->GetInt("ACC_STATE", 99), -1);
  EXPECT_FALSE(game.Ui().IsLoading());
  game.link->signInResult = 0;
  Tap(game, "UIMng/Popup/Login/Frame/Btns/Guest");
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().IS_MsgUI(); }));
  EXPECT_EQ(game.Ui().GetMsgBox()->GetPopupName(), PopupName::Msg_Login_Guest);
  Tap(game, "UIMng/MsgBox/Msg_Login_Guest/Frame/BtnYes");
  TapToStart(game);
  ASSERT_TRUE(game.StepUntil([&] { return game.Main().IS_State(State::PLAY); }));
  EXPECT_EQ(game.link->auths.size(), 2u);
  EXPECT_EQ(game.Main().GetSettings()->GetInt("ACC_STATE", 99), 0);
}

TEST(StartUp, FailedSignInOnTheLoginScreenShowsItsTextAndStaysThere) {
  GameFixture game(FirstStart());
  game.Main().GetSettings()->SetInt("Agree", 1);
  game.link->signInResult = 7;
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().IS_PopupUI(PopupName::Login); }));
  Tap(game, "UIMng/Popup/Login/Frame/Btns/Guest");
  Tap(game, "UIMng/MsgBox/Msg_Login_Guest/Frame/BtnYes");
  ASSERT_TRUE(game.StepUntil([&] {
    return game.Ui().GetMsgBox() != nullptr && game.Ui().GetMsgBox()->GetPopupName() == PopupName::Msg_OK;
  }));
  EXPECT_TRUE(game.Ui().IS_PopupUI(PopupName::Login));
  EXPECT_FALSE(game.Ui().IsLoading());
  // The kind was remembered before the server answered, as the login screen expects.
  EXPECT_EQ(game.Main().GetSettings()->GetInt("ACC_STATE", 99), 0);
}

TEST(StartUp, FirstStartAsksForTheTermsThenHowToSignIn) {
  GameFixture game(FirstStart());
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().IS_PopupUI(PopupName::Terms_of_Use); }));
  auto* terms = dynamic_cast<Terms_of_Use*>(game.Ui().GetLastPopup());
  ASSERT_NE(terms, nullptr);
  EXPECT_FALSE(terms->IsOn(0));
  EXPECT_FALSE(terms->IsOn(1));
  EXPECT_FALSE(terms->IsStartUsable());
  EXPECT_TRUE(terms->IsAllUsable());
  const std::string frame = "UIMng/Popup/Terms_of_Use/Frame/";

  // Start without the required items: a notice, and the terms stay.
  Tap(game, frame + "BtnStart");
  CloseNotice(game);
  EXPECT_TRUE(game.Ui().IS_PopupUI(PopupName::Terms_of_Use));

  // One required item: its notice carries the time; the start still waits for the other.
  Tap(game, frame + "Item0/BtnCheck");
  EXPECT_TRUE(terms->IsOn(0));
  ASSERT_NE(game.Ui().GetMsgBox(), nullptr);
  EXPECT_NE(game.Ui().GetMsgBox()->GetMsgText().find("20"), std::string::npos) << game.Ui().GetMsgBox()->GetMsgText();
  CloseNotice(game);
  EXPECT_FALSE(terms->IsStartUsable());

  // Agree to all: one notice for the item still off, then every mark on.
  Tap(game, frame + "BtnAll");
  ASSERT_NE(game.Ui().GetMsgBox(), nullptr);
  const std::string allText = game.Ui().GetMsgBox()->GetMsgText();
  EXPECT_NE(allText.find("privacy"), std::string::npos) << allText;
  EXPECT_EQ(allText.find("terms of use"), std::string::npos) << allText;
  CloseNotice(game);
  EXPECT_TRUE(terms->IsAllAgreed());
  EXPECT_TRUE(terms->IsStartUsable());
  EXPECT_FALSE(terms->IsAllUsable());

  Tap(game, frame + "BtnStart");
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().IS_PopupUI(PopupName::Login); }));
  EXPECT_TRUE(game.Main().GetUtile()->AGREE_CHECK);
  auto* login = dynamic_cast<Login*>(game.Ui().GetLastPopup());
  ASSERT_NE(login, nullptr);
  // Only the kinds the account manager offers; the reviewer only against a sandbox server.
  EXPECT_TRUE(Shown(game, "Guest"));
  EXPECT_TRUE(Shown(game, "Google"));
  EXPECT_FALSE(Shown(game, "Apple"));
  EXPECT_FALSE(Shown(game, "Reviewer"));

  // The back key does not close the login screen.
  game.ui->PressBack();
  game.StepFrames(3);
  EXPECT_TRUE(game.Ui().IS_PopupUI(PopupName::Login));

  Tap(game, "UIMng/Popup/Login/Frame/Btns/Guest");
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().IS_MsgUI(); }));
  ASSERT_EQ(game.Ui().GetMsgBox()->GetPopupName(), PopupName::Msg_Login_Guest);
  Tap(game, "UIMng/MsgBox/Msg_Login_Guest/Frame/BtnYes");
  TapToStart(game);
  ASSERT_TRUE(game.StepUntil([&] { return game.Main().IS_State(State::PLAY); }));

  const std::vector<std::pair<PopupName, PopupPos>> screens{
      {PopupName::MAIN_Logo, PopupPos::MAINUI},     {PopupName::MAIN_Title, PopupPos::MAINUI},
      {PopupName::Terms_of_Use, PopupPos::POPUP},   {PopupName::Msg_Notice, PopupPos::MSGBOX},
      {PopupName::Msg_Notice, PopupPos::MSGBOX},    {PopupName::Msg_Notice, PopupPos::MSGBOX},
      {PopupName::Login, PopupPos::POPUP},          {PopupName::Msg_Login_Guest, PopupPos::MSGBOX},
      {PopupName::Tap_To_Start, PopupPos::POPUP},   {PopupName::Loading, PopupPos::POPUP},
  };
  EXPECT_EQ(game.opened, screens);
  // The guest's proof is its install's secret id, kept in the protected store only.
  ASSERT_EQ(game.link->auths.size(), 1u);
  EXPECT_EQ(game.link->auths[0].kind, 0);
  const std::string guestId = game.link->auths[0].accountId;
  EXPECT_GE(guestId.size(), 16u);
  EXPECT_EQ(game.Main().GetSecureStore()->GetString(AccountMng::GUEST_ID_KEY), guestId);
  EXPECT_NE(game.Main().GetSettings()->GetString("UUID"), guestId);
  EXPECT_EQ(game.Main().GetSettings()->GetInt("ACC_STATE", 99), 0);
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
