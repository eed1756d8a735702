#pragma once
// The platform's sign-in services for the two account kinds (Google, Apple), as the game's
// account wrappers call them. Answers arrive later, from Step, on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::services {

/// Platform account kinds with a sign-in service.
enum class PlatformAccount { Google = 0, Apple = 1 };
/// Printed name ("Google"); "" outside the table.
std::string_view ToString(PlatformAccount value);
/// Kind named `name`, ASCII case ignored.
std::optional<PlatformAccount> ParsePlatformAccount(std::string_view name);

/// How an interactive or quick sign-in ended.
enum class SignInStatus { Success = 0, Failed = 1, Cancelled = 2 };
/// Printed name; "" outside the table.
std::string_view ToString(SignInStatus value);

/// State of a stored user's credential as the service reports it.
enum class CredentialState { Revoked = 0, Authorized = 1, NotFound = 2, Error = 3 };
/// Printed name; "" outside the table.
std::string_view ToString(CredentialState value);

/// The signed-in user as the service reports it. Empty texts when unknown.
struct SignInUser {
  std::string user_id;
  std::string id_token;   ///< the identity token the game server checks
  std::string auth_code;  ///< authorisation code (Apple)
  std::string email;
  std::string display_name;
};

/// What an interactive sign-in asks for.
struct SignInRequest {
  std::string client_id;        ///< web client identifier (Google); the token's audience
  bool request_id_token = true;
  bool request_email = false;
  bool request_name = false;
  bool games_sign_in = false;   ///< the games-service sign-in (off in this game)
};

/// Callback of a sign-in: the status and, on success, the user.
using SignInCallback = std::function<void(SignInStatus, const SignInUser&)>;

/// One platform's sign-in service.
class IPlatformSignIn {
public:
  virtual ~IPlatformSignIn() = default;
  /// The account kind served.
  virtual PlatformAccount Account() const = 0;
  /// False where the platform lacks the service.
  virtual bool IsAvailable() const = 0;
  /// Interactive sign-in.
  virtual void SignIn(const SignInRequest& request, SignInCallback done) = 0;
  /// Sign-in without asking the player, with what the service remembers (Apple quick login).
  virtual void QuickSignIn(const SignInRequest& request, SignInCallback done) = 0;
  /// Asks for the credential state of a stored user id.
  virtual void GetCredentialState(const std::string& user_id, std::function<void(CredentialState)> done) = 0;
  /// Signs the current user out of the service.
  virtual void SignOut() = 0;
  /// Disconnects the account from the app.
  virtual void Disconnect() = 0;
  /// Handler run when the service revokes the credentials.
  virtual void SetRevokedHandler(std::function<void()> handler) = 0;
  /// Delivers due answers (pumps the service's callbacks). Call once per frame.
  virtual void Step(double dt) = 0;
};

}  // namespace engine::services
