#include "ui/boxes/msg_reviewer_code.h"

#include <utility>

#include "core/managers/ui_mng.h"
#include "user/util/build_settings.h"

void Msg_ReviewerCode::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  if (Input != nullptr) Input->SetTextWithoutNotify(std::string());
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

bool Msg_ReviewerCode::IsRightCode(const std::string& typed) {
  const std::string& code = BuildSettings::Builtin().reviewerCode;
  return !code.empty() && typed == code;
}

void Msg_ReviewerCode::OnYES() {
  if (Input != nullptr && IsRightCode(Input->text)) {
    MsgBoxBase::OnYES();
    return;
  }
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, std::string(kInvalid));
}
