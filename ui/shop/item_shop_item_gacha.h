#pragma once
// The shop entry of one draw box: one entry serves every row of the box (the same draw paid in
// keys, in coins or gems, or by an advert), with an advert draw, a single draw and a multi draw
// of the server's pack size; a draw plays its effect and then lists what came out.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/managers/content_notices.h"
#include "ui/shop/item_shop_item.h"

class Item_Shop_Item_Gacha : public Item_Shop_Item_Base {
  BUNKER_COMPONENT(Item_Shop_Item_Gacha)
public:
  enum class PriceMode : int32_t { None = -1, ADs = 1, Key = 2, Goods = 3 };

  /// One button (`SPrice`): its price tag, the cover of a button that cannot be used, the
  /// advert's count-down.
  Item_Price* ADPrice = nullptr;
  engine::Object* ADDisable = nullptr;
  engine::ui::Text* ADTimer = nullptr;
  Item_Price* OnePrice = nullptr;
  engine::Object* OneDisable = nullptr;
  Item_Price* MultiPrice = nullptr;
  engine::Object* MultiDisable = nullptr;
  engine::ui::Text* Name = nullptr;
  engine::ui::Text* Desc = nullptr;
  engine::ui::Text* OpenDesc = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("ADPrice", &Item_Shop_Item_Gacha::ADPrice);
    f.Field("ADDisable", &Item_Shop_Item_Gacha::ADDisable);
    f.Field("ADTimer", &Item_Shop_Item_Gacha::ADTimer);
    f.Field("OnePrice", &Item_Shop_Item_Gacha::OnePrice);
    f.Field("OneDisable", &Item_Shop_Item_Gacha::OneDisable);
    f.Field("MultiPrice", &Item_Shop_Item_Gacha::MultiPrice);
    f.Field("MultiDisable", &Item_Shop_Item_Gacha::MultiDisable);
    f.Field("Name", &Item_Shop_Item_Gacha::Name);
    f.Field("Desc", &Item_Shop_Item_Gacha::Desc);
    f.Field("OpenDesc", &Item_Shop_Item_Gacha::OpenDesc);
    f.Method("OnClick_ADBuy", &Item_Shop_Item_Gacha::OnClick_ADBuy);
    f.Method("OnClick_OneBuy", &Item_Shop_Item_Gacha::OnClick_OneBuy);
    f.Method("OnClick_MultiBuy", &Item_Shop_Item_Gacha::OnClick_MultiBuy);
    f.Method("OnClick_Info", &Item_Shop_Item_Gacha::OnClick_Info);
  }

  /// Takes every row of one box.
  void SetData(const std::vector<const TShopInfoData*>& rows);
  using Item_Shop_Item_Base::SetData;
  /// The row serving each way of paying: sorted by sorting order then index, the first of a mode wins.
  static std::map<PriceMode, const TShopInfoData*> SetTDatas(std::vector<const TShopInfoData*>& rows, const ToolData& td);
  void SetUI() override;
  /// The row that pays a single or a multi draw now: keys while enough are held, else goods.
  const TShopInfoData* GetShopInfo(bool multi) const;
  /// Draws in one multi buy (the server's pack size), 0 when not configured.
  int32_t PackSize() const;
  /// Draws still to buy until the box's cycle completes (shown in OpenDesc).
  static int64_t CycleLeft(int64_t totalBuys, int32_t cycle);

  void OnClick_ADBuy();
  void OnClick_OneBuy() { PaidBuy(1); }
  void OnClick_MultiBuy() { PaidBuy(PackSize()); }
  void OnClick_Info();

  const std::map<PriceMode, const TShopInfoData*>& GetTDatas() const { return DIC_TDatas; }
  const TShopInfoData* GetTShop() const { return TShop; }

protected:
  void Update() override;
  void OnDestroy() override;

private:
  void PaidBuy(int32_t cnt);
  void BuyEnd(int result, const std::vector<RewardInfo>& rewards);
  void StartResultAction(const std::vector<RewardInfo>& rewards);
  void Unsubscribe();

  std::vector<const TShopInfoData*> AllList;
  std::map<PriceMode, const TShopInfoData*> DIC_TDatas;
  const TShopInfoData* TShop = nullptr;
  int32_t TimerIdx = 0;  ///< the advert row whose waiting time counts down, 0 when none
  std::vector<std::pair<int, ContentNotices::ListenerId>> m_ResListeners;
};
