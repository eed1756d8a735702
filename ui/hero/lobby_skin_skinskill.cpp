/*
 * Lists the skills of the player's opened skins and keeps the equipped slots above them in step.
 * The base class builds the list once per SetData and draws the rows, while the two subclasses
 * decide the skin kind, what counts as equipped, how a skill is equipped and how slots look. A tap
 * on a row goes through SkinSkillEqiupCB to the user object, and the answer leads to Redraw. The
 * pairs do not store the equipped state: each row asks for it when drawn, so a refresh is enough
 * to show a change.
 */
#include "ui/hero/lobby_skin_skinskill.h"

#include <algorithm>

#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "tables/item_tables.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "ui/hero/hero_lists.h"
#include "ui/hero/item_option_rows.h"
#include "ui/items/item_info.h"
#include "user/records/u_unit.h"
#include "user/user_info.h"

// --- both popups -------------------------------------------------------------------------------

void Lobby_Skin_SkinSkill_Base::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // Cleared first because SetData appends; filling the popup twice would otherwise double the
  // rows.
  _skinSkills.clear();
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  const auto* skins = td != nullptr ? td->Get_TSkinInfos(Kind()) : nullptr;
  if (skins != nullptr && user != nullptr)
    for (const TSkinInfoData* skin : *skins) {
      // Each skill gets its own entry, so two opened skins with two skills and one skill give
      // three rows. A skin without skin skills adds none.
      if (skin == nullptr || !user->IsOpenSkin(skin->Idx)) continue;
      for (const TItemOptionInfoData* skill : skin->GetItemOption_SkinSkill(*td))
        if (skill != nullptr) _skinSkills.emplace_back(skin, skill);
    }
  if (Scroll != nullptr) {
    const engine::Ref<Lobby_Skin_SkinSkill_Base> self(this);
    // The pairs must be complete by now, since the row count is passed here.
    BindHeroList(*Scroll, ItemTemplate, static_cast<int>(_skinSkills.size()),
                 [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                   return self ? self->Scroll_ItemChange(view, offset) : nullptr;
                 },
                 _listBound);
    Scroll->InitPosition(0);
  }
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

std::string Lobby_Skin_SkinSkill_Base::OwnerIcon(const TItemOptionInfoData& option) {
  const ToolData* td = TDATA();
  if (td == nullptr) return {};
  // A temporary unit with only its index set is enough to ask for the icon. A skill without
  // options uses index 0.
  UUnit owner;
  owner.Idx = option.Options.empty() ? 0 : option.Options.front().Unit;
  return owner.GetIcon(*td);
}

// Returns the view when the offset is in the list, and nullptr after hiding one that is out of
// range.
engine::Object* Lobby_Skin_SkinSkill_Base::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  if (offset < 0 || offset >= static_cast<int>(_skinSkills.size())) {
    view->SetActive(false);
    return nullptr;
  }
  view->SetActive(true);
  view->SetName("Skill" + std::to_string(offset));
  auto* row = view->GetComponent<Item_SkinSkill_List>();
  UserInfo* user = USER();
  if (row == nullptr || user == nullptr) return view;
  // The pair is copied so that the row's callback keeps valid pointers even after SetData has
  // rebuilt _skinSkills. The callback needs the pair because its own arguments do not include the
  // skin.
  const SkinSkill entry = _skinSkills[static_cast<std::size_t>(offset)];
  const engine::Ref<Lobby_Skin_SkinSkill_Base> self(this);
  row->SetData(*entry.first, *entry.second, OwnerIcon(*entry.second), user->GetSkinLV(entry.first->Idx),
               [self, entry](const TItemOptionInfoData&, Item_SkinSkill_List&) {
                 if (self) self->SkinSkillEqiupCB(entry);
               });
  const bool equipped = IsEquipped(entry);
  // The button state is the opposite of the equipped mark, so the two calls must stay in step.
  row->SetBtnState(!equipped);
  row->SetCurrentEquip(equipped);
  return view;
}

void Lobby_Skin_SkinSkill_Base::Redraw() {
  SetUI();
  if (Scroll != nullptr) Scroll->Refresh(ScrollRect_ViewItemController::RefreshMode::Normal);
}

// --- hero skins --------------------------------------------------------------------------------

void Lobby_Skin_SkinSkill_Unit::SetUI() {
  UserInfo* user = USER();
  for (std::size_t i = 0; i < UnitIcon.size(); ++i) {
    Item_SkinSkill_Icon* icon = UnitIcon[i];
    if (icon == nullptr) continue;
    // The icons and the user's slots are separate lists that may differ in length. With three
    // icons and two stored slots, the third reads as 0 and is hidden.
    const int skin = user != nullptr && i < user->UnitSkinSkill.size() ? user->UnitSkinSkill[i] : 0;
    const TItemOptionInfoData* option = skin > 0 ? user->GetUnitSkinSkill_Option(static_cast<int>(i)) : nullptr;
    ItemLook::Show(icon->GetObject(), option != nullptr);
    if (option == nullptr) continue;
    const engine::Ref<Lobby_Skin_SkinSkill_Unit> self(this);
    // The loop counter is copied, so each icon's callback keeps its own slot number.
    const int slot = static_cast<int>(i);
    icon->SetData(*option, OwnerIcon(*option), 0, [self, slot](const TItemOptionInfoData&) {
      if (self) self->OnClick_Slot(slot);
    });
  }
  Localize();
}

bool Lobby_Skin_SkinSkill_Unit::IsEquipped(const SkinSkill& entry) const {
  UserInfo* user = USER();
  // Compares by skin, not by skill: all rows of one skin show the same state. The bunker popup
  // compares by skill instead.
  return user != nullptr && user->IsEquipUnitSkinSkill(entry.first->Idx);
}

void Lobby_Skin_SkinSkill_Unit::SkinSkillEqiupCB(const SkinSkill& entry) {
  UserInfo* user = USER();
  if (user == nullptr) return;
  const engine::Ref<Lobby_Skin_SkinSkill_Unit> self(this);
  // The result code is ignored; the redraw shows whatever the user object holds after the answer.
  user->Unit_SkinSkill_Change(*entry.first, *entry.second, [self](int) {
    if (self) self->Redraw();
  });
}

void Lobby_Skin_SkinSkill_Unit::OnClick_Slot(int slot) {
  WebMng* web = WEB();
  if (web == nullptr) return;
  const engine::Ref<Lobby_Skin_SkinSkill_Unit> self(this);
  web->SEND_REQ_UNIT_SKINSKILL_CHANGE(slot, 0, 0, [self](int32_t) {
    if (self) self->Redraw();
  });
}

// --- bunker skins ------------------------------------------------------------------------------

std::vector<int32_t> Lobby_Skin_SkinSkill_Bunker::GroupSkills(int slot) const {
  // Returns a copy, and an empty list for an unknown group or a missing user, so callers must test
  // for empty before reading the first skill.
  UserInfo* user = USER();
  if (user == nullptr) return {};
  const auto it = user->Bunker.SkinSkill.find(slot);
  return it != user->Bunker.SkinSkill.end() ? it->second : std::vector<int32_t>{};
}

void Lobby_Skin_SkinSkill_Bunker::SetUI() {
  const ToolData* td = TDATA();
  // All marks are switched off first; the loop below only switches marks on.
  for (engine::Object* mark : Check) ItemLook::Show(mark, false);
  for (std::size_t i = 0; i < SlotIcon.size(); ++i) {
    Item_SkinSkill_Icon* icon = SlotIcon[i];
    const int slot = static_cast<int>(i);
    const std::vector<int32_t> skills = GroupSkills(slot);
    const int32_t first = skills.empty() ? 0 : skills.front();
    const TItemOptionInfoData* option = first > 0 && td != nullptr ? td->GetItemOptionInfo(first) : nullptr;
    if (icon != nullptr) ItemLook::Show(icon->GetObject(), first > 0 && option != nullptr);
    // The first position decides for the whole group: if it is 0 or less, the icon stays hidden
    // and no marks are set.
    if (first <= 0) continue;
    if (icon != nullptr && option != nullptr) {
      const engine::Ref<Lobby_Skin_SkinSkill_Bunker> self(this);
      icon->SetData(*option, OwnerIcon(*option), 0, [self, slot](const TItemOptionInfoData&) {
        if (self) self->OnClick_Slot(slot);
      });
    }
    for (std::size_t p = 0; p < skills.size() && static_cast<int>(p) < CheckPerSlot; ++p) {
      // Marks lie in one flat list, group after group. With CheckPerSlot 2, position 1 of group 2
      // is mark 2 * 2 + 1 = 5. The loop stops at CheckPerSlot, as a further position would light a
      // mark of the next group.
      const std::size_t at = i * static_cast<std::size_t>(CheckPerSlot) + p;
      if (skills[p] > 0 && at < Check.size()) ItemLook::Show(Check[at], true);
    }
  }
  Localize();
}

bool Lobby_Skin_SkinSkill_Bunker::IsEquipped(const SkinSkill& entry) const {
  UserInfo* user = USER();
  if (user == nullptr) return false;
  // The skill counts as equipped in whichever group it sits, so the search covers all groups.
  for (const auto& [group, skills] : user->Bunker.SkinSkill)
    if (std::find(skills.begin(), skills.end(), entry.second->Idx) != skills.end()) return true;
  return false;
}

void Lobby_Skin_SkinSkill_Bunker::SkinSkillEqiupCB(const SkinSkill& entry) {
  UserInfo* user = USER();
  if (user == nullptr) return;
  const engine::Ref<Lobby_Skin_SkinSkill_Bunker> self(this);
  user->Bunker_SkinSkill_Change(*entry.second, [self](int) {
    if (self) self->Redraw();
  });
}

void Lobby_Skin_SkinSkill_Bunker::OnClick_Slot(int slot) {
  // The empty test has to come first, because front() on an empty vector is undefined.
  if (GroupSkills(slot).empty() || GroupSkills(slot).front() <= 0) return;
  if (WebMng* web = WEB()) {
    const engine::Ref<Lobby_Skin_SkinSkill_Bunker> self(this);
    web->SEND_REQ_BUNKER_SKINSKILL_UNEQUIP(slot, [self](int32_t) {
      if (self) self->SetUI();
    });
  }
  if (Scroll != nullptr) Scroll->Refresh(ScrollRect_ViewItemController::RefreshMode::Normal);
}
