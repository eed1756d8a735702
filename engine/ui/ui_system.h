#pragma once
// The UI event system: the screen and its safe area, touches dispatched to UI controls by
// position (top-most graphic first) or by path, the device back key, and the switches that turn
// touch input off. It runs in the input stage of every Engine::Step.
//
//   ui.Click("Lobby/Bottom/BtnBattle");   // queued
//   engine.Step(1.0f / 60.0f);             // dispatched in the input stage
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_asset.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

class Button;
class Graphic;

/// Phase of a touch in a frame, for game code that reads touches itself (the battle drag).
enum class TouchPhase : std::int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

/// One touch as seen in this frame.
struct Touch {
  int id = 0;                          ///< finger number
  Vec2 position{};                     ///< screen pixels
  Vec2 delta{};                        ///< movement in this frame
  TouchPhase phase = TouchPhase::Began;  ///< what happened
};

/// The UI's input and screen. One per engine; it adds itself to the engine's input stage.
class UiSystem {
public:
  /// Movement in pixels before a press becomes a drag.
  static constexpr float kDragThreshold = 10.0f;

  /// Adds the UI input stage to `engine`.
  explicit UiSystem(Engine& engine);
  /// Removes the input stage.
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // --- screen ---------------------------------------------------------------------------------
  /// Sets the screen size and safe area; canvases follow in the next input stage (or now with
  /// RefreshCanvases).
  void SetScreen(ScreenInfo screen);
  /// The screen.
  const ScreenInfo& Screen() const { return screen_; }
  /// Fits every root canvas to the screen now.
  void RefreshCanvases();

  // --- input switches ---------------------------------------------------------------------------
  /// The global touch switch: off, no touch reaches any control (popups opening and closing).
  void SetInteractable(bool on) { interactable_ = on; }
  /// The global touch switch.
  bool IsInteractable() const { return interactable_; }
  /// Blocks touch input until the matching PopInputBlock (counts nest).
  void PushInputBlock() { ++blocks_; }
  /// Ends one block; extra pops are ignored.
  void PopInputBlock() {
    if (blocks_ > 0) --blocks_;
  }
  /// Number of blocks held.
  int InputBlockCount() const { return blocks_; }
  /// Whether touches reach controls now.
  bool IsInputEnabled() const { return interactable_ && blocks_ == 0; }

  // --- touches (queued, dispatched in the next input stage) ----------------------------------------
  /// A touch goes down.
  void PointerDown(Vec2 screen, int id = 0);
  /// A touch moves.
  void PointerMove(Vec2 screen, int id = 0);
  /// A touch lifts.
  void PointerUp(Vec2 screen, int id = 0);
  /// A tap: down and up in one frame.
  void Click(Vec2 screen, int id = 0);
  /// A tap at the centre of the object at `path` ("Lobby/Bottom/BtnBattle"). False (logged)
  /// when no active object with a rectangle is there. Whatever is on top at that point gets it,
  /// so an overlay that catches touches takes the tap.
  bool Click(std::string_view path);
  /// A drag from `from` to `to` spread over `frames` frames (down in the first, up in the last).
  void Drag(Vec2 from, Vec2 to, int frames = 6, int id = 0);
  /// A drag from the centre of the object at `path` by `delta` pixels.
  bool Drag(std::string_view path, Vec2 delta, int frames = 6);
  /// Types `text` into the input field at `path` and ends editing (in the next input stage,
  /// subject to the input switches).
  bool Type(std::string_view path, std::string text);
  /// The device back key (Escape) is pressed; IsBackPressed is true during the next frame.
  void PressBack() { pendingBack_ = true; }
  /// Whether the back key went down in this frame.
  bool IsBackPressed() const { return backThisFrame_; }

  // --- queries ------------------------------------------------------------------------------------
  /// The object of the top-most graphic that catches touches at a screen point, or nullptr.
  Object* RaycastTop(Vec2 screen) const;
  /// Every such object at the point, top-most first.
  std::vector<Object*> RaycastAll(Vec2 screen) const;
  /// Whether a touch at the point would land on the UI.
  bool IsPointerOverUI(Vec2 screen) const { return RaycastTop(screen) != nullptr; }
  /// Whether the given touch is over the UI now.
  bool IsPointerOverUI(int id) const;
  /// The touches of this frame.
  const std::vector<Touch>& Touches() const { return touches_; }
  /// The object that took the last click, or nullptr.
  Object* LastClicked() const { return lastClicked_.Get(); }
  /// Screen point of the centre of an object's rectangle; false when it has none.
  bool ScreenCenter(std::string_view path, Vec2& out) const;

  // --- fonts --------------------------------------------------------------------------------------
  /// The fonts texts name (Text::font), with their fallback lists.
  FontLibrary& Fonts() { return fonts_; }
  const FontLibrary& Fonts() const { return fonts_; }

  /// Called for every button click that reaches an interactable button (the click sound).
  void SetClickCallback(std::function<void(Button&)> callback) { clickCallback_ = std::move(callback); }

  /// The input stage: fits canvases, reads the back key and dispatches this frame's touches.
  void Dispatch();

private:
  enum class Kind { Down, Move, Up, Type };
  struct RawEvent {
    Kind kind;
    int id;
    Vec2 position;
    std::string path;
    std::string text;
  };
  struct PointerState {
    bool down = false;
    bool blocked = false;
    PointerEventData data;
    Ref<Object> press;
    Ref<Object> drag;
  };
  std::vector<RawEvent>& FrameBatch(std::size_t frame);
  void HandleDown(const RawEvent& e);
  void HandleMove(const RawEvent& e);
  void HandleUp(const RawEvent& e);
  void HandleType(const RawEvent& e);
  void CollectGraphics(std::vector<Graphic*>& out) const;

  Engine& engine_;
  // Every canvas (nested and inactive ones too) as last searched, with what the search saw.
  std::vector<Ref<Canvas>> canvases_;
  std::uint64_t canvasesAt_ = 0;
  std::vector<Scene*> canvasScenes_;
  bool canvasesFound_ = false;
  HookId hook_ = 0;
  ScreenInfo screen_;
  bool interactable_ = true;
  int blocks_ = 0;
  bool pendingBack_ = false;
  bool backThisFrame_ = false;
  std::deque<std::vector<RawEvent>> frames_;
  std::map<int, PointerState> pointers_;
  std::vector<Touch> touches_;
  Ref<Object> lastClicked_;
  std::function<void(Button&)> clickCallback_;
  FontLibrary fonts_;
};

}  // namespace engine::ui
