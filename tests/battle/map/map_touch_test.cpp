// Touch on the map: a short press on a hero is a tap (its click runs), a drag of 10 pixels or more
// gives the bunker the marker as its manual target, and a second finger releases everything.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/render/camera_component.h"
#include "engine/ui/ui_system.h"
#include "map_fixture.h"

using map_test::MapFixture;
using map_test::StandInTemplates;
using map_test::TestUnit;

namespace {

// Feeds pointer events into a UI system tied to the map and reads back the map's touch state, the
// hero's click count and the last manual target. World points are turned into screen points by the
// main camera, so a press can be aimed at an object. Each test steps once after every pointer
// event before it checks a result.
struct TouchField : MapFixture {
  TouchField() : MapFixture(StandInTemplates({}, {}, {2})) {
    map->Ui = &ui;
    cam = engine::render::CameraComponent::FindMain(engine);
    cam->camera.SetScreenSize(1080, 1920);
    hero = dynamic_cast<TestUnit*>(map->Load_UnitObj(0, 2));
    // The count is kept beside the pointer because a null target alone can't tell "never called"
    // from "called with null".
    map->BunkerTargetCB = [this](BattleObjBase* t) {
      ++targetCalls;
      target = t;
    };
  }
  engine::Vec2 ScreenOf(engine::Vec3 world) {
    const engine::Vec3 s = cam->Get().WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  engine::ui::UiSystem ui{engine};
  engine::render::CameraComponent* cam = nullptr;
  TestUnit* hero = nullptr;
  BattleObjBase* target = nullptr;
  int targetCalls = 0;
};

}  // namespace

TEST(OMapTouch, ShortPressOnAHeroIsATap) {
  TouchField f;
  ASSERT_NE(f.hero, nullptr);
  const engine::Vec2 p = f.ScreenOf(f.hero->GetPosition());
  f.ui.PointerDown(p);
  f.Step();
  EXPECT_EQ(f.map->GetTouchState(), OMap::ETouchState::Press);
  // One pixel below the drag limit, so the state must stay Press and the release still counts as a
  // click.
  f.ui.PointerMove(p + engine::Vec2{9, 0});
  f.Step();
  EXPECT_EQ(f.map->GetTouchState(), OMap::ETouchState::Press) << "9 pixels is still a tap";
  f.ui.PointerUp(p + engine::Vec2{9, 0});
  f.Step();
  EXPECT_EQ(f.map->GetTouchState(), OMap::ETouchState::None);
  EXPECT_EQ(f.hero->clicks, 1);
  EXPECT_EQ(f.target, nullptr);
}

TEST(OMapTouch, DragTargetsTheMarkerAndReleaseClearsIt) {
  TouchField f;
  const engine::Vec2 p = f.ScreenOf({3, 8, 0});
  f.ui.PointerDown(p);
  f.Step();
  // Exactly 10 pixels: the limit itself already counts as a drag.
  f.ui.PointerMove(p + engine::Vec2{10, 0});
  f.Step();
  EXPECT_EQ(f.map->GetTouchState(), OMap::ETouchState::Move);
  ASSERT_NE(f.target, nullptr);
  EXPECT_EQ(f.target, f.map->TouchPosObj.Get());
  EXPECT_NEAR(f.target->GetPosition().x, 3.0f, 0.05f);
  f.ui.PointerMove(p + engine::Vec2{200, 0});
  f.Step();
  EXPECT_GT(f.target->GetPosition().x, 3.5f) << "the marker follows the finger";
  f.ui.PointerUp(p + engine::Vec2{200, 0});
  f.Step();
  EXPECT_EQ(f.target, nullptr) << "released: no manual target";
  EXPECT_EQ(f.hero->clicks, 0);
}

TEST(OMapTouch, SecondFingerReleasesThePress) {
  TouchField f;
  const engine::Vec2 p = f.ScreenOf(f.hero->GetPosition());
  f.ui.PointerDown(p, 0);
  f.Step();
  f.ui.PointerDown({100, 100}, 1);
  f.Step();
  EXPECT_EQ(f.map->GetTouchState(), OMap::ETouchState::None);
  EXPECT_EQ(f.target, nullptr);
  // With the null target above, this shows that the release was reported through the callback, not
  // merely that no target was ever set.
  EXPECT_GE(f.targetCalls, 1);
}
