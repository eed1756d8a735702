/*
 * Fills the body of an item information box from a reward. A piece's SetData looks the reward up
 * in the tool tables, writes its texts and hands longer lists to a scroll view, which asks for
 * rows by offset through a callback. Those callbacks read lists kept on the piece, so the lists
 * must be filled before the scroll is set. The close callback travels through the piece into its
 * source rows, and a touch on an arrow sends the place and its action back through it.
 */
#include "ui/items/item_detail.h"

#include <algorithm>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "ui/items/item_info.h"
#include "ui/items/item_sources.h"
#include "ui/scroll_view_item_controller.h"
#include "user/records/u_item.h"
#include "user/user_info.h"
#include "user/util/number_format.h"

namespace {

std::string Desc(const RewardInfo& reward) {
  const ToolData* td = ObjMng::TDATA();
  const TItemInfoData* item = td != nullptr ? td->Get_TItemInfo(reward.Idx) : nullptr;
  return item != nullptr ? item->GetDesc(*td) : std::string();
}

// Null covers both a missing template store and an unknown path, and is logged here, so callers
// only test the result and leave their list unfilled.
std::shared_ptr<const engine::Template> Row(const std::string& path) {
  MainMng* main = ObjMng::MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  std::shared_ptr<const engine::Template> row = templates != nullptr ? templates->Get(path) : nullptr;
  if (row == nullptr) engine::Log::Error("[Item] detail row \"{}\" is missing", path);
  return row;
}

/// A row view of a list: hidden for an offset below 0, else shown, with its component.
template <typename T>
T* ShownRow(engine::Object* view, int offset, std::size_t count) {
  if (view == nullptr) return nullptr;
  auto* row = view->GetComponent<T>();
  if (row == nullptr) return nullptr;
  // With a count of 3, offsets 0 to 2 are shown, while -1 and 3 hide the view and give the caller
  // null, so it never indexes its list out of range.
  const bool shown = offset >= 0 && static_cast<std::size_t>(offset) < count;
  ItemLook::Show(view, shown);
  return shown ? row : nullptr;
}

}  // namespace

void Item_ItemDetail_Base::SetData(const RewardInfo&, DetailCloseCB) {}

// --- rows -----------------------------------------------------------------------------------------

void Item_Source_List::SetData(EContentType type, DetailCloseCB closeCB) {
  _cb = std::move(closeCB);
  _content = type;
  SourceData data = GameValue::GetSourceData(type);
  // The action may be empty. That means the place has no shortcut, and the arrow is then hidden
  // below.
  _action = std::move(data.second);
  if (const ToolData* td = TDATA(); td != nullptr && _title != nullptr) _title->SetText(GameValue::GetUIString(*td, data.first));
  ItemLook::Show(_arrow, static_cast<bool>(_action));
}

// The close callback gets the action as wrapped by SourceAction, not `_action` itself. Without a
// callback a touch does nothing.
void Item_Source_List::OnClick_Arrow() {
  // In a battle the row only closes the box.
  if (_cb) _cb(GameValue::SourceAction(_content, _action), _content);
}

void Item_ApplyUnit_List::SetData(int unitIdx) {
  const ToolData* td = TDATA();
  const TUnitInfoData* unit = td != nullptr ? td->Get_TUnitInfo(unitIdx) : nullptr;
  if (Icon != nullptr && unit != nullptr) Icon->SetSprite(unit->Icon);
}

// `prob` is a fraction of 1, and the percent sign in the pattern scales it: 0.5 reads "50.00%" and
// 0.12345 reads "12.345%".
std::string Item_GachaChipProb_List::ProbString(double prob) { return NumberFormat::Format(prob, "0.00#%"); }

void Item_GachaChipProb_List::SetData(const TGachaData& gacha, double prob) {
  const ToolData* td = TDATA();
  const TGachaGroupData* group = td != nullptr ? td->Get_TGachaGroup(gacha.m_Info.Idx) : nullptr;
  // The group is looked up for plain prizes too, whose index belongs to another table. The type
  // test below is what keeps such a result from being used.
  const std::vector<const TGachaData*> prizes = group != nullptr ? group->Get_GachaDataList(0) : std::vector<const TGachaData*>{};
  // A prize that is itself a draw shows that draw's first prize; a plain prize shows itself.
  const RewardInfo& shown = gacha.m_Info.Type == ERewardType::Gacha && !prizes.empty() && prizes.front() != nullptr
                                ? prizes.front()->m_Info
                                : gacha.m_Info;
  if (Icon != nullptr) Icon->SetData(shown);
  if (ProbText != nullptr) ProbText->SetText(ProbString(prob));
}

// --- pieces ---------------------------------------------------------------------------------------

void Item_ItemDetail_Default::SetSources(const RewardInfo& reward, ScrollRect_ViewItemController* scroll,
                                         const std::string& prefab, engine::Object* group) {
  // Kept in a member because the scroll's callback reads it by offset after this method has
  // returned.
  _sourceList = GameValue::GetItemSources(reward);
  if (_sourceList.empty()) {
    ItemLook::Show(group, false);
    return;
  }
  ItemLook::Show(group, true);
  std::shared_ptr<const engine::Template> row = Row(prefab);
  if (scroll == nullptr || row == nullptr) return;
  // The scroll holds on to the callback, so it captures a Ref that can be tested instead of a bare
  // `this`, which could dangle once the piece is gone.
  const engine::Ref<Item_ItemDetail_Default> self(this);
  scroll->SetData(static_cast<int>(_sourceList.size()), row,
                  [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                    if (!self) return nullptr;
                    // The size is read from the member at call time, so the offset is checked
                    // against the same list that is indexed next.
                    if (auto* source = ShownRow<Item_Source_List>(view, offset, self->_sourceList.size())) {
                      source->SetData(self->_sourceList[static_cast<std::size_t>(offset)], self->_closeCB);
                    }
                    return nullptr;
                  });
  scroll->InitPosition(0);
}

void Item_ItemDetail_Default::SetData(const RewardInfo& reward, DetailCloseCB closeCB) {
  // Must be stored before SetSources: the rows take their copy of `_closeCB` when they are filled,
  // which may happen as soon as the scroll gets its data.
  _closeCB = std::move(closeCB);
  if (ItemDesc != nullptr) ItemDesc->SetText(Desc(reward));
  SetSources(reward, Scroll, Prefab, SourceObj);
}

// Options naming units 3, 5, 3 give 3, 5. The value -1 is kept like any other number, so the
// caller has to test for it.
std::vector<int> ChipApplyUnits(const std::vector<OptionInfo>& options) {
  std::vector<int> units;
  for (const OptionInfo& option : options)
    if (std::find(units.begin(), units.end(), option.Unit) == units.end()) units.push_back(option.Unit);
  return units;
}

void Item_ItemDetail_Chip::SetData(const RewardInfo& reward, DetailCloseCB) {
  if (EffectDesc != nullptr) EffectDesc->SetText(Desc(reward));
  const ToolData* td = TDATA();
  const TItemInfoData* item = td != nullptr ? td->Get_TItemInfo(reward.Idx) : nullptr;
  // Cleared before the item is checked, so an unknown item leaves Units() empty rather than
  // holding the previous chip's heroes.
  _unitList.clear();
  if (item == nullptr) return;
  // For a chip, Value[1] is the key of its option set, whereas for equipment the same slot holds
  // the base power.
  const std::vector<OptionInfo>& options = td->GetItemOptions(item->Value[1]);
  _unitList = ChipApplyUnits(options);
  // The first option alone decides this. When it is -1 the list is hidden, though Units() still
  // holds the -1.
  if (options.empty() || options.front().Unit == -1) {
    ItemLook::Show(Unit, false);  // the chip works for every hero
    return;
  }
  ItemLook::Show(Unit, true);
  std::shared_ptr<const engine::Template> row = Row(Prefab);
  if (Scroll == nullptr || row == nullptr) return;
  const engine::Ref<Item_ItemDetail_Chip> self(this);
  Scroll->SetData(static_cast<int>(_unitList.size()), row,
                  [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                    if (!self) return nullptr;
                    if (auto* unit = ShownRow<Item_ApplyUnit_List>(view, offset, self->_unitList.size())) {
                      unit->SetData(self->_unitList[static_cast<std::size_t>(offset)]);
                    }
                    return nullptr;
                  });
  Scroll->InitPosition(0);
}

void Item_ItemDetail_Equip::SetData(const RewardInfo& reward, DetailCloseCB) {
  const ToolData* td = TDATA();
  const TItemInfoData* item = td != nullptr ? td->Get_TItemInfo(reward.Idx) : nullptr;
  if (item == nullptr) return;
  if (DefaultPowerLabel != nullptr) DefaultPowerLabel->SetText(GameValue::GetUIString(*td, 30000));
  if (DefaultPowerValue != nullptr) DefaultPowerValue->SetText(std::to_string(item->Value[1]));
  // The grade decides whether extra stats exist at all. Without a grade record or with a count of
  // 0 the whole block is hidden, so neither of its two halves needs setting.
  const TEquipGradeData* grade = td->Get_TEquipGradeInfo(item->Grade);
  if (grade == nullptr || grade->OptionCnt <= 0) {
    ItemLook::Show(AddStat, false);
    return;
  }
  ItemLook::Show(AddStat, true);
  UserInfo* user = USER();
  // A SEQ above 0 names one owned piece. GetItem returns a reference, so the cast is made on its
  // address: a record of another type gives null and is treated like a piece the player does not
  // own.
  const auto* piece = reward.SEQ > 0 && user != nullptr ? dynamic_cast<const UItem_Equip*>(&user->GetItem(reward.Idx, reward.SEQ))
                                                        : nullptr;
  if (piece == nullptr) {
    // Not a piece of the player's (from the shop, a list of prizes): how many stats it can get.
    ItemLook::Show(AddStatHave, false);
    ItemLook::Show(CanAddStatObbj, true);
    if (CanAddStatText != nullptr) CanAddStatText->SetText(GameValue::GetUIString(*td, 3015, {grade->OptionCnt}));
    return;
  }
  ItemLook::Show(AddStatHave, true);
  ItemLook::Show(CanAddStatObbj, false);
  std::vector<std::pair<int32_t, int32_t>> options;
  // The slot number is dropped, so options in slots 1 and 3 fill the first two rows without a gap.
  for (const auto& [slot, option] : piece->CurrentOptions) options.push_back(option);
  for (std::size_t i = 0; i < AddStats.size(); ++i) {
    engine::ui::Text* rowText = AddStats[i];
    if (rowText == nullptr) continue;
    // Rows past the last option are hidden, as they may still show the stats of the piece before.
    ItemLook::Show(rowText->GetObject(), i < options.size());
    if (i >= options.size()) continue;
    const auto& [optionIdx, value] = options[i];
    const auto& sets = td->GetItemOptions();
    const auto found = std::find_if(sets.begin(), sets.end(), [&](const TItemOptionInfoData* s) { return s->Idx == optionIdx; });
    // An option without a record falls back to its number: index 7 with value 12 reads "7 +12".
    const std::string name = found != sets.end() ? (*found)->GetDesc(*td, {value}) : std::to_string(optionIdx);
    rowText->SetText(name + " +" + std::to_string(value));
  }
}

// Works on its own copy of the list, so sorting leaves the caller's order alone. Weights 1, 3, 1
// with indexes 10, 11, 12 come out as 11 (0.6), 12 (0.2), 10 (0.2).
std::vector<std::pair<const TGachaData*, double>> Item_ItemDetail_Gacha_Chip::Odds(std::vector<const TGachaData*> prizes) {
  // Nulls go first because the comparison and the sum below both dereference every entry.
  std::erase(prizes, nullptr);
  std::stable_sort(prizes.begin(), prizes.end(), [](const TGachaData* a, const TGachaData* b) {
    return a->m_Prob != b->m_Prob ? a->m_Prob > b->m_Prob : a->m_Idx > b->m_Idx;
  });
  double total = 0;
  for (const TGachaData* prize : prizes) total += prize->m_Prob;
  std::vector<std::pair<const TGachaData*, double>> out;
  // Odds that add up to nothing read 0%, never a division by zero.
  for (const TGachaData* prize : prizes) out.emplace_back(prize, total > 0 ? prize->m_Prob / total : 0.0);
  return out;
}

void Item_ItemDetail_Gacha_Chip::SetData(const RewardInfo& reward, DetailCloseCB closeCB) {
  _closeCB = std::move(closeCB);
  if (ItemDesc != nullptr) ItemDesc->SetText(Desc(reward));
  const ToolData* td = TDATA();
  const TItemInfoData* item = td != nullptr ? td->Get_TItemInfo(reward.Idx) : nullptr;
  const TGachaGroupData* group = item != nullptr ? td->Get_TGachaGroup(item->Value[0]) : nullptr;
  const std::vector<std::pair<const TGachaData*, double>> odds =
      Odds(group != nullptr ? group->Get_GachaDataList(0) : std::vector<const TGachaData*>{});
  _prizes.clear();
  // `_prizes` has the same order and length as `odds`, so one index serves both in the loop that
  // fills the rows.
  for (const auto& [prize, prob] : odds) _prizes.push_back(prize);
  if (ProbParent != nullptr) {
    // Exactly one odds row per prize.
    std::shared_ptr<const engine::Template> row = Row(ProbPrefab);
    while (ProbParent->ChildCount() > _prizes.size()) {
      engine::Object* extra = ProbParent->GetChild(ProbParent->ChildCount() - 1);
      // Detaching takes the row out of the parent's child count, which is what the loop tests, so
      // it does not depend on when Destroy takes effect.
      extra->SetParent(nullptr, false);
      extra->Destroy();
    }
    MainMng* main = MAIN();
    engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
    while (row != nullptr && templates != nullptr && ProbParent->ChildCount() < _prizes.size()) {
      // A failed copy adds no child, so without this break the loop would never end.
      if (templates->Instantiate(*row, ProbParent) == nullptr) break;
    }
    // Bounded by both counts, since there are fewer rows than prizes when the template is missing
    // or a copy failed.
    for (std::size_t i = 0; i < _prizes.size() && i < ProbParent->ChildCount(); ++i) {
      if (auto* oddsRow = ProbParent->GetChild(i)->GetComponent<Item_GachaChipProb_List>()) {
        oddsRow->SetData(*odds[i].first, odds[i].second);
      }
    }
  }
  SetSources(reward, Scroll, Prefab, SourceObj);
}
