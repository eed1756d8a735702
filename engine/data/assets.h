#pragma once
// Text and binary assets by name: the data folder first, then the downloaded packs, then the
// resources built into the app (content/ copied to res/ at build time).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/asset_pack.h"

namespace engine {

/// Which layer an asset was found in.
enum class AssetOrigin : std::int32_t { None = 0, DataFolder = 1, Pack = 2, Builtin = 3 };

/// Name of an asset origin ("Pack").
std::string_view AssetOriginName(AssetOrigin origin);

/// Folders the assets are looked up in.
struct AssetsConfig {
  std::filesystem::path data_dir;     ///< the persistent data folder (downloads, saves)
  std::filesystem::path builtin_dir;  ///< the build's res/ folder (BUNKER_RESOURCE_DIR)
};

/// An asset read over several frames so that a large file never stalls one. Poll it once a
/// frame (a routine waits on IsDone).
class AssetLoad {
public:
  /// Bytes read per Poll.
  static constexpr std::uint64_t kChunkBytes = 256 * 1024;

  /// A load that has already finished with no result.
  AssetLoad() = default;
  /// A load of the bytes at `source`, found in `origin`.
  AssetLoad(AssetSource source, AssetOrigin origin);

  /// Reads the next chunk; true once the load has finished (with or without bytes).
  bool Poll();
  /// Whether the load has finished.
  bool IsDone() const { return done_; }
  /// Share of the bytes read so far, 0 to 1.
  float Progress() const;
  /// Whether the finished load has bytes.
  bool HasResult() const { return done_ && ok_; }
  /// The bytes once finished (empty when none).
  const AssetBytes& Bytes() const { return bytes_; }
  /// The bytes as text.
  std::string Text() const { return std::string(bytes_.begin(), bytes_.end()); }
  /// Where the asset came from.
  AssetOrigin Origin() const { return origin_; }

private:
  AssetSource source_;
  AssetOrigin origin_ = AssetOrigin::None;
  AssetBytes bytes_;
  std::uint64_t read_ = 0;
  bool done_ = true;
  bool ok_ = false;
};

/// Asset look-up over the three layers. Packs are opened from the data folder by file name and
/// cached; the packs searched by Find are those added with AddSearchPack, in that order.
class Assets {
public:
  /// Assets in the given folders.
  explicit Assets(AssetsConfig config);

  /// The data folder.
  const std::filesystem::path& DataDir() const { return config_.data_dir; }
  /// The built-in resources folder.
  const std::filesystem::path& BuiltinDir() const { return config_.builtin_dir; }
  /// Changes the data folder; open packs are closed.
  void SetDataDir(std::filesystem::path dir);
  /// Changes the built-in resources folder.
  void SetBuiltinDir(std::filesystem::path dir) { config_.builtin_dir = std::move(dir); }

  // -- Layers, for callers that compose their own order --------------------------------------

  /// Where `name` lies in the data folder; nothing when absent or the name is unsafe.
  std::optional<AssetSource> LocateInDataFolder(std::string_view name) const;
  /// Where `name` lies in the built-in resources.
  std::optional<AssetSource> LocateBuiltin(std::string_view name) const;
  /// Where `path` lies in the search packs, first pack first.
  std::optional<AssetSource> LocateInPacks(std::string_view path);

  /// Switches pack use; when off no pack is opened and pack look-ups find nothing.
  void SetUsePacks(bool use);
  /// Whether packs are used.
  bool UsePacks() const { return use_packs_; }
  /// The pack file `file_name` of the data folder, opened and cached on first use; nothing when
  /// packs are off, the file is missing or it is damaged (logged).
  AssetPack* OpenPack(std::string_view file_name);
  /// Whether the pack is open.
  bool IsPackOpen(std::string_view file_name) const { return packs_.contains(file_name); }
  /// Closes a cached pack (bytes already read stay valid).
  void ClosePack(std::string_view file_name);
  /// Closes every pack.
  void CloseAllPacks();
  /// Adds a pack file of the data folder to the packs searched by Find (kept in order, once).
  void AddSearchPack(std::string_view file_name);
  /// Removes a pack from the search list.
  void RemoveSearchPack(std::string_view file_name);

  // -- Combined look-up ----------------------------------------------------------------------

  /// Where `name` is found: data folder, then search packs, then built-in. `origin` tells which.
  std::optional<AssetSource> Find(std::string_view name, AssetOrigin* origin = nullptr);
  /// The bytes of `name`; nothing and a log line when it is nowhere.
  std::optional<AssetBytes> LoadBytes(std::string_view name);
  /// The text of `name`; nothing and a log line when it is nowhere.
  std::optional<std::string> LoadText(std::string_view name);
  /// Starts reading `name` over frames; the load is finished at once with no result (and a log
  /// line) when the asset is nowhere.
  std::shared_ptr<AssetLoad> LoadAsync(std::string_view name);
  /// Polls every load started by LoadAsync that is still running (once a frame).
  void Step();
  /// Number of loads still running.
  std::size_t PendingLoads() const { return pending_.size(); }

private:
  AssetsConfig config_;
  bool use_packs_ = true;
  std::map<std::string, std::unique_ptr<AssetPack>, std::less<>> packs_;
  std::vector<std::string> search_;
  std::vector<std::shared_ptr<AssetLoad>> pending_;
};

}  // namespace engine
