#pragma once
// Base of every message box: a title, a text and buttons that close it with a result (0 no,
// 1 yes, or the button's number). The end callback runs exactly once, whatever presses the
// buttons or the back key.
#include <cstdint>
#include <string>

#include "engine/ui/text.h"
#include "ui/popup_base.h"
#include "user/util/enum_names.h"

/// The result a box closes with. Boxes that close with a content shortcut close with that
/// EContentType's number instead.
enum class EMsgBtn : int32_t {
  BTN_NO = 0,
  BTN_YES = 1,
  BTN_Terms_of_Service = 2,
  BTN_Privacy_Policy = 3,
  BTN_Offer = 4,
  BTN_LVUP = 5,
  BTN_LVUP_AUTO = 6,
  BTN_NETERROR = 7,
  BTN_BEFOR_STAGE = 8,
  BTN_EQUIP_CONTENT = 9,
  BTN_SKILL_CONTENT = 10,
};

template <>
struct EnumNames<EMsgBtn> {
  static constexpr EnumEntry<EMsgBtn> entries[] = {
      {EMsgBtn::BTN_NO, "BTN_NO"},
      {EMsgBtn::BTN_YES, "BTN_YES"},
      {EMsgBtn::BTN_Terms_of_Service, "BTN_Terms_of_Service"},
      {EMsgBtn::BTN_Privacy_Policy, "BTN_Privacy_Policy"},
      {EMsgBtn::BTN_Offer, "BTN_Offer"},
      {EMsgBtn::BTN_LVUP, "BTN_LVUP"},
      {EMsgBtn::BTN_LVUP_AUTO, "BTN_LVUP_AUTO"},
      {EMsgBtn::BTN_NETERROR, "BTN_NETERROR"},
      {EMsgBtn::BTN_BEFOR_STAGE, "BTN_BEFOR_STAGE"},
      {EMsgBtn::BTN_EQUIP_CONTENT, "BTN_EQUIP_CONTENT"},
      {EMsgBtn::BTN_SKILL_CONTENT, "BTN_SKILL_CONTENT"},
  };
};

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

  /// The no button (BTN_NO).
  virtual void OnNO() { OnClickBtn(static_cast<int>(EMsgBtn::BTN_NO)); }
  /// The yes button (BTN_YES).
  virtual void OnYES() { OnClickBtn(static_cast<int>(EMsgBtn::BTN_YES)); }
  /// A button: ignored while the box animates or while the tutorial locks message-box touches
  /// for this result, else closes with `btn` (an EMsgBtn, or a content number).
  virtual void OnClickBtn(int btn);
  /// Fills in the title and the text; returns the box.
  virtual MsgBoxBase* SetMsg(const std::string& title, const std::string& msg);
  /// Opens the box; a notice (plain, value or option change) opened while a guided tutorial
  /// plays closes on its own after kTutoNoticeSeconds of real time (the tutorial lets none of its buttons act).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  static constexpr float kTutoNoticeSeconds = 1.5f;
  /// The title shown.
  std::string GetTitleText() const;
  /// The text shown.
  std::string GetMsgText() const;

private:
  engine::Routine CloseNoticeLater();
};
