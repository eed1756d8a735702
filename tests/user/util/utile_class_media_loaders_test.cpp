// Images, sprite sheets, skeleton data, videos, templates over frames and images from a URL:
// downloaded packs first, then the built-in resources.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "engine/anim/skeleton_data.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/asset_pack.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"
#include "engine/net/http.h"
#include "engine/net/http_request.h"
#include "user/util/build_settings.h"
#include "user/util/utile_class_files.h"
#include "user/util/utile_class_loaders.h"

namespace {

namespace fs = std::filesystem;

/// The header of a PNG image of `width` x `height` (enough for the size reader).
engine::AssetBytes PngHeader(std::uint32_t width, std::uint32_t height) {
  engine::AssetBytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (const std::uint32_t v : {width, height}) {
    // Each number is written with its most significant byte first, so a width of 300 becomes 0, 0,
    // 1, 44.
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  png.insert(png.end(), {8, 6, 0, 0, 0});
  return png;
}

engine::AssetBytes Bytes(const std::string& text) { return engine::AssetBytes(text.begin(), text.end()); }

void WriteFile(const fs::path& path, const engine::AssetBytes& bytes) {
  // Parent folders are made on the way, so tests can write nested paths directly.
  fs::create_directories(path.parent_path());
  // The stream is a temporary that closes at the end of this statement, so the bytes are in the
  // file before a loader opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

constexpr const char* kSkeleton = R"({"name": "%s", "bones": [{"name": "root"}], "animations": {"idle": {}}})";

std::string SkeletonText(const std::string& name) {
  std::string text = kSkeleton;
  // Replaces the two characters of the placeholder, and only its first occurrence. The placeholder
  // has to stay in the template text: without it find returns npos and replace throws.
  text.replace(text.find("%s"), 2, name);
  return text;
}

/// A data folder and a built-in resource folder of their own, with the utilities over them.
struct MediaFixture : ::testing::Test {
  // The folder is named by process, so tests of one run share it one after the other. That is why
  // it is emptied both before and after each test.
  fs::path root = fs::temp_directory_path() / ("media_loaders_" + std::to_string(::getpid()));
  engine::Engine engine;
  // Held as optionals so that they can be built in the constructor body, once the folders exist,
  // and released by hand before the folders go.
  std::optional<engine::Assets> assets;
  std::optional<Utile_Class_Files> files;

  MediaFixture() {
    fs::remove_all(root);
    fs::create_directories(root / "data");
    fs::create_directories(root / "res");
    assets.emplace(engine::AssetsConfig{root / "data", root / "res"});
    // The utilities receive a pointer to the assets inside the optional, so assets must not be
    // reset or emplaced again while files is alive.
    files.emplace((root / "data").string(), BuildSettings::Builtin(), &*assets);
  }
  ~MediaFixture() override {
    // Released in the reverse order of creation, because files was given the pointer to assets,
    // and both before their folder is deleted.
    files.reset();
    assets.reset();
    fs::remove_all(root);
  }

  /// Puts `entries` into the downloaded image pack and lists it as one.
  void WriteImagePack(const std::map<std::string, engine::AssetBytes>& entries) {
    const std::string pack = Utile_Class_Files::GetAssetFileNames(Utile_Class_AssetPos::Imgs);
    // A failed ASSERT returns from this helper only; the calling test carries on and fails on its
    // later checks.
    ASSERT_TRUE(engine::AssetPack::WriteFile(root / "data" / pack, entries));
    auto& local = files->GetLocalCDNData();
    local.crcs.push_back({"", pack, 0, 0});
    // Assigning replaces the whole list, so the image pack written here is the only one listed.
    local.imgBundles = {pack};
    // Comes last, after the pack is on disk and both lists name it.
    files->Init_Assets();
  }
  static std::string ImgPath(const std::string& name, const std::string& extension) {
    return Utile_Class_Files::GetAssetPath(Utile_Class_AssetPos::Imgs, name, extension);
  }
};

TEST_F(MediaFixture, ImagesComeFromThePacksFirstThenTheBuiltInFolder) {
  WriteFile(root / "res" / "Imgs" / "Icon" / "coin.png", PngHeader(64, 32));
  WriteFile(root / "res" / "Imgs" / "Icon" / "fake.png", Bytes("not an image"));

  // The request has no extension; the loader finds the png, and the sprite takes the last part of
  // the path as its name.
  auto builtIn = Utile_Class_Loaders::LoadImg(*files, *assets, "Icon/coin");
  ASSERT_TRUE(builtIn.has_value());
  EXPECT_EQ(builtIn->name, "coin");
  EXPECT_FLOAT_EQ(builtIn->pixelSize.x, 64);
  EXPECT_FLOAT_EQ(builtIn->pixelSize.y, 32);
  EXPECT_FLOAT_EQ(builtIn->pivot.x, 0.5f);
  // The file is there but has no readable image size, so the result is empty, just as for a
  // missing file.
  EXPECT_FALSE(Utile_Class_Loaders::LoadImg(*files, *assets, "Icon/fake").has_value());
  EXPECT_FALSE(Utile_Class_Loaders::LoadImg(*files, *assets, "Icon/none").has_value());

  WriteImagePack({{ImgPath("Icon/coin", "png"), PngHeader(128, 128)}});
  // The same name now reports 128 instead of 64. The differing sizes are what reveal which source
  // was used.
  EXPECT_FLOAT_EQ(Utile_Class_Loaders::LoadImg(*files, *assets, "Icon/coin")->pixelSize.x, 128);
  files->SetUseAssetBundle(false);  // packs off: the built-in image again
  EXPECT_FLOAT_EQ(Utile_Class_Loaders::LoadImg(*files, *assets, "Icon/coin")->pixelSize.x, 64);
}

TEST_F(MediaFixture, SpriteSheetsSplitByTheirDescription) {
  WriteFile(root / "res" / "Imgs" / "Sheet" / "cards.png", PngHeader(100, 50));
  // The description sits beside the image under the full image name plus .sheet.json. Of its four
  // entries, the one named outside runs from 60 to 110 on a texture 100 wide, and the last has no
  // name.
  WriteFile(root / "res" / "Imgs" / "Sheet" / "cards.png.sheet.json",
            Bytes(R"({"sprites": [{"name": "a", "x": 0, "y": 0, "w": 50, "h": 50},
                                  {"name": "b", "x": 50, "y": 0, "w": 50, "h": 50, "px": 0, "py": 1},
                                  {"name": "outside", "x": 60, "y": 0, "w": 50, "h": 50},
                                  {"x": 0, "y": 0, "w": 10, "h": 10}]})"));
  WriteFile(root / "res" / "Imgs" / "Sheet" / "single.png", PngHeader(16, 16));
  WriteFile(root / "res" / "Imgs" / "Sheet" / "broken.png", PngHeader(16, 16));
  WriteFile(root / "res" / "Imgs" / "Sheet" / "broken.png.sheet.json", Bytes("{"));

  const auto sprites = Utile_Class_Loaders::LoadAllImg(*files, *assets, "Sheet/cards");
  ASSERT_EQ(sprites.size(), 2u);  // the rectangle past the texture and the nameless one are left out
  EXPECT_EQ(sprites[0].name, "a");
  EXPECT_EQ(sprites[1].name, "b");
  EXPECT_FLOAT_EQ(sprites[1].rectOrigin.x, 50);
  // The pivot comes from px and py of the entry.
  EXPECT_FLOAT_EQ(sprites[1].pivot.y, 1);
  EXPECT_FLOAT_EQ(sprites[1].textureSize.x, 100);
  // Without a description, or with a broken one, the image is one sprite.
  EXPECT_EQ(Utile_Class_Loaders::LoadAllImg(*files, *assets, "Sheet/single").size(), 1u);
  EXPECT_EQ(Utile_Class_Loaders::LoadAllImg(*files, *assets, "Sheet/broken").size(), 1u);
  // With no image at all the list is empty, whereas a missing or broken description still leaves
  // one sprite.
  EXPECT_TRUE(Utile_Class_Loaders::LoadAllImg(*files, *assets, "Sheet/none").empty());
}

TEST_F(MediaFixture, SkeletonDataFromThePacksTheImagesOrTheSkeletonFiles) {
  // Three sources are added in turn under the same name, from the lowest priority to the highest:
  // the skeleton file, the built-in image folder, then the downloaded pack. Each text carries its
  // own skeleton name, which shows the source that won.
  WriteFile(root / "res" / "skeletons" / "hero.json", Bytes(SkeletonText("builtin_hero")));
  WriteFile(root / "res" / "skeletons" / "broken.json", Bytes("{\"bones\": 3"));
  auto hero = Utile_Class_Loaders::LoadSkeletonData(*files, *assets, "hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->Name(), "builtin_hero");
  // Malformed JSON gives null, the same as a name that doesn't exist.
  EXPECT_EQ(Utile_Class_Loaders::LoadSkeletonData(*files, *assets, "broken"), nullptr);
  EXPECT_EQ(Utile_Class_Loaders::LoadSkeletonData(*files, *assets, "none"), nullptr);

  WriteFile(root / "res" / "Imgs" / "Skeletons" / "hero.asset", Bytes(SkeletonText("image_hero")));
  // The call follows the new file directly and already sees it, so an earlier load of hero doesn't
  // hide a source with higher priority.
  EXPECT_EQ(Utile_Class_Loaders::LoadSkeletonData(*files, *assets, "hero")->Name(), "image_hero");
  WriteImagePack({{ImgPath("Skeletons/hero", "asset"), Bytes(SkeletonText("pack_hero"))}});
  EXPECT_EQ(Utile_Class_Loaders::LoadSkeletonData(*files, *assets, "hero")->Name(), "pack_hero");
}

TEST_F(MediaFixture, VideosFromTheVideoPackThenTheBuiltInFolder) {
  WriteFile(root / "res" / "Videos" / "intro.mp4", Bytes("0123456789"));
  auto builtIn = Utile_Class_Loaders::LoadVideo(*files, *assets, "intro");
  ASSERT_TRUE(builtIn.has_value());
  // The contents are not real video; their length, 10 bytes here and 5 in the pack, is enough to
  // tell the sources apart.
  EXPECT_EQ(builtIn->byteLength, 10u);
  EXPECT_EQ(builtIn->format, "mp4");

  const std::string path = Utile_Class_Files::GetAssetPath(Utile_Class_AssetPos::Videos, "intro", "mp4");
  ASSERT_TRUE(engine::AssetPack::WriteFile(root / "data" / Utile_Class_Files::GetAssetFileNames(Utile_Class_AssetPos::Videos),
                                           {{path, Bytes("01234")}}));
  EXPECT_EQ(Utile_Class_Loaders::LoadVideo(*files, *assets, "intro")->byteLength, 5u);
  EXPECT_FALSE(Utile_Class_Loaders::LoadVideo(*files, *assets, "outro").has_value());
}

TEST_F(MediaFixture, TemplatesLoadOverFramesAndInstantiateUnderALiveParent) {
  engine::Templates templates{engine, *assets};
  templates.SetSource([](std::string_view path) -> std::optional<std::string> {
    if (path == "UI/Popup/Reward") return R"({"children": [{"name": "BuiltIn"}]})";
    return std::nullopt;
  });
  engine::RoutineOwner owner(engine.Routines());
  engine::Object* canvas = engine.CreateObject("Canvas");

  // Empty means that the callback hasn't run yet. A failed load still fills it, with null fields
  // inside.
  std::optional<Utile_Class_Loaders::LoadedTemplate> got;
  const auto run = [&](std::string name, engine::Object* parent) {
    // Cleared before each run so that a result from the previous one can't end the wait early.
    got.reset();
    owner.StartRoutine(Utile_Class_Loaders::LoadTemplate_Async(
        &*files, &*assets, &templates, std::move(name), true, parent,
        [&got](Utile_Class_Loaders::LoadedTemplate loaded) { got = std::move(loaded); }));
  };

  run("UI/Popup/Reward", canvas);
  EXPECT_FALSE(got.has_value());  // not inside the caller's frame
  // Stops at the first frame that delivers, with three frames as the limit so a lost callback
  // fails the test instead of hanging it.
  for (int frame = 0; frame < 3 && !got; ++frame) engine.Step(1.0f / 60);
  ASSERT_TRUE(got.has_value());
  ASSERT_NE(got->instance, nullptr);
  EXPECT_EQ(got->instance->Parent(), canvas);
  EXPECT_NE(got->instance->Find("BuiltIn"), nullptr);

  // A downloaded copy wins; a parent destroyed meanwhile leaves the instance at the root.
  const std::string path = Utile_Class_Files::GetAssetPath(Utile_Class_AssetPos::Templates, "UI/Popup/Reward", "json");
  ASSERT_TRUE(engine::AssetPack::WriteFile(root / "data" / Utile_Class_Files::GetAssetFileNames(Utile_Class_AssetPos::Templates),
                                           {{path, Bytes(R"({"children": [{"name": "Downloaded"}]})")}}));
  engine::Object* doomed = engine.CreateObject("Doomed");
  run("UI/Popup/Reward", doomed);
  // Destroyed after the routine starts but before the engine steps, so the parent is already going
  // when the instance is made.
  doomed->Destroy();
  for (int frame = 0; frame < 5 && !got; ++frame) engine.Step(1.0f / 60);
  ASSERT_TRUE(got.has_value());
  ASSERT_NE(got->instance, nullptr);
  EXPECT_EQ(got->instance->Parent(), nullptr);
  EXPECT_NE(got->instance->Find("Downloaded"), nullptr);

  run("UI/Popup/Nothing", canvas);
  for (int frame = 0; frame < 3 && !got; ++frame) engine.Step(1.0f / 60);
  // A template that isn't found still calls back, so a caller waiting on the callback is released
  // and must check for null.
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->source, nullptr);
  EXPECT_EQ(got->instance, nullptr);
}

TEST_F(MediaFixture, DataFilesReadOverFramesByARoutine) {
  // Two full chunks and five bytes more, so one chunk can't cover the file and the read has to
  // continue.
  const std::string big(engine::AssetLoad::kChunkBytes * 2 + 5, 'x');
  WriteFile(root / "data" / "YXRhRHJlc1U.sv", Bytes(big));  // "UserData.sv" under its disguised name
  engine::RoutineOwner owner(engine.Routines());
  int calls = 0;
  std::size_t length = 0;
  // GetData_Async describes the load and RunDataLoad turns it into a routine, which the engine
  // advances as it steps.
  const auto id = owner.StartRoutine(Utile_Class_Files::RunDataLoad(files->GetData_Async(
      "UserData", "sv", [&](std::optional<Utile_Class_Files::Bytes> bytes) {
        ++calls;
        length = bytes ? bytes->size() : 0;
      })));
  int frames = 0;
  // The limit of ten frames turns a load that doesn't finish into a failed check below.
  while (owner.IsRoutineRunning(id) && frames < 10) {
    engine.Step(1.0f / 60);
    ++frames;
  }
  EXPECT_FALSE(owner.IsRoutineRunning(id));
  EXPECT_GE(frames, 2);  // spread over frames
  // The callback must come once with the whole content, not once per chunk.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(length, big.size());
  // A missing file calls back with nothing and ends.
  bool empty = false;
  owner.StartRoutine(Utile_Class_Files::RunDataLoad(
      files->GetData_Async("none", "sv", [&](std::optional<Utile_Class_Files::Bytes> bytes) { empty = !bytes; })));
  engine.Step(1.0f / 60);
  EXPECT_TRUE(empty);
}

/// A plain-HTTP loopback server with an image, a text and an error route.
class ImageServer {
public:
  ImageServer() {
    server_.Get("/coin.png", [](const httplib::Request&, httplib::Response& res) {
      const auto png = PngHeader(20, 10);
      res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    server_.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    // Keeps the request open until the server is released, or for about five seconds (500 waits of
    // 10 ms), so a test can act while the answer is pending.
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      for (int i = 0; i < 500 && !release_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content("late", "text/plain");
    });
    // The system picks a free port. Binding happens before the thread starts, so port_ is already
    // set when a test builds a URL.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Listening blocks, so it gets its own thread; the constructor then waits until the server
    // runs, and requests can follow at once.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ImageServer() {
    // Set before stopping so that a handler still waiting in the slow route returns soon;
    // otherwise the shutdown could wait for it.
    release_ = true;
    server_.stop();
    // A thread that is still joinable when destroyed ends the program, so the join is required.
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Atomic because the destructor writes it on the test thread while a handler reads it on
  // another.
  std::atomic<bool> release_{false};
};

/// Steps the engine in real time until `done` or about five seconds pass.
template <typename F>
void StepUntil(engine::Engine& engine, F done) {
  // At most 500 frames with a pause of 10 ms each. The pause gives the server and the transfer
  // real time, and the step lets the waiting routine notice the answer.
  for (int frame = 0; frame < 500 && !done(); ++frame) {
    engine.Step(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TEST(UrlImage, WholeTextureSpritesAndNothingOnEveryFailure) {
  // Declared first so that it is destroyed last, after the routine owner and the HTTP client that
  // may still be using it.
  ImageServer server;
  engine::Engine engine;
  engine::net::Http http;
  engine::RoutineOwner owner(engine.Routines());

  struct Case {
    std::string path;
    bool sprite;
  };
  for (const Case& c : {Case{"/coin.png", true}, Case{"/text", false}, Case{"/missing", false}}) {
    SCOPED_TRACE(c.path);
    bool called = false;
    std::optional<engine::render::Sprite> got;
    std::shared_ptr<engine::net::HttpRequest> handed;
    // The first callback hands out the request, the second delivers the sprite. Both write to
    // locals of this pass, so the wait below must see the answer before the pass ends.
    owner.StartRoutine(Utile_Class_Loaders::IE_LoadURLImg(
        &http, server.Url(c.path), [&handed](std::shared_ptr<engine::net::HttpRequest> r) { handed = std::move(r); },
        [&](std::optional<engine::render::Sprite> sprite) {
          called = true;
          got = std::move(sprite);
        }));
    // The request is handed over during the start itself, before any step, so a caller can hold on
    // to it from the beginning.
    EXPECT_NE(handed, nullptr);
    StepUntil(engine, [&] { return called; });
    ASSERT_TRUE(called);
    // A body that isn't an image and a 404 answer both call back with an empty result, so the
    // caller is told in either case.
    EXPECT_EQ(got.has_value(), c.sprite);
    if (got) {
      EXPECT_FLOAT_EQ(got->pixelSize.x, 20);
      EXPECT_FLOAT_EQ(got->pivot.y, 0.5f);
    }
  }

  // An empty url never calls back.
  bool emptyCalled = false;
  // With an empty url the returned routine is invalid and there is nothing to start.
  EXPECT_FALSE(Utile_Class_Loaders::IE_LoadURLImg(&http, "", {}, [&](auto) { emptyCalled = true; }).IsValid());
  EXPECT_FALSE(emptyCalled);

  // An owner that goes before the answer aborts the request and gives nothing.
  engine::Object* icon = engine.CreateObject("Icon");
  bool ownerCalled = false;
  // Starts out holding a sprite, so finding it empty later proves that the callback delivered an
  // empty result.
  std::optional<engine::render::Sprite> ownerGot{engine::render::Sprite{}};
  owner.StartRoutine(Utile_Class_Loaders::Task_LoadURLImg(&http, server.Url("/slow"), icon, [&](auto sprite) {
    ownerCalled = true;
    ownerGot = std::move(sprite);
  }));
  // One step while the slow route withholds its answer, then the owner is destroyed with the
  // request still open.
  engine.Step(1.0f / 60);
  icon->Destroy();
  StepUntil(engine, [&] { return ownerCalled; });
  ASSERT_TRUE(ownerCalled);
  EXPECT_FALSE(ownerGot.has_value());
  // ... and a finished one for a live owner gives the sprite.
  engine::Object* live = engine.CreateObject("Live");
  bool liveCalled = false;
  owner.StartRoutine(Utile_Class_Loaders::Task_LoadURLImg(&http, server.Url("/coin.png"), live, [&](auto sprite) {
    // Set only when a sprite arrives, so an empty answer keeps the wait going until its limit and
    // the check below fails.
    liveCalled = sprite.has_value();
  }));
  StepUntil(engine, [&] { return liveCalled; });
  EXPECT_TRUE(liveCalled);
}

}  // namespace
