/*
 * Everything here hangs on one Start call: the constructor runs Init, which builds the service's
 * configuration from the setup and sets isInitialized so that repeat calls return at once. After
 * that the send methods only translate, reading the first element of the argument list and passing
 * the service its own event or revenue type.
 */
#include "core/managers/adjust_analytics.h"

#include "core/managers/analytics_mng.h"

AdjustAnalytics::AdjustAnalytics(engine::services::IAttribution& service, AdjustAnalyticsSetup setup)
    : service_(service), setup_(std::move(setup)) {
  Init();
}

void AdjustAnalytics::Init() {
  if (isInitialized) return;
  // An empty isLive function counts as not live, so such a setup runs in the sandbox with verbose
  // logging.
  const bool live = setup_.isLive && setup_.isLive();
  engine::services::AttributionConfig config;
  config.app_token = setup_.appToken;
  config.environment = live ? engine::services::AttributionEnvironment::Production
                            : engine::services::AttributionEnvironment::Sandbox;
  config.verbose_log = !live;
  config.suppress_log = live;
  config.open_deferred_deep_links = true;
  config.send_in_background = true;
  config.cost_data_in_attribution = true;
  service_.Start(config);
  isInitialized = true;
  const std::string token = setup_.pushToken ? setup_.pushToken() : std::string();
  // The token is handed over only after Start, and an empty one is skipped.
  if (!token.empty()) service_.SetPushToken(token);
}

void AdjustAnalytics::SendEvent(const std::string& evtToken, const AnalyticsArgs& args) {
  engine::services::EventParameters parameters;
  // Without named texts in front, the event is still tracked, with empty parameters.
  if (!args.empty())
    if (const auto* named = std::get_if<engine::services::EventParameters>(&args.front())) parameters = *named;
  service_.TrackEvent(evtToken, parameters);
}

void AdjustAnalytics::SendAdEvent(const AnalyticsArgs& args) {
  // The empty check must come first, because front() on an empty vector is undefined.
  const engine::services::AdInfo* info = args.empty() ? nullptr : std::get_if<engine::services::AdInfo>(&args.front());
  if (info == nullptr) {
    AnalyticsMng::Debug_Error("advert revenue without the advert's information: dropped");
    return;
  }
  engine::services::AdRevenue revenue;
  revenue.source = std::string(engine::services::kAdRevenueSourceAppLovinMax);
  revenue.revenue = info->revenue;
  revenue.currency = "USD";
  revenue.network_name = info->network_name;
  revenue.ad_unit_id = info->ad_unit_id;
  revenue.placement = info->placement;
  service_.TrackAdRevenue(revenue);
}
