#pragma once
// The hero screen: one hero, a row of tabs (upgrade, skins), and the page of the tab shown, each
// page made from "Item/Unit/Item_Lobby_<content>" on its first use and kept until the screen
// closes. A locked content's tab shows its lock message; the skin tab of a hero without skins is
// locked and silent.
#include <map>

#include "tables/table_enums_content.h"
#include "ui/items/item_content.h"
#include "ui/popup_base.h"
#include "user/records/u_unit.h"

class Item_Lobby_Unit;

class Lobby_Unit : public PopupBase {
  BUNKER_COMPONENT(Lobby_Unit)
public:
  engine::Object* rtfLoadPanel = nullptr;
  std::map<EContentType, Item_Content*> Tab;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("rtfLoadPanel", &Lobby_Unit::rtfLoadPanel);
    f.Field("Tab", &Lobby_Unit::Tab);
    f.Method("OnClick_TabUpgrade", &Lobby_Unit::OnClick_TabUpgrade);
    f.Method("OnClick_TabSkin", &Lobby_Unit::OnClick_TabSkin);
  }

  /// Arguments: [UUnit] (the hero; a missing one closes the screen).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// The upgrade tab's alarm, then the texts.
  void SetUI() override;
  void Close(int result) override;
  /// Shows the page of `content`; nothing for a locked content (its message shows), the skin page
  /// of a hero without skins, or the page already shown.
  void StateChange(EContentType content);
  void OnClick_Tab(EContentType content);
  void OnClick_TabUpgrade() { OnClick_Tab(EContentType::Unit_Upgrade); }
  void OnClick_TabSkin() { OnClick_Tab(EContentType::Unit_Skin); }
  /// "Off" on the current tab, "On" on `content`'s, and `content` recorded, pages unchanged.
  void SetMenuUI(EContentType content);

  EContentType GetState() const { return State; }
  /// The hero shown, as the player holds it now.
  const UUnit& GetUnit() const;
  Item_Lobby_Unit* GetPage(EContentType content) const;
  /// Whether the hero has at least one skin in the skin table.
  bool HasSkins() const;

private:
  void SetTabs();
  bool IsTabLocked(EContentType content, bool viewMsg) const;

  std::map<EContentType, Item_Lobby_Unit*> MenuItems;
  EContentType State = EContentType::None;
  UUnit Unit;
};
