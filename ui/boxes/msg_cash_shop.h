#pragma once
// The gem shop box: the packs of gems in a grid, opened when a gem price cannot be paid or from
// the top bar; a pack bought closes it, and its shop button leads to the lobby's shop tab.
#include <string>
#include <vector>

#include "ui/boxes/msg_box_base.h"

class Item_Shop_Item_Cash;
class TShopInfoData;

class Msg_CashShop : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_CashShop)
public:
  std::string Template = "Item/Shop/Item_Shop_Item_Cash";  ///< one pack (an Item_Shop_Item_Cash)
  engine::Object* LoadPanel = nullptr;                      ///< the grid the packs are made in

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Template", &Msg_CashShop::Template);
    f.Field("LoadPanel", &Msg_CashShop::LoadPanel);
    f.Method("OnClick_GoShop", &Msg_CashShop::OnClick_GoShop);
  }

  /// No arguments are read.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// A pack's buy result: a success closes the box.
  void BuyResultCB(int result, Item_Shop_Item_Cash* item);
  void OnClick_GoShop();
  /// Closes once, however many closes are asked for.
  void Close(int result) override;

  const std::vector<Item_Shop_Item_Cash*>& GetItems() const { return Items; }

private:
  std::vector<const TShopInfoData*> TDatas;
  std::vector<Item_Shop_Item_Cash*> Items;
  bool _closing = false;
};
