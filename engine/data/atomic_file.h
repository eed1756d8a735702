#pragma once
// Whole-file saves by atomic replace: a crash at any moment leaves either the old file or the
// new one on disk, never a half-written mix.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// The steps of one atomic save, in order. Tests inject a failure or a "kill" at each.
enum class SaveStep : std::int32_t {
  Open = 0,     ///< create name.tmp in the target's folder
  Write = 1,    ///< write all bytes to name.tmp
  Sync = 2,     ///< fsync name.tmp
  Close = 3,    ///< close name.tmp
  Rename = 4,   ///< rename name.tmp over name
  SyncDir = 5,  ///< fsync the folder so the rename itself is durable
};

/// Name of a save step ("Write").
std::string_view SaveStepName(SaveStep step);

/// What a test hook wants to happen before a save step runs.
enum class SaveHookAction : std::int32_t {
  Continue = 0,  ///< run the step normally
  Fail = 1,      ///< the step fails as if the system call returned an error (cleanup runs)
  Kill = 2,      ///< the process "dies" here: stop at once and leave the files as they are
};

/// Called before each save step; empty in the game.
using SaveHook = std::function<SaveHookAction(SaveStep)>;

/// Outcome of one atomic save.
struct SaveResult {
  bool ok = false;                  ///< the new content is durable under the target name
  SaveStep failed_step = SaveStep::Open;  ///< the step that failed when !ok
  std::string error;                ///< system error text when !ok
  bool killed = false;              ///< a test hook "killed" the process: nothing after it may run
};

/// Outcome of reading a whole stored file.
struct ReadResult {
  std::optional<std::string> bytes;  ///< the whole content; nothing when it could not be read
  bool missing = false;              ///< there is no such file (not an error of its own)
  bool too_large = false;            ///< the file is larger than the cap and was not read
  std::string error;                 ///< why nothing was read, for the log
};

/// Reads the file at `path` whole when it holds at most `max_bytes`. A larger file is refused
/// before any of it is read, so a damaged or planted file cannot take the game's memory.
ReadResult ReadWholeFile(const std::filesystem::path& path, std::uint64_t max_bytes);

/// Writes files by atomic replace: name.tmp in the same folder, fsync, rename, fsync the folder.
class AtomicFile {
public:
  /// Replaces `path` with `bytes`. `mode` is the new file's permission bits (0600 for secrets).
  /// Every system call's return value is checked; on failure the old file stays whole.
  static SaveResult Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                          mode_t mode = 0644, const SaveHook& hook = {});
  /// Text form of Write.
  static SaveResult Write(const std::filesystem::path& path, std::string_view text, mode_t mode = 0644,
                          const SaveHook& hook = {});
  /// The temporary name used while saving `path` ("name.tmp" beside it).
  static std::filesystem::path TempPath(const std::filesystem::path& path);
};

}  // namespace engine
