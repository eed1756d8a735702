// The whole game against the stand-in server run in-process: a first start through the terms
// and the login screen by taps on the real screens, the guest sign-in, the full player read into
// the player state, the lobby; then the stage and account requests the lobby and the battle make,
// each answer read into the player state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/managers/web_start_link.h"
#include "core/net/account_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/data/atomic_file.h"
#include "engine/data/settings.h"
#include "engine/services/sign_in_token_source.h"
#include "server/game_rules.h"
#include "server/game_server.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "user/user_info.h"
#include "engine/ui/text.h"
#include "ui/title/loading.h"
#include "user/util/utile_class.h"
#include "user/util/utile_class_text.h"

namespace {

using State = MainMng::State;

class WebStart : public bunker_test::ServerGameTest {
protected:
  void AdjustServer(bunker_server::ServerOptions& o) override {
    o.config = ServerConfig();
    o.patches = PatchFolder();
    // The test plays the sign-in provider: the server trusts its public key.
    o.signin_key = (dir_ / "issuer-public.pem").string();
    ASSERT_TRUE(engine::AtomicFile::Write(o.signin_key, provider_.PublicPem()).ok);
  }
  void AdjustGame(bunker_test::FixtureOptions& options) override {
    options.signInTokens = std::make_shared<engine::services::KeySignInTokens>(provider_);
  }
  // Configuration values the server answers beside its defaults.
  virtual std::map<std::string, std::string> ServerConfig() const { return {}; }
  // Folder of the patch files the server offers (empty: none).
  virtual std::string PatchFolder() const { return {}; }

  // Sends through the link and steps until `done`.
  template <class F>
  void Await(F&& done) {
    ASSERT_TRUE(StepUntil(done)) << "no answer";
  }
  const engine::services::SignInKey provider_ = *engine::services::SignInKey::Generate();
};

TEST_F(WebStart, FirstStartSignsInAsAGuestAndReadsThePlayerIntoTheLobby) {
  FirstStartToTheLobby();
  UserInfo& user = User();
  ASSERT_GT(user.UserNo, 0);
  const std::optional<bunker_server::PlayerAccount> row = Store().GetPlayer(user.UserNo);
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(user.CSID, row->csid);
  EXPECT_EQ(user.Name, row->nickname);
  EXPECT_EQ(user.LV, 1);
  EXPECT_EQ(user.Bunker.LV, 1);
  EXPECT_EQ(user.GetItemCnt(5), bunker_server::kStartingEnergy);
  EXPECT_FALSE(Web().SKEY.empty());
  // What the next start needs: the terms accepted once the server took the sign-in, the kind.
  EXPECT_EQ(game_->Main().GetSettings()->GetInt("Agree", 0), 1);
  EXPECT_EQ(game_->Main().GetSettings()->GetInt("ACC_STATE", 9), 0);
  EXPECT_FALSE(game_->Ui().IsLoading());
  EXPECT_FALSE(game_->Ui().IS_MsgUI());
}

TEST_F(WebStart, StageAnswersSpendEnergyRecordTheClearAndApplyOnlyTheServersItems) {
  FirstStartToTheLobby();
  UserInfo& user = User();
  const int64_t energy = user.GetItemCnt(5);
  const int64_t coins = user.Coin();

  int32_t startCode = -2;
  std::string key;
  Web().SEND_REQ_STAGE_START(user.UserNo, 1, 1001, 5, {}, [&](int32_t c, const std::string& k) {
    startCode = c;
    key = k;
  });
  Await([&] { return startCode != -2; });
  ASSERT_EQ(startCode, 0);
  EXPECT_EQ(user.GetItemCnt(5), energy - 5) << "the start answer spent the energy";
  EXPECT_EQ(user.GetStage(EContentType::Stage_Normal).Cnt, 1);

  WebMng::StageEnd end;
  end.content = 1;
  end.stageIdx = 1001;
  end.stageKey = key;
  end.starCnt = 3;
  end.round = 3;  // the last of the stage's three waves
  end.rate = 0.85f;
  end.runTime = 95.0f;
  // The client claims more than the stage gives: only the server's items count.
  end.rewards = {RewardInfo{ERewardType::Item, 2, 6000, 0, nullptr, {}}};
  bool ended = false;
  Web().SEND_REQ_STAGE_END(user.UserNo, end, [&](const std::vector<RewardInfo>&) { ended = true; });
  Await([&] { return ended; });
  EXPECT_EQ(user.Coin(), coins + 60);
  const UStage_ClearReward* clear = user.GetStage(EContentType::Stage_Normal).GetClearReward_Idx(1001);
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->Star, 3);
  EXPECT_EQ(user.GetStage(EContentType::Stage_Normal).Clear, 1001);

  int32_t starCode = -2;
  const std::vector<bool> claimed(clear->RewardStates.begin(), clear->RewardStates.end());
  ASSERT_TRUE(Web().SEND_REQ_STAGE_STAR_REWARD(user.UserNo, 1, 1001, 0, clear->Star, claimed, {},
                                               [&](int32_t c, const std::vector<RewardInfo>&) { starCode = c; }));
  Await([&] { return starCode != -2; });
  EXPECT_EQ(starCode, 0);
  EXPECT_TRUE(clear->RewardStates[0] && clear->RewardStates[1] && clear->RewardStates[2]);
  // The step rewards (gems among them) came from the server and are held now.
  EXPECT_GT(user.GetItemCnt(3), 0);

  // The stage list read again agrees with what the answers made of the player.
  int32_t infoCode = -2;
  Web().SEND_REQ_STAGE_INFO(user.UserNo, {}, [&](int32_t c) { infoCode = c; });
  Await([&] { return infoCode != -2; });
  EXPECT_EQ(infoCode, 0);
  ASSERT_NE(user.GetStage(EContentType::Stage_Normal).GetClearReward_Idx(1001), nullptr);
  EXPECT_EQ(user.GetStage(EContentType::Stage_Normal).GetClearReward_Idx(1001)->Star, 3);
  EXPECT_FALSE(game_->Ui().IS_MsgUI());
}

TEST_F(WebStart, LevelUpIsConfirmedByTheServerAndItsRewardsApplied) {
  FirstStartToTheLobby();
  UserInfo& user = User();
  // No pending level-up: answered at once, nothing sent.
  bool answered = false;
  const int64_t sent = server_->RequestCount();
  Web().SEND_REQ_USER_LVUP([&] { answered = true; });
  EXPECT_TRUE(answered);
  EXPECT_EQ(server_->RequestCount(), sent);

  // Experience both sides know of: 250 reaches level 3 at its requirement.
  ASSERT_TRUE(Store().Write([&] { return Store().AddItem(user.UserNo, bunker_server::kItemExp, 250); }));
  user.AddExp(250);
  ASSERT_EQ(user.LV, 3);
  ASSERT_TRUE(user.LvupCheck.has_value());
  const int64_t gems = user.GetItemCnt(3);
  answered = false;
  Web().SEND_REQ_USER_LVUP([&] { answered = true; });
  Await([&] { return answered; });
  EXPECT_EQ(user.LV, 3);
  EXPECT_EQ(user.Exp(), 0);
  EXPECT_FALSE(user.LvupCheck.has_value());
  EXPECT_EQ(user.GetItemCnt(3), gems + 22 + 23) << "the rewards of levels 2 and 3";
}

TEST_F(WebStart, GuestLinksAGoogleAccountThatAnotherPlayerCannotTakeAgain) {
  FirstStartToTheLobby();
  AccountMng& acc = *game_->Main().GetAccountMng();
  bool done = false;
  acc.LinkLogin(ACC_STATE::Google, [&] { done = true; });
  Await([&] { return done; });
  EXPECT_EQ(acc.GetLoginType(), ACC_STATE::Google);
  EXPECT_FALSE(game_->Ui().IS_MsgUI());
  const std::string googleId = acc.GetID();
  ASSERT_FALSE(googleId.empty());
  EXPECT_EQ(Store().FindAccount(bunker_server::account_kind::kGoogle, googleId), User().UserNo);

  // Another player asking for the same account is refused with the link's message.
  int32_t code = -2;
  int64_t other = 0;
  ASSERT_TRUE(Store().Write([&] {
    other = Store().CreatePlayer(0, "another-install-0123456789", {}).value_or(0);
    return other > 0 && Store().SetSessionKey(other, Web().SKEY + "x");
  }));
  const std::string key = Web().SKEY;
  Web().SKEY += "x";
  Web().SEND_REQ_LINK_ACCOUNT(other, 4, googleId, "uuid", acc.GetToken(), [&](int32_t c) { code = c; });
  Await([&] { return code != -2; });
  EXPECT_EQ(code, EResultCode::ERROR_USER_CREATED);
  Web().SKEY = key;
}

// The server resets its day at 09:00 UTC.
class WebStartDailyReset : public WebStart {
protected:
  std::map<std::string, std::string> ServerConfig() const override { return {{"DAILY_RESET_HOUR", "9"}}; }
};

TEST_F(WebStartDailyReset, ADayAfterTheSignInTheLobbyGoesBackToTheTitleAndASignInStartsAnew) {
  FirstStartToTheLobby();
  Utile_Class& utile = *game_->Main().GetUtile();
  EXPECT_EQ(utile.Get_ResetTime_Hour(), -15) << "the hour comes with the configuration";
  ASSERT_GT(Web().authtime, 0);
  EXPECT_FALSE(game_->Main().CheckState());

  // A day later by the device clock, before any answer moves the server clock back.
  const int64_t later = utile.Clock().utcNowMilli() + 24 * 3'600'000;
  utile.SetClock(DeviceClock::Fixed(later));
  EXPECT_TRUE(game_->Main().CheckState());
  EXPECT_TRUE(Web().IsNetErrorPopup());
  Tap("UIMng/MsgBox/Msg_OK/Frame/BtnOK");
  ASSERT_TRUE(StepUntil([&] { return game_->Main().IS_State(State::TITLE); }));

  // The title signs the player in again on its own; the new sign-in starts a new day.
  Tap("UIMng/Popup/Tap_To_Start/BtnTap");
  ASSERT_TRUE(StepUntil([&] { return game_->Main().IS_State(State::PLAY); })) << "never back in the lobby";
  EXPECT_FALSE(Web().IsNetErrorPopup());
  EXPECT_FALSE(game_->Main().CheckState());
  EXPECT_FALSE(game_->Ui().IS_MsgUI());
}

// The server offers two patch files.
class WebStartPatches : public WebStart {
protected:
  std::string PatchFolder() const override { return (dir_ / "cdn").string(); }
  void WritePatch(const std::string& name, const std::string& bytes) {
    const std::filesystem::path file = dir_ / "cdn" / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  bool MsgBoxOpen(PopupName name) {
    return StepUntil([&] { return game_->Ui().GetMsgBox() != nullptr && game_->Ui().GetMsgBox()->GetPopupName() == name; });
  }
};

TEST_F(WebStartPatches, TheLoadingScreenAsksThenDownloadsThePatchFilesBeforeTheTables) {
  WritePatch("Datas/extra.bytes", std::string(2048, 'x'));
  WritePatch("notes.txt", "patched");
  FirstStartToTheTap();
  Tap("UIMng/Popup/Tap_To_Start/BtnTap");
  ASSERT_TRUE(MsgBoxOpen(PopupName::Msg_YN)) << "no download question";
  const std::string question = game_->Ui().GetMsgBox()->GetMsgText();
  // Refusing offers the tap again, which asks the same again.
  Tap("UIMng/MsgBox/Msg_YN/Frame/BtnNo");
  Tap("UIMng/Popup/Tap_To_Start/BtnTap");
  ASSERT_TRUE(MsgBoxOpen(PopupName::Msg_YN));
  EXPECT_EQ(game_->Ui().GetMsgBox()->GetMsgText(), question);
  EXPECT_FALSE(game_->Main().IS_State(State::PLAY));
  Tap("UIMng/MsgBox/Msg_YN/Frame/BtnYes");
  // The download panel shows the files' progress; once both are in, the whole size.
  const auto* loading = dynamic_cast<const Loading*>(game_->Ui().GetLastPopup());
  ASSERT_NE(loading, nullptr);
  ASSERT_TRUE(StepUntil([&] { return game_->Main().IS_State(State::PLAY) || loading->GetEndDownSize() == 2055; }));
  ASSERT_FALSE(game_->Main().IS_State(State::PLAY)) << "the tables load only after the download";
  EXPECT_EQ(loading->GetTotalSize(), 2055);
  EXPECT_FLOAT_EQ(loading->DownFraction(), 1.0f);
  const auto* size = game_->engine.Find("UIMng/Popup/Loading/DownUI/Size");
  ASSERT_NE(size, nullptr);
  const std::string whole = Utile_Class_Text::Get_FileSize(2055);
  EXPECT_EQ(size->GetComponent<engine::ui::Text>()->text, "[" + whole + "/" + whole + "]");
  ASSERT_TRUE(StepUntil([&] { return game_->Main().IS_State(State::PLAY); })) << "never reached the lobby";

  const std::filesystem::path data = game_->Main().GetUtile()->GetPath();
  std::ifstream notes(data / "notes.txt", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(notes)), std::istreambuf_iterator<char>()), "patched");
  EXPECT_EQ(std::filesystem::file_size(data / "Datas" / "extra.bytes"), 2048u);
  EXPECT_EQ(game_->Main().GetUtile()->GetLocalCDNData().crcs.size(), 2u);
  EXPECT_FALSE(game_->Ui().IS_MsgUI());
}

TEST_F(WebStartPatches, AFileThatFailsItsChecksumShowsTheErrorAndTheTapChecksAgain) {
  WritePatch("notes.txt", "patched");
  // The list promises other bytes than the server sends.
  Utile_Class_Files::patch_data list;
  list.crcs.emplace_back("", "notes.txt", 12345, 7);
  WritePatch("patch-list.json", Utile_Class_Files::PatchDataToJson(list));
  FirstStartToTheTap();
  Tap("UIMng/Popup/Tap_To_Start/BtnTap");
  ASSERT_TRUE(MsgBoxOpen(PopupName::Msg_YN));
  Tap("UIMng/MsgBox/Msg_YN/Frame/BtnYes");
  ASSERT_TRUE(MsgBoxOpen(PopupName::Msg_OK)) << "no error box";
  EXPECT_NE(game_->Ui().GetMsgBox()->GetMsgText().find('1'), std::string::npos)
      << game_->Ui().GetMsgBox()->GetMsgText();
  const std::filesystem::path data = game_->Main().GetUtile()->GetPath();
  EXPECT_FALSE(std::filesystem::exists(data / "notes.txt")) << "a file that fails its check is not kept";
  Tap("UIMng/MsgBox/Msg_OK/Frame/BtnOK");
  // Once the list is right, the tap checks again and the download goes through.
  std::filesystem::remove(dir_ / "cdn" / "patch-list.json");
  Tap("UIMng/Popup/Tap_To_Start/BtnTap");
  ASSERT_TRUE(MsgBoxOpen(PopupName::Msg_YN));
  Tap("UIMng/MsgBox/Msg_YN/Frame/BtnYes");
  ASSERT_TRUE(StepUntil([&] { return game_->Main().IS_State(State::PLAY); })) << "never reached the lobby";
  EXPECT_TRUE(std::filesystem::exists(data / "notes.txt"));
}

}  // namespace
