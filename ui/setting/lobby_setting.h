#pragma once
// The settings popup: one tab per content (options, mailbox, notices), each tab's page made from
// "Item/Setting/Item_Setting_<content>" the first time it is chosen and kept while the popup is
// open. During a battle only the mailbox tab is shown, and the popup opens on it.
#include <map>
#include <string>

#include "engine/core/ref.h"
#include "tables/table_enums_content.h"
#include "ui/items/item_content.h"
#include "ui/popup_base.h"
#include "ui/setting/item_lobby_setting_base.h"

class Lobby_Setting : public PopupBase {
  BUNKER_COMPONENT(Lobby_Setting)
public:
  static constexpr const char* kPagePrefix = "Item/Setting/Item_Setting_";

  // Layout (`_sUI`).
  std::map<EContentType, Item_Content*> Tab;  ///< tab buttons by content (Config, Mail, Notice)
  engine::Object* LoadTrm = nullptr;          ///< parent of the pages
  /// Tab backgrounds of the shown tab and of the others.
  std::string _btnEnableImage = "UI/Common/Tab_On";
  std::string _btnDisableImage = "UI/Common/Tab_Off";

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Tab", &Lobby_Setting::Tab);
    f.Field("LoadTrm", &Lobby_Setting::LoadTrm);
    f.Field("_btnEnableImage", &Lobby_Setting::_btnEnableImage);
    f.Field("_btnDisableImage", &Lobby_Setting::_btnDisableImage);
  }

  /// Argument 0 (an EContentType, optional): the tab to start on (Config when absent); during a
  /// battle always Mail.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Shows the tabs the moment allows, with their locks and badges, each switching to its page.
  void Set_MenuContentLockUI();
  /// Switches to a tab: a locked one shows its lock notice, the shown one does nothing, a page
  /// whose template does not load keeps the tab shown.
  void StateChange(EContentType state);
  /// Marks `state` as the shown tab (the old one dimmed).
  void SetMenuUI(EContentType state);
  void SetMenuUI_On(EContentType state);
  void SetMenuUI_Off(EContentType state);

  /// The tab shown (None before the first).
  EContentType State() const { return m_State; }
  /// The page of a tab once made, or nothing.
  Item_Lobby_Setting_Base* MenuItem(EContentType content) const;

private:
  static bool InBattle();

  std::map<EContentType, engine::Ref<Item_Lobby_Setting_Base>> MenuItems;
  EContentType m_State = EContentType::None;
};
