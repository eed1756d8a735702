// The lucky draws' texts with their fallbacks, the kind names and mission titles, and the
// per-player keys.
#include <gtest/gtest.h>

#include "table_fixture.h"
#include "tables/game_value_luckydraw.h"

namespace {

using table_test::Lines;

// A text's number is looked up in the loaded string tables first, and the built-in text is used
// only when the row is absent.
TEST(LuckyDrawTexts, TableTextsAndFallbacks) {
  auto td = table_test::Load({{"Datas/String_UI_en", Lines({"177059,Fate wheel", "177060,Fortress wheel", "177056,Draw with {0}!",
                                                            "177011,Lucky missions", "177064,Fortress missions",
                                                            "177063,Fate missions"})},
                              {"Datas/String_Msg_en", Lines({"30701,Take the ceiling reward first"})}});
  struct Case {
    int kind;
    const char* name;
    const char* mission;
  };
  // Kinds 0 and 11 get an empty name, yet they still get the general mission title from 177011.
  // Only kinds 1 and 2 have titles of their own, 177063 and 177064.
  const Case cases[] = {
      {0, "", "Lucky missions"},
      {1, "Fate wheel", "Fate missions"},
      {2, "Fortress wheel", "Fortress missions"},
      {3, "목우 보급 작전", "Lucky missions"},  // a number the table lacks: the built-in text
      {4, "팔괘 캡슐 머신", "Lucky missions"},
      {5, "발사 준비! 카운트 다운", "Lucky missions"},
      {10, "1억 축제 우주 만물상", "Lucky missions"},
      {11, "", "Lucky missions"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameValue::GetLuckyDrawKindName(*td, c.kind), c.name) << c.kind;
    EXPECT_EQ(GameValue::GetLuckyDrawMissionTitle(*td, c.kind), c.mission) << c.kind;
  }
  // Row 177056 exists, so the fallback "x" is ignored and {0} is filled in the table's text. Row
  // 177058 does not exist, so the next call formats the fallback in the same way.
  EXPECT_EQ(GameValue::GetLuckyDrawString(*td, 177056, "x", {FormatArg("gems")}), "Draw with gems!");
  EXPECT_EQ(GameValue::GetLuckyDrawString(*td, 177058, "{0} here", {FormatArg(7)}), "7 here");
  EXPECT_EQ(GameValue::GetLuckyDrawString(*td, 177058, "{0} here"), "{0} here") << "no arguments: as it stands";
  EXPECT_EQ(GameValue::GetLuckyDrawMsg(*td, GameValue::LUCKYDRAW_MSG_CEIL_REWARD, "x"), "Take the ceiling reward first");
  EXPECT_EQ(GameValue::GetLuckyDrawEndMsg(*td), "종료된 이벤트입니다");
  EXPECT_EQ(GameValue::GetLuckyDrawString(*td, -1, "fallback"), "fallback");

  // With no string tables at all, even kind 1, which has its own title row, ends at the built-in
  // Korean title.
  auto bare = table_test::Load({});
  EXPECT_EQ(GameValue::GetLuckyDrawMissionTitle(*bare, 1), "럭키 미션");
}

TEST(LuckyDrawTexts, KeysAndTheSkinPass) {
  // The player's number leads and the draw's number ends the key. The word between them keeps the
  // tutorial and intro keys of one player and draw apart.
  EXPECT_EQ(GameValue::GetLuckyDrawTutoKey(1234, 5), "1234_LuckyDrawTuto_5");
  EXPECT_EQ(GameValue::GetLuckyDrawIntroKey(1234, 5), "1234_LuckyDrawIntro_5");
  EXPECT_EQ(GameValue::GetSkinBoxPickKey(7, 901), "7_SkinBoxPick_901");
  EXPECT_FALSE(GameValue::IsSkinPassOpen(3));
  EXPECT_TRUE(GameValue::IsSkinPassOpen(4));
}

}  // namespace
