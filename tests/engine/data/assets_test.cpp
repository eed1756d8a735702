/*
 * Checks how asset names resolve across a data folder, search packs and built-in files, using real
 * files in temporary folders. Tests put files or packs on disk, then look them up through one
 * Assets object and compare text, bytes or origin. Pack files are also written, reopened and
 * deliberately damaged. Asynchronous loads advance only as the test calls Step, so the frames they
 * take can be counted.
 */
#include "engine/data/assets.h"

#include <gtest/gtest.h>

#include "tests/engine/data/temp_dir.h"

namespace {

using engine::AssetBytes;
using engine::AssetOrigin;
using engine::AssetPack;
using engine::Assets;
using engine::test::TempDir;

AssetBytes Bytes(std::string_view text) { return AssetBytes(text.begin(), text.end()); }

// The folders are declared before assets because its initializer reads their paths, data folder
// first and built-in second. Members are destroyed in reverse, so the folders also outlive it.
struct AssetsFixture : ::testing::Test {
  TempDir data;
  TempDir builtin;
  Assets assets{{data.Path(), builtin.Path()}};
};

TEST_F(AssetsFixture, DataFolderThenPacksThenBuiltin) {
  builtin.Put("Datas/Table.bytes", "builtin");
  ASSERT_TRUE(AssetPack::WriteFile(data / "c2f0yuq", {{"Datas/Table.bytes", Bytes("pack")}}));
  assets.AddSearchPack("c2f0yuq");
  // Written last on purpose: precedence must come from the place, not from the order of adding.
  // Each copy holds different text, so the text read tells which place answered.
  data.Put("Datas/Table.bytes", "data");

  AssetOrigin origin{};
  ASSERT_TRUE(assets.Find("Datas/Table.bytes", &origin));
  EXPECT_EQ(origin, AssetOrigin::DataFolder);
  EXPECT_EQ(assets.LoadText("Datas/Table.bytes"), "data");

  // Removing the winning file between lookups shows that an earlier answer is not kept once the
  // file is gone.
  std::filesystem::remove(data / "Datas/Table.bytes");
  EXPECT_EQ(assets.LoadText("Datas/Table.bytes"), "pack");
  EXPECT_EQ(assets.LoadText("DATAS/table.BYTES"), "pack");  // pack paths ignore case

  assets.SetUsePacks(false);
  EXPECT_EQ(assets.LoadText("Datas/Table.bytes"), "builtin");
  EXPECT_EQ(assets.OpenPack("c2f0yuq"), nullptr);
  // Packs go back on before the removal; otherwise the switch, not RemoveSearchPack, would explain
  // the built-in answer.
  assets.SetUsePacks(true);
  assets.RemoveSearchPack("c2f0yuq");
  EXPECT_EQ(assets.LoadText("Datas/Table.bytes"), "builtin");

  EXPECT_FALSE(assets.LoadText("Datas/Missing.bytes"));
  EXPECT_FALSE(assets.LoadBytes("Datas/Missing.bytes"));
}

TEST_F(AssetsFixture, NamesLeavingTheirFolderAreRefused) {
  data.Put("inside.txt", "ok");
  TempDir outside;
  outside.Put("secret.txt", "secret");
  const std::string escape = "../" + outside.Path().filename().string() + "/secret.txt";
  // Covers climbing out directly, a full path, a climb hidden behind a descent (one level down,
  // two up) and the empty name.
  for (const std::string& name : {escape, (outside / "secret.txt").string(), std::string("a/../../x"), std::string()}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(assets.LoadText(name));
  }
  EXPECT_EQ(assets.LoadText("inside.txt"), "ok");
}

TEST_F(AssetsFixture, PackFilesRoundTripAndDamagedPacksOpenAsNone) {
  const std::map<std::string, AssetBytes> entries = {
      {"assets/0_patchdata/imgs/icon/a.png", Bytes("PNG-A")},
      {"assets/0_patchdata/addres/ui/lobby.json", Bytes("{}")},
      {"empty.bin", {}},
  };
  ASSERT_TRUE(AssetPack::WriteFile(data / "pack", entries));
  auto pack = AssetPack::Open(data / "pack");
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->Paths().size(), 3u);
  EXPECT_EQ(pack->Read("Assets/0_PatchData/Imgs/icon/a.png"), Bytes("PNG-A"));
  // An entry of zero length reads as an empty value, which differs from the no-value result for an
  // unknown path below.
  EXPECT_EQ(pack->Read("empty.bin"), AssetBytes{});
  EXPECT_FALSE(pack->Read("assets/none"));

  const std::string good = data.Get("pack");
  // The cases cut the file as a 6-byte magic, a 4-byte index length and the index from offset 10.
  // The huge length replaces exactly four bytes, so the file keeps its size and only that field is
  // wrong.
  const std::vector<std::pair<std::string, std::string>> damaged = {
      {"bad magic", "NOTPAK" + good.substr(6)},
      {"truncated data", good.substr(0, good.size() - 3)},
      {"truncated index", good.substr(0, 20)},
      {"huge index length", good.substr(0, 6) + std::string("\xff\xff\xff\x7f", 4) + good.substr(10)},
      {"index not JSON", good.substr(0, 10) + std::string(good.size() - 10, 'x')},
  };
  for (const auto& [what, bytes] : damaged) {
    SCOPED_TRACE(what);
    data.Put("broken", bytes);
    EXPECT_EQ(AssetPack::Open(data / "broken"), nullptr);
  }
  EXPECT_EQ(AssetPack::Open(data / "no such pack"), nullptr);
}

TEST_F(AssetsFixture, FolderServesAsPack) {
  data.Put("devpack/assets/0_patchdata/snds/click.mp3", "MP3");
  assets.AddSearchPack("devpack");
  AssetOrigin origin{};
  ASSERT_TRUE(assets.Find("assets/0_patchdata/snds/click.mp3", &origin));
  // The data folder itself does not hold that name, so it comes from the folder pack.
  EXPECT_EQ(origin, AssetOrigin::Pack);
  EXPECT_EQ(assets.LocateInPacks("assets/0_patchdata/snds/click.mp3")->size, 3u);
  EXPECT_TRUE(assets.IsPackOpen("devpack"));
}

TEST_F(AssetsFixture, AsyncLoadSpreadsOverFrames) {
  // Two full chunks and 17 bytes need three steps, which is the frame count expected below.
  const std::string big(engine::AssetLoad::kChunkBytes * 2 + 17, 'z');
  builtin.Put("Datas/Big.bytes", big);
  auto load = assets.LoadAsync("Datas/Big.bytes");
  EXPECT_FALSE(load->IsDone());
  EXPECT_EQ(load->Origin(), AssetOrigin::Builtin);
  int frames = 0;
  // The limit of 10 turns a load that never finishes into a failed check instead of a hang.
  while (!load->IsDone() && frames < 10) {
    assets.Step();
    ++frames;
  }
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(assets.PendingLoads(), 0u);
  ASSERT_TRUE(load->HasResult());
  EXPECT_EQ(load->Text(), big);

  // A missing asset is done at once, without a Step, so callers must ask HasResult and not rely on
  // IsDone alone.
  auto missing = assets.LoadAsync("Datas/None.bytes");
  EXPECT_TRUE(missing->IsDone());
  EXPECT_FALSE(missing->HasResult());

  builtin.Put("empty.txt", "");
  auto empty = assets.LoadAsync("empty.txt");
  EXPECT_TRUE(empty->Poll());
  EXPECT_TRUE(empty->HasResult());
  EXPECT_TRUE(empty->Bytes().empty());
}

}  // namespace
