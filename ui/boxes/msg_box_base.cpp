/*
 * Closes message boxes with the pressed button's number and fills their labels. Button presses
 * pass two checks before Close, while the timed notice calls Close directly.
 */
#include "ui/boxes/msg_box_base.h"

#include "core/managers/obj_mng.h"
#include "engine/ui/text.h"
#include "ui/tutorial/tuto_check.h"

void MsgBoxBase::OnClickBtn(int btn) {
  // While the box animates, the press is dropped before the tutorial is even asked.
  if (ISAniPlay()) return;
  if (TutoCheck* tuto = ManagerLocator::TUTO(); tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::MsgBox, {btn}))
    return;
  Close(btn);
}

void MsgBoxBase::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  TutoCheck* tuto = ManagerLocator::TUTO();
  const bool notice = popup == PopupName::Msg_Notice || popup == PopupName::Msg_Notice_Value_Change ||
                      popup == PopupName::Msg_Notice_Option_Change;
  if (notice && tuto != nullptr && tuto->IsTutoPlay()) StartRoutine(CloseNoticeLater());
}

// Waits in real time, so scaled game time does not change the delay. Going through OnClickBtn
// instead would let the tutorial's touch lock swallow the close.
engine::Routine MsgBoxBase::CloseNoticeLater() {
  co_await engine::WaitRealSeconds{kTutoNoticeSeconds};
  Close(static_cast<int>(EMsgBtn::BTN_YES));  // as its OK button closes it
}

// Labels that are not set are skipped, so a box may have only one of them.
MsgBoxBase* MsgBoxBase::SetMsg(const std::string& title, const std::string& msg) {
  if (m_Title != nullptr) m_Title->SetText(title);
  if (m_Msg != nullptr) m_Msg->SetText(msg);
  return this;
}

std::string MsgBoxBase::GetTitleText() const { return m_Title != nullptr ? m_Title->text : std::string(); }

std::string MsgBoxBase::GetMsgText() const { return m_Msg != nullptr ? m_Msg->text : std::string(); }
