/*
 * Places the tutorial frame around a control and lays out everything else from it. The target
 * forms of SetFocus end in the world-point form, which sizes and places the frame, and then record
 * the target to follow. From there LateUpdate runs Update_Focus, which moves the frame to the
 * target's present position, and SetOutUI derives the strips and the tap hint from where the frame
 * stands. A change of the frame's place or size therefore has to be followed by SetOutUI. The spot
 * animation runs beside this and touches the frame's scale alone; m_Spot holds its id meanwhile.
 */
#include "ui/tutorial/tuto_ui.h"

#include <algorithm>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace {

constexpr float kFrameOpacity = 0.7f;
constexpr float kSpotStartScale = 80.0f;
constexpr float kSpotSeconds = 1.0f;

engine::ui::RectTransform* RectOf(engine::Object* object) {
  return object != nullptr ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
}

}  // namespace

void TutoUI::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  if (Active != nullptr) Active->SetActive(false);
}

void TutoUI::SetFocus(FocusMode mode, FocusBGMode bg, engine::Vec3 position, float width, float height, bool spot) {
  // Dropping the old target first keeps the next LateUpdate from pulling the frame back to it; a
  // focus on a bare point has nothing to follow.
  Target.Reset();
  if (Touch != nullptr) Touch->SetActive(mode == FocusMode::Touch);
  if (Active != nullptr) Active->SetActive(bg != FocusBGMode::None);
  if (bg != FocusBGMode::None && Focus != nullptr) {
    const std::size_t pic = bg == FocusBGMode::Circle ? 1 : 0;
    if (pic < Sprites.size()) Focus->sprite = Sprites[pic];
    Focus->color = engine::ui::Color{1.0f, 1.0f, 1.0f, 1.0f};
    if (FXGroup != nullptr) FXGroup->alpha = kFrameOpacity;
  }
  if (engine::ui::RectTransform* frame = Focus != nullptr ? RectOf(Focus->GetObject()) : nullptr) {
    frame->SetSizeDelta({width, height});
    engine::Object* parent = Focus->GetObject()->Parent();
    const engine::Vec3 local = parent != nullptr ? parent->InverseTransformPoint(position) : position;
    frame->SetAnchoredPosition({local.x, local.y});
    frame->Apply();
  }
  SetOutUI();
  // A shrink cut short leaves the frame at some scale between 80 and 1, so it is stopped and the
  // scale put back to 1 before a new one may start.
  if (m_Spot != 0) {
    StopRoutine(m_Spot);
    m_Spot = 0;
  }
  if (Focus != nullptr) Focus->GetObject()->SetLocalScale({1.0f, 1.0f, 1.0f});
  if (bg != FocusBGMode::None && spot && Focus != nullptr) m_Spot = StartRoutine(SpotAnim());
}

void TutoUI::SetFocus(FocusMode mode, FocusBGMode bg, engine::ui::RectTransform* target, engine::Vec3 gap, float width,
                      float height, bool spot) {
  // A null target leaves the present focus as it is.
  if (target == nullptr) return;
  // The target's position is its pivot: move the gap to the rectangle's centre, in world units.
  const engine::Vec3 scale = target->GetObject()->LossyScale();
  // With a scale of 2, a pivot of 0, a width of 100 and a gap of 10, x comes to 10 * 2 + 2 * 0.5 *
  // 100 = 120; a pivot of 0.5 makes the second term vanish.
  const engine::Vec3 scaled{gap.x * scale.x + scale.x * (0.5f - target->pivot.x) * width,
                            gap.y * scale.y + scale.y * (0.5f - target->pivot.y) * height, gap.z};
  SetFocus(mode, bg, target->GetObject()->Position(), width, height, spot);
  // Must come after the call above, which clears Target. The update then applies the gap at once,
  // not at the next LateUpdate.
  Target = target;
  FocusGap = scaled;
  Update_Focus();
}

void TutoUI::SetFocus(engine::ui::RectTransform* target) {
  if (target == nullptr) return;
  const engine::Vec2 size = target->Size();
  SetFocus(FocusMode::Touch, FocusBGMode::Rect, target, {}, size.x, size.y, false);
}

void TutoUI::Active_Focus(bool on) {
  if (Active != nullptr) Active->SetActive(on);
}

void TutoUI::Update_Focus() {
  // A target that went (a recycled list row) leaves the frame where it last stood.
  if (!Target.IsValid() || Focus == nullptr) return;
  // A hidden target keeps its hold: the frame stays put and follows again once the target is
  // active.
  if (!Target->GetObject()->ActiveInHierarchy()) return;
  engine::Object* frame = Focus->GetObject();
  engine::Object* parent = frame->Parent();
  const engine::Vec3 world = Target->GetObject()->Position() + FocusGap;
  const engine::Vec3 local = parent != nullptr ? parent->InverseTransformPoint(world) : world;
  if (engine::ui::RectTransform* rect = RectOf(frame)) {
    rect->SetAnchoredPosition({local.x, local.y});
    rect->Apply();
  }
  SetOutUI();
}

void TutoUI::SetOutUI() {
  if (Focus == nullptr || OutImg.size() < 4) return;
  engine::ui::RectTransform* frame = RectOf(Focus->GetObject());
  engine::ui::RectTransform* overlay = frame != nullptr ? frame->ParentRectTransform() : nullptr;
  if (frame == nullptr || overlay == nullptr) return;
  const engine::Vec2 size = overlay->Size();
  const float wo = size.x;
  const float ho = size.y;
  const float lx = frame->anchoredPosition.x;
  const float ly = frame->anchoredPosition.y;
  // With a centred pivot XMin is minus half the frame's width. An overlay 1000 wide and a frame
  // 200 wide at lx = 100 give a left strip of -100 + 500 + 100 = 500 and a right one of 300; with
  // the frame's 200 they fill the 1000.
  const engine::ui::Rect r = frame->GetRect();
  // Left and right of the frame, as tall as the frame; below and above it, the overlay's width.
  if (OutImg[0] != nullptr) OutImg[0]->SetSizeDelta({r.XMin() + wo * 0.5f + lx, 0.0f});
  if (OutImg[1] != nullptr) OutImg[1]->SetSizeDelta({r.XMin() + wo * 0.5f - lx, 0.0f});
  if (OutImg[2] != nullptr) {
    // Moving by -lx cancels the frame's own sideways offset, so the strip stays centred on the
    // overlay.
    OutImg[2]->SetAnchoredPosition({-lx, OutImg[2]->anchoredPosition.y});
    OutImg[2]->SetSizeDelta({wo - r.width, r.YMin() + ho * 0.5f + ly});
  }
  if (OutImg[3] != nullptr) {
    OutImg[3]->SetAnchoredPosition({-lx, OutImg[3]->anchoredPosition.y});
    OutImg[3]->SetSizeDelta({wo - r.width, r.YMin() + ho * 0.5f - ly});
  }
  frame->Apply();
  if (Touch != nullptr) Touch->SetPosition(Focus->GetObject()->Position());
}

engine::Routine TutoUI::SpotAnim() {
  engine::Object* frame = Focus->GetObject();
  float elapsed = 0.0f;
  frame->SetLocalScale({kSpotStartScale, kSpotStartScale, kSpotStartScale});
  while (elapsed < kSpotSeconds) {
    co_await engine::EndOfFrame{};
    elapsed += GetTime().UnscaledDeltaTime();
    // Linear from 80 down to 1: after 0.5 s the scale is 80 - 79 * 0.5 = 40.5. The min stops a
    // long last frame from shrinking it below 1.
    const float s = kSpotStartScale + (1.0f - kSpotStartScale) * std::min(elapsed / kSpotSeconds, 1.0f);
    frame->SetLocalScale({s, s, s});
  }
  frame->SetLocalScale({1.0f, 1.0f, 1.0f});
  // Marks the routine as ended, so the next SetFocus does not try to stop it.
  m_Spot = 0;
}
