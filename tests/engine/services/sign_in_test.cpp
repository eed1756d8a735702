// Sign-in stand-ins and the identity tokens they issue for the stand-in game server.
#include <gtest/gtest.h>

#include "engine/services/sign_in_stand_in.h"
#include "engine/services/sign_in_token.h"

namespace {

using namespace engine::services;

constexpr const char* kSecret = "test-shared-secret";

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
  request.client_id = "client-id.apps.example";
  return request;
}

// Hello world: a Google sign-in answers later with a user whose token the server can verify.
TEST(SignInStandIn, SignInIssuesTokenTheServerCanVerify) {
  SignInStandIn google(PlatformAccount::Google, kSecret);
  Answer answer;
  google.SignIn(GoogleRequest(), answer.Callback());
  EXPECT_FALSE(answer.status);  // answered from Step, never inside the call
  google.Step(google.script.delay);
  ASSERT_EQ(answer.status, SignInStatus::Success);
  EXPECT_EQ(answer.user.user_id, "Google-user-0001");
  EXPECT_FALSE(answer.user.email.empty());
  EXPECT_TRUE(google.IsSignedIn());

  const auto claims = VerifySignInToken(answer.user.id_token, kSecret);
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->account, PlatformAccount::Google);
  EXPECT_EQ(claims->user_id, answer.user.user_id);
  EXPECT_EQ(claims->audience, "client-id.apps.example");
  EXPECT_EQ(claims->issued_at, google.script.unix_time);
  google.SignOut();
  EXPECT_FALSE(google.IsSignedIn());
}

TEST(SignInStandIn, ScriptedFailuresAnswerWithoutUser) {
  struct Case {
    const char* what;
    SignInStatus scripted;
    bool available;
    const char* secret;
    SignInStatus expected;
  };
  const Case cases[] = {
      {"failed", SignInStatus::Failed, true, kSecret, SignInStatus::Failed},
      {"cancelled", SignInStatus::Cancelled, true, kSecret, SignInStatus::Cancelled},
      {"service missing", SignInStatus::Success, false, kSecret, SignInStatus::Failed},
      {"no token secret", SignInStatus::Success, true, "", SignInStatus::Failed},
  };
  for (const Case& c : cases) {
    SignInStandIn apple(PlatformAccount::Apple, c.secret);
    apple.script.outcomes.push_back(c.scripted);
    apple.script.available = c.available;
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
  SignInStandIn google(PlatformAccount::Google, kSecret);
  google.script.delay = 3.0;
  Answer late;
  google.SignIn(GoogleRequest(), late.Callback());
  google.Step(2.9);
  EXPECT_FALSE(late.status);
  google.Step(0.2);
  EXPECT_EQ(late.status, SignInStatus::Success);

  google.script.answers = false;
  Answer never;
  google.SignIn(GoogleRequest(), never.Callback());
  google.Step(100.0);
  EXPECT_FALSE(never.status);
  EXPECT_EQ(google.Calls().Count("SignIn("), 2U);
}

TEST(SignInStandIn, CredentialStatesAndRevocation) {
  SignInStandIn apple(PlatformAccount::Apple, kSecret);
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
  EXPECT_EQ(revoked, 0);
  apple.Step(0.0);
  EXPECT_EQ(revoked, 1);
  apple.GetCredentialState("Apple-user-0001", [&](CredentialState s) { state = s; });
  apple.Step(apple.script.delay);
  EXPECT_EQ(state, CredentialState::Revoked);

  apple.script.available = false;
  apple.GetCredentialState("Apple-user-0001", [&](CredentialState s) { state = s; });
  apple.Step(apple.script.delay);
  EXPECT_EQ(state, CredentialState::Error);
}

TEST(SignInToken, RefusesForgedAlteredAndMalformedTokens) {
  const std::string token = IssueSignInToken({PlatformAccount::Apple, "user.with.dots", "aud", 1700000000}, kSecret);
  ASSERT_TRUE(VerifySignInToken(token, kSecret));
  EXPECT_EQ(VerifySignInToken(token, kSecret)->user_id, "user.with.dots");

  std::string altered = token;
  altered[token.find('.') + 1] = altered[token.find('.') + 1] == 'A' ? 'G' : 'A';  // account changed
  const std::string other_secret = IssueSignInToken({PlatformAccount::Apple, "user.with.dots", "aud", 1}, "other");
  const std::string cases[] = {
      altered,
      other_secret,
      token.substr(0, token.size() - 1),
      token + "0",
      "",
      "v1",
      "not a token at all",
      "v1.Google.zz.00.1.deadbeef",
  };
  for (const std::string& bad : cases) EXPECT_FALSE(VerifySignInToken(bad, kSecret)) << bad;
  EXPECT_FALSE(VerifySignInToken(token, ""));
  EXPECT_TRUE(IssueSignInToken({PlatformAccount::Google, "u", "a", 1}, "").empty());
}

}  // namespace
