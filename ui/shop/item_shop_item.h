#pragma once
// The shop's goods: the base every good widget shares (its row, the chain it walks while a row is
// sold out, the skin-box pick and the buy), and the kinds that draw a good: coins and other
// goods bought with items or adverts, the day/week/month limits, plain goods, packs of gems and
// stage-clear packages.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "tables/shop_tables.h"
#include "ui/items/item_price.h"

class ShopBuyInfo;
class TItemInfoData;
class UserInfo;

/// The price of one more buy of a row and its sale price (the sale figure in per cent of it,
/// rounded down to a multiple of 5).
int32_t ShopSalePrice(const PriceInfo& price, int32_t buyCnt);
/// The item a price is paid in: its item for an item price, else the coin.
int32_t ShopPriceItemIdx(const PriceInfo& price);
/// Whether one of the rows is free and not yet sold out for the player (a shop badge).
bool ShopHasFreeGood(UserInfo& user, const std::vector<const TShopInfoData*>& rows);
/// Shows or hides an object when that changes anything; nothing for none.
void ShopSetShown(engine::Object* object, bool on);

class Item_Shop_Item_Base : public ObjMng {
  BUNKER_COMPONENT(Item_Shop_Item_Base)
public:
  static void DescribeFields(auto& f) { f.Method("OnClick", &Item_Shop_Item_Base::OnClick); }

  /// Takes a row, walks its chain to the first good that can still be bought, then redraws.
  virtual void SetData(const TShopInfoData& row);
  virtual void SetUI();
  virtual void SetSaleUI() {}
  virtual void SetBonusUI() {}
  virtual void OnClick_RewardInfo(const RewardInfo& reward);
  virtual void OnClick();

  /// Moves TData along the chain while it is sold out; a chain whose last good is at its limit
  /// shows its head. A missing row or one met twice ends the walk.
  void CheckNextInfo();
  /// Buys the good shown (a skin-box pick above 0 goes with it); success walks the chain on.
  void Buy(int32_t pick);
  /// The item record of the reward when it is a skin box, else none.
  const TItemInfoData* GetSkinBox() const;
  /// The stored pick of the skin box, 0 without one or when the box's draw group lacks it.
  int32_t GetSkinBoxPick() const;
  /// Opens the box's pick; `cb` hears the pick, 0 when none was made.
  void OpenSkinBoxPick(std::function<void(int32_t)> cb);
  /// The picked reward of a skin box, else the row's reward.
  RewardInfo GetViewReward() const;
  /// The stored-setting key of a skin-box pick of a user and good.
  static std::string GetSkinBoxPickKey(int64_t userNo, int32_t shopIdx);

  const TShopInfoData* GetTData() const { return TData; }
  const TShopInfoData* GetTStart() const { return TStart; }
  /// The player's buy record of TData (made when missing); the row must be set.
  ShopBuyInfo& BuyInfo() const;
  bool IsSoldOut() const;

protected:
  const TShopInfoData* TData = nullptr;
  const TShopInfoData* TStart = nullptr;
};

/// Coins, tickets and advert goods: the reward with its count, the price (a free one in its own
/// tag), the red dot of a free good, the limit.
class Item_Shop_Item_Coin : public Item_Shop_Item_Base {
  BUNKER_COMPONENT(Item_Shop_Item_Coin)
public:
  Item_Price* Price = nullptr;
  Item_Price* FreePrice = nullptr;
  engine::ui::Text* Name = nullptr;
  engine::ui::Text* Desc = nullptr;
  engine::ui::Text* Cnt = nullptr;
  engine::ui::Text* LimitCnt = nullptr;
  engine::Object* SoldOut = nullptr;
  engine::Object* Alram = nullptr;

  static void DescribeFields(auto& f) {
    Item_Shop_Item_Base::DescribeFields(f);
    f.Field("Price", &Item_Shop_Item_Coin::Price);
    f.Field("FreePrice", &Item_Shop_Item_Coin::FreePrice);
    f.Field("SaleActive", &Item_Shop_Item_Coin::SaleActive_);
    f.Field("SaleStringIdx", &Item_Shop_Item_Coin::SaleStringIdx_);
    f.Field("SaleText", &Item_Shop_Item_Coin::SaleText_);
    f.Field("SalePrice", &Item_Shop_Item_Coin::SalePrice_);
    f.Field("Name", &Item_Shop_Item_Coin::Name);
    f.Field("Desc", &Item_Shop_Item_Coin::Desc);
    f.Field("Cnt", &Item_Shop_Item_Coin::Cnt);
    f.Field("LimitCnt", &Item_Shop_Item_Coin::LimitCnt);
    f.Field("SoldOut", &Item_Shop_Item_Coin::SoldOut);
    f.Field("Alram", &Item_Shop_Item_Coin::Alram);
  }
  void SetUI() override;
  void SetSaleUI() override;

protected:
  /// The sale decoration: objects shown only while on sale, the sale label (UI text
  /// SaleStringIdx_ with {0} = the sale figure) and the sale price.
  std::vector<engine::Object*> SaleActive_;
  int SaleStringIdx_ = 0;
  engine::ui::Text* SaleText_ = nullptr;
  engine::ui::Text* SalePrice_ = nullptr;
};

/// A good of the day, week or month limits: its name, what is left of the limit, the price on a
/// button that is off once sold out, and the mark of a skin box not yet picked.
class Item_Shop_Item_Limit : public Item_Shop_Item_Coin {
  BUNKER_COMPONENT(Item_Shop_Item_Limit)
public:
  engine::Object* Plus = nullptr;
  engine::ui::Button* PriceBtn = nullptr;
  engine::Object* PriceSoldOut = nullptr;
  static void DescribeFields(auto& f) {
    Item_Shop_Item_Coin::DescribeFields(f);
    f.Field("Plus", &Item_Shop_Item_Limit::Plus);
    f.Field("PriceBtn", &Item_Shop_Item_Limit::PriceBtn);
    f.Field("PriceSoldOut", &Item_Shop_Item_Limit::PriceSoldOut);
  }
  void SetUI() override;
  void SetSaleUI() override;
  void OnClick_RewardInfo(const RewardInfo& reward) override;
};

/// A plain good: sale first, then name, description and price.
class Item_Shop_Item_Normal : public Item_Shop_Item_Coin {
  BUNKER_COMPONENT(Item_Shop_Item_Normal)
public:
  static void DescribeFields(auto& f) { Item_Shop_Item_Coin::DescribeFields(f); }
  void SetUI() override;
  void SetSaleUI() override;
};

/// A pack of gems; the cash-shop box learns each buy's result through its callback.
class Item_Shop_Item_Cash : public Item_Shop_Item_Coin {
  BUNKER_COMPONENT(Item_Shop_Item_Cash)
public:
  engine::ui::Text* BonusAmount = nullptr;
  engine::Object* BonusDesc = nullptr;
  static void DescribeFields(auto& f) {
    Item_Shop_Item_Coin::DescribeFields(f);
    f.Field("BonusAmount", &Item_Shop_Item_Cash::BonusAmount);
    f.Field("BonusDesc", &Item_Shop_Item_Cash::BonusDesc);
  }
  void SetData(const TShopInfoData& row, std::function<void(int, Item_Shop_Item_Cash*)> cb);
  using Item_Shop_Item_Coin::SetData;
  void SetUI() override;
  void SetBonusUI() override;
  void OnClick() override;

private:
  std::function<void(int, Item_Shop_Item_Cash*)> CB;
};

/// A package opened by clearing a normal stage: listed from one stage, bought from another.
class Item_Shop_Item_ClearPkg : public Item_Shop_Item_Coin {
  BUNKER_COMPONENT(Item_Shop_Item_ClearPkg)
public:
  engine::ui::Text* Condition = nullptr;
  engine::Object* PriceObj = nullptr;
  static void DescribeFields(auto& f) {
    Item_Shop_Item_Coin::DescribeFields(f);
    f.Field("Condition", &Item_Shop_Item_ClearPkg::Condition);
    f.Field("PriceObj", &Item_Shop_Item_ClearPkg::PriceObj);
    f.Method("OnClick_ClearPkg", &Item_Shop_Item_ClearPkg::OnClick_ClearPkg);
  }
  void SetUI() override;
  void SetSaleUI() override;
  std::string GetStageErrorMsg() const;
  void OnClick_ClearPkg();
  /// The player's last cleared normal stage, 0 before any.
  int ClearedStage() const;
};

/// The premium banner of the shop: shown while the premium packages are open and no daily gold
/// package runs; its button opens the premium page at the gold pack.
class Item_Shop_Item_VVip : public Item_Shop_Item_Base {
  BUNKER_COMPONENT(Item_Shop_Item_VVip)
public:
  static void DescribeFields(auto& f) {
    Item_Shop_Item_Base::DescribeFields(f);
    f.Method("OnClick_VVIP", &Item_Shop_Item_VVip::OnClick_VVIP);
  }

  void SetUI() override;
  void OnClick_VVIP();
};
