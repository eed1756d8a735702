/*
 * Fills a popup that lists the battle cards received per unit. SetData reads the host and the
 * player's statistics from the arguments, builds the slot row and sorts the card counts into one
 * bucket per slot unit. SetScroll then flattens the chosen bucket into the list that
 * Scroll_ItemChange reads by index whenever the scroll controller binds a view. A slot click only
 * switches buckets; the counts are read once, in SetData.
 */
#include "ui/battle/battle_select_card.h"

#include "tables/card_tables.h"
#include "tables/tool_data.h"
#include "battle/values/card_values.h"
#include "battle/values/stat_mng.h"
#include "core/managers/main_mng.h"
#include "core/managers/sound_mng.h"
#include "engine/core/log.h"
#include "engine/data/templates.h"
#include "ui/battle/battle_list_items.h"

void Battle_SelectCard::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  _mng = aobjValue.size() > 0 ? BattleScreenHostFrom(aobjValue[0]) : nullptr;
  if (aobjValue.size() > 1) {
    // The pointer form of any_cast gives null on another type instead of throwing, so a wrong
    // argument leaves _stat as it was.
    if (const auto* s = std::any_cast<StatMng_Player*>(&aobjValue[1])) _stat = *s;
  }
  // Unit 0 takes the first slot ahead of the heroes, which is why the SetScroll(0) below can open
  // on it.
  _units = {0};
  if (_mng != nullptr) {
    const std::vector<int> heroes = _mng->GetAllUnitIdx(0);
    _units.insert(_units.end(), heroes.begin(), heroes.end());
  }
  _unitCards.clear();
  for (std::size_t i = 0; i < Units.size(); ++i) {
    const int unit = i < _units.size() ? _units[i] : -1;
    if (Units[i] != nullptr) Units[i]->SetData(unit, _mng, Item_LevelUpCard_Mini::Anim::OnNormal_NoMix);
    // Indexing creates an empty bucket, so a unit without cards can still be selected. Units
    // without a bucket have their cards dropped below.
    if (unit >= 0) _unitCards[unit];
  }
  const ToolData* td = TDATA();
  if (_stat != nullptr && td != nullptr) {
    for (const auto& [idx, times] : _stat->GetCardList()) {
      const TCardInfoData* card = td->Get_TCardInfo(idx);
      // Cards that bring a hero onto the map are not the hero's own strength.
      if (card == nullptr || CardRules::IsActiveCard(*td, *card) > 0) continue;
      const auto it = _unitCards.find(card->Unit);
      if (it != _unitCards.end()) it->second.emplace_back(idx, times);
    }
  }
  SetScroll(0);
  // This comes last because it moves the arguments away.
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Battle_SelectCard::SetScroll(int unit) {
  const auto it = _unitCards.find(unit);
  // A unit without a bucket leaves the selection and the list as they were.
  if (it == _unitCards.end()) return;
  m_Selected = unit;
  _selectUnitCards.clear();
  for (const auto& [idx, times] : it->second) {
    // A pair (12, 3) becomes 12, 12, 12, so the list index maps straight to a card.
    for (int k = 0; k < times; ++k) _selectUnitCards.push_back(idx);
  }
  if (Scroll == nullptr) return;
  Scroll->ResetItemPanel();
  if (_selectUnitCards.empty()) {
    Scroll->SetItemCount(0);
    return;
  }
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  std::shared_ptr<const engine::Template> item = templates != nullptr ? templates->Get(ItemTemplate) : nullptr;
  if (item == nullptr) {
    engine::Log::Error("[Battle_SelectCard] the card entry \"{}\" is missing", ItemTemplate);
    return;
  }
  engine::Ref<Battle_SelectCard> self(this);
  Scroll->SetData(static_cast<int>(_selectUnitCards.size()), item,
                  [self](ScrollRect_ViewItemController::RefreshMode mode, engine::Object* view, int index) -> engine::Object* {
                    // The controller may call back after the popup is gone; the view is then
                    // returned untouched.
                    return self.IsValid() ? self->Scroll_ItemChange(mode, view, index) : view;
                  });
  Scroll->InitPosition(0);
}

engine::Object* Battle_SelectCard::Scroll_ItemChange(ScrollRect_ViewItemController::RefreshMode, engine::Object* view,
                                                     int index) {
  if (view == nullptr) return view;
  const ToolData* td = TDATA();
  if (index < 0 || static_cast<std::size_t>(index) >= _selectUnitCards.size() || td == nullptr) {
    view->SetActive(false);
    return view;
  }
  view->SetActive(true);
  if (auto* item = view->GetComponent<Item_Battle_CardList>()) {
    engine::Ref<Battle_SelectCard> self(this);
    item->SetData(td->Get_TCardInfo(_selectUnitCards[static_cast<std::size_t>(index)]), [self](const TCardInfoData* card) {
      if (self.IsValid()) self->OnClick_Card(card);
    });
  }
  return view;
}

void Battle_SelectCard::OnClick(int slot) {
  // Slot numbers index _units, not the unit itself: with units {0, 7, 9}, slot 2 selects unit 9.
  if (slot < 0 || static_cast<std::size_t>(slot) >= _units.size() || _units[static_cast<std::size_t>(slot)] == -1) return;
  if (SoundMng* snd = SND()) snd->PlayEffSound(BattleSnd::ui_button);
  SetScroll(_units[static_cast<std::size_t>(slot)]);
}

void Battle_SelectCard::OnClick_Card(const TCardInfoData* card) {
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Unit_CardInfo, {}, {card, false});
}
