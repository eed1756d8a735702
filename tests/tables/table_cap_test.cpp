// The cap on table files follows the data: every stored table the build ships stays within the
// size the cap was set from, and a file over the cap is refused unread and reported as damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tables/table_source.h"
#include "tables/tool_file.h"
#include "tests/engine/data/temp_dir.h"
#include "user/util/build_settings.h"
#include "user/util/utile_class_files.h"

namespace {

TEST(TableCap, EveryShippedTableFitsWithinAnEighthOfTheCap) {
  const std::filesystem::path datas = std::filesystem::path(BUNKER_BINARY_DIR) / "res" / "Datas";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(datas)) {
    if (entry.path().extension() != ".bytes") continue;
    ++seen;
    EXPECT_LE(entry.file_size(), kLargestShippedTableBytes)
        << entry.path() << " outgrew the size kMaxTableFileBytes was set from";
  }
  EXPECT_GT(seen, 0);
  EXPECT_EQ(kMaxTableFileBytes, 8 * kLargestShippedTableBytes);
}

TEST(TableCap, AFileOverTheCapIsRefusedUnreadAndCountsAsDamagedNotMissing) {
  engine::test::TempDir dir;
  const Utile_Class_Files files{dir.Path().string(), BuildSettings::Builtin()};
  const std::string huge(kMaxTableFileBytes + 1, 'A');
  // The game's source finds the disguised name in the data folder; the tools' source a plain one.
  const std::filesystem::path disguised =
      Utile_Class_Files::Get_FileFullName(dir.Path().string(), "Datas/ItemInfo", ".bytes");
  std::filesystem::create_directories(disguised.parent_path());
  std::ofstream(disguised, std::ios::binary) << huge;
  dir.Put("plain/Datas/ItemInfo.bytes", huge);
  struct Case {
    const char* name;
    TableSource source;
  };
  const Case cases[] = {{"data folder", MakeTableSource(files)},
                        {"plain folder", MakeFolderSource((dir.Path() / "plain").string(), files)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> fetched = c.source.Fetch("Datas/ItemInfo", ".bytes");
    ASSERT_TRUE(fetched.has_value()) << "present, so not missing";
    EXPECT_TRUE(fetched->empty()) << "refused unread";
    EXPECT_ANY_THROW(c.source.Decode(*fetched)) << "the empty text fails its deciphering: a damaged table";
  }
}

}  // namespace
