#pragma once
// The account deletion's first check: the yes button works only while the field holds the word
// "DELETE" exactly (case and length); anything else keeps it dimmed.
#include <string>
#include <string_view>

#include "engine/data/event.h"
#include "engine/ui/selectable.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/items/item_content.h"

class Msg_Setting_Delete_Check : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Setting_Delete_Check)
public:
  static constexpr std::string_view DeleteCheckStr = "DELETE";

  engine::ui::InputField* _input = nullptr;
  Item_Content* _yesBtn = nullptr;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("_input", &Msg_Setting_Delete_Check::_input);
    f.Field("_yesBtn", &Msg_Setting_Delete_Check::_yesBtn);
  }

  /// The field starts empty and the yes button dimmed.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Every change of the field's text.
  void YesBtnIteractCheck(const std::string& text);
  /// Closes with 1 only while the word is typed.
  void OnYES() override;
  bool IsYesOn() const { return _yesOn; }

protected:
  void OnDestroy() override;

private:
  bool _yesOn = false;
  engine::ListenerId _listener = 0;
};
