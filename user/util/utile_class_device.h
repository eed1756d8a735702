#pragma once
// Who and where the player is: the game language with its codes and native names, the country
// code (stored, looked up over the network, or derived from the device language), the device
// identifiers sent to the server, the app's version, name and user agent. Values live in the
// engine's stored settings under "LanguageCode", "CountryCode", "UUID" and "PushToken"; every
// change is flushed at once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/device.h"
#include "user/util/enum_names.h"
#include "user/util/market_type.h"

namespace engine {
class Settings;
}

/// The platform the game runs on.
enum class EPlatform : int32_t { PC = 0, ANDROID = 1, IPHONE = 2, END = 3 };
/// Game languages; only some are offered (see Utile_Class_Device::IsUseLanguage).
enum class LanguageCode : int32_t {
  KO = 0, EN = 1, JA = 2, CN = 3, TW = 4, TH = 5, TL = 6, AR = 7, JV = 8, FR = 9, ES = 10, PT = 11, DE = 12,
  IT = 13, MAX = 14,
};

template <>
struct EnumNames<EPlatform> {
  static constexpr EnumEntry<EPlatform> entries[] = {
      {EPlatform::PC, "PC"}, {EPlatform::ANDROID, "ANDROID"}, {EPlatform::IPHONE, "IPHONE"}, {EPlatform::END, "END"}};
};

template <>
struct EnumNames<LanguageCode> {
  static constexpr EnumEntry<LanguageCode> entries[] = {
      {LanguageCode::KO, "KO"}, {LanguageCode::EN, "EN"}, {LanguageCode::JA, "JA"}, {LanguageCode::CN, "CN"},
      {LanguageCode::TW, "TW"}, {LanguageCode::TH, "TH"}, {LanguageCode::TL, "TL"}, {LanguageCode::AR, "AR"},
      {LanguageCode::JV, "JV"}, {LanguageCode::FR, "FR"}, {LanguageCode::ES, "ES"}, {LanguageCode::PT, "PT"},
      {LanguageCode::DE, "DE"}, {LanguageCode::IT, "IT"}, {LanguageCode::MAX, "MAX"}};
};

/// The built-in "version" resource: client version numbers per platform and the version text form.
struct version_data {
  int32_t Android_CLIENT_VERSION = 1;
  int32_t iOS_CLIENT_VERSION = 1;
  std::string VerFormat;
};

/// The HTTP country service's answer.
struct Res_Ipapi_http {
  std::string city, country, countryCode, isp;
  float lat = 0.0f, lon = 0.0f;
  std::string org, query, region, regionName, status, timezone, zip;
};

/// Identity members of `Utile_Class`.
class Utile_Class_Device {
public:
  static constexpr std::string_view LANGUAGE_KEY = "LanguageCode";
  static constexpr std::string_view COUNTRY_KEY = "CountryCode";
  static constexpr std::string_view UUID_KEY = "UUID";
  static constexpr std::string_view PUSH_TOKEN_KEY = "PushToken";

  /// Binds the stored settings and the device. `reviewerUuid` is the device identifier of the
  /// reviewer account (a build setting; empty in release builds, which turns the check off).
  Utile_Class_Device(engine::Settings& settings, const engine::services::IDevice& device, std::string reviewerUuid);
  /// The same with the reviewer identity of this build's settings.
  Utile_Class_Device(engine::Settings& settings, const engine::services::IDevice& device);

  EPlatform Platform = EPlatform::ANDROID;
  EMarketType Market = EMarketType::Google;
  /// Terms accepted in this run (set by the terms screen).
  bool AGREE_CHECK = false;

  /// Reads the stored language (default: the device language's code) and country, then makes
  /// sure a device identifier exists. True when the country is unknown and should be looked up
  /// (GetCountryInfo: ApplyTraceAnswer with the trace body, then FinishCountryLookup).
  bool SetAppInfo();

  // --- Language -------------------------------------------------------------------------
  /// The current game language.
  LanguageCode m_Language() const { return Language; }
  /// Changes the game language and stores its code.
  void m_Language(LanguageCode value);
  /// The current language's code ("ko") and native name ("한국어").
  std::string m_LanguageCode() const { return std::string(Get_LanguageCode(Language)); }
  std::string m_LanguageName() const { return std::string(Get_LanguageName(Language)); }
  /// Whether the language is offered in the game.
  static bool IsUseLanguage(LanguageCode value);
  /// The language's code when it is offered, else "en".
  static std::string_view Get_LanguageCode(LanguageCode value);
  /// The offered language with that code; EN for any other text (also codes not offered).
  static LanguageCode Get_LanguageCode(std::string_view code);
  /// The code of a device language ("ko", "zh-TW", ..., "en" for unknown ones).
  static std::string_view Get_LanguageCode(engine::services::SystemLanguage language);
  /// The native name of an offered language; "English" for the others.
  static std::string_view Get_LanguageName(LanguageCode value);

  // --- Country ----------------------------------------------------------------------------
  /// The country code (two capital letters) or empty when unknown.
  const std::string& CountryCode() const { return Nation; }
  /// Sets the country when `code` is a country code: exactly two ASCII capital letters. Anything
  /// else (empty, "kr", "T1", a path or markup from a network answer) changes nothing.
  bool SetContryCode(std::string_view code);
  /// Stores the country and flushes.
  void SaveContryCode();
  /// The country of the device language (the fallback when no lookup succeeds).
  std::string_view Get_CountryCode() const;
  /// The country of a device language.
  static std::string_view Get_CountryCode(engine::services::SystemLanguage language);
  /// Whether a text is a country code as this game accepts it (two ASCII capitals).
  static bool IsCountryCode(std::string_view code);
  /// Reads a plain-text trace answer: its "loc" value (the last one) goes to SetContryCode.
  void ApplyTraceAnswer(std::string_view body);
  /// Reads the HTTP country service's JSON answer: with status "success" its countryCode goes
  /// to SetContryCode. False when the answer cannot be read.
  bool ApplyIpapiAnswer(std::string_view json);
  /// Ends a country lookup: still unknown (or only the fallback of an earlier look-up) → the
  /// device language's country, not stored (so it is looked up again next start); found → stored.
  void FinishCountryLookup();
  /// The values of every "key=value" line of a trace body with that key, in order (lines
  /// trimmed; "=" neither first nor last).
  static std::vector<std::string> ParseTraceValues(std::string_view body, std::string_view key);
  /// The HTTP country service's answer; nullopt when it is no JSON object.
  static std::optional<Res_Ipapi_http> ParseIpapi(std::string_view json);

  // --- Device and app ---------------------------------------------------------------------
  /// The stored device identifier; a new one is made, stored and flushed when none is stored.
  std::string GetUUID();
  /// Stores a non-empty identifier; the empty text drops a stored reviewer identity, then makes
  /// sure an identifier exists.
  void SetUUID(std::string_view uuid);
  /// A new random identifier in the 36-character form with hyphens (version 4).
  static std::string NewGuid();
  /// The platform's unique device identifier.
  std::string GetUDID() const { return m_Device.DeviceId(); }
  /// The stored push token, or the empty text.
  std::string PushToken() const;
  /// Stores a non-empty push token.
  void PushToken(std::string_view token);
  /// The app's version name and code, and its label.
  std::string m_strVersion() const { return m_Device.VersionName(); }
  int CLIENT_VERSION_CODE() const { return m_Device.VersionCode(); }
  std::string GetAppName() const { return m_Device.AppLabel(); }
  /// Reads the "version" resource text (JSON) when it is longer than 2 characters; false when
  /// it is not read (the values stay as they were).
  bool LoadVersion(std::string_view text);
  const version_data& Version() const { return version; }
  /// The device's web user agent (stored by the user-agent provider once known).
  const std::string& GetUA() const { return UserAgent; }
  void SetUA(std::string userAgent) { UserAgent = std::move(userAgent); }
  /// The first IPv4 address of an interface that is up and not loopback, skipping 169.254.x.x;
  /// empty when none.
  std::string GetLocalIPv4() const;
  /// All such addresses joined by ",".
  std::string GetAllLocalIPv4Joined() const;
  /// The culture of every number text: "en-US".
  static std::string_view GetCulture() { return "en-US"; }

private:
  engine::Settings& m_Settings;
  const engine::services::IDevice& m_Device;
  std::string m_ReviewerUuid;
  LanguageCode Language = LanguageCode::EN;
  std::string Nation;
  bool m_NationIsFallback = false;  // Nation is the device language's country, not a found one
  std::string UserAgent;
  version_data version;
};
