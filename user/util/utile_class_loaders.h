#pragma once
// Loaders of object templates into screens: a template by name (downloaded packs first, then
// the built-in templates), and lists of item rows grown or shrunk to a count.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/routine.h"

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
}  // namespace engine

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
  /// Makes `list` hold exactly `count` children (a negative count counts as 0): surplus
  /// children are taken from the last down to index `count`, detached and destroyed; missing
  /// ones are added as instances of `item` under `list`. Nothing without a list.
  static void Load_Template_List(engine::Templates& templates, int count, engine::Object* list,
                                 const engine::Template& item);
};
