/*
 * Fills a shop panel with widgets, one per table row or, for draws, one per box. SetData stores
 * the rows and ends in the virtual SetItems, which destroys the old widgets and makes new ones;
 * SetUI redraws the widgets already there. The rows are held as plain pointers, so the tables must
 * outlive the group. ClearItems destroys what Items lists, so a widget kept out of that list has
 * to be destroyed on the spot.
 */
#include "ui/shop/item_shop_group.h"

#include <algorithm>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/tool_data.h"
#include "ui/shop/item_shop_item.h"
#include "ui/shop/item_shop_item_gacha.h"
#include "user/records/shop_buy_info.h"
#include "user/user_info.h"

void Item_Shop_Group::SetData(EShopGroupType type, std::vector<const TShopInfoData*> rows) {
  MyType = type;
  std::erase(rows, nullptr);
  TDatas = std::move(rows);
  if (Title != nullptr) {
    if (const ToolData* td = TDATA()) Title->SetText(GameValue::GetShopGroupTypeName(*td, type));
  }
  SetItems();
}

void Item_Shop_Group::ClearItems() {
  for (Item_Shop_Item_Base* item : Items) {
    if (item == nullptr) continue;
    engine::Object* object = item->GetObject();
    object->SetParent(nullptr, false);
    object->Destroy();
  }
  Items.clear();
}

Item_Shop_Item_Base* Item_Shop_Group::MakeItem(const std::string& name) {
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  engine::Object* parent = LoadPanel != nullptr ? LoadPanel : GetObject();
  engine::Object* made = templates != nullptr ? templates->Load(name, parent) : nullptr;
  auto* item = made != nullptr ? made->GetComponent<Item_Shop_Item_Base>() : nullptr;
  // Null here means no template store, a failed load, or an object without the widget component.
  // In the last case the object already sits under the panel and has to be removed.
  if (item == nullptr) {
    engine::Log::Warn("[Shop] no good template \"{}\"", name);
    if (made != nullptr) {
      made->SetParent(nullptr, false);
      made->Destroy();
    }
  }
  return item;
}

void Item_Shop_Group::SetItems() {
  ClearItems();
  for (const TShopInfoData* row : TDatas) {
    Item_Shop_Item_Base* item = MakeItem(row->m_LoadInfo);
    // A row whose template fails is left out, so Items can be shorter than TDatas and their
    // indexes need not match.
    if (item == nullptr) continue;
    item->GetObject()->SetName("Good" + std::to_string(row->m_Idx));
    item->SetData(*row);
    Items.push_back(item);
  }
}

void Item_Shop_Group::SetUI() {
  for (Item_Shop_Item_Base* item : Items) item->SetUI();
}

// --- limits --------------------------------------------------------------------------------------

std::vector<const TShopInfoData*> Item_Shop_Group_Limit::Ordered(std::vector<const TShopInfoData*> rows) {
  const UserInfo* user = USER();
  UserInfo* mutableUser = USER();
  const auto sold = [&](const TShopInfoData* row) {
    return user != nullptr && mutableUser->GetBuyInfo(row->m_Idx).IsSoldOut(*user);
  };
  std::stable_sort(rows.begin(), rows.end(), [&](const TShopInfoData* a, const TShopInfoData* b) {
    const bool sa = sold(a), sb = sold(b);
    // Unsold goes before sold whatever the sorting order: sold 1, unsold 3, unsold 2 becomes 2, 3,
    // 1. Ties keep their incoming order because the sort is stable.
    if (sa != sb) return !sa;
    return a->m_SortingOrder < b->m_SortingOrder;
  });
  return rows;
}

void Item_Shop_Group_Limit::SetData(EShopGroupType type, std::vector<const TShopInfoData*> rows) {
  MyType = type;
  // The comparator in Ordered dereferences both rows, so nulls must be gone first.
  std::erase(rows, nullptr);
  TDatas = Ordered(std::move(rows));
  SetItems();
}

void Item_Shop_Group_Limit::SetItems() {
  // Purchases may have sold goods out since the last fill.
  TDatas = Ordered(std::move(TDatas));
  Item_Shop_Group::SetItems();
}

// --- draws ---------------------------------------------------------------------------------------

void Item_Shop_Group_Gacha::SetData(EShopGroupType type, std::vector<const TShopInfoData*> rows) {
  // Group must be complete before the base SetData below, which calls SetItems and so reads it.
  // Group values 7, 3, 7 give box 7 with two rows, then box 3.
  Group.clear();
  for (const TShopInfoData* row : rows) {
    if (row == nullptr) continue;
    auto box = std::find_if(Group.begin(), Group.end(), [row](const auto& g) { return g.first == row->m_GroupValue; });
    if (box == Group.end()) box = Group.insert(Group.end(), {row->m_GroupValue, {}});
    box->second.push_back(row);
  }
  Item_Shop_Group::SetData(type, std::move(rows));
}

void Item_Shop_Group_Gacha::SetItems() {
  ClearItems();
  for (const auto& [box, rows] : Group) {
    if (rows.empty()) continue;
    Item_Shop_Item_Base* made = MakeItem(rows.front()->m_LoadInfo);
    auto* item = dynamic_cast<Item_Shop_Item_Gacha*>(made);
    // Another kind of widget cannot take a list of rows, and ClearItems would not find it later.
    if (item == nullptr) {
      if (made != nullptr) {
        made->GetObject()->SetParent(nullptr, false);
        made->GetObject()->Destroy();
      }
      continue;
    }
    item->GetObject()->SetName("Box" + std::to_string(box));
    item->SetData(rows);
    Items.push_back(item);
  }
}

// --- stage-clear packages ------------------------------------------------------------------------

void Item_Shop_Group_ClearPkg::SetUI() {
  // The widgets switch themselves on or off first, then the loop reads the result. ActiveSelf is a
  // child's own flag, so a hidden group can still find a visible child and come back.
  Item_Shop_Group::SetUI();
  const engine::Object* panel = LoadPanel != nullptr ? LoadPanel : GetObject();
  bool any = false;
  for (const engine::Object* child : panel->Children()) any = any || child->ActiveSelf();
  if (GetObject()->ActiveSelf() != any) GetObject()->SetActive(any);
}
