// The table packer: stored form round trips, other build settings, the reader's view of a
// table and the check that fails a table whose lines do not fit its record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/bunker_pack/pack_commands.h"
#include "user/util/utile_class_files.h"

namespace fs = std::filesystem;

namespace {
// Gives each test a folder of its own with an empty "tables" folder in it, and removes it again
// afterwards.
class BunkerPack : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id together with the test name keeps runs that overlap, and tests run in
    // parallel, out of each other's files.
    dir_ = fs::temp_directory_path() / ("bunker_pack_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "tables");
  }
  void TearDown() override {
    std::error_code ec;
    // With an error code the removal does not throw, so a folder that cannot be deleted does not
    // fail a test that passed.
    fs::remove_all(dir_, ec);
  }
  void Write(const fs::path& path, const std::string& text) {
    // Binary mode keeps CR LF and stored bytes as they are. The stream closes on return, so the
    // file is complete before the packer reads it.
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
  // A const reference to the settings: a test that needs other values copies them first, as the
  // one with a second key does.
  const BuildSettings& settings_ = BuildSettings::Builtin();
};

// Reads the packed text back in two ways, through the packer and through the game's own class,
// since a round trip inside the packer alone would also pass if both its directions were wrong
// alike. The text includes a quoted comma and Korean letters.
TEST_F(BunkerPack, PackedTableUnpacksToTheSameTextAndIsWhatTheGameDeciphers) {
  const std::string csv = "1,Hello\r\n2,\"a, b\"\r\n3,한글\r\n";
  std::string stored, back, error;
  ASSERT_TRUE(bunker_pack::PackText(settings_, csv, {}, &stored, &error)) << error;
  EXPECT_EQ(stored.find("Hello"), std::string::npos);
  ASSERT_TRUE(bunker_pack::UnpackText(settings_, stored, {}, &back, &error)) << error;
  EXPECT_EQ(back, csv);
  Utile_Class_Files files({}, settings_);
  auto game = files.DecodeStoredText(stored);
  ASSERT_TRUE(game.has_value());
  EXPECT_EQ(*game, csv);
}

TEST_F(BunkerPack, KeySlotCompressionAndOtherSettings) {
  const std::string save = "{\"level\":12,\"gold\":3400}";
  std::string stored, back, error;
  // Key slot 0 with compression. Reading needs the same options as writing: further down, slot 1
  // cannot open what slot 0 stored.
  bunker_pack::StoredOptions options{0, true};
  ASSERT_TRUE(bunker_pack::PackText(settings_, save, options, &stored, &error));
  ASSERT_TRUE(bunker_pack::UnpackText(settings_, stored, options, &back, &error)) << error;
  EXPECT_EQ(back, save);
  EXPECT_FALSE(bunker_pack::UnpackText(settings_, stored, {1, true}, &back, &error)) << "the other key slot";

  BuildSettings release = settings_;
  // Changes the slot that the default options use; with a change in the other slot both settings
  // would read the same text.
  release.aesKey[1] = "Release!Key1-Data&22ch";
  ASSERT_TRUE(bunker_pack::PackText(release, save, {}, &stored, &error));
  EXPECT_TRUE(bunker_pack::UnpackText(release, stored, {}, &back, &error));
  // A wrong key may be noticed or may give some other text, so a true result is allowed as long as
  // the save itself does not come back.
  EXPECT_FALSE(bunker_pack::UnpackText(settings_, stored, {}, &back, &error) && back == save);
  EXPECT_FALSE(bunker_pack::UnpackText(settings_, "not base64 at all!", {}, &back, &error));
  EXPECT_FALSE(error.empty());
  // A slot number out of range is refused through the return value.
  EXPECT_FALSE(bunker_pack::PackText(settings_, save, {5, false}, &stored, &error));
}

// Doubled quotes inside a quoted field become one, so the second field is x,"y" with its comma
// kept. The blank line is dropped, leaving two lines, and "6,,b," gives 6, an empty field and b.
TEST_F(BunkerPack, FieldsShowsTheLinesAsTheGameSplitsThem) {
  const std::string csv = "5,\"x,\"\"y\"\"\",z\r\n\r\n6,,b,\r\n";
  auto plain = nlohmann::json::parse(bunker_pack::FieldsJson(settings_, csv));
  ASSERT_EQ(plain["lines"].size(), 2u);
  EXPECT_EQ(plain["lines"][0][1], "x,\"y\"");
  EXPECT_EQ(plain["lines"][1].size(), 3u) << "a trailing comma gives no empty last field";
  std::string stored, error;
  ASSERT_TRUE(bunker_pack::PackText(settings_, csv, {}, &stored, &error));
  // FieldsJson is not told which form it gets; it has to recognise a stored table by itself.
  EXPECT_EQ(nlohmann::json::parse(bunker_pack::FieldsJson(settings_, stored)), plain) << "a stored table reads the same";
}

// The first buff line has the 10 fields of the record, the second has 11 and the third 4. The
// result is the number of problems, so 2.
TEST_F(BunkerPack, CheckFailsOnAFieldTooManyOrTooFewAndNamesTheLine) {
  Write(dir_ / "tables" / "BuffInfo.csv", "3,Slow,1,2,0.3,3,0,0.3,0,0.6\r\n4,Fire,1,2,0.3,3,0,0.3,0,0.6,7\r\n5,Fire,1,2\r\n");
  Write(dir_ / "tables" / "StageInfo.csv", "1001,0,Stage_Normal,1,1,1,1,1,0,,0,,0,,,0,,,0,,0,0,0,\r\n");
  std::ostringstream report;
  EXPECT_EQ(bunker_pack::CheckFolder(settings_, (dir_ / "tables").string(), report), 2) << report.str();
  EXPECT_NE(report.str().find("BuffInfo.csv:2: the line has 11 fields, the record reads 10"), std::string::npos)
      << report.str();
  EXPECT_NE(report.str().find("BuffInfo.csv:3:"), std::string::npos);
  EXPECT_EQ(report.str().find("StageInfo.csv"), std::string::npos) << "a trailing empty field counts";
}

// A stored table is deciphered before its lines are counted, and a file whose name belongs to no
// table is a problem in its own right. One of each makes 2.
TEST_F(BunkerPack, CheckReadsStoredTablesAndRejectsUnknownFiles) {
  std::string stored, error;
  ASSERT_TRUE(bunker_pack::PackText(settings_, "3,Slow,1,2,0.3,3,0,0.3,0\r\n", {}, &stored, &error));
  Write(dir_ / "tables" / "BuffInfo.bytes", stored);
  Write(dir_ / "tables" / "Bogus.csv", "1\r\n");
  std::ostringstream report;
  EXPECT_EQ(bunker_pack::CheckFolder(settings_, (dir_ / "tables").string(), report), 2) << report.str();
  EXPECT_NE(report.str().find("Bogus.csv: no table of the game"), std::string::npos);
  EXPECT_NE(report.str().find("BuffInfo.bytes:1: the line has 9 fields, the record reads 10"), std::string::npos)
      << report.str();
}

TEST_F(BunkerPack, PackFolderWritesTheDisguisedAndThePlainName) {
  Write(dir_ / "tables" / "ItemInfo.csv", "2,20,21,Coin,Normal,i2,0,2,0,0,0,0,0,0,None\r\n");
  std::ostringstream report;
  ASSERT_TRUE(bunker_pack::PackFolder(settings_, (dir_ / "tables").string(), (dir_ / "res").string(), report));
  // The expected name comes from the game's own function, so the test fails if packer and game
  // stop agreeing on it.
  const std::string disguised = Utile_Class_Files::Get_FileName_Encode("ItemInfo", 0);
  ASSERT_TRUE(fs::exists(dir_ / "res" / "Datas" / (disguised + ".bytes")));
  ASSERT_TRUE(fs::exists(dir_ / "res" / "Datas" / "ItemInfo.bytes"));
  std::string back, error;
  ASSERT_TRUE(bunker_pack::UnpackText(settings_, Read(dir_ / "res" / "Datas" / "ItemInfo.bytes"), {}, &back, &error));
  EXPECT_EQ(back, "2,20,21,Coin,Normal,i2,0,2,0,0,0,0,0,0,None\r\n");
}

// Guards the real content: an edit that leaves a shipped line with the wrong number of fields
// fails here with the report as its message.
TEST(BunkerPackShipped, TheShippedTablesPassTheCheck) {
  std::ostringstream report;
  EXPECT_EQ(bunker_pack::CheckFolder(BuildSettings::Builtin(), std::string(BUNKER_SOURCE_DIR) + "/content/tables", report),
            0)
      << report.str();
}
}  // namespace
