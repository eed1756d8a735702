#pragma once
// The clear-package offer: one stage-clear package shown as the shop shows it, opened with the
// package's shop row as its first argument.
#include "ui/popup_base.h"

class Item_Shop_Item_ClearPkg;

class Shop_Package_ClearPkg : public PopupBase {
  BUNKER_COMPONENT(Shop_Package_ClearPkg)
public:
  Item_Shop_Item_ClearPkg* sUI = nullptr;  ///< the package on offer

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("sUI", &Shop_Package_ClearPkg::sUI);
  }

  /// Fills the package from the first argument (a `const TShopInfoData*`); any other argument
  /// leaves it empty and hidden.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
};
