/*
 * Fills the season pass page and moves the selection between its tabs. SetData pairs the player's
 * active passes with the layout's tabs by key and leaves the outcome in two maps, pass by key and
 * tab position by key. The other methods look keys up there, so SetData has to run before them.
 * SetUI and SetSelectUI refresh the panel of CurUIKey alone, while the alarm marks are recomputed
 * across the tabs in use.
 */
#include "ui/events/lobby_battle_season_pass.h"

#include <any>

#include "engine/core/object.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "user/records/event_kinds.h"
#include "user/user_info.h"

void Lobby_Battle_SeasonPass::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  EventList.clear();
  DIC_EventList_Key.clear();
  DIC_TabUI.clear();
  CurUIKey.clear();
  if (UserInfo* user = USER()) {
    for (SEvent_Base* e : user->GetPlayEvent(EventType::SeasonPass)) {
      auto* pass = dynamic_cast<Event_SeasonPass*>(e);
      if (pass == nullptr || !pass->IsActive() || DIC_EventList_Key.count(pass->UIKey) != 0) continue;
      if (std::find(TabUIKey.begin(), TabUIKey.end(), pass->UIKey) == TabUIKey.end()) continue;
      EventList.push_back(pass);
      DIC_EventList_Key.emplace(pass->UIKey, pass);
    }
  }
  const engine::Ref<Lobby_Battle_SeasonPass> self(this);
  for (std::size_t i = 0; i < TabUIKey.size(); ++i) {
    const std::string& key = TabUIKey[i];
    Item_SeasonPass_Group_Base* group = i < TabGroup.size() ? TabGroup[i] : nullptr;
    Item_Content* btn = i < TabBtn.size() ? TabBtn[i] : nullptr;
    const auto pass = DIC_EventList_Key.find(key);
    // A key gets one tab: with TabUIKey a, b, a and both passes active, positions 0 and 1 are used
    // and position 2 stays hidden.
    const bool used = pass != DIC_EventList_Key.end() && DIC_TabUI.count(key) == 0;
    if (group != nullptr) ItemLook::Show(group->GetObject(), false);
    if (btn != nullptr) ItemLook::Show(btn->GetObject(), used);
    if (!used) continue;
    if (group != nullptr)
      group->SetData(*pass->second, [self] {
        if (self) self->SetTabAlram();
      });
    DIC_TabUI.emplace(key, i);
    if (btn != nullptr)
      btn->SetClickCB([self, key](int) {
        if (self) self->SetSelectUI(key);
      });
    if (CurUIKey.empty()) CurUIKey = key;
  }
  if (aobjValue.size() > 1) {
    // The pointer form of any_cast gives null for another type, so a wrong argument, or a key
    // without a tab, leaves the first used tab selected.
    if (const auto* key = std::any_cast<std::string>(&aobjValue[1]); key != nullptr && DIC_TabUI.count(*key) != 0)
      CurUIKey = *key;
  }
  for (const auto& [key, tab] : DIC_TabUI) ActiveTabUI(key, key == CurUIKey);
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Lobby_Battle_SeasonPass::SetUI() {
  PopupBase::SetUI();
  SetTabAlram();
  if (Item_SeasonPass_Group_Base* group = GetGroup(CurUIKey)) group->SetUI();
}

void Lobby_Battle_SeasonPass::ActiveTabUI(const std::string& key, bool on) {
  const auto it = DIC_TabUI.find(key);
  if (it == DIC_TabUI.end()) return;
  if (it->second < TabSelect.size()) ItemLook::Show(TabSelect[it->second], on);
  if (Item_SeasonPass_Group_Base* group = GetGroup(key)) ItemLook::Show(group->GetObject(), on);
}

void Lobby_Battle_SeasonPass::SetSelectUI(const std::string& key) {
  if (DIC_TabUI.count(key) == 0) return;
  // The old tab has to be hidden while CurUIKey still names it; with the key changed first, the
  // old panel would stay visible beside the new one.
  if (!CurUIKey.empty()) ActiveTabUI(CurUIKey, false);
  CurUIKey = key;
  ActiveTabUI(CurUIKey, true);
  SetTabAlram();
  if (Item_SeasonPass_Group_Base* group = GetGroup(CurUIKey)) group->SetUI();
}

void Lobby_Battle_SeasonPass::SetTabAlram() {
  for (const auto& [key, pos] : DIC_TabUI)
    if (pos < TabBtn.size() && TabBtn[pos] != nullptr) TabBtn[pos]->ActiveAlram(IsAlram(key));
}

bool Lobby_Battle_SeasonPass::IsAlram(const std::string& key) const {
  const auto it = DIC_EventList_Key.find(key);
  // A key whose pass SetData did not list has no mark; otherwise the pass judges the claim against
  // its own current count.
  return it != DIC_EventList_Key.end() && it->second->CanReceive(it->second->GetCount());
}

std::vector<std::string> Lobby_Battle_SeasonPass::GetTabKeys() const {
  std::vector<std::string> out;
  for (const std::string& key : TabUIKey)
    if (DIC_TabUI.count(key) != 0 && std::find(out.begin(), out.end(), key) == out.end()) out.push_back(key);
  return out;
}

Item_SeasonPass_Group_Base* Lobby_Battle_SeasonPass::GetGroup(const std::string& key) const {
  const auto it = DIC_TabUI.find(key);
  return it != DIC_TabUI.end() && it->second < TabGroup.size() ? TabGroup[it->second] : nullptr;
}
