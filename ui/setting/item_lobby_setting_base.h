#pragma once
// The pages of the settings popup's tabs: each is made the first time its tab is chosen, kept by
// the popup, and told SetData every time the tab is chosen again.
#include "core/managers/obj_mng.h"

class PopupBase;

class Item_Lobby_Setting_Base : public ObjMng {
  BUNKER_COMPONENT(Item_Lobby_Setting_Base)
public:
  static void DescribeFields(auto&) {}

  /// The tab was chosen; `popup` is the settings popup that holds the page.
  virtual void SetData(PopupBase* popup) = 0;
  /// Shows or hides the page.
  void SetActive(bool active) { GetObject()->SetActive(active); }
};

/// The notices page: it shows its layout and does nothing of its own.
class Item_Lobby_Setting_Notice : public Item_Lobby_Setting_Base {
  BUNKER_COMPONENT(Item_Lobby_Setting_Notice)
public:
  static void DescribeFields(auto&) {}
  void SetData(PopupBase*) override {}
};
