// Patch-list names stay below the patch root; a downloaded file counts only at its listed
// length and checksum.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>

#include "user/util/patch_files.h"

// Directory and file name are judged by different rules: the directory may have several parts, as
// in "Imgs/Icon", but the file must be a single one, so "sub/a" is refused.
TEST(PatchFiles, AcceptsOnlyPlainRelativeNamesBelowTheRoot) {
  struct Case {
    const char* path;
    const char* file;
    const char* expected;  // nullptr: refused
  };
  const Case cases[] = {
      {"", "a.bundle", "a.bundle"},
      {"Imgs/Icon", "a.png", "Imgs/Icon/a.png"},
      {"../..", "evil", nullptr},
      {"Imgs/../..", "evil", nullptr},
      {"Imgs", "..", nullptr},
      {"/etc", "passwd", nullptr},
      {"Imgs\\..", "a", nullptr},
      {"C:", "a", nullptr},
      {"Imgs//x", "a", nullptr},
      {"./Imgs", "a", nullptr},
      {"Imgs", "sub/a", nullptr},
      {"Imgs", "", nullptr},
  };
  for (const Case& c : cases) {
    const auto got = PatchRelativePath(c.path, c.file);
    if (c.expected) {
      // Stops the test here on a refusal, because the next line reads through the optional.
      ASSERT_TRUE(got) << c.path << " " << c.file;
      EXPECT_EQ(got->generic_string(), c.expected);
    } else {
      EXPECT_FALSE(got) << c.path << " " << c.file;
    }
  }
  // The explicit length 3 keeps the zero byte in the name; from a bare literal the view would end
  // after "a".
  EXPECT_FALSE(PatchRelativePath("Imgs", std::string_view("a\0b", 3)));
  EXPECT_TRUE(ValidatePatchList({{"Imgs", "a.png", 1, 3}, {"", "b", 2, 0}}));
  EXPECT_FALSE(ValidatePatchList({{"Imgs", "a.png", 1, 3}, {"..", "b", 2, 0}})) << "one bad entry refuses the list";
  EXPECT_FALSE(ValidatePatchList({{"Imgs", "a.png", 1, -1}}));
}

TEST(PatchFiles, DownloadCountsOnlyAtItsListedLengthAndChecksum) {
  const auto file = std::filesystem::temp_directory_path() / ("weblink_patch_" + std::to_string(::getpid()));
  const std::string body = "patch file body";
  // The temporary stream closes at the end of this statement, so the whole body is on disk before
  // the checks read it.
  std::ofstream(file, std::ios::binary) << body;
  const auto crc = static_cast<int64_t>(crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  EXPECT_TRUE(CheckDownloadedFile(file, static_cast<int64_t>(body.size()), crc));
  EXPECT_FALSE(CheckDownloadedFile(file, static_cast<int64_t>(body.size()) - 1, crc)) << "short";
  // One flipped bit with the right length leaves the checksum as the sole ground for refusal.
  EXPECT_FALSE(CheckDownloadedFile(file, static_cast<int64_t>(body.size()), crc ^ 1)) << "damaged";
  // Length 0 and checksum 0 are what an empty file would have, so the refusal has to come from the
  // file being absent.
  EXPECT_FALSE(CheckDownloadedFile(file.string() + ".missing", 0, 0));
  std::filesystem::remove(file);
}
