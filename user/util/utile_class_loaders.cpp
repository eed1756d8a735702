/*
 * Finds game content by name, downloaded copy first and built-in resource second, and turns the
 * bytes into templates, sprites, skeletons, sound or video descriptions. The plain loaders finish
 * within the call; the routines spread the same work over frames and hand their outcome to a
 * callback. Image loaders share one lookup that yields the image bytes and an optional sheet text,
 * and both URL loaders end in one waiting routine. Nothing is stored here between calls: packs,
 * templates and requests belong to the managers passed in, which the routines hold as raw pointers
 * and so need alive until they end.
 */
#include "user/util/utile_class_loaders.h"

#include <cstddef>
#include <filesystem>
#include <system_error>

#include "engine/anim/skeleton_data.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_table.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"
#include "engine/net/http.h"
#include "engine/net/http_request.h"
#include "user/util/utile_class_assets.h"
#include "user/util/utile_class_files.h"

// The flag is tested before the pack is asked for, so with packs off even one that is already open
// is not handed out.
engine::AssetPack* Utile_Class_Loaders::LoadAsset(const Utile_Class_Files& files, engine::Assets& assets,
                                                  std::string_view name) {
  if (!files.m_UseBundle) return nullptr;
  return assets.OpenPack(name);
}

// The name is taken by value because it is used again after the wait, when a view into the
// caller's text could already dangle.
engine::Routine Utile_Class_Loaders::LoadAssetAsync(const Utile_Class_Files* files, engine::Assets* assets,
                                                    std::string name) {
  if (!files->m_UseBundle || assets->IsPackOpen(name)) co_return;
  std::error_code error;
  // With the error_code form a file-system failure reads as "not a regular file" and ends the
  // routine instead of throwing.
  if (!std::filesystem::is_regular_file(assets->DataDir() / name, error)) co_return;
  // The engine opens a pack in one call (its index only; entries are read on demand): it is
  // put off to the next frame so the caller's frame is not lengthened.
  co_await engine::NextFrame{};
  // LoadAsset tests the flag again, so packs switched off during the waited frame stay unopened.
  // The returned pointer is dropped because only the opening matters here.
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
  // The source is still null both when there was no downloaded copy and when parsing it failed, so
  // this one test covers both ways to the built-in template.
  if (!loaded.source) loaded.source = templates.Get(name);
  if (loaded.source && instantiate) loaded.instance = templates.Instantiate(*loaded.source, parent);
  return loaded;
}

std::shared_ptr<const engine::audio::AudioClip> Utile_Class_Loaders::LoadSnd(const Utile_Class_Files& files,
                                                                             const engine::audio::ClipTable& builtIn,
                                                                             std::string_view name) {
  for (const std::string_view format : {std::string_view("mp3"), std::string_view("ogg")}) {
    // Only the presence of the file counts; its bytes are not kept. An "mp3" therefore wins even
    // when an "ogg" of the same name exists.
    if (!files.GetAsset(Utile_Class_AssetPos::Snds, name, format)) continue;
    engine::audio::AudioClip clip{std::string(name), std::string(format), 0.0F};
    // The table must know the same name in the same format; otherwise the length stays 0, which
    // callers have to accept as "unknown".
    if (const auto known = builtIn.Find(name, format)) clip.length = known->length;
    return std::make_shared<const engine::audio::AudioClip>(std::move(clip));
  }
  return builtIn.FindFirst(name);
}

// Existing rows are kept as they are, not refilled. With 5 children and a count of 3, the children
// at index 4 and then 3 go; with 1 child and a count of 3, two instances are added.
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
    // A failed instance leaves the child count unchanged, so without this return the loop would
    // never end. The list then stays shorter than asked.
    if (templates.Instantiate(item, list) == nullptr) {
      engine::Log::Error("[Assets] list item \"{}\" could not be made", item.Path());
      return;
    }
  }
}

// Kept out of utile_class_files.cpp, which the fuzz build compiles alone with a compiler that
// cannot emit coroutines with debug information there.
engine::Routine Utile_Class_Files::RunDataLoad(std::shared_ptr<DataLoad> load) {
  if (!load) co_return;
  DataLoad* reading = load.get();
  // The first step runs here, so a load that finishes in one step ends without waiting.
  if (reading->Step()) co_return;
  // The raw pointer stays good because the shared pointer parameter lives in the routine's frame
  // for as long as it waits.
  co_await engine::WaitUntil{[reading] { return reading->Step(); }};
}

namespace {

/// The built-in resource `path` read at once; nothing when it is not built in.
std::optional<engine::AssetBytes> ReadBuiltin(engine::Assets& assets, const std::string& path) {
  const auto source = assets.LocateBuiltin(path);
  if (!source) return std::nullopt;
  engine::AssetLoad load(*source, engine::AssetOrigin::Builtin);
  // Polls in a tight loop until the load is over, so the caller is blocked for the whole read;
  // large resources lengthen the frame.
  while (!load.Poll()) {
  }
  if (!load.HasResult()) return std::nullopt;
  return load.Bytes();
}

// "Imgs", "ui/icon" and "png" give "Imgs/ui/icon.png". An empty extension adds no dot.
std::string BuiltinPath(std::string_view folder, std::string_view name, std::string_view extension) {
  std::string path(folder);
  path.push_back('/');
  path.append(name);
  if (!extension.empty()) {
    path.push_back('.');
    path.append(extension);
  }
  return path;
}

/// The image bytes and its sheet text (when one lies beside it), packs first.
struct ImageSource {
  engine::AssetBytes image;
  std::optional<std::string> sheet;
};

// The sheet is sought only where the image was found. A pack image without a sheet is not paired
// with the built-in one, whose rectangles could belong to a different picture.
std::optional<ImageSource> FindImage(Utile_Class_Files& files, engine::Assets& assets, std::string_view name,
                                     std::string_view extension, bool withSheet) {
  // The image's own extension stays in the name: image "hero" with "png" has its built-in sheet at
  // "Imgs/hero.png.sheet.json".
  const std::string sheetExtension = std::string(extension) + ".sheet.json";
  if (auto bytes = Utile_Class_Assets::GetImgAsset<engine::AssetBytes>(files, assets, Utile_Class_AssetPos::Imgs, name,
                                                                        extension)) {
    ImageSource found{std::move(*bytes), std::nullopt};
    if (withSheet) {
      found.sheet = Utile_Class_Assets::GetImgAsset<std::string>(files, assets, Utile_Class_AssetPos::Imgs, name,
                                                                  sheetExtension);
    }
    return found;
  }
  auto bytes = ReadBuiltin(assets, BuiltinPath("Imgs", name, extension));
  if (!bytes) return std::nullopt;
  ImageSource found{std::move(*bytes), std::nullopt};
  if (withSheet) {
    if (auto sheet = ReadBuiltin(assets, BuiltinPath("Imgs", name, sheetExtension))) {
      found.sheet = std::string(sheet->begin(), sheet->end());
    }
  }
  return found;
}

std::optional<engine::render::Sprite> SpriteOf(std::string_view name, const engine::AssetBytes& bytes) {
  auto sprite = engine::render::SpriteFromPng(std::string(detail::FileNamePart(name)), bytes);
  if (!sprite) engine::Log::Warn("[Assets] image \"{}\" is not a PNG image", name);
  return sprite;
}

/// Waits for an image request and hands its outcome over; an `owner` that goes aborts it.
engine::Routine FetchUrlImage(engine::net::Http* http, std::shared_ptr<engine::net::HttpRequest> request,
                              bool watchOwner, engine::Ref<engine::Object> owner,
                              Utile_Class_Loaders::UrlImageCallback callback) {
  engine::net::Http* link = http;
  engine::net::HttpRequest* pending = request.get();
  // Without an owner to watch this is null, so the empty reference passed in that case is not
  // taken for a destroyed owner.
  const engine::Ref<engine::Object>* watched = watchOwner ? &owner : nullptr;
  co_await engine::WaitUntil{[link, pending, watched] {
    // The owner is tested before polling, so no further polling is done here for an owner that has
    // gone.
    if (watched != nullptr && (!watched->IsValid() || (*watched)->IsDestroying())) return true;
    link->Poll();
    return pending->IsDone();
  }};
  // The wait ends either with a finished request or with a lost owner, so an unfinished request
  // here means the owner went.
  if (!request->IsDone()) {
    request->Abort();
    if (callback) callback(std::nullopt);
    co_return;
  }
  std::optional<engine::render::Sprite> sprite;
  // For any other result the sprite stays empty, and the callback below still runs once with
  // nothing.
  if (request->Result() == engine::net::HttpResult::Success) {
    const std::string& body = request->Body();
    sprite = engine::render::SpriteFromPng(request->Url(), engine::AssetBytes(body.begin(), body.end()));
    if (!sprite) engine::Log::Warn("[Assets] the image at {} is not a PNG image", request->Url());
  }
  if (callback) callback(std::move(sprite));
}

}  // namespace

engine::Routine Utile_Class_Loaders::LoadTemplate_Async(const Utile_Class_Files* files, engine::Assets* assets,
                                                        engine::Templates* templates, std::string name, bool instantiate,
                                                        engine::Ref<engine::Object> parent,
                                                        std::function<void(LoadedTemplate)> callback) {
  LoadedTemplate loaded;
  std::optional<std::string> downloaded;
  // The callback writes through this pointer into a local of this routine. That holds because the
  // read is awaited below, before the local can go out of scope.
  std::optional<std::string>* text = &downloaded;
  // The downloaded copy is read chunk by chunk; GetAsset_Async ends at once without one.
  if (assets != nullptr) {
    engine::Routine read = Utile_Class_Assets::GetAsset_Async<std::string>(
        files, assets, Utile_Class_AssetPos::Templates, name, "json",
        [text](std::optional<std::string> value) { *text = std::move(value); });
    co_await std::move(read);
  }
  if (downloaded) {
    std::string error;
    loaded.source = templates->Parse(name, *downloaded, error);
    if (!loaded.source) engine::Log::Error("[Assets] downloaded template \"{}\" is broken: {}", name, error);
  }
  if (!loaded.source) {
    // The built-in template is read a frame later so the caller's frame stays short.
    co_await engine::NextFrame{};
    loaded.source = templates->Get(name);
  }
  // The parent is judged only now, after the waits, since it may have been destroyed in the
  // meantime.
  if (loaded.source && instantiate) {
    // A parent on its way out would take the new instance with it.
    engine::Object* under = parent.IsValid() && !parent->IsDestroying() ? parent.Get() : nullptr;
    loaded.instance = templates->Instantiate(*loaded.source, under);
  }
  if (callback) callback(std::move(loaded));
}

std::optional<engine::render::Sprite> Utile_Class_Loaders::LoadImg(Utile_Class_Files& files, engine::Assets& assets,
                                                                   std::string_view name, std::string_view extension) {
  const auto found = FindImage(files, assets, name, extension, false);
  if (!found) return std::nullopt;
  return SpriteOf(name, found->image);
}

std::vector<engine::render::Sprite> Utile_Class_Loaders::LoadAllImg(Utile_Class_Files& files, engine::Assets& assets,
                                                                    std::string_view name, std::string_view extension) {
  const auto found = FindImage(files, assets, name, extension, true);
  if (!found) return {};
  // The image is decoded before the sheet is looked at, because parsing the sheet needs the
  // texture size. An undecodable image gives an empty list even with a good sheet.
  auto whole = SpriteOf(name, found->image);
  if (!whole) return {};
  if (found->sheet) {
    if (auto sprites = engine::render::ParseSpriteSheet(*found->sheet, whole->textureSize)) return std::move(*sprites);
    engine::Log::Warn("[Assets] sheet of image \"{}\" is broken; the whole image is used", name);
  }
  return {std::move(*whole)};
}

// The places are tried only until one has text. Unlike a template, a broken copy does not fall
// back to the next place: it is logged and gives nullptr.
std::shared_ptr<const engine::anim::SkeletonData> Utile_Class_Loaders::LoadSkeletonData(Utile_Class_Files& files,
                                                                                        engine::Assets& assets,
                                                                                        std::string_view name) {
  const std::string joined = std::string(kSkeletonFolder) + "/" + std::string(name);
  std::optional<std::string> text =
      Utile_Class_Assets::GetImgAsset<std::string>(files, assets, Utile_Class_AssetPos::Imgs, joined, "asset");
  if (!text) {
    auto bytes = ReadBuiltin(assets, BuiltinPath("Imgs", joined, "asset"));
    // This last place uses the bare name: "hero" is sought as "Imgs/Skeletons/hero.asset" and then
    // as "skeletons/hero.json".
    if (!bytes) bytes = ReadBuiltin(assets, BuiltinPath("skeletons", name, "json"));
    if (bytes) text = std::string(bytes->begin(), bytes->end());
  }
  if (!text) return nullptr;
  engine::anim::SkeletonLoadResult result = engine::anim::SkeletonData::Parse(*text, joined);
  if (!result.Ok()) {
    engine::Log::Error("[Assets] skeleton \"{}\" is broken: {}", name, result.error);
    return nullptr;
  }
  return result.data;
}

// The bytes are fetched just for their count and then dropped; a built-in video is read in full to
// learn its size.
std::optional<VideoClip> Utile_Class_Loaders::LoadVideo(const Utile_Class_Files& files, engine::Assets& assets,
                                                        std::string_view name) {
  if (const auto bytes = files.GetAsset(Utile_Class_AssetPos::Videos, name, "mp4")) {
    return VideoClip{std::string(name), "mp4", bytes->size()};
  }
  if (const auto bytes = ReadBuiltin(assets, BuiltinPath("Videos", name, "mp4"))) {
    return VideoClip{std::string(name), "mp4", bytes->size()};
  }
  return std::nullopt;
}

// Not a coroutine itself: the request is made and `onRequest` called before this returns, so the
// caller can hold the request from the start. Only the waiting happens in the returned routine.
engine::Routine Utile_Class_Loaders::IE_LoadURLImg(
    engine::net::Http* http, std::string url, std::function<void(std::shared_ptr<engine::net::HttpRequest>)> onRequest,
    UrlImageCallback callback) {
  if (url.empty()) return {};
  std::shared_ptr<engine::net::HttpRequest> request = http->Get(std::move(url));
  if (onRequest) onRequest(request);
  return FetchUrlImage(http, std::move(request), false, {}, std::move(callback));
}

engine::Routine Utile_Class_Loaders::Task_LoadURLImg(engine::net::Http* http, std::string url,
                                                     engine::Ref<engine::Object> owner, UrlImageCallback callback) {
  if (url.empty()) {
    // The callback runs inside this call, before the caller has the routine in hand, so it must
    // not rely on that.
    if (callback) callback(std::nullopt);
    return {};
  }
  return FetchUrlImage(http, http->Get(std::move(url)), true, std::move(owner), std::move(callback));
}
