#pragma once
// A scroll view: a content rectangle dragged inside a viewport, with inertia and elastic or
// clamped bounds. Value changes are reported at most once a frame, in the late update.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/vec.h"
#include "engine/data/event.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_types.h"

namespace engine::ui {

class RectTransform;

/// What happens at the content's ends.
enum class MovementType : std::int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };
/// Names for templates.
inline constexpr engine::EnumName<MovementType> kMovementTypeNames[] = {
    {"Unrestricted", MovementType::Unrestricted}, {"Elastic", MovementType::Elastic}, {"Clamped", MovementType::Clamped}};

/// The scroll view.
class ScrollRect : public Component, public DragHandler {
  BUNKER_COMPONENT(ScrollRect)
public:
  /// The moving content.
  RectTransform* content = nullptr;
  /// The visible window (none: the scroll view's own rectangle).
  RectTransform* viewport = nullptr;
  /// Scrolling along x allowed.
  bool horizontal = true;
  /// Scrolling along y allowed.
  bool vertical = true;
  /// Bounds rule.
  MovementType movementType = MovementType::Elastic;
  /// Seconds-like stiffness of the elastic return.
  float elasticity = 0.1f;
  /// Keeps moving after a drag.
  bool inertia = true;
  /// Share of the speed kept after one second.
  float decelerationRate = 0.135f;
  /// Called with the normalised position when the content moved or changed size.
  Event<Vec2> onValueChanged;
  /// Called when a drag begins.
  Event<> onBeginDrag;
  /// Called when a drag ends.
  Event<> onEndDrag;

  /// The tuning fields, shared by templates, tests and dumps.
  static void DescribeFields(auto& f) {
    f.Field("content", &ScrollRect::content);
    f.Field("viewport", &ScrollRect::viewport);
    f.Field("horizontal", &ScrollRect::horizontal);
    f.Field("vertical", &ScrollRect::vertical);
    f.Field("movementType", &ScrollRect::movementType, kMovementTypeNames);
    f.Field("elasticity", &ScrollRect::elasticity);
    f.Field("inertia", &ScrollRect::inertia);
    f.Field("decelerationRate", &ScrollRect::decelerationRate);
    f.Field("onValueChanged", &ScrollRect::onValueChanged);
  }

  /// Speed of the content in canvas units per second.
  Vec2 Velocity() const { return velocity_; }
  /// Sets the speed.
  void SetVelocity(Vec2 v) { velocity_ = v; }
  /// Stops any motion.
  void StopMovement() { velocity_ = {0, 0}; }
  /// Whether a drag is under way.
  bool IsDragging() const { return dragging_; }
  /// Scroll position, (0, 0) at the left and bottom ends, (1, 1) at the right and top.
  Vec2 NormalizedPosition() const;
  /// Moves the content to a normalised position.
  void SetNormalizedPosition(Vec2 position);
  /// Horizontal part of the normalised position.
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  /// Vertical part of the normalised position.
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  /// Moves along one axis (0: x, 1: y) to a normalised position.
  void SetNormalizedPosition(float value, int axis);
  /// The viewport in use.
  RectTransform* ViewRect() const;
  /// The content's bounds in the viewport's space.
  Rect ContentBounds() const;
  /// The viewport's bounds in its own space.
  Rect ViewBounds() const;
  /// How far the content must move (in viewport space) to be back inside its bounds.
  Vec2 CalculateOffset(Vec2 delta) const;

  /// Touch handling (see pointer.h).
  void OnInitializePotentialDrag(PointerEventData& data) override;
  /// Touch handling (see pointer.h).
  void OnBeginDrag(PointerEventData& data) override;
  /// Touch handling (see pointer.h).
  void OnDrag(PointerEventData& data) override;
  /// Touch handling (see pointer.h).
  void OnEndDrag(PointerEventData& data) override;

protected:
  void LateUpdate() override;

private:
  void SetContentAnchoredPosition(Vec2 position);
  Vec2 PointerInView(Vec2 screen) const;

  Vec2 velocity_{};
  bool dragging_ = false;
  Vec2 pointerStart_{};
  Vec2 contentStart_{};
  Vec2 prevPosition_{};
  Rect prevContentBounds_{};
  Rect prevViewBounds_{};
  bool hasPrev_ = false;
};

}  // namespace engine::ui
