// Fuzzes the check of sign-in identity tokens, which the stand-in game server runs on whatever a
// client sends: any text must be refused or accepted without a crash, and a token signed for any
// user id and audience must check back to the same claims, and only with its own key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/services/sign_in_token.h"

namespace {
bool IsUtf8(const std::string& text) {
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine::services;
  static const SignInKey key = *SignInKey::Generate();
  static const SignInKey other = *SignInKey::Generate();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const SignInTokenExpectation any{"fuzz", "app", PlatformAccount::Google, 1000};
  (void)CheckSignInToken(input, key.PublicKey(), any);

  const std::size_t cut = input.find('\n');
  const std::string user(input.substr(0, cut));
  const std::string audience(cut == std::string_view::npos ? std::string_view{} : input.substr(cut + 1));
  if (user.empty()) return 0;
  const PlatformAccount account = size % 2 == 0 ? PlatformAccount::Google : PlatformAccount::Apple;
  const std::int64_t issued = static_cast<std::int64_t>(size);
  const std::string token = IssueSignInToken({account, user, audience, "fuzz", issued, issued + 60}, key);
  // Claims that are not UTF-8 make no token; every other claim makes one.
  if (token.empty()) {
    if (IsUtf8(user) && IsUtf8(audience)) std::abort();
    return 0;
  }
  const SignInTokenExpectation expect{"fuzz", audience, account, issued};
  const SignInTokenVerdict back = CheckSignInToken(token, key.PublicKey(), expect);
  if (token.size() <= 4096 && (!back.IsValid() || back.claims.user_id != user || back.claims.audience != audience ||
                               back.claims.account != account || back.claims.issued_at != issued)) {
    std::abort();
  }
  if (CheckSignInToken(token, other.PublicKey(), expect).IsValid()) std::abort();
  return 0;
}
