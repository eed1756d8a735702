#pragma once
// Device stand-in: facts are plain fields a test or the game's set-up fills; actions are
// recorded; lookups can be scripted to fail or to answer late.
#include "engine/services/call_log.h"
#include "engine/services/delayed_calls.h"
#include "engine/services/device.h"

namespace engine::services {

/// Device stand-in.
class DeviceStandIn final : public IDevice {
public:
  /// The facts reported. Addresses and free space are this machine's unless set.
  struct Facts {
    std::string model = "StandIn-Phone";
    std::string operating_system = "Android OS 13 / API-33 (STANDIN.230101)";
    std::string version_name = "0.1.0";
    int version_code = 1;
    std::string app_label = "Bunker";
    std::string package_id = "com.example.bunker";
    SystemLanguage language = SystemLanguage::Korean;
    std::string country = "KR";
    std::string device_id = "standin-device-0001";
    std::optional<std::uint64_t> free_space;              ///< unset: the real free space
    std::optional<std::vector<InterfaceAddress>> ipv4;    ///< unset: the real addresses
    LookupText web_view_user_agent{
        "Mozilla/5.0 (Linux; Android 13; StandIn-Phone; wv) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Version/4.0 Chrome/141.0.0.0 Mobile Safari/537.36",
        {}};
    LookupText http_agent{"Dalvik/2.1.0 (Linux; U; Android 13; StandIn-Phone Build/STANDIN.230101)", {}};
    std::optional<std::string> advertising_id = std::string("38400000-8cf0-11bd-b23e-10b96e40000d");
    double advertising_id_delay = 0.1;  ///< seconds the worker lookup takes
    bool links_open = true;             ///< false: OpenUrl / OpenMail find no app
  };

  Facts facts;

  std::string Model() const override { return facts.model; }
  std::string OperatingSystem() const override { return facts.operating_system; }
  std::string VersionName() const override { return facts.version_name; }
  int VersionCode() const override { return facts.version_code; }
  std::string AppLabel() const override { return facts.app_label; }
  std::string PackageId() const override { return facts.package_id; }
  SystemLanguage Language() const override { return facts.language; }
  std::string Country() const override { return facts.country; }
  std::string DeviceId() const override { return facts.device_id; }
  std::optional<std::uint64_t> FreeSpaceBytes(const std::filesystem::path& path) const override;
  std::vector<InterfaceAddress> IPv4Addresses() const override;
  LookupText WebViewUserAgent() const override;
  LookupText SystemProperty(const std::string& name) const override;
  void RequestAdvertisingId(std::function<void(std::optional<std::string>)> done) override;
  void Vibrate(int milliseconds) override;
  void SetClipboard(const std::string& text) override;
  std::string Clipboard() const override { return clipboard_; }
  bool OpenUrl(const std::string& url) override;
  bool OpenMail(const std::string& to, const std::string& subject, const std::string& body) override;
  void Step(double dt) override { pending_.Step(dt); }

  /// Vibration durations, oldest first.
  const std::vector<int>& Vibrations() const { return vibrations_; }
  /// Addresses opened (mails as their mailto: address), oldest first.
  const std::vector<std::string>& OpenedUrls() const { return opened_; }
  /// Platform lookups made (the user agent sources, system properties); a test checks the cache.
  std::size_t PlatformLookups() const { return lookups_; }
  const CallLog& Calls() const { return calls_; }

private:
  mutable CallLog calls_;
  mutable std::size_t lookups_ = 0;
  DelayedCalls pending_;
  std::vector<int> vibrations_;
  std::vector<std::string> opened_;
  std::string clipboard_;
};

}  // namespace engine::services
