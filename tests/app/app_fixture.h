#pragma once
// A folder of its own for each test, and the programs of this build with the arguments that walk
// a first start to the lobby.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/app/program_run.h"

namespace app_test {

namespace fs = std::filesystem;

/// Every file under a folder (relative path -> content).
std::map<std::string, std::string> Snapshot(const fs::path& folder);
std::string ReadFile(const fs::path& path);
void WriteFile(const fs::path& path, const std::string& text);

/// The game's first start headless: taps through the terms, the guest login and "tap to start"
/// (without the guided tutorials, which would lead the new player into the first battle).
std::vector<std::string> GameToLobby(const fs::path& data, const std::vector<std::string>& extra = {});
/// A later start of a player who signed in before: it signs in by itself, one tap to start
/// (without the guided tutorials).
std::vector<std::string> GameAgainToLobby(const fs::path& data);
/// `bunker battle` with these arguments.
std::vector<std::string> Battle(const std::vector<std::string>& arguments);

/// What the log says when the game reached the lobby.
inline constexpr const char* kInTheLobby = "state TITLE -> PLAY";
/// The player number the log names at sign-in ("signed in as player 7"), or -1.
long long SignedInPlayer(const std::string& log);
/// The address the game's log names as its server, or "".
std::string GameServerOf(const std::string& log);

class ProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = fs::path(BUNKER_BINARY_DIR) / "app_tests" /
            (std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + "." +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "." + std::to_string(::getpid()));
    fs::create_directories(root_);
  }
  void TearDown() override;  // removes the folder the test made (made writable first)

  fs::path root_;
};

}  // namespace app_test
