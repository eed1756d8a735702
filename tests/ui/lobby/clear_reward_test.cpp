// The stage clear-reward page opened from the battle page's side button, on the real screens:
// the rows up to the stage due next, the shortcut's target, chests that cannot be claimed showing
// what they hold, the opening gauges that keep the list untouchable until they end, the
// selection pulse, a row's shortcut choosing the battle page's stage, the locked line tab, the
// item detail box's jump, and the tutorial's touch rule.
#include <gtest/gtest.h>

#include <string>

#include "core/managers/alarm_table.h"
#include "core/managers/main_mng.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "lobby_steps.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/lobby/item_main_play_lobby_battle.h"
#include "ui/lobby/item_stage_reward_list.h"
#include "ui/lobby/lobby_battle_clear_reward.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

using bunker_test::GameFixture;

namespace {

// Each test builds its own game, writes the player's stage records straight into the user data and
// then opens the page, so the page is filled from known records. ClearUpTo must therefore run
// before Open. Open taps the side button, stores the page pointer and waits for the opening
// gauges; Row and TapAt depend on that pointer and on a list that takes touches. Tests that need a
// second opening close the page and wait until it has gone. Popups and closings take frames, hence
// the many waits with StepUntil.
const std::string kPage = std::string(bunker_test::kLobby) + "Pages/Item_MAIN_Play_Lobby_Battle/";

struct ClearRewards {
  GameFixture game;
  MAIN_Play* lobby = nullptr;
  Item_MAIN_Play_Lobby_Battle* battle = nullptr;
  Lobby_Battle_ClearReward* page = nullptr;

  // A constructor cannot use ASSERT, so a failed start leaves `battle` null and each test asserts
  // on it first.
  ClearRewards() {
    lobby = bunker_test::ReachLobbyScreen(game);
    if (lobby != nullptr) battle = dynamic_cast<Item_MAIN_Play_Lobby_Battle*>(lobby->GetTabItem(MAIN_Play::MenuItem::Battle));
  }
  UserInfo& User() const { return *game.Main().GetUserInfo(); }
  UStage& Normal() const { return User().GetStage(EContentType::Stage_Normal); }
  const ToolData& Tables() const { return *game.Main().GetToolData(); }
  /// Normal stages up to `last` cleared with `stars` each and chests as `taken`.
  void ClearUpTo(int last, int stars, bool taken) {
    // Replaces the whole record list, so repeated calls do not pile up. With last 1003 it leaves
    // records for 1001, 1002 and 1003.
    UStage& normal = Normal();
    normal.Clear = last;
    normal.ClearRewards.clear();
    for (const TStageInfoData* s : *Tables().Get_TStageInfos(EContentType::Stage_Normal)) {
      // Stopping at the first larger index relies on the table listing stages in rising order.
      if (s->Idx > last) break;
      UStage_ClearReward r;
      r.Content = EContentType::Stage_Normal;
      r.Idx = s->Idx;
      r.Star = stars;
      r.Rate = stars >= 3 ? 1.0f : 0.5f;
      // A chest counts as taken only up to the stars earned: two stars and `taken` give true,
      // true, false.
      for (int i = 0; i < 3; ++i) r.RewardStates[static_cast<std::size_t>(i)] = taken && i < stars;
      normal.ClearRewards.push_back(r);
    }
  }
  /// Opens the page by its side button and waits until it has opened and its gauges ended.
  bool Open() {
    if (!bunker_test::TapWhenReady(game, kPage + "Etc/ClearReward")) return false;
    // `page` is set anew in each step, because the popup appears some frames after the tap and the
    // cast gives null until then.
    const bool up = game.StepUntil([&] {
      page = dynamic_cast<Lobby_Battle_ClearReward*>(game.Ui().GetLastPopup());
      return page != nullptr && page->IsStart();
    });
    // The test of `up` comes first, so a page that never opened is not dereferenced.
    return up && game.StepUntil([&] { return !page->IsOpeningGauges(); }, 300);
  }
  /// A tap where the player sees `object`.
  void TapAt(engine::Object* object) {
    auto* rect = object != nullptr ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
    ASSERT_NE(rect, nullptr);
    // The canvases are brought up to date before the centre is read, so the tap uses the current
    // layout.
    game.ui->RefreshCanvases();
    game.ui->Click(rect->WorldCenter().XY());
    game.StepFrames(2);
  }
  const TStageInfoData* Stage(int idx) const { return Tables().Get_TStageInfo(idx); }
  // Needs `page`, so it can be called only after Open or after a test has set the pointer itself.
  // Callers that keep the row check it for null.
  Item_Stage_RewardList* Row(int idx) const { return page->RowOf(Stage(idx)); }
};

}  // namespace

TEST(ClearRewardPage, ANewPlayerSeesOnlyTheDueStageAndEveryChestShowsWhatItHolds) {
  ClearRewards f;
  ASSERT_NE(f.battle, nullptr);
  ASSERT_TRUE(f.Open());
  EXPECT_EQ(f.page->Line(), EContentType::Stage_Normal);
  // No stage has been cleared, so the list holds just the first one, which is the stage due next.
  ASSERT_EQ(f.page->Stages().size(), 1u);
  EXPECT_EQ(f.page->Stages()[0]->Idx, 1001);
  EXPECT_EQ(f.page->ShortcutNo(), 1) << "the due stage is not yet perfect";
  EXPECT_EQ(f.page->ShortcutText->text, f.Tables().GetString(Lobby_Battle_ClearReward::kUiShortcutPerfect, {1}));
  EXPECT_NE(f.page->ShortcutText->text.find('1'), std::string::npos) << "the shortcut names its stage";
  Item_Stage_RewardList* row = f.Row(1001);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->ClearPercentText->text, f.Tables().GetString(Item_Stage_RewardList::kUiBestRate, {0.0f}));
  EXPECT_FLOAT_EQ(row->Progress->fillAmount, 0.0f);
  for (int chest = 0; chest < 3; ++chest) {
    f.page->OnClick_InfoBG();
    f.TapAt(row->Chests[static_cast<std::size_t>(chest)]->GetObject());
    // With no stars earned, a touch on a chest must not start a claim but show the bubble.
    EXPECT_FALSE(f.page->IsClaiming()) << chest;
    ASSERT_TRUE(f.page->InfoBubble->ActiveSelf()) << chest;
    const auto& rewards = f.Stage(1001)->Rewards[static_cast<std::size_t>(chest)].Rewards;
    for (std::size_t k = 0; k < f.page->Items.size(); ++k) {
      // The bubble has a fixed set of item slots; with two rewards, slots 0 and 1 are on and the
      // rest are off.
      EXPECT_EQ(f.page->Items[k]->GetObject()->ActiveSelf(), k < rewards.size()) << chest << "/" << k;
    }
  }
  f.TapAt(f.page->CancelBG);
  EXPECT_FALSE(f.page->InfoBubble->ActiveSelf());
}

TEST(ClearRewardPage, TheShortcutGoesToAChestToTakeThenToAStageToPerfectAndHidesWhenNothingIsLeft) {
  ClearRewards f;
  ASSERT_NE(f.battle, nullptr);
  const auto& normal = *f.Tables().Get_TStageInfos(EContentType::Stage_Normal);
  const int last = normal.back()->Idx;
  // A chest to take comes before a stage to perfect. With 1003 cleared at two stars, stage 1 is
  // the target either way and only the text changes once its chests are taken. At three stars,
  // stages 1 to 3 are done and the due stage, 4, is next.
  struct Case {
    const char* name;
    int clear, stars;
    bool taken;
    bool lastWithoutRecord;  // an old clear of the last stage, which the server keeps no record of
    int shortcut;            // stage number, 0: hidden
    int text;
  };
  const Case cases[] = {
      {"chests waiting", 1003, 2, false, false, 1, Lobby_Battle_ClearReward::kUiShortcutReward},
      {"taken, not perfect", 1003, 2, true, false, 1, Lobby_Battle_ClearReward::kUiShortcutPerfect},
      {"perfect up to the due stage", 1003, 3, true, false, 4, Lobby_Battle_ClearReward::kUiShortcutPerfect},
      {"the whole line perfect, the last stage still to play again", last, 3, true, false, 20,
       Lobby_Battle_ClearReward::kUiShortcutPerfect},
      {"the whole line done", last, 3, true, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one game, so the records are rewritten while the page is closed and read
    // afresh when it opens.
    f.ClearUpTo(c.clear, c.stars, c.taken);
    // Drops the last stage's record while Clear still names that stage as cleared.
    if (c.lastWithoutRecord) f.Normal().ClearRewards.pop_back();
    ASSERT_TRUE(f.Open());
    EXPECT_EQ(f.page->ShortcutNo(), c.shortcut);
    EXPECT_EQ(f.page->ShortcutObj->ActiveSelf(), c.shortcut > 0);
    if (c.shortcut > 0) {
      EXPECT_EQ(f.page->ShortcutText->text, f.Tables().GetString(c.text, {c.shortcut}));
    }
    // With 1003 cleared there are 1003 - 1000 + 1 = 4 rows, three cleared and one due. After the
    // last stage nothing more is due, so the rows equal the table.
    const std::size_t rows = c.clear == last ? normal.size() : static_cast<std::size_t>(c.clear - 1000 + 1);
    EXPECT_EQ(f.page->Stages().size(), rows);
    f.page->Close(0);
    // Input must be back as well, since the next case begins with a tap on the battle page.
    ASSERT_TRUE(f.game.StepUntil([&] { return f.game.Ui().GetLastPopup() == nullptr && f.game.ui->IsInputEnabled(); }));
  }
}

TEST(ClearRewardPage, TheListTakesNoTouchUntilTheOpeningGaugesHaveFilled) {
  ClearRewards f;
  ASSERT_NE(f.battle, nullptr);
  f.ClearUpTo(1003, 2, false);
  // Open is not used here, as it waits until the gauges have ended and this test has to catch them
  // running.
  ASSERT_TRUE(bunker_test::TapWhenReady(f.game, kPage + "Etc/ClearReward"));
  ASSERT_TRUE(f.game.StepUntil([&] {
    f.page = dynamic_cast<Lobby_Battle_ClearReward*>(f.game.Ui().GetLastPopup());
    return f.page != nullptr && f.page->IsOpeningGauges() && !f.page->ScrollInteractImg->blocksRaycasts;
  }));
  Item_Stage_RewardList* row = f.Row(1001);
  ASSERT_NE(row, nullptr);
  // The gauge rises from empty to the rate; the list stays untouchable until the first row ends.
  float last = -1.0f;
  int frames = 0;
  // The frame limit keeps a gauge that never ends from hanging the test.
  while (f.page->IsOpeningGauges() && frames++ < 120) {
    EXPECT_FALSE(f.page->ScrollInteractImg->blocksRaycasts);
    // `last` starts at -1, so the first reading passes even when the gauge is empty; after that it
    // may not fall.
    EXPECT_GE(row->Progress->fillAmount, last);
    last = row->Progress->fillAmount;
    f.game.Step();
  }
  EXPECT_GT(frames, 5) << "a gauge of 0.3 s takes more than a few frames";
  EXPECT_TRUE(f.page->ScrollInteractImg->blocksRaycasts);
  // Two stars were recorded with a rate of 0.5, which is where the gauge must stop.
  EXPECT_FLOAT_EQ(row->Progress->fillAmount, 0.5f);

  // A recycled row refilled while its gauge runs stops that gauge.
  row->SetGaugeRoutine({});
  f.game.Step();
  ASSERT_TRUE(row->IsGaugeRunning());
  // The row now stands for another stage, so a gauge left running would go on drawing the old
  // stage's progress.
  row->SetData(f.Stage(1002), {}, {}, {});
  EXPECT_FALSE(row->IsGaugeRunning());
}

TEST(ClearRewardPage, ARowPulsesWhenTouchedAndTheOneBeforeShrinksBack) {
  ClearRewards f;
  ASSERT_NE(f.battle, nullptr);
  f.ClearUpTo(1003, 3, true);
  ASSERT_TRUE(f.Open());
  const TStageInfoData* first = f.Stage(1001);
  const TStageInfoData* second = f.Stage(1002);
  // A touch on the row's background (its title lets touches through).
  const auto background = [&](int idx) { return f.Row(idx)->Title->GetObject(); };
  f.TapAt(background(1001));
  // TapAt steps two frames, so the scale is caught partway through the pulse, between the pressed
  // and the selected size.
  EXPECT_LE(f.page->GetDataScale(first), Lobby_Battle_ClearReward::_selectScale);
  EXPECT_GE(f.page->GetDataScale(first), Lobby_Battle_ClearReward::_pressScale);
  EXPECT_NE(f.page->GetDataScale(first), 1.0f) << "pulsing";
  f.game.StepFrames(60);
  EXPECT_FLOAT_EQ(f.page->GetDataScale(first), Lobby_Battle_ClearReward::_selectScale) << "it stays large";
  // The scale is kept per stage, and the row on screen must follow it.
  EXPECT_FLOAT_EQ(f.Row(1001)->GetObject()->LocalScale().x, Lobby_Battle_ClearReward::_selectScale);
  // The same row again: the pulse again, nothing shrinking.
  f.TapAt(background(1001));
  EXPECT_FLOAT_EQ(f.page->GetDataScale(second), 1.0f);
  f.game.StepFrames(60);
  f.TapAt(background(1002));
  f.game.StepFrames(60);
  // Selecting 1002 brings 1001 back to normal size, so one of the two stays large.
  EXPECT_FLOAT_EQ(f.page->GetDataScale(first), 1.0f);
  EXPECT_FLOAT_EQ(f.page->GetDataScale(second), Lobby_Battle_ClearReward::_selectScale);
}

TEST(ClearRewardPage, ARowsShortcutClosesThePageAndTheBattlePageShowsThatStage) {
  ClearRewards f;
  ASSERT_NE(f.battle, nullptr);
  f.ClearUpTo(1003, 3, true);
  ASSERT_TRUE(f.Open());
  ASSERT_NE(f.Row(1002), nullptr);
  f.Row(1002)->OnClick_ShortCut();
  ASSERT_TRUE(f.game.StepUntil([&] { return f.game.Ui().GetLastPopup() == nullptr; }));
  EXPECT_EQ(f.battle->GetSelectMode(), EContentType::Stage_Normal);
  // Stage 1002 is neither the first row nor the due stage 1004, so a match shows that the row's
  // own stage was passed on.
  EXPECT_EQ(f.battle->GetStageIdx(), 1002);
}

TEST(ClearRewardPage, ALockedLineOnlyShowsItsNoticeAndAJumpFromTheDetailBoxClosesThePage) {
  ClearRewards f;
  ASSERT_NE(f.battle, nullptr);
  ASSERT_TRUE(f.Open());
  Item_Content* elite = f.page->Tab.at(EContentType::ClearReward_Elite);
  EXPECT_TRUE(elite->Lock->ActiveSelf());
  f.TapAt(elite->GetObject());
  ASSERT_TRUE(f.game.Ui().IS_MsgUI());
  // The tap on the locked tab raised a notice and must not have switched the line.
  EXPECT_EQ(f.page->Line(), EContentType::Stage_Normal);
  ASSERT_TRUE(bunker_test::TapWhenReady(f.game, "UIMng/MsgBox/Msg_Notice/Frame/BtnOK"));
  ASSERT_TRUE(f.game.StepUntil([&] { return !f.game.Ui().IS_MsgUI() && f.game.ui->IsInputEnabled(); }));

  // The detail box of a chest's reward: a jump to the patrol keeps the page, any other closes it.
  Item_Stage_RewardList* row = f.Row(1001);
  ASSERT_NE(row, nullptr);
  // The box's result is the content type to jump to. The patrol has to come first: it leaves the
  // page open for the second round, while the other result closes it.
  for (const int result : {static_cast<int>(EContentType::Patrol), static_cast<int>(EContentType::Stage_Normal)}) {
    SCOPED_TRACE(result);
    if (f.page->CancelBG->ActiveSelf()) f.TapAt(f.page->CancelBG);  // the bubble of the last round
    f.TapAt(row->Chests[0]->GetObject());
    f.TapAt(f.page->Items[0]->GetObject());
    ASSERT_TRUE(f.game.StepUntil([&] { return f.game.Ui().GetMsgBox() != nullptr && f.game.Ui().GetMsgBox()->IsStart(); }));
    EXPECT_EQ(f.game.Ui().GetMsgBox()->GetPopupName(), PopupName::Msg_ItemDetail_Info);
    f.game.Ui().GetMsgBox()->Close(result);
    ASSERT_TRUE(f.game.StepUntil([&] { return f.game.Ui().GetMsgBox() == nullptr; }));
    // The page may need some frames to close after the box, so its state is read only after these.
    f.game.StepFrames(30);
    const bool open = f.game.Ui().IS_PopupUI(PopupName::Lobby_Battle_ClearReward);
    EXPECT_EQ(open, result == static_cast<int>(EContentType::Patrol));
  }
  EXPECT_EQ(f.battle->GetStageIdx(), 1001) << "closed with 0: no stage chosen";
}

TEST(ClearRewardPage, ATouchTheTutorialForbidsDoesNothing) {
  ClearRewards f;
  ASSERT_NE(f.battle, nullptr);
  ASSERT_TRUE(f.Open());
  TutoCheck& tuto = *f.game.Main().GetTutoCheck();
  bunker_test::ScriptedTuto* steps = bunker_test::PlayTuto(tuto, TutoKind::ClearReward);
  ASSERT_NE(steps, nullptr);
  // Returning true forbids the touch; this lock covers the reward rows and no other type.
  steps->lock = [](TutoTouchCheckType type, const TutoArgs&) { return type == TutoTouchCheckType::Item_Stage_RewardList; };
  Item_Stage_RewardList* row = f.Row(1001);
  ASSERT_NE(row, nullptr);
  f.TapAt(row->Chests[0]->GetObject());
  EXPECT_FALSE(f.page->InfoBubble->ActiveSelf());
  steps->lock = {};
  // The same tap works once the lock is emptied, so the lock was what had stopped it.
  f.TapAt(row->Chests[0]->GetObject());
  EXPECT_TRUE(f.page->InfoBubble->ActiveSelf());
}
