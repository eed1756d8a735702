/*
 * Turns table texts into rewards and back, and totals a price that climbs with each buy.
 */
#include "tables/reward_info.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "tables/cell_readers.h"

std::optional<RewardInfo> RewardInfo::Create(std::string_view type, std::string_view idx, std::string_view cnt) {
  RewardInfo r;
  r.Type = EnumParse<ERewardType>(type);
  r.Idx = detail::ParseInt32(idx);
  r.Cnt = detail::ParseInt32(cnt);
  if (r.Type == ERewardType::None || r.Idx == 0 || r.Cnt == 0) return std::nullopt;
  return r;
}

std::vector<RewardInfo> RewardInfo::Create(std::string_view text) {
  std::vector<RewardInfo> out;
  std::vector<std::string_view> parts = detail::SplitBar(text);
  // Comparing i + 3 with the size avoids unsigned wrap-around on a short list; five parts give one
  // triple and the last two are left.
  for (size_t i = 0; i + 3 <= parts.size(); i += 3)
    if (auto r = Create(parts[i], parts[i + 1], parts[i + 2])) out.push_back(std::move(*r));
  return out;
}

std::string RewardInfo::SendData() const {
  return fmt::format("{}|{}|{}", EnumToName(Type), Idx, Cnt);
}

int32_t PriceInfo::GetPrice(int32_t buycnt, int32_t addcnt) const {
  // Summed in 64 bits and held to the 32-bit range, so a long purchase history cannot wrap
  // the price negative.
  int64_t total = static_cast<int64_t>(addcnt) * Cnt;
  // With Cnt 100, UP 10, buycnt 2 and addcnt 3 the buys cost 120, 130 and 140, and 300 + 10 * ((3
  // + 4 - 1) * 3 / 2) gives the same 390. The halved product is even, so nothing is lost.
  if (UP >= 1) total += static_cast<int64_t>(UP) * ((static_cast<int64_t>(addcnt) + 2LL * buycnt - 1) * addcnt / 2);
  if (MAX >= 1) total = std::min<int64_t>(total, MAX);
  return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}
