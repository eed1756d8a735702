#pragma once
// The shop's exchange page: a tab per exchange kind the lucky draws offer (running draws first,
// then ended ones whose currency the player still holds, the skin pass's among those), the chosen
// kind's goods, its currency, and the time left of the draw that sells it. Ended draws keep their
// exchange open while their currency is held.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/items/item_content.h"
#include "ui/lobby/item_top_hud.h"
#include "ui/shop/item_shop_menu.h"

class Event_LuckyDraw;
class TShopInfoData;

class Item_Shop_Menu_Exchange : public Item_Shop_Menu_Base {
  BUNKER_COMPONENT(Item_Shop_Menu_Exchange)
public:
  /// The kind tabs: the layout holds the first, made of KindTabTemplate, and more are copied from
  /// it under the same parent; the skin pass has its own tab, which stands among them.
  std::vector<Item_Content*> KindTabs;
  std::string KindTabTemplate = "Item/LuckyDraw/Item_LuckyDraw_Tab";
  Item_Content* SkinPassTab = nullptr;
  Item_TopHud_EventItem* Hud = nullptr;
  /// Where the chosen kind's goods go, one per row.
  engine::Object* List = nullptr;
  std::string ItemTemplate = "Item/LuckyDraw/Item_LuckyDraw_Shop";

  static void DescribeFields(auto& f) {
    Item_Shop_Menu_Base::DescribeFields(f);
    f.Field("KindTabs", &Item_Shop_Menu_Exchange::KindTabs);
    f.Field("KindTabTemplate", &Item_Shop_Menu_Exchange::KindTabTemplate);
    f.Field("SkinPassTab", &Item_Shop_Menu_Exchange::SkinPassTab);
    f.Field("Hud", &Item_Shop_Menu_Exchange::Hud);
    f.Field("List", &Item_Shop_Menu_Exchange::List);
    f.Field("ItemTemplate", &Item_Shop_Menu_Exchange::ItemTemplate);
  }

  void SetData(const std::vector<const TShopInfoData*>& rows) override;
  void SetUI(EShopGroupType tab) override;
  void SelectValue(int32_t value, bool force);
  /// The tab of a kind value (the skin pass's for 100), or none.
  Item_Content* GetTab(int32_t value) const;
  /// Milliseconds left of the running draw that sells the chosen kind; 0 without one.
  int64_t Func_ExchangeTimer() const;

  const std::vector<int32_t>& GetTabValues() const { return tabValues; }
  int32_t GetSelectValue() const { return selectValue; }
  const std::vector<const TShopInfoData*>& GetShopList() const { return shopList; }

private:
  void SetTabs();
  std::vector<int32_t> Kinds() const;
  std::vector<const TShopInfoData*> m_Rows;
  std::map<int32_t, std::vector<const TShopInfoData*>> DIC_Value;
  std::vector<int32_t> tabValues;
  int32_t selectValue = 0;
  int64_t m_PlayEvent = 0;
  std::vector<const TShopInfoData*> shopList;
};
