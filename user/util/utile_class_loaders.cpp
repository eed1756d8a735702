#include "user/util/utile_class_loaders.h"

#include <cstddef>
#include <filesystem>
#include <system_error>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_table.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"
#include "user/util/utile_class_assets.h"
#include "user/util/utile_class_files.h"

engine::AssetPack* Utile_Class_Loaders::LoadAsset(const Utile_Class_Files& files, engine::Assets& assets,
                                                  std::string_view name) {
  if (!files.m_UseBundle) return nullptr;
  return assets.OpenPack(name);
}

engine::Routine Utile_Class_Loaders::LoadAssetAsync(const Utile_Class_Files* files, engine::Assets* assets,
                                                    std::string name) {
  if (!files->m_UseBundle || assets->IsPackOpen(name)) co_return;
  std::error_code error;
  if (!std::filesystem::is_regular_file(assets->DataDir() / name, error)) co_return;
  // The engine opens a pack in one call (its index only; entries are read on demand): it is
  // put off to the next frame so the caller's frame is not lengthened.
  co_await engine::NextFrame{};
  LoadAsset(*files, *assets, name);
}

void Utile_Class_Loaders::UnloadAsset(engine::Assets& assets, std::string_view name) { assets.ClosePack(name); }

Utile_Class_Loaders::LoadedTemplate Utile_Class_Loaders::LoadTemplate(const Utile_Class_Files& files,
                                                                      engine::Templates& templates,
                                                                      std::string_view name, bool instantiate,
                                                                      engine::Object* parent) {
  LoadedTemplate loaded;
  if (const auto text =
          Utile_Class_Assets::GetAsset<std::string>(files, Utile_Class_AssetPos::Templates, name, "json")) {
    std::string error;
    loaded.source = templates.Parse(name, *text, error);
    if (!loaded.source) engine::Log::Error("[Assets] downloaded template \"{}\" is broken: {}", name, error);
  }
  if (!loaded.source) loaded.source = templates.Get(name);
  if (loaded.source && instantiate) loaded.instance = templates.Instantiate(*loaded.source, parent);
  return loaded;
}

std::shared_ptr<const engine::audio::AudioClip> Utile_Class_Loaders::LoadSnd(const Utile_Class_Files& files,
                                                                             const engine::audio::ClipTable& builtIn,
                                                                             std::string_view name) {
  for (const std::string_view format : {std::string_view("mp3"), std::string_view("ogg")}) {
    if (!files.GetAsset(Utile_Class_AssetPos::Snds, name, format)) continue;
    engine::audio::AudioClip clip{std::string(name), std::string(format), 0.0F};
    if (const auto known = builtIn.Find(name, format)) clip.length = known->length;
    return std::make_shared<const engine::audio::AudioClip>(std::move(clip));
  }
  return builtIn.FindFirst(name);
}

void Utile_Class_Loaders::Load_Template_List(engine::Templates& templates, int count, engine::Object* list,
                                             const engine::Template& item) {
  if (list == nullptr) return;
  const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
  // Detached first, so the list's child count is right at once (destruction waits for the end
  // of the frame).
  while (list->ChildCount() > wanted) {
    engine::Object* surplus = list->GetChild(list->ChildCount() - 1);
    surplus->SetParent(nullptr, false);
    surplus->Destroy();
  }
  while (list->ChildCount() < wanted) {
    if (templates.Instantiate(item, list) == nullptr) {
      engine::Log::Error("[Assets] list item \"{}\" could not be made", item.Path());
      return;
    }
  }
}
