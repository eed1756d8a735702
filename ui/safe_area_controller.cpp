/*
 * Check does the fitting: it reads the screen once, remembers it for IsScreenChanged, and derives
 * the scales, the listed rectangles and the camera viewport from that one reading. A wanted
 * letterbox is a second pass over the same rectangles that replaces the first pass's result. Awake
 * and SetLetterBox both end in Check, so a change of mode takes effect at once.
 */
#include "ui/safe_area_controller.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/ui_system.h"

// The bars are set by anchors alone, as fractions of the width with no offsets. On a screen 2000
// wide with an area from 500 to 1500, the left bar spans 0 to 0.25 and the right one 0.75 to 1.
void LetterBox_Controller::SetArea(engine::ui::Rect area, float screenWidth) {
  if (screenWidth <= 0.0f) return;
  if (Left != nullptr) {
    Left->anchorMin = {0.0f, 0.0f};
    Left->anchorMax = {area.x / screenWidth, 1.0f};
    Left->anchoredPosition = {};
    Left->sizeDelta = {};
  }
  if (Right != nullptr) {
    Right->anchorMin = {(area.x + area.width) / screenWidth, 0.0f};
    Right->anchorMax = {1.0f, 1.0f};
    Right->anchoredPosition = {};
    Right->sizeDelta = {};
  }
}

engine::ui::ScreenInfo SafeArea_Controller::CurrentScreen() const {
  return m_Ui != nullptr ? m_Ui->Screen() : engine::ui::ScreenInfo{};
}

bool SafeArea_Controller::IsScreenChanged() const {
  const engine::ui::ScreenInfo s = CurrentScreen();
  return s.size.x != CheckScreenSize.x || s.size.y != CheckScreenSize.y || !(s.safeArea == CheckSafeArea);
}

void SafeArea_Controller::SetLetterBox(bool use, LetterBox_Controller* letterBox) {
  IsLetterBox = use;
  // A null keeps the present controller, so the letterbox can be turned off without naming it and
  // its bars are still hidden.
  if (letterBox != nullptr) LetterBox = letterBox;
  Check();
}

void SafeArea_Controller::Fit(engine::ui::RectTransform* rt, engine::Vec2 anchorMax, engine::Vec2 position,
                              float scale) const {
  if (rt == nullptr) return;
  // Placed and scaled from its lower-left corner: the position is the area's corner in canvas units.
  rt->anchorMin = {0.0f, 0.0f};
  rt->anchorMax = anchorMax;
  rt->pivot = {0.0f, 0.0f};
  rt->anchoredPosition = position;
  rt->GetObject()->SetLocalScale({scale, scale, scale});
}

void SafeArea_Controller::Check() {
  const engine::ui::ScreenInfo screen = CurrentScreen();
  const engine::ui::Rect safe = screen.safeArea;
  // Stored even when the fitting stops below, so the same unusable screen is not reported as
  // changed again.
  CheckScreenSize = screen.size;
  CheckSafeArea = safe;
  const float W = screen.size.x;
  const float H = screen.size.y;
  if (W <= 0.0f || H <= 0.0f || safe.width <= 0.0f || safe.height <= 0.0f) return;  // no screen yet
  engine::Vec2 base{1080.0f, 1920.0f};
  if (const auto* canvas = GetObject()->GetComponent<engine::ui::Canvas>()) base = canvas->referenceResolution;
  SCALE = std::min(safe.width / base.x, safe.height / base.y);
  const float k = std::min(safe.width / W, safe.height / H);
  // Screen pixels per canvas unit; dividing a pixel position by it gives canvas units.
  const float c = std::min(W / base.x, H / base.y);
  if (auto* own = GetObject()->GetComponent<engine::ui::RectTransform>()) {
    own->anchorMin = {0.0f, 0.0f};
    own->anchorMax = {1.0f, 1.0f};
    own->pivot = {0.0f, 0.0f};
  }
  const engine::Vec2 movePos{safe.x / c, safe.y / c};
  // The span undoes the scale, so the scaled rectangle covers the safe area exactly. On 1000x2000
  // with a safe area of 1000x1800, k is 0.9 and the span 1.11 by 1; scaled, that is the full width
  // and 0.9 of the height.
  const engine::Vec2 span{(safe.width / W) / k, (safe.height / H) / k};
  for (auto it = rtfCheckList.rbegin(); it != rtfCheckList.rend(); ++it) Fit(*it, span, movePos, k);
  CameraRect = {safe.x / W, safe.y / H, safe.width / W, safe.height / H};
  if (sideFrame != nullptr) {
    Fit(sideFrame->GetComponent<engine::ui::RectTransform>(), span, movePos, k);
    sideFrame->SetActive(safe.width != W || safe.height != H);
  }
  bool applied = false;
  // Only a safe area wider than the column gets bars. One of 1000x1900 gives a column 900 wide,
  // with 50 left on each side.
  if (IsLetterBox && safe.width / safe.height > LETTERBOX_ASPECT) {
    applied = true;
    const float A = safe.height * LETTERBOX_ASPECT;
    const engine::ui::Rect area{safe.x + (safe.width - A) * 0.5f, safe.y, A, safe.height};
    const float kb = std::min(A / base.x, safe.height / base.y);
    // The column's size before scaling, as a share of the canvas; the scale kb / c then brings it
    // to A / c units wide.
    const engine::Vec2 boxSpan{(A / kb) / (W / c), (safe.height / kb) / (H / c)};
    for (auto it = rtfCheckList.rbegin(); it != rtfCheckList.rend(); ++it) {
      Fit(*it, boxSpan, {area.x / c, safe.y / c}, kb / c);
    }
    CameraRect = {area.x / W, safe.y / H, A / W, safe.height / H};
    if (LetterBox != nullptr) LetterBox->SetArea(area, W);
  }
  // Bars left from an earlier fitting are hidden here when the letterbox is off or the safe area
  // is narrow enough.
  if (LetterBox != nullptr) LetterBox->GetObject()->SetActive(applied);
}
