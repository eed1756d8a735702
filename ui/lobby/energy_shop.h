#pragma once
// The energy shop: energy for an advert, energy for gems, and the free supplies (the one being
// made first, then the ones waiting), claimed one by one by a touch on their row or all at once.
// It keeps no state of its own: every action ends in a full redraw from the player state.
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/items/item_content.h"
#include "ui/popup_base.h"
#include "ui/scroll_view_item_controller.h"
#include "user/records/u_supply_energy.h"

class TShopInfoData;

class Lobby_EnergyShop : public PopupBase {
  BUNKER_COMPONENT(Lobby_EnergyShop)
public:
  // The shop's pieces (`_sUI`).
  engine::ui::Text* AdEnergyCnt = nullptr;
  engine::ui::Text* AdEnergyRemainCnt = nullptr;
  Item_Content* AdBtn = nullptr;
  engine::ui::Text* CashEnergyCnt = nullptr;
  engine::ui::Text* CashEnergyRemainCnt = nullptr;
  Item_Content* CashBtn = nullptr;
  engine::ui::Image* CashPriceIcon = nullptr;  ///< the price item's icon
  engine::ui::Text* CashPrice = nullptr;       ///< the price amount
  engine::Object* CashDescObj = nullptr;
  engine::Object* CashDescBG = nullptr;
  engine::ui::Text* SupplyRemain = nullptr;
  ScrollRect_ViewItemController* Scroll = nullptr;
  Item_Content* ClaimBtn = nullptr;
  /// The advert button's icons (`_adImg`): normally, and while the advert removal runs.
  std::string AdIcon = "UI/Icon/icon_ADs";
  std::string AdIconRemoved = "UI/Icon/icon_ADs_Delete";
  /// One supply row (an Item_EnergyShop_List).
  std::string ItemTemplate = "Item/Lobby/Item_EnergyShop_List";

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("AdEnergyCnt", &Lobby_EnergyShop::AdEnergyCnt);
    f.Field("AdEnergyRemainCnt", &Lobby_EnergyShop::AdEnergyRemainCnt);
    f.Field("AdBtn", &Lobby_EnergyShop::AdBtn);
    f.Field("CashEnergyCnt", &Lobby_EnergyShop::CashEnergyCnt);
    f.Field("CashEnergyRemainCnt", &Lobby_EnergyShop::CashEnergyRemainCnt);
    f.Field("CashBtn", &Lobby_EnergyShop::CashBtn);
    f.Field("CashPriceIcon", &Lobby_EnergyShop::CashPriceIcon);
    f.Field("CashPrice", &Lobby_EnergyShop::CashPrice);
    f.Field("CashDescObj", &Lobby_EnergyShop::CashDescObj);
    f.Field("CashDescBG", &Lobby_EnergyShop::CashDescBG);
    f.Field("SupplyRemain", &Lobby_EnergyShop::SupplyRemain);
    f.Field("Scroll", &Lobby_EnergyShop::Scroll);
    f.Field("ClaimBtn", &Lobby_EnergyShop::ClaimBtn);
    f.Field("AdIcon", &Lobby_EnergyShop::AdIcon);
    f.Field("AdIconRemoved", &Lobby_EnergyShop::AdIconRemoved);
    f.Field("ItemTemplate", &Lobby_EnergyShop::ItemTemplate);
    f.Method("OnClick_Ad", &Lobby_EnergyShop::OnClick_Ad);
    f.Method("OnClick_Cash", &Lobby_EnergyShop::OnClick_Cash);
    f.Method("OnClick_Claim", &Lobby_EnergyShop::OnClick_Claim);
    f.Method("OnClick_Desc", &Lobby_EnergyShop::OnClick_Desc);
    f.Method("OnClick_DescBG", &Lobby_EnergyShop::OnClick_DescBG);
  }

  /// Takes the two offers' shop rows; no arguments are read.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// Draws everything from the player state.
  void SetUI() override;
  void ResetUI() override { SetUI(); }
  /// The offer buttons and claim-all.
  void OnClick_Ad();
  void OnClick_Cash();
  void OnClick_Claim();
  /// A supply row's touch: entry 0 is the one being made and claims nothing.
  void SupplyClickCB(int entry);
  /// Shows and hides the gem offer's explanation.
  void OnClick_Desc() { ActiveDesc(true); }
  void OnClick_DescBG() { ActiveDesc(false); }
  void ActiveDesc(bool active);

  /// The supplies listed: the one being made first, then the waiting ones.
  const std::vector<USupplyEnergy>& List() const { return _list; }

protected:
  void Update() override;

private:
  engine::Object* BindItem(engine::Object* view, int index);
  /// Redraws when the shop is still open (a callback may come after it closed).
  std::function<void(int)> RedrawCB();

  const TShopInfoData* _adShopInfo = nullptr;
  const TShopInfoData* _cashShopInfo = nullptr;
  std::vector<USupplyEnergy> _list;
  bool _listBound = false;
};
