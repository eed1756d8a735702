#pragma once
// Controls: button, toggle, slider and input field.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/data/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

class RectTransform;
class Text;

/// Base of controls: an interactable switch that the canvas groups above may overrule.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
  BUNKER_COMPONENT(Selectable)
public:
  /// Whether the control takes input; off shows the disabled look.
  bool interactable = true;
  /// The graphic tinted by the control's state (may be none).
  Graphic* targetGraphic = nullptr;
  /// Tint while usable.
  Color normalColor{1, 1, 1, 1};
  /// Tint while switched off.
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  /// The tuning fields, shared by templates, tests and dumps.
  static void DescribeFields(auto& f) {
    f.Field("interactable", &Selectable::interactable);
    f.Field("targetGraphic", &Selectable::targetGraphic);
    f.Field("normalColor", &Selectable::normalColor);
    f.Field("disabledColor", &Selectable::disabledColor);
  }

  /// Switches input on or off and updates the look.
  void SetInteractable(bool value);
  /// Whether input reaches the control now: its switch, its groups, and active and enabled.
  bool IsInteractable() const;
  /// Whether the control is held down.
  bool IsPressed() const { return pressed_; }

  /// Touch handling (see pointer.h).
  void OnPointerDown(PointerEventData& data) override;
  /// Touch handling (see pointer.h).
  void OnPointerUp(PointerEventData& data) override;

protected:
  void OnEnable() override { UpdateLook(); }
  /// Tints the target graphic for the current state.
  void UpdateLook();

private:
  bool pressed_ = false;
};

/// A button: a click calls onClick (calls bound by the template, then listeners).
class Button : public Selectable, public PointerClickHandler {
  BUNKER_COMPONENT(Button)
public:
  /// What a click calls.
  Event<> onClick;

  /// The tuning fields, shared by templates, tests and dumps.
  static void DescribeFields(auto& f) {
    Selectable::DescribeFields(f);
    f.Field("onClick", &Button::onClick);
  }

  /// Clicks the button as a touch would (nothing while not interactable).
  void Press();
  /// Touch handling (see pointer.h).
  void OnPointerClick(PointerEventData& data) override;
};

/// An on/off switch.
class Toggle : public Selectable, public PointerClickHandler {
  BUNKER_COMPONENT(Toggle)
public:
  /// The state.
  bool isOn = false;
  /// The check mark, shown while on (may be none).
  Object* graphic = nullptr;
  /// Called with the new state when it changes.
  Event<bool> onValueChanged;

  /// The tuning fields, shared by templates, tests and dumps.
  static void DescribeFields(auto& f) {
    Selectable::DescribeFields(f);
    f.Field("isOn", &Toggle::isOn);
    f.Field("graphic", &Toggle::graphic);
    f.Field("onValueChanged", &Toggle::onValueChanged);
  }

  /// Sets the state; listeners hear of a change.
  void SetIsOn(bool value);
  /// Sets the state without telling anyone (screens setting up their own controls).
  void SetIsOnWithoutNotify(bool value);
  /// Touch handling (see pointer.h).
  void OnPointerClick(PointerEventData& data) override;

protected:
  void OnEnable() override;

private:
  void Set(bool value, bool notify);
};

/// Direction a slider grows.
enum class SliderDirection : std::int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
/// Names for templates.
inline constexpr engine::EnumName<SliderDirection> kSliderDirectionNames[] = {
    {"LeftToRight", SliderDirection::LeftToRight},
    {"RightToLeft", SliderDirection::RightToLeft},
    {"BottomToTop", SliderDirection::BottomToTop},
    {"TopToBottom", SliderDirection::TopToBottom}};

/// A value picked along a bar.
class Slider : public Selectable, public DragHandler {
  BUNKER_COMPONENT(Slider)
public:
  /// Lowest value.
  float minValue = 0.0f;
  /// Highest value.
  float maxValue = 1.0f;
  /// Round values to whole numbers.
  bool wholeNumbers = false;
  /// The value.
  float value = 0.0f;
  /// Growth direction.
  SliderDirection direction = SliderDirection::LeftToRight;
  /// Rectangle stretched to show the value (may be none).
  RectTransform* fillRect = nullptr;
  /// Rectangle moved to the value (may be none).
  RectTransform* handleRect = nullptr;
  /// Called with the new value when it changes.
  Event<float> onValueChanged;

  /// The tuning fields, shared by templates, tests and dumps.
  static void DescribeFields(auto& f) {
    Selectable::DescribeFields(f);
    f.Field("minValue", &Slider::minValue);
    f.Field("maxValue", &Slider::maxValue);
    f.Field("wholeNumbers", &Slider::wholeNumbers);
    f.Field("value", &Slider::value);
    f.Field("direction", &Slider::direction, kSliderDirectionNames);
    f.Field("fillRect", &Slider::fillRect);
    f.Field("handleRect", &Slider::handleRect);
    f.Field("onValueChanged", &Slider::onValueChanged);
  }

  /// Sets the value (limited and rounded); listeners hear of a change.
  void SetValue(float v);
  /// Sets the value without telling anyone.
  void SetValueWithoutNotify(float v);
  /// The value as a share of the range, 0..1.
  float NormalizedValue() const;
  /// Sets the value by its share of the range.
  void SetNormalizedValue(float n);

  /// Touch handling (see pointer.h).
  void OnPointerDown(PointerEventData& data) override;
  /// Touch handling (see pointer.h).
  void OnDrag(PointerEventData& data) override;

protected:
  void OnEnable() override;

private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(Vec2 screen);
};

/// A text entry box. Headless, text arrives through SetText / the UI system's Type.
class InputField : public Selectable, public PointerClickHandler {
  BUNKER_COMPONENT(InputField)
public:
  /// The entered text.
  std::string text;
  /// Most code points kept (0: no limit).
  int characterLimit = 0;
  /// Shows the text (may be none).
  Text* textComponent = nullptr;
  /// Shown while the text is empty (may be none).
  Object* placeholder = nullptr;
  /// Called with the text whenever it changes.
  Event<std::string> onValueChanged;
  /// Called with the text when editing ends.
  Event<std::string> onEndEdit;

  /// The tuning fields, shared by templates, tests and dumps.
  static void DescribeFields(auto& f) {
    Selectable::DescribeFields(f);
    f.Field("text", &InputField::text);
    f.Field("characterLimit", &InputField::characterLimit);
    f.Field("textComponent", &InputField::textComponent);
    f.Field("placeholder", &InputField::placeholder);
    f.Field("onValueChanged", &InputField::onValueChanged);
    f.Field("onEndEdit", &InputField::onEndEdit);
  }

  /// Replaces the text (cut at the limit); listeners hear of a change.
  void SetText(std::string value);
  /// Replaces the text without telling anyone.
  void SetTextWithoutNotify(std::string value);
  /// Starts editing (a tap does the same).
  void ActivateInputField() { focused_ = IsInteractable(); }
  /// Ends editing; onEndEdit hears the text.
  void DeactivateInputField();
  /// Whether the field is being edited.
  bool IsFocused() const { return focused_; }
  /// Touch handling (see pointer.h).
  void OnPointerClick(PointerEventData& data) override;

protected:
  void OnEnable() override;

private:
  void Set(std::string value, bool notify);
  bool focused_ = false;
};

}  // namespace engine::ui
