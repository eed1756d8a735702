/*
 * Turns drags, leftover speed and edge rules into the content's anchored position, measured in the
 * viewport's own space. OnBeginDrag records a start and OnDrag places the content from it;
 * LateUpdate then samples the drag's speed or, with no drag, glides the content or springs it
 * back. CalculateOffset is the shared edge test, fed by ContentBounds. LateUpdate last compares
 * position and bounds with the stored ones to decide on onValueChanged.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// One step of a damped spring, with exp approximating e^-x. velocity is read and written back, so
// the caller must keep it between frames.
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float dt) {
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * dt;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float original_to = target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = (current - change) + (change + temp) * exp;
  // True when the step passed the target from either side or started on it; the value then stops
  // there with no speed instead of swinging past.
  if ((original_to - current > 0.0f) == (output > original_to)) {
    output = original_to;
    velocity = dt > 0 ? (output - original_to) / dt : 0.0f;
  }
  return output;
}

// Shown part of an overshoot, which grows ever more slowly and stays below view_size. With over
// 100 and view_size 200, 1 - 1/1.275 is about 0.216, giving about 43.
float RubberDelta(float over, float view_size) {
  if (view_size <= 0) return 0;
  return (1.0f - 1.0f / (std::fabs(over) * 0.55f / view_size + 1.0f)) * view_size * (over < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const { return viewport != nullptr ? viewport : GetComponent<RectTransform>(); }

Rect ScrollRect::ViewBounds() const {
  const RectTransform* view = ViewRect();
  return view != nullptr ? view->GetRect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
  const RectTransform* view = ViewRect();
  if (content == nullptr || view == nullptr) return {};
  Vec3 corners[4];
  content->GetWorldCorners(corners);
  Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec2 hi{-lo.x, -lo.y};
  for (const Vec3& c : corners) {
    const Vec2 p = view->WorldToLocal(c.XY());
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Content smaller than the view is treated as view-sized around its pivot.
  const Rect vb = ViewBounds();
  // Unpadded short content would show a gap at both ends. View height 200 and content height 120
  // leave 80; pivot y 1 puts all of it below, so the content rests at the top.
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = At(vb.Size(), axis) - (At(hi, axis) - At(lo, axis));
    if (excess > 0) {
      const float pivot = At(content->pivot, axis);
      At(lo, axis) -= excess * pivot;
      At(hi, axis) += excess * (1.0f - pivot);
    }
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// delta is a move not yet made, so a position can be tested before it is set. ContentBounds pads
// short content to the view's size, so a gap is expected at one end at most.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset{0, 0};
  if (movementType == MovementType::Unrestricted || content == nullptr) return offset;
  const Rect cb = ContentBounds();
  const Rect vb = ViewBounds();
  const Vec2 lo{cb.XMin() + delta.x, cb.YMin() + delta.y};
  const Vec2 hi{cb.XMax() + delta.x, cb.YMax() + delta.y};
  if (horizontal) {
    if (lo.x > vb.XMin()) offset.x = vb.XMin() - lo.x;
    else if (hi.x < vb.XMax()) offset.x = vb.XMax() - hi.x;
  }
  if (vertical) {
    if (hi.y < vb.YMax()) offset.y = vb.YMax() - hi.y;
    else if (lo.y > vb.YMin()) offset.y = vb.YMin() - lo.y;
  }
  return offset;
}

// Not clamped, so an overshoot reads below 0 or above 1. With content 500, view 200 and 150 hidden
// on the low side, the result is 150 / 300 = 0.5.
Vec2 ScrollRect::NormalizedPosition() const {
  const Rect cb = ContentBounds();
  const Rect vb = ViewBounds();
  Vec2 out;
  for (int axis = 0; axis < 2; ++axis) {
    const float cmin = axis == 0 ? cb.XMin() : cb.YMin();
    const float vmin = axis == 0 ? vb.XMin() : vb.YMin();
    const float hidden = At(cb.Size(), axis) - At(vb.Size(), axis);
    if (hidden <= 0.0f) At(out, axis) = vmin > cmin ? 1.0f : 0.0f;
    else At(out, axis) = (vmin - cmin) / hidden;
  }
  return out;
}

// Inverse of NormalizedPosition: 0.5 with 300 hidden puts the content's low edge 150 below the
// view's. The horizontal and vertical switches are not consulted.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
  if (content == nullptr) return;
  const Rect cb = ContentBounds();
  const Rect vb = ViewBounds();
  const float hidden = At(cb.Size(), axis) - At(vb.Size(), axis);
  const float vmin = axis == 0 ? vb.XMin() : vb.YMin();
  const float cmin = axis == 0 ? cb.XMin() : cb.YMin();
  const float target_min = vmin - value * hidden;
  Vec2 pos = content->anchoredPosition;
  const float move = target_min - cmin;
  if (std::fabs(move) > 0.0001f) {
    At(pos, axis) += move;
    content->SetAnchoredPosition(pos);
  }
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  SetNormalizedPosition(position.x, 0);
  SetNormalizedPosition(position.y, 1);
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  if (content == nullptr) return;
  if (!horizontal) position.x = content->anchoredPosition.x;
  if (!vertical) position.y = content->anchoredPosition.y;
  if (position != content->anchoredPosition) content->SetAnchoredPosition(position);
}

Vec2 ScrollRect::PointerInView(Vec2 screen) const {
  const RectTransform* view = ViewRect();
  return view != nullptr ? view->WorldToLocal(screen) : screen;
}

// Ends a glide, but an Elastic return can go on until a drag begins, because LateUpdate also acts
// on a non-zero offset.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { StopMovement(); }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (!IsActiveAndEnabled() || content == nullptr) return;
  dragging_ = true;
  // From where the finger went down, so the content follows it without losing the threshold.
  pointerStart_ = PointerInView(data.pressPosition);
  contentStart_ = content->anchoredPosition;
  onBeginDrag.Invoke();
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || !IsActiveAndEnabled() || content == nullptr) return;
  const Vec2 pointer = PointerInView(data.position);
  // Worked out from the drag's start, not the last event, so the rubber pull does not build up
  // from event to event.
  Vec2 position = contentStart_ + (pointer - pointerStart_);
  const Vec2 offset = CalculateOffset(position - content->anchoredPosition);
  position += offset;
  if (movementType == MovementType::Elastic) {
    const Rect vb = ViewBounds();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, vb.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, vb.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  if (!dragging_) return;
  dragging_ = false;
  onEndDrag.Invoke();
}

void ScrollRect::LateUpdate() {
  if (content == nullptr) return;
  const float dt = GetTime().UnscaledDeltaTime();
  const Vec2 offset = CalculateOffset({0, 0});
  if (!dragging_ && dt > 0 && (offset != Vec2{0, 0} || velocity_ != Vec2{0, 0})) {
    Vec2 position = content->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        float speed = At(velocity_, axis);
        At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, elasticity, dt);
        if (std::fabs(speed) < 1.0f) speed = 0.0f;
        At(velocity_, axis) = speed;
      } else if (inertia) {
        // Raising to dt makes the decay independent of frame rate: at 0.135, a speed of 1000 is
        // 135 after one second.
        At(velocity_, axis) *= std::pow(decelerationRate, dt);
        if (std::fabs(At(velocity_, axis)) < 1.0f) At(velocity_, axis) = 0.0f;
        At(position, axis) += At(velocity_, axis) * dt;
      } else {
        At(velocity_, axis) = 0.0f;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    // prevPosition_ must still hold the last frame's place, so this comes before the update below.
    // At dt 0.02 the blend takes 20% of the fresh speed; from 0.1 it takes all.
    const Vec2 fresh = (content->anchoredPosition - prevPosition_) / dt;
    velocity_ = Vec2::LerpUnclamped(velocity_, fresh, std::min(dt * 10.0f, 1.0f));
  }
  const Rect cb = ContentBounds();
  const Rect vb = ViewBounds();
  const Vec2 pos = content->anchoredPosition;
  if (!hasPrev_ || pos != prevPosition_ || !(cb == prevContentBounds_) || !(vb == prevViewBounds_)) {
    // Reported once a frame however often the content moved.
    const bool first = !hasPrev_;
    // The first pass only stores a baseline. Storing comes before the event, so content moved by a
    // listener differs again next frame and is reported then.
    hasPrev_ = true;
    prevPosition_ = pos;
    prevContentBounds_ = cb;
    prevViewBounds_ = vb;
    if (!first) onValueChanged.Invoke(NormalizedPosition());
  }
}

}  // namespace engine::ui
