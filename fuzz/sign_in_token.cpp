// Fuzzes the check of sign-in identity tokens, which the stand-in game server runs on whatever a
// client sends: any text must be refused or accepted without a crash, and a token issued for
// any user id and audience must verify back to the same claims.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/services/sign_in_token.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine::services;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kSecret = "fuzz-shared-secret";
  (void)VerifySignInToken(input, kSecret);

  const std::size_t cut = input.find('\n');
  const std::string user(input.substr(0, cut));
  const std::string audience(cut == std::string_view::npos ? std::string_view{} : input.substr(cut + 1));
  if (user.empty()) return 0;
  const SignInClaims claims{size % 2 == 0 ? PlatformAccount::Google : PlatformAccount::Apple, user, audience,
                            static_cast<std::int64_t>(size)};
  const std::string token = IssueSignInToken(claims, kSecret);
  const auto back = VerifySignInToken(token, kSecret);
  if (token.size() <= 4096 && (!back || back->user_id != user || back->audience != audience ||
                               back->account != claims.account || back->issued_at != claims.issued_at)) {
    std::abort();
  }
  if (back && VerifySignInToken(token, "other-secret")) std::abort();
  return 0;
}
