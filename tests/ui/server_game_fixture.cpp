/*
 * Runs a game and its server in one test process and drives the game by stepping frames. SetUp
 * builds in dependency order: folder, server, then a game whose options carry the server's port
 * and certificate path. The waiting helpers go through StepUntil, which advances the game frame by
 * frame until a condition holds or the frame limit runs out. Tap builds on it, and the first-start
 * walks are chains of taps. The void helpers report trouble as fatal gtest failures, which leave
 * only the function they occur in, so callers check HasFatalFailure before going on.
 */
#include "tests/ui/server_game_fixture.h"

#include <algorithm>

#include <unistd.h>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/managers/web_start_link.h"
#include "core/net/web_mng.h"
#include "server/game_rules.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/screens/result_reward_list.h"
#include "user/user_info.h"

namespace bunker_test {

void ServerGameTest::SetUp() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // One folder per test: a parameterised test's names hold '/', which would nest folders that
  // the tear-down's removal of the innermost one leaves behind.
  std::string name =
      "bunker_servergame_" + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" + test->name();
  // For example, suite "Inst/Suite" with test "Case/0" ends in "Inst_Suite_Case_0".
  std::replace(name.begin(), name.end(), '/', '_');
  dir_ = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  bunker_server::ServerOptions o;
  o.db = (dir_ / "players.db").string();
  o.tables = std::string(BUNKER_BINARY_DIR) + "/res";
  o.keep_alive_seconds = 1;
  AdjustServer(o);
  // An override of AdjustServer may fail an ASSERT, which returns only from the override.
  if (HasFatalFailure()) return;
  std::string error;
  server_ = bunker_server::GameServer::Create(o, &error);
  ASSERT_NE(server_, nullptr) << error;
  ASSERT_TRUE(server_->Start());
  FixtureOptions options;
  options.returningPlayer = false;
  options.startLink = std::make_shared<WebStartLink>();
  options.serverUrl = "https://127.0.0.1:" + std::to_string(server_->Port());
  options.serverCaFile = server_->CertificatePath();
  options.affiliateHost = options.serverUrl;  // the stand-in serves the partner programme too
  AdjustGame(options);
  // Stored after AdjustGame so that a restart gets the adjusted options; the copy shares the same
  // startLink object.
  gameOptions_ = options;
  game_ = std::make_unique<GameFixture>(options);
  ASSERT_NE(game_->main, nullptr);
}

void ServerGameTest::RestartGame() {
  // Reset first: assigning directly would construct the new game while the old one still exists.
  game_.reset();
  game_ = std::make_unique<GameFixture>(gameOptions_);
  ASSERT_NE(game_->main, nullptr);
}

void ServerGameTest::TearDown() {
  game_.reset();
  server_.reset();
  // With an error code, a failed removal does not throw out of the tear-down.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

bool ServerGameTest::StepUntil(const std::function<bool()>& done, int maxFrames) {
  return game_->StepUntil(done, maxFrames);
}

void ServerGameTest::ReadAll() {
  // A marker apart from 0, which means success, so the wait can tell "no answer yet" from a
  // result.
  constexpr int32_t kNotCalled = -12345;
  int32_t done = kNotCalled;
  Web().SEND_REQ_USER_INFO(User().UserNo, [&](const MsgPackNode& n) { return User().READ_RES_USER_INFO_ALL(n) == 0; },
                           [&](int32_t c) { done = c; });
  ASSERT_TRUE(StepUntil([&] { return done != kNotCalled; }));
  ASSERT_EQ(done, 0);
}

void ServerGameTest::Settle() {
  ASSERT_TRUE(StepUntil([&] { return !Web().IsNetConnect(); }));
  game_->StepFrames(3);
}

void ServerGameTest::Tap(const std::string& path) {
  const bool inBox = path.rfind("UIMng/MsgBox/", 0) == 0;
  ASSERT_TRUE(StepUntil([&] {
    // A box path waits on the message box, other paths on the last popup; with neither open, the
    // control only has to exist with input enabled.
    const PopupBase* top = inBox ? static_cast<const PopupBase*>(game_->Ui().GetMsgBox()) : game_->Ui().GetLastPopup();
    return game_->ui->IsInputEnabled() && game_->engine.Find(path) != nullptr && (top == nullptr || top->IsStart());
  })) << path;
  ASSERT_TRUE(game_->ui->Click(path)) << path;
  game_->StepFrames(2);
}

std::vector<std::pair<int, int>> ServerGameTest::CloseRewardList() {
  std::vector<std::pair<int, int>> out;
  if (!StepUntil([&] { return game_->Ui().IS_PopupUI(PopupName::Result_RewardList); }, 120)) return out;
  if (const auto* list = dynamic_cast<const Result_RewardList*>(game_->Ui().GetLastPopup(PopupName::Result_RewardList)))
    for (const RewardInfo& r : list->GetRewards()) out.emplace_back(r.Idx, r.Cnt);
  // Pairs sort by item, then count: {4, 7}, {2, 300} becomes {2, 300}, {4, 7}.
  std::sort(out.begin(), out.end());
  Tap("UIMng/Popup/Result_RewardList/Frame/BtnClose");
  EXPECT_TRUE(StepUntil([&] { return !game_->Ui().IS_PopupUI(PopupName::Result_RewardList); }));
  return out;
}

void ServerGameTest::FirstStartToTheTap() {
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_PopupUI(PopupName::Terms_of_Use); }));
  for (const char* path : {"UIMng/Popup/Terms_of_Use/Frame/BtnAll", "UIMng/MsgBox/Msg_Notice/Frame/BtnOK",
                           "UIMng/Popup/Terms_of_Use/Frame/BtnStart", "UIMng/Popup/Login/Frame/Btns/Guest",
                           "UIMng/MsgBox/Msg_Login_Guest/Frame/BtnYes"}) {
    Tap(path);
    // Without this stop, each later tap could wait out its whole frame limit on a screen that
    // never came.
    if (HasFatalFailure()) return;
  }
}

void ServerGameTest::FirstStartToTheLobby() {
  FirstStartToTheTap();
  if (HasFatalFailure()) return;
  Tap("UIMng/Popup/Tap_To_Start/BtnTap");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(StepUntil([&] { return game_->Main().IS_State(MainMng::State::PLAY); })) << "never reached the lobby";
}

// Fetch this again after RestartGame, which replaces the game it is reached through.
UserInfo& ServerGameTest::User() { return *game_->Main().GetUserInfo(); }
WebMng& ServerGameTest::Web() { return *game_->Main().GetWebMng(); }
bunker_server::PlayerStore& ServerGameTest::Store() { return server_->Rules().Store(); }

}  // namespace bunker_test
