// Red dots raised by the player's items (daily packages, chips, equipment, chips to mix), the
// chips the mix-all action offers, the red-dot re-checks the answers of the player state ask, and
// the lobby's answers to content conditions.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "tests/tables/table_fixture.h"
#include "tests/user/records/user_fixture.h"
#include "user/user_condition_facts.h"
#include "user/user_info.h"

using table_test::Lines;

namespace {

constexpr auto kSlot = EEquipType::Radar;  // slot 2
constexpr int kUncommonA = 500;            // slot 2, grade Uncommon
constexpr int kUncommonB = 504;            // slot 2, grade Uncommon, another group
constexpr int kRare = 501;                 // slot 2, grade Rare
constexpr int kTranscend = 503;            // slot 2, above Mystic
constexpr int kOtherSlot = 510;            // slot 1

std::unique_ptr<ToolData> ChipTables() {
  return table_test::Load({
      {"Datas/ItemInfo",
       Lines({"500,1,1,Chip,Uncommon,UI/Chip/A1,7,0,2,0,0,0,0,0,None",
              "501,1,1,Chip,Rare,UI/Chip/A2,7,0,2,0,0,0,0,0,None",
              "503,1,1,Chip,Transcend,UI/Chip/A4,7,0,2,0,0,0,0,0,None",
              "504,1,1,Chip,Uncommon,UI/Chip/C1,9,0,2,0,0,0,0,0,None",
              "510,1,1,Chip,Rare,UI/Chip/B,8,0,1,0,0,0,0,0,None",
              "10001,1,1,Equip,Uncommon,UI/Equip/S1,3,0,1,35,1,3,0,0,None",
              "10002,1,1,Equip,Rare,UI/Equip/S2,3,0,1,50,2,4,0,0,None", ""})},
  });
}

struct Chips : ::testing::Test {
  std::unique_ptr<ToolData> td = ChipTables();
  UserInfo user{td.get()};

  void Hold(int idx, int64_t cnt, bool locked = false) {
    UItem& item = user.GetItem_Idx(idx);
    item._Cnt = cnt;
    item.IsLock = locked;
  }
  // Plugs a chip into the first socket of its slot in a preset.
  void Plug(int deck, EEquipType slot, int chip) { user.GetDeckInfo(deck).GetChips(slot)[0] = chip; }
  std::map<int32_t, int64_t> Mix(EEquipType slot = kSlot, std::map<int32_t, int64_t> before = {}) {
    user.Get_Dic_EquipOption_Item(slot, 5, before);
    return before;
  }
};

TEST_F(Chips, MixTakesWholeGroupsOfFivePerGradeKeepingOneOfEachChipInUse) {
  struct Case {
    const char* what;
    std::map<int, int64_t> held;
    std::vector<int> plugged;  // chips in the second preset's slot 2
    std::map<int32_t, int64_t> offered;  // of slot 2
    bool dot;                            // some slot has chips to mix
  } cases[] = {
      {"seven spare chips give one group", {{kUncommonA, 7}}, {}, {{kUncommonA, 5}}, true},
      {"four are not a group", {{kUncommonA, 4}}, {}, {}, false},
      {"a chip in use held three times offers two", {{kUncommonA, 3}, {kUncommonB, 3}}, {kUncommonA},
       {{kUncommonA, 2}, {kUncommonB, 3}}, true},
      {"a chip in use held once is never offered", {{kUncommonA, 1}, {kUncommonB, 5}}, {kUncommonA},
       {{kUncommonB, 5}}, true},
      {"grades are grouped apart", {{kUncommonA, 4}, {kRare, 6}}, {}, {{kRare, 5}}, true},
      {"chips above Mystic stay", {{kTranscend, 9}}, {}, {}, false},
      {"chips of another slot stay", {{kOtherSlot, 9}}, {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    user = UserInfo(td.get());
    for (const auto& [idx, cnt] : c.held) Hold(idx, cnt);
    for (int chip : c.plugged) Plug(1, kSlot, chip);
    EXPECT_EQ(Mix(), c.offered);
    EXPECT_EQ(user.IsMixAlram(), c.dot);
  }
}

TEST_F(Chips, LockedChipsAreNotMixedAndTheCountsAddToWhatWasThere) {
  Hold(kUncommonA, 9, /*locked=*/true);
  EXPECT_TRUE(Mix().empty());
  EXPECT_FALSE(user.IsMixAlram());
  Hold(kUncommonA, 7);
  EXPECT_EQ(Mix(kSlot, {{kUncommonA, 1}, {kRare, 2}}), (std::map<int32_t, int64_t>{{kUncommonA, 6}, {kRare, 2}}));
}

TEST_F(Chips, ChipsInUseAreListedOnceOverEveryPreset) {
  Plug(0, kSlot, kUncommonA);
  Plug(2, kSlot, kUncommonA);
  Plug(2, EEquipType::Shield, kOtherSlot);
  EXPECT_EQ(user.Get_EquipOptionList(kSlot), std::vector<int32_t>{kUncommonA});
  EXPECT_EQ(user.Get_EquipOptionList(EEquipType::None), (std::vector<int32_t>{kUncommonA, kOtherSlot}));
}

TEST_F(Chips, ChipDotWhenAHeldChipImprovesTheCurrentDeck) {
  // The current deck holds the lower chip of group 7.
  user.ChangeDeck = 0;
  Plug(0, kSlot, kUncommonA);
  Hold(kUncommonA, 1);
  EXPECT_FALSE(user.IsChipAlram());  // the chip in the socket itself is no improvement
  Hold(kRare, 1);
  EXPECT_TRUE(user.IsChipAlram());
  Hold(kRare, 0);
  EXPECT_FALSE(user.IsChipAlram());
  // A chip of a group the slot lacks goes into a free socket.
  Hold(kUncommonB, 1);
  EXPECT_TRUE(user.IsChipAlram());
  // A lower chip in another preset is not the current deck's business.
  user = UserInfo(td.get());
  Plug(1, kSlot, kUncommonA);
  user.GetDeckInfo(0).GetChips(kSlot) = {kRare, kUncommonB, kRare};
  Hold(kRare, 1);
  EXPECT_FALSE(user.IsChipAlram());
}

TEST_F(Chips, EquipmentDotWhenAHeldPieceBeatsTheWornOne) {
  user.GetDeckInfo(-1).Equip[EEquipType::Shield] = {10002, 7};
  user.GetItem_SEQ(10002, 7)._Cnt = 1;
  EXPECT_FALSE(user.IsEquipAlram());  // the worn piece itself
  user.GetItem_SEQ(10001, 8)._Cnt = 1;
  EXPECT_FALSE(user.IsEquipAlram());  // weaker
  user.GetDeckInfo(-1).Equip[EEquipType::Shield] = {10001, 8};
  EXPECT_TRUE(user.IsEquipAlram());
  user.GetItem_SEQ(10002, 7)._Cnt = 0;
  EXPECT_FALSE(user.IsEquipAlram());
}

TEST(DailyPackages, DotWhileThePackageRunsAndTheDailyRowIsNotUsedUp) {
  user_test::Tables t;
  t.Item(static_cast<int>(EItemIdx::GoldPackage_Daily), EItemType::DailyGift);
  auto row = std::make_unique<TShopInfoData>();
  row->m_Idx = 50004;
  row->m_Group = EShopGroupType::DayLimit;
  row->Limit = 1;
  t.td.ShopInfo.DIC_Idx[50004] = row.get();
  t.td.ShopInfo.AllList.push_back(row.get());
  t.td.ShopInfo.m_Store.push_back(std::move(row));
  UserInfo user(&t.td);
  int64_t now = 1'000'000;
  UserInfoHooks hooks;
  hooks.ServerTimeMs = [&now] { return now; };
  user.SetHooks(hooks);
  const auto gold = EItemIdx::GoldPackage_Daily;

  EXPECT_FALSE(user.IsPremiumAlram(gold, 50004));  // no package
  user.GetItem_Idx(static_cast<int>(gold))._Cnt = now + 60'000;
  EXPECT_TRUE(user.IsPremiumAlram(gold, 50004));
  user.GetBuyInfo(50004).Cnt = 1;
  EXPECT_FALSE(user.IsPremiumAlram(gold, 50004));  // today's gift taken
  user.GetBuyInfo(50004).Cnt = 0;
  now += 60'000;
  EXPECT_FALSE(user.IsPremiumAlram(gold, 50004));  // the package ran out
}

TEST(AnswerRechecks, EachAnswerAsksForTheRedDotItChanges) {
  user_test::Tables t;
  t.BunkerLevel(1, {3, 3, 3});
  t.EquipLevel(EEquipType::Shield, 0, 0, 7001, 0);
  UserInfo user(&t.td);
  std::vector<EContentType> asked;
  UserInfoHooks hooks;
  hooks.CheckAlram = [&asked](EContentType c) { asked.push_back(c); };
  user.SetHooks(hooks);
  const auto take = [&asked] {
    std::vector<EContentType> out;
    out.swap(asked);
    return out;
  };
  using C = EContentType;

  user.ApplyEquipLvUp(EEquipType::Shield);
  EXPECT_EQ(take(), std::vector<C>{C::Equip_Upgrade});
  user.ApplyEquipLvUpAll({{EEquipType::Shield, 3}}, {}, 0);
  EXPECT_EQ(take(), std::vector<C>{C::Equip_Upgrade});
  user.ApplyBunkerOptionLvUp(1, {1, 0, 0});
  EXPECT_EQ(take(), std::vector<C>{C::Training_Upgrade});
  user.SetStarRewardsClaimed(C::Stage_Elite, 2001, 1);
  EXPECT_EQ(take(), std::vector<C>{C::ClearReward_Elite});

  // The dungeon answer: read whole, then the dungeon's dot; a broken answer asks nothing.
  user_test::Answer dungeon(R"([1, 2, [1, 1], [], [], 0, 0, 0, [], [-1, 0], ""])");
  EXPECT_TRUE(user.READ_RES_DUNGEONINFO(dungeon.Root()));
  EXPECT_EQ(take(), std::vector<C>{C::Dungeon});
  user_test::Answer broken(R"([1, "two"])");
  EXPECT_FALSE(user.READ_RES_DUNGEONINFO(broken.Root()));
  EXPECT_TRUE(take().empty());
}

}  // namespace

namespace {

TEST(LobbyConditions, ThePlayerStateAnswersWithoutCreatingRecords) {
  user_test::Tables t;
  auto hero = std::make_unique<TUnitInfoData>();
  hero->Unit = 3;
  hero->OpenLV = 4;
  t.td.UnitInfo.DIC_Unit[3] = hero.get();
  t.td.UnitInfo.m_Store.push_back(std::move(hero));
  t.Item(900, EItemType::Etc);
  UserInfo user(&t.td);
  const UserConditionFacts facts(user);

  EXPECT_EQ(facts.UnitLV(3), 0);  // not open at level 1
  user.LV = 4;
  EXPECT_EQ(facts.UnitLV(3), 1);  // open, no record yet: the starting level
  EXPECT_TRUE(user.Units.empty());
  user.GetUnit(3).LV = 6;
  EXPECT_EQ(facts.UnitLV(3), 6);
  EXPECT_EQ(facts.UnitLV(99), 0);  // no such hero

  EXPECT_FALSE(facts.HasSkin(12));
  user.Skin[12] = 1;
  EXPECT_TRUE(facts.HasSkin(12));
  EXPECT_EQ(facts.ItemCnt(900), 0);
  user.AddItem(900, 2);
  EXPECT_EQ(facts.ItemCnt(900), 2);

  EXPECT_FALSE(facts.ClearStageNo(EContentType::Stage_Normal).has_value());
  EXPECT_FALSE(facts.DungeonProgress().has_value());
  EXPECT_TRUE(user.Stages.empty());
  UStage_Dungeon& dungeon = user.GetDungeonStage();
  dungeon.MaxRewardTier = 3;
  dungeon.IsCommander = true;
  EXPECT_EQ(facts.DungeonProgress(), std::make_pair(3, true));
  EXPECT_FALSE(facts.InBattle());
}

}  // namespace
