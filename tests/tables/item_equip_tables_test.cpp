// Items, item option sets and the equipment tables.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "table_fixture.h"

using table_test::Lines;

namespace {
// Items, option sets, effects and texts refer to each other by number here: chip 1003 takes its
// description from text 55003 and the numbers in it from option set 300. Change such rows
// together.
std::unique_ptr<ToolData> Fixture() {
  return table_test::Load({
      {"Datas/ItemInfo", Lines({"1001,50001,55001,EquipUP,Rare,UI/Icon/P,2,301,3,0,0,0,0,0,Equip_Upgrade",
                                "1001,1,1,Coin,Normal,x,0,0,0,0,0,0,0,0,None",
                                "1002,50002,55002,Equip,Epic,UI/Equip/W,3,404,3,65,2,4,1001,0,Equip_Weapon",
                                "1003,50003,55003,Chip,Rare,UI/Chip/C,4,500,2,300,0,0,30001,2,MyItem_Chip",
                                "1004,50004,0,EquipUP,Rare,x,2,302,3,0,0,0,0,0,None",
                                "1005,50005,0,Random,Rare,x,0,0,1,0,0,0,0,0,None"})},
      {"Datas/ItemOptionInfo", Lines({"300,60001,-1,-1,Atk_Per,0.05,1", "301,60002,0,1,Def,2,0", "300,60001,2,0,Cri,0.03,1",
                                      "302,60003,3,-1,HP_Per,0.1,true"})},
      {"Datas/EquipEffect", Lines({"1,61001,61501,UI/E/1,Element_Two_Dmg,2", "2,61002,61502,,Stage_Dmg,0",
                                   "1,9,9,,LowHp_Heal,9"})},
      {"Datas/EquipEffectStar", Lines({"1,2,0.1,5", "2,2,0.2,-3", "3,2,0.3,15", "1,2,0.9,100", "1,3,0.5,10"})},
      {"Datas/EquipGrade", Lines({"Rare,2,0,4,15,3,3,1", "Epic,3,1,4,20,4,4,0", "Rare,9,1,1,1,1,1,1", "Epic,3,true,4,25,4,5,1"})},
      {"Datas/EquipTier", Lines({"1,7,0.5,0.5,0.05,0.15,0.1,2010,2,1,2010,10,2011,1,1,1", "2,20,0,0,0,0,0,0,0,0,0,0,0,0,0,0"})},
      {"Datas/String_UI_en", Lines({"55003,Raises attack by {0} and crits by {1}", "61501,Twin damage +{0}%"})},
  });
}

TEST(ItemTables, ReadAnItemFieldByField) {
  auto td = Fixture();
  const TItemInfoData* it = td->Get_TItemInfo(1002);
  ASSERT_NE(it, nullptr);
  EXPECT_EQ(it->Name, 50002);
  EXPECT_EQ(it->Desc, 55002);
  EXPECT_EQ(it->Type, EItemType::Equip);
  EXPECT_EQ(it->Grade, EGrade::Epic);
  EXPECT_EQ(it->Icon, "UI/Equip/W");
  EXPECT_EQ(it->Group, 3);
  EXPECT_EQ(it->Sort, 404);
  // Four values follow the sort number. Their meaning depends on the item's type: an upgrade
  // material is found by the first, while a chip names its option set in the second.
  EXPECT_EQ(it->Value, (std::array<int, 4>{3, 65, 2, 4}));
  EXPECT_FALSE(it->Change.has_value()) << "a change of 1001 x 0 is no change";
  EXPECT_EQ(it->ShowContent, EContentType::Equip_Weapon);
  // Lookup goes by index, not by type. The table has a row of type Coin, but its index is 1001, so
  // nothing is found under the coin's own index.
  EXPECT_EQ(td->Get_TItemInfo(EItemIdx::Coin), nullptr);
}

TEST(ItemTables, FirstLineOfAnIndexWinsEverywhere) {
  auto td = Fixture();
  EXPECT_EQ(td->Get_TItemInfo(1001)->Type, EItemType::EquipUP);
  EXPECT_EQ(td->Get_TItemInfos().size(), 5u) << "the repeated line is not even in the full list";
  // The second line of 1001 is the only one of type Coin. It is dropped before the lists by type
  // are filled, so that list is empty as well.
  EXPECT_TRUE(td->Get_TItemInfos(EItemType::Coin).empty());
  EXPECT_EQ(td->Get_TItemInfos(EItemType::EquipUP).size(), 2u);
}

TEST(ItemTables, UpgradeMaterialsByKindAndFirstValue) {
  auto td = Fixture();
  // Items 1001 and 1004 are both EquipUP with a first value of 3, so the earlier line decides.
  EXPECT_EQ(td->Get_TItemInfo_Upgrade(EItemType::EquipUP, 3)->Idx, 1001) << "the first of a kind and value wins";
  // Item 1002 is of type Equip and also has 3 as its first value, yet it is not found: having the
  // value is not enough, the type must be an upgrade material.
  EXPECT_EQ(td->Get_TItemInfo_Upgrade(EItemType::Equip, 3), nullptr);
  EXPECT_EQ(td->Get_TItemInfo_Upgrade(EItemType::UnitUP, 3), nullptr);
}

TEST(ItemTables, ChangeNeedsBothCellsAboveZero) {
  auto td = Fixture();
  EXPECT_FALSE(td->Get_TItemInfo(1001)->Change.has_value());
  const TItemInfoData* chip = td->Get_TItemInfo(1003);
  ASSERT_TRUE(chip->Change.has_value());
  EXPECT_EQ(chip->Change->Type, ERewardType::Item);
  // Item 30001 has no row in this fixture. The change is kept as read, without checking that its
  // target exists.
  EXPECT_EQ(chip->Change->Idx, 30001);
  EXPECT_EQ(chip->Change->Cnt, 2);
}

TEST(ItemTables, ChipDescriptionIsFormattedWithItsOptionValues) {
  auto td = Fixture();
  // The values of set 300 fill the placeholders in line order, {0} with 0.05 and {1} with 0.03.
  // They are written as stored and not turned into percentages.
  EXPECT_EQ(td->Get_TItemInfo(1003)->GetDesc(*td), "Raises attack by 0.05 and crits by 0.03");
}

TEST(ItemOptionTables, UseFlagAndMergingOfSets) {
  auto td = Fixture();
  // The two lines of set 300 are joined although a line of set 301 stands between them, so a set's
  // lines need not be neighbours.
  ASSERT_EQ(td->GetItemOptions(300).size(), 2u);
  EXPECT_EQ(td->GetItemOptions(300)[1].Unit, 2);
  EXPECT_EQ(td->GetItemOptions(300)[1].Atk, 0);
  EXPECT_EQ(td->GetItemOptions(300)[1].Type, EOptionType::Cri);
  EXPECT_FLOAT_EQ(td->GetItemOptions(300)[1].Value, 0.03f);
  EXPECT_EQ(td->GetItemOptionInfo(301), nullptr) << "a line with use flag 0 is ignored";
  EXPECT_TRUE(td->GetItemOptions(301).empty());
  EXPECT_NE(td->GetItemOptionInfo(302), nullptr) << "the word true counts";
  EXPECT_EQ(td->GetItemOptions().size(), 2u) << "each set listed once";
}

TEST(EquipTables, EffectsStarsAndTheWeightedDraw) {
  auto td = Fixture();
  EXPECT_EQ(td->Get_TEquipEffect(1)->EffType, EEquipEffectType::Element_Two_Dmg);
  EXPECT_EQ(td->Get_TEquipEffects(EEquipEffectType::Stage_Dmg).size(), 1u);
  // The one LowHp_Heal line repeats effect 1 and is dropped, so it does not reach the list by type
  // either.
  EXPECT_TRUE(td->Get_TEquipEffects(EEquipEffectType::LowHp_Heal).empty());
  EXPECT_EQ(td->Get_TEquipEffect(1)->GetDesc(*td, 12.5f), "Twin damage +12.5%");
  EXPECT_FLOAT_EQ(td->Get_TEquipEffectStar(1, 2)->Value, 0.1f) << "first line of an effect and star wins";
  EXPECT_EQ(td->Get_TEquipEffectStar(1, 2)->GetEffect(*td), td->Get_TEquipEffect(1));
  EXPECT_EQ(td->Get_TEquipEffect(1)->GetStar(*td, 3)->Prob, 10);
  EXPECT_EQ(td->Get_TEquipEffectStar(2, 3), nullptr);
  EXPECT_EQ(td->Get_MaxEquipEffectStar(), 3);
  // The repeated line of effect 1 and star 2 has a weight of 100. It is not counted, which leaves
  // 5 + 0 + 15 = 20.
  EXPECT_EQ(td->Get_EquipEffectStarTotalProb(2), 20) << "5, -3 (as 0), 15";
  EXPECT_EQ(td->Get_EquipEffectStarTotalProb(7), 0);
  // A fixed seed makes the draws below repeat from run to run, so the share check does not fail by
  // chance now and then.
  std::mt19937 random(7);
  // Star 7 has a total weight of 0, so there is nothing to draw from and the answer is null.
  EXPECT_EQ(td->Get_RandomEquipEffectStar(7, random), nullptr);
  std::set<int> drawn;
  int third = 0;
  for (int i = 0; i < 2000; ++i) {
    const TEquipEffectStarData* d = td->Get_RandomEquipEffectStar(2, random);
    ASSERT_NE(d, nullptr);
    drawn.insert(d->Idx);
    third += d->Idx == 3;
  }
  EXPECT_EQ(drawn, (std::set<int>{1, 3})) << "a negative weight is never drawn";
  // Effect 3 holds 15 of the 20 weight, which is 0.75. Over 2000 draws the standard error is about
  // 0.01, so 0.05 leaves wide room and would still show an even split.
  EXPECT_NEAR(third / 2000.0, 0.75, 0.05);
}

TEST(EquipTables, GradesAndTiersKeepTheFirstUsedLine) {
  auto td = Fixture();
  const TEquipGradeData* rare = td->Get_TEquipGradeInfo(EGrade::Rare);
  ASSERT_NE(rare, nullptr);
  // The later Rare line says 9 and is ignored, because the grade is already taken by a used line.
  EXPECT_EQ(rare->OptionCnt, 2);
  EXPECT_FALSE(rare->Effect);
  EXPECT_EQ(rare->OptionLockPrice.Value, 4);
  EXPECT_EQ(rare->OptionLockPrice.Cnt, 15);
  EXPECT_EQ(rare->OptionLockPrice.Type, EPriceType::None);
  EXPECT_EQ(rare->StoneMul, 3);
  const TEquipGradeData* epic = td->Get_TEquipGradeInfo(EGrade::Epic);
  ASSERT_NE(epic, nullptr);
  // The use flag is checked before a line claims its grade. If the first Epic line claimed it
  // while switched off, the count would be 20 or the grade would be missing.
  EXPECT_EQ(epic->OptionLockPrice.Cnt, 25) << "the line with use flag 0 is skipped";
  EXPECT_TRUE(epic->Effect);
  EXPECT_EQ(td->Get_TEquipGradeInfo(EGrade::Legend), nullptr);
  const TEquipTierData* t1 = td->Get_TEquipTierInfo(1);
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(t1->OptionPrice.Value, 2010);
  EXPECT_EQ(t1->BreakPrice[1].Value, 2011);
  EXPECT_EQ(t1->DisStone, 1);
  std::mt19937 random(1);
  // Both ends of the tier's range are 0.5, so the random number has no influence and the result
  // can be checked exactly: 3.5 becomes 3.
  EXPECT_EQ(t1->GetInitValue(random), 3) << "0.5 x 7 cut toward zero";
  EXPECT_EQ(td->Get_TEquipTierInfo(2), nullptr);
}
}  // namespace
