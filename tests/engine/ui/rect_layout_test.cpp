#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::ui::RectTransform;

struct RectFixture : engine::test::UiFixture {
  Object* canvas_object = nullptr;
  engine::ui::Canvas* canvas = nullptr;
  RectFixture() {
    canvas_object = engine.CreateObject("Canvas");
    canvas_object->AddComponent<RectTransform>();
    canvas = canvas_object->AddComponent<engine::ui::Canvas>();
    ui.RefreshCanvases();
  }
  /// A child rectangle with the given anchors, pivot, position and size.
  RectTransform* Make(Object* parent, const char* name, Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 pos, Vec2 size) {
    Object* o = engine.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = amin;
    rt->anchorMax = amax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    rt->Apply();
    return rt;
  }
  static void ExpectRect(const RectTransform& rt, float x0, float y0, float x1, float y1) {
    engine::Vec3 c[4];
    rt.GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, x0, 1e-3f);
    EXPECT_NEAR(c[0].y, y0, 1e-3f);
    EXPECT_NEAR(c[2].x, x1, 1e-3f);
    EXPECT_NEAR(c[2].y, y1, 1e-3f);
  }
};

TEST_F(RectFixture, AnchorsPivotAndSizePlaceRectangles) {
  Object* root = canvas_object;
  // Centred 200 x 100 box.
  ExpectRect(*Make(root, "A", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}), 440, 910, 640, 1010);
  // Bottom bar stretched across, 200 high, pivot at its bottom.
  ExpectRect(*Make(root, "B", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200}), 0, 0, 1080, 200);
  // Top-right corner box pushed in by (-10, -20) with its pivot at its top right.
  ExpectRect(*Make(root, "C", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}), 970, 1850, 1070, 1900);
  // Full stretch with a 50 inset on every side, then a child at its lower-left anchor.
  RectTransform* inset = Make(root, "D", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
  ExpectRect(*inset, 50, 50, 1030, 1870);
  ExpectRect(*Make(inset->GetObject(), "E", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20}), 60, 60, 80, 80);

  // Resizing a parent carries its stretched children along.
  inset->SetSizeDelta({-200, -200});
  ExpectRect(*inset->GetObject()->Find("E")->GetComponent<RectTransform>(), 110, 110, 130, 130);
}

TEST_F(RectFixture, CanvasScalesTheDesignToTheScreen) {
  struct Case {
    Vec2 screen;
    float scale;
  };
  // Expand: the smaller of width and height ratios, so the whole design stays visible.
  for (const Case& c : {Case{{1080, 1920}, 1.0f}, Case{{1440, 2560}, 4.0f / 3.0f}, Case{{1080, 2340}, 1.0f},
                        Case{{1536, 2048}, 2048.0f / 1920.0f}}) {
    ui.SetScreen({c.screen, {0, 0, c.screen.x, c.screen.y}});
    ui.RefreshCanvases();
    EXPECT_NEAR(canvas->Scale(), c.scale, 1e-4f);
    const Vec2 size = canvas->Rect()->Size();
    EXPECT_NEAR(size.x * c.scale, c.screen.x, 1e-2f);
    EXPECT_NEAR(size.y * c.scale, c.screen.y, 1e-2f);
    // The design's corners map to the screen's.
    ExpectRect(*canvas->Rect(), 0, 0, c.screen.x, c.screen.y);
  }
  canvas->screenMatchMode = engine::ui::ScreenMatchMode::MatchWidthOrHeight;
  canvas->matchWidthOrHeight = 1.0f;
  ui.SetScreen({{1080, 2340}, {0, 0, 1080, 2340}});
  ui.RefreshCanvases();
  EXPECT_NEAR(canvas->Scale(), 2340.0f / 1920.0f, 1e-4f);
}

TEST_F(RectFixture, CanvasesMadeTurnedOnOrTakenAwayLaterAreFollowedEveryFrame) {
  ui.SetScreen({{2160, 3840}, {0, 0, 2160, 3840}});
  Step();
  EXPECT_NEAR(canvas->Scale(), 2.0f, 1e-4f);
  // A canvas made later below an object that existed before, and one made switched off.
  Object* holder = engine.CreateObject("Holder");
  Step();
  Object* late = engine.CreateObject("Late", holder);
  late->AddComponent<RectTransform>();
  auto* lateCanvas = late->AddComponent<engine::ui::Canvas>();
  Object* off = engine.CreateObject("Off");
  off->SetActive(false);
  off->AddComponent<RectTransform>();
  auto* offCanvas = off->AddComponent<engine::ui::Canvas>();
  Step();
  EXPECT_NEAR(lateCanvas->Scale(), 2.0f, 1e-4f) << "fitted in the next frame";
  EXPECT_NEAR(offCanvas->Scale(), 1.0f, 1e-4f) << "a canvas switched off is left alone";
  off->SetActive(true);
  Step();
  EXPECT_NEAR(offCanvas->Scale(), 2.0f, 1e-4f) << "and fitted once switched on";
  // A screen change reaches every canvas; one taken away is no longer touched.
  engine.Destroy(late);
  Step();
  ui.SetScreen({{1080, 1920}, {0, 0, 1080, 1920}});
  Step();
  EXPECT_NEAR(canvas->Scale(), 1.0f, 1e-4f);
  EXPECT_NEAR(offCanvas->Scale(), 1.0f, 1e-4f);
}

TEST_F(RectFixture, ScreenPointsTurnIntoLocalPoints) {
  ui.SetScreen({{2160, 3840}, {0, 0, 2160, 3840}});
  ui.RefreshCanvases();  // scale 2
  RectTransform* box = Make(canvas_object, "Box", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
  // The box covers screen pixels 200..600 x 200..400.
  const Vec2 local = engine::ui::ScreenPointToLocalPointInRectangle(*box, {400, 300});
  EXPECT_NEAR(local.x, 100, 1e-3f);
  EXPECT_NEAR(local.y, 50, 1e-3f);
  EXPECT_TRUE(engine::ui::IsScreenPointStrictlyInside(*box, {201, 201}));
  EXPECT_FALSE(engine::ui::IsScreenPointStrictlyInside(*box, {200, 300}));  // on the edge
  EXPECT_FALSE(engine::ui::IsScreenPointStrictlyInside(*box, {601, 300}));
}

TEST_F(RectFixture, MovesMadeOnTheObjectAreKept) {
  RectTransform* box = Make(canvas_object, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  // A tween moves the object itself; the next layout pass must not undo it.
  box->GetObject()->SetLocalPosition({30, 40, 0});
  Step();
  EXPECT_EQ(box->GetObject()->LocalPosition(), engine::Vec3(30, 40, 0));
  EXPECT_EQ(box->anchoredPosition, Vec2(30, 40));
}

// A rectangle of a kind of its own, and a component that sits before an object's rectangle.
struct InsetRect : RectTransform {};
struct Marker : engine::Component {
  BUNKER_COMPONENT(Marker)
};

TEST_F(RectFixture, RectanglesOfADerivedKindOrBehindOtherComponentsAreLaidOut) {
  RectTransform* panel = Make(canvas_object, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Behind another component.
  Object* behind = engine.CreateObject("Behind", panel->GetObject());
  behind->AddComponent<Marker>();
  auto* second = behind->AddComponent<RectTransform>();
  second->anchorMin = {0, 0};
  second->anchorMax = {1, 0};
  second->pivot = {0.5f, 0};
  second->sizeDelta = {0, 100};
  // Of a derived kind, behind another component too, with a plain child.
  Object* derived = engine.CreateObject("Derived", panel->GetObject());
  derived->AddComponent<Marker>();
  auto* inset = derived->AddComponent<InsetRect>();
  inset->anchorMin = {0, 0};
  inset->anchorMax = {1, 1};
  inset->sizeDelta = {-100, -100};
  RectTransform* leaf = Make(derived, "Leaf", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20});
  EXPECT_EQ(engine::ui::GetRectTransform(behind), second);
  EXPECT_EQ(engine::ui::GetRectTransform(derived), inset);
  EXPECT_EQ(leaf->ParentRectTransform(), inset);

  // A smaller screen: the canvas lays every one of them out again.
  ui.SetScreen({{540, 960}, {0, 0, 540, 960}});
  Step();
  ExpectRect(*second, 0, 0, 540, 50);
  ExpectRect(*inset, 25, 25, 515, 935);
  ExpectRect(*leaf, 505, 925, 515, 935);
}

TEST_F(RectFixture, EveryChangeBetweenTwoLayoutsShowsInTheNext) {
  // Canvases are laid out every frame; whatever changed since the last layout (a field written
  // straight, the parent's size, a move made on the object, the screen, a new parent) must show
  // after the next frame exactly as a tree laid out from scratch with the same fields shows it.
  RectTransform* panel = Make(canvas_object, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
  RectTransform* other = Make(canvas_object, "Other", {0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 0}, {-100, -100});
  RectTransform* box = Make(panel->GetObject(), "Box", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20});
  RectTransform* leaf = Make(box->GetObject(), "Leaf", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {5, 5});
  Step();
  struct Change {
    const char* what;
    void (*apply)(RectTransform& panel, RectTransform& other, RectTransform& box, engine::test::UiFixture& f);
  };
  const Change changes[] = {
      {"nothing", [](RectTransform&, RectTransform&, RectTransform&, engine::test::UiFixture&) {}},
      {"position written", [](RectTransform&, RectTransform&, RectTransform& b, engine::test::UiFixture&) { b.anchoredPosition.x += 5; }},
      {"size written", [](RectTransform&, RectTransform&, RectTransform& b, engine::test::UiFixture&) { b.sizeDelta = {30, 12}; }},
      {"pivot written", [](RectTransform&, RectTransform&, RectTransform& b, engine::test::UiFixture&) { b.pivot = {1, 0.25f}; }},
      {"anchors written", [](RectTransform&, RectTransform&, RectTransform& b, engine::test::UiFixture&) {
         b.anchorMin = {0.5f, 0.5f};
         b.anchorMax = {1, 0.75f};
       }},
      {"parent resized", [](RectTransform& p, RectTransform&, RectTransform&, engine::test::UiFixture&) { p.sizeDelta = {-300, -50}; }},
      {"moved on the object", [](RectTransform&, RectTransform&, RectTransform& b, engine::test::UiFixture&) {
         b.GetObject()->SetLocalPosition(b.GetObject()->LocalPosition() + engine::Vec3{7, -3, 0});
       }},
      {"depth changed", [](RectTransform&, RectTransform&, RectTransform& b, engine::test::UiFixture&) {
         b.GetObject()->SetLocalPosition(b.GetObject()->LocalPosition() + engine::Vec3{0, 0, 2});
       }},
      {"screen changed", [](RectTransform&, RectTransform&, RectTransform&, engine::test::UiFixture& f) {
         f.ui.SetScreen({{540, 960}, {0, 0, 540, 960}});
       }},
      {"new parent of the same size", [](RectTransform&, RectTransform& o, RectTransform& b, engine::test::UiFixture&) {
         b.GetObject()->SetParent(o.GetObject(), false);
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply(*panel, *other, *box, *this);
    Step();
    // The same fields from scratch, on a canvas of its own.
    Object* fresh_canvas = engine.CreateObject("Fresh");
    fresh_canvas->AddComponent<RectTransform>();
    fresh_canvas->AddComponent<engine::ui::Canvas>();
    const RectTransform* parent = box->ParentRectTransform();
    RectTransform* fresh_parent = Make(fresh_canvas, "P", parent->anchorMin, parent->anchorMax, parent->pivot,
                                       parent->anchoredPosition, parent->sizeDelta);
    RectTransform* fresh_box =
        Make(fresh_parent->GetObject(), "B", box->anchorMin, box->anchorMax, box->pivot, box->anchoredPosition, box->sizeDelta);
    RectTransform* fresh_leaf = Make(fresh_box->GetObject(), "L", leaf->anchorMin, leaf->anchorMax, leaf->pivot,
                                     leaf->anchoredPosition, leaf->sizeDelta);
    ui.RefreshCanvases();
    EXPECT_EQ(box->GetObject()->LocalPosition().XY(), fresh_box->GetObject()->LocalPosition().XY());
    EXPECT_EQ(leaf->GetObject()->LocalPosition(), fresh_leaf->GetObject()->LocalPosition());
    EXPECT_EQ(box->Size(), fresh_box->Size());
    EXPECT_EQ(leaf->WorldCenter().XY(), fresh_leaf->WorldCenter().XY());
    engine.Destroy(fresh_canvas);
    Step();
  }
  // The move made on the object was taken into its position, not undone.
  EXPECT_EQ(box->anchoredPosition, Vec2(22, 7));
}

struct LayoutFixture : RectFixture {
  RectTransform* panel = nullptr;
  std::vector<RectTransform*> kids;
  void MakePanel(Vec2 size, int children, Vec2 child_size = {100, 50}) {
    panel = Make(canvas_object, "Panel", {0, 0}, {0, 0}, {0, 0}, {0, 0}, size);
    for (int i = 0; i < children; ++i) {
      kids.push_back(Make(panel->GetObject(), ("Item" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {0.5f, 0.5f},
                          {0.5f, 0.5f}, {0, 0}, child_size));
    }
  }
  /// Lower-left corner of a child in the panel's space (the panel's pivot is its lower left).
  Vec2 Corner(int i) const {
    engine::Vec3 c[4];
    kids[static_cast<std::size_t>(i)]->GetWorldCorners(c);
    return c[0].XY();
  }
  Vec2 SizeOf(int i) const { return kids[static_cast<std::size_t>(i)]->Size(); }
};

TEST_F(LayoutFixture, VerticalGroupStacksFromTheTopWithPaddingAndSpacing) {
  MakePanel({300, 400}, 3);
  auto* group = panel->GetObject()->AddComponent<engine::ui::VerticalLayoutGroup>();
  group->padding = {10, 10, 20, 5};
  group->spacing = 8;
  group->childForceExpandHeight = false;
  group->childForceExpandWidth = false;
  engine::ui::ForceRebuildLayoutImmediate(panel);
  // Top at 400 - 20; each item 50 high, 8 apart; left padding 10.
  EXPECT_EQ(Corner(0), Vec2(10, 330));
  EXPECT_EQ(Corner(1), Vec2(10, 272));
  EXPECT_EQ(Corner(2), Vec2(10, 214));

  group->reverseArrangement = true;
  engine::ui::ForceRebuildLayoutImmediate(panel);
  EXPECT_EQ(Corner(2), Vec2(10, 330));
  EXPECT_EQ(Corner(0), Vec2(10, 214));

  // Control and expansion: children take the inner width and share the spare height.
  group->reverseArrangement = false;
  group->childControlWidth = group->childControlHeight = true;
  group->childForceExpandWidth = group->childForceExpandHeight = true;
  engine::ui::ForceRebuildLayoutImmediate(panel);
  const float each = (400.0f - 25.0f - 16.0f) / 3.0f;
  EXPECT_NEAR(SizeOf(0).x, 280, 1e-3f);
  EXPECT_NEAR(SizeOf(1).y, each, 1e-3f);
  EXPECT_NEAR(Corner(2).y, 5, 1e-3f);

  // An inactive child takes no place.
  kids[1]->GetObject()->SetActive(false);
  engine::ui::ForceRebuildLayoutImmediate(panel);
  EXPECT_NEAR(SizeOf(0).y, (400.0f - 25.0f - 8.0f) / 2.0f, 1e-3f);
}

TEST_F(LayoutFixture, HorizontalGroupAlignsAndFitterSizesToContent) {
  MakePanel({500, 100}, 3);
  auto* group = panel->GetObject()->AddComponent<engine::ui::HorizontalLayoutGroup>();
  group->padding = {5, 5, 0, 0};
  group->spacing = 10;
  group->childForceExpandWidth = false;
  group->childForceExpandHeight = false;
  group->childAlignment = engine::ui::TextAnchor::MiddleCenter;
  engine::ui::ForceRebuildLayoutImmediate(panel);
  // 3 x 100 + 2 x 10 = 320 of 490 inner: 85 spare on each side.
  EXPECT_EQ(Corner(0), Vec2(90, 25));
  EXPECT_EQ(Corner(1), Vec2(200, 25));
  EXPECT_EQ(Corner(2), Vec2(310, 25));

  auto* fitter = panel->GetObject()->AddComponent<engine::ui::ContentSizeFitter>();
  fitter->horizontalFit = engine::ui::FitMode::PreferredSize;
  engine::ui::ForceRebuildLayoutImmediate(panel);
  EXPECT_NEAR(panel->Size().x, 330, 1e-3f);
  EXPECT_EQ(Corner(0), Vec2(5, 25));

  // Groups lay out again after each frame: a new child finds its place by itself.
  kids.push_back(Make(panel->GetObject(), "Item3", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}));
  Step();
  engine::ui::ForceRebuildLayoutImmediate(panel);
  EXPECT_NEAR(panel->Size().x, 440, 1e-3f);
  EXPECT_EQ(Corner(3), Vec2(335, 25));
}

TEST_F(LayoutFixture, GridFillsRowsByCellSize) {
  MakePanel({330, 400}, 5);
  auto* grid = panel->GetObject()->AddComponent<engine::ui::GridLayoutGroup>();
  grid->cellSize = {100, 80};
  grid->spacing = {10, 20};
  grid->padding = {5, 5, 10, 0};
  engine::ui::ForceRebuildLayoutImmediate(panel);
  // Flexible: columns = floor((320 inner + 10 spacing) / 110 pitch) = 3, so 2 rows.
  int columns = 0, rows = 0;
  grid->GridShape(5, columns, rows);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(SizeOf(0), Vec2(100, 80));
  EXPECT_EQ(Corner(0), Vec2(5, 310));
  EXPECT_EQ(Corner(1), Vec2(115, 310));
  EXPECT_EQ(Corner(2), Vec2(225, 310));
  EXPECT_EQ(Corner(3), Vec2(5, 210));

  grid->constraint = engine::ui::GridConstraint::FixedColumnCount;
  grid->constraintCount = 2;
  grid->startCorner = engine::ui::GridCorner::UpperRight;
  engine::ui::ForceRebuildLayoutImmediate(panel);
  EXPECT_EQ(Corner(0), Vec2(115, 310));
  EXPECT_EQ(Corner(1), Vec2(5, 310));
  EXPECT_EQ(Corner(4), Vec2(115, 110));
  EXPECT_NEAR(grid->PreferredSize(1), 10 + 3 * 80 + 2 * 20, 1e-3f);
}

}  // namespace
