// A first start on a device that refuses every save: a file-size limit of 0 (SIGXFSZ ignored, as
// the programs do at start) or a data folder that cannot be written. The game logs each failed
// save, tells the player that the sign-in could not be kept, and plays on into the lobby.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>

#include "core/managers/ui_mng.h"
#include "engine/data/settings.h"
#include "game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "tests/engine/log_lines.h"

namespace {

using bunker_test::GameFixture;
using State = MainMng::State;

enum class Refusal { FileSizeLimit, ReadOnlyFolder };

class FailedSaves : public ::testing::TestWithParam<Refusal> {
protected:
  void SetUp() override {
    bunker_test::FixtureOptions options;
    options.returningPlayer = false;
    game = std::make_unique<GameFixture>(options);
    ASSERT_NE(game->main, nullptr);
    if (GetParam() == Refusal::FileSizeLimit) {
      oldHandler = std::signal(SIGXFSZ, SIG_IGN);
      ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
      rlimit none = saved;
      none.rlim_cur = 0;
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
      limited = true;
    } else if (::geteuid() != 0) {
      ASSERT_EQ(::chmod(game->dataDir.c_str(), 0555), 0);
      readOnly = true;
    } else {
      // Permission bits do not stop root: the stores' own failure injection stands in for them.
      const auto refuse = [](engine::SaveStep step) {
        return step == engine::SaveStep::Open ? engine::SaveHookAction::Fail : engine::SaveHookAction::Continue;
      };
      game->Main().GetSettings()->SetSaveHook(refuse);
      game->Main().GetSecureStore()->SetSaveHook(refuse);
    }
  }
  void TearDown() override {
    if (limited) {
      ::setrlimit(RLIMIT_FSIZE, &saved);
      std::signal(SIGXFSZ, oldHandler);
    }
    if (readOnly) ::chmod(game->dataDir.c_str(), 0755);
    game.reset();
  }
  void Tap(const std::string& path) {
    const bool inBox = path.rfind("UIMng/MsgBox/", 0) == 0;
    ASSERT_TRUE(game->StepUntil([&] {
      const PopupBase* top = inBox ? game->Ui().GetMsgBox() : game->Ui().GetLastPopup();
      return game->ui->IsInputEnabled() && game->engine.Find(path) != nullptr && (top == nullptr || top->IsStart());
    })) << path;
    ASSERT_TRUE(game->ui->Click(path));
    game->StepFrames(2);
  }

  std::unique_ptr<GameFixture> game;
  rlimit saved{};
  void (*oldHandler)(int) = SIG_DFL;
  bool limited = false;
  bool readOnly = false;
};

TEST_P(FailedSaves, TheGameReportsTheFailedSaveAndPlaysOn) {
  LogLines log;
  ASSERT_TRUE(game->StepUntil([&] { return game->Ui().IS_PopupUI(PopupName::Terms_of_Use); }));
  Tap("UIMng/Popup/Terms_of_Use/Frame/BtnAll");
  Tap("UIMng/MsgBox/Msg_Notice/Frame/BtnOK");
  Tap("UIMng/Popup/Terms_of_Use/Frame/BtnStart");
  Tap("UIMng/Popup/Login/Frame/Btns/Guest");
  Tap("UIMng/MsgBox/Msg_Login_Guest/Frame/BtnYes");
  // The player is told that the sign-in is not kept on the device.
  ASSERT_TRUE(game->StepUntil([&] {
    return game->Ui().GetMsgBox() != nullptr && game->Ui().GetMsgBox()->GetPopupName() == PopupName::Msg_Notice;
  })) << log.All();
  EXPECT_NE(game->Ui().GetMsgBox()->GetMsgText().find("could not be saved"), std::string::npos)
      << game->Ui().GetMsgBox()->GetMsgText();
  Tap("UIMng/MsgBox/Msg_Notice/Frame/BtnOK");
  Tap("UIMng/Popup/Tap_To_Start/BtnTap");
  ASSERT_TRUE(game->StepUntil([&] { return game->Main().IS_State(State::PLAY); })) << log.All();
  const std::string lines = log.All();
  EXPECT_NE(lines.find("saving " + (game->dataDir / "secure.dat").string() + " failed"), std::string::npos) << lines;
  EXPECT_NE(lines.find("saving " + (game->dataDir / "settings.dat").string() + " failed"), std::string::npos) << lines;
  EXPECT_NE(lines.find("the guest id could not be stored"), std::string::npos) << lines;
  // The id lives on in memory for this run.
  EXPECT_FALSE(game->Main().GetSecureStore()->GetString("GuestId").empty());
}

INSTANTIATE_TEST_SUITE_P(EachRefusal, FailedSaves, ::testing::Values(Refusal::FileSizeLimit, Refusal::ReadOnlyFolder),
                         [](const auto& info) {
                           return std::string(info.param == Refusal::FileSizeLimit ? "FileSizeLimit" : "ReadOnlyFolder");
                         });

}  // namespace
