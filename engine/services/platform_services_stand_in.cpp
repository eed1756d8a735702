/*
 * Answers the platform-service calls from scripted fields, queueing the answers in each object's
 * own pending calls, which its Step delivers. Configuration moves through separate maps: a fetch
 * copies the server's values aside, activation makes them current, and a lookup reads current
 * values before defaults. Callbacks may be empty, so they are tested before they run.
 */
#include "engine/services/platform_services_stand_in.h"

#include <fmt/format.h>

namespace engine::services {

void PlatformAppStandIn::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  calls_.Record("CheckAndFixDependencies()");
  if (!answers) return;
  pending_.After(delay, [s = status, done = std::move(done)] {
    if (done) done(s);
  });
}

void RemoteConfigStandIn::SetDefaults(std::map<std::string, ConfigValue> defaults, std::function<void()> done) {
  calls_.Record(fmt::format("SetDefaults({})", defaults.size()));
  defaults_ = std::move(defaults);
  pending_.After(set_delay, [done = std::move(done)] {
    if (done) done();
  });
}

void RemoteConfigStandIn::Fetch(double cache_age_seconds, std::function<void(bool)> done) {
  calls_.Record(fmt::format("Fetch({})", cache_age_seconds));
  if (!fetch_answers) return;
  // The script is read when the answer falls due, so server_values and fetch_succeeds may still
  // change during the delay. A failed fetch keeps the values of an earlier good one, and these can
  // still be activated.
  pending_.After(fetch_delay, [this, done = std::move(done)] {
    fetched_ = true;
    if (fetch_succeeds) {
      fetched_values_ = server_values;
      has_fetched_values_ = true;
      last_status_ = FetchStatus::Success;
    } else {
      last_status_ = FetchStatus::Failure;
    }
    if (done) done(fetch_succeeds);
  });
}

void RemoteConfigStandIn::Activate(std::function<void(bool)> done) {
  calls_.Record("Activate()");
  // Must be compared before the copy below, which makes both maps equal. Only the callback waits
  // for the delay; Value sees the new map at once.
  const bool changed = has_fetched_values_ && fetched_values_ != active_;
  if (has_fetched_values_) active_ = fetched_values_;
  pending_.After(set_delay, [changed, done = std::move(done)] {
    if (done) done(changed);
  });
}

// Activation replaces the whole map, so a key the server no longer sends falls back to its default
// here.
std::optional<ConfigValue> RemoteConfigStandIn::Value(const std::string& key) const {
  if (const auto it = active_.find(key); it != active_.end()) return it->second;
  if (const auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return std::nullopt;
}

void PushMessagingStandIn::SetTokenHandler(std::function<void(const std::string&)> handler) {
  calls_.Record("SetTokenHandler()");
  token_handler_ = std::move(handler);
  if (!token.empty()) {
    // The token is fixed now but the handler is read at delivery, so a handler set in the meantime
    // is the one that gets it.
    pending_.After(token_delay, [this, t = token] {
      if (token_handler_) token_handler_(t);
    });
  }
}

void PushMessagingStandIn::SetMessageHandler(std::function<void(const PushMessage&)> handler) {
  calls_.Record("SetMessageHandler()");
  message_handler_ = std::move(handler);
}

void PushMessagingStandIn::IssueToken(const std::string& new_token) {
  token = new_token;
  pending_.After(0.0, [this, t = new_token] {
    if (token_handler_) token_handler_(t);
  });
}

void PushMessagingStandIn::Deliver(PushMessage message) {
  pending_.After(0.0, [this, m = std::move(message)] {
    if (message_handler_) message_handler_(m);
  });
}

}  // namespace engine::services
