/*
 * Passes the shop row from the popup arguments to the package entry, then runs the base setup.
 */
#include "ui/shop/shop_package_clearpkg.h"

#include <any>

#include "engine/core/object.h"
#include "tables/shop_tables.h"
#include "ui/shop/item_shop_item.h"

void Shop_Package_ClearPkg::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  const TShopInfoData* row = nullptr;
  // Read before the arguments are moved on below; the pointer form of any_cast gives null on
  // another type instead of throwing.
  if (!aobjValue.empty())
    if (const auto* arg = std::any_cast<const TShopInfoData*>(&aobjValue.front())) row = *arg;
  if (sUI != nullptr) {
    sUI->GetObject()->SetActive(row != nullptr);
    if (row != nullptr) sUI->SetData(*row);
  }
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}
