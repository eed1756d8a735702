#pragma once
// Typed asset getters over the downloaded packs: the bytes of an asset (found as the stored-file
// layer finds them) turned into the wanted type by that type's AssetDecoder. Any failure (no
// pack, a missing asset, bytes the decoder refuses) gives nothing; callers then fall back to the
// built-in resources.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/data/asset_pack.h"
#include "engine/data/assets.h"
#include "user/util/utile_class_files.h"

/// Turns an asset's bytes into a T; specialise per asset type (templates, images, sounds ...):
///   template <> struct AssetDecoder<MyType> {
///     static std::optional<MyType> Decode(const engine::AssetBytes& bytes);
///     // optional: the asset with its sub-assets (a sprite sheet's sprites)
///     static std::vector<MyType> DecodeAll(const engine::AssetBytes& bytes);
///   };
template <typename T>
struct AssetDecoder;

/// Raw bytes.
template <>
struct AssetDecoder<engine::AssetBytes> {
  static std::optional<engine::AssetBytes> Decode(const engine::AssetBytes& bytes) { return bytes; }
};

/// UTF-8 text.
template <>
struct AssetDecoder<std::string> {
  static std::optional<std::string> Decode(const engine::AssetBytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
  }
};

namespace detail {

template <typename T>
concept HasDecodeAll = requires(const engine::AssetBytes& bytes) {
  { AssetDecoder<T>::DecodeAll(bytes) } -> std::convertible_to<std::vector<T>>;
};

template <typename T>
std::optional<T> DecodeAsset(const engine::AssetBytes& bytes) {
  try {
    return AssetDecoder<T>::Decode(bytes);
  } catch (const std::exception& error) {
    engine::Log::Warn("[Assets] asset refused by its decoder: {}", error.what());
    return std::nullopt;
  }
}

template <typename T>
std::vector<T> DecodeAllAssets(const engine::AssetBytes& bytes) {
  try {
    if constexpr (HasDecodeAll<T>) {
      return AssetDecoder<T>::DecodeAll(bytes);
    } else {
      std::vector<T> all;
      if (auto one = AssetDecoder<T>::Decode(bytes)) all.push_back(std::move(*one));
      return all;
    }
  } catch (const std::exception& error) {
    engine::Log::Warn("[Assets] asset refused by its decoder: {}", error.what());
    return {};
  }
}

/// The file-name part of a path.
inline std::string_view FileNamePart(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

/// The file-name part with `extension` in place of any it has.
inline std::string WithExtension(std::string_view name, std::string_view extension) {
  std::string_view file = FileNamePart(name);
  const std::size_t dot = file.rfind('.');
  if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
  std::string out(file);
  if (!extension.empty()) {
    if (extension.front() != '.') out.push_back('.');
    out.append(extension);
  }
  return out;
}

}  // namespace detail

/// Typed asset members of `Utile_Class`.
struct Utile_Class_Assets {
  using AssetPos = Utile_Class_AssetPos;

  /// The asset as a T from the pack named after it, else the position's common pack; nothing
  /// when packs are off, neither has it or the decoder refuses it. `AutoRemove` has no effect.
  template <typename T>
  static std::optional<T> GetAsset(const Utile_Class_Files& files, AssetPos pos, std::string_view Name,
                                   std::string_view Extention, bool AutoRemove = false) {
    (void)AutoRemove;
    const auto bytes = files.GetAsset(pos, Name, Extention);
    if (!bytes) return std::nullopt;
    return detail::DecodeAsset<T>(engine::AssetBytes(bytes->begin(), bytes->end()));
  }

  /// The first T found in the image packs of the local pack list, in list order (packs that
  /// cannot be opened are skipped).
  template <typename T>
  static std::optional<T> GetImgAsset(Utile_Class_Files& files, engine::Assets& assets, AssetPos pos,
                                      std::string_view Name, std::string_view Extention, bool AutoRemove = false) {
    (void)AutoRemove;
    if (!files.m_UseBundle) return std::nullopt;
    const std::string path = Utile_Class_Files::GetAssetPath(pos, Name, Extention);
    for (const std::string& bundle : files.GetImgBundleDatas()) {
      engine::AssetPack* pack = assets.OpenPack(bundle);
      if (pack == nullptr) continue;
      const auto bytes = pack->Read(path);
      if (!bytes) continue;
      if (auto asset = detail::DecodeAsset<T>(*bytes)) return asset;
    }
    return std::nullopt;
  }

  /// The asset with its sub-assets from the image packs: the first non-empty list.
  template <typename T>
  static std::vector<T> GetAllImgAsset(Utile_Class_Files& files, engine::Assets& assets, AssetPos pos,
                                       std::string_view Name, std::string_view Extention, bool AutoRemove = false) {
    (void)AutoRemove;
    if (!files.m_UseBundle) return {};
    const std::string path = Utile_Class_Files::GetAssetPath(pos, Name, Extention);
    for (const std::string& bundle : files.GetImgBundleDatas()) {
      engine::AssetPack* pack = assets.OpenPack(bundle);
      if (pack == nullptr) continue;
      const auto bytes = pack->Read(path);
      if (!bytes) continue;
      std::vector<T> all = detail::DecodeAllAssets<T>(*bytes);
      if (!all.empty()) return all;
    }
    return {};
  }

  /// Where the asset lies: in the pack named after it, else the position's common pack.
  static std::optional<engine::AssetSource> LocateAsset(const Utile_Class_Files& files, engine::Assets& assets,
                                                        AssetPos pos, std::string_view Name, std::string_view Extention) {
    if (!files.m_UseBundle) return std::nullopt;
    const std::string path = Utile_Class_Files::GetAssetPath(pos, Name, Extention);
    const std::string own =
        Utile_Class_Files::Get_FileName_Encode(detail::WithExtension(Name, Extention), Utile_Class_Files::FILENAME_BASE64);
    for (const std::string& packName : {own, Utile_Class_Files::GetAssetFileNames(pos)}) {
      engine::AssetPack* pack = assets.OpenPack(packName);
      if (pack == nullptr) continue;
      if (auto source = pack->Locate(path)) return source;
    }
    return std::nullopt;
  }

  /// A routine that reads the asset over frames and then calls `cb` with it (nothing when the
  /// decoder refuses it). Without a pack holding it the routine ends at once and `cb` is never
  /// called; callers then fall back to the built-in resources.
  template <typename T>
  static engine::Routine GetAsset_Async(const Utile_Class_Files* files, engine::Assets* assets, AssetPos pos,
                                        std::string Name, std::string Extention,
                                        std::function<void(std::optional<T>)> cb) {
    const auto source = LocateAsset(*files, *assets, pos, Name, Extention);
    if (!source) co_return;
    const auto load = std::make_shared<engine::AssetLoad>(*source, engine::AssetOrigin::Pack);
    engine::AssetLoad* reading = load.get();
    // The condition reads one chunk per frame and holds only a raw pointer (see WaitUntil).
    co_await engine::WaitUntil{[reading] { return reading->Poll(); }};
    std::optional<T> asset;
    if (load->HasResult()) asset = detail::DecodeAsset<T>(load->Bytes());
    if (cb) cb(std::move(asset));
  }
};
