/*
 * Two popups around one equipment position, both of which name a piece by its pair of item index
 * and serial and look it up again when they need it. The gear popup derives the worn piece from
 * the chosen one's position, draws both through SetEquipUI, and sends set and lock requests whose
 * replies update the panels. The detail popup fills its heading in SetData and its chip and stat
 * tabs in SetUI. Both build their extra option texts with ExtraLines.
 */
#include "ui/deck/lobby_deck_gearequip.h"

#include <any>

#include "battle/values/game_value.h"
#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "tables/upgrade_tables.h"
#include "ui/deck/item_deck_chip_rows.h"
#include "ui/deck/item_main_play_lobby_deck.h"
#include "ui/hero/hero_lists.h"
#include "ui/hero/item_option_rows.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "ui/tutorial/tuto_check.h"
#include "user/game_value_user_lookups.h"
#include "user/records/u_bunker.h"
#include "user/records/u_item.h"
#include "user/records/u_item_equip_options.h"
#include "user/user_info.h"

namespace {
// The texts for power, level and tier take one value as an argument; the last two are plain row
// labels.
constexpr int kTextPower = 2012;
constexpr int kTextLevel = 3009;
constexpr int kTextTier = 90001;
constexpr int kTextBasePower = 30000;
constexpr int kTextUpgrade = 2000;

/// The extra option lines of a piece: (name, "+value").
std::vector<std::pair<std::string, std::string>> ExtraLines(const UItem* item) {
  // The cast gives null for a null item as well as for one that is no equipment, so callers may
  // pass either and get an empty list.
  const auto* equip = dynamic_cast<const UItem_Equip*>(item);
  const ToolData* td = ObjMng::TDATA();
  std::vector<std::pair<std::string, std::string>> lines;
  if (equip == nullptr || td == nullptr) return lines;
  for (const auto& [line, option] : equip->CurrentOptions)
    lines.emplace_back(EquipOptions::GetOptionName(*td, *equip, line), "+" + EquipOptions::GetOptionValueStr(*equip, line));
  return lines;
}
}  // namespace

// --- the gear popup ----------------------------------------------------------------------------

void Lobby_Deck_GearEquip::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // Cleared first, so an argument that is absent or of another type leaves zeros or an empty page
  // instead of the values of an earlier opening.
  _select = {0, 0};
  _current = {0, 0};
  _sending = false;
  _mainItemUI = {};
  if (!aobjValue.empty())
    if (const auto* idx = std::any_cast<int32_t>(&aobjValue[0])) _select.first = *idx;
  if (aobjValue.size() > 1)
    if (const auto* seq = std::any_cast<int64_t>(&aobjValue[1])) _select.second = *seq;
  if (aobjValue.size() > 2)
    if (const auto* page = std::any_cast<engine::Ref<Item_MAIN_Play_Lobby_Deck>>(&aobjValue[2])) _mainItemUI = *page;
  // The position comes from Value[0] of the chosen piece's record, so _select must be read before
  // this. Without a record _current stays {0, 0}.
  if (UserInfo* user = USER())
    if (const TItemInfoData* record = ItemLook::Record(_select.first))
      _current = user->GetDeckInfo(-1).GetEquipment(static_cast<EEquipType>(record->Value[0]));
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  // Filled and named: the tutorial can point into it.
  if (TutoCheck* tuto = TUTO(); tuto != nullptr && tuto->IsTuto(TutoKind::EquipItem, 3)) tuto->Next();
}

void Lobby_Deck_GearEquip::SetUI() {
  if (UserInfo* user = USER()) {
    SetEquipUI(SelectEquip, user->GetItem(_select.first, _select.second));
    SetEquipUI(CurrentEquip, user->GetItem(_current.first, _current.second));
  }
  PopupBase::SetUI();
}

// Serves both sides. Value[0] of the record is the position and Value[1] the power; an item with
// no record returns before anything is drawn.
void Lobby_Deck_GearEquip::SetEquipUI(Item_Deck_GearEquip_Panel* panel, const UItem& item) {
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  const TItemInfoData* record = td != nullptr ? td->Get_TItemInfo(item.Idx) : nullptr;
  if (panel == nullptr || record == nullptr || user == nullptr) return;
  if (panel->Icon != nullptr) {
    panel->Icon->SetData(*record, false);
    ItemLook::Show(panel->Icon->Cnt, false);
  }
  if (panel->Title != nullptr) panel->Title->SetText(record->GetName(*td));
  if (panel->Desc != nullptr) panel->Desc->SetText(record->GetDesc(*td));
  if (panel->Power != nullptr) panel->Power->SetText(GameValue::GetUIString(*td, kTextPower, {record->Value[1]}));
  // The level belongs to the position, so both sides show the same one.
  const int lv = user->GetEquip(static_cast<EEquipType>(record->Value[0])).LV;
  if (panel->LV != nullptr) panel->LV->SetText(GameValue::GetUIString(*td, kTextLevel, {lv}));
  if (panel->Lock != nullptr) panel->Lock->SetSprite(LockImage(item.IsLock));
  const std::vector<std::pair<std::string, std::string>> lines = ExtraLines(&item);
  ItemLook::Show(panel->AddStat, !lines.empty());
  // Walks the rows rather than the lines, so leftover rows get hidden: with 2 lines and 4 rows,
  // rows 0 and 1 are filled and rows 2 and 3 disappear.
  for (std::size_t i = 0; i < panel->AddStatList.size(); ++i) {
    Item_Before_AfterText* row = panel->AddStatList[i];
    if (row == nullptr) continue;
    ItemLook::Show(row->GetObject(), i < lines.size());
    if (i < lines.size()) row->SetData(lines[i].first, lines[i].second);
  }
}

const std::string& Lobby_Deck_GearEquip::LockImage(bool locked) const { return ChipSocketRows::LockPicture(LockImg, locked); }

// True means the tap must be ignored. Without a tutorial object nothing is locked.
bool Lobby_Deck_GearEquip::TutoLock(int btn) const {
  TutoCheck* tuto = TUTO();
  return tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::Lobby_Deck_GearEquip, {btn});
}

// The tutorial step is ended before the request but advanced only in a successful reply, so a
// refused request does not move it on. _sending stops a second tap from sending the same piece
// twice.
void Lobby_Deck_GearEquip::OnClick_Equip() {
  if (TutoLock(kBtnEquip) || _sending) return;
  WebMng* web = WEB();
  UserInfo* user = USER();
  const TItemInfoData* record = ItemLook::Record(_select.first);
  if (web == nullptr || user == nullptr || record == nullptr) return;
  TutoCheck* tuto = TUTO();
  if (tuto != nullptr && tuto->IsTuto(TutoKind::EquipItem, 4)) tuto->TutoEndCall({});
  _sending = true;
  const engine::Ref<Lobby_Deck_GearEquip> self(this);
  web->SEND_REQ_DECK_Equip_SET(user->DeckIdx, static_cast<EEquipType>(record->Value[0]), _select.first, _select.second,
                               [self](int32_t code) {
                                 if (!self) return;
                                 // Released before the code is checked: after a failure the popup
                                 // stays open and the player can try again.
                                 self->_sending = false;
                                 if (code != EResultCode::SUCCESS) return;
                                 if (TutoCheck* t = TUTO(); t != nullptr && t->IsTuto(TutoKind::EquipItem, 4)) t->Next();
                                 self->Close(1);
                               });
}

void Lobby_Deck_GearEquip::OnClick_Dismantle() {
  if (TutoLock(kBtnDismantle)) return;
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  const engine::Ref<Lobby_Deck_GearEquip> self(this);
  // The callback looks at what the dismantling left. FindItem is used because the chosen piece may
  // be gone, and a null result closes the popup with 0.
  ui->Set_Popup(
      PopupName::Lobby_Deck_Upgrade,
      [self](int, PopupBase*) {
        UserInfo* user = USER();
        if (!self || user == nullptr) return;
        const UItem* chosen = user->FindItem(self->_select.first, self->_select.second);
        // A count of 0 or less also closes the popup, even though the piece still exists.
        // Otherwise both sides are redrawn and the page's upgrade view is closed.
        if (chosen == nullptr || GameValue::GetCnt_CheckAllPreset(*user, *chosen) <= 0) {
          self->Close(0);
          return;
        }
        self->SetUI();
        if (Item_MAIN_Play_Lobby_Deck* page = self->_mainItemUI.Get()) page->SetUpgradeUIClose();
      },
      {std::any(EContentType::Equip_Dismantle)});
}

// The pair is captured by value, so the reply reads the lock of the piece that was sent. An index
// of 0, as when nothing is worn, sends nothing.
void Lobby_Deck_GearEquip::ToggleLock(std::pair<int32_t, int64_t> which, bool current) {
  WebMng* web = WEB();
  UserInfo* user = USER();
  if (web == nullptr || user == nullptr || which.first <= 0) return;
  const engine::Ref<Lobby_Deck_GearEquip> self(this);
  web->SEND_REQ_ITEM_LOCK(user->GetItem(which.first, which.second), [self, which, current](int32_t) {
    UserInfo* u = USER();
    if (!self || u == nullptr) return;
    Item_Deck_GearEquip_Panel* panel = current ? self->CurrentEquip : self->SelectEquip;
    // The reply's code is not looked at: the picture is taken from the player's record as it
    // stands when the reply arrives.
    if (panel != nullptr && panel->Lock != nullptr)
      panel->Lock->SetSprite(self->LockImage(u->GetItem(which.first, which.second).IsLock));
    if (Item_MAIN_Play_Lobby_Deck* page = self->_mainItemUI.Get()) page->ScrollRefresh();
  });
}

void Lobby_Deck_GearEquip::OnClick_CurrentLock() {
  if (!TutoLock(kBtnCurrentLock)) ToggleLock(_current, true);
}

void Lobby_Deck_GearEquip::OnClick_SelectLock() {
  if (!TutoLock(kBtnSelectLock)) ToggleLock(_select, false);
}

// The result tells the opener what happened: -1 for this button, 0 when the chosen piece can no
// longer be offered after dismantling, 1 when it was set.
void Lobby_Deck_GearEquip::OnClick_Close() {
  if (!TutoLock(kBtnClose)) Close(-1);
}

// --- the detail popup --------------------------------------------------------------------------

void Lobby_Deck_EquipDetail::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  _pos = EEquipType::None;
  SetDeckCB = {};
  if (!aobjValue.empty())
    if (const auto* p = std::any_cast<EEquipType>(&aobjValue[0])) _pos = *p;
  if (aobjValue.size() > 1)
    if (const auto* changed = std::any_cast<std::function<void()>>(&aobjValue[1])) SetDeckCB = *changed;
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  // The deck's entry is read here once; later calls of SetUI use this same pair until SetData runs
  // again.
  _worn = user != nullptr ? user->GetDeckInfo(-1).GetEquipment(_pos) : std::pair<int32_t, int64_t>{0, 0};
  // Null when there is no record for the worn entry. The heading is then left alone and the base
  // power row shows "+0".
  _equipTData = td != nullptr ? td->Get_TItemInfo(_worn.first) : nullptr;
  if (_equipTData != nullptr && user != nullptr) {
    if (Icon != nullptr) {
      Icon->SetData(user->GetItem(_worn.first, _worn.second));
      Icon->ActiveAlram(false);
    }
    if (NameText != nullptr) NameText->SetText(_equipTData->GetName(*td));
    if (TierText != nullptr) TierText->SetText(GameValue::GetUIString(*td, kTextTier, {_equipTData->Value[2]}));
    if (GradeText != nullptr) GradeText->SetText(GameValue::GetItemGradeString(*td, _equipTData->Grade));
    if (GradeBG != nullptr) GradeBG->SetSprite(GameValue::GetItemBG(_equipTData->Grade));
  }
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

// Searches on every call instead of keeping a pointer, so a piece that has left the inventory
// gives null.
const UItem_Equip* Lobby_Deck_EquipDetail::Worn() const {
  const UserInfo* user = USER();
  return user != nullptr ? dynamic_cast<const UItem_Equip*>(user->FindItem(_worn.first, _worn.second)) : nullptr;
}

// Ends by choosing the chip tab, so a refresh also brings the player back from the stat tab.
void Lobby_Deck_EquipDetail::SetUI() {
  SetUI_Chip();
  SetUI_Equip();
  OnClick_ChipStat();
  PopupBase::SetUI();
}

// The place in ChipList is the socket number, so the order of the list must follow the sockets.
// SetDeckCB is handed on to the rows.
void Lobby_Deck_EquipDetail::SetUI_Chip() {
  for (std::size_t i = 0; i < ChipList.size(); ++i)
    if (ChipList[i] != nullptr) ChipList[i]->SetData_Chip(_pos, static_cast<int>(i), SetDeckCB);
}

void Lobby_Deck_EquipDetail::SetUI_Equip() {
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  if (td == nullptr || user == nullptr) return;
  // Row 0 is the piece's own power from its table: a Value[1] of 120 reads "+120".
  if (!EquipList.empty() && EquipList[0] != nullptr)
    EquipList[0]->SetData_Equip(GameValue::GetUIString(*td, kTextBasePower),
                                "+" + std::to_string(_equipTData != nullptr ? _equipTData->Value[1] : 0));
  // Row 1 is the gain from the position's upgrade level, so it does not depend on which piece is
  // worn. A level with no table entry reads "+0".
  if (EquipList.size() > 1 && EquipList[1] != nullptr) {
    const TUpgrade_EquipData* up = td->Get_TUpgrade_Equip(_pos, user->GetEquip(_pos).LV);
    EquipList[1]->SetData_Equip(GameValue::GetUIString(*td, kTextUpgrade), "+" + std::to_string(up != nullptr ? up->Power : 0));
  }
  // A worn entry that is no equipment piece of the player has no extra options to show.
  _lines = ExtraLines(Worn());
  ItemLook::Show(AddStat, !_lines.empty());
  // _lines must be filled before the list is bound, since Scroll_ItemChange reads its texts from
  // there. With no lines the list is not touched; its parent AddStat is already hidden.
  if (_lines.empty() || Scroll == nullptr) return;
  const engine::Ref<Lobby_Deck_EquipDetail> self(this);
  BindHeroList(*Scroll, LineTemplate, static_cast<int>(_lines.size()),
               [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                 return self ? self->Scroll_ItemChange(view, offset) : nullptr;
               },
               _listBound);
  Scroll->InitPosition(0);
}

engine::Object* Lobby_Deck_EquipDetail::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  // With 3 lines, offsets 0 to 2 are drawn, while -1 or 3 hides the view and returns null. The
  // check must precede the casts to size_t below, where -1 would become a huge index.
  const bool shown = offset >= 0 && offset < static_cast<int>(_lines.size());
  ItemLook::Show(view, shown);
  if (!shown) return nullptr;
  view->SetName("Line" + std::to_string(offset));
  if (auto* row = view->GetComponent<Item_Deck_EquipDetail_List>())
    row->SetData_Equip(_lines[static_cast<std::size_t>(offset)].first, _lines[static_cast<std::size_t>(offset)].second);
  return view;
}

// The button of the shown tab gets SetDisable(false) and the other one true; OnClick_EquipStat is
// the exact mirror, so change them together.
void Lobby_Deck_EquipDetail::OnClick_ChipStat() {
  ItemLook::Show(EquipStat, false);
  ItemLook::Show(ChipStat, true);
  if (EquipBtn != nullptr) EquipBtn->SetDisable(true);
  if (ChipBtn != nullptr) ChipBtn->SetDisable(false);
}

void Lobby_Deck_EquipDetail::OnClick_EquipStat() {
  ItemLook::Show(ChipStat, false);
  ItemLook::Show(EquipStat, true);
  if (ChipBtn != nullptr) ChipBtn->SetDisable(true);
  if (EquipBtn != nullptr) EquipBtn->SetDisable(false);
}

// The popup opens no screen itself. The content number travels as the close result, and the
// opener's callback has to act on it.
void Lobby_Deck_EquipDetail::OnClick_Upgrade() { Close(static_cast<int>(EContentType::Equip_Upgrade)); }

void Lobby_Deck_EquipDetail::OnClick_Option() { Close(static_cast<int>(EContentType::Equip_Option)); }
