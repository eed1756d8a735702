// Heroes and skins: the derived values the lobby reads of a hero, the skin-skill option of a
// slot and the skin unlock or level-up check.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "tests/user/records/user_fixture.h"
#include "user/user_info.h"

using user_test::Tables;

namespace {

constexpr int kCoin = static_cast<int>(EItemIdx::Coin);
constexpr int kChip = 9001;      // hero 101's upgrade item
constexpr int kSkinItem = 9100;  // every skin's upgrade item
constexpr int kGem = static_cast<int>(EItemIdx::Cash);

struct HeroTables : Tables {
  HeroTables() {
    Hero(101, 3, kChip);
    for (int lv = 1; lv <= 4; ++lv) HeroLevel(lv, 100 * lv, lv, 0.05f * static_cast<float>(lv));
    auto ui = std::make_unique<TStringTable>("ui");
    ui->DIC_Idx[3006] = "{0} Lv.{1}";
    ui->DIC_Idx[77] = "Scout";
    td.InstallString(ToolData::StringTable::UI, std::move(ui));
  }
  // Level lv costs `gold` coins and `chips` of the hero's item; the level's critical-damage bonus
  // is `cri`. The highest hero level is the highest level given, as the table reader counts it.
  void HeroLevel(int lv, int gold, int chips, float cri) {
    auto rec = std::make_unique<TUpgrade_UnitData>();
    rec->LV = lv;
    rec->Price = {gold, chips};
    rec->Option = OptionInfo{-1, -1, EOptionType::CriDMG_Per, cri, ECardOpStack::Add};
    td.UnitUP.DIC_LV[lv] = rec.get();
    td.UnitUP.MaxLV = std::max(td.UnitUP.MaxLV, lv);
    td.UnitUP.m_Store.push_back(std::move(rec));
  }
  void Hero(int idx, int openLV, int chipItem) {
    auto rec = std::make_unique<TUnitInfoData>();
    rec->Unit = idx;
    rec->OpenLV = openLV;
    rec->Name = 77;
    rec->Icon = "UI/Icon/Hero_101";
    td.UnitInfo.DIC_Unit[idx] = rec.get();
    td.UnitInfo.m_Store.push_back(std::move(rec));
    Item(chipItem, EItemType::UnitUP);
    td.ItemInfo.DIC_UpItem[EItemType::UnitUP][idx] = td.ItemInfo.DIC_Idx[chipItem];
  }
  // A hero costume of hero `unit` with levels 0..max-1 costing `price` upgrade items each, and a
  // second price of `price2Cnt` of `price2Idx` for hero skins. Upgrade rows are kept per grade,
  // so skins with different prices need different grades.
  TSkinInfoData& HeroSkin(int idx, int unit, int max, int price, int price2Idx = 0, int price2Cnt = 0,
                          EGrade grade = EGrade::Normal) {
    auto rec = std::make_unique<TSkinInfoData>();
    rec->Idx = idx;
    rec->Type = ESkinType::Unit;
    rec->Group = unit;
    rec->MaxLevel = max;
    rec->UpgradeItem = kSkinItem;
    rec->Grade = grade;
    auto& ref = *rec;
    td.SkinInfo.DIC_Idx[idx] = rec.get();
    td.SkinInfo.DIC_Type[ESkinType::Unit].push_back(rec.get());
    td.SkinInfo.DIC_UnitGruop[unit].push_back(rec.get());
    td.SkinInfo.m_Store.push_back(std::move(rec));
    for (int lv = 0; lv < max; ++lv) {
      auto up = std::make_unique<TUpgrade_SkinData>();
      up->Grade = grade;
      up->LV = lv;
      up->Price = price;
      up->Price2Idx = {0, 0, price2Idx};
      up->Price2Cnt = price2Cnt;
      td.SkinUP.DIC_Grade_LV[grade][lv] = up.get();
      td.SkinUP.m_Store.push_back(std::move(up));
    }
    return ref;
  }
  void SkinOption(int idx) {
    auto rec = std::make_unique<TItemOptionInfoData>();
    rec->Idx = idx;
    td.ItemOption.DIC_Idx[idx] = rec.get();
    td.ItemOption.m_Store.push_back(std::move(rec));
  }
  // The hero's element row: `value` from level `lv` on.
  void Element(int unit, int lv, float value) {
    auto& rec = td.UnitStat.DIC_Unit[unit];
    if (!rec) {
      rec = std::make_unique<TUnitStatData>();
      rec->Unit = unit;
    }
    rec->Add(lv, 0, 0, EOptionType::Element, value);
  }
};

}  // namespace

TEST(UUnit, NewRecordStartsAtLevelOneAndLockedHeroesReportZero) {
  HeroTables t;
  UserInfo user(&t.td);
  EXPECT_EQ(user.GetUnit(101).LV, 1);
  EXPECT_EQ(user.GetUnit(101).Idx, 101);
  user.LV = 2;
  EXPECT_FALSE(user.GetUnit(101).IsOpen(user));
  EXPECT_EQ(user.GetUnitLV(101), 0);
  user.LV = 3;
  EXPECT_TRUE(user.GetUnit(101).IsOpen(user));
  EXPECT_EQ(user.GetUnitLV(101), 1);
  // A hero the tables do not know is never open.
  EXPECT_FALSE(user.GetUnit(555).IsOpen(user));
}

TEST(UUnit, UpgradeAlarmNeedsAnOpenHeroAndEveryPrice) {
  HeroTables t;
  t.HeroLevel(5, 0, 0, 0.3f);   // a level with no price at all
  t.HeroLevel(6, 600, 6, 0.3f);  // the highest level
  struct Case {
    const char* name;
    int playerLV, heroLV, coins, chips;
    bool alarm;
  };
  const std::vector<Case> cases{
      {"both prices held", 3, 2, 200, 2, true},
      {"chips short", 3, 2, 200, 1, false},
      {"coins short", 3, 2, 199, 2, false},
      {"locked hero", 2, 2, 9999, 99, false},
      {"level without a price", 3, 5, 9999, 99, false},
      {"highest level, whose row still names a price", 3, 6, 9999, 99, false},
      {"level without a record", 3, 9, 9999, 99, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserInfo user(&t.td);
    user.LV = c.playerLV;
    user.GetUnit(101).LV = c.heroLV;
    user.AddItem(kCoin, c.coins);
    user.AddItem(kChip, c.chips);
    EXPECT_EQ(user.GetUnit(101).IsUpgradeAlram(user), c.alarm);
    EXPECT_EQ(user.IsUnitUpgradeAlram(), c.alarm);
  }
}

TEST(UUnit, SkinAlarmLooksAtTheHerosOwnSkinsBelowTheirTopLevel) {
  HeroTables t;
  t.HeroSkin(601, 101, 2, 5);
  t.HeroSkin(701, 102, 2, 1, 0, 0, EGrade::Rare);  // another hero's costume
  UserInfo user(&t.td);
  user.LV = 3;
  UUnit& hero = user.GetUnit(101);
  EXPECT_FALSE(hero.IsSkinAlram(user));
  user.AddItem(kSkinItem, 5);
  EXPECT_TRUE(hero.IsSkinAlram(user));
  EXPECT_TRUE(user.IsUnitSkinAlram());
  user.Skin[601] = 2;  // at its top level
  EXPECT_FALSE(hero.IsSkinAlram(user));
  user.Skin[601] = 1;
  user.LV = 1;  // locked again
  EXPECT_FALSE(hero.IsSkinAlram(user));
  // A hero without a skin group never alarms.
  user.LV = 3;
  t.Hero(103, 1, 9003);
  EXPECT_FALSE(user.GetUnit(103).IsSkinAlram(user));
}

TEST(UUnit, CriticalDamageOfTheLevelAndWhatTheNextLevelAdds) {
  HeroTables t;  // levels 1..4 give 5 % per level; 4 is the highest
  UserInfo user(&t.td);
  UUnit& hero = user.GetUnit(101);
  hero.LV = 2;
  EXPECT_FLOAT_EQ(hero.GetStat_LV_CriDMG_Per(t.td), 0.10f);
  EXPECT_FLOAT_EQ(hero.GetNextStat_LV_CriDMG_Per_AddValue(t.td), 0.05f);
  hero.LV = 4;
  EXPECT_FLOAT_EQ(hero.GetStat_LV_CriDMG_Per(t.td), 0.20f);
  EXPECT_FLOAT_EQ(hero.GetNextStat_LV_CriDMG_Per_AddValue(t.td), 0.0f);
  hero.LV = 9;  // beyond the table
  EXPECT_FLOAT_EQ(hero.GetStat_LV_CriDMG_Per(t.td), 0.0f);
  EXPECT_FLOAT_EQ(hero.GetNextStat_LV_CriDMG_Per_AddValue(t.td), 0.0f);
}

TEST(UUnit, ElementAtTheHerosLevelRoundsHalvesToEven) {
  HeroTables t;
  t.Element(101, 1, 2.5f);
  t.Element(101, 3, 3.5f);
  t.Element(102, 1, 4.4f);
  UserInfo user(&t.td);
  UUnit& hero = user.GetUnit(101);
  hero.LV = 2;
  EXPECT_EQ(hero.GetElement(t.td), EElement::Earth);  // 2.5 -> 2
  hero.LV = 3;
  EXPECT_EQ(hero.GetElement(t.td), EElement::Fire);  // 3.5 -> 4
  EXPECT_EQ(user.GetUnit(102).GetElement(t.td), EElement::Fire);
  EXPECT_EQ(user.GetUnit(999).GetElement(t.td), EElement::None);
}

TEST(UUnit, IconAndLevelTitleComeFromTheTables) {
  HeroTables t;
  UserInfo user(&t.td);
  UUnit& hero = user.GetUnit(101);
  hero.LV = 7;
  EXPECT_EQ(hero.Unit_LVTitle(t.td), "Scout Lv.7");
  EXPECT_EQ(hero.GetIcon(t.td), "UI/Icon/Hero_101");
  EXPECT_EQ(hero.GetPower(), 0);
  EXPECT_EQ(hero.Grade(), EGrade::Normal);
  EXPECT_EQ(user.GetUnit(999).GetIcon(t.td), "");
}

TEST(UserInfoUnit, SkinSkillOptionOfASlot) {
  HeroTables t;
  t.SkinOption(8801);
  t.SkinOption(8802);
  t.HeroSkin(601, 101, 1, 1).Unit_Options = {8801, 8802};
  t.HeroSkin(602, 101, 1, 1).Unit_Options = {4444};  // names an option set that does not exist
  UserInfo user(&t.td);
  user.UnitSkinSkill = {0, 601, 602};
  EXPECT_EQ(user.GetUnitSkinSkill_Option(0), nullptr);  // empty slot
  const TItemOptionInfoData* first = user.GetUnitSkinSkill_Option(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Idx, 8801);
  EXPECT_EQ(user.GetUnitSkinSkill_Option(2), nullptr);
  EXPECT_EQ(user.GetUnitSkinSkill_Option(-1), nullptr);
  EXPECT_EQ(user.GetUnitSkinSkill_Option(3), nullptr);
}

TEST(UserInfoSkin, OwnedSkinsAndLevelGains) {
  UserInfo user;
  EXPECT_TRUE(user.IsOpenSkin(0));
  EXPECT_FALSE(user.IsOpenSkin(601));
  user.AddSkinLv(601);
  EXPECT_TRUE(user.IsOpenSkin(601));
  EXPECT_EQ(user.GetSkinLV(601), 1);
  user.AddSkinLv(601);
  EXPECT_EQ(user.GetSkinLV(601), 2);
}

TEST(UserInfoSkin, LevelUpChecksTheMainThenTheSecondPrice) {
  HeroTables t;
  t.HeroSkin(601, 101, 3, 10, kGem, 50);
  t.HeroSkin(602, 101, 3, 10, 0, 50, EGrade::Rare);  // no second price for hero skins
  struct Case {
    const char* name;
    int skin;
    bool owned;
    int skinItems, gems;
    const char* sent;  // "up", "unlock" or ""
    int result;
  };
  const std::vector<Case> cases{
      {"owned, main price held", 601, true, 10, 0, "up", 0},
      {"not owned, main price held", 601, false, 10, 0, "unlock", 0},
      {"main short, second held", 601, true, 9, 50, "up", 0},
      {"both short", 601, true, 9, 49, "", UserInfo::ERROR_SKIN_ITEM},
      {"main short, no second price", 602, true, 9, 999, "", UserInfo::ERROR_SKIN_ITEM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserInfo user(&t.td);
    std::vector<std::pair<std::string, int>> sent;
    UserInfoHooks hooks;
    hooks.SendSkinLvUp = [&](int idx, std::function<void(int)> cb) {
      sent.emplace_back("up", idx);
      cb(0);
    };
    hooks.SendSkinUnlock = [&](int idx, std::function<void(int)> cb) {
      sent.emplace_back("unlock", idx);
      cb(0);
    };
    user.SetHooks(hooks);
    if (c.owned) user.Skin[c.skin] = 1;
    user.AddItem(kSkinItem, c.skinItems);
    user.AddItem(kGem, c.gems);
    std::vector<int> results;
    user.Skin_LVUP(c.skin, [&](int r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector<int>{c.result});
    if (std::string(c.sent).empty()) {
      EXPECT_TRUE(sent.empty());
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0], (std::pair<std::string, int>{c.sent, c.skin}));
    }
  }
  // A skin the table does not know sends nothing.
  UserInfo user(&t.td);
  bool called = false;
  user.Skin_LVUP(999, [&](int) { called = true; });
  EXPECT_FALSE(called);
}

TEST(UserInfoUnit, HeroAnswerKeepsAbsentHeroesAndOldValuesOfBrokenFields) {
  UserInfo user;
  user_test::Answer first(R"([[101, 4, 1], [102, 9, 0]])");
  ASSERT_TRUE(user.READ_RES_UNITINFO(first.Root()));
  user_test::Answer second(R"([[101, 5, "blue"], [103, 2, 0], ["x", 1, 1]])");
  EXPECT_FALSE(user.READ_RES_UNITINFO(second.Root()));
  EXPECT_EQ(user.Units.at(101).LV, 5);
  EXPECT_EQ(user.Units.at(101).Skin, 1);  // mistyped: kept
  EXPECT_EQ(user.Units.at(102).LV, 9);    // not in the answer: kept
  EXPECT_EQ(user.Units.at(103).LV, 2);
  EXPECT_EQ(user.Units.size(), 3u);  // the element without a hero index made no record
}

TEST(UserInfoSkin, SkinAnswerReplacesTheOwnedSkins) {
  UserInfo user;
  user_test::Answer first(R"([[501, 2], [502, 1]])");
  ASSERT_TRUE(user.READ_RES_SKININFO(first.Root()));
  user_test::Answer second(R"([[502, 3]])");
  ASSERT_TRUE(user.READ_RES_SKININFO(second.Root()));
  EXPECT_FALSE(user.IsOpenSkin(501));
  EXPECT_EQ(user.GetSkinLV(502), 3);
  EXPECT_TRUE(user.IsOpenSkin(0));
}
