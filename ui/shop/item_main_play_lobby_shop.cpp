/*
 * Builds the goods list of each shop tab, then shows one tab's page at a time. SetData fills
 * DIC_TDatas first, because button visibility, badges and new pages are read from it, and then
 * turns the first tab on. Clicks go through OnTabClick to SetSelectUI, which turns the old tab off
 * and the new one on with ActiveTab; that method makes a page on first need and keeps it in
 * LoadPool. While enabled, the page listens for shop notices and refreshes the badges.
 */
#include "ui/shop/item_main_play_lobby_shop.h"

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/tool_data.h"
#include "ui/items/item_content.h"
#include "ui/lobby/item_top_hud.h"
#include "ui/shop/item_shop_item.h"
#include "ui/shop/item_shop_menu.h"
#include "user/records/shop_buy_info.h"
#include "user/user_info.h"

using TabName = Item_MAIN_Play_Lobby_Shop::TabName;

const char* Item_MAIN_Play_Lobby_Shop::MenuTemplate(TabName tab) {
  switch (tab) {
    case TabName::Normal: return "Item/Shop/Item_Shop_Menu_Normal";
    case TabName::Special: return "Item/Shop/Item_Shop_Menu_Special";
    case TabName::Exchange: return "Item/Shop/Item_Shop_Menu_Exchange";
    default: return "";
  }
}

void Item_MAIN_Play_Lobby_Shop::SetHudList() {
  Item_TopHud_Controller* hud = TopHud();
  if (hud == nullptr) return;
  hud->Init();
  hud->Active_Huds({ETopHud::ITEM_CASH, ETopHud::ITEM_GAHCA_NORMAL, ETopHud::ITEM_GAHCA_PREMIUM});
}

std::vector<const TShopInfoData*> Item_MAIN_Play_Lobby_Shop::TagAllTDatas(TabName tab) const {
  const ToolData* td = TDATA();
  const UserInfo* user = USER();
  std::vector<const TShopInfoData*> rows;
  if (td == nullptr || user == nullptr) return rows;
  std::vector<EShopGroupType> groups;
  // The group order here is the order of the returned rows: Special gives the day rows, then week,
  // then month. None matches no branch, so its list stays empty.
  if (tab == TabName::Normal)
    groups = {EShopGroupType::Gacha, EShopGroupType::Clear_Pkg, EShopGroupType::Coin, EShopGroupType::BaseKit, EShopGroupType::Cash};
  else if (tab == TabName::Special)
    groups = {EShopGroupType::DayLimit, EShopGroupType::WeekLimit, EShopGroupType::MonthLimit};
  else if (tab == TabName::Exchange)
    groups = {EShopGroupType::LuckyDraw_Exchange};
  for (EShopGroupType group : groups) {
    for (const TShopInfoData* row : td->GetShopGroupInfos(group)) {
      if (row != nullptr && user->IsOpen_ShopItem(*row)) rows.push_back(row);
    }
  }
  return rows;
}

bool Item_MAIN_Play_Lobby_Shop::IsActiveTab(TabName tab) const {
  const auto found = DIC_TDatas.find(tab);
  return found != DIC_TDatas.end() && !found->second.empty();
}

std::string Item_MAIN_Play_Lobby_Shop::GetShopTabName(TabName tab) const {
  const ToolData* td = TDATA();
  if (td == nullptr) return {};
  switch (tab) {
    case TabName::Normal: return GameValue::GetUIString(*td, 500037);
    case TabName::Special: return GameValue::GetUIString(*td, 500038);
    case TabName::Exchange: return GameValue::GetUIString(*td, 172047);
    default: return {};
  }
}

void Item_MAIN_Play_Lobby_Shop::SetData(std::shared_ptr<MAIN_Play::StartData> startdata, PopupArgs args) {
  // LoadPool is not cleared with the lists: a page made earlier is shown again with the goods it
  // was first given.
  SelectTab = TabName::None;
  DIC_TDatas.clear();
  for (const auto& [key, button] : Tab) {
    const auto tab = static_cast<TabName>(key);
    DIC_TDatas[tab] = TagAllTDatas(tab);
    if (button != nullptr) {
      button->GetObject()->SetActive(IsActiveTab(tab));
      button->SetLabel(GetShopTabName(tab));
      const engine::Ref<Item_MAIN_Play_Lobby_Shop> self(this);
      button->SetClickCB([self](int value) {
        if (self != nullptr) self->OnTabClick(value);
      }, key);
    }
    // Tabs start off, which also sets their badges; nothing is loaded here, since only a call with
    // `on` makes a page.
    ActiveTab(tab, EShopGroupType::None, false);
  }
  ActiveTab(static_cast<TabName>(FirstTab), EShopGroupType::None, true);
  SelectTab = static_cast<TabName>(FirstTab);
  Item_MAIN_Play_Lobby::SetData(std::move(startdata), std::move(args));
}

Item_Shop_Menu_Base* Item_MAIN_Play_Lobby_Shop::GetMenu(TabName tab) const {
  const auto found = LoadPool.find(tab);
  return found != LoadPool.end() ? found->second : nullptr;
}

void Item_MAIN_Play_Lobby_Shop::ActiveTab(TabName tab, EShopGroupType group, bool on) {
  const auto button = Tab.find(static_cast<int>(tab));
  if (button == Tab.end()) return;
  if (button->second != nullptr) {
    button->second->SetDisable(!on);
    button->second->ActiveAlram(IsAlram(tab));
  }
  // A page is stored only once its component is found, so after a failed load the next showing
  // tries again. Turning a tab off never loads it.
  if (on && !LoadPool.contains(tab)) {
    MainMng* main = MAIN();
    engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
    engine::Object* made = templates != nullptr ? templates->Load(MenuTemplate(tab), LoadPanel != nullptr ? LoadPanel : GetObject()) : nullptr;
    auto* menu = made != nullptr ? made->GetComponent<Item_Shop_Menu_Base>() : nullptr;
    if (menu != nullptr) {
      LoadPool[tab] = menu;
      // The goods are handed over once, here, and before SetUI below is called.
      menu->SetData(DIC_TDatas[tab]);
    } else {
      engine::Log::Warn("[Shop] the page of tab {} could not be made", static_cast<int>(tab));
    }
  }
  if (Item_Shop_Menu_Base* menu = GetMenu(tab)) {
    menu->GetObject()->SetActive(on);
    if (on) menu->SetUI(group);
  }
}

void Item_MAIN_Play_Lobby_Shop::OnTabClick(int tab) {
  // A click on the shown tab is dropped here; SetSelectUI has no such check, so calling it with
  // the current tab and another group still passes the group on.
  if (static_cast<TabName>(tab) == SelectTab) return;
  SetSelectUI(static_cast<TabName>(tab), EShopGroupType::None);
}

void Item_MAIN_Play_Lobby_Shop::SetSelectUI(TabName tab, EShopGroupType group) {
  ActiveTab(SelectTab, EShopGroupType::None, false);
  ActiveTab(tab, group, true);
  SelectTab = tab;
}

bool Item_MAIN_Play_Lobby_Shop::IsAlram(TabName tab) const {
  UserInfo* user = USER();
  const auto found = DIC_TDatas.find(tab);
  return user != nullptr && found != DIC_TDatas.end() && ShopHasFreeGood(*user, found->second);
}

// The flag is ignored: it speaks for the shop as a whole, while a button's badge depends on its
// own tab's goods, so the tabs are worked out again.
void Item_MAIN_Play_Lobby_Shop::RefreshAlram(bool) {
  for (const auto& [key, button] : Tab) {
    if (key != -1 && button != nullptr) button->ActiveAlram(IsAlram(static_cast<TabName>(key)));
  }
}

void Item_MAIN_Play_Lobby_Shop::OnEnable() {
  Item_MAIN_Play_Lobby::OnEnable();
  // A non-zero id means the listener is already registered; without this test a second enable
  // would add another one and lose the first id.
  if (!MainMng::IsValid() || m_AlramId != 0) return;
  const engine::Ref<Item_MAIN_Play_Lobby_Shop> self(this);
  m_AlramId = MainMng::Instance().Notices().Add_AlramAction(EContentType::Menu_Shop, [self](bool on) {
    if (self != nullptr) self->RefreshAlram(on);
  });
}

void Item_MAIN_Play_Lobby_Shop::OnDisable() {
  // The id is needed to remove the listener, and goes back to 0 so the next OnEnable registers
  // again. The manager may already be gone, hence the IsValid test.
  if (MainMng::IsValid() && m_AlramId != 0) MainMng::Instance().Notices().Remove_AlramAction(EContentType::Menu_Shop, m_AlramId);
  m_AlramId = 0;
  // A buy can leave goods in the mailbox (a membership's daily rewards, a package sent by post):
  // the mailbox is read again on leaving the shop so its mark is current.
  if (WebMng* web = WEB()) web->SEND_REQ_POST_INFO(nullptr);
}
