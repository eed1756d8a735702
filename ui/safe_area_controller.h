#pragma once
// Fits the interface into the device's safe area (the screen minus notches and rounded corners),
// records the safe area as the main camera's viewport, and during battles narrows the play area
// to a 9:19 column with bars left and right (the letterbox).
#include <array>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
class UiSystem;
}

/// The two bars around the letterboxed play area.
class LetterBox_Controller : public ObjMng {
  BUNKER_COMPONENT(LetterBox_Controller)
public:
  engine::ui::RectTransform* Left = nullptr;   ///< bar left of the area
  engine::ui::RectTransform* Right = nullptr;  ///< bar right of the area

  static void DescribeFields(auto& f) {
    f.Field("Left", &LetterBox_Controller::Left);
    f.Field("Right", &LetterBox_Controller::Right);
  }
  /// Places the bars around a pixel area of a screen `screenWidth` wide.
  void SetArea(engine::ui::Rect area, float screenWidth);
};

class SafeArea_Controller : public ObjMng {
  BUNKER_COMPONENT(SafeArea_Controller)
public:
  /// Width over height of the letterboxed play area (9:19).
  static constexpr float LETTERBOX_ASPECT = 0.47368422f;

  std::vector<engine::ui::RectTransform*> rtfCheckList;  ///< rectangles fitted to the safe area
  engine::Object* sideFrame = nullptr;                   ///< decoration shown when the safe area is smaller

  static void DescribeFields(auto& f) {
    f.Field("rtfCheckList", &SafeArea_Controller::rtfCheckList);
    f.Field("sideFrame", &SafeArea_Controller::sideFrame);
  }

  /// Where the screen facts come from (the top manager binds it).
  void Bind(engine::ui::UiSystem* ui) { m_Ui = ui; }
  /// Fits everything to the current screen.
  void Check();
  /// Turns the letterbox on or off (a given controller replaces the one in use), then fits.
  void SetLetterBox(bool use, LetterBox_Controller* letterBox = nullptr);
  /// Whether the screen size or the safe area changed since the last fitting.
  bool IsScreenChanged() const;
  /// The main camera's viewport (x, y, width, height, normalised).
  std::array<float, 4> GetCameraRect() const { return CameraRect; }
  /// Whether the letterbox is wanted.
  bool GetIsLetterBox() const { return IsLetterBox; }
  /// Smaller of the safe area's scales against the design resolution.
  float Scale() const { return SCALE; }

protected:
  void Awake() override { Check(); }

private:
  engine::ui::ScreenInfo CurrentScreen() const;
  void Fit(engine::ui::RectTransform* rt, engine::Vec2 anchorMax, engine::Vec2 position, float scale) const;

  engine::ui::UiSystem* m_Ui = nullptr;
  std::array<float, 4> CameraRect{0.0f, 0.0f, 1.0f, 1.0f};
  bool IsLetterBox = false;
  LetterBox_Controller* LetterBox = nullptr;
  engine::Vec2 CheckScreenSize{};
  engine::ui::Rect CheckSafeArea{};
  float SCALE = 1.0f;
};
