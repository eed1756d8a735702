// The top manager's start settings and its scene switches on the real game: frame pacing, screen
// sleep and quality after Init, tweens of a scene that went away, and each load mode of a state
// change.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/managers/main_mng.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/tween.h"
#include "tests/ui/game_fixture.h"
#include "user/util/utile_class.h"

namespace {

using bunker_test::GameFixture;
using State = MainMng::State;
using Mode = MainMng::SceneLoadMode;

std::string ActiveSceneName(GameFixture& game) {
  const engine::Scene* scene = game.engine.Scenes().GetActiveScene();
  return scene != nullptr ? scene->Name() : std::string();
}

TEST(MainMngStart, InitSetsSixtyFramesNoVsyncSystemSleepLowQualityAndNoDebugLines) {
  GameFixture game;
  Utile_Class* utile = game.Main().GetUtile();
  ASSERT_NE(utile, nullptr);
  // A fresh game starts so...
  EXPECT_EQ(game.engine.GetTime().TargetFrameRate(), 60);
  EXPECT_EQ(utile->VSyncCount(), 0);
  EXPECT_FALSE(utile->IsNeverSleep());
  EXPECT_EQ(utile->QualityLevel(), static_cast<int>(Utile_Class_QualityName::Low));
  // ...and a second Init puts back what was changed since.
  const engine::LogLevel before = engine::Log::GetLevel();
  utile->SetMaxFrame(game.engine.GetTime(), 1, 30);
  utile->Set_AutoScreenSleep(true);
  utile->SetQualityLevel(static_cast<int>(Utile_Class_QualityName::High));
  engine::Log::SetLevel(engine::LogLevel::Debug);
  game.Main().Init();
  EXPECT_EQ(game.engine.GetTime().TargetFrameRate(), 60);
  EXPECT_EQ(utile->VSyncCount(), 0);
  EXPECT_FALSE(utile->IsNeverSleep());
  EXPECT_EQ(utile->QualityLevel(), static_cast<int>(Utile_Class_QualityName::Low));
  EXPECT_EQ(engine::Log::GetLevel(), engine::LogLevel::Info);
  engine::Log::SetLevel(before);
}

TEST(MainMngStart, ATweenOfTheTitleSceneIsGoneOnceTheSwitchToTheLobbyEnds) {
  GameFixture game;
  ASSERT_TRUE(game.ReachTapToStart());
  ASSERT_TRUE(game.Main().IS_State(State::TITLE));
  engine::Object* mark = game.engine.CreateObject("TitleMark");
  const engine::TweenId id = game.engine.Tweens().MoveBy(mark, {0, 100, 0}, 1000.0f).Id();
  ASSERT_TRUE(game.engine.Tweens().IsRunning(id));
  // The lobby's scene replaces the title's; the mark goes with it, and its tween with it.
  ASSERT_TRUE(game.ReachLobby());
  ASSERT_TRUE(game.StepUntil([&] { return ActiveSceneName(game) == "Play"; }, 60));
  EXPECT_FALSE(game.engine.Tweens().IsRunning(id));
}

// Each load mode from the lobby, on a game of its own.
TEST(MainMngStart, EachLoadModeOfAStateChange) {
  struct Case {
    const char* name;
    State to;
    Mode mode;
    bool operation;       // an operation is handed back
    bool endCalled;       // the end callback runs (once the load is held or done)
    State stateAfter;
    std::string sceneAfter;  // active scene after the change (and ActiveScene, when held)
    int scenesAfter;
  };
  const Case cases[] = {
      {"the same state again", State::PLAY, Mode::BACKGROUND, false, false, State::PLAY, "Play", 1},
      {"load animation only", State::TITLE, Mode::LOADANI, false, false, State::TITLE, "Play", 1},
      {"background, held until ActiveScene", State::TITLE, Mode::BACKGROUND, true, true, State::TITLE, "Title", 1},
      {"additive start", State::TITLE, Mode::ADDITIVESTART, true, true, State::TITLE, "Title", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture game;
    ASSERT_TRUE(game.ReachLobby());
    ASSERT_TRUE(game.StepUntil([&] { return ActiveSceneName(game) == "Play"; }, 60));
    int ends = 0;
    auto op = game.Main().StateChange(c.to, c.mode, [&] { ++ends; });
    EXPECT_EQ(op != nullptr, c.operation);
    EXPECT_EQ(game.Main().GetState(), c.stateAfter);
    if (op != nullptr) {
      ASSERT_TRUE(game.StepUntil([&] { return ends > 0; }, 600));
      // Held: loading, the new scene not active yet however many frames pass.
      game.StepFrames(10);
      EXPECT_TRUE(game.Main().ISLoading());
      EXPECT_EQ(ActiveSceneName(game), "Play");
      bool active = false;
      game.Main().ActiveScene([&] { active = true; });
      ASSERT_TRUE(game.StepUntil([&] { return active; }, 600));
      EXPECT_FALSE(game.Main().ISLoading());
    } else {
      game.StepFrames(10);
    }
    EXPECT_EQ(ends, c.endCalled ? 1 : 0);
    EXPECT_EQ(ActiveSceneName(game), c.sceneAfter);
    EXPECT_EQ(game.engine.Scenes().SceneCount(), c.scenesAfter);
  }
}

TEST(MainMngStart, AdditiveEndUnloadsTheActiveScene) {
  GameFixture game;
  ASSERT_TRUE(game.ReachLobby());
  ASSERT_TRUE(game.StepUntil([&] { return ActiveSceneName(game) == "Play"; }, 60));
  bool added = false;
  game.Main().StateChange(State::TITLE, Mode::ADDITIVESTART, [] {});
  game.StepFrames(5);
  game.Main().ActiveScene([&] { added = true; });
  ASSERT_TRUE(game.StepUntil([&] { return added; }, 600));
  ASSERT_EQ(game.engine.Scenes().SceneCount(), 2);
  ASSERT_EQ(ActiveSceneName(game), "Title");
  int ends = 0;
  auto op = game.Main().StateChange(State::PLAY, Mode::ADDITIVEEND, [&] { ++ends; });
  ASSERT_NE(op, nullptr);
  ASSERT_TRUE(game.StepUntil([&] { return ends == 1 && op->IsDone(); }, 600));
  EXPECT_EQ(game.engine.Scenes().SceneCount(), 1);
  EXPECT_EQ(ActiveSceneName(game), "Play");
  EXPECT_TRUE(game.Main().IS_State(State::PLAY));
}

}  // namespace
