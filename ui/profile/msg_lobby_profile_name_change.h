#pragma once
// The name-change box: a field holding the current name, the price of a change (shown from the
// second change on, the first being free) and the change button, dimmed while the text is the
// current name or a later change cannot be paid. The name is checked here before anything is
// sent (3 to 8 characters, no special character, no forbidden word); the server checks and
// prices it again. A change closes the box with 1; a refusal keeps it open.
#include <string>

#include "engine/data/event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/items/item_content.h"

class Msg_Lobby_Profile_NameChange : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Lobby_Profile_NameChange)
public:
  /// Message texts: name length; special characters or a forbidden word; the name changed.
  static constexpr int kMsgLength = 43;
  static constexpr int kMsgWord = 44;
  static constexpr int kMsgChanged = 45;
  /// UI text of the button while the first change is free.
  static constexpr int kUiFree = 41;
  /// Shortest and longest name, in characters.
  static constexpr int kMinLength = 3;
  static constexpr int kMaxLength = 8;

  // Layout (`sUI`).
  engine::ui::InputField* inputField = nullptr;
  Item_Content* Btn = nullptr;
  engine::Object* Price = nullptr;       ///< the price widget
  engine::ui::Text* PriceText = nullptr;  ///< its amount

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("inputField", &Msg_Lobby_Profile_NameChange::inputField);
    f.Field("Btn", &Msg_Lobby_Profile_NameChange::Btn);
    f.Field("Price", &Msg_Lobby_Profile_NameChange::Price);
    f.Field("PriceText", &Msg_Lobby_Profile_NameChange::PriceText);
    f.Method("OnClick_ChangeName", &Msg_Lobby_Profile_NameChange::OnClick_ChangeName);
  }

  /// No arguments are read.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Every change of the field's text.
  void OnValueChanged(const std::string& text);
  void OnClick_ChangeName();
  /// Whether the change can be paid (always for the free first one).
  bool IsCanBuy() const { return _isCanBuy; }

protected:
  void OnDestroy() override;

private:
  bool _isCanBuy = false;
  engine::ListenerId _listener = 0;
};
