// Hero tables (information and stats) and the upgrade and player-level tables.
#include <gtest/gtest.h>

#include "table_fixture.h"

using table_test::Lines;

namespace {
// The rows mix repeated keys, rows whose last cell switches them off and gaps between levels on
// purpose. The counts and maxima in the tests below depend on that mix, so a row added here can
// change several of them.
std::unique_ptr<ToolData> Fixture() {
  return table_test::Load({
      {"Datas/UnitInfo", Lines({"1,Unit,1001,1101,Dian_Wei_Base,UI/U/1,1019,3,1019,1", "2,Unit,1002,1102,c,i,0,1,0,0",
                                "1,Unit,9,9,c,i,0,0,0,1", "0,Bunker,1000,1100,b,i,0,0,0,1", "105,Unit,1,1,c,i,0,0,0,1"})},
      {"Datas/UnitStat", Lines({"1,1,1200,0,Atk,10", "1,2,0,0,Atk,2", "1,5,0,0,Atk,3", "1,1,0,0,Element,1", "1,10,0,0,Element,3",
                                "1,1,0,1,Calc_Atk,99", "1,2,1201,0,CoolTimeBase,1", "1,1,0,-1,Cri,0.05", "1,1,0,0,Atk,1"})},
      {"Datas/Upgrade_Bunker", Lines({"1,1300,2,500,0,0,Atk_Per,0.01,5,0,HP_Per,0.02,5,-1,Cri,0.002,3,1",
                                      "2,1300,0,2011,2,0,Atk_Per,0.01,4,0,HP_Per,0.02,4,-1,Cri,0.002,2,1",
                                      "3,1300,2,0,0,0,Atk_Per,0.01,1,0,HP_Per,0.02,1,-1,Cri,0.002,1,0"})},
      {"Datas/Upgrade_Equip", Lines({"Weapon,3,40,2,100,7004,1,1", "Weapon,3,99,2,1,1", "Weapon,1,20,2,50,0,1",
                                     "Shield,7,1,2,1,1,0"})},
      {"Datas/Upgrade_Unit", Lines({"1,200,0,0.002,1", "2,0,5,0.002,1", "3,400,5,0.002,1", "3,1,1,1,1", "9,9,9,9,0"})},
      {"Datas/UserLVInfo", Lines({"1,100,Item|3|20|Item|5|10,", "2,150,Item|3|21,lv2", "3,0,,", "4,0,,", "2,999,,"})},
      {"Datas/ItemInfo", Lines({"5001,1,1,UnitUP,Rare,x,1,0,1,0,0,0,0,0,None", "5002,1,1,UnitUP,Rare,x,1,0,2,0,0,0,0,0,None"})},
      {"Datas/String_UI_en", Lines({"1001,Dian Wei", "1200,Attack"})},
  });
}

TEST(HeroTables, InformationRowsUseFlagAndRepeats) {
  auto td = Fixture();
  const TUnitInfoData* u = td->Get_TUnitInfo(1);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->Name, 1001) << "first kept row of a hero";
  EXPECT_EQ(u->Type, ESkinType::Unit);
  EXPECT_EQ(u->Costume, "Dian_Wei_Base");
  EXPECT_EQ(u->OpenLV, 3);
  EXPECT_EQ(u->ActiveCard, 1019);
  EXPECT_EQ(u->ActiveSkill.Card, 1019);
  // The skill cell holds the number 1019, which is read as a card and leaves Popup at 0. Hero 0
  // has a plain 0 in that cell and gets -1 instead, so the two values must not be treated as the
  // same.
  EXPECT_EQ(u->ActiveSkill.Popup, 0) << "no screen of that name";
  EXPECT_EQ(td->Get_TUnitInfo(0)->ActiveSkill.Popup, -1);
  EXPECT_EQ(u->GetName(*td), "Dian Wei");
  // The hero's number is padded to two digits: 1 becomes Char_01, while 105 already has three and
  // stays as it is.
  EXPECT_EQ(u->GetIllustPath(), "UI/LD_Char/Char_01");
  EXPECT_EQ(td->Get_TUnitInfo(105)->GetIllustPath(), "UI/LD_Char/Char_105");
  EXPECT_EQ(u->GetSkeletonPath(), "World/Unit/1_Unit");
  EXPECT_EQ(td->Get_TUnitInfo(2), nullptr) << "use flag false";
  // Lookup by number keeps the first row, but the list keeps each used row. Of the five rows only
  // hero 2 is dropped, which leaves 1, 1, 0 and 105.
  EXPECT_EQ(td->Get_TUnitInfos().size(), 4u) << "the repeated hero is listed twice";
  EXPECT_EQ(td->Get_TUnitInfos(ESkinType::Unit).size(), 3u);
  EXPECT_EQ(td->Get_TUnitInfos(ESkinType::Cannon).size(), 0u);
}

TEST(HeroTables, StatsAreIncrementsReadAsRunningTotals) {
  auto td = Fixture();
  const TUnitStatData* s = td->Get_TUnitStat(1);
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->GetStat(0, EOptionType::Atk, 0), 0);
  // Each row holds what its level adds, and rows of one level need not stand together: the second
  // level-1 row is the last line of the table. The running total is 10 + 1 = 11 at level 1, 13
  // from level 2 and 16 from level 5.
  EXPECT_FLOAT_EQ(s->GetStat(0, EOptionType::Atk, 1), 11) << "two level-1 rows add up";
  EXPECT_FLOAT_EQ(s->GetStat(0, EOptionType::Atk, 4), 13);
  EXPECT_FLOAT_EQ(s->GetStat(0, EOptionType::Atk, 5), 16);
  // Element is the exception to the adding. Its level-10 row replaces the earlier value, so level
  // 10 reads 3 and not 1 + 3 = 4.
  EXPECT_FLOAT_EQ(s->GetStat(0, EOptionType::Element, 9), 1);
  EXPECT_FLOAT_EQ(s->GetStat(0, EOptionType::Element, 10), 3);
  EXPECT_FLOAT_EQ(s->GetStat(0, EOptionType::Element, 0), 0);
  EXPECT_FLOAT_EQ(s->GetStat(1, EOptionType::Calc_Atk, 10), 0) << "never counted";
  // The attack number -1 is a key of its own here, not a wildcard. A number without rows, such as
  // 7, gives 0.
  EXPECT_FLOAT_EQ(s->GetStat(-1, EOptionType::Cri, 1), 0.05f);
  EXPECT_FLOAT_EQ(s->GetStat(7, EOptionType::Atk, 10), 0);
  // Attack numbers and option types are listed once each, in the order they first appear in the
  // table and not sorted. Calc_Atk is listed too, although its value reads as 0.
  EXPECT_EQ(s->GetAtks(), (std::vector<int>{0, 1, -1}));
  auto ops = s->GetOPTypes();
  EXPECT_EQ(ops, (std::vector<EOptionType>{EOptionType::Atk, EOptionType::Element, EOptionType::Calc_Atk,
                                           EOptionType::CoolTimeBase, EOptionType::Cri}));
  ASSERT_EQ(s->GetShowStatListInfo().size(), 1u) << "level-2 rows with a key show nothing";
  EXPECT_EQ(s->GetShowStatListInfo()[0].GetName(*td), "Attack");
  EXPECT_EQ(td->Get_TUnitStat(3), nullptr);
}

TEST(UpgradeTables, BunkerPriceSlotsShiftTheCellsAfterThem) {
  auto td = Fixture();
  const TUpgrade_BunkerData* lv1 = td->Get_TUpgrade_Bunker(1);
  ASSERT_NE(lv1, nullptr);
  // A price slot with an item takes two cells, item and count, while a slot with 0 takes one.
  // Level 1 reads 2,500 and then a lone 0; taking two cells for that 0 would move the options that
  // follow by one.
  ASSERT_EQ(lv1->Price.size(), 1u);
  EXPECT_EQ(lv1->Price[0].Value, 2);
  EXPECT_EQ(lv1->Price[0].Cnt, 500);
  EXPECT_EQ(lv1->Option[0].Type, EOptionType::Atk_Per);
  EXPECT_EQ(lv1->Option[2].Atk, -1);
  EXPECT_EQ(lv1->Option[2].Unit, 0);
  EXPECT_EQ(lv1->Cnt, (std::array<int, 3>{5, 5, 3}));
  const TUpgrade_BunkerData* lv2 = td->Get_TUpgrade_Bunker(2);
  ASSERT_NE(lv2, nullptr);
  ASSERT_EQ(lv2->Price.size(), 1u) << "an empty first slot takes one cell";
  EXPECT_EQ(lv2->Price[0].Value, 2011);
  EXPECT_EQ(lv2->Option[1].Type, EOptionType::HP_Per);
  EXPECT_EQ(lv2->Cnt[2], 2);
  EXPECT_EQ(td->Get_TUpgrade_Bunker(3), nullptr);
  // Level 3 exists in the table but is switched off, so it does not raise the maximum.
  EXPECT_EQ(td->Get_MaxLV_Bunker(), 2);
  EXPECT_EQ(td->Get_Sum_BunkerOptionCnt(1), 0);
  // The sum covers the levels below the given one: 5 + 5 + 3 for level 1 and 4 + 4 + 2 for level
  // 2. This is why level 1 itself gives 0.
  EXPECT_EQ(td->Get_Sum_BunkerOptionCnt(3), 13 + 10);
}

TEST(UpgradeTables, EquipmentLevelsBySlot) {
  auto td = Fixture();
  const TUpgrade_EquipData* w3 = td->Get_TUpgrade_Equip(EEquipType::Weapon, 3);
  ASSERT_NE(w3, nullptr);
  EXPECT_EQ(w3->Power, 40) << "the first row of a slot and level";
  ASSERT_EQ(w3->Price.size(), 2u);
  EXPECT_EQ(w3->Price[1].Value, 7004);
  EXPECT_EQ(td->Get_TUpgrade_Equip(EEquipType::Weapon, 1)->Price.size(), 1u);
  // The maximum is the highest level number, not the number of levels: the weapon rows hold only
  // levels 1 and 3.
  EXPECT_EQ(td->Get_MaxLV_Equip(EEquipType::Weapon), 3);
  EXPECT_EQ(td->Get_MaxLV_Equip(EEquipType::Shield), 0) << "its only row is not used";
  EXPECT_EQ(td->Get_TUpgrade_Equip(EEquipType::Shield, 7), nullptr);
}

// Issue "shared price list patched per call": each call gives a list of its own, so a request
// in flight for one hero keeps paying with that hero's item.
TEST(UpgradeTables, HeroLevelPricesAreAFreshListPerHero) {
  auto td = Fixture();
  const TUpgrade_UnitData* lv3 = td->Get_TUpgrade_Unit(3);
  ASSERT_NE(lv3, nullptr);
  // The row stores only a chip count. The item to pay with is the UnitUP item whose first value is
  // the hero's number, 5001 for hero 1 and 5002 for hero 2.
  std::vector<PriceInfo> forHero1 = lv3->GetPrices(*td, 1);
  std::vector<PriceInfo> forHero2 = lv3->GetPrices(*td, 2);
  ASSERT_EQ(forHero1.size(), 2u);
  EXPECT_EQ(forHero1[0].Value, static_cast<int>(EItemIdx::Coin));
  EXPECT_EQ(forHero1[0].Cnt, 400);
  EXPECT_EQ(forHero1[1].Value, 5001) << "not patched by the later call for hero 2";
  EXPECT_EQ(forHero2[1].Value, 5002);
  EXPECT_EQ(lv3->GetPrices(*td, 7).size(), 1u) << "a hero without an upgrade item pays coins only";
  // Level 2 costs 0 coins, and a zero price is left out, so the hero's item moves to position 0.
  // Callers cannot take the first entry to be coins. For hero 9 the item is missing as well, and
  // the list is empty.
  const TUpgrade_UnitData* lv2 = td->Get_TUpgrade_Unit(2);
  ASSERT_EQ(lv2->GetPrices(*td, 1).size(), 1u);
  EXPECT_EQ(lv2->GetPrices(*td, 1)[0].Value, 5001);
  EXPECT_TRUE(lv2->GetPrices(*td, 9).empty());
  EXPECT_EQ(lv3->GetChipCnt(), 5);
  // The table has no cell for the option's type or attack number, just its value, so both come
  // from the reader.
  EXPECT_EQ(lv3->Option.Type, EOptionType::CriDMG_Per);
  EXPECT_EQ(lv3->Option.Atk, 0);
  EXPECT_EQ(td->Get_MaxLV_Unit(), 3);
  EXPECT_EQ(td->Get_TUpgrade_Unit(9), nullptr);
}

TEST(UpgradeTables, PlayerLevelsAndTheirMaximum) {
  auto td = Fixture();
  // Rows 3 and 4 both have Exp 0 and the later one sets the maximum. The repeated level 2 stays in
  // the full list, but lookup gives its first row.
  EXPECT_EQ(td->Get_UserMaxLV(), 4) << "the later row with Exp 0";
  EXPECT_EQ(td->Get_TUserLVInfo(2)->Exp, 150) << "first row of a level";
  EXPECT_EQ(td->UserLVInfo.AllList.size(), 5u);
  // The reward cell is read in threes split by a bar, so Item|3|20|Item|5|10 makes two rewards.
  EXPECT_EQ(td->Get_TUserLVInfo(1)->Reward.size(), 2u);
  EXPECT_EQ(td->Get_TUserLVInfo(2)->EventKey, "lv2");
  EXPECT_EQ(td->Get_TUserLVInfo(99)->LV, 4) << "lowered to the highest level";
  // Without a row of Exp 0 the maximum falls back to the highest level, 5, even though the last
  // row is level 3.
  auto noMax = table_test::Load({{"Datas/UserLVInfo", Lines({"1,100,,", "5,100,,", "3,100,,"})}});
  EXPECT_EQ(noMax->Get_UserMaxLV(), 5);
}
}  // namespace
