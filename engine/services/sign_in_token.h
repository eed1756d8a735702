#pragma once
// Identity tokens of the platform sign-in, as the provider issues them and the game server
// checks them: a compact JSON Web Token signed with Ed25519 ("EdDSA"),
//
//   base64url({"alg":"EdDSA","typ":"JWT"}) . base64url(claims) . base64url(signature)
//
// with the claims "iss" (the issuer), "aud" (the application the token was made for), "sub"
// (the provider's user id), "provider" ("Google", "Apple"), "iat" and "exp" (unix seconds).
// Only the issuer holds the private key; the server checks with the public key alone, so
// nothing a client holds can make a token the server takes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/sign_in.h"

typedef struct evp_pkey_st EVP_PKEY;  // OpenSSL's key, kept opaque

namespace engine::services {

/// What a token says.
struct SignInClaims {
  PlatformAccount account = PlatformAccount::Google;
  std::string user_id;
  std::string audience;
  std::string issuer;
  std::int64_t issued_at = 0;   ///< unix seconds
  std::int64_t expires_at = 0;  ///< unix seconds
};

/// An Ed25519 key: the issuer's private key, or the public key a checker holds.
class SignInKey {
public:
  /// A fresh private key; nothing when the random source or the library fails.
  static std::optional<SignInKey> Generate();
  /// A key from PEM text: a private key ("PRIVATE KEY") or a public one ("PUBLIC KEY"); nothing
  /// for anything else, an Ed25519 key of another kind included.
  static std::optional<SignInKey> FromPem(std::string_view pem);

  /// True when this key can sign.
  bool IsPrivate() const { return private_; }
  /// The public half, as PEM.
  std::string PublicPem() const;
  /// The private key as PEM (PKCS#8); empty for a public key.
  std::string PrivatePem() const;
  /// The public half alone.
  SignInKey PublicKey() const;

  /// The library's key (for signing and checking).
  EVP_PKEY* Get() const { return key_.get(); }

private:
  SignInKey(std::shared_ptr<EVP_PKEY> key, bool is_private) : key_(std::move(key)), private_(is_private) {}
  std::shared_ptr<EVP_PKEY> key_;
  bool private_ = false;
};

/// Signs the claims with a private key; empty when the key cannot sign or a claim is not UTF-8.
std::string IssueSignInToken(const SignInClaims& claims, const SignInKey& key);

/// What a check found.
enum class SignInTokenCheck {
  Valid = 0,
  Malformed = 1,      ///< not a token of this form (or too long)
  Forged = 2,         ///< the signature does not verify with the key
  WrongIssuer = 3,
  WrongAudience = 4,
  WrongProvider = 5,
  Expired = 6,        ///< past its expiry
  NotYetValid = 7,    ///< issued in the future
  TooLong = 8,        ///< a lifetime longer than a checker allows
};
/// Printed name ("Forged"); "" outside the table.
std::string_view ToString(SignInTokenCheck value);

/// What a checker requires of a token.
struct SignInTokenExpectation {
  std::string issuer;
  std::string audience;          ///< the application id
  PlatformAccount provider = PlatformAccount::Google;
  std::int64_t now = 0;          ///< unix seconds
  std::int64_t leeway = 60;      ///< seconds of clock difference allowed either way
  std::int64_t max_lifetime = 3600;  ///< longest expiry after issue, seconds
};

/// A check's verdict; `claims` is filled only when valid.
struct SignInTokenVerdict {
  SignInTokenCheck check = SignInTokenCheck::Malformed;
  SignInClaims claims;
  bool IsValid() const { return check == SignInTokenCheck::Valid; }
};

/// Checks a token against the issuer's public key and the expectation: the signature first
/// (constant in what it reveals of the key), then issuer, audience, provider and times.
SignInTokenVerdict CheckSignInToken(std::string_view token, const SignInKey& key,
                                    const SignInTokenExpectation& expect);

}  // namespace engine::services
