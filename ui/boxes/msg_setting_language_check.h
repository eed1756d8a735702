#pragma once
// Asks whether to switch the game's language; yes stores the language, reloads the text tables
// and goes back to the title, where everything is built again in the new language.
#include "ui/boxes/msg_box_base.h"
#include "user/util/utile_class_device.h"

class Msg_Setting_Language_Check : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Setting_Language_Check)
public:
  static void DescribeFields(auto& f) { MsgBoxBase::DescribeFields(f); }

  /// Argument 0: the chosen LanguageCode.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void OnYES() override;
  /// The language asked about.
  LanguageCode ChangeCode() const { return _changeCode; }

private:
  LanguageCode _changeCode = LanguageCode::EN;
};
