#pragma once
// How the player signs in: as the guest of this install, or with a platform account. The kind of
// the last successful sign-in is kept in the stored settings ("ACC_STATE") so the next start signs
// in again without asking; the secrets (the guest's install id, the platform's id tokens) live in
// the protected store and are never written to the log. Every sign-in with a kind is followed by
// the server's authorisation, which carries the kind's id token as proof of the account.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Settings;
namespace services {
class IPlatformSignIn;
struct SignInUser;
}  // namespace services
}  // namespace engine

/// Sign-in kinds; the number is what the server and the stored setting carry.
enum class ACC_STATE : int32_t {
  Reviewer = -2,
  NONE = -1,
  Guest = 0,
  GPGS = 1,
  GameCenter = 2,
  FaceBook = 3,
  Google = 4,
  Apple = 5,
  HIVE = 6,
  END = 7,
};

/// One sign-in kind.
class IFAccount {
public:
  /// Codes a kind answers with.
  static constexpr int IDLE = 0;
  static constexpr int SUCCESS = 1;
  static constexpr int ERROR_LOGIN = 65535;
  static constexpr int ERROR_INIT = 65534;
  static constexpr int ERROR_NOT_LOAD_USER_INFO = 65533;
  static constexpr int ERROR_OS_VERSION = 65532;
  static constexpr int ERROR_CANCEL = 65531;
  static constexpr int ERROR_NOT_SUPPORT = 65530;
  static constexpr int ERROR_AUTH = 65529;

  /// Answer of a sign-in: the code and a text for the player (may be empty).
  using LoginCB = std::function<void(int code, const std::string& msg)>;
  /// Answer of a sign-out.
  using LogoutCB = std::function<void(int code)>;

  virtual ~IFAccount() = default;
  /// Interactive sign-in.
  virtual void Login(LoginCB cb) = 0;
  /// Silent sign-in with what is stored.
  virtual void AutoLogin(LoginCB cb) = 0;
  /// Sign-out.
  virtual void Logout(LogoutCB cb) = 0;
  /// Once a frame where the kind needs it.
  virtual void OnUpdate(double /*dt*/) {}
  /// The account id (empty when not known).
  virtual std::string GetID() = 0;
  /// The id token that proves the account to the server (empty when not known).
  virtual std::string GetToken() const = 0;
  /// E-mail and display name (empty when not known).
  virtual std::string GetEmail() const { return {}; }
  virtual std::string GetName() const { return {}; }
  /// Whether the account belongs to a minor.
  virtual bool IS_Underage() const { return false; }
};

/// What the account manager asks of the managers around it. Every hook may stay empty.
struct AccountMngHooks {
  /// Done callback of a server request: 0 for success, else its result code.
  using Done = std::function<void(int32_t)>;
  /// The server's authorisation of a sign-in (kind, account id, id token).
  std::function<void(ACC_STATE, const std::string& id, const std::string& token, Done)> Auth;
  /// The server's link of the account to another kind (kind, account id, id token).
  std::function<void(ACC_STATE, const std::string& id, const std::string& token, Done)> Link;
  /// The normal loading indicator on or off.
  std::function<void(bool)> Loading;
  /// A notice box with a text.
  std::function<void(const std::string&)> Notice;
  /// A message-box text by number.
  std::function<std::string(int32_t)> MsgText;
};

/// The account manager.
class AccountMng {
public:
  /// Stored-settings key of the last successful sign-in kind.
  static constexpr std::string_view LOGIN_ACCOUNT_TYPE_KEY = "ACC_STATE";
  /// Protected-store key of the guest's install id.
  static constexpr std::string_view GUEST_ID_KEY = "GuestId";
  /// Log title.
  static constexpr std::string_view DebugTitle = "ACC LOG!!!";

  /// A manager on the stored settings and the protected store (both must outlive it); `google`
  /// is the platform's Google sign-in service (may be null: no Google accounts then) and
  /// `clientId` the web client identifier its tokens are issued for.
  AccountMng(engine::Settings& settings, engine::Settings& secure,
             std::shared_ptr<engine::services::IPlatformSignIn> google, std::string clientId,
             AccountMngHooks hooks = {});
  ~AccountMng();
  AccountMng(const AccountMng&) = delete;
  AccountMng& operator=(const AccountMng&) = delete;

  /// Replaces the hooks.
  void SetHooks(AccountMngHooks hooks) { m_hooks = std::move(hooks); }

  /// The kind of a slot, made on first use (guest, Google and the store reviewer); null for
  /// other kinds.
  IFAccount* GetAcc(ACC_STATE state);
  /// The last successful sign-in kind (NONE when none).
  ACC_STATE GetLoginType() const { return _LoginType; }
  /// Sets and stores it.
  void SetLoginType(ACC_STATE t);
  /// Writes `t` under "ACC_STATE" and flushes at once.
  void SaveLoginType(ACC_STATE t);
  /// "Facebook", "Google", "Apple", else "Guest".
  static std::string_view GetAccName(int32_t eAcc);
  /// Only the guest and Google accounts are offered.
  static bool IsSupport(ACC_STATE eAcc) { return eAcc == ACC_STATE::Guest || eAcc == ACC_STATE::Google; }

  /// Interactive sign-in with a kind, then the server's authorisation. The reviewer kind signs
  /// in only through LoginReviewer.
  void Login(ACC_STATE eState, IFAccount::LoginCB cb);
  /// The store reviewer's sign-in: `identity` (the build's reviewer identity) names the account
  /// and `code` goes to the server as its proof, which the server checks against its own. The
  /// kind is never offered, never stored and never signed in automatically; both texts are kept
  /// in memory only.
  void LoginReviewer(std::string identity, std::string code, IFAccount::LoginCB cb);
  /// Silent sign-in with the stored kind, then the server's authorisation.
  void AutoLogin(IFAccount::LoginCB cb);
  /// Links the current account to another kind; `EndCB` after the answer.
  void LinkLogin(ACC_STATE eState, std::function<void()> EndCB);
  /// Signs out of the current kind (-1) or of the kind in slot `eAcc`.
  void Logout(IFAccount::LogoutCB cb, int32_t eAcc = -1);
  /// Forgets the sign-in kind (no kind is signed out).
  void InitLoginType();
  /// Forgets this install's guest id (after its account was deleted): the next guest sign-in
  /// starts a new account. False when the protected store could not be written.
  bool ForgetGuest();

  /// Id, token, e-mail and name of the current kind (-1) or a slot; empty without a kind.
  std::string GetID(int32_t eAcc = -1);
  std::string GetToken(int32_t eAcc = -1);
  std::string GetEmail(int32_t eAcc = -1);
  std::string GetName(int32_t eAcc = -1);
  /// The current kind, or nothing.
  IFAccount* Current() const { return m_pLogin; }

  /// Once a frame: pumps the sign-in services.
  void OnUpdate(double dt);

private:
  IFAccount* Slot(int32_t eAcc);
  void SignIn(ACC_STATE eState, IFAccount* kind, IFAccount::LoginCB cb);
  std::string Text(int32_t id) const { return m_hooks.MsgText ? m_hooks.MsgText(id) : std::string(); }
  void SetLoading(bool on) const {
    if (m_hooks.Loading) m_hooks.Loading(on);
  }

  engine::Settings& m_Settings;
  engine::Settings& m_Secure;
  std::shared_ptr<engine::services::IPlatformSignIn> m_Google;
  std::string m_ClientId;
  AccountMngHooks m_hooks;
  ACC_STATE _LoginType = ACC_STATE::NONE;
  std::array<std::unique_ptr<IFAccount>, 7> m_pAccs;
  std::unique_ptr<IFAccount> m_pReviewer;
  IFAccount* m_pLogin = nullptr;
  // Answers of a kind may come after the manager is gone; they check this first.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
