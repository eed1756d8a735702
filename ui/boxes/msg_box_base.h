#pragma once
// Base of every message box: a title, a text and buttons that close it with a result (0 no,
// 1 yes, or the button's number). The end callback runs exactly once, whatever presses the
// buttons or the back key.
#include <string>

#include "engine/ui/text.h"
#include "ui/popup_base.h"

class MsgBoxBase : public PopupBase {
  BUNKER_COMPONENT(MsgBoxBase)
public:
  engine::ui::Text* m_Title = nullptr;  ///< title label (may be none)
  engine::ui::Text* m_Msg = nullptr;    ///< text label (may be none)

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("m_Title", &MsgBoxBase::m_Title);
    f.Field("m_Msg", &MsgBoxBase::m_Msg);
    f.Method("OnNO", &MsgBoxBase::OnNO);
    f.Method("OnYES", &MsgBoxBase::OnYES);
    f.Method("OnClickBtn", &MsgBoxBase::OnClickBtn);
  }

  /// The no button (result 0).
  virtual void OnNO() { OnClickBtn(0); }
  /// The yes button (result 1).
  virtual void OnYES() { OnClickBtn(1); }
  /// A button: ignored while the box animates, else closes with `btn`.
  virtual void OnClickBtn(int btn);
  /// Fills in the title and the text; returns the box.
  virtual MsgBoxBase* SetMsg(const std::string& title, const std::string& msg);
  /// The title shown.
  std::string GetTitleText() const;
  /// The text shown.
  std::string GetMsgText() const;
};
