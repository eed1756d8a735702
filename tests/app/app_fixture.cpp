/*
 * Gives the program tests their file helpers, ready-made command lines, log readers and clean-up.
 * A test passes one of the argument lists to a program run, then searches the captured text with
 * the log readers and compares folder snapshots taken before and after.
 */
#include "tests/app/app_fixture.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace app_test {

// Holds regular files only, so an empty folder leaves no trace in a comparison. A missing folder
// gives an empty map, and an error while walking ends the walk with what was gathered so far.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return files;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file()) files[fs::relative(it->path(), folder).string()] = ReadFile(it->path());
  return files;
}

// A file that cannot be opened reads as empty text, just like an empty file; check that it exists
// where the difference matters.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  // Replaces existing content. The temporary stream closes at the end of this statement, so a
  // program started next sees the whole file.
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> GameToLobby(const fs::path& data, const std::vector<std::string>& extra) {
  // The clicks are listed in the order the first start shows its windows.
  std::vector<std::string> argv{BUNKER_PROGRAM, "--headless", "--frames", "20000", "--seed", "7", "--data", data.string(),
                                "--no-tutorials", "--click", "UIMng/Popup/Terms_of_Use/Frame/BtnAll",
                                "--click", "UIMng/MsgBox/Msg_Notice/Frame/BtnOK",
                                "--click", "UIMng/Popup/Terms_of_Use/Frame/BtnStart",
                                "--click", "UIMng/Popup/Login/Frame/Btns/Guest",
                                "--click", "UIMng/MsgBox/Msg_Login_Guest/Frame/BtnYes",
                                "--click", "UIMng/Popup/Tap_To_Start/BtnTap"};
  // Extra arguments come last, so a further --click follows the tap that starts the game.
  argv.insert(argv.end(), extra.begin(), extra.end());
  return argv;
}

std::vector<std::string> GameAgainToLobby(const fs::path& data) {
  return {BUNKER_PROGRAM, "--headless", "--frames", "20000", "--seed", "7", "--data", data.string(),
          "--no-tutorials", "--click", "UIMng/Popup/Tap_To_Start/BtnTap"};
}

std::vector<std::string> Battle(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{BUNKER_PROGRAM, "battle"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

long long SignedInPlayer(const std::string& log) {
  // The first match in the log counts, even if a later line names another player.
  std::smatch m;
  static const std::regex line("signed in as player ([0-9]+)");
  return std::regex_search(log, m, line) ? std::stoll(m[1].str()) : -1;
}

std::string GameServerOf(const std::string& log) {
  std::smatch m;
  static const std::regex line("\\[App\\] game server: (\\S+)");
  return std::regex_search(log, m, line) ? m[1].str() : std::string();
}

void ProgramTest::TearDown() {
  std::error_code ec;
  // A folder without write permission would keep its entries from being removed. Rights are added
  // when the walk reaches a folder, before it steps inside, so locked folders within locked
  // folders open up too. Errors go to ec, so clean-up does not throw.
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_directory()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root_, ec);
}

}  // namespace app_test
