// Level-up cards, buffs and battle buff options: their line readers and look-ups.
#include <gtest/gtest.h>

#include "table_fixture.h"

using table_test::Lines;

namespace {
// Loads a few handwritten lines as in-memory tables and checks what the line readers make of them.
// Each test calls Fixture for a ToolData of its own, so no test depends on another. The lines mix
// good rows with repeated indexes and rows whose use flag is 0. The tables treat a repeated index
// differently: a card or a buff option gathers options from each line in use, while a plain buff
// keeps its first line alone.
std::unique_ptr<ToolData> Fixture() {
  return table_test::Load({
      {"Datas/CardInfo", Lines({"1011,Normal,10,20,UI/C/1,1,0,1,100,5,0,1,-1,Atk_Per,0.12,1,Add",
                                "1011,Tree,99,99,x,9,9,9,9,9,9,1,0,Size_Per,0.15,1,Mul",
                                "1012,RankUP,11,21,UI/C/2,1,3,5,50,10,2,1,1,Use_Sub,1,1,Add",
                                "1013,Normal,12,22,UI/C/3,1,2,1,70,5,0,1,-1,CoolTime_Per,-0.1,true,Div",
                                "1019,ActiveSkill,13,23,UI/C/9,1,1,1,0,0,1,1,1000,Active,1,1,Add",
                                "1011,Normal,1,1,x,1,1,1,1,1,1,1,1,Cri,9,0,Add", "1020,Normal,1,1,x,1,1,1,1,1,1,1,1,Cri,9,0,Add",
                                "10,Normal,30,40,UI/C/10,0,0,1,100,5,0,0,-1,Atk_Per,0.1,1,Add"})},
      {"Datas/BuffInfo", Lines({"3,Slow,1,2,0.3,3,0,0.3,0,0.6", "3,Fire,9,9,1,1,1,1,1,1", "6,Fire,5,6,0.25,5,1,0.02,0,0"})},
      {"Datas/BuffOptionInfo", Lines({"1,Stage_Dungeon_Horde,31001,31501,UI/B/1,100,-1,-1,Atk_Per,0.05,0.1,0.15,1",
                                      "1,Stage_Dungeon_Horde,9,9,x,9,0,-1,HP_Per,0.1,0.2,0.3,1",
                                      "2,Stage_Dungeon_Horde,31002,31502,UI/B/2,100,-1,-1,Cri,0.03,0.06,0.1,0"})},
      {"Datas/String_UI_en", Lines({"10,Sharper strikes", "31501,All attack +{0}%"})},
  });
}

TEST(CardTables, ReadACardFieldByField) {
  auto td = Fixture();
  const TCardInfoData* c = td->Get_TCardInfo(1012);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Type, ECardType::RankUP);
  EXPECT_EQ(c->Name, 11);
  EXPECT_EQ(c->Desc, 21);
  EXPECT_EQ(c->Icon, "UI/C/2");
  EXPECT_EQ(c->Unit, 1);
  EXPECT_EQ(c->Rank, 3);
  EXPECT_EQ(c->LV, 5);
  EXPECT_EQ(c->Prob, 50);
  EXPECT_EQ(c->ProbDown, 10);
  EXPECT_EQ(c->UseCnt, 2);
  ASSERT_EQ(c->Options.size(), 1u);
  EXPECT_EQ(c->Options[0].Unit, 1);
  EXPECT_EQ(c->Options[0].Atk, 1);
  EXPECT_EQ(c->Options[0].Type, EOptionType::Use_Sub);
  EXPECT_FLOAT_EQ(c->Options[0].Value, 1);
  // No cell of the line feeds TreeIdx; -1 is what the card holds after reading.
  EXPECT_EQ(c->TreeIdx, -1);
  EXPECT_EQ(td->Get_TCardInfo(1013)->Options[0].Stack, ECardOpStack::Div);
}

TEST(CardTables, LinesOfOneCardAddOptionsAndKeepTheFirstCardCells) {
  auto td = Fixture();
  const TCardInfoData* c = td->Get_TCardInfo(1011);
  // Card 1011 has three lines: Atk_Per and Size_Per are in use, Cri has use flag 0. From the
  // second line only the option is taken; its type Tree and name 99 are ignored.
  ASSERT_EQ(c->Options.size(), 2u) << "the line with use flag false adds nothing";
  EXPECT_EQ(c->Options[1].Type, EOptionType::Size_Per);
  EXPECT_EQ(c->Options[1].Stack, ECardOpStack::Mul);
  EXPECT_EQ(c->Name, 10);
  EXPECT_EQ(c->Type, ECardType::Normal);
  EXPECT_EQ(c->GetName(*td), "Sharper strikes");
  // The one line of 1020 has use flag 0, so there is no card at all, rather than a card with an
  // empty option list.
  EXPECT_EQ(td->Get_TCardInfo(1020), nullptr);
}

TEST(CardTables, QueriesByHeroRankAndLevel) {
  auto td = Fixture();
  // Hero 1 has 1011, 1012, 1013 and 1019; card 10 belongs to hero 0 and is not counted.
  EXPECT_EQ(td->Get_TCardInfos(1, true).size(), 4u);
  EXPECT_EQ(td->Get_TCardInfos(1, false).size(), 3u) << "without the active-skill card";
  EXPECT_TRUE(td->Get_TCardInfos(7, true).empty());
  // Without a hero the query spans them all: 1011, 1012, 1013 and 10, with the active-skill card
  // 1019 left out.
  EXPECT_EQ(td->Get_TCardInfos(false).size(), 4u);
  EXPECT_EQ(td->Get_TCardInfos_Rank(1, 3, true).size(), 1u);
  EXPECT_TRUE(td->Get_TCardInfos_Rank(1, 8, true).empty());
  // At level 1 hero 1 has 1011 and 1013, plus 1019 once active skills are let in; 1012 is level 5.
  EXPECT_EQ(td->Get_TCardInfos_LV(1, 1, false).size(), 2u);
  EXPECT_EQ(td->Get_TCardInfos_LV(1, 1, true).size(), 3u);
  EXPECT_EQ(td->Get_UnitCardMaxRank(1), 3);
  // The 0 comes about in two ways: hero 0 has one card, of rank 0, and hero 5 has no card.
  EXPECT_EQ(td->Get_UnitCardMaxRank(0), 0);
  EXPECT_EQ(td->Get_UnitCardMaxRank(5), 0);
}

TEST(BuffTables, FirstLineOfABuffWins) {
  auto td = Fixture();
  const TBuffInfoData* b = td->Get_TBuffInfo(3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Buff, EBuffType::Slow);
  EXPECT_FLOAT_EQ(b->Prob, 0.3f);
  EXPECT_FLOAT_EQ(b->Time, 3);
  EXPECT_FLOAT_EQ(b->Value[2], 0.6f);
  EXPECT_FLOAT_EQ(td->Get_TBuffInfo(6)->Tic, 1);
  EXPECT_EQ(td->Get_TBuffInfo(4), nullptr);
}

TEST(BuffOptionTables, EachValueColumnFillsOneGradeList) {
  auto td = Fixture();
  const TBuffOptionInfoData* b = td->Get_TBuffOptionInfo(1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Content, EContentType::Stage_Dungeon_Horde);
  EXPECT_EQ(b->Name, 31001) << "the first line's cells";
  for (int k = 0; k < 3; ++k) ASSERT_EQ(b->Options[static_cast<size_t>(k)].size(), 2u);
  // The first index is the grade, the second the line: [2][0] is the third value of the first
  // line, 0.15, and [1][1] the second value of the second line, 0.2.
  EXPECT_FLOAT_EQ(b->Options[0][0].Value, 0.05f);
  EXPECT_FLOAT_EQ(b->Options[2][0].Value, 0.15f);
  EXPECT_EQ(b->Options[1][1].Type, EOptionType::HP_Per);
  EXPECT_FLOAT_EQ(b->Options[1][1].Value, 0.2f);
  EXPECT_EQ(b->Options[1][1].Unit, 0);
  EXPECT_EQ(b->GetDesc(*td, {FormatArg(5)}), "All attack +5%");
  EXPECT_EQ(td->Get_TBuffOptionInfo(2), nullptr) << "use flag false";
}
}  // namespace
