#pragma once
// The build's settings: the key texts and running-key constants of the stored files and
// the server link, the server base addresses, reviewer values. One JSON file per build;
// the committed one holds development values.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct BuildSettings {
  /// Key text per slot: 0 protects request bodies, 1 protects data files and the pack list.
  std::string aesKey[2];
  /// Running-key cipher: initial register, multiplier and addend (taken modulo 2^16).
  uint16_t desKey = 0;
  uint16_t desC1 = 0;
  uint16_t desC2 = 0;
  /// Base addresses of the server modes, without a trailing slash.
  std::string serverDev;
  std::string serverSandbox;
  std::string serverLive;
  /// The application's sign-in client id: the audience its identity tokens are made for. Public;
  /// the key that signs the tokens belongs to the provider alone.
  std::string signinClientId;
  /// Certificate file the client trusts for the game server; empty: the system's store.
  std::string serverCertFile;
  /// Reviewer identity and code; empty in release builds (an empty value hides the feature).
  std::string reviewerUuid;
  std::string reviewerCode;
  /// Unit id of the rewarded advert (16 hexadecimal digits); empty: no rewarded advert.
  std::string rewardAdUnitId;
  /// The attribution service's app token (12 lower-case letters and digits).
  std::string attributionAppToken;
  /// The affiliate programme's sub-identifier, and the base address of its recommendation and
  /// address-trace endpoints (without a trailing slash).
  std::string affiliateSubId;
  std::string affiliateHost;

  /// The settings this binary was built with.
  static const BuildSettings& Builtin();
  /// Reads a settings file's text; nullopt with `error` set when it is not valid.
  static std::optional<BuildSettings> FromJson(std::string_view text, std::string* error = nullptr);
  /// Reads a settings file; nullopt with `error` set when it cannot be read or is not valid.
  static std::optional<BuildSettings> FromFile(const std::string& path, std::string* error = nullptr);
};
