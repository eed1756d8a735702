#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::ui::Color;
using engine::ui::Text;
using engine::ui::TextRun;

TEST(RichText, TagsBecomeRuns) {
  struct Case {
    std::string text;
    std::string plain;
    std::size_t runs;
  };
  // The columns are the input, the text left once recognised tags are removed, and the number of
  // runs. A new run starts where the style changes, so "bold big" makes two: both are bold, but
  // the second has its own size.
  const std::vector<Case> cases = {
      {"plain", "plain", 1},
      {"<color=#FF0000>red</color> rest", "red rest", 2},
      {"<color=red>a</color><color=\"#00FF0080\">b</color>", "ab", 2},
      {"<b>bold <size=50>big</size></b>", "bold big", 2},
      {"<size=150%>x</size>", "x", 1},
      {"<gradient=\"Gold\">g</gradient>", "g", 1},
      {"<link=\"id\">go</link>", "go", 1},
      {"a < b and <unknown>tag</unknown>", "a < b and <unknown>tag</unknown>", 1},  // shown as written
      {"<color=nocolour>x</color>", "<color=nocolour>x</color>", 1},  // a bad value is no tag, nor its close
      {"unclosed <b", "unclosed <b", 1},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto runs = Text::ParseRichText(c.text, Color::White(), 36);
    std::string plain;
    for (const auto& r : runs) plain += r.text;
    EXPECT_EQ(plain, c.plain);
    EXPECT_EQ(runs.size(), c.runs);
  }
  const auto runs = Text::ParseRichText("<color=#FF000080><b>x</b></color><size=50%>y</size>", Color::White(), 40);
  // Fatal on a mismatch, since the lines below index both runs.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_TRUE(runs[0].bold);
  EXPECT_FLOAT_EQ(runs[0].color.r, 1.0f);
  EXPECT_FLOAT_EQ(runs[0].color.g, 0.0f);
  EXPECT_NEAR(runs[0].color.a, 128.0f / 255.0f, 1e-6f);
  // A percentage is taken of the base size passed in: 50% of 40 is 20.
  EXPECT_FLOAT_EQ(runs[1].size, 20.0f);
  EXPECT_EQ(runs[1].color, Color::White());
}

struct TextFixture : engine::test::UiFixture {
  Text* text = nullptr;
  engine::ui::RectTransform* rect = nullptr;
  TextFixture() {
    engine::Object* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<engine::ui::RectTransform>();
    canvas->AddComponent<engine::ui::Canvas>();
    engine::Object* o = engine.CreateObject("Label", canvas);
    rect = o->AddComponent<engine::ui::RectTransform>();
    rect->SetSizeDelta({400, 100});
    text = o->AddComponent<Text>();
    text->fontSize = 40;
    ui.RefreshCanvases();
  }
};

TEST_F(TextFixture, PreferredWidthCountsNarrowAndWideGlyphs) {
  text->SetText("abcd");
  EXPECT_FLOAT_EQ(text->PreferredWidth(), 4 * 20.0f);
  text->SetText("\xed\x95\x9c\xea\xb8\x80 ok");  // two Hangul syllables, a space and two letters
  EXPECT_FLOAT_EQ(text->PreferredWidth(), 2 * 40.0f + 3 * 20.0f);
  text->SetText("<size=80>A</size>b");
  EXPECT_FLOAT_EQ(text->PreferredWidth(), 40.0f + 20.0f);
  text->SetText("long line\nab");
  // The widest line decides: "long line" has 9 glyphs, "ab" only 2.
  EXPECT_FLOAT_EQ(text->PreferredWidth(), 9 * 20.0f);
  text->richText = false;
  text->SetText("<b>x</b>");
  // With rich text off the tags are ordinary characters, so all 8 are measured.
  EXPECT_FLOAT_EQ(text->PreferredWidth(), 8 * 20.0f);
}

TEST_F(TextFixture, WrapsAtSpacesAndAutoSizesDown) {
  // 400 wide holds 20 narrow glyphs of size 40.
  text->SetText("aaaaaaaaaa bbbbbbbbbb cccc");
  // The first two words and their space need 21 glyphs, one more than fits, so the break falls at
  // the first space. The second line then holds 10 + 1 + 4 = 15.
  const auto glyphs = text->Layout();
  int lines = 0;
  for (const auto& g : glyphs) lines = std::max(lines, g.line + 1);
  EXPECT_EQ(lines, 2);
  EXPECT_FLOAT_EQ(text->PreferredHeight(), 2 * 48.0f);

  text->autoSize = true;
  text->fontSizeMax = 60;
  text->fontSizeMin = 10;
  // The largest size whose wrapped lines fit the 400 x 100 box is chosen.
  const float size = text->EffectiveFontSize();
  EXPECT_LE(size, 60.0f);
  EXPECT_GE(size, 10.0f);
  EXPECT_LE(text->PreferredHeight(), 100.0f + 1e-3f);
  // Fixes the size by hand so the height is measured without auto-sizing. Two lines of 1.2 times
  // the size fill 100 at about 41.7, so one unit above the chosen size must overflow.
  text->fontSize = size + 1;
  text->autoSize = false;
  EXPECT_GT(text->PreferredHeight(), 100.0f);  // one size up no longer fits
}

TEST_F(TextFixture, LinkLookUpFollowsAlignment) {
  text->alignment = engine::ui::TextAnchor::MiddleCenter;
  text->SetText("<link=\"a\">AA</link>  <link=b>BB</link>");
  // 6 glyphs of 20 centred in 400: from x = -60 to 60 around the centre (540, 960).
  EXPECT_EQ(text->LinkAt({540 - 50, 960}), "a");
  // The line spans x = 480 to 600: "AA" up to 520, the spaces up to 560, then "BB". The taps at
  // 490 and 590 therefore fall inside the two links, and 540 falls in the gap.
  EXPECT_EQ(text->LinkAt({540 + 50, 960}), "b");
  EXPECT_FALSE(text->LinkAt({540, 960}));        // the spaces between
  EXPECT_FALSE(text->LinkAt({540 - 50, 1100}));  // above the line
  // This lookup gives the link's index in text order, not its id.
  EXPECT_EQ(text->FindIntersectingLink({540 + 50, 960}), 1);
}

}  // namespace
