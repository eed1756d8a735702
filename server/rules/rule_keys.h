#pragma once
// Keys the server hands out (session keys, stage keys) and the check of a sign-in id token.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/sign_in_token.h"

namespace bunker_server {

/// Sign-in kinds as the client numbers them.
namespace account_kind {
inline constexpr std::int64_t kReviewer = -2;
inline constexpr std::int64_t kGuest = 0;
inline constexpr std::int64_t kGoogle = 4;
inline constexpr std::int64_t kApple = 5;
}  // namespace account_kind

/// `bytes` random bytes as lower-case hex; empty when the random source fails.
std::string RandomHex(size_t bytes);

/// What the server trusts a sign-in token by: the provider's public key (none: no provider
/// sign-in is taken), the issuer it names and the application id the token must be made for.
struct SignInTrust {
  std::optional<engine::services::SignInKey> key;
  std::string issuer;
  std::string audience;
  /// The store reviewer's sign-in code, a setting of this server (empty: nobody signs in as the
  /// reviewer). Never answered, never logged.
  std::string reviewerCode;
};

/// Whether `typed` is the server's reviewer code (never when the server has none). The compare
/// takes the same time wherever the texts differ.
bool IsReviewerCode(std::string_view typed, const SignInTrust& trust);

/// The provider account an id token proves for sign-in kind `kind` at server time `nowMs`;
/// nothing (and a log line saying why, without the token) when it is missing, forged, expired,
/// made for another application or by another provider.
std::optional<std::string> VerifiedAccount(std::int64_t kind, const std::string& token, const SignInTrust& trust,
                                           std::int64_t nowMs);

}  // namespace bunker_server
