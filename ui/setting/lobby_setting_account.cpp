/*
 * Runs the account page: draws the sign-in rows, links a guest, signs out and deletes the account.
 * The buttons lead to a manager call or to a yes/no box whose callback goes on with the work. A
 * callback may run after the page has closed, so it tests a Ref to the page or fetches the
 * managers afresh. _deleting is set from the sending of a deletion until the server's answer and
 * keeps a second one from starting.
 */
#include "ui/setting/lobby_setting_account.h"

#include <utility>

#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "tables/tool_data.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/items/item_info.h"
#include "user/user_info.h"

namespace {

constexpr int kYes = static_cast<int>(EMsgBtn::BTN_YES);

/// A yes/no box with the settings' title over message `msg`.
MsgBoxBase* AskYesNo(int msg, PopupEndCB cb) {
  UIMng* ui = ManagerLocator::POPUP();
  const ToolData* td = ManagerLocator::TDATA();
  // Without a box the callback is not handed on, so nothing is confirmed; callers must accept
  // null.
  if (ui == nullptr || td == nullptr) return nullptr;
  return ui->Set_MsgBox(PopupName::Msg_YN, td->GetString(Lobby_Setting_Account::kUiTitle),
                        td->GetString(ToolData::StringTable::MsgBox, msg), std::move(cb));
}

void SetLabel(MsgBoxBase* box, const char* path, const std::string& text) {
  // A null box, a missing path or an object without a Text leaves the label as it was.
  engine::Object* o = box != nullptr && box->GetObject() != nullptr ? box->GetObject()->Find(path) : nullptr;
  if (auto* label = o != nullptr ? o->GetComponent<engine::ui::Text>() : nullptr) label->text = text;
}

}  // namespace

void Lobby_Setting_Account::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  const engine::Ref<Lobby_Setting_Account> self(this);
  for (std::size_t i = 0; i < Accounts.size(); ++i) {
    Item_Account_List* row = Accounts[i];
    if (row == nullptr || row->LinkBtn == nullptr) continue;
    const ACC_STATE kind = KindOf(i);
    // Cleared first, so a second SetData does not stack listeners and start the login twice per
    // click.
    row->LinkBtn->onClick.RemoveAllListeners();
    row->LinkBtn->onClick.AddListener([self, kind] {
      if (self) self->CallLogin(kind);
    });
  }
  if (BackBtn != nullptr) {
    BackBtn->onClick.RemoveAllListeners();
    BackBtn->onClick.AddListener([self] {
      if (self) self->Close(0);
    });
  }
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Lobby_Setting_Account::SetUI() {
  for (std::size_t i = 0; i < Accounts.size(); ++i) {
    Item_Account_List* row = Accounts[i];
    if (row == nullptr) continue;
    const ACC_STATE kind = KindOf(i);
    const bool offered = AccountMng::IsSupport(kind);
    ItemLook::Show(row->GetObject(), offered);
    if (offered) row->SetData(kind);
  }
  PopupBase::SetUI();
}

void Lobby_Setting_Account::CallLogin(ACC_STATE kind) {
  AccountMng* acc = ACC();
  if (acc == nullptr || IsClosing()) return;
  if (acc->GetLoginType() != ACC_STATE::Guest) {
    if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, kMsgLinked);
    return;
  }
  const engine::Ref<Lobby_Setting_Account> self(this);
  // The rows are drawn again because linking changes which kind is in use.
  acc->LinkLogin(kind, [self] {
    if (self) self->SetUI();
  });
}

void Lobby_Setting_Account::OnClick_LogOut() {
  AskYesNo(kMsgLogOut, [](int result, PopupBase*) {
    if (result != kYes) return;
    WebMng* web = ManagerLocator::WEB();
    if (web == nullptr) return;
    // A sign-out that worked goes to the title; one that failed says so (message 79).
    web->SEND_REQ_LOGOUT([](std::function<void(int)> done) {
      if (AccountMng* acc = ManagerLocator::ACC()) acc->Logout(std::move(done));
    });
  });
}

void Lobby_Setting_Account::OnClick_AccountDelete() {
  UIMng* ui = POPUP();
  if (ui == nullptr || _deleting) return;
  const engine::Ref<Lobby_Setting_Account> self(this);
  ui->Set_MsgBox(PopupName::Msg_Setting_Delete_Check, [self](int typed, PopupBase*) {
    // self is tested because the page may have closed while the box was up.
    if (typed != kYes || !self) return;
    MsgBoxBase* ask = AskYesNo(kMsgDelete, [self](int sure, PopupBase*) {
      if (sure == kYes && self) self->SendDelete();
    });
    // The labels can be set only once the box exists; SetLabel takes the null that AskYesNo may
    // return.
    if (const ToolData* td = ManagerLocator::TDATA()) {
      SetLabel(ask, "Frame/BtnYes/Label", td->GetString(kUiDeleteYes));
      SetLabel(ask, "Frame/BtnNo/Label", td->GetString(kUiDeleteNo));
    }
  });
}

void Lobby_Setting_Account::SendDelete() {
  WebMng* web = WEB();
  const UserInfo* user = USER();
  // _deleting is tested again, since two boxes opened before it was set could both lead here.
  if (web == nullptr || user == nullptr || _deleting) return;
  _deleting = true;
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, kMsgDeleting);
  const engine::Ref<Lobby_Setting_Account> self(this);
  // On the server's yes the request returns to the title after this callback; the stored
  // sign-in is forgotten first, so the next start does not sign in to the deleted account.
  web->SEND_REQ_DELETE_ACCOUNT(user->UserNo, user->CSID, [self](int32_t code) {
    // Cleared on a refusal too, so the player can try again. The steps below use the manager and
    // not self, so they run even when the page has closed.
    if (self) self->_deleting = false;
    if (code != EResultCode::SUCCESS) return;
    AccountMng* acc = ManagerLocator::ACC();
    if (acc == nullptr) return;
    acc->Logout([](int signedOut) {
      // When the sign-out fails, the login type is still reset, since the account is already gone
      // on the server.
      if (signedOut != IFAccount::SUCCESS)
        if (AccountMng* a = ManagerLocator::ACC()) a->InitLoginType();
    });
    // Called outside the callback, so it does not depend on how the sign-out ends.
    acc->ForgetGuest();
  });
}
