// Frame pacing, screen sleep and quality settings, and the rectangle and mesh helpers.
#include "user/util/utile_class_display.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace {

// Two different pairs in a row show that each call replaces both values: the sync count kept in
// the object and the frame rate handed to the engine's time.
TEST(DisplaySettings, StartUpPacingAndQualityAreKeptAndApplied) {
  engine::Engine engine;
  Utile_Class_Display display;
  display.SetMaxFrame(engine.GetTime(), 0, 60);  // start-up: vertical sync off, 60 a second
  EXPECT_EQ(display.VSyncCount(), 0);
  EXPECT_EQ(engine.GetTime().TargetFrameRate(), 60);
  display.SetMaxFrame(engine.GetTime(), 1, 30);
  EXPECT_EQ(display.VSyncCount(), 1);
  EXPECT_EQ(engine.GetTime().TargetFrameRate(), 30);

  // True selects the never-sleep state and false leaves it, so the argument means "keep the screen
  // on".
  display.Set_AutoScreenSleep(true);
  EXPECT_TRUE(display.IsNeverSleep());
  display.Set_AutoScreenSleep(false);  // back to the system's setting
  EXPECT_FALSE(display.IsNeverSleep());

  // A level is switched to only when it differs from the current one.
  EXPECT_TRUE(display.SetQualityLevel(static_cast<int>(Utile_Class_Display::QualityName::Low)));
  // Low is level 0, so this asks again for the level just set. False reports that no switch took
  // place.
  EXPECT_FALSE(display.SetQualityLevel(0));
  EXPECT_EQ(display.QualityLevel(), 0);
  // Lower-case text finds Medium, so the parser ignores letter case.
  EXPECT_EQ(EnumParse<Utile_Class_QualityName>("medium"), Utile_Class_QualityName::Medium);
}

// A 100 by 40 rectangle centred on (200, 100) spans x 150 to 250 and y 80 to 120. A point exactly
// on an edge counts as outside.
TEST(DisplaySettings, SelectionIsStrictlyInsideTheRectangle) {
  engine::Engine engine;
  engine::Object* object = engine.CreateObject("Button");
  auto* rect = object->AddComponent<engine::ui::RectTransform>();
  rect->sizeDelta = {100.0f, 40.0f};
  rect->anchoredPosition = {200.0f, 100.0f};
  rect->Apply();
  struct Case {
    float x, y;
    bool inside;
  };
  // (249, 119) and (151, 81) lie one unit inside opposite corners. The next four points are the
  // middles of the four edges, where a comparison that let the limit in would answer true.
  const Case cases[] = {{200, 100, true}, {249, 119, true}, {151, 81, true},
                        {250, 100, false}, {150, 100, false}, {200, 120, false}, {200, 80, false}, {0, 0, false}};
  for (const Case& c : cases) EXPECT_EQ(Utile_Class_Display::IsSelectObj(rect, c.x, c.y), c.inside) << c.x << "," << c.y;
  EXPECT_FALSE(Utile_Class_Display::IsSelectObj(nullptr, 200, 100));
}

TEST(DisplaySettings, MoveFromCanvasSumsPositionsBelowTheCanvas) {
  engine::Engine engine;
  engine::Object* root = engine.CreateObject("Root");
  // The large offsets of root and canvas would stand out in the result if the walk took in the
  // canvas or anything above it.
  root->SetLocalPosition({1000.0f, 1000.0f, 0.0f});
  engine::Object* canvas = engine.CreateObject("Canvas", root);
  canvas->AddComponent<engine::ui::Canvas>();
  canvas->SetLocalPosition({500.0f, 500.0f, 0.0f});
  engine::Object* panel = engine.CreateObject("Panel", canvas);
  panel->SetLocalPosition({10.0f, 20.0f, 5.0f});
  engine::Object* item = engine.CreateObject("Item", panel);
  item->SetLocalPosition({1.0f, -2.0f, 7.0f});

  // The walk adds item and panel and stops at the canvas: x is 1 + 10 = 11, y is -2 + 20 = 18. The
  // z values are dropped.
  const engine::Vec2 move = Utile_Class_Display::GetMoveFromCanvas(item);
  EXPECT_FLOAT_EQ(move.x, 11.0f);
  EXPECT_FLOAT_EQ(move.y, 18.0f);
  const engine::Vec2 atCanvas = Utile_Class_Display::GetMoveFromCanvas(canvas);
  EXPECT_EQ(atCanvas.x, 0.0f);
  EXPECT_EQ(atCanvas.y, 0.0f);
  // Nothing at or above root is a canvas, so the walk ends at the top of the tree and root's own
  // position counts.
  const engine::Vec2 noCanvas = Utile_Class_Display::GetMoveFromCanvas(root);  // the whole chain
  EXPECT_FLOAT_EQ(noCanvas.x, 1000.0f);
  EXPECT_EQ(Utile_Class_Display::GetMoveFromCanvas(nullptr).x, 0.0f);
}

// Has no behaviour of its own. It gives SetInstance a type to look for, and its type name becomes
// the name of the object made.
struct Manager : engine::Component {
  BUNKER_COMPONENT(Manager)
};

TEST(DisplaySettings, SetInstanceFindsTheOneInstanceOrMakesIt) {
  engine::Engine engine;
  Manager* made = Utile_Class_Display::SetInstance<Manager>(engine);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetObject()->Name(), "Manager");
  made->GetObject()->SetActive(false);  // an inactive instance still counts
  EXPECT_EQ(Utile_Class_Display::SetInstance<Manager>(engine), made);
  // True takes inactive objects into the search, which is needed as the one Manager is inactive by
  // now. A size of 1 shows that the second call made no other.
  EXPECT_EQ(engine.FindObjectsOfType<Manager>(true).size(), 1u);
}

TEST(DisplaySettings, LayoutResetLaysOutADisabledGroupAndKeepsItDisabled) {
  engine::Engine engine;
  engine::Object* panel = engine.CreateObject("Panel");
  auto* panelRect = panel->AddComponent<engine::ui::RectTransform>();
  panelRect->sizeDelta = {200.0f, 400.0f};
  auto* group = panel->AddComponent<engine::ui::VerticalLayoutGroup>();
  group->spacing = 8;
  // With height expansion off, spare panel height is not shared out between the items, so the
  // distance checked below is the spacing alone.
  group->childForceExpandHeight = false;
  auto* fitter = panel->AddComponent<engine::ui::ContentSizeFitter>();
  std::vector<engine::ui::RectTransform*> items;
  for (const char* name : {"A", "B"}) {
    auto* item = engine.CreateObject(name, panel)->AddComponent<engine::ui::RectTransform>();
    item->sizeDelta = {50.0f, 50.0f};
    items.push_back(item);
  }
  // The group starts off and the fitter on, so the checks after the reset can tell whether each
  // one kept its own state.
  group->SetEnabled(false);
  fitter->SetEnabled(true);
  // Taken before the reset, so a changed y shows that the call itself moved the item.
  engine::Vec3 before[4];
  items[1]->GetWorldCorners(before);
  Utile_Class_Display::SetLayoutGroupReset(panelRect);
  engine::Vec3 first[4];
  engine::Vec3 second[4];
  items[0]->GetWorldCorners(first);
  items[1]->GetWorldCorners(second);
  // Index 0 gives A's lower edge and index 1 gives B's upper edge, so the difference is the gap
  // between the two.
  EXPECT_FLOAT_EQ(first[0].y - second[1].y, 8.0f);  // stacked, 8 apart
  EXPECT_NE(before[0].y, second[0].y);
  EXPECT_FALSE(group->Enabled());
  EXPECT_TRUE(fitter->Enabled());
  Utile_Class_Display::SetLayoutGroupReset(items[0]);  // no group: nothing happens
  Utile_Class_Display::SetLayoutGroupReset(nullptr);
}

TEST(DisplaySettings, MeshColoursAreSetAndAlphasScaled) {
  engine::render::Mesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Three different alphas show that the factor multiplies and does not overwrite: with 0.5 they
  // become 0.5, 0.25 and 0.
  mesh.colors = {{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 0}};
  Utile_Class_Display::MeshAlphaChange(&mesh, 0.5f);
  EXPECT_FLOAT_EQ(mesh.colors[0].a, 0.5f);
  EXPECT_FLOAT_EQ(mesh.colors[1].a, 0.25f);
  EXPECT_FLOAT_EQ(mesh.colors[2].a, 0.0f);
  EXPECT_FLOAT_EQ(mesh.colors[1].g, 1.0f);  // colours untouched
  // Unlike the alpha change, this overwrites all four channels, so the alphas 0.5, 0.25 and 0 all
  // become 1.
  Utile_Class_Display::MeshColor(&mesh, {0.2f, 0.3f, 0.4f, 1.0f});
  for (const auto& color : mesh.colors) EXPECT_EQ(color, (engine::render::Color{0.2f, 0.3f, 0.4f, 1.0f}));
  // Only entries that exist are changed. The call must not fill the colour list by itself.
  engine::render::Mesh bare;  // no vertex colours: nothing to walk
  Utile_Class_Display::MeshColor(&bare, {});
  EXPECT_TRUE(bare.colors.empty());
  Utile_Class_Display::MeshAlphaChange(nullptr, 0.5f);
}

}  // namespace
