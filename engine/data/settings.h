#pragma once
// Stored settings: small int, float and text values by key, kept in one file that is saved by
// atomic replace, so a crash never leaves a half-written settings file. Each save first writes a
// second whole copy beside the file ("<name>.prev", by atomic replace too); a start that cannot
// read the file reads that copy before it falls back to defaults, so one damaged file loses
// nothing. (A save killed between the two writes leaves the copy one version ahead: the file, read
// first, still holds the version before that save.)
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/data/atomic_file.h"

namespace engine {

/// Largest settings or protected-store file a start reads; a larger one is treated as damaged
/// (and a save that would write one is refused).
inline constexpr std::uint64_t kMaxSettingsFileBytes = 1024 * 1024;

/// Turns the stored file into an opaque form and back (the game wraps its key-store cipher in
/// one). Open gives nothing when the bytes are damaged or were sealed with another key.
class FileSealer {
public:
  virtual ~FileSealer() = default;
  /// Seals the plain file content.
  virtual std::string Seal(std::string_view plain) = 0;
  /// Opens sealed bytes; nothing when they cannot be opened.
  virtual std::optional<std::string> Open(std::string_view sealed) = 0;
};

/// How a settings store is kept on disk.
struct SettingsOptions {
  std::filesystem::path file;               ///< the settings file (its folder is created on save)
  mode_t file_mode = 0644;                  ///< permission bits of the saved file
  std::shared_ptr<FileSealer> sealer;       ///< optional seal applied to the whole file
  SaveHook save_hook;                       ///< test hook run before every save step (of either file)
  bool keep_second_copy = true;                ///< keep a second whole copy as "<file>.prev"
};

/// Int, float and text values by key, with defaults, has, delete and an explicit flush.
/// A key holds one kind of value; reading it as another kind gives the default.
/// Values are loaded when the store is made. A damaged file (unreadable, over the size cap, not
/// opened by the sealer, not a settings file) is logged and left as it is; its second copy is read
/// instead, and only when that fails too do defaults stand in. No file is renamed or removed.
class Settings {
public:
  /// Opens the store at `file` with default options.
  explicit Settings(std::filesystem::path file);
  /// Opens the store with the given options.
  explicit Settings(SettingsOptions options);
  /// Saves pending changes (a failure is logged).
  virtual ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  /// The int under `key`, or `fallback` when there is none (or it is not an int).
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  /// The float under `key`, or `fallback`.
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  /// The text under `key`, or `fallback`.
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;

  /// Stores an int under `key`, replacing any value of any kind. Not saved until Flush.
  void SetInt(std::string_view key, std::int32_t value);
  /// Stores a float under `key`.
  void SetFloat(std::string_view key, float value);
  /// Stores a text under `key`.
  void SetString(std::string_view key, std::string_view value);

  /// Whether any value is stored under `key`.
  bool HasKey(std::string_view key) const;
  /// Removes the value under `key` (nothing when absent).
  void DeleteKey(std::string_view key);
  /// Removes every value.
  void DeleteAll();
  /// Number of stored keys.
  std::size_t Count() const { return values_.size(); }

  /// Writes the values to disk by atomic replace when anything changed; true when the file on
  /// disk now holds the current values. A failed save keeps the changes pending.
  bool Flush();
  /// Whether changes wait for a Flush.
  bool IsDirty() const { return dirty_; }
  /// Re-reads the file, dropping unsaved changes. False when a copy was there but none could be
  /// read, so that defaults stand in for what was stored.
  bool Reload();
  /// Whether the last load found a stored copy but could read none, and fell back to defaults.
  bool LoadedDefaultsAfterDamage() const { return damaged_; }
  /// Whether the last load read the second copy because the file itself was damaged or missing.
  bool LoadedSecondCopy() const { return usedPrevious_; }
  /// What the last load found wrong, for the log (empty when the file read cleanly).
  const std::string& DamageNote() const { return damageNote_; }
  /// The settings file.
  const std::filesystem::path& File() const { return options_.file; }
  /// The second copy of a settings file ("<file>.prev").
  static std::filesystem::path SecondCopyPath(const std::filesystem::path& file);
  /// Replaces the save hook (tests).
  void SetSaveHook(SaveHook hook) { options_.save_hook = std::move(hook); }

private:
  using Value = std::variant<std::int32_t, float, std::string>;

  std::string Serialize() const;
  bool Parse(std::string_view text);
  enum class CopyState { Read, Missing, Damaged };
  /// Reads one stored copy into the values; when it is damaged, `why` says how.
  CopyState ReadCopy(const std::filesystem::path& file, std::string& why);
  const Value* Find(std::string_view key) const;

  SettingsOptions options_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  bool damaged_ = false;
  bool usedPrevious_ = false;
  std::string damageNote_;
  std::optional<std::string> prevOnDisk_;  ///< what the second copy is known to hold
};

/// A settings store for secrets such as sign-in tokens: file mode 0600 (no store ever logs a
/// value), and the whole file passed through the game's sealer (its key-store cipher) when one is
/// given. Its second copy is sealed and private in the same way.
class SecureStore : public Settings {
public:
  /// Opens the protected store at `file`; `sealer` may be empty (permissions only).
  SecureStore(std::filesystem::path file, std::shared_ptr<FileSealer> sealer);
  /// Options of a protected store (for tests that add a save hook).
  static SettingsOptions ProtectedOptions(std::filesystem::path file, std::shared_ptr<FileSealer> sealer);
};

}  // namespace engine
