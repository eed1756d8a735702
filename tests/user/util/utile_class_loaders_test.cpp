// Lists of item rows made from a template and grown or shrunk to a count.
#include "user/util/utile_class_loaders.h"

#include "user/util/build_settings.h"
#include "user/util/utile_class_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_table.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/asset_pack.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"

namespace {

// Checks how item lists, templates, packs and sounds are loaded from a data folder and from
// built-in sources. The list tests share a fixture whose template text comes from a callback, so
// they read no template file. The other tests build a temporary folder, write packs into it as
// they go, and compare what the loaders return before and after. Deferred work, such as destroying
// objects and running routines, moves on when the engine is stepped.
struct ListFixture : ::testing::Test {
  engine::Engine engine;
  engine::Assets assets{{"", ""}};
  // Built from the engine and the assets, so it has to be declared after both: members are
  // constructed in this order and destroyed in reverse.
  engine::Templates templates{engine, assets};
  std::shared_ptr<const engine::Template> row;
  engine::Object* list = nullptr;
  ListFixture() {
    // One known path yields JSON and others yield nothing, so the row has exactly one child,
    // Label, to look for.
    templates.SetSource([](std::string_view path) -> std::optional<std::string> {
      if (path == "UI/Item/Row") return R"({"children": [{"name": "Label"}]})";
      return std::nullopt;
    });
    row = templates.Get("UI/Item/Row");
    list = engine.CreateObject("List");
  }
};

TEST_F(ListFixture, GrowsToTheCountThenShrinksFromTheEnd) {
  ASSERT_NE(row, nullptr) << templates.LastError();
  Utile_Class_Loaders::Load_Template_List(templates, 3, list, *row);
  ASSERT_EQ(list->ChildCount(), 3u);
  EXPECT_NE(list->GetChild(0)->Find("Label"), nullptr);
  // The pointers are kept to tell the same child from a rebuilt one, which a count alone can't
  // show.
  engine::Object* first = list->GetChild(0);
  engine::Object* last = list->GetChild(2);
  Utile_Class_Loaders::Load_Template_List(templates, 3, list, *row);  // already right: untouched
  EXPECT_EQ(list->GetChild(2), last);

  // Going from three to one detaches two children at once, while the objects themselves are only
  // marked for destruction. That is why last is still read here, before the engine takes its next
  // step.
  Utile_Class_Loaders::Load_Template_List(templates, 1, list, *row);
  ASSERT_EQ(list->ChildCount(), 1u);
  EXPECT_EQ(list->GetChild(0), first);  // the surplus went from the end
  EXPECT_TRUE(last->IsDestroying());
  engine.Step(1.0f / 60);

  Utile_Class_Loaders::Load_Template_List(templates, 0, list, *row);
  EXPECT_EQ(list->ChildCount(), 0u);
  // A negative count acts like zero and leaves the list empty.
  Utile_Class_Loaders::Load_Template_List(templates, -2, list, *row);
  EXPECT_EQ(list->ChildCount(), 0u);
  Utile_Class_Loaders::Load_Template_List(templates, 2, nullptr, *row);  // no list: nothing
  engine.Step(1.0f / 60);
}

TEST(LoadTemplate, DownloadedCopyFirstThenTheBuiltInOne) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folders. The folder is cleared first in case an earlier run with the same id left files
  // behind.
  const fs::path root = fs::temp_directory_path() / ("load_template_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  fs::create_directories(root / "res");
  {
    // The inner scope ends the lifetime of the engine, the assets and the file utilities before
    // the folder is removed below.
    engine::Engine engine;
    engine::Assets assets(engine::AssetsConfig{root / "data", root / "res"});
    engine::Templates templates{engine, assets};
    templates.SetSource([](std::string_view path) -> std::optional<std::string> {
      if (path == "UI/Popup/Reward") return R"({"children": [{"name": "BuiltIn"}]})";
      return std::nullopt;
    });
    Utile_Class_Files files((root / "data").string(), BuildSettings::Builtin(), &assets);

    engine::Object* parent = engine.CreateObject("Canvas");
    auto builtIn = Utile_Class_Loaders::LoadTemplate(files, templates, "UI/Popup/Reward", true, parent);
    ASSERT_NE(builtIn.instance, nullptr);
    // The instance is named after the last part of the path, so UI/Popup/Reward becomes Reward.
    EXPECT_EQ(builtIn.instance->Name(), "Reward");
    EXPECT_EQ(builtIn.instance->Parent(), parent);
    EXPECT_NE(builtIn.instance->Find("BuiltIn"), nullptr);

    const std::string path = Utile_Class_Files::GetAssetPath(Utile_Class_AssetPos::Templates, "UI/Popup/Reward", "json");
    const std::string text = R"({"children": [{"name": "Downloaded"}]})";
    // The pack is written only after the first load, so the same path gives the built-in child
    // before this line and the downloaded one after it.
    ASSERT_TRUE(engine::AssetPack::WriteFile(root / "data" / Utile_Class_Files::GetAssetFileNames(Utile_Class_AssetPos::Templates),
                                             {{path, engine::AssetBytes(text.begin(), text.end())}}));
    auto downloaded = Utile_Class_Loaders::LoadTemplate(files, templates, "UI/Popup/Reward");
    ASSERT_NE(downloaded.source, nullptr);
    EXPECT_EQ(downloaded.instance, nullptr);  // not asked to instantiate
    // The loader returned just the template, so an object is made from it here to see which child
    // it describes.
    engine::Object* copy = templates.Instantiate(*downloaded.source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->Find("Downloaded"), nullptr);

    // Instantiation is requested, yet with no source there is nothing to build and both fields
    // stay null.
    auto missing = Utile_Class_Loaders::LoadTemplate(files, templates, "UI/Popup/Nothing", true);
    EXPECT_EQ(missing.source, nullptr);
    EXPECT_EQ(missing.instance, nullptr);
  }
  fs::remove_all(root);
}

TEST(LoadAsset, PacksOpenNowOrOnTheNextFrameAndAreCached) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("load_asset_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  fs::create_directories(root / "res");
  {
    engine::Engine engine;
    engine::Assets assets(engine::AssetsConfig{root / "data", root / "res"});
    Utile_Class_Files files((root / "data").string(), BuildSettings::Builtin(), &assets);
    const std::string bytes = "pack entry";
    ASSERT_TRUE(engine::AssetPack::WriteFile(root / "data" / "heroes",
                                             {{"a.txt", engine::AssetBytes(bytes.begin(), bytes.end())}}));
    ASSERT_TRUE(engine::AssetPack::WriteFile(root / "data" / "bosses",
                                             {{"b.txt", engine::AssetBytes(bytes.begin(), bytes.end())}}));
    // This file exists but can't be read as a pack. It separates a failed open from a missing
    // file; both give null below.
    std::ofstream(root / "data" / "broken") << "not a pack";

    engine::AssetPack* heroes = Utile_Class_Loaders::LoadAsset(files, assets, "heroes");
    ASSERT_NE(heroes, nullptr);
    // The same pointer comes back, so a second request reuses the open pack.
    EXPECT_EQ(Utile_Class_Loaders::LoadAsset(files, assets, "heroes"), heroes);  // cached
    EXPECT_EQ(Utile_Class_Loaders::LoadAsset(files, assets, "missing"), nullptr);
    EXPECT_EQ(Utile_Class_Loaders::LoadAsset(files, assets, "broken"), nullptr);

    engine::RoutineOwner owner(engine.Routines());
    const auto later = owner.StartRoutine(Utile_Class_Loaders::LoadAssetAsync(&files, &assets, "bosses"));
    EXPECT_TRUE(owner.IsRoutineRunning(later));
    // Starting the routine doesn't open the pack; the steps that follow do. Checking right after
    // the start is what shows the delay.
    EXPECT_FALSE(assets.IsPackOpen("bosses"));
    for (int frame = 0; frame < 3; ++frame) engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(owner.IsRoutineRunning(later));
    EXPECT_TRUE(assets.IsPackOpen("bosses"));
    // Already open, or no such file: the routine ends at once.
    EXPECT_FALSE(owner.IsRoutineRunning(owner.StartRoutine(Utile_Class_Loaders::LoadAssetAsync(&files, &assets, "bosses"))));
    EXPECT_FALSE(owner.IsRoutineRunning(owner.StartRoutine(Utile_Class_Loaders::LoadAssetAsync(&files, &assets, "missing"))));

    // Sounds: a downloaded ogg wins over the built-in mp3 of the same name.
    auto builtIn = engine::audio::ClipTable::Parse(
        R"({"clips": [{"name": "bgm_title", "format": "mp3", "length": 92.5},
                      {"name": "ui_click", "format": "ogg", "length": 0.25}]})");
    ASSERT_TRUE(builtIn.has_value());
    // No downloaded sound exists at this point, so the format is the one in the parsed table.
    EXPECT_EQ(Utile_Class_Loaders::LoadSnd(files, *builtIn, "bgm_title")->format, "mp3");
    const std::string sound = Utile_Class_Files::GetAssetPath(Utile_Class_AssetPos::Snds, "ui_click", "ogg");
    ASSERT_TRUE(engine::AssetPack::WriteFile(root / "data" / Utile_Class_Files::GetAssetFileNames(Utile_Class_AssetPos::Snds),
                                             {{sound, engine::AssetBytes(bytes.begin(), bytes.end())}}));
    const auto downloaded = Utile_Class_Loaders::LoadSnd(files, *builtIn, "ui_click");
    ASSERT_NE(downloaded, nullptr);
    EXPECT_EQ(downloaded->format, "ogg");
    EXPECT_FLOAT_EQ(downloaded->length, 0.25f);
    // The name is in neither the pack nor the table, so the result is null and must be checked
    // before use.
    EXPECT_EQ(Utile_Class_Loaders::LoadSnd(files, *builtIn, "silence"), nullptr);

    Utile_Class_Loaders::UnloadAsset(assets, "heroes");
    EXPECT_FALSE(assets.IsPackOpen("heroes"));
    files.m_UseBundle = false;  // packs off: nothing opens
    // The heroes file is still on disk, but the pack was unloaded above and the switch is off, so
    // the loader returns null rather than opening it again.
    EXPECT_EQ(Utile_Class_Loaders::LoadAsset(files, assets, "heroes"), nullptr);
  }
  fs::remove_all(root);
}

}  // namespace
