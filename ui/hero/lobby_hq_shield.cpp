/*
 * Draws the headquarters shield popup from the user's shield state and the tool tables, and sends
 * the player's level-ups. Control runs from the popup to a panel: StateChange finds or loads the
 * page for a tab and gives it the popup, and the page then fills its list and texts. A level-up
 * goes out through the user object and comes back as a result code in an ActionEndCB, which
 * redraws from the user's current state. The skill box works on one skill and hands control back
 * to the panel through its end callback. Callbacks hold an engine::Ref and test it first, since
 * the object may be gone by the time they run.
 */
#include "ui/hero/lobby_hq_shield.h"

#include <any>
#include <string>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "ui/hero/hero_lists.h"
#include "ui/items/item_info.h"
#include "ui/items/item_sources.h"
#include "ui/lobby/item_top_hud.h"
#include "ui/lobby/main_play.h"
#include "user/user_info.h"
#include "user/util/enum_names.h"
#include "user/util/number_format.h"

namespace {
constexpr int kUiLevel = 3003;
constexpr int kUiLevelRow = 3009;
constexpr int kMsgLocked = 19;

/// Opens the item detail box of a price with the shield popup's source callback.
void OpenPriceDetail(const PriceInfo& price, Lobby_HQ_Shield* popup, bool needCount) {
  UIMng* ui = ObjMng::POPUP();
  UserInfo* user = ObjMng::USER();
  if (ui == nullptr || user == nullptr) return;
  const engine::Ref<Lobby_HQ_Shield> owner(popup);
  PopupArgs args;
  // The two forms carry different types: a PriceInfo with true, or a pointer to the user's item
  // with false. std::any is read back by exact type, so the static_cast pins the pointer to const
  // UItem* whatever reference GetItem returns.
  if (needCount) args = {std::any(price), std::any(true)};
  else args = {std::any(&static_cast<const UItem&>(user->GetItem(price.Value))), std::any(false)};
  ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, [owner](int r, PopupBase*) {
    if (owner) GameValue::SourceDefaultCB(r, owner.Get());
  }, std::move(args));
}
}  // namespace

// --- Item_HQ_Shield_Upgrade_List -------------------------------------------------------------------

void Item_HQ_Shield_Upgrade_List::SetData(const TShieldSkillData& skill, std::function<void(const TShieldSkillData&)> cb) {
  // Keeps the address of the skill, not a copy, so the entry passed in must outlive the row. The
  // panel passes entries that the tool tables own.
  _data = &skill;
  _action = std::move(cb);
  _isMax = false;
  // A row can be filled again for another skill, so all three state objects are hidden before the
  // matching ones are shown.
  ItemLook::Show(Open, false);
  ItemLook::Show(Lock, false);
  ItemLook::Show(Disable, false);
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr) return;
  if (Btn != nullptr) Btn->ActiveAlram(user->IsShieldSkillAlram(skill.Idx));
  // The opening level itself counts as open: with OpenLV 5 the row is locked at shield level 4 and
  // open at 5.
  _isOpen = user->Shield.LV >= skill.OpenLV;
  if (!_isOpen) {
    ItemLook::Show(Lock, true);
    if (LockLv != nullptr) LockLv->SetText(td->GetString(kUiLevel, {skill.OpenLV}));
    if (LockDesc != nullptr) LockDesc->SetText(skill.GetDesc(*td, 1));
    if (Btn != nullptr) Btn->SetLabel(td->GetString(ToolData::StringTable::MsgBox, kMsgLocked));
    ItemLook::Show(Disable, true);
    return;
  }
  ItemLook::Show(Open, true);
  const int level = user->Shield.GetSkillLv(skill.Idx);
  if (Title != nullptr) Title->SetText(skill.GetName(*td));
  if (OpenDesc != nullptr) OpenDesc->SetText(skill.GetDesc(*td, level));
  if (CurLv != nullptr) CurLv->SetText(td->GetString(kUiLevel, {level}));
  // A level above the cap also counts as top. Only open rows get this far, so a locked row keeps
  // _isMax false.
  _isMax = level >= td->Get_MaxLV_ShieldSkill();
  if (Btn != nullptr)
    Btn->SetLabel(td->GetString(_isMax ? Item_Lobby_HQ_Shield_Upgrade::kUiAtTop : Item_Lobby_HQ_Shield_Upgrade::kUiUpgradeHp));
}

void Item_HQ_Shield_Upgrade_List::OnClick() {
  if (!_isOpen || _data == nullptr) return;
  if (_isMax) {
    if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, UserInfo::MSG_MAX_LEVEL);
    return;
  }
  // The callback defaults to empty in SetData, and calling an empty std::function throws.
  if (_action) _action(*_data);
}

// --- Item_Lobby_HQ_ShieldBase ----------------------------------------------------------------------

void Item_Lobby_HQ_ShieldBase::SetActive(bool active) { GetObject()->SetActive(active); }

// Both members are set before SetHudList because that call is virtual and the overrides read
// _hudController. When the main screen is not MAIN_Play the cast gives null, and the top huds are
// left as they are.
void Item_Lobby_HQ_ShieldBase::SetData(Lobby_HQ_Shield* popup) {
  _hqPopup = popup;
  UIMng* ui = POPUP();
  auto* lobby = ui != nullptr ? dynamic_cast<MAIN_Play*>(ui->GetMainUI()) : nullptr;
  _hudController = lobby != nullptr ? lobby->GetTopHudController() : nullptr;
  SetHudList();
}

void Item_Lobby_HQ_ShieldBase::SetHudList() {
  if (_hudController != nullptr) _hudController->Init();
}

// --- Item_Lobby_HQ_Shield_Upgrade ------------------------------------------------------------------

void Item_Lobby_HQ_Shield_Upgrade::SetData(Lobby_HQ_Shield* popup) {
  Item_Lobby_HQ_ShieldBase::SetData(popup);
  const ToolData* td = TDATA();
  // The list has to be filled before the scroll is bound: its size is passed to BindHeroList, and
  // Scroll_ItemChange indexes it by offset. Without the tables it is empty and no offset is in
  // range.
  _list = td != nullptr ? td->Get_TShieldSkills_SortOpenLV() : std::vector<const TShieldSkillData*>{};
  if (Scroll != nullptr) {
    const engine::Ref<Item_Lobby_HQ_Shield_Upgrade> self(this);
    BindHeroList(*Scroll, Prefab, static_cast<int>(_list.size()),
                 [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                   return self ? self->Scroll_ItemChange(view, offset) : nullptr;
                 },
                 _listBound);
    Scroll->InitPosition(0);
  }
  SetUI();
}

// Reached through the virtual call in the base SetData. The base part runs first, so Init comes
// before the three plate huds are picked.
void Item_Lobby_HQ_Shield_Upgrade::SetHudList() {
  Item_Lobby_HQ_ShieldBase::SetHudList();
  if (_hudController != nullptr)
    _hudController->Active_Huds({ETopHud::ITEM_Plate_Uncommon, ETopHud::ITEM_Plate_Rare, ETopHud::ITEM_Plate_Epic});
}

// Draws one list entry into the view the scroll hands over. The work is done on the view itself,
// and each path returns nullptr.
engine::Object* Item_Lobby_HQ_Shield_Upgrade::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  auto* row = view->GetComponent<Item_HQ_Shield_Upgrade_List>();
  if (row == nullptr) return nullptr;
  // With four skills, offsets 0 to 3 are drawn, while -1 or 4 hides the view instead of reading
  // outside the list.
  if (offset < 0 || offset >= static_cast<int>(_list.size())) {
    view->SetActive(false);
    return nullptr;
  }
  view->SetActive(true);
  view->SetName("Skill" + std::to_string(offset));
  const engine::Ref<Item_Lobby_HQ_Shield_Upgrade> self(this);
  // The row gets a reference to the table entry, not to the slot in _list, so refilling _list does
  // not invalidate it. A tap on an open row below the top level comes back here and opens the
  // skill box.
  row->SetData(*_list[static_cast<std::size_t>(offset)], [self](const TShieldSkillData& skill) {
    if (self) self->OnClick_SkillUpgrade(skill);
  });
  return nullptr;
}

// Redraws the whole panel from the user's state. It runs at the end of SetData, after a shield
// level-up answer and when the skill box ends, so it must work for each level, the top one
// included.
void Item_Lobby_HQ_Shield_Upgrade::SetUI() {
  // Refresh waits until the list has been bound; before that there are no rows to redraw.
  if (Scroll != nullptr && _listBound) Scroll->Refresh(ScrollRect_ViewItemController::RefreshMode::Normal);
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr) return;
  const int lv = user->Shield.LV;
  if (LvText != nullptr) LvText->SetText(td->GetString(kUiLevel, {lv}));
  // A null next stands for the top level in the rest of this method. With a maximum of 30, level
  // 29 looks up entry 30, and level 30 looks up nothing.
  const TShieldUpgradeData* next = lv < td->Get_MaxLV_Shield() ? td->Get_TShieldUpgrade(lv + 1) : nullptr;
  std::string hpAfter;
  std::string defAfter;
  // One upgrade raises one stat. A Value of 50 with type HP gives hpAfter "+50" and leaves
  // defAfter empty; a type other than HP or Def leaves both empty.
  if (next != nullptr) {
    const std::string gain = "+" + std::to_string(next->Value);
    if (next->Type == EOptionType::HP) hpAfter = gain;
    else if (next->Type == EOptionType::Def) defAfter = gain;
  }
  if (HpText != nullptr) HpText->SetData(std::to_string(user->Shield.GetHp(*user)), hpAfter);
  if (DefText != nullptr) DefText->SetData(std::to_string(user->Shield.GetStat(*user, EOptionType::Def)), defAfter);
  ItemLook::Show(Price != nullptr ? Price->GetObject() : nullptr, next != nullptr);
  if (UpgradeBtn != nullptr) {
    if (next == nullptr) {
      UpgradeBtn->SetLabel(td->GetString(kUiAtTop));
    } else {
      // The label has two cases only, so each type other than HP gets the defence text.
      UpgradeBtn->SetLabel(td->GetString(next->Type == EOptionType::HP ? kUiUpgradeHp : kUiUpgradeDef));
      if (Price != nullptr) Price->SetData(next->Price);
    }
    UpgradeBtn->ActiveAlram(user->IsShieldUpgradeAlram());
  }
  if (SkillPercentText != nullptr) SkillPercentText->SetText(td->GetString(kUiSkillBonus, {user->Shield.GetSkillBonus(*user)}));
}

void Item_Lobby_HQ_Shield_Upgrade::OnClick_Item() {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr) return;
  // There is no test for the top level here; a missing entry for the next level means that nothing
  // opens.
  if (const TShieldUpgradeData* next = td->Get_TShieldUpgrade(user->Shield.LV + 1)) OpenPriceDetail(next->Price, _hqPopup, false);
}

void Item_Lobby_HQ_Shield_Upgrade::OnClick_Stat() {
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Lobby_HQ_Status);
}

// Neither the level nor the price is tested before the request. Refusals arrive as a result code
// and are sorted out in ActionEndCB.
void Item_Lobby_HQ_Shield_Upgrade::OnClick_Upgrade() {
  UserInfo* user = USER();
  if (user == nullptr) return;
  const engine::Ref<Item_Lobby_HQ_Shield_Upgrade> self(this);
  user->Shield_LVUP([self](int result) {
    if (self) self->ActionEndCB(result);
  });
}

void Item_Lobby_HQ_Shield_Upgrade::ActionEndCB(int result) {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  UIMng* ui = POPUP();
  if (user == nullptr || td == nullptr) return;
  if (result == 0) {
    if (ui != nullptr) ui->Set_MsgBox(PopupName::Msg_Notice, kMsgUpgraded, {}, {std::any(kNoticeHeight)});
  } else if (result == UserInfo::ERROR_SHIELD_LV_ITEM) {
    const TShieldUpgradeData* next = td->Get_TShieldUpgrade(user->Shield.LV + 1);
    // The shortage is checked again with the counts held here. Owning 3 of a price of 5 opens the
    // source box and returns without a redraw; owning 5 or more falls through to the alarm check
    // and the redraw below.
    if (next != nullptr && user->GetItemCnt(next->Price.Value) < next->Price.Cnt) {
      OpenPriceDetail(next->Price, _hqPopup, true);
      return;
    }
  }
  if (MainMng* main = MAIN()) main->Notices().Check_Alram(EContentType::HQ_Shield_Upgrade);
  SetUI();
}

// The argument has to be a const TShieldSkillData*, the exact type the box casts to. The end
// callback ignores its result and redraws the panel, because levels may have changed while the box
// was open.
void Item_Lobby_HQ_Shield_Upgrade::OnClick_SkillUpgrade(const TShieldSkillData& skill) {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  const engine::Ref<Item_Lobby_HQ_Shield_Upgrade> self(this);
  ui->Set_MsgBox(PopupName::Msg_Lobby_HQ_ShieldUpgrade, [self](int, PopupBase*) {
    if (self) self->SetUI();
  }, {std::any(&skill)});
}

// --- Lobby_HQ_Shield -------------------------------------------------------------------------------

Item_Lobby_HQ_ShieldBase* Lobby_HQ_Shield::GetPage(EContentType content) const {
  // Uses find so that asking for a page that was not built yet yields null and adds no empty
  // entry.
  const auto it = MenuItems.find(content);
  return it != MenuItems.end() ? it->second : nullptr;
}

void Lobby_HQ_Shield::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  EContentType start = EContentType::HQ_Shield_Upgrade;
  // The starting tab is read before aobjValue is moved into the base call below. The pointer form
  // of any_cast returns null on another type, which keeps the default tab.
  if (!aobjValue.empty())
    if (const auto* c = std::any_cast<EContentType>(&aobjValue[0])) start = *c;
  Set_MenuContentLockUI();
  StateChange(start);
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Lobby_HQ_Shield::Set_MenuContentLockUI() {
  MainMng* main = MAIN();
  const engine::Ref<Lobby_HQ_Shield> self(this);
  for (const auto& [content, button] : Tab) {
    if (button == nullptr) continue;
    // A locked tab stays tappable on purpose of the flow: the tap reaches StateChange, which does
    // its own lock test.
    button->SetBtnInteractable(true);
    button->SetDisable(false);
    button->SetLock(main == nullptr || main->Notices().IsLockContent(content, false));
    button->SetAlram(content);
    // The callback keeps its own copy of the content instead of the reference into the Tab map.
    const EContentType c = content;
    button->SetClickCB([self, c](int) {
      if (self) self->StateChange(c);
    });
  }
}

// Switches the visible page. State must keep the old tab until SetMenuUI at the end, because both
// the hiding of the old page and its "Off" animation look it up through State.
void Lobby_HQ_Shield::StateChange(EContentType state) {
  MainMng* main = MAIN();
  // The lock test comes before anything is touched, so a refused tab leaves the current page, its
  // button and State unchanged.
  if (main != nullptr && main->Notices().IsLockContent(state, true)) return;
  if (state == State) return;
  // On the first opening State is None and no page is cached, so there is nothing to hide.
  if (Item_Lobby_HQ_ShieldBase* old = GetPage(State)) old->SetActive(false);
  Item_Lobby_HQ_ShieldBase* page = GetPage(state);
  if (page != nullptr) {
    // A cached page gets SetData again on each return, so it shows current values; the upgrade
    // panel's list also goes back to its start.
    page->SetActive(true);
    page->SetData(this);
  } else {
    engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
    // The content's name completes the path: the name HQ_Shield_Upgrade gives
    // "Item/HQ/Shield/Item_Lobby_HQ_Shield_Upgrade".
    const std::string path = "Item/HQ/Shield/Item_Lobby_" + std::string(EnumToName(state));
    engine::Object* object =
        templates != nullptr ? templates->Load(path, rtfLoadPanel != nullptr ? rtfLoadPanel : GetObject()) : nullptr;
    page = object != nullptr ? object->GetComponent<Item_Lobby_HQ_ShieldBase>() : nullptr;
    if (page != nullptr) {
      // Only a page that has its component is cached. After a failed load the next switch to this
      // tab tries the load again.
      MenuItems[state] = page;
      page->SetData(this);
    } else {
      engine::Log::Error("[HQ] the shield page \"{}\" is missing: the tab shows nothing", path);
      // An object that loaded without the page component is destroyed, or it would stay in the
      // panel with nothing to hide it later.
      if (object != nullptr) object->GetEngine().Destroy(object);
    }
  }
  SetMenuUI(state);
}

// Runs the old button's animation, then the new one's, and only then overwrites State.
void Lobby_HQ_Shield::SetMenuUI(EContentType state) {
  if (const auto old = Tab.find(State); old != Tab.end() && old->second != nullptr) old->second->StartAnim("Off");
  if (const auto now = Tab.find(state); now != Tab.end() && now->second != nullptr) now->second->StartAnim("On");
  State = state;
}

// --- Msg_Lobby_HQ_ShieldUpgrade --------------------------------------------------------------------

int Msg_Lobby_HQ_ShieldUpgrade::NextBonus(int bonus, int level) {
  // A skill at level L counts L(L+1)/2 towards the bonus, so its old share is taken out and the
  // next one put in. At level 2 with a bonus of 10 that is 10 - 3 + 6 = 13, a gain of level + 1.
  // The halves are exact, as one of two neighbouring numbers is even.
  return bonus - level * (level + 1) / 2 + (level + 1) * (level + 2) / 2;
}

void Msg_Lobby_HQ_ShieldUpgrade::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // The skill is taken out first because the arguments are moved into the base call after it.
  if (!aobjValue.empty())
    if (const auto* s = std::any_cast<const TShieldSkillData*>(&aobjValue[0])) _skill = *s;
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  // Closing waits until the base has been set up with the end callback.
  if (_skill == nullptr) {
    engine::Log::Error("[HQ] the shield skill box opened without its skill: closed");
    Close(0);
  }
}

// Shows the step from the current level to the next one, or only a disabled button at the top
// level. The base SetUI runs in either case.
void Msg_Lobby_HQ_ShieldUpgrade::SetUI() {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user != nullptr && td != nullptr && _skill != nullptr) {
    const int level = user->Shield.GetSkillLv(_skill->Idx);
    if (level >= td->Get_MaxLV_ShieldSkill()) {
      // OnClick tests this flag, so no request is sent for a skill at its top level.
      _canUpgrade = false;
      if (UpgradeBnt != nullptr) {
        UpgradeBnt->SetDisable(true);
        UpgradeBnt->SetLabel(td->GetString(ToolData::StringTable::MsgBox, kMsgAtTop));
      }
    } else {
      // Builds the coloured "before>>after" text: "3" and "5" become "3>>5". The description and
      // the bonus line each take it as one value.
      auto change = [](const std::string& a, const std::string& b) { return "<color=#9ae03b>" + a + ">>" + b + "</color>"; };
      if (LV != nullptr) LV->SetData(td->GetString(kUiLevelRow, {level}), td->GetString(kUiLevelRow, {level + 1}));
      if (Desc != nullptr) {
        const std::string values = change(NumberFormat::Format(_skill->GetValue(level), ""), NumberFormat::Format(_skill->GetValue(level + 1), ""));
        Desc->SetText(td->GetString(_skill->Desc, {values}));
      }
      const int bonus = user->Shield.GetSkillBonus(*user);
      if (Bonus != nullptr)
        Bonus->SetText(td->GetString(Item_Lobby_HQ_Shield_Upgrade::kUiSkillBonus,
                                     {change(std::to_string(bonus), std::to_string(NextBonus(bonus, level)))}));
      const TShieldSkillUpgradeData* up = td->Get_TShieldSkillUpgrade(level + 1);
      if (up != nullptr) {
        // Owning exactly the price is enough. OnClick does not test the shortage itself;
        // ActionEndCB handles the error code for it.
        const bool shortOf = user->GetItemCnt(up->Price.Value) < up->Price.Cnt;
        if (UpgradeBnt != nullptr) {
          UpgradeBnt->SetDisable(shortOf);
          UpgradeBnt->SetLabel(shortOf ? td->GetString(ToolData::StringTable::MsgBox, kMsgShort)
                                       : td->GetString(Item_Lobby_HQ_Shield_Upgrade::kUiUpgradeHp));
        }
        if (Price != nullptr) Price->SetData(up->Price);
      }
    }
  }
  MsgBoxBase::SetUI();
}

void Msg_Lobby_HQ_ShieldUpgrade::OnClick() {
  UserInfo* user = USER();
  if (!_canUpgrade || user == nullptr || _skill == nullptr) return;
  const engine::Ref<Msg_Lobby_HQ_ShieldUpgrade> self(this);
  user->Shield_Skill_LVUP(_skill->Idx, [self](int result) {
    if (self) self->ActionEndCB(result);
  });
}

// Handles the answer in three ways: success redraws or closes, a real shortage opens the price's
// source box, and other failures refresh the alarm and redraw.
void Msg_Lobby_HQ_ShieldUpgrade::ActionEndCB(int result) {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  UIMng* ui = POPUP();
  if (user == nullptr || td == nullptr || _skill == nullptr) return;
  MainMng* main = MAIN();
  if (result == 0) {
    if (ui != nullptr) ui->Set_MsgBox(PopupName::Msg_Notice, Item_Lobby_HQ_Shield_Upgrade::kMsgUpgraded, {}, {std::any(Item_Lobby_HQ_Shield_Upgrade::kNoticeHeight)});
    if (main != nullptr) main->Notices().Check_Alram(EContentType::HQ_Shield_Upgrade);
    // The level is read after the raise. With a cap of 10, going from 9 to 10 closes the box, as
    // there is no next step to show.
    if (user->Shield.GetSkillLv(_skill->Idx) >= td->Get_MaxLV_ShieldSkill()) {
      Close(0);
      return;
    }
    SetUI();
    return;
  }
  if (result == UserInfo::ERROR_SHIELD_LV_ITEM) {
    const TShieldSkillUpgradeData* up = td->Get_TShieldSkillUpgrade(user->Shield.GetSkillLv(_skill->Idx) + 1);
    // Without a real shortage or a popup manager the code goes on to the redraw below. The source
    // callback gets this box as its popup, not the shield popup behind it.
    if (up != nullptr && user->GetItemCnt(up->Price.Value) < up->Price.Cnt && ui != nullptr) {
      const engine::Ref<Msg_Lobby_HQ_ShieldUpgrade> self(this);
      ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, [self](int r, PopupBase*) {
        if (self) GameValue::SourceDefaultCB(r, self.Get());
      }, {std::any(up->Price), std::any(true)});
      return;
    }
  }
  if (main != nullptr) main->Notices().Check_Alram(EContentType::HQ_Shield_Upgrade);
  SetUI();
}
