/*
 * Draws a training page for one kind of skin, as a sorted icon list beside a detail panel, and
 * sends the player's unlock, rank-up and wear changes. SetData loads the kind's skins and selects
 * one; an icon or arrow click moves the selection, then SetUI redraws the panel and Refresh the
 * icons. _currentData names the selected skin and _selectIdx its place in _skinList, so the two
 * must change together, and a new sort has to recompute the index. Server answers come back
 * through UnlockEndCB and ChangeCB, which sort again before drawing. The bunker and cannon pages
 * add their own preview and stat lines through SetKindUI, which SetUI calls last.
 */
#include "ui/deck/item_lobby_deck_training_skin.h"

#include <algorithm>
#include <any>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "tables/item_tables.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "tables/upgrade_tables.h"
#include "ui/hero/hero_lists.h"
#include "ui/hero/skin_page_steps.h"
#include "ui/items/item_info.h"
#include "ui/items/item_skin_cards.h"
#include "ui/items/item_sources.h"
#include "user/user_info.h"

// --- Item_Lobby_Deck_Training_SkinBase --------------------------------------------------------

int Item_Lobby_Deck_Training_SkinBase::Worn() const {
  // A kind with no entry in the map gives 0, the same value as no user, so callers treat 0 as
  // nothing worn.
  UserInfo* user = USER();
  if (user == nullptr) return 0;
  const auto it = user->Bunker.Skin.find(Kind());
  return it != user->Bunker.Skin.end() ? it->second : 0;
}

void Item_Lobby_Deck_Training_SkinBase::SetHudList() { Item_Lobby_Deck_TrainingBase::SetHudList(); }

// The selection is cleared before SetScroll, so no skin from an earlier opening is looked up in
// the new list. The worn skin's position is taken after SetScroll because sorting changes the
// positions. The closing Refresh is needed because icons drawn before that point carry the old
// selection mark.
void Item_Lobby_Deck_Training_SkinBase::SetData(Lobby_Deck_Training* popup) {
  Item_Lobby_Deck_TrainingBase::SetData(popup);
  const ToolData* td = TDATA();
  const auto* skins = td != nullptr ? td->Get_TSkinInfos(Kind()) : nullptr;
  _skinList = skins != nullptr ? *skins : std::vector<const TSkinInfoData*>{};
  _currentData = nullptr;
  SetScroll();
  if (Scroll != nullptr) Scroll->InitPosition(0);
  _selectIdx = SkinPageSteps::PositionOfIdx(_skinList, Worn());
  _currentData = _skinList.empty() ? nullptr : _skinList[static_cast<std::size_t>(_selectIdx)];
  SetUI();
  Refresh();
}

// Sorting moves skins around, for example when one becomes owned, so the index is found again from
// the skin pointer. This runs before the Scroll check, which keeps the selection right even on a
// page without a list.
void Item_Lobby_Deck_Training_SkinBase::SetScroll() {
  SkinPageSteps::Sort(_skinList);
  if (_currentData != nullptr) _selectIdx = SkinPageSteps::PositionOf(_skinList, _currentData);
  if (Scroll == nullptr) return;
  const engine::Ref<Item_Lobby_Deck_Training_SkinBase> self(this);
  BindHeroList(*Scroll, Prefab, static_cast<int>(_skinList.size()),
               [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                 return self ? self->Scroll_ItemChange(view, offset) : nullptr;
               },
               _listBound);
}

void Item_Lobby_Deck_Training_SkinBase::Refresh() {
  if (Scroll != nullptr) Scroll->Refresh(ScrollRect_ViewItemController::RefreshMode::Normal);
}

// Fills one list view for position offset, called back by the scroll list. The position comes from
// the list and is checked against _skinList, since the view is reused for whatever skin now stands
// there.
engine::Object* Item_Lobby_Deck_Training_SkinBase::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  auto* icon = view->GetComponent<Item_Info_Equip_Skin>();
  if (icon == nullptr) return nullptr;
  // A view with no skin behind it is switched off; the SetActive(true) below brings it back when
  // it is used again.
  if (offset < 0 || offset >= static_cast<int>(_skinList.size())) {
    view->SetActive(false);
    return nullptr;
  }
  const TSkinInfoData& skin = *_skinList[static_cast<std::size_t>(offset)];
  view->SetActive(true);
  view->SetName("Skin" + std::to_string(offset));
  const engine::Ref<Item_Lobby_Deck_Training_SkinBase> self(this);
  icon->SetData(skin, [self, offset](const TSkinInfoData& s) {
    if (self) self->SkinIconClickCB(s, offset);
  });
  SkinPageSteps::MarkCard(*icon, skin, RowStar(), Worn() == skin.Idx, offset == _selectIdx);
  return view;
}

void Item_Lobby_Deck_Training_SkinBase::SetEquipButton(bool worn) {
  if (EquipBtn != nullptr) SkinPageSteps::SetEquipButton(*EquipBtn, worn, _unEquipImage, _equipImage);
}

void Item_Lobby_Deck_Training_SkinBase::SetKindUI(const TSkinInfoData&, int) {}

// Without a selected skin the panel is left as it was, so an empty list draws nothing here.
void Item_Lobby_Deck_Training_SkinBase::SetUI() {
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  if (td == nullptr || user == nullptr || _currentData == nullptr) return;
  const TSkinInfoData& skin = *_currentData;
  const int lv = SkinPageSteps::Level(skin);
  if (CurrentStar != nullptr) CurrentStar->SetData(lv, lv);
  if (Title != nullptr) Title->SetText(skin.GetName(*td));
  // The bonus button needs at least one owned skin of the kind, whichever skin is selected.
  const bool anyOpen = std::any_of(_skinList.begin(), _skinList.end(), [user](const TSkinInfoData* s) { return user->IsOpenSkin(s->Idx); });
  ItemLook::Show(HaveStatBtn, anyOpen);

  const bool open = user->IsOpenSkin(skin.Idx);
  ItemLook::Show(TryUnlockSet, !open);
  ItemLook::Show(RankUpSet, open);
  if (open) {
    SetEquipButton(Worn() == skin.Idx);
    // At the top level the rank-up button is hidden and its badge left alone. With MaxLevel 5,
    // level 4 shows the button and marks it if the price can be paid, while level 5 hides it.
    if (RankUpBtn != nullptr) {
      ItemLook::Show(RankUpBtn->GetObject(), lv < skin.MaxLevel);
      if (lv < skin.MaxLevel) RankUpBtn->ActiveAlram(SkinPageSteps::CanPay(skin));
    }
  } else {
    // The unlock pays the level row's price, so the tag shows that count.
    const engine::Ref<Item_Lobby_Deck_Training_SkinBase> self(this);
    if (Price != nullptr) Price->SetData_Bg(SkinPageSteps::LevelPrice(skin), [self](const RewardInfo& reward) {
      if (self) SkinPageSteps::ShowHeldItem(reward);
    });
    if (UnlockBtn != nullptr) UnlockBtn->ActiveAlram(SkinPageSteps::CanPay(skin));
  }
  SetKindUI(skin, lv);
}

// Keeps the address of the skin, so the reference must be to a table row that outlives the
// selection, as the entries of _skinList are. Refresh is needed too, to move the mark from the old
// icon to the new one.
void Item_Lobby_Deck_Training_SkinBase::SkinIconClickCB(const TSkinInfoData& skin, int position) {
  _selectIdx = position;
  _currentData = &skin;
  SetUI();
  Refresh();
}

void Item_Lobby_Deck_Training_SkinBase::OnClick_Arrow(int direction) {
  // An empty list has no position to wrap to, and the indexing below needs a valid one.
  if (_skinList.empty()) return;
  _selectIdx = SkinPageSteps::Wrap(_selectIdx, direction, static_cast<int>(_skinList.size()));
  _currentData = _skinList[static_cast<std::size_t>(_selectIdx)];
  SetUI();
  Refresh();
}

void Item_Lobby_Deck_Training_SkinBase::OpenStatus() {
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Lobby_Skin_Status, {}, {std::any(Kind())});
}

// The box receives the skin as a const TSkinInfoData pointer inside std::any, so its reader must
// ask for exactly that type. The page redraws on result 1 and ignores other results. The list is
// not sorted again here.
void Item_Lobby_Deck_Training_SkinBase::OnClick_RankUp() {
  UIMng* ui = POPUP();
  if (ui == nullptr || _currentData == nullptr) return;
  const engine::Ref<Item_Lobby_Deck_Training_SkinBase> self(this);
  ui->Set_MsgBox(PopupName::Msg_Lobby_Skin_RankUp,
                 [self](int result, PopupBase*) {
                   if (!self || result != 1) return;
                   self->Refresh();
                   self->SetUI();
                 },
                 {std::any(_currentData)});
}

void Item_Lobby_Deck_Training_SkinBase::OnClick_Unlock() {
  UserInfo* user = USER();
  if (user == nullptr || _currentData == nullptr) return;
  const engine::Ref<Item_Lobby_Deck_Training_SkinBase> self(this);
  // Unlocking goes through the same level-up request as a raise, with the skin's index as its key.
  user->Skin_LVUP(_currentData->Idx, [self](int result) {
    if (self) self->UnlockEndCB(result);
  });
}

// The page is redrawn for any result, and SetScroll comes first because a newly owned skin can
// change its place in the order. After that, a shortage opens the box for the missing material,
// other refusals stop, and success shows the notice and checks the badge again.
void Item_Lobby_Deck_Training_SkinBase::UnlockEndCB(int result) {
  const ToolData* td = TDATA();
  UIMng* ui = POPUP();
  if (td == nullptr || _currentData == nullptr) return;
  const TSkinInfoData& skin = *_currentData;
  SetScroll();
  SetUI();
  Refresh();
  if (result == kNotEnough) {
    SkinPageSteps::OpenShortBox(skin, _deckPopup);
    return;
  }
  // A refusal unlocked nothing: the redraw above is all, never the unlock notice.
  if (result != 0) return;
  if (ui != nullptr) ui->Set_MsgBox(PopupName::Msg_Notice, td->GetString(ToolData::StringTable::MsgBox, kMsgUnlocked, {skin.GetName(*td)}));
  if (MainMng* main = MAIN()) main->Notices().Check_Alram(BadgeContent());
}

// isEquip tells whether the skin is worn before the change: true asks to take it off, false to put
// it on. The kind picks the request. done runs on result 0 alone, so a refused change neither
// shows a notice nor starts a following step.
void Item_Lobby_Deck_Training_SkinBase::SendChange(int idx, bool isEquip, std::function<void()> done) {
  WebMng* web = WEB();
  if (web == nullptr) return;
  auto answer = [done = std::move(done)](int32_t result) {
    if (result == 0 && done) done();
  };
  if (Kind() == ESkinType::Cannon)
    web->SEND_REQ_BUNKER_CANNON_SKIN_CHANGE(idx, isEquip, std::move(answer));
  else
    web->SEND_REQ_BUNKER_SKIN_CHANGE(idx, isEquip, std::move(answer));
}

// Three cases follow from the worn index. With skin 9 selected: worn 9 sends a take-off, worn 0
// sends a put-on, and worn 7 sends a take-off of 7 and then, from its successful answer, a put-on
// of 9.
void Item_Lobby_Deck_Training_SkinBase::OnClick_Equip() {
  if (_currentData == nullptr) return;
  const int worn = Worn();
  const int selected = _currentData->Idx;
  const engine::Ref<Item_Lobby_Deck_Training_SkinBase> self(this);
  if (worn == selected) {
    SendChange(selected, true, [self] {
      if (self) self->ChangeCB(true);
    });
    return;
  }
  if (worn <= 0) {
    SendChange(selected, false, [self] {
      if (self) self->ChangeCB(false);
    });
    return;
  }
  // Another skin of the kind is worn: it comes off first, and the selected one goes on after.
  SendChange(worn, true, [self, selected] {
    if (!self) return;
    self->SendChange(selected, false, [self] {
      if (self) self->ChangeCB(false);
    });
  });
}

// isEquip has the same meaning as in SendChange, so true gives the taken-off message and a button
// offering to put the skin on. Refresh then redraws the icons, whose worn mark comes from Worn().
void Item_Lobby_Deck_Training_SkinBase::ChangeCB(bool isEquip) {
  const ToolData* td = TDATA();
  UIMng* ui = POPUP();
  if (ui != nullptr && td != nullptr && _currentData != nullptr)
    ui->Set_MsgBox(PopupName::Msg_Notice, td->GetString(ToolData::StringTable::MsgBox, isEquip ? kMsgTakenOff : kMsgPutOn,
                                                        {_currentData->GetName(*td)}));
  SetScroll();
  SetEquipButton(!isEquip);
  Refresh();
}

// --- Item_Lobby_Deck_Training_BunkerSkin ------------------------------------------------------

std::string Item_Lobby_Deck_Training_BunkerSkin::SetCannonImage() const {
  const ToolData* td = TDATA();
  const TSkinInfoData* current = GetCurrent();
  if (td == nullptr || current == nullptr) return {};
  // The two skins of a set share a Group, which is how a bunker skin leads to its cannon. A set
  // without a cannon skin gives an empty path.
  const TSkinInfoData* cannon = td->Get_BunkerOrCannonSkin(current->Group, ESkinType::Cannon);
  return cannon != nullptr ? TrainingImages::Of(*cannon) : std::string{};
}

// Runs on each selection change, so it first closes a skill description left open for the previous
// skin. It also puts the worn cannon back on the preview, which ends a palette try-out.
void Item_Lobby_Deck_Training_BunkerSkin::SetKindUI(const TSkinInfoData& skin, int lv) {
  const ToolData* td = TDATA();
  if (td == nullptr) return;
  ItemLook::Show(SkinSkillDescObj, false);
  ItemLook::Show(SkinSkillDescBG, false);
  ItemLook::Show(SkinSkillBtn, false);
  const std::string wornCannon = TrainingImages::Worn(ESkinType::Cannon);
  if (CurrentWeapon != nullptr) CurrentWeapon->SetSprite(wornCannon);
  if (CurrentBunker != nullptr) CurrentBunker->SetSprite(TrainingImages::Of(skin));
  if (PaletteIcon != nullptr) {
    const std::string setCannon = SetCannonImage();
    // Trying the set's cannon would change nothing when it is the worn one, so the icon is dimmed
    // and takes no clicks. The empty check keeps two missing images from counting as a match.
    const bool same = !setCannon.empty() && setCannon == wornCannon;
    PaletteIcon->raycastTarget = !same;
    PaletteIcon->SetAlpha(same ? 0.2F : 1.0F);
  }
  // Lines past the skin's bonuses are hidden, so another skin's bonus never stays shown.
  const std::vector<const TItemOptionInfoData*> options = skin.GetItemOption_Option(*td);
  for (std::size_t i = 0; i < Stats.size(); ++i) {
    if (Stats[i] == nullptr) continue;
    if (i < options.size())
      SkinPageSteps::SetStatLine(*Stats[i], skin, *options[i], lv);
    else
      ItemLook::Show(Stats[i]->GetObject(), false);
  }
  const std::vector<const TItemOptionInfoData*> skills = skin.GetItemOption_SkinSkill(*td);
  ItemLook::Show(SkinSkillObj, !skills.empty());
  if (skills.empty() || SkinSkillIcon == nullptr) return;
  const engine::Ref<Item_Lobby_Deck_Training_BunkerSkin> self(this);
  // One icon is available, so the first skill is the one drawn.
  SkinPageSteps::SetSkillIcon(*SkinSkillIcon, *skills.front(), lv, [self](const TItemOptionInfoData& o) {
    if (self) self->OnClick_SkinSkillIcon(o);
  });
}

void Item_Lobby_Deck_Training_BunkerSkin::OnClick_SkinSkillIcon(const TItemOptionInfoData& option) {
  ItemLook::Show(SkinSkillDescObj, true);
  ItemLook::Show(SkinSkillDescBG, true);
  const ToolData* td = TDATA();
  if (SkinSkillDesc != nullptr && td != nullptr && GetCurrent() != nullptr)
    SkinSkillDesc->SetText(GetCurrent()->GetOptionDesc(*td, option, 1));
}

void Item_Lobby_Deck_Training_BunkerSkin::OnClick_SkinSkillDescBG() {
  ItemLook::Show(SkinSkillDescObj, false);
  ItemLook::Show(SkinSkillDescBG, false);
}

void Item_Lobby_Deck_Training_BunkerSkin::OnClick_SkinSkill() {
  if (UIMng* ui = POPUP()) ui->Set_Popup(PopupName::Lobby_Skin_SkinSkill_Bunker);
}

void Item_Lobby_Deck_Training_BunkerSkin::OnClick_Palette() {
  const std::string setCannon = SetCannonImage();
  if (CurrentWeapon == nullptr || setCannon.empty()) return;
  // The sprite now on the preview serves as the toggle's state, so no separate flag has to be kept
  // in step: the set's cannon goes back to the worn one, and any other image goes to the set's.
  CurrentWeapon->SetSprite(CurrentWeapon->sprite == setCannon ? TrainingImages::Worn(ESkinType::Cannon) : setCannon);
}

// --- Item_Lobby_Deck_Training_WeaponSkin ------------------------------------------------------

void Item_Lobby_Deck_Training_WeaponSkin::SetKindUI(const TSkinInfoData& skin, int lv) {
  const ToolData* td = TDATA();
  if (td == nullptr) return;
  if (CurrentWeapon != nullptr) CurrentWeapon->SetSprite(TrainingImages::Of(skin));
  if (Stat == nullptr) return;
  // A skin without a bonus hides the line rather than keep the previous skin's.
  const std::vector<const TItemOptionInfoData*> options = skin.GetItemOption_Option(*td);
  if (options.empty())
    ItemLook::Show(Stat->GetObject(), false);
  else
    SkinPageSteps::SetStatLine(*Stat, skin, *options.front(), lv);
}
