/*
 * Carries the piece worn at the chosen position through one refine cycle: pick locks, send the
 * roll, look at the result, play the gauges, start again. OnClick_EquipItem restarts the cycle for
 * another position, and SetUI works out price, button state and list from the current locks. A
 * successful reply sets _canCheck, which the rows receive when they are filled, and
 * GaugeAnimRoutine clears it at its end. _canCheck, _isAnim and _sending together decide which
 * clicks are accepted. The list itself is filled one frame late by ScrollSet.
 */
#include "ui/deck/item_lobby_deck_equip_option.h"

#include <algorithm>
#include <any>

#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "engine/ui/scroll_rect.h"
#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "ui/hero/hero_lists.h"
#include "ui/lobby/item_top_hud.h"
#include "user/records/u_item.h"
#include "user/records/u_item_equip_options.h"
#include "user/user_info.h"

namespace {
constexpr int32_t kShard = static_cast<int32_t>(EItemIdx::Equip_Shard);
}  // namespace

int64_t Item_Lobby_Deck_Equip_Option::RefinePrice(const TEquipTierData& tier, std::size_t locks) {
  // Both counts are widened before the multiplication, so it is not done in 32 bits. With a base
  // price of 100, a lock price of 30 and two locks the result is 100 + 30 * 2 = 160.
  return static_cast<int64_t>(tier.OptionPrice.Cnt) + static_cast<int64_t>(tier.OptionLockCnt) * static_cast<int64_t>(locks);
}

bool Item_Lobby_Deck_Equip_Option::CanChange(const ToolData& td, const UItem_Equip& item, const std::set<int>& locks) {
  return std::any_of(item.CurrentOptions.begin(), item.CurrentOptions.end(), [&](const auto& line) {
    return !locks.contains(line.first) || !EquipOptions::IsMaxOption(td, item, line.first);
  });
}

void Item_Lobby_Deck_Equip_Option::OnEnable() {
  // Resetting here and again in OnDisable keeps the session's shard record to a single stay on the
  // page.
  Item_Lobby_Deck_UpgradeBase::OnEnable();
  if (UserInfo* user = USER()) user->ResetRefineSessionShard();
}

void Item_Lobby_Deck_Equip_Option::OnDisable() {
  if (UserInfo* user = USER()) user->ResetRefineSessionShard();
  // Hiding ends the routines: a gauge cut short leaves the page in its normal state.
  if (_isAnim) {
    // GaugeAnimRoutine switched scrolling off and restores it only in its closing lines, which a
    // routine ended early does not reach.
    if (engine::ui::ScrollRect* rect = Scroll != nullptr ? Scroll->GetScrollRect() : nullptr) rect->SetEnabled(true);
    _isAnim = false;
    _canCheck = false;
  }
  // Both ids are dropped even when no gauge ran, because a waiting ScrollSet ends with the page
  // too; an old id would otherwise reach StopRoutine later.
  _animRoutine = 0;
  _scrollSetRoutine = 0;
  Item_Lobby_Deck_UpgradeBase::OnDisable();
}

void Item_Lobby_Deck_Equip_Option::SetData(Lobby_Deck_Upgrade* popup) {
  // The deck comes before the base setup, since OnClick_EquipItem, PieceRecord and SetUI all
  // depend on it. Without a deck the setup is not carried on.
  _deck = BindPieceSlots(Equip, _equipDictionary);
  if (_deck == nullptr) return;
  Item_Lobby_Deck_UpgradeBase::SetData(popup);
}

void Item_Lobby_Deck_Equip_Option::SetHudList() {
  Item_Lobby_Deck_UpgradeBase::SetHudList();
  if (_hudController == nullptr) return;
  _hudController->Active_Hud(ETopHud::ITEM_COIN, _deckPopup);
  _hudController->Active_Hud(ETopHud::ITEM_CASH, nullptr);
  _hudController->Active_Hud(ETopHud::ITEM_EQUIP_SHARD, _deckPopup);
}

void Item_Lobby_Deck_Equip_Option::OnClick_EquipItem(EEquipType type) {
  if (!MoveSelection(type, _equipDictionary)) return;
  UserInfo* user = USER();
  if (user == nullptr || _deck == nullptr) return;
  if (SelectItem != nullptr) SelectItem->SetData(*_deck, user->GetEquip(type));
  _itemKey = _deck->GetEquipment(type);
  FindPiece();
  // Locks are line numbers of the piece just left; kept, they would lock unrelated lines of the
  // new one and raise its price.
  _lockIdx.clear();
  _canCheck = false;
  // The gauge has to stop before the flags are reset, or it would keep driving rows that are about
  // to show another piece.
  if (_animRoutine != 0) StopRoutine(_animRoutine);
  _animRoutine = 0;
  if (_isAnim) {
    if (engine::ui::ScrollRect* rect = Scroll != nullptr ? Scroll->GetScrollRect() : nullptr) rect->SetEnabled(true);
  }
  _isAnim = false;
  SetUI();
  // On the first selection ScrollSet has not yet bound the list, so there is no position to reset
  // while _listBound is false.
  if (Scroll != nullptr && _listBound) Scroll->InitPosition(0, ScrollRect_ViewItemController::ScrollMoveType::Direct, 0);
}

const UItem_Equip* Item_Lobby_Deck_Equip_Option::FindPiece() {
  UserInfo* user = USER();
  // An empty position has no positive item number and gives null, as does a record that is not a
  // UItem_Equip.
  _item = user != nullptr && _itemKey.first > 0 ? dynamic_cast<const UItem_Equip*>(user->FindItem(_itemKey.first, _itemKey.second))
                                                : nullptr;
  return _item;
}

const TItemInfoData* Item_Lobby_Deck_Equip_Option::PieceRecord() const {
  const ToolData* td = TDATA();
  if (td == nullptr || _deck == nullptr || _currentType == EEquipType::None) return nullptr;
  // Goes through the deck and the tables instead of _item, so grade and price can be shown even
  // when the user's own record is not found.
  return td->Get_TItemInfo(_deck->GetEquipment(_currentType).first);
}

void Item_Lobby_Deck_Equip_Option::ShowPrice() {
  const ToolData* td = TDATA();
  const TItemInfoData* record = PieceRecord();
  const TEquipTierData* tier = td != nullptr && record != nullptr ? td->Get_TEquipTierInfo(record->Value[2]) : nullptr;
  _priceInfo.Value = kShard;
  _priceInfo.Type = EPriceType::Item;
  // The price type holds 32 bits, so the sum is capped: 3,000,000,000 becomes 2,147,483,647
  // instead of wrapping to a negative price. Without a tier row the price is 0.
  _priceInfo.Cnt = tier != nullptr ? static_cast<int32_t>(std::min<int64_t>(RefinePrice(*tier, _lockIdx.size()), INT32_MAX)) : 0;
  if (ScrapPrice != nullptr) ScrapPrice->SetData(_priceInfo);
}

void Item_Lobby_Deck_Equip_Option::SetUI() {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr || _currentType == EEquipType::None) return;
  // This method puts the page in its refine state, so a result still on show is drawn by
  // ChangeSetUI instead, which swaps the two buttons the other way.
  if (CheckBtn != nullptr) CheckBtn->GetObject()->SetActive(false);
  if (RefineBtn != nullptr) RefineBtn->GetObject()->SetActive(true);
  if (SelectItem != nullptr) SelectItem->SetUI();
  FindPiece();
  ShowPrice();
  const TItemInfoData* record = PieceRecord();
  // The comparison is strict: a Rare piece has neither the option list nor the refine and
  // probability buttons in use.
  const bool aboveRare = record != nullptr && static_cast<int>(record->Grade) > static_cast<int>(EGrade::Rare);
  _canDefine = aboveRare && _item != nullptr;
  // Relies on ShowPrice having just stored the price for the current locks. With 160 due and 150
  // held the button is disabled.
  if (user->GetItemCnt(kShard) < _priceInfo.Cnt) _canDefine = false;
  // Every line locked at its maximum: a roll could change nothing, so the shards are not taken.
  if (_item == nullptr || !CanChange(*td, *_item, _lockIdx)) _canDefine = false;
  if (RefineBtn != nullptr) RefineBtn->SetDisable(!_canDefine, false);
  ItemLook::Show(OptionProbBtn, aboveRare);
  if (!aboveRare || _item == nullptr) {
    if (Scroll != nullptr) Scroll->GetObject()->SetActive(false);
  } else {
    // Replacing a fill that still waits for its frame means several redraws in one frame end in a
    // single fill.
    if (_scrollSetRoutine != 0) StopRoutine(_scrollSetRoutine);
    _scrollSetRoutine = StartRoutine(ScrollSet());
  }
  ItemLook::Show(EffectObj, false);
}

engine::Routine Item_Lobby_Deck_Equip_Option::ScrollSet() {
  co_await engine::NextFrame{};
  // From here on nothing waits, so a later SetUI must not try to stop this routine by its old id.
  _scrollSetRoutine = 0;
  // The piece is looked up again because the records may have been replaced during the waiting
  // frame.
  if (Scroll == nullptr || FindPiece() == nullptr) co_return;
  Scroll->GetObject()->SetActive(true);
  const engine::Ref<Item_Lobby_Deck_Equip_Option> self(this);
  BindHeroList(*Scroll, Prefab, static_cast<int>(_item->CurrentOptions.size()),
               [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                 return self ? self->Scroll_ItemChange(view, offset) : nullptr;
               },
               _listBound);
  Scroll->Refresh(ScrollRect_ViewItemController::RefreshMode::Normal);
}

engine::Object* Item_Lobby_Deck_Equip_Option::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  auto* row = view->GetComponent<Item_Deck_Equip_Option_List>();
  if (row == nullptr) return nullptr;
  // A view whose offset lies past the last line is hidden, which also keeps it out of ShownRows.
  if (offset < 0 || _item == nullptr || offset >= static_cast<int>(_item->CurrentOptions.size())) {
    view->SetActive(false);
    return nullptr;
  }
  view->SetActive(true);
  view->SetName("Option" + std::to_string(offset));
  const engine::Ref<Item_Lobby_Deck_Equip_Option> self(this);
  row->SetData(*_item, offset, _canCheck, [self](Item_Deck_Equip_Option_List& r, int line) {
    if (self) self->OptionListCB(r, line);
  });
  // Set on every fill, because a view may have shown another line before and would keep that
  // line's lock mark.
  row->SetLock(_lockIdx.contains(offset));
  return nullptr;
}

void Item_Lobby_Deck_Equip_Option::OptionListCB(Item_Deck_Equip_Option_List&, int line) {
  if (_canCheck || _isAnim) return;
  // A toggle: erase returns how many entries it removed. From {0, 2}, tapping 2 leaves {0}, while
  // tapping 1 gives {0, 1, 2}. SetUI then prices the new set.
  if (!_lockIdx.erase(line)) _lockIdx.insert(line);
  SetUI();
}

void Item_Lobby_Deck_Equip_Option::OnClick_Refine() {
  WebMng* web = WEB();
  if (!_canDefine || _isAnim || _canCheck || _sending || web == nullptr || _item == nullptr) return;
  // Set before the request so that the reply is the last to write it. A failed reply only clears
  // it, leaving the locks and the refine state as they were.
  _sending = true;
  const engine::Ref<Item_Lobby_Deck_Equip_Option> self(this);
  web->SEND_REQ_EQUIP_OPTION_CHANGE(*_item, _currentType, _lockIdx, [self](int32_t code) {
    if (!self) return;
    self->_sending = false;
    if (code != EResultCode::SUCCESS) return;
    // Must come before ChangeSetUI, whose refresh hands this flag to the rows.
    self->_canCheck = true;
    self->ChangeSetUI();
  });
}

void Item_Lobby_Deck_Equip_Option::ChangeSetUI() {
  UIMng* ui = POPUP();
  FindPiece();
  if (ui != nullptr && _item != nullptr) ui->Set_MsgBox(PopupName::Msg_Notice_Option_Change, {}, {std::any(_item)});
  ShowPrice();
  if (CheckBtn != nullptr) CheckBtn->GetObject()->SetActive(true);
  if (RefineBtn != nullptr) RefineBtn->GetObject()->SetActive(false);
  // Refreshes the rows directly, since SetUI would bring the refine button back and hide the check
  // button.
  if (Scroll != nullptr && _listBound) Scroll->Refresh(ScrollRect_ViewItemController::RefreshMode::Normal);
}

void Item_Lobby_Deck_Equip_Option::OnClick_Check() {
  if (_isAnim || !_canCheck) return;
  _animRoutine = StartRoutine(GaugeAnimRoutine());
}

std::vector<Item_Deck_Equip_Option_List*> Item_Lobby_Deck_Equip_Option::ShownRows() const {
  std::vector<Item_Deck_Equip_Option_List*> rows;
  if (Scroll == nullptr || Scroll->ItemPanel() == nullptr) return rows;
  for (engine::Object* view : Scroll->ItemPanel()->Children())
    if (view->ActiveInHierarchy())
      if (auto* row = view->GetComponent<Item_Deck_Equip_Option_List>()) rows.push_back(row);
  return rows;
}

engine::Routine Item_Lobby_Deck_Equip_Option::GaugeAnimRoutine() {
  float elapsed = 0.0F;
  float progress = 0.0F;
  _isAnim = true;
  engine::ui::ScrollRect* rect = Scroll != nullptr ? Scroll->GetScrollRect() : nullptr;
  if (rect != nullptr) rect->SetEnabled(false);
  // Collected once for the whole gauge; with scrolling off, the user cannot drag other lines into
  // these rows meanwhile.
  const std::vector<Item_Deck_Equip_Option_List*> rows = ShownRows();
  for (Item_Deck_Equip_Option_List* row : rows) row->SetName();
  while (progress <= 1.0F) {
    elapsed += GetTime().DeltaTime();
    // The loop tests progress before adding a frame, so the last value given to the rows is above
    // 1. With 0.15 seconds and frames of 0.06 they get about 0.4, 0.8 and 1.2. A duration of zero
    // or less gives 2 at once and ends after one pass.
    progress = _gaugeAnimTime > 0.0F ? elapsed / _gaugeAnimTime : 2.0F;
    for (Item_Deck_Equip_Option_List* row : rows) row->SetGauge(progress);
    co_await engine::NextFrame{};
  }
  if (rect != nullptr) rect->SetEnabled(true);
  // The flags are cleared before SetUI, so the fill it starts shows plain lines and lock taps work
  // again.
  _canCheck = false;
  _isAnim = false;
  _animRoutine = 0;
  SetUI();
}

void Item_Lobby_Deck_Equip_Option::OnClick_Prob() {
  if (_currentType == EEquipType::None || _isAnim) return;
  const TItemInfoData* record = PieceRecord();
  // Same grade limit as in SetUI, which hides the button for these pieces.
  if (record == nullptr || static_cast<int>(record->Grade) <= static_cast<int>(EGrade::Rare)) return;
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Lobby_Deck_EquipOption_Prob, {}, {std::any(record)});
}

void Item_Lobby_Deck_Equip_Option::OnClick_EffectProb() {
  if (_currentType == EEquipType::None || _isAnim) return;
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Lobby_Deck_EquipEffect_Prob);
}

void Item_Lobby_Deck_Equip_Option::OnClick_Desc() {
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_DetailDesc, kMsgDescTitle, kMsgDescText);
}
