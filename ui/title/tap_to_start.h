#pragma once
// The tap-to-start popup: a tap anywhere closes it with 1 (go on); the back key closes it with 0.
#include "ui/popup_base.h"

class Tap_To_Start : public PopupBase {
  BUNKER_COMPONENT(Tap_To_Start)
public:
  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Method("OnClick_Tap", &Tap_To_Start::OnClick_Tap);
  }
  /// The player tapped: closes with 1.
  void OnClick_Tap() { Close(1); }
};
