/*
 * Answers store calls from a price table, with the set-up result held back until Step has run out
 * the delay.
 */
#include "engine/services/store_stand_in.h"

#include <fmt/format.h>

namespace engine::services {

void StoreStandIn::Initialize(const std::vector<std::string>& product_ids, std::function<void(bool)> done) {
  calls_.Record(fmt::format("Initialize({})", product_ids.size()));
  pending_.After(delay, [this, done = std::move(done)] {
    // Read when the delay ends, not at the call; ready_ is set first so done can already ask for
    // prices.
    ready_ = initialize_succeeds;
    if (done) done(initialize_succeeds);
  });
}

std::string StoreStandIn::PriceText(const std::string& product_id) const {
  calls_.Record(fmt::format("PriceText({})", product_id));
  if (!ready_ || product_id.empty()) return {};
  const auto it = prices.find(product_id);
  return it == prices.end() ? std::string{} : it->second;
}

}  // namespace engine::services
