// Lifecycle hooks and the frame order, driven through Engine::Step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/tween.h"
#include "tests/engine/log_lines.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
using Log = std::vector<std::string>;

// Writes "<name>.<Hook>" for every hook; optional callbacks let a test act inside a hook.
struct Probe : engine::Component {
  BUNKER_COMPONENT(Probe)
public:
  Log* log = nullptr;
  std::string tag;
  std::function<void(Probe&)> onUpdate;
  std::function<void(Probe&)> onAwake;
  std::function<void(Probe&)> onStart;
  bool recordFrames = true;

  void Write(const char* hook) {
    if (log != nullptr) log->push_back(tag + "." + hook);
  }
  void Awake() override {
    Write("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Write("OnEnable"); }
  void Start() override {
    Write("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    if (recordFrames) Write("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override {
    if (recordFrames) Write("LateUpdate");
  }
  void OnDisable() override { Write("OnDisable"); }
  void OnDestroy() override { Write("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Write(paused ? "Pause" : "Resume"); }
};

Probe* AddProbe(engine::Object* o, Log& log, std::string tag) {
  auto* p = o->AddComponent<Probe>();
  p->log = &log;
  p->tag = std::move(tag);
  return p;
}

// A probe added after construction misses its own Awake line; a factory fixes that.
Probe* MakeProbe(engine::Engine& engine, Log& log, const std::string& tag, engine::Object* parent = nullptr) {
  engine::Object* o = engine.CreateObject(tag, parent);
  o->SetActive(false);
  Probe* p = AddProbe(o, log, tag);
  o->SetActive(true);
  return p;
}

TEST(Lifecycle, RunsHooksInOrderOverAnObjectsLife) {
  Log log;  // outlives the engine: its teardown still writes
  engine::Engine engine;
  Probe* p = MakeProbe(engine, log, "A");
  EXPECT_EQ(log, (Log{"A.Awake", "A.OnEnable"}));
  log.clear();
  engine.Step(kStep);
  EXPECT_EQ(log, (Log{"A.Start", "A.Update", "A.LateUpdate"}));
  log.clear();
  p->GetObject()->Destroy();
  engine.Step(kStep);
  EXPECT_EQ(log, (Log{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
  log.clear();
  engine.Step(kStep);
  EXPECT_TRUE(log.empty());
}

TEST(Lifecycle, UpdatesRunInSubscriptionOrderAndNewOnesJoinNextFrame) {
  Log log;  // outlives the engine: its teardown still writes
  engine::Engine engine;
  Probe* a = MakeProbe(engine, log, "A");
  MakeProbe(engine, log, "B");
  a->onUpdate = [&](Probe& self) {
    if (engine.GetTime().FrameCount() == 2) {
      Probe* c = MakeProbe(engine, log, "C");
      c->recordFrames = true;
    }
    (void)self;
  };
  engine.Step(kStep);
  log.clear();
  engine.Step(kStep);  // C is made during A's update: awake and enabled now, no update yet
  EXPECT_EQ(log, (Log{"A.Update", "C.Awake", "C.OnEnable", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
  log.clear();
  engine.Step(kStep);
  EXPECT_EQ(log, (Log{"C.Start", "A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));
}

TEST(Lifecycle, InactiveParentDelaysAwakeUntilActivated) {
  Log log;  // outlives the engine: its teardown still writes
  engine::Engine engine;
  engine::Object* parent = engine.CreateObject("P");
  parent->SetActive(false);
  engine::Object* child = engine.CreateObject("C", parent);
  Probe* p = AddProbe(child, log, "C");
  engine.Step(kStep);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(p->IsActiveAndEnabled());

  parent->SetActive(true);
  EXPECT_EQ(log, (Log{"C.Awake", "C.OnEnable"}));
  log.clear();
  parent->SetActive(false);
  EXPECT_EQ(log, (Log{"C.OnDisable"}));
  log.clear();
  engine.Step(kStep);  // never started: Start waits for the next enable
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  engine.Step(kStep);
  EXPECT_EQ(log, (Log{"C.OnEnable", "C.Start", "C.Update", "C.LateUpdate"}));
}

// Switching a tree on reaches, in order, the children it had when the walk began: one that a hook
// moves to the front meanwhile keeps its turn, one moved away is switched by its move alone, one
// added is made active as it is made. Few children and more than a few alike.
TEST(Lifecycle, SwitchingATreeOnReachesTheChildrenItHadWhenTheWalkBegan) {
  for (const int count : {1, 3, 8, 9, 12}) {
    SCOPED_TRACE(count);
    Log log;  // outlives the engine: its teardown still writes
    engine::Engine engine;
    engine::Object* elsewhere = engine.CreateObject("Elsewhere");
    engine::Object* parent = engine.CreateObject("P");
    parent->SetActive(false);
    std::vector<engine::Object*> children;
    for (int i = 0; i < count; ++i) {
      children.push_back(engine.CreateObject("C" + std::to_string(i), parent));
      AddProbe(children.back(), log, "C" + std::to_string(i));
    }
    // The first child's Awake moves the last child away, the one before it to the front, and adds a
    // new one (whose own hooks run as it is made, before its probe writes).
    Probe* first = children.front()->GetComponent<Probe>();
    Probe* added = nullptr;
    first->onAwake = [&](Probe&) {
      if (count > 1) children.back()->SetParent(elsewhere);
      if (count > 2) children[static_cast<std::size_t>(count) - 2]->SetAsFirstSibling();
      added = AddProbe(engine.CreateObject("New", parent), log, "New");
    };
    parent->SetActive(true);
    Log want{"C0.Awake"};
    if (count > 1) want.insert(want.end(), {"C" + std::to_string(count - 1) + ".Awake", "C" + std::to_string(count - 1) + ".OnEnable"});
    want.push_back("C0.OnEnable");
    for (int i = 1; i < count - 1; ++i) want.insert(want.end(), {"C" + std::to_string(i) + ".Awake", "C" + std::to_string(i) + ".OnEnable"});
    EXPECT_EQ(log, want);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->IsActiveAndEnabled());
    EXPECT_EQ(engine.ValidateTree(), "");
  }
}

TEST(Lifecycle, DisabledComponentAwakesButNeitherEnablesNorUpdates) {
  Log log;  // outlives the engine: its teardown still writes
  engine::Engine engine;
  engine::Object* o = engine.CreateObject("O");
  o->SetActive(false);
  Probe* p = AddProbe(o, log, "P");
  p->SetEnabled(false);
  o->SetActive(true);
  engine.Step(kStep);
  EXPECT_EQ(log, (Log{"P.Awake"}));
  log.clear();
  p->SetEnabled(true);
  engine.Step(kStep);
  EXPECT_EQ(log, (Log{"P.OnEnable", "P.Start", "P.Update", "P.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectDestroyedWithoutAwakeGetsNoOnDestroy) {
  Log log;  // outlives the engine: its teardown still writes
  engine::Engine engine;
  engine::Object* o = engine.CreateObject("O");
  o->SetActive(false);
  AddProbe(o, log, "P");
  o->Destroy();
  engine.Step(kStep);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST(Lifecycle, DestroyingOneComponentKeepsTheObject) {
  Log log;  // outlives the engine: its teardown still writes
  engine::Engine engine;
  Probe* a = MakeProbe(engine, log, "A");
  engine::Object* o = a->GetObject();
  engine::Ref<Probe> ref = a;
  engine.Step(kStep);
  log.clear();
  engine.Destroy(a);
  engine.Step(kStep);
  EXPECT_EQ(log, (Log{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
  EXPECT_FALSE(ref.IsValid());
  EXPECT_EQ(o->ComponentCount(), 0u);
  EXPECT_EQ(engine.UpdateListSize(), 0u);
}

TEST(Lifecycle, ActivationBatchHoldsHooksUntilTheTreeExists) {
  Log log;  // outlives the engine: its teardown still writes
  engine::Engine engine;
  engine.BeginActivationBatch();
  engine::Object* root = engine.CreateObject("Root");
  Probe* a = AddProbe(root, log, "A");
  engine::Object* child = engine.CreateObject("Child", root);
  bool sawChild = false;
  a->onAwake = [&](Probe& self) { sawChild = self.GetObject()->FindChild("Child") != nullptr; };
  AddProbe(child, log, "B");
  EXPECT_TRUE(log.empty());
  engine.EndActivationBatch();
  EXPECT_EQ(log, (Log{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
  EXPECT_TRUE(sawChild);
}

TEST(Lifecycle, PauseAndResumeReachActiveComponents) {
  Log log;  // outlives the engine: its teardown still writes
  engine::Engine engine;
  MakeProbe(engine, log, "A");
  Probe* b = MakeProbe(engine, log, "B");
  b->SetEnabled(false);
  log.clear();
  engine.SetApplicationPause(true);
  engine.SetApplicationPause(true);  // repeated: ignored
  engine.SetApplicationPause(false);
  EXPECT_EQ(log, (Log{"A.Pause", "A.Resume"}));
}

TEST(Lifecycle, BeforeFirstSceneLoadRunsOnce) {
  engine::Engine engine;
  int runs = 0;
  engine.AddBeforeFirstSceneLoad([&](engine::Engine&) { ++runs; });
  engine.Step(kStep);
  engine.Step(kStep);
  EXPECT_EQ(runs, 1);
}

TEST(Lifecycle, InputHooksRunBeforeUpdatesInOrder) {
  Log log;  // outlives the engine: its teardown still writes
  engine::Engine engine;
  Probe* p = MakeProbe(engine, log, "A");
  p->recordFrames = false;
  p->onUpdate = [&](Probe&) { log.push_back("update"); };
  engine::HookId first = engine.AddInputHook([&] { log.push_back("input1"); });
  engine.AddInputHook([&] { log.push_back("input2"); });
  log.clear();
  engine.Step(kStep);
  EXPECT_EQ(log, (Log{"A.Start", "input1", "input2", "update"}));
  engine.RemoveInputHook(first);
  log.clear();
  engine.Step(kStep);
  EXPECT_EQ(log, (Log{"input2", "update"}));
}

TEST(Lifecycle, ThrowingHookIsLoggedAndTheFrameGoesOn) {
  Log log;
  engine::Engine engine;
  Probe* bad = MakeProbe(engine, log, "Bad");
  MakeProbe(engine, log, "Good");
  bad->onUpdate = [](Probe&) { throw std::runtime_error("broken update"); };
  bad->onStart = [](Probe&) { throw std::runtime_error("broken start"); };
  int tweenUpdates = 0;
  engine.Tweens().Value(nullptr, 0.0f, 1.0f, 1.0f).OnUpdate([](float) { throw std::runtime_error("broken tween"); });
  engine.Tweens().Value(nullptr, 0.0f, 1.0f, 1.0f).OnUpdate([&](float) { ++tweenUpdates; });
  log.clear();
  engine.Step(kStep);
  engine.Step(kStep);
  EXPECT_EQ(log, (Log{"Bad.Start", "Good.Start", "Bad.Update", "Good.Update", "Bad.LateUpdate", "Good.LateUpdate",
                      "Bad.Update", "Good.Update", "Bad.LateUpdate", "Good.LateUpdate"}));
  EXPECT_EQ(tweenUpdates, 2);
  EXPECT_EQ(engine.Tweens().Count(), 1u);
  EXPECT_FALSE(engine.IsStepping());
}

TEST(Lifecycle, EveryThrowingUpdateIsLoggedWithItsComponentAndThePassGoesOn) {
  // Which of three components throw (first, middle, last, two at once), and with what.
  struct Case {
    const char* throwers;
    bool standard;  // a std::exception with a message, or any other value
  };
  for (const Case c : {Case{"A", true}, Case{"B", true}, Case{"C", false}, Case{"AC", true}, Case{"ABC", false}}) {
    SCOPED_TRACE(c.throwers);
    LogLines lines;
    Log log;
    engine::Engine engine;
    for (const char* tag : {"A", "B", "C"}) {
      Probe* p = MakeProbe(engine, log, tag);
      if (std::string_view(c.throwers).find(tag) == std::string_view::npos) continue;
      const bool standard = c.standard;
      p->onUpdate = [standard, tag = std::string(tag)](Probe&) {
        if (standard) throw std::runtime_error("broken " + tag);
        throw 7;
      };
    }
    engine.Step(kStep);
    log.clear();
    engine.Step(kStep);
    EXPECT_EQ(log, (Log{"A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));
    const std::string all = lines.All();
    for (const char* tag : {"A", "B", "C"}) {
      const bool throws = std::string_view(c.throwers).find(tag) != std::string_view::npos;
      const std::string line = std::string("Update of Probe on '") + tag + "' threw" +
                               (c.standard ? std::string(": broken ") + tag : std::string());
      EXPECT_EQ(all.find(line) != std::string::npos, throws) << line << "\n" << all;
    }
    EXPECT_FALSE(engine.IsStepping());
  }
}

TEST(Lifecycle, StepInsideAFrameIsRefused) {
  Log log;
  engine::Engine engine;
  Probe* p = MakeProbe(engine, log, "A");
  p->onUpdate = [&](Probe&) { engine.Step(kStep); };
  engine.Step(kStep);
  engine.Step(kStep);
  EXPECT_EQ(engine.GetTime().FrameCount(), 2);
}

TEST(Time, ScaleZeroFreezesGameTimeButNotRealTime) {
  engine::Engine engine;
  engine.GetTime().SetTimeScale(0.0f);
  for (int i = 0; i < 60; ++i) engine.Step(kStep);
  EXPECT_EQ(engine.GetTime().GameTime(), 0.0);
  EXPECT_EQ(engine.GetTime().DeltaTime(), 0.0f);
  EXPECT_NEAR(engine.GetTime().UnscaledTime(), 1.0, 1e-5);
  EXPECT_FLOAT_EQ(engine.GetTime().UnscaledDeltaTime(), kStep);
  engine.GetTime().SetTimeScale(2.0f);
  engine.Step(kStep);
  EXPECT_FLOAT_EQ(engine.GetTime().DeltaTime(), 2.0f * kStep);
  engine.GetTime().SetTimeScale(-1.0f);
  EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f);
  EXPECT_EQ(engine.GetTime().TargetFrameRate(), 60);
  // A long hitch is capped for game time only.
  engine.GetTime().SetTimeScale(1.0f);
  engine.Step(5.0f);
  EXPECT_FLOAT_EQ(engine.GetTime().DeltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(engine.GetTime().UnscaledDeltaTime(), 5.0f);
}

}  // namespace

namespace {

// Kinds for the frame list: one without frame hooks, kinds with one hook each (own or inherited),
// and a subclass that adds Update without declaring itself.
struct Quiet : engine::Component {
  BUNKER_COMPONENT(Quiet)
public:
  Log* log = nullptr;
  void Start() override { log->push_back("Quiet.Start"); }
};
struct QuietWithUpdate : Quiet {
  void Update() override { log->push_back("Undeclared.Update"); }
};
struct OnlyLate : engine::Component {
  BUNKER_COMPONENT(OnlyLate)
public:
  Log* log = nullptr;
  void LateUpdate() override { log->push_back("OnlyLate.LateUpdate"); }
};
struct LateChild : OnlyLate {
  BUNKER_COMPONENT(LateChild)
};
struct OnlyPause : engine::Component {
  BUNKER_COMPONENT(OnlyPause)
public:
  Log* log = nullptr;
  void OnApplicationPause(bool paused) override { log->push_back(paused ? "OnlyPause.Pause" : "OnlyPause.Resume"); }
};

}  // namespace

// Only components with a frame hook take a place on the frame list; every hook still runs, in the
// order the components were enabled, and the tree check agrees with the list.
TEST(Lifecycle, OnlyComponentsWithFrameHooksAreOnTheFrameList) {
  Log log;
  engine::Engine engine;
  engine::Object* o = engine.CreateObject("O");
  o->AddComponent<Quiet>()->log = &log;
  o->AddComponent<QuietWithUpdate>()->log = &log;
  o->AddComponent<LateChild>()->log = &log;
  o->AddComponent<OnlyPause>()->log = &log;
  for (int i = 0; i < 50; ++i) engine.CreateObject("Q")->AddComponent<Quiet>()->log = &log;
  EXPECT_EQ(engine.UpdateListSize(), 3u);
  engine.Step(kStep);
  std::vector<std::string> want(2, "Quiet.Start");
  want.insert(want.end(), {"Undeclared.Update", "OnlyLate.LateUpdate"});
  std::vector<std::string> starts(50, "Quiet.Start");
  want.insert(want.begin() + 2, starts.begin(), starts.end());
  EXPECT_EQ(log, want);
  EXPECT_EQ(engine.Validate(), "");
  log.clear();
  engine.SetApplicationPause(true);
  EXPECT_EQ(log, (Log{"OnlyPause.Pause"}));
  // Off and on again: the hook-less ones stay off the list.
  o->SetActive(false);
  EXPECT_EQ(engine.UpdateListSize(), 0u);
  o->SetActive(true);
  EXPECT_EQ(engine.UpdateListSize(), 3u);
  EXPECT_EQ(engine.Validate(), "");
}

namespace {

struct OnlyUpdate : engine::Component {
  BUNKER_COMPONENT(OnlyUpdate)
public:
  Log* log = nullptr;
  std::function<void()> onUpdate;
  void Update() override {
    log->push_back("OnlyUpdate.Update");
    if (onUpdate) onUpdate();
  }
};
// Adds a LateUpdate to an Update-only kind without declaring itself.
struct UndeclaredLate : OnlyUpdate {
  void LateUpdate() override { log->push_back("UndeclaredLate.LateUpdate"); }
};

// The LateUpdate lines of one frame, in order.
Log LateLines(const Log& log) {
  Log late;
  for (const std::string& line : log) {
    if (line.ends_with("LateUpdate")) late.push_back(line);
  }
  return late;
}

}  // namespace

// Components with an Update alone are left out of the late pass, and the late pass keeps the
// order the components were enabled in through disables (in the frame and between frames),
// re-enables and subclasses that add a LateUpdate without declaring themselves.
TEST(Lifecycle, LatePassRunsOnlyLateUpdatesInEnableOrder) {
  Log log;
  engine::Engine engine;
  Probe* a = MakeProbe(engine, log, "A");
  auto* u = engine.CreateObject("U")->AddComponent<OnlyUpdate>();
  u->log = &log;
  auto* l = engine.CreateObject("L")->AddComponent<OnlyLate>();
  l->log = &log;
  Probe* b = MakeProbe(engine, log, "B");
  auto* d = engine.CreateObject("D")->AddComponent<UndeclaredLate>();
  d->log = &log;
  engine.Step(kStep);
  EXPECT_EQ(LateLines(log), (Log{"A.LateUpdate", "OnlyLate.LateUpdate", "B.LateUpdate", "UndeclaredLate.LateUpdate"}));
  EXPECT_EQ(std::count(log.begin(), log.end(), "OnlyUpdate.Update"), 2);  // U's and D's Update

  struct Case {
    const char* name;
    std::function<void()> act;  // between frames
    std::function<void()> inUpdate;  // inside U's Update of the next frame
    Log late;
  };
  const Case cases[] = {
      {"B disabled in the frame misses the late pass", nullptr, [&] { b->SetEnabled(false); },
       {"A.LateUpdate", "OnlyLate.LateUpdate", "UndeclaredLate.LateUpdate"}},
      {"B enabled again goes last", [&] { b->SetEnabled(true); }, nullptr,
       {"A.LateUpdate", "OnlyLate.LateUpdate", "UndeclaredLate.LateUpdate", "B.LateUpdate"}},
      {"A's object off", [&] { a->GetObject()->SetActive(false); }, nullptr,
       {"OnlyLate.LateUpdate", "UndeclaredLate.LateUpdate", "B.LateUpdate"}},
      {"U off and on changes no late place", [&] { u->SetEnabled(false); u->SetEnabled(true); }, nullptr,
       {"OnlyLate.LateUpdate", "UndeclaredLate.LateUpdate", "B.LateUpdate"}},
      {"A back, L destroyed in the frame", [&] { a->GetObject()->SetActive(true); },
       [&] { engine.Destroy(l->GetObject()); },
       {"OnlyLate.LateUpdate", "UndeclaredLate.LateUpdate", "B.LateUpdate", "A.LateUpdate"}},
      {"L gone", nullptr, nullptr, {"UndeclaredLate.LateUpdate", "B.LateUpdate", "A.LateUpdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.act) c.act();
    u->onUpdate = c.inUpdate;
    log.clear();
    engine.Step(kStep);
    u->onUpdate = nullptr;
    EXPECT_EQ(LateLines(log), c.late);
    EXPECT_EQ(engine.Validate(), "");
  }
}

// Components turned off leave places on the frame lists that are closed up now and then; through
// frames of components turned off, on again and newly made, both passes keep running them in
// the order they were last turned on, each once, and the tree check agrees with the lists.
TEST(Lifecycle, FrameListsKeepTheEnableOrderThroughManyTurnsOffAndOn) {
  Log log;
  engine::Engine engine;
  std::vector<Probe*> probes;
  std::vector<Probe*> on;  // the order both passes should follow
  const auto make = [&] {
    Probe* p = MakeProbe(engine, log, "P" + std::to_string(probes.size()));
    probes.push_back(p);
    on.push_back(p);
  };
  for (int i = 0; i < 40; ++i) make();
  for (int frame = 0; frame < 60; ++frame) {
    SCOPED_TRACE(frame);
    for (std::size_t i = 0; i < probes.size(); ++i) {
      Probe* p = probes[i];
      if (p->Enabled() && (i * 7 + static_cast<std::size_t>(frame) * 3) % 11 == 0) {
        p->SetEnabled(false);
        std::erase(on, p);
      } else if (!p->Enabled() && (i + static_cast<std::size_t>(frame)) % 4 == 0) {
        p->SetEnabled(true);
        on.push_back(p);
      }
    }
    if (frame % 7 == 0) make();
    // Off and on again between two frames: last in line.
    if (frame % 5 == 0 && on.size() > 2) {
      Probe* p = on[on.size() / 2];
      p->SetEnabled(false);
      p->SetEnabled(true);
      std::erase(on, p);
      on.push_back(p);
    }
    log.clear();
    engine.Step(kStep);
    Log updates;
    Log wantUpdates;
    Log wantLate;
    for (const std::string& line : log) {
      if (line.ends_with(".Update")) updates.push_back(line);
    }
    for (const Probe* p : on) {
      wantUpdates.push_back(p->tag + ".Update");
      wantLate.push_back(p->tag + ".LateUpdate");
    }
    EXPECT_EQ(updates, wantUpdates);
    EXPECT_EQ(LateLines(log), wantLate);
    EXPECT_EQ(engine.UpdateListSize(), on.size());
    EXPECT_EQ(engine.Validate(), "");
  }
}
