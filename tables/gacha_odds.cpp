/*
 * Works out which share of one draw each prize has. AddShares walks a group's entries, multiplies
 * the weight shares along the way and descends where an entry stands for another group;
 * GachaPrizeShares starts it with the whole draw, 1.0. GachaEntryShare stays within one group.
 */
#include "tables/gacha_odds.h"

#include <algorithm>

#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "user/util/number_format.h"

namespace {

/// Sub-groups deeper than this are a table loop and are left out.
constexpr int kMaxDepth = 8;

std::vector<const TGachaData*> Entries(const TGachaGroupData& group, int lv) {
  return lv > 0 ? group.Get_GachaDataList(lv) : group.m_Datas;
}

// Negative weights count as 0, matching the entries that AddShares skips.
long long TotalWeight(const std::vector<const TGachaData*>& entries) {
  long long total = 0;
  for (const TGachaData* e : entries) total += std::max(e->m_Prob, 0);
  return total;
}

void AddShares(const ToolData& td, const TGachaGroupData& group, int lv, double scale, int depth,
               std::vector<GachaShare>& out) {
  const std::vector<const TGachaData*> entries = Entries(group, lv);
  const long long total = TotalWeight(entries);
  if (total <= 0) return;
  for (const TGachaData* e : entries) {
    if (e->m_Prob <= 0) continue;
    const double share = scale * static_cast<double>(e->m_Prob) / static_cast<double>(total);
    if (e->m_Info.Type == ERewardType::Gacha) {
      const TGachaGroupData* sub = td.Get_TGachaGroup(e->m_Info.Idx);
      // The starting group has depth 0, so groups down to depth 8 are opened; a share cut off here
      // passes to no other prize.
      if (sub != nullptr && depth < kMaxDepth) AddShares(td, *sub, lv, share, depth + 1, out);
      continue;
    }
    out.push_back({e, e->m_Info, share});
  }
}

}  // namespace

std::vector<GachaShare> GachaPrizeShares(const ToolData& td, const TGachaGroupData& group, int lv) {
  std::vector<GachaShare> out;
  AddShares(td, group, lv, 1.0, 0, out);
  return out;
}

double GachaEntryShare(const TGachaGroupData& group, const TGachaData& entry, int lv) {
  const long long total = TotalWeight(Entries(group, lv));
  return total > 0 ? static_cast<double>(std::max(entry.m_Prob, 0)) / static_cast<double>(total) : 0.0;
}

// The % in the pattern scales by 100, so the share goes in as a fraction.
std::string FormatShare4(double share) { return NumberFormat::Format(share, "0.0000%"); }

std::string FormatShare2(double share) { return NumberFormat::Format(share, "0.00%"); }
