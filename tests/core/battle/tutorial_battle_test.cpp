// The first battle under its tutorial: a scripted tutorial plays the steps the stage battle
// waits on (it enters the loading itself, is told when play begins and when the result comes),
// and while it plays the battle cannot be paused, left by the back key or lost.
#include <gtest/gtest.h>

#include "battle/bunker/o_bunker.h"
#include "battle/map/o_map.h"
#include "battle/units/battle_obj_base.h"
#include "core/battle/battle_bench.h"
#include "core/battle/stage_mng.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/engine.h"
#include "tests/core/battle/stage_bench_fixture.h"
#include "ui/tutorial/tuto_check.h"

namespace {

// The steps of the first-battle tutorial as the battle sees them: step 1 waits for the battle
// scene and starts its loading, step 3 waits for play, step 10 for the result, step 11 ends.
class ScriptedStartTuto : public IF_TutoProc {
public:
  int state = 0;
  std::vector<int> nexts;  // the step each Next found
  std::function<void()> end;

  int GetState() const override { return state; }
  bool Check(TutoStartPos pos, int, const TutoArgs&) override { return pos == TutoStartPos::LoadingEnd; }
  void Play(std::function<void()> e) override {
    end = std::move(e);
    state = 0;
  }
  void Next(const TutoArgs&) override {
    nexts.push_back(state);
    switch (state) {
      case 0: state = 1; break;  // the lobby sends the player into the battle
      case 1:
        state = 3;
        if (BattleBaseMng* battle = ManagerLocator::BATTLE()) battle->StateChange(BattleBaseMng::EState::Loading);
        break;
      case 3: state = 4; break;  // the talk over the field; the test moves it on
      case 10:
        state = 11;
        if (end) end();
        break;
      default: break;
    }
  }
  bool TouchCheckLock(TutoTouchCheckType, const TutoArgs&) override { return false; }
};

class TutorialBattle : public StageBenchTest {
protected:
  void Begin(bool tutorial) {
    MakeBench(Options(1));
    if (HasFatalFailure()) return;
    tuto = bench->Main()->GetTutoCheck();
    ASSERT_NE(tuto, nullptr);
    // The bench has no game server: a tutorial's end is finished here at once.
    tuto->SetEndSender({});
    auto proc = std::make_unique<ScriptedStartTuto>();
    script = proc.get();
    tuto->SetTuto(TutoKind::Start, std::move(proc));
    if (tutorial) {
      ASSERT_TRUE(tuto->TutoStart(TutoKind::None, TutoStartPos::LoadingEnd));
      tuto->Next();
      ASSERT_TRUE(tuto->IsTuto(TutoKind::Start, 1));
    }
    EnterBattle();
  }
  OBunker* Bunker() {
    OMap* map = Stage().GetMap();
    BattleObjBase* b = map != nullptr ? map->GetBunkerObj(0) : nullptr;
    return b != nullptr ? b->AsBunker() : nullptr;
  }
  // Hits until the bunker is below 1 (a hit may be dodged).
  void Destroy(OBunker& bunker) {
    for (int i = 0; i < 50 && bunker.HP >= 1.0f; ++i) bunker.OnDamage(nullptr, nullptr, 0, 1.0e9f, false, false);
  }

  TutoCheck* tuto = nullptr;
  ScriptedStartTuto* script = nullptr;
};

TEST_F(TutorialBattle, TheTutorialEntersTheLoadingAndIsToldWhenPlayBegins) {
  Begin(true);
  // The battle scene waited for the tutorial, which started the loading itself at once.
  ASSERT_GE(script->nexts.size(), 2u);
  EXPECT_EQ(script->nexts[1], 1);
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  bench->Step();
  ASSERT_EQ(script->nexts.size(), 3u) << "play began with the tutorial at step 3";
  EXPECT_EQ(script->nexts[2], 3);
  EXPECT_EQ(script->state, 4);
}

TEST_F(TutorialBattle, WithoutTheTutorialTheBattleLoadsByItself) {
  Begin(false);
  EXPECT_TRUE(script->nexts.empty());
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  EXPECT_TRUE(script->nexts.empty()) << "a tutorial that does not play is never advanced";
}

TEST_F(TutorialBattle, NoPauseAndNoBackKeyWhileTheTutorialPlays) {
  Begin(true);
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  bench->Step();
  Stage().OnPause(true);
  EXPECT_TRUE(Stage().GetReservations().empty()) << "the pause button and the app going away queue no pause";
  EXPECT_TRUE(Stage().OnBack()) << "the back key is used up";
  EXPECT_TRUE(Stage().GetReservations().empty());
  bench->Step();
  EXPECT_FALSE(bench->Main()->GetUIMng()->IS_PopupUI(PopupName::Battle_Pause));
  EXPECT_TRUE(Stage().IsState(BattleBaseMng::EState::Play));
}

TEST_F(TutorialBattle, TheTutorialBattleCannotBeLost) {
  Begin(true);
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  OBunker* bunker = Bunker();
  ASSERT_NE(bunker, nullptr);
  Destroy(*bunker);
  ASSERT_LT(bunker->HP, 1.0f);
  EXPECT_FALSE(Stage().IsEnd());
  for (int i = 0; i < 30; ++i) bench->Step();
  EXPECT_TRUE(Stage().IsState(BattleBaseMng::EState::Play)) << "a fallen bunker does not end the tutorial battle";
  EXPECT_FALSE(Stage().IsResultDone());
}

TEST_F(TutorialBattle, OutsideTheTutorialAFallenBunkerEndsTheBattle) {
  Begin(false);
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  OBunker* bunker = Bunker();
  ASSERT_NE(bunker, nullptr);
  Destroy(*bunker);
  ASSERT_TRUE(StepUntil([&] { return Stage().IsResultDone(); }, 10));
  EXPECT_FALSE(Stage().GetResult().isWin);
  EXPECT_FALSE(Stage().GetResult().isTuto);
}

TEST_F(TutorialBattle, TheResultMarksTheTutorialBattleAndFinishesTheTutorial) {
  Begin(true);
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  script->state = 10;
  Stage().StateChange(BattleBaseMng::EState::Result);
  ASSERT_TRUE(StepUntil([&] { return Stage().IsResultDone(); }, 10));
  EXPECT_TRUE(Stage().GetResult().isTuto);
  EXPECT_EQ(script->nexts.back(), 10);
  EXPECT_FALSE(tuto->IsTutoPlay()) << "the last step ended the tutorial";
  EXPECT_EQ(tuto->GetTutoState(TutoKind::Start), tuto->GetEndValue(TutoKind::Start));
  EXPECT_TRUE(tuto->IsEndTuto(TutoKind::Start, -1));
}

TEST_F(TutorialBattle, AResultAtAnotherStepIsNotTheTutorialsResult) {
  Begin(true);
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  bench->Step();
  const std::size_t before = script->nexts.size();
  Stage().StateChange(BattleBaseMng::EState::Result);
  ASSERT_TRUE(StepUntil([&] { return Stage().IsResultDone(); }, 10));
  EXPECT_FALSE(Stage().GetResult().isTuto);
  EXPECT_EQ(script->nexts.size(), before);
  EXPECT_TRUE(tuto->IsTutoPlay());
}

}  // namespace
