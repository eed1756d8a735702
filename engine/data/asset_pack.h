#pragma once
// A downloaded asset pack: named assets (lower-case paths such as
// "assets/0_patchdata/imgs/icon/a.png") kept in one pack file or in a folder.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Bytes of one asset.
using AssetBytes = std::vector<std::uint8_t>;

/// Where an asset's bytes lie: a byte range of one file.
struct AssetSource {
  std::filesystem::path file;  ///< the file holding the bytes
  std::uint64_t offset = 0;    ///< first byte in the file
  std::uint64_t size = 0;      ///< number of bytes
};

/// An open pack. Pack files start with "BPAK1\n", a 4-byte little-endian index length and a
/// JSON index [{"path":..., "offset":..., "size":...}]; offsets count from the end of the index.
/// A folder opened as a pack serves the files below it by their relative paths.
class AssetPack {
public:
  /// Opens a pack file or folder; nothing (and a log line) when it is missing or damaged.
  static std::unique_ptr<AssetPack> Open(const std::filesystem::path& location);
  /// Writes a pack file holding `entries` (path -> bytes); used by the packer and tests.
  static bool WriteFile(const std::filesystem::path& file, const std::map<std::string, AssetBytes>& entries);
  /// Normal form of an asset path inside packs: lower case, "/" separators, no leading "/".
  static std::string NormalPath(std::string_view path);

  /// Where the pack was opened from.
  const std::filesystem::path& Location() const { return location_; }
  /// Whether the pack holds `path` (compared in normal form).
  bool Contains(std::string_view path) const { return Locate(path).has_value(); }
  /// Where the bytes of `path` lie; nothing when the pack lacks it.
  std::optional<AssetSource> Locate(std::string_view path) const;
  /// The bytes of `path`; nothing when absent or unreadable.
  std::optional<AssetBytes> Read(std::string_view path) const;
  /// Every asset path in the pack (normal form, sorted).
  std::vector<std::string> Paths() const;

private:
  std::filesystem::path location_;
  bool folder_ = false;
  std::map<std::string, AssetSource, std::less<>> index_;  // pack files only
};

/// Reads a byte range of a file; nothing on any error or a short read.
std::optional<AssetBytes> ReadAssetSource(const AssetSource& source);

/// Whether a relative asset name is safe to join under a folder: not absolute, no "..", no
/// empty name. Names may come from downloaded lists, so they are checked before use.
bool IsSafeAssetName(std::string_view name);

}  // namespace engine
