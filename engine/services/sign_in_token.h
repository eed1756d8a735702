#pragma once
// Identity tokens issued by the stand-in sign-in and checked by the stand-in game server.
//
// Form: "v1.<account>.<hex user id>.<hex audience>.<issued unix seconds>.<hex HMAC-SHA256>",
// the HMAC taken with a secret shared by the two stand-ins over everything before its dot.
// The secret is a setting, never a constant in code. The real services issue signed JWTs that
// the real server checks with the platform's keys; this stands in for that check.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/sign_in.h"

namespace engine::services {

/// What a verified token says.
struct SignInClaims {
  PlatformAccount account = PlatformAccount::Google;
  std::string user_id;
  std::string audience;
  std::int64_t issued_at = 0;  ///< unix seconds
};

/// Issues a token for the claims; empty when `secret` is empty (no token can be trusted then).
std::string IssueSignInToken(const SignInClaims& claims, std::string_view secret);

/// The claims of a token whose HMAC matches `secret` (compared in constant time); nothing for a
/// malformed, forged or secret-less token.
std::optional<SignInClaims> VerifySignInToken(std::string_view token, std::string_view secret);

}  // namespace engine::services
