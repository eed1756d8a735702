// Bunker option steps, skin-skill slots and hero level-ups: the checks made before a request
// and what the client changes on the answer.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "tests/user/records/user_fixture.h"
#include "user/user_info.h"

using user_test::Tables;

namespace {

// Serves both as an item index for AddItem and as the price item of bunker rows, so the tests fund
// this item and read the balance back through Coin().
constexpr int kCoin = static_cast<int>(EItemIdx::Coin);
constexpr int kChip = 9001;  // a hero's upgrade item
// The one item charged by every SkinRec row; the skin alarm test tops it up to 9 and then 10
// against a price of 10.
constexpr int kSkinItem = 9100;

// Tables with bunker levels 1..3 (two options aimed at attack 0), hero upgrades and skins.
struct UpgradeTables : Tables {
  UpgradeTables() {
    for (int lv = 1; lv <= 3; ++lv) {
      // The back() call below relies on BunkerLevel appending its row to m_Store. The limits 5, 5,
      // 0 leave the third option without any step to buy, which the refusal and alarm cases depend
      // on.
      BunkerLevel(lv, {5, 5, 0});
      auto& rec = *td.BunkerUP.m_Store.back();
      // The two values differ (2 and 7) so that a sum in the option value test shows which option
      // it came from.
      rec.Option[0] = OptionInfo{-1, 0, EOptionType::Value, 2.0f, ECardOpStack::Add};
      rec.Option[1] = OptionInfo{-1, 1, EOptionType::Value, 7.0f, ECardOpStack::Add};
      rec.Price = {PriceInfo::Item(kCoin, 100)};
    }
  }
  // Row lv holds the price of leaving level lv, so the highest reachable level is one above the
  // last row: rows 1 and 2 give MaxLV 3. The dictionary keeps a raw pointer while m_Store owns the
  // record, so the pointer is taken before the move empties rec.
  void HeroLevel(int lv, int gold, int chips) {
    auto rec = std::make_unique<TUpgrade_UnitData>();
    rec->LV = lv;
    rec->Price = {gold, chips};
    td.UnitUP.DIC_LV[lv] = rec.get();
    td.UnitUP.MaxLV = std::max(td.UnitUP.MaxLV, lv + 1);
    td.UnitUP.m_Store.push_back(std::move(rec));
  }
  // Links a hero to its upgrade item. The same item record is reachable by its own index and,
  // under EItemType::UnitUP, by the hero's index, so a level-up can find which item to charge from
  // the hero alone.
  void Hero(int idx, int openLV, int chipItem) {
    auto rec = std::make_unique<TUnitInfoData>();
    rec->OpenLV = openLV;
    td.UnitInfo.DIC_Unit[idx] = rec.get();
    td.UnitInfo.m_Store.push_back(std::move(rec));
    auto item = std::make_unique<TItemInfoData>();
    item->Idx = chipItem;
    item->Type = EItemType::UnitUP;
    td.ItemInfo.DIC_Idx[chipItem] = item.get();
    td.ItemInfo.DIC_UpItem[EItemType::UnitUP][idx] = item.get();
    td.ItemInfo.m_Store.push_back(std::move(item));
  }
  // An option set of a hero's skin skill.
  TItemOptionInfoData& SkinOption(int idx, int unit) {
    auto rec = std::make_unique<TItemOptionInfoData>();
    rec->Idx = idx;
    rec->Options.push_back(OptionInfo{unit, -1, EOptionType::Value, 1.0f, ECardOpStack::Add});
    // Taken before the move, after which rec is null. The record itself stays on the heap, so the
    // returned reference survives later additions to m_Store.
    auto& ref = *rec;
    td.ItemOption.DIC_Idx[idx] = rec.get();
    td.ItemOption.m_Store.push_back(std::move(rec));
    return ref;
  }
  TSkinInfoData& SkinRec(int idx, ESkinType type, int maxLevel, int price) {
    auto rec = std::make_unique<TSkinInfoData>();
    rec->Idx = idx;
    rec->Type = type;
    rec->MaxLevel = maxLevel;
    rec->UpgradeItem = kSkinItem;
    rec->Grade = EGrade::Normal;
    auto& ref = *rec;
    td.SkinInfo.DIC_Idx[idx] = rec.get();
    td.SkinInfo.DIC_Type[type].push_back(rec.get());
    td.SkinInfo.m_Store.push_back(std::move(rec));
    // Row lv prices the step from lv to lv + 1, starting at 0: maxLevel 2 makes rows 0 and 1. Rows
    // are keyed by grade and level, not by skin, so a second call in the same fixture would
    // replace the prices of the first.
    for (int lv = 0; lv < maxLevel; ++lv) {
      auto up = std::make_unique<TUpgrade_SkinData>();
      up->Grade = EGrade::Normal;
      up->LV = lv;
      up->Price = price;
      td.SkinUP.DIC_Grade_LV[EGrade::Normal][lv] = up.get();
      td.SkinUP.m_Store.push_back(std::move(up));
    }
    return ref;
  }
};

// Records what the hooks were asked.
struct Recorder {
  std::vector<int> notices;
  // Shared by all four send hooks in call order. Hooks with only two values to record fill the
  // third with 0.
  std::vector<std::tuple<int, int, int>> sent;  // request arguments
  std::vector<std::vector<PriceInfo>> unitPrices;
  int tutoEnds = 0, tutoNexts = 0;
  bool atTuto = false;
  // The lambdas capture this, so the Recorder must stay in place for as long as the hooks are
  // used. Each send hook calls back with answer before returning, so a test can check its results
  // right after the call, without waiting.
  UserInfoHooks Hooks(int answer = 0) {
    UserInfoHooks h;
    h.MsgNotice = [this](int text) { notices.push_back(text); };
    h.SendBunkerOptionLvUp = [this, answer](int idx, int lv, std::function<void(int, bool)> cb) {
      sent.emplace_back(idx, lv, 0);
      cb(answer, false);
    };
    h.SendBunkerSkinSkillChange = [this, answer](int pos, int posIdx, int equip, std::function<void(int)> cb) {
      sent.emplace_back(pos, posIdx, equip);
      cb(answer);
    };
    h.SendUnitLvUp = [this, answer](int unit, const std::vector<PriceInfo>& prices, std::function<void(int)> cb) {
      // Only the number of prices fits in the tuple; the full list is copied to unitPrices.
      sent.emplace_back(unit, static_cast<int>(prices.size()), 0);
      unitPrices.push_back(prices);
      cb(answer);
    };
    h.SendUnitSkinSkillChange = [this, answer](int slot, int skin, int skill, std::function<void(int)> cb) {
      sent.emplace_back(slot, skin, skill);
      cb(answer);
    };
    // Ignores which tutorial is asked about and matches step 3 alone, so one flag serves both the
    // bunker and the hero test.
    h.IsTuto = [this](int, int step) { return atTuto && step == 3; };
    h.TutoEndCall = [this] { ++tutoEnds; };
    h.TutoNext = [this] { ++tutoNexts; };
    return h;
  }
};

}  // namespace

// The refusals differ in how they report: a missing price reaches the callback as an error without
// a notice, used-up steps raise a notice without a callback, and an index outside 0..2 does
// neither. The refused step cases hold 1000 coins, so price cannot be the cause.
TEST(UserInfoBunker, OptionStepChecksStepsAndPriceBeforeSending) {
  UpgradeTables t;
  struct Case {
    const char* name;
    int coins;
    int bought;
    int option;
    bool sent;
    std::vector<int> notices;
    std::vector<int> results;
  };
  const std::vector<Case> cases{
      {"enough", 100, 4, 0, true, {}, {0}},
      {"one coin short", 99, 4, 0, false, {}, {UserInfo::ERROR_BUNKER_LV_ITEM}},
      {"steps at the limit", 1000, 5, 0, false, {UserInfo::MSG_BUNKER_STEPS_DONE}, {}},
      {"option without steps", 1000, 0, 2, false, {UserInfo::MSG_BUNKER_STEPS_DONE}, {}},
      {"index out of range", 1000, 0, 3, false, {}, {}},
      {"negative index", 1000, 0, -1, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserInfo user(&t.td);
    Recorder rec;
    user.SetHooks(rec.Hooks());
    user.AddItem(kCoin, c.coins);
    user.Bunker.Upgrade = {c.bought, 0, 0};
    std::vector<int> results;
    user.Bunker_Option_LVUP(c.option, [&](int r, bool) { results.push_back(r); });
    EXPECT_EQ(rec.sent.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      // The request names the step to reach, not the steps owned: with 4 bought it asks for 5.
      EXPECT_EQ(rec.sent[0], std::make_tuple(c.option, c.bought + 1, 0));
    }
    EXPECT_EQ(rec.notices, c.notices);
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(user.Coin(), c.coins);  // nothing is spent before the answer
  }
}

TEST(UserInfoBunker, OptionStepEndsAndAdvancesTheTrainingTutorial) {
  UpgradeTables t;
  UserInfo user(&t.td);
  Recorder rec;
  rec.atTuto = true;
  user.SetHooks(rec.Hooks());
  user.AddItem(kCoin, 100);
  // The hook answers at once, so this also runs the answer path with an empty callback.
  user.Bunker_Option_LVUP(0, nullptr);
  EXPECT_EQ(rec.tutoEnds, 1);
  EXPECT_EQ(rec.tutoNexts, 1);
}

TEST(UserInfoBunker, AnswerSpendsThePriceAndTakesTheNewLevel) {
  UpgradeTables t;
  UserInfo user(&t.td);
  // Pays for two steps at 100 each, leaving 150 and then 50.
  user.AddItem(kCoin, 250);
  user.Bunker.LV = 1;
  user.Bunker.Upgrade = {4, 5, 0};
  // Returns false because the bunker level stays 1. The second count drops from 5 to 4, which
  // shows that the answer's counts replace the local ones instead of being merged with them.
  EXPECT_FALSE(user.ApplyBunkerOptionLvUp(1, {5, 4, 0}));
  EXPECT_EQ(user.Coin(), 150);
  EXPECT_EQ(user.Bunker.Upgrade, (std::array<int32_t, 3>{5, 4, 0}));
  EXPECT_TRUE(user.ApplyBunkerOptionLvUp(2, {0, 0, 0}));
  EXPECT_EQ(user.Coin(), 50);
  EXPECT_EQ(user.Bunker.LV, 2);
  // Past the table the top level is shown complete.
  EXPECT_TRUE(user.ApplyBunkerOptionLvUp(9, {0, 0, 0}));
  // The level is held at 3, the last row, and the counts become that row's limits rather than the
  // zeros in the answer.
  EXPECT_EQ(user.Bunker.LV, 3);
  EXPECT_EQ(user.Bunker.Upgrade, (std::array<int32_t, 3>{5, 5, 0}));
}

TEST(UserInfoBunker, OptionValueCountsCompletedLevelsAndStepsOfTheOwnLevel) {
  UpgradeTables t;
  UserInfo user(&t.td);
  user.Bunker.LV = 3;
  user.Bunker.Upgrade = {3, 1, 0};
  // Levels 1 and 2, below the asked level, count as complete with 2 * 5 each, and the 3 steps of
  // the current level add 6: 26 in all.
  EXPECT_FLOAT_EQ(user.Get_Bunker_OptionValue(3, 0, EOptionType::Value), 2 * 5 + 2 * 5 + 2 * 3);
  EXPECT_FLOAT_EQ(user.Get_Bunker_OptionValue(3, 1, EOptionType::Value), 7 * 5 * 2 + 7 * 1);
  // The partial term is the bunker's own level whatever level is asked.
  EXPECT_FLOAT_EQ(user.Get_Bunker_OptionValue(1, 0, EOptionType::Value), 2 * 3);
  // No option is aimed at attack 5, so nothing is added.
  EXPECT_FLOAT_EQ(user.Get_Bunker_OptionValue(3, 5, EOptionType::Value), 0.0f);
}

TEST(UserInfoBunker, UpgradeAlarmNeedsAStepLeftAndThePrice) {
  UpgradeTables t;
  UserInfo user(&t.td);
  user.AddItem(kCoin, 99);
  EXPECT_FALSE(user.IsBunkerUpgradeAlram());
  user.AddItem(kCoin, 1);
  EXPECT_TRUE(user.IsBunkerUpgradeAlram());
  // The 100 coins are still held, so only the missing steps can silence the alarm; the third
  // option, with a limit of 0, does not keep it on.
  user.Bunker.Upgrade = {5, 5, 0};
  EXPECT_FALSE(user.IsBunkerUpgradeAlram());
}

TEST(UserInfoBunker, SkinAlarmNeedsALevelLeftAndTheUpgradeItem) {
  UpgradeTables t;
  t.SkinRec(701, ESkinType::Cannon, 2, 10);
  UserInfo user(&t.td);
  EXPECT_FALSE(user.IsBunkerSkinAlram(ESkinType::Bunker));  // no skins of the kind
  user.AddItem(kSkinItem, 9);
  EXPECT_FALSE(user.IsBunkerSkinAlram(ESkinType::Cannon));
  user.AddItem(kSkinItem, 1);
  // The user has no entry for skin 701 yet; it counts as level 0 and is priced by row 0.
  EXPECT_TRUE(user.IsBunkerSkinAlram(ESkinType::Cannon));
  // Level 2 equals MaxLevel, so the alarm stops although 10 items are still held.
  user.Skin[701] = 2;
  EXPECT_FALSE(user.IsBunkerSkinAlram(ESkinType::Cannon));
  EXPECT_EQ(user.GetSkinLV(701), 2);
  EXPECT_EQ(user.GetSkinLV(702), 0);
}

TEST(UserInfoBunker, SkinSkillGoesToTheHerosGroupOrTheFirstFreeOne) {
  UpgradeTables t;
  t.SkinOption(11, 101);
  t.SkinOption(12, 101);
  t.SkinOption(13, 101);
  t.SkinOption(21, 102);
  const TItemOptionInfoData& newHero = t.SkinOption(31, 103);
  UserInfo user(&t.td);
  Recorder rec;
  user.SetHooks(rec.Hooks());
  std::vector<int> results;
  auto cb = [&](int r) { results.push_back(r); };

  // Placed already: taken off from its slot.
  user.Bunker.SkinSkill = {{0, {11, 0}}, {1, {21, 0}}, {2, {0, 0}}};
  user.Bunker_SkinSkill_Change(*t.td.GetItemOptionInfo(21), cb);
  // The hero's group has a free second slot.
  user.Bunker_SkinSkill_Change(*t.td.GetItemOptionInfo(12), cb);
  // A new hero takes the first group whose first slot is free.
  user.Bunker_SkinSkill_Change(newHero, cb);
  // The tuples are group, slot and option, with option 0 meaning removal. The calls leave
  // SkinSkill as it was even on answer 0: had the first removal been applied, group 1 would be
  // free and the new hero would have gone there instead of to group 2.
  EXPECT_EQ(rec.sent, (std::vector<std::tuple<int, int, int>>{{1, 0, 0}, {0, 1, 12}, {2, 0, 31}}));

  // The hero's group is full: no request, notice and CB(0).
  rec.sent.clear();
  results.clear();
  // Groups 1 and 2 are free, yet the hero of options 11 and 12 may not spread into a second group.
  user.Bunker.SkinSkill = {{0, {11, 12}}, {1, {0, 0}}, {2, {0, 0}}};
  user.Bunker_SkinSkill_Change(*t.td.GetItemOptionInfo(13), cb);
  // No free group for a new hero.
  user.Bunker.SkinSkill = {{0, {11, 0}}, {1, {21, 0}}, {2, {31, 0}}};
  const TItemOptionInfoData& fourth = t.SkinOption(41, 104);
  user.Bunker_SkinSkill_Change(fourth, cb);
  EXPECT_TRUE(rec.sent.empty());
  EXPECT_EQ(rec.notices, (std::vector<int>{UserInfo::MSG_NO_SKINSKILL_SLOT, UserInfo::MSG_NO_SKINSKILL_SLOT}));
  EXPECT_EQ(results, (std::vector<int>{0, 0}));
}

TEST(UserInfoBunker, SkinSkillFindersOnEdgeShapes) {
  UpgradeTables t;
  UserInfo user(&t.td);
  int pos = -1, posIdx = -1;
  const UserInfo::DIC_SkinSkill empty{{0, {}}, {1, {0, 0}}};
  EXPECT_FALSE(UserInfo::Bunker_SkinSkill_FindEquipped(empty, 0, pos, posIdx));  // 0 is never an option
  // A failed search overwrites both outputs with 0, which is also a valid position, so callers
  // must go by the return value.
  EXPECT_EQ(std::make_pair(pos, posIdx), std::make_pair(0, 0));
  EXPECT_TRUE(UserInfo::Bunker_SkinSkill_FindEmptyGroup(empty, pos, posIdx));  // an empty list is skipped
  EXPECT_EQ(pos, 1);
  // An option without a table record belongs to no hero.
  EXPECT_FALSE(user.Bunker_SkinSkill_FindSameUnitGroup({{0, {999, 0}}}, 101).has_value());
}

TEST(UserInfoUnit, LevelIsZeroWhileLockedOrUnknown) {
  UpgradeTables t;
  t.Hero(101, 5, kChip);
  UserInfo user(&t.td);
  // The stored level is kept while the hero is locked: GetUnitLV gives 0 at user level 4 and 4
  // once the user reaches OpenLV 5.
  user.GetUnit(101).LV = 4;
  user.LV = 4;
  EXPECT_EQ(user.GetUnitLV(101), 0);
  user.LV = 5;
  EXPECT_EQ(user.GetUnitLV(101), 4);
  EXPECT_EQ(user.GetUnitLV(999), 0);
}

// The price comes from the row of the current level, so level 2 needs 200 coins and 199 fall
// short. At level 3 the limit is reported by notice alone, without a callback.
TEST(UserInfoUnit, LevelUpChecksLimitAndPricesBeforeSending) {
  UpgradeTables t;
  t.Hero(101, 1, kChip);
  t.HeroLevel(1, 100, 3);
  t.HeroLevel(2, 200, 5);  // max level 3
  struct Case {
    const char* name;
    int level, coins, chips;
    bool sent;
    std::vector<int> notices, results;
  };
  const std::vector<Case> cases{
      {"enough", 1, 100, 3, true, {}, {0}},
      {"chips short", 1, 100, 2, false, {}, {UserInfo::ERROR_UNIT_LV_ITEM}},
      {"coins short", 2, 199, 5, false, {}, {UserInfo::ERROR_UNIT_LV_ITEM}},
      {"at the highest level", 3, 1000, 100, false, {UserInfo::MSG_MAX_LEVEL}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserInfo user(&t.td);
    Recorder rec;
    user.SetHooks(rec.Hooks());
    user.GetUnit(101).LV = c.level;
    user.AddItem(kCoin, c.coins);
    user.AddItem(kChip, c.chips);
    std::vector<int> results;
    user.Unit_LVUP(101, [&](int r) { results.push_back(r); });
    EXPECT_EQ(rec.sent.size(), c.sent ? 1u : 0u);
    EXPECT_EQ(rec.notices, c.notices);
    EXPECT_EQ(results, c.results);
    if (c.sent) {
      // An ASSERT, because the next lines index the list and must not run if it is shorter. The
      // chip price is expected second.
      ASSERT_EQ(rec.unitPrices[0].size(), 2u);
      EXPECT_EQ(rec.unitPrices[0][1].Value, kChip);
      EXPECT_EQ(rec.unitPrices[0][1].Cnt, 3);
    }
  }
}

TEST(UserInfoUnit, LevelUpEndsAndAdvancesTheHeroTutorial) {
  UpgradeTables t;
  t.Hero(101, 1, kChip);
  t.HeroLevel(1, 0, 0);
  UserInfo user(&t.td);
  Recorder rec;
  rec.atTuto = true;
  // Answer 7 shows that both tutorial calls are made once even when the server returns a nonzero
  // code.
  user.SetHooks(rec.Hooks(7));
  std::vector<int> results;
  user.Unit_LVUP(101, [&](int r) { results.push_back(r); });
  EXPECT_EQ(rec.tutoEnds, 1);
  EXPECT_EQ(rec.tutoNexts, 1);
  EXPECT_EQ(results, (std::vector<int>{7}));  // the server's code passes through
}

TEST(UserInfoUnit, SkinSkillSlots) {
  UpgradeTables t;
  // These skins are not added to the tables; setting Idx is enough for the slot calls.
  TSkinInfoData skinA, skinB, skinC, skinD;
  skinA.Idx = 601;
  skinB.Idx = 602;
  skinC.Idx = 603;
  skinD.Idx = 604;
  const TItemOptionInfoData& option = t.SkinOption(50, 101);
  UserInfo user(&t.td);
  Recorder rec;
  user.SetHooks(rec.Hooks());
  std::vector<int> results;
  auto cb = [&](int r) { results.push_back(r); };

  user.UnitSkinSkill = {0, 602, 0};
  EXPECT_TRUE(user.IsEquipUnitSkinSkill(602));
  // Two slots hold 0 here, but 0 marks a free slot and must not be taken for a worn skin.
  EXPECT_FALSE(user.IsEquipUnitSkinSkill(0));
  user.Unit_SkinSkill_Change(skinB, option, cb);  // worn: removed whatever option is passed
  user.Unit_SkinSkill_Change(skinA, option, cb);  // first free slot
  EXPECT_EQ(rec.sent, (std::vector<std::tuple<int, int, int>>{{1, 0, 0}, {0, 601, 50}}));

  rec.sent.clear();
  results.clear();
  user.UnitSkinSkill = {601, 602, 603};
  user.Unit_SkinSkill_Change(skinD, option, cb);
  EXPECT_TRUE(rec.sent.empty());
  EXPECT_EQ(rec.notices, (std::vector<int>{UserInfo::MSG_NO_SKINSKILL_SLOT}));
  EXPECT_EQ(results, (std::vector<int>{0}));
}

TEST(UserInfoDeck, EquipmentInUseNamesAnotherOpenPresetFirst) {
  Tables t;
  t.Item(3100, EItemType::Equip, 2);  // a radar piece
  UserInfo user(&t.td);
  UserInfoHooks hooks;
  int64_t bought1 = 0;
  // Captures bought1 by reference, so setting it to 1 later opens preset 3 without new hooks.
  hooks.GetBuyCnt = [&](int shop) { return shop == 1 ? bought1 : 0; };
  user.SetHooks(hooks);
  user.GetDeckInfo(0).Equip[EEquipType::Radar] = {3100, 77};
  user.GetDeckInfo(3).Equip[EEquipType::Radar] = {3100, 77};
  user.GetDeckInfo(1).Equip[EEquipType::Radar] = {3100, 78};  // another piece of the same kind
  EXPECT_EQ(user.IsUseEquip(3100, 77), 0);  // preset 3 still closed
  bought1 = 1;
  // Presets 0 and 3 both hold this piece; once 3 is open it is named ahead of 0.
  EXPECT_EQ(user.IsUseEquip(3100, 77), 3);
  EXPECT_EQ(user.IsUseEquip(3100, 78), 1);
  // Same item index, but no preset holds number 79, so a match needs both values; -1 means not in
  // use.
  EXPECT_EQ(user.IsUseEquip(3100, 79), -1);
  EXPECT_EQ(user.IsUseEquip(0, 77), -1);
  EXPECT_EQ(user.IsUseEquip(4242, 77), -1);  // no item record
}

TEST(UserInfoStage, ClearPackageChanceAfterCountedLosses) {
  UserInfo user;
  UserInfoHooks hooks;
  // Only the probability key gives a usable number; every other key gets -5.
  hooks.GetConfigValueInt = [](std::string_view key) { return key == "CLEARPKG_LOSE_PROB" ? 40 : -5; };
  user.SetHooks(hooks);
  TStageInfoData stage;
  stage.Content = EContentType::Stage_Normal;
  stage.StageNo = 100;
  user.UserNo = 7;
  // Ties the session to account 7, so that the same call with UserNo 8 below sees a change and
  // clears the totals.
  user.CheckSessionAccount();

  user.RecordClearPackageStageResult(&stage, false, 0.5f, 8);  // a good run lost late: not counted
  EXPECT_EQ(user.ConsumeClearPackageLoseChance(), -1);
  user.RecordClearPackageStageResult(&stage, false, 0.5f, 9);
  EXPECT_EQ(user.ConsumeClearPackageLoseChance(), 100);
  // Reading the chance uses it up, so a second read without a new loss gives -1.
  EXPECT_EQ(user.ConsumeClearPackageLoseChance(), -1);
  user.RecordClearPackageStageResult(&stage, false, 0.0f, 1);
  EXPECT_EQ(user.ConsumeClearPackageLoseChance(), 40);
  user.RecordClearPackageStageResult(&stage, true, 1.0f, 10);
  EXPECT_EQ(user.ClearPkg_CurrentLoseCount, 0);
  // The second and third losses make 2; the first was not counted, and the win clears only the
  // current run.
  EXPECT_EQ(user.ClearPkg_TotalLoseCount, 2);
  user.RecordClearPackageStageResult(&stage, false, 0.0f, 1);  // one loss after a win
  EXPECT_EQ(user.ConsumeClearPackageLoseChance(), -1);

  TStageInfoData outside = stage;
  outside.StageNo = 101;
  user.RecordClearPackageStageResult(&outside, false, 0.0f, 1);
  // The loss on stage 100 after the win made 3; the one on stage 101 adds nothing.
  EXPECT_EQ(user.ClearPkg_TotalLoseCount, 3);
  user.UserNo = 8;
  user.CheckSessionAccount();
  EXPECT_EQ(user.ClearPkg_TotalLoseCount, 0);
  EXPECT_TRUE(user.UseFirstLobby());
  EXPECT_FALSE(user.UseFirstLobby());
}
