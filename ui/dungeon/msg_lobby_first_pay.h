#pragma once
// The first-payment offer: once the player has made a purchase in the platform's store, the
// offer's reward can be claimed once; before that the box only leads to the shop.
#include "tables/reward_info.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/items/item_content.h"
#include "ui/items/item_icons.h"

class TShopInfoData;

class Msg_Lobby_FirstPay : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Lobby_FirstPay)
public:
  Item_Item_Icon* item = nullptr;
  Item_Content* Btn = nullptr;         ///< to the shop
  Item_Content* ReceiveBtn = nullptr;  ///< the claim

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("item", &Msg_Lobby_FirstPay::item);
    f.Field("Btn", &Msg_Lobby_FirstPay::Btn);
    f.Field("ReceiveBtn", &Msg_Lobby_FirstPay::ReceiveBtn);
    f.Method("OnClick_GoShop", &Msg_Lobby_FirstPay::OnClick_GoShop);
    f.Method("OnClick_Receive", &Msg_Lobby_FirstPay::OnClick_Receive);
  }

  /// args[0]: the offer's shop row (a const TShopInfoData*).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  void ResetUI() override { SetUI(); }
  /// The player has bought something in the platform's store (the server's count).
  bool HasIAPPurchase() const;
  void OnClick_GoShop();
  void OnClick_Receive();
  void OnClick_RewardInfo(const RewardInfo& reward);

private:
  bool IsSoldOut() const;

  const TShopInfoData* TData = nullptr;
  RewardInfo _reward;
  bool _sending = false;
};
