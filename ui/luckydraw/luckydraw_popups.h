/*
 * Declares the popups and the row as sets of public members, which DescribeFields lists under
 * string names together with the click handlers; the private state stays out of that list.
 * LuckyDraw_Mission names a template called after Item_LuckyDraw_Misson_List, and such a row is
 * given its mission, its window and a callback through its own SetData. Events, missions and shop
 * records are reached through plain pointers, so nothing declared here owns them.
 */
#pragma once
// The lucky draw's shop (its coin packs or its exchange, by kind) and its day missions, with a
// row per mission: its description, progress, rewards and receive button.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "ui/lobby/item_top_hud.h"
#include "ui/popup_base.h"

class Event_LuckyDraw;
class TShopInfoData;
class UMission;

// Both layouts live in the one popup, each with a root object and its list.
class LuckyDraw_Shop : public PopupBase {
  BUNKER_COMPONENT(LuckyDraw_Shop)
public:
  engine::ui::Text* Title = nullptr;
  engine::Object* CoinRoot = nullptr;
  engine::Object* CoinList = nullptr;
  engine::Object* ExchangeRoot = nullptr;
  engine::Object* ExchangeList = nullptr;
  std::string ItemTemplate = "Item/LuckyDraw/Item_LuckyDraw_Shop";
  std::vector<Item_TopHud_EventItem*> EventItemHud;

  // The base's fields come first, then this popup's own. The compiler checks the member pointers
  // but not the strings, so a renamed member needs its string, and whatever refers to that string,
  // kept in step by hand.
  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Title", &LuckyDraw_Shop::Title);
    f.Field("CoinRoot", &LuckyDraw_Shop::CoinRoot);
    f.Field("CoinList", &LuckyDraw_Shop::CoinList);
    f.Field("ExchangeRoot", &LuckyDraw_Shop::ExchangeRoot);
    f.Field("ExchangeList", &LuckyDraw_Shop::ExchangeList);
    f.Field("ItemTemplate", &LuckyDraw_Shop::ItemTemplate);
    f.Field("EventItemHud", &LuckyDraw_Shop::EventItemHud);
  }

  /// [0] the kind (Lobby_Event_LuckyDraw::LuckyDrawShop), [1] the event, [2] (optional) the calling page.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  const std::vector<const TShopInfoData*>& GetShopList() const { return shopList; }

private:
  // Holds pointers to records owned elsewhere. GetShopList returns this vector by reference, so a
  // caller must not keep the reference beyond the popup's life.
  std::vector<const TShopInfoData*> shopList;
};

/// One day mission of a lucky draw.
class Item_LuckyDraw_Misson_List : public ObjMng {
  BUNKER_COMPONENT(Item_LuckyDraw_Misson_List)
public:
  std::vector<Item_Info_Item*> Items;
  engine::ui::Image* Gauge = nullptr;
  engine::ui::Text* GaugeLabel = nullptr;
  engine::ui::Text* MissionTitle = nullptr;
  Item_Content* Btn = nullptr;
  engine::Object* Done = nullptr;
  engine::Object* Wait = nullptr;
  engine::ui::Image* BG = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("Items", &Item_LuckyDraw_Misson_List::Items);
    f.Field("Gauge", &Item_LuckyDraw_Misson_List::Gauge);
    f.Field("GaugeLabel", &Item_LuckyDraw_Misson_List::GaugeLabel);
    f.Field("MissionTitle", &Item_LuckyDraw_Misson_List::MissionTitle);
    f.Field("Btn", &Item_LuckyDraw_Misson_List::Btn);
    f.Field("Done", &Item_LuckyDraw_Misson_List::Done);
    f.Field("Wait", &Item_LuckyDraw_Misson_List::Wait);
    f.Field("BG", &Item_LuckyDraw_Misson_List::BG);
    f.Method("OnClick_Receive", &Item_LuckyDraw_Misson_List::OnClick_Receive);
  }

  void SetData(const UMission& mission, PopupBase* window, std::function<void()> cb);
  void SetUI();
  void OnClick_Receive();

private:
  // A plain pointer does not keep the mission alive: its owner must outlast the row's use of it.
  const UMission* uMission = nullptr;
  PopupBase* m_UI = nullptr;
  // Can be empty, and calling an empty std::function throws, so test it first.
  std::function<void()> endCB;
};

class LuckyDraw_Mission : public PopupBase {
  BUNKER_COMPONENT(LuckyDraw_Mission)
public:
  engine::ui::Text* Title = nullptr;
  engine::Object* List = nullptr;
  std::string ItemTemplate = "Item/LuckyDraw/Item_LuckyDraw_Misson_List";
  Item_Content* AllBtn = nullptr;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Title", &LuckyDraw_Mission::Title);
    f.Field("List", &LuckyDraw_Mission::List);
    f.Field("ItemTemplate", &LuckyDraw_Mission::ItemTemplate);
    f.Field("AllBtn", &LuckyDraw_Mission::AllBtn);
    f.Method("OnClick_AllReceive", &LuckyDraw_Mission::OnClick_AllReceive);
  }

  /// [0] the event.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void Refresh();
  void OnClick_AllReceive();

private:
  const Event_LuckyDraw* GetEvent() const;
  // The event is remembered by id, not by pointer; it stays 0 until one is set.
  int64_t m_EUID = 0;
};
