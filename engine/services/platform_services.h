#pragma once
// The platform's application services: the dependency check that gates them, remote
// configuration and the push-messaging token. Every answer arrives later, on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine::services {

/// Outcome of the platform services' dependency check.
enum class DependencyStatus { Available = 0, UnavailableMissing = 1, UnavailableUpdateRequired = 2, UnavailableOther = 3 };

/// The platform services' application object.
class IPlatformApp {
public:
  virtual ~IPlatformApp() = default;
  /// Checks (and where it can, fixes) the services' dependencies; `done` gets the status.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  /// Delivers due answers of a service that answers from the main loop; called once per frame
  /// with unscaled seconds. A service with its own threads does nothing here.
  virtual void Step(double dt) { (void)dt; }
};

/// A remote-configuration value: text, integer, real or truth.
using ConfigValue = std::variant<std::string, std::int64_t, double, bool>;

/// Status of the last remote-configuration fetch.
enum class FetchStatus { None = 0, Success = 1, Failure = 2, Throttled = 3 };

/// Remote configuration: defaults, a fetch from the service, activation, values by key.
class IRemoteConfig {
public:
  virtual ~IRemoteConfig() = default;
  /// Sets the defaults that hold until fetched values are activated; `done` runs when set.
  virtual void SetDefaults(std::map<std::string, ConfigValue> defaults, std::function<void()> done) = 0;
  /// Fetches from the service, allowing a cache no older than `cache_age_seconds` (0: always
  /// fetch); `done` gets whether the fetch succeeded.
  virtual void Fetch(double cache_age_seconds, std::function<void(bool ok)> done) = 0;
  /// Status of the last fetch.
  virtual FetchStatus LastFetchStatus() const = 0;
  /// Makes the fetched values current; `done` gets whether anything changed.
  virtual void Activate(std::function<void(bool changed)> done) = 0;
  /// True once a fetch has ended, well or badly.
  virtual bool HasFetched() const = 0;
  /// The current value of a key (activated, else default), or nothing.
  virtual std::optional<ConfigValue> Value(const std::string& key) const = 0;
  /// Delivers due answers of a service that answers from the main loop; called once per frame
  /// with unscaled seconds. A service with its own threads does nothing here.
  virtual void Step(double dt) { (void)dt; }
  /// Typed reads with the platform's conversions; `fallback` when the key is unknown.
  std::string GetString(const std::string& key, std::string fallback = {}) const;
  std::int64_t GetInt(const std::string& key, std::int64_t fallback = 0) const;
  double GetDouble(const std::string& key, double fallback = 0.0) const;
  bool GetBool(const std::string& key, bool fallback = false) const;
};

/// A push message received while the game runs.
struct PushMessage {
  std::string from;
  std::map<std::string, std::string> data;
};

/// Push messaging: the token the service issues and the messages it delivers.
class IPushMessaging {
public:
  virtual ~IPushMessaging() = default;
  /// Handler of each issued token (a new one may come at any time).
  virtual void SetTokenHandler(std::function<void(const std::string& token)> handler) = 0;
  /// Handler of received messages.
  virtual void SetMessageHandler(std::function<void(const PushMessage&)> handler) = 0;
  /// Delivers due answers of a service that answers from the main loop; called once per frame
  /// with unscaled seconds. A service with its own threads does nothing here.
  virtual void Step(double dt) { (void)dt; }
};

}  // namespace engine::services
