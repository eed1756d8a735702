/*
 * Turns one reward into a flat list of items with counts. AddReward starts the recursive
 * AddRewardAt at depth 0, which appends items as they are and descends through package lines and
 * weighted draws until only items remain. All of it shares one Grant and one generator; a failed
 * branch clears ok but leaves the items already appended, so callers must test ok before paying
 * anything out.
 */
#include "server/rules/gacha_draw.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "server/rules/rule_keys.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"

namespace bunker_server {
namespace {

/// Packages and draw groups nest at most this deep.
constexpr int kMaxDepth = 8;

void AddRewardAt(const ToolData& tables, const RewardInfo& reward, std::int64_t times, std::int64_t lv,
                 std::int64_t pick, std::mt19937_64& rng, Grant& out, int depth) {
  if (depth > kMaxDepth) {
    // Groups that name each other in a ring would draw for ever.
    engine::Log::Warn("[Server] reward {} nests deeper than {} levels: not granted", reward.Idx, kMaxDepth);
    out.ok = false;
    return;
  }
  switch (reward.Type) {
    case ERewardType::Item:
      out.items.emplace_back(reward.Idx, static_cast<std::int64_t>(reward.Cnt) * times);
      return;
    case ERewardType::Package: {
      const TPackageGroupData* pkg = tables.Get_TPackageInfo(reward.Idx);
      if (pkg == nullptr) {
        out.ok = false;
        return;
      }
      for (const RewardInfo& line : pkg->Reward) AddRewardAt(tables, line, times * reward.Cnt, lv, 0, rng, out, depth + 1);
      return;
    }
    case ERewardType::Gacha: {
      const TGachaGroupData* group = tables.Get_TGachaGroup(reward.Idx);
      const std::vector<const TGachaData*> prizes =
          group != nullptr ? group->Get_GachaDataList(static_cast<int>(lv)) : std::vector<const TGachaData*>{};
      std::int64_t total = 0;
      for (const TGachaData* p : prizes) total += std::max(p->m_Prob, 0);
      // A missing group, or one with no positive weight at this level, ends here; the roll below
      // needs a range of at least one value.
      if (total <= 0) {
        out.ok = false;
        return;
      }
      const std::int64_t draws = times * std::max(reward.Cnt, 1);
      if (pick > 0) {
        // A chosen prize must be one of the group's: a pick the box does not hold is refused.
        const auto it = std::find_if(prizes.begin(), prizes.end(), [&](const TGachaData* p) {
          return p->m_Info.Type == ERewardType::Item && p->m_Info.Idx == pick;
        });
        if (it == prizes.end()) {
          out.ok = false;
          return;
        }
        out.items.emplace_back((*it)->m_Info.Idx, static_cast<std::int64_t>((*it)->m_Info.Cnt) * draws);
        return;
      }
      std::uniform_int_distribution<std::int64_t> roll(0, total - 1);
      for (std::int64_t d = 0; d < draws; ++d) {
        std::int64_t r = roll(rng);
        for (const TGachaData* p : prizes) {
          // Walks the weights until the roll falls below zero: with weights 70, 25, 5 a roll of 72
          // leaves 2, then -23, so the second prize wins. Zero and negative weights cannot win.
          r -= std::max(p->m_Prob, 0);
          if (r < 0) {
            AddRewardAt(tables, p->m_Info, 1, lv, 0, rng, out, depth + 1);
            break;
          }
        }
      }
      return;
    }
    default:
      // Other reward kinds are not kept by this server.
      engine::Log::Warn("[Server] shop reward of kind {} not granted by the stand-in", static_cast<int>(reward.Type));
      out.ok = false;
      return;
  }
}

}  // namespace

std::mt19937_64 DrawSource() {
  std::uint64_t seed = 0;
  const std::string hex = RandomHex(8);
  // The hex text is read in base 16 into the 64-bit seed.
  std::from_chars(hex.data(), hex.data() + hex.size(), seed, 16);
  return std::mt19937_64(seed);
}

void AddReward(const ToolData& tables, const RewardInfo& reward, std::int64_t times, std::int64_t lv, std::int64_t pick,
               std::mt19937_64& rng, Grant& out) {
  AddRewardAt(tables, reward, times, lv, pick, rng, out, 0);
}

}  // namespace bunker_server
