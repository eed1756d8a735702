/*
 * Turns RGBA pictures into PNG bytes and back, with zlib doing the compression and checksums.
 * Encoding builds filtered rows, packs them and wraps the result in three chunks. Decoding walks
 * the chunks, joins the packed data, inflates it to the exact size the header implies, undoes the
 * row filters and widens RGB to RGBA. The save and load functions add file access around these
 * two. Decoding failures come back as an empty result with the reason in the caller's optional
 * string.
 */
#include "engine/window/png_image.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/data/atomic_file.h"

namespace engine::window {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores its numbers with the highest byte first, so 0x01020304 goes out as 1, 2, 3, 4 on any
// machine.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t GetU32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

// Appends length, type, data and checksum. The checksum covers type and data but not the length,
// which is why `start` is taken after the length is written. It is an index, not a pointer,
// because the inserts may move the buffer.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  PutU32(out, static_cast<std::uint32_t>(crc));
}

// Always returns false, so a bool function can report and leave in one statement. A null `error`
// means the caller does not want the reason.
bool Fail(std::string* error, const char* why) {
  if (error != nullptr) *error = why;
  return false;
}

// Inflates exactly `expected` bytes; more or fewer is a broken file.
bool Inflate(const std::vector<std::uint8_t>& in, std::size_t expected, std::vector<std::uint8_t>& out,
             std::string* error) {
  out.assign(expected, 0);
  // Zeroed fields make zlib use its own allocator. Once inflateInit has succeeded, each way out
  // has to pass inflateEnd, or the stream's memory leaks.
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return Fail(error, "zlib could not start");
  zs.next_in = const_cast<Bytef*>(in.data());
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  int rc = inflate(&zs, Z_FINISH);
  const bool filled = zs.avail_out == 0;
  if (rc == Z_BUF_ERROR && filled) {
    // The output is full; the stream must end right here.
    std::uint8_t extra = 0;
    // One spare byte gives zlib room to go on to the end of the stream. If it writes that byte,
    // `avail_out` drops to 0 and the data is rejected as too long.
    zs.next_out = &extra;
    zs.avail_out = 1;
    rc = inflate(&zs, Z_FINISH);
    inflateEnd(&zs);
    return rc == Z_STREAM_END && zs.avail_out == 1 ? true : Fail(error, "image data longer than its size");
  }
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) return Fail(error, "image data is not a complete zlib stream");
  if (!filled) return Fail(error, "image data shorter than its size");
  return true;
}

// Predicts a byte from left (a), above (b) and above-left (c) by taking the one nearest to a + b -
// c. With 10, 20 and 12 the estimate is 18, the distances are 8, 2 and 6, and b wins. Ties go to
// a, then b; PNG fixes this order, so changing it corrupts pictures.
std::uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

}  // namespace

bool PixelImage::IsValid() const {
  return width > 0 && height > 0 &&
         rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

std::vector<std::uint8_t> EncodePng(const PixelImage& image) {
  if (!image.IsValid()) return {};
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> raw;
  raw.reserve((row + 1) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    // Each row starts with its filter number, so a row takes `row + 1` bytes: a 2 pixel wide
    // picture gives 9 per row.
    raw.push_back(0);  // filter: none
    const auto* p = image.rgba.data() + row * static_cast<std::size_t>(y);
    raw.insert(raw.end(), p, p + row);
  }
  // compressBound gives the worst case; compress2 then overwrites `packedSize` with the real
  // length, and the buffer is cut to it.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
  packed.resize(packedSize);

  std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
  std::vector<std::uint8_t> header;
  PutU32(header, static_cast<std::uint32_t>(image.width));
  PutU32(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

std::optional<PixelImage> DecodePng(std::span<const std::uint8_t> bytes, std::string* error) {
  if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
    Fail(error, "not a PNG file");
    return std::nullopt;
  }
  std::size_t pos = kSignature.size();
  int width = 0;
  int height = 0;
  int channels = 0;
  bool haveHeader = false;
  bool ended = false;
  std::vector<std::uint8_t> packed;
  while (!ended) {
    // A chunk takes at least 12 bytes: 4 of length, 4 of type, 4 of checksum. `pos` never passes
    // the end, so the subtraction cannot wrap.
    if (bytes.size() - pos < 12) {
      Fail(error, "file ends inside a chunk");
      return std::nullopt;
    }
    const std::uint32_t length = GetU32(bytes.data() + pos);
    // Comparing with what is left, instead of adding `length` to `pos`, keeps a huge length from
    // overflowing. After this test the data and the checksum lie inside `bytes`.
    if (length > bytes.size() - pos - 12) {
      Fail(error, "chunk longer than the file");
      return std::nullopt;
    }
    const std::uint8_t* type = bytes.data() + pos + 4;
    const std::uint8_t* data = type + 4;
    const std::uint32_t stored = GetU32(data + length);
    if (crc32(0L, type, static_cast<uInt>(length + 4)) != stored) {
      Fail(error, "chunk checksum mismatch");
      return std::nullopt;
    }
    const std::string name(reinterpret_cast<const char*>(type), 4);
    if (name == "IHDR") {
      if (length != 13) {
        Fail(error, "bad header size");
        return std::nullopt;
      }
      const std::uint32_t w = GetU32(data);
      const std::uint32_t h = GetU32(data + 4);
      if (w == 0 || h == 0 || w > kMaxPngSide || h > kMaxPngSide) {
        Fail(error, "picture size out of range");
        return std::nullopt;
      }
      if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[10] != 0 || data[11] != 0 || data[12] != 0) {
        Fail(error, "only 8-bit non-interlaced RGB or RGBA is read");
        return std::nullopt;
      }
      width = static_cast<int>(w);
      height = static_cast<int>(h);
      channels = data[9] == 6 ? 4 : 3;
      haveHeader = true;
    } else if (!haveHeader) {
      Fail(error, "first chunk is not the header");
      return std::nullopt;
    } else if (name == "IDAT") {
      // The picture data is one zlib stream that may be cut at any byte into several chunks, so
      // the pieces are joined before inflating.
      packed.insert(packed.end(), data, data + length);
    } else if (name == "IEND") {
      ended = true;
    } else if ((type[0] & 0x20) == 0) {
      // A capital first letter (bit 0x20 clear) marks a chunk a reader must understand. Others,
      // such as "tEXt", are skipped.
      Fail(error, "unknown critical chunk");
      return std::nullopt;
    }
    pos += 12 + length;
  }
  const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  std::vector<std::uint8_t> raw;
  // At the largest accepted size this is (65536 + 1) * 16384 = 1073758208 bytes, which still fits
  // zlib's 32-bit counters.
  if (!Inflate(packed, (stride + 1) * static_cast<std::size_t>(height), raw, error)) return std::nullopt;

  // Undo the per-row filters in place; `prev` is the row above (zeros for the first).
  std::vector<std::uint8_t> prevZero(stride, 0);
  const std::size_t bpp = static_cast<std::size_t>(channels);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* line = raw.data() + static_cast<std::size_t>(y) * (stride + 1);
    const std::uint8_t filter = line[0];
    std::uint8_t* cur = line + 1;
    // Rows are restored from the top down, so the row above already holds final bytes when this
    // one reads it.
    const std::uint8_t* prev = y == 0 ? prevZero.data() : cur - (stride + 1);
    for (std::size_t i = 0; i < stride; ++i) {
      // `a` is the same channel of the pixel to the left, `bpp` bytes back and already restored.
      // The first pixel of a row has no left neighbour and uses 0.
      const int a = i >= bpp ? cur[i - bpp] : 0;
      const int b = prev[i];
      const int c = i >= bpp ? prev[i - bpp] : 0;
      switch (filter) {
        case 0: break;
        case 1: cur[i] = static_cast<std::uint8_t>(cur[i] + a); break;
        case 2: cur[i] = static_cast<std::uint8_t>(cur[i] + b); break;
        // The sum is made in int, so 200 and 100 average to 150 and do not wrap at 256 first. Only
        // the final addition wraps, as PNG asks.
        case 3: cur[i] = static_cast<std::uint8_t>(cur[i] + (a + b) / 2); break;
        case 4: cur[i] = static_cast<std::uint8_t>(cur[i] + Paeth(a, b, c)); break;
        default:
          Fail(error, "unknown row filter");
          return std::nullopt;
      }
    }
  }
  PixelImage image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = raw.data() + static_cast<std::size_t>(y) * (stride + 1) + 1;
    std::uint8_t* dst = image.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
    for (int x = 0; x < width; ++x, src += channels, dst += 4) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      // RGB files carry no alpha here, so their pixels become fully opaque.
      dst[3] = channels == 4 ? src[3] : 255;
    }
  }
  return image;
}

bool SavePng(const PixelImage& image, const std::filesystem::path& path) {
  const std::vector<std::uint8_t> bytes = EncodePng(image);
  // EncodePng returns no bytes both for an invalid picture and when compression fails; either way
  // no file is written.
  if (bytes.empty()) {
    Log::Error("[Window] no picture to save as {}", path.string());
    return false;
  }
  const SaveResult result = AtomicFile::Write(path, std::span<const std::uint8_t>(bytes));
  if (!result.ok) {
    Log::Error("[Window] could not save {}: {} at step {}", path.string(), result.error, SaveStepName(result.failed_step));
  }
  return result.ok;
}

std::optional<PixelImage> LoadPng(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fail(error, "file cannot be opened");
    return std::nullopt;
  }
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodePng(bytes, error);
}

}  // namespace engine::window
