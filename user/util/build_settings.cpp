/*
 * Turns JSON text into BuildSettings, whether the text is embedded in the binary, read from a file
 * or passed in by the caller. All three ways end in FromJson, so the same rules hold for each.
 * Required values are read first and the first failure rejects the whole text; absent optional
 * ones become empty strings. Only Builtin keeps its result, in one static object that its callers
 * share.
 */
#include "user/util/build_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace detail {
// The text must end in a null character, because Builtin passes the bare pointer as a string_view,
// which measures its length that way.
extern const char* const kEmbeddedBuildSettings;
}  // namespace detail

namespace {

// On failure `out` keeps its old value. An empty string counts as present, so a key with empty
// text passes.
bool ReadKey(const nlohmann::json& json, const char* name, std::string& out, std::string* error) {
  auto it = json.find(name);
  if (it == json.end() || !it->is_string()) {
    if (error) *error = std::string("missing text \"") + name + "\"";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool ReadConstant(const nlohmann::json& json, const char* name, uint16_t& out, std::string* error) {
  auto it = json.find(name);
  if (it == json.end() || !it->is_number_integer()) {
    if (error) *error = std::string("missing integer \"") + name + "\"";
    return false;
  }
  // Only the low 16 bits are kept, so values outside the range wrap: 65537 becomes 1 and -1
  // becomes 65535.
  out = static_cast<uint16_t>(it->get<int64_t>() & 0xFFFF);
  return true;
}

}  // namespace

std::optional<BuildSettings> BuildSettings::FromJson(std::string_view text, std::string* error) {
  // The last argument turns parse exceptions off; malformed text yields a discarded value, which
  // the next check catches.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  BuildSettings settings;
  // The chain stops at the first key that fails, so `error` names that key and no later one
  // overwrites it.
  const bool ok = ReadKey(json, "aes_key_0", settings.aesKey[0], error) &&
                  ReadKey(json, "aes_key_1", settings.aesKey[1], error) &&
                  ReadConstant(json, "des_key", settings.desKey, error) &&
                  ReadConstant(json, "des_c1", settings.desC1, error) &&
                  ReadConstant(json, "des_c2", settings.desC2, error) &&
                  ReadKey(json, "server_dev", settings.serverDev, error) &&
                  ReadKey(json, "server_sandbox", settings.serverSandbox, error) &&
                  ReadKey(json, "server_live", settings.serverLive, error);
  if (!ok) return std::nullopt;
  // Optional values: absent means the feature is off.
  settings.signinClientId = json.value("signin_client_id", std::string());
  settings.serverCertFile = json.value("server_cert_file", std::string());
  settings.reviewerUuid = json.value("reviewer_uuid", std::string());
  settings.reviewerCode = json.value("reviewer_code", std::string());
  settings.rewardAdUnitId = json.value("reward_ad_unit_id", std::string());
  settings.attributionAppToken = json.value("attribution_app_token", std::string());
  settings.affiliateSubId = json.value("affiliate_sub_id", std::string());
  settings.affiliateHost = json.value("affiliate_host", std::string());
  return settings;
}

std::optional<BuildSettings> BuildSettings::FromFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return FromJson(text.str(), error);
}

const BuildSettings& BuildSettings::Builtin() {
  // Parsed once; a build whose embedded settings do not parse is a packaging mistake.
  static const BuildSettings settings = [] {
    std::string error;
    auto parsed = FromJson(detail::kEmbeddedBuildSettings, &error);
    if (!parsed) {
      engine::Log::Error("[BuildSettings] embedded settings unreadable: {}", error);
      // This default object, with empty texts and zero constants, stays for the rest of the run;
      // callers still get a valid reference, and the error is logged once.
      return BuildSettings{};
    }
    return *parsed;
  }();
  return settings;
}
