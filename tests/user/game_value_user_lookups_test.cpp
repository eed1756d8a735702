// The lobby's look-ups over the player's items and decks: chip and equipment marks, item orders,
// the dismantle yield, price icons, grade colours and the ranking switches of the configuration.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "tests/tables/table_fixture.h"
#include "tables/reward_info.h"
#include "battle/values/game_value.h"
#include "user/game_value_user_lookups.h"
#include "user/records/u_bunker.h"
#include "user/records/u_item.h"
#include "user/user_info.h"

using table_test::Lines;

namespace {

// Chips of group 7 at three grades (slot 2), one chip of group 8, two shields and a radar.
std::unique_ptr<ToolData> Tables() {
  return table_test::Load({
      {"Datas/ItemInfo",
       Lines({"2010,1,1,Etc,Rare,UI/Icon/Shard,0,0,0,0,0,0,0,0,None",
              "2011,1,1,Etc,Epic,UI/Icon/Stone,0,0,0,0,0,0,0,0,None",
              "500,1,1,Chip,Uncommon,UI/Chip/A1,7,0,2,0,0,0,0,0,None",
              "501,1,1,Chip,Rare,UI/Chip/A2,7,0,2,0,0,0,0,0,None",
              "502,1,1,Chip,Epic,UI/Chip/A3,7,0,2,0,0,0,0,0,None",
              "510,1,1,Chip,Rare,UI/Chip/B,8,0,1,0,0,0,0,0,None",
              "10000,1,1,Equip,Normal,UI/Equip/S0,3,0,1,30,1,0,0,0,None",
              "10003,1,1,Equip,Normal,UI/Equip/S3,3,0,1,30,1,0,0,0,None",
              "10001,1,1,Equip,Uncommon,UI/Equip/S1,3,0,1,35,1,3,0,0,None",
              "10002,1,1,Equip,Rare,UI/Equip/S2,3,0,1,50,2,4,0,0,None",
              "11002,1,1,Equip,Rare,UI/Equip/R2,3,0,2,50,3,4,0,0,None",
              "1,1,1,Coin,Normal,,0,0,0,0,0,0,0,0,None",
              ""})},
      {"Datas/EquipTier", Lines({"1,10,0.2,0.5,0.05,0.15,0.1,2010,2,1,2010,10,2011,1,1,1",
                                 "2,20,0.2,0.5,0.05,0.15,0.2,2010,4,2,2010,20,2011,2,2,1"})},
      {"Datas/EquipGrade", Lines({"Uncommon,1,0,4,10,2,2,1", "Rare,2,0,4,15,3,3,1"})},
      {"Datas/String_UI_en", Lines({"3,#336699", "4,not a colour"})},
  });
}

struct Lookups : ::testing::Test {
  std::unique_ptr<ToolData> td = Tables();
  const TItemInfoData& Item(int idx) { return *td->Get_TItemInfo(idx); }
};

TEST_F(Lookups, ChipMarksTellAnEqualChipALowerOneAndAFreeOpenedSocket) {
  struct Case {
    std::vector<int32_t> sockets;  // the deck's chips of slot 2
    int chip;                      // the chip looked at
    int openedSockets;             // sockets 0 .. n-1 are opened
    std::pair<bool, bool> marks;
  };
  const Case cases[] = {
      {{501, 0, 0}, 501, 3, {true, false}},   // same grade of the group: already there, even with a free socket
      {{502, 0, 0}, 501, 3, {true, false}},   // a better one of the group is there
      {{500, 0, 0}, 501, 3, {false, true}},   // a lower one of the group: an improvement
      {{510, 0, 0}, 501, 3, {false, true}},   // no chip of the group, a free opened socket
      {{510, 0, 0}, 501, 1, {false, false}},  // the free sockets are not opened
      {{510, 510, 510}, 501, 3, {false, false}},
  };
  for (const Case& c : cases) {
    UDeck deck;
    deck.GetChips(EEquipType::Radar) = c.sockets;
    const auto marks = GameValue::GetChipIconState(*td, Item(c.chip), deck,
                                                   [&c](int socket) { return socket < c.openedSockets; });
    EXPECT_EQ(marks, c.marks) << c.sockets[0] << "," << c.sockets[1] << " opened " << c.openedSockets;
  }
  UDeck deck;
  EXPECT_EQ(GameValue::GetChipIconState(*td, Item(10002), deck, [](int) { return true; }),
            (std::pair<bool, bool>{false, false}))
      << "equipment is not a chip";
}

TEST_F(Lookups, EquipmentMarkComparesWithThePieceTheDeckWears) {
  UDeck deck;
  // An empty position wears its base piece (10000 for the shield): only a stronger piece marks it.
  EXPECT_EQ(deck.GetEquipment(EEquipType::Shield), (std::pair<int32_t, int64_t>{10000, 0}));
  EXPECT_TRUE(GameValue::GetEquipIconState(*td, Item(10001), deck)) << "stronger than the base piece";
  EXPECT_FALSE(GameValue::GetEquipIconState(*td, Item(10003), deck)) << "as strong as the base piece";
  deck.Equip[EEquipType::Shield] = {0, 0};
  EXPECT_EQ(deck.GetEquipment(EEquipType::Shield), (std::pair<int32_t, int64_t>{10000, 0})) << "a cleared position";
  EXPECT_FALSE(GameValue::GetEquipIconState(*td, Item(10003), deck));
  deck.Equip[EEquipType::Shield] = {10001, 41};
  EXPECT_TRUE(GameValue::GetEquipIconState(*td, Item(10002), deck));
  EXPECT_FALSE(GameValue::GetEquipIconState(*td, Item(10001), deck));
  deck.Equip[EEquipType::Shield] = {10002, 42};
  EXPECT_FALSE(GameValue::GetEquipIconState(*td, Item(10001), deck));
}

TEST_F(Lookups, ItemOrdersOfTheChipEquipmentAndOtherTabs) {
  std::vector<std::unique_ptr<UItem>> owned;
  const auto add = [&owned](int idx) {
    owned.push_back(std::make_unique<UItem>());
    owned.back()->Idx = idx;
    return owned.back().get();
  };
  UItem* chipB = add(510);
  UItem* chipA1 = add(500);
  UItem* chipA2 = add(501);
  std::vector<UItem*> chips{chipA1, chipB, chipA2};
  GameValue::ItemSort(*td, chips, static_cast<int>(EContentType::MyItem_Chip));
  // Rare chips first (slot 1 before slot 2), then the uncommon one.
  EXPECT_EQ(chips, (std::vector<UItem*>{chipB, chipA2, chipA1}));

  UItem* shieldT1 = add(10001);
  UItem* shieldT2 = add(10002);
  UItem* radar = add(11002);
  UItem* unknown = add(99999);
  std::vector<UItem*> equipment{unknown, radar, shieldT1, shieldT2};
  GameValue::ItemSort(*td, equipment, static_cast<int>(EContentType::MyItem_Equip));
  EXPECT_EQ(equipment, (std::vector<UItem*>{shieldT2, radar, shieldT1, unknown}));

  UItem* coin = add(1);
  std::vector<UItem*> other{chipA1, shieldT1, coin};
  GameValue::ItemSort(*td, other, 0);
  EXPECT_EQ(other, (std::vector<UItem*>{coin, shieldT1, chipA1}));  // by kind: Coin, Equip, Chip

  // Pieces that compare equal keep the order they came in, every time the list is sorted.
  std::vector<UItem*> same;
  for (int i = 0; i < 40; ++i) same.push_back(add(i % 2 == 0 ? 10001 : 10002));
  std::vector<UItem*> expected;
  for (UItem* u : same) if (u->Idx == 10002) expected.push_back(u);
  for (UItem* u : same) if (u->Idx == 10001) expected.push_back(u);
  GameValue::ItemSort(*td, same, static_cast<int>(EContentType::MyItem_Equip));
  EXPECT_EQ(same, expected);
}

TEST_F(Lookups, DismantleYieldCountsRefiningAndLeavesAPieceAPresetWears) {
  UserInfo user(td.get());
  UItem_Equip piece;
  piece.Idx = 10002;  // tier 2, 4 shards, Rare
  piece.Seq = 77;
  piece._Cnt = 1;
  struct Case {
    int64_t refine;
    int64_t shards;
  };
  for (const Case& c : {Case{0, 4}, Case{1, 5}, Case{5, 6}}) {
    piece.UseShardCnt_Refine = c.refine;
    const auto yield = GameValue::CalcDismantleReward(*td, user, piece);
    ASSERT_EQ(yield.size(), 2u);
    EXPECT_EQ(yield[0], (std::pair<int, int64_t>{2010, c.shards})) << "refined with " << c.refine;
    EXPECT_EQ(yield[1], (std::pair<int, int64_t>{2011, 1 * 2 * 3})) << "one piece x tier stones 2 x Rare factor 3";
  }
  // Worn by a preset: nothing of the piece itself can be given up, only its refining shards.
  user.GetDeckInfo(2).Equip[EEquipType::Shield] = {10002, 77};
  piece.UseShardCnt_Refine = 5;
  const auto yield = GameValue::CalcDismantleReward(*td, user, piece);
  EXPECT_EQ(yield[0], (std::pair<int, int64_t>{2010, 2}));
  EXPECT_EQ(yield[1], (std::pair<int, int64_t>{2011, 0}));
}

TEST_F(Lookups, PriceIconsGradeColoursAndTheRankingSwitches) {
  EXPECT_EQ(GameValue::GetPriceIcon(*td, EPriceType::ADs, 0, false), "UI/Icon/icon_ADs");
  EXPECT_EQ(GameValue::GetPriceIcon(*td, EPriceType::ADs, 0, true), "UI/Icon/icon_ADs_Delete");
  EXPECT_EQ(GameValue::GetPriceIcon(*td, EPriceType::Item, 2010, false), "UI/Icon/Shard");
  EXPECT_EQ(GameValue::GetPriceIcon(*td, EPriceType::IAP, 2010, false), std::nullopt);
  EXPECT_EQ(GameValue::GetIconBG(EItemType::Chip, EGrade::Rare), "UI/Item/frame_item_Rare");

  const Color rare = GameValue::GetItemGradeColor(*td, EGrade::Rare);  // UI text 3
  EXPECT_NEAR(rare.r, 0x33 / 255.0f, 1e-4f);
  EXPECT_NEAR(rare.b, 0x99 / 255.0f, 1e-4f);
  const Color broken = GameValue::GetItemGradeColor(*td, EGrade::Epic);  // unreadable: opaque black
  EXPECT_EQ(broken.r, 0.0f);
  EXPECT_EQ(broken.a, 1.0f);

  std::map<std::string, std::string> config{{"RANK_ONOFF", "1"}, {"LIKE_REWARDS", "Item:1:500"}};
  const auto lookup = [&config](std::string_view key) -> std::optional<std::string> {
    const auto it = config.find(std::string(key));
    return it == config.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  EXPECT_TRUE(GameValue::IsRankOn(lookup));
  config["RANK_ONOFF"] = "0";
  EXPECT_FALSE(GameValue::IsRankOn(lookup));
  config.erase("RANK_ONOFF");
  EXPECT_FALSE(GameValue::IsRankOn(lookup));
  ASSERT_TRUE(GameValue::GetRankLikeRewards(lookup).has_value());
  config.erase("LIKE_REWARDS");
  EXPECT_FALSE(GameValue::GetRankLikeRewards(lookup).has_value());
}

}  // namespace
