/*
 * Keeps analytics and attribution calls in memory: a call first goes to the call log as one line
 * of text, then its data to the matching store. The attribution half is gated by `started_`: until
 * a start succeeds, events, revenue and push tokens are logged and counted in `dropped_`, but not
 * queued, so a later start does not bring them back.
 */
#include "engine/services/analytics_stand_in.h"

#include <fmt/format.h>

namespace engine::services {

void AnalyticsStandIn::LogEvent(const std::string& name, const EventParameters& parameters) {
  calls_.Record(fmt::format("LogEvent({},{})", name, parameters.size()));
  events_.push_back({name, parameters});
}

void AnalyticsStandIn::SetUserProperty(const std::string& key, const std::string& value) {
  calls_.Record(fmt::format("SetUserProperty({},{})", key, value));
  properties_[key] = value;
}

void AttributionStandIn::Start(const AttributionConfig& config) {
  calls_.Record(fmt::format("Start({},{})", config.app_token,
                            config.environment == AttributionEnvironment::Production ? "production" : "sandbox"));
  // The first successful start wins: a repeat is logged but leaves `config_` as it was. A failed
  // start changes no state, so it can be retried once `start_succeeds` is true.
  if (started_ || !start_succeeds) return;
  started_ = true;
  config_ = config;
}

void AttributionStandIn::TrackEvent(const std::string& event_token, const EventParameters& callback_parameters) {
  calls_.Record(fmt::format("TrackEvent({},{})", event_token, callback_parameters.size()));
  if (!started_) {
    ++dropped_;
    return;
  }
  events_.push_back({event_token, callback_parameters});
}

void AttributionStandIn::TrackAdRevenue(const AdRevenue& revenue) {
  calls_.Record(fmt::format("TrackAdRevenue({},{},{})", revenue.source, revenue.revenue, revenue.currency));
  if (!started_) {
    ++dropped_;
    return;
  }
  revenues_.push_back(revenue);
}

void AttributionStandIn::SetPushToken(const std::string& token) {
  calls_.Record(fmt::format("SetPushToken({})", token));
  if (!started_) {
    ++dropped_;
    return;
  }
  push_token_ = token;
}

}  // namespace engine::services
