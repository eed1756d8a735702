// The first battle's guided tutorial against the stand-in server run in-process: a fresh player
// goes from the loading straight into the first normal stage (no lobby), the talks stop the
// battle's time while they run on real time, the aiming step waits for the bunker's drag target,
// and the first level-up brings its talk and the card pick, after which the battle plays on
// towards the win. While it plays only
// the network-error box acts and the battle's buttons tell the player they come later. A first
// stage that cannot start leaves the tutorial unfinished and leads into the lobby.
#include <gtest/gtest.h>

#include "battle/bunker/o_bunker.h"
#include "battle/map/o_map.h"
#include "battle/values/battle_info.h"
#include "core/battle/battle_base_mng.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "tests/ui/tutorial/tuto_game_test.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "ui/battle/battle_levelup.h"
#include "ui/battle/battle_result.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/tutorial/tuto_check.h"
#include "ui/tutorial/tuto_proc_start.h"
#include "user/user_info.h"

namespace {

using Step = TutoProc_Start::TutoStep_Start;

class TutoStartTest : public bunker_test::TutoGameTest {
protected:
  void SetUp() override {
    TutoGameTest::SetUp();
    if (HasFatalFailure()) return;
    Tuto().SetTuto(TutoKind::Start, std::make_unique<TutoProc_Start>());
  }
  int64_t Stored(int64_t kind) { return TutoGameTest::Stored(static_cast<TutoKind>(kind)); }
};

TEST_F(TutoStartTest, AFreshPlayerGoesFromTheLoadingIntoTheFirstBattleThroughItsFirstCardPick) {
  ToTheEndOfTheLoading();
  ASSERT_TRUE(StepUntil([&] { return game_->Main().IS_State(MainMng::State::STAGE); })) << "never reached the battle";
  EXPECT_FALSE(Reached(MainMng::State::PLAY)) << "no lobby before the first battle";
  EXPECT_EQ(Tuto().GetNowTuto(), TutoKind::Start);

  // Talk 1 over the stopped battle.
  ASSERT_TRUE(StepUntil([&] { return At(Step::Talk1); }));
  EXPECT_EQ(game_->engine.GetTime().TimeScale(), 0.0f);
  ASSERT_NE(game_->engine.Find("UIMng/Tuto/TalkBox"), nullptr);
  game_->StepFrames(2);

  // Touch cases while it plays: a battle button shows the notice and does nothing; only the
  // network-error button passes in a box.
  EXPECT_TRUE(Tuto().TouchCheckLock(TutoTouchCheckType::MAIN_Stage, {0}));
  MsgBoxBase* notice = game_->Ui().GetMsgBox();
  ASSERT_NE(notice, nullptr) << "the pause shows a notice";
  ASSERT_NE(notice->m_Msg, nullptr);
  EXPECT_EQ(notice->m_Msg->text, "Available from stage 2.");
  EXPECT_FALSE(Tuto().TouchCheckLock(TutoTouchCheckType::MsgBox, {static_cast<int>(EMsgBtn::BTN_NETERROR)}));
  EXPECT_TRUE(Tuto().TouchCheckLock(TutoTouchCheckType::MsgBox, {static_cast<int>(EMsgBtn::BTN_YES)}));
  EXPECT_TRUE(Tuto().TouchCheckLock(TutoTouchCheckType::MAIN_Play, {2000}));
  EXPECT_TRUE(Tuto().TouchCheckLock(TutoTouchCheckType::MsgBox, {})) << "a missing argument never matches";

  SkipTalk();
  ASSERT_TRUE(StepUntil([&] { return At(Step::StagePlay_DragPop); }));
  EXPECT_NE(game_->Ui().GetTutoUI(), nullptr) << "the drag overlay";
  engine::Object* guide = game_->engine.Find("UIMng/Tuto/TutoUI_CircleDrag/Guide");
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->GetComponent<engine::ui::Text>()->text, "Drag on the field to aim the bunker.") << "it says what to do";
  EXPECT_EQ(game_->engine.GetTime().TimeScale(), 0.0f) << "still stopped while the player aims";

  // The player's drag gives the bunker the map's marker as its target.
  OBunker* bunker = Bunker();
  ASSERT_NE(bunker, nullptr);
  OMap* map = ManagerLocator::BATTLE()->GetMap();
  ASSERT_NE(map->TouchPosObj.Get(), nullptr);
  bunker->SetTarget(map->TouchPosObj.Get());
  ASSERT_TRUE(StepUntil([&] { return At(Step::StagePlay_01); }));
  EXPECT_EQ(game_->Ui().GetTutoUI(), nullptr) << "the overlay is gone";
  EXPECT_GT(game_->engine.GetTime().TimeScale(), 0.0f) << "the battle plays again";
  bunker->SetTarget(nullptr);

  // The first level-up pick: talk 3, then a card.
  ASSERT_TRUE(StepUntil([&] { return At(Step::StagePlay_01) == false; }, 60000));
  SkipTalk();
  ASSERT_TRUE(StepUntil([&] { return At(Step::First_SelectCard); }));
  EXPECT_NE(game_->Ui().GetLastPopup(PopupName::Battle_LevelUp), nullptr) << "the pick waits for the player";
  EXPECT_EQ(Stored(static_cast<int>(TutoKind::Start)), -1) << "nothing stored before the end";
  auto* pick = dynamic_cast<Battle_LevelUp*>(game_->Ui().GetLastPopup(PopupName::Battle_LevelUp));
  ASSERT_NE(pick, nullptr);
  game_->StepFrames(60);
  // The player picks the first card: the screen closes and the battle plays on at its speed.
  pick->OnClick_NormalCard(0);
  ASSERT_TRUE(StepUntil([&] { return At(Step::StagePlay_02); }));
  EXPECT_GT(game_->engine.GetTime().TimeScale(), 0.0f);
  EXPECT_TRUE(Tuto().IsTutoPlay()) << "the win is still to come";
}

TEST_F(TutoStartTest, TheFirstBattleIsWonAndTheServerKeepsTheTutorialFinished) {
  ToTheEndOfTheLoading();
  // Talk 3 at the first pick, then every pick by a tap on its first card until the result.
  WinTheFirstBattle();
  if (HasFatalFailure()) return;
  auto* result = dynamic_cast<Battle_Result*>(game_->Ui().GetLastPopup(PopupName::Battle_Result));
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->IsWin()) << "the first battle is won";
  ASSERT_TRUE(StepUntil([&] { return !Tuto().IsTutoPlay(); })) << "the end is answered";
  EXPECT_EQ(Stored(static_cast<int>(TutoKind::Start)), 11);
  EXPECT_TRUE(Tuto().IsEndTuto(TutoKind::Start, -1));
  EXPECT_GT(User().GetStage(EContentType::Stage_Normal).Clear, 0) << "the first stage is cleared";
}

TEST_F(TutoStartTest, ARefusedStageStartLeadsIntoTheLobbyWithTheTutorialUnfinished) {
  ToTheEndOfTheLoading();
  bunker_server::ServerFault refuse;
  refuse.kind = bunker_server::ServerFaultKind::Retcd;
  refuse.value = 99;
  refuse.count = 1;
  server_->SetFault(refuse);
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() != nullptr; })) << "the refusal is shown";
  EXPECT_TRUE(Tuto().IsTutoPlay());
  MsgBoxBase* box = game_->Ui().GetMsgBox();
  ASSERT_TRUE(StepUntil([&] { return game_->ui->IsInteractable(); }, 120));
  game_->StepFrames(30);
  box->OnYES();
  ASSERT_TRUE(StepUntil([&] { return game_->Main().IS_State(MainMng::State::PLAY); })) << "never reached the lobby";
  EXPECT_FALSE(Reached(MainMng::State::STAGE));
  EXPECT_FALSE(Tuto().IsTutoPlay()) << "the controller is idle";
  EXPECT_FALSE(Tuto().TouchCheckLock(TutoTouchCheckType::MAIN_Play, {2000})) << "the lobby takes touches";
  EXPECT_EQ(Stored(static_cast<int>(TutoKind::Start)), -1) << "nothing stored: it runs at the next loading";
  EXPECT_FALSE(Tuto().IsEndTuto(TutoKind::Start, -1));
}

TEST_F(TutoStartTest, AFirstBattleThatDoesNotLoadLeadsIntoTheLobby) {
  ToTheEndOfTheLoading();
  // The first stage's battle cannot be prepared: its wave pattern is missing from the tables.
  ToolData* td = game_->Main().GetToolData();
  ASSERT_NE(td, nullptr);
  const TStageInfoData* first = User().GetStage(EContentType::Stage_Normal).GetPlayStage();
  ASSERT_NE(first, nullptr);
  TStageInfoData* row = td->StageInfo.DIC_Idx.at(first->Idx);
  row->Pattens[0] = 987654;
  ASSERT_TRUE(StepUntil([&] { return game_->Main().IS_State(MainMng::State::PLAY); })) << "never reached the lobby";
  EXPECT_FALSE(Reached(MainMng::State::STAGE));
  EXPECT_FALSE(Tuto().IsTutoPlay());
  EXPECT_EQ(Stored(static_cast<int>(TutoKind::Start)), -1);
}

TEST_F(TutoStartTest, APlayerWhoHasClearedAStageGoesToTheLobby) {
  // Check refuses anywhere but the end of the loading, and once a normal stage is cleared.
  TutoProc_Start proc;
  User().GetStage(EContentType::Stage_Normal).Clear = 0;
  for (const TutoStartPos pos : {TutoStartPos::Befor_PlayMng, TutoStartPos::After_PlayUI, TutoStartPos::TutoEnd,
                                 TutoStartPos::RemoveUI})
    EXPECT_FALSE(proc.Check(pos, -1, {})) << static_cast<int>(pos);
  EXPECT_TRUE(proc.Check(TutoStartPos::LoadingEnd, -1, {}));
  User().GetStage(EContentType::Stage_Normal).Clear = 1;
  EXPECT_FALSE(proc.Check(TutoStartPos::LoadingEnd, -1, {}));
}

}  // namespace
