/*
 * Drives scroll lists, toggles, sliders and input fields with simulated touches, and checks both
 * the resulting state and the callbacks that report it. The fixtures build their objects in code
 * on a bare canvas, and the scroll fixture records its list's callbacks in members that the tests
 * read back. Pointer input is queued and handled in Step, so a test sends input, steps a frame and
 * then looks at the result. Screen y grows upwards, with (540, 960) as the centre of the 1080 x
 * 1920 screen.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::ui::RectTransform;

// The base constructor has already registered the UI components and set the screen size by the
// time this one runs, so the canvas can be refreshed right here.
struct ScreenFixture : engine::test::UiFixture {
  Object* canvas = nullptr;
  ScreenFixture() {
    canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<engine::ui::Canvas>();
    ui.RefreshCanvases();
  }
  // Both anchors are set to one point, so sizeDelta is the box's actual size and not a margin
  // around a stretched parent. With the default centre anchor and pivot, anchoredPosition is the
  // offset from the parent's centre to the box's centre.
  RectTransform* Box(Object* parent, const char* name, Vec2 size, Vec2 pivot = {0.5f, 0.5f}, Vec2 anchor = {0.5f, 0.5f}) {
    Object* o = engine.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    // The fields above are plain assignments, so Apply comes last, once they hold their final
    // values.
    rt->Apply();
    return rt;
  }
};

/// A vertical list: viewport 400 x 600 in the middle of the screen, content 400 x 2000 pinned
/// to the viewport's top.
struct ScrollFixture : ScreenFixture {
  engine::ui::ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<Vec2> changes;
  int begins = 0, ends = 0;
  ScrollFixture() {
    RectTransform* view = Box(canvas, "List", {400, 600});
    view->GetObject()->AddComponent<engine::ui::Image>();  // catches the touches
    view->GetObject()->AddComponent<engine::ui::Mask>();
    // With pivot and anchor both at the top centre, anchoredPosition.y is 0 when the list shows
    // its top and grows as it scrolls down. The end of the range is 2000 - 600 = 1400, the number
    // the tests below divide by.
    content = Box(view->GetObject(), "Content", {400, 2000}, {0.5f, 1.0f}, {0.5f, 1.0f});
    scroll = view->GetObject()->AddComponent<engine::ui::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->onValueChanged.AddListener([this](Vec2 v) { changes.push_back(v); });
    scroll->onBeginDrag.AddListener([this] { ++begins; });
    scroll->onEndDrag.AddListener([this] { ++ends; });
    Step();
  }
};

TEST_F(ScrollFixture, DragMovesContentAndReportsOncePerFrame) {
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);  // at the top
  // Drops whatever the fixture's own frame reported, so the counts below start from zero.
  changes.clear();
  const Vec2 start{540, 960};
  ui.PointerDown(start);
  Step();
  // A press alone is not a drag: the begin callback waits until the finger has moved.
  EXPECT_EQ(begins, 0);
  // Two moves in one frame: the finger goes up, the content follows it.
  ui.PointerMove(start + Vec2{0, 100});
  // Positions are absolute, so the later move replaces the earlier one: the content ends at 150,
  // not at 100 + 150.
  ui.PointerMove(start + Vec2{0, 150});
  Step();
  EXPECT_EQ(begins, 1);
  EXPECT_TRUE(scroll->IsDragging());
  EXPECT_NEAR(content->anchoredPosition.y, 150, 1e-3f);
  EXPECT_EQ(changes.size(), 1u);  // once for the frame, however many moves it had
  ui.PointerMove(start + Vec2{0, 300});
  Step();
  EXPECT_NEAR(content->anchoredPosition.y, 300, 1e-3f);
  EXPECT_EQ(changes.size(), 2u);
  // The normalized position runs from 1 at the top to 0 at the end: 300 of 1400 units scrolled
  // gives about 0.786.
  EXPECT_NEAR(changes.back().y, 1.0f - 300.0f / 1400.0f, 1e-4f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - 300.0f / 1400.0f, 1e-4f);
  Step();  // holding still: no change
  EXPECT_EQ(changes.size(), 2u);

  // Let go while moving: the drag left a speed and inertia carries the content on.
  ui.PointerMove(start + Vec2{0, 340});
  Step();
  ui.PointerUp(start + Vec2{0, 380});
  Step();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(scroll->IsDragging());
  EXPECT_GT(scroll->Velocity().y, 0.0f);
  const float released = content->anchoredPosition.y;
  // The release is itself 40 units beyond the last move. Being strictly past 380 shows that
  // inertia already adds to the finger's own movement in the frame of the release.
  EXPECT_GT(released, 380.0f);
  Step();
  EXPECT_GT(content->anchoredPosition.y, released);
  scroll->StopMovement();
  const float stopped = content->anchoredPosition.y;
  Step(3);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, stopped);
}

TEST_F(ScrollFixture, ElasticBoundsBringTheContentBack) {
  // Dragged past the top: rubber-banded, less than the finger moved.
  ui.Drag("Canvas/List", {0, -200}, 3);
  Step(3);
  // Read before the spring has finished, so the content must still lie between its resting place
  // at 0 and the full 200 units of the drag.
  const float stretched = content->anchoredPosition.y;
  EXPECT_LT(stretched, 0.0f);
  EXPECT_GT(stretched, -200.0f);
  // 120 frames are two seconds, enough for the spring to settle within half a unit of the top.
  for (int i = 0; i < 120; ++i) Step();
  EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 0.5f);

  // Clamped: never beyond the end.
  scroll->movementType = engine::ui::MovementType::Clamped;
  // Setting the position directly can overshoot the range; the next frame's update pulls it back
  // to 1400.
  content->SetAnchoredPosition({0, 5000});
  Step();
  EXPECT_NEAR(content->anchoredPosition.y, 1400.0f, 1e-3f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
  // The second argument picks the axis, 1 being vertical. Half of 1400 is 700, and it is checked
  // without a Step because the setter moves the content at once.
  scroll->SetNormalizedPosition(0.5f, 1);
  EXPECT_NEAR(content->anchoredPosition.y, 700.0f, 1e-3f);
}

TEST_F(ScrollFixture, DraggingAListByItsButtonDoesNotClickIt) {
  RectTransform* item = Box(content->GetObject(), "Item", {300, 100});
  item->GetObject()->AddComponent<engine::ui::Image>();
  auto* button = item->GetObject()->AddComponent<engine::ui::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // The content's centre lies 1000 below its top, so y = 800 puts the item's centre 200 below the
  // top, inside the 600 high view. Dragging it up by 100 leaves it visible for the click that
  // follows.
  item->SetAnchoredPosition({0, 800});  // near the top of the content, inside the view
  Step();
  ui.Drag("Canvas/List/Content/Item", {0, 100}, 4);
  Step(4);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(begins, 1);
  // Ends the inertia left by the drag, so the item holds still while it is tapped.
  scroll->StopMovement();
  ui.Click("Canvas/List/Content/Item");
  Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenFixture, ToggleSliderAndInputFieldReportChanges) {
  auto* tog_rt = Box(canvas, "Toggle", {80, 80});
  tog_rt->GetObject()->AddComponent<engine::ui::Image>();
  Object* check = engine.CreateObject("Check", tog_rt->GetObject());
  // Fields set before the hooks run, as a template does.
  engine.BeginActivationBatch();
  auto* toggle = tog_rt->GetObject()->AddComponent<engine::ui::Toggle>();
  toggle->graphic = check;
  // Ending the batch lets the toggle's hooks run with its graphic already assigned, so the check
  // mark can follow the initial off state.
  engine.EndActivationBatch();
  std::vector<bool> states;
  toggle->onValueChanged.AddListener([&](bool on) { states.push_back(on); });
  Step();
  EXPECT_FALSE(check->ActiveSelf());
  ui.Click("Canvas/Toggle");
  Step();
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(check->ActiveSelf());
  // The silent setter still updates the check mark; it only skips the listeners, which is why
  // states keeps the single entry from the click.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(check->ActiveSelf());
  toggle->SetIsOn(false);  // no change, no call
  EXPECT_EQ(states, std::vector<bool>{true});

  auto* bar = Box(canvas, "Slider", {200, 20}, {0.5f, 0.5f});
  bar->SetAnchoredPosition({0, -300});
  bar->GetObject()->AddComponent<engine::ui::Image>();
  auto* slider = bar->GetObject()->AddComponent<engine::ui::Slider>();
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  Step();
  // Tap three quarters along the bar: 7.5 rounds to 8.
  ui.Click(Vec2{540 - 100 + 150, 960 - 300});
  Step();
  // The bar's left edge is at x = 440 and the tap at 590, so 150 of 200 units on a scale up to 10
  // gives 7.5 before rounding.
  EXPECT_FLOAT_EQ(slider->value, 8.0f);
  // Values are clamped to maxValue on the silent path too, and values gains no entry.
  slider->SetValueWithoutNotify(20);
  EXPECT_FLOAT_EQ(slider->value, 10.0f);
  EXPECT_EQ(values, std::vector<float>{8.0f});

  auto* field_rt = Box(canvas, "Name", {300, 60});
  field_rt->SetAnchoredPosition({0, 300});
  field_rt->GetObject()->AddComponent<engine::ui::Image>();
  auto* label = engine.CreateObject("Text", field_rt->GetObject())->AddComponent<engine::ui::Text>();
  auto* field = field_rt->GetObject()->AddComponent<engine::ui::InputField>();
  field->characterLimit = 4;
  field->textComponent = label;
  std::vector<std::string> edits, ends;
  field->onValueChanged.AddListener([&](std::string t) { edits.push_back(t); });
  field->onEndEdit.AddListener([&](std::string t) { ends.push_back(t); });
  // The literal is split because a hex escape takes in every hex digit after it, and "abc" would
  // be read as part of the last one. The first two characters take three bytes each, so a limit
  // counted in bytes would cut the text far earlier.
  ASSERT_TRUE(ui.Type("Canvas/Name", "\xed\x95\x9c\xea\xb8\x80" "abc"));  // cut at 4 code points
  Step();
  EXPECT_EQ(field->text, "\xed\x95\x9c\xea\xb8\x80" "ab");
  EXPECT_EQ(label->text, field->text);
  EXPECT_EQ(ends, std::vector<std::string>{field->text});
  field->SetTextWithoutNotify("x");
  // Typing reported the whole text as one edit, and the silent setter added none.
  EXPECT_EQ(edits.size(), 1u);

  // Locked input reaches no control.
  ui.SetInteractable(false);
  ui.Type("Canvas/Name", "zz");
  ui.Click("Canvas/Toggle");
  Step();
  EXPECT_EQ(field->text, "x");
  EXPECT_FALSE(toggle->isOn);
}

}  // namespace
