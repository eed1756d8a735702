/*
 * Turns asset names into byte ranges of files on disk, for a single pack file or for a plain
 * folder used the same way. Open validates a pack file's header and index once and keeps the index
 * in memory, while a folder is looked up on disk at each call. Locate resolves a name to a range,
 * and ReadAssetSource opens the named file afresh for that range, so no stream stays open between
 * reads. Index keys and queries both pass through NormalPath, which is what makes them match.
 */
#include "engine/data/asset_pack.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::string_view kMagic = "BPAK1\n";
// Equals 67,108,864 bytes. Open checks the length field against this before it allocates the index
// text.
constexpr std::uint32_t kMaxIndexBytes = 64u << 20;

}  // namespace

// Walks the name one component at a time, splitting at both slash kinds. Only a component that is
// exactly ".." is refused: "a/../b" fails, while "a..b" passes.
bool IsSafeAssetName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  // The bound includes name.size() because a name ending in a separator leaves start there, where
  // substr yields an empty piece. After the last component start becomes size + 1, which ends the
  // loop.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// Lower-cases, turns backslashes into slashes and drops leading or repeated separators in one
// pass, so "\Imgs//A.png" becomes "imgs/a.png". One trailing slash is kept.
std::string AssetPack::NormalPath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (const char c : path) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 can be when char is signed.
    const char d = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (d == '/' && (out.empty() || out.back() == '/')) continue;
    out.push_back(d);
  }
  return out;
}

std::optional<AssetBytes> ReadAssetSource(const AssetSource& source) {
  std::ifstream in(source.file, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(static_cast<std::streamoff>(source.offset));
  AssetBytes bytes(source.size);
  if (source.size > 0) in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(source.size));
  if (!in || static_cast<std::uint64_t>(in.gcount()) != source.size) {
    // A zero-byte source yields an empty vector rather than nothing, so callers can tell an empty
    // asset from a failed read.
    if (source.size > 0) return std::nullopt;
  }
  return bytes;
}

std::unique_ptr<AssetPack> AssetPack::Open(const std::filesystem::path& location) {
  std::error_code ec;
  auto pack = std::unique_ptr<AssetPack>(new AssetPack());
  pack->location_ = location;
  // A folder gets no index: Locate and Paths look at the disk each time, so files added later are
  // seen.
  if (std::filesystem::is_directory(location, ec)) {
    pack->folder_ = true;
    return pack;
  }
  std::ifstream in(location, std::ios::binary);
  if (!in) return nullptr;  // a missing pack is normal: callers fall back quietly
  const auto file_size = std::filesystem::file_size(location, ec);
  if (ec) return nullptr;
  std::array<char, 6> magic{};
  std::array<unsigned char, 4> len{};
  in.read(magic.data(), magic.size());
  in.read(reinterpret_cast<char*>(len.data()), len.size());
  if (!in || std::string_view(magic.data(), magic.size()) != kMagic) {
    Log::Error("[Assets] {} is not an asset pack", location.string());
    return nullptr;
  }
  // Assembled byte by byte, so the result does not depend on the host's byte order: 2C 01 00 00
  // gives 300, and data_start is then 6 + 4 + 300 = 310. The last byte is widened before the shift
  // to keep it out of a signed int's sign bit.
  const std::uint32_t index_size = len[0] | (len[1] << 8) | (len[2] << 16) | (static_cast<std::uint32_t>(len[3]) << 24);
  const std::uint64_t data_start = kMagic.size() + 4 + static_cast<std::uint64_t>(index_size);
  // Passing this check also guarantees that file_size - data_start below cannot wrap.
  if (index_size > kMaxIndexBytes || data_start > file_size) {
    Log::Error("[Assets] asset pack {} has a damaged index", location.string());
    return nullptr;
  }
  std::string index_text(index_size, '\0');
  in.read(index_text.data(), static_cast<std::streamsize>(index_size));
  // The false argument makes a syntax error return a discarded value instead of throwing.
  const auto index = nlohmann::json::parse(index_text, nullptr, false);
  if (!in || index.is_discarded() || !index.is_array()) {
    Log::Error("[Assets] asset pack {} has a damaged index", location.string());
    return nullptr;
  }
  for (const auto& entry : index) {
    const bool well_formed = entry.is_object() && entry.contains("path") && entry["path"].is_string() &&
                             entry.contains("offset") && entry["offset"].is_number_unsigned() &&
                             entry.contains("size") && entry["size"].is_number_unsigned();
    if (!well_formed) {
      Log::Error("[Assets] asset pack {} has a damaged index entry", location.string());
      return nullptr;
    }
    const auto offset = entry["offset"].get<std::uint64_t>();
    const auto size = entry["size"].get<std::uint64_t>();
    // Compares by subtraction because offset + size could overflow 64 bits. With a 1000-byte file
    // and data_start 310 there are 690 data bytes, so offset 600 with size 100 is refused as only
    // 90 remain.
    if (offset > file_size - data_start || size > file_size - data_start - offset) {
      Log::Error("[Assets] asset pack {}: entry {} lies outside the file", location.string(),
                 entry["path"].get<std::string>());
      return nullptr;
    }
    // Offsets are stored as absolute file positions, ready for seeking. When two entries share a
    // normal path, the later one wins.
    pack->index_.insert_or_assign(NormalPath(entry["path"].get<std::string>()),
                                  AssetSource{location, data_start + offset, size});
  }
  return pack;
}

bool AssetPack::WriteFile(const std::filesystem::path& file, const std::map<std::string, AssetBytes>& entries) {
  nlohmann::json index = nlohmann::json::array();
  std::uint64_t offset = 0;
  // Offsets are running totals, so entries of 5 and 7 bytes get 0 and 5. The data loop below must
  // visit the same map in the same order for them to hold.
  for (const auto& [path, bytes] : entries) {
    index.push_back({{"path", NormalPath(path)}, {"offset", offset}, {"size", bytes.size()}});
    offset += bytes.size();
  }
  const std::string index_text = index.dump();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const auto n = static_cast<std::uint32_t>(index_text.size());
  const std::array<char, 4> len = {static_cast<char>(n & 0xff), static_cast<char>((n >> 8) & 0xff),
                                   static_cast<char>((n >> 16) & 0xff), static_cast<char>((n >> 24) & 0xff)};
  out.write(kMagic.data(), static_cast<std::streamsize>(kMagic.size()));
  out.write(len.data(), len.size());
  out.write(index_text.data(), static_cast<std::streamsize>(index_text.size()));
  for (const auto& [path, bytes] : entries) {
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Flushing first lets a write error still held back by buffering show in the returned stream
  // state.
  out.flush();
  return static_cast<bool>(out);
}

std::optional<AssetSource> AssetPack::Locate(std::string_view path) const {
  const std::string normal = NormalPath(path);
  // The check runs on the normal form, the same string that is joined or looked up below. A path
  // of only slashes has become empty by now and is refused.
  if (!IsSafeAssetName(normal)) return std::nullopt;
  if (folder_) {
    std::error_code ec;
    const auto file = location_ / normal;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    return AssetSource{file, 0, size};
  }
  const auto it = index_.find(normal);
  if (it == index_.end()) return std::nullopt;
  return it->second;
}

std::optional<AssetBytes> AssetPack::Read(std::string_view path) const {
  const auto source = Locate(path);
  if (!source) return std::nullopt;
  return ReadAssetSource(*source);
}

std::vector<std::string> AssetPack::Paths() const {
  std::vector<std::string> paths;
  if (folder_) {
    std::error_code ec;
    // The error_code forms keep the walk from throwing; if it cannot start or advance, the paths
    // gathered so far are returned.
    for (auto it = std::filesystem::recursive_directory_iterator(location_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file(ec)) paths.push_back(NormalPath(std::filesystem::relative(it->path(), location_, ec).generic_string()));
    }
    // Directory order is unspecified, so it is sorted here; the index map below already iterates
    // in order.
    std::sort(paths.begin(), paths.end());
    return paths;
  }
  for (const auto& [path, source] : index_) paths.push_back(path);
  return paths;
}

}  // namespace engine
