/*
 * Ties the yes button to the text of the input field: a listener rechecks the word on each change,
 * and OnYES checks the field once more before it lets the base box close. The listener's id is
 * kept so that OnDestroy can remove it.
 */
#include "ui/boxes/msg_setting_delete_check.h"

#include <utility>

void Msg_Setting_Delete_Check::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  if (_input != nullptr) {
    const engine::Ref<Msg_Setting_Delete_Check> self(this);
    // A box opened again keeps its first listener instead of adding a second.
    if (_listener == 0)
      _listener = _input->onValueChanged.AddListener([self](std::string text) {
        if (self) self->YesBtnIteractCheck(text);
      });
    _input->SetTextWithoutNotify(std::string());
  }
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  // The field was cleared without a notification, so the button has to be set by hand.
  YesBtnIteractCheck(std::string());
}

void Msg_Setting_Delete_Check::YesBtnIteractCheck(const std::string& text) {
  _yesOn = text == DeleteCheckStr;
  if (_yesBtn == nullptr) return;
  _yesBtn->SetBtnInteractable(_yesOn);
  _yesBtn->SetDisable(!_yesOn);
}

void Msg_Setting_Delete_Check::OnYES() {
  // The field's own text decides, whatever the button's look.
  if (_input == nullptr || _input->text != DeleteCheckStr) return;
  MsgBoxBase::OnYES();
}

void Msg_Setting_Delete_Check::OnDestroy() {
  if (_input != nullptr && _listener != 0) _input->onValueChanged.RemoveListener(_listener);
  _listener = 0;
  MsgBoxBase::OnDestroy();
}
