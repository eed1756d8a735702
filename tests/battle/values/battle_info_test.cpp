// Setting a battle up from a fixture player: the snapshot, the stage's records and the
// display settings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "tests/tables/table_fixture.h"
#include "battle/values/battle_info.h"
#include "engine/data/settings.h"

using table_test::Lines;

namespace {
// Stage 1002 is the playable one: it names wave group 7 and reward group 8, and both exist below.
// Stage 1003 differs in naming wave group 99, which has no rows, and 30305 supplies the horde
// content. ItemInfo holds just the three items whose records may be needed; 11000 and 15000 are
// left out, so the tests can check those two by number alone.
std::unique_ptr<ToolData> Fixture() {
  return table_test::Load({
      {"Datas/StageInfo", Lines({"1002,0,Stage_Normal,2,3000,3102,1,5,0,Item|2|140|Item|3,0.5,,0.8,,,7,1001,,8,,0,0,1,",
                                 "1003,0,Stage_Normal,3,3000,3102,1,5,0,,0.5,,0.8,,,99,1001,,8,,0,0,1,",
                                 "30305,0,Stage_Dungeon_Horde,305,3400,3500,5,0,0,,0,,0,,,7,1002,,9,,0,0,1,"})},
      {"Datas/Stage_Wave_Patten", Lines({"7,1,3,3|1|2|0.5|0|5|1|2|1|0|9|9|4", "7,2,5,"})},
      {"Datas/Stage_Wave_Reward", Lines({"8,1,Item|2|30"})},
      {"Datas/ItemInfo", Lines({"13000,1,1,UnitUP,Rare,x,1,0,1,0,0,0,0,0,None",
                                "10000,1,1,UnitUP,Rare,x,1,0,1,0,0,0,0,0,None",
                                "4101,1,1,UnitUP,Rare,x,1,0,1,0,0,0,0,0,None"})},
  });
}

// The expected values in both tests come from here, so changing a number means changing them too.
// UserNo 77 is also the prefix of the settings key used in the second test.
BattleSetupInput Player() {
  BattleSetupInput u;
  u.UserNo = 77;
  u.LV = 12;
  u.BunkerLV = 6;
  u.ShieldLV = 3;
  u.ShieldSkillLv = {{1, 2}};
  // The empty middle slot checks that flattening skips it: the battle's chip list is 501, 502, 503
  // with no gap.
  u.ChipSlots = {{501, 502}, {}, {503}};
  u.Equip = {{EEquipType::Weapon, 4101, {{10, 5}, {11, 7}}}};
  u.UnitSkinSkill = {1, 2, 3};
  u.HordeBuffs = {1, 2};
  u.Units[0] = {0, 40, 0, 0};  // a hero record 0 must not shadow the bunker's level
  u.Units[1] = {1, 9, 2, 0};
  return u;
}
}  // namespace

TEST(BattleInfo, SetsUpAStageFromTheFixturePlayer) {
  auto td = Fixture();
  BattleInfo info;
  BattleSetupInput user = Player();
  info.SetData(*td, user, 0, 1002);
  info.SetData(*td, user, 0, 1002);
  ASSERT_EQ(info.Player.size(), 1u);  // two set-ups in a row leave one player
  // A reference, not a copy: clearing p.Equip further down changes the player that info itself
  // holds.
  BattleInfo::PlayerInfo& p = info.Player[0];
  EXPECT_EQ(p.LV, 12);
  EXPECT_EQ(p.Chips, (std::vector<int>{501, 502, 503}));
  EXPECT_EQ(p.GetUnitLV(0), 6);
  EXPECT_EQ(p.GetUnitLV(1), 9);
  EXPECT_EQ(p.GetUnitLV(5), 0);  // created empty on demand
  EXPECT_EQ(p.GetUnit(5).Idx, 5);
  EXPECT_TRUE(p.Buffs.empty());  // only horde stages carry the dungeon buffs

  // The snapshot is a copy: the player's later changes do not reach the battle.
  user.Units[1].LV = 30;
  EXPECT_EQ(info.Player[0].GetUnitLV(1), 9);

  // The record is found because 4101 has a row in the fixture's ItemInfo.
  ASSERT_NE(p.GetEquipItems(*td, EEquipType::Weapon), nullptr);
  EXPECT_EQ(p.GetEquipItemIdx(EEquipType::Weapon), 4101);
  EXPECT_EQ(p.GetEquipOptions(EEquipType::Weapon), (std::vector<std::pair<int, int>>{{10, 5}, {11, 7}}));
  // With nothing equipped, each slot asked for falls back to its own base item, while the option
  // list comes back empty.
  p.Equip.clear();
  EXPECT_EQ(p.GetEquipItemIdx(EEquipType::Weapon), 13000);
  EXPECT_EQ(p.GetEquipItemIdx(EEquipType::Radar), 11000);
  EXPECT_EQ(p.GetEquipItemIdx(EEquipType::Booster), 15000);
  EXPECT_EQ(p.GetEquipItemIdx(EEquipType::Shield), 10000);
  EXPECT_EQ(p.GetEquipItems(*td, EEquipType::Shield)->Idx, 10000);
  EXPECT_TRUE(p.GetEquipOptions(EEquipType::Core).empty());

  ASSERT_TRUE(info.Load(*td, nullptr));
  EXPECT_TRUE(info.IsViewDamage);
  EXPECT_EQ(info.EffQuality, EEffQuality::High);
  EXPECT_EQ(info.Content, EContentType::Stage_Normal);
  ASSERT_NE(info.TWaveGroup, nullptr);
  // Group 7 has two rows, numbered 1 and 2.
  EXPECT_EQ(info.TWaveGroup->Max, 2);
  EXPECT_NE(info.TRewardGroup, nullptr);

  // Collecting the contents in a vector proves that the first callback runs exactly once; a flag
  // alone would not show a second call.
  std::vector<EContentType> plays;
  bool moved = false;
  info.Start([&](EContentType c) { plays.push_back(c); }, [&] { moved = true; });
  EXPECT_EQ(plays, (std::vector<EContentType>{EContentType::Stage_Normal}));
  EXPECT_TRUE(moved);

  info.Player[0].PlayData.AddDmg(1, 40);
  info.Player[0].PlayData.AddDmg(1, 2);
  EXPECT_EQ(info.Player[0].PlayData.GetTotalDMG(1), 42);
  EXPECT_EQ(info.Player[0].PlayData.GetTotalDMG(2), 0);
  info.MissionCheck.SetSelectCard(10);
  info.MissionCheck.SetSelectCard(10);
  EXPECT_EQ(info.MissionCheck.SelectCard[10], 2);
}

// One BattleInfo is reused throughout, so each SetData has to replace the stage chosen before it.
// SetData accepts a stage number without a record; it is Load that reports the failure.
TEST(BattleInfo, UnplayableStagesAndStoredSettings) {
  auto td = Fixture();
  BattleInfo info;
  info.SetData(*td, Player(), 0, 30305);
  EXPECT_EQ(info.Player[0].Buffs, (std::vector<int>{1, 2}));
  info.SetData(*td, Player(), 0, 4242);
  EXPECT_FALSE(info.Load(*td, nullptr));  // no stage record
  info.SetData(*td, Player(), 0, 1003);
  EXPECT_FALSE(info.Load(*td, nullptr));  // wave pattern 99 is missing

  // The process id in the name keeps test runs in parallel processes out of each other's settings
  // file.
  const auto dir = std::filesystem::temp_directory_path() / ("battle_info_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // The inner block ends the life of settings before the directory holding its file is removed.
    engine::Settings settings(dir / "settings.json");
    settings.SetInt("77_IsViewDamage", 0);
    info.SetData(*td, Player(), 0, 1002);
    // Set before Load on purpose: Low has to survive loading and not fall back to the default
    // High.
    info.SetEffQuality(EEffQuality::Low, &settings);
    EXPECT_FALSE(settings.IsDirty());  // saved at once
    ASSERT_TRUE(info.Load(*td, &settings));
    EXPECT_FALSE(info.IsViewDamage);
    EXPECT_EQ(info.EffQuality, EEffQuality::Low);
  }
  std::filesystem::remove_all(dir);
}
