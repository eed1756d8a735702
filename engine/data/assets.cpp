/*
 * Resolves asset names across the data folder, the search packs and the built-in folder, then
 * reads the bytes at once or in chunks. Find settles the layer and returns a byte range, which
 * LoadBytes reads whole and LoadAsync hands to an AssetLoad. Loads in progress sit in a shared
 * list that Step advances, so they move only while Step or Poll is called. Packs are opened on
 * demand from the data folder and cached by file name until closed.
 */
#include "engine/data/assets.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

// Indexed by the numeric value of AssetOrigin, so the order must follow the enum.
constexpr std::array<std::string_view, 4> kOriginNames = {"None", "DataFolder", "Pack", "Builtin"};

// An empty dir means the layer is not configured and finds nothing. The name is joined as given,
// without the lower-casing that packs apply.
std::optional<AssetSource> LocateFile(const std::filesystem::path& dir, std::string_view name) {
  if (dir.empty() || !IsSafeAssetName(name)) return std::nullopt;
  std::error_code ec;
  const auto file = dir / std::filesystem::path(std::string(name));
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  return AssetSource{file, 0, size};
}

}  // namespace

std::string_view AssetOriginName(AssetOrigin origin) {
  const auto i = static_cast<std::size_t>(origin);
  return i < kOriginNames.size() ? kOriginNames[i] : std::string_view("?");
}

AssetLoad::AssetLoad(AssetSource source, AssetOrigin origin)
    : source_(std::move(source)), origin_(origin), done_(false) {
  // Reserving the full size up front keeps the chunk appends in Poll from reallocating and copying
  // what was already read.
  bytes_.reserve(source_.size);
}

bool AssetLoad::Poll() {
  if (done_) return true;
  // The last chunk is cut to what remains: 600 KiB takes three polls of 256, 256 and 88 KiB.
  const std::uint64_t chunk = std::min(kChunkBytes, source_.size - read_);
  const auto part = ReadAssetSource(AssetSource{source_.file, source_.offset + read_, chunk});
  if (!part) {
    Log::Error("[Assets] reading {} failed", source_.file.string());
    // Chunks read before the failure are dropped, so a failed load never exposes partial bytes
    // after it finishes.
    bytes_.clear();
    done_ = true;
    ok_ = false;
    return true;
  }
  bytes_.insert(bytes_.end(), part->begin(), part->end());
  read_ += chunk;
  // An empty asset also finishes here, on its first poll, with ok_ set and no bytes.
  if (read_ >= source_.size) {
    done_ = true;
    ok_ = true;
  }
  return done_;
}

float AssetLoad::Progress() const {
  if (done_) return 1.0f;
  // The zero check avoids dividing 0 by 0 for an empty asset that has not been polled yet.
  return source_.size == 0 ? 0.0f : static_cast<float>(read_) / static_cast<float>(source_.size);
}

Assets::Assets(AssetsConfig config) : config_(std::move(config)) {}

void Assets::SetDataDir(std::filesystem::path dir) {
  // Cached packs are keyed by file name alone, so ones from the old folder would otherwise answer
  // for the new one. The search list is kept, and its packs reopen from the new folder on the next
  // look-up.
  CloseAllPacks();
  config_.data_dir = std::move(dir);
}

std::optional<AssetSource> Assets::LocateInDataFolder(std::string_view name) const {
  return LocateFile(config_.data_dir, name);
}

std::optional<AssetSource> Assets::LocateBuiltin(std::string_view name) const {
  return LocateFile(config_.builtin_dir, name);
}

void Assets::SetUsePacks(bool use) {
  use_packs_ = use;
  CloseAllPacks();
}

// The cache owns the pack, so the returned pointer is valid only until that pack is closed.
// Failures are not cached: a pack that arrives later is picked up by the next call.
AssetPack* Assets::OpenPack(std::string_view file_name) {
  if (!use_packs_) return nullptr;
  if (const auto it = packs_.find(file_name); it != packs_.end()) return it->second.get();
  const auto source = LocateInDataFolder(file_name);
  std::error_code ec;
  const auto location = config_.data_dir / std::string(file_name);
  // LocateInDataFolder accepts regular files only, so an unpacked folder needs this second test,
  // with the name check repeated.
  if (!source && !(IsSafeAssetName(file_name) && std::filesystem::is_directory(location, ec))) return nullptr;
  auto pack = AssetPack::Open(location);
  if (!pack) return nullptr;
  AssetPack* raw = pack.get();
  packs_.emplace(std::string(file_name), std::move(pack));
  return raw;
}

void Assets::ClosePack(std::string_view file_name) {
  if (const auto it = packs_.find(file_name); it != packs_.end()) packs_.erase(it);
}

void Assets::CloseAllPacks() { packs_.clear(); }

void Assets::AddSearchPack(std::string_view file_name) {
  // Adding a name again keeps its first position, and so its priority.
  if (std::find(search_.begin(), search_.end(), file_name) == search_.end()) search_.emplace_back(file_name);
}

void Assets::RemoveSearchPack(std::string_view file_name) {
  std::erase(search_, std::string(file_name));
  ClosePack(file_name);
}

std::optional<AssetSource> Assets::LocateInPacks(std::string_view path) {
  for (const auto& name : search_) {
    if (AssetPack* pack = OpenPack(name)) {
      // The source is returned by value and names its own file, so it outlives the closing of the
      // pack.
      if (auto source = pack->Locate(path)) return source;
    }
  }
  return std::nullopt;
}

std::optional<AssetSource> Assets::Find(std::string_view name, AssetOrigin* origin) {
  AssetOrigin found = AssetOrigin::None;
  std::optional<AssetSource> source = LocateInDataFolder(name);
  if (source) {
    found = AssetOrigin::DataFolder;
  } else if ((source = LocateInPacks(name))) {
    found = AssetOrigin::Pack;
  } else if ((source = LocateBuiltin(name))) {
    found = AssetOrigin::Builtin;
  }
  if (origin) *origin = found;
  return source;
}

std::optional<AssetBytes> Assets::LoadBytes(std::string_view name) {
  const auto source = Find(name);
  if (!source) {
    Log::Warn("[Assets] asset not found: {}", name);
    return std::nullopt;
  }
  auto bytes = ReadAssetSource(*source);
  if (!bytes) Log::Error("[Assets] reading {} failed", source->file.string());
  return bytes;
}

std::optional<std::string> Assets::LoadText(std::string_view name) {
  auto bytes = LoadBytes(name);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::shared_ptr<AssetLoad> Assets::LoadAsync(std::string_view name) {
  AssetOrigin origin = AssetOrigin::None;
  const auto source = Find(name, &origin);
  if (!source) {
    Log::Warn("[Assets] asset not found: {}", name);
    // A default-built load is already done, so it is never queued and a caller waiting on IsDone
    // goes on at once.
    return std::make_shared<AssetLoad>();
  }
  auto load = std::make_shared<AssetLoad>(*source, origin);
  // The list shares ownership, so a load runs to its end even if the caller drops its pointer.
  pending_.push_back(load);
  return load;
}

void Assets::Step() {
  // Each pending load advances by at most one chunk per call, so the cost of a step grows with the
  // number of loads. Finished ones are removed afterwards, not while the list is being walked.
  for (const auto& load : pending_) load->Poll();
  std::erase_if(pending_, [](const std::shared_ptr<AssetLoad>& load) { return load->IsDone(); });
}

}  // namespace engine
