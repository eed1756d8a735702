// A 10,000-row recycling list dragged end to end by the finger: each frame the scroll view moves
// its content, the list moves its pool panel and, whenever the first visible line changes,
// re-binds its pool views (a row's text set per view). Reported per frame and per whole run.
//   cmake --preset release && cmake --build --preset release --target bench_recycling_list
//   build/release/bench/bench_recycling_list --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "ui/scroll_view_item_controller.h"

namespace {

using engine::Vec2;
using engine::ui::RectTransform;
using Controller = ScrollRect_ViewItemController;

constexpr int kRows = 10'000;
constexpr float kRow = 120.0f;
constexpr float kView = 1400.0f;

struct List {
  engine::Engine engine;
  engine::Assets assets{{"", ""}};
  engine::Templates templates{engine, assets};
  engine::ui::UiSystem ui{engine};
  engine::ui::ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Controller* list = nullptr;
  long binds = 0;

  RectTransform* Box(engine::Object* parent, const char* name, Vec2 size, Vec2 pivot, Vec2 anchor) {
    engine::Object* o = engine.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->Apply();
    return rt;
  }

  List() {
    engine::Log::SetLevel(engine::LogLevel::Warn);
    engine::ui::RegisterUiComponents(templates);
    templates.Register<Controller>();
    ui.SetScreen({{1080, 1920}, {0, 0, 1080, 1920}});
    engine::Object* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<engine::ui::Canvas>();
    ui.RefreshCanvases();
    RectTransform* viewport = Box(canvas, "List", {900, kView}, {0.5f, 0.5f}, {0.5f, 0.5f});
    viewport->GetObject()->AddComponent<engine::ui::Image>();
    content = Box(viewport->GetObject(), "Content", {900, kView}, {0.5f, 1.0f}, {0.5f, 1.0f});
    auto* layout = content->GetObject()->AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->spacing = 0;
    scroll = viewport->GetObject()->AddComponent<engine::ui::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->inertia = false;
    scroll->movementType = engine::ui::MovementType::Clamped;
    list = viewport->GetObject()->AddComponent<Controller>();
    list->templates = &templates;
    std::string error;
    auto row = templates.Parse("Bench/Row", R"({"components": [{"type": "RectTransform", "fields": {"sizeDelta": [900, 120]}},
        {"type": "Image"}], "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})",
                               error);
    list->SetData(kRows, row, [this](Controller::RefreshMode, engine::Object* view, int index) -> engine::Object* {
      if (view == nullptr) return nullptr;
      view->SetActive(index >= 0);
      if (index < 0) return nullptr;
      if (auto* label = view->GetChild(0)->GetComponent<engine::ui::Text>()) label->SetText("Row " + std::to_string(index));
      ++binds;
      return nullptr;
    });
    list->InitPosition(0);
    engine.Step(1.0f / 60.0f);
  }

  /// One finger stroke up the viewport, `frames` frames long; returns the frames stepped.
  int Stroke(int frames) {
    const Vec2 from{540, 960 - kView * 0.4f};
    const Vec2 to{540, 960 + kView * 0.4f};
    ui.Drag(from, to, frames);
    for (int i = 0; i < frames + 1; ++i) engine.Step(1.0f / 60.0f);
    return frames + 1;
  }
};

// The whole list, first row to last, in strokes of 12 frames (about 90 px a frame).
void BM_DragTenThousandRowsEndToEnd(benchmark::State& state) {
  List l;
  long frames = 0;
  long runs = 0;
  for (auto _ : state) {
    l.list->InitPosition(0);
    l.engine.Step(1.0f / 60.0f);
    while (l.content->anchoredPosition.y < l.list->GetMaxContentPos() - 1.0f) frames += l.Stroke(12);
    ++runs;
    benchmark::DoNotOptimize(l.binds);
  }
  state.counters["frames_per_run"] = static_cast<double>(frames) / static_cast<double>(runs);
  state.counters["s_per_frame"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["pool_views"] = static_cast<double>(l.list->GetViewCnt());
  state.counters["binds_per_run"] = static_cast<double>(l.binds) / static_cast<double>(runs + 1);
}
BENCHMARK(BM_DragTenThousandRowsEndToEnd)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
