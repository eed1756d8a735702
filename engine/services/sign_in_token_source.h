#pragma once
// Where the platform sign-in stand-ins get their identity tokens: from the stand-in provider,
// a program of its own (bunker-issuer) that alone holds the signing key, reached over HTTPS; or,
// in tests, from a key held in the process. Answers arrive from Step, on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/sign_in.h"
#include "engine/services/sign_in_token.h"

namespace engine::net {
class Http;
class HttpRequest;
}  // namespace engine::net

namespace engine::services {

/// The issuer name the stand-in provider signs with and the game server expects.
inline constexpr std::string_view kStandInTokenIssuer = "bunker-issuer";
/// Lifetime of a stand-in token, seconds.
inline constexpr std::int64_t kStandInTokenLifetime = 3600;

/// What a sign-in asks the provider to vouch for.
struct SignInTokenAsk {
  PlatformAccount account = PlatformAccount::Google;
  std::string user_id;
  std::string audience;  ///< the application's client id
};

/// A provider of identity tokens.
class ISignInTokenSource {
public:
  /// Answer of an ask: the token, empty when none was issued (refused, unreachable).
  using Done = std::function<void(const std::string& token)>;
  virtual ~ISignInTokenSource() = default;
  /// Asks for a token; `done` runs from a later Step, never inside the call.
  virtual void Ask(const SignInTokenAsk& ask, Done done) = 0;
  /// Delivers due answers. Call once per frame.
  virtual void Step() = 0;
};

/// Tokens signed in this process with a private key held here: for tests and tools that play
/// the provider themselves.
class KeySignInTokens final : public ISignInTokenSource {
public:
  /// `clock`: unix seconds (empty: the system clock).
  explicit KeySignInTokens(SignInKey key, std::function<std::int64_t()> clock = {});
  void Ask(const SignInTokenAsk& ask, Done done) override;
  void Step() override;

private:
  SignInKey key_;
  std::function<std::int64_t()> clock_;
  std::vector<std::pair<std::string, Done>> due_;
};

/// Tokens from the stand-in provider program over HTTPS: POST <url>/token with the form fields
/// "provider", "sub" and "aud"; the answer's body is the token.
class IssuerSignInTokens final : public ISignInTokenSource {
public:
  /// `url`: the issuer's base address ("https://127.0.0.1:<port>", the port it was given by the system); `ca_file`: its certificate.
  /// Needs a live engine::net::CurlGlobal.
  IssuerSignInTokens(std::string url, std::string ca_file);
  ~IssuerSignInTokens() override;
  void Ask(const SignInTokenAsk& ask, Done done) override;
  void Step() override;

private:
  std::string url_;
  std::unique_ptr<net::Http> http_;
  std::vector<std::pair<std::shared_ptr<net::HttpRequest>, Done>> pending_;
};

}  // namespace engine::services
