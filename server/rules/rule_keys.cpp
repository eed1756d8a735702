/*
 * Makes random hex keys and decides whether a sign-in is believed. A provider token is matched to
 * its provider by kind, then checked against the configured key, issuer, audience and time; a
 * typed reviewer code is compared with the configured one.
 */
#include "server/rules/rule_keys.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <vector>

#include "engine/core/log.h"

namespace bunker_server {

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : raw) {
    // High half first: byte 0x3f becomes "3f", so the text is twice `bytes` long.
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  return out;
}

std::optional<std::string> VerifiedAccount(std::int64_t kind, const std::string& token, const SignInTrust& trust,
                                           std::int64_t nowMs) {
  engine::services::PlatformAccount provider;
  if (kind == account_kind::kGoogle)
    provider = engine::services::PlatformAccount::Google;
  else if (kind == account_kind::kApple)
    provider = engine::services::PlatformAccount::Apple;
  else
    return std::nullopt;
  // Without this check the dereference of the key below would be undefined.
  if (!trust.key) {
    engine::Log::Warn("[Server] sign-in refused: no provider key is set, only guests sign in");
    return std::nullopt;
  }
  // The expectation takes whole seconds, so 1999 ms counts as 1.
  const engine::services::SignInTokenExpectation expect{trust.issuer, trust.audience, provider, nowMs / 1000};
  const engine::services::SignInTokenVerdict verdict = engine::services::CheckSignInToken(token, *trust.key, expect);
  if (!verdict.IsValid()) {
    engine::Log::Warn("[Server] sign-in token refused: {}", engine::services::ToString(verdict.check));
    return std::nullopt;
  }
  return verdict.claims.user_id;
}

bool IsReviewerCode(std::string_view typed, const SignInTrust& trust) {
  const std::string& code = trust.reviewerCode;
  // An empty code would otherwise equal an empty typed text, and the compare below reads
  // code.size() bytes from both sides.
  if (code.empty() || typed.size() != code.size()) return false;
  return CRYPTO_memcmp(typed.data(), code.data(), code.size()) == 0;
}

}  // namespace bunker_server
