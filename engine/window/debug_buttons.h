#pragma once
// Immediate-mode debug buttons for the test battle bench: game code asks Button("Spawn wave")
// every frame and gets true in the frame after the button was clicked. The list needs no SDL and
// works headless (tests and scripted runs click by label); the window front end draws the
// buttons of the frame over everything and feeds them the mouse.
//
//   if (debug.Button("Next wave")) SpawnNextWave();   // inside an Update
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::window {

/// The debug buttons of one frame and the clicks waiting for them.
class DebugButtons {
public:
  /// How a button looks: its background (RGBA) and its label's size and weight.
  struct Style {
    std::array<std::uint8_t, 4> background{45, 50, 65, 225};
    int fontSize = 15;
    bool bold = false;
  };
  /// A button as laid out: output pixels, origin at the top left.
  struct Item {
    std::string label;  ///< text shown, also the button's identity
    float x = 0;        ///< left edge
    float y = 0;        ///< top edge
    float width = 0;    ///< width
    float height = 0;   ///< height
    bool held = false;  ///< the mouse is down on it
    Style style;        ///< its look
    /// Whether an output point lies on the button.
    [[nodiscard]] bool Contains(float px, float py) const {
      return px >= x && px < x + width && py >= y && py < y + height;
    }
  };

  /// Margin from the window's top-left corner, in pixels.
  static constexpr float kMargin = 8.0f;
  /// Height of one button.
  static constexpr float kHeight = 34.0f;
  /// Gap between buttons.
  static constexpr float kGap = 6.0f;
  /// Least width of a button.
  static constexpr float kMinWidth = 150.0f;

  /// Starts a frame, before the engine's step (the front end calls it in PumpEvents; a headless
  /// loop calls it itself): the buttons asked for in the last frame become the ones shown and hit
  /// by the mouse; clicks that waited a whole frame without a taker are dropped.
  void NewFrame() {
    shown_ = std::move(current_);
    current_.clear();
    std::erase_if(clicks_, [](const Pending& p) { return p.waited; });
    for (Pending& p : clicks_) p.waited = true;
  }

  /// Declares a button for this frame, stacked below the ones declared before it; true once when
  /// it was clicked since the last frame.
  bool Button(std::string_view label) {
    Item item;
    item.label = std::string(label);
    item.x = kMargin;
    item.y = kMargin + static_cast<float>(current_.size()) * (kHeight + kGap);
    item.width = std::max(kMinWidth, 9.0f * static_cast<float>(label.size()) + 24.0f);
    item.height = kHeight;
    return Declare(std::move(item));
  }
  /// Declares a button for this frame at a rectangle of its own (output pixels, origin at the top
  /// left) with its own look; true once when it was clicked since the last frame.
  bool Button(std::string_view label, float x, float y, float width, float height, const Style& style) {
    Item item;
    item.label = std::string(label);
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
    item.style = style;
    return Declare(std::move(item));
  }

  /// Queues a click on the button of this label; the next Button call with it answers true
  /// (tests, scripted runs, the mouse).
  void Click(std::string_view label) { clicks_.push_back({std::string(label), false}); }

  /// The buttons declared in this frame so far (what the front end draws after the frame).
  [[nodiscard]] const std::vector<Item>& Current() const { return current_; }
  /// The buttons shown at the start of this frame (what the mouse hits).
  [[nodiscard]] const std::vector<Item>& Shown() const { return shown_; }

  /// The shown button under an output point, or nullptr.
  [[nodiscard]] const Item* HitTest(float px, float py) const {
    for (const Item& item : shown_) {
      if (item.Contains(px, py)) return &item;
    }
    return nullptr;
  }
  /// The mouse goes down; true when it landed on a button (the UI must not see it then).
  bool PointerDown(float px, float py) {
    const Item* item = HitTest(px, py);
    pressLabel_ = item != nullptr ? item->label : std::string();
    return item != nullptr;
  }
  /// The mouse lifts; true when a press on a button ends (the UI must not see it then). Lifting
  /// over the pressed button clicks it.
  bool PointerUp(float px, float py) {
    if (pressLabel_.empty()) return false;
    const Item* item = HitTest(px, py);
    if (item != nullptr && item->label == pressLabel_) Click(pressLabel_);
    pressLabel_.clear();
    return true;
  }
  /// Whether a press on a button is under way (mouse moves then belong to it).
  [[nodiscard]] bool IsCapturing() const { return !pressLabel_.empty(); }

private:
  bool Declare(Item item) {
    item.held = !pressLabel_.empty() && pressLabel_ == item.label;
    const std::string label = item.label;
    current_.push_back(std::move(item));
    const auto it = std::find_if(clicks_.begin(), clicks_.end(), [&label](const Pending& p) { return p.label == label; });
    if (it == clicks_.end()) return false;
    clicks_.erase(it);
    return true;
  }

  std::vector<Item> current_;
  std::vector<Item> shown_;
  struct Pending {
    std::string label;
    bool waited = false;  // a NewFrame passed since it was queued
  };
  std::vector<Pending> clicks_;
  std::string pressLabel_;
};

}  // namespace engine::window
