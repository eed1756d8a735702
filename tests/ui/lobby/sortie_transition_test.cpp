// The sortie cover on its own: what makes it ready, a sortie into the state the game is in, the
// plain cover, and the wait for the new scene, which ends one frame after the scene is there or
// after its limit of real time.
#include <gtest/gtest.h>

#include <string>

#include "core/managers/main_mng.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "lobby_steps.h"
#include "ui/lobby/item_sortie_run_transition.h"

using bunker_test::GameFixture;

namespace {
Item_Sortie_RunTransition* Make(GameFixture& game) {
  engine::Object* object = game.templates->Load(Item_Sortie_RunTransition::kTemplate, game.Ui().GetObject());
  return object != nullptr ? object->GetComponent<Item_Sortie_RunTransition>() : nullptr;
}
}  // namespace

TEST(SortieCover, ReadyOnlyWithEverythingLaidOut) {
  GameFixture game;
  ASSERT_TRUE(game.ReachLobby());
  Item_Sortie_RunTransition* run = Make(game);
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(run->IsReady());
  run->Shadows.pop_back();
  EXPECT_FALSE(run->IsReady()) << "two shadows";
  run->Shadows.push_back(run->Scene);
  run->GY_Run.clear();
  EXPECT_FALSE(run->IsReady()) << "a run without frames";
  run->GY_Run = {"f"};
  run->RunPlayTime = 0.0f;
  EXPECT_FALSE(run->IsReady()) << "a run without time";
}

TEST(SortieCover, ASortieIntoTheStateTheGameIsInRunsItsActionAtOnce) {
  GameFixture game;
  ASSERT_TRUE(game.ReachLobby());
  int black = 0;
  EXPECT_EQ(PlaySortieRun(static_cast<int>(MainMng::State::PLAY), [&black] { ++black; }), nullptr);
  EXPECT_EQ(black, 1);
}

TEST(SortieCover, TheSceneWaitEndsAFrameAfterTheSceneOrAtItsLimit) {
  GameFixture game;
  ASSERT_TRUE(game.ReachLobby());
  game.StepFrames(2);
  // The lobby's scene is already there: black at once, the end one frame later.
  {
    Item_Sortie_RunTransition* run = Make(game);
    ASSERT_NE(run, nullptr);
    const engine::Ref<Item_Sortie_RunTransition> alive(run);
    int black = 0, ended = 0;
    run->Cover(static_cast<int>(MainMng::State::PLAY), [&black] { ++black; }, [&ended] { ++ended; });
    EXPECT_EQ(black, 1);
    EXPECT_FLOAT_EQ(run->Alpha(), 1.0f);
    EXPECT_FALSE(run->Scene->ActiveSelf());
    game.Step();
    EXPECT_EQ(ended, 0);
    game.Step();
    EXPECT_EQ(ended, 1);
    game.Step();
    EXPECT_FALSE(alive) << "the cover removed itself";
  }
  // A scene that never comes: the end after 10 s of real time all the same.
  {
    Item_Sortie_RunTransition* run = Make(game);
    ASSERT_NE(run, nullptr);
    int ended = 0;
    run->Cover(static_cast<int>(MainMng::State::STAGE), {}, [&ended] { ++ended; });
    game.StepFrames(590);
    EXPECT_EQ(ended, 0);
    game.StepFrames(20);
    EXPECT_EQ(ended, 1);
  }
}
