// Reward records: what a list of reward entries gives, worked out on a copy of the player.
#include "user/res_reward_info.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tables/table_source.h"
#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/data/settings.h"
#include "tests/user/records/user_fixture.h"
#include "user/util/build_settings.h"
#include "user/util/utile_class_files.h"

namespace {

using Info = RES_REWARD_INFO;

constexpr int kCoin = 2, kFree = 3, kCash = 4, kEnergy = 5, kExp = 1;
constexpr int kStone = 100;      // plain stack
constexpr int kSword = 200;      // equipment, grade with options
constexpr int kPlainRing = 201;  // equipment, grade without options
constexpr int kBox = 300;        // item that opens into gacha group 10
constexpr int kPouch = 301;      // item that opens into one draw of group 11
constexpr int kHat = 400;        // converts into kShard when already held
constexpr int kShard = 401;
constexpr int kSkinMat = 500;    // skin material: converts into kShard once skin 7 is maxed
constexpr int kBadChange = 501;  // converts into coins: not an item
constexpr int kLoopItem = 502;   // converts into itself
constexpr int kOrphanMat = 503;  // skin material of a skin the tables lack
constexpr int kTicket = 600;     // timed item (days)

RewardInfo Entry(ERewardType type, int idx, int cnt) {
  RewardInfo r;
  r.Type = type;
  r.Idx = idx;
  r.Cnt = cnt;
  return r;
}
RewardInfo ItemEntry(int idx, int cnt) { return Entry(ERewardType::Item, idx, cnt); }

struct RewardTables : user_test::Tables {
  RewardTables() {
    for (int lv = 1; lv <= 4; ++lv) UserLevel(lv, 100);
    UserLevel(5, 0);  // top level
    Item(kExp, EItemType::Exp);
    Item(kCoin, EItemType::Coin);
    Item(kFree, EItemType::FreeCash);
    Item(kCash, EItemType::Cash);
    Item(kEnergy, EItemType::Energy);
    Item(kStone, EItemType::Etc);
    Item(kSword, EItemType::Equip);
    Row(kSword).Grade = EGrade::Rare;
    Item(kPlainRing, EItemType::Equip);
    Row(kPlainRing).Grade = EGrade::Normal;
    Grade(EGrade::Rare, 2);
    Grade(EGrade::Normal, 0);
    Item(kBox, EItemType::Gacha, 10);
    Item(kPouch, EItemType::Random, 11);
    Item(kShard, EItemType::Etc);
    Item(kHat, EItemType::Etc);
    Row(kHat).Change = ItemEntry(kShard, 1);
    Item(kSkinMat, EItemType::SkinUP, 7);
    Row(kSkinMat).Change = ItemEntry(kShard, 1);
    Skin(7, 3);
    Item(kBadChange, EItemType::Etc);
    Row(kBadChange).Change = ItemEntry(kCoin, 1);
    Item(kLoopItem, EItemType::Etc);
    Row(kLoopItem).Change = ItemEntry(kLoopItem, 1);
    Item(kOrphanMat, EItemType::SkinUP, 99);
    Row(kOrphanMat).Change = ItemEntry(kShard, 1);
    Item(kTicket, EItemType::GameSpeed);

    // Group 10: stone x5 (weight 3), coin x50 (weight 1), sword (weight 5, only from level 3).
    Gacha(10, ItemEntry(kStone, 5), 3, 0);
    Gacha(10, ItemEntry(kCoin, 50), 1, 0);
    Gacha(10, ItemEntry(kSword, 1), 5, 3);
    // Group 11: stone or shard.
    Gacha(11, ItemEntry(kStone, 9), 1, 0);
    Gacha(11, ItemEntry(kShard, 9), 1, 0);
    Gacha(12, ItemEntry(kStone, 1), 1, 9);  // nothing below level 9
    ZeroWeightGroup(13);

    Package(20, {ItemEntry(kCoin, 10), ItemEntry(kStone, 2)});
    Package(21, {Entry(ERewardType::Package, 21, 1)});  // contains itself
    Package(22, {Entry(ERewardType::Item, 999, 1)});    // an item the tables lack
    Shop(30, ItemEntry(kStone, 4));
  }

  TItemInfoData& Row(int idx) { return const_cast<TItemInfoData&>(*td.ItemInfo.DIC_Idx.at(idx)); }
  void Grade(EGrade grade, int options) {
    auto rec = std::make_unique<TEquipGradeData>();
    rec->Grade = grade;
    rec->OptionCnt = options;
    td.EquipGradeInfo.DIC_Grade[grade] = rec.get();
    td.EquipGradeInfo.m_Store.push_back(std::move(rec));
  }
  void Skin(int idx, int maxLevel) {
    auto rec = std::make_unique<TSkinInfoData>();
    rec->Idx = idx;
    rec->MaxLevel = maxLevel;
    td.SkinInfo.DIC_Idx[idx] = rec.get();
    td.SkinInfo.AllList.push_back(rec.get());
    td.SkinInfo.m_Store.push_back(std::move(rec));
  }
  TGachaGroupData& GachaGroup(int group) {
    auto& slot = td.Gadha.DIC_Idx[group];
    if (!slot) {
      slot = std::make_unique<TGachaGroupData>();
      slot->m_Idx = group;
    }
    return *slot;
  }
  void Gacha(int group, RewardInfo info, int prob, int lv) {
    auto rec = std::make_unique<TGachaData>();
    rec->m_Idx = group;
    rec->m_Info = std::move(info);
    rec->m_Prob = prob;
    rec->m_LV = lv;
    GachaGroup(group).Add(rec.get());
    td.Gadha.AllList.push_back(rec.get());
    td.Gadha.m_Store.push_back(std::move(rec));
  }
  // A group whose rows all weigh nothing (the loader drops such rows; this one bypasses it).
  void ZeroWeightGroup(int group) {
    auto rec = std::make_unique<TGachaData>();
    rec->m_Info = ItemEntry(kStone, 1);
    GachaGroup(group).m_Datas.push_back(rec.get());
    td.Gadha.m_Store.push_back(std::move(rec));
  }
  void Package(int idx, std::vector<RewardInfo> rewards) {
    auto group = std::make_unique<TPackageGroupData>();
    group->m_Idx = idx;
    int order = 0;
    for (RewardInfo& r : rewards) {
      TPackageInfoData line;
      line.m_Idx = idx;
      line.m_SortingOrder = ++order;
      line.Reward = std::move(r);
      group->Add(line);
    }
    group->Check();
    td.PackageInfo.DIC_Idx[idx] = std::move(group);
  }
  void Shop(int idx, RewardInfo reward) {
    auto rec = std::make_unique<TShopInfoData>();
    rec->m_Idx = idx;
    rec->Reward = std::move(reward);
    td.ShopInfo.DIC_Idx[idx] = rec.get();
    td.ShopInfo.AllList.push_back(rec.get());
    td.ShopInfo.m_Store.push_back(std::move(rec));
  }
};

// What a test compares to see that the live player never moved.
struct Snapshot {
  int32_t lv;
  std::vector<std::tuple<int32_t, int64_t, int64_t>> items;
  std::map<int32_t, int32_t> skins;
  explicit Snapshot(const UserInfo& u) : lv(u.LV), skins(u.Skin) {
    for (const auto& i : u.GetMyItems()) items.emplace_back(i->Idx, i->Seq, i->_Cnt);
  }
  bool operator==(const Snapshot&) const = default;
};

class RewardRecords : public ::testing::Test {
protected:
  RewardRecords()
      : dir(std::filesystem::temp_directory_path() /
            ("reward_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        settings((static_cast<void>(std::filesystem::remove_all(dir)), dir / "settings.json")),
        user(&t.td) {
    user.LV = 1;
    user.AddItem(kCoin, 1000);
    user.AddItem(kFree, 20);
    user.AddItem(kCash, 30);
  }
  ~RewardRecords() override { std::filesystem::remove_all(dir); }

  std::unique_ptr<Info> Run(const std::vector<RewardInfo>& infos, uint64_t seed = 7) {
    engine::Random random(seed);
    return Info::Create_RewardInfo(EContentType::None, user, infos, random, settings);
  }
  std::vector<RewardInfo> Entries(const Info& res, bool sum = false) {
    auto map = res.GetRewardInfos(Info::RewardMode::Normal, sum);
    EXPECT_LE(map.size(), 1u);
    return map.empty() ? std::vector<RewardInfo>{} : map.at(ERewardType::Item);
  }
  template <class T>
  static std::vector<const T*> ResultsOf(const Info& res) {
    std::vector<const T*> out;
    for (const auto& r : res.Result)
      if (const auto* x = dynamic_cast<const T*>(r.get())) out.push_back(x);
    return out;
  }
  static const RES_REWARD_RESULT_ITEM* ItemResult(const Info& res, int idx, int64_t uid = 0) {
    for (const auto* r : ResultsOf<RES_REWARD_RESULT_ITEM>(res))
      if (r->Idx == idx && (uid > 0 ? r->UID == uid : r->UID <= 0)) return r;
    return nullptr;
  }

  RewardTables t;
  std::filesystem::path dir;
  engine::Settings settings;
  UserInfo user;
};

// The smallest case: coins granted once, their total recorded, the live player untouched.
TEST_F(RewardRecords, HelloCoins) {
  const Snapshot before(user);
  auto res = Run({ItemEntry(kCoin, 250)});
  ASSERT_NE(res, nullptr);
  ASSERT_EQ(res->Group.size(), 1u);
  ASSERT_EQ(res->Group[0].Rewards.size(), 1u);
  EXPECT_EQ(res->Group[0].Rewards[0]->Type, ERES_REWARD_TYPE::Gold);
  auto gold = ResultsOf<RES_REWARD_RESULT_GOLD>(*res);
  ASSERT_EQ(gold.size(), 1u);
  EXPECT_EQ(gold[0]->Cnt, 1250);
  auto entries = Entries(*res);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Idx, kCoin);
  EXPECT_EQ(entries[0].Cnt, 250);
  EXPECT_EQ(Snapshot(user), before);
}

TEST_F(RewardRecords, EmptyInputGivesNoGroupsAndNoTotals) {
  auto res = Run({});
  ASSERT_NE(res, nullptr);
  EXPECT_TRUE(res->Group.empty());
  EXPECT_TRUE(res->Result.empty());
  EXPECT_TRUE(res->GetRewardInfos(Info::RewardMode::OnnyItem, true).empty());
}

TEST_F(RewardRecords, WalletKindsRecordTheirTotalOnceFromTheFirstGroupThatHoldsThem) {
  auto res = Run({ItemEntry(kCoin, 5), ItemEntry(kFree, 6), ItemEntry(kCash, 7), ItemEntry(kCoin, 100)});
  ASSERT_NE(res, nullptr);
  ASSERT_EQ(res->Group.size(), 4u);
  ASSERT_EQ(ResultsOf<RES_REWARD_RESULT_GOLD>(*res).size(), 1u);
  EXPECT_EQ(ResultsOf<RES_REWARD_RESULT_GOLD>(*res)[0]->Cnt, 1005);  // not 1105: fixed by the first group
  EXPECT_EQ(ResultsOf<RES_REWARD_RESULT_FreeCash>(*res).at(0)->Cnt, 26);
  EXPECT_EQ(ResultsOf<RES_REWARD_RESULT_CASH>(*res).at(0)->Cnt, 37);
  const auto entries = Entries(*res);
  ASSERT_EQ(entries.size(), 4u);
  const int expectIdx[] = {kCoin, kFree, kCash, kCoin};
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].Idx, expectIdx[i]) << i;
  // Summed, the two coin entries fold into the first.
  const auto summed = Entries(*res, true);
  ASSERT_EQ(summed.size(), 3u);
  EXPECT_EQ(summed[0].Cnt, 105);
}

TEST_F(RewardRecords, ShopEntryGivesTheRowsRewardOnceWhateverItsCount) {
  auto res = Run({Entry(ERewardType::Shop, 30, 3)});
  ASSERT_NE(res, nullptr);
  const auto entries = Entries(*res);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Idx, kStone);
  EXPECT_EQ(entries[0].Cnt, 4);
  ASSERT_NE(ItemResult(*res, kStone), nullptr);
  EXPECT_EQ(ItemResult(*res, kStone)->Cnt, 4);
}

TEST_F(RewardRecords, PackageRepeatsItsContentsInOrder) {
  user.AddItem(kStone, 10);
  auto res = Run({Entry(ERewardType::Package, 20, 2)});
  ASSERT_NE(res, nullptr);
  ASSERT_EQ(res->Group.size(), 1u);
  const auto entries = Entries(*res);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].Idx, kCoin);
  EXPECT_EQ(entries[1].Idx, kStone);
  EXPECT_EQ(entries[2].Idx, kCoin);
  EXPECT_EQ(entries[3].Idx, kStone);
  // The totals are taken after the whole group: both halves of the package are in them.
  EXPECT_EQ(ResultsOf<RES_REWARD_RESULT_GOLD>(*res).at(0)->Cnt, 1020);
  EXPECT_EQ(ItemResult(*res, kStone)->Cnt, 14);
  EXPECT_EQ(user.GetItemCnt(kStone), 10);
}

TEST_F(RewardRecords, OtherEntryKindsGiveNothingAndAreDropped) {
  auto res = Run({Entry(ERewardType::None, 1, 1), Entry(ERewardType::Option, 1, 1), ItemEntry(kStone, 1)});
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->Group.size(), 1u);
}

// Replays the generator to know which row each draw must give: r in [0, total), rows walked
// in table order.
TEST_F(RewardRecords, GachaDrawsFollowTheSeedAndTheRowWeights) {
  const uint64_t seed = 12345;
  auto res = Run({Entry(ERewardType::Gacha, 10, 40)}, seed);
  ASSERT_NE(res, nullptr);
  ASSERT_EQ(res->Group.size(), 1u);
  const auto entries = Entries(*res);
  ASSERT_EQ(entries.size(), 40u);
  engine::Random replay(seed);
  int stones = 0, coins = 0;
  for (const RewardInfo& e : entries) {
    const int r = replay.Range(0, 4);  // level 1: the sword row (level 3) is left out
    if (r < 3) {
      EXPECT_EQ(e.Idx, kStone);
      EXPECT_EQ(e.Cnt, 5);
      ++stones;
    } else {
      EXPECT_EQ(e.Idx, kCoin);
      EXPECT_EQ(e.Cnt, 50);
      ++coins;
    }
  }
  EXPECT_GT(stones, 0);
  EXPECT_GT(coins, 0);
  EXPECT_EQ(ItemResult(*res, kStone)->Cnt, stones * 5);
  // Same seed, same outcome.
  auto again = Run({Entry(ERewardType::Gacha, 10, 40)}, seed);
  const auto entries2 = Entries(*again);
  ASSERT_EQ(entries2.size(), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries2[i].Idx, entries[i].Idx);
}

TEST_F(RewardRecords, GachaRowsAreChosenByTheLevelWhenTheCopyWasMade) {
  user.LV = 3;
  int swords = 0;
  auto res = Run({Entry(ERewardType::Gacha, 10, 60)});
  ASSERT_NE(res, nullptr);
  for (const RewardInfo& e : Entries(*res)) swords += e.Idx == kSword;
  EXPECT_GT(swords, 0);
}

TEST_F(RewardRecords, RandomDrawUsesTheCallersCount) {
  const uint64_t seed = 99;
  auto res = Run({Entry(ERewardType::Random, 11, 3), ItemEntry(kPouch, 4)}, seed);
  ASSERT_NE(res, nullptr);
  ASSERT_EQ(res->Group.size(), 2u);
  engine::Random replay(seed);
  const int expectCnt[] = {3, 4};
  for (size_t g = 0; g < 2; ++g) {
    ASSERT_EQ(res->Group[g].Rewards.size(), 1u);
    const auto info = res->Group[g].Rewards[0]->GetRewardInfo();
    EXPECT_EQ(info->Idx, replay.Range(0, 2) == 0 ? kStone : kShard);
    EXPECT_EQ(info->Cnt, expectCnt[g]);  // not the row's 9
  }
}

TEST_F(RewardRecords, GachaItemOpensIntoCountDraws) {
  auto res = Run({ItemEntry(kBox, 3)});
  ASSERT_NE(res, nullptr);
  ASSERT_EQ(res->Group.size(), 1u);
  EXPECT_EQ(res->Group[0].Rewards.size(), 3u);
}

TEST_F(RewardRecords, GroupsWithNothingToDrawAreDropped) {
  auto res = Run({Entry(ERewardType::Gacha, 12, 2), Entry(ERewardType::Random, 13, 5), ItemEntry(kStone, 1)});
  ASSERT_NE(res, nullptr);
  ASSERT_EQ(res->Group.size(), 1u);
  EXPECT_EQ(res->Result.size(), 1u);
}

TEST_F(RewardRecords, EquipmentWithOptionsComesAsSinglePiecesWithNewSerials) {
  settings.SetString("UniqeNo", "40");
  auto res = Run({ItemEntry(kSword, 3), ItemEntry(kPlainRing, 3)});
  ASSERT_NE(res, nullptr);
  ASSERT_EQ(res->Group.size(), 2u);
  ASSERT_EQ(res->Group[0].Rewards.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const auto info = res->Group[0].Rewards[static_cast<size_t>(i)]->GetRewardInfo();
    EXPECT_EQ(info->Idx, kSword);
    EXPECT_EQ(info->Cnt, 1);
    EXPECT_EQ(info->SEQ, 41 + i);
    ASSERT_NE(ItemResult(*res, kSword, info->SEQ), nullptr);
    EXPECT_EQ(ItemResult(*res, kSword, info->SEQ)->Cnt, 1);
  }
  // The serial counter is stored, though the pieces live only in the copy.
  EXPECT_EQ(settings.GetString("UniqeNo"), "43");
  EXPECT_EQ(user.FindItem(kSword, 41), nullptr);
  // Without options the equipment is a stack like any item.
  ASSERT_EQ(res->Group[1].Rewards.size(), 1u);
  const auto ring = res->Group[1].Rewards[0]->GetRewardInfo();
  EXPECT_EQ(ring->SEQ, 0);
  EXPECT_EQ(ring->Cnt, 3);
  EXPECT_EQ(ItemResult(*res, kPlainRing)->Cnt, 3);
  // Summing keeps the pieces apart.
  EXPECT_EQ(Entries(*res, true).size(), 4u);
}

TEST_F(RewardRecords, ItemNotHeldKeepsOneAndConvertsTheRest) {
  struct Case {
    int cnt;
    int changeCnt;
  } cases[] = {{1, 0}, {3, 2}};
  for (const Case& c : cases) {
    auto res = Run({ItemEntry(kHat, c.cnt)});
    ASSERT_NE(res, nullptr);
    const auto entries = Entries(*res);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Idx, kHat);
    EXPECT_EQ(entries[0].Cnt, c.cnt);
    ASSERT_NE(entries[0].Change, nullptr);
    EXPECT_EQ(entries[0].Change->Idx, kShard);
    EXPECT_EQ(entries[0].Change->Cnt, c.changeCnt);
    EXPECT_EQ(ItemResult(*res, kHat)->Cnt, 1);
    EXPECT_EQ(ItemResult(*res, kShard)->Cnt, c.changeCnt);
  }
}

TEST_F(RewardRecords, ItemAlreadyHeldConvertsWholeAndItsStackStays) {
  user.AddItem(kHat, 1);
  user.AddItem(kShard, 10);
  auto res = Run({ItemEntry(kHat, 3), ItemEntry(kHat, 2)});
  ASSERT_NE(res, nullptr);
  const auto entries = Entries(*res, true);
  ASSERT_EQ(entries.size(), 2u);  // entries with a change are never summed
  EXPECT_EQ(entries[0].Change->Cnt, 3);
  EXPECT_EQ(entries[1].Change->Cnt, 2);
  EXPECT_EQ(ItemResult(*res, kHat)->Cnt, 1);
  EXPECT_EQ(ItemResult(*res, kShard)->Cnt, 13);  // fixed by the first group
  EXPECT_EQ(ResultsOf<RES_REWARD_RESULT_ITEM>(*res).size(), 2u);  // one per item, however many groups
  EXPECT_EQ(user.GetItemCnt(kShard), 10);
}

TEST_F(RewardRecords, SkinMaterialConvertsOnlyOnceTheSkinIsMaxed) {
  user.AddItem(kSkinMat, 1);
  user.Skin[7] = 2;  // below its maximum of 3
  {
    auto res = Run({ItemEntry(kSkinMat, 4), ItemEntry(kOrphanMat, 2)});
    ASSERT_NE(res, nullptr);
    const auto entries = Entries(*res);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Change, nullptr);
    EXPECT_EQ(entries[1].Change, nullptr);  // its skin is missing: no conversion
    EXPECT_EQ(ItemResult(*res, kSkinMat)->Cnt, 5);
    EXPECT_EQ(ItemResult(*res, kOrphanMat)->Cnt, 2);
  }
  user.Skin[7] = 3;
  {
    auto res = Run({ItemEntry(kSkinMat, 4)});
    ASSERT_NE(res, nullptr);
    const auto entries = Entries(*res);
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_NE(entries[0].Change, nullptr);
    EXPECT_EQ(entries[0].Change->Cnt, 4);
    EXPECT_EQ(ItemResult(*res, kSkinMat)->Cnt, 1);
  }
}

TEST_F(RewardRecords, MaxedSkinMaterialNotHeldConvertsWhole) {
  user.Skin[7] = 3;
  auto res = Run({ItemEntry(kSkinMat, 2)});
  ASSERT_NE(res, nullptr);
  const auto entries = Entries(*res);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Change->Cnt, 2);
  EXPECT_EQ(ItemResult(*res, kSkinMat)->Cnt, 0);
}

// Reaching a level's requirement pays for it, as on the live player.
TEST_F(RewardRecords, ExperienceGainsLevelsInTheCopyOnlyAtOrAboveTheRequirement) {
  struct Case {
    int startLv;
    int64_t startExp;
    int add;
    int lv;
    int exp;
  } cases[] = {
      {1, 0, 99, 1, 99},    // short of the requirement
      {1, 0, 100, 2, 0},    // exactly at it
      {1, 50, 260, 4, 10},  // several levels at once
      {4, 0, 900, 5, 800},  // the top level is never left
      {5, 10, 50, 5, 60},   // already at the top
  };
  for (const Case& c : cases) {
    user.LV = c.startLv;
    user.SetExp(c.startExp);
    const Snapshot before(user);
    auto res = Run({ItemEntry(kExp, c.add)});
    ASSERT_NE(res, nullptr);
    const auto exp = ResultsOf<RES_REWARD_RESULT_EXP>(*res);
    ASSERT_EQ(exp.size(), 1u);
    EXPECT_EQ(exp[0]->LV, c.lv) << c.startLv << "+" << c.add;
    EXPECT_EQ(exp[0]->Exp, c.exp) << c.startLv << "+" << c.add;
    EXPECT_EQ(Snapshot(user), before);
  }
}

TEST_F(RewardRecords, CloneAndLivePlayerAgreeOnLevelGains) {
  for (int add : {99, 100, 250, 1000}) {
    UserInfo live(&t.td);
    engine::Random random(1);
    Info::User_CloneInfo copy(live, random, settings);
    copy.AddExp(add);
    live.AddExp(add);
    EXPECT_EQ(copy.LV, live.LV) << add;
    EXPECT_EQ(copy.Exp, live.Exp()) << add;
  }
}

TEST_F(RewardRecords, SummingFoldsLikeStacksOnly) {
  auto res = Run({ItemEntry(kStone, 2), ItemEntry(kShard, 1), ItemEntry(kStone, 3), ItemEntry(kSword, 2)});
  ASSERT_NE(res, nullptr);
  const auto plain = Entries(*res, false);
  EXPECT_EQ(plain.size(), 5u);
  const auto summed = Entries(*res, true);
  ASSERT_EQ(summed.size(), 4u);
  EXPECT_EQ(summed[0].Idx, kStone);
  EXPECT_EQ(summed[0].Cnt, 5);
  EXPECT_EQ(summed[1].Idx, kShard);
  EXPECT_NE(summed[2].SEQ, summed[3].SEQ);
}

TEST_F(RewardRecords, TimedItemsCountDaysFromTheirRunningEnd) {
  int64_t now = 1'000'000;
  UserInfoHooks hooks;
  hooks.ServerTimeMs = [&now] { return now; };
  user.SetHooks(hooks);
  {
    auto res = Run({ItemEntry(kTicket, 2)});
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(ItemResult(*res, kTicket)->Cnt, now + 2 * 86'400'000LL);
  }
  user.AddItem(kTicket, 1);  // runs until now + 1 day
  {
    auto res = Run({ItemEntry(kTicket, 3)});
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(ItemResult(*res, kTicket)->Cnt, now + 4 * 86'400'000LL);
  }
}

// A row the rewards need is missing, or rows loop: nothing is handed back, nothing crashes,
// and the live player is as it was.
TEST_F(RewardRecords, BrokenTablesGiveNoResult) {
  struct Case {
    const char* what;
    RewardInfo entry;
  } cases[] = {
      {"item row", ItemEntry(999, 1)},
      {"gacha group", Entry(ERewardType::Gacha, 999, 1)},
      {"random group", Entry(ERewardType::Random, 999, 1)},
      {"package", Entry(ERewardType::Package, 999, 1)},
      {"shop row", Entry(ERewardType::Shop, 999, 1)},
      {"item inside a package", Entry(ERewardType::Package, 22, 1)},
      {"package inside itself", Entry(ERewardType::Package, 21, 1)},
      {"conversion into coins", ItemEntry(kBadChange, 2)},
  };
  user.AddItem(kLoopItem, 1);
  user.AddItem(kBadChange, 1);
  const Snapshot before(user);
  for (const Case& c : cases) {
    EXPECT_EQ(Run({ItemEntry(kStone, 1), c.entry}), nullptr) << c.what;
    EXPECT_EQ(Snapshot(user), before) << c.what;
  }
  EXPECT_EQ(Run({ItemEntry(kLoopItem, 1)}), nullptr) << "item converting into itself";
}

TEST_F(RewardRecords, PlayerWithoutTablesGivesNoResult) {
  UserInfo bare;
  engine::Random random(1);
  EXPECT_EQ(Info::Create_RewardInfo(EContentType::None, bare, {Entry(ERewardType::Shop, 30, 1)}, random, settings), nullptr);
}

TEST_F(RewardRecords, MissingLevelRowBreaksTheExperienceGrant) {
  t.td.UserLVInfo.DIC_LV.erase(2);
  user.LV = 1;
  EXPECT_EQ(Run({ItemEntry(kExp, 150)}), nullptr);
  EXPECT_NE(Run({ItemEntry(kExp, 50)}), nullptr);  // level 2's row is never read
}

// Every reward the shipped tables can hand out resolves: no missing row, no conversion into a
// wallet kind, for a new player and for one at the top level who holds every item and has every
// skin at its maximum (so every conversion is taken).
TEST_F(RewardRecords, ShippedTablesResolveEveryRewardTheyName) {
  const auto data = dir / "data";
  engine::Assets assets(engine::AssetsConfig{data, std::string(BUNKER_BINARY_DIR) + "/res"});
  Utile_Class_Files files(data.string(), BuildSettings::Builtin(), &assets);
  ToolData td;
  td.SetSource(MakeTableSource(files));
  td.SetContext(MakeTableContext(files, EMarketType::Google));
  td.SetLanguage("en");
  ASSERT_TRUE(td.LoadDefaultTables(-1).IsClean());

  std::vector<RewardInfo> all;
  for (const TShopInfoData* shop : td.ShopInfo.AllList)
    if (shop->Reward.Type != ERewardType::None) all.push_back(Entry(ERewardType::Shop, shop->m_Idx, 1));
  for (const auto& [idx, pack] : td.PackageInfo.DIC_Idx) all.push_back(Entry(ERewardType::Package, idx, 2));
  for (const auto& [idx, group] : td.Gadha.DIC_Idx) {
    all.push_back(Entry(ERewardType::Gacha, idx, 5));
    all.push_back(Entry(ERewardType::Random, idx, 2));
  }
  // The old crate (30003) turns into a supply crate, and a conversion opens what it turns into:
  // when the first draw is coins the change is not an item. Nothing grants the old crate yet;
  // its row waits for a data decision.
  constexpr int kOldCrate = 30003;
  for (const TItemInfoData* item : td.ItemInfo.AllList)
    if (item->Idx != kOldCrate) all.push_back(ItemEntry(item->Idx, 2));
  ASSERT_GT(all.size(), 20u);
  for (const auto& [idx, group] : td.Gadha.DIC_Idx)
    for (const TGachaData* row : group->m_Datas)
      EXPECT_NE(row->m_Info.Idx, kOldCrate) << "gacha group " << idx << " grants the old crate";
  for (const auto& [idx, pack] : td.PackageInfo.DIC_Idx)
    for (const RewardInfo& r : pack->Reward) EXPECT_NE(r.Idx, kOldCrate) << "package " << idx << " grants the old crate";
  for (const TShopInfoData* shop : td.ShopInfo.AllList)
    EXPECT_NE(shop->Reward.Idx, kOldCrate) << "shop row " << shop->m_Idx << " grants the old crate";

  UserInfo fresh(&td);
  UserInfo veteran(&td);
  veteran.LV = td.Get_UserMaxLV();
  for (const TItemInfoData* item : td.ItemInfo.AllList) veteran.AddItem(item->Idx, 1);
  for (const TSkinInfoData* skin : td.Get_TSkinInfos_All()) veteran.Skin[skin->Idx] = skin->MaxLevel;
  for (UserInfo* who : {&fresh, &veteran})
    for (const RewardInfo& entry : all) {
      engine::Random random(3);
      auto res = Info::Create_RewardInfo(EContentType::None, *who, {entry}, random, settings);
      EXPECT_NE(res, nullptr) << EnumToName(entry.Type) << " " << entry.Idx << " at level " << who->LV;
    }
}

}  // namespace
