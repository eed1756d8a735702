// The bunker's set-up: the player's battle snapshot becomes options of its stat manager, with
// the figures worked out by hand below.
#include <gtest/gtest.h>

#include "tests/tables/table_fixture.h"
#include "battle/bunker/bunker_loadout.h"
#include "battle/bunker/bunker_stats.h"
#include "battle/values/stat_mng.h"

using table_test::Lines;

namespace {
std::unique_ptr<ToolData> Tables() {
  return table_test::Load({
      {"Datas/UnitStat", Lines({"0,1,0,0,HPBase,1000", "0,2,0,0,HPBase,100", "0,3,0,0,HPBase,100", "0,4,0,0,HPBase,100",
                                "0,1,0,0,Def,5", "0,1,0,0,CoolTimeBase,0.8", "0,1,0,0,UnitSlot,0.5",
                                "1,1,0,0,PowerBase,10", "1,3,0,0,PowerBase,10"})},
      {"Datas/UnitInfo", Lines({"0,Bunker,1000,1100,b,i,0,0,0,1", "1,Unit,1001,1101,u,i,0,1,0,1"})},
      {"Datas/Upgrade_Unit", Lines({"1,200,0,0.002,1", "2,400,2,0.004,1"})},
      // Level 2 has no record; levels 1 and 3 offer 5, 5 and 3 steps.
      {"Datas/Upgrade_Bunker", Lines({"1,1300,2,500,0,0,Atk_Per,0.01,5,0,HP_Per,0.02,5,-1,Cri,0.002,3,1",
                                      "3,1300,2,500,0,0,Atk_Per,0.01,5,0,HP_Per,0.02,5,-1,Cri,0.002,3,1"})},
      {"Datas/Upgrade_Equip", Lines({"Shield,0,0,2,100,7001,1,1", "Shield,1,15,2,160,7001,1,1"})},
      {"Datas/ItemInfo", Lines({"10000,1,1,Equip,Normal,i,3,410,1,20,1,2,0,0,Equip_Shield",
                                "20010,1,1,Chip,Uncommon,i,4,510,1,110,0,0,0,0,MyItem_Chip",
                                "20020,1,1,Chip,Uncommon,i,4,510,1,149,0,0,0,0,MyItem_Chip"})},
      {"Datas/ItemOptionInfo", Lines({"110,1,-1,-1,HP_Per,0.03,1", "149,1,0,0,Def_Per,0.1,1", "300,1,-1,-1,Atk,1,1"})},
      {"Datas/ShieldUpgrade", Lines({"1,0,160,4000,6", "2,1,3,4000,7"})},
      {"Datas/ShieldSkill", Lines({"1,1,1,1,50,12.5,3,1.5,0,0", "3,1,1,2,2,0.5,0,0,0,0", "4,1,1,8,300,60,10,0,0,0"})},
      {"Datas/BuffOptionInfo", Lines({"5,Stage_Dungeon_Horde,1,1,i,100,0,0,CoolTime_Buff_Mul_Per,0.1,0.1,0.1,1",
                                      "6,Stage_Dungeon_Horde,1,1,i,100,0,0,CoolTime_Buff_Mul_Per,0.2,0.2,0.2,1",
                                      "7,Stage_Dungeon_Horde,1,1,i,100,0,0,HP_Per,0.5,0.5,0.1,1"})},
  });
}

/// Account level 10, bunker level 3 with two steps of its first option bought and an
/// out-of-range count for the second, shield level 2, two chips, one equipment option, one
/// hero at level 2 and three dungeon buffs.
BattleInfo::PlayerInfo Player() {
  BattleInfo::PlayerInfo p;
  p.LV = 10;
  p.BunkerLV = 3;
  p.ShieldLV = 2;
  p.ShieldSkillLv = {{1, 2}, {3, 1}};
  p.Chips = {20010, 20020, 0, 99999};
  p.EquipOption[EEquipType::Shield] = {{300, 25}};
  p.Unit[1] = BattleSetupInput::Unit{1, 2, 0, 0};
  p.Buffs = {5, 6, 7};
  return p;
}
}  // namespace

TEST(BunkerLoadout, SnapshotGivesTheHandWorkedStats) {
  auto td = Tables();
  const BattleInfo::PlayerInfo p = Player();
  BunkerLoadoutInput in;
  in.Player = &p;
  in.Upgrade = {2, 9};  // 9 is past the level's 5 steps; the third entry is missing
  in.EquipLV = {{EEquipType::Shield, 1}};
  StatMng_Player stat(0, td.get());
  DirectOptionSink sink(*td);
  const BunkerLoadoutResult r = ApplyBunkerLoadout(*td, in, stat, sink);

  // Upgrades: level 1 whole (5 + 5 + 3), level 2 skipped, level 3 by the server's steps 2, 5, 0.
  EXPECT_EQ(r.UpgradeCnt, 20);
  EXPECT_NEAR(r.UpgradeStat.at(EOptionType::Atk_Per), 0.07f, 1e-6f);
  EXPECT_NEAR(r.UpgradeStat.at(EOptionType::HP_Per), 0.2f, 1e-6f);
  EXPECT_EQ(r.UpgradeStat.count(EOptionType::Cri), 0u);  // attack -1 is not an attack-0 bonus
  EXPECT_NEAR(stat.GetStat(0, 0, EOptionType::Cri), 0.006f, 1e-6f);

  BunkerStats stats(&stat);
  // Level rows up to 3 (1000 + 100 + 100), HP_Per 0.2 + chip 0.03 + buff list 2 (0.1), shield HP
  // round((3 + 1 + 100) × (160 + 250) / 100) = 426: 1200 × 1.33 + 426 = 2022.
  EXPECT_NEAR(stats.GetStatHP(), 2022.0f, 1e-2f);
  // Defence: level 5 + shield 3 × (1 + 2 / 100).
  EXPECT_NEAR(stats.GetStat(0, EOptionType::Def), 8.06f, 1e-4f);
  EXPECT_NEAR(stats.GetStat(0, EOptionType::Def_Per), 0.1f, 1e-6f);
  // Power: base 70 + equipment level 15 + the shield slot's base item 20.
  EXPECT_FLOAT_EQ(stats.GetPower(BunkerAtk::Main), 105.0f);
  // The equipment option adds the pair's number, not the option's value.
  EXPECT_FLOAT_EQ(stats.GetStat(0, EOptionType::Atk), 25.0f);
  // Hero 1 at level 2: its level-1 row and the heroes' summed level critical bonus.
  EXPECT_FLOAT_EQ(stat.GetPower(1, 0), 115.0f);
  EXPECT_NEAR(stat.GetStat(1, 0, EOptionType::CriDMG_Per), 0.004f, 1e-7f);
  // Cool-time buffs combine by product: 1.1 × 1.2 − 1.
  EXPECT_NEAR(stat.GetStat(0, 0, EOptionType::CoolTime_Buff_Mul_Per), 0.32f, 1e-5f);
  // Chips are counted; the unknown item and the empty slot add nothing.
  EXPECT_EQ(stat.GetUseItemOPCnt(110), 1);
  EXPECT_EQ(stat.GetUseItemOPCnt(149), 1);
  EXPECT_TRUE(stat.ChipOps.Effects.DEF_PER_UP_BUNKER_HP20.Use);
  // 0.5 slots round to 0.
  EXPECT_EQ(r.UnitSlot, 0);
}

TEST(BunkerLoadout, ServerStepsAreCheckedAgainstTheLevelRecord) {
  auto td = Tables();
  const BattleInfo::PlayerInfo p = Player();
  struct Case {
    std::vector<int> steps;
    int bunkerLV;
    int wantCnt;
  };
  const Case cases[] = {
      {{}, 3, 13},          // nothing from the server: level 3 counts 0
      {{-4, 2, 1}, 3, 16},  // a negative count is 0
      {{5, 5, 3}, 3, 26},
      {{9, 9, 9, 9}, 3, 26},  // more entries and more steps than the record has
      {{1}, 2, 13},           // level 2 has no record: skipped, not read
      {{1, 1, 1}, 1, 3},
  };
  for (const Case& c : cases) {
    BattleInfo::PlayerInfo q = p;
    q.BunkerLV = c.bunkerLV;
    BunkerLoadoutInput in;
    in.Player = &q;
    in.Upgrade = c.steps;
    StatMng_Player stat(0, td.get());
    DirectOptionSink sink(*td);
    EXPECT_EQ(ApplyBunkerLoadout(*td, in, stat, sink).UpgradeCnt, c.wantCnt) << c.bunkerLV << " " << c.steps.size();
  }
}

TEST(BunkerLoadout, LockedShieldAddsNoHitPointsOrDefenceAndSlotsRound) {
  auto td = Tables();
  BattleInfo::PlayerInfo p = Player();
  BunkerLoadoutInput in;
  in.Player = &p;
  in.ShieldOpen = false;
  StatMng_Player stat(0, td.get());
  DirectOptionSink sink(*td);
  ApplyBunkerLoadout(*td, in, stat, sink);
  EXPECT_FLOAT_EQ(stat.GetStat(0, 0, EOptionType::HP), 0.0f);
  EXPECT_FLOAT_EQ(stat.GetStat(0, 0, EOptionType::Def), 5.0f);
  EXPECT_EQ(BunkerShieldFigures::GetSkillValue(*td, 2, p.ShieldSkillLv, 1, false), 0.0f);
  // Open: skill 1 at level 2 is 50 + 12.5; skill 4 opens only at shield level 8.
  EXPECT_FLOAT_EQ(BunkerShieldFigures::GetSkillValue(*td, 2, p.ShieldSkillLv, 1, true), 62.5f);
  EXPECT_FLOAT_EQ(BunkerShieldFigures::GetSkillValue(*td, 2, p.ShieldSkillLv, 4, true), 0.0f);

  const std::pair<float, int> slots[] = {{0.5f, 0}, {1.5f, 2}, {-3.0f, -3}};
  for (auto [slot, want] : slots) {
    StatMng_Player s(0, td.get());
    s.SetOption(0, 0, EOptionType::UnitSlot, slot - 0.5f);  // the level row adds 0.5
    EXPECT_EQ(ApplyBunkerLoadout(*td, in, s, sink).UnitSlot, want) << slot;
  }
}
