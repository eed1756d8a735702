#pragma once
// A whole game on a headless engine against the stand-in server run in-process: the server on a
// port the system gives, its players' file and certificate in a folder of the test's own, and the
// game's real server link trusting that certificate. Tests drive the real screens with taps.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/game_server.h"
#include "tests/ui/game_fixture.h"

class UserInfo;
class WebMng;
namespace bunker_server {
class PlayerStore;
}

namespace bunker_test {

class ServerGameTest : public ::testing::Test {
protected:
  /// Makes the test's folder, starts the server, then the game on the real link.
  void SetUp() override;
  /// The game first, then the server, then the folder.
  void TearDown() override;

  /// Changes the server's options before it starts (configuration, clock, patches, sign-in key);
  /// `dir_` exists by then.
  virtual void AdjustServer(bunker_server::ServerOptions& options) { (void)options; }
  /// Changes the game's options before it starts (a sign-in provider's tokens, ...).
  virtual void AdjustGame(FixtureOptions& options) { (void)options; }

  /// Steps frames; each request is answered before the frame after its send (the fixture holds
  /// the clock while a transfer runs), so the link's time limit never meets a busy machine.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 6000);
  /// The whole player read again from the server (the read must succeed).
  void ReadAll();
  /// Steps until no request is on its way, then a few frames for the answers' follow-ups.
  void Settle();
  /// Taps a control once its screen has finished opening and input is on.
  void Tap(const std::string& path);
  /// Waits for the list of received rewards, closes it by its button and answers what it showed
  /// as (item, count) sorted by item; empty when no list opened.
  std::vector<std::pair<int, int>> CloseRewardList();
  /// A fresh guest, by taps, through the terms and the login screen up to the tap-to-start screen.
  void FirstStartToTheTap();
  /// A fresh guest, by taps, into the lobby (PLAY).
  void FirstStartToTheLobby();
  /// Quits the game and starts it again with the options it started with (a data folder of the
  /// test's own, set in AdjustGame, keeps what the first run stored).
  void RestartGame();

  UserInfo& User();
  WebMng& Web();
  bunker_server::PlayerStore& Store();

  std::filesystem::path dir_;
  std::unique_ptr<bunker_server::GameServer> server_;
  std::unique_ptr<GameFixture> game_;
  FixtureOptions gameOptions_;  ///< what the game started with
};

}  // namespace bunker_test
