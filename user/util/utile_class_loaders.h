#pragma once
// Loaders by name: object templates, images and sprite sheets, skeleton data, sounds and videos
// (downloaded packs first, then the built-in resources), images fetched from a URL, and lists
// of item rows grown or shrunk to a count.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"

class Utile_Class_Files;

namespace engine {
namespace audio {
struct AudioClip;
class ClipTable;
}  // namespace audio
class AssetPack;
class Assets;
class Object;
class Template;
class Templates;
namespace anim {
class SkeletonData;
}  // namespace anim
namespace net {
class Http;
class HttpRequest;
}  // namespace net
}  // namespace engine

/// A video clip as the headless engine knows it: its name, format and length in bytes.
struct VideoClip {
  std::string name;
  std::string format;
  std::size_t byteLength = 0;
};

/// Template-list members of `Utile_Class`.
struct Utile_Class_Loaders {
  /// The downloaded pack file `name` of the data folder, opened and cached on first use;
  /// nothing when packs are off, the file is missing or damaged (logged).
  static engine::AssetPack* LoadAsset(const Utile_Class_Files& files, engine::Assets& assets, std::string_view name);
  /// A routine that opens the pack `name` one frame later, so a screen can start it and go on;
  /// it ends at once when the pack is already open, packs are off or the file is missing.
  /// Files and assets must outlive the routine (they live as long as the game's managers).
  static engine::Routine LoadAssetAsync(const Utile_Class_Files* files, engine::Assets* assets, std::string name);
  /// Closes a cached pack; bytes already taken from it stay valid.
  static void UnloadAsset(engine::Assets& assets, std::string_view name);

  /// A template and, when asked, the instance made of it.
  struct LoadedTemplate {
    std::shared_ptr<const engine::Template> source;  ///< nullptr when found nowhere or broken
    engine::Object* instance = nullptr;              ///< set when instantiated
  };
  /// The template `name` from the downloaded packs ("json" files of kind Templates), else the
  /// built-in one; with `instantiate` an instance named after the file-name part of `name` is
  /// made under `parent` (the scene root without one). A broken pack copy is logged and the
  /// built-in template used instead.
  static LoadedTemplate LoadTemplate(const Utile_Class_Files& files, engine::Templates& templates,
                                     std::string_view name, bool instantiate = false,
                                     engine::Object* parent = nullptr);

  /// The sound `name`: a downloaded "mp3", then "ogg" (of kind Snds), else the built-in clip
  /// of that name; nullptr when neither has it. A downloaded clip takes its length from the
  /// built-in table when that knows the same clip (the headless engine holds no samples).
  static std::shared_ptr<const engine::audio::AudioClip> LoadSnd(const Utile_Class_Files& files,
                                                                 const engine::audio::ClipTable& builtIn,
                                                                 std::string_view name);
  /// The template `name` over frames: a downloaded copy read chunk by chunk, else the built-in
  /// one read a frame later; instantiated when asked (under `parent`, the scene root without one
  /// or when the parent went meanwhile), then `callback` gets the result (both empty when
  /// found nowhere). Files, assets and templates must outlive the routine.
  static engine::Routine LoadTemplate_Async(const Utile_Class_Files* files, engine::Assets* assets,
                                            engine::Templates* templates, std::string name, bool instantiate, engine::Ref<engine::Object> parent,
                                            std::function<void(LoadedTemplate)> callback);

  /// Sub-folder of the images that holds skeleton data.
  static constexpr std::string_view kSkeletonFolder = "Skeletons";
  /// The image `name` ("png" by default): from the image packs, else the built-in "Imgs/<name>".
  /// Nothing when found nowhere or the bytes are no image.
  static std::optional<engine::render::Sprite> LoadImg(Utile_Class_Files& files, engine::Assets& assets,
                                                       std::string_view name, std::string_view extension = "png");
  /// Every sprite of the sheet `name`: the image with its sheet description ("<name>.sheet.json"
  /// beside it) from the image packs, else from the built-in "Imgs/"; an image without a
  /// description is one sprite. Empty when found nowhere.
  static std::vector<engine::render::Sprite> LoadAllImg(Utile_Class_Files& files, engine::Assets& assets,
                                                        std::string_view name, std::string_view extension = "png");
  /// The skeleton data `name`: "Skeletons/<name>" of the image packs (extension "asset"), else
  /// the built-in "Imgs/Skeletons/<name>.asset", else the built-in skeleton file
  /// "skeletons/<name>.json". Nothing when found nowhere or broken (logged).
  static std::shared_ptr<const engine::anim::SkeletonData> LoadSkeletonData(Utile_Class_Files& files,
                                                                            engine::Assets& assets,
                                                                            std::string_view name);
  /// The video `name`: a downloaded "mp4" (of kind Videos), else the built-in "Videos/<name>.mp4".
  static std::optional<VideoClip> LoadVideo(const Utile_Class_Files& files, engine::Assets& assets,
                                            std::string_view name);

  /// Outcome of a URL image.
  using UrlImageCallback = std::function<void(std::optional<engine::render::Sprite>)>;
  /// Fetches the image at `url` with `http` (polled by the routine each frame): `onRequest`
  /// gets the request first (to keep or abort it); `callback` then gets a sprite of the whole
  /// texture with the centre pivot, or nothing on a connection or protocol error, an abort or
  /// bytes that are no image. An empty url ends at once without a call. `http` must outlive it.
  static engine::Routine IE_LoadURLImg(engine::net::Http* http, std::string url,
                                       std::function<void(std::shared_ptr<engine::net::HttpRequest>)> onRequest,
                                       UrlImageCallback callback);
  /// As IE_LoadURLImg for an `owner`: when the owner is destroyed before the answer the request
  /// is aborted and the callback gets nothing; an empty url gives nothing at once.
  static engine::Routine Task_LoadURLImg(engine::net::Http* http, std::string url, engine::Ref<engine::Object> owner,
                                         UrlImageCallback callback);

  /// Makes `list` hold exactly `count` children (a negative count counts as 0): surplus
  /// children are taken from the last down to index `count`, detached and destroyed; missing
  /// ones are added as instances of `item` under `list`. Nothing without a list.
  static void Load_Template_List(engine::Templates& templates, int count, engine::Object* list,
                                 const engine::Template& item);
};
