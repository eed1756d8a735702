#pragma once
// Stand-ins of the platform's application services: a dependency check, remote configuration
// and push messaging, each answering later from `Step` and scriptable to fail.
#include "engine/services/call_log.h"
#include "engine/services/delayed_calls.h"
#include "engine/services/platform_services.h"

namespace engine::services {

/// Dependency check stand-in.
class PlatformAppStandIn final : public IPlatformApp {
public:
  DependencyStatus status = DependencyStatus::Available;  ///< what the check answers
  double delay = 0.1;                                     ///< seconds until it answers
  bool answers = true;                                    ///< false: the check never answers

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  /// Delivers due answers. Call once per frame with unscaled seconds.
  void Step(double dt) override { pending_.Step(dt); }
  const CallLog& Calls() const { return calls_; }

private:
  CallLog calls_;
  DelayedCalls pending_;
};

/// Remote configuration stand-in: the "service" holds `server_values`; a fetch copies them
/// aside, activation makes them current.
class RemoteConfigStandIn final : public IRemoteConfig {
public:
  std::map<std::string, ConfigValue> server_values;  ///< what the service would send
  bool fetch_succeeds = true;                        ///< false: fetches fail
  bool fetch_answers = true;                         ///< false: fetches never answer
  double fetch_delay = 0.5;                          ///< seconds until a fetch answers
  double set_delay = 0.0;                            ///< seconds until defaults / activation answer

  void SetDefaults(std::map<std::string, ConfigValue> defaults, std::function<void()> done) override;
  void Fetch(double cache_age_seconds, std::function<void(bool ok)> done) override;
  FetchStatus LastFetchStatus() const override { return last_status_; }
  void Activate(std::function<void(bool changed)> done) override;
  bool HasFetched() const override { return fetched_; }
  std::optional<ConfigValue> Value(const std::string& key) const override;

  /// Delivers due answers. Call once per frame with unscaled seconds.
  void Step(double dt) override { pending_.Step(dt); }
  const CallLog& Calls() const { return calls_; }

private:
  CallLog calls_;
  DelayedCalls pending_;
  std::map<std::string, ConfigValue> defaults_;
  std::map<std::string, ConfigValue> fetched_values_;
  std::map<std::string, ConfigValue> active_;
  bool has_fetched_values_ = false;
  bool fetched_ = false;
  FetchStatus last_status_ = FetchStatus::None;
};

/// Push messaging stand-in: issues `token` after `token_delay` once a handler is set.
class PushMessagingStandIn final : public IPushMessaging {
public:
  std::string token = "stand-in-push-token-0001";  ///< the token issued; empty: none is issued
  double token_delay = 0.3;                         ///< seconds after the handler is set

  void SetTokenHandler(std::function<void(const std::string& token)> handler) override;
  void SetMessageHandler(std::function<void(const PushMessage&)> handler) override;
  /// Issues a (new) token now; the handler gets it at the next step.
  void IssueToken(const std::string& new_token);
  /// Delivers a message at the next step.
  void Deliver(PushMessage message);
  /// Delivers due answers. Call once per frame with unscaled seconds.
  void Step(double dt) override { pending_.Step(dt); }
  const CallLog& Calls() const { return calls_; }

private:
  CallLog calls_;
  DelayedCalls pending_;
  std::function<void(const std::string&)> token_handler_;
  std::function<void(const PushMessage&)> message_handler_;
};

}  // namespace engine::services
