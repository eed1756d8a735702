#pragma once
// The lobby's shop page: three tabs (normal goods, the day/week/month limits, the lucky draw's
// exchange goods), a tab button only for a tab with goods, a badge while a free good can still be
// taken, and each tab's goods page loaded on its first showing and kept with its first lists.
#include <map>
#include <vector>

#include "core/managers/content_notices.h"
#include "tables/shop_tables.h"
#include "ui/lobby/item_main_play_lobby.h"

class Item_Content;
class Item_Shop_Menu_Base;

class Item_MAIN_Play_Lobby_Shop : public Item_MAIN_Play_Lobby {
  BUNKER_COMPONENT(Item_MAIN_Play_Lobby_Shop)
public:
  enum class TabName : int32_t { None = -1, Normal = 0, Special = 1, Exchange = 2 };

  /// Tab buttons: shown when the tab has goods; Disable is the not-chosen look, Alram the badge.
  std::map<int, Item_Content*> Tab;
  engine::Object* LoadPanel = nullptr;  ///< where the tab pages are made
  int FirstTab = 0;                     ///< the tab shown on entering

  static void DescribeFields(auto& f) {
    Item_MAIN_Play_Lobby::DescribeFields(f);
    f.Field("Tab", &Item_MAIN_Play_Lobby_Shop::Tab);
    f.Field("LoadPanel", &Item_MAIN_Play_Lobby_Shop::LoadPanel);
    f.Field("FirstTab", &Item_MAIN_Play_Lobby_Shop::FirstTab);
  }

  void SetData(std::shared_ptr<MAIN_Play::StartData> startdata, PopupArgs args) override;
  void SetHudList() override;
  /// The goods of a tab, open for the player, in the tab's group order.
  std::vector<const TShopInfoData*> TagAllTDatas(TabName tab) const;
  bool IsActiveTab(TabName tab) const;
  std::string GetShopTabName(TabName tab) const;
  void ActiveTab(TabName tab, EShopGroupType group, bool on);
  void OnTabClick(int tab);
  /// Shows a tab with one of its groups chosen.
  void SetSelectUI(TabName tab, EShopGroupType group);
  /// A free good of the tab not yet sold out.
  bool IsAlram(TabName tab) const;
  void RefreshAlram(bool active);

  TabName GetSelectTab() const { return SelectTab; }
  /// The page of a tab once loaded, else none.
  Item_Shop_Menu_Base* GetMenu(TabName tab) const;
  /// The page template of a tab.
  static const char* MenuTemplate(TabName tab);

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  std::map<TabName, Item_Shop_Menu_Base*> LoadPool;
  TabName SelectTab = TabName::None;
  std::map<TabName, std::vector<const TShopInfoData*>> DIC_TDatas;
  ContentNotices::ListenerId m_AlramId = 0;
};
