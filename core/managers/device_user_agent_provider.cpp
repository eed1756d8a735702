/*
 * Supplies the device's web user agent from the cheapest source that has one: the member cache,
 * then the stored settings, then the platform. Get walks these levels and fills the upper ones on
 * the way, while ExtractAndroid tries the platform's own sources before composing a text by hand.
 */
#include "core/managers/device_user_agent_provider.h"

#include "engine/core/log.h"
#include "engine/data/settings.h"
#include "engine/services/device.h"

DeviceUserAgentProvider::DeviceUserAgentProvider(engine::services::IDevice& device, engine::Settings& settings)
    : device_(device), settings_(settings) {}

void DeviceUserAgentProvider::Get(const std::function<void(const std::string&)>& onComplete) {
  if (_cachedUserAgent.empty()) {
    const std::string storedUa = settings_.GetString(PREFS_KEY_UA, "");
    const std::string storedOs = settings_.GetString(PREFS_KEY_OS, "");
    // The stored text counts only under the same system description. If it was saved under
    // "Android OS 13" and the device now reports "Android OS 14", it is extracted and saved again.
    if (!storedUa.empty() && storedOs == device_.OperatingSystem()) {
      _cachedUserAgent = storedUa;
    } else {
      _cachedUserAgent = ExtractAndroid();
      SaveToPrefs(_cachedUserAgent);
    }
  }
  if (onComplete) onComplete(_cachedUserAgent);
}

// Cannot return an empty text, since the composed fallback has fixed parts; one extraction
// therefore fills the cache for the run.
std::string DeviceUserAgentProvider::ExtractAndroid() const {
  // The first source with a text wins; an empty answer passes on without a warning.
  const engine::services::LookupText web = device_.WebViewUserAgent();
  if (!web.Ok()) {
    engine::Log::Warn("[DeviceUserAgentProvider] getDefaultUserAgent 실패, 폴백 진행: {}", web.error);
  } else if (!web.value.empty()) {
    return web.value;
  }
  const engine::services::LookupText agent = device_.SystemProperty("http.agent");
  if (!agent.Ok()) {
    engine::Log::Warn("[DeviceUserAgentProvider] http.agent 실패, 수동 조합: {}", agent.error);
  } else if (!agent.value.empty()) {
    return agent.value;
  }
  return BuildManualAndroidUA();
}

std::string DeviceUserAgentProvider::BuildManualAndroidUA() const {
  constexpr std::string_view kMarker = "Android OS ";
  const std::string os = device_.OperatingSystem();
  std::string version = "10";
  // Takes the text between the marker and the next blank: "Android OS 13 / API-33" leaves "13 /
  // API-33" and gives "13". Without the marker the version stays "10"; with no blank after it, the
  // whole rest is used.
  if (const std::size_t at = os.find(kMarker); at != std::string::npos) {
    const std::string rest = os.substr(at + kMarker.size());
    const std::size_t blank = rest.find(' ');
    version = blank == std::string::npos || blank == 0 ? rest : rest.substr(0, blank);
  }
  std::string model = device_.Model();
  if (model.empty()) model = "K";
  return "Mozilla/5.0 (Linux; Android " + version + "; " + model + ") AppleWebKit/537.36 (KHTML, like Gecko) Chrome/" +
         std::string(FALLBACK_CHROME_VERSION) + " Mobile Safari/537.36";
}

std::string DeviceUserAgentProvider::BuildGenericFallbackUA() {
  return "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/" +
         std::string(FALLBACK_CHROME_VERSION) + " Safari/537.36";
}

// Both keys are written together because Get accepts the user agent only when the description
// matches. If the flush fails, this run still has its cached text.
void DeviceUserAgentProvider::SaveToPrefs(const std::string& ua) {
  settings_.SetString(PREFS_KEY_UA, ua);
  settings_.SetString(PREFS_KEY_OS, device_.OperatingSystem());
  if (!settings_.Flush()) engine::Log::Warn("[DeviceUserAgentProvider] 설정 저장 실패: {}", "the settings file could not be written");
}
