#pragma once
// Store stand-in: price texts from a table the test or the game's development build fills.
#include <map>

#include "engine/services/call_log.h"
#include "engine/services/delayed_calls.h"
#include "engine/services/store.h"

namespace engine::services {

/// In-app store stand-in, scriptable to fail its set-up.
class StoreStandIn final : public IStore {
public:
  std::map<std::string, std::string> prices;  ///< product id to price text
  bool initialize_succeeds = true;
  double delay = 0.3;

  void Initialize(const std::vector<std::string>& product_ids, std::function<void(bool)> done) override;
  bool IsReady() const override { return ready_; }
  std::string PriceText(const std::string& product_id) const override;
  void Step(double dt) override { pending_.Step(dt); }
  const CallLog& Calls() const { return calls_; }

private:
  mutable CallLog calls_;
  DelayedCalls pending_;
  bool ready_ = false;
};

}  // namespace engine::services
