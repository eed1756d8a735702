#pragma once
// Checks of the downloaded patch list and of each patch file: the list names the files that
// are written and deleted under the data folder, so its names must stay inside it; a file that
// arrived counts only when its length and checksum match the list.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One entry of a patch list.
struct PatchFileEntry {
  std::string path;  ///< folder below the patch root, may be empty
  std::string file;  ///< file name, the entry's identity
  int64_t crc = 0;   ///< CRC-32 of the file
  int64_t size = 0;  ///< bytes
};

/// Time limit of the patch-list GET, as of every download, milliseconds.
inline constexpr long kPatchListTimeoutMs = 20000;

/// Largest pack list read, stored or downloaded; a larger one is treated as damaged.
inline constexpr std::uint64_t kMaxPatchListBytes = 4 * 1024 * 1024;

/// The entry's relative name ("path/file", or "file"), or nothing when it is not a plain
/// relative name below the patch root: empty, "..", ".", "\\", ":", NUL, a leading "/", or
/// anything that leaves the root once normalised.
std::optional<std::filesystem::path> PatchRelativePath(std::string_view path, std::string_view file);
/// True when every entry has a safe relative name and a size of 0 or more; a list with one bad
/// entry is refused whole.
bool ValidatePatchList(const std::vector<PatchFileEntry>& entries);
/// CRC-32 of a file's bytes; nothing when it cannot be read.
std::optional<uint32_t> FileCrc32(const std::filesystem::path& file);
/// True when `file` exists with exactly `size` bytes and the CRC-32 `crc`.
bool CheckDownloadedFile(const std::filesystem::path& file, int64_t size, int64_t crc);
