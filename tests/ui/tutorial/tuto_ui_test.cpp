// The tutorial overlay: the frame takes its target's rectangle, follows the target every frame
// (a control in a scrolling list moves under it), and the four dark strips with the frame tile the
// whole overlay without gap or overlap wherever the frame stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/ui/game_fixture.h"
#include "ui/tutorial/tuto_ui.h"

using bunker_test::GameFixture;
using engine::ui::RectTransform;

namespace {

struct Box {
  float x0, y0, x1, y1;
  float Area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
};

Box WorldBox(const RectTransform& rt) {
  engine::Vec3 c[4];
  rt.GetWorldCorners(c);
  return {c[0].x, c[0].y, c[2].x, c[2].y};
}

float Overlap(const Box& a, const Box& b) {
  return Box{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)}.Area();
}

class TutoUITest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(game.ReachTapToStart());
    overlay = game.Ui().ShowTutoUI<TutoUI>(PopupName::TutoUI);
    ASSERT_NE(overlay, nullptr);
    game.StepFrames(2);
    engine::Object* main = game.engine.Find("UIMng/Main");
    ASSERT_NE(main, nullptr);
    engine::Object* o = game.engine.CreateObject("Target", main);
    target = o->AddComponent<RectTransform>();
    target->SetSizeDelta({240, 120});
    target->SetAnchoredPosition({-150, 300});
    target->Apply();
  }
  /// The frame and the strips cover the overlay exactly once.
  void ExpectTiled() {
    const Box whole = WorldBox(*overlay->GetObject()->GetComponent<RectTransform>());
    std::array<Box, 5> parts{WorldBox(*overlay->Focus->GetObject()->GetComponent<RectTransform>())};
    for (int i = 0; i < 4; ++i) parts[i + 1] = WorldBox(*overlay->OutImg[i]);
    float sum = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      sum += parts[i].Area();
      EXPECT_NEAR(Overlap(parts[i], whole), parts[i].Area(), 1.0f) << "part " << i << " stays inside";
      for (std::size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_NEAR(Overlap(parts[i], parts[j]), 0.0f, 1.0f) << "parts " << i << " and " << j;
    }
    EXPECT_NEAR(sum, whole.Area(), 4.0f) << "no gap";
  }
  void ExpectFramed(const Box& want) {
    const Box frame = WorldBox(*overlay->Focus->GetObject()->GetComponent<RectTransform>());
    EXPECT_NEAR(frame.x0, want.x0, 0.5f);
    EXPECT_NEAR(frame.y0, want.y0, 0.5f);
    EXPECT_NEAR(frame.x1, want.x1, 0.5f);
    EXPECT_NEAR(frame.y1, want.y1, 0.5f);
  }

  GameFixture game;
  TutoUI* overlay = nullptr;
  RectTransform* target = nullptr;
};

TEST_F(TutoUITest, TheFrameFollowsItsTargetAndTheStripsTileTheRest) {
  EXPECT_FALSE(overlay->Active->ActiveSelf()) << "the darkening waits for a target";
  overlay->SetFocus(target);
  EXPECT_TRUE(overlay->Active->ActiveSelf());
  EXPECT_TRUE(overlay->Touch->ActiveSelf());
  EXPECT_NEAR(overlay->FXGroup->alpha, 0.7f, 1e-6f);
  ExpectFramed(WorldBox(*target));
  ExpectTiled();

  // The target moves as a scrolling list would: the frame is on it again after the frame's step.
  for (const engine::Vec2 at : {engine::Vec2{-150, 180}, engine::Vec2{260, -420}, engine::Vec2{0, 0}}) {
    target->SetAnchoredPosition(at);
    target->Apply();
    game.StepFrames(1);
    ExpectFramed(WorldBox(*target));
    ExpectTiled();
  }
}

TEST_F(TutoUITest, ATargetWithAnotherPivotIsFramedOnItsRectangle) {
  target->SetPivot({0.0f, 0.0f});
  target->Apply();
  overlay->SetFocus(target);
  game.StepFrames(1);
  ExpectFramed(WorldBox(*target));
  ExpectTiled();
  // Framing a point forgets the target: the frame stays where it was put.
  const engine::Vec3 centre = overlay->GetObject()->GetComponent<RectTransform>()->WorldCenter();
  overlay->SetFocus(TutoUI::FocusMode::None, TutoUI::FocusBGMode::Circle, centre, 100, 100, false);
  EXPECT_FALSE(overlay->Target.IsValid());
  EXPECT_FALSE(overlay->Touch->ActiveSelf());
  target->SetAnchoredPosition({300, 300});
  target->Apply();
  game.StepFrames(1);
  ExpectTiled();
  overlay->SetFocus(TutoUI::FocusMode::None, TutoUI::FocusBGMode::None, centre, 100, 100, false);
  EXPECT_FALSE(overlay->Active->ActiveSelf());
}

TEST_F(TutoUITest, ATargetThatGoesLeavesTheFrameWhereItStood) {
  overlay->SetFocus(target);
  game.StepFrames(1);
  const Box before = WorldBox(*overlay->Focus->GetObject()->GetComponent<RectTransform>());
  game.engine.Destroy(target->GetObject());
  game.StepFrames(3);
  EXPECT_FALSE(overlay->Target.IsValid());
  ExpectFramed(before);
  ExpectTiled();
}

}  // namespace
