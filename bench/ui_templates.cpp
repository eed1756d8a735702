// Cost of copying a screen template, hit-testing its rectangles and dispatching a tap.
//   cmake --preset release && cmake --build --preset release --target bench_ui_templates
//   build/release/bench/bench_ui_templates
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"
#include "engine/ui/register.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace {

/// The lobby test screen's own component (its buttons bind to these).
class TestLobby : public engine::Component {
  BUNKER_COMPONENT(TestLobby)
public:
  // Both handlers raise this one count, which the tap benchmark reports.
  int clicks = 0;
  void OnClick_Battle() { ++clicks; }
  void OnClick_Tab(int) { ++clicks; }
  // Ties each handler to the name a button looks it up by, so the strings must stay equal to the
  // names used in the screen template.
  static void DescribeFields(auto& f) {
    f.Method("OnClick_Battle", &TestLobby::OnClick_Battle);
    f.Method("OnClick_Tab", &TestLobby::OnClick_Tab);
  }
};

// Member order matters: templates and ui are built from engine, and templates from assets too, so
// those come first and are destroyed last. The constructor registers the component types before a
// benchmark asks for the lobby template.
struct Screen {
  engine::Engine engine;
  engine::Assets assets{{"", std::filesystem::path(BUNKER_SOURCE_DIR) / "content"}};
  engine::Templates templates{engine, assets};
  engine::ui::UiSystem ui{engine};
  Screen() {
    engine::Log::SetLevel(engine::LogLevel::Warn);
    engine::ui::RegisterUiComponents(templates);
    templates.Register<TestLobby>();
    ui.SetScreen({{1080, 1920}, {0, 0, 1080, 1920}});
  }
};

// The template is fetched once, outside the loop. Each round times the copy, its Destroy and one
// engine step, so copies are given up as they are made.
void BM_InstantiateLobby(benchmark::State& state) {
  Screen s;
  const auto tpl = s.templates.Get("Test/UI/Lobby");
  for (auto _ : state) {
    engine::Object* copy = s.templates.Instantiate(*tpl);
    benchmark::DoNotOptimize(copy);
    copy->Destroy();
    s.engine.Step(1.0f / 60.0f);
  }
}
BENCHMARK(BM_InstantiateLobby);

void BM_RaycastLobby(benchmark::State& state) {
  Screen s;
  s.templates.Load("Test/UI/Lobby");
  s.engine.Step(1.0f / 60.0f);
  engine::Vec2 at;
  // The point is worked out once, so the loop times the hit test without the path lookup.
  s.ui.ScreenCenter("Lobby/Bottom/BtnBattle", at);
  for (auto _ : state) benchmark::DoNotOptimize(s.ui.RaycastTop(at));
}
BENCHMARK(BM_RaycastLobby);

void BM_TapByPathAndStep(benchmark::State& state) {
  Screen s;
  engine::Object* lobby = s.templates.Load("Test/UI/Lobby");
  s.engine.Step(1.0f / 60.0f);
  for (auto _ : state) {
    s.ui.Click("Lobby/Bottom/BtnBattle");
    s.engine.Step(1.0f / 60.0f);
  }
  // A total for the run, not a rate: it equals the iteration count when each tap reaches a handler
  // once. The component is looked up on the object that Load returned.
  state.counters["clicks"] = lobby->GetComponent<TestLobby>()->clicks;
}
BENCHMARK(BM_TapByPathAndStep);

}  // namespace

BENCHMARK_MAIN();
