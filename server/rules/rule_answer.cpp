/*
 * Builds handler answers from a return code or a one-number outcome, and turns reward lists into
 * item pairs and pairs into text.
 */
#include "server/rules/rule_answer.h"

#include "engine/core/log.h"
#include "tables/reward_info.h"

namespace bunker_server {

void PackText(Packer& pk, std::string_view text) {
  // The header announces the byte count, so exactly that many body bytes must follow.
  pk.pack_str(static_cast<uint32_t>(text.size()));
  pk.pack_str_body(text.data(), static_cast<uint32_t>(text.size()));
}

RuleAnswer Retcd(std::int64_t code) { return RuleAnswer{code, {}, {}}; }

RuleAnswer Outcome(std::int64_t code, GrantedItems items) {
  return RuleAnswer{retcd::kSuccess,
                    [code](Packer& pk) {
                      pk.pack_array(1);
                      pk.pack(code);
                    },
                    std::move(items)};
}

GrantedItems ItemsOf(const std::vector<RewardInfo>& rewards) {
  GrantedItems out;
  for (const RewardInfo& r : rewards) {
    // Order and repeated items are kept; nothing is merged.
    if (r.Type == ERewardType::Item && r.Cnt > 0)
      out.emplace_back(r.Idx, r.Cnt);
    else
      engine::Log::Warn("[Server] reward of kind {} not granted by the stand-in", static_cast<int>(r.Type));
  }
  return out;
}

std::string RewardText(const GrantedItems& items) {
  std::string out;
  for (const auto& [idx, cnt] : items) {
    // Pairs (5, 10) and (7, 1) give "Item|5|10|Item|7|1".
    if (!out.empty()) out += '|';
    out += "Item|" + std::to_string(idx) + "|" + std::to_string(cnt);
  }
  return out;
}

}  // namespace bunker_server
