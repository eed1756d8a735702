/*
 * Writes a filled player to disk through the file helper and reads it back into a fresh one,
 * comparing the two by their save text and by single fields. Saves are also stopped at each listed
 * step of the write, after which the earlier save must still load whole. Loads that fail, for a
 * file that is absent, cut short or of foreign content, must leave the player at its starting
 * level. Each test works in its own directory, which the fixture empties before and removes after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/atomic_file.h"
#include "tests/user/records/user_fixture.h"
#include "user/user_info.h"
#include "user/util/utile_class_files.h"

namespace fs = std::filesystem;
using user_test::Answer;

namespace {

class UserSave : public ::testing::Test {
protected:
  void SetUp() override {
    root = fs::path(BUNKER_BINARY_DIR) / "user_save_test" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what a run that ended before TearDown may have left, since the missing-save test
    // relies on an empty directory.
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }

  // A player with something in every saved group.
  static UserInfo Filled() {
    UserInfo user;
    user.UserNo = 4242;
    user.CSID = "cs-1";
    user.LV = 12;
    user.Name = "Rook";
    user.IsNickChange = true;
    user.iap_count = 3;
    // The count 6000000000 does not fit in 32 bits, so narrowing anywhere on the way to disk and
    // back would show in Cash().
    Answer items(R"([[1, 0, 77, 0], [4, 0, 6000000000, 0], [3100, 9, 1, 1]])");
    EXPECT_TRUE(user.READ_RES_ITEMINFO(items.Root(), true));
    user.GetItem(3100, 9).IsNew = true;
    user.Bunker.LV = 4;
    user.Bunker.Upgrade = {1, 2, 3};
    user.GetEquip(EEquipType::Core).LV = 8;
    user.DeckIdx = user.ChangeDeck = 1;
    user.GetDeckInfo(1).Equip[EEquipType::Radar] = {3100, 9};
    user.GetDeckInfo(1).GetChips(EEquipType::Radar)[1] = 8200;
    UStage& stage = user.GetStage(EContentType::Stage_Elite);
    stage.Clear = 5;
    stage.LTime = 123456789012;
    stage.ClearRewards.push_back({EContentType::Stage_Elite, 5, 2, {true, false, false}, 20, 95, 0.5f});
    user.Skin[501] = 3;
    user.GetUnit(101).LV = 6;
    user.UnitSkinSkill = {0, 501, 0};
    return user;
  }

  fs::path root;
};

}  // namespace

TEST_F(UserSave, ASaveReadsBackWhole) {
  Utile_Class_Files files(root.string());
  const UserInfo saved = Filled();
  ASSERT_TRUE(saved.Save_UserInfo(files));
  // The file is stored enciphered: the nickname does not appear in the clear.
  const auto bytes = files.GetData(UserInfo::SAVE_NAME, UserInfo::SAVE_EXT);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()).find("Rook"), std::string::npos);

  UserInfo loaded;
  ASSERT_TRUE(loaded.Load_UserInfo(files));
  // A value that ToSaveText leaves out would be absent on both sides and still compare equal, so
  // some fields are also checked directly below.
  EXPECT_EQ(loaded.ToSaveText(), saved.ToSaveText());
  EXPECT_EQ(loaded.Cash(), 6000000000);
  EXPECT_EQ(loaded.UserNo, 4242);
  EXPECT_TRUE(loaded.GetItem(3100, 9).IsLock);
  EXPECT_EQ(loaded.GetDeckInfo(1).GetChips(EEquipType::Radar)[1], 8200);
  EXPECT_EQ(loaded.GetStage(EContentType::Stage_Elite).LTime, 123456789012);
}

TEST_F(UserSave, AKillMidSaveLeavesThePreviousSave) {
  using engine::SaveHookAction;
  using engine::SaveStep;
  // Rename is among the steps: even a save stopped there must leave the first one readable.
  for (SaveStep step : {SaveStep::Open, SaveStep::Write, SaveStep::Sync, SaveStep::Close, SaveStep::Rename}) {
    Utile_Class_Files files(root.string());
    const UserInfo first = Filled();
    ASSERT_TRUE(first.Save_UserInfo(files));
    UserInfo second = Filled();
    // The only difference between the two players, so a loaded level of 12 or 99 tells which save
    // was read.
    second.LV = 99;
    files.SetSaveHook([step](SaveStep now) { return now == step ? SaveHookAction::Kill : SaveHookAction::Continue; });
    EXPECT_FALSE(second.Save_UserInfo(files)) << engine::SaveStepName(step);
    // What a restart reads is the whole first save.
    const Utile_Class_Files restarted(root.string());
    UserInfo loaded;
    ASSERT_TRUE(loaded.Load_UserInfo(restarted)) << engine::SaveStepName(step);
    EXPECT_EQ(loaded.LV, 12) << engine::SaveStepName(step);
    EXPECT_EQ(loaded.ToSaveText(), first.ToSaveText());
    // The same helper must be able to save again after a stopped attempt, whatever that attempt
    // left behind.
    files.SetSaveHook({});
    ASSERT_TRUE(second.Save_UserInfo(files));
    // `restarted` was created before this save, so reading 99 also shows that loading goes back to
    // the disk.
    ASSERT_TRUE(loaded.Load_UserInfo(restarted));
    EXPECT_EQ(loaded.LV, 99);
    fs::remove_all(root);
    fs::create_directories(root);
  }
}

TEST_F(UserSave, MissingOrDamagedSaveKeepsAFreshPlayer) {
  Utile_Class_Files files(root.string());
  UserInfo user;
  EXPECT_FALSE(user.Load_UserInfo(files));
  EXPECT_EQ(user.LV, 1);

  // This save holds level 12, so a load that failed after taking some fields could show as a level
  // other than 1.
  ASSERT_TRUE(Filled().Save_UserInfo(files));
  const fs::path file = files.Get_FileFullName(UserInfo::SAVE_NAME, UserInfo::SAVE_EXT);
  const auto size = fs::file_size(file);
  fs::resize_file(file, size / 2);  // a save cut short by a full disk
  EXPECT_FALSE(user.Load_UserInfo(files));
  EXPECT_EQ(user.LV, 1);

  // Enciphered and whole, but not a save of ours.
  ASSERT_TRUE(files.SaveData_String(UserInfo::SAVE_NAME, UserInfo::SAVE_EXT, files.GetFileEncodingProc(R"({"LV": 5})")).ok);
  // The text went through the same enciphering as a real save, so the refusal has to come from its
  // content; level 5 would show if it were taken.
  EXPECT_FALSE(user.Load_UserInfo(files));
  EXPECT_EQ(user.LV, 1);
}
