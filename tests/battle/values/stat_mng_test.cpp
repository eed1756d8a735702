// The player's stat manager: options from every battle source summed per unit, attack and key,
// and the card weights of level-up offers.
#include <gtest/gtest.h>

#include <map>

#include "tests/tables/table_fixture.h"
#include "battle/values/card_values.h"
#include "battle/values/game_value.h"
#include "battle/values/stat_mng.h"

using table_test::Lines;

namespace {
/// A battle as the stat manager sees it, set by the test.
class FakeBattle : public PlayerBattleView {
public:
  const TStageInfoData* stage = nullptr;
  std::optional<float> ratio;
  std::vector<int> units;
  const TStageInfoData* GetStage() const override { return stage; }
  std::optional<float> GetBunkerHpRatio() const override { return ratio; }
  std::vector<int> GetAllUnits() const override { return units; }
};

std::unique_ptr<ToolData> Fixture() {
  return table_test::Load({
      {"Datas/BuffInfo", Lines({"3,Slow,1,2,0.3,3,0,0.3,0,0", "4,Slow,1,2,0.9,9,0,0.9,0,0", "6,Fire,5,6,0.25,5,1,0.02,0,0"})},
      {"Datas/CardInfo", Lines({"10,Normal,1,1,x,1,0,1,5,0,0,-1,-1,Atk,1,1,Add",
                                "11,RankUP,1,1,x,1,0,1,50,0,0,-1,-1,Atk,1,1,Add",
                                "12,Normal,1,1,x,2,0,1,40,10,0,-1,-1,Atk,1,1,Add",
                                "13,Normal,1,1,x,1,0,1,40,10,0,-1,-1,Atk,1,1,Add",
                                "14,Normal,1,1,x,1,0,1,100,30,2,-1,-1,Atk,1,1,Add"})},
      {"Datas/StageInfo", Lines({"1001,0,Stage_Normal,1,1,1,1,1,0,,0,,0,,,0,,,0,,0,0,0,",
                                 "1005,0,Stage_Normal,5,1,1,1,1,0,,0,,0,,,0,,,0,,0,0,0,"})},
  });
}
}  // namespace

TEST(StatMng_Player, FixturePlayerComposesFromEverySource) {
  auto td = Fixture();
  StatMng_Player stat(0, td.get());
  // Player base and equipment (slot level power 12, the item's power 8) for every unit.
  stat.SetOption(-1, -1, EOptionType::PowerBase, GameValue::USER_BASE_POWER);
  stat.SetOption(-1, -1, EOptionType::PowerBase, 12);
  stat.SetOption(-1, -1, EOptionType::PowerBase, 8);
  stat.SetOption(-1, -1, EOptionType::Power_Per, 0.1f);  // equipment option
  // Hero 1's stat rows up to its level: +30 power for all its attacks.
  stat.SetOption(1, -1, EOptionType::PowerBase, 30);
  stat.SetOption(1, -1, EOptionType::CriDMG_Per, 0.1f);
  // Chips: level-bound chip power for everyone, a chip percentage on hero 1's main attack.
  stat.SetOption(-1, -1, EOptionType::ChipPowerBase, 14);
  stat.SetOption(1, 0, EOptionType::ChipPower_Per, 0.5f);
  // Skin: flat power for hero 1.
  stat.SetOption(1, -1, EOptionType::Power, 5);
  // Element fire with fire power on the main attack.
  stat.SetOption(1, 0, EOptionType::Element, 4);
  stat.SetOption(1, 0, EOptionType::Element_Fire_Power, 10);
  // A compounding card picked twice: 0.1 then 0.11.
  OptionInfo card;
  card.Value = 0.1f;
  card.Stack = ECardOpStack::Mul;
  stat.SetOption(1, 0, EOptionType::Power_Per, CardOption::GetStackValue(card, 1));
  stat.SetOption(1, 0, EOptionType::Power_Per, CardOption::GetStackValue(card, 2));
  // Battle buff option.
  stat.SetOption(-1, -1, EOptionType::Power_Buff_Mul_Per, 0.1f);

  // Hero 1 main attack: base 70+12+8+30 = 120, per 0.1+0.21 = 0.31, flat 5+10 = 15:
  // b = 120 × 0.31 + 120 + 15 = 172.2; chip c = 14 × 0.5 + 14 = 21; (172.2 + 21) × 1.1 = 212.52.
  EXPECT_NEAR(stat.GetPower(1, 0), 212.52f, 1e-3);
  // Another attack of hero 1: b = 120 × 0.1 + 120 + 5 = 137, c = 14: 151 × 1.1 = 166.1.
  EXPECT_NEAR(stat.GetPower(1, 1), 166.1f, 1e-3);
  // Hero 2 gets only the shared layers: (90 × 0.1 + 90 + 14) × 1.1 = 124.3.
  EXPECT_NEAR(stat.GetPower(2, 0), 124.3f, 1e-3);
  // Reading at attack -1 counts the hero-wide layer twice.
  EXPECT_FLOAT_EQ(stat.GetStat(1, -1, EOptionType::PowerBase), 150.0f);
  EXPECT_FLOAT_EQ(stat.GetStat(1, EOptionType::Element), 4.0f);
  EXPECT_EQ(stat.GetElement(1), EElement::Fire);
  EXPECT_FLOAT_EQ(stat.GetUnitStat(1, -1, EOptionType::CriDMG_Per), 0.1f);
  EXPECT_FLOAT_EQ(stat.GetAllStat(EOptionType::PowerBase), 90.0f);
}

TEST(StatMng_Player, LayersSumAndSpecialKeys) {
  auto td = Fixture();
  StatMng_Player stat(0, td.get());
  stat.SetOption(2, 0, EOptionType::Atk, 10);
  stat.SetOption(2, 0, EOptionType::Atk, 5);
  EXPECT_FLOAT_EQ(stat.GetStat(2, 0, EOptionType::Atk), 15.0f);
  stat.SetOption(3, -1, EOptionType::Atk, 10);
  stat.SetOption(3, 0, EOptionType::Atk, 5);
  EXPECT_FLOAT_EQ(stat.GetStat(3, 0, EOptionType::Atk), 15.0f);

  // A zero option stores nothing but shows its attack number; control keys below 100 too.
  stat.SetOption(4, 7, EOptionType::Atk, 0.0f);
  stat.SetOption(4, 2, EOptionType::CardReset, 1.0f);
  EXPECT_EQ(stat.GetAtkKeys(4), (std::vector<int>{7, 2}));
  EXPECT_FLOAT_EQ(stat.GetUnitStat(4, 7, EOptionType::Atk), 0.0f);
  EXPECT_TRUE(stat.GetAtkKeys(9).empty());

  stat.SetOption(2, 0, EOptionType::ReFlection_DMG_Per, 0.0f);
  stat.SetOption(2, 0, EOptionType::ReFlection_DMG_Per, 0.3f);
  stat.SetOption(2, 0, EOptionType::ReFlection_DMG_Per, 0.5f);
  EXPECT_FLOAT_EQ(stat.GetStat(2, 0, EOptionType::ReFlection_DMG_Per), 0.3f);

  stat.SetOption(2, 0, EOptionType::Stop_Time, 1.0f);
  stat.SetOption(2, 0, EOptionType::DBuff_Time, 0.5f);
  stat.SetOption(2, 0, EOptionType::Freezing_Time, 2.0f);
  stat.SetOption(2, 0, EOptionType::Slow_Time_Per, 0.1f);
  stat.SetOption(-1, -1, EOptionType::DBuff_Time_Per, 0.2f);
  EXPECT_FLOAT_EQ(stat.GetStat(2, 0, EOptionType::Stop_Time), 1.5f);
  EXPECT_FLOAT_EQ(stat.GetStat(2, 0, EOptionType::Freezing_Time), 2.0f);
  EXPECT_FLOAT_EQ(stat.GetStat(2, 0, EOptionType::Slow_Time_Per), 0.3f);
  EXPECT_FLOAT_EQ(stat.GetStat(2, 0, EOptionType::RecoveryDown_Time_Per), 0.0f);

  // Element rounds halves to even; a bunker that is water stays water against metal.
  stat.SetOption(5, 0, EOptionType::Element, 2.5f);
  EXPECT_EQ(stat.GetElement(5), EElement::Earth);
  stat.SetOption(0, 0, EOptionType::Element, 3);
  stat.SetOption(0, 0, EOptionType::Element, 5);
  EXPECT_EQ(stat.GetElement(0), EElement::Water);
  stat.SetOption(-1, 0, EOptionType::Element, 4);
  EXPECT_EQ(stat.GetElement(-1), EElement::None);

  stat.SetOption(1, 0, EOptionType::Use_Sub, 2.0f);
  stat.SetOption(-1, 0, EOptionType::Use_Sub, 3.0f);
  EXPECT_TRUE(stat.IsUseSubAtk(1, 2));
  EXPECT_FALSE(stat.IsUseSubAtk(1, 3));
  EXPECT_FALSE(stat.IsUseSubAtk(-1, 3));
}

TEST(StatMng_Player, FirstBuffOfAKindStays) {
  auto td = Fixture();
  StatMng_Player stat(0, td.get());
  stat.SetOption(1, 0, EOptionType::Use_Buff, 3);
  stat.SetOption(1, 0, EOptionType::Use_Buff, 4);
  stat.SetOption(1, 0, EOptionType::Use_Buff, 6);
  stat.SetOption(1, 0, EOptionType::Use_Buff, 999);  // no such buff: nothing
  const TBuffInfoData* slow = stat.GetBuff(1, 0, EBuffType::Slow);
  ASSERT_NE(slow, nullptr);
  EXPECT_EQ(slow->Idx, 3);
  EXPECT_NE(stat.GetBuff(1, 0, EBuffType::Fire), nullptr);
  EXPECT_EQ(stat.GetBuff(1, -1, EBuffType::Slow), nullptr);  // no attack -1 fallback
  EXPECT_EQ(stat.GetBuff(2, 0, EBuffType::Slow), nullptr);
}

TEST(StatMng_Player, PowerStepsUpAsTheBunkerLosesHp) {
  auto td = Fixture();
  FakeBattle battle;
  StatMng_Player stat(0, td.get(), &battle);
  stat.SetOption(-1, -1, EOptionType::PowerBase, 100);
  stat.SetOption(-1, -1, EOptionType::Power_Per_BunkerHPDown, 0.1f);
  EXPECT_FLOAT_EQ(stat.GetPower(1, 0), 100.0f);  // no bunker yet
  const std::pair<float, float> cases[] = {{1.0f, 100.0f}, {0.76f, 100.0f}, {0.74f, 110.0f}, {0.4f, 120.0f},
                                           {0.0f, 140.0f}};
  for (auto [ratio, want] : cases) {
    battle.ratio = ratio;
    EXPECT_NEAR(stat.GetPower(1, 0), want, 1e-3) << ratio;
  }
}

TEST(StatMng_Player, CardWeightsInAnOffer) {
  auto td = Fixture();
  FakeBattle battle;
  StatMng_Player stat(0, td.get(), &battle);
  const TCardInfoData& rankUp = *td->Get_TCardInfo(11);
  const TCardInfoData& small = *td->Get_TCardInfo(10);
  const TCardInfoData& limited = *td->Get_TCardInfo(14);

  stat.SetRankUPCardProbTimes(0.5f);
  EXPECT_EQ(stat.GetCardProb(rankUp, nullptr), 75);  // ceil(1.5 × 50)
  battle.stage = td->Get_TStageInfo(1001);  // early normal stage: 1.5 for unit 1
  EXPECT_EQ(stat.GetCardProb(small, nullptr), 8);  // ceil(1.5 × 5) = 8
  battle.stage = td->Get_TStageInfo(1005);
  EXPECT_EQ(stat.GetCardProb(small, nullptr), 5);

  // Picks lower the weight; one more in the offer counts as one more pick; UseCnt ends it.
  EXPECT_EQ(stat.GetCardProb(14), 100);
  stat.SetCardCnt(limited);
  EXPECT_EQ(stat.GetCardProb(14), 70);
  std::vector<const TCardInfoData*> offer{&limited};
  EXPECT_EQ(stat.GetCardProb(limited, &offer), 0);  // two picks reach UseCnt 2
  EXPECT_EQ(stat.GetCardProb(999), 0);

  // Least-picked hero bonus: hero 2 has 1 pick, hero 1 has 3.
  stat.SetOption(0, 0, EOptionType::LeastUnitCard_Prob, 0.2f);
  stat.SetCardCnt(13);
  stat.SetCardCnt(13);  // hero 1: 1 + 2 = 3 picks
  stat.SetCardCnt(12);  // hero 2: 1 pick
  battle.units = {1, 2};
  const TCardInfoData& hero2 = *td->Get_TCardInfo(12);
  const TCardInfoData& hero1 = *td->Get_TCardInfo(13);
  EXPECT_EQ(stat.GetCardProb(hero2, nullptr), 36);  // ceil(1.2 × 30)
  EXPECT_EQ(stat.GetCardProb(hero1, nullptr), 20);  // 40 - 2 × 10, no bonus
  battle.units = {2};
  EXPECT_EQ(stat.GetCardProb(hero2, nullptr), 30);

  EXPECT_TRUE(stat.IsRemainBossCardAd());
  stat.AddBossCardAdCnt();
  EXPECT_FALSE(stat.IsRemainBossCardAd());
  stat.SetCardResetCnt(2);
  stat.SetCardResetCnt(-1);
  EXPECT_EQ(stat.GetCardResetCnt(), 1);
  stat.SetStartSelectCard(3, 2);
  stat.SetStartSelectCard(3, 1);
  EXPECT_EQ(stat.GetStartSelectCard(3), 3);
  EXPECT_EQ(stat.GetStartSelectCard(4), 0);
}

TEST(StatMng_Player, OfferDrawUsesThePlayersWeights) {
  auto td = Fixture();
  StatMng_Player stat(0, td.get());
  engine::Random random(11);
  // Card 14 picked twice is spent; the others (5, 50, 40, 40) share the draws.
  stat.SetCardCnt(14);
  stat.SetCardCnt(14);
  std::map<int, int> seen;
  const int n = 40000;
  for (int i = 0; i < n; ++i) {
    auto offer = stat.Get_TCardInfos(1, {}, {}, random);
    ASSERT_EQ(offer.size(), 1u);
    ++seen[offer[0]->Idx];
  }
  EXPECT_EQ(seen[14], 0);
  EXPECT_NEAR(seen[10] / double(n), 5.0 / 135, 0.005);
  EXPECT_NEAR(seen[11] / double(n), 50.0 / 135, 0.01);
  EXPECT_NEAR(seen[12] / double(n), 40.0 / 135, 0.01);
}
