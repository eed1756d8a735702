/*
 * Switches the tabs of a popup and prepares its pages for work on one equipment position at a
 * time. StateChange tests the lock, has DeckTabs::Switch show the page, whose SetData takes the
 * top bar and selects the shield, and then lets SetMenuUI move the mark and State. BindPieceSlots
 * ties the slots to OnClick_EquipItem, so a slot press and the first selection take the same path.
 */
#include "ui/deck/lobby_deck_upgrade.h"

#include <any>

#include "core/managers/ui_mng.h"
#include "ui/deck/deck_tab_pages.h"
#include "ui/hero/item_option_rows.h"
#include "ui/lobby/item_top_hud.h"
#include "ui/lobby/main_play.h"
#include "user/user_info.h"

// --- Item_Lobby_Deck_UpgradeBase --------------------------------------------------------------

void Item_Lobby_Deck_UpgradeBase::SetActive(bool active) { GetObject()->SetActive(active); }

void Item_Lobby_Deck_UpgradeBase::SetData(Lobby_Deck_Upgrade* popup) {
  _deckPopup = popup;
  UIMng* ui = POPUP();
  auto* lobby = ui != nullptr ? dynamic_cast<MAIN_Play*>(ui->GetMainUI()) : nullptr;
  _hudController = lobby != nullptr ? lobby->GetTopHudController() : nullptr;
  SetHudList();
  // Virtual, so a derived page's override answers; the base version does nothing. It follows
  // SetHudList, so the top bar is set before the first selection.
  OnClick_EquipItem(EEquipType::Shield);
}

void Item_Lobby_Deck_UpgradeBase::SetHudList() {
  if (_hudController != nullptr) _hudController->Init();
}

void Item_Lobby_Deck_UpgradeBase::OnClick_EquipItem(EEquipType) {}

UDeck* Item_Lobby_Deck_UpgradeBase::BindPieceSlots(const std::vector<Item_Deck_Option_BaseItem*>& slots,
                                                   std::map<EEquipType, Item_Deck_Option_BaseItem*>& bound) {
  // Emptied first, so without a user the caller gets null and no slots from an earlier binding.
  bound.clear();
  UserInfo* user = USER();
  if (user == nullptr) return nullptr;
  UDeck& deck = user->GetDeckInfo(-1);
  const engine::Ref<Item_Lobby_Deck_UpgradeBase> self(this);
  for (std::size_t i = 0; i < slots.size() && i < 6; ++i) {
    // An empty entry is skipped but keeps its number: with entry 2 null, position 3 is absent from
    // `bound` and entry 3 is still position 4.
    if (slots[i] == nullptr) continue;
    const auto pos = static_cast<EEquipType>(i + 1);
    slots[i]->SetData(deck, user->GetEquip(pos), [self, pos] {
      if (self) self->OnClick_EquipItem(pos);
    });
    bound[pos] = slots[i];
  }
  // The address of the deck that GetDeckInfo refers to; the caller does not own it.
  return &deck;
}

// --- Lobby_Deck_Upgrade -----------------------------------------------------------------------

Item_Lobby_Deck_UpgradeBase* Lobby_Deck_Upgrade::GetPage(EContentType content) const {
  const auto it = MenuItems.find(content);
  return it != MenuItems.end() ? it->second : nullptr;
}

void Lobby_Deck_Upgrade::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  EContentType start = EContentType::Equip_Upgrade;
  if (!aobjValue.empty())
    if (const auto* c = std::any_cast<EContentType>(&aobjValue[0])) start = *c;
  const engine::Ref<Lobby_Deck_Upgrade> self(this);
  DeckTabs::SetupButtons(Tab, MAIN(), [self](EContentType c) {
    if (self) self->StateChange(c);
  });
  StateChange(start);
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Lobby_Deck_Upgrade::StateChange(EContentType state) {
  MainMng* main = MAIN();
  if (main != nullptr && main->Notices().IsLockContent(state, true)) return;
  if (state == State) return;
  DeckTabs::Switch(MenuItems, State, state, main, rtfLoadPanel != nullptr ? rtfLoadPanel : GetObject(), kPageFolder,
                   [this](Item_Lobby_Deck_UpgradeBase& page) { page.SetData(this); });
  SetMenuUI(state);
}

void Lobby_Deck_Upgrade::SetMenuUI(EContentType state) {
  DeckTabs::MoveMark(Tab, State, state);
  State = state;
}
