#pragma once
// The lobby's main screen: the frame that stays open for the whole lobby, with the top bar, five
// menu tabs at the bottom (shop, deck, battle, heroes, headquarters) and one tab page at a time in
// between. Pages are made from "Item/Lobby/Item_MAIN_Play_Lobby_<Tab>" on their first visit and
// kept for the screen's life; a locked tab only shows its lock notice.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "tables/table_enums_content.h"
#include "ui/items/item_content.h"
#include "ui/popup_base.h"

class Item_MAIN_Play_Lobby;
class Item_TopHud_Controller;

class MAIN_Play : public PopupBase {
  BUNKER_COMPONENT(MAIN_Play)
public:
  /// The tabs; the number is also the order of the bottom menu.
  enum class MenuItem : int32_t { None = -1, Shop = 0, Deck = 1, Battle = 2, Unit = 3, HQ = 4, End = 5 };

  /// What the opener asks the lobby to show.
  class StartData {
  public:
    int64_t ID = 0;                                     ///< stage or record to focus; 0: none
    EBaseAnimName StartAnim = EBaseAnimName::Start;     ///< opening animation (Init: none)
    MenuItem MainTab = MenuItem::Battle;                ///< tab shown first
    EContentType Content = EContentType::None;          ///< content to open or select
  };

  /// Layout: the top bar, the page panel and the five tab buttons.
  Item_TopHud_Controller* TopHuds = nullptr;
  engine::Object* rtfLoadPanel = nullptr;
  std::map<MenuItem, Item_Content*> Tab;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("TopHuds", &MAIN_Play::TopHuds);
    f.Field("rtfLoadPanel", &MAIN_Play::rtfLoadPanel);
    f.Field("Tab", &MAIN_Play::Tab);
    f.Method("OnClick_Shop", &MAIN_Play::OnClick_Shop);
    f.Method("OnClick_Deck", &MAIN_Play::OnClick_Deck);
    f.Method("OnClick_Battle", &MAIN_Play::OnClick_Battle);
    f.Method("OnClick_Unit", &MAIN_Play::OnClick_Unit);
    f.Method("OnClick_HQ", &MAIN_Play::OnClick_HQ);
  }

  /// Arguments: [StartData] (a missing or wrong first argument opens the battle tab).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Base step, then the tab buttons' locks and badges.
  void SetUI() override;
  /// Switches to a tab: nothing for the tab shown or one the lobby does not hold; a locked tab
  /// shows its lock notice and changes nothing.
  void StateChange(MenuItem s, std::shared_ptr<StartData> d = {}, PopupArgs a = {});
  /// Refreshes the five tab buttons (lock mark, disabled look, badge).
  void Set_MenuContentLockUI();
  /// The top bar each page sets up.
  Item_TopHud_Controller* GetTopHudController() const { return TopHuds; }
  /// The top bar of a page opened over the lobby (the lucky draw, the dungeon): coins, paid
  /// currency and energy.
  void SetPageHud();
  /// Gives the top bar back to the tab page shown, when such a page closes.
  void ResetHud();
  /// Whether that tab is shown (None: before the first switch).
  bool IsMenuMode(MenuItem tab) const { return State == tab; }
  /// The tab's page, or none when it was never visited.
  Item_MAIN_Play_Lobby* GetTabItem(MenuItem tab) const;
  /// The tab shown.
  MenuItem GetState() const { return State; }
  /// The content type that guards a tab (None for a tab the lobby does not hold).
  EContentType GetMenuContent(MenuItem tab) const;
  /// "Off" on the shown tab's button, "On" on `tab`'s, and `tab` recorded as shown.
  void SetMenuUI(MenuItem tab);
  void SetMenuUI_Off(MenuItem tab);
  void SetMenuUI_On(MenuItem tab);

  void OnClick_Shop() { OnClick_Tab(MenuItem::Shop); }
  void OnClick_Deck() { OnClick_Tab(MenuItem::Deck); }
  void OnClick_Battle() { OnClick_Tab(MenuItem::Battle); }
  void OnClick_Unit() { OnClick_Tab(MenuItem::Unit); }
  void OnClick_HQ() { OnClick_Tab(MenuItem::HQ); }

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  void OnClick_Tab(MenuItem tab);

  MenuItem State = MenuItem::None;
  std::map<MenuItem, Item_MAIN_Play_Lobby*> MenuItems;
  std::map<MenuItem, EContentType> MenuContent;
  int m_ContentCheckId = 0;
};

/// The tab's name as the page assets use it ("Battle"); empty for None and End.
std::string_view ToString(MAIN_Play::MenuItem tab);
