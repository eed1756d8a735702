/*
 * Puts the PNG encoder and decoder through memory and disk. Gradient pictures are encoded and read
 * back, while FilteredRgbPng assembles files byte by byte with Chunk and PutU32, which gives the
 * decoder row filters, depths and colour types chosen by the test. The same builder, together with
 * damaged copies of an encoded picture, feeds the table of files that must be refused with an
 * error text.
 */
#include "engine/window/png_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/data/temp_dir.h"

namespace {

using engine::window::DecodePng;
using engine::window::EncodePng;
using engine::window::PixelImage;

// Each channel follows its own formula, so swapped channels, rows or columns change the bytes. The
// casts wrap at 256: row 20 gives 20 * 13 = 260, stored as 4.
PixelImage Gradient(int w, int h) {
  PixelImage image{w, h, {}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 13),
                                           static_cast<std::uint8_t>((x ^ y) * 3), static_cast<std::uint8_t>(255 - x)});
    }
  }
  return image;
}

// PNG integers are big-endian, so the top byte goes first: 258 becomes 0, 0, 1, 2.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// The length counts the data alone, while the CRC covers type and data. That is why start is taken
// after the length has been written. The type must have at least four characters.
void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

/// A PNG written the way other programs write them: RGB rows, each with its own filter.
std::vector<std::uint8_t> FilteredRgbPng(const std::vector<std::vector<std::uint8_t>>& rows, int width,
                                         const std::vector<std::uint8_t>& filters, std::uint8_t colorType = 2,
                                         std::uint8_t depth = 8) {
  std::vector<std::uint8_t> raw;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // PNG puts one filter byte before each row, so filters needs at least as many entries as rows.
    raw.push_back(filters[r]);
    raw.insert(raw.end(), rows[r].begin(), rows[r].end());
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(size);
  compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
  // compress has put the real length into size; without the cut the IDAT chunk would carry unused
  // bytes from the worst-case buffer.
  packed.resize(size);
  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  // The width is not checked against the row lengths, which lets a caller declare one pixel and
  // supply too few or too many bytes.
  PutU32(header, static_cast<std::uint32_t>(width));
  PutU32(header, static_cast<std::uint32_t>(rows.size()));
  header.insert(header.end(), {depth, colorType, 0, 0, 0});
  Chunk(out, "IHDR", header);
  Chunk(out, "tEXt", {'a', 0, 'b'});  // an ancillary chunk is skipped
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
  return out;
}

TEST(PngImage, RoundTripKeepsEveryByte) {
  const PixelImage image = Gradient(37, 21);
  const auto bytes = EncodePng(image);
  ASSERT_FALSE(bytes.empty());
  std::string error;
  const auto back = DecodePng(bytes, &error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(back->width, 37);
  EXPECT_EQ(back->height, 21);
  EXPECT_EQ(back->rgba, image.rgba);
  // An invalid picture has no PNG form.
  EXPECT_TRUE(EncodePng(PixelImage{2, 2, {1, 2, 3}}).empty());
  EXPECT_TRUE(EncodePng(PixelImage{}).empty());
}

TEST(PngImage, ReadsEveryRowFilterOfOtherWriters) {
  // Two RGB pixels per row; the raw rows below hold the filtered bytes whose decoded values are
  // worked out by hand from the PNG filter rules.
  const std::vector<std::vector<std::uint8_t>> rows = {
      {10, 20, 30, 5, 5, 5},      // none: 10 20 30 | 5 5 5
      {1, 2, 3, 1, 1, 1},         // sub: 1 2 3 | 2 3 4
      {1, 1, 1, 250, 0, 0},       // up: 2 3 4 | 252 3 4
      {1, 1, 1, 1, 1, 1},         // average: 2 2 3 | 128 3 4  ((a+b)/2 + 1)
      {0, 0, 0, 10, 10, 10},      // paeth: 2 2 3 | 138 13 14
  };
  // Row r uses filter r, and the last three build on the decoded row above. Paeth on the second
  // red byte: left 2, above 128, upper left 2 predict 128, and 128 + 10 = 138.
  const auto bytes = FilteredRgbPng(rows, 2, {0, 1, 2, 3, 4});
  std::string error;
  const auto image = DecodePng(bytes, &error);
  ASSERT_TRUE(image.has_value()) << error;
  const std::vector<std::vector<int>> expected = {
      {10, 20, 30, 5, 5, 5}, {1, 2, 3, 2, 3, 4}, {2, 3, 4, 252, 3, 4}, {2, 2, 3, 128, 3, 4}, {2, 2, 3, 138, 13, 14}};
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 2; ++x) {
      const std::uint8_t* p = image->At(x, y);
      for (int c = 0; c < 3; ++c) EXPECT_EQ(p[c], expected[static_cast<std::size_t>(y)][static_cast<std::size_t>(x * 3 + c)]) << y << "," << x;
      EXPECT_EQ(p[3], 255);  // RGB files read as opaque
    }
  }
}

TEST(PngImage, BrokenFilesGiveAReasonNotACrash) {
  const auto good = EncodePng(Gradient(4, 3));
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"not a png", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}});
  // Signature, length and type take 16 bytes, so 20 bytes end right after the width.
  cases.push_back({"cut in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 20)});
  // An IEND chunk is 12 bytes long, so dropping 20 also cuts into the chunk before it.
  cases.push_back({"cut in the data", std::vector<std::uint8_t>(good.begin(), good.end() - 20)});
  auto badCrc = good;
  badCrc[30] ^= 0xFF;  // inside the header's CRC or data
  cases.push_back({"checksum", badCrc});
  auto huge = FilteredRgbPng({{0, 0, 0}}, 1, {0});
  huge[16] = 0x7F;  // width 0x7F000001: far past the limit (CRC fixed below)
  {
    // The CRC spans 4 type bytes and 13 header bytes from offset 12. Recomputing it keeps a
    // checksum mismatch from being the reason for the refusal.
    const uLong crc = crc32(0, huge.data() + 12, 17);
    for (int i = 0; i < 4; ++i) huge[29 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  }
  cases.push_back({"huge size", huge});
  // One 16-bit RGB pixel is six bytes, so the row length is right and the depth is what differs.
  cases.push_back({"16-bit", FilteredRgbPng({{0, 0, 0, 0, 0, 0}}, 1, {0}, 2, 16)});
  cases.push_back({"palette", FilteredRgbPng({{0}}, 1, {0}, 3)});
  cases.push_back({"unknown filter", FilteredRgbPng({{1, 2, 3}}, 1, {7})});
  cases.push_back({"rows too short", FilteredRgbPng({{1, 2}}, 1, {0})});
  cases.push_back({"rows too long", FilteredRgbPng({{1, 2, 3, 4}}, 1, {0})});
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodePng(c.bytes, &error).has_value()) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(PngImage, SavesByAtomicReplaceAndLoadsBack) {
  const engine::test::TempDir dir;
  const auto path = dir / "shot.png";
  const PixelImage image = Gradient(8, 8);
  ASSERT_TRUE(engine::window::SavePng(image, path));
  // The temporary name must be gone once the save has succeeded.
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.tmp"));
  const auto back = engine::window::LoadPng(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->rgba, image.rgba);
  // A folder that does not exist fails and says so; nothing is left behind.
  EXPECT_FALSE(engine::window::SavePng(image, dir / "missing" / "shot.png"));
  EXPECT_FALSE(engine::window::SavePng(PixelImage{}, path));
  std::string error;
  EXPECT_FALSE(engine::window::LoadPng(dir / "none.png", &error).has_value());
  EXPECT_FALSE(error.empty());
}

}  // namespace
