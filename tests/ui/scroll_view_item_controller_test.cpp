// The recycling list on a real scroll view: pool size, binding as the content moves, flipped
// lists, grids, the empty state, moves to a line (at once and gliding) and snapping.
#include "ui/scroll_view_item_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"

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
  // ceil(1000 / 201) + 1 lines, whatever the count.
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

TEST_F(ListFixture, SameCountRefreshesNewCountRebuildsAndTheEmptyStateLeavesThePool) {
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
  list->SetItemCount(0);  // the empty object shows; the pool is left as it was
  EXPECT_TRUE(empty->ActiveSelf());
  EXPECT_TRUE(bound.empty());
  EXPECT_EQ(list->ItemPanel()->ChildCount(), 6u);

  list->m_Empty = nullptr;  // without one, every slot is told it has no data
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
  EXPECT_EQ(list->GetViewCnt(), 5);  // ceil(1000 / 251) + 1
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

}  // namespace
