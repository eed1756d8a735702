#pragma once
// The analytics manager: events and advert revenue go out through the wrapper of a kind, and
// only while the game talks to the live server (a development or sandbox game sends nothing and
// makes no wrapper). Only the attribution wrapper exists.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/managers/adjust_analytics.h"

class AnalyticsMng : public ClassMng {
public:
  static constexpr std::string_view DebugTitle = "Analytics LOG!!!";

  /// `service` must outlive the manager; `setup.isLive` also decides whether anything is sent.
  AnalyticsMng(engine::services::IAttribution& service, AdjustAnalyticsSetup setup);

  /// The wrapper of a kind, made on first use (its making starts its service); none for the
  /// kinds without a wrapper.
  IFAnalytics* GetAnalytics(ANALYTICS_TYPE type);
  ANALYTICS_TYPE GetAnalyticsType() const { return _AnalyticsType; }
  /// Makes the attribution wrapper and makes it the current kind.
  void Init();
  /// NONE after Init: the current wrapper's state; otherwise `type` becomes current first.
  bool IsInitialize(ANALYTICS_TYPE type);
  /// True only while the game talks to the live server.
  bool UseServer() const;
  void SendEvent(ANALYTICS_TYPE type, const std::string& eventName, const AnalyticsArgs& args = {});
  void SendAdEvent(ANALYTICS_TYPE type, const AnalyticsArgs& args);

  static void Debug_Log(std::string_view x);
  static void Debug_Error(std::string_view x);

private:
  /// The wrapper of `type`, started when it was not; none when the kind has none.
  IFAnalytics* Ready(ANALYTICS_TYPE type);

  engine::services::IAttribution& service_;
  AdjustAnalyticsSetup setup_;
  ANALYTICS_TYPE _AnalyticsType = ANALYTICS_TYPE::NONE;
  std::array<std::unique_ptr<IFAnalytics>, 3> m_pAnalytics_Array;
};
