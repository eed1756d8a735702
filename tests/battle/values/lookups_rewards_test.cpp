// The lobby's look-ups, reward merges, package unpacking and price growth.
#include <gtest/gtest.h>

#include <map>

#include "tests/tables/table_fixture.h"
#include "battle/values/game_value.h"
#include "battle/values/reward_values.h"

using table_test::Lines;

namespace {
// A seq of 0 marks an ordinary stackable reward; the tests give a non-zero one to a unique item
// that must not merge.
RewardInfo R(ERewardType t, int idx, int cnt, int64_t seq = 0) {
  RewardInfo r;
  r.Type = t;
  r.Idx = idx;
  r.Cnt = cnt;
  r.SEQ = seq;
  return r;
}
}  // namespace

TEST(GameValueLookups, SlotsContentsAndBaseItems) {
  // Converts there and back, so the two mappings have to stay inverse to each other for 1 to 6.
  // Numbers outside that range give 0.
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(GameValue::GetEquip(GameValue::GetContent(k)), k);
  EXPECT_EQ(GameValue::GetContent(0), 0);
  EXPECT_EQ(GameValue::GetContent(7), 0);
  EXPECT_EQ(GameValue::GetBaseEquipItemIdx(4), 13000);
  // Slot 1 has 10000 as its own base item, and unknown slots fall back to the same number.
  for (int k : {1, 0, 7, -1}) EXPECT_EQ(GameValue::GetBaseEquipItemIdx(k), 10000) << k;
  EXPECT_EQ(GameValue::GetEquipIcon(EEquipType::Shield), "UI/Deck/Icon_Shield");
  EXPECT_EQ(GameValue::GetItemBG(EGrade::Rare), "UI/Item/frame_item_Rare");
  // The lobby map number is padded to two digits.
  EXPECT_EQ(GameValue::GetLobbyMap(3), "UI/BG/Lobby_BG_03");
  EXPECT_EQ(GameValue::GetDungeonTierIcon(12), "UI/Dungeon/Horde/Horde_Tier_12");
}

TEST(GameValueLookups, CountsAndPercentages) {
  // Red marks a shortage only: having exactly the needed count is already plain.
  EXPECT_EQ(GameValue::GetCnt(5, 10), "<color=red>5 / 10</color>");
  EXPECT_EQ(GameValue::GetCnt(10, 10), "10 / 10");
  EXPECT_EQ(GameValue::GetCnt(12, 10), "12 / 10");
  // The value is a ratio, multiplied by 100 for display. The sign is always written, so zero shows
  // as +0.00%.
  EXPECT_EQ(GameValue::GetSkinOptionFormat(0.05), "+5.00%");
  EXPECT_EQ(GameValue::GetSkinOptionFormat(-0.1), "-10.00%");
  EXPECT_EQ(GameValue::GetSkinOptionFormat(0.0), "+0.00%");
}

TEST(GameValueLookups, ColouredNamesCannotBreakOutOfTheirTag) {
  // White is the plain colour and adds no gradient tag.
  EXPECT_EQ(GameValue::GetColorName("Kim", ENicknameColor::White), "Kim");
  EXPECT_EQ(GameValue::GetColorName("Kim", ENicknameColor::Gold), "<gradient=GoldNickname>Kim</gradient>");
  const std::string hostile = GameValue::GetColorName("</gradient><size=500>X", ENicknameColor::Silver);
  EXPECT_EQ(hostile.rfind("<gradient=SilverNickname>", 0), 0u);
  // The only real tags left are the two of the gradient itself.
  EXPECT_EQ(hostile.find("<size"), std::string::npos);
  // find returns the first match and the closing tag is 11 characters long, so a match at size() -
  // 11 means that the one at the very end is the only one.
  EXPECT_EQ(hostile.find("</gradient>"), hostile.size() - 11);
  // A white name gets no tag around it, yet tags inside it must be neutralised all the same.
  EXPECT_EQ(GameValue::GetColorName("<b>", ENicknameColor::White).find("<b"), std::string::npos);
}

// Sum and SumAll get the same list but treat a changed reward differently: Sum keeps 7->5 as an
// entry of its own, SumAll counts it as the item it changed into.
TEST(RewardRules, SumsKeepTypesAndUniqueItemsApart) {
  std::vector<RewardInfo> list{R(ERewardType::Item, 2, 100), R(ERewardType::Shop, 5, 1), R(ERewardType::Item, 2, 50),
                               R(ERewardType::Item, 2, 1, 9)};
  RewardInfo changed = R(ERewardType::Item, 7, 1);
  changed.Change = std::make_shared<RewardInfo>(R(ERewardType::Item, 5, 3));
  list.push_back(changed);
  list.push_back(R(ERewardType::Item, 5, 2));

  const auto sum = RewardRules::Sum(list);
  ASSERT_EQ(sum.size(), 5u);  // items: 2 (150), 2 seq 9, 7->5, 5; then shop 5
  // 100 + 50 from the two plain entries of item 2; the one with seq 9 stays out.
  EXPECT_EQ(sum[0].Cnt, 150);
  EXPECT_EQ(sum[1].SEQ, 9);
  ASSERT_NE(sum[2].Change, nullptr);
  EXPECT_NE(sum[2].Change.get(), changed.Change.get());  // a clone, not shared
  EXPECT_EQ(sum[3].Idx, 5);
  // Shop came second in the input but ends up last, since the items are grouped together.
  EXPECT_EQ(sum[4].Type, ERewardType::Shop);
  EXPECT_EQ(list[0].Cnt, 100);  // the input is left as it was

  const auto all = RewardRules::SumAll(list);
  // Here the order is that of first appearance, so Shop stays second.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].Cnt, 150);
  EXPECT_EQ(all[1].Type, ERewardType::Shop);
  EXPECT_EQ(all[2].SEQ, 9);
  EXPECT_EQ(all[3].Idx, 5);
  EXPECT_EQ(all[3].Cnt, 5);  // 3 from the change, 2 plain
}

TEST(RewardRules, PackagesUnpackAndAMissingPackageStaysWhole) {
  // No tables are loaded, so package 777 cannot be found. The package itself comes back instead of
  // an empty list, and a reward that is no package also comes back as a list of one.
  auto td = table_test::Load({});
  const RewardInfo missing = R(ERewardType::Package, 777, 1);
  const auto got = RewardRules::GetUnPackRewardInfoList(*td, missing);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Type, ERewardType::Package);
  EXPECT_EQ(got[0].Idx, 777);
  EXPECT_EQ(RewardRules::GetUnPackRewardInfoList(*td, R(ERewardType::Item, 2, 5)).size(), 1u);
}

TEST(RewardRules, ConfiguredLuckyDraws) {
  // Slot and grade together choose the key, and the value is the number of the lucky draw. Key 122
  // holds a plain count instead.
  std::map<int, int64_t> cfg{{20, 900}, {61, 901}, {62, 902}, {104, 903}, {121, 904}, {122, 3}, {30, 0}};
  // Reports 0 for a missing key, which the rules treat as no draw configured. It captures cfg by
  // reference, so cfg must outlive it.
  RewardRules::ConfigFn config = [&](int key) {
    auto it = cfg.find(key);
    return it == cfg.end() ? int64_t{0} : it->second;
  };
  auto mix = RewardRules::GetMixRewardInfo(config, EEquipType::Shield, EGrade::Normal);
  ASSERT_TRUE(mix.has_value());
  EXPECT_EQ(mix->Type, ERewardType::Gacha);
  EXPECT_EQ(mix->Idx, 900);
  EXPECT_EQ(mix->Cnt, 1);
  EXPECT_EQ(RewardRules::GetMixRewardInfo(config, EEquipType::Booster, EGrade::Transcend)->Idx, 901);
  EXPECT_EQ(RewardRules::GetOptionGachaInfo(config, EEquipType::Shield, EGrade::Normal)->Idx, 902);
  EXPECT_EQ(RewardRules::GetChipChangeGachaInfo(config, EEquipType::Shield, EGrade::Legend)->Idx, 903);
  EXPECT_EQ(RewardRules::GetChipChangeGachaInfo(config, EEquipType::Booster, EGrade::Transcend)->Idx, 904);
  // No draw is set for this grade, so the result is an empty optional rather than a reward with
  // number 0.
  EXPECT_FALSE(RewardRules::GetChipChangeGachaInfo(config, EEquipType::Shield, EGrade::Epic).has_value());
  EXPECT_FALSE(RewardRules::GetMixRewardInfo(config, EEquipType::None, EGrade::Normal).has_value());
  EXPECT_FALSE(RewardRules::GetMixRewardInfo(config, EEquipType::Radar, EGrade::Rare).has_value());  // absent
  // Returns the configured number itself, with 0 where the grade has none.
  EXPECT_EQ(RewardRules::GetChipChangeCntInfo(config, EGrade::Legend), 3);
  EXPECT_EQ(RewardRules::GetChipChangeCntInfo(config, EGrade::Epic), 0);
}

TEST(PriceRules, GrowthCapAndSale) {
  PriceInfo p;
  p.Type = EPriceType::Item;
  p.Value = 3;
  p.Cnt = 100;
  p.UP = 10;
  EXPECT_EQ(PriceRules::GetPrice(p, 0, 1), 100);
  // After 2 purchases the next three cost 120, 130 and 140, together 390.
  EXPECT_EQ(PriceRules::GetPrice(p, 2, 3), 390);
  p.MAX = 350;
  // MAX limits the whole sum: each single price is well below 350, yet the total is cut to it.
  EXPECT_EQ(PriceRules::GetPrice(p, 2, 3), 350);
  PriceInfo s;
  s.Cnt = 1234;
  s.Sale = 80;
  // 80 percent of 1234 is 987.2, but the sale price comes out as 985, a multiple of 5.
  EXPECT_EQ(PriceRules::GetSalePrice(s, 0), 985);
  EXPECT_EQ(PriceRules::GetItemIdx(p), 3);
  // A price left at its default type is paid in coins; only the Item type takes its number from
  // Value.
  EXPECT_EQ(PriceRules::GetItemIdx(s), GameValue::ITEM_COIN);
  PriceInfo huge;
  huge.Cnt = 2000000000;
  huge.UP = 2000000000;
  // The first unit alone would cost 2000000000 + 1000 × 2000000000, far beyond 32 bits.
  EXPECT_EQ(PriceRules::GetPrice(huge, 1000, 10), INT32_MAX);  // held, never wrapped negative
}
