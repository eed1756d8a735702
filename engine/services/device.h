#pragma once
// Facts and small actions of the device: model, system, app version, language, identifiers,
// storage, addresses, user agent, advertising id, vibration, clipboard, links and mail.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {

/// The device's language, in the platform's order.
enum class SystemLanguage {
  Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6, Czech = 7,
  Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13, French = 14, German = 15,
  Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19, Indonesian = 20, Italian = 21, Japanese = 22,
  Korean = 23, Latvian = 24, Lithuanian = 25, Norwegian = 26, Polish = 27, Portuguese = 28, Romanian = 29,
  Russian = 30, SerboCroatian = 31, Slovak = 32, Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36,
  Turkish = 37, Ukrainian = 38, Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42,
};
/// Printed name ("ChineseSimplified"); "" outside the table.
std::string_view ToString(SystemLanguage value);
/// Language named `name`, ASCII case ignored.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);

/// A text a platform lookup gives, or the reason it failed.
struct LookupText {
  std::string value;
  std::string error;  ///< empty on success
  bool Ok() const { return error.empty(); }
};

/// One IPv4 address of a network interface.
struct InterfaceAddress {
  std::string interface_name;
  std::string address;  ///< dotted quad
  bool up = false;
  bool loopback = false;
};

/// The device.
class IDevice {
public:
  virtual ~IDevice() = default;
  /// Device model ("SM-S918N"); may be empty.
  virtual std::string Model() const = 0;
  /// Operating-system description ("Android OS 13 / API-33 (TP1A.220624.014)").
  virtual std::string OperatingSystem() const = 0;
  /// The app's version name ("1.4.2") and integer version code.
  virtual std::string VersionName() const = 0;
  virtual int VersionCode() const = 0;
  /// The app's label and package identifier.
  virtual std::string AppLabel() const = 0;
  virtual std::string PackageId() const = 0;
  /// The device's language and country (region code, "KR").
  virtual SystemLanguage Language() const = 0;
  virtual std::string Country() const = 0;
  /// The platform's unique device identifier.
  virtual std::string DeviceId() const = 0;
  /// Free bytes on the volume holding `path`, nothing when unknown.
  virtual std::optional<std::uint64_t> FreeSpaceBytes(const std::filesystem::path& path) const = 0;
  /// IPv4 addresses of the network interfaces, in the platform's order.
  virtual std::vector<InterfaceAddress> IPv4Addresses() const = 0;
  /// The web view's default user agent.
  virtual LookupText WebViewUserAgent() const = 0;
  /// A system property ("http.agent").
  virtual LookupText SystemProperty(const std::string& name) const = 0;
  /// Looks the advertising identifier up off the main thread; `done` runs on the main thread
  /// (from `Step`) with the identifier, or nothing when the service is missing or fails.
  virtual void RequestAdvertisingId(std::function<void(std::optional<std::string>)> done) = 0;
  /// Vibrates for `milliseconds`.
  virtual void Vibrate(int milliseconds) = 0;
  /// Sets / reads the clipboard text.
  virtual void SetClipboard(const std::string& text) = 0;
  virtual std::string Clipboard() const = 0;
  /// Opens an address in the browser or its app; false when nothing could open it.
  virtual bool OpenUrl(const std::string& url) = 0;
  /// Opens a new mail to `to` with subject and body; false when no mail app could.
  virtual bool OpenMail(const std::string& to, const std::string& subject, const std::string& body) = 0;
  /// Delivers due answers. Call once per frame.
  virtual void Step(double dt) = 0;
};

/// "mailto:<to>?subject=...&body=..." with every part percent-encoded (RFC 3986), so a subject
/// or body can never add fields of its own.
std::string MailtoUrl(std::string_view to, std::string_view subject, std::string_view body);

/// IPv4 addresses of this machine's interfaces (getifaddrs); empty on error.
std::vector<InterfaceAddress> ReadInterfaceAddresses();

}  // namespace engine::services
