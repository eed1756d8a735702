/*
 * Fills the box that lists a shop draw's odds and the box that breaks one listed group down into
 * chips. In the first, SetData turns the offer into draw tables, and SetIndex rebuilds the groups
 * and the total weight for one table before the rows and tabs are redrawn from them. Pressing a
 * row hands a copy of its group to the second box. That box works out the shares once, makes its
 * rows hidden beneath their headers, and from then on a header press only toggles rows and
 * scrolls. Negative weights count as zero in the sums made here, so group shares and their total
 * stay consistent.
 */
#include "ui/boxes/msg_gacha_info.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "tables/gacha_odds.h"
#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/boxes/msg_luckydraw_rows.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "ui/items/item_widgets.h"
#include "user/records/shop_buy_info.h"
#include "user/user_info.h"

namespace {

/// The row one chip is shown in.
constexpr const char* kChipRow = "Item/Shop/Item_GachaInfo_List";

engine::ui::Color ColorOf(const TGachaData& d) { return {d.m_Col_r, d.m_Col_g, d.m_Col_b, d.m_Col_a}; }

}  // namespace

// --- Msg_GachaInfo -------------------------------------------------------------------------------

void Msg_GachaInfo::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  GachaDatas.clear();
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  // The pointer form of any_cast gives null when the stored type differs, so the argument must
  // hold exactly a `ShopBuyInfo*`; anything else ends in the warning below.
  const ShopBuyInfo* const* info = aobjValue.empty() ? nullptr : std::any_cast<ShopBuyInfo*>(&aobjValue[0]);
  const TShopInfoData* row = info != nullptr && *info != nullptr && user != nullptr ? (*info)->TData(*user) : nullptr;
  if (row != nullptr && td != nullptr) {
    // An index of zero or less, or one without a table, is skipped rather than kept as a gap, so
    // when only the second is usable it becomes tab 0.
    for (const int idx : {row->Reward.Idx, row->m_Values[1]})
      if (const TGachaGroupData* g = idx > 0 ? td->Get_TGachaGroup(idx) : nullptr) GachaDatas.push_back(g);
  } else {
    engine::Log::Warn("[Shop] the odds box has no draw offer to show");
  }
  // Also runs with no tables: it then clears the groups and hides the rows and tabs, so nothing of
  // an earlier offer stays visible.
  SetIndex(0);
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  if (m_Title != nullptr && row != nullptr && td != nullptr) m_Title->SetText(row->GetName(*td));
}

std::vector<Msg_GachaInfo::Group> Msg_GachaInfo::GroupByName(const TGachaGroupData& table) {
  std::vector<Group> groups;
  // Runs parallel to `groups`: names[n] is the display name shared by the entries of groups[n], so
  // the position found in one indexes the other.
  std::vector<int> names;
  for (const TGachaData* d : table.m_Datas) {
    const auto it = std::find(names.begin(), names.end(), d->m_Name);
    if (it == names.end()) {
      names.push_back(d->m_Name);
      groups.push_back({d});
    } else {
      groups[static_cast<std::size_t>(it - names.begin())].push_back(d);
    }
  }
  // Entries A 10, B 30, A 25 give group A a weight of 35 and group B 30, so A is listed first
  // although B holds the largest single entry. The 64-bit sum leaves room for many large int
  // weights.
  const auto weight = [](const Group& g) {
    int64_t w = 0;
    for (const TGachaData* d : g) w += std::max(d->m_Prob, 0);
    return w;
  };
  std::stable_sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) { return weight(a) > weight(b); });
  return groups;
}

void Msg_GachaInfo::SetIndex(int i) {
  // The empty case must be split off, because clamp needs its upper bound not to be below the
  // lower one and size - 1 would be -1. With two tables, an `i` of 5 shows table 1.
  curIdx = GachaDatas.empty() ? 0 : std::clamp(i, 0, static_cast<int>(GachaDatas.size()) - 1);
  totalProb = 0;
  Datas.clear();
  if (!GachaDatas.empty()) {
    const TGachaGroupData& table = *GachaDatas[static_cast<std::size_t>(curIdx)];
    // Uses the same zero floor as the row weights in SetGachaUI; as each entry falls into exactly
    // one group, the group shares add up to 1.
    for (const TGachaData* d : table.m_Datas) totalProb += std::max(d->m_Prob, 0);
    Datas = GroupByName(table);
  }
  SetGachaUI();
  SetTabUI();
}

void Msg_GachaInfo::SetGachaUI() {
  const ToolData* td = TDATA();
  for (std::size_t k = 0; k < Gacha.size(); ++k) {
    Item_GachaInfo_List* row = Gacha[k];
    if (row == nullptr) continue;
    // A total of zero hides the rows, which also keeps the division below from dividing by zero.
    // Groups beyond the last row widget are not shown.
    const bool shown = k < Datas.size() && td != nullptr && totalProb > 0;
    ItemLook::Show(row->GetObject(), shown);
    if (!shown) continue;
    const Group& group = Datas[k];
    int64_t w = 0;
    for (const TGachaData* d : group) w += std::max(d->m_Prob, 0);
    // The share is a fraction, not a percentage: a group weight of 35 in a total of 100 passes
    // 0.35. Name and colour come from the group's first entry.
    row->SetData(group.front()->GetName(*td), static_cast<float>(static_cast<double>(w) / static_cast<double>(totalProb)),
                 ColorOf(*group.front()));
    const engine::Ref<Msg_GachaInfo> self(this);
    // The group is captured by value because SetIndex replaces `Datas` on a tab change, which
    // would leave a reference dangling.
    row->SetClickCB([self, group] {
      if (self) self->OnClick_GachaChipInfo(group);
    });
  }
}

void Msg_GachaInfo::SetTabUI() {
  for (std::size_t k = 0; k < Tab.size(); ++k) {
    if (Tab[k] == nullptr) continue;
    ItemLook::Show(Tab[k]->GetObject(), k < GachaDatas.size());
    // Only the current tab gets false here; a hidden tab is still given its state.
    Tab[k]->SetDisable(static_cast<int>(k) != curIdx);
  }
}

void Msg_GachaInfo::OnClick_GachaChipInfo(const Group& group) {
  // The chip box casts this argument back to `Msg_GachaInfo::Group`, so the stored type must stay
  // exactly that vector type.
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_GachaInfo_Chip, {}, {std::any(group)});
}

// --- Msg_GachaInfo_Chip ----------------------------------------------------------------------------

std::map<EEquipType, std::vector<Msg_GachaInfo_Chip::ChipShare>> Msg_GachaInfo_Chip::ChipShares(
    const ToolData& td, const Msg_GachaInfo::Group& group) {
  struct Sub {
    const TGachaData* entry;
    const TGachaGroupData* table;
  };
  // Two passes are needed: a sub-table's share can only be computed once the weights of all usable
  // sub-tables have been summed.
  std::vector<Sub> subs;
  int64_t groupWeight = 0;
  for (const TGachaData* e : group) {
    if (e->m_Info.Type != ERewardType::Gacha) continue;
    const TGachaGroupData* table = td.Get_TGachaGroup(e->m_Info.Idx);
    // Dropping empty tables here is what allows `front()` in the second pass. The weight of a
    // dropped entry does not enter `groupWeight`.
    if (table == nullptr || table->m_Datas.empty()) continue;
    subs.push_back({e, table});
    groupWeight += std::max(e->m_Prob, 0);
  }
  std::map<EEquipType, std::vector<ChipShare>> out;
  for (const Sub& s : subs) {
    const TItemInfoData* first = td.Get_TItemInfo(s.table->m_Datas.front()->m_Info.Idx);
    // The whole sub-table is filed under the type of its first chip, read from Value[0]; the other
    // chips are not checked. An unknown item files it under None.
    const EEquipType type = first != nullptr ? static_cast<EEquipType>(first->Value[0]) : EEquipType::None;
    // The weight of a sub-table left out stays in `groupWeight`, so the chips that are listed keep
    // their own odds and are not scaled up to fill the gap.
    if (out.contains(type)) {
      engine::Log::Warn("[Shop] draw table {} names equipment type {} twice; the later one is left out", s.entry->m_Info.Idx,
                        static_cast<int>(type));
      continue;
    }
    // The sub-table's share of the group times the chip's share of the sub-table: the odds the
    // server draws by, which are one over the chips only when every weight is equal.
    const double subShare =
        groupWeight > 0 ? static_cast<double>(std::max(s.entry->m_Prob, 0)) / static_cast<double>(groupWeight) : 0.0;
    std::vector<ChipShare>& list = out[type];
    // With sub-tables weighing 30 and 10, the first has a subShare of 0.75; a chip with a share of
    // 0.2 within it is listed at 0.15.
    for (const TGachaData* chip : s.table->m_Datas) list.push_back({chip, subShare * GachaEntryShare(*s.table, *chip)});
  }
  return out;
}

void Msg_GachaInfo_Chip::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  const ToolData* td = TDATA();
  const Msg_GachaInfo::Group* group = aobjValue.empty() ? nullptr : std::any_cast<Msg_GachaInfo::Group>(&aobjValue[0]);
  DIC_Datas = td != nullptr && group != nullptr ? ChipShares(*td, *group) : decltype(DIC_Datas){};
  MainMng* main = MAIN();
  for (std::size_t k = 0; k < Headers.size(); ++k) {
    engine::Object* header = Headers[k];
    // Header k stands for the type with enum value k + 1, so the order of `Headers` must follow
    // the enum. OnClick_Header uses the reverse, type - 1.
    const auto type = static_cast<EEquipType>(static_cast<int>(k) + 1);
    const auto found = DIC_Datas.find(type);
    ItemLook::Show(header, found != DIC_Datas.end());
    if (header == nullptr || found == DIC_Datas.end() || td == nullptr) continue;
    engine::Object* parent = header->Parent();
    // Read afresh for each header, so rows already inserted for earlier headers are counted in. A
    // header at 2 puts its rows at 3, 4 and so on, in table order.
    int at = header->SiblingIndex() + 1;
    for (const ChipShare& c : found->second) {
      auto* row = MakeListRow<Item_GachaInfo_List>(main, kChipRow, parent);
      if (row == nullptr) break;
      engine::Object* made = row->GetObject();
      made->SetSiblingIndex(at++);
      const TItemInfoData* item = td->Get_TItemInfo(c.entry->m_Info.Idx);
      row->SetData(item != nullptr ? item->GetDesc(*td) : std::string(), static_cast<float>(c.share),
                   engine::ui::Color::White());
      // Rows start closed; OnClick_Header reads this active state to decide whether a press opens
      // or closes them.
      made->SetActive(false);
      m_Rows[type].push_back(row);
    }
  }
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  if (m_Title != nullptr && group != nullptr && !group->empty() && td != nullptr) m_Title->SetText(group->front()->GetName(*td));
}

void Msg_GachaInfo_Chip::OnClick_Header(EEquipType type) {
  const auto rows = m_Rows.find(type);
  if (!DIC_Datas.contains(type) || rows == m_Rows.end() || rows->second.empty()) return;
  // The rows of a type are switched together, so the first one tells the state of all of them.
  const bool open = !rows->second.front()->GetObject()->ActiveSelf();
  for (Item_GachaInfo_List* row : rows->second) row->GetObject()->SetActive(open);
  const auto k = static_cast<std::size_t>(static_cast<int>(type) - 1);
  if (!open || Content == nullptr || k >= Headers.size() || Headers[k] == nullptr) return;
  // An earlier scroll must end first, or two routines would write the content position in the same
  // frames.
  if (m_Scroll != 0) StopRoutine(m_Scroll);
  m_Scroll = StartRoutine(ScrollToHeader(Headers[k]));
}

engine::Routine Msg_GachaInfo_Chip::ScrollToHeader(engine::Object* header) {
  // The rows shown take their places at the end of the frame.
  co_await engine::EndOfFrame{};
  engine::ui::RectTransform* content = engine::ui::GetRectTransform(Content);
  const engine::ui::RectTransform* at = engine::ui::GetRectTransform(header);
  if (content == nullptr || at == nullptr) co_return;
  // Opening rows moves the headers below them, so the layout is brought up to date before any
  // position is read.
  engine::ui::ForceRebuildLayoutImmediate(content);
  const engine::Vec2 start = content->anchoredPosition;
  // The header's y is taken as its distance from the content's top: a header at -320 needs the
  // content at 320 to reach the top. x stays unchanged.
  const engine::Vec2 target{start.x, std::abs(at->anchoredPosition.y)};
  for (float elapsed = 0.f; elapsed < scrollTime; elapsed += GetTime().DeltaTime()) {
    const float t = std::clamp(elapsed / scrollTime, 0.f, 1.f);
    // Smoothstep easing, slow at both ends: t = 0.25 gives about 0.16, t = 0.5 gives 0.5.
    const float eased = t * t * (3.f - 2.f * t);
    content->SetAnchoredPosition({start.x + (target.x - start.x) * eased, start.y + (target.y - start.y) * eased});
    co_await engine::NextFrame{};
  }
  // The loop ends before t reaches 1, so the exact target is set here. With a `scrollTime` of zero
  // or less the loop is skipped and the content jumps.
  content->SetAnchoredPosition(target);
}

const std::vector<Item_GachaInfo_List*>& Msg_GachaInfo_Chip::GetRows(EEquipType type) const {
  // A static empty list lets the method return a reference even for a type without rows, and
  // leaves the map unchanged.
  static const std::vector<Item_GachaInfo_List*> kNone;
  const auto it = m_Rows.find(type);
  return it == m_Rows.end() ? kNone : it->second;
}
