// The guest's install id against damage of the protected store: a damaged file gives way to its
// second copy and the same guest signs in; with both copies gone the automatic sign-in stops and
// tells the player instead of making a new id; an id that cannot be stored is reported and play
// goes on.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/net/account_mng.h"
#include "engine/data/settings.h"
#include "engine/services/sign_in_stand_in.h"
#include "tests/engine/data/temp_dir.h"
#include "tests/engine/log_lines.h"

namespace {

// Log lines written while it lives.
class GuestRecovery : public ::testing::Test {
protected:
  void SetUp() override {
    Open();
    int code = -1;
    acc_->Login(ACC_STATE::Guest, [&](int c, const std::string&) { code = c; });
    ASSERT_EQ(code, IFAccount::SUCCESS);
    ASSERT_EQ(auths.size(), 1u);
    guestId = auths[0];
    auths.clear();
    // A later save of the store.
    secure_->SetString("Other", "x");
    ASSERT_TRUE(secure_->Flush());
  }
  // (Re)opens the stores and the manager on the same files, as a restart would.
  void Open() {
    acc_.reset();
    settings_.reset();
    secure_.reset();
    settings_ = std::make_unique<engine::Settings>(dir / "settings.dat");
    secure_ = std::make_unique<engine::SecureStore>(dir / "secure.dat", nullptr);
    AccountMngHooks hooks;
    hooks.Auth = [this](ACC_STATE, const std::string& id, const std::string&, AccountMngHooks::Done done) {
      auths.push_back(id);
      done(0);
    };
    hooks.Notice = [this](const std::string& text) { notices.push_back(text); };
    hooks.MsgText = [](int32_t id) { return "text " + std::to_string(id); };
    acc_ = std::make_unique<AccountMng>(*settings_, *secure_, nullptr, "client-1", hooks);
  }
  int AutoLogin() {
    int code = -1;
    acc_->AutoLogin([&](int c, const std::string&) { code = c; });
    return code;
  }

  engine::test::TempDir dir;
  std::unique_ptr<engine::Settings> settings_;
  std::unique_ptr<engine::SecureStore> secure_;
  std::unique_ptr<AccountMng> acc_;
  std::vector<std::string> auths;
  std::vector<std::string> notices;
  std::string guestId;
};

TEST_F(GuestRecovery, ADamagedStoreGivesWayToItsCopyAndTheSameGuestSignsIn) {
  dir.Put("secure.dat", "");
  Open();
  EXPECT_EQ(AutoLogin(), IFAccount::SUCCESS);
  EXPECT_EQ(auths, (std::vector<std::string>{guestId}));
  EXPECT_TRUE(notices.empty());
}

TEST_F(GuestRecovery, BothCopiesGoneStopTheAutomaticSignInWithAWordAndOnlyATapMakesANewGuest) {
  const std::string damaged = "\x01\x02 not a store";
  dir.Put("secure.dat", damaged);
  dir.Put("secure.dat.prev", damaged);
  LogLines log;
  Open();
  EXPECT_EQ(AutoLogin(), IFAccount::ERROR_NOT_LOAD_USER_INFO);
  EXPECT_TRUE(auths.empty()) << "no sign-in with a made-up id";
  EXPECT_EQ(notices, (std::vector<std::string>{"text 97"}));
  EXPECT_EQ(acc_->GetLoginType(), ACC_STATE::NONE) << "the next start asks again";
  const std::string lines = log.All();
  EXPECT_NE(lines.find("guest id of this install was lost"), std::string::npos) << lines;
  EXPECT_NE(lines.find("secure.dat"), std::string::npos);
  EXPECT_EQ(lines.find(guestId), std::string::npos) << "the secret never reaches the log";
  EXPECT_EQ(dir.Get("secure.dat"), damaged);
  EXPECT_EQ(dir.Get("secure.dat.prev"), damaged);

  // The player taps "guest": a new account, by choice.
  int code = -1;
  acc_->Login(ACC_STATE::Guest, [&](int c, const std::string&) { code = c; });
  EXPECT_EQ(code, IFAccount::SUCCESS);
  ASSERT_EQ(auths.size(), 1u);
  EXPECT_NE(auths[0], guestId);
  EXPECT_GE(auths[0].size(), 16u);
  Open();
  auths.clear();
  EXPECT_EQ(AutoLogin(), IFAccount::SUCCESS);
  EXPECT_EQ(auths.size(), 1u);
}

TEST_F(GuestRecovery, AnIdThatCannotBeStoredIsToldAndPlayGoesOn) {
  std::filesystem::remove(dir / "secure.dat");
  std::filesystem::remove(dir / "secure.dat.prev");
  Open();
  secure_->SetSaveHook([](engine::SaveStep) { return engine::SaveHookAction::Fail; });
  int code = -1;
  acc_->Login(ACC_STATE::Guest, [&](int c, const std::string&) { code = c; });
  EXPECT_EQ(code, IFAccount::SUCCESS);
  EXPECT_EQ(auths.size(), 1u);
  EXPECT_EQ(notices, (std::vector<std::string>{"text 98"}));
  secure_->SetSaveHook({});
}

}  // namespace
