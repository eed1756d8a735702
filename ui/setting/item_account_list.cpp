/*
 * Fills one sign-in row from the account manager: the kind matching the current login type gets
 * the check mark, and without a manager the row shows as not linked.
 */
#include "ui/setting/item_account_list.h"

#include <string>

#include "engine/core/object.h"
#include "ui/items/item_info.h"

void Item_Account_List::SetData(ACC_STATE kind) {
  state = kind;
  SetUI();
}

void Item_Account_List::SetUI() {
  if (Name != nullptr) Name->text = std::string(AccountMng::GetAccName(static_cast<int32_t>(state)));
  const AccountMng* acc = ACC();
  const bool current = acc != nullptr && acc->GetLoginType() == state;
  ItemLook::Show(CheckBox, current);
  if (NoLinkText != nullptr) ItemLook::Show(NoLinkText->GetObject(), !current);
}
