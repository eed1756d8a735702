#pragma once
// Every device and vendor service stand-in in one place, stepped together once per frame.
#include <memory>
#include <string>

#include "engine/services/ad_kit_stand_in.h"
#include "engine/services/analytics_stand_in.h"
#include "engine/services/device_stand_in.h"
#include "engine/services/local_notifications_stand_in.h"
#include "engine/services/platform_services_stand_in.h"
#include "engine/services/sign_in_stand_in.h"
#include "engine/services/store_stand_in.h"

namespace engine::services {

/// Settings of the stand-ins.
struct StandInSettings {
  /// Where the sign-in stand-ins get their identity tokens (null: every provider sign-in fails).
  std::shared_ptr<ISignInTokenSource> sign_in_tokens;
};

/// The stand-ins of a run without platform services (desktop, tests).
class StandInServices {
public:
  explicit StandInServices(const StandInSettings& settings)
      : google(PlatformAccount::Google, settings.sign_in_tokens),
        apple(PlatformAccount::Apple, settings.sign_in_tokens) {}

  /// Delivers every due answer. Call once per frame with the frame's unscaled seconds.
  void Step(double dt) {
    ads.Step(dt);
    platform.Step(dt);
    remote_config.Step(dt);
    push.Step(dt);
    google.Step(dt);
    apple.Step(dt);
    store.Step(dt);
    device.Step(dt);
  }

  AdKitStandIn ads;
  AnalyticsStandIn analytics;
  AttributionStandIn attribution;
  PlatformAppStandIn platform;
  RemoteConfigStandIn remote_config;
  PushMessagingStandIn push;
  LocalNotificationsStandIn notifications;
  SignInStandIn google;
  SignInStandIn apple;
  StoreStandIn store;
  DeviceStandIn device;
};

}  // namespace engine::services
