#pragma once
// Keys the server hands out (session keys, stage keys) and the check of a sign-in id token.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace bunker_server {

/// Sign-in kinds as the client numbers them.
namespace account_kind {
inline constexpr std::int64_t kGuest = 0;
inline constexpr std::int64_t kGoogle = 4;
inline constexpr std::int64_t kApple = 5;
}  // namespace account_kind

/// `bytes` random bytes as lower-case hex; empty when the random source fails.
std::string RandomHex(size_t bytes);

/// The provider account an id token proves for sign-in kind `kind`; nothing when forged,
/// missing or of another provider.
std::optional<std::string> VerifiedAccount(std::int64_t kind, const std::string& token, const std::string& secret);

}  // namespace bunker_server
