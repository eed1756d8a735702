/*
 * Groups the shop's exchange goods by kind, shows the kinds as tabs and fills the goods list,
 * currency display and timer for the chosen one. SetData keeps the exchange rows and hooks up the
 * callbacks; SetUI has to come after it, because SetTabs builds tabValues and DIC_Value from those
 * rows. SelectValue reads both, whether SetUI or a tab click calls it. It also notes the running
 * draw in m_PlayEvent, which Func_ExchangeTimer looks up again on every call.
 */
#include "ui/luckydraw/item_shop_menu_exchange.h"

#include <algorithm>

#include "engine/core/object.h"
#include "tables/game_value_luckydraw.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/events/event_rows.h"
#include "ui/luckydraw/luckydraw_shared.h"
#include "ui/shop/item_shop_item.h"
#include "user/records/event_luckydraw.h"
#include "user/user_info.h"

namespace {

// The pointers are borrowed from the user's records, so the list is meant for use at once and not
// for keeping.
std::vector<const SEvent_Base*> PlayerEvents(const UserInfo& user) {
  std::vector<const SEvent_Base*> out;
  for (const auto& [euid, evt] : user.DIC_EventList_EUID)
    if (evt != nullptr) out.push_back(evt.get());
  return out;
}

}  // namespace

void Item_Shop_Menu_Exchange::SetData(const std::vector<const TShopInfoData*>& rows) {
  Item_Shop_Menu_Base::SetData(rows);
  m_Rows.clear();
  for (const TShopInfoData* r : rows)
    if (r != nullptr && r->m_Group == EShopGroupType::LuckyDraw_Exchange) m_Rows.push_back(r);
  if (SkinPassTab != nullptr) {
    const engine::Ref<Item_Shop_Menu_Exchange> self(this);
    SkinPassTab->SetClickCB([self](int) {
      if (self) self->SelectValue(GameValue::LUCKYDRAW_EXCHANGE_SKINPASS, false);
    });
  }
  // The callbacks hold a Ref and test it before use, since they run later than this call.
  const engine::Ref<Item_Shop_Menu_Exchange> self(this);
  TimerCB = [self] { return self ? self->Func_ExchangeTimer() : int64_t{0}; };
}

void Item_Shop_Menu_Exchange::SetUI(EShopGroupType tab) {
  Item_Shop_Menu_Base::SetUI(tab);
  SetTabs();
  // A choice still on offer is kept. With tabs {3, 5} and selectValue 7 the choice falls to 3;
  // with no tabs it becomes 0.
  if (std::find(tabValues.begin(), tabValues.end(), selectValue) == tabValues.end())
    selectValue = tabValues.empty() ? 0 : tabValues.front();
  // Forced, because the goods may have been rebuilt while the chosen value stayed the same.
  SelectValue(selectValue, true);
}

// Keeps the order of tabValues without the skin pass, so entry i here belongs to KindTabs[i]. For
// {2, skin pass, 5} it gives {2, 5}, and 5 uses KindTabs[1].
std::vector<int32_t> Item_Shop_Menu_Exchange::Kinds() const {
  std::vector<int32_t> kinds;
  for (int32_t v : tabValues)
    if (v != GameValue::LUCKYDRAW_EXCHANGE_SKINPASS) kinds.push_back(v);
  return kinds;
}

void Item_Shop_Menu_Exchange::SetTabs() {
  const UserInfo* user = USER();
  const ToolData* td = TDATA();
  tabValues = user != nullptr ? Event_LuckyDraw::GetExchangeTabs(PlayerEvents(*user), m_Rows, *user) : std::vector<int32_t>{};
  DIC_Value.clear();
  // m_Rows holds no null, as SetData drops them, so the rows are read here unchecked.
  for (const TShopInfoData* r : m_Rows)
    if (std::find(tabValues.begin(), tabValues.end(), r->m_GroupValue) != tabValues.end()) DIC_Value[r->m_GroupValue].push_back(r);
  for (auto& [value, list] : DIC_Value)
    std::stable_sort(list.begin(), list.end(), [](const TShopInfoData* a, const TShopInfoData* b) {
      // Equal sorting orders fall back to m_Idx: (order 2, idx 5), (1, 9), (2, 3) become (1, 9),
      // (2, 3), (2, 5).
      return a->m_SortingOrder != b->m_SortingOrder ? a->m_SortingOrder < b->m_SortingOrder : a->m_Idx < b->m_Idx;
    });
  if (KindTabs.empty() || KindTabs.front() == nullptr) return;
  const std::vector<int32_t> kinds = Kinds();
  // Copies once made stay; those past the kinds offered are hidden.
  while (KindTabs.size() < kinds.size()) {
    Item_Content* copy = LuckyDrawUi::CloneTab(*KindTabs.front(), KindTabTemplate, "Kind" + std::to_string(KindTabs.size()));
    // Kinds left without a tab get null from GetTab, which its callers check.
    if (copy == nullptr) break;
    KindTabs.push_back(copy);
  }
  const engine::Ref<Item_Shop_Menu_Exchange> self(this);
  for (std::size_t i = 0; i < KindTabs.size(); ++i) {
    Item_Content* tab = KindTabs[i];
    if (tab == nullptr) continue;
    tab->GetObject()->SetActive(i < kinds.size());
    if (i >= kinds.size()) continue;
    if (td != nullptr) tab->SetLabel(GameValue::GetLuckyDrawKindName(*td, kinds[i]));
    const int32_t kind = kinds[i];
    tab->SetClickCB([self, kind](int) {
      if (self) self->SelectValue(kind, false);
    });
  }
  const bool skinPass = std::find(tabValues.begin(), tabValues.end(), GameValue::LUCKYDRAW_EXCHANGE_SKINPASS) != tabValues.end();
  if (SkinPassTab != nullptr) {
    SkinPassTab->GetObject()->SetActive(skinPass);
    // The skin pass's tab stands among the kind tabs, at its place in the order.
    engine::Object* row = KindTabs.front()->GetObject()->Parent();
    if (SkinPassTab->GetObject()->Parent() != row) SkinPassTab->GetObject()->SetParent(row, false);
  }
  // Places are set from the lowest up, so placing one tab does not shift those already placed
  // before it.
  for (std::size_t i = 0; i < tabValues.size(); ++i)
    if (Item_Content* tab = GetTab(tabValues[i])) tab->GetObject()->SetSiblingIndex(static_cast<int>(i));
}

Item_Content* Item_Shop_Menu_Exchange::GetTab(int32_t value) const {
  if (value == GameValue::LUCKYDRAW_EXCHANGE_SKINPASS) return SkinPassTab;
  const std::vector<int32_t> kinds = Kinds();
  const auto it = std::find(kinds.begin(), kinds.end(), value);
  const auto pos = static_cast<std::size_t>(it - kinds.begin());
  return it != kinds.end() && pos < KindTabs.size() ? KindTabs[pos] : nullptr;
}

// An unforced call for the current value does nothing. A value without goods is accepted and shows
// an empty list.
void Item_Shop_Menu_Exchange::SelectValue(int32_t value, bool force) {
  if (!force && value == selectValue) return;
  selectValue = value;
  for (int32_t v : tabValues)
    if (Item_Content* tab = GetTab(v)) tab->SetDisable(v != value, false);
  const auto found = DIC_Value.find(value);
  shopList = found != DIC_Value.end() ? found->second : std::vector<const TShopInfoData*>{};
  // Cleared before the search, so a kind that no running draw sells leaves 0 and the timer returns
  // 0.
  m_PlayEvent = 0;
  if (const UserInfo* user = USER())
    for (const SEvent_Base* e : PlayerEvents(*user)) {
      const auto* d = dynamic_cast<const Event_LuckyDraw*>(e);
      if (d != nullptr && d->ChangeShop == value && d->IsPlay()) {
        m_PlayEvent = d->EUID;
        break;
      }
    }
  const int32_t currency = Event_LuckyDraw::GetExchangePriceItem(shopList, value);
  if (Hud != nullptr) {
    Hud->GetObject()->SetActive(currency > 0);
    if (currency > 0) Hud->SetItem(currency);
  }
  // Row i shows shopList[i], so Load must not return more rows than the count asked for.
  const std::vector<engine::Object*> rows = EventRows::Load(List, ItemTemplate, shopList.size(), "Good");
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (auto* good = rows[i]->GetComponent<Item_Shop_Item_Base>()) good->SetData(*shopList[i]);
}

int64_t Item_Shop_Menu_Exchange::Func_ExchangeTimer() const {
  const UserInfo* user = USER();
  const SEvent_Base* evt = user != nullptr && m_PlayEvent != 0 ? user->GetEvent(m_PlayEvent) : nullptr;
  // An ETime of 0 or less counts as no end time; subtracting the server time from it would give a
  // large negative number.
  if (evt == nullptr || evt->ETime <= 0) return 0;
  return evt->ETime - user->ServerTimeMs();
}
