/*
 * Issues and checks signed identity tokens in the JWT form header.body.signature, each part in
 * URL-style base64, with Ed25519 keys handled through OpenSSL. SignInKey creates keys or reads
 * them from PEM and remembers whether the private half is present, which issuing requires and
 * checking does not. Issuing writes the claims as JSON and signs the encoded header and body;
 * checking verifies the signature over the same characters before it reads the body, then compares
 * the claims with what the caller expects. Failures come back as empty results or a verdict, and
 * the OpenSSL helpers clear the thread's error queue so that a later call does not find stale
 * errors.
 */
#include "engine/services/sign_in_token.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <nlohmann/json.hpp>

#include "engine/crypto/base64.h"

namespace engine::services {

namespace {

/// Longest token read: a few hundred bytes in practice.
constexpr std::size_t kMaxTokenLength = 4096;
constexpr std::string_view kHeader = R"({"alg":"EdDSA","typ":"JWT"})";

// Hands the key's one reference to a shared pointer, whose last copy frees it. The caller must not
// free the key afterwards.
std::shared_ptr<EVP_PKEY> Own(EVP_PKEY* key) { return std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free); }

std::string BioText(BIO* bio) {
  // The pointer obtained here belongs to the BIO, so the text is copied out and callers free the
  // BIO only after this returns.
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

std::string Sign(std::string_view data, EVP_PKEY* key) {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  if (ctx == nullptr) return {};
  std::string out;
  std::size_t size = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  // No digest is named because Ed25519 does its own hashing, which also rules out feeding the data
  // in pieces. The first EVP_DigestSign call, with a null buffer, only reports the signature size
  // (64 bytes for Ed25519); the second writes it.
  if (EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
      EVP_DigestSign(ctx, nullptr, &size, bytes, data.size()) == 1) {
    std::string signature(size, '\0');
    if (EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &size, bytes, data.size()) == 1) {
      signature.resize(size);
      out = std::move(signature);
    }
  }
  EVP_MD_CTX_free(ctx);
  ERR_clear_error();
  return out;
}

bool Verifies(std::string_view data, std::string_view signature, EVP_PKEY* key) {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  if (ctx == nullptr) return false;
  const bool ok = EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
                  EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                                   reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
  EVP_MD_CTX_free(ctx);
  ERR_clear_error();
  return ok;
}

std::string UrlText(std::string_view text) { return crypto::Base64::EncodeUrl(crypto::AsBytes(text)); }

std::optional<std::string> FromUrlText(std::string_view text) {
  const std::optional<crypto::Bytes> bytes = crypto::Base64::DecodeUrl(text);
  if (!bytes) return std::nullopt;
  return std::string(crypto::AsText(*bytes));
}

}  // namespace

std::optional<SignInKey> SignInKey::Generate() {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
  ERR_clear_error();
  if (key == nullptr) return std::nullopt;
  return SignInKey(Own(key), true);
}

std::optional<SignInKey> SignInKey::FromPem(std::string_view pem) {
  // The limit also keeps the size within int for the cast below. The BIO reads the caller's bytes
  // in place, so `pem` must stay alive until the BIO is freed.
  if (pem.empty() || pem.size() > 16384) return std::nullopt;
  const bool isPrivate = pem.find("PRIVATE KEY") != std::string_view::npos;
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  if (bio == nullptr) return std::nullopt;
  EVP_PKEY* key = isPrivate ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr)
                            : PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  ERR_clear_error();
  if (key == nullptr) return std::nullopt;
  // PEM can hold other kinds of key, such as RSA. The key has no owner yet at this point, so it is
  // freed by hand.
  if (EVP_PKEY_get_id(key) != EVP_PKEY_ED25519) {
    EVP_PKEY_free(key);
    return std::nullopt;
  }
  return SignInKey(Own(key), isPrivate);
}

std::string SignInKey::PublicPem() const {
  BIO* bio = BIO_new(BIO_s_mem());
  if (bio == nullptr) return {};
  std::string out = PEM_write_bio_PUBKEY(bio, key_.get()) == 1 ? BioText(bio) : std::string();
  BIO_free(bio);
  return out;
}

std::string SignInKey::PrivatePem() const {
  if (!private_) return {};
  BIO* bio = BIO_new(BIO_s_mem());
  if (bio == nullptr) return {};
  std::string out =
      PEM_write_bio_PrivateKey(bio, key_.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1 ? BioText(bio) : std::string();
  BIO_free(bio);
  return out;
}

// Goes through the public PEM text so that the result holds no private half, rather than just
// marking the same key as public. If that conversion fails, the result holds a null key, with
// which CheckSignInToken accepts nothing.
SignInKey SignInKey::PublicKey() const {
  if (!private_) return *this;
  std::optional<SignInKey> pub = FromPem(PublicPem());
  return pub ? *pub : SignInKey(nullptr, false);
}

std::string IssueSignInToken(const SignInClaims& claims, const SignInKey& key) {
  if (!key.IsPrivate() || key.Get() == nullptr) return {};
  // The provider is written by its printed name and read back with ParsePlatformAccount, so
  // renaming a row of that table makes tokens already issued unreadable.
  const nlohmann::json body = {{"iss", claims.issuer},         {"aud", claims.audience},
                               {"sub", claims.user_id},        {"provider", std::string(ToString(claims.account))},
                               {"iat", claims.issued_at},      {"exp", claims.expires_at}};
  std::string text;
  try {
    text = body.dump();
  } catch (const nlohmann::json::type_error&) {
    return {};  // a claim that is not UTF-8 text cannot be written as JSON
  }
  // The signature covers the encoded text, not the JSON, so a checker can verify the characters it
  // received without having to reproduce the same JSON layout.
  const std::string signedPart = UrlText(kHeader) + "." + UrlText(text);
  const std::string signature = Sign(signedPart, key.Get());
  return signature.empty() ? std::string() : signedPart + "." + UrlText(signature);
}

std::string_view ToString(SignInTokenCheck value) {
  switch (value) {
    case SignInTokenCheck::Valid: return "Valid";
    case SignInTokenCheck::Malformed: return "Malformed";
    case SignInTokenCheck::Forged: return "Forged";
    case SignInTokenCheck::WrongIssuer: return "WrongIssuer";
    case SignInTokenCheck::WrongAudience: return "WrongAudience";
    case SignInTokenCheck::WrongProvider: return "WrongProvider";
    case SignInTokenCheck::Expired: return "Expired";
    case SignInTokenCheck::NotYetValid: return "NotYetValid";
    case SignInTokenCheck::TooLong: return "TooLong";
  }
  return "";
}

SignInTokenVerdict CheckSignInToken(std::string_view token, const SignInKey& key,
                                    const SignInTokenExpectation& expect) {
  SignInTokenVerdict verdict;
  if (token.size() > kMaxTokenLength || key.Get() == nullptr) return verdict;
  const std::size_t first = token.find('.');
  const std::size_t last = token.rfind('.');
  // Fewer than two dots cannot separate three parts: with none, `first` is npos; with one, both
  // searches find the same dot.
  if (first == std::string_view::npos || first == last) return verdict;
  const std::optional<std::string> header = FromUrlText(token.substr(0, first));
  const std::optional<std::string> signature = FromUrlText(token.substr(last + 1));
  if (!header || !signature) return verdict;
  // Only the one algorithm is taken, whatever the header names; a header naming another is no
  // token of ours.
  const nlohmann::json head = nlohmann::json::parse(*header, nullptr, false);
  if (!head.is_object() || head.value("alg", std::string()) != "EdDSA") return verdict;
  // Covers everything before the last dot. The body is decoded only after this passes, so the
  // later results describe claims that the key's holder signed.
  if (!Verifies(token.substr(0, last), *signature, key.Get())) {
    verdict.check = SignInTokenCheck::Forged;
    return verdict;
  }
  // For "hh.bbb.s", `first` is 2 and `last` is 6, so the body starts at 3 and is 6 - 2 - 1 = 3
  // characters long.
  const std::optional<std::string> bodyText = FromUrlText(token.substr(first + 1, last - first - 1));
  if (!bodyText) return verdict;
  const nlohmann::json body = nlohmann::json::parse(*bodyText, nullptr, false);
  if (!body.is_object()) return verdict;
  // A missing claim and one of another type both read as an empty text. That rejects the token for
  // "sub" and "provider"; for "iss" and "aud" it is left to the comparisons below.
  const auto text = [&](const char* name) {
    const auto it = body.find(name);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  const auto number = [&](const char* name) -> std::optional<std::int64_t> {
    const auto it = body.find(name);
    // Fractions and numbers written as text are refused. An unsigned value too large for 64 signed
    // bits turns negative in the conversion and fails the range test below.
    if (it == body.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
  };
  SignInClaims claims;
  const std::optional<PlatformAccount> provider = ParsePlatformAccount(text("provider"));
  const std::optional<std::int64_t> iat = number("iat");
  const std::optional<std::int64_t> exp = number("exp");
  claims.user_id = text("sub");
  claims.audience = text("aud");
  claims.issuer = text("iss");
  // Times far outside any clock are no token's (and keep the sums below in range).
  constexpr std::int64_t kLatest = std::int64_t{1} << 40;
  // 2^40 is about 1.1e12, far above present-day clocks in seconds but below those in milliseconds
  // (about 1.7e12), so a caller passing milliseconds as `now` gets every token refused.
  if (!provider || !iat || !exp || claims.user_id.empty() || *iat < 0 || *exp < 0 || *iat > kLatest ||
      *exp > kLatest || expect.now < 0 || expect.now > kLatest)
    return verdict;
  claims.account = *provider;
  claims.issued_at = *iat;
  claims.expires_at = *exp;
  // The first mismatch decides the result, so a token with a wrong issuer that has also expired
  // reports WrongIssuer. With now 1000 and leeway 60, an issue time of 1060 passes and 1061 is
  // NotYetValid; an expiry of 941 passes and 940 is Expired.
  if (claims.issuer != expect.issuer)
    verdict.check = SignInTokenCheck::WrongIssuer;
  else if (claims.audience != expect.audience)
    verdict.check = SignInTokenCheck::WrongAudience;
  else if (claims.account != expect.provider)
    verdict.check = SignInTokenCheck::WrongProvider;
  else if (claims.issued_at > expect.now + expect.leeway)
    verdict.check = SignInTokenCheck::NotYetValid;
  else if (claims.expires_at <= expect.now - expect.leeway)
    verdict.check = SignInTokenCheck::Expired;
  else if (claims.expires_at - claims.issued_at > expect.max_lifetime)
    verdict.check = SignInTokenCheck::TooLong;
  else {
    // Claims are handed out only here; with any other result the verdict's claims stay as they
    // were constructed, so callers must look at `check` first.
    verdict.check = SignInTokenCheck::Valid;
    verdict.claims = std::move(claims);
  }
  return verdict;
}

}  // namespace engine::services
