// Enemy kinds, enemy options, the element chart, stages with their waves and rewards, dungeons.
#include <gtest/gtest.h>

#include "table_fixture.h"

using table_test::Lines;

namespace {
// Loads small in-memory tables and checks how their cells turn into enemies, stages, waves and
// dungeons, and how these refer to each other. A stage names its wave pattern, its reward pattern
// and its enemy roster by index, and a wave's spawn group picks from that roster by position. The
// lines carry deliberate oddities, such as repeated indexes, empty cells and lists cut off in the
// middle, and the tests pin down what each reader does with them. Two tests build their own
// ToolData, because they need a text codec or a line that fails to load.
std::unique_ptr<ToolData> Fixture() {
  return table_test::Load({
      {"Datas/EnemyInfo", Lines({"1001,2001,2101,Wood,Normal,Top|Left,Far,Sky,Circle,0.5,-1,60,8,1.2,12,1.5,1|5",
                                 "1002,2002,2102,Fire,Elite,1|4,Near,Land,Normal,0,-1,80,10,1,2,1,",
                                 "1001,9999,9999,Metal,Boss,Top,Near,Land,Normal,0,0,1,1,1,1,1,"})},
      {"Datas/EnemyOption", Lines({"5,Shield,60", "1,Split,2", "5,Shield_Time,3"})},
      {"Datas/ElementChart", Lines({"Fire,1,1.2,0.8,0.5,1,1.5", "Water,1,1,1,1,2,1", "Water,0,0,0,0,0.5,0"})},
      {"Datas/StageInfo",
       Lines({"1001,1002,Stage_Normal,1,3000,3101,1,5,0,Item|2|120,0.5,Item|3|6|Item|0|5,0.8,,1|2,7,1001|1002,1.2|0|0|1.5,8,"
              "Item|2|60,0.3,0.1,2,ios_ev|google_ev|one_ev",
              "1002,0,Stage_Normal,2,3000,3102,1,5,0,Item|2|140|Item|3,0.5,,0.8,,,7,1001,,8,,0,0,1,",
              "1001,0,Stage_Elite,1,1,1,1,1,0,,0,,0,,,0,,,0,,0,0,0,",
              "30305,0,Stage_Dungeon_Horde,305,3400,3500,5,0,0,,0,,0,,,9,1002,,9,,0,0,1,"})},
      {"Datas/Stage_Wave_Patten", Lines({"7,1,3,3|1|2|0.5|0|5|1|2|1|0|9|9|4", "7,1,9,0|1|0|0", "7,2,5,"})},
      {"Datas/Stage_Wave_Reward", Lines({"8,1,Item|2|30|Item|1|5|Item", "8,2,"})},
      {"Datas/DungeonInfo", Lines({"1,Stage_Dungeon_Horde,2,,2,3,30000,1,7,3,3|2|1,1,30,10",
                                   "2,Stage_Elite,1,2026-01-05 09:30:00.250,1,1,0,0,0,0,,0,0,0"})},
      {"Datas/DungeonReward", Lines({"30305,Item|2|100,,,,,,,,,Item|3|10|Item|2011|1"})},
      {"Datas/DungeonTierReward", Lines({"10,1,0,1,3000,Item|3|70,3", "11,1,0,9,9,,9"})},
      {"Datas/String_UI_en", Lines({"3000,Stage {0}", "3400,Dungeon {0}-{1}", "2001,Hood Trooper"})},
  });
}

TEST(EnemyTables, ReadAnEnemyFieldByField) {
  auto td = Fixture();
  const TEnemyInfoData* e = td->Get_TEnemyInfo(1001);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Name, 2001);
  EXPECT_EQ(e->Desc, 2101);
  EXPECT_EQ(e->Ele, EElement::Wood);
  EXPECT_EQ(e->Grade, EEnemyGrade::Normal) << "the first line of an index wins";
  EXPECT_EQ(e->Spawn, (std::vector<ESpawnType>{ESpawnType::Top, ESpawnType::Left}));
  EXPECT_EQ(e->AtkType, EAtkType::Far);
  EXPECT_EQ(e->MoveType, EMoveType::Sky);
  EXPECT_EQ(e->MoveMode, EEnemyMoveMode::Circle);
  EXPECT_FLOAT_EQ(e->Dir[0], 0.5f);
  EXPECT_FLOAT_EQ(e->Dir[1], -1.0f);
  EXPECT_FLOAT_EQ(e->GetStat(EOptionType::HPBase), 60);
  EXPECT_FLOAT_EQ(e->GetStat(EOptionType::PowerBase), 8);
  EXPECT_FLOAT_EQ(e->GetStat(EOptionType::Size_Base), 1.2f);
  EXPECT_FLOAT_EQ(e->GetStat(EOptionType::Atk_Dis_Base), 12);
  // Asking for a stat the enemy does not hold gives 0 and, as the size check after it shows, the
  // map still has four entries.
  EXPECT_FLOAT_EQ(e->GetStat(EOptionType::Atk), 0) << "only the four base stats are held";
  EXPECT_EQ(e->Stat.size(), 4u);
  EXPECT_FLOAT_EQ(e->AtkDelay, 1.5f);
  EXPECT_EQ(e->Options, (std::vector<int>{1, 5}));
  EXPECT_EQ(e->GetName(*td), "Hood Trooper");
  EXPECT_EQ(e->GetImgPath(), "UI/Enemy/1001_Enemy");
  // The spawn cell may hold numbers instead of names: 1|4 reads as Top_Screen and Right, where
  // enemy 1001 writes Top|Left.
  EXPECT_EQ(td->Get_TEnemyInfo(1002)->Spawn, (std::vector<ESpawnType>{ESpawnType::Top_Screen, ESpawnType::Right}));
  EXPECT_TRUE(td->Get_TEnemyInfo(1002)->Options.empty());
  EXPECT_EQ(td->Get_TEnemyInfo(4242), nullptr);
}

TEST(EnemyTables, OptionLinesOfOneIndexMergeInFileOrder) {
  auto td = Fixture();
  const TEnemyOptionData* set = td->Get_TEnemyOption(5);
  ASSERT_NE(set, nullptr);
  // The two lines of index 5 are joined although a line of index 1 stands between them.
  ASSERT_EQ(set->Options.size(), 2u);
  EXPECT_EQ(set->Options[0].Type, EOptionType::Shield);
  EXPECT_EQ(set->Options[1].Type, EOptionType::Shield_Time);
  // An option line has only index, type and value, so unit, attack and stacking keep these
  // defaults.
  EXPECT_EQ(set->Options[0].Unit, -1);
  EXPECT_EQ(set->Options[0].Atk, -1);
  EXPECT_EQ(set->Options[0].Stack, ECardOpStack::Add);
  EXPECT_EQ(td->Get_TEnemyOption(2), nullptr);
}

TEST(ElementChart, FactorsByPairRepeatedLinesAddAndMissingPairsAreOne) {
  auto td = Fixture();
  EXPECT_FLOAT_EQ(td->Get_AtkElementValue(EElement::Fire, EElement::Water), 0.5f);
  EXPECT_FLOAT_EQ(td->Get_AtkElementValue(EElement::Fire, EElement::Metal), 1.5f);
  // Water has two lines, and their factors against Fire are summed: 2 + 0.5 = 2.5. Wood has no
  // line and falls back to 1, which leaves damage unchanged.
  EXPECT_FLOAT_EQ(td->Get_AtkElementValue(EElement::Water, EElement::Fire), 2.5f);
  EXPECT_FLOAT_EQ(td->Get_AtkElementValue(EElement::Wood, EElement::Fire), 1.0f);
}

TEST(StageTables, ReadAStageFieldByField) {
  auto td = Fixture();
  const TStageInfoData* s = td->Get_TStageInfo(1001);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Next, 1002);
  EXPECT_EQ(s->Content, EContentType::Stage_Normal);
  EXPECT_EQ(s->StageNo, 1);
  EXPECT_EQ(s->Map, 1);
  EXPECT_EQ(s->Energy, 5);
  EXPECT_FLOAT_EQ(s->Rewards[1].HP, 0.5f);
  ASSERT_EQ(s->Rewards[1].Rewards.size(), 1u) << "a triplet with index 0 is dropped";
  EXPECT_EQ(s->Rewards[1].Rewards[0].Idx, 3);
  EXPECT_TRUE(s->Rewards[2].Rewards.empty());
  EXPECT_FLOAT_EQ(s->Rewards[2].HP, 0.8f);
  EXPECT_EQ(s->Options, (std::vector<int>{1, 2}));
  EXPECT_EQ(s->Pattens[0], 7);
  EXPECT_EQ(s->Pattens[1], 8);
  EXPECT_EQ(s->Enemys, (std::vector<int>{1001, 1002}));
  // The cell 1.2|0|0|1.5 holds an HP and an ATK factor for each round. A 0 means no change: round
  // 1 gets HP 1.2 and keeps ATK at the starting 1, round 2 carries the 1.2 on and sets ATK to 1.5.
  ASSERT_EQ(s->RoundOP.size(), 2u);
  EXPECT_FLOAT_EQ(s->RoundOP[0].HP, 1.2f);
  EXPECT_FLOAT_EQ(s->RoundOP[0].ATK, 1.0f);
  EXPECT_FLOAT_EQ(s->RoundOP[1].HP, 1.2f);
  EXPECT_FLOAT_EQ(s->RoundOP[1].ATK, 1.5f);
  ASSERT_EQ(s->SkipRewards.size(), 1u);
  EXPECT_FLOAT_EQ(s->CardSelectProb[0], 0.3f);
  EXPECT_FLOAT_EQ(s->CardSelectProb[1], 0.1f);
  // The line has cells for two probabilities only; the third entry stays 0.
  EXPECT_FLOAT_EQ(s->CardSelectProb[2], 0.0f);
  EXPECT_EQ(s->ResetCardCnt_Ads, 2);
  // The cell lists three event names, and the second one is taken here.
  EXPECT_EQ(s->AF_Event, "google_ev");
  // An incomplete trailing triplet is ignored.
  ASSERT_EQ(td->Get_TStageInfo(1002)->Rewards[0].Rewards.size(), 1u);
  auto copy = s->GetRewards();
  copy[0].Rewards.clear();
  EXPECT_FALSE(s->Rewards[0].Rewards.empty()) << "GetRewards hands out a copy";
}

TEST(StageTables, LookUpsByIndexContentAndNumber) {
  auto td = Fixture();
  // The later line that repeats 1001 as an Elite stage is dropped before any look-up sees it. That
  // is why the Elite queries below find nothing, by number or by content.
  EXPECT_EQ(td->Get_TStageInfo(1001)->Content, EContentType::Stage_Normal) << "a repeated index is in no index at all";
  EXPECT_EQ(td->Get_TStageInfo(EContentType::Stage_Normal, 2)->Idx, 1002);
  EXPECT_EQ(td->Get_TStageInfo(EContentType::Stage_Elite, 1), nullptr);
  EXPECT_EQ(td->Get_TStageInfos(EContentType::Stage_Normal)->size(), 2u);
  EXPECT_EQ(td->Get_TStageInfos(EContentType::Stage_Elite), nullptr);
  EXPECT_FALSE(td->Get_TStageInfos(EContentType::Stage_Elite, 5).has_value());
  // The limit is a stage number and is included: of stages 1 and 2 only the first is returned.
  // This overload gives an optional list, empty when the content has no stages, where the one
  // without a limit gives a pointer.
  auto upTo1 = td->Get_TStageInfos(EContentType::Stage_Normal, 1);
  ASSERT_TRUE(upTo1.has_value());
  ASSERT_EQ(upTo1->size(), 1u);
  EXPECT_EQ(td->FirstStageIdx(EContentType::Stage_Normal), 1001);
  EXPECT_EQ(td->MaxStageIdx(EContentType::Stage_Normal), 1002);
  // The first stage is the one numbered 1, not the lowest present; the only Horde stage is
  // numbered 305.
  EXPECT_EQ(td->FirstStageIdx(EContentType::Stage_Dungeon_Horde), 0) << "no stage number 1";
  EXPECT_EQ(td->MaxStageIdx(EContentType::Stage_Elite), 0);
}

TEST(StageTables, NameIsFormattedWithTheStageNumber) {
  auto td = Fixture();
  EXPECT_EQ(td->Get_TStageInfo(1002)->GetName(*td), "Stage 2");
  // A dungeon's number is split for its name: 305 gives 3 from the hundreds and 5 from the rest.
  EXPECT_EQ(td->Get_TStageInfo(30305)->GetName(*td), "Dungeon 3-5");
}

TEST(WaveTables, SpawnGroupsTimesAndRoster) {
  auto td = Fixture();
  auto group = td->Get_TWavePatten(7);
  ASSERT_EQ(group->AllList.size(), 2u) << "a repeated wave number keeps the first";
  const TStage_Wave_PattenData* w1 = group->Get_StageOrder(1);
  ASSERT_NE(w1, nullptr);
  // The idle time is 3 and not 9, so the second line for wave 1 changed nothing.
  EXPECT_FLOAT_EQ(w1->IdleTime, 3);
  ASSERT_EQ(w1->Create.size(), 2u) << "a count of 0 and a trailing incomplete group are dropped";
  EXPECT_EQ(w1->Create[0].Pos, 3);
  // Groups are four values long. The first, 3|1|2|0.5, is a single enemy: its start is 2 + 0.5 =
  // 2.5, and the total adds the interval once more, 2.5 + 0.5 = 3.
  EXPECT_FLOAT_EQ(w1->Create[0].Time[0], 2.5f);
  EXPECT_FLOAT_EQ(w1->Create[0].Time[1], 0.5f);
  EXPECT_FLOAT_EQ(w1->Create[0].GetTotalTIme(), 3.0f);
  EXPECT_EQ(w1->Create[1].Cnt, 5);
  // The group 0|5|1|2 brings five enemies from second 1 on. Its 2 seconds are shared by the four
  // gaps between them, 0.5 each, while the total counts one interval per enemy: 1 + 5 x 0.5 = 3.5.
  EXPECT_FLOAT_EQ(w1->Create[1].Time[0], 1.0f);
  EXPECT_FLOAT_EQ(w1->Create[1].Time[1], 0.5f);
  EXPECT_FLOAT_EQ(w1->Create[1].GetTotalTIme(), 3.5f);
  const TStageInfoData* stage = td->Get_TStageInfo(1001);
  // Pos is a place in the stage's roster. Place 3 does not exist in a roster of two, so the first
  // enemy is used; an empty roster has none to fall back on and gives null.
  EXPECT_EQ(w1->Create[0].GetTEnemy(stage->Enemys, *td)->Idx, 1001) << "beyond the roster: its first enemy";
  EXPECT_EQ(w1->Create[0].GetTEnemy({}, *td), nullptr);
  // Wave 2 has an empty spawn cell. It still exists as a wave and counts towards the highest wave
  // number.
  EXPECT_TRUE(group->Get_StageOrder(2)->Create.empty());
  EXPECT_EQ(group->Get_MaxWave(), 2);
}

TEST(WaveTables, RewardsAreKeptEncodedAndDecodedAnew) {
  ToolData td;
  td.SetSource(MakeTextSource({{"Datas/Stage_Wave_Reward", Lines({"8,1,Item|2|30|Item|1|5|Item"})}}));
  TableContext context;
  // Reversing the text is enough of a code here: it hides the word Item and undoes itself, so the
  // same function can serve as Decode. The context is set before the first look-up, so that the
  // row is read with it.
  context.Encode = [](const std::string& s) { return std::string(s.rbegin(), s.rend()); };
  context.Decode = context.Encode;
  td.SetContext(context);
  auto group = td.Get_TRewardPatten(8);
  const TStage_Wave_RewardData* row = group->Get_StageWave(1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Encrypt.find("Item"), std::string::npos);
  auto rewards = row->GetRewards();
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_EQ(rewards[1].Idx, 1);
  EXPECT_EQ(rewards[1].Cnt, 5);
  rewards.clear();
  // The caller's list was cleared, yet the row decodes both rewards again from its stored text.
  EXPECT_EQ(row->GetRewards().size(), 2u);
  EXPECT_EQ(group->Get_StageWave(2), nullptr);
}

TEST(DungeonTables, ScheduleRewardTrackAndTiers) {
  auto td = Fixture();
  const TDungeonInfoData* d = td->Get_TDungeonInfo(EContentType::Stage_Dungeon_Horde);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->BaseDate, 0) << "an empty date opens the dungeon from the epoch on";
  EXPECT_EQ(d->DailyCnt, 2);
  // For these arguments the index is 30000 from the line + 2 x 100 + 5, so the first argument runs
  // one ahead of the hundreds.
  EXPECT_EQ(d->GetStageIdx(3, 5), 30205);
  EXPECT_EQ(d->PromoteCnt, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(d->OpenLV, 10);
  // The date is read as UTC, and its fraction .250 is kept as the last 250 milliseconds.
  EXPECT_EQ(td->Get_TDungeonInfo(EContentType::Stage_Elite)->BaseDate, 1767605400250LL);
  EXPECT_EQ(td->Get_TDungeonInfo(EContentType::Stage_Normal), nullptr);
  const auto* track = td->Get_TDungeonRewards(30305);
  ASSERT_NE(track, nullptr);
  EXPECT_EQ((*track)[0].size(), 1u);
  EXPECT_TRUE((*track)[1].empty());
  // The track has a slot per cell, empty ones included, so the last cell stays at position 9
  // instead of moving up behind the first.
  EXPECT_EQ((*track)[9].size(), 2u);
  EXPECT_EQ(td->Get_TDungeonRewards(1), nullptr);
  ASSERT_NE(td->Get_TDungeonTierReward(1, 0), nullptr);
  EXPECT_EQ(td->Get_TDungeonTierReward(1, 0)->Idx, 10) << "first line of a tier and grade wins";
  EXPECT_EQ(td->Get_TDungeonTierReward(1, 0)->MinScore, 3000);
  EXPECT_EQ(td->Get_TDungeonTierReward(2, 0), nullptr);
}

TEST(DungeonTables, UnreadableDateSkipsTheLine) {
  auto td = table_test::Load({{"Datas/DungeonInfo", Lines({"1,Stage_Dungeon_Horde,2,next tuesday,2,3,30000,1,7,3,,1,30,10"})}});
  EXPECT_EQ(td->Get_TDungeonInfo(EContentType::Stage_Dungeon_Horde), nullptr);
  // An unreadable date, unlike an empty one, costs the whole line. The load goes on, and the
  // report names the file and the line, counted from 1.
  ASSERT_EQ(td->GetReport().SkippedLines.size(), 1u);
  EXPECT_EQ(td->GetReport().SkippedLines[0], "Datas/DungeonInfo.bytes:1");
}
}  // namespace
