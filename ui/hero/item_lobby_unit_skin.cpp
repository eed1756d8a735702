/*
 * Runs the skin page of one hero: a list of skin icons, and a detail view of the chosen skin with
 * its stats, skill and buttons to unlock, rank up or wear it. The choice is held twice, as
 * _currentData (the skin) and _selectIdx (its place in _skinList), and the two have to agree.
 * SetScroll sorts the list and finds the place again, SetUI draws the details, and Refresh redraws
 * the icons, which read both the list and the choice. Server replies and closed boxes come back
 * through callbacks that first test that the page still exists.
 */
#include "ui/hero/item_lobby_unit_skin.h"

#include <algorithm>
#include <any>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/anim/animation_state.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/item_tables.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "tables/upgrade_tables.h"
#include "ui/hero/hero_lists.h"
#include "ui/hero/lobby_unit.h"
#include "ui/hero/skin_page_steps.h"
#include "ui/items/item_info.h"
#include "ui/items/item_skin_cards.h"
#include "ui/items/item_sources.h"
#include "user/user_info.h"

std::string Item_Lobby_Unit_Skin::FormatOption(double value) { return GameValue::GetSkinOptionFormat(value); }

int Item_Lobby_Unit_Skin::Level(const TSkinInfoData& skin) const { return SkinPageSteps::Level(skin); }

bool Item_Lobby_Unit_Skin::CanPay(const TSkinInfoData& skin) const { return SkinPageSteps::CanPay(skin); }

void Item_Lobby_Unit_Skin::SetData(Lobby_Unit* main, const UUnit& unit) {
  _mainUI = main;
  _unitIdx = unit.Idx;
  const ToolData* td = TDATA();
  const auto* skins = td != nullptr ? td->Get_TSkinInfos_UnitGruop(unit.Idx) : nullptr;
  // A copy, so sorting it leaves the table's own order alone.
  _skinList = skins != nullptr ? *skins : std::vector<const TSkinInfoData*>{};
  // Cleared before SetScroll, which would otherwise look for the previous hero's skin in the new
  // list.
  _currentData = nullptr;
  SetScroll();
  if (Scroll != nullptr) Scroll->InitPosition(0);
  // Looked up only now, because SetScroll has just sorted the list. The result is used as an index
  // directly, so PositionOfIdx has to give a valid place in a filled list even if no skin matches
  // unit.Skin. The Refresh below then marks the icon chosen here.
  _selectIdx = SkinPageSteps::PositionOfIdx(_skinList, unit.Skin);
  _currentData = _skinList.empty() ? nullptr : _skinList[static_cast<std::size_t>(_selectIdx)];
  SetUI();
  Refresh();
}

// Sorting can move the chosen skin, so its place is found again from the pointer. Follow this call
// with Refresh: the icons keep the position they were bound with, and after a sort that may belong
// to another skin.
void Item_Lobby_Unit_Skin::SetScroll() {
  SkinPageSteps::Sort(_skinList);
  if (_currentData != nullptr) _selectIdx = SkinPageSteps::PositionOf(_skinList, _currentData);
  if (Scroll == nullptr) return;
  const engine::Ref<Item_Lobby_Unit_Skin> self(this);
  BindHeroList(*Scroll, IconTemplate, static_cast<int>(_skinList.size()),
               [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                 return self ? self->Scroll_ItemChange(view, offset) : nullptr;
               },
               _listBound);
}

void Item_Lobby_Unit_Skin::Refresh() {
  if (Scroll != nullptr) Scroll->Refresh(ScrollRect_ViewItemController::RefreshMode::Normal);
}

engine::Object* Item_Lobby_Unit_Skin::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  auto* icon = view->GetComponent<Item_Info_Equip_Skin_Unit>();
  if (icon == nullptr) return nullptr;
  // A view without a skin behind it is hidden, not left with the content of the row it showed
  // before.
  if (offset < 0 || offset >= static_cast<int>(_skinList.size())) {
    view->SetActive(false);
    return nullptr;
  }
  UserInfo* user = USER();
  const TSkinInfoData& skin = *_skinList[static_cast<std::size_t>(offset)];
  view->SetActive(true);
  view->SetName("Skin" + std::to_string(offset));
  const engine::Ref<Item_Lobby_Unit_Skin> self(this);
  icon->SetData(skin, [self, offset](const TSkinInfoData& s) {
    if (self) self->SkinIconClickCB(s, offset);
  });
  SkinPageSteps::MarkCard(*icon, skin, true, user != nullptr && user->GetUnit(_unitIdx).Skin == skin.Idx, offset == _selectIdx);
  return view;
}

// Draws the details of _currentData. Any open skill description is closed first, since it may
// belong to the skin shown before.
void Item_Lobby_Unit_Skin::SetUI() {
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  ItemLook::Show(SkinSkillDescObj, false);
  ItemLook::Show(SkinSkillDescBG, false);
  if (td == nullptr || user == nullptr || _currentData == nullptr) return;
  const TSkinInfoData& skin = *_currentData;
  const int lv = Level(skin);
  if (CurrentStar != nullptr) CurrentStar->SetData(lv, lv);
  if (Title != nullptr) Title->SetText(skin.GetName(*td));
  if (Char != nullptr) {
    if (std::shared_ptr<const engine::anim::SkeletonData> figure = HeroFigure(skin.Group)) {
      Char->initialSkin = skin.Costume;
      Char->SetSkeletonData(std::move(figure));
      // A mix duration of zero starts the idle at once, without blending from the animation that
      // was playing.
      if (auto entry = Char->SetAnimation(0, "idle", true)) entry->mixDuration = 0.0F;
    }
  }
  // These two buttons depend on the hero owning at least one skin of the list, not on the chosen
  // skin being open.
  const bool anyOpen = std::any_of(_skinList.begin(), _skinList.end(), [user](const TSkinInfoData* s) { return user->IsOpenSkin(s->Idx); });
  ItemLook::Show(HaveStatBtn, anyOpen);
  ItemLook::Show(SkinSkillBtn, anyOpen);

  const bool open = user->IsOpenSkin(skin.Idx);
  ItemLook::Show(RankUpSet, open);
  ItemLook::Show(TryUnlockSet, !open);
  if (open) {
    const bool worn = user->GetUnit(_unitIdx).Skin == skin.Idx;
    if (EquipBtn != nullptr) SkinPageSteps::SetEquipButton(*EquipBtn, worn, _unEquipImage, _equipImage);
    // Hidden at the top level: at level 5 of 5 there is nothing left to raise.
    ItemLook::Show(RankUpBtn, lv < skin.MaxLevel);
  } else {
    // The unlock is paid with the level row's price, so the tag shows that count.
    const engine::Ref<Item_Lobby_Unit_Skin> self(this);
    if (Price != nullptr) Price->SetData_Bg(SkinPageSteps::LevelPrice(skin), [self](const RewardInfo& reward) {
      if (self) SkinPageSteps::ShowHeldItem(reward);
    });
    if (UnlockBtn != nullptr) UnlockBtn->ActiveAlram(CanPay(skin));
  }
  const std::vector<const TItemOptionInfoData*> options = skin.GetItemOption_Option(*td);
  // Stops at the shorter of the two lists: three options on a page with two lines show the first
  // two.
  for (std::size_t i = 0; i < options.size() && i < Stats.size(); ++i) {
    if (Stats[i] != nullptr) SkinPageSteps::SetStatLine(*Stats[i], skin, *options[i], lv);
  }
  const std::vector<const TItemOptionInfoData*> skills = skin.GetItemOption_SkinSkill(*td);
  ItemLook::Show(SkinSkillObj, !skills.empty());
  if (!skills.empty() && SkinSkillIcon != nullptr) {
    const engine::Ref<Item_Lobby_Unit_Skin> self(this);
    // Only the first skill gets the icon; its click comes back to OnClick_SkinSkillIcon with the
    // option to describe.
    SkinPageSteps::SetSkillIcon(*SkinSkillIcon, *skills.front(), lv, [self](const TItemOptionInfoData& o) {
      if (self) self->OnClick_SkinSkillIcon(o);
    });
  }
}

void Item_Lobby_Unit_Skin::SkinIconClickCB(const TSkinInfoData& skin, int position) {
  _selectIdx = position;
  _currentData = &skin;
  SetUI();
  Refresh();
}

void Item_Lobby_Unit_Skin::OnClick_Arrow(int direction) {
  // An empty list leaves here, so Wrap is never given a size of 0 and the index below has
  // something to point at.
  if (_skinList.empty()) return;
  _selectIdx = SkinPageSteps::Wrap(_selectIdx, direction, static_cast<int>(_skinList.size()));
  _currentData = _skinList[static_cast<std::size_t>(_selectIdx)];
  SetUI();
  Refresh();
}

void Item_Lobby_Unit_Skin::OnClick_SkinSkillIcon(const TItemOptionInfoData& option) {
  ItemLook::Show(SkinSkillDescObj, true);
  ItemLook::Show(SkinSkillDescBG, true);
  const ToolData* td = TDATA();
  if (SkinSkillDesc != nullptr && td != nullptr && _currentData != nullptr)
    SkinSkillDesc->SetText(_currentData->GetOptionDesc(*td, option, Level(*_currentData)));
}

void Item_Lobby_Unit_Skin::OnClick_SkinSkillDescBG() {
  ItemLook::Show(SkinSkillDescObj, false);
  ItemLook::Show(SkinSkillDescBG, false);
}

void Item_Lobby_Unit_Skin::OnClick_SkinSkill() {
  if (UIMng* ui = POPUP()) ui->Set_Popup(PopupName::Lobby_Skin_SkinSkill_Unit);
}

void Item_Lobby_Unit_Skin::OnClick_HaveStat() {
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Lobby_Skin_Status, {}, {std::any(ESkinType::Unit)});
}

void Item_Lobby_Unit_Skin::OnClick_RankUp() {
  UIMng* ui = POPUP();
  if (ui == nullptr || _currentData == nullptr) return;
  const engine::Ref<Item_Lobby_Unit_Skin> self(this);
  // The box gets the skin as a `const TSkinInfoData*` inside std::any and has to cast to exactly
  // that type. Only result 1 redraws the page; any other close leaves it as it is.
  ui->Set_MsgBox(PopupName::Msg_Lobby_Skin_RankUp_Unit,
                 [self](int result, PopupBase*) {
                   if (!self || result != 1) return;
                   self->SetUI();
                   self->Refresh();
                 },
                 {std::any(_currentData)});
}

void Item_Lobby_Unit_Skin::OnClick_Unlock() {
  UserInfo* user = USER();
  if (user == nullptr || _currentData == nullptr) return;
  const engine::Ref<Item_Lobby_Unit_Skin> self(this);
  // Unlocking is sent as a level-up of the chosen skin, and the answer is handled in UnlockEndCB.
  user->Skin_LVUP(_currentData->Idx, [self](int result) {
    if (self) self->UnlockEndCB(result);
  });
}

void Item_Lobby_Unit_Skin::UnlockEndCB(int result) {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  UIMng* ui = POPUP();
  if (user == nullptr || td == nullptr || _currentData == nullptr) return;
  const TSkinInfoData& skin = *_currentData;
  // When OpenShortBox returns true, the shortage has been dealt with and the page stays as it is;
  // when it returns false, the code goes on to the redraw for refusals below.
  if (result == kNotEnough && SkinPageSteps::OpenShortBox(skin, _mainUI)) return;
  if (result != 0) {
    // A refusal unlocked nothing: redraw only, never the unlock notice.
    SetScroll();
    SetUI();
    Refresh();
    return;
  }
  if (ui != nullptr) ui->Set_MsgBox(PopupName::Msg_Notice, td->GetString(ToolData::StringTable::MsgBox, kMsgUnlocked, {skin.GetName(*td)}));
  if (MainMng* main = MAIN()) main->Notices().Check_Alram(EContentType::Unit_Skin);
  // The list is sorted again before drawing, because the newly opened skin may belong in another
  // place, and Refresh then gives the icons their new positions.
  SetScroll();
  SetUI();
  Refresh();
}

void Item_Lobby_Unit_Skin::OnClick_Equip() {
  UserInfo* user = USER();
  WebMng* web = WEB();
  if (user == nullptr || web == nullptr || _currentData == nullptr) return;
  // One button serves both ways: pressing it on the worn skin sends 0 to take it off, and on any
  // other skin sends that skin's index. `worn` and `skin` are captured at the press, so the notice
  // names what was sent even if the player has chosen another icon in the meantime.
  const bool worn = user->GetUnit(_unitIdx).Skin == _currentData->Idx;
  const TSkinInfoData* skin = _currentData;
  const engine::Ref<Item_Lobby_Unit_Skin> self(this);
  web->SEND_REQ_UNIT_SKIN_CHANGE(_unitIdx, worn ? 0 : skin->Idx, [self, worn, skin](int32_t result) {
    // A refused change shows no notice here and leaves the page as drawn.
    if (!self || result != 0) return;
    const ToolData* td = TDATA();
    UIMng* ui = POPUP();
    if (ui != nullptr && td != nullptr)
      ui->Set_MsgBox(PopupName::Msg_Notice,
                     td->GetString(ToolData::StringTable::MsgBox, worn ? kMsgTakenOff : kMsgPutOn, {skin->GetName(*td)}));
    self->SetScroll();
    self->SetUI();
    self->Refresh();
  });
}
