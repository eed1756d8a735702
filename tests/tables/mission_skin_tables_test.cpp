// Missions, profiles, the name filter, skins and the shield tables.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/data/assets.h"
#include "table_fixture.h"
#include "user/util/build_settings.h"
#include "user/util/utile_class_files.h"

using table_test::Lines;

namespace {
// The skin tests follow chains through several of these tables. A skin names option sets, a
// Use_Card option's value gives a card's number, and the card's name is a number in the string
// table. Changing a row in the middle of such a chain changes the texts expected further down.
std::unique_ptr<ToolData> Fixture() {
  return table_test::Load({
      {"Datas/MissionInfo", Lines({"100,1,2,Day,1,0,1,101,Login,0,0,0,1,None,0,0,Item,1001,5",
                                   "101,3,4,Day,1,0,2,0,Play,0,0,0,3,Item,2,300,Item,5,10",
                                   "102,5,6,Guide,2,0,1,0,StageClear,1,2015,0,1,Item,3,30,None,0,0",
                                   "100,9,9,SevenDay,3,1,1,0,UseItem,4,0,0,1,None,0,0,None,0,0"})},
      {"Datas/StageInfo", Lines({"2015,0,Stage_Normal,15,1,1,1,1,0,,0,,0,,,0,,,0,,0,0,0,"})},
      {"Datas/ProfileInfo", Lines({"1,91001,91501,UI/P/1,Icon,#2e3440,None,0,0,1", "2,91002,91502,UI/P/2,Frame,#ffffff,UserLV,10,0,0",
                                   "1,91003,91503,UI/P/3,Icon,#000000,None,0,0,1"})},
      {"Datas/NameFilter", Lines({"abc", "abc", "", "운영자"})},
      {"Datas/SkinInfo", Lines({"100,Bunker,1,2,3,Skin/B3,10,,300|999,,6001,Rare,1", "101,Bunker,1,2,3,Skin/B3b,10,,,,6001,Rare,1",
                                "110,Cannon,1,2,3,Skin/C3,10,,301,,6002,Rare,1", "200,Unit,1,2,5,Skin/U5,10,400,300,7,6010,Epic,1",
                                "201,Unit,1,2,5,Skin/U5b,10,401,,,6011,Epic,0"})},
      {"Datas/ItemOptionInfo", Lines({"300,1,0,-1,Atk_Per,0.1,1", "301,1,0,-1,HP_Per,0.05,1", "400,1,5,-1,Atk_Per,0.02,1",
                                      "400,1,5,-1,Use_Card,1204.5,1", "401,1,5,-1,Use_Card,1205.5,1",
                                      "302,1,5,-1,Atk_Per,0.1,1", "402,1,5,-1,Atk_Per,0.0125,1", "403,1,5,-1,Use_Card,1204,1",
                                      "404,1,5,-1,Element_Wood_Atk,0.1,1", "405,1,5,-1,Atk_Per,0,1"})},
      {"Datas/Upgrade_Skin", Lines({"Rare,1,2,1,1,0,0,4001,5,1", "Rare,3,6,1.2,1.1,0,4001,4002,15,1", "Epic,1,2,1.5,2,0,0,0,0,1",
                                    "Epic,10,20,3,5,0,0,0,0,1"})},
      {"Datas/UnitInfo", Lines({"5,Unit,1055,1105,Guan_Yu_Base,UI/Unit/Icon_Guan_Yu,1059,5,1059,1"})},
      {"Datas/CardInfo", Lines({"1204,Normal,11204,0,,5,1,1,10,0,1,5,-1,Atk_Per,0.1,1,Add"})},
      {"Datas/ShieldSkill", Lines({"3,1,2,5,10,2.5,0,0,0,0", "1,1,2,5,1,1,0,0,0,0", "2,1,2,1,1,1,0,0,0,0", "3,9,9,0,0,0,0,0,0,0"})},
      {"Datas/ShieldUpgrade", Lines({"1,0,100,4000,5", "2,1,5,4000,6", "3,0,150,4002,7"})},
      {"Datas/ShieldSkillUpgrade", Lines({"1,3", "2,6", "5,9", "2,99"})},
      {"Datas/String_UI_en", Lines({"6,Clear stage {1} ({0})", "2,Log in", "1,Set text {0}", "1055,Guan Yu",
                                    "11204,Green Dragon", "40001,Wood", "173044,Skin skill for {0}",
                                    "173045,{0} stats +{1}%", "173046,Grants the card [{0}]",
                                    "173047,\"Grants [{0}], {1} stats +{2}%\""})},
  });
}

// Mission 101 is read for its fields because both of its reward slots are filled. Mission 100 then
// covers an empty slot and a repeated index.
TEST(MissionTables, ReadAMissionFieldByField) {
  auto td = Fixture();
  const TMissionInfoData* m = td->Get_TMissionInfo(101);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->m_Mode, EMissionMode::Day);
  EXPECT_EQ(m->m_Group, 1);
  EXPECT_EQ(m->m_Order, 2);
  EXPECT_EQ(m->m_Type, EMissionType::Play);
  EXPECT_EQ(m->m_Cnt, 3);
  ASSERT_EQ(m->Rewards.size(), 2u);
  EXPECT_EQ(m->Rewards[1].Idx, 5);
  EXPECT_EQ(m->Rewards[1].Cnt, 10);
  const TMissionInfoData* first = td->Get_TMissionInfo(100);
  EXPECT_EQ(first->m_Mode, EMissionMode::Day) << "first line of an index";
  // The None slot still takes up its two number cells. If they were not skipped, the Item reward
  // after them would be read from the wrong place.
  ASSERT_EQ(first->Rewards.size(), 1u) << "a None reward adds nothing and skips its cells";
  EXPECT_EQ(first->Rewards[0].Idx, 1001);
  EXPECT_EQ(td->Get_TMissionInfo(999), nullptr);
}

TEST(MissionTables, ModesGroupsChainsAndMenus) {
  auto td = Fixture();
  EXPECT_EQ(td->Get_TMissionInfos(EMissionMode::Day).size(), 2u);
  EXPECT_EQ(td->Get_TMissionInfos(EMissionMode::SevenDay).size(), 1u) << "a repeated index is still listed by mode";
  EXPECT_EQ(td->Get_TMissionInfos(EMissionMode::Day, 1).size(), 2u);
  EXPECT_TRUE(td->Get_TMissionInfos(EMissionMode::Day, 7).empty());
  EXPECT_TRUE(td->Get_TMissionInfos(EMissionMode::LuckyDraw).empty());
  // The link is stored forwards: the row of 100 names 101 as the one that follows. The lookup
  // turns it round, and -1 means that no mission leads to this one.
  EXPECT_EQ(td->Get_BeforMissionIdx(101), 100);
  EXPECT_EQ(td->Get_BeforMissionIdx(100), -1);
  EXPECT_EQ(td->Get_TMissionInfo(102)->GoMoveContent(), EContentType::Menu_Battle);
  EXPECT_EQ(td->Get_TMissionInfo(100)->GoMoveContent(), EContentType::None);
  // The repeated line of 100 can't be reached by its index, so the test takes it from the full
  // list, where it stands fourth.
  EXPECT_EQ(td->Mission.AllList[3]->GoMoveContent(), EContentType::Menu_Shop) << "UseItem of item 4";
}

TEST(MissionTables, DescriptionTargetAndDailyCheck) {
  auto td = Fixture();
  // The placeholders are filled by number, not by position: {1} gets the stage's own number 15,
  // found through its index 2015, and {0} gets the progress passed in.
  EXPECT_EQ(td->Get_TMissionInfo(102)->GetDesc(*td, 0), "Clear stage 15 (0)");
  // One day in milliseconds, 24 x 60 x 60 x 1000. Ten whole days is therefore a day boundary when
  // the offset is 0.
  const int64_t day = 86'400'000;
  const TMissionInfoData* login = td->Get_TMissionInfo(100);
  // The login mission counts again once a day boundary lies between the last check and now. One
  // millisecond before the boundary is enough, while two times within the same day are not. The
  // Play mission below has no such limit.
  EXPECT_TRUE(login->IsCheckTime(10 * day - 1, 10 * day + 5, 0));
  EXPECT_FALSE(login->IsCheckTime(10 * day + 1, 10 * day + 5, 0));
  EXPECT_TRUE(td->Get_TMissionInfo(101)->IsCheckTime(10 * day + 1, 10 * day + 5, 0));
}

TEST(NameFilter, RefusesEmptyNamesAndListedWordsInAnyCase) {
  auto td = Fixture();
  // Skipping the empty line matters because names are searched for the listed words: an empty word
  // is part of any name and would refuse them all.
  EXPECT_EQ(td->NameFilter.AllList.size(), 2u) << "empty and repeated words are skipped";
  // True means the name is refused. An empty name is refused by a rule of its own, since no listed
  // word could match it.
  EXPECT_TRUE(td->CheckNameFilter(""));
  EXPECT_TRUE(td->CheckNameFilter("xABCx"));
  EXPECT_TRUE(td->CheckNameFilter("abcd"));
  // A listed word must occur whole within the name, so a name that is only the beginning of one
  // passes.
  EXPECT_FALSE(td->CheckNameFilter("ab"));
  EXPECT_TRUE(td->CheckNameFilter("나는운영자"));
}

TEST(ProfileTables, UseFlagFirstLineAndPositions) {
  auto td = Fixture();
  const TProfileInfoData* p = td->Get_TProfileInfo(EProfilePos::Icon, 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Image, "UI/P/1");
  EXPECT_EQ(p->Name, 91001);
  // The colour cell is hexadecimal with red first: 2e is 46, so red is 46 / 255, about 0.18.
  EXPECT_FLOAT_EQ(p->GetBGColor().r, 0x2e / 255.0f);
  EXPECT_EQ(td->Get_TProfileInfo(EProfilePos::Frame, 2), nullptr) << "use flag 0";
  // Callers must check the pointer before reading the list. The mission lists differ here, as they
  // give an empty list for an unknown mode.
  EXPECT_EQ(td->Get_TProfileInfos(EProfilePos::Frame), nullptr) << "null, not an empty list";
  EXPECT_EQ(td->Get_TProfileInfos(EProfilePos::Icon)->size(), 1u);
  EXPECT_EQ(td->Get_TProfileInfos().size(), 1u);
}

// A profile's picture is looked up by its name among the built-in images; a missing one is none.
TEST(ProfileTables, PictureFoundByNameNoneWhenMissing) {
  auto td = Fixture();
  namespace fs = std::filesystem;
  // The process number in the folder's name keeps test runs at the same time from deleting each
  // other's files. The folder is cleared first in case an earlier run stopped before its own
  // clean-up.
  const fs::path root = fs::temp_directory_path() / ("bunker_profile_img_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "res" / "Imgs" / "UI" / "P");
  fs::create_directories(root / "data");
  {
    // The header of a 48 x 40 PNG: enough for the size reader.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0,    0,   0,   48,  0,    0,    0,    40,   8, 6, 0, 0, 0};
    // The stream is a temporary object, so it is closed at the end of this statement. The header
    // is therefore on disk before the size is read.
    std::ofstream(root / "res" / "Imgs" / "UI" / "P" / "1.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png), sizeof png);
  }
  {
    // The inner block ends the life of both objects before the folder is removed. Assets comes
    // first because the file helper is given a pointer to it, and objects are destroyed in reverse
    // order.
    engine::Assets assets(engine::AssetsConfig{root / "data", root / "res"});
    Utile_Class_Files files((root / "data").string(), BuildSettings::Builtin(), &assets);
    auto found = td->Get_TProfileInfo(EProfilePos::Icon, 1)->GetImage(files, assets);
    ASSERT_TRUE(found.has_value());
    EXPECT_FLOAT_EQ(found->pixelSize.x, 48);
    EXPECT_FLOAT_EQ(found->pixelSize.y, 40);
    // The table gives out pointers to constant rows, so the test changes the picture's name on a
    // copy. An empty name is handled like one that is not found.
    TProfileInfoData missing = *td->Get_TProfileInfo(EProfilePos::Icon, 1);
    missing.Image = "UI/P/none";
    EXPECT_FALSE(missing.GetImage(files, assets).has_value());
    missing.Image.clear();
    EXPECT_FALSE(missing.GetImage(files, assets).has_value());
  }
  fs::remove_all(root);
}

TEST(SkinTables, IndexesKindsSetsAndHeroes) {
  auto td = Fixture();
  EXPECT_EQ(td->Get_TSkinInfo(201), nullptr) << "use flag 0";
  EXPECT_EQ(td->Get_TSkinInfos(ESkinType::Bunker)->size(), 2u);
  EXPECT_EQ(td->Get_TSkinInfos_UnitGruop(5)->size(), 1u);
  EXPECT_EQ(td->Get_TSkinInfos_UnitGruop(6), nullptr);
  // Skins 100, 101 and 110 all carry the set number 3, so the number alone is not enough and the
  // kind must be given too.
  EXPECT_EQ(td->Get_BunkerOrCannonSkin(3, ESkinType::Bunker)->Idx, 100) << "the first of a set";
  EXPECT_EQ(td->Get_BunkerOrCannonSkin(3, ESkinType::Cannon)->Idx, 110);
  EXPECT_EQ(td->Get_BunkerOrCannonSkin(3, ESkinType::Unit), nullptr);
  // The full list holds 100, 101, 110 and 200; the switched-off 201 is left out there as well.
  EXPECT_EQ(td->Get_TSkinInfos_All().size(), 4u);
  const TSkinInfoData* s = td->Get_TSkinInfo(200);
  EXPECT_EQ(s->Set_Options, (std::vector<int>{7}));
  EXPECT_EQ(s->UpgradeItem, 6010);
  EXPECT_EQ(s->Grade, EGrade::Epic);
}

TEST(SkinTables, OptionSetsValuesAndSkinSkillCard) {
  auto td = Fixture();
  auto sets = td->Get_TSkinInfo(100)->GetItemOption_Option(*td);
  // The cell reads 300|999 and only 300 has option lines. The result can be shorter than the
  // skin's own list, so positions in the two need not match.
  ASSERT_EQ(sets.size(), 1u) << "a set missing from the option table is left out";
  EXPECT_EQ(sets[0]->Idx, 300);
  const TSkinInfoData* rare = td->Get_TSkinInfo(100);
  const OptionInfo& op = sets[0]->Options[0];
  // The Rare rows are levels 1 and 3. Rank 0 uses level 1 with factor 1, and rank 3 multiplies 0.1
  // by 1.2 for an option or by 1.1 for a slot. Rank 7 has no row, so no factor is applied.
  EXPECT_FLOAT_EQ(rare->GetOptionValue(*td, op, 0), 0.1f) << "ranks below 2 use level 1";
  EXPECT_FLOAT_EQ(rare->GetOptionValue(*td, op, 3), 0.12f);
  EXPECT_FLOAT_EQ(rare->GetSlotOptionValue(*td, op, 3), 0.11f);
  EXPECT_FLOAT_EQ(rare->GetOptionValue(*td, op, 7), 0.1f) << "a missing row leaves the value as it is";
  // The card's number is stored as an option value, which is a float, and must be rounded. This
  // value and 1205.5 below settle the rule together: cutting would give 1204 and 1205, rounding
  // halves up 1205 and 1206, but 1204 and 1206 are expected.
  EXPECT_EQ(td->Get_TSkinInfo(200)->GetSkinSkillCard(*td), 1204) << "1204.5 rounds to the even neighbour";
  TSkinInfoData other = *td->Get_TSkinInfo(200);
  other.Unit_Options = {401};
  EXPECT_EQ(other.GetSkinSkillCard(*td), 1206);
  // A skin without skill sets grants no card, which is reported as 0 and not as an error.
  other.Unit_Options = {};
  EXPECT_EQ(other.GetSkinSkillCard(*td), 0);
}

// The skin skill's text names the card it grants, the hero and the slot share at the rank (rank 1
// and the grade's highest rank); the skin's other sets carry the element or hero of their first
// option.
TEST(SkinTables, SkillAndOptionTextsAtTheLowestAndHighestRank) {
  auto td = Fixture();
  const TSkinInfoData* hero = td->Get_TSkinInfo(200);
  ASSERT_NE(hero, nullptr);
  // The highest rank is read from the table and then checked to be 10, because the texts below are
  // worked out with the factors of that row.
  const int top = td->Get_MaxLV_Skin(EGrade::Epic);
  ASSERT_EQ(top, 10);
  struct Case {
    int set;
    int rank;
    const char* text;
  };
  // The text depends on what a set holds: set 400 has a card and a stat, 402 a stat only, 403 a
  // card only. Set 405 has a stat of 0 and no card, so just the general line is left. Set 402
  // shows the rank: 0.0125 x 2 is 2.5% at rank 1 and 0.0125 x 5 is 6.25% at rank 10.
  const Case cases[] = {
      {400, 1, "Grants [Green Dragon], Guan Yu stats +4%"},  // 0.02 x slot factor 2
      {400, top, "Grants [Green Dragon], Guan Yu stats +10%"},  // 0.02 x 5
      {402, 1, "Guan Yu stats +2.5%"},
      {402, top, "Guan Yu stats +6.25%"},
      {403, 1, "Grants the card [Green Dragon]"},
      {405, top, "Skin skill for Guan Yu"},
  };
  for (const Case& c : cases) {
    // Joins set and rank into one number for a failure message, for example 40010 for set 400 at
    // rank 10.
    SCOPED_TRACE(c.set * 100 + c.rank);
    // Each case works on a copy of the hero skin that holds just the one set, so the text can come
    // from no other set and the table's row stays unchanged.
    TSkinInfoData skin = *hero;
    skin.Unit_Options = {c.set};
    const TItemOptionInfoData* set = td->GetItemOptionInfo(c.set);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(skin.GetSkinSkillDesc(*td, *set, c.rank), c.text);
    EXPECT_EQ(skin.GetOptionDesc(*td, *set, c.rank), c.text) << "a skill set of a hero skin";
  }
  // Sets that are not the skin's skill use the set's own text instead. Set 404 fills it with the
  // element of its first option, while set 300 has no element and leaves the place empty.
  EXPECT_EQ(hero->GetOptionDesc(*td, *td->GetItemOptionInfo(404), 1), "Set text Wood");
  EXPECT_EQ(hero->GetOptionDesc(*td, *td->GetItemOptionInfo(300), 1), "Set text ") << "no element";
  // The same set 302 is tried on a bunker skin and on a cannon skin. It belongs to hero 5, but the
  // hero's name is filled in for the bunker only.
  EXPECT_EQ(td->Get_TSkinInfo(100)->GetOptionDesc(*td, *td->GetItemOptionInfo(302), 1), "Set text Guan Yu");
  EXPECT_EQ(td->Get_TSkinInfo(110)->GetOptionDesc(*td, *td->GetItemOptionInfo(302), 1), "Set text ") << "cannon";
}

TEST(SkinUpgradeTables, SecondPriceByKind) {
  auto td = Fixture();
  const TUpgrade_SkinData* row = td->Get_TUpgrade_Skin(EGrade::Rare, 3);
  ASSERT_NE(row, nullptr);
  // The second price's item depends on the skin's kind. The row has 0 for the bunker, which means
  // no second price, and 4002 for a hero.
  EXPECT_FALSE(row->GetPrice2(ESkinType::Bunker).has_value());
  auto hero = row->GetPrice2(ESkinType::Unit);
  ASSERT_TRUE(hero.has_value());
  EXPECT_EQ(hero->Type, EPriceType::Item);
  EXPECT_EQ(hero->Value, 4002);
  EXPECT_EQ(hero->Cnt, 15);
  // This is the highest level present, not the number of rows, and the levels may have gaps: level
  // 2 has no row. A grade without rows gives 0.
  EXPECT_EQ(td->Get_MaxLV_Skin(EGrade::Rare), 3);
  EXPECT_EQ(td->Get_MaxLV_Skin(EGrade::Legend), 0);
  EXPECT_EQ(td->Get_TUpgrade_Skin(EGrade::Rare, 2), nullptr);
}

TEST(ShieldTables, SkillsOrderValuesAndLevelSums) {
  auto td = Fixture();
  std::vector<int> order, file;
  for (auto* s : td->Get_TShieldSkills_SortOpenLV()) order.push_back(s->Idx);
  for (auto* s : td->Get_TShieldSkills()) file.push_back(s->Idx);
  // Skills are sorted by opening level and then by number. Skills 3 and 1 both open at level 5,
  // and 3 stands first in the table, so 1 before 3 shows that ties do not keep the table's order.
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(file, (std::vector<int>{3, 1, 2}));
  const TShieldSkillData* s3 = td->Get_TShieldSkill(3);
  EXPECT_FLOAT_EQ(s3->GetValue(0), 0);
  // Level 1 gives the base value and each further level adds the step: 10 + 2 x 2.5 = 15 at level
  // 3. Level 0 means not learned and gives 0, not the base.
  EXPECT_FLOAT_EQ(s3->GetValue(3), 15);
  EXPECT_TRUE(s3->IsOpen(5));
  EXPECT_FALSE(s3->IsOpen(4));
  // This sum includes the given level: HP is 100 at level 1 plus 150 at level 3. The bunker's
  // option sum, in contrast, stops below its level. Each level raises one stat only, so level 2
  // adds to Def and not to HP.
  EXPECT_EQ(td->Get_Sum_ShieldUpgrade(3, EOptionType::HP), 250);
  EXPECT_EQ(td->Get_Sum_ShieldUpgrade(3, EOptionType::Def), 5);
  EXPECT_EQ(td->Get_Sum_ShieldUpgrade(1, EOptionType::Def), 0);
  EXPECT_EQ(td->Get_TShieldUpgrade(3)->Price.Value, 4002);
  EXPECT_EQ(td->Get_MaxLV_Shield(), 3);
  EXPECT_EQ(td->Get_TShieldSkillUpgrade(2)->Price.Cnt, 6) << "first line of a level";
  // The skill upgrade table lists a level and a count only; the item paid is the same constant for
  // each level.
  EXPECT_EQ(td->Get_TShieldSkillUpgrade(2)->Price.Value, TShieldSkillUpgradeData::PRICE_ITEM_IDX);
  EXPECT_EQ(td->Get_MaxLV_ShieldSkill(), 5);
  EXPECT_EQ(td->Get_TShieldSkillUpgrade(3), nullptr);
}
}  // namespace
