#pragma once
// The account page: one row per sign-in kind this build offers (the one in use checked), linking
// a guest account to another kind, signing out, and deleting the account. Deletion asks three
// times (the typed word, a yes/no, then the server) and ends at the title with the stored
// sign-in forgotten; a refusal leaves the player signed in where they were.
#include <vector>

#include "engine/ui/selectable.h"
#include "ui/popup_base.h"
#include "ui/setting/item_account_list.h"

class Lobby_Setting_Account : public PopupBase {
  BUNKER_COMPONENT(Lobby_Setting_Account)
public:
  /// Message texts: already linked; sign out?; delete?; the deletion is under way.
  static constexpr int kMsgLinked = 82;
  static constexpr int kMsgLogOut = 89;
  static constexpr int kMsgDelete = 15;
  static constexpr int kMsgDeleting = 16;
  /// UI texts: the boxes' title, the delete box's yes and no labels.
  static constexpr int kUiTitle = 53;
  static constexpr int kUiDeleteYes = 20;
  static constexpr int kUiDeleteNo = 17;

  // Layout (`sUI`): row i shows sign-in kind AccountKinds[i].
  std::vector<Item_Account_List*> Accounts;
  std::vector<int> AccountKinds;
  engine::ui::Button* BackBtn = nullptr;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Accounts", &Lobby_Setting_Account::Accounts);
    f.Field("AccountKinds", &Lobby_Setting_Account::AccountKinds);
    f.Field("BackBtn", &Lobby_Setting_Account::BackBtn);
    f.Method("OnClick_AccountDelete", &Lobby_Setting_Account::OnClick_AccountDelete);
    f.Method("OnClick_LogOut", &Lobby_Setting_Account::OnClick_LogOut);
  }

  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Shows the rows of the kinds offered.
  void SetUI() override;
  void OnClick_AccountDelete();
  void OnClick_LogOut();
  /// A row's link button.
  void CallLogin(ACC_STATE kind);

private:
  /// The kind of row i (the guest kind for a row the layout gives none).
  ACC_STATE KindOf(std::size_t i) const {
    return i < AccountKinds.size() ? static_cast<ACC_STATE>(AccountKinds[i]) : ACC_STATE::Guest;
  }
  /// After the typed word and the yes/no: tells the player and asks the server.
  void SendDelete();
  bool _deleting = false;
};
