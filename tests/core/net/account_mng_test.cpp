// The account manager on real stored settings and a protected store: which kinds are offered,
// the guest's secret install id, Google sign-in through the platform stand-in with its id token
// kept protected, automatic sign-in asking for a fresh token, and the server's refusal.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/net/account_mng.h"
#include "engine/data/settings.h"
#include "engine/services/sign_in_stand_in.h"
#include "engine/services/sign_in_token.h"
#include "engine/services/sign_in_token_source.h"

namespace {

// The provider's key: the test plays the provider, the manager only passes its tokens on.
const engine::services::SignInKey& ProviderKey() {
  static const engine::services::SignInKey key = *engine::services::SignInKey::Generate();
  return key;
}

class Accounts : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("bunker_acc_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Open();
  }
  void TearDown() override {
    acc_.reset();
    settings_.reset();
    secure_.reset();
    std::filesystem::remove_all(dir_);
  }
  // (Re)opens stores and manager on the same files, as a restart of the app would.
  void Open() {
    acc_.reset();
    settings_ = std::make_unique<engine::Settings>(dir_ / "settings.dat");
    secure_ = std::make_unique<engine::SecureStore>(dir_ / "secure.dat", nullptr);
    google_ = std::make_shared<engine::services::SignInStandIn>(
        engine::services::PlatformAccount::Google, std::make_shared<engine::services::KeySignInTokens>(ProviderKey()));
    google_->script.delay = 0.0;
    AccountMngHooks hooks;
    hooks.Auth = [this](ACC_STATE kind, const std::string& id, const std::string& token, AccountMngHooks::Done done) {
      auths.push_back({static_cast<int>(kind), id, token});
      done(authResult);
    };
    hooks.Loading = [this](bool on) { loading.push_back(on); };
    hooks.MsgText = [](int32_t id) { return "text " + std::to_string(id); };
    acc_ = std::make_unique<AccountMng>(*settings_, *secure_, google_, "client-1", hooks);
  }
  // Runs the stand-in's pending answers.
  void Pump() {
    for (int i = 0; i < 3; ++i) acc_->OnUpdate(0.1);
  }
  std::string FileText(const char* name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  struct Auth {
    int kind;
    std::string id, token;
  };
  std::filesystem::path dir_;
  std::unique_ptr<engine::Settings> settings_;
  std::unique_ptr<engine::SecureStore> secure_;
  std::shared_ptr<engine::services::SignInStandIn> google_;
  std::unique_ptr<AccountMng> acc_;
  std::vector<Auth> auths;
  std::vector<bool> loading;
  int32_t authResult = 0;
};

TEST_F(Accounts, OnlyGuestAndGoogleAreOfferedAndNothingStoredMeansNoAutomaticSignIn) {
  EXPECT_TRUE(AccountMng::IsSupport(ACC_STATE::Guest));
  EXPECT_TRUE(AccountMng::IsSupport(ACC_STATE::Google));
  EXPECT_FALSE(AccountMng::IsSupport(ACC_STATE::Apple));
  EXPECT_EQ(AccountMng::GetAccName(4), "Google");
  EXPECT_EQ(AccountMng::GetAccName(0), "Guest");
  EXPECT_EQ(acc_->GetLoginType(), ACC_STATE::NONE);
  EXPECT_EQ(acc_->GetID(), "");

  std::vector<int> codes;
  acc_->AutoLogin([&](int code, const std::string&) { codes.push_back(code); });
  acc_->Login(ACC_STATE::Apple, [&](int code, const std::string& msg) {
    codes.push_back(code);
    EXPECT_EQ(msg, "text 90");
  });
  EXPECT_EQ(codes, (std::vector<int>{IFAccount::ERROR_NOT_SUPPORT, IFAccount::ERROR_NOT_SUPPORT}));
  EXPECT_TRUE(loading.empty()) << "no loading indicator for an answer given at once";
  EXPECT_TRUE(auths.empty());

  // Nothing to sign out of, and linking to the kind in use does nothing.
  bool called = false;
  acc_->Logout([&](int) { called = true; });
  acc_->LinkLogin(ACC_STATE::NONE, [&] { called = true; });
  EXPECT_FALSE(called);
}

TEST_F(Accounts, GuestIdIsASecretOfTheInstallKeptAcrossStartsInTheProtectedStoreOnly) {
  // An install from before kept its guest id as the plain device id: it moves over.
  settings_->SetString("UUID", "old-plain-device-id-0123456789");
  settings_->Flush();
  Open();
  int code = 0;
  acc_->Login(ACC_STATE::Guest, [&](int c, const std::string&) { code = c; });
  EXPECT_EQ(code, IFAccount::SUCCESS);
  ASSERT_EQ(auths.size(), 1u);
  EXPECT_EQ(auths[0].id, "old-plain-device-id-0123456789");
  EXPECT_EQ(auths[0].token, "");
  EXPECT_EQ(settings_->GetInt(AccountMng::LOGIN_ACCOUNT_TYPE_KEY, 9), 0);
  EXPECT_NE(settings_->GetString("UUID"), "old-plain-device-id-0123456789") << "the plain id no longer names the guest";
  EXPECT_EQ(FileText("settings.dat").find("old-plain-device-id"), std::string::npos);
  EXPECT_EQ(loading, (std::vector<bool>{true, false}));

  Open();  // the next start signs in silently as the same guest
  EXPECT_EQ(acc_->GetLoginType(), ACC_STATE::Guest);
  acc_->AutoLogin([&](int c, const std::string&) { code = c; });
  EXPECT_EQ(code, IFAccount::SUCCESS);
  ASSERT_EQ(auths.size(), 2u);
  EXPECT_EQ(auths[1].id, auths[0].id);
}

TEST_F(Accounts, GoogleSignInSendsItsIdTokenAndKeepsItProtected) {
  int code = 0;
  acc_->Login(ACC_STATE::Google, [&](int c, const std::string&) { code = c; });
  Pump();
  ASSERT_EQ(code, IFAccount::SUCCESS);
  ASSERT_EQ(auths.size(), 1u);
  EXPECT_EQ(auths[0].kind, 4);
  // The token proves the account: it checks with the provider's public key and names the same user.
  const engine::services::SignInTokenVerdict verdict = engine::services::CheckSignInToken(
      auths[0].token, ProviderKey().PublicKey(),
      {std::string(engine::services::kStandInTokenIssuer), "client-1", engine::services::PlatformAccount::Google,
       std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count()});
  ASSERT_TRUE(verdict.IsValid());
  const engine::services::SignInClaims* claims = &verdict.claims;
  EXPECT_EQ(claims->user_id, auths[0].id);
  EXPECT_EQ(claims->audience, "client-1");
  EXPECT_EQ(secure_->GetString("GoogleUserToken"), auths[0].token);
  EXPECT_EQ(FileText("settings.dat").find(auths[0].token), std::string::npos) << "the token is not in plain settings";
  EXPECT_EQ(acc_->GetLoginType(), ACC_STATE::Google);

  // The next start asks the service for a fresh token rather than trusting the stored one.
  Open();
  acc_->AutoLogin([&](int c, const std::string&) { code = c; });
  Pump();
  EXPECT_EQ(code, IFAccount::SUCCESS);
  EXPECT_EQ(google_->Calls().Count("QuickSignIn(client-1)"), 1u);
  ASSERT_EQ(auths.size(), 2u);
  EXPECT_FALSE(auths[1].token.empty());

  // A service that refuses the quick sign-in ends in the sign-out: nothing stored any more.
  Open();
  google_->script.default_outcome = engine::services::SignInStatus::Failed;
  acc_->AutoLogin([&](int c, const std::string&) { code = c; });
  Pump();
  EXPECT_EQ(code, IFAccount::ERROR_LOGIN);
  EXPECT_EQ(acc_->GetLoginType(), ACC_STATE::NONE);
  EXPECT_FALSE(secure_->HasKey("GoogleUserToken"));
  EXPECT_EQ(auths.size(), 2u);
}

TEST_F(Accounts, RefusedAuthorisationKeepsTheChosenKindAfterLoginAndForgetsItAfterAutoLogin) {
  authResult = 5;
  int code = 0;
  std::string msg;
  acc_->Login(ACC_STATE::Guest, [&](int c, const std::string& m) {
    code = c;
    msg = m;
  });
  EXPECT_EQ(code, IFAccount::ERROR_AUTH);
  EXPECT_EQ(msg, "text 81");
  EXPECT_EQ(settings_->GetInt(AccountMng::LOGIN_ACCOUNT_TYPE_KEY, 9), 0);
  EXPECT_EQ(acc_->Current(), nullptr);

  acc_->AutoLogin([&](int c, const std::string& m) {
    code = c;
    msg = m;
  });
  EXPECT_EQ(code, IFAccount::ERROR_AUTH);
  EXPECT_EQ(msg, "text 90");
  EXPECT_EQ(settings_->GetInt(AccountMng::LOGIN_ACCOUNT_TYPE_KEY, 9), -1);
  EXPECT_EQ(loading.back(), false);
}

}  // namespace
