#include "core/net/account_mng.h"

#include "engine/core/log.h"
#include "engine/data/settings.h"
#include "engine/services/sign_in.h"
#include "user/util/utile_class_device.h"

namespace {

// Message-box texts of the sign-in outcomes.
constexpr int32_t kMsgLoginFailed = 90;
constexpr int32_t kMsgAuthRefused = 81;
constexpr int32_t kMsgLinkRefused = 82;
constexpr int32_t kMsgGuestIdUnreadable = 97;
constexpr int32_t kMsgSignInNotSaved = 98;

// The guest of this install. Its id is a random secret made once per install and kept in the
// protected store: whoever knows it signs in as this guest, so it is never in plain settings.
//
// A protected store that was there but cannot be read (nor its second copy) has lost the id:
// an automatic sign-in then fails with a word to the player instead of making a new id, which
// would sign in as somebody else for good. Only a tap on "guest" makes a new one then.
class GuestLogin final : public IFAccount {
public:
  GuestLogin(engine::Settings& settings, engine::Settings& secure, std::function<std::string(int32_t)> text,
             std::function<void(const std::string&)> notice)
      : m_Settings(settings), m_Secure(secure), m_Text(std::move(text)), m_Notice(std::move(notice)) {}

  void Login(LoginCB cb) override {
    if (cb) cb(SUCCESS, {});
  }
  void AutoLogin(LoginCB cb) override {
    if (m_Secure.GetString(AccountMng::GUEST_ID_KEY).empty() && m_Secure.LoadedDefaultsAfterDamage()) {
      engine::Log::Error(
          "[{}] the guest id of this install was lost with the unreadable protected store {} ({}): its account "
          "stays on the server but cannot be reached from here; no new id is made without the player",
          AccountMng::DebugTitle, m_Secure.File().string(), m_Secure.DamageNote());
      if (cb) cb(ERROR_NOT_LOAD_USER_INFO, Msg(kMsgGuestIdUnreadable));
      return;
    }
    Login(std::move(cb));
  }
  void Logout(LogoutCB cb) override {
    if (cb) cb(SUCCESS);
  }
  std::string GetID() override {
    std::string id = m_Secure.GetString(AccountMng::GUEST_ID_KEY);
    if (!id.empty()) return id;
    // An install from before the protected store kept its guest id as the plain device id:
    // that id moves over (the account stays the player's) and the plain one is made afresh.
    id = m_Settings.GetString(Utile_Class_Device::UUID_KEY);
    if (id.size() < 16) id = Utile_Class_Device::NewGuid();
    m_Secure.SetString(AccountMng::GUEST_ID_KEY, id);
    if (!m_Secure.Flush()) {
      // Play goes on with the id in memory; the player is told, since the next start needs it.
      engine::Log::Error("[{}] the guest id could not be stored", AccountMng::DebugTitle);
      if (m_Notice) m_Notice(Msg(kMsgSignInNotSaved));
    }
    if (m_Settings.HasKey(Utile_Class_Device::UUID_KEY)) {
      m_Settings.SetString(Utile_Class_Device::UUID_KEY, Utile_Class_Device::NewGuid());
      m_Settings.Flush();
    }
    return id;
  }
  std::string GetToken() const override { return {}; }

private:
  std::string Msg(int32_t id) const { return m_Text ? m_Text(id) : std::string(); }

  engine::Settings& m_Settings;
  engine::Settings& m_Secure;
  std::function<std::string(int32_t)> m_Text;
  std::function<void(const std::string&)> m_Notice;
};

// A Google account through the platform's sign-in service. The user id sits in the stored
// settings, the id token in the protected store; automatic sign-in asks the service for a fresh
// token instead of trusting what is stored.
class GoogleLogin final : public IFAccount {
public:
  static constexpr std::string_view GOOGLE_UserID_KEY = "GoogleUserId";
  static constexpr std::string_view GOOGLE_UserToken_KEY = "GoogleUserToken";

  GoogleLogin(engine::Settings& settings, engine::Settings& secure,
              std::shared_ptr<engine::services::IPlatformSignIn> service, std::string clientId,
              std::function<std::string(int32_t)> text)
      : m_Settings(settings), m_Secure(secure), m_Service(std::move(service)), m_Text(std::move(text)) {
    googleUserID = m_Settings.GetString(GOOGLE_UserID_KEY);
    userToken = m_Secure.GetString(GOOGLE_UserToken_KEY);
    configuration.client_id = std::move(clientId);
    configuration.request_id_token = true;
    configuration.games_sign_in = false;
  }

  void Login(LoginCB cb) override {
    if (!m_Service || !m_Service->IsAvailable()) {
      if (cb) cb(ERROR_LOGIN, Msg(kMsgLoginFailed));
      return;
    }
    std::weak_ptr<bool> alive = m_alive;
    m_Service->SignIn(configuration, [this, alive, cb = std::move(cb)](engine::services::SignInStatus status,
                                                                       const engine::services::SignInUser& user) {
      if (alive.expired()) return;
      OnAuthenticationFinished(status, user, cb);
    });
  }

  void AutoLogin(LoginCB cb) override {
    if (googleUserID.empty() || !m_Service || !m_Service->IsAvailable()) {
      if (cb) cb(ERROR_LOGIN, {});
      return;
    }
    // The stored id proves nothing by itself: the service hands out a fresh token for it.
    std::weak_ptr<bool> alive = m_alive;
    m_Service->QuickSignIn(configuration, [this, alive, cb = std::move(cb)](engine::services::SignInStatus status,
                                                                            const engine::services::SignInUser& user) {
      if (alive.expired()) return;
      if (status != engine::services::SignInStatus::Success || user.id_token.empty() || user.user_id != googleUserID) {
        if (cb) cb(ERROR_LOGIN, {});
        return;
      }
      Keep(user);
      if (cb) cb(SUCCESS, {});
    });
  }

  void Logout(LogoutCB cb) override {
    if (m_Service) m_Service->SignOut();
    DeleteUser();
    if (cb) cb(SUCCESS);
  }

  std::string GetID() override { return googleUserID; }
  std::string GetToken() const override { return userToken; }
  std::string GetEmail() const override { return email; }
  std::string GetName() const override { return name; }

private:
  std::string Msg(int32_t id) const { return m_Text ? m_Text(id) : std::string(); }

  void OnAuthenticationFinished(engine::services::SignInStatus status, const engine::services::SignInUser& user,
                                const LoginCB& cb) {
    using engine::services::SignInStatus;
    if (status == SignInStatus::Cancelled) {
      if (cb) cb(ERROR_CANCEL, Msg(kMsgLoginFailed));
      return;
    }
    if (status != SignInStatus::Success || user.user_id.empty() || user.id_token.empty()) {
      if (cb) cb(ERROR_LOGIN, Msg(kMsgLoginFailed));
      return;
    }
    Keep(user);
    if (cb) cb(SUCCESS, {});
  }

  void Keep(const engine::services::SignInUser& user) {
    googleUserID = user.user_id;
    userToken = user.id_token;
    email = user.email;
    name = user.display_name;
    m_Settings.SetString(GOOGLE_UserID_KEY, googleUserID);
    m_Secure.SetString(GOOGLE_UserToken_KEY, userToken);
    m_Settings.Flush();
    if (!m_Secure.Flush()) engine::Log::Error("[{}] the Google token could not be stored", AccountMng::DebugTitle);
  }

  void DeleteUser() {
    m_Settings.DeleteKey(GOOGLE_UserID_KEY);
    m_Secure.DeleteKey(GOOGLE_UserToken_KEY);
    m_Settings.Flush();
    m_Secure.Flush();
    googleUserID.clear();
    userToken.clear();
    email.clear();
    name.clear();
  }

  engine::Settings& m_Settings;
  engine::Settings& m_Secure;
  std::shared_ptr<engine::services::IPlatformSignIn> m_Service;
  std::function<std::string(int32_t)> m_Text;
  engine::services::SignInRequest configuration;
  std::string googleUserID, userToken, email, name;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The store reviewer's account. The build's reviewer identity names it and the code the reviewer
// typed is its proof: the code goes to the server, which signs in its reviewer account only for
// its own code. Both stay in memory for this sign-in alone; nothing of them is stored or logged,
// and this device's own identifier is left as it is.
class ReviewerLogin final : public IFAccount {
public:
  explicit ReviewerLogin(std::function<std::string(int32_t)> text) : m_Text(std::move(text)) {}

  void Set(std::string identity, std::string code) {
    m_Identity = std::move(identity);
    m_Code = std::move(code);
  }

  void Login(LoginCB cb) override {
    if (m_Code.empty() || GetID().empty()) {
      if (cb) cb(ERROR_LOGIN, m_Text ? m_Text(kMsgLoginFailed) : std::string());
      return;
    }
    if (cb) cb(SUCCESS, {});
  }
  void AutoLogin(LoginCB cb) override {
    // The reviewer types the code at every sign-in.
    if (cb) cb(ERROR_NOT_SUPPORT, {});
  }
  void Logout(LogoutCB cb) override {
    Set({}, {});
    if (cb) cb(SUCCESS);
  }
  std::string GetID() override { return m_Identity; }
  std::string GetToken() const override { return m_Code; }

private:
  std::function<std::string(int32_t)> m_Text;
  std::string m_Identity;
  std::string m_Code;
};

bool IsSlot(int32_t eAcc) { return eAcc >= 0 && eAcc < 7; }

}  // namespace

AccountMng::AccountMng(engine::Settings& settings, engine::Settings& secure,
                       std::shared_ptr<engine::services::IPlatformSignIn> google, std::string clientId,
                       AccountMngHooks hooks)
    : m_Settings(settings), m_Secure(secure), m_Google(std::move(google)), m_ClientId(std::move(clientId)),
      m_hooks(std::move(hooks)) {
  const int32_t stored = m_Settings.GetInt(LOGIN_ACCOUNT_TYPE_KEY, -1);
  _LoginType = stored >= -2 && stored < 7 ? static_cast<ACC_STATE>(stored) : ACC_STATE::NONE;
}

AccountMng::~AccountMng() { *m_alive = false; }

IFAccount* AccountMng::GetAcc(ACC_STATE state) {
  if (state == ACC_STATE::Reviewer) {
    if (!m_pReviewer) m_pReviewer = std::make_unique<ReviewerLogin>([this](int32_t id) { return Text(id); });
    return m_pReviewer.get();
  }
  const auto i = static_cast<int32_t>(state);
  if (!IsSlot(i)) return nullptr;
  auto& slot = m_pAccs[static_cast<std::size_t>(i)];
  if (!slot) {
    switch (state) {
      case ACC_STATE::Guest:
        slot = std::make_unique<GuestLogin>(
            m_Settings, m_Secure, [this](int32_t id) { return Text(id); },
            [this](const std::string& text) {
              if (m_hooks.Notice) m_hooks.Notice(text);
            });
        break;
      case ACC_STATE::Google:
        slot = std::make_unique<GoogleLogin>(m_Settings, m_Secure, m_Google, m_ClientId,
                                             [this](int32_t id) { return Text(id); });
        break;
      default: break;  // Apple and the rest are not offered on this platform
    }
  }
  return slot.get();
}

IFAccount* AccountMng::Slot(int32_t eAcc) {
  if (eAcc == -1) return m_pLogin;
  if (eAcc == static_cast<int32_t>(ACC_STATE::Reviewer)) return m_pReviewer.get();
  return IsSlot(eAcc) ? m_pAccs[static_cast<std::size_t>(eAcc)].get() : nullptr;
}

void AccountMng::SetLoginType(ACC_STATE t) {
  _LoginType = t;
  SaveLoginType(t);
}

void AccountMng::SaveLoginType(ACC_STATE t) {
  m_Settings.SetInt(LOGIN_ACCOUNT_TYPE_KEY, static_cast<int32_t>(t));
  m_Settings.Flush();
}

std::string_view AccountMng::GetAccName(int32_t eAcc) {
  switch (eAcc) {
    case 3: return "Facebook";
    case 4: return "Google";
    case 5: return "Apple";
    default: return "Guest";
  }
}

void AccountMng::Login(ACC_STATE eState, IFAccount::LoginCB cb) {
  if (!IsSupport(eState) || GetAcc(eState) == nullptr) {
    if (cb) cb(IFAccount::ERROR_NOT_SUPPORT, Text(kMsgLoginFailed));
    return;
  }
  SignIn(eState, GetAcc(eState), std::move(cb));
}

void AccountMng::LoginReviewer(std::string identity, std::string code, IFAccount::LoginCB cb) {
  auto* reviewer = static_cast<ReviewerLogin*>(GetAcc(ACC_STATE::Reviewer));
  reviewer->Set(std::move(identity), std::move(code));
  SignIn(ACC_STATE::Reviewer, reviewer, [reviewer, cb](int result, const std::string& msg) {
    // A refused code is not kept for a later try.
    if (result != IFAccount::SUCCESS) reviewer->Set({}, {});
    if (cb) cb(result, msg);
  });
}

void AccountMng::SignIn(ACC_STATE eState, IFAccount* kind, IFAccount::LoginCB cb) {
  m_pLogin = kind;
  SetLoading(true);
  std::weak_ptr<bool> alive = m_alive;
  kind->Login([this, alive, kind, eState, cb](int code, const std::string& msg) {
    if (alive.expired()) return;
    if (code != IFAccount::SUCCESS) {
      SetLoading(false);
      m_pLogin = nullptr;
      if (cb) cb(code, msg);
      return;
    }
    // The kind is remembered before the server answers, as the login screen expects; the
    // reviewer's only for this run, so the next start asks again.
    if (eState == ACC_STATE::Reviewer)
      _LoginType = eState;
    else
      SetLoginType(eState);
    auto answer = [this, alive, cb, code, msg](int32_t result) {
      if (alive.expired()) return;
      SetLoading(false);
      if (result == 0) {
        if (cb) cb(code, msg);
        return;
      }
      m_pLogin = nullptr;
      if (cb) cb(IFAccount::ERROR_AUTH, Text(kMsgAuthRefused));
    };
    if (m_hooks.Auth)
      m_hooks.Auth(eState, kind->GetID(), kind->GetToken(), answer);
    else
      answer(0);
  });
}

void AccountMng::AutoLogin(IFAccount::LoginCB cb) {
  const ACC_STATE stored = _LoginType;
  if (!IsSupport(stored) || GetAcc(stored) == nullptr) {
    if (cb) cb(IFAccount::ERROR_NOT_SUPPORT, Text(kMsgLoginFailed));
    return;
  }
  IFAccount* kind = GetAcc(stored);
  m_pLogin = kind;
  SetLoading(true);
  std::weak_ptr<bool> alive = m_alive;
  kind->AutoLogin([this, alive, kind, stored, cb](int code, const std::string& msg) {
    if (alive.expired()) return;
    if (code != IFAccount::SUCCESS) {
      SetLoading(false);
      Logout({}, -1);
      // A kind that has something to tell the player (a lost sign-in) says it over the login.
      if (!msg.empty() && m_hooks.Notice) m_hooks.Notice(msg);
      if (cb) cb(code, msg);
      return;
    }
    auto answer = [this, alive, cb, code, msg](int32_t result) {
      if (alive.expired()) return;
      if (result == 0) {
        SetLoading(false);
        if (cb) cb(code, msg);
        return;
      }
      Logout({}, -1);
      m_pLogin = nullptr;
      if (cb) cb(IFAccount::ERROR_AUTH, Text(kMsgLoginFailed));
      SetLoading(false);
    };
    if (m_hooks.Auth)
      m_hooks.Auth(stored, kind->GetID(), kind->GetToken(), answer);
    else
      answer(0);
  });
}

void AccountMng::LinkLogin(ACC_STATE eState, std::function<void()> EndCB) {
  if (_LoginType == eState) return;
  if (!IsSupport(eState) || GetAcc(eState) == nullptr) {
    if (m_hooks.Notice) m_hooks.Notice(Text(kMsgLoginFailed));
    return;
  }
  IFAccount* kind = GetAcc(eState);
  SetLoading(true);
  std::weak_ptr<bool> alive = m_alive;
  kind->Login([this, alive, kind, eState, EndCB](int code, const std::string& msg) {
    if (alive.expired()) return;
    SetLoading(false);
    if (code != IFAccount::SUCCESS) {
      if (m_hooks.Notice) m_hooks.Notice(msg);
      if (EndCB) EndCB();
      return;
    }
    auto answer = [this, alive, kind, eState, EndCB](int32_t result) {
      if (alive.expired()) return;
      if (result == 0) {
        m_pLogin = kind;
        SetLoginType(eState);
      } else {
        if (m_hooks.Notice) m_hooks.Notice(Text(kMsgLinkRefused));
        kind->Logout({});
      }
      if (EndCB) EndCB();
    };
    if (m_hooks.Link)
      m_hooks.Link(eState, kind->GetID(), kind->GetToken(), answer);
    else
      answer(0);
  });
}

void AccountMng::Logout(IFAccount::LogoutCB cb, int32_t eAcc) {
  IFAccount* kind = Slot(eAcc);
  if (kind == nullptr || (eAcc == -1 && _LoginType == ACC_STATE::NONE)) return;
  const bool current = eAcc == -1 || eAcc == static_cast<int32_t>(_LoginType);
  std::weak_ptr<bool> alive = m_alive;
  kind->Logout([this, alive, current, cb](int code) {
    if (alive.expired()) return;
    if (code == IFAccount::SUCCESS && current) {
      SetLoginType(ACC_STATE::NONE);
      m_pLogin = nullptr;
    }
    if (cb) cb(code);
  });
}

void AccountMng::InitLoginType() {
  SetLoginType(ACC_STATE::NONE);
  m_pLogin = nullptr;
}

bool AccountMng::ForgetGuest() {
  m_Secure.DeleteKey(GUEST_ID_KEY);
  if (m_Secure.Flush()) return true;
  engine::Log::Error("[{}] the deleted account's guest id could not be removed", DebugTitle);
  return false;
}

std::string AccountMng::GetID(int32_t eAcc) {
  IFAccount* kind = Slot(eAcc);
  return kind != nullptr ? kind->GetID() : std::string();
}

std::string AccountMng::GetToken(int32_t eAcc) {
  IFAccount* kind = Slot(eAcc);
  return kind != nullptr ? kind->GetToken() : std::string();
}

std::string AccountMng::GetEmail(int32_t eAcc) {
  IFAccount* kind = Slot(eAcc);
  return kind != nullptr ? kind->GetEmail() : std::string();
}

std::string AccountMng::GetName(int32_t eAcc) {
  IFAccount* kind = Slot(eAcc);
  return kind != nullptr ? kind->GetName() : std::string();
}

void AccountMng::OnUpdate(double dt) {
  if (m_Google) m_Google->Step(dt);
  for (auto& slot : m_pAccs)
    if (slot) slot->OnUpdate(dt);
}
