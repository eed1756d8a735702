#pragma once
// Touch events and the interfaces of components that take them. The UI system sends an event
// to the first object, from the touched graphic upward, that has an active and enabled
// component taking it; every such component on that object gets it.
#include "engine/core/vec.h"

namespace engine {
class Object;
}

namespace engine::ui {

/// One touch as the handlers see it; positions in screen pixels (origin lower left).
struct PointerEventData {
  int pointerId = 0;            ///< finger number
  Vec2 position{};              ///< where the touch is now
  Vec2 pressPosition{};         ///< where it went down
  Vec2 delta{};                 ///< movement since the last event
  Object* pointerEnter = nullptr;  ///< the topmost graphic's object under the touch
  Object* pointerPress = nullptr;  ///< the object that took the press
  Object* pointerDrag = nullptr;   ///< the object that takes the drag
  bool dragging = false;           ///< a drag is under way
  bool eligibleForClick = false;   ///< lifting now would click
};

/// Takes touches going down.
class PointerDownHandler {
public:
  virtual ~PointerDownHandler() = default;
  /// A touch went down on the object.
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
/// Takes touches lifting after a press on the object.
class PointerUpHandler {
public:
  virtual ~PointerUpHandler() = default;
  /// The touch that pressed the object lifted.
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
/// Takes clicks: down and up on the same object without a drag in between.
class PointerClickHandler {
public:
  virtual ~PointerClickHandler() = default;
  /// The object was clicked.
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
/// Takes drags.
class DragHandler {
public:
  virtual ~DragHandler() = default;
  /// A touch went down where a drag may start (a scroll view stops its motion).
  virtual void OnInitializePotentialDrag(PointerEventData& data) { (void)data; }
  /// The touch moved past the drag threshold.
  virtual void OnBeginDrag(PointerEventData& data) { (void)data; }
  /// The touch moved while dragging.
  virtual void OnDrag(PointerEventData& data) = 0;
  /// The dragging touch lifted.
  virtual void OnEndDrag(PointerEventData& data) { (void)data; }
};

}  // namespace engine::ui
