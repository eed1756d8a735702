#pragma once
// The device's web user agent, as its web view would send it: read from the platform once per
// run and kept in the stored settings with the system description it was read under, so that a
// later run reuses it until the system is updated.
#include <functional>
#include <string>
#include <string_view>

#include "core/managers/obj_mng.h"

namespace engine {
class Settings;
}
namespace engine::services {
class IDevice;
}

class DeviceUserAgentProvider : public ClassMng {
public:
  static constexpr std::string_view PREFS_KEY_UA = "DUA_CachedUserAgent";
  static constexpr std::string_view PREFS_KEY_OS = "DUA_CachedOSVersion";
  static constexpr std::string_view FALLBACK_CHROME_VERSION = "141.0.0.0";

  /// Over the device and the stored settings; both must outlive the provider.
  DeviceUserAgentProvider(engine::services::IDevice& device, engine::Settings& settings);

  /// Makes sure the run's user agent is set and hands it to `onComplete` before returning.
  void Get(const std::function<void(const std::string&)>& onComplete);
  /// The platform's user agent: the web view's, else the "http.agent" property, else built.
  std::string ExtractAndroid() const;
  /// "Mozilla/5.0 (Linux; Android <version>; <model>) ..." from the system description and model.
  std::string BuildManualAndroidUA() const;
  /// A fixed desktop user agent (the Android lookup does not use it).
  static std::string BuildGenericFallbackUA();
  /// Stores `ua` with the current system description.
  void SaveToPrefs(const std::string& ua);

private:
  engine::services::IDevice& device_;
  engine::Settings& settings_;
  std::string _cachedUserAgent;
};
