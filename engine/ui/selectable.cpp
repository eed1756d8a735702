/*
 * Turns pointer events and setter calls into control state, then into visuals and events. Toggle,
 * Slider and InputField each pass changes through a private Set whose notify flag decides whether
 * listeners are told; it stores the value and updates the visuals first, so a listener reads
 * finished state. Their OnEnable methods run Selectable's tinting, then bring the visuals in line
 * with the current fields without an event.
 */
#include "engine/ui/selectable.h"

#include <utf8.h>

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::ui {

// --- Selectable ---------------------------------------------------------------------------------

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && GroupsAllowInteraction(GetObject());
}

void Selectable::SetInteractable(bool value) {
  // Code that writes the field directly gets no new tint until UpdateLook runs again.
  interactable = value;
  UpdateLook();
}

void Selectable::UpdateLook() {
  if (targetGraphic == nullptr) return;
  targetGraphic->color = IsInteractable() ? normalColor : disabledColor;
}

void Selectable::OnPointerDown(PointerEventData&) { pressed_ = IsInteractable(); }

void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

// --- Button -------------------------------------------------------------------------------------

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

// --- Toggle -------------------------------------------------------------------------------------

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // Set would return early here because isOn already holds the value, so the mark is matched
  // directly.
  if (graphic != nullptr) graphic->SetActive(isOn);
}

void Toggle::Set(bool value, bool notify) {
  if (isOn == value) return;
  isOn = value;
  if (graphic != nullptr) graphic->SetActive(isOn);
  if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOn(bool value) { Set(value, true); }

void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

// --- Slider -------------------------------------------------------------------------------------

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings a value set through the fields into range without an event: 1.5 in 0..1 becomes 1.
  Set(value, false);
  UpdateVisuals();
}

float Slider::NormalizedValue() const {
  // Equal limits would divide by zero. Reversed ones still work: value 7.5 from 10 to 0 gives -2.5
  // / -10 = 0.25.
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Set(float v, bool notify) {
  // std::clamp needs its low bound first, so reversed limits are put in order.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  float limited = std::clamp(v, lo, hi);
  if (wholeNumbers) limited = std::round(limited);
  const bool changed = limited != value;
  value = limited;
  // Redrawn even when the value is unchanged, since the limits or direction may have changed.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value);
}

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  if (fillRect != nullptr) {
    Vec2 lo{0, 0}, hi{1, 1};
    // Anchors are shares of the parent, so the fill follows its size. At n 0.3, LeftToRight spans
    // 0..0.3 and RightToLeft 0.7..1.
    if (reverse) (axis == 0 ? lo.x : lo.y) = 1 - n;
    else (axis == 0 ? hi.x : hi.y) = n;
    fillRect->SetAnchors(lo, hi);
  }
  if (handleRect != nullptr) {
    Vec2 lo{0, 0}, hi{1, 1};
    const float at = reverse ? 1 - n : n;
    (axis == 0 ? lo.x : lo.y) = at;
    (axis == 0 ? hi.x : hi.y) = at;
    handleRect->SetAnchors(lo, hi);
  }
}

void Slider::SetFromPointer(Vec2 screen) {
  // The bar is the fill's parent when there is a fill, else the slider itself.
  RectTransform* bar = fillRect != nullptr && fillRect->ParentRectTransform() != nullptr
                           ? fillRect->ParentRectTransform()
                           : GetComponent<RectTransform>();
  if (bar == nullptr) return;
  const Vec2 n = bar->GetRect().Normalized(bar->WorldToLocal(screen));
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  float share = horizontal ? n.x : n.y;
  // Mirrors the share as UpdateVisuals does, so the value meets the finger; SetNormalizedValue
  // then limits pointers beyond the bar's ends.
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) share = 1 - share;
  SetNormalizedValue(share);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
  if (IsInteractable()) SetFromPointer(data.position);
}

// --- InputField ---------------------------------------------------------------------------------

void InputField::OnEnable() {
  Selectable::OnEnable();
  Set(text, false);
}

void InputField::Set(std::string value, bool notify) {
  // utf8::distance and utf8::advance throw on malformed text, so bad sequences are replaced first.
  std::string valid = utf8::replace_invalid(value);
  // The limit counts code points, not bytes: a limit of 2 keeps three bytes of "aéb".
  if (characterLimit > 0 && utf8::distance(valid.begin(), valid.end()) > characterLimit) {
    auto it = valid.begin();
    utf8::advance(it, characterLimit, valid.end());
    valid.erase(it, valid.end());
  }
  const bool changed = valid != text;
  text = std::move(valid);
  if (textComponent != nullptr) textComponent->SetText(text);
  if (placeholder != nullptr) placeholder->SetActive(text.empty());
  if (changed && notify) onValueChanged.Invoke(text);
}

void InputField::SetText(std::string value) { Set(std::move(value), true); }

void InputField::SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener calling this again returns at once and onEndEdit is
  // heard once per edit.
  focused_ = false;
  onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

}  // namespace engine::ui
