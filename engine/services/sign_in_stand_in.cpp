/*
 * Plays a platform sign-in service from a script. Both kinds of sign-in go through Answer, which
 * picks the outcome and queues it; once the delay has passed in Step, a successful one that wants
 * an identity token asks the token source, and Finish builds the user and runs the callback.
 * Without regular Step calls no answer arrives. The signed-in flag changes only in Finish,
 * SignOut, Disconnect and Revoke.
 */
#include "engine/services/sign_in_stand_in.h"

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine::services {

SignInStandIn::SignInStandIn(PlatformAccount account, std::shared_ptr<ISignInTokenSource> tokens)
    : account_(account), tokens_(std::move(tokens)) {}

// Due sign-ins run first, so a token request they make is already with the source when the source
// is stepped.
void SignInStandIn::Step(double dt) {
  pending_.Step(dt);
  if (tokens_) tokens_->Step();
}

std::string SignInStandIn::UserId() const {
  if (!script.user_id.empty()) return script.user_id;
  return fmt::format("{}-user-0001", ToString(account_));
}

void SignInStandIn::SignIn(const SignInRequest& request, SignInCallback done) {
  calls_.Record(fmt::format("SignIn({})", request.client_id));
  Answer(request, std::move(done));
}

void SignInStandIn::QuickSignIn(const SignInRequest& request, SignInCallback done) {
  calls_.Record(fmt::format("QuickSignIn({})", request.client_id));
  Answer(request, std::move(done));
}

// The outcome is chosen at the call, not at delivery, so sign-ins consume the scripted outcomes in
// call order. One is consumed even when the service is unavailable or never answers: with
// {Cancelled, Success} queued, an unanswered first call leaves Success for the second.
void SignInStandIn::Answer(const SignInRequest& request, SignInCallback done) {
  SignInStatus status = script.default_outcome;
  if (!script.outcomes.empty()) {
    status = script.outcomes.front();
    script.outcomes.pop_front();
  }
  if (!script.available) status = SignInStatus::Failed;
  if (!script.answers) return;
  pending_.After(script.delay, [this, status, request, done = std::move(done)]() mutable {
    // A success that did not ask for an identity token ends here too, still as Success but with an
    // empty id_token.
    if (status != SignInStatus::Success || !request.request_id_token) {
      Finish(status, request, {}, std::move(done));
      return;
    }
    if (!tokens_) {
      Log::Warn("[SignIn] no token issuer: the {} sign-in fails", ToString(account_));
      Finish(SignInStatus::Failed, request, {}, std::move(done));
      return;
    }
    // The provider vouches for the user with a token of its own signing.
    // The source may outlive this stand-in: a late answer finds it gone and is dropped.
    tokens_->Ask({account_, UserId(), request.client_id},
                 [this, life = std::weak_ptr<int>(life_), request, done = std::move(done)](const std::string& token) mutable {
                   if (life.expired()) return;
                   // An empty token is how the source's failure shows, and it turns the scripted
                   // success into Failed.
                   Finish(token.empty() ? SignInStatus::Failed : SignInStatus::Success, request, token,
                          std::move(done));
                 });
  });
}

void SignInStandIn::Finish(SignInStatus status, const SignInRequest& request, std::string token, SignInCallback done) {
  SignInUser user;
  if (status == SignInStatus::Success) {
    user.user_id = UserId();
    user.id_token = std::move(token);
    user.auth_code = fmt::format("stand-in-code-{}", ++issued_);
    // A Google account carries email and name regardless of the request; an Apple account carries
    // each only when asked for.
    if (request.request_email || account_ == PlatformAccount::Google) user.email = script.email;
    if (request.request_name || account_ == PlatformAccount::Google) user.display_name = script.display_name;
    // Set before the callback runs, so the callback already sees the user as signed in. A failed
    // or cancelled attempt leaves an earlier sign-in standing.
    signed_in_ = true;
  }
  if (done) done(status, user);
}

void SignInStandIn::GetCredentialState(const std::string& user_id, std::function<void(CredentialState)> done) {
  calls_.Record(fmt::format("GetCredentialState({})", user_id));
  if (!script.answers) return;
  // Fixed at the call: a Revoke during the delay does not change this answer. The user id is only
  // logged and does not affect the state.
  const CredentialState state = script.available ? script.credential_state : CredentialState::Error;
  pending_.After(script.delay, [state, done = std::move(done)] {
    if (done) done(state);
  });
}

void SignInStandIn::SignOut() {
  calls_.Record("SignOut()");
  signed_in_ = false;
}

void SignInStandIn::Disconnect() {
  calls_.Record("Disconnect()");
  signed_in_ = false;
}

void SignInStandIn::SetRevokedHandler(std::function<void()> handler) {
  calls_.Record("SetRevokedHandler()");
  revoked_handler_ = std::move(handler);
}

void SignInStandIn::Revoke() {
  signed_in_ = false;
  script.credential_state = CredentialState::Revoked;
  // The flag and the scripted state change at once; only the notice waits. The handler is read at
  // delivery, so one set before then still gets it.
  pending_.After(0.0, [this] {
    if (revoked_handler_) revoked_handler_();
  });
}

}  // namespace engine::services
