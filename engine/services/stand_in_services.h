#pragma once
// Every device and vendor service stand-in in one place, stepped together once per frame.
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
  /// Secret of the stand-in sign-in tokens, shared with the stand-in game server.
  std::string sign_in_token_secret;
};

/// The stand-ins of a run without platform services (desktop, tests).
class StandInServices {
public:
  explicit StandInServices(const StandInSettings& settings)
      : google(PlatformAccount::Google, settings.sign_in_token_secret),
        apple(PlatformAccount::Apple, settings.sign_in_token_secret) {}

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
