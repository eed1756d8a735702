/*
 * Compares the typed text with the code in the build settings, taken from the main manager or,
 * without one, from the built-in settings. A match goes on to the base box's yes; a mismatch opens
 * a notice.
 */
#include "ui/boxes/msg_reviewer_code.h"

#include <utility>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "user/util/build_settings.h"

void Msg_ReviewerCode::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  if (Input != nullptr) Input->SetTextWithoutNotify(std::string());
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

bool Msg_ReviewerCode::IsRightCode(const std::string& typed) {
  const MainMng* main = MAIN();
  const std::string& code = (main != nullptr ? main->Build() : BuildSettings::Builtin()).reviewerCode;
  // Without the empty check, an untouched field would match a build that has no code.
  return !code.empty() && typed == code;
}

std::string Msg_ReviewerCode::TypedCode() const { return Input != nullptr ? Input->text : std::string(); }

void Msg_ReviewerCode::OnYES() {
  if (Input != nullptr && IsRightCode(Input->text)) {
    MsgBoxBase::OnYES();
    return;
  }
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, std::string(kInvalid));
}
