// Typed asset getters over the downloaded packs.
#include "user/util/utile_class_assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "engine/core/engine.h"

namespace {

namespace fs = std::filesystem;
using Pos = Utile_Class_AssetPos;
using A = Utile_Class_Assets;

/// A type whose decoder takes only texts that start with "OK" and throws on "THROW".
struct Checked {
  std::string text;
};

}  // namespace

// The specialization has to stand in the namespace of the primary template, which is why the
// unnamed namespace is closed before it and opened again after it. It also has to come before the
// first getter call with Checked, since that call would otherwise instantiate the general
// template.
template <>
struct AssetDecoder<Checked> {
  // Gives the tests three outcomes to choose by content: a value, a refusal and an exception.
  // Searching backwards from position 0 can match only at the start, so "nope" is refused and "OK
  // tree" is taken.
  static std::optional<Checked> Decode(const engine::AssetBytes& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    if (text == "THROW") throw std::runtime_error("bad asset");
    if (text.rfind("OK", 0) != 0) return std::nullopt;
    return Checked{text};
  }
  // Makes two numbered parts of one text, so a test can see both the count and which pack the
  // parts came from. A refusal is an empty list here, not an empty optional.
  static std::vector<Checked> DecodeAll(const engine::AssetBytes& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    if (text.rfind("OK", 0) != 0) return {};
    return {Checked{text + "#0"}, Checked{text + "#1"}};
  }
};

namespace {

engine::AssetBytes B(std::string_view text) { return engine::AssetBytes(text.begin(), text.end()); }

// Gives each test an empty data and resource directory and the two objects that read them. Packs
// are written by the test itself, so a look-up finds just what that test has put there.
class TypedAssets : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("typed_assets_" + std::to_string(::getpid()));
    // Clears what an aborted run with the same process id may have left, since an old pack could
    // answer a look-up that should fail.
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "res");
    assets_ = std::make_unique<engine::Assets>(engine::AssetsConfig{root_ / "data", root_ / "res"});
    files_ = std::make_unique<Utile_Class_Files>((root_ / "data").string(), BuildSettings::Builtin(), assets_.get());
  }
  void TearDown() override {
    // files_ was given a plain pointer to assets_, so it goes first; the directory goes last, when
    // neither object is left to use it.
    files_.reset();
    assets_.reset();
    fs::remove_all(root_);
  }
  void WritePack(const std::string& name, const std::map<std::string, engine::AssetBytes>& entries) {
    // A failed assertion leaves only this helper; the calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(engine::AssetPack::WriteFile(root_ / "data" / name, entries));
  }

  fs::path root_;
  std::unique_ptr<engine::Assets> assets_;
  std::unique_ptr<Utile_Class_Files> files_;
};

TEST_F(TypedAssets, AssetFromItsOwnPackThenTheCommonPack) {
  const std::string path = Utile_Class_Files::GetAssetPath(Pos::Snds, "ui_button", "mp3");
  EXPECT_EQ(path, "assets/0_patchdata/snds/ui_button.mp3");
  // Only the common pack exists at this point, so the first look-up has to fall through to it.
  WritePack(Utile_Class_Files::GetAssetFileNames(Pos::Snds), {{path, B("common")}});
  EXPECT_EQ(A::GetAsset<std::string>(*files_, Pos::Snds, "ui_button", "mp3").value_or(""), "common");
  // The asset's own pack holds the same entry path with other content, so the text returned tells
  // which pack answered.
  WritePack(Utile_Class_Files::Get_FileName_Encode("ui_button.mp3", 0), {{path, B("own")}});
  assets_->CloseAllPacks();
  EXPECT_EQ(A::GetAsset<std::string>(*files_, Pos::Snds, "ui_button", "mp3").value_or(""), "own");
  EXPECT_FALSE(A::GetAsset<std::string>(*files_, Pos::Snds, "missing", "mp3").has_value());
  // The type argument selects just the decoder; the entry found is the same, here as raw bytes.
  EXPECT_EQ(A::GetAsset<engine::AssetBytes>(*files_, Pos::Snds, "ui_button", "mp3").value_or(engine::AssetBytes{}),
            B("own"));

  files_->SetUseAssetBundle(false);  // bundles off: callers fall back to built-in resources
  EXPECT_FALSE(A::GetAsset<std::string>(*files_, Pos::Snds, "ui_button", "mp3").has_value());
}

TEST_F(TypedAssets, AssetTheDecoderRefusesGivesNothing) {
  const std::string common = Utile_Class_Files::GetAssetFileNames(Pos::Templates);
  // All three entries lie in one pack, so the differing results below come from the decoder and
  // not from the search.
  WritePack(common, {{Utile_Class_Files::GetAssetPath(Pos::Templates, "good", "json"), B("OK tree")},
                     {Utile_Class_Files::GetAssetPath(Pos::Templates, "bad", "json"), B("nope")},
                     {Utile_Class_Files::GetAssetPath(Pos::Templates, "worse", "json"), B("THROW")}});
  EXPECT_EQ(A::GetAsset<Checked>(*files_, Pos::Templates, "good", "json")->text, "OK tree");
  EXPECT_FALSE(A::GetAsset<Checked>(*files_, Pos::Templates, "bad", "json").has_value());
  // The decoder's exception must not reach the caller; it ends as an empty result like a refusal.
  EXPECT_FALSE(A::GetAsset<Checked>(*files_, Pos::Templates, "worse", "json").has_value());
}

TEST_F(TypedAssets, ImagesComeFromTheImagePacksInListOrder) {
  const std::string path = Utile_Class_Files::GetAssetPath(Pos::Imgs, "icon/gold", "png");
  WritePack("imgs_first", {{path, B("nope")}});  // refused by the decoder: the next pack is tried
  WritePack("imgs_second", {{path, B("OK second")}});
  WritePack("imgs_third", {{path, B("OK third")}});
  // The first name has no file and the second pack's entry is refused, so the search must pass
  // over both. The third and fourth would both decode, which makes "OK second" proof that list
  // order decides.
  files_->GetLocalCDNData().imgBundles = {"imgs_missing", "imgs_first", "imgs_second", "imgs_third"};
  EXPECT_EQ(A::GetImgAsset<Checked>(*files_, *assets_, Pos::Imgs, "icon/gold", "png")->text, "OK second");
  // The list form follows the same order: the empty list from "imgs_first" counts as a refusal,
  // and the parts come from one pack, not from all that match.
  const auto sheet = A::GetAllImgAsset<Checked>(*files_, *assets_, Pos::Imgs, "icon/gold", "png");
  ASSERT_EQ(sheet.size(), 2u);
  EXPECT_EQ(sheet[1].text, "OK second#1");
  EXPECT_FALSE(A::GetImgAsset<Checked>(*files_, *assets_, Pos::Imgs, "icon/none", "png").has_value());
  EXPECT_EQ(A::GetAllImgAsset<std::string>(*files_, *assets_, Pos::Imgs, "icon/gold", "png").size(), 1u);
}

TEST_F(TypedAssets, AsyncLoadCallsBackOnlyWhenAPackHoldsTheAsset) {
  const std::string path = Utile_Class_Files::GetAssetPath(Pos::Videos, "intro", "mp4");
  // Two full chunks and 17 bytes need three reads, which is what the lower bound on frames below
  // relies on.
  const std::string big(engine::AssetLoad::kChunkBytes * 2 + 17, 'v');
  WritePack(Utile_Class_Files::GetAssetFileNames(Pos::Videos), {{path, B(big)}});
  engine::Engine engine;
  engine::RoutineOwner owner(engine.Routines());

  int calls = 0;
  std::optional<std::string> got;
  const auto id = owner.StartRoutine(A::GetAsset_Async<std::string>(
      files_.get(), assets_.get(), Pos::Videos, "intro", "mp4", [&](std::optional<std::string> asset) {
        ++calls;
        got = std::move(asset);
      }));
  int frames = 0;
  // The cap of 100 frames turns a load that never ends into a failed check instead of a hanging
  // test.
  while (owner.IsRoutineRunning(id) && frames < 100) {
    engine.Step(1.0f / 60.0f);
    ++frames;
  }
  EXPECT_FALSE(owner.IsRoutineRunning(id));
  EXPECT_GE(frames, 3);  // read over several frames
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got.value_or("").size(), big.size());

  calls = 0;
  const auto none = owner.StartRoutine(A::GetAsset_Async<std::string>(
      files_.get(), assets_.get(), Pos::Videos, "missing", "mp4", [&](std::optional<std::string>) { ++calls; }));
  // One step has to be enough: with no pack holding the asset there is nothing to read over
  // further frames.
  engine.Step(1.0f / 60.0f);
  EXPECT_FALSE(owner.IsRoutineRunning(none));  // ended at once
  EXPECT_EQ(calls, 0);                         // and never called back
}

}  // namespace
