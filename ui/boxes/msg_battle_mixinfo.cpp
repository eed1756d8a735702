/*
 * Collects the merge cards of one hero, files them under each partner hero, and shows the card of
 * the chosen partner. SetData builds the partner list and the card map and binds the scroll list,
 * whose rows are filled by Scroll_ItemChange. Pressing a row leads to UnitChangeCB, which changes
 * the selection, refreshes the rows and redraws through SetUI. Both the row marks and CurrentCard
 * depend on _currentUnit.
 */
#include "ui/boxes/msg_battle_mixinfo.h"

#include <algorithm>
#include <any>

#include "battle/values/card_tree.h"
#include "battle/values/stat_mng.h"
#include "engine/core/object.h"
#include "tables/card_tables.h"
#include "tables/tool_data.h"
#include "ui/battle/battle_items.h"
#include "ui/battle/battle_screen_host.h"
#include "ui/hero/hero_lists.h"
#include "ui/hero/item_unit_card_info.h"
#include "ui/hero/item_unit_card_info_list.h"
#include "ui/items/item_info.h"

// Keeps the Rank nodes of the card's tree in tree order; other condition types are left out. The
// trees are built anew on each call, so this is not a cheap lookup. Missing tables or a card
// without a tree give an empty list.
std::vector<std::pair<int, int>> Msg_Battle_MixInfo::Heroes(const TCardInfoData& card) {
  std::vector<std::pair<int, int>> heroes;
  const ToolData* td = TDATA();
  if (td == nullptr) return heroes;
  CardTrees trees;
  trees.CheckCardTree(*td);
  if (const std::vector<TreeInfo>* tree = trees.GetCardTree(card.Idx))
    for (const TreeInfo& node : *tree)
      if (node.Type == EConditionType::Rank) heroes.emplace_back(node.Idx, node.Rank);
  return heroes;
}

void Msg_Battle_MixInfo::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  int unit = -1;
  if (!aobjValue.empty())
    if (const auto* u = std::any_cast<int>(&aobjValue[0])) unit = *u;
  // any_cast needs the exact type, a shared_ptr to BattleScreenHost. The box keeps its own share,
  // since SetUI reads ranks and card counts from it later.
  if (aobjValue.size() > 1)
    if (const auto* m = std::any_cast<std::shared_ptr<BattleScreenHost>>(&aobjValue[1])) _mng = *m;
  _unitList.clear();
  _mixCards.clear();
  _currentUnit = -1;
  _currentCardPos = 0;
  if (const ToolData* td = TDATA(); td != nullptr && unit >= 0)
    for (const TCardInfoData* card : td->Get_TCardInfos(unit, false)) {
      if (card == nullptr || card->Type != ECardType::Mix) continue;
      for (const auto& [hero, rank] : Heroes(*card)) {
        // Example: for unit 3, a card needing (3, 2) and (7, 4) is filed only under 7, and 7
        // becomes a row. The first partner found is selected at the start.
        if (hero == unit) continue;
        if (_currentUnit == -1) _currentUnit = hero;
        _mixCards[hero].push_back(card);
        // Rows keep the order in which partners were first found, each once; the map alone would
        // sort them by unit index.
        if (std::find(_unitList.begin(), _unitList.end(), hero) == _unitList.end()) _unitList.push_back(hero);
      }
    }
  if (Scroll != nullptr) {
    const engine::Ref<Msg_Battle_MixInfo> self(this);
    BindHeroList(*Scroll, Template, static_cast<int>(_unitList.size()),
                 [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                   return self ? self->Scroll_ItemChange(view, offset) : nullptr;
                 },
                 _bound);
    Scroll->InitPosition(0);
  }
  // Comes last because it moves the arguments, and so that the lists are ready before the base
  // opens the box.
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

const TCardInfoData* Msg_Battle_MixInfo::CurrentCard() const {
  // A lookup with find adds no empty entry for an unknown unit; that case and a position outside
  // the list both give null.
  const auto it = _mixCards.find(_currentUnit);
  if (it == _mixCards.end() || _currentCardPos < 0 || _currentCardPos >= static_cast<int>(it->second.size())) return nullptr;
  return it->second[static_cast<std::size_t>(_currentCardPos)];
}

void Msg_Battle_MixInfo::SetUI() {
  const TCardInfoData* card = CurrentCard();
  // Without a merge card there is nothing to show but the empty box.
  ItemLook::Show(CardSet, card != nullptr);
  if (card != nullptr) {
    const std::vector<std::pair<int, int>> heroes = Heroes(*card);
    // Fills one hero slot, or hides its view and text when the card has no such entry. The view
    // gets the rank reached in this battle (0 without a battle), the text the rank required.
    auto show = [this](Item_Unit_CardInfo_CardList_OnlyUnit* view, engine::ui::Text* need, const std::pair<int, int>* hero) {
      if (view != nullptr) ItemLook::Show(view->GetObject(), hero != nullptr);
      if (need != nullptr) ItemLook::Show(need->GetObject(), hero != nullptr);
      if (hero == nullptr) return;
      const int rank = _mng != nullptr ? _mng->GetUnitRank(0, hero->first).first : 0;
      if (view != nullptr) view->SetData(hero->first, rank);
      if (need != nullptr) need->SetText(std::to_string(hero->second));
    };
    show(FirstCard, NeedRank1, !heroes.empty() ? &heroes[0] : nullptr);
    show(SecondCard, NeedRank2, heroes.size() > 1 ? &heroes[1] : nullptr);
    if (ResultCard != nullptr) ResultCard->SetData(*card);
    const StatMng_Player* stat = _mng != nullptr ? _mng->GetPlayerStat(0) : nullptr;
    const ToolData* td = TDATA();
    // Without a battle or its player stats the card reads as not held.
    if (GetText != nullptr && td != nullptr)
      GetText->SetText(td->GetString(stat != nullptr && stat->GetCardCnt(*card) > 0 ? kUiHeld : kUiNotHeld));
  }
  MsgBoxBase::SetUI();
}

engine::Object* Msg_Battle_MixInfo::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  // Offsets outside the partner list hide the view and return null.
  const bool shown = offset >= 0 && offset < static_cast<int>(_unitList.size());
  ItemLook::Show(view, shown);
  if (!shown) return nullptr;
  const int unit = _unitList[static_cast<std::size_t>(offset)];
  view->SetName("Unit" + std::to_string(unit));
  if (auto* row = view->GetComponent<Item_MixInfo_List>()) {
    const engine::Ref<Msg_Battle_MixInfo> self(this);
    row->SetData(unit, [self](int u) {
      if (self) self->UnitChangeCB(u);
    });
    row->SetSelect(unit == _currentUnit);
  }
  return view;
}

void Msg_Battle_MixInfo::UnitChangeCB(int unit) {
  // The selection must change before the refresh, because filling a row compares its unit with
  // _currentUnit.
  _currentUnit = unit;
  _currentCardPos = 0;
  if (Scroll != nullptr && Scroll->IsValid()) Scroll->Refresh(ScrollRect_ViewItemController::RefreshMode::Normal);
  SetUI();
}
