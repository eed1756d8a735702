// The game's pictures: every name the content asks for is drawn, each family of names gets a
// drawing of its own, and only names of the game's picture folders become files.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tools/bunker_art/art_book.h"
#include "tools/bunker_art/art_canvas.h"
#include "tools/bunker_art/art_names.h"

namespace {

/// Pixels of a picture that are not fully clear.
int Covered(const engine::window::PixelImage& image) {
  int n = 0;
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) n += image.rgba[i] > 0 ? 1 : 0;
  return n;
}

TEST(BunkerArt, EveryNameTheContentAsksForIsCollectedAndDrawn) {
  const std::set<std::string> names = bunker_art::CollectPictureNames(std::string(BUNKER_SOURCE_DIR) + "/content");
  // From templates, from table cells, from rows the code turns into names, and the skeleton parts.
  for (const char* expected : {"Object/Bunker/00_Bunker", "Eff/Explosion", "Shadow", "Map/BG_1", "UI/Unit/Icon_Zhao_Yun",
                               "UI/Enemy/1001_Enemy", "UI/LD_Char/Char_03", "Object/Bunker/Skin/Bunker_1_Bunker",
                               "Object/Bunker/Skin/Cannon_1_Cannon", "UI/Battle/Result_Victory", "Skeleton/head"}) {
    EXPECT_EQ(names.count(expected), 1u) << expected;
  }
  EXPECT_GT(names.size(), 300u);
  for (const std::string& name : names) {
    const engine::window::PixelImage image = bunker_art::DrawPicture(name);
    ASSERT_TRUE(image.IsValid()) << name;
    EXPECT_GT(Covered(image), image.width * image.height / 20) << name << " is (nearly) empty";
  }
}

TEST(BunkerArt, KindsOfOneFamilyLookApart) {
  // Pictures that sit side by side on one screen must not be the same drawing.
  const std::pair<const char*, const char*> pairs[] = {
      {"Object/Bunker/00_Bunker", "Object/Bunker/Skin/Bunker_2_Bunker"},
      {"UI/Unit/Icon_Zhao_Yun", "UI/Unit/Icon_Guan_Yu"},
      {"UI/Card/Card_1011", "UI/Card/Card_1012"},
      {"UI/Equip/Weapon_1", "UI/Equip/Shield_1"},
      {"UI/Icon/Gold", "UI/Icon/Gem"},
      {"Eff/Explosion", "Eff/Lightning_Bolt"},
      {"Skeleton/head", "Skeleton/body"},
      {"UI/Battle/Result_Victory", "UI/Battle/Result_Defeat"},
  };
  for (const auto& [a, b] : pairs) EXPECT_NE(bunker_art::DrawPicture(a).rgba, bunker_art::DrawPicture(b).rgba) << a << " / " << b;
}

TEST(BunkerArt, OnlyNamesOfThePictureFoldersBecomeFiles) {
  struct Case {
    const char* text;
    bool picture;
  };
  const Case cases[] = {
      {"UI/Icon/Gold", true},       {"Eff/Boss_Warn", true},  {"Shadow", true},
      {"World/Eff/Explosion", false},  // a template path, not a picture
      {"UI/../../etc/passwd", false}, {"UI/Icon/", false},      {"/UI/Icon/Gold", false},
      {"UI//Icon", false},            {"UI/Icon/Gold.png", false}, {"UI/Icon/Gold Coin", false},
      {"Stage 1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(bunker_art::IsPictureName(c.text), c.picture) << c.text;
}

TEST(BunkerArt, ShapesCoverTheirAreaWithSoftEdges) {
  bunker_art::ArtCanvas canvas(20, 20);
  canvas.RoundBox({0.25f, 0.25f}, {0.75f, 0.75f}, 0.0f, {255, 0, 0, 255});
  const auto& image = canvas.Image();
  EXPECT_EQ(image.At(10, 10)[3], 255);  // inside
  EXPECT_EQ(image.At(2, 2)[3], 0);      // outside
  canvas.Circle({0.5f, 0.5f}, 0.23f, {0, 0, 255, 255});
  EXPECT_EQ(image.At(10, 10)[2], 255) << "later shapes draw on top";
  // A ring leaves its hole as it was.
  bunker_art::ArtCanvas ring(40, 40);
  ring.Ring({0.5f, 0.5f}, 0.4f, 0.1f, {0, 255, 0, 255});
  EXPECT_EQ(ring.Image().At(20, 20)[3], 0);
  EXPECT_EQ(ring.Image().At(20, 4)[1], 255);
  // Edges blend: some pixel of the circle's rim is partly covered.
  bool soft = false;
  for (int x = 0; x < 40; ++x) soft = soft || (ring.Image().At(x, 20)[3] > 0 && ring.Image().At(x, 20)[3] < 255);
  EXPECT_TRUE(soft);
}

}  // namespace
