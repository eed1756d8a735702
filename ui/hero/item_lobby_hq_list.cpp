/*
 * Fills the rows of the headquarters page and manages the looks that a list position can take.
 * Item_Lobby_HQ_List_Var loads a look under itself the first time a facility is shown there and
 * afterwards only switches it on and off; GetCard then gives the row component on it. That row's
 * own SetData decides between the lock and a redraw. Lock questions go to Notices().IsLockContent,
 * whose second argument is true where the player pressed something and false where a row is only
 * being drawn.
 */
#include "ui/hero/item_lobby_hq_list.h"

#include <string>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/ui/rect_transform.h"
#include "tables/active_condition.h"
#include "tables/tool_data.h"
#include "ui/items/item_info.h"
#include "user/user_info.h"

namespace {
constexpr int kUiLevel = 3003;
}  // namespace

bool Item_Lobby_HQ_List_Base::IsComingSoon() const {
  const ToolData* td = TDATA();
  // Without tables or condition rows the facility counts as not coming soon, so SetData unlocks
  // and draws it.
  if (td == nullptr) return false;
  const auto& rows = td->GetActiveCondition_BaseDatas(_content);
  return !rows.empty() && rows.front() != nullptr && rows.front()->Condition.Condition == EConditionType::CommingSoon;
}

void Item_Lobby_HQ_List_Base::SetData(EContentType content) {
  // Stored first, because IsComingSoon looks up the conditions by this field.
  _content = content;
  if (IsComingSoon()) {
    SetLock(true);
    return;
  }
  SetLock(false);
  SetUI();
}

void Item_Lobby_HQ_List_Base::SetLock(bool active) {
  ItemLook::Show(Lock, active);
  if (!active || LockText == nullptr) return;
  const ToolData* td = TDATA();
  // A lock set for another reason gets an empty text, which also wipes a message left from before.
  LockText->SetText(IsComingSoon() && td != nullptr ? td->GetString(ToolData::StringTable::MsgBox, kMsgComingSoon) : std::string());
}

void Item_Lobby_HQ_List_Base::OnClick_Lock() {
  if (MainMng* main = MAIN()) main->Notices().IsLockContent(_content, true);
}

void Item_Lobby_HQ_List_Shield::SetUI() {
  MainMng* main = MAIN();
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (main == nullptr || user == nullptr || td == nullptr) return;
  if (EnterBtn != nullptr) {
    EnterBtn->SetLock(main->Notices().IsLockContent(EContentType::HQ_Shield_Upgrade, false));
    EnterBtn->SetAlram(EContentType::HQ_Shield_Upgrade, false);
  }
  if (LevelText != nullptr) LevelText->SetText(td->GetString(kUiLevel, {user->Shield.LV}));
  if (HpText != nullptr) HpText->SetText(std::to_string(user->Shield.GetHp(*user)));
  if (DefenseText != nullptr) DefenseText->SetText(std::to_string(user->Shield.GetStat(*user, EOptionType::Def)));
}

void Item_Lobby_HQ_List_Shield::OnClick_Enter() {
  MainMng* main = MAIN();
  UIMng* ui = POPUP();
  if (main == nullptr || ui == nullptr) return;
  if (main->Notices().IsLockContent(EContentType::HQ_Shield_Upgrade, true)) return;
  const engine::Ref<Item_Lobby_HQ_List_Shield> self(this);
  // The figures are read again once the popup closes, as the shield may have changed in it; the
  // reference covers a row that is gone by then.
  ui->Set_Popup(PopupName::Lobby_HQ_Shield, [self](int, PopupBase*) {
    if (self) self->SetUI();
  });
}

// Only shows the right look; filling it is left to the row that GetCard returns. The type is
// stored even if loading fails, but the failed look isn't added to the dictionary, so the next
// call with that type tries again.
void Item_Lobby_HQ_List_Var::SetData(EContentType type) {
  if (_currentType != EContentType::None && _currentType != type)
    if (const auto old = _listDictionary.find(_currentType); old != _listDictionary.end()) old->second->SetActive(false);
  _currentType = type;
  if (const auto it = _listDictionary.find(type); it != _listDictionary.end()) {
    it->second->SetActive(true);
    return;
  }
  const char* look = type == EContentType::HQ_Shield_Upgrade ? "Shield/Item_Lobby_HQ_List_Shield"
                     : type == EContentType::HQ_Dron_Craft   ? "Dron/Item_Lobby_HQ_List_Dron"
                                                             : nullptr;
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  // Facilities other than the shield and the drone have no look, so the holder stays without a
  // visible one.
  if (look == nullptr || templates == nullptr) return;
  const std::string path = std::string("Item/HQ/") + look;
  engine::Object* object = templates->Load(path, GetObject());
  if (object == nullptr) {
    engine::Log::Error("[HQ] the row look \"{}\" is missing", path);
    return;
  }
  ++m_Made;
  // Anchors on opposite corners with zero position and size difference stretch the look over the
  // whole holder.
  if (auto* rect = object->GetComponent<engine::ui::RectTransform>()) {
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {0, 0};
  }
  _listDictionary[type] = object;
}

Item_Lobby_HQ_List_Base* Item_Lobby_HQ_List_Var::GetCard(EContentType type) {
  if (const auto it = _componentCache.find(type); it != _componentCache.end()) return it->second;
  const auto look = _listDictionary.find(type);
  if (look == _listDictionary.end()) return nullptr;
  auto* row = look->second->GetComponent<Item_Lobby_HQ_List_Base>();
  // Only a found component is cached; a look without one is searched again on the next call.
  if (row != nullptr) _componentCache[type] = row;
  return row;
}
