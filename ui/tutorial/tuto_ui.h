#pragma once
// The tutorial overlay: darkens the screen but for a frame around the control the player must
// touch, with a tap hint on it. The frame follows its target every frame (after all other
// per-frame work), so a control in a scrolling list stays framed; four dark strips around the
// frame tile the rest of the overlay.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "ui/popup_base.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine::ui

class TutoUI : public PopupBase {
  BUNKER_COMPONENT(TutoUI)
public:
  enum class FocusMode : int32_t { None = 0, Touch = 1 };
  enum class FocusBGMode : int32_t { None = 0, Rect = 1, Circle = 2 };

  engine::Object* Active = nullptr;                   ///< root of the darkening and the frame
  std::vector<std::string> Sprites;                    ///< frame pictures: 0 rectangle, 1 circle
  engine::ui::Image* Focus = nullptr;                  ///< the frame around the target
  engine::ui::CanvasGroup* FXGroup = nullptr;          ///< whose opacity is set
  std::vector<engine::ui::RectTransform*> OutImg;      ///< left, right, bottom, top strips
  engine::Object* Touch = nullptr;                     ///< the tap hint
  engine::Ref<engine::ui::RectTransform> Target;      ///< what the frame follows (none once it is gone)
  engine::Vec3 FocusGap{};                             ///< the frame's offset from the target

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Active", &TutoUI::Active);
    f.Field("Sprites", &TutoUI::Sprites);
    f.Field("Focus", &TutoUI::Focus);
    f.Field("FXGroup", &TutoUI::FXGroup);
    f.Field("OutImg", &TutoUI::OutImg);
    f.Field("Touch", &TutoUI::Touch);
  }

  /// Opens with the darkening hidden.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Frames a rectangle of `width` x `height` at the world point `position`; with `spot` the frame
  /// shrinks onto it over one second.
  void SetFocus(FocusMode mode, FocusBGMode bg, engine::Vec3 position, float width, float height, bool spot);
  /// Frames `target` (offset by `gap`, scaled and centred by its pivot) and follows it.
  void SetFocus(FocusMode mode, FocusBGMode bg, engine::ui::RectTransform* target, engine::Vec3 gap, float width,
                float height, bool spot);
  /// The form the tutorial steps use: a tap on the target's own rectangle.
  void SetFocus(engine::ui::RectTransform* target);
  /// Shows or hides the darkening and the frame.
  void Active_Focus(bool on);
  /// Moves the frame onto its target and lays the strips out again.
  void Update_Focus();

protected:
  void LateUpdate() override { Update_Focus(); }

private:
  void SetOutUI();
  engine::Routine SpotAnim();

  engine::RoutineId m_Spot = 0;
};
