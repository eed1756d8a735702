#include "server/rules/rule_keys.h"

#include <openssl/rand.h>

#include <vector>

#include "engine/services/sign_in_token.h"

namespace bunker_server {

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : raw) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  return out;
}

std::optional<std::string> VerifiedAccount(std::int64_t kind, const std::string& token, const std::string& secret) {
  engine::services::PlatformAccount provider;
  if (kind == account_kind::kGoogle)
    provider = engine::services::PlatformAccount::Google;
  else if (kind == account_kind::kApple)
    provider = engine::services::PlatformAccount::Apple;
  else
    return std::nullopt;
  const std::optional<engine::services::SignInClaims> claims = engine::services::VerifySignInToken(token, secret);
  if (!claims || claims->account != provider || claims->user_id.empty()) return std::nullopt;
  return claims->user_id;
}

}  // namespace bunker_server
