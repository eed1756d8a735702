#pragma once
// The logo screen: stays up for a moment once opened, then ends (the logo scene goes on to the
// title whatever it reports).
#include "ui/popup_base.h"

class Logo : public PopupBase {
  BUNKER_COMPONENT(Logo)
public:
  float stay = 1.0f;  ///< real seconds the logo stays after its opening

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("stay", &Logo::stay);
  }

protected:
  void Start() override;

private:
  engine::Routine Stay(float seconds);
};
