/*
 * Shows draw odds in two steps: a list of star levels, then the effects of the star that was
 * pressed. The first box keeps the stars in _starList and binds its list to them; a press goes
 * through OnClick_Star, which opens the second popup with the star as its argument. The second box
 * computes its rows from the tables and leaves the display to the row list it inherits.
 */
#include "ui/boxes/msg_lobby_deck_equipeffect_prob.h"

#include <any>

#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "ui/hero/hero_lists.h"
#include "ui/hero/item_option_rows.h"
#include "ui/items/item_info.h"
#include "user/util/number_format.h"

// --- the stars ---------------------------------------------------------------------------------

std::vector<int> Msg_Lobby_Deck_EquipEffect_Prob::Stars(const ToolData& td) {
  std::vector<int> stars;
  // The top star is included in the loop. If star 0 weighs 0 and stars 1 and 2 weigh 50 each, the
  // result is 1, 2, so a list offset is not the same as a star number.
  for (int star = 0; star <= td.Get_MaxEquipEffectStar(); ++star)
    if (td.Get_EquipEffectStarTotalProb(star) > 0) stars.push_back(star);
  return stars;
}

void Msg_Lobby_Deck_EquipEffect_Prob::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  const ToolData* td = TDATA();
  // Filled before binding, since both the row count and the callback depend on it. Without tables
  // the list is simply empty.
  _starList = td != nullptr ? Stars(*td) : std::vector<int>{};
  if (Scroll != nullptr) {
    const engine::Ref<Msg_Lobby_Deck_EquipEffect_Prob> self(this);
    BindHeroList(*Scroll, Template, static_cast<int>(_starList.size()),
                 [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                   return self ? self->Scroll_ItemChange(view, offset) : nullptr;
                 },
                 _bound);
    Scroll->InitPosition(0);
  }
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

engine::Object* Msg_Lobby_Deck_EquipEffect_Prob::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  const bool shown = offset >= 0 && offset < static_cast<int>(_starList.size());
  ItemLook::Show(view, shown);
  if (!shown) return nullptr;
  view->SetName("Star" + std::to_string(offset));
  if (auto* row = view->GetComponent<Item_Deck_EffectStar_Prob>()) {
    const engine::Ref<Msg_Lobby_Deck_EquipEffect_Prob> self(this);
    // The row gets the star value, not its offset, and hands that value back when pressed, whereas
    // the element's name above uses the offset.
    row->SetData(_starList[static_cast<std::size_t>(offset)], [self](int star) {
      if (self) self->OnClick_Star(star);
    });
  }
  return view;
}

void Msg_Lobby_Deck_EquipEffect_Prob::OnClick_Star(int star) {
  if (!IsStart()) return;
  // The star travels as a std::any holding an int, the exact type ProbDetail's SetData asks for;
  // another integer type would be read there as star 0.
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Lobby_Deck_Effect_Prob, {}, {std::any(star)});
}

// --- the effects of a star ---------------------------------------------------------------------

std::vector<std::pair<std::string, std::string>> Msg_Lobby_Deck_EquipEffect_ProbDetail::StarRows(const ToolData& td, int star) {
  std::vector<std::pair<std::string, std::string>> rows;
  // Shares are measured against the table's total for the star, not against the rows kept below: a
  // weight of 50 in a total of 200 gives 0.25. Leaving out an effect without a record therefore
  // does not raise the other shares.
  const int total = td.Get_EquipEffectStarTotalProb(star);
  for (const TEquipEffectStarData* entry : td.Get_TEquipEffectStars(star)) {
    if (entry == nullptr || entry->Prob <= 0) continue;
    const TEquipEffectData* effect = entry->GetEffect(td);
    if (effect == nullptr) continue;
    const double share = total > 0 ? static_cast<double>(entry->Prob) / static_cast<double>(total) : 0.0;
    rows.emplace_back(effect->GetName(td), NumberFormat::Format(share, "0.0000%"));
  }
  return rows;
}

void Msg_Lobby_Deck_EquipEffect_ProbDetail::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  int star = 0;
  // A missing argument or one of another type falls back to star 0.
  if (!aobjValue.empty())
    if (const auto* s = std::any_cast<int>(&aobjValue[0])) star = *s;
  const ToolData* td = TDATA();
  if (Title != nullptr && td != nullptr) Title->SetText(td->GetString(kUiStarTitle, {star}));
  // SetRows is called even without tables, so rows from an earlier opening are replaced by an
  // empty list.
  SetRows(td != nullptr ? StarRows(*td, star) : std::vector<std::pair<std::string, std::string>>{});
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}
