#include "user/util/utile_class_device.h"

#include <openssl/rand.h>

#include <array>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/log.h"
#include "engine/data/settings.h"
#include "user/util/build_settings.h"

using engine::services::SystemLanguage;

namespace {

struct LanguageRow {
  std::string_view code;
  std::string_view nativeName;
};

// Indexed by LanguageCode.
constexpr std::array<LanguageRow, 14> kLanguages = {{
    {"ko", "한국어"},
    {"en", "English"},
    {"ja", "日本語"},
    {"zh-CN", ""},
    {"zh-TW", "繁體中文"},
    {"th", ""},
    {"tl", ""},
    {"ar", ""},
    {"jv", ""},
    {"fr", "Français"},
    {"es", "Español"},
    {"pt", "Português"},
    {"de", "Deutsche"},
    {"it", "Italiano"},
}};

constexpr uint32_t kOfferedMask = 0x3E17;

// Indexed by SystemLanguage (platform order 0-41); later values give "en".
constexpr std::array<std::string_view, 42> kDeviceLanguageCodes = {
    "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo", "fi",
    "fr", "de", "el", "iw", "hu", "is", "jv", "it", "ja", "ko", "lv", "lt", "no", "pl",
    "pt", "ro", "ru", "sh", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh-CN", "zh-TW",
};

// Country of each device language, indexed by SystemLanguage (0-42, the last for unknown).
// Bulgarian, Faroese, Greek and Serbo-Croatian carry their real ISO 3166 codes.
constexpr std::array<std::string_view, 43> kCountryCodes = {
    "ZA", "SA", "US", "BY", "BG", "ES", "CN", "CZ", "DK", "BE", "US", "EE", "FO", "FI", "FR",
    "DE", "GR", "IL", "HU", "IS", "ID", "IT", "JP", "KR", "LV", "LT", "NO", "PL", "PT", "RO",
    "RU", "RS", "SK", "SI", "ES", "SE", "TH", "TR", "UA", "VN", "CN", "CN", "US",
};

std::string_view Trim(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

Utile_Class_Device::Utile_Class_Device(engine::Settings& settings, const engine::services::IDevice& device,
                                       std::string reviewerUuid)
    : m_Settings(settings), m_Device(device), m_ReviewerUuid(std::move(reviewerUuid)) {}

Utile_Class_Device::Utile_Class_Device(engine::Settings& settings, const engine::services::IDevice& device)
    : Utile_Class_Device(settings, device, BuildSettings::Builtin().reviewerUuid) {}

bool Utile_Class_Device::SetAppInfo() {
  AGREE_CHECK = false;
  Language = Get_LanguageCode(
      std::string_view(m_Settings.GetString(LANGUAGE_KEY, Get_LanguageCode(m_Device.Language()))));
  const std::string stored = m_Settings.GetString(COUNTRY_KEY, "");
  Nation.clear();
  if (!SetContryCode(stored) && !stored.empty()) {
    engine::Log::Warn("[Device] stored country code is not a country code; looking it up again");
  }
  SetUUID("");
  return Nation.empty();
}

// --- Language -------------------------------------------------------------------------------

void Utile_Class_Device::m_Language(LanguageCode value) {
  Language = value;
  m_Settings.SetString(LANGUAGE_KEY, Get_LanguageCode(value));
  m_Settings.Flush();
}

bool Utile_Class_Device::IsUseLanguage(LanguageCode value) {
  const auto index = static_cast<int32_t>(value);
  return index >= 0 && index < 14 && ((kOfferedMask >> index) & 1u) != 0;
}

std::string_view Utile_Class_Device::Get_LanguageCode(LanguageCode value) {
  return IsUseLanguage(value) ? kLanguages[static_cast<std::size_t>(value)].code : std::string_view("en");
}

LanguageCode Utile_Class_Device::Get_LanguageCode(std::string_view code) {
  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    const auto value = static_cast<LanguageCode>(i);
    if (kLanguages[i].code == code && IsUseLanguage(value)) return value;
  }
  return LanguageCode::EN;
}

std::string_view Utile_Class_Device::Get_LanguageCode(SystemLanguage language) {
  const auto index = static_cast<int>(language);
  if (index < 0 || index >= static_cast<int>(kDeviceLanguageCodes.size())) return "en";
  return kDeviceLanguageCodes[static_cast<std::size_t>(index)];
}

std::string_view Utile_Class_Device::Get_LanguageName(LanguageCode value) {
  return IsUseLanguage(value) ? kLanguages[static_cast<std::size_t>(value)].nativeName : std::string_view("English");
}

// --- Country -------------------------------------------------------------------------------------

bool Utile_Class_Device::IsCountryCode(std::string_view code) {
  return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

bool Utile_Class_Device::SetContryCode(std::string_view code) {
  if (!IsCountryCode(code)) return false;
  Nation = std::string(code);
  m_NationIsFallback = false;
  return true;
}

void Utile_Class_Device::SaveContryCode() {
  m_Settings.SetString(COUNTRY_KEY, Nation);
  m_Settings.Flush();
}

std::string_view Utile_Class_Device::Get_CountryCode(SystemLanguage language) {
  const auto index = static_cast<int>(language);
  if (index < 0 || index >= static_cast<int>(kCountryCodes.size())) return kCountryCodes.back();
  return kCountryCodes[static_cast<std::size_t>(index)];
}

std::string_view Utile_Class_Device::Get_CountryCode() const { return Get_CountryCode(m_Device.Language()); }

std::vector<std::string> Utile_Class_Device::ParseTraceValues(std::string_view body, std::string_view key) {
  std::vector<std::string> values;
  std::size_t start = 0;
  while (start <= body.size()) {
    const std::size_t end = body.find('\n', start);
    const std::string_view line =
        Trim(body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    const std::size_t eq = line.find('=');
    if (eq != std::string_view::npos && eq > 0 && eq + 1 < line.size() && line.substr(0, eq) == key) {
      values.emplace_back(line.substr(eq + 1));
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return values;
}

void Utile_Class_Device::ApplyTraceAnswer(std::string_view body) {
  const std::vector<std::string> locations = ParseTraceValues(body, "loc");
  if (locations.empty()) return;
  if (!SetContryCode(locations.back())) {
    engine::Log::Warn("[Device] the trace answer's location is no country code; ignored");
  }
}

std::optional<Res_Ipapi_http> Utile_Class_Device::ParseIpapi(std::string_view json) {
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  Res_Ipapi_http answer;
  auto text = [&](const char* key, std::string& out) {
    const auto it = doc.find(key);
    if (it != doc.end() && it->is_string()) out = it->get<std::string>();
  };
  auto number = [&](const char* key, float& out) {
    const auto it = doc.find(key);
    if (it != doc.end() && it->is_number()) out = it->get<float>();
  };
  text("city", answer.city);
  text("country", answer.country);
  text("countryCode", answer.countryCode);
  text("isp", answer.isp);
  number("lat", answer.lat);
  number("lon", answer.lon);
  text("org", answer.org);
  text("query", answer.query);
  text("region", answer.region);
  text("regionName", answer.regionName);
  text("status", answer.status);
  text("timezone", answer.timezone);
  text("zip", answer.zip);
  return answer;
}

bool Utile_Class_Device::ApplyIpapiAnswer(std::string_view json) {
  const auto answer = ParseIpapi(json);
  if (!answer) return false;
  if (answer->status == "success") SetContryCode(answer->countryCode);
  return true;
}

void Utile_Class_Device::FinishCountryLookup() {
  if (Nation.empty() || m_NationIsFallback) {
    // A fallback: not stored, so the next start looks again.
    SetContryCode(Get_CountryCode());
    m_NationIsFallback = true;
  } else {
    SaveContryCode();
  }
}

// --- Device and app ----------------------------------------------------------------------------------

std::string Utile_Class_Device::NewGuid() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    std::random_device device;
    for (auto& b : bytes) b = static_cast<unsigned char>(device());
  }
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // variant 1
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 0x0F]);
  }
  return text;
}

std::string Utile_Class_Device::GetUUID() {
  std::string uuid = m_Settings.GetString(UUID_KEY, "");
  if (uuid.empty()) {
    uuid = NewGuid();
    m_Settings.SetString(UUID_KEY, uuid);
    m_Settings.Flush();
  }
  return uuid;
}

void Utile_Class_Device::SetUUID(std::string_view uuid) {
  if (!uuid.empty()) {
    m_Settings.SetString(UUID_KEY, uuid);
    m_Settings.Flush();
    return;
  }
  if (!m_ReviewerUuid.empty() && m_Settings.GetString(UUID_KEY, "") == m_ReviewerUuid) {
    m_Settings.DeleteKey(UUID_KEY);
    m_Settings.Flush();
  }
  GetUUID();
}

std::string Utile_Class_Device::PushToken() const { return m_Settings.GetString(PUSH_TOKEN_KEY, ""); }

void Utile_Class_Device::PushToken(std::string_view token) {
  if (token.empty()) return;
  m_Settings.SetString(PUSH_TOKEN_KEY, token);
  m_Settings.Flush();
}

bool Utile_Class_Device::LoadVersion(std::string_view text) {
  if (text.size() <= 2) return false;
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    engine::Log::Warn("[Device] the version resource is no JSON object");
    return false;
  }
  auto integer = [&](const char* key, int32_t& out) {
    const auto it = doc.find(key);
    if (it != doc.end() && it->is_number_integer()) {
      const auto value = it->get<int64_t>();
      if (value >= INT32_MIN && value <= INT32_MAX) out = static_cast<int32_t>(value);
    }
  };
  integer("Android_CLIENT_VERSION", version.Android_CLIENT_VERSION);
  integer("iOS_CLIENT_VERSION", version.iOS_CLIENT_VERSION);
  const auto format = doc.find("VerFormat");
  if (format != doc.end() && format->is_string()) version.VerFormat = format->get<std::string>();
  return true;
}

std::string Utile_Class_Device::GetLocalIPv4() const {
  for (const auto& address : m_Device.IPv4Addresses()) {
    if (address.up && !address.loopback && !address.address.empty() && address.address.rfind("169.254.", 0) != 0) {
      return address.address;
    }
  }
  return {};
}

std::string Utile_Class_Device::GetAllLocalIPv4Joined() const {
  std::string joined;
  for (const auto& address : m_Device.IPv4Addresses()) {
    if (!address.up || address.loopback || address.address.empty() || address.address.rfind("169.254.", 0) == 0) continue;
    if (!joined.empty()) joined.push_back(',');
    joined += address.address;
  }
  return joined;
}
