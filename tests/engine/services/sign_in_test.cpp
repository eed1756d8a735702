// Sign-in stand-ins, the identity tokens their provider signs, and the check the game server
// makes of them: only the provider's private key makes a token that passes, and only for our
// application, the named provider and a time the token is valid at.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>

#include "engine/crypto/base64.h"
#include "engine/services/sign_in_stand_in.h"
#include "engine/services/sign_in_token.h"
#include "engine/services/sign_in_token_source.h"

namespace {

using namespace engine::services;

constexpr std::int64_t kNow = 1798675200;  // 2027-01-01, the clock of these tests
constexpr const char* kApp = "client-id.apps.example";

// The key pair is generated on first use and then shared, because a token passes only if the
// checking key belongs to the pair that signed it.
const SignInKey& ProviderKey() {
  static const SignInKey key = *SignInKey::Generate();
  return key;
}

// The token source takes its clock as a function. With a fixed one the issue and expiry times can
// be compared exactly.
std::shared_ptr<KeySignInTokens> Tokens() {
  return std::make_shared<KeySignInTokens>(ProviderKey(), [] { return kNow; });
}

SignInTokenExpectation Expect(PlatformAccount provider = PlatformAccount::Google) {
  return {std::string(kStandInTokenIssuer), kApp, provider, kNow};
}

// Records what a sign-in answered; status stays empty until then. The callback holds a pointer to
// this object, so the object must stay alive and in place until Step has delivered the answer.
struct Answer {
  std::optional<SignInStatus> status;
  SignInUser user;
  SignInCallback Callback() {
    return [this](SignInStatus s, const SignInUser& u) {
      status = s;
      user = u;
    };
  }
};

SignInRequest GoogleRequest() {
  SignInRequest request;
  // The client id ends up as the audience of the issued token, which is what the check compares
  // with the expected application.
  request.client_id = kApp;
  return request;
}

// Hello world: a Google sign-in answers later with a user whose token the server can verify.
TEST(SignInStandIn, SignInIssuesTokenTheServerCanVerify) {
  SignInStandIn google(PlatformAccount::Google, Tokens());
  Answer answer;
  google.SignIn(GoogleRequest(), answer.Callback());
  EXPECT_FALSE(answer.status);  // answered from Step, never inside the call
  google.Step(google.script.delay);
  ASSERT_EQ(answer.status, SignInStatus::Success);
  EXPECT_EQ(answer.user.user_id, "Google-user-0001");
  EXPECT_FALSE(answer.user.email.empty());
  EXPECT_TRUE(google.IsSignedIn());

  // The server's side of the exchange: it needs the public half of the key and its own
  // expectations, nothing from the client but the token.
  const SignInTokenVerdict verdict = CheckSignInToken(answer.user.id_token, ProviderKey().PublicKey(), Expect());
  ASSERT_TRUE(verdict.IsValid()) << ToString(verdict.check);
  EXPECT_EQ(verdict.claims.account, PlatformAccount::Google);
  EXPECT_EQ(verdict.claims.user_id, answer.user.user_id);
  EXPECT_EQ(verdict.claims.audience, kApp);
  EXPECT_EQ(verdict.claims.issued_at, kNow);
  EXPECT_EQ(verdict.claims.expires_at, kNow + kStandInTokenLifetime);
  google.SignOut();
  EXPECT_FALSE(google.IsSignedIn());
}

TEST(SignInStandIn, ScriptedFailuresAnswerWithoutUser) {
  struct Case {
    const char* what;
    SignInStatus scripted;
    bool available;
    bool issuer;
    SignInStatus expected;
  };
  // In the last two rows the script says Success, yet the sign-in fails for another reason: the
  // service is missing, or nothing can issue a token. A success without an identity token is thus
  // never reported.
  const Case cases[] = {
      {"failed", SignInStatus::Failed, true, true, SignInStatus::Failed},
      {"cancelled", SignInStatus::Cancelled, true, true, SignInStatus::Cancelled},
      {"service missing", SignInStatus::Success, false, true, SignInStatus::Failed},
      {"no token issuer", SignInStatus::Success, true, false, SignInStatus::Failed},
  };
  for (const Case& c : cases) {
    SignInStandIn apple(PlatformAccount::Apple, c.issuer ? Tokens() : nullptr);
    // Outcomes are scripted as a list; tests that leave it empty get a successful sign-in.
    apple.script.outcomes.push_back(c.scripted);
    apple.script.available = c.available;
    // A fresh answer for each case, so that no user or status is carried over from the row before.
    Answer answer;
    apple.SignIn({}, answer.Callback());
    apple.Step(apple.script.delay);
    EXPECT_EQ(answer.status, c.expected) << c.what;
    EXPECT_TRUE(answer.user.user_id.empty()) << c.what;
    EXPECT_TRUE(answer.user.id_token.empty()) << c.what;
    EXPECT_FALSE(apple.IsSignedIn()) << c.what;
  }
}

TEST(SignInStandIn, LateAndMissingAnswers) {
  SignInStandIn google(PlatformAccount::Google, Tokens());
  google.script.delay = 3.0;
  Answer late;
  google.SignIn(GoogleRequest(), late.Callback());
  google.Step(2.9);
  EXPECT_FALSE(late.status);
  // Waiting time adds up over steps: 2.9 was short of the delay of 3.0, and 2.9 + 0.2 = 3.1 passes
  // it.
  google.Step(0.2);
  EXPECT_EQ(late.status, SignInStatus::Success);

  google.script.answers = false;
  Answer never;
  google.SignIn(GoogleRequest(), never.Callback());
  google.Step(100.0);
  EXPECT_FALSE(never.status);
  // The request that is never answered is logged like the other one.
  EXPECT_EQ(google.Calls().Count("SignIn("), 2U);
}

TEST(SignInStandIn, CredentialStatesAndRevocation) {
  SignInStandIn apple(PlatformAccount::Apple, Tokens());
  std::optional<CredentialState> state;
  int revoked = 0;
  apple.SetRevokedHandler([&] { ++revoked; });
  apple.script.credential_state = CredentialState::NotFound;
  apple.GetCredentialState("Apple-user-0001", [&](CredentialState s) { state = s; });
  apple.Step(apple.script.delay);
  EXPECT_EQ(state, CredentialState::NotFound);

  Answer quick;
  apple.QuickSignIn({}, quick.Callback());
  apple.Step(apple.script.delay);
  EXPECT_EQ(quick.status, SignInStatus::Success);
  EXPECT_TRUE(quick.user.email.empty());  // Apple gives e-mail and name only when asked
  EXPECT_FALSE(quick.user.auth_code.empty());

  apple.Revoke();
  // Revoke does not call the handler itself; the notice waits for the next Step, and a step of no
  // time delivers it.
  EXPECT_EQ(revoked, 0);
  apple.Step(0.0);
  EXPECT_EQ(revoked, 1);
  apple.GetCredentialState("Apple-user-0001", [&](CredentialState s) { state = s; });
  apple.Step(apple.script.delay);
  // The test last scripted NotFound, so this answer comes from the revocation.
  EXPECT_EQ(state, CredentialState::Revoked);

  apple.script.available = false;
  apple.GetCredentialState("Apple-user-0001", [&](CredentialState s) { state = s; });
  apple.Step(apple.script.delay);
  // A missing service wins over the known state: the credential is still revoked, but the query
  // can only report an error.
  EXPECT_EQ(state, CredentialState::Error);
}

/// A token of the form the client once signed itself: an HMAC keyed by the secret that was in
/// the client's own build settings.
std::string OldSecretToken(const std::string& user, const std::string& audience, std::int64_t issued) {
  static constexpr char kHex[] = "0123456789abcdef";
  auto hex = [](const std::string& text) {
    std::string out;
    // The unsigned type matters: a byte of 0x80 or more in a signed char would be negative, and
    // its shift would index outside the table. The letter "v", 0x76, becomes "76".
    for (unsigned char c : text) {
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
    return out;
  };
  // Dots separate the fields, and hex keeps any dot inside the user or audience from being taken
  // for a separator: "." becomes "2e".
  const std::string body = "v1.Google." + hex(user) + "." + hex(audience) + "." + std::to_string(issued);
  const std::string secret = "dev-signin-secret-change-in-release";
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()), reinterpret_cast<const unsigned char*>(body.data()),
       body.size(), mac, &size);
  // HMAC has set size to the 32 bytes of SHA-256, so the last field is 64 hex digits long.
  return body + "." + hex(std::string(reinterpret_cast<const char*>(mac), size));
}

std::string Url(const std::string& text) { return engine::crypto::Base64::EncodeUrl(engine::crypto::AsBytes(text)); }

TEST(SignInToken, OnlyTheProvidersKeyForOurApplicationTheNamedProviderAndItsTimeIsTaken) {
  // The checker holds the public half only, as a server would; signing is left to the private keys
  // used in make.
  const SignInKey checker = ProviderKey().PublicKey();
  const auto make = [](SignInClaims c, const SignInKey& key = ProviderKey()) { return IssueSignInToken(c, key); };
  // The reference claims: issued ten seconds ago and valid for 3000 more, a lifetime of 3010
  // seconds. The variants below copy them and change what their case is about, so the verdict can
  // be traced to that change.
  const SignInClaims good{PlatformAccount::Google, "victim-account", kApp, std::string(kStandInTokenIssuer), kNow - 10,
                          kNow + 3000};
  const SignInKey other = *SignInKey::Generate();
  SignInClaims evil = good;
  // This token has also run out long before kNow. The expected verdict is still WrongAudience,
  // which pins the order: the audience is judged before the times.
  evil.audience = "evil";
  evil.issued_at = 0;  // 1970
  evil.expires_at = 3600;
  SignInClaims expired = good;
  // Both times move together, so the lifetime stays at 3600 seconds and expiry is the only thing
  // wrong.
  expired.issued_at = kNow - 7200;
  expired.expires_at = kNow - 3600;
  SignInClaims apple = good;
  apple.account = PlatformAccount::Apple;
  SignInClaims audience = good;
  audience.audience = "another-app.apps.example";
  SignInClaims issuer = good;
  issuer.issuer = "someone-else";
  SignInClaims future = good;
  // The lifetime is again 3600 seconds; only the start, an hour ahead, makes this token
  // unacceptable.
  future.issued_at = kNow + 3600;
  future.expires_at = kNow + 7200;
  SignInClaims forever = good;
  // The token is valid at kNow, but its lifetime of a year and ten seconds is over the limit the
  // check allows.
  forever.expires_at = kNow + 365LL * 24 * 3600;

  const std::string token = make(good);
  std::string tampered = token;
  const std::size_t dot = token.find('.');
  // The first dot ends the header, so this is the fifth character of the claims. Choosing between
  // A and B guarantees a real change that is still legal base64url text, hence Forged and not
  // Malformed.
  tampered[dot + 5] = tampered[dot + 5] == 'A' ? 'B' : 'A';
  // The same claims under a header that asks for no signature at all.
  const std::string unsigned_ = Url(R"({"alg":"none","typ":"JWT"})") + token.substr(dot, token.rfind('.') - dot) + ".";

  struct Case {
    const char* what;
    std::string token;
    SignInTokenCheck expected;
  };
  // Malformed covers text that does not have the shape of a signed token, overlong text included,
  // whereas TooLong refers to the lifetime. Forged means the shape was right but the signature
  // does not match, as when its last two characters are missing.
  const Case cases[] = {
      {"good", token, SignInTokenCheck::Valid},
      {"forged with the client's old secret", OldSecretToken("victim-account", kApp, kNow), SignInTokenCheck::Malformed},
      {"signed by another key", make(good, other), SignInTokenCheck::Forged},
      {"audience evil, issued in 1970", make(evil), SignInTokenCheck::WrongAudience},
      {"another audience", make(audience), SignInTokenCheck::WrongAudience},
      {"expired", make(expired), SignInTokenCheck::Expired},
      {"another provider", make(apple), SignInTokenCheck::WrongProvider},
      {"another issuer", make(issuer), SignInTokenCheck::WrongIssuer},
      {"issued in the future", make(future), SignInTokenCheck::NotYetValid},
      {"valid for a year", make(forever), SignInTokenCheck::TooLong},
      {"claims changed after signing", tampered, SignInTokenCheck::Forged},
      {"no signature", unsigned_, SignInTokenCheck::Malformed},
      {"cut short", token.substr(0, token.size() - 2), SignInTokenCheck::Forged},
      {"empty", "", SignInTokenCheck::Malformed},
      {"not a token", "not a token at all", SignInTokenCheck::Malformed},
      {"too long", token + std::string(5000, 'A'), SignInTokenCheck::Malformed},
  };
  for (const Case& c : cases) {
    const SignInTokenVerdict verdict = CheckSignInToken(c.token, checker, Expect());
    EXPECT_EQ(verdict.check, c.expected) << c.what << ": " << ToString(verdict.check);
    if (!verdict.IsValid()) {
      // A refused token yields no claims, so a caller that forgets to look at the verdict finds no
      // user id to work with.
      EXPECT_TRUE(verdict.claims.user_id.empty()) << c.what;
    }
  }
  // Evil's token is still good for evil: the check is what refuses it, not the signature.
  SignInTokenExpectation forEvil = Expect();
  forEvil.audience = "evil";
  // The time has to be moved as well: 1800 lies halfway between the token's issue at 0 and its
  // expiry at 3600.
  forEvil.now = 1800;
  EXPECT_TRUE(CheckSignInToken(make(evil), checker, forEvil).IsValid());
}

TEST(SignInToken, KeysReadBackFromPemAndOnlyAPrivateKeySigns) {
  const SignInKey& key = ProviderKey();
  ASSERT_TRUE(key.IsPrivate());
  const std::optional<SignInKey> again = SignInKey::FromPem(key.PrivatePem());
  ASSERT_TRUE(again && again->IsPrivate());
  const std::optional<SignInKey> pub = SignInKey::FromPem(key.PublicPem());
  ASSERT_TRUE(pub);
  EXPECT_FALSE(pub->IsPrivate());
  // Asking a public key for its private text gives an empty string, not an error.
  EXPECT_TRUE(pub->PrivatePem().empty());
  const SignInClaims claims{PlatformAccount::Apple, "u", kApp, std::string(kStandInTokenIssuer), kNow, kNow + 60};
  EXPECT_TRUE(IssueSignInToken(claims, *pub).empty()) << "a public key makes no token";
  // Signing with the key read from private text and checking with the one read from public text
  // shows that both halves survive the round trip.
  EXPECT_TRUE(CheckSignInToken(IssueSignInToken(claims, *again), *pub, Expect(PlatformAccount::Apple)).IsValid());
  // A user id or audience that is not UTF-8 text makes no token, and nothing is thrown.
  for (const std::string& bad : {std::string("u\xff"), std::string("\xc3")}) {
    SignInClaims user = claims;
    // The byte 0xff never occurs in UTF-8, and 0xc3 opens a two-byte sequence that is cut off
    // here. User id and audience are tried separately so that each is shown to be checked.
    user.user_id = bad;
    EXPECT_TRUE(IssueSignInToken(user, key).empty());
    SignInClaims audience = claims;
    audience.audience = bad;
    EXPECT_TRUE(IssueSignInToken(audience, key).empty());
  }

  // A key of another kind, or no key at all, is refused.
  EVP_PKEY* ec = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  ASSERT_NE(ec, nullptr);
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_PUBKEY(bio, ec);
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  // The data pointer refers to memory owned by the BIO, so the text must be copied before
  // BIO_free.
  const std::string ecPem(data, static_cast<std::size_t>(size));
  BIO_free(bio);
  EVP_PKEY_free(ec);
  // The text is a well-formed public key, so it is the kind of key that is refused here, not the
  // format.
  EXPECT_FALSE(SignInKey::FromPem(ecPem));
  EXPECT_FALSE(SignInKey::FromPem(""));
  // The frame is that of a public key, but the body holds none: the markers alone are not enough.
  EXPECT_FALSE(SignInKey::FromPem("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"));
}

}  // namespace
