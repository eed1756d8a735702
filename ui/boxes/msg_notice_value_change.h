#pragma once
// The box that shows a number changing from an old to a new value, with an up or a down arrow:
// the deck's power after an equip, a preset change or an equipment level. The number counts
// from the old value to the new one in 0.5 s after 0.2 s, easing out quintic.
#include <cstdint>
#include <vector>

#include "ui/boxes/msg_box_base.h"

class Msg_Notice_Value_Change : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Notice_Value_Change)
public:
  /// [0] the arrow of a lower value, [1] the arrow of a higher or equal one.
  std::vector<engine::Object*> Arrow;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Arrow", &Msg_Notice_Value_Change::Arrow);
  }

  /// Arguments: [old value, new value] (64-bit integers, or any number).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Shows `value` truncated to a whole number.
  void OnUpdate(double value);
  int64_t Before() const { return m_Before; }
  int64_t After() const { return m_After; }

private:
  int64_t m_Before = 0;
  int64_t m_After = 0;
};
