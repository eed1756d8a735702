#pragma once
// Stand-ins of analytics and attribution: they keep what was sent, so tests can read it.
#include "engine/services/analytics.h"
#include "engine/services/call_log.h"

namespace engine::services {

/// One event as it was logged or tracked.
struct RecordedEvent {
  std::string name;
  EventParameters parameters;
};

/// Platform analytics stand-in.
class AnalyticsStandIn final : public IAnalytics {
public:
  void LogEvent(const std::string& name, const EventParameters& parameters) override;
  void SetUserProperty(const std::string& key, const std::string& value) override;

  const CallLog& Calls() const { return calls_; }
  /// Events logged, oldest first.
  const std::vector<RecordedEvent>& Events() const { return events_; }
  /// User properties set so far.
  const std::map<std::string, std::string>& UserProperties() const { return properties_; }

private:
  CallLog calls_;
  std::vector<RecordedEvent> events_;
  std::map<std::string, std::string> properties_;
};

/// Attribution service stand-in. Scripted to fail its start; events before a start are dropped
/// (and recorded as dropped), as the real service drops them.
class AttributionStandIn final : public IAttribution {
public:
  /// false: `Start` fails and the service stays stopped.
  bool start_succeeds = true;

  void Start(const AttributionConfig& config) override;
  bool IsStarted() const override { return started_; }
  void TrackEvent(const std::string& event_token, const EventParameters& callback_parameters) override;
  void TrackAdRevenue(const AdRevenue& revenue) override;
  void SetPushToken(const std::string& token) override;

  const CallLog& Calls() const { return calls_; }
  /// Configuration of the successful start.
  const AttributionConfig& Config() const { return config_; }
  /// Events tracked while started.
  const std::vector<RecordedEvent>& Events() const { return events_; }
  /// Revenue records tracked while started.
  const std::vector<AdRevenue>& Revenues() const { return revenues_; }
  /// The push token handed over last.
  const std::string& PushToken() const { return push_token_; }
  /// Calls that were dropped because the service was not started.
  std::size_t Dropped() const { return dropped_; }

private:
  CallLog calls_;
  bool started_ = false;
  AttributionConfig config_;
  std::vector<RecordedEvent> events_;
  std::vector<AdRevenue> revenues_;
  std::string push_token_;
  std::size_t dropped_ = 0;
};

}  // namespace engine::services
