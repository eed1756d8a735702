/*
 * Lets the player tick equipment in a filtered, scrolling list, shows what breaking it up would
 * yield, and sends the ticked pieces to the server. The ticks live in _selectKey as index and
 * sequence pairs, not in the row views, which are refilled as the list scrolls. _currentRewards is
 * a running total that must match those ticks, so each change of one goes with a change of the
 * other. ItemScrollSetData is the meeting point: opening the tab, a new filter and a server answer
 * all pass through it to rebuild list, ticks and totals from the user's current records.
 */
#include "ui/deck/item_lobby_deck_equip_dismantle.h"

#include <any>
#include <memory>
#include <tuple>

#include "battle/values/game_value.h"
#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "tables/item_tables.h"
#include "tables/reward_info.h"
#include "tables/tool_data.h"
#include "ui/boxes/msg_lobby_deck_filter_dismantle.h"
#include "ui/hero/hero_lists.h"
#include "ui/items/item_sources.h"
#include "ui/lobby/item_top_hud.h"
#include "user/game_value_user_lookups.h"
#include "user/records/u_item.h"
#include "user/user_info.h"

namespace {
constexpr int32_t kShard = static_cast<int32_t>(EItemIdx::Equip_Shard);
constexpr int32_t kStone = static_cast<int32_t>(EItemIdx::Equip_PromoteStone);
}  // namespace

// --- Item_Info_Equip_Dismantle ----------------------------------------------------------------

void Item_Info_Equip_Dismantle::SetData(const UItem& item, bool showCnt, bool fullGradeStr, SelectCB cb) {
  // Only the address is kept, so the item record must outlive the row's use of it.
  Item = &item;
  if (Toggle != nullptr) {
    // A view is filled again for other items; without this, the listeners of earlier items would
    // pile up and one tap would report several times.
    Toggle->onValueChanged.RemoveAllListeners();
    const engine::Ref<Item_Info_Equip_Dismantle> self(this);
    Toggle->onValueChanged.AddListener([self, cb = std::move(cb)](bool on) {
      if (!self) return;
      ItemLook::Show(self->Check, on);
      if (cb && self->Item != nullptr) cb(on, *self->Item);
    });
  }
  SetUI(item, showCnt, fullGradeStr);
}

void Item_Info_Equip_Dismantle::SetUI(const UItem& item, bool showCnt, bool fullGradeStr) {
  // The new item's listener is already attached when SetData gets here. A notifying change from on
  // to off would report that item as unticked and drop it from the selection.
  if (Toggle != nullptr) Toggle->SetIsOnWithoutNotify(false);
  const TItemInfoData* record = ItemLook::Record(item.Idx);
  const ToolData* td = TDATA();
  if (record != nullptr) {
    if (BG != nullptr) BG->SetSprite(GameValue::GetItemBG(record->Grade));
    if (Icon != nullptr && !record->Icon.empty()) Icon->SetSprite(record->Icon);
    if (Grade != nullptr && td != nullptr)
      Grade->SetText(GameValue::GetUIString(*td, fullGradeStr ? kUiTierFull : kUiTier, {record->Value[2]}));
  }
  if (Cnt != nullptr) {
    Cnt->GetObject()->SetActive(showCnt);
    UserInfo* user = USER();
    // The count shown is the same one that IsTabItem tests and the dismantle request sends.
    if (showCnt && user != nullptr) Cnt->SetText(std::to_string(GameValue::GetCnt_CheckAllPreset(*user, item)));
  }
  ItemLook::Show(Check, false);
}

void Item_Info_Equip_Dismantle::SetToggle(bool on) {
  if (Toggle != nullptr) Toggle->SetIsOnWithoutNotify(on);
  ItemLook::Show(Check, on);
}

void Item_Info_Equip_Dismantle::SetStar(bool on) { ItemLook::Show(Star, on); }

// --- Item_Lobby_Deck_Equip_Dismantle ----------------------------------------------------------

Item_Lobby_Deck_Equip_Dismantle::Key Item_Lobby_Deck_Equip_Dismantle::GetKey(const UItem& item) { return {item.Idx, item.Seq}; }

int64_t Item_Lobby_Deck_Equip_Dismantle::Reward(int32_t item) const {
  // A lookup by find keeps this const and reads an item without an entry as 0.
  const auto it = _currentRewards.find(item);
  return it != _currentRewards.end() ? it->second : 0;
}

void Item_Lobby_Deck_Equip_Dismantle::SetData(Lobby_Deck_Upgrade* popup) {
  _gradeFillter = {FILTER_ALL};
  _tierFillter = FILTER_ALL;
  _currentRewards = {{kShard, 0}, {kStone, 0}};
  _selectKey.clear();
  // The filters and ticks are reset before this call because the rebuild reads both.
  ItemScrollSetData();
  UserInfo* user = USER();
  const engine::Ref<Item_Lobby_Deck_Equip_Dismantle> self(this);
  const auto desc = [self](const UItem& item) {
    if (self) self->ItemDescCB(item);
  };
  if (user != nullptr) {
    if (ScrapIcon != nullptr) {
      ScrapIcon->SetData(user->GetItem(kShard), desc);
      ScrapIcon->ActiveAlram(false);
    }
    if (BreakIcon != nullptr) {
      BreakIcon->SetData(user->GetItem(kStone), desc);
      BreakIcon->ActiveAlram(false);
    }
  }
  SetUI();
  Item_Lobby_Deck_UpgradeBase::SetData(popup);
}

void Item_Lobby_Deck_Equip_Dismantle::SetHudList() {
  Item_Lobby_Deck_UpgradeBase::SetHudList();
  if (_hudController == nullptr) return;
  _hudController->Active_Hud(ETopHud::ITEM_EQUIP_SHARD, _deckPopup);
  _hudController->Active_Hud(ETopHud::ITEM_EQUIP_PROMOTESTONE, _deckPopup);
}

bool Item_Lobby_Deck_Equip_Dismantle::IsTabItem(const UItem& item, int64_t freeCnt, const std::set<int>& grades, int tierRow) {
  const TItemInfoData* record = ItemLook::Record(item.Idx);
  // Locked pieces and pieces with no free copy never enter the list, whatever the filters say.
  if (record == nullptr || record->Type != EItemType::Equip || item.IsLock || freeCnt < 1) return false;
  return Msg_Lobby_Deck_Filter_Dismantle::Keeps(grades, tierRow, static_cast<int>(record->Grade), record->Value[2]);
}

bool Item_Lobby_Deck_Equip_Dismantle::IsTabItem(const UItem& item) const {
  UserInfo* user = USER();
  return user != nullptr && IsTabItem(item, GameValue::GetCnt_CheckAllPreset(*user, item), _gradeFillter, _tierFillter);
}

// Adds a piece's yield with sign 1 and takes it back with sign -1. If a piece yields 30 shards,
// ticking it moves the total from 0 to 30 and unticking it returns it to 0.
void Item_Lobby_Deck_Equip_Dismantle::AddYield(const UItem& item, int sign) {
  const auto* equip = dynamic_cast<const UItem_Equip*>(&item);
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (equip == nullptr || user == nullptr || td == nullptr) return;
  for (const auto& [idx, amount] : GameValue::CalcDismantleReward(*td, *user, *equip)) _currentRewards[idx] += sign * amount;
}

void Item_Lobby_Deck_Equip_Dismantle::ItemScrollSetData() {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr) return;
  // The list holds plain pointers into the user's items, so it has to be built again after those
  // records change.
  _itemList.clear();
  for (const std::unique_ptr<UItem>& item : user->GetMyItems())
    if (item != nullptr && IsTabItem(*item)) _itemList.push_back(item.get());
  // The totals restart at zero because the loop below adds every kept piece again; otherwise each
  // rebuild would count them twice.
  _currentRewards[kShard] = 0;
  _currentRewards[kStone] = 0;
  if (_itemList.empty()) {
    _selectKey.clear();
    ItemLook::Show(NoEquipText, true);
    if (Scroll != nullptr) Scroll->GetObject()->SetActive(false);
    SetUI();
    return;
  }
  ItemLook::Show(NoEquipText, false);
  if (Scroll != nullptr) Scroll->GetObject()->SetActive(true);
  // Sorting comes before the binding because a row's offset is an index into this list.
  GameValue::ItemSort(*td, _itemList, static_cast<int>(EContentType::MyItem_Equip));
  // Ticks survive only for pieces still listed. With A, B and C ticked and B now filtered out, A
  // and C stay ticked and the totals hold the yields of those two.
  std::set<Key> kept;
  for (const UItem* item : _itemList) {
    if (!_selectKey.contains(GetKey(*item))) continue;
    kept.insert(GetKey(*item));
    AddYield(*item, 1);
  }
  _selectKey = std::move(kept);
  if (Scroll != nullptr) {
    const engine::Ref<Item_Lobby_Deck_Equip_Dismantle> self(this);
    BindHeroList(*Scroll, Prefab, static_cast<int>(_itemList.size()),
                 [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                   return self ? self->Scroll_ItemChange(view, offset) : nullptr;
                 },
                 _listBound);
    Scroll->InitPosition(0);
  }
  SetUI();
}

engine::Object* Item_Lobby_Deck_Equip_Dismantle::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  auto* row = view->GetComponent<Item_Info_Equip_Dismantle>();
  if (row == nullptr) return nullptr;
  // Views asked for beyond either end of the list are hidden, which also guards the index below.
  if (offset < 0 || offset >= static_cast<int>(_itemList.size())) {
    view->SetActive(false);
    return nullptr;
  }
  view->SetActive(true);
  view->SetName("Equip" + std::to_string(offset));
  const UItem& item = *_itemList[static_cast<std::size_t>(offset)];
  const engine::Ref<Item_Lobby_Deck_Equip_Dismantle> self(this);
  row->SetData(item, true, false, [self](bool on, const UItem& it) {
    if (self) self->ItemSelect(on, it);
  });
  // This must follow SetData, which clears the tick; the selection then decides whether the row
  // shows one.
  row->SetToggle(_selectKey.contains(GetKey(item)));
  return nullptr;
}

void Item_Lobby_Deck_Equip_Dismantle::SetUI() {
  const ToolData* td = TDATA();
  if (ScrapText != nullptr) ScrapText->SetText(std::to_string(Reward(kShard)));
  // The stone's icon shows only while the ticked pieces yield at least one.
  if (BreakIcon != nullptr) BreakIcon->GetObject()->SetActive(Reward(kStone) > 0);
  if (BreakText != nullptr) BreakText->SetText(std::to_string(Reward(kStone)));
  if (SelectText != nullptr && td != nullptr) {
    const std::string ticked = "<color=#" + GameValue::GetUIString(*td, kUiTickColor) + ">" +
                               std::to_string(_selectKey.size()) + "</color>";
    SelectText->SetText(GameValue::GetUIString(*td, kUiSelected, {ticked, static_cast<int>(_itemList.size())}));
  }
}

void Item_Lobby_Deck_Equip_Dismantle::ItemSelect(bool ticked, const UItem& item) {
  const Key key = GetKey(item);
  // The set's own answer tells whether the tick is new, so a repeated event for the same state
  // cannot count a yield twice.
  const bool changed = ticked ? _selectKey.insert(key).second : _selectKey.erase(key) > 0;
  if (!changed) return;
  AddYield(item, ticked ? 1 : -1);
  SetUI();
}

void Item_Lobby_Deck_Equip_Dismantle::OnClick_FastSelect() {
  if (_itemList.empty()) return;
  // The selection holds only listed pieces, so equal sizes mean all are ticked and the press
  // clears them. With three of five ticked, the press adds the other two, and the next one clears
  // all five.
  if (_selectKey.size() == _itemList.size()) {
    _selectKey.clear();
    _currentRewards[kShard] = 0;
    _currentRewards[kStone] = 0;
  } else {
    for (const UItem* item : _itemList)
      if (_selectKey.insert(GetKey(*item)).second) AddYield(*item, 1);
  }
  // The ticks were changed in the set alone, so the visible rows have to be filled again to show
  // them.
  if (Scroll != nullptr && _listBound) Scroll->Refresh(ScrollRect_ViewItemController::RefreshMode::Normal);
  SetUI();
}

void Item_Lobby_Deck_Equip_Dismantle::OnClick_Dismantle() {
  WebMng* web = WEB();
  UserInfo* user = USER();
  // _sending blocks a second press until the answer to the first has arrived.
  if (web == nullptr || user == nullptr || _selectKey.empty() || _sending) return;
  std::vector<std::tuple<int32_t, int64_t, int32_t>> send;
  // Walking the list instead of the keys gives access to each piece's record, which supplies the
  // count: every free copy of a ticked piece is sent, not just one.
  for (const UItem* item : _itemList)
    if (_selectKey.contains(GetKey(*item)))
      send.emplace_back(item->Idx, item->Seq, static_cast<int32_t>(GameValue::GetCnt_CheckAllPreset(*user, *item)));
  _sending = true;
  const engine::Ref<Item_Lobby_Deck_Equip_Dismantle> self(this);
  web->SEND_REQ_EQUIP_DISMANTLE(send, [self](int32_t code) {
    if (!self) return;
    self->_sending = false;
    // A refusal may have read the items again: the list is rebuilt from the records of now, which
    // keeps the ticks and totals of the pieces still there.
    if (code == EResultCode::SUCCESS) self->_selectKey.clear();
    self->ItemScrollSetData();
  });
}

void Item_Lobby_Deck_Equip_Dismantle::OnClick_Fillter() {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  const engine::Ref<Item_Lobby_Deck_Equip_Dismantle> self(this);
  ui->Set_MsgBox(PopupName::Msg_Lobby_Deck_Filter_Dismantle, [self](int result, PopupBase* box) {
    auto* filter = dynamic_cast<Msg_Lobby_Deck_Filter_Dismantle*>(box);
    // Any result other than 1 leaves the filters and the list as they are.
    if (!self || result != 1 || filter == nullptr) return;
    self->_gradeFillter = filter->gradeFillter;
    self->_tierFillter = filter->tierFillterIdx;
    // The rebuild applies the new filters and drops the ticks of pieces they exclude.
    self->ItemScrollSetData();
  }, {std::any(_gradeFillter), std::any(_tierFillter)});
}

void Item_Lobby_Deck_Equip_Dismantle::ItemDescCB(const UItem& item) {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  // The detail box's answer needs the popup rather than this tab, so the Ref is held on the popup
  // and tested when the box reports.
  const engine::Ref<Lobby_Deck_Upgrade> owner(_deckPopup);
  ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, [owner](int r, PopupBase*) {
    if (owner) GameValue::SourceDefaultCB(r, owner.Get());
  }, {std::any(&item), std::any(false)});
}
