// Shield, shop buy records and time-deal records: the readers of the user-info answer's
// elements 2, 11 and 12, and the state tests the shop and the time-deal scheduler build on.
#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "tests/user/records/user_fixture.h"
#include "user/user_info.h"

using user_test::Answer;
using user_test::Tables;

namespace {

// Times in these tests are milliseconds, while the table rows and configuration values hold
// minutes. Multiplying by kMin turns one into the other: 50 * kMin is 3,000,000 ms, or 3000
// seconds.
constexpr int64_t kMin = 60'000;
constexpr int64_t kT0 = 1'700'000'000'000;  // a server time in the far past of every test
constexpr int kPlate = static_cast<int>(EItemIdx::Plate_Uncommon);
constexpr int kPlateRare = static_cast<int>(EItemIdx::Plate_Rare);

// Each helper builds a row in a unique_ptr, registers its raw pointer in the lookup, and then
// moves the unique_ptr into m_Store, which owns it from there on. The pointer has to be taken
// before the move, because the unique_ptr is null afterwards. Moving it does not relocate the row,
// so the registered pointers stay valid as long as the tables do. A Player or UserInfo built on td
// must not outlive this object.
struct ShopTables : Tables {
  // Shield levels 1..lv each giving `hp` hit points and costing `cost` plates.
  void ShieldLevels(int top, int hp, int cost) {
    for (int lv = 1; lv <= top; ++lv) {
      auto rec = std::make_unique<TShieldUpgradeData>();
      rec->LV = lv;
      rec->Type = EOptionType::HP;
      rec->Value = hp;
      rec->Price = PriceInfo::Item(kPlate, cost);
      td.ShieldUP.DIC_LV[lv] = rec.get();
      // Taking the maximum lets helpers add to each other in any order: ShieldLevels(3, ...)
      // followed by ShieldDefence(4, ...) ends with a top level of 4, and adding a lower level
      // later would not bring it down.
      td.ShieldUP.MaxLV = std::max(td.ShieldUP.MaxLV, lv);
      td.ShieldUP.m_Store.push_back(std::move(rec));
    }
  }
  // Adds a single row at the given level, so a test can stack a defence level on top of the hit
  // point levels. Reusing a level that already has a row would replace it in the lookup.
  void ShieldDefence(int lv, int def) {
    auto rec = std::make_unique<TShieldUpgradeData>();
    rec->LV = lv;
    rec->Type = EOptionType::Def;
    rec->Value = def;
    td.ShieldUP.DIC_LV[lv] = rec.get();
    td.ShieldUP.MaxLV = std::max(td.ShieldUP.MaxLV, lv);
    td.ShieldUP.m_Store.push_back(std::move(rec));
  }
  // The tests expect a skill's value to be base + add * (level - 1), and 0 while the shield is
  // below openLV. With base 5 and add 1, level 3 gives 7.
  void ShieldSkill(int idx, int openLV, float base, float add) {
    auto rec = std::make_unique<TShieldSkillData>();
    rec->Idx = idx;
    rec->OpenLV = openLV;
    rec->ValueBase = base;
    rec->ValueAdd = add;
    td.ShieldSkill.DIC_Idx[idx] = rec.get();
    td.ShieldSkill.Datas.push_back(rec.get());
    td.ShieldSkill.m_Store.push_back(std::move(rec));
  }
  // Skill upgrades are paid in the rare plate and shield upgrades in the uncommon one, so a test
  // can make one affordable without the other.
  void ShieldSkillLevels(int top, int cost) {
    for (int lv = 1; lv <= top; ++lv) {
      auto rec = std::make_unique<TShieldSkillUpgradeData>();
      rec->LV = lv;
      rec->Price = PriceInfo::Item(kPlateRare, cost);
      td.ShieldSkillUP.DIC_LV[lv] = rec.get();
      td.ShieldSkillUP.MaxLV = std::max(td.ShieldSkillUP.MaxLV, lv);
      td.ShieldSkillUP.m_Store.push_back(std::move(rec));
    }
  }
  TShopInfoData& ShopRow(int idx, EShopGroupType group, int limit) {
    auto rec = std::make_unique<TShopInfoData>();
    rec->m_Idx = idx;
    rec->m_Group = group;
    rec->Limit = limit;
    // Bound before the move, since rec no longer points to the row after it. Callers use the
    // returned reference to set further fields on a row that is already registered, and the tables
    // see those changes because they hold the same object.
    auto& ref = *rec;
    td.ShopInfo.DIC_Idx[idx] = rec.get();
    td.ShopInfo.AllList.push_back(rec.get());
    td.ShopInfo.m_Store.push_back(std::move(rec));
    return ref;
  }
  // The lookup key is the shop row index, but no shop row has to exist for it. DealTables adds
  // conditions alone, and a test adds the shop row only when purchases or limits matter.
  TShopConditionData& Condition(int shopIdx, EShopCondGroup group, EShopCondType cond1) {
    auto rec = std::make_unique<TShopConditionData>();
    rec->m_ShopIdx = shopIdx;
    rec->m_Group = group;
    rec->m_Cond1Type = cond1;
    auto& ref = *rec;
    td.ShopCondition.DIC_Idx[shopIdx] = rec.get();
    td.ShopCondition.AllList.push_back(rec.get());
    td.ShopCondition.m_Store.push_back(std::move(rec));
    return ref;
  }
};

// A player whose clock, content locks and configuration the test sets.
struct Player {
  int64_t now = kT0;
  bool shieldLocked = false;
  std::map<std::string, int, std::less<>> config{{"LIMITPKG_ENABLE", 1}, {"EQUIPPKG_ENABLE", 1}};
  std::vector<int> notices;
  std::vector<std::pair<int, int>> sent;  // (skill or 0, new level)
  UserInfo user;
  // The hooks capture this and read the fields at call time, so changing now, shieldLocked or
  // config between two calls takes effect at once without setting the hooks again. For the same
  // reason a Player must not be copied or moved: the lambdas would still refer to the first
  // object.
  explicit Player(const ToolData* td) : user(td) {
    UserInfoHooks h;
    h.ServerTimeMs = [this] { return now; };
    h.IsLockContent = [this](EContentType c) { return shieldLocked && c == EContentType::HQ_Shield_Upgrade; };
    // A key that is not in the map reads as 0. The two package switches are therefore preset to 1
    // in config, otherwise their deals would be off in each test. The std::less<> comparator
    // allows the lookup by string_view without building a string.
    h.GetConfigValueInt = [this](std::string_view key) {
      auto it = config.find(key);
      return it == config.end() ? 0 : it->second;
    };
    h.MsgNotice = [this](int text) { notices.push_back(text); };
    // Both send hooks record the request and answer with 0 before returning. A test can check the
    // callback's result right after the level-up call, with nothing to wait for.
    h.SendShieldLvUp = [this](int lv, std::function<void(int)> cb) {
      sent.emplace_back(0, lv);
      cb(0);
    };
    h.SendShieldSkillLvUp = [this](int idx, int lv, std::function<void(int)> cb) {
      sent.emplace_back(idx, lv);
      cb(0);
    };
    user.SetHooks(h);
  }
};

}  // namespace

// --- Shield ------------------------------------------------------------------------------------

TEST(UShield, ReaderTakesTheLevelAndRaisesSkillLevelsToOne) {
  UserInfo user;
  // The first number is the shield level and the following ones are skill levels by position,
  // starting at skill 1. The 0 and the -2 are raised to 1, while the 3 is taken as it is.
  Answer answer(R"([4, 0, 3, -2])");
  ASSERT_TRUE(user.READ_RES_SHIELDINFO(answer.Root()));
  EXPECT_EQ(user.Shield.LV, 4);
  EXPECT_EQ(user.Shield.SkillLv, (std::map<int32_t, int32_t>{{1, 1}, {2, 3}, {3, 1}}));

  // A mistyped level keeps the old one, a mistyped skill keeps its old level; both are reported.
  Answer broken(R"(["four", 5, "x"])");
  EXPECT_FALSE(user.READ_RES_SHIELDINFO(broken.Root()));
  EXPECT_EQ(user.Shield.LV, 4);
  // Skill 3 disappears because the answer ends at skill 2. A skill beyond the end is dropped,
  // whereas one that is present but mistyped, like skill 2 here, keeps its old level.
  EXPECT_EQ(user.Shield.SkillLv, (std::map<int32_t, int32_t>{{1, 5}, {2, 3}}));

  // An element that is not an array changes nothing; an empty one clears the shield.
  Answer notArray(R"({"lv": 9})");
  EXPECT_FALSE(user.READ_RES_SHIELDINFO(notArray.Root()));
  EXPECT_EQ(user.Shield.LV, 4);
  Answer empty(R"([])");
  EXPECT_TRUE(user.READ_RES_SHIELDINFO(empty.Root()));
  EXPECT_EQ(user.Shield.LV, 0);
  EXPECT_TRUE(user.Shield.SkillLv.empty());
}

TEST(UShield, HitPointsDefenceAndSkillFigures) {
  ShopTables t;
  t.ShieldLevels(3, 250, 1);  // 750 hit points at level 3
  t.ShieldDefence(4, 40);
  t.ShieldSkill(1, 1, 10.0f, 2.0f);
  t.ShieldSkill(2, 2, 5.0f, 1.0f);
  t.ShieldSkill(3, 4, 20.0f, 5.0f);  // the defence skill, open from level 4
  t.ShieldSkill(9, 9, 1.0f, 1.0f);   // not open at the levels used here
  Player p(&t.td);
  UShield& shield = p.user.Shield;
  shield.LV = 0;
  EXPECT_EQ(shield.GetHp(p.user), 250);  // no levels, no bonus: the default hit points
  shield.LV = 3;
  // Hit points are the default 250 plus 750 from the levels, raised by the skill bonus in percent:
  // 1000 * 107 / 100 = 1070. The bonus alone is 70. The stored 0 for skill 1 still counts as level
  // 1.
  shield.SkillLv = {{1, 0}, {2, 3}};
  // Skill 1 counts as level 1 (1), skill 2 at level 3 (6).
  EXPECT_EQ(shield.GetSkillBonus(p.user), 7);
  EXPECT_EQ(shield.GetStat(p.user, EOptionType::HP), 750);
  EXPECT_EQ(shield.GetHp(p.user), 1070);
  EXPECT_EQ(shield.GetSkillBonusHp(p.user), 70);
  EXPECT_FLOAT_EQ(shield.GetSkillValue(p.user, 1), 10.0f);
  // Skill 2 is at level 3, so 5 + 1 * 2 = 7. Skill 9 has a row but opens only at shield level 9,
  // and 42 has no row; both read as 0.
  EXPECT_FLOAT_EQ(shield.GetSkillValue(p.user, 2), 7.0f);
  EXPECT_FLOAT_EQ(shield.GetSkillValue(p.user, 9), 0.0f);
  EXPECT_FLOAT_EQ(shield.GetSkillValue(p.user, 42), 0.0f);
  shield.LV = 4;
  // Skill 3 at level 2 gives 20 + 5 = 25 percent, and the level 4 row gives 40 defence, so the
  // result is 40 * 1.25 = 50. The shield has to be at level 4 first, because the skill is closed
  // below that.
  shield.SkillLv[3] = 2;  // 25 % more defence
  EXPECT_FLOAT_EQ(shield.GetDef(p.user), 50.0f);

  // The content lock overrides all figures, including the default 250 hit points that a level 0
  // shield still has when unlocked.
  p.shieldLocked = true;
  EXPECT_EQ(shield.GetHp(p.user), 0);
  EXPECT_EQ(shield.GetStat(p.user, EOptionType::HP), 0);
  EXPECT_EQ(shield.GetSkillBonusHp(p.user), 0);
  EXPECT_FLOAT_EQ(shield.GetSkillValue(p.user, 1), 0.0f);
  EXPECT_FLOAT_EQ(shield.GetDef(p.user), 0.0f);
}

TEST(UShield, HundredthsRoundHalvesToEven) {
  // The exact halves are the cases that matter: 123.5 and 124.5 both become 124, 0.5 becomes 0,
  // and 1.5 becomes 2. Their neighbours 124.49 and 124.51 round the ordinary way. Negative input
  // mirrors positive input, so -1.5 becomes -2, which plain truncating division would not give.
  const std::vector<std::pair<int64_t, int64_t>> cases{
      {12350, 124}, {12450, 124}, {12449, 124}, {12451, 125}, {25000, 250}, {50, 0}, {150, 2}, {-150, -2}, {-12351, -124}};
  for (const auto& [scaled, hp] : cases) EXPECT_EQ(UShield::DivideBy100HalfEven(scaled), hp) << scaled;
}

TEST(UShield, GetSkillLvStoresAMissingSkillAtLevelOne) {
  UShield shield;
  // This getter writes: asking for a skill without a record stores it at level 1. Code that
  // compares or saves SkillLv after such a call sees the extra entry.
  EXPECT_EQ(shield.GetSkillLv(5), 1);
  EXPECT_EQ(shield.SkillLv.at(5), 1);
  shield.SkillLv[5] = 4;
  EXPECT_EQ(shield.GetSkillLv(5), 4);
}

TEST(UserInfoShield, LevelUpsCheckTheTopLevelAndThePriceBeforeSending) {
  ShopTables t;
  t.ShieldLevels(3, 100, 10);
  t.ShieldSkill(1, 2, 1.0f, 1.0f);
  t.ShieldSkillLevels(3, 4);
  // A skill of 0 selects the shield's own level-up, any other value the skill with that index.
  // skillLV 0 means that no record is stored. The expected lists are empty where that channel must
  // stay silent.
  struct Case {
    const char* name;
    int shieldLV, plates, skill, skillLV, rare;
    std::vector<std::pair<int, int>> sent;
    std::vector<int> results, notices;
  };
  // A short price and the top level are reported differently. A short price calls the callback
  // with an error and sends nothing; the top level raises a notice and does not call the callback
  // at all. The top level cases hold 99 plates, so the price cannot be what stops them. The price
  // pairs sit on the boundary: 10 against 9 plates and 4 against 3 rare ones.
  const std::vector<Case> cases{
      {"shield: price held", 1, 10, 0, 0, 0, {{0, 2}}, {0}, {}},
      {"shield: price short", 1, 9, 0, 0, 0, {}, {UserInfo::ERROR_SHIELD_LV_ITEM}, {}},
      {"shield: top level", 3, 99, 0, 0, 0, {}, {}, {UserInfo::MSG_MAX_LEVEL}},
      {"skill: price held", 2, 0, 1, 2, 4, {{1, 3}}, {0}, {}},
      {"skill: new skill starts at 1", 2, 0, 1, 0, 4, {{1, 2}}, {0}, {}},
      {"skill: price short", 2, 0, 1, 2, 3, {}, {UserInfo::ERROR_SHIELD_LV_ITEM}, {}},
      {"skill: top level", 2, 0, 1, 3, 99, {}, {}, {UserInfo::MSG_MAX_LEVEL}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player p(&t.td);
    p.user.Shield.LV = c.shieldLV;
    // Left out for skillLV 0, so the skill has no record. It then counts as level 1 and the
    // request asks for level 2, which is what the new skill case expects.
    if (c.skillLV > 0) p.user.Shield.SkillLv[c.skill] = c.skillLV;
    p.user.AddItem(kPlate, c.plates);
    p.user.AddItem(kPlateRare, c.rare);
    std::vector<int> results;
    if (c.skill == 0)
      p.user.Shield_LVUP([&](int r) { results.push_back(r); });
    else
      p.user.Shield_Skill_LVUP(c.skill, [&](int r) { results.push_back(r); });
    EXPECT_EQ(p.sent, c.sent);
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(p.notices, c.notices);
  }
}

TEST(UserInfoShield, AlarmsFollowPriceLockAndOpenSkills) {
  ShopTables t;
  t.ShieldLevels(3, 100, 10);
  t.ShieldSkill(1, 2, 1.0f, 1.0f);
  t.ShieldSkillLevels(3, 4);
  Player p(&t.td);
  // The shield alarm needs the next level's price in hand, here 10 plates. Nothing is spent in
  // this test, so the plates remain and later changes of the answer come from the level or the
  // lock alone.
  p.user.Shield.LV = 1;
  EXPECT_FALSE(p.user.IsShieldUpgradeAlram());
  p.user.AddItem(kPlate, 10);
  EXPECT_TRUE(p.user.IsShieldUpgradeAlram());
  p.user.AddItem(kPlateRare, 4);
  EXPECT_FALSE(p.user.IsShieldSkillAlram());  // skill 1 opens at shield level 2
  p.user.Shield.LV = 2;
  EXPECT_TRUE(p.user.IsShieldSkillAlram());
  EXPECT_TRUE(p.user.IsShieldSkillAlram(1));
  EXPECT_FALSE(p.user.IsShieldSkillAlram(7));
  p.shieldLocked = true;
  EXPECT_FALSE(p.user.IsShieldUpgradeAlram());
  EXPECT_FALSE(p.user.IsShieldSkillAlram());
  // Unlocked again before the top level check, so that the false below can come only from having
  // no next level.
  p.shieldLocked = false;
  p.user.Shield.LV = 3;  // the top level
  EXPECT_FALSE(p.user.IsShieldUpgradeAlram());
}

// --- Shop buy records --------------------------------------------------------------------------

TEST(ShopBuyInfo, LimitPeriodSellsOutAndOpensAgain) {
  ShopTables t;
  TShopInfoData& row = t.ShopRow(300, EShopGroupType::DayLimit, 3);
  // The limit period lasts 60 minutes counted from the stored buy time. Ten minutes after the
  // purchase 50 are left; after 61 minutes the period is over and the count reads as 0.
  row.LimitInitInfo = TimeInitInfo{ETimeInitType::BuyTime, 60};
  Player p(&t.td);
  ShopBuyInfo& buy = p.user.GetBuyInfo(300);
  EXPECT_EQ(buy.Idx, 300);
  buy.Cnt = 3;
  buy.BTime = kT0;
  p.now = kT0 + 10 * kMin;
  EXPECT_EQ(buy.GetBuyCnt(p.user), 3);
  EXPECT_TRUE(buy.IsMaxBuy(p.user));
  EXPECT_TRUE(buy.IsSoldOut(p.user));
  EXPECT_EQ(buy.GetRemainingTime(p.user), 50 * kMin);
  EXPECT_DOUBLE_EQ(buy.GetRemainingTime_Sec(p.user), 3000.0);
  EXPECT_EQ(p.user.GetBuyCnt(300), 3);
  p.now = kT0 + 61 * kMin;
  // GetBuyCnt works out the effective count from the clock and leaves Cnt alone, so the two can
  // differ once the period is over. Code that needs the current number must ask the method rather
  // than read the field.
  EXPECT_EQ(buy.GetBuyCnt(p.user), 0);
  EXPECT_FALSE(buy.IsMaxBuy(p.user));
  EXPECT_EQ(buy.GetRemainingTime(p.user), 0);
  EXPECT_EQ(buy.Cnt, 3);  // the stored count waits for the next buy or an explicit recount
  buy.Calc_BuyCnt(p.user);
  EXPECT_EQ(buy.Cnt, 0);
}

TEST(ShopBuyInfo, UnlimitedRowWaitsOnlyForItsRebuyTimer) {
  ShopTables t;
  // A limit of 0 means no limit, so 50 purchases do not sell the row out. The rebuy timer is
  // separate from the limit: 20 of its 30 minutes have passed, so 10 remain, yet IsSoldOut stays
  // false.
  TShopInfoData& row = t.ShopRow(301, EShopGroupType::Coin, 0);
  row.ReBuyInitInfo = TimeInitInfo{ETimeInitType::BuyTime, 30};
  Player p(&t.td);
  ShopBuyInfo& buy = p.user.GetBuyInfo(301);
  buy.Cnt = 50;
  buy.BTime = kT0;
  p.now = kT0 + 20 * kMin;
  EXPECT_FALSE(buy.IsSoldOut(p.user));
  EXPECT_EQ(buy.GetRemainingTime(p.user), 10 * kMin);
  // A record of a row the table lacks never waits and never sells out.
  ShopBuyInfo& unknown = p.user.GetBuyInfo(999);
  unknown.Cnt = 99;
  EXPECT_FALSE(unknown.IsMaxBuy(p.user));
  EXPECT_EQ(unknown.GetRemainingTime(p.user), 0);
  EXPECT_EQ(unknown.TData(p.user), nullptr);
}

TEST(ShopBuyInfo, ReaderTakesTheDrawTotalFromItsOwnPlaceAndKeepsEveryRecordWhenTheAnswerDoesNotRead) {
  ShopTables t;
  t.ShopRow(10, EShopGroupType::Gacha, 0);
  t.ShopRow(11, EShopGroupType::LuckyDraw_Gacha, 0);
  t.ShopRow(12, EShopGroupType::Cash, 0);
  UserInfo user(&t.td);
  user.GetBuyInfo(77).Cnt = 5;  // not in the answer: gone afterwards
  // An element holds the row, the count, the buy time and a total. Gacha and LuckyDraw_Gacha rows
  // have their draw total one place further on, so row 10 reads 70 and not 7, while the Cash row
  // 12 reads 9 from the fourth place. The choice depends on the shop table, which therefore has to
  // be set before the read.
  Answer answer(R"([[10, 1, 1000, 7, 70], [11, 2, 2000, 8, 80], [12, 3, 3000, 9, 90],
                    [13, 4, 4000, 6000000000]])");
  ASSERT_TRUE(user.READ_RES_BUYINFO_DATA(answer.Root()));
  ASSERT_EQ(user.BuyInfo.size(), 4u);
  EXPECT_EQ(user.BuyInfo.at(10).TotalCnt, 70);
  EXPECT_EQ(user.BuyInfo.at(11).TotalCnt, 80);
  EXPECT_EQ(user.BuyInfo.at(12).TotalCnt, 9);
  EXPECT_EQ(user.BuyInfo.at(12).Cnt, 3);
  EXPECT_EQ(user.BuyInfo.at(12).BTime, 3000);
  // A row the table lacks reads its total like an ordinary row; totals are 64-bit.
  EXPECT_EQ(user.BuyInfo.at(13).TotalCnt, 6000000000);

  // Each answer that does not read whole (a mistyped count, an element without a row index, a
  // draw row's total missing from its place) leaves every record as it was, none half-replaced.
  for (const char* text : {R"([[12, "x", 3500, 9], [10, 2, 1100, 7, 71]])", R"([[10, 2, 1100, 7, 71], ["bad", 1, 1, 1]])",
                           R"([[12, 4, 3500, 9], [10, 2, 1100, 7]])", R"({"10": 1})"}) {
    // The readable element in each of the first three lists carries changed numbers, such as a
    // total of 71 for row 10 or a count of 4 for row 12. If the reader applied elements as it
    // went, the old values checked below would be gone.
    SCOPED_TRACE(text);
    Answer broken(text);
    EXPECT_FALSE(user.READ_RES_BUYINFO_DATA(broken.Root()));
    ASSERT_EQ(user.BuyInfo.size(), 4u);
    EXPECT_EQ(user.BuyInfo.at(12).Cnt, 3);
    EXPECT_EQ(user.BuyInfo.at(12).BTime, 3000);
    EXPECT_EQ(user.BuyInfo.at(10).TotalCnt, 70);
    EXPECT_EQ(user.BuyInfo.at(10).Cnt, 1);
  }
}

TEST(ShopBuyInfo, ProductIdsKeepTheFirstRecordOfARow) {
  UserInfo user;
  // Row 500 comes twice and keeps gem_small, so gem_other is dropped. The second gem_small, under
  // 502, neither moves the id's lookup away from 500 nor lists the id twice.
  Answer answer(R"([["gem_small", 0, 500], ["gem_other", 0, 500], ["gem_big", 0, 501], ["gem_small", 0, 502], [1, 0]])");
  // Unlike the buy records, which are replaced whole or not at all, the ids read before a broken
  // element stay, even though the call returns false. The lookups below rely on that.
  EXPECT_FALSE(user.READ_RES_PIDINFO_DATA(answer.Root()));  // the last element is broken
  EXPECT_EQ(user.GetPID(500), "gem_small");
  EXPECT_EQ(user.GetPID(501), "gem_big");
  EXPECT_EQ(user.GetPID(600), "");
  EXPECT_EQ(user.GetPID_ShopIdx("gem_small"), 500);
  EXPECT_EQ(user.GetPID_ShopIdx("none"), 0);
  EXPECT_EQ(user.GetPID_All(), (std::vector<std::string>{"gem_small", "gem_big"}));
  EXPECT_EQ(user.GetBuyInfo("gem_big").Idx, 501);
  EXPECT_EQ(user.GetBuyInfo(501).GetPID(user), "gem_big");
}

TEST(ShopBuyInfo, BoughtPresetSlotsOpenFromTheBuyRecords) {
  UserInfo user;
  // Slots count from 0 and three are open without any purchase, so slot 3 is the fourth one. A buy
  // count above 0 on its shop row opens it and raises the number to 4; no shop table is needed for
  // this.
  EXPECT_EQ(user.GetOpenPresetCnt(), 3);
  user.GetBuyInfo(1).Cnt = 1;  // slot 3 is opened by shop row 1
  EXPECT_TRUE(user.IsOpenPreset(3));
  EXPECT_FALSE(user.IsOpenPreset(4));
  EXPECT_EQ(user.GetOpenPresetCnt(), 4);
}

TEST(ShopDayInfo, WindowIsOpenFromItsStartUpToItsEnd) {
  // The start belongs to the window and the end does not: 1000 is open, 2000 is closed. The
  // remaining time stops at 0 after the end instead of going negative. The lookup below has to
  // match both the group and its value, so value 3 finds nothing.
  const ShopDayInfo day{EShopGroupType::DayLimit, 2, 1000, 2000};
  EXPECT_FALSE(day.IsOpen(999));
  EXPECT_TRUE(day.IsOpen(1000));
  EXPECT_FALSE(day.IsOpen(2000));
  EXPECT_EQ(day.GetReminingTime(1500), 500);
  EXPECT_EQ(day.GetReminingTime(2500), 0);
  UserInfo user;
  EXPECT_EQ(user.GetShopDayInfo(EShopGroupType::DayLimit, 2), nullptr);
  user.ShopDayInfos.push_back(day);
  EXPECT_NE(user.GetShopDayInfo(EShopGroupType::DayLimit, 2), nullptr);
  EXPECT_EQ(user.GetShopDayInfo(EShopGroupType::DayLimit, 3), nullptr);
}

// --- Time deals --------------------------------------------------------------------------------

namespace {
// Deals: 401 a stage-fail deal (Limited), 402 a refine deal (Refine), 403 an equipment deal with
// an unseen first window, 404 a break deal counting stage fails.
struct DealTables : ShopTables {
  // The rows are chosen so that group and condition type vary independently: 401 and 404 both
  // count stage fails, but only 404's group rests. Row 403's unseen window of 120 minutes differs
  // from its sale window of 60, which is how the two are told apart by length.
  DealTables() {
    Condition(401, EShopCondGroup::Limited, EShopCondType::StageFailCount);
    Condition(402, EShopCondGroup::Refine, EShopCondType::RefineCount);
    TShopConditionData& equip = Condition(403, EShopCondGroup::Equip, EShopCondType::EquipCycle);
    equip.m_FromSeen = 1;
    equip.m_UnseenMaxMin = 120;
    equip.m_SellMin = 60;
    Condition(404, EShopCondGroup::Break, EShopCondType::StageFailCount);
  }
};
// Builds a record that belongs to no player, for testing the record's own methods. Its values may
// be shorter than two slots or empty; a slot that is not there reads as 0.
UTimeDealInfo Deal(int shop, int64_t start, int64_t end, std::vector<int32_t> values = {}) {
  UTimeDealInfo d;
  d.ShopIdx = shop;
  d.Stime = start;
  d.Etime = end;
  d.Values = std::move(values);
  return d;
}
}  // namespace

TEST(UTimeDealInfo, ValueSlotsFollowTheConditionRow) {
  DealTables t;
  const ToolData* td = &t.td;
  struct Case {
    int shop;
    int failPos, refinePos, restPos;
  };
  // Stage fails and refines both use slot 0, depending on the condition type, and the rest flag
  // uses slot 1 in the groups that rest. A position of -1 means the deal has no such value, as for
  // the equipment deal and for row 999, which has no condition. Callers must look a slot up before
  // they index into the list.
  for (const Case& c : std::vector<Case>{{401, 0, -1, -1}, {402, -1, 0, 1}, {403, -1, -1, -1}, {404, 0, -1, 1}, {999, -1, -1, -1}}) {
    SCOPED_TRACE(c.shop);
    const UTimeDealInfo d = Deal(c.shop, 0, 0);
    EXPECT_EQ(d.GetValuePos(td, UTimeDealInfo::EValueKind::StageFail), c.failPos);
    EXPECT_EQ(d.GetValuePos(td, UTimeDealInfo::EValueKind::Refine), c.refinePos);
    EXPECT_EQ(d.GetValuePos(td, UTimeDealInfo::EValueKind::Rest), c.restPos);
  }
  EXPECT_FALSE(UTimeDealInfo::HasValue(nullptr, UTimeDealInfo::EValueKind::Rest));
  EXPECT_TRUE(UserInfo::IsRestGroup(t.td.GetShopCondition(402)));
  EXPECT_FALSE(UserInfo::IsRestGroup(t.td.GetShopCondition(401)));
  EXPECT_FALSE(UserInfo::IsRestGroup(nullptr));
}

TEST(UTimeDealInfo, ValueListBuildersLeaveTheRecordAlone) {
  DealTables t;
  const ToolData* td = &t.td;
  // The record starts with a single value, so each builder has to pad its copy to two slots: {3}
  // becomes {3, 0}. The check after the builder calls confirms that the record itself still holds
  // {3}.
  const UTimeDealInfo refine = Deal(402, 0, 0, {3});
  EXPECT_EQ(refine.CopyValues(), (std::vector<int32_t>{3, 0}));
  EXPECT_FALSE(refine.GetServerRest(td, refine.Values));
  // The rest flag is read from the list passed in and not from the record, so a caller can examine
  // a list it is about to send before anything is stored.
  EXPECT_TRUE(refine.GetServerRest(td, refine.GetValuesWithRest(td, 1)));
  EXPECT_EQ(refine.GetValuesWithRest(td, 1), (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(refine.GetValuesWithRefineAdd(td, 4), (std::vector<int32_t>{7, 0}));
  EXPECT_EQ(refine.GetValuesWithRefineReset(td), (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(refine.GetValuesWithEnd(td, 12), (std::vector<int32_t>{0, 0}));  // slot 0 is the refine slot
  EXPECT_EQ(refine.Values, (std::vector<int32_t>{3}));
  const UTimeDealInfo limited = Deal(401, 0, 0);
  // The stage fail number 12 lands in slot 0 because this deal counts stage fails. The refine deal
  // above has no place for it, so there the number is ignored and the refine count is cleared
  // instead.
  EXPECT_EQ(limited.GetValuesWithEnd(td, 12), (std::vector<int32_t>{12, 0}));
  EXPECT_EQ(limited.GetStageFailCount(td), 0);
  EXPECT_EQ(Deal(401, 0, 0, {5, 1}).GetValuesWithStart(td), (std::vector<int32_t>{5, 1}));  // no refine, no rest
  // Starting a deal clears the rest flag but keeps the stage fail count, so {5, 1} becomes {5, 0}.
  // In deal 401 slot 1 is not a rest flag, so its 1 is left alone.
  EXPECT_EQ(Deal(404, 0, 0, {5, 1}).GetValuesWithStart(td), (std::vector<int32_t>{5, 0}));
  EXPECT_FALSE(limited.GetServerRest(td, {0, 1}));  // a deal that never rests
  // SetValue pads up to the slot; an unused kind changes nothing.
  std::vector<int32_t> list;
  refine.SetValue(td, list, UTimeDealInfo::EValueKind::Rest, 1);
  EXPECT_EQ(list, (std::vector<int32_t>{0, 1}));
  refine.SetValue(td, list, UTimeDealInfo::EValueKind::StageFail, 9);
  EXPECT_EQ(list, (std::vector<int32_t>{0, 1}));
}

TEST(UTimeDealInfo, WindowStates) {
  DealTables t;
  Player p(&t.td);
  const UserInfo& u = p.user;
  p.now = kT0;
  // Waiting: a window of exactly the waiting time; one millisecond shorter is a sale window.
  EXPECT_TRUE(Deal(401, kT0, kT0 + UTimeDealInfo::WAITING_TIME).IsWaiting(u));
  EXPECT_FALSE(Deal(401, kT0, kT0 + UTimeDealInfo::WAITING_TIME - 1).IsWaiting(u));
  EXPECT_TRUE(Deal(401, kT0, kT0 + UTimeDealInfo::WAITING_TIME - 1).IsActive(u));
  EXPECT_FALSE(Deal(401, kT0, kT0 + UTimeDealInfo::WAITING_TIME).IsActive(u));
  // Two zero times mean the deal has not been opened yet. A window that has a real time but no
  // length, like the next one, marks a deal that has ended.
  EXPECT_TRUE(Deal(401, 0, 0).IsNeverOpened(u));
  EXPECT_TRUE(Deal(401, kT0, kT0).IsEnded(u));
  // Resting deals: resting while the rest window runs, never waiting, active or ended.
  const UTimeDealInfo resting = Deal(402, kT0 - kMin, kT0 + kMin, {0, 1});
  EXPECT_TRUE(resting.HasRestFlag(u));
  EXPECT_TRUE(resting.IsRest(u));
  EXPECT_FALSE(resting.IsActive(u));
  EXPECT_FALSE(resting.IsExpired(u));
  // The same zero-length window counts as ended for deal 401 above. Here the rest flag in slot 1
  // prevents it, so the flag has to be looked at before the times.
  EXPECT_FALSE(Deal(402, kT0, kT0, {0, 1}).IsEnded(u));
  EXPECT_FALSE(Deal(402, kT0 - 2 * kMin, kT0 - kMin, {0, 1}).IsRest(u));  // the rest is over
  // The rest slot of a deal that never rests is not a rest flag.
  EXPECT_FALSE(Deal(401, kT0, kT0 + kMin, {0, 1}).HasRestFlag(u));
  EXPECT_TRUE(Deal(401, kT0, kT0 + kMin, {0, 1}).IsActive(u));
}

TEST(UTimeDealInfo, UnseenFirstWindow) {
  DealTables t;
  Player p(&t.td);
  // The row's unseen state is recognised by the window's length. 120 minutes equals
  // m_UnseenMaxMin, so the deal is unseen; 60 equals m_SellMin and is an ordinary sale. Changing
  // either number in the row changes how existing windows are read.
  EXPECT_TRUE(Deal(403, kT0, kT0 + 120 * kMin).IsUnseen(p.user));
  EXPECT_FALSE(Deal(403, kT0, kT0 + 60 * kMin).IsUnseen(p.user));
  EXPECT_FALSE(Deal(401, kT0, kT0 + 120 * kMin).IsUnseen(p.user));  // the row does not start unseen
  // A row whose unseen window is as long as its sale window is never unseen.
  TShopConditionData& same = t.Condition(406, EShopCondGroup::Equip, EShopCondType::EquipCycle);
  same.m_FromSeen = 1;
  same.m_UnseenMaxMin = 60;
  same.m_SellMin = 60;
  EXPECT_FALSE(Deal(406, kT0, kT0 + 60 * kMin).IsUnseen(p.user));
  // The row is edited through its reference, so the same 60 minute window now differs from the
  // sale time and counts as unseen.
  same.m_SellMin = 30;
  EXPECT_TRUE(Deal(406, kT0, kT0 + 60 * kMin).IsUnseen(p.user));
}

TEST(UTimeDealInfo, ActiveAndExpiredDependOnBuysSwitchesAndTheClock) {
  DealTables t;
  // The limit of 1 makes a single purchase use up the row, which the bought case further down
  // depends on.
  t.ShopRow(401, EShopGroupType::Package, 1);
  Player p(&t.td);
  UTimeDealInfo d = Deal(401, kT0 - kMin, kT0 + kMin);
  EXPECT_TRUE(d.IsActive(p.user));
  EXPECT_FALSE(d.IsExpired(p.user));
  p.config["LIMITPKG_ENABLE"] = 0;
  EXPECT_FALSE(d.IsActive(p.user));  // a switched-off group, whatever its times
  // LIMITPKG_ENABLE switches off the refine group along with the limited one. The equipment group
  // and deals without a group stay on.
  EXPECT_FALSE(p.user.IsTimeDealEnable(EShopCondGroup::Refine));
  EXPECT_TRUE(p.user.IsTimeDealEnable(EShopCondGroup::Equip));
  EXPECT_TRUE(p.user.IsTimeDealEnable(EShopCondGroup::None));
  p.config["LIMITPKG_ENABLE"] = 1;
  // The clock is exactly at the end of the window. The end is exclusive, so the deal stops being
  // active and counts as expired at the same millisecond, with no gap between the two states.
  p.now = kT0 + kMin;
  EXPECT_FALSE(d.IsActive(p.user));
  EXPECT_TRUE(d.IsExpired(p.user));
  // Marking the end as checked stops the deal from being reported as expired again. It is cleared
  // before the purchase check, so that only the purchase can explain the second false.
  d.EndChecked = true;
  EXPECT_FALSE(d.IsExpired(p.user));
  d.EndChecked = false;
  p.user.GetBuyInfo(401).Cnt = 1;  // bought: neither active nor expired
  EXPECT_FALSE(d.IsExpired(p.user));
  // Back inside the window, so the times alone would make the deal active and the false comes from
  // the purchase.
  p.now = kT0;
  EXPECT_FALSE(d.IsActive(p.user));
  // A deal without a condition row counts as active while its window runs.
  EXPECT_TRUE(Deal(777, kT0 - kMin, kT0 + kMin).IsActive(p.user));
  p.config["SOME_MIN"] = 15;
  EXPECT_EQ(p.user.GetTimeDealConfigTime("SOME_MIN"), 15 * kMin);
}

TEST(UserInfoTimeDeal, ReaderFillsBothCollectionsInAnswerOrder) {
  DealTables t;
  Player p(&t.td);
  p.now = kT0;
  UserInfo& user = p.user;
  user.UpdateTimeDealInfo(999, 1, 2);  // gone after the read
  // The answer holds the stage fail counter, the refine counter and then the deals, each with row,
  // start, end and an optional value list. The rows are deliberately out of numeric order, so the
  // check below can tell answer order from sorted order.
  Answer answer(R"([6000000000, 9, [[404, 1700000000000, 1700000060000, [7, 1]],
                                  [401, 1699999000000, 1699999060000],
                                  [402, 0, 0, [3]],
                                  [777, 5, 6],
                                  [405, 1, 2, []]]])");
  ASSERT_TRUE(user.READ_RES_TIMEDEAL_DATA(answer.Root()));
  EXPECT_EQ(user.FailGameCount, 6000000000);
  EXPECT_EQ(user.RefineGameCount, 9);
  ASSERT_EQ(user.DIC_TimeDealPackages.size(), 5u);
  std::vector<int> order;
  for (const auto& d : user.DIC_TimeDealPackages.All()) order.push_back(d->ShopIdx);
  EXPECT_EQ(order, (std::vector<int>{404, 401, 402, 777, 405}));
  EXPECT_EQ(user.GetTimeDeal(999), nullptr);
  const UTimeDealInfo* breakDeal = user.GetTimeDeal(404);
  ASSERT_NE(breakDeal, nullptr);
  EXPECT_EQ(breakDeal->Values, (std::vector<int32_t>{7, 1}));
  EXPECT_FALSE(breakDeal->ExpiredOnLoad);
  // Set during the read by comparing the end with the server time. Deal 401 ended 940,000 ms
  // before kT0 and is marked, while 404 still has 60,000 ms to run. The clock must therefore be
  // right before the answer is read.
  EXPECT_TRUE(user.GetTimeDeal(401)->ExpiredOnLoad);
  EXPECT_TRUE(user.GetTimeDeal(401)->Values.empty());
  // Deals without a condition row are in no group list.
  ASSERT_NE(user.GetTimeDeals(EShopCondGroup::Break), nullptr);
  // The group list and the lookup point to the same record, so a change made through one is
  // visible through the other.
  EXPECT_EQ(user.GetTimeDeals(EShopCondGroup::Break)->front(), breakDeal);
  // A group without deals gives a null pointer and not an empty list, so callers have to check
  // before they iterate.
  EXPECT_EQ(user.GetTimeDeals(EShopCondGroup::Equip), nullptr);
  std::size_t grouped = 0;
  for (EShopCondGroup g : {EShopCondGroup::Limited, EShopCondGroup::Refine, EShopCondGroup::Break})
    grouped += user.GetTimeDeals(g)->size();
  // Five deals were read but only 401, 402 and 404 have condition rows. 777 and 405 can be found
  // by row index only.
  EXPECT_EQ(grouped, 3u);

  // An empty deal list still sets both counters; an empty answer only clears.
  Answer noDeals(R"([4, 5, []])");
  EXPECT_TRUE(user.READ_RES_TIMEDEAL_DATA(noDeals.Root()));
  EXPECT_EQ(user.FailGameCount, 4);
  EXPECT_EQ(user.RefineGameCount, 5);
  EXPECT_TRUE(user.DIC_TimeDealPackages.empty());
  EXPECT_EQ(user.GetTimeDeals(EShopCondGroup::Break), nullptr);
  Answer empty(R"([])");
  EXPECT_TRUE(user.READ_RES_TIMEDEAL_DATA(empty.Root()));
  EXPECT_EQ(user.FailGameCount, 4);
}

TEST(UserInfoTimeDeal, BrokenEntriesAreReportedAndSkippedOrKeepTheirOldValues) {
  DealTables t;
  Player p(&t.td);
  UserInfo& user = p.user;
  Answer first(R"([1, 2, [[401, 100, 200, [4, 0]]]])");
  ASSERT_TRUE(user.READ_RES_TIMEDEAL_DATA(first.Root()));
  // This reader applies what it can and still returns false, unlike the buy record reader. The
  // second counter becomes 3, deal 401 takes its new end and first value, the entry without a row
  // index is skipped, and 402 is added although its values are not a list.
  Answer broken(R"(["many", 3, [[401, "soon", 300, [5, "x"]], ["bad", 1, 2], [402, 1, 2, 7]]])");
  EXPECT_FALSE(user.READ_RES_TIMEDEAL_DATA(broken.Root()));
  EXPECT_EQ(user.FailGameCount, 1);  // mistyped: kept
  EXPECT_EQ(user.RefineGameCount, 3);
  ASSERT_EQ(user.DIC_TimeDealPackages.size(), 2u);
  const UTimeDealInfo* d = user.GetTimeDeal(401);
  EXPECT_EQ(d->Stime, 100);  // mistyped: the old start stays
  EXPECT_EQ(d->Etime, 300);
  EXPECT_EQ(d->Values, (std::vector<int32_t>{5, 0}));
  EXPECT_NE(user.GetTimeDeal(402), nullptr);  // values that are not a list: reported, record kept
  Answer notArray(R"({"a": 1})");
  EXPECT_FALSE(user.READ_RES_TIMEDEAL_DATA(notArray.Root()));
  EXPECT_EQ(user.DIC_TimeDealPackages.size(), 2u);
  Answer listMissing(R"([1, 2])");
  EXPECT_FALSE(user.READ_RES_TIMEDEAL_DATA(listMissing.Root()));
  EXPECT_EQ(user.DIC_TimeDealPackages.size(), 2u);  // no readable list: the records stay
  // After the failed reads the group list must still lead to the records that were kept. Clearing
  // one collection before the answer is known to be readable would leave the two out of step.
  ASSERT_NE(user.GetTimeDeals(EShopCondGroup::Limited), nullptr);
  EXPECT_EQ(user.GetTimeDeals(EShopCondGroup::Limited)->front(), user.GetTimeDeal(401));
  Answer listMistyped(R"([1, 2, "none"])");
  EXPECT_FALSE(user.READ_RES_TIMEDEAL_DATA(listMistyped.Root()));
  EXPECT_EQ(user.DIC_TimeDealPackages.size(), 2u);
}

TEST(UserInfoTimeDeal, UpdatesReplaceInPlaceAndCopiesOwnTheirRecords) {
  DealTables t;
  Player p(&t.td);
  UserInfo& user = p.user;
  user.AddTimeDealInfo(Deal(401, 1, 2, {3}));
  user.AddTimeDealInfo(Deal(402, 1, 2));
  user.GetTimeDeal(401)->EndChecked = true;
  user.GetTimeDeal(401)->ExpiredOnLoad = true;
  const std::vector<int32_t> values{9, 9};
  // An update resets EndChecked and ExpiredOnLoad, because a new window has not been checked or
  // expired yet. It writes into the existing record, so pointers from an earlier GetTimeDeal or
  // from a group list still lead to the current data.
  UTimeDealInfo& updated = user.UpdateTimeDealInfo(401, 10, 20, &values);
  EXPECT_EQ(&updated, user.GetTimeDeal(401));
  EXPECT_EQ(updated.Stime, 10);
  EXPECT_FALSE(updated.EndChecked);
  EXPECT_FALSE(updated.ExpiredOnLoad);
  EXPECT_EQ(updated.Values, values);
  // Leaving out the value list empties the stored one; it does not mean that the old values are
  // kept. A caller that only wants to move the window has to pass the values along.
  user.UpdateTimeDealInfo(401, 10, 20);
  EXPECT_TRUE(user.GetTimeDeal(401)->Values.empty());
  user.UpdateTimeDealInfo(403, 5, 6);  // a new record goes to the end and into its group
  user.AddTimeDealInfo(Deal(401, 7, 8));  // replacing keeps the place and the group entry
  std::vector<int> order;
  for (const auto& d : user.DIC_TimeDealPackages.All()) order.push_back(d->ShopIdx);
  EXPECT_EQ(order, (std::vector<int>{401, 402, 403}));
  ASSERT_EQ(user.GetTimeDeals(EShopCondGroup::Limited)->size(), 1u);
  EXPECT_EQ(user.GetTimeDeals(EShopCondGroup::Limited)->front()->Stime, 7);
  EXPECT_EQ(user.GetTimeDeals(EShopCondGroup::Equip)->front()->ShopIdx, 403);

  // A copy of the player has records of its own: changing it leaves the original alone.
  UserInfo copy(user);
  copy.GetTimeDeal(401)->Stime = 99;
  EXPECT_EQ(copy.GetTimeDeals(EShopCondGroup::Limited)->front()->Stime, 99);
  EXPECT_EQ(user.GetTimeDeal(401)->Stime, 7);
  EXPECT_EQ(user.GetTimeDeals(EShopCondGroup::Limited)->front()->Stime, 7);
}

TEST(UserInfoTimeDeal, LogTimeIsClockText) {
  const std::string text = UserInfo::TimeDealLogTime(kT0);
  // Only the length and the two colons are checked, not the digits, so the result does not depend
  // on the time zone of the machine.
  ASSERT_EQ(text.size(), 8u);
  EXPECT_EQ(text[2], ':');
  EXPECT_EQ(text[5], ':');
}

// --- The whole user-info answer ----------------------------------------------------------------

namespace {
// Positions carry the meaning: element 2 is the shield, 10 supplies the coin amount of 120, 11 the
// buy records and 12 the time deals. Two later tests depend on the exact text. One replaces pieces
// by searching for their literal spelling, where std::string::replace throws if the piece is not
// found; the other splits the text and counts 13 elements.
constexpr const char* kAnswerWithShopAndDeals = R"([
  {"lvl": 7, "nickname": "Rook", "change_nick": 1, "profile_icon": 3, "profile_frame": 4, "iap_count": 2},
  [5, 1, 2, 0, 11, 12],
  [6, 2, 4],
  [[101, 4, 1]],
  [[501, 2]],
  [],
  {"equip_1": 1, "equip_2": 2, "equip_3": 3, "equip_4": 4, "equip_5": 5, "equip_6": 6},
  [{"deck_idx": 0, "choose": 1, "equip_item": {}, "equip_chip": {}}],
  [],
  [],
  [[2, 0, 120, 0]],
  [[12, 1, 1000, 3], [10, 2, 2000, 4, 40]],
  [11, 12, [[401, 1700000000000, 1700000060000, [4, 0]]]]
])";
}  // namespace

TEST(UserInfo, FullUserReadFillsShieldShopAndTimeDeals) {
  DealTables t;
  t.ShopRow(10, EShopGroupType::Gacha, 0);
  t.ShopRow(12, EShopGroupType::Cash, 0);
  Player p(&t.td);
  Answer answer(kAnswerWithShopAndDeals);
  ASSERT_EQ(p.user.READ_RES_USER_INFO_ALL(answer.Root()), 0);
  EXPECT_EQ(p.user.Shield.LV, 6);
  EXPECT_EQ(p.user.Shield.SkillLv, (std::map<int32_t, int32_t>{{1, 2}, {2, 4}}));
  EXPECT_EQ(p.user.BuyInfo.at(12).TotalCnt, 3);
  EXPECT_EQ(p.user.BuyInfo.at(10).TotalCnt, 40);
  EXPECT_EQ(p.user.FailGameCount, 11);
  ASSERT_NE(p.user.GetTimeDeal(401), nullptr);
  EXPECT_EQ(p.user.GetTimeDeal(401)->Values, (std::vector<int32_t>{4, 0}));
  EXPECT_EQ(p.user.Coin(), 120);

  // A broken buy-record element fails the whole answer and leaves the buy records as they were;
  // the other elements are still applied.
  std::string broken = kAnswerWithShopAndDeals;
  // The 17 is the length of the piece searched for, and the 8 in the next line likewise. Only the
  // row index turns into text, so the element is still well-formed JSON and fails for its content.
  broken.replace(broken.find("[[12, 1, 1000, 3]"), 17, R"([["x", 1, 1000, 3])");
  // The level changes from 7 to 8 so that the second read leaves a trace. With the same level, the
  // check could not tell whether element 0 had been applied again.
  broken.replace(broken.find("\"lvl\": 7"), 8, "\"lvl\": 8");
  Answer brokenAnswer(broken);
  EXPECT_EQ(p.user.READ_RES_USER_INFO_ALL(brokenAnswer.Root()), -1);
  EXPECT_EQ(p.user.LV, 8);
  EXPECT_EQ(p.user.BuyInfo.size(), 2u);
  EXPECT_EQ(p.user.BuyInfo.at(12).TotalCnt, 3);
  EXPECT_EQ(p.user.GetTimeDeal(401)->Stime, 1700000000000);
}

TEST(UserInfo, NewReadersRefuseWrongShapesWithoutCrashing) {
  DealTables t;
  t.ShopRow(10, EShopGroupType::Gacha, 0);
  const char* shapes[] = {R"(null)", R"(5)", R"("text")", R"({})", R"({"a": [1]})", R"(true)", R"(1.5)"};
  for (const char* shape : shapes) {
    SCOPED_TRACE(shape);
    Player p(&t.td);
    // State is put in place before the reads, because on an empty player a reader that wrongly
    // cleared everything would look the same as one that changed nothing.
    p.user.Shield.LV = 2;
    p.user.GetBuyInfo(10).Cnt = 1;
    p.user.UpdateTimeDealInfo(401, 1, 2);
    Answer a(shape);
    EXPECT_FALSE(p.user.READ_RES_SHIELDINFO(a.Root()));
    EXPECT_FALSE(p.user.READ_RES_BUYINFO_DATA(a.Root()));
    EXPECT_FALSE(p.user.READ_RES_PIDINFO_DATA(a.Root()));
    EXPECT_FALSE(p.user.READ_RES_TIMEDEAL_DATA(a.Root()));
    // A node that is not an array changes nothing.
    EXPECT_EQ(p.user.Shield.LV, 2);
    EXPECT_EQ(p.user.BuyInfo.at(10).Cnt, 1);
    EXPECT_NE(p.user.GetTimeDeal(401), nullptr);
  }
  // Elements of the wrong shape inside an array are reported and skipped.
  const char* inner[] = {R"([null])", R"([5])", R"([{}])", R"([[]])", R"([[[1]]])", R"(["x"])"};
  for (const char* shape : inner) {
    SCOPED_TRACE(shape);
    Player p(&t.td);
    Answer a(shape);
    EXPECT_FALSE(p.user.READ_RES_BUYINFO_DATA(a.Root()));
    EXPECT_FALSE(p.user.READ_RES_PIDINFO_DATA(a.Root()));
    EXPECT_FALSE(p.user.READ_RES_TIMEDEAL_DATA(a.Root()));
    // [5] is a whole shield answer (level 5, no skills); every other shape is not.
    EXPECT_EQ(p.user.READ_RES_SHIELDINFO(a.Root()), std::string_view(shape) == "[5]");
    EXPECT_TRUE(p.user.BuyInfo.empty());
    EXPECT_TRUE(p.user.PIDs.empty());
  }
}

namespace {
// The top-level elements of a readable array description, as text.
std::vector<std::string> TopLevelElements(const std::string& text) {
  // Commas split only outside quotes and at depth 0, so [1,[2,3],{"a":4}] gives the three parts 1,
  // [2,3] and {"a":4}. Line breaks and spaces around an element stay in its text, which JSON
  // parsing ignores. Escaped quotes are not recognised, so the input must not contain any.
  std::vector<std::string> parts;
  int depth = 0;
  bool inText = false;
  std::string cur;
  for (std::size_t k = text.find('[') + 1; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '"') inText = !inText;
    if (!inText && (c == '[' || c == '{')) ++depth;
    if (!inText && (c == ']' || c == '}')) {
      // A closing bracket at depth 0 belongs to the outer array and ends the scan. The last
      // element has no comma after it, which is why it is added after the loop.
      if (depth == 0) break;
      --depth;
    }
    if (!inText && depth == 0 && c == ',') {
      parts.push_back(cur);
      cur.clear();
      continue;
    }
    cur += c;
  }
  parts.push_back(cur);
  return parts;
}
}  // namespace

TEST(UserInfo, EveryElementOfTheAnswerBrokenInTurnFailsTheReadAndTheRestStillLands) {
  DealTables t;
  t.ShopRow(10, EShopGroupType::Gacha, 0);
  t.ShopRow(12, EShopGroupType::Cash, 0);
  const std::vector<std::string> parts = TopLevelElements(kAnswerWithShopAndDeals);
  // The numbers 0, 2, 10, 11 and 12 used below are positions in this list. If the answer gained or
  // lost an element they would point at the wrong ones, so the count is checked first.
  ASSERT_EQ(parts.size(), 13u);
  for (std::size_t broken = 0; broken < parts.size(); ++broken) {
    SCOPED_TRACE(broken);
    std::string answer = "[";
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (i > 0) answer += ",";
      // A bare 7 is valid JSON but neither an array nor an object, so it has the wrong shape at
      // each of the 13 positions. The answer as a whole still parses, and only the chosen element
      // can fail.
      answer += i == broken ? std::string("7") : parts[i];
    }
    answer += "]";
    // A new player each round, so a value found afterwards must come from this read and cannot be
    // left over from an earlier one.
    Player p(&t.td);
    Answer a(answer);
    EXPECT_EQ(p.user.READ_RES_USER_INFO_ALL(a.Root()), -1);
    // Each check is skipped only for the element that supplies its value. In the round with
    // element 2 broken, for example, the shield level is not checked but the level, coins, buy
    // records and deal 401 are.
    if (broken != 0) {
      EXPECT_EQ(p.user.LV, 7);
    }
    if (broken != 2) {
      EXPECT_EQ(p.user.Shield.LV, 6);
    }
    if (broken != 10) {
      EXPECT_EQ(p.user.Coin(), 120);
    }
    if (broken != 11) {
      EXPECT_EQ(p.user.BuyInfo.size(), 2u);
    }
    if (broken != 12) {
      EXPECT_NE(p.user.GetTimeDeal(401), nullptr);
    }
  }
  // The whole answer with one element too few fails on the missing one alone.
  std::string shortAnswer = "[";
  // The condition i + 1 < size leaves out the last element, the time deals. The read reports
  // failure, yet the buy records just before it are still applied.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) shortAnswer += (i > 0 ? "," : "") + parts[i];
  shortAnswer += "]";
  Player p(&t.td);
  Answer a(shortAnswer);
  EXPECT_EQ(p.user.READ_RES_USER_INFO_ALL(a.Root()), -1);
  EXPECT_EQ(p.user.BuyInfo.size(), 2u);
  EXPECT_TRUE(p.user.DIC_TimeDealPackages.empty());
}

TEST(UserInfoSave, ShieldBuyRecordsAndTimeDealsSurviveTheSavedState) {
  DealTables t;
  UserInfo user(&t.td);
  user.Shield.LV = 5;
  user.Shield.SkillLv = {{1, 2}, {3, 4}};
  ShopBuyInfo& buy = user.GetBuyInfo(44);
  buy.Cnt = 2;
  buy.BTime = kT0;
  // This total and the fail counter below are larger than 32 bits can hold, so a save format that
  // narrowed them would show up in the comparison.
  buy.TotalCnt = 6000000000;
  user.FailGameCount = 6000000001;
  user.RefineGameCount = 3;
  // Added in the order 404, 777, 401, which is neither ascending nor descending, so the check
  // after loading proves that the order of adding is kept. 777 has no condition row and must
  // survive the save as well.
  user.AddTimeDealInfo(Deal(404, 10, 20, {7, 1}));
  user.AddTimeDealInfo(Deal(777, 30, 40));
  user.AddTimeDealInfo(Deal(401, 50, 60, {2}));
  user.GetTimeDeal(401)->EndChecked = true;

  UserInfo back(&t.td);
  ASSERT_TRUE(back.FromSaveText(user.ToSaveText()));
  EXPECT_EQ(back.Shield.LV, 5);
  EXPECT_EQ(back.Shield.SkillLv, user.Shield.SkillLv);
  EXPECT_EQ(back.BuyInfo.at(44).Cnt, 2);
  EXPECT_EQ(back.BuyInfo.at(44).BTime, kT0);
  EXPECT_EQ(back.BuyInfo.at(44).TotalCnt, 6000000000);
  EXPECT_EQ(back.FailGameCount, 6000000001);
  EXPECT_EQ(back.RefineGameCount, 3);
  std::vector<int> order;
  for (const auto& d : back.DIC_TimeDealPackages.All()) order.push_back(d->ShopIdx);
  EXPECT_EQ(order, (std::vector<int>{404, 777, 401}));
  EXPECT_EQ(back.GetTimeDeal(404)->Values, (std::vector<int32_t>{7, 1}));
  EXPECT_TRUE(back.GetTimeDeal(401)->EndChecked);
  // Loading must fill the group lists too, with pointers to the loaded records. The player being
  // loaded needs the tables for that, since a deal's group comes from its condition row.
  EXPECT_EQ(back.GetTimeDeals(EShopCondGroup::Break)->front(), back.GetTimeDeal(404));

  // A saved state written before these parts were kept still reads, with them empty.
  nlohmann::json older = nlohmann::json::parse(user.ToSaveText());
  older.erase("Shield");
  older.erase("BuyInfo");
  older.erase("TimeDeal");
  UserInfo fromOlder(&t.td);
  ASSERT_TRUE(fromOlder.FromSaveText(older.dump()));
  EXPECT_EQ(fromOlder.Shield.LV, 0);
  EXPECT_TRUE(fromOlder.BuyInfo.empty());
  EXPECT_TRUE(fromOlder.DIC_TimeDealPackages.empty());
  // A damaged part refuses the whole text and keeps the state as it was.
  nlohmann::json damaged = nlohmann::json::parse(user.ToSaveText());
  // Puts text in place of a number in the first saved deal, 404. The text is still valid JSON, so
  // the refusal has to come from checking the fields and not from parsing.
  damaged["TimeDeal"]["Deals"][0][1] = "later";
  EXPECT_FALSE(back.FromSaveText(damaged.dump()));
  EXPECT_EQ(back.GetTimeDeal(404)->Stime, 10);
}

TEST(UserInfoShop, CatalogueKeepsOpenRowsOfItsGroupsAndTheBadgeWantsAFreeRowLeft) {
  ShopTables t;
  TShopInfoData& gems = t.ShopRow(501, EShopGroupType::Cash, 0);
  gems.m_Price.Type = EPriceType::IAP;  // a money row: open only with a product id
  TShopInfoData& daily = t.ShopRow(502, EShopGroupType::DayLimit, 1);
  daily.m_Price.Type = EPriceType::None;  // free once a day
  daily.m_GroupValue = 1;
  t.ShopRow(503, EShopGroupType::Coin, 0).m_Price = PriceInfo::Item(static_cast<int>(EItemIdx::Cash), 10);
  t.ShopRow(504, EShopGroupType::Package, 0);  // not a catalogue group
  Player p(&t.td);
  // Queries the catalogue anew on each call, so the same lambda shows the rows before and after
  // the product ids arrive.
  const auto indexes = [&] {
    std::vector<int> out;
    for (const TShopInfoData* row : p.user.GetShopItems()) out.push_back(row->m_Idx);
    return out;
  };
  EXPECT_EQ(indexes(), (std::vector<int>{502, 503}));
  Answer pids(R"([["gems_100", 0, 501]])");
  ASSERT_TRUE(p.user.READ_RES_PIDINFO_DATA(pids.Root()));
  EXPECT_EQ(indexes(), (std::vector<int>{501, 502, 503}));

  // Row 502 alone raises the badge: it costs nothing and one purchase is left. 501 costs money and
  // 503 costs 10 Cash, so once 502 is used up the badge goes out.
  EXPECT_TRUE(p.user.IsShopAlram());
  p.user.GetBuyInfo(502).Cnt = 1;  // the free row is used up
  EXPECT_FALSE(p.user.IsShopAlram());
  p.user.GetBuyInfo(502).Cnt = 0;
  // A window of the row's group decides while it exists.
  p.user.ShopDayInfos.push_back({EShopGroupType::DayLimit, 1, kT0 + kMin, kT0 + 2 * kMin});
  EXPECT_FALSE(p.user.IsOpen_ShopItem(502));
  // The row leads to its window through its group together with m_GroupValue, here DayLimit and 1.
  // Without any window the row was open; once one exists, its start and end decide, so the row
  // stays closed until kT0 + kMin.
  EXPECT_EQ(p.user.GetShopDayInfo(502), &p.user.ShopDayInfos.front());
  EXPECT_FALSE(p.user.IsShopAlram());
  p.now = kT0 + kMin;
  EXPECT_TRUE(p.user.IsOpen_ShopItem(502));
  EXPECT_FALSE(p.user.IsOpen_ShopItem(999));
}

TEST(UserInfoShop, NoBadgeWhileTheShopIsLocked) {
  ShopTables t;
  t.ShopRow(502, EShopGroupType::DayLimit, 1).m_Price.Type = EPriceType::None;
  UserInfo user(&t.td);
  bool locked = true;
  UserInfoHooks hooks;
  // The lambda holds locked by reference, so setting it to false below unlocks the shop without
  // setting the hooks again.
  hooks.IsLockContent = [&](EContentType c) { return locked && c == EContentType::Menu_Shop; };
  user.SetHooks(hooks);
  EXPECT_FALSE(user.IsShopAlram());
  locked = false;
  EXPECT_TRUE(user.IsShopAlram());
}

TEST(ShopBuyInfo, DailyLimitPeriodEndsAtTheServersResetHour) {
  constexpr int64_t kHour = 60 * kMin;
  constexpr int64_t kMidnight = 19'676LL * 86'400'000;  // a UTC midnight
  ShopTables t;
  t.ShopRow(310, EShopGroupType::DayLimit, 1).LimitInitInfo = TimeInitInfo{ETimeInitType::ServerResetTime, 1440};
  UserInfo user(&t.td);
  int64_t now = kMidnight + 10 * kHour;
  UserInfoHooks hooks;
  hooks.ServerTimeMs = [&] { return now; };
  // The server resets at 09:00 UTC: the reset governing a day is at 09:00 of that day or the one before.
  hooks.ServerResetTimeMs = [&] { return kMidnight + 9 * kHour + ((now - kMidnight - 9 * kHour) / 86'400'000) * 86'400'000; };
  // The reset hook rounds down to the latest 09:00. At hour 32 that is (32 - 9) / 24 = 0 whole
  // days, so the reset of the first day; at hour 33 it is 1, the next day's. The integer division
  // rounds toward zero, so the formula fits only times from the first 09:00 onwards, as used here.
  user.SetHooks(hooks);
  // Only the time of day is kept from the reset, 9 hours after midnight, and not the full
  // timestamp.
  EXPECT_EQ(user.ServerResetMs(), 9 * kHour);
  ShopBuyInfo& buy = user.GetBuyInfo(310);
  buy.Cnt = 1;
  buy.BTime = kMidnight + 10 * kHour;
  now = kMidnight + 32 * kHour;  // the next day, before its 09:00 reset
  EXPECT_TRUE(buy.IsSoldOut(user));
  // The purchase was at hour 10 and the next reset is at hour 33, so one hour is left at hour 32.
  // Counting 1440 minutes from the purchase would give two hours instead.
  EXPECT_EQ(buy.GetRemainingTime(user), kHour);
  // Exactly at the reset, 23 hours after the purchase, the period is over and the row can be
  // bought again.
  now = kMidnight + 33 * kHour;
  EXPECT_EQ(buy.GetBuyCnt(user), 0);
  EXPECT_FALSE(buy.IsSoldOut(user));
}
