/*
 * Takes the old and the new number from the arguments, shows one of two arrows and runs a tween
 * that writes the number in between through OnUpdate. The old value is written before the tween
 * starts, so it is what stands there during the delay.
 */
#include "ui/boxes/msg_notice_value_change.h"

#include <any>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "ui/items/item_info.h"

namespace {

constexpr float kCountDelay = 0.2F;
constexpr float kCountSeconds = 0.5F;

/// A number argument of any integer or floating kind; 0 for anything else.
double NumberArg(const PopupArgs& args, std::size_t i) {
  if (i >= args.size()) return 0.0;
  const std::any& a = args[i];
  // any_cast does not convert between number types, so each accepted kind is tried by itself.
  if (const auto* v = std::any_cast<int64_t>(&a)) return static_cast<double>(*v);
  if (const auto* v = std::any_cast<int32_t>(&a)) return *v;
  if (const auto* v = std::any_cast<double>(&a)) return *v;
  if (const auto* v = std::any_cast<float>(&a)) return *v;
  return 0.0;
}

}  // namespace

void Msg_Notice_Value_Change::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  const double a = NumberArg(aobjValue, 0);
  const double b = NumberArg(aobjValue, 1);
  m_Before = static_cast<int64_t>(a);
  m_After = static_cast<int64_t>(b);
  // Going from 100 to 80 makes a > b true, which shows arrow 0 and hides arrow 1; 100 to 100 shows
  // arrow 1.
  for (std::size_t i = 0; i < Arrow.size() && i < 2; ++i) ItemLook::Show(Arrow[i], (i == 0) == (a > b));
  OnUpdate(a);
  engine::TweenManager& tweens = GetEngine().Tweens();
  // A count from an earlier opening would keep writing into the same text.
  tweens.Stop(GetObject());
  const engine::Ref<Msg_Notice_Value_Change> self(this);
  // The tween runs in float, which cannot hold every whole number above 16777216; the completion
  // step therefore writes the exact b.
  tweens.Value(GetObject(), static_cast<float>(a), static_cast<float>(b), kCountSeconds)
      .SetDelay(kCountDelay)
      .SetEase(engine::Ease::OutQuint)
      .SetUnscaledTime()
      .OnUpdate([self](float v) {
        if (self) self->OnUpdate(v);
      })
      .OnComplete([self, b] {
        if (self) self->OnUpdate(b);
      });
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Msg_Notice_Value_Change::OnUpdate(double value) {
  if (m_Msg != nullptr) m_Msg->SetText(std::to_string(static_cast<int64_t>(value)));
}
