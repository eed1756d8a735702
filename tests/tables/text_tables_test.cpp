// Text tables and look-ups, talk lines.
#include <gtest/gtest.h>

#include "table_fixture.h"

using table_test::Lines;

namespace {
// Each row serves one case: a key and a talk number given twice, a quoted comma, a written line
// break, several placeholders and a Korean particle. The Korean file has key 1 only, so a switch
// of language also shows that absent keys are not filled in from English.
std::unique_ptr<ToolData> Fixture(std::string language = "en") {
  return table_test::Load(
      {
          {"Datas/String_UI_en", Lines({"1,Hello {0}", "500044,first", "500044,second", "7,Line one\\nline two",
                                        "8,\"Gold, gems and keys\"", "9,{0} and {1} and {2}", "10,{0}<#이/가> 왔다"})},
          {"Datas/String_UI_ko", Lines({"1,안녕 {0}"})},
          {"Datas/String_Msg_en", Lines({"1,Quit the game?"})},
          {"Datas/String_System_en", Lines({"13,{0}m left", "99,system only"})},
          {"Datas/TalkInfo", Lines({"3,4,1,93000,Talk_Liu_Bei,1008,0,1,BG_Gate,93101", "3,9,9,9,,9,9,9,,9",
                                    "4,0,1,93000,,93001,1,2,,93102"})},
      },
      EMarketType::Google, std::move(language));
}

// A store with neither source nor Init answers look-ups with nothing found, so a screen may ask
// before loading.
TEST(TextTables, EmptyBeforeInit) {
  ToolData td;
  EXPECT_EQ(td.GetString(1), "");
  EXPECT_FALSE(td.IsExistString(ToolData::StringTable::UI, 1));
}

TEST(TextTables, LookUpsByTableAndKey) {
  auto td = Fixture();
  EXPECT_EQ(td->GetString(500044), "second") << "a later line replaces an earlier one";
  EXPECT_EQ(td->GetString(ToolData::StringTable::MsgBox, 1), "Quit the game?");
  EXPECT_EQ(td->GetString(ToolData::StringTable::System, 99), "system only");
  // Without a table the look-up stays in the UI texts: 99 exists in System, yet comes back empty
  // here.
  EXPECT_EQ(td->GetString(99), "") << "a key of another table";
  EXPECT_EQ(td->GetString(ToolData::StringTable::MsgBox, 99), "");
  EXPECT_TRUE(td->IsExistString(ToolData::StringTable::System, 99));
  EXPECT_FALSE(td->IsExistString(ToolData::StringTable::UI, 99));
  EXPECT_EQ(td->GetString(8), "Gold, gems and keys");
  EXPECT_EQ(td->GetString(1), "Hello {0}") << "without arguments the text is not formatted";
  EXPECT_EQ(td->GetString(1, {FormatArg("Liu Bei")}), "Hello Liu Bei");
  EXPECT_EQ(td->GetString(ToolData::StringTable::System, 13, {FormatArg(5)}), "5m left");
  // The particle is picked by the word filled in, not by the template: 철수 ends in a vowel, so 가 is
  // taken from the pair and the marker disappears.
  EXPECT_EQ(td->GetString(10, {FormatArg("철수")}), "철수가 왔다");
  EXPECT_EQ(td->GetString(404, {FormatArg(1)}), "");
}

// Issue "placeholder shortfall": a translation with more placeholders than the caller passes
// must not take down the screen that asked; the unfilled placeholders stay as written.
TEST(TextTables, MorePlaceholdersThanArgumentsLeavesTheRestAsWritten) {
  auto td = Fixture();
  EXPECT_EQ(td->GetString(9, {FormatArg("a")}), "a and {1} and {2}");
  EXPECT_EQ(td->GetStringRemoveEnter(9, {}), "{0} and {1} and {2}");
}

TEST(TextTables, LineBreaksInCellsAndTheirRemoval) {
  auto td = Fixture();
  // The cell holds a backslash and an n as two characters, and the look-up gives CR LF for them.
  // Removal takes out both characters and puts no space in, hence "oneline".
  EXPECT_EQ(td->GetString(7), "Line one\r\nline two");
  EXPECT_EQ(td->GetStringRemoveEnter(7), "Line oneline two");
}

TEST(TextTables, TheLanguagePicksTheFiles) {
  auto td = Fixture("ko");
  EXPECT_EQ(td->GetString(1, {FormatArg(3)}), "안녕 3");
  EXPECT_EQ(td->GetString(500044), "");
  td->SetLanguage("en");
  // SetLanguage is followed by a load, which reads the files of the language now set.
  td->LoadString();
  EXPECT_EQ(td->GetString(500044), "second");
}

// Follows the row of number 3 field by field, then goes on through Next to number 4.
TEST(TalkTables, FirstLineOfANumberAndTheChain) {
  auto td = Fixture();
  const TTalkInfoData* t = td->Get_TTalkData(3);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Next, 4) << "the first row of a number wins";
  EXPECT_EQ(t->StoryNo, 1);
  EXPECT_EQ(t->StoryTitle, 93000);
  EXPECT_EQ(t->Name, 1008);
  EXPECT_EQ(t->Delay, 1);
  EXPECT_EQ(t->Talk, 93101);
  EXPECT_EQ(t->GetCharImgPath(), "UI/Profile/Talk_Liu_Bei");
  EXPECT_EQ(t->GetBGPath(), "UI/Stroy/BG_Gate");
  const TTalkInfoData* last = td->Get_TTalkData(t->Next);
  ASSERT_NE(last, nullptr);
  // An empty picture cell must give an empty path, not the bare folder prefix, so that callers can
  // test for it.
  EXPECT_EQ(last->GetCharImgPath(), "");
  EXPECT_EQ(last->GetBGPath(), "");
  // Row 4 has 0 as its Next, and no row has that number, so the look-up gives null and the chain
  // stops.
  EXPECT_EQ(td->Get_TTalkData(last->Next), nullptr) << "the talk ends";
  // The line points at text 93102, which the fixture does not have; an unknown key gives an empty
  // line.
  EXPECT_EQ(last->GetTalk(*td), "");
}
}  // namespace
