// The interface manager on the lobby: popups with open and close animations and input lock, message
// boxes over popups, the back key, the exit prompt, the loading indicator and language switches.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/managers/ui_mng.h"
#include "engine/ui/rect_transform.h"
#include "game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/popup_base.h"

using bunker_test::GameFixture;

namespace {
// An animated popup: opens in 0.25 s, closes in 0.2 s on its "Close" trigger.
constexpr const char* kAnimatedPopup = R"({
  "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "AnimatorComponent", "fields": {"controller": {
      "parameters": [{"name": "Start", "type": "Trigger"}, {"name": "Close", "type": "Trigger"}],
      "clips": [{"name": "Open", "length": 0.25}, {"name": "Shut", "length": 0.2}],
      "layers": [{"name": "Base", "default": "Open",
        "states": [{"name": "Open", "clip": "Open"}, {"name": "Close", "clip": "Shut"}],
        "transitions": [{"from": "Any", "to": "Close", "conditions": [{"param": "Close"}]}]}]}}},
    {"type": "PopupBase"}
  ]})";
// A popup without an animator has no clip to wait out, so the tests step a couple of frames after
// opening or closing it instead of waiting for an animation.
constexpr const char* kPlainPopup = R"({
  "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 400]}}, {"type": "PopupBase"}]})";
// The caption starts as "layout", a text no test expects. A caption that was never localised
// therefore fails the comparison with "Notice", the English text of index 53.
constexpr const char* kLocalisedPopup = R"({
  "components": [{"type": "RectTransform"}, {"type": "PopupBase"}],
  "children": [{"name": "Caption", "components": [
    {"type": "RectTransform"}, {"type": "Text", "fields": {"text": "layout"}},
    {"type": "UILocalize_String", "fields": {"Table": 0, "m_Index": 53}}]}]})";
// A box with neither buttons nor texts is enough here: it serves the back key test, which opens it
// without a message.
constexpr const char* kPlainBox = R"({
  "components": [{"type": "RectTransform"}, {"type": "MsgBoxBase"}]})";

// Each key is the folder of a screen followed by the name of its PopupName entry, so a renamed
// entry needs its key renamed too. Msg_OK and Msg_YN are opened by the tests but do not come from
// this map.
std::map<std::string, std::string> TestScreens() {
  return {
      {"Popup/Lobby_Setting", kAnimatedPopup},
      {"Popup/Lobby_Deck_Mix", kPlainPopup},
      {"Popup/Lobby_Deck_ChipEquip", kPlainPopup},
      {"Popup/Lobby_Setting_Language", kLocalisedPopup},
      {"Popup/Lobby_Profile", kLocalisedPopup},
      {"MsgBox/Msg_AppUpdate", kPlainBox},
  };
}

// A game in the (empty) lobby with nothing open.
class Lobby : public ::testing::Test {
protected:
  // A failed ASSERT here keeps the test body from running. Starting with no popup open matters
  // because the tests count callbacks and expect a back press to reach either their own popup or
  // the exit prompt.
  void SetUp() override {
    ASSERT_TRUE(game.ReachLobby());
    game.StepFrames(2);
    ASSERT_FALSE(game.Ui().IS_PopupUI());
  }
  // The press is followed by one frame, so a caller can look at its effect, such as a new exit
  // prompt, right after this returns.
  void Back() {
    game.ui->PressBack();
    game.Step();
  }
  // GoogleTest builds a new fixture for each test, so popups, language and screen size set by one
  // test do not reach the next.
  GameFixture game{TestScreens()};
};
}  // namespace

TEST_F(Lobby, AnimatedPopupLocksInputWhileOpeningAndClosing) {
  int ends = 0;
  PopupBase* popup = game.Ui().Set_Popup(PopupName::Lobby_Setting, [&](int, PopupBase*) { ++ends; });
  ASSERT_NE(popup, nullptr);
  // No frame has run since Set_Popup: the lock must already hold when the call returns, or a click
  // in the same frame would get through.
  EXPECT_FALSE(game.ui->IsInteractable());
  game.StepFrames(5);
  EXPECT_FALSE(popup->IsStart()) << "still opening after 5 frames of a 0.25 s animation";
  EXPECT_FALSE(game.ui->IsInteractable());
  ASSERT_TRUE(game.StepUntil([&] { return popup->IsStart(); }, 60));
  EXPECT_TRUE(game.ui->IsInteractable());

  popup->Close(4);
  game.Step();
  EXPECT_FALSE(game.ui->IsInteractable());
  EXPECT_TRUE(popup->ISAniPlay());
  // The opener's callback waits for the closing clip; Close itself only starts it.
  EXPECT_EQ(ends, 0);
  ASSERT_TRUE(game.StepUntil([&] { return ends > 0; }, 60));
  // One more frame lets the popup leave the stack, and would show a second callback in the count
  // below.
  game.Step();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(game.Ui().IS_PopupUI());
  EXPECT_TRUE(game.ui->IsInteractable());
}

// Issue: the back key during a closing animation closed the popup again, ran the opener's
// callback twice and worked on a destroyed screen.
TEST_F(Lobby, BackKeyDuringClosingAnimationDoesNotCloseTheSamePopupTwice) {
  // The results are kept rather than counted, so the test also shows which close won: the first
  // one, with 2, and neither the later 3 nor the 0 of a back press.
  std::vector<int> results;
  PopupBase* popup = game.Ui().Set_Popup(PopupName::Lobby_Setting, [&](int r, PopupBase*) { results.push_back(r); });
  ASSERT_TRUE(game.StepUntil([&] { return popup->IsStart(); }, 60));
  popup->Close(2);
  Back();  // the popup is still the top one while it closes
  popup->Close(3);
  Back();
  // These frames outlast the 0.2 s closing clip, giving a repeated callback time to appear.
  game.StepFrames(40);
  EXPECT_EQ(results, (std::vector<int>{2}));
  EXPECT_FALSE(game.Ui().IS_PopupUI());
  EXPECT_EQ(game.Ui().GetExitPopup(), nullptr) << "the back key was used up by the closing popup";
}

TEST_F(Lobby, ClosingBeforeTheOpeningEndedSkipsTheClosingWait) {
  int ends = 0;
  PopupBase* popup = game.Ui().Set_Popup(PopupName::Lobby_Setting, [&](int, PopupBase*) { ++ends; });
  game.Step();
  // Only one frame of the 0.25 s opening has run. The callback is then due within three frames,
  // without playing the closing clip first.
  popup->Close(0);
  game.StepFrames(3);
  EXPECT_EQ(ends, 1);
}

TEST_F(Lobby, MessageBoxStacksOverPopupAndBackAnswersNoOnTheTopOnly) {
  // Each entry joins the opener's tag and its result, so one list proves both who was answered and
  // in what order.
  std::vector<std::string> order;
  game.Ui().Set_Popup(PopupName::Lobby_Deck_Mix, [&](int r, PopupBase*) { order.push_back("popup:" + std::to_string(r)); });
  game.StepFrames(2);
  MsgBoxBase* first = game.Ui().Set_MsgBox(PopupName::Msg_OK, "first", [&](int r, PopupBase*) {
    order.push_back("ok:" + std::to_string(r));
  });
  MsgBoxBase* second = game.Ui().Set_MsgBox(PopupName::Msg_YN, "Title", "second", [&](int r, PopupBase*) {
    order.push_back("yn:" + std::to_string(r));
  });
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetMsgText(), "second");
  EXPECT_EQ(first->GetTitleText(), "Notice");  // the default title, UI text 53
  EXPECT_EQ(game.Ui().GetMsgBox(), second);
  // Both boxes finish opening before the first back press, so the answers do not depend on a
  // half-opened box.
  ASSERT_TRUE(game.StepUntil([&] { return first->IsStart() && second->IsStart(); }, 60));

  Back();
  ASSERT_TRUE(game.StepUntil([&] { return order.size() == 1; }, 60));
  EXPECT_EQ(order, (std::vector<std::string>{"yn:0"}));
  // The callback has run, but the top box is looked up only after another frame, when the closed
  // one is off the stack.
  game.Step();
  EXPECT_EQ(game.Ui().GetMsgBox(), first);
  Back();
  ASSERT_TRUE(game.StepUntil([&] { return order.size() == 2; }, 60));
  game.Step();
  Back();
  ASSERT_TRUE(game.StepUntil([&] { return order.size() == 3; }, 60));
  // Back answers 0 at every level, from the top down: the yes/no box, the box under it, then the
  // popup.
  EXPECT_EQ(order, (std::vector<std::string>{"yn:0", "ok:0", "popup:0"}));
}

TEST_F(Lobby, BackWithNothingOpenRaisesTheExitPromptThenClosesItAndYesQuits) {
  Back();
  MsgBoxBase* prompt = game.Ui().GetExitPopup();
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->GetPopupName(), PopupName::Msg_YN);
  EXPECT_EQ(prompt->GetMsgText(), "Quit the game?");
  ASSERT_TRUE(game.StepUntil([&] { return prompt->IsStart(); }, 60));
  Back();
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().GetExitPopup() == nullptr; }, 60));
  EXPECT_FALSE(game.engine.IsQuitRequested());

  Back();
  // The first prompt is gone, so the pointer is fetched again; the old one must not be used after
  // the close.
  prompt = game.Ui().GetExitPopup();
  ASSERT_NE(prompt, nullptr);
  ASSERT_TRUE(game.StepUntil([&] { return prompt->IsStart(); }, 60));
  // The prompt sits under "Exit", apart from the "MsgBox" panel. The quit request is awaited over
  // frames rather than expected at the click.
  ASSERT_TRUE(game.ui->Click("UIMng/Exit/Msg_YN/Frame/BtnYes"));
  ASSERT_TRUE(game.StepUntil([&] { return game.engine.IsQuitRequested(); }, 60));
}

TEST_F(Lobby, AppUpdateBoxIgnoresTheBackKeySoTheExitPromptOpens) {
  int ends = 0;
  game.Ui().Set_MsgBox(PopupName::Msg_AppUpdate, [&](int, PopupBase*) { ++ends; });
  game.StepFrames(2);
  Back();
  // No callback means the box was not answered, unlike Msg_OK and Msg_YN, which a back press
  // closes with 0.
  EXPECT_EQ(ends, 0);
  EXPECT_NE(game.Ui().GetExitPopup(), nullptr);
}

TEST_F(Lobby, OnlyTheTopPopupIsShownAndTheOneBelowReturnsWhenItCloses) {
  PopupBase* below = game.Ui().Set_Popup(PopupName::Lobby_Deck_ChipEquip);
  game.StepFrames(2);
  PopupBase* mix = game.Ui().Set_Popup(PopupName::Lobby_Deck_Mix);
  // Checked without a frame in between: opening the second popup hides the first within the call.
  EXPECT_FALSE(below->GetObject()->ActiveSelf());
  game.StepFrames(2);
  mix->Close(0);
  game.StepFrames(2);
  EXPECT_TRUE(below->GetObject()->ActiveSelf());
  // A chip-equip popup keeps the one below shown.
  PopupBase* keep = game.Ui().Set_Popup(PopupName::Lobby_Deck_ChipEquip);
  ASSERT_NE(keep, nullptr);
  EXPECT_TRUE(below->GetObject()->ActiveSelf());
}

TEST_F(Lobby, ClosingAHiddenPopupEndsAtOnce) {
  int ends = 0;
  PopupBase* below = game.Ui().Set_Popup(PopupName::Lobby_Setting, [&](int, PopupBase*) { ++ends; });
  game.StepFrames(2);
  game.Ui().Set_Popup(PopupName::Lobby_Deck_Mix);
  below->Close(1);
  // The popup has a closing clip, but while hidden it does not wait for it: the callback has run
  // by the time Close returns.
  EXPECT_EQ(ends, 1);
}

TEST_F(Lobby, NewMainScreenDropsEveryPopupWithoutCallbacks) {
  int ends = 0;
  game.Ui().Set_Popup(PopupName::Lobby_Deck_Mix, [&](int, PopupBase*) { ++ends; });
  game.Ui().Set_Popup(PopupName::Lobby_Setting, [&](int, PopupBase*) { ++ends; });
  game.StepFrames(2);
  // The lobby's own main screen does not exist yet; the logo screen stands in.
  ASSERT_NE(game.Ui().Set_MainUI(PopupName::MAIN_Logo), nullptr);
  game.StepFrames(2);
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(game.Ui().IS_PopupUI());
  // An empty stack is not enough: the screen objects themselves must be gone from the panel after
  // the frames above.
  EXPECT_TRUE(game.Ui().GetObject()->Find("Popup")->Children().empty());
}

TEST_F(Lobby, MissingScreenGivesNothingAndKeepsTheStackShown) {
  PopupBase* below = game.Ui().Set_Popup(PopupName::Lobby_Deck_Mix);
  // MAX_Popup has no screen to load. The failed call must leave the current popup shown and on
  // top, or the player would face an empty panel.
  EXPECT_EQ(game.Ui().Set_Popup(PopupName::MAX_Popup), nullptr);
  EXPECT_TRUE(below->GetObject()->ActiveSelf());
  EXPECT_EQ(game.Ui().GetLastPopup(), below);
}

TEST_F(Lobby, LoadingIndicatorBelongsToTheKindThatShowedIt) {
  UIMng& ui = game.Ui();
  ui.ActiveLoading(UIMng::LoadingAction::Net, true);
  EXPECT_TRUE(ui.IsLoading());
  ui.ActiveLoading(UIMng::LoadingAction::Normal, false);
  EXPECT_TRUE(ui.IsLoading());
  ui.ActiveLoading(UIMng::LoadingAction::Normal, true);  // already shown: Net stays the owner
  // Had the Normal request above taken over the indicator, this call would be ignored and the
  // loading would stay on screen.
  ui.ActiveLoading(UIMng::LoadingAction::Net, false);
  EXPECT_FALSE(ui.IsLoading());
  ui.ActiveLoading(UIMng::LoadingAction::Net, true);
  EXPECT_FALSE(ui.IsBattlePlayState());
  // Init_Loading takes no kind, so it clears the indicator even though Net owns it, and the battle
  // may run again.
  ui.Init_Loading();
  EXPECT_FALSE(ui.IsLoading());
  EXPECT_TRUE(ui.IsBattlePlayState());
}

TEST_F(Lobby, BattleMayRunUnderTheNoticeBoxButNotUnderOtherBoxes) {
  UIMng& ui = game.Ui();
  ui.Set_MsgBox(PopupName::Msg_Notice, "n");
  EXPECT_TRUE(ui.IsBattlePlayState());
  // The notice box is still open underneath: one box of another kind is enough to stop the battle.
  ui.Set_MsgBox(PopupName::Msg_OK, "o");
  EXPECT_FALSE(ui.IsBattlePlayState());
}

TEST_F(Lobby, LanguageSwitchRetextsEveryOpenLocalisedText) {
  game.Ui().Set_Popup(PopupName::Lobby_Setting_Language);
  game.Ui().Set_Popup(PopupName::Lobby_Profile);  // hides the first one: it is re-texted too
  game.Step();
  auto caption = [&](const char* popup) {
    engine::Object* o = game.Ui().GetObject()->Find(std::string("Popup/") + popup + "/Caption");
    return o != nullptr ? o->GetComponent<engine::ui::Text>()->text : std::string("<none>");
  };
  EXPECT_EQ(caption("Lobby_Setting_Language"), "Notice");
  EXPECT_EQ(caption("Lobby_Profile"), "Notice");
  ASSERT_TRUE(game.Main().SetLanguage("ko"));
  EXPECT_EQ(caption("Lobby_Setting_Language"), "알림");
  EXPECT_EQ(caption("Lobby_Profile"), "알림");
  ASSERT_TRUE(game.Main().SetLanguage("en"));
  EXPECT_EQ(caption("Lobby_Profile"), "Notice");
}

TEST_F(Lobby, ThePanelsCoverTheSafeAreaAndTheLetterboxColumnExactly) {
  UIMng& ui = game.Ui();
  // Screen pixels covered by a panel: lower-left and upper-right corners.
  auto covered = [&](const char* panel) {
    // No frame is stepped after a screen change, so the layout is refreshed here; otherwise the
    // corners could be those of the previous screen.
    game.ui->RefreshCanvases();
    engine::Vec3 c[4];
    ui.GetObject()->Find(panel)->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
    return std::array<float, 4>{c[0].x, c[0].y, c[2].x, c[2].y};
  };
  auto expectArea = [&](const char* panel, std::array<float, 4> want) {
    const auto got = covered(panel);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 0.5f) << panel << " corner value " << i;
  };
  // A phone with a notch: everything below it.
  game.ui->SetScreen({{1080.0f, 1920.0f}, {0.0f, 0.0f, 1080.0f, 1820.0f}});
  ui.SetCanvasControll();
  for (const char* panel : {"Main", "Popup", "MsgBox"}) expectArea(panel, {0.0f, 0.0f, 1080.0f, 1820.0f});
  // A small window, wider than the battle column: the column between the bars, full height.
  game.ui->SetScreen({{360.0f, 640.0f}, {0.0f, 0.0f, 360.0f, 640.0f}});
  ui.SetLetterBox(true);
  // The column is 640 x 0.47368422 = 303.16 pixels wide, leaving 28.42 on each side: the panels
  // span x from 28.42 to 331.58.
  const float column = 640.0f * 0.47368422f;
  const float left = (360.0f - column) * 0.5f;
  for (const char* panel : {"Main", "Popup", "MsgBox"}) expectArea(panel, {left, 0.0f, left + column, 640.0f});
  ui.SetLetterBox(false);
  expectArea("Popup", {0.0f, 0.0f, 360.0f, 640.0f});
}

TEST_F(Lobby, SafeAreaBecomesTheCameraViewportAndTheLetterboxNarrowsBattles) {
  UIMng& ui = game.Ui();
  // A 1080 x 1920 screen with a 100-pixel notch at the top.
  game.ui->SetScreen({{1080.0f, 1920.0f}, {0.0f, 0.0f, 1080.0f, 1820.0f}});
  EXPECT_TRUE(ui.CheckScreenChange());
  // The first call took in the new screen, so a second one without a further change reports
  // nothing.
  EXPECT_FALSE(ui.CheckScreenChange());
  // The rectangle is x, y, width and height as fractions of the screen: here the height is 1820 /
  // 1920 = 0.948 and the width stays 1.
  const auto cam = ui.GetCameraRect();
  EXPECT_FLOAT_EQ(cam[3], 1820.0f / 1920.0f);
  EXPECT_FLOAT_EQ(cam[2], 1.0f);
  // A wide tablet: the battle column is 9:19 and centred, with bars on both sides.
  game.ui->SetScreen({{1600.0f, 1200.0f}, {0.0f, 0.0f, 1600.0f, 1200.0f}});
  ui.SetLetterBox(true);
  const auto boxed = ui.GetCameraRect();
  // 1200 x 0.47368422 = 568.42 pixels, so the viewport is 0.355 of the 1600-pixel width and starts
  // at 515.79 / 1600 = 0.322.
  const float width = 1200.0f * 0.47368422f;
  EXPECT_NEAR(boxed[2], width / 1600.0f, 1e-5f);
  EXPECT_NEAR(boxed[0], (1600.0f - width) * 0.5f / 1600.0f, 1e-5f);
  engine::Object* bars = ui.GetObject()->Find("Battle_LetterBox");
  ASSERT_NE(bars, nullptr);
  EXPECT_TRUE(bars->ActiveSelf());
  ui.SetLetterBox(false);
  EXPECT_FALSE(bars->ActiveSelf());
  EXPECT_FLOAT_EQ(ui.GetCameraRect()[2], 1.0f);
}
