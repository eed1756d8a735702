/*
 * Reads, writes, compresses and ciphers the game's data files and keeps the list of downloaded
 * packs. A name is turned into a path in the data folder, with its file part encoded; reads try
 * that file, then the packs, then the built-in resources, while saves go to disk through an atomic
 * write. Stored text is unwound as Base64, AES, optional inflate and UTF-8 repair. The pack list
 * is loaded on first use, cached in m_pLocal, and tells Init_Assets which image packs to open. The
 * settings and assets are held by pointer and must outlive the object.
 */
#include "user/util/utile_class_files.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utf8.h>

#include "engine/core/log.h"
#include "engine/crypto/aes256_cbc.h"
#include "engine/crypto/base64.h"
#include "engine/crypto/sha256.h"
#include "engine/data/asset_pack.h"
#include "engine/data/assets.h"
#include "engine/data/atomic_file.h"
#include "user/util/patch_files.h"

namespace fs = std::filesystem;
using engine::crypto::Aes256Cbc;
using engine::crypto::AsBytes;
using engine::crypto::Base64;

namespace {

constexpr std::uint8_t kZeroIv[Aes256Cbc::kBlockSize] = {};

// Both slash kinds count as separators, whatever the platform, so names written with either split
// the same way.
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Splits "dir/sub/name" into "dir/sub" and "name".
std::pair<std::string_view, std::string_view> SplitName(std::string_view name) {
  // The returned views point into `name`, which must outlive them. Without a separator the folder
  // part is empty.
  const auto cut = name.find_last_of("/\\");
  if (cut == std::string_view::npos) return {std::string_view(), name};
  return {name.substr(0, cut), name.substr(cut + 1)};
}

std::string JoinPath(std::string_view a, std::string_view b) {
  // An empty part adds no separator, so callers can join an absent folder without testing for it.
  // "a/" and "b" give "a/b", not a doubled slash.
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  std::string out(a);
  if (!IsSeparator(out.back())) out.push_back('/');
  out.append(b);
  return out;
}

std::string ToLower(std::string_view text) {
  std::string out(text);
  // Changes ASCII letters alone: the bytes of multi-byte UTF-8 characters pass unchanged and the
  // locale has no say.
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Drops the extension of the last path part ("a/b.sv" -> "a/b").
std::string WithoutExtension(std::string_view path) {
  // The dot is searched in the last part only, so a folder such as "v1.2" keeps its name.
  const auto [dir, file] = SplitName(path);
  const auto dot = file.rfind('.');
  const std::string_view stem = dot == std::string_view::npos ? file : file.substr(0, dot);
  return dir.empty() ? std::string(stem) : JoinPath(dir, stem);
}

// Nothing means the file could not be opened or read; an empty file gives an empty buffer instead.
std::optional<engine::crypto::Bytes> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  engine::crypto::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool IsRegularFile(const std::string& path) {
  // With the error code a missing or unreachable path answers false instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// One pass of zlib over `input` in deflate (compress) or inflate mode.
std::optional<engine::crypto::Bytes> RunZlib(bool compress, int windowBits, Utile_Class_Files::ByteView input,
                                             std::size_t maxOutput, std::string* error) {
  // The zeroed structure selects zlib's default allocators and leaves avail_in at 0, which makes
  // the loop feed the first piece. A negative `windowBits` means raw deflate, and 16 added to it
  // means a gzip wrapper.
  z_stream stream{};
  const int init = compress ? deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY)
                            : inflateInit2(&stream, windowBits);
  if (init != Z_OK) {
    if (error) *error = "zlib could not start";
    return std::nullopt;
  }
  engine::crypto::Bytes out;
  // deflateBound gives a worst-case size for compression. Inflating starts from a guess of four
  // times the input and at least 1024 bytes: 100 bytes of input start with 1024, 1000 bytes with
  // 4000.
  out.resize(compress ? deflateBound(&stream, static_cast<uLong>(input.size())) + 16
                      : std::max<std::size_t>(input.size() * 4, 1024));
  // next_in is set once. zlib moves it forward itself, so later pieces only refill avail_in. The
  // cast is for zlib's signature; the input is not written to.
  stream.next_in = const_cast<Bytef*>(input.data());
  std::size_t inputLeft = input.size();
  int status = Z_OK;
  bool failed = false;
  while (true) {
    if (stream.avail_in == 0 && inputLeft > 0) {
      // zlib counts in uInt, which is narrower than size_t on 64-bit platforms, so large input
      // goes in pieces of at most 1 GiB: 2.5 GiB becomes 1, 1 and 0.5.
      const auto piece = static_cast<uInt>(std::min<std::size_t>(inputLeft, 1u << 30));
      stream.avail_in = piece;
      inputLeft -= piece;
    }
    // Room is made before the call, so zlib always has at least one byte to write to. The buffer
    // doubles up to `maxOutput`; needing more than that ends the run as a failure.
    if (stream.total_out >= out.size()) {
      if (out.size() >= maxOutput) {
        if (error) *error = "inflated data exceeds the size limit";
        failed = true;
        break;
      }
      out.resize(std::min(out.size() * 2, maxOutput));
    }
    const std::size_t room = out.size() - stream.total_out;
    // Recomputed on each round from the running total, because resize may have moved the buffer.
    stream.next_out = out.data() + stream.total_out;
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(room, 1u << 30));
    const uInt availBefore = stream.avail_out;
    const uInt inBefore = stream.avail_in;
    // Z_FINISH may be given only once the last piece has been handed over; before that it would
    // close the stream while input is still to come.
    status = compress ? deflate(&stream, inputLeft == 0 ? Z_FINISH : Z_NO_FLUSH) : inflate(&stream, Z_NO_FLUSH);
    if (status == Z_STREAM_END) break;
    // Z_BUF_ERROR is not fatal in zlib: it reports that no progress was possible. Comparing both
    // counters with their values before the call tells a real standstill from a round that
    // consumed or produced something.
    if (status == Z_BUF_ERROR && stream.avail_out == availBefore && stream.avail_in == inBefore) {
      // No progress: an inflate that ran out of input before its end is a truncated stream.
      if (!compress && stream.avail_in == 0 && inputLeft == 0) {
        if (error) *error = "compressed data is truncated";
        failed = true;
        break;
      }
      if (stream.avail_out != 0) {
        if (error) *error = "compressed data is damaged";
        failed = true;
        break;
      }
      continue;
    }
    // Z_OK, and Z_BUF_ERROR with some progress, go round again; any other status ends the run,
    // with zlib's own message when it has one.
    if (status != Z_OK && status != Z_BUF_ERROR) {
      if (error) *error = stream.msg ? std::string("compressed data is damaged: ") + stream.msg : "compressed data is damaged";
      failed = true;
      break;
    }
  }
  const std::size_t produced = stream.total_out;
  // Reached on success and on failure alike, so zlib's internal state is freed on each way out of
  // the loop.
  if (compress) deflateEnd(&stream);
  else inflateEnd(&stream);
  if (failed) return std::nullopt;
  // Cuts the spare room off, leaving exactly the bytes produced.
  out.resize(produced);
  return out;
}

// Length of the valid UTF-8 prefix of data[0, size): ASCII eight bytes at a time, other
// sequences checked for overlong forms, surrogates and the U+10FFFF limit.
std::size_t ValidUtf8Prefix(const unsigned char* data, std::size_t size) {
  std::size_t i = 0;
  while (i < size) {
    if (i + 8 <= size) {
      std::uint64_t word;
      std::memcpy(&word, data + i, 8);
      // The mask picks the top bit of each of the eight bytes; all clear means eight ASCII
      // characters. It is the same for every byte, so byte order does not matter, and memcpy
      // avoids an unaligned read.
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char lead = data[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    // These bounds apply to the second byte only. Some lead bytes narrow them below: E0 80 80 is
    // refused because 80 is under A0, and ED A0 80 because A0 is over 9F.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;       // no overlong forms
      else if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      else if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
      // Stray continuation bytes (80 to BF), the overlong leads C0 and C1, and F5 upwards end the
      // prefix here.
      return i;
    }
    // A sequence cut off by the end of the data does not count: 'a' followed by E2 82 gives a
    // prefix of 1.
    if (i + length > size) return i;
    if (data[i + 1] < low || data[i + 1] > high) return i;
    for (std::size_t k = 2; k < length; ++k) {
      // The remaining bytes need only the continuation form, 10xxxxxx.
      if ((data[i + k] & 0xC0) != 0x80) return i;
    }
    i += length;
  }
  return size;
}

}  // namespace

// --- Construction and folder ------------------------------------------------------------------

Utile_Class_Files::Utile_Class_Files(std::string dataFolder, const BuildSettings& settings, engine::Assets* assets)
    : m_settings(&settings), m_assets(assets) {
  // SHA-256 yields 32 bytes, the key size of AES-256, whatever the length of the configured text.
  // Hashing once here spares the cipher calls from repeating it.
  for (int slot = 0; slot < 2; ++slot) m_aesKey[slot] = engine::crypto::Sha256::Hash(settings.aesKey[slot]);
  // An empty folder leaves the path unset until SetPath is called.
  if (!dataFolder.empty()) SetPath(std::move(dataFolder));
}

// Leaves the stored path ending in a single separator, since GetPatchFileFullPath and CheckFile
// append to it directly: "data//" becomes "data/". The loop stops at one character so that the
// root "/" survives.
void Utile_Class_Files::SetPath(std::string dataFolder) {
  while (dataFolder.size() > 1 && IsSeparator(dataFolder.back())) dataFolder.pop_back();
  std::error_code ec;
  fs::create_directories(dataFolder, ec);
  // The failure is logged but the path is still taken, so later reads and writes go to that folder
  // and report their own errors.
  if (ec) engine::Log::Error("[Files] cannot create the data folder {}: {}", dataFolder, ec.message());
  if (dataFolder.empty() || !IsSeparator(dataFolder.back())) dataFolder.push_back('/');
  m_strPath = std::move(dataFolder);
}

Utile_Class_Files::Bytes Utile_Class_Files::GetBytes(std::string_view text) {
  const auto bytes = AsBytes(text);
  return Bytes(bytes.begin(), bytes.end());
}

void Utile_Class_Files::MakeValidUtf8(std::string& text) {
  const std::size_t valid = ValidUtf8Prefix(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  // Text that is already valid, the usual case, returns without a copy.
  if (valid == text.size()) return;
  const auto tail = text.begin() + static_cast<std::ptrdiff_t>(valid);
  std::string fixed(text.begin(), tail);
  fixed.reserve(text.size() + 16);
  // Scans again only from the first bad byte. Bytes "ab", FF, "cd" keep the prefix "ab", then get
  // U+FFFD (three bytes) and "cd"; replacements can lengthen the text, hence the extra reserve.
  utf8::replace_invalid(tail, text.end(), std::back_inserter(fixed), 0xFFFD);
  text = std::move(fixed);
}

std::string Utile_Class_Files::GetString(ByteView bytes) {
  std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  MakeValidUtf8(text);
  return text;
}

std::string Utile_Class_Files::Get_FileName_Encode(std::string_view name, int mode) {
  // Any other mode returns the name with its folder, whereas the two encoded modes return the file
  // part alone; callers that need the folder must join it again.
  if (mode != FILENAME_BASE64 && mode != FILENAME_HEXA) return std::string(name);
  const std::string_view file = SplitName(name).second;
  // Bytes, not characters, are reversed before encoding, and Get_FileName_Decode turns them back.
  // In hexadecimal mode "ab" becomes 'b', 'a' and so "6261".
  Bytes reversed(file.rbegin(), file.rend());
  // The URL form is needed because the '/' of standard Base64 would be read as a folder separator.
  if (mode == FILENAME_BASE64) return Base64::EncodeUrl(reversed);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(reversed.size() * 2);
  for (std::uint8_t b : reversed) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

std::optional<std::string> Utile_Class_Files::Get_FileName_Decode(std::string_view name, int mode) {
  if (mode != FILENAME_BASE64 && mode != FILENAME_HEXA) return std::string(name);
  const std::string_view file = SplitName(name).second;
  Bytes bytes;
  if (mode == FILENAME_HEXA) {
    // An odd length cannot be pairs of digits, so the name is taken as not encoded and returned as
    // it came. A wrong digit, by contrast, gives nothing.
    if (file.size() % 2 != 0) return std::string(name);
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    for (std::size_t i = 0; i < file.size(); i += 2) {
      const int hi = hex(file[i]);
      const int lo = hex(file[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
  } else {
    // The platform's decoder: "-" and "_" back to "+" and "/", padding restored.
    std::string standard(file);
    for (char& c : standard) {
      if (c == '-') c = '+';
      else if (c == '_') c = '/';
    }
    // One character left over carries 6 bits, less than a byte, so no valid encoding has this
    // length. Two left over hold one byte and need "==", three hold two bytes and need "=".
    if (standard.size() % 4 == 1) return std::nullopt;
    if (standard.size() % 4 == 2) standard += "==";
    else if (standard.size() % 4 == 3) standard += "=";
    auto decoded = Base64::Decode(standard);
    if (!decoded) return std::nullopt;
    bytes = std::move(*decoded);
  }
  // The order must be restored before GetString: multi-byte characters are still backwards here
  // and would be replaced as invalid.
  std::reverse(bytes.begin(), bytes.end());
  return GetString(bytes);
}

std::string Utile_Class_Files::Get_FileFullName(std::string_view name, std::string_view extension) const {
  return Get_FileFullName(m_strPath, name, extension);
}

std::string Utile_Class_Files::Get_FileFullName(std::string_view path, std::string_view name,
                                                std::string_view extension) {
  std::string ext(extension);
  // "sv" and ".sv" therefore name the same file.
  if (ext.empty() || ext.front() != '.') ext.insert(ext.begin(), '.');
  return Get_FileFullName_Encode(path, name, ext, FILENAME_DEFAULT_MODE);
}

std::string Utile_Class_Files::Get_FileFullName_Encode(std::string_view path, std::string_view name,
                                                       std::string_view extension, int mode) {
  // Only the last part is encoded; folders inside the name keep their plain spelling.
  const auto [dir, file] = SplitName(name);
  std::string encoded = Get_FileName_Encode(file, mode);
  encoded.append(extension);
  std::string joined = JoinPath(JoinPath(path, dir), encoded);
  std::error_code ec;
  const fs::path absolute = fs::absolute(fs::path(joined), ec);
  // Normalising folds "." and ".." in the text alone, without resolving links on disk. If no
  // absolute path can be formed, the joined one is used as it stands.
  return ec ? joined : absolute.lexically_normal().string();
}

// --- Reading ------------------------------------------------------------------------------------

std::optional<Utile_Class_Files::Bytes> Utile_Class_Files::GetData(std::string_view name,
                                                                  std::string_view extension) const {
  return GetData(name, extension, UINT64_MAX, nullptr);
}

std::optional<Utile_Class_Files::Bytes> Utile_Class_Files::GetData(std::string_view name, std::string_view extension,
                                                                  std::uint64_t maxBytes,
                                                                  std::string* tooLarge) const {
  // Going over the cap and finding no file both return nothing; the text in `tooLarge` is how a
  // caller tells them apart.
  const auto refuse = [&](const std::string& file, std::uint64_t size) -> std::optional<Bytes> {
    if (tooLarge) *tooLarge = file + " is " + std::to_string(size) + " bytes, over the cap of " + std::to_string(maxBytes);
    return std::nullopt;
  };
  const std::string full = Get_FileFullName(name, extension);
  // A file in the data folder takes precedence over packs and built-in resources. Once it exists
  // the search ends here, even when it is too large or cannot be read, so older packed data does
  // not silently take its place.
  if (IsRegularFile(full)) {
    const engine::ReadResult read = engine::ReadWholeFile(full, maxBytes);
    if (read.too_large) {
      std::error_code ec;
      return refuse(full, fs::file_size(full, ec));
    }
    if (!read.bytes) {
      engine::Log::Warn("[Files] cannot read {}: {}", full, read.error);
      return std::nullopt;
    }
    return Bytes(read.bytes->begin(), read.bytes->end());
  }
  const std::string_view dir = SplitName(name).first;
  // Packs and built-in resources are searched by the same encoded file name as the disk, with the
  // extension removed because it is added separately below.
  const std::string encodedName = WithoutExtension(SplitName(full).second);
  std::string ext(extension);
  // The dot is dropped because the built-in candidates add their own.
  if (!ext.empty() && ext.front() == '.') ext.erase(ext.begin());
  // Packs keep data files without the "Datas" folder of their name.
  std::string_view packDir = dir;
  if (packDir.substr(0, 5) == "Datas") {
    packDir.remove_prefix(5);
    while (!packDir.empty() && IsSeparator(packDir.front())) packDir.remove_prefix(1);
  }
  // Separates "not in a pack", after which the search goes on, from "found but over the cap",
  // which stops it.
  std::string packTooLarge;
  if (auto bytes = GetAsset(AssetPos::Datas, JoinPath(packDir, encodedName), ext, maxBytes, &packTooLarge)) return bytes;
  if (!packTooLarge.empty()) {
    if (tooLarge) *tooLarge = packTooLarge;
    return std::nullopt;
  }
  if (!m_assets) return std::nullopt;
  const std::string plain = JoinPath(dir, encodedName);
  // Tried with the extension first, then without. The first candidate found decides the outcome:
  // if it is too large or unreadable, the other is not tried.
  for (const std::string& candidate : {plain + "." + ext, plain}) {
    if (const auto source = m_assets->LocateBuiltin(candidate)) {
      if (source->size > maxBytes) return refuse(source->file.string(), source->size);
      if (auto bytes = engine::ReadAssetSource(*source)) return Bytes(bytes->begin(), bytes->end());
      engine::Log::Warn("[Files] cannot read built-in {}", candidate);
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::string Utile_Class_Files::GetData_String(std::string_view name, std::string_view extension) const {
  const auto bytes = GetData(name, extension);
  // A missing file and an empty one both give "", so a caller that must tell them apart has to use
  // GetData.
  return bytes ? GetString(*bytes) : std::string();
}

std::shared_ptr<Utile_Class_Files::DataLoad> Utile_Class_Files::GetData_Async(
    std::string_view name, std::string_view extension, std::function<void(std::optional<Bytes>)> callback) const {
  // The callback does not run in here: it waits for DataLoad::Step, even when the bytes are
  // already at hand.
  auto load = std::make_shared<DataLoad>();
  load->m_callback = std::move(callback);
  const std::string full = Get_FileFullName(name, extension);
  std::error_code ec;
  if (IsRegularFile(full)) {
    const auto size = fs::file_size(full, ec);
    load->m_fullPath = full;
    // Only the data-folder case is read in steps, from offset 0 over the file's size. If the size
    // cannot be had, 0 is passed.
    load->m_fileLoad = std::make_shared<engine::AssetLoad>(engine::AssetSource{full, 0, ec ? 0 : size},
                                                           engine::AssetOrigin::DataFolder);
    return load;
  }
  // Packs and built-in resources: found now, handed over on the first step.
  load->m_ready = GetData(name, extension);
  return load;
}

bool Utile_Class_Files::DataLoad::Step() {
  // Calling again after the end is harmless: it answers true and the callback does not run a
  // second time.
  if (m_done) return true;
  std::optional<Bytes> result;
  if (m_fileLoad) {
    // False means the read is still under way and the caller must call Step again.
    if (!m_fileLoad->Poll()) return false;
    if (m_fileLoad->HasResult()) {
      const auto& bytes = m_fileLoad->Bytes();
      result = Bytes(bytes.begin(), bytes.end());
    } else {
      result = ReadWholeFile(m_fullPath);  // the chunked read faulted: read it at once
    }
    m_fileLoad.reset();
  } else {
    result = std::move(m_ready);
  }
  // Set before the callback, so a callback that calls Step on the same load finds it finished
  // instead of starting over.
  m_done = true;
  if (m_callback) {
    // Moved into a local so that the function and what it captured are released after the call,
    // even if it holds the load itself. Nothing of the object is touched after the callback, which
    // may therefore drop the last reference to it.
    auto callback = std::move(m_callback);
    callback(std::move(result));
  }
  return true;
}

// --- Writing ------------------------------------------------------------------------------------

engine::SaveResult Utile_Class_Files::SaveData_static(std::string_view folder, std::string_view name,
                                                      std::string_view extension, ByteView bytes,
                                                      const engine::SaveHook& hook) {
  const fs::path target(Get_FileFullName(folder, name, extension));
  std::error_code ec;
  // The error code is not examined: when the folder cannot be made, the write below fails and its
  // result carries the error.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // Player saves and lists stay private to the app.
  engine::SaveResult result = engine::AtomicFile::Write(target, bytes, 0600, hook);
  // The failure is logged here and also returned, so callers need not log it but do have to react
  // to it.
  if (!result.ok) {
    engine::Log::Error("[Files] saving {} failed at {}: {}", target.string(), engine::SaveStepName(result.failed_step),
                       result.error);
  }
  return result;
}

engine::SaveResult Utile_Class_Files::SaveData(std::string_view name, std::string_view extension,
                                               ByteView bytes) const {
  return SaveData_static(m_strPath, name, extension, bytes, m_saveHook);
}

engine::SaveResult Utile_Class_Files::SaveData_String(std::string_view name, std::string_view extension,
                                                      std::string_view text) const {
  return SaveData(name, extension, AsBytes(text));
}

// --- Compression --------------------------------------------------------------------------------

Utile_Class_Files::Bytes Utile_Class_Files::Compress(ByteView bytes, std::size_t offset, std::size_t length) {
  // The offset is limited first, because the length may then cover only what remains. Of 10 bytes,
  // offset 8 and length 5 select the last 2; the sum offset + length is never formed, so it cannot
  // overflow.
  offset = std::min(offset, bytes.size());
  length = std::min(length, bytes.size() - offset);
  return Compress(bytes.subspan(offset, length), COMPRESS_MODE);
}

Utile_Class_Files::Bytes Utile_Class_Files::Compress(ByteView bytes, int32_t mode) {
  switch (mode) {
    case COMPRESS_MODE_DEFLATE:
      // Raw deflate without header or checksum, the form Decompress reads as RFC1951. A failure in
      // zlib comes back as an empty buffer.
      return RunZlib(true, -MAX_WBITS, bytes, SIZE_MAX, nullptr).value_or(Bytes{});
    case COMPRESS_MODE_GZIP:
      return RunZlib(true, MAX_WBITS + 16, bytes, SIZE_MAX, nullptr).value_or(Bytes{});
    case COMPRESS_MODE_ZIP:
      // Stored as it is, so that Decompress in this mode gives the bytes back.
      return Bytes(bytes.begin(), bytes.end());
    // An unknown mode also gives an empty buffer, with no message.
    default:
      return Bytes{};
  }
}

std::optional<Utile_Class_Files::Bytes> Utile_Class_Files::Decompress(ByteView bytes, CompressType type, int32_t mode,
                                                                      std::string* error) {
  switch (mode) {
    case COMPRESS_MODE_DEFLATE: {
      if (type == CompressType::RFC1950) {
        // RFC1950 is a deflate stream behind a two-byte header. The header is skipped and the raw
        // inflater does the rest; it stops at the end of the deflate data and leaves the trailer
        // unread.
        if (bytes.size() < 2) {
          if (error) *error = "zlib stream shorter than its header";
          return std::nullopt;
        }
        bytes = bytes.subspan(2);
      }
      // The size limit keeps a small input from inflating without bound; past it the call fails
      // with a message in `error`.
      return RunZlib(false, -MAX_WBITS, bytes, kMaxInflatedSize, error);
    }
    case COMPRESS_MODE_GZIP:
      // The inflated bytes as they are: binary payloads survive (no pass through text).
      return RunZlib(false, MAX_WBITS + 16, bytes, kMaxInflatedSize, error);
    case COMPRESS_MODE_ZIP:
      return Bytes(bytes.begin(), bytes.end());
    default:
      if (error) *error = "unknown compression mode";
      return std::nullopt;
  }
}

std::optional<Utile_Class_Files::Bytes> Utile_Class_Files::Decompress(ByteView bytes, std::size_t offset,
                                                                      std::size_t length, int64_t /*outsize*/,
                                                                      CompressType type, int32_t mode,
                                                                      std::string* error) {
  // Limits the range as Compress does. The expected output size is not used, since RunZlib grows
  // its buffer as needed.
  offset = std::min(offset, bytes.size());
  length = std::min(length, bytes.size() - offset);
  return Decompress(bytes.subspan(offset, length), type, mode, error);
}

// --- Running-key cipher ---------------------------------------------------------------------

void Utile_Class_Files::EncodeRange(std::uint8_t* data, std::size_t size) const {
  // Unsigned 32-bit arithmetic: the register math must wrap, never overflow a signed int.
  std::uint32_t key = m_settings->desKey;
  const std::uint32_t c1 = m_settings->desC1;
  const std::uint32_t c2 = m_settings->desC2;
  for (std::size_t i = 0; i < size; ++i) {
    // One key byte is taken from bits 8 to 15. With invented values key 0x1234, c1 = 3 and c2 = 5,
    // the byte 0x41 becomes 0x41 ^ 0x12 = 0x53.
    const auto out = static_cast<std::uint8_t>(data[i] ^ (key >> 8));
    data[i] = out;
    // The next key depends on the enciphered byte, which the decoder has too, so both sides run
    // through the same keys. In the same example (0x1234 + 0x53) * 3 + 5 gives 0x379A, and the
    // next byte meets 0x37.
    key = ((key + out) * c1 + c2) & 0xFFFFu;
  }
}

void Utile_Class_Files::DecodeRange(std::uint8_t* data, std::size_t size) const {
  std::uint32_t key = m_settings->desKey;
  const std::uint32_t c1 = m_settings->desC1;
  const std::uint32_t c2 = m_settings->desC2;
  for (std::size_t i = 0; i < size; ++i) {
    // The enciphered byte must be saved before it is overwritten, because the key advances on it
    // and not on the plain byte.
    const std::uint8_t in = data[i];
    data[i] = static_cast<std::uint8_t>(in ^ (key >> 8));
    key = ((key + in) * c1 + c2) & 0xFFFFu;
  }
}

bool Utile_Class_Files::Encode(Bytes& bytes, std::size_t length, std::size_t startOffset) const {
  if (bytes.empty() || length == 0) return false;
  // `length` counts from the start of the buffer, not from `startOffset`: length 10 with offset 4
  // changes bytes 4 to 9.
  length = std::min(length, bytes.size());
  // The key restarts from the setting at each call, so Decode needs the same `startOffset` to get
  // the bytes back. An offset at or past the length changes nothing and still answers true.
  if (startOffset < length) EncodeRange(bytes.data() + startOffset, length - startOffset);
  return true;
}

bool Utile_Class_Files::Decode(Bytes& bytes, std::size_t length, std::size_t startOffset) const {
  if (bytes.empty() || length == 0) return false;
  length = std::min(length, bytes.size());
  if (startOffset < length) DecodeRange(bytes.data() + startOffset, length - startOffset);
  return true;
}

// --- AES ----------------------------------------------------------------------------------------

std::string Utile_Class_Files::EncryptByte(std::string_view text, int keymode) const {
  // The slot indexes a two-element key array, so it must be checked before use.
  if (keymode < 0 || keymode > 1) {
    engine::Log::Error("[Files] unknown key slot {}", keymode);
    return {};
  }
  const auto cipher = Aes256Cbc::Encrypt(m_aesKey[keymode], kZeroIv, AsBytes(text));
  // Both an unknown slot and a failed encryption give an empty string.
  return cipher ? Base64::Encode(*cipher) : std::string();
}

std::optional<Utile_Class_Files::Bytes> Utile_Class_Files::DecryptByte(ByteView bytes, int keymode,
                                                                       std::string* error) const {
  if (keymode < 0 || keymode > 1) {
    if (error) *error = "unknown key slot";
    return std::nullopt;
  }
  // Takes the raw cipher bytes: text made by EncryptByte must go through Base64 decoding first and
  // be read with the same key slot.
  return Aes256Cbc::Decrypt(m_aesKey[keymode], kZeroIv, bytes, error);
}

std::optional<Utile_Class_Files::Bytes> Utile_Class_Files::GetFileDecodingProc(ByteView bytes,
                                                                               std::string* error) const {
  // Whichever step fails, decoding or deciphering, writes its own reason to `error`.
  const auto cipher = Base64::Decode(engine::crypto::AsText(bytes), error);
  if (!cipher) return std::nullopt;
  // Key slot 1 is the one for stored files, the same as in DecodeStoredText.
  return DecryptByte(*cipher, 1, error);
}

std::optional<std::string> Utile_Class_Files::DecodeStoredText(std::string_view stored, bool compressed,
                                                               std::string* error) const {
  // Base64 into one buffer, deciphered in place (CBC decryption may overlap exactly).
  std::string buffer(Base64::MaxDecodedSize(stored.size()), '\0');
  // Stays valid until deciphering is over because the buffer, sized for the largest possible
  // decoding, is not resized before then.
  auto* data = reinterpret_cast<std::uint8_t*>(buffer.data());
  std::size_t cipherSize = 0;
  if (!Base64::DecodeInto(stored, data, &cipherSize, error)) return std::nullopt;
  std::size_t plainSize = 0;
  // Source and destination both start at `data`; an offset between them would break the in-place
  // decryption.
  if (!Aes256Cbc::DecryptInto(m_aesKey[1], kZeroIv, engine::crypto::ByteView(data, cipherSize), data, &plainSize,
                              error)) {
    return std::nullopt;
  }
  // Drops the spare room and the bytes the decoded text no longer needs, so the inflater sees the
  // plain data alone.
  buffer.resize(plainSize);
  if (compressed) {
    auto inflated = Decompress(AsBytes(buffer), CompressType::RFC1951, COMPRESS_MODE_DEFLATE, error);
    if (!inflated) return std::nullopt;
    buffer.assign(reinterpret_cast<const char*>(inflated->data()), inflated->size());
  }
  // Comes last because the deciphered bytes may still be compressed, and repairing those as text
  // would corrupt them.
  MakeValidUtf8(buffer);
  return buffer;
}

std::string Utile_Class_Files::Get_UserName_Encode(std::string_view name) const {
  // Compress, cipher, then Base64. Get_UserName_Decode undoes the three in reverse, so a change in
  // one has to be made in both.
  Bytes packed = Compress(AsBytes(name));
  Encode(packed, packed.size(), 0);
  return Base64::Encode(packed);
}

std::optional<std::string> Utile_Class_Files::Get_UserName_Decode(std::string_view encoded) const {
  // Bad Base64 or data that does not inflate gives nothing; the cipher step in between has no
  // check of its own.
  auto packed = Base64::Decode(encoded);
  if (!packed) return std::nullopt;
  Decode(*packed, packed->size(), 0);
  auto plain = Decompress(*packed);
  if (!plain) return std::nullopt;
  return GetString(*plain);
}

// --- Checks -------------------------------------------------------------------------------------

bool Utile_Class_Files::CheckFile(std::string_view fileName) {
  // Loads the pack list from disk if this is its first use.
  const patch_data& list = GetLocalCDNData();
  for (const file_data& entry : list.crcs) {
    // The first entry with this file name decides; a later duplicate is not looked at.
    if (entry.file != fileName) continue;
    const std::string relative = entry.path.empty() ? entry.file : entry.path + "/" + entry.file;
    // Names come from a downloaded list: never look outside the data folder.
    if (!engine::IsSafeAssetName(relative)) return false;
    std::error_code ec;
    const std::string full = m_strPath + relative;
    if (!fs::is_regular_file(full, ec)) return false;
    const auto length = fs::file_size(full, ec);
    // The file must have exactly the listed size. The listed crc is not compared here.
    return !ec && static_cast<int64_t>(length) == entry.size;
  }
  return false;
}

int64_t Utile_Class_Files::GetNeedDiskSpace(int64_t size) const {
  int64_t free = -1;
  // A supplied m_freeSpace replaces the query of the file system.
  if (m_freeSpace) {
    free = m_freeSpace();
  } else {
    std::error_code ec;
    // With no data folder set, the current folder's volume is asked.
    const fs::space_info space = fs::space(m_strPath.empty() ? "." : m_strPath, ec);
    if (!ec && space.available != static_cast<std::uintmax_t>(-1)) free = static_cast<int64_t>(space.available);
  }
  // Returns the shortfall, not the free space: 100 needed with 30 free gives 70, and 100 with 100
  // free gives 0.
  return free < size ? size - free : 0;
}

// --- Pack list ------------------------------------------------------------------------------------

std::string Utile_Class_Files::GetPatchFileName() { return Get_FileName_Encode("patch", FILENAME_BASE64) + ".txt"; }

// Relies on m_strPath ending in a separator.
std::string Utile_Class_Files::GetPatchFileFullPath() const { return m_strPath + GetPatchFileName(); }

std::string Utile_Class_Files::PatchDataToJson(const patch_data& data) {
  // The ordered type writes the keys in the order they are added here.
  nlohmann::ordered_json json;
  json["size"] = data.size;
  // Created explicitly so that a list without entries is written as [] and not as null.
  json["crcs"] = nlohmann::ordered_json::array();
  for (const file_data& entry : data.crcs) {
    json["crcs"].push_back({{"path", entry.path}, {"file", entry.file}, {"crc", entry.crc}, {"size", entry.size}});
  }
  json["imgBundles"] = data.imgBundles;
  return json.dump();
}

std::optional<Utile_Class_Files::patch_data> Utile_Class_Files::PatchDataFromJson(std::string_view text) {
  // With exceptions switched off, malformed text gives a discarded value, which the next line
  // turns into "nothing".
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  patch_data data;
  auto readInt = [](const nlohmann::json& object, const char* key, int64_t& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;  // absent: the default, as the platform's reader did
    // True from these readers means "carry on", also when the key is absent. A fraction, a text or
    // null is refused for a number, while readText takes null as absent.
    if (!it->is_number_integer()) return false;
    out = it->get<int64_t>();
    return true;
  };
  auto readText = [](const nlohmann::json& object, const char* key, std::string& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
  };
  if (!readInt(json, "size", data.size)) return std::nullopt;
  if (const auto it = json.find("crcs"); it != json.end() && !it->is_null()) {
    if (!it->is_array()) return std::nullopt;
    for (const auto& item : *it) {
      // One malformed item rejects the whole list, so a caller never receives part of it.
      if (!item.is_object()) return std::nullopt;
      file_data entry;
      if (!readText(item, "path", entry.path) || !readText(item, "file", entry.file) ||
          !readInt(item, "crc", entry.crc) || !readInt(item, "size", entry.size)) {
        return std::nullopt;
      }
      data.crcs.push_back(std::move(entry));
    }
  }
  if (const auto it = json.find("imgBundles"); it != json.end() && !it->is_null()) {
    if (!it->is_array()) return std::nullopt;
    for (const auto& item : *it) {
      if (!item.is_string()) return std::nullopt;
      data.imgBundles.push_back(item.get<std::string>());
    }
  }
  return data;
}

void Utile_Class_Files::Load_CDNLocalData() {
  // Any reference obtained earlier from GetLocalCDNData into the old list becomes invalid here.
  m_pLocal.reset();
  const std::string path = GetPatchFileFullPath();
  patch_data data;
  if (IsRegularFile(path)) {
    std::string error;
    const engine::ReadResult stored = engine::ReadWholeFile(path, kMaxPatchListBytes);
    // Reading, deciphering and parsing form a chain: a step runs only if the one before it
    // succeeded, and the log message below names the first that failed.
    std::optional<Bytes> plain = stored.bytes ? GetFileDecodingProc(AsBytes(*stored.bytes), &error) : std::nullopt;
    std::optional<patch_data> parsed = plain ? PatchDataFromJson(engine::crypto::AsText(*plain)) : std::nullopt;
    if (parsed) {
      data = std::move(*parsed);
    } else {
      // A damaged list must not stop the start-up: read it as empty so that the next check
      // downloads everything again.
      engine::Log::Error("[Files] pack list {} unreadable ({}); starting from an empty list", path,
                         !stored.bytes ? stored.error : !plain ? error : "not a pack list");
    }
  }
  const std::string imageName = GetAssetFileNames(AssetPos::Imgs);
  // The image packs are worked out again from the entries, so the stored "imgBundles" has no
  // influence after loading.
  data.imgBundles.clear();
  for (const file_data& entry : data.crcs) {
    // A pack belongs here when its file name contains the encoded "Imgs" anywhere. "Imgs" is
    // reversed to "sgmI", whose first three bytes encode to "c2dt".
    if (entry.file.find(imageName) != std::string::npos) data.imgBundles.push_back(entry.file);
  }
  // Set on every path, damaged or missing file included, which is what allows GetLocalCDNData to
  // dereference it without another test.
  m_pLocal = std::move(data);
}

Utile_Class_Files::patch_data& Utile_Class_Files::GetLocalCDNData() {
  if (!m_pLocal) Load_CDNLocalData();
  return *m_pLocal;
}

const std::vector<std::string>& Utile_Class_Files::GetImgBundleDatas() { return GetLocalCDNData().imgBundles; }

engine::SaveResult Utile_Class_Files::SaveLocalCDNData() const {
  // A list that was never loaded has no changes to save: this reports success and leaves the file
  // on disk alone.
  if (!m_pLocal) return engine::SaveResult{true, engine::SaveStep::Open, {}};
  // GetFileEncodingProc has to remain the inverse of GetFileDecodingProc, which Load_CDNLocalData
  // uses to read the file back.
  const std::string text = GetFileEncodingProc(PatchDataToJson(*m_pLocal));
  engine::SaveResult result = engine::AtomicFile::Write(GetPatchFileFullPath(), text, 0644, m_saveHook);
  if (!result.ok) {
    engine::Log::Error("[Files] saving the pack list failed at {}: {}", engine::SaveStepName(result.failed_step),
                       result.error);
  }
  return result;
}

// --- Packs ----------------------------------------------------------------------------------------

std::string Utile_Class_Files::GetAssetFileNames(AssetPos kind) {
  // Indexed by the numeric value of AssetPos, so the order here must follow that enumeration.
  static constexpr std::string_view kSourceNames[] = {"Datas", "AddRes", "Imgs", "Snds", "Videos", "Font"};
  const auto index = static_cast<std::size_t>(kind);
  if (index >= std::size(kSourceNames)) return {};
  // Lowering the case makes the Base64 undecodable; the result serves only as a name to open or to
  // search for.
  return ToLower(Get_FileName_Encode(kSourceNames[index], FILENAME_BASE64));
}

std::string Utile_Class_Files::GetAssetPath(AssetPos kind, std::string_view name, std::string_view extension) {
  std::string file(name);
  // The extension replaces one the name may already have.
  const auto [dir, base] = SplitName(file);
  if (const auto dot = base.rfind('.'); dot != std::string_view::npos) {
    // `base` views into `file`, so the pointer difference is the dot's position in the whole
    // string: in "img/hero.png" it is 8, which leaves "img/hero". The views must not be used after
    // the appends below.
    file.resize(static_cast<std::size_t>(base.data() + dot - file.data()));
  }
  if (!extension.empty()) {
    if (extension.front() != '.') file.push_back('.');
    file.append(extension);
  }
  std::string path(m_strAssetBasePath);
  path.append(EnumToName(kind));
  path.push_back('/');
  path.append(file);
  // The whole path is lowered, so asset names are looked up in packs without regard to the
  // caller's capitals.
  return ToLower(path);
}

void Utile_Class_Files::SetUseAssetBundle(bool active) {
  // Must be set before Init_Assets, which reads it.
  m_UseBundle = active;
  Init_Assets();
}

void Utile_Class_Files::Init_Assets() {
  if (!m_assets) return;
  // Closing first drops packs opened under the previous mode or list. With packs switched off
  // nothing is opened again.
  m_assets->CloseAllPacks();
  m_assets->SetUsePacks(m_UseBundle);
  if (!m_UseBundle) return;
  for (const std::string& pack : GetImgBundleDatas()) {
    // A pack that fails to open is logged and skipped, so the others still get opened.
    if (!m_assets->OpenPack(pack)) engine::Log::Warn("[Files] image pack {} could not be opened", pack);
  }
}

std::optional<Utile_Class_Files::Bytes> Utile_Class_Files::GetAsset(AssetPos kind, std::string_view name,
                                                                    std::string_view extension) const {
  return GetAsset(kind, name, extension, UINT64_MAX, nullptr);
}

std::optional<Utile_Class_Files::Bytes> Utile_Class_Files::GetAsset(AssetPos kind, std::string_view name,
                                                                    std::string_view extension,
                                                                    std::uint64_t maxBytes,
                                                                    std::string* tooLarge) const {
  if (!m_assets || !m_UseBundle) return std::nullopt;
  const std::string path = GetAssetPath(kind, name, extension);
  std::string withExtension(SplitName(name).second);
  if (!extension.empty()) {
    if (extension.front() != '.') withExtension.push_back('.');
    withExtension.append(extension);
  }
  // Two packs are tried: one named after this very asset, then the one shared by its kind. For
  // "ui/hero" with "png" the first name is the encoding of "hero.png", without the folder.
  for (const std::string& packName : {Get_FileName_Encode(withExtension, FILENAME_BASE64), GetAssetFileNames(kind)}) {
    engine::AssetPack* pack = m_assets->OpenPack(packName);
    if (!pack) continue;
    const auto source = pack->Locate(path);
    if (!source) continue;
    // Being over the cap ends the search at once, without trying the second pack.
    if (source->size > maxBytes) {
      if (tooLarge)
        *tooLarge = packName + ":" + path + " is " + std::to_string(source->size) + " bytes, over the cap of " +
                    std::to_string(maxBytes);
      return std::nullopt;
    }
    // When the read fails the loop moves on to the next pack name instead of giving up.
    if (auto bytes = engine::ReadAssetSource(*source)) return Bytes(bytes->begin(), bytes->end());
  }
  return std::nullopt;
}
