// bunker-pack reads the player's save as the game's own save code writes it.
#include "tests/app/app_fixture.h"
#include "user/user_info.h"
#include "user/util/utile_class_files.h"

namespace app_test {
namespace {

using PackSave = ProgramTest;

// Saves a player through UserInfo itself, then runs the separate unpack program on that file, so a
// change of save format on one side alone shows up here.
TEST_F(PackSave, UnpackReadsTheSaveTheGameWritesAndSaysWhenToLeaveOutCompressed) {
  Utile_Class_Files files((root_ / "data").string());
  fs::create_directories(root_ / "data");
  UserInfo player;
  player.UserNo = 31;
  player.LV = 9;
  player.Name = "Warden";
  ASSERT_TRUE(player.Save_UserInfo(files));
  const fs::path save = files.Get_FileFullName(UserInfo::SAVE_NAME, UserInfo::SAVE_EXT);
  // Stops before the loop, because the failing rows would mean little if there were no save to
  // unpack.
  ASSERT_TRUE(fs::exists(save)) << save;

  struct UnpackCase {
    const char* name;
    std::vector<std::string> flags;
    int exitCode;
    const char* says;
  };
  const UnpackCase cases[] = {
      {"as the game writes it", {}, 0, ""},
      {"said to be compressed, which saves are not", {"--compressed"}, 1,
       "the game's tables and saves are not compressed: unpack them without --compressed"},
      {"with the request key", {"--key-slot", "0"}, 1, "bunker-pack: "},
  };
  for (const UnpackCase& row : cases) {
    SCOPED_TRACE(row.name);
    // The row's position in the array names its output: payload-0, payload-1, payload-2. With a
    // shared name, the payload of the first row would still be there when a failing row checks
    // that none was written.
    const fs::path out = root_ / (std::string("payload-") + std::to_string(&row - cases));
    std::vector<std::string> argv{BUNKER_PACK_PROGRAM, "unpack", save.string(), out.string()};
    argv.insert(argv.end(), row.flags.begin(), row.flags.end());
    const ProgramResult run = RunProgram({argv});
    EXPECT_EQ(run.exitCode, row.exitCode) << run.Describe();
    EXPECT_NE(run.err.find(row.says), std::string::npos) << run.Describe();
    if (row.exitCode == 0) {
      // The payload must equal the save text byte for byte, which is why it is read in binary.
      EXPECT_EQ(ReadFile(out), player.ToSaveText());
    } else {
      EXPECT_FALSE(fs::exists(out)) << "no payload from a failed unpack";
    }
  }
}

}  // namespace
}  // namespace app_test
