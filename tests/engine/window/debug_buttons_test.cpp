#include "engine/window/debug_buttons.h"

#include <gtest/gtest.h>

namespace {

using engine::window::DebugButtons;

TEST(DebugButtons, ClickByLabelAnswersOnceInTheNextFrame) {
  DebugButtons debug;
  debug.NewFrame();
  EXPECT_FALSE(debug.Button("Spawn"));
  EXPECT_FALSE(debug.Button("Win"));
  debug.Click("Win");
  debug.NewFrame();
  EXPECT_FALSE(debug.Button("Spawn"));
  EXPECT_TRUE(debug.Button("Win"));
  debug.NewFrame();
  EXPECT_FALSE(debug.Button("Win"));  // a click is taken once
}

TEST(DebugButtons, ClickNobodyAsksForIsDroppedAfterAFrame) {
  DebugButtons debug;
  debug.Click("Later");
  debug.NewFrame();  // the frame that had the chance
  debug.NewFrame();
  EXPECT_FALSE(debug.Button("Later"));
}

TEST(DebugButtons, ButtonsStackDownTheLeftEdge) {
  DebugButtons debug;
  debug.Button("A");
  debug.Button("A much longer label than the least width allows");
  const auto& items = debug.Current();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_FLOAT_EQ(items[0].x, DebugButtons::kMargin);
  EXPECT_FLOAT_EQ(items[0].y, DebugButtons::kMargin);
  EXPECT_FLOAT_EQ(items[1].y, DebugButtons::kMargin + DebugButtons::kHeight + DebugButtons::kGap);
  EXPECT_FLOAT_EQ(items[0].width, DebugButtons::kMinWidth);
  EXPECT_GT(items[1].width, DebugButtons::kMinWidth);
}

TEST(DebugButtons, MousePressAndReleaseOnTheSameButtonClicksIt) {
  DebugButtons debug;
  debug.Button("Spawn");
  debug.Button("Win");
  debug.NewFrame();  // now shown and hit-tested
  const auto& shown = debug.Shown();
  ASSERT_EQ(shown.size(), 2u);
  const float sx = shown[0].x + 5;
  const float sy = shown[0].y + 5;
  const float wy = shown[1].y + 5;

  // Outside every button: the UI gets the touch.
  EXPECT_FALSE(debug.PointerDown(400, 400));
  EXPECT_FALSE(debug.PointerUp(400, 400));

  // Down on one, up on another: taken, but no click.
  EXPECT_TRUE(debug.PointerDown(sx, sy));
  EXPECT_TRUE(debug.IsCapturing());
  EXPECT_TRUE(debug.PointerUp(sx, wy));
  EXPECT_FALSE(debug.Button("Spawn"));
  EXPECT_FALSE(debug.Button("Win"));
  debug.NewFrame();

  // Down and up on the same button: a click, and the button shows held while pressed.
  EXPECT_TRUE(debug.PointerDown(sx, sy));
  debug.Button("Spawn");
  EXPECT_TRUE(debug.Current().back().held);
  debug.NewFrame();
  EXPECT_TRUE(debug.PointerUp(sx, sy));
  EXPECT_FALSE(debug.IsCapturing());
  EXPECT_TRUE(debug.Button("Spawn"));
}

}  // namespace
