/*
 * Opens the name box with the current name, works out whether a change can be paid, and sends a
 * new name once it passes the local checks. SetData fixes `_isCanBuy` for the life of the box;
 * OnValueChanged and OnClick_ChangeName both rely on it, so it is set before either runs.
 */
#include "ui/profile/msg_lobby_profile_name_change.h"

#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "tables/shop_tables.h"
#include "tables/table_enums_shop.h"
#include "tables/tool_data.h"
#include "user/user_info.h"
#include "user/util/utile_class_text.h"

void Msg_Lobby_Profile_NameChange::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  const TShopInfoData* row = td != nullptr ? td->GetShopInfo(EShopIdx::NicknameChange_Cash) : nullptr;
  const bool paid = user != nullptr && user->IsNickChange;
  if (Price != nullptr) Price->SetActive(paid);
  if (row != nullptr && PriceText != nullptr) PriceText->text = std::to_string(row->m_Price.Cnt);
  // A free change needs no table row; a paid one needs the row and enough of its item. At a price
  // of 100, holding 99 gives false and 100 gives true.
  _isCanBuy = user != nullptr && (!paid || (row != nullptr && user->GetItemCnt(row->m_Price.Value) >= row->m_Price.Cnt));
  if (inputField != nullptr) {
    const engine::Ref<Msg_Lobby_Profile_NameChange> self(this);
    // A repeated SetData keeps the one listener instead of adding another.
    if (_listener == 0)
      _listener = inputField->onValueChanged.AddListener([self](std::string text) {
        if (self) self->OnValueChanged(text);
      });
    // The text is set without notifying, so the button is brought up to date by the direct call at
    // the end.
    inputField->SetTextWithoutNotify(user != nullptr ? user->Name : std::string());
  }
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  OnValueChanged(inputField != nullptr ? inputField->text : std::string());
}

void Msg_Lobby_Profile_NameChange::OnValueChanged(const std::string& text) {
  UserInfo* user = USER();
  if (Btn == nullptr || user == nullptr) return;
  // The field opens with the current name, so the button starts dimmed until the text differs.
  Btn->SetDisable(!_isCanBuy || text == user->Name);
  const ToolData* td = TDATA();
  if (!user->IsNickChange && td != nullptr) Btn->SetLabel(td->GetString(kUiFree));
}

void Msg_Lobby_Profile_NameChange::OnClick_ChangeName() {
  UserInfo* user = USER();
  UIMng* ui = POPUP();
  WebMng* web = WEB();
  const ToolData* td = TDATA();
  if (user == nullptr || ui == nullptr || web == nullptr || IsClosing() || inputField == nullptr) return;
  const std::string name = inputField->text;
  // The button's conditions are tested again, so a call while it is dimmed sends nothing.
  if (!_isCanBuy || name == user->Name) return;
  const int check = Utile_Class_Text::CheckNickNameFilter(name, kMinLength, kMaxLength, [td](std::string_view n) {
    return td != nullptr && td->CheckNameFilter(std::string(n));
  });
  // Result 1 is the length; any other non-zero result shows the word message.
  if (check == 1) {
    ui->Set_MsgBox(PopupName::Msg_OK, kMsgLength);
    return;
  }
  if (check != 0) {
    ui->Set_MsgBox(PopupName::Msg_OK, kMsgWord);
    return;
  }
  const engine::Ref<Msg_Lobby_Profile_NameChange> self(this);
  web->SEND_REQ_CHANGE_NAME(name, [self](int32_t) {
    if (!self) return;
    if (UIMng* popups = self->POPUP()) popups->Set_MsgBox(PopupName::Msg_Notice, kMsgChanged);
    self->Close(1);
  });
}

// Id 0 means no listener is registered, so resetting it keeps a second call from removing one
// twice.
void Msg_Lobby_Profile_NameChange::OnDestroy() {
  if (inputField != nullptr && _listener != 0) inputField->onValueChanged.RemoveListener(_listener);
  _listener = 0;
  MsgBoxBase::OnDestroy();
}
