/*
 * Draws the energy shop and carries its purchases and claims to the player state. SetData looks up
 * the two offer rows, SetUI rebuilds the offers and the supply list from UserInfo, and the click
 * handlers send a request with RedrawCB, which runs SetUI again when the answer comes. Update
 * compares the list on screen with the player's supplies and redraws on a difference. _list is the
 * shared piece: index 0 is the supply in the making and the waiting ones follow, so a waiting
 * row's index is one higher than its place in SupplyEnergyList.
 */
#include "ui/lobby/energy_shop.h"

#include <algorithm>
#include <string>

#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/render/sprite.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/lobby/item_energy_shop_list.h"
#include "user/user_info.h"

namespace {

/// A text in the warning colour (UI text 8) when `warn`.
std::string Warned(const ToolData* td, std::string text, bool warn) {
  // Without tables the text comes back uncoloured, since the colour itself is read from them.
  if (!warn || td == nullptr) return text;
  return "<color=#" + td->GetString(8) + ">" + text + "</color>";
}

void SetText(engine::ui::Text* label, std::string text) {
  if (label != nullptr) label->text = std::move(text);
}

void Show(engine::Object* object, bool active) {
  if (object != nullptr && object->ActiveSelf() != active) object->SetActive(active);
}

}  // namespace

void Lobby_EnergyShop::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  const ToolData* td = TDATA();
  // Missing tables or rows leave null here; SetUI then skips that offer's row-dependent parts, and
  // energyOf gives an empty text.
  _adShopInfo = td != nullptr ? td->GetShopInfo(EShopIdx::Energy_AD) : nullptr;
  _cashShopInfo = td != nullptr ? td->GetShopInfo(EShopIdx::Energy_Cash) : nullptr;
  const auto energyOf = [](const TShopInfoData* row) { return row != nullptr ? "x" + std::to_string(row->Reward.Cnt) : std::string(); };
  SetText(AdEnergyCnt, energyOf(_adShopInfo));
  SetText(CashEnergyCnt, energyOf(_cashShopInfo));
  ActiveDesc(false);
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Lobby_EnergyShop::SetUI() {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr) {
    PopupBase::SetUI();
    return;
  }
  // Advert offer.
  if (_adShopInfo != nullptr) {
    ShopBuyInfo& ad = user->GetBuyInfo(static_cast<int32_t>(EShopIdx::Energy_AD));
    // With a limit of 5 and 2 bought, 3 remain; at 0 the text takes the warning colour.
    const int left = _adShopInfo->Limit - ad.GetBuyCnt(*user);
    SetText(AdEnergyRemainCnt, Warned(td, td->GetString(7045, {left}), left <= 0));
    if (AdBtn != nullptr) {
      AdBtn->SetDisable(ad.IsMaxBuy(*user));
      engine::render::Sprite icon;
      icon.name = user->IsRemoveADs() ? AdIconRemoved : AdIcon;
      AdBtn->SetIcon(icon);
    }
  }
  // Gem offer.
  const int cashLeft = user->CashEnergyCnt();
  SetText(CashEnergyRemainCnt, Warned(td, td->GetString(7045, {cashLeft}), cashLeft <= 0));
  if (CashBtn != nullptr) CashBtn->SetDisable(cashLeft <= 0);
  if (_cashShopInfo != nullptr) {
    const PriceInfo& price = _cashShopInfo->m_Price;
    if (CashPriceIcon != nullptr) {
      const TItemInfoData* item = td->Get_TItemInfo(price.Value);
      CashPriceIcon->sprite = item != nullptr ? item->Icon : std::string();
    }
    // The price is coloured when the player holds less than it costs: 80 held against 100 gives
    // the warning colour, 100 does not.
    SetText(CashPrice, Warned(td, std::to_string(price.Cnt), user->GetItemCnt(price.Value) < price.Cnt));
  }
  // Supplies: the one being made in front of the waiting ones.
  _list.clear();
  // The entry in the making goes in first even when nothing waits, so after this step _list is not
  // empty.
  _list.push_back(user->GetMakingSupplyEnergy());
  _list.insert(_list.end(), user->SupplyEnergyList.begin(), user->SupplyEnergyList.end());
  // One is taken off for the supply in the making: a list of 4 means 3 waiting, and a list of 1
  // means there is nothing to claim.
  const int waiting = static_cast<int>(_list.size()) - 1;
  SetText(SupplyRemain, td->GetString(7048, {waiting, user->MaxSupplyEnergy()}));
  if (ClaimBtn != nullptr) {
    ClaimBtn->SetDisable(waiting <= 0);
    ClaimBtn->SetLabel(td->GetString(waiting > 0 ? 7053 : 7054));
  }
  if (Scroll != nullptr) {
    // The template and the bind callback are handed over once; later redraws pass just the count.
    // A missing template leaves _listBound false, so the next SetUI tries again.
    if (!_listBound) {
      engine::Templates* templates = MAIN() != nullptr ? MAIN()->GetContext().templates : nullptr;
      std::shared_ptr<const engine::Template> item = templates != nullptr ? templates->Get(ItemTemplate) : nullptr;
      if (item == nullptr) {
        engine::Log::Error("[EnergyShop] the supply row \"{}\" is missing", ItemTemplate);
      } else {
        // The callback holds a Ref and tests it, so a call after the shop is gone binds nothing.
        const engine::Ref<Lobby_EnergyShop> self(this);
        Scroll->SetData(static_cast<int>(_list.size()), item,
                        [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int index) -> engine::Object* {
                          return self ? self->BindItem(view, index) : nullptr;
                        });
        Scroll->InitPosition(0);
        _listBound = true;
      }
    } else {
      Scroll->SetItemCount(static_cast<int>(_list.size()));
    }
    // Pool views named by their slot, so that each row has a path of its own.
    if (engine::Object* panel = Scroll->ItemPanel()) {
      int slot = 0;
      for (engine::Object* view : panel->Children()) view->SetName("Row" + std::to_string(slot++));
    }
  }
  PopupBase::SetUI();
}

engine::Object* Lobby_EnergyShop::BindItem(engine::Object* view, int index) {
  if (view == nullptr) return nullptr;
  // A pooled view without an entry is hidden, so no old row stays visible.
  if (index < 0 || index >= static_cast<int>(_list.size())) {
    view->SetActive(false);
    return nullptr;
  }
  view->SetActive(true);
  if (auto* row = view->GetComponent<Item_EnergyShop_List>()) {
    const engine::Ref<Lobby_EnergyShop> self(this);
    row->SetData(index, _list[static_cast<std::size_t>(index)], [self](int entry) {
      if (self) self->SupplyClickCB(entry);
    });
  }
  return nullptr;
}

std::function<void(int)> Lobby_EnergyShop::RedrawCB() {
  const engine::Ref<Lobby_EnergyShop> self(this);
  return [self](int) {
    if (self && !self->IsClosing()) self->SetUI();
  };
}

void Lobby_EnergyShop::OnClick_Ad() {
  UserInfo* user = USER();
  if (user == nullptr) return;
  if (user->GetBuyInfo(static_cast<int32_t>(EShopIdx::Energy_AD)).IsMaxBuy(*user)) {
    if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, UserInfo::MSG_BUY_LIMIT);
    return;
  }
  user->BuyItem(static_cast<int32_t>(EShopIdx::Energy_AD), RedrawCB());
}

void Lobby_EnergyShop::OnClick_Cash() {
  if (UserInfo* user = USER()) user->CashEnergyBuy(RedrawCB());
}

void Lobby_EnergyShop::OnClick_Claim() {
  if (UserInfo* user = USER()) user->GetAllSupplyEnergy(RedrawCB());
}

void Lobby_EnergyShop::SupplyClickCB(int entry) {
  // Entry 0 is the supply being made: -1 is outside the list, so nothing is sent.
  if (UserInfo* user = USER()) user->GetSupplyEnergy(entry - 1, RedrawCB());
}

void Lobby_EnergyShop::ActiveDesc(bool active) {
  Show(CashDescObj, active);
  Show(CashDescBG, active);
}

void Lobby_EnergyShop::Update() {
  // Supplies fall due and expire while the shop is open, and answers read for others change the
  // list: it is brought up to the server clock and redrawn when it differs from what is shown.
  UserInfo* user = USER();
  if (user == nullptr || _list.empty() || IsClosing()) return;
  const int64_t now = user->ServerTimeMs();
  // The first entry falls due when its making time has come, provided a creation time above 0 is
  // set; the waiting ones are tested for expiry, and the loop stops at the first that has expired.
  bool due = now >= _list.front().Time && user->SupplyEnergyCreateTime() > 0;
  for (std::size_t i = 1; i < _list.size() && !due; ++i) due = _list[i].IsExpired(now);
  if (due) user->SupplyEnergyUpdate(now);
  const std::vector<USupplyEnergy>& held = user->SupplyEnergyList;
  const auto same = [](const USupplyEnergy& a, const USupplyEnergy& b) {
    return a.KeyTime == b.KeyTime && a.Time == b.Time && a.Cnt == b.Cnt && a.IsReady == b.IsReady;
  };
  // The size test comes first because std::equal reads held.size() entries from index 1 of _list
  // on. With 3 held, _list must have 4 entries.
  const bool shown = _list.size() == held.size() + 1 && same(_list.front(), user->GetMakingSupplyEnergy()) &&
                     std::equal(held.begin(), held.end(), _list.begin() + 1, same);
  // SetUI rebuilds _list from the same state, so the next frame finds no difference unless the
  // state moves again.
  if (!shown) SetUI();
}
