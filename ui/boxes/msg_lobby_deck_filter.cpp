/*
 * Runs a box of toggles that edits two integer sets, one of equipment types and one of heroes.
 * SetData copies the sets out of the arguments, labels the equipment rows and binds the hero
 * scroll; SetUI and the scroll's callback then paint the toggles from the sets. A press travels
 * from the row's stored callback through EquipToggle or UnitToggle to ToggleFilter, which edits
 * the set and locks or frees the matching all toggle. Painting goes through SetIsOnWithoutNotify,
 * so it does not come back as a press.
 */
#include "ui/boxes/msg_lobby_deck_filter.h"

#include <any>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/game_value_base.h"
#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "ui/scroll_view_item_controller.h"

namespace {

// Falls back to {-1} when the argument is absent, of another type or an empty set, so a filter
// does not start out choosing nothing. The pointer form of any_cast gives null on a wrong type
// instead of throwing.
std::set<int> SetArg(const PopupArgs& args, std::size_t i) {
  if (i < args.size())
    if (const auto* set = std::any_cast<std::set<int>>(&args[i]); set != nullptr && !set->empty()) return *set;
  return {-1};
}

// Being on and being pressable are opposites here: a lit all toggle cannot be switched off by
// hand, which would leave neither "all" nor a chosen row.
void Lock(engine::ui::Toggle* all, bool on) {
  if (all == nullptr) return;
  all->SetIsOnWithoutNotify(on);
  all->SetInteractable(!on);
}

}  // namespace

// --- a row -------------------------------------------------------------------------------------

void Item_Deck_Fillter_List::Awake() {
  if (Toggle == nullptr) return;
  const engine::Ref<Item_Deck_Fillter_List> self(this);
  // The listener reads m_Value and m_CB at the moment of the press, so it is added once here and a
  // row given new data by SetData needs no new listener.
  Toggle->onValueChanged.AddListener([self](bool on) {
    if (self && self->m_CB) self->m_CB(self->m_Value, on);
  });
}

void Item_Deck_Fillter_List::SetData(int value, const std::string& icon, const std::string& label,
                                     std::function<void(int, bool)> cb) {
  m_Value = value;
  m_CB = std::move(cb);
  // An empty icon name keeps the sprite the row already has.
  if (Icon != nullptr && !icon.empty()) Icon->SetSprite(icon);
  if (Label != nullptr) Label->SetText(label);
}

void Item_Deck_Fillter_List::SetOn(bool on) {
  if (Toggle != nullptr) Toggle->SetIsOnWithoutNotify(on);
}

void Item_Deck_Fillter_List::SetInteract(bool active) {
  if (Toggle != nullptr) Toggle->SetInteractable(active);
}

bool Item_Deck_Fillter_List::IsOn() const { return Toggle != nullptr && Toggle->isOn; }

// --- the box -----------------------------------------------------------------------------------

void Msg_Lobby_Deck_Filter::Awake() {
  MsgBoxBase::Awake();
  const engine::Ref<Msg_Lobby_Deck_Filter> self(this);
  // The new state is ignored: an all toggle is locked while on, so a press can only be switching
  // it on.
  if (EquipAllFillter != nullptr)
    EquipAllFillter->onValueChanged.AddListener([self](bool) {
      if (self) self->OnClick_AllEquip();
    });
  if (UnitAllFillter != nullptr)
    UnitAllFillter->onValueChanged.AddListener([self](bool) {
      if (self) self->OnClick_AllUnit();
    });
}

void Msg_Lobby_Deck_Filter::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  equipFillter = SetArg(aobjValue, 0);
  unitFillter = SetArg(aobjValue, 1);
  const ToolData* td = TDATA();
  const engine::Ref<Msg_Lobby_Deck_Filter> self(this);
  for (std::size_t i = 0; i < EquipList.size(); ++i) {
    // A missing row still uses up its index, so a gap in the layout does not shift the types of
    // the rows after it.
    if (EquipList[i] == nullptr) continue;
    const int type = static_cast<int>(i) + 1;
    const TItemInfoData* base = td != nullptr ? td->Get_TItemInfo(GameValue::GetBaseEquipItemIdx(type)) : nullptr;
    EquipList[i]->SetData(type, GameValue::GetEquipIcon(static_cast<EEquipType>(type)),
                          base != nullptr ? base->GetDesc(*td) : std::string(), [self](int t, bool on) {
                            if (self) self->EquipToggle(t, on);
                          });
  }
  // Unit 0 is put first by hand and skipped in the loop, so it cannot be listed twice. The list is
  // rebuilt on each call and holds pointers to the table's records, not copies.
  _unitDatas.clear();
  if (td != nullptr) {
    if (const TUnitInfoData* bunker = td->Get_TUnitInfo(0)) _unitDatas.push_back(bunker);
    for (const TUnitInfoData* unit : td->Get_TUnitInfos(ESkinType::Unit))
      if (unit != nullptr && unit->Unit != 0) _unitDatas.push_back(unit);
  }
  if (UnitScroll != nullptr) {
    MainMng* main = MAIN();
    engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
    std::shared_ptr<const engine::Template> row = templates != nullptr ? templates->Get(UnitTemplate) : nullptr;
    if (row == nullptr) {
      engine::Log::Error("[Deck] the hero filter row \"{}\" is missing: no heroes to choose", UnitTemplate);
    } else {
      UnitScroll->SetData(static_cast<int>(_unitDatas.size()), row,
                          [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* v, int offset) -> engine::Object* {
                            return self ? self->Scroll_ItemChange(v, offset) : nullptr;
                          });
      UnitScroll->InitPosition(0);
    }
  }
  // Comes last because it moves the arguments away, and the sets are read from them above.
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

// While "all" holds, the equipment rows show off although nothing is filtered out. Otherwise {2,
// 3} lights rows 1 and 2. Hero rows are painted by the refresh, which goes through
// Scroll_ItemChange.
void Msg_Lobby_Deck_Filter::SetUI() {
  if (IsAll(equipFillter)) {
    Lock(EquipAllFillter, true);
    for (Item_Deck_Fillter_List* row : EquipList)
      if (row != nullptr) row->SetOn(false);
  } else {
    Lock(EquipAllFillter, false);
    for (std::size_t i = 0; i < EquipList.size(); ++i)
      if (EquipList[i] != nullptr) EquipList[i]->SetOn(equipFillter.contains(static_cast<int>(i) + 1));
  }
  Lock(UnitAllFillter, IsAll(unitFillter));
  if (UnitScroll != nullptr && UnitScroll->IsValid()) UnitScroll->Refresh(ScrollRect_ViewItemController::RefreshMode::Normal);
  MsgBoxBase::SetUI();
}

engine::Object* Msg_Lobby_Deck_Filter::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  auto* row = view->GetComponent<Item_Deck_Fillter_List>();
  if (row == nullptr) return nullptr;
  if (offset < 0 || offset >= static_cast<int>(_unitDatas.size())) {
    view->SetActive(false);
    return nullptr;
  }
  const TUnitInfoData& unit = *_unitDatas[static_cast<std::size_t>(offset)];
  const ToolData* td = TDATA();
  const engine::Ref<Msg_Lobby_Deck_Filter> self(this);
  view->SetName("Unit" + std::to_string(unit.Unit));
  view->SetActive(true);
  // The callback is replaced together with the value, so a view reused for another hero reports
  // that hero.
  row->SetData(unit.Unit, unit.Icon, td != nullptr ? unit.GetName(*td) : std::string(), [self](int u, bool on) {
    if (self) self->UnitToggle(u, on);
  });
  // "All" needs no case of its own: {-1} does not contain hero 5, so that row shows off.
  row->SetOn(unitFillter.contains(unit.Unit));
  return view;
}

// From {-1}, switching 3 on gives {3} and frees the all toggle, and 5 makes it {3, 5}. Switching
// both off empties the set, which goes back to {-1} with the toggle locked. The -1 has to be
// erased when a member joins, or IsAll would stay true.
void Msg_Lobby_Deck_Filter::ToggleFilter(std::set<int>& set, engine::ui::Toggle* all, int value, bool on) {
  if (on) {
    if (IsAll(set)) {
      set.erase(-1);
      Lock(all, false);
    }
    set.insert(value);
    return;
  }
  set.erase(value);
  if (set.empty()) ResetFilterToAll(set, all);
}

// Touches only the set and the all toggle; callers that may still have lit rows must repaint them
// themselves.
void Msg_Lobby_Deck_Filter::ResetFilterToAll(std::set<int>& set, engine::ui::Toggle* all) {
  set = {-1};
  Lock(all, true);
}

void Msg_Lobby_Deck_Filter::OnClick_AllEquip() {
  ResetFilterToAll(equipFillter, EquipAllFillter);
  // The rows are switched off silently; a notifying change would run EquipToggle and edit the set
  // again.
  for (Item_Deck_Fillter_List* row : EquipList)
    if (row != nullptr) row->SetOn(false);
}

void Msg_Lobby_Deck_Filter::OnClick_AllUnit() {
  ResetFilterToAll(unitFillter, UnitAllFillter);
  // Must follow the reset, since the refreshed rows read their state from unitFillter.
  if (UnitScroll != nullptr && UnitScroll->IsValid()) UnitScroll->Refresh(ScrollRect_ViewItemController::RefreshMode::Normal);
}

void Msg_Lobby_Deck_Filter::OnClick_Reset() {
  OnClick_AllEquip();
  OnClick_AllUnit();
}
