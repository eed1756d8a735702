// Routines: each awaitable, nesting, and cancellation with their owner, through Engine::Step.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"

namespace {

// Runs small coroutines on a component and compares the marks they leave in its log, each stamped
// with the frame it was made in. The fixture steps the engine once before a test begins, so a
// routine started straight away marks frame 1, and a mark made n steps later reads n + 1. Guards
// held by some routines log when a coroutine frame is destroyed, which shows when a stopped
// routine really lets go of its locals. The scheduler's count then shows whether anything is still
// held.
constexpr float kStep = 1.0f / 60.0f;

// Marks in `log` whether a frame was unwound (stopped routines destroy their locals).
struct Guard {
  // Not owned: the log belongs to the host, which has to be alive when the guard is destroyed.
  std::vector<std::string>* log;
  std::string name;
  ~Guard() { log->push_back(name + " unwound"); }
};

struct Host : engine::Component {
  BUNKER_COMPONENT(Host)
public:
  std::vector<std::string> log;
  engine::Engine* engine = nullptr;
  bool flag = false;

  long long Frame() const { return GetTime().FrameCount(); }
  void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Frame())); }

  // Started in frame n, this marks n, n + 1 and n + 4, because the three-frame wait is counted
  // from the frame that resumed the routine.
  engine::Routine Frames() {
    Mark("begin");
    co_await engine::NextFrame{};
    Mark("next");
    co_await engine::WaitFrames{3};
    Mark("plus3");
  }
  engine::Routine Seconds(float game, float real) {
    Mark("begin");
    co_await engine::WaitSeconds{game};
    Mark("game");
    co_await engine::WaitRealSeconds{real};
    Mark("real");
  }
  engine::Routine EndFrame() {
    co_await engine::EndOfFrame{};
    Mark("end1");
    co_await engine::EndOfFrame{};
    Mark("end2");
  }
  engine::Routine Conditions() {
    // The lambda reads the flag through the host each time it is asked, so a test can change the
    // flag between steps.
    co_await engine::WaitUntil{[this] { return flag; }};
    Mark("until");
    co_await engine::WaitWhile{[this] { return flag; }};
    Mark("while");
  }
  engine::Routine Child(int depth) {
    Mark("child" + std::to_string(depth));
    co_await engine::NextFrame{};
    Mark("child" + std::to_string(depth) + " done");
  }
  engine::Routine Parent() {
    Mark("parent");
    engine::Routine child = Child(1);
    // Awaiting takes the routine over, hence the move from a named variable.
    co_await std::move(child);
    Mark("parent done");
  }
  engine::Routine ParentInline() {
    co_await Child(2);  // the temporary form: safe, the Routine is empty once awaited
    Mark("inline done");
  }
  engine::Routine Thrower() {
    co_await engine::NextFrame{};
    throw std::runtime_error("boom");
  }
  engine::Routine Catcher() {
    try {
      engine::Routine thrower = Thrower();
      co_await std::move(thrower);
    } catch (const std::runtime_error& e) {
      Mark(std::string("caught ") + e.what());
    }
  }
  engine::Routine Guarded(float seconds) {
    // Built in place and never copied, so one stopped routine leaves exactly one "unwound" mark.
    Guard guard{&log, "guard"};
    Mark("waiting");
    co_await engine::WaitSeconds{seconds};
    Mark("rest ran");
  }
  engine::Routine StopsItself() {
    Guard guard{&log, "self"};
    Mark("before");
    // The routine is still executing here, and a coroutine may only be destroyed while it is
    // suspended. The stop therefore takes effect at the next co_await, and the line after that
    // never runs.
    StopAllRoutines();
    co_await engine::NextFrame{};
    Mark("after");
  }
  // A nested routine that never starts still owns its parameters.
  engine::Routine HoldsGuard(std::shared_ptr<Guard> guard) {
    (void)guard;
    co_await engine::NextFrame{};
    Mark("nested ran");
  }
  engine::Routine StopsItselfThenNests() {
    StopAllRoutines();
    // The guard is reachable only through the nested routine's parameter, so its mark proves that
    // the nested frame was freed although its body never ran.
    engine::Routine nested = HoldsGuard(std::make_shared<Guard>(&log, "nested"));
    co_await std::move(nested);
    Mark("after");
  }
  // Each level keeps the next one in its own frame and awaits it; only level 0 waits for a frame,
  // and then all levels finish one after the other.
  engine::Routine Deep(int depth) {
    if (depth > 0) {
      engine::Routine inner = Deep(depth - 1);
      co_await std::move(inner);
    } else {
      co_await engine::NextFrame{};
      Mark("bottom");
    }
  }
  engine::Routine WaitOther(engine::RoutineId other) {
    // Waits by id, so the waiter holds no reference to the other routine's frame.
    co_await engine::WaitRoutine{other};
    Mark("other finished");
  }
  engine::Routine WaitOp(std::shared_ptr<engine::SceneOperation> op) {
    co_await engine::WaitAsync{op};
    Mark("op done");
  }
};

struct RoutineTest : ::testing::Test {
  engine::Engine engine;
  Host* host = nullptr;
  void SetUp() override {
    host = engine.CreateObject("Host")->AddComponent<Host>();
    engine.Step(kStep);  // frame 1
  }
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kStep);
  }
  using Log = std::vector<std::string>;
};

TEST_F(RoutineTest, FirstStepRunsInTheFrameOfTheRequest) {
  host->StartRoutine(host->Frames());
  EXPECT_EQ(host->log, (Log{"begin@1"}));
  StepFrames(4);
  EXPECT_EQ(host->log, (Log{"begin@1", "next@2", "plus3@5"}));
}

TEST_F(RoutineTest, GameSecondsFreezeAtTimeScaleZeroRealSecondsDoNot) {
  host->StartRoutine(host->Seconds(0.5f, 0.25f));
  // Half a second is 30 steps of 1/60 s: after 29 the routine still waits, and the next step ends
  // the wait.
  StepFrames(29);
  EXPECT_EQ(host->log, (Log{"begin@1"}));
  StepFrames(1);
  EXPECT_EQ(host->log.back(), "game@31");  // 30 steps of 1/60 s
  engine.GetTime().SetTimeScale(0.0f);
  StepFrames(15);
  EXPECT_EQ(host->log.back(), "real@46");  // real time runs while paused

  host->log.clear();
  host->StartRoutine(host->Seconds(0.1f, 0.0f));
  StepFrames(120);
  EXPECT_EQ(host->log, (Log{"begin@46"}));  // frozen
  engine.GetTime().SetTimeScale(1.0f);
  // The clock stood still from frame 46 to 166, so the whole 0.1 s, six steps, is still to run and
  // ends in frame 172. A real wait of zero seconds still gives up one frame, hence 173.
  StepFrames(7);
  EXPECT_EQ(host->log, (Log{"begin@46", "game@172", "real@173"}));
}

TEST_F(RoutineTest, EndOfFrameRunsAfterLateUpdateEachFrame) {
  host->StartRoutine(host->EndFrame());
  // Frame 1 was over before the routine started, so its first end of frame is that of frame 2.
  EXPECT_TRUE(host->log.empty());
  StepFrames(1);
  EXPECT_EQ(host->log, (Log{"end1@2"}));
  StepFrames(1);
  EXPECT_EQ(host->log, (Log{"end1@2", "end2@3"}));
}

TEST_F(RoutineTest, WaitsUntilAndWhileAConditionHolds) {
  // The condition is asked once a frame: set after frame 4, the flag is seen in frame 5; cleared
  // after frame 7, it is seen in frame 8.
  host->StartRoutine(host->Conditions());
  StepFrames(3);
  EXPECT_TRUE(host->log.empty());
  host->flag = true;
  StepFrames(1);
  EXPECT_EQ(host->log, (Log{"until@5"}));
  StepFrames(2);
  host->flag = false;
  StepFrames(1);
  EXPECT_EQ(host->log, (Log{"until@5", "while@8"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheCaller) {
  host->StartRoutine(host->Parent());
  EXPECT_EQ(host->log, (Log{"parent@1", "child1@1"}));
  StepFrames(1);
  // The parent goes on in the same frame in which its child ends; nesting costs no extra frame.
  EXPECT_EQ(host->log, (Log{"parent@1", "child1@1", "child1 done@2", "parent done@2"}));
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, NestedRoutineAwaitedAsATemporary) {
  host->StartRoutine(host->ParentInline());
  StepFrames(1);
  EXPECT_EQ(host->log, (Log{"child2@1", "child2 done@2", "inline done@2"}));
}

TEST_F(RoutineTest, ExceptionOfANestedRoutineReachesTheCaller) {
  host->StartRoutine(host->Catcher());
  StepFrames(1);
  EXPECT_EQ(host->log, (Log{"caught boom@2"}));
}

TEST_F(RoutineTest, UncaughtExceptionEndsOnlyThatRoutine) {
  host->StartRoutine(host->Thrower());
  host->StartRoutine(host->Frames());
  StepFrames(1);
  // With no caller to catch it, the exception ends up as the scheduler's last error. The step
  // itself does not throw, and the routine started afterwards still gets its turn in that frame.
  EXPECT_EQ(engine.Routines().LastError(), "boom");
  EXPECT_EQ(host->log, (Log{"begin@1", "next@2"}));
  EXPECT_EQ(engine.Routines().Count(), 1u);
}

TEST_F(RoutineTest, DisablingTheComponentEndsItsRoutinesMidWait) {
  host->StartRoutine(host->Guarded(0.5f));
  StepFrames(10);
  host->SetEnabled(false);
  // The frame is destroyed inside SetEnabled, before any further step. Enabling the component
  // again does not bring the routine back.
  EXPECT_EQ(host->log, (Log{"waiting@1", "guard unwound"}));
  host->SetEnabled(true);
  StepFrames(60);
  EXPECT_EQ(host->log, (Log{"waiting@1", "guard unwound"}));
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectEndsItsRoutines) {
  Host* other = engine.CreateObject("Other")->AddComponent<Host>();
  host->StartRoutine(host->Guarded(0.5f));
  other->StartRoutine(other->Guarded(0.5f));
  StepFrames(5);
  host->GetObject()->SetActive(false);
  EXPECT_EQ(host->log.back(), "guard unwound");
  other->GetObject()->Destroy();
  // Deactivating ends routines at once, while the destroyed object's routine is checked only after
  // a step. Its host and log may be gone by then, so the scheduler's count is read instead.
  StepFrames(1);
  EXPECT_EQ(engine.Routines().Count(), 0u);
  StepFrames(60);
  EXPECT_EQ(host->log, (Log{"waiting@1", "guard unwound"}));
}

TEST_F(RoutineTest, StopRoutineEndsOneAndLeavesTheOthers) {
  engine::RoutineId a = host->StartRoutine(host->Guarded(0.5f));
  engine::RoutineId b = host->StartRoutine(host->Frames());
  EXPECT_TRUE(host->IsRoutineRunning(a));
  host->StopRoutine(a);
  EXPECT_FALSE(host->IsRoutineRunning(a));
  EXPECT_TRUE(host->IsRoutineRunning(b));
  // Forty steps run past the 30 that the stopped wait would have taken, so a routine that had
  // survived would have logged "rest ran".
  StepFrames(40);
  EXPECT_EQ(host->log, (Log{"waiting@1", "begin@1", "guard unwound", "next@2", "plus3@5"}));
}

TEST_F(RoutineTest, RoutineStoppingItselfUnwindsAtItsNextWait) {
  host->StartRoutine(host->StopsItself());
  StepFrames(2);
  EXPECT_EQ(host->log, (Log{"before@1", "self unwound"}));
}

TEST_F(RoutineTest, RoutineStoppingItselfFreesTheNestedRoutineItAwaitsNext) {
  host->StartRoutine(host->StopsItselfThenNests());
  StepFrames(2);
  EXPECT_EQ(host->log, (Log{"nested unwound"}));
}

TEST_F(RoutineTest, WaitsForAnotherRoutineAndAnAsyncOperation) {
  engine::RoutineId frames = host->StartRoutine(host->Frames());
  host->StartRoutine(host->WaitOther(frames));
  engine.Scenes().Register("Next", [](engine::Engine& e, engine::Scene&) { e.CreateObject("Thing"); });
  auto op = engine.Scenes().LoadSceneAsync("Next", engine::LoadSceneMode::Additive);
  host->StartRoutine(host->WaitOp(op));
  StepFrames(5);
  // Resumed in start order; the waiter comes after the routine it waits for in the same pass.
  EXPECT_EQ(host->log, (Log{"begin@1", "next@2", "op done@2", "plus3@5", "other finished@5"}));
  EXPECT_TRUE(engine.Scenes().IsLoaded("Next"));
}

TEST_F(RoutineTest, DeepNestingDoesNotGrowTheMachineStack) {
  // Depths 20000 down to 0 make 20001 nested routines. If each resumed its caller through an
  // ordinary nested call, finishing them in one frame would pile up that many calls on the stack.
  host->StartRoutine(host->Deep(20000));
  StepFrames(1);
  EXPECT_EQ(host->log, (Log{"bottom@2"}));
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, RefusedOnADisabledComponent) {
  host->SetEnabled(false);
  // A refused start returns id 0. Calling Frames() only creates the coroutine and runs none of its
  // body, which is why the log stays empty.
  EXPECT_EQ(host->StartRoutine(host->Frames()), 0u);
  EXPECT_TRUE(host->log.empty());
}

TEST_F(RoutineTest, ManagerOwnerStopsItsRoutinesWhenFreed) {
  auto owner = std::make_unique<engine::RoutineOwner>(engine.Routines());
  // The coroutine still uses the host's log through its this pointer, so the host must outlive the
  // owner.
  owner->StartRoutine(host->Guarded(1.0f));  // the frame lives in the scheduler, not the host
  EXPECT_EQ(owner->RoutineCount(), 1u);
  owner.reset();
  EXPECT_EQ(host->log, (Log{"waiting@1", "guard unwound"}));
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

}  // namespace
