#pragma once
// A group of the shop: one good widget per row of one shop group, made from the template each
// row names; the limit groups list sold-out goods last, the draw group makes one entry per box,
// the stage-clear group hides once all its packages hide.
#include <map>
#include <string>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/ui/text.h"
#include "tables/shop_tables.h"

class Item_Shop_Item_Base;

class Item_Shop_Group : public ObjMng {
  BUNKER_COMPONENT(Item_Shop_Group)
public:
  engine::ui::Text* Title = nullptr;
  engine::Object* LoadPanel = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Title", &Item_Shop_Group::Title);
    f.Field("LoadPanel", &Item_Shop_Group::LoadPanel);
  }

  virtual void SetData(EShopGroupType type, std::vector<const TShopInfoData*> rows);
  virtual void SetItems();
  virtual void SetUI();

  EShopGroupType GetType() const { return MyType; }
  const std::vector<const TShopInfoData*>& GetTDatas() const { return TDatas; }
  const std::vector<Item_Shop_Item_Base*>& GetItems() const { return Items; }

protected:
  /// Destroys the widgets of the last fill.
  void ClearItems();
  /// Makes one widget from a template name under LoadPanel; none when the template is missing.
  Item_Shop_Item_Base* MakeItem(const std::string& name);

  EShopGroupType MyType = EShopGroupType::None;
  std::vector<const TShopInfoData*> TDatas;
  std::vector<Item_Shop_Item_Base*> Items;
};

/// The day, week and month limits: goods still on sale first, sold-out ones last, each part by
/// sorting order.
class Item_Shop_Group_Limit : public Item_Shop_Group {
  BUNKER_COMPONENT(Item_Shop_Group_Limit)
public:
  static void DescribeFields(auto& f) { Item_Shop_Group::DescribeFields(f); }
  void SetData(EShopGroupType type, std::vector<const TShopInfoData*> rows) override;
  void SetItems() override;
  /// The order of the limit groups for the player.
  static std::vector<const TShopInfoData*> Ordered(std::vector<const TShopInfoData*> rows);
};

/// Draw boxes: one entry per box number, serving every row of the box.
class Item_Shop_Group_Gacha : public Item_Shop_Group {
  BUNKER_COMPONENT(Item_Shop_Group_Gacha)
public:
  static void DescribeFields(auto& f) { Item_Shop_Group::DescribeFields(f); }
  void SetData(EShopGroupType type, std::vector<const TShopInfoData*> rows) override;
  void SetItems() override;

private:
  std::vector<std::pair<int, std::vector<const TShopInfoData*>>> Group;  ///< box number, its rows, in first-row order
};

/// Stage-clear packages: the group shows while one of its packages shows.
class Item_Shop_Group_ClearPkg : public Item_Shop_Group {
  BUNKER_COMPONENT(Item_Shop_Group_ClearPkg)
public:
  static void DescribeFields(auto& f) { Item_Shop_Group::DescribeFields(f); }
  void SetUI() override;
};
