#pragma once
// Sign-in stand-in for either account kind: answers after a delay with an identity token from
// the stand-in provider (see sign_in_token_source.h), which the game server checks with the
// provider's public key, and is scriptable to fail or cancel.
#include <cstdint>
#include <deque>
#include <memory>

#include "engine/services/call_log.h"
#include "engine/services/delayed_calls.h"
#include "engine/services/sign_in.h"
#include "engine/services/sign_in_token_source.h"

namespace engine::services {

/// Platform sign-in stand-in.
class SignInStandIn final : public IPlatformSignIn {
public:
  /// Scripting knobs.
  struct Script {
    bool available = true;                    ///< false: the platform lacks the service
    double delay = 0.2;                       ///< seconds until an answer
    bool answers = true;                      ///< false: answers never come
    std::deque<SignInStatus> outcomes;        ///< outcomes of the next sign-ins, oldest first
    SignInStatus default_outcome = SignInStatus::Success;
    CredentialState credential_state = CredentialState::Authorized;  ///< for GetCredentialState
    std::string user_id;                      ///< default: "<account>-user-0001"
    std::string email = "player@example.invalid";
    std::string display_name = "Player";
  };

  /// A stand-in for `account` whose tokens come from `tokens`. Without a source every sign-in
  /// fails: there is no token to prove it.
  SignInStandIn(PlatformAccount account, std::shared_ptr<ISignInTokenSource> tokens);

  Script script;

  PlatformAccount Account() const override { return account_; }
  bool IsAvailable() const override { return script.available; }
  void SignIn(const SignInRequest& request, SignInCallback done) override;
  void QuickSignIn(const SignInRequest& request, SignInCallback done) override;
  void GetCredentialState(const std::string& user_id, std::function<void(CredentialState)> done) override;
  void SignOut() override;
  void Disconnect() override;
  void SetRevokedHandler(std::function<void()> handler) override;
  void Step(double dt) override;

  /// The service revokes the credentials: the revoked handler runs at the next step.
  void Revoke();
  /// True while a user is signed in with the service.
  bool IsSignedIn() const { return signed_in_; }
  const CallLog& Calls() const { return calls_; }

private:
  void Answer(const SignInRequest& request, SignInCallback done);
  void Finish(SignInStatus status, const SignInRequest& request, std::string token, SignInCallback done);
  std::string UserId() const;

  PlatformAccount account_;
  std::shared_ptr<ISignInTokenSource> tokens_;
  CallLog calls_;
  DelayedCalls pending_;
  std::function<void()> revoked_handler_;
  bool signed_in_ = false;
  int issued_ = 0;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);  ///< watched by answers of the token source
};

}  // namespace engine::services
