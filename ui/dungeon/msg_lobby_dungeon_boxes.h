#pragma once
// The horde dungeon's two small boxes: the running buffs with a refresh paid by an advert, and
// the purchase of one more try for gems.
#include <vector>

#include "ui/boxes/msg_box_base.h"
#include "ui/items/item_content.h"
#include "ui/items/item_price.h"
#include "ui/items/item_widgets.h"

/// The running buffs, one card each (extra cards hidden); the refresh button plays an advert,
/// reads the new buffs from the server and shows them, and is hidden once its limit is reached.
class Msg_Lobby_Dungeon_Buff : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Lobby_Dungeon_Buff)
public:
  std::vector<Item_Dungeon_BuffCard*> Cards;
  engine::Object* RefreshBtn = nullptr;
  Item_Content* RefreshItem = nullptr;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Cards", &Msg_Lobby_Dungeon_Buff::Cards);
    f.Field("RefreshBtn", &Msg_Lobby_Dungeon_Buff::RefreshBtn);
    f.Field("RefreshItem", &Msg_Lobby_Dungeon_Buff::RefreshItem);
    f.Method("OnClick_Refresh", &Msg_Lobby_Dungeon_Buff::OnClick_Refresh);
  }

  void SetUI() override;
  void OnClick_Refresh();

private:
  bool _sending = false;
};

/// One more try of today for the price of the try row; dimmed when the player holds too little.
class Msg_Lobby_Dungeon_BuyCount : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Lobby_Dungeon_BuyCount)
public:
  /// Message text: the purchase is done.
  static constexpr int kMsgBought = 51;

  Item_Content* BuyBtn = nullptr;
  Item_Price* Price = nullptr;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("BuyBtn", &Msg_Lobby_Dungeon_BuyCount::BuyBtn);
    f.Field("Price", &Msg_Lobby_Dungeon_BuyCount::Price);
    f.Method("OnClick_Buy", &Msg_Lobby_Dungeon_BuyCount::OnClick_Buy);
  }

  void SetUI() override;
  void OnClick_Buy();

private:
  bool _sending = false;
};
