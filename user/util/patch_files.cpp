/*
 * Checks patch entries in two stages: names and sizes when the list arrives, then length and
 * CRC-32 of each file on disk. PatchRelativePath tests both name parts as text before joining
 * them, and ValidatePatchList applies it to the entries.
 */
#include "user/util/patch_files.h"

#include <zlib.h>

#include <fstream>

#include "engine/core/log.h"

namespace {

bool PlainPart(std::string_view part, bool allowEmpty) {
  if (part.empty()) return allowEmpty;
  if (part.front() == '/') return false;
  for (char c : part)
    if (c == '\\' || c == ':' || c == '\0') return false;
  std::size_t start = 0;
  // The `<=` allows one more turn after a final slash, so "a/" yields an empty step and is refused
  // like "a//b".
  while (start <= part.size()) {
    const std::size_t end = std::min(part.find('/', start), part.size());
    const std::string_view step = part.substr(start, end - start);
    if (step.empty() || step == "." || step == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> PatchRelativePath(std::string_view path, std::string_view file) {
  // The folder may have several steps, the file name just one.
  if (!PlainPart(path, true) || !PlainPart(file, false) || file.find('/') != std::string_view::npos) return std::nullopt;
  const std::filesystem::path joined =
      (path.empty() ? std::filesystem::path(file) : std::filesystem::path(path) / file).lexically_normal();
  // Checked again after normalisation: the name must stay below the root.
  if (joined.empty() || joined.is_absolute() || joined.has_root_name()) return std::nullopt;
  for (const auto& step : joined)
    if (step == ".." || step == ".") return std::nullopt;
  return joined;
}

bool ValidatePatchList(const std::vector<PatchFileEntry>& entries) {
  for (const PatchFileEntry& entry : entries) {
    if (entry.size < 0 || !PatchRelativePath(entry.path, entry.file)) {
      engine::Log::Warn("[Patch] list refused: unsafe entry \"{}\" / \"{}\"", entry.path, entry.file);
      return false;
    }
  }
  return true;
}

std::optional<uint32_t> FileCrc32(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  uLong crc = crc32(0L, Z_NULL, 0);
  char buffer[64 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    const std::streamsize got = in.gcount();
    // The last, short read sets the fail state yet still delivers bytes, so `got` decides and not
    // the stream.
    if (got > 0) crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer), static_cast<uInt>(got));
  }
  if (in.bad()) return std::nullopt;
  return static_cast<uint32_t>(crc);
}

bool CheckDownloadedFile(const std::filesystem::path& file, int64_t size, int64_t crc) {
  std::error_code ec;
  const auto length = std::filesystem::file_size(file, ec);
  // The length is compared first, so a file cut short is refused without being read.
  if (ec || size < 0 || length != static_cast<uint64_t>(size)) return false;
  const std::optional<uint32_t> actual = FileCrc32(file);
  // The checksum widens unsigned, so a negative `crc` never matches.
  return actual && static_cast<int64_t>(*actual) == crc;
}
