// --data for the game and for `bunker battle`: what each kind of folder leads to, and that no
// file the program did not make is removed or changed.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

// What a row's folder held before the run.
enum class Holds { Nothing, GameData, StrangersFiles, PlainFile, Locked };

struct DataCase {
  const char* name;
  const char* path;  ///< --data, below the test's folder
  Holds holds;
  int battleExit;
  const char* battleSays;  ///< a piece of the one line on standard error ("" when it plays)
  int gameExit;
  const char* gameSays;
};

// The table of cases: the outcome and the message of each kind of --data.
const DataCase kCases[] = {
    {"the game's own data folder", "data", Holds::GameData, 2, "already holds files: name a new or empty folder", 0, ""},
    {"a folder with a stranger's files", "home", Holds::StrangersFiles, 2, "already holds files", 0, ""},
    {"a plain file", "notes.txt", Holds::PlainFile, 2, "is a file, not a folder", 2, "is a file, not a folder"},
    {"a folder this user cannot write to", "locked", Holds::Locked, 2, "cannot be written: Permission denied", 2,
     "cannot be written: Permission denied"},
    {"a path to make", "new/a/b", Holds::Nothing, 0, "", 0, ""},
    {"a path below a plain file", "notes.txt/sub", Holds::PlainFile, 2, "a part of its path is a file", 2,
     "a part of its path is a file"},
};

const std::string kStrangersNote = "my own notes, not the game's\n";

// Files the game itself keeps in its data folder: these may change on a start, nothing else.
bool IsTheGamesOwn(const std::string& relative) {
  const std::string name = fs::path(relative).filename().string();
  return relative.rfind("server/", 0) == 0 || name.rfind("settings.dat", 0) == 0 || name.rfind("secure.dat", 0) == 0 ||
         fs::path(relative).extension() == ".sv";
}

class DataFolder : public ProgramTest {
protected:
  // Makes what the row's folder holds; the path handed to --data.
  fs::path Prepare(const DataCase& row) {
    const fs::path data = root_ / row.path;
    switch (row.holds) {
      case Holds::Nothing:
        break;
      case Holds::GameData: {
        const ProgramResult first = RunProgram({GameToLobby(data)});
        EXPECT_EQ(first.exitCode, 0) << first.Describe();
        EXPECT_NE(first.err.find(kInTheLobby), std::string::npos) << first.Describe();
        firstPlayer_ = SignedInPlayer(first.err);
        WriteFile(data / "my notes.txt", kStrangersNote);
        break;
      }
      case Holds::StrangersFiles:
        WriteFile(data / "letter.txt", kStrangersNote);
        WriteFile(data / "photos" / "summer.jpg", std::string("\xff\xd8\xff\xe0 not really a picture", 26));
        break;
      case Holds::PlainFile:
        WriteFile(root_ / "notes.txt", kStrangersNote);
        break;
      case Holds::Locked:
        fs::create_directories(data);
        fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        break;
    }
    return data;
  }

  // Permission bits do not stop root: the row then runs the program as "nobody".
  ProgramSpec Spec(const DataCase& row, std::vector<std::string> argv) {
    ProgramSpec spec{std::move(argv)};
    if (row.holds == Holds::Locked && ::geteuid() == 0) spec.runAs = 65534;
    return spec;
  }

  long long firstPlayer_ = -1;
};

TEST_F(DataFolder, BattleUsesOnlyANewOrEmptyFolderAndChangesNothingElse) {
  for (const DataCase& row : kCases) {
    SCOPED_TRACE(row.name);
    const fs::path data = Prepare(row);
    const auto before = Snapshot(root_);
    const ProgramResult run = RunProgram(Spec(row, Battle({"--stage", "1", "--seed", "7", "--data", data.string()})));
    ASSERT_EQ(run.signal, 0) << run.Describe();
    EXPECT_EQ(run.exitCode, row.battleExit) << run.Describe();
    if (row.battleExit == 0) {
      EXPECT_NE(run.out.find("result "), std::string::npos) << run.Describe();
      EXPECT_TRUE(fs::is_directory(data)) << "the folder it was given stays";
      const auto after = Snapshot(root_);
      for (const auto& [file, text] : before) EXPECT_EQ(after.count(file) ? after.at(file) : "(removed)", text) << file;
    } else {
      // Refused: one line naming the folder, and every file as it was, byte for byte.
      EXPECT_NE(run.err.find(row.battleSays), std::string::npos) << run.Describe();
      EXPECT_NE(run.err.find(data.string()), std::string::npos) << run.Describe();
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
      EXPECT_TRUE(run.out.empty()) << run.out;
      EXPECT_EQ(Snapshot(root_), before);
    }
  }
}

TEST_F(DataFolder, TheGameRemovesNothingAndChangesOnlyItsOwnSaves) {
  for (const DataCase& row : kCases) {
    SCOPED_TRACE(row.name);
    const fs::path data = Prepare(row);
    const auto before = Snapshot(root_);
    const ProgramResult run =
        RunProgram(Spec(row, row.holds == Holds::GameData ? GameAgainToLobby(data) : GameToLobby(data)));
    ASSERT_EQ(run.signal, 0) << run.Describe();
    EXPECT_EQ(run.exitCode, row.gameExit) << run.Describe();
    const auto after = Snapshot(root_);
    if (row.gameExit == 0) {
      EXPECT_NE(run.err.find(kInTheLobby), std::string::npos) << run.Describe();
      if (row.holds == Holds::GameData) {
        EXPECT_EQ(SignedInPlayer(run.err), firstPlayer_) << "the same player again";
      }
      for (const auto& [file, text] : before) {
        const auto now = after.find(file);
        ASSERT_NE(now, after.end()) << file << " was removed";
        if (!IsTheGamesOwn(fs::relative(root_ / file, data).string())) {
          EXPECT_EQ(now->second, text) << file;
        }
      }
    } else {
      EXPECT_NE(run.err.find(row.gameSays), std::string::npos) << run.Describe();
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
      EXPECT_EQ(after, before);
    }
  }
}

TEST_F(DataFolder, BattleWithoutAFolderPlaysInItsOwnTemporaryFolderAndRemovesOnlyThat) {
  // The system's temporary folder of the run is one of the test's, with a stranger's file in it.
  const fs::path temp = root_ / "tmp";
  WriteFile(temp / "someone else's.txt", kStrangersNote);
  ProgramSpec spec{Battle({"--stage", "1", "--seed", "7"})};
  spec.environment = {"TMPDIR=" + temp.string()};
  const ProgramResult run = RunProgram(spec);
  ASSERT_EQ(run.exitCode, 0) << run.Describe();
  EXPECT_NE(run.out.find("result "), std::string::npos) << run.Describe();
  EXPECT_EQ(Snapshot(temp), (std::map<std::string, std::string>{{"someone else's.txt", kStrangersNote}}));
  EXPECT_EQ(std::distance(fs::directory_iterator(temp), fs::directory_iterator()), 1) << "its own folder is gone";
}

}  // namespace
}  // namespace app_test
