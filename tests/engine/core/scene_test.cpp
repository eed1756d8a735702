// Scene switching: at once, in the background with activation held, additively, and unloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"

namespace {

// Registers three scenes whose builders create objects that log their Awake and OnDestroy, then
// requests loads and unloads and steps the engine to let them happen. A request on its own changes
// nothing yet: the tests step first and then look at the scene list, the object tree and the order
// of the log. Operations returned by the background calls are polled for progress, completion and
// success.
constexpr float kStep = 1.0f / 60.0f;

struct Tracker : engine::Component {
  BUNKER_COMPONENT(Tracker)
public:
  std::vector<std::string>* log = nullptr;
  void Awake() override { log->push_back(GetObject()->Name() + " awake"); }
  void OnDestroy() override { log->push_back(GetObject()->Name() + " destroyed"); }
};

struct SceneTest : ::testing::Test {
  // Declared before the engine, so it is destroyed after it: a tracker that logs while the engine
  // is torn down still finds a live vector.
  std::vector<std::string> log;
  engine::Engine engine;
  // Bound from the engine member, which must therefore be declared above it.
  engine::SceneManager& scenes = engine.Scenes();
  int logo = -1;
  int title = -1;
  int lobby = -1;

  void SetUp() override {
    // The returned number is the scene's build index, counted from 0 in order of registration; the
    // tests load and look up scenes by it.
    logo = scenes.Register("Logo", [this](engine::Engine& e, engine::Scene&) { Make(e, "LogoMng"); });
    title = scenes.Register("Title", [this](engine::Engine& e, engine::Scene&) {
      engine::Object* canvas = Make(e, "Canvas");
      e.CreateObject("BtnStart", canvas);
    });
    lobby = scenes.Register("Lobby", [this](engine::Engine& e, engine::Scene&) { Make(e, "PlayMng"); });
  }
  engine::Object* Make(engine::Engine& e, const std::string& name) {
    engine::Object* o = e.CreateObject(name);
    o->SetActive(false);  // Awake writes to the log: set it first
    o->AddComponent<Tracker>()->log = &log;
    o->SetActive(true);
    return o;
  }
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kStep);
  }
};

TEST_F(SceneTest, LoadAtOnceReplacesScenesButKeepsSurvivors) {
  EXPECT_EQ(logo, 0);
  EXPECT_EQ(scenes.SceneCountInBuildSettings(), 3);
  int hookRuns = 0;
  // Runs once, when the first load is carried out and before that scene's objects are built. The
  // second load in this test does not run it again.
  engine.AddBeforeFirstSceneLoad([&](engine::Engine&) {
    ++hookRuns;
    log.push_back("before first scene");
  });
  engine::Object* main = Make(engine, "MainMng");
  engine.DontDestroyOnLoad(main);
  ASSERT_TRUE(scenes.LoadScene("Logo"));
  EXPECT_FALSE(scenes.IsLoaded("Logo"));  // taken up at the start of the next frame
  StepFrames(1);
  ASSERT_TRUE(scenes.IsLoaded("Logo"));
  EXPECT_EQ(scenes.GetActiveScene()->Name(), "Logo");
  EXPECT_EQ(scenes.GetActiveScene()->BuildIndex(), 0);
  EXPECT_EQ(scenes.SceneCount(), 1);

  ASSERT_TRUE(scenes.LoadScene(title));
  StepFrames(1);
  EXPECT_FALSE(scenes.IsLoaded("Logo"));
  EXPECT_NE(engine.Find("Canvas/BtnStart"), nullptr);
  EXPECT_NE(engine.Find("MainMng"), nullptr);
  EXPECT_EQ(main->GetScene(), scenes.DontDestroyOnLoadScene());
  // The old scene is torn down before the new one wakes: "LogoMng destroyed" precedes "Canvas
  // awake". MainMng logs no destruction because it was moved to the surviving scene, and BtnStart
  // carries no tracker.
  EXPECT_EQ(log, (std::vector<std::string>{"MainMng awake", "before first scene", "LogoMng awake", "LogoMng destroyed",
                                           "Canvas awake"}));
  EXPECT_EQ(hookRuns, 1);
  EXPECT_FALSE(scenes.LoadScene("Nowhere"));
}

struct Looper : engine::Component {
  BUNKER_COMPONENT(Looper)
public:
  int ticks = 0;
  engine::Routine Loop() {
    for (;;) {
      co_await engine::NextFrame{};
      ++ticks;
    }
  }
};

TEST_F(SceneTest, RoutinesOfSurvivorsRunOnAcrossLoadsOthersEndWithTheirScene) {
  engine::Object* main = engine.CreateObject("MainMng");
  engine.DontDestroyOnLoad(main);
  auto* survivor = main->AddComponent<Looper>();
  survivor->StartRoutine(survivor->Loop());
  auto* local = engine.CreateObject("SceneThing")->AddComponent<Looper>();
  local->StartRoutine(local->Loop());
  StepFrames(3);
  scenes.LoadScene("Lobby");
  StepFrames(3);
  // Three ticks before the load and three after it: the frame that swaps scenes costs the survivor
  // no tick.
  EXPECT_EQ(survivor->ticks, 6);
  EXPECT_EQ(engine.Routines().Count(), 1u);
  EXPECT_EQ(engine.Find("SceneThing"), nullptr);
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  scenes.SetLoadFrames(4);
  auto op = scenes.LoadSceneAsync("Lobby");
  op->SetAllowSceneActivation(false);
  bool completed = false;
  op->OnCompleted([&] { completed = true; });
  StepFrames(2);
  // Loading fills the first 0.9 of the progress, so two of four load frames give 0.9 * 2 / 4 =
  // 0.45.
  EXPECT_FLOAT_EQ(op->Progress(), 0.45f);
  StepFrames(20);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_FALSE(scenes.IsLoaded("Lobby"));
  // The builder has not run while activation is held, so no object exists yet, let alone woke.
  EXPECT_TRUE(log.empty());

  op->SetAllowSceneActivation(true);
  StepFrames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(completed);
  EXPECT_EQ(op->Progress(), 1.0f);
  EXPECT_TRUE(scenes.IsLoaded("Lobby"));
  EXPECT_EQ(scenes.SceneCount(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"PlayMng awake"}));
}

TEST_F(SceneTest, HeldLoadHoldsBackTheOperationsQueuedAfterIt) {
  auto first = scenes.LoadSceneAsync("Logo", engine::LoadSceneMode::Additive);
  first->SetAllowSceneActivation(false);
  auto second = scenes.LoadSceneAsync("Title", engine::LoadSceneMode::Additive);
  // Operations finish strictly in the order of their requests. The held first one blocks the
  // second, and once released they complete in separate frames, one per step.
  StepFrames(5);
  EXPECT_FALSE(second->IsDone());
  first->SetAllowSceneActivation(true);
  StepFrames(1);
  EXPECT_TRUE(first->IsDone());
  EXPECT_FALSE(second->IsDone());
  StepFrames(1);
  EXPECT_TRUE(second->IsDone());
}

TEST_F(SceneTest, AdditiveLoadsUnloadAndActiveScene) {
  scenes.LoadScene("Title");
  StepFrames(1);
  auto add = scenes.LoadSceneAsync("Lobby", engine::LoadSceneMode::Additive);
  StepFrames(1);
  ASSERT_TRUE(add->IsDone());
  EXPECT_EQ(scenes.SceneCount(), 2);
  EXPECT_EQ(scenes.GetSceneAt(0)->Name(), "Title");
  EXPECT_EQ(scenes.GetSceneAt(1)->Name(), "Lobby");
  EXPECT_EQ(scenes.GetSceneAt(2), nullptr);
  EXPECT_EQ(scenes.GetActiveScene()->Name(), "Title");  // additive loads leave the active scene
  EXPECT_EQ(scenes.GetSceneByBuildIndex(lobby)->Name(), "Lobby");

  // New objects go into the active scene, so switching it decides where "Made" is created.
  ASSERT_TRUE(scenes.SetActiveScene(scenes.GetSceneByName("Lobby")));
  engine::Object* made = engine.CreateObject("Made");
  EXPECT_EQ(made->GetScene()->Name(), "Lobby");

  auto unload = scenes.UnloadSceneAsync("Lobby");
  StepFrames(1);
  EXPECT_TRUE(unload->IsDone());
  EXPECT_TRUE(unload->Succeeded());
  EXPECT_FALSE(scenes.IsLoaded("Lobby"));
  EXPECT_EQ(engine.Find("PlayMng"), nullptr);
  // Unloading the active scene hands the role to the one that remains.
  EXPECT_EQ(scenes.GetActiveScene()->Name(), "Title");
  EXPECT_EQ(log.back(), "PlayMng destroyed");

  // The refusal is known at once, so the operation is already done, without a step, and reports
  // failure.
  auto last = scenes.UnloadSceneAsync("Title");  // the only scene left stays
  EXPECT_TRUE(last->IsDone());
  EXPECT_FALSE(last->Succeeded());
  EXPECT_TRUE(scenes.IsLoaded("Title"));
}

TEST_F(SceneTest, UnknownSceneGivesAFinishedFailedOperation) {
  auto op = scenes.LoadSceneAsync("Missing");
  // A failed request still returns an operation, so callers can poll it without a null check.
  ASSERT_NE(op, nullptr);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Succeeded());
  EXPECT_TRUE(scenes.UnloadSceneAsync("Missing")->IsDone());
}

TEST_F(SceneTest, ObjectsOfAScenesAwakeSeeTheWholeTree) {
  bool sawButton = false;
  struct Looker : engine::Component {
    bool* saw = nullptr;
    void Awake() override { *saw = GetEngine().Find("Canvas/BtnStart") != nullptr; }
  };
  const int index = scenes.Register("Look", [&](engine::Engine& e, engine::Scene&) {
    engine::Object* canvas = e.CreateObject("Canvas");
    // Awake waits until the whole builder has returned. That is why the pointer can be set after
    // AddComponent here, and why Awake finds a button that is created only on the next line.
    canvas->AddComponent<Looker>()->saw = &sawButton;
    e.CreateObject("BtnStart", canvas);
  });
  scenes.LoadScene(index);
  StepFrames(1);
  EXPECT_TRUE(sawButton);
}

}  // namespace
