#pragma once
// The lucky draws' page: one tab per running draw, and for the chosen one its backdrop, title,
// time left, its board, its two currencies, and four side buttons (exchange shop, pass, day
// missions, coin shop). Boards are made once per event and kept, hidden while another tab is
// chosen. While a board plays a draw the tabs and closing are refused. The guide box opens once
// per player and event.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/items/item_content.h"
#include "ui/lobby/item_top_hud.h"
#include "ui/popup_base.h"

class Event_LuckyDraw;
class Item_LuckyDraw_Base;

class Lobby_Event_LuckyDraw : public PopupBase {
  BUNKER_COMPONENT(Lobby_Event_LuckyDraw)
public:
  enum class EHudBtn : int32_t { ChangeShop = 0, Pass = 1, Mission = 2, LuckyShop = 3 };
  enum class LuckyDrawShop : int32_t { Coin = 0, Exchange = 1 };

  engine::ui::Image* BackGround = nullptr;
  engine::ui::Text* Title = nullptr;
  engine::ui::Text* BannerTime = nullptr;
  std::vector<Item_Content*> HudBtns;
  /// One tab per event; the layout holds the first, made of TabTemplate, and more are copied
  /// from it, each placed first among its siblings.
  std::vector<Item_Content*> Tabs;
  std::string TabTemplate = "Item/LuckyDraw/Item_LuckyDraw_Tab";
  engine::Object* BoardParent = nullptr;
  engine::Object* Block = nullptr;
  std::vector<Item_TopHud_EventItem*> EventItemHud;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("BackGround", &Lobby_Event_LuckyDraw::BackGround);
    f.Field("Title", &Lobby_Event_LuckyDraw::Title);
    f.Field("BannerTime", &Lobby_Event_LuckyDraw::BannerTime);
    f.Field("HudBtns", &Lobby_Event_LuckyDraw::HudBtns);
    f.Field("Tabs", &Lobby_Event_LuckyDraw::Tabs);
    f.Field("TabTemplate", &Lobby_Event_LuckyDraw::TabTemplate);
    f.Field("BoardParent", &Lobby_Event_LuckyDraw::BoardParent);
    f.Field("Block", &Lobby_Event_LuckyDraw::Block);
    f.Field("EventItemHud", &Lobby_Event_LuckyDraw::EventItemHud);
    f.Method("OnClick_Tuto", &Lobby_Event_LuckyDraw::OnClick_Tuto);
    f.Method("OnClick_Shop", &Lobby_Event_LuckyDraw::OnClick_Shop);
    f.Method("OnClick_Pass", &Lobby_Event_LuckyDraw::OnClick_Pass);
    f.Method("OnClick_Mission", &Lobby_Event_LuckyDraw::OnClick_Mission);
  }

  /// [0] the events (std::vector<const SEvent_Base*>), [1] (optional) the event to choose (int64_t or int).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  void ResetUI() override;
  void Close(int result) override;
  void ChangeTab(int64_t euid);
  void SelectTab(int64_t euid);
  void CheckTuto();
  void RefreshAlram();
  void RefreshUI();
  /// The chosen event's currency at `slot` (0 for none).
  int32_t GetHudItemIdx(int slot) const;
  void OnClick_Tuto();
  void OnClick_Shop(int kind);
  void OnClick_Pass();
  void OnClick_Mission();

  Event_LuckyDraw* GetEvent() const;
  Item_LuckyDraw_Base* GetBoard() const { return curGachaUI; }
  const std::vector<int64_t>& GetTabs() const { return luckyDrawList; }
  /// The banner's time text for `remainingMs` left.
  static std::string TimeText(int64_t remainingMs);

protected:
  void Update() override;

private:
  void SetTabUI();
  void SetTopUI();
  void SetHud();
  void SetTimeUI();
  void LoadGachaUI();
  Item_Content* Hud(EHudBtn btn) const;
  /// The events by identity, in tab order.
  std::vector<int64_t> luckyDrawList;
  int64_t m_Selected = 0;
  Item_LuckyDraw_Base* curGachaUI = nullptr;
  std::map<int64_t, Item_LuckyDraw_Base*> Dic_GachaUI;
  int64_t timeSec = -1;
};
