#pragma once
// The analytics wrapper interface and its one wrapper over the attribution service: the service
// is configured and started once (production on the live server, sandbox otherwise), is handed
// the device's push token, and tracks events by token and paid advert revenue.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/services/adverts.h"
#include "engine/services/analytics.h"

namespace engine::services {
class IAttribution;
}

/// Analytics wrapper kinds; the number is the slot in the manager's list.
enum class ANALYTICS_TYPE : int32_t { NONE = -1, FIREBASE = 0, APPSFLYER = 1, ADJUST = 2, END = 3 };

/// One argument of an analytics call: named texts of an event, or a paid advert's information.
using AnalyticsArg = std::variant<std::monostate, engine::services::EventParameters, engine::services::AdInfo>;
using AnalyticsArgs = std::vector<AnalyticsArg>;

/// An analytics wrapper.
class IFAnalytics {
public:
  virtual ~IFAnalytics() = default;
  virtual void Init() = 0;
  virtual bool IsInitialize() const = 0;
  virtual void SendEvent(const std::string& eventName, const AnalyticsArgs& args) = 0;
  virtual void SendAdEvent(const AnalyticsArgs& args) = 0;
};

/// What the attribution wrapper reads of the game when it starts.
struct AdjustAnalyticsSetup {
  std::string appToken;                  ///< the service's app token (a build setting)
  std::function<bool()> isLive;          ///< the game talks to the live server
  std::function<std::string()> pushToken;  ///< the stored push token ("" when none)
};

class AdjustAnalytics final : public ClassMng, public IFAnalytics {
public:
  /// Starts the service (Init). `service` must outlive the wrapper.
  AdjustAnalytics(engine::services::IAttribution& service, AdjustAnalyticsSetup setup);

  /// Configures and starts the service once; later calls do nothing.
  void Init() override;
  bool IsInitialize() const override { return isInitialized; }
  /// Tracks the event `evtToken`; a first argument of named texts becomes its callback parameters.
  void SendEvent(const std::string& evtToken, const AnalyticsArgs& args) override;
  /// Tracks paid revenue when the first argument is an advert's information; anything else is dropped.
  void SendAdEvent(const AnalyticsArgs& args) override;

private:
  engine::services::IAttribution& service_;
  AdjustAnalyticsSetup setup_;
  bool isInitialized = false;
};
