/*
 * Runs a box with two filters that follow different rules: a set of grades switched one by one,
 * and a single tier row that acts as an upper limit. SetData checks and copies the arguments,
 * labels the grade rows and binds the tier scroll; SetUI and Scroll_ItemChange paint from
 * gradeFillter and tierFillterIdx. Grade presses use the deck filter's shared ToggleFilter, while
 * tier presses go to TierToggle, which repaints the visible rows itself. _selectTier holds the row
 * locked as the current choice, so that the next choice can free it.
 */
#include "ui/boxes/msg_lobby_deck_filter_dismantle.h"

#include <any>

#include "battle/values/game_value.h"
#include "engine/core/object.h"
#include "tables/tool_data.h"
#include "ui/hero/hero_lists.h"
#include "ui/items/item_info.h"
#include "ui/scroll_view_item_controller.h"

namespace {
// A lit all toggle refuses presses, so "all" is left only by choosing a row.
void LockAll(engine::ui::Toggle* all, bool on) {
  if (all == nullptr) return;
  all->SetIsOnWithoutNotify(on);
  all->SetInteractable(!on);
}
}  // namespace

void Msg_Lobby_Deck_Filter_Dismantle::Awake() {
  MsgBoxBase::Awake();
  const engine::Ref<Msg_Lobby_Deck_Filter_Dismantle> self(this);
  if (GradeAllFillter != nullptr)
    GradeAllFillter->onValueChanged.AddListener([self](bool) {
      if (self) self->OnClick_AllGrade();
    });
  if (TierAllFillter != nullptr)
    TierAllFillter->onValueChanged.AddListener([self](bool) {
      if (self) self->OnClick_AllTier();
    });
}

// Both tests must pass. Row 5 gives a limit of 22 - 1 - 5 = 16, so tier 16 passes and 17 does not;
// row 0 allows up to 21 and row 21 leaves only tier 0.
bool Msg_Lobby_Deck_Filter_Dismantle::Keeps(const std::set<int>& grades, int tierIdx, int grade, int tier) {
  return (IsAll(grades) || grades.contains(grade)) && (IsAll(tierIdx) || tier <= kTierRows - 1 - tierIdx);
}

void Msg_Lobby_Deck_Filter_Dismantle::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // Both filters go back to "all" first, so a missing or unusable argument does not leave the
  // choice of an earlier opening. A tier row is taken only from -1 to 21.
  gradeFillter = {FILTER_ALL};
  tierFillterIdx = FILTER_ALL;
  if (!aobjValue.empty())
    if (const auto* set = std::any_cast<std::set<int>>(&aobjValue[0]); set != nullptr && !set->empty()) gradeFillter = *set;
  if (aobjValue.size() > 1)
    if (const auto* idx = std::any_cast<int>(&aobjValue[1]); idx != nullptr && *idx >= FILTER_ALL && *idx < kTierRows)
      tierFillterIdx = *idx;
  const ToolData* td = TDATA();
  const engine::Ref<Msg_Lobby_Deck_Filter_Dismantle> self(this);
  for (std::size_t i = 0; i < GradeList.size(); ++i) {
    // Without the tables a grade row gets neither its label nor its callback.
    if (GradeList[i] == nullptr || td == nullptr) continue;
    GradeList[i]->SetData(static_cast<int>(i), {}, GameValue::GetItemGradeString(*td, static_cast<EGrade>(i)),
                          [self](int grade, bool on) {
                            if (self) self->GradeToggle(grade, on);
                          });
    ItemLook::Show(GradeList[i]->Icon, false);
  }
  if (TierScroll != nullptr) {
    BindHeroList(*TierScroll, TierTemplate, kTierRows,
                 [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                   return self ? self->Scroll_ItemChange(view, offset) : nullptr;
                 },
                 _listBound);
    TierScroll->InitPosition(0);
  }
  // Moves the arguments away, so it has to follow the reads above.
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Msg_Lobby_Deck_Filter_Dismantle::SetUI() {
  if (IsAll(gradeFillter)) {
    LockAll(GradeAllFillter, true);
    for (Item_Deck_Fillter_List* row : GradeList)
      if (row != nullptr) row->SetOn(false);
  } else {
    LockAll(GradeAllFillter, false);
    for (std::size_t i = 0; i < GradeList.size(); ++i)
      if (GradeList[i] != nullptr) GradeList[i]->SetOn(gradeFillter.contains(static_cast<int>(i)));
  }
  LockAll(TierAllFillter, IsAll(tierFillterIdx));
  if (TierScroll != nullptr && TierScroll->IsValid()) TierScroll->Refresh(ScrollRect_ViewItemController::RefreshMode::Normal);
  MsgBoxBase::SetUI();
}

// Fills one view for a tier row. A view outside the 22 rows, or without the row component, is
// hidden and not returned.
engine::Object* Msg_Lobby_Deck_Filter_Dismantle::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  auto* row = view->GetComponent<Item_Deck_Fillter_List>();
  const bool shown = offset >= 0 && offset < kTierRows;
  view->SetActive(shown && row != nullptr);
  if (!shown || row == nullptr) return nullptr;
  const ToolData* td = TDATA();
  const engine::Ref<Msg_Lobby_Deck_Filter_Dismantle> self(this);
  view->SetName("Tier" + std::to_string(offset));
  // The label counts down while the offset counts up: offset 0 shows tier 21, offset 21 shows tier
  // 0.
  row->SetData(offset, {}, td != nullptr ? GameValue::GetUIString(*td, kUiTier, {kTierRows - 1 - offset}) : std::string(),
               [self](int r, bool on) {
                 if (self) self->TierToggle(r, on);
               });
  ItemLook::Show(row->Icon, false);
  // Only the chosen row is locked. Under "all" the index is -1, which equals no offset, so each
  // row can be pressed.
  row->SetInteract(offset != tierFillterIdx);
  // The test for "all" is needed because any offset is >= -1, which would light the whole list.
  row->SetOn(!IsAll(tierFillterIdx) && offset >= tierFillterIdx);
  // Views are filled again as the list refreshes, so this notes which one shows the chosen row
  // now.
  if (offset == tierFillterIdx) _selectTier = engine::Ref<Item_Deck_Fillter_List>(row);
  return view;
}

// Collects only the views active at this moment. Rows out of view need no repaint, as
// Scroll_ItemChange sets their state from tierFillterIdx when they are filled.
std::vector<Item_Deck_Fillter_List*> Msg_Lobby_Deck_Filter_Dismantle::TierRows() const {
  std::vector<Item_Deck_Fillter_List*> rows;
  engine::Object* panel = TierScroll != nullptr ? TierScroll->GetObject() : nullptr;
  if (panel == nullptr) return rows;
  for (Item_Deck_Fillter_List* row : panel->GetComponentsInChildren<Item_Deck_Fillter_List>())
    if (row != nullptr && row->GetObject()->ActiveSelf()) rows.push_back(row);
  return rows;
}

void Msg_Lobby_Deck_Filter_Dismantle::GradeToggle(int grade, bool on) {
  Msg_Lobby_Deck_Filter::ToggleFilter(gradeFillter, GradeAllFillter, grade, on);
}

// The new state is ignored because a lit row can be pressed too. With row 5 chosen, rows 5 to 21
// are on; pressing row 10 puts 5 to 9 off, and row 10, which its own press had just switched off,
// is lit again.
void Msg_Lobby_Deck_Filter_Dismantle::TierToggle(int row, bool) {
  // Any press chooses the row: it and every row below it show on.
  if (Item_Deck_Fillter_List* before = _selectTier.Get()) before->SetInteract(true);
  _selectTier = {};
  for (Item_Deck_Fillter_List* r : TierRows()) {
    r->SetOn(r->Value() >= row);
    if (r->Value() == row) {
      _selectTier = engine::Ref<Item_Deck_Fillter_List>(r);
      r->SetInteract(false);
    }
  }
  // Must run before the index is overwritten, since it asks whether the old choice was "all".
  if (IsAll(tierFillterIdx)) LockAll(TierAllFillter, false);
  tierFillterIdx = row;
}

void Msg_Lobby_Deck_Filter_Dismantle::OnClick_AllGrade() {
  Msg_Lobby_Deck_Filter::ResetFilterToAll(gradeFillter, GradeAllFillter);
  for (Item_Deck_Fillter_List* row : GradeList)
    if (row != nullptr) row->SetOn(false);
}

void Msg_Lobby_Deck_Filter_Dismantle::OnClick_AllTier() {
  if (Item_Deck_Fillter_List* before = _selectTier.Get()) before->SetInteract(true);
  _selectTier = {};
  // Set before the refresh, which reads it to unlock the rows and show them off.
  tierFillterIdx = FILTER_ALL;
  LockAll(TierAllFillter, true);
  if (TierScroll != nullptr && TierScroll->IsValid()) TierScroll->Refresh(ScrollRect_ViewItemController::RefreshMode::Normal);
}

void Msg_Lobby_Deck_Filter_Dismantle::OnClick_Reset() {
  OnClick_AllGrade();
  OnClick_AllTier();
}
