/*
 * Checks how a font picks the face that draws a character, makes glyphs on demand and tells
 * listeners about changes. A lookup asks the font itself, then its fallbacks in list order, each
 * together with its own fallbacks. Glyphs are added to an atlas that grows when full and can be
 * cleared with or without giving up its size. Fonts belong to a library that makes each name once,
 * and the fixture keeps references to four of them.
 */
#include "engine/ui/font_asset.h"

#include <gtest/gtest.h>

namespace {

using engine::ui::CodeRange;
using engine::ui::FontAsset;
using engine::ui::FontLibrary;

// A main font with Latin letters only, and two CJK fallbacks that both cover the ideographs:
// the order of the fallback list decides which one draws them.
class FontFallbacks : public ::testing::Test {
protected:
  void SetUp() override {
    main.SetCoverage({{U'a', U'z'}});
    latin.SetCoverage({{0x20, 0x7E}, {0xC0, 0x17F}});
    jp.SetCoverage({{0x3040, 0x30FF}, {0x4E00, 0x9FFF}});
    tw.SetCoverage({{0x3100, 0x312F}, {0x4E00, 0x9FFF}});
  }
  FontLibrary fonts;
  // The library must be declared before these references, because members are initialized in the
  // order of declaration. The references stay valid while further fonts are added.
  FontAsset& main = fonts.Get("Main");
  FontAsset& latin = fonts.Get("Latin");
  FontAsset& jp = fonts.Get("JP");
  FontAsset& tw = fonts.Get("TW");
};

TEST_F(FontFallbacks, EachCharacterGoesToTheFirstFontThatCoversIt) {
  main.SetFallbackFontAssetTable({&latin, &jp, &tw});
  struct Case {
    char32_t code;
    const FontAsset* font;
  };
  const Case cases[] = {
      {U'q', &main},     // the face itself first
      {U'Q', &latin},    // not in the main face
      {U'é', &latin},
      {U'か', &jp},      // kana: only the Japanese font
      {U'ㄅ', &tw},      // bopomofo: only the traditional-Chinese font
      {U'漢', &jp},      // both cover it: the earlier one wins
      {U'한', nullptr},  // nobody
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(main.FindCharacterFont(c.code), c.font);
  }
  main.SetFallbackFontAssetTable({&latin, &tw, &jp});
  EXPECT_EQ(main.FindCharacterFont(U'漢'), &tw) << "the order of the list decides shared characters";
  EXPECT_EQ(main.FindCharacterFont(U'か'), &jp);
}

TEST_F(FontFallbacks, ListsThatNameEachOtherStillEnd) {
  main.SetFallbackFontAssetTable({&latin, nullptr, &main});
  // The search goes from main to latin, skips main as already asked, and reaches jp, which names
  // latin again. Remembering the fonts already asked is what makes it end.
  latin.SetFallbackFontAssetTable({&main, &jp});
  jp.SetFallbackFontAssetTable({&latin});
  EXPECT_EQ(main.FallbackFontAssetTable().size(), 2u) << "null entries are dropped";
  EXPECT_EQ(main.FindCharacterFont(U'か'), &jp) << "a fallback's own fallbacks are asked, depth first";
  // Only tw covers this character, and no list names it.
  EXPECT_EQ(main.FindCharacterFont(U'ㄅ'), nullptr);
}

TEST_F(FontFallbacks, DynamicFontsMakeGlyphsOnDemandAndClearDropsThem) {
  // The line break is neither made into a glyph nor reported as missing.
  const std::u32string missing = main.TryAddCharacters("abc Abc 漢字 ab\n");
  EXPECT_EQ(main.CharacterCount(), 3u) << "a, b and c, each once";
  EXPECT_EQ(missing, U" A漢字") << "what the face lacks, in order of first use, each once";
  EXPECT_EQ(main.AtlasWidth(), FontAsset::kInitialAtlasSize);

  // More glyphs than the first atlas holds: it grows, wider first.
  std::string many;
  for (char32_t c = 0x4E00; c < 0x4E00 + 300; ++c) {
    // Encodes the code point as three UTF-8 bytes, the form for this range: 0x4E00 becomes E4 B8
    // 80. The final zero ends the string for the append below.
    char buf[4] = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                   static_cast<char>(0x80 | (c & 0x3F)), 0};
    many += buf;
  }
  EXPECT_TRUE(jp.TryAddCharacters(many).empty());
  EXPECT_EQ(jp.CharacterCount(), 300u);
  EXPECT_EQ(jp.AtlasWidth(), 2 * FontAsset::kInitialAtlasSize);
  EXPECT_EQ(jp.AtlasHeight(), FontAsset::kInitialAtlasSize);

  jp.ClearFontAssetData(false);
  EXPECT_EQ(jp.CharacterCount(), 0u);
  EXPECT_EQ(jp.AtlasWidth(), 2 * FontAsset::kInitialAtlasSize) << "kept without the shrink";
  jp.ClearFontAssetData(true);
  EXPECT_EQ(jp.AtlasWidth(), 0);
  EXPECT_EQ(jp.AtlasHeight(), 0);

  FontAsset fixed("Fixed");
  fixed.SetDynamic(false);
  // The result lists characters the face lacks, and a font without a coverage list lacks none. An
  // empty result is therefore no proof that glyphs were made.
  EXPECT_TRUE(fixed.TryAddCharacters("abc").empty());
  EXPECT_EQ(fixed.CharacterCount(), 0u) << "a static font makes nothing at run time";
  EXPECT_EQ(fixed.AtlasWidth(), 0);
}

TEST_F(FontFallbacks, ChangesAreAnnouncedToListenersUntilTheyLeave) {
  int heard = 0;
  const int id = main.AddChangedListener([&](const FontAsset& f) {
    EXPECT_EQ(&f, &main);
    ++heard;
  });
  // A listener that removes itself while the notice runs.
  int once = 0;
  int selfId = 0;
  // The id is known only after the call returns, so the listener captures the variable by
  // reference and reads it when notified.
  selfId = main.AddChangedListener([&](const FontAsset&) {
    ++once;
    main.RemoveChangedListener(selfId);
  });
  const auto before = main.Version();
  main.NotifyPropertiesChanged();
  main.NotifyPropertiesChanged();
  // The version rises by one with each notice, whatever the number of listeners.
  EXPECT_EQ(main.Version(), before + 2);
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(once, 1);
  main.RemoveChangedListener(id);
  main.NotifyPropertiesChanged();
  EXPECT_EQ(heard, 2);
}

TEST(FontLibrary, GetMakesOnceFindDoesNot) {
  FontLibrary fonts;
  EXPECT_EQ(fonts.Find("Main"), nullptr);
  FontAsset& a = fonts.Get("Main");
  EXPECT_EQ(&fonts.Get("Main"), &a);
  EXPECT_EQ(fonts.Find("Main"), &a);
  EXPECT_TRUE(a.Covers(U'漢')) << "a font without a coverage list covers everything";
  EXPECT_EQ(fonts.All().size(), 1u);
}

}  // namespace
