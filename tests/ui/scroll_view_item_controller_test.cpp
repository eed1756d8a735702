// The recycling list on a real scroll view: pool size, binding as the content moves, flipped
// lists, grids, the empty state, moves to a line (at once and gliding) and snapping.
#include "ui/scroll_view_item_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "ui/stage_enemy_rows.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::ui::RectTransform;
using Controller = ScrollRect_ViewItemController;

struct Binding {
  Controller::RefreshMode mode;
  int index;
};

/// A list whose viewport is `view` big; its content carries `layout`; rows are `row` big.
struct ListFixture : ::testing::Test {
  engine::Engine engine;
  engine::Assets assets{{"", ""}};
  engine::Templates templates{engine, assets};
  engine::ui::UiSystem ui{engine};
  Object* canvas = nullptr;
  engine::ui::ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Controller* list = nullptr;
  std::shared_ptr<const engine::Template> row;
  std::vector<Binding> bound;

  ListFixture() {
    engine::ui::RegisterUiComponents(templates);
    ui.SetScreen({{1080, 1920}, {0, 0, 1080, 1920}});
    canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<engine::ui::Canvas>();
    ui.RefreshCanvases();
  }

  RectTransform* Box(Object* parent, const char* name, Vec2 size, Vec2 pivot, Vec2 anchor) {
    Object* o = engine.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->Apply();
    return rt;
  }

  /// A vertical list (content pinned to the viewport's top) or a horizontal one (pinned left).
  template <typename Layout>
  Layout* Make(Vec2 view, Vec2 rowSize, bool vertical = true) {
    RectTransform* viewport = Box(canvas, "List", view, {0.5f, 0.5f}, {0.5f, 0.5f});
    content = vertical ? Box(viewport->GetObject(), "Content", view, {0.5f, 1.0f}, {0.5f, 1.0f})
                       : Box(viewport->GetObject(), "Content", view, {0.0f, 0.5f}, {0.0f, 0.5f});
    Box(content->GetObject(), "DesignTimeRow", rowSize, {0.5f, 0.5f}, {0.5f, 0.5f});  // removed at start-up
    auto* layout = content->GetObject()->AddComponent<Layout>();
    scroll = viewport->GetObject()->AddComponent<engine::ui::ScrollRect>();
    scroll->content = content;
    scroll->inertia = false;
    list = viewport->GetObject()->AddComponent<Controller>();
    list->templates = &templates;
    std::string error;
    row = templates.Parse("Test/Row",
                          R"({"components": [{"type": "RectTransform", "fields": {"sizeDelta": [)" +
                              std::to_string(rowSize.x) + "," + std::to_string(rowSize.y) + "]}}]}",
                          error);
    EXPECT_NE(row, nullptr) << error;
    return layout;
  }

  Controller::ChangeCB Recorder() {
    return [this](Controller::RefreshMode mode, Object*, int index) -> Object* {
      bound.push_back({mode, index});
      return nullptr;
    };
  }
  std::vector<int> Indexes() const {
    std::vector<int> out;
    for (const Binding& b : bound) out.push_back(b.index);
    return out;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
  }
};

TEST_F(ListFixture, VerticalPoolHoldsTheVisibleLinesAndRebindsAsTheContentMoves) {
  auto* layout = Make<engine::ui::VerticalLayoutGroup>({600, 1000}, {600, 200});
  layout->padding = {0, 0, 10, 30};
  list->SetData(50, row, Recorder());
  // ceil(1000 / 200) + 1 lines, whatever the count.
  EXPECT_EQ(list->GetViewCnt(), 6);
  EXPECT_EQ(list->ItemPanel()->ChildCount(), 6u);
  EXPECT_EQ(list->ItemPanel()->Name(), "ViewItemPanel");
  EXPECT_EQ(list->ItemPanel()->SiblingIndex(), 0);
  EXPECT_EQ(content->GetObject()->ChildCount(), 0u);  // the design-time row is gone
  EXPECT_EQ(Indexes(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(bound.front().mode, Controller::RefreshMode::Normal);
  EXPECT_FLOAT_EQ(content->Size().y, 50 * 200 + 10 + 30);  // as if every row existed

  Step();  // the scroll view reports changes from its second frame on
  bound.clear();
  content->SetAnchoredPosition({0, 450});  // lines 2 and on visible
  Step();
  EXPECT_EQ(list->GetViewLine(), 2);
  ASSERT_EQ(Indexes(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(bound.front().mode, Controller::RefreshMode::Move);
  EXPECT_FLOAT_EQ(list->ItemPanel()->GetComponent<RectTransform>()->anchoredPosition.y, 450 - (400 + 10));
  bound.clear();
  content->SetAnchoredPosition({0, 500});  // same first line: no re-binding
  Step();
  EXPECT_TRUE(bound.empty());

  // Near the end the slots past the last item get no data.
  bound.clear();
  list->InitPosition(49);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, list->GetMaxContentPos());
  EXPECT_EQ(Indexes().back(), -1);
  EXPECT_EQ(Indexes().front(), list->GetViewLine());
}

TEST_F(ListFixture, SameCountRefreshesNewCountRebuildsAndTheEmptyStateBindsNoData) {
  Make<engine::ui::VerticalLayoutGroup>({600, 1000}, {600, 200});
  Object* empty = engine.CreateObject("Empty", canvas);
  list->m_Empty = empty;
  list->SetData(3, row, Recorder());
  EXPECT_FALSE(empty->ActiveSelf());
  EXPECT_EQ(Indexes(), (std::vector<int>{0, 1, 2, -1, -1, -1}));

  bound.clear();
  list->SetItemCount(3);
  ASSERT_FALSE(bound.empty());
  EXPECT_EQ(bound.front().mode, Controller::RefreshMode::Normal);
  bound.clear();
  list->SetItemCount(8);
  ASSERT_FALSE(bound.empty());
  EXPECT_EQ(bound.front().mode, Controller::RefreshMode::Add);
  EXPECT_EQ(list->m_TotalCnt(), 8);

  bound.clear();
  list->SetItemCount(0);  // the empty object shows and no view keeps an old item
  EXPECT_TRUE(empty->ActiveSelf());
  ASSERT_GE(bound.size(), 6u);
  for (const Binding& b : bound) EXPECT_EQ(b.index, -1);
  EXPECT_EQ(list->ItemPanel()->ChildCount(), 6u);
  EXPECT_EQ(list->m_TotalCnt(), 0);
  EXPECT_FLOAT_EQ(content->Size().y, 0);  // nothing left to scroll
  bound.clear();
  list->SetItemCount(2);  // items again: the notice goes, the pool shows them
  EXPECT_FALSE(empty->ActiveSelf());
  EXPECT_EQ(Indexes(), (std::vector<int>{0, 1, -1, -1, -1, -1}));

  bound.clear();
  list->m_Empty = nullptr;  // without one, every slot is told it has no data alike
  list->SetItemCount(-1);
  ASSERT_EQ(bound.size(), 6u);
  for (const Binding& b : bound) EXPECT_LT(b.index, 0);
}

TEST_F(ListFixture, FlippedListsBindFromTheLastItem) {
  auto* flipped = Make<engine::ui::VerticalLayoutGroup>({600, 1000}, {600, 200});
  flipped->reverseArrangement = true;
  list->SetData(5, row, Recorder());
  EXPECT_TRUE(list->IsFlip());
  EXPECT_EQ(Indexes(), (std::vector<int>{4, 3, 2, 1, 0, -1}));
  // A flipped list shows data index 0 at its far end.
  list->InitPosition(0);
  EXPECT_EQ(list->GetCurrentIndex(), 4 - list->GetViewLine());
}

TEST_F(ListFixture, GridOfAVerticalListFitsWholeCellsPerLine) {
  auto* grid = Make<engine::ui::GridLayoutGroup>({700, 1000}, {100, 100});
  grid->padding = {10, 10, 0, 0};
  grid->cellSize = {100, 100};
  grid->spacing = {20, 20};
  scroll->horizontal = false;
  list->SetData(23, row, Recorder());
  EXPECT_EQ(list->GetLayoutMode(), Controller::LayoutMode::Grid);
  EXPECT_EQ(list->GetOneLineItemCnt(), 5);  // (700 - 20 + 20) / 120
  EXPECT_EQ(list->GetViewCnt(), 5 * list->LineCnt());
  EXPECT_FLOAT_EQ(content->Size().y, 5 * 100 + 4 * 20);  // ceil(23 / 5) lines
}

TEST_F(ListFixture, HorizontalListsScrollAlongMinusX) {
  auto* layout = Make<engine::ui::HorizontalLayoutGroup>({1000, 300}, {250, 300}, false);
  layout->padding = {20, 0, 0, 0};
  list->SetData(30, row, Recorder());
  EXPECT_FALSE(scroll->vertical);
  EXPECT_TRUE(scroll->horizontal);
  EXPECT_EQ(list->GetViewCnt(), 5);  // ceil(1000 / 250) + 1
  list->InitPosition(4);
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, -(4 * 250 + 20));
  EXPECT_EQ(list->GetViewLine(), 4);
}

TEST_F(ListFixture, InitPositionIgnoresLinesOutsideTheItemsAndGlidesInUnscaledTime) {
  Make<engine::ui::VerticalLayoutGroup>({600, 1000}, {600, 200});
  list->SetData(40, row, Recorder());
  list->InitPosition(5);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 1000);
  list->InitPosition(40);  // not below the count
  list->InitPosition(-1);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 1000);
  list->InitPosition(0);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);

  engine.GetTime().SetTimeScale(0.0f);  // a paused game still glides
  list->InitPosition(10, Controller::ScrollMoveType::Move, 0.5f);
  EXPECT_TRUE(list->IsFastMoving());
  EXPECT_FALSE(scroll->vertical);  // the user cannot drag during a glide
  list->InitPosition(20, Controller::ScrollMoveType::Move, 0.5f);  // dropped
  Step(15);
  EXPECT_GT(content->anchoredPosition.y, 0);
  EXPECT_LT(content->anchoredPosition.y, 2000);
  Step(20);
  EXPECT_FALSE(list->IsFastMoving());
  EXPECT_TRUE(scroll->vertical);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 2000);
  EXPECT_EQ(list->GetViewLine(), 10);

  list->InitPosition(3, Controller::ScrollMoveType::Move, 0.0f);  // no time: there at the first step
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600);
  Step();
  EXPECT_FALSE(list->IsFastMoving());

  list->InitPosition(Controller::ScrollMovePos::End);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, list->GetMaxContentPos());
  list->InitPosition(Controller::ScrollMovePos::Middle);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, list->GetMaxContentPos() * 0.5f);
}

TEST_F(ListFixture, SnapModeRestsALineOnTheStopLine) {
  Make<engine::ui::VerticalLayoutGroup>({600, 1000}, {600, 200});
  list->m_scrollMode = Controller::ScrollMode::Snap;
  list->m_snapStopRatio = 0.5f;
  list->SetData(10, row, Recorder());
  auto* layout = content->GetObject()->GetComponent<engine::ui::VerticalLayoutGroup>();
  EXPECT_EQ(layout->padding.top, 400);  // 1000 x 0.5 - 200 x 0.5
  EXPECT_EQ(layout->padding.bottom, 400);
  EXPECT_FLOAT_EQ(content->Size().y, 10 * 200 + 800);

  // Left between lines 2 and 3, nearer 3: each frame closes 1/6 of the way (speed 10, 1/60 s).
  content->SetAnchoredPosition({0, 520});
  Step();
  EXPECT_NEAR(content->anchoredPosition.y, 520 + (600 - 520) / 6.0f, 0.01f);
  Step(120);
  EXPECT_NEAR(content->anchoredPosition.y, 600, 0.01f);
  EXPECT_EQ(list->GetCurrentIndex(), 3);

  // Fast movement and dragging hold the snap back.
  content->SetAnchoredPosition({0, 720});
  scroll->SetVelocity({0, 400});  // 400^2 > 100000
  engine.Step(1.0f / 60.0f);
  EXPECT_GT(content->anchoredPosition.y, 719);
  list->m_snapStartThreshold = 0;
  list->m_snapSpeed = 1000;  // lands in one frame
  Step();
  EXPECT_NEAR(content->anchoredPosition.y, 800, 0.01f);
}

// --- the list's kinds as a table --------------------------------------------------------------

enum class Kind { Vertical, Horizontal, Grid, Flipped, Snap };

struct ListCase {
  const char* name;
  Kind kind;
  Vec2 view;    // viewport
  float pitch;  // cell length along the axis (spacing 0; grids: cells of pitch - 20 plus 20)
  int count;
  int perLine;  // items per line the list must find
  int pool;     // views it must keep
};

// Lines = ceil(viewport / pitch) + 1: 199 needs 7 where the pitch-plus-one divisor gave 6 and
// left a band of the viewport unbound.
const ListCase kListCases[] = {
    {"Vertical1000By200", Kind::Vertical, {600, 1000}, 200, 50, 1, 6},
    {"Vertical1000By199", Kind::Vertical, {600, 1000}, 199, 50, 1, 7},
    {"VerticalPitchDividesNot", Kind::Vertical, {600, 950}, 120, 33, 1, 9},
    {"Horizontal1000By250", Kind::Horizontal, {1000, 300}, 250, 30, 1, 5},
    {"Horizontal1000By333", Kind::Horizontal, {1000, 300}, 333, 12, 1, 5},
    {"Grid700By120", Kind::Grid, {700, 1000}, 120, 203, 5, 50},
    {"Flipped1000By199", Kind::Flipped, {600, 1000}, 199, 40, 1, 7},
    {"Snap1000By200", Kind::Snap, {600, 1000}, 200, 25, 1, 6},
    {"TenThousandRows", Kind::Vertical, {600, 1000}, 90, 10000, 1, 13},
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

struct ListTable : ListFixture, ::testing::WithParamInterface<ListCase> {
  std::map<Object*, int> slotIndex;  // what each view shows now

  void Build(const ListCase& c) {
    const bool horizontal = c.kind == Kind::Horizontal;
    const Vec2 rowSize = horizontal ? Vec2{c.pitch, c.view.y}
                         : c.kind == Kind::Grid ? Vec2{c.pitch - 20, c.pitch - 20}
                                                : Vec2{c.view.x, c.pitch};
    if (horizontal) {
      Make<engine::ui::HorizontalLayoutGroup>(c.view, rowSize, false);
    } else if (c.kind == Kind::Grid) {
      auto* grid = Make<engine::ui::GridLayoutGroup>(c.view, rowSize);
      grid->padding = {10, 10, 0, 0};
      grid->cellSize = rowSize;
      grid->spacing = {20, 20};
      scroll->horizontal = false;
    } else {
      auto* layout = Make<engine::ui::VerticalLayoutGroup>(c.view, rowSize);
      layout->reverseArrangement = c.kind == Kind::Flipped;
    }
    if (c.kind == Kind::Snap) {
      list->m_scrollMode = Controller::ScrollMode::Snap;
      list->m_snapStopRatio = 0.5f;
    }
    scroll->GetObject()->AddComponent<engine::ui::Image>();  // catches the finger
    list->SetData(c.count, row, [this](Controller::RefreshMode, Object* view, int index) -> Object* {
      slotIndex[view] = index;
      return nullptr;
    });
  }

  bool Vertical() const { return GetParam().kind != Kind::Horizontal; }
  float Distance() const { return Vertical() ? content->anchoredPosition.y : -content->anchoredPosition.x; }
  float StartPad() const {
    const auto pad = content->GetObject()->GetComponent<engine::ui::LayoutGroup>()->padding;
    return static_cast<float>(Vertical() ? pad.top : pad.left);
  }

  /// Every item whose cell shows in the viewport is bound to a view, and the views hold one
  /// run of indexes from the first visible line.
  void ExpectViewportBound(const std::string& where) {
    SCOPED_TRACE(where);
    const ListCase& c = GetParam();
    const float length = Vertical() ? c.view.y : c.view.x;
    const float from = Distance() - StartPad();
    std::set<int> shown;
    for (const auto& [view, index] : slotIndex) {
      if (index >= 0) shown.insert(index);
    }
    const int firstLine = std::max(0, static_cast<int>(std::floor(from / c.pitch)));
    const int lastLine = static_cast<int>(std::floor((from + length - 0.5f) / c.pitch));
    for (int line = firstLine; line <= lastLine; ++line) {
      for (int k = 0; k < c.perLine; ++k) {
        const int item = line * c.perLine + k;
        if (item >= c.count) continue;
        const int index = c.kind == Kind::Flipped ? c.count - 1 - item : item;
        EXPECT_TRUE(shown.contains(index)) << "item " << index << " on line " << line << " at distance " << Distance();
      }
    }
    // The pool panel's slots, in order, show the run that starts at the first visible line.
    const int line = list->GetViewLine();
    int expected = c.kind == Kind::Flipped ? c.count - line - 1 : line * c.perLine;
    for (int slot = 0; slot < list->GetViewCnt(); ++slot) {
      const int want = c.kind == Kind::Flipped ? expected : (expected < c.count ? expected : -1);
      EXPECT_EQ(slotIndex[list->GetItem(slot)], want) << "slot " << slot;
      expected += c.kind == Kind::Flipped ? -1 : 1;
    }
  }

  void Settle() {
    for (int i = 0; i < 200 && (list->IsFastMoving() || scroll->Velocity() != Vec2{0, 0}); ++i) Step();
    Step(2);
  }
};

TEST_P(ListTable, PoolCoversTheViewportThroughDragsAndMoves) {
  const ListCase& c = GetParam();
  Build(c);
  EXPECT_EQ(list->GetOneLineItemCnt(), c.perLine);
  EXPECT_EQ(list->GetViewCnt(), c.pool);
  EXPECT_EQ(list->ItemPanel()->ChildCount(), static_cast<std::size_t>(c.pool));
  Step();
  const std::size_t objectsAtStart = engine.ObjectCount();
  ExpectViewportBound("at the start");

  // A finger drag toward later items (up for vertical lists, left for horizontal ones).
  const Vec2 drag = Vertical() ? Vec2{0, 430} : Vec2{-430, 0};
  ASSERT_TRUE(ui.Drag("Canvas/List", drag, 5));
  Step(6);
  Settle();
  EXPECT_GT(Distance(), 100.0f);
  ExpectViewportBound("after a drag");

  // Resting one unit short of a line boundary: the most lines the viewport can show.
  const float worst = std::min(c.pitch * 3 + c.pitch - 1 + StartPad(), list->GetMaxContentPos());
  content->SetAnchoredPosition(Vertical() ? Vec2{0, worst} : Vec2{-worst, 0});
  Step();
  if (c.kind != Kind::Snap) ExpectViewportBound("one short of a line");

  // Glides to the middle and to the last item, stepped frame by frame.
  for (const int target : {c.count / 2, c.count - 1}) {
    list->InitPosition(target, Controller::ScrollMoveType::Move, 0.3f);
    EXPECT_TRUE(list->IsFastMoving());
    Settle();
    EXPECT_FALSE(list->IsFastMoving());
    ExpectViewportBound("after a glide to " + std::to_string(target));
    if (c.kind == Kind::Vertical || c.kind == Kind::Horizontal) {
      const float max = list->GetMaxContentPos();
      const float aimed = std::min(max, c.pitch * static_cast<float>(target / c.perLine) + StartPad());
      EXPECT_NEAR(Distance(), aimed, 0.5f);
    }
  }
  // The last item sits at the far end (data index 0 does for a flipped list).
  EXPECT_NEAR(Distance(), c.kind == Kind::Flipped ? 0.0f : list->GetMaxContentPos(), c.kind == Kind::Snap ? c.pitch : 0.5f);

  // Dragged back to the start end to end: only the pool's views ever existed.
  for (int i = 0; i < 3; ++i) ui.Drag("Canvas/List", Vertical() ? Vec2{0, -2000} : Vec2{2000, 0}, 4);
  Settle();
  EXPECT_EQ(engine.ObjectCount(), objectsAtStart);
  EXPECT_EQ(list->ItemPanel()->ChildCount(), static_cast<std::size_t>(c.pool));

  // Down to no items: every view is told it has none.
  list->SetItemCount(0);
  for (int slot = 0; slot < list->GetViewCnt(); ++slot) EXPECT_LT(slotIndex[list->GetItem(slot)], 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ListTable, ::testing::ValuesIn(kListCases),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

}  // namespace

TEST_F(ListFixture, AShortRowStandsInTheMiddleAndALongOneScrollsFromItsStart) {
  struct Case {
    int count;
    float left;  ///< the first entry's left edge from the view's left edge
    bool scrolls;
  };
  // A view of 1000 and entries of 250: up to three leave room, four fill it.
  for (const Case c : {Case{1, 375.0f, false}, Case{2, 250.0f, false}, Case{3, 125.0f, false}, Case{4, 0.0f, true},
                       Case{7, 0.0f, true}}) {
    SCOPED_TRACE(c.count);
    Make<engine::ui::HorizontalLayoutGroup>({1000, 300}, {250, 300}, false);
    std::vector<Object*> views;
    list->SetData(c.count, row, [&](Controller::RefreshMode, Object* view, int index) -> Object* {
      if (index == 0) views.push_back(view);
      return nullptr;
    });
    list->InitPosition(2);  // somewhere else first: the centring puts the row at its start
    views.clear();
    CentreShortRow(*list);
    Step();
    EXPECT_EQ(scroll->horizontal, c.scrolls);
    ASSERT_FALSE(views.empty());
    engine::Vec3 entry[4], view[4];
    views.back()->GetComponent<RectTransform>()->GetWorldCorners(entry);
    scroll->ViewRect()->GetWorldCorners(view);
    EXPECT_NEAR(entry[0].x - view[0].x, c.left, 0.5f);
    list->GetObject()->Destroy();
    Step();
  }
}
