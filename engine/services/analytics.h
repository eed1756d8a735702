#pragma once
// Analytics events of the platform and the attribution service, as the game's wrappers use them.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {

/// Named parameters of an event, text to text.
using EventParameters = std::map<std::string, std::string>;

/// The platform's analytics.
class IAnalytics {
public:
  virtual ~IAnalytics() = default;
  /// Logs an event with parameters (empty: the bare event name).
  virtual void LogEvent(const std::string& name, const EventParameters& parameters) = 0;
  /// Sets one user property.
  virtual void SetUserProperty(const std::string& key, const std::string& value) = 0;
};

/// Environment of the attribution service.
enum class AttributionEnvironment { Sandbox = 0, Production = 1 };

/// Configuration handed to the attribution service when it starts.
struct AttributionConfig {
  std::string app_token;
  AttributionEnvironment environment = AttributionEnvironment::Sandbox;
  bool verbose_log = false;
  bool suppress_log = false;
  bool open_deferred_deep_links = true;
  bool send_in_background = true;
  bool cost_data_in_attribution = true;
};

/// The attribution service's source name for revenue reported through the AppLovin MAX kit.
inline constexpr std::string_view kAdRevenueSourceAppLovinMax = "applovin_max_sdk";

/// Paid revenue of one advert, as the attribution service takes it.
struct AdRevenue {
  std::string source;  ///< the service's name of the mediation kit ("applovin_max_sdk")
  double revenue = 0.0;
  std::string currency = "USD";
  std::string network_name;
  std::string ad_unit_id;
  std::string placement;
};

/// The attribution service.
class IAttribution {
public:
  virtual ~IAttribution() = default;
  /// Starts the service; later calls change nothing.
  virtual void Start(const AttributionConfig& config) = 0;
  /// True once `Start` succeeded.
  virtual bool IsStarted() const = 0;
  /// Tracks an event by token, with callback parameters.
  virtual void TrackEvent(const std::string& event_token, const EventParameters& callback_parameters) = 0;
  /// Tracks paid advert revenue.
  virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
  /// Hands over the device's push token.
  virtual void SetPushToken(const std::string& token) = 0;
};

}  // namespace engine::services
