// The shipped data set, packed by the build into res/Datas, loads completely through the game's
// own path: the utility class's data look-up, the stored-form cipher and the background loader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>

#include "tables/table_load_job.h"
#include "tables/table_registry.h"
#include "tables/table_source.h"
#include "tables/tool_data.h"
#include "engine/data/assets.h"
#include "user/util/build_settings.h"
#include "shipped_tables_fixture.h"
#include "table_fixture.h"
#include "user/util/utile_class_files.h"

namespace {
using ShippedTables = ShippedTablesTest;

TEST_P(ShippedTables, LoadCompletelyInTheBackgroundWithNoMissingTableOrSkippedLine) {
  td_.Init();
  int files = 0;
  std::set<std::string> seen;
  auto job = td_.LoadAllTablesAsync(
      true, [&](int count) { files = count; }, [&](const std::string& path, int64_t) { seen.insert(path); }, {});
  ASSERT_TRUE(table_test::RunToEnd(*job));
  ASSERT_FALSE(job->Failed()) << job->Error();
  EXPECT_EQ(files, 39);
  EXPECT_EQ(seen.size(), 40u) << "39 tables, the condition table has two files";
  const TableLoadReport& report = td_.GetReport();
  EXPECT_TRUE(report.MissingFiles.empty()) << report.MissingFiles.front();
  EXPECT_TRUE(report.BrokenFiles.empty()) << report.BrokenFiles.front();
  EXPECT_TRUE(report.SkippedLines.empty()) << report.SkippedLines.front();
  EXPECT_TRUE(job->Report().IsClean());
}

TEST_P(ShippedTables, FormASmallButCompleteGame) {
  TableLoadReport report = td_.LoadDefaultTables(-1);
  ASSERT_TRUE(report.IsClean());

  // Heroes with their cards, an active skill each, and a stat sheet.
  int heroes = 0;
  for (const TUnitInfoData* u : td_.Get_TUnitInfos(ESkinType::Unit)) {
    ++heroes;
    EXPECT_FALSE(td_.Get_TCardInfos(u->Unit, false).empty()) << u->Unit;
    EXPECT_GT(td_.Get_TCardInfos(u->Unit, true).size(), td_.Get_TCardInfos(u->Unit, false).size());
    ASSERT_NE(td_.Get_TUnitStat(u->Unit), nullptr);
    EXPECT_GT(td_.Get_TUnitStat(u->Unit)->GetStat(0, EOptionType::Mulavalue, 10), 1.0f);
    EXPECT_FALSE(u->GetName(td_).empty());
    EXPECT_NE(td_.Get_TItemInfo_Upgrade(EItemType::UnitUP, u->Unit), nullptr) << u->Unit;
  }
  EXPECT_GE(heroes, 8);
  ASSERT_NE(td_.Get_TUnitStat(0), nullptr);

  // Enemy kinds and the two bosses.
  int normal = 0, bosses = 0;
  for (const auto& [idx, e] : td_.EnemyInfo.DIC_Idx) {
    (e->Grade == EEnemyGrade::Boss ? bosses : normal)++;
    EXPECT_FALSE(e->GetName(td_).empty()) << idx;
    EXPECT_GT(e->GetStat(EOptionType::HPBase), 0.0f);
    for (int op : e->Options) EXPECT_NE(td_.Get_TEnemyOption(op), nullptr) << idx << " option " << op;
  }
  EXPECT_GE(normal, 10);
  EXPECT_GE(bosses, 2);
  EXPECT_NE(td_.Get_TEnemyInfo(90001), nullptr);
  EXPECT_NE(td_.Get_TEnemyInfo(90002), nullptr);

  // Twenty normal stages in a chain, each with waves whose spawn groups name its roster.
  const auto* stages = td_.Get_TStageInfos(EContentType::Stage_Normal);
  ASSERT_NE(stages, nullptr);
  EXPECT_GE(stages->size(), 20u);
  EXPECT_EQ(td_.FirstStageIdx(EContentType::Stage_Normal), stages->front()->Idx);
  EXPECT_EQ(td_.MaxStageIdx(EContentType::Stage_Normal), stages->back()->Idx);
  for (const auto& content : {EContentType::Stage_Normal, EContentType::Stage_Elite, EContentType::Stage_Dungeon_Horde}) {
    ASSERT_NE(td_.Get_TStageInfos(content), nullptr);
    for (const TStageInfoData* s : *td_.Get_TStageInfos(content)) {
      auto waves = td_.Get_TWavePatten(s->Pattens[0]);
      ASSERT_GT(waves->Get_MaxWave(), 0) << s->Idx;
      for (const TStage_Wave_PattenData* w : waves->Get_StageOrder()) {
        ASSERT_FALSE(w->Create.empty());
        for (const auto& group : w->Create) {
          EXPECT_LT(group.Pos, static_cast<int>(s->Enemys.size())) << s->Idx;
          EXPECT_NE(group.GetTEnemy(s->Enemys, td_), nullptr) << s->Idx;
        }
      }
      auto rewards = td_.Get_TRewardPatten(s->Pattens[1]);
      ASSERT_NE(rewards->Get_StageWave(1), nullptr) << s->Idx;
      EXPECT_FALSE(rewards->Get_StageWave(1)->GetRewards().empty());
      EXPECT_FALSE(s->GetName(td_).empty());
      EXPECT_NE(s->GetName(td_).find(std::to_string(s->StageNo % 100)), std::string::npos);
    }
  }

  // Equipment and chips for every slot; shop rows; missions; texts.
  EXPECT_GE(td_.Get_TItemInfos(EItemType::Equip).size(), 6u);
  EXPECT_GE(td_.Get_TItemInfos(EItemType::Chip).size(), 6u);
  for (const TItemInfoData* chip : td_.Get_TItemInfos(EItemType::Chip))
    EXPECT_FALSE(td_.GetItemOptions(chip->Value[1]).empty()) << chip->Idx;
  for (int slot = 1; slot <= 6; ++slot) EXPECT_GT(td_.Get_MaxLV_Equip(static_cast<EEquipType>(slot)), 0);
  EXPECT_FALSE(td_.GetAllShopInfos().empty());
  EXPECT_NE(td_.GetShopInfo(EShopIdx::Dungeon_BuyCnt_Cash), nullptr);
  EXPECT_FALSE(td_.Get_TMissionInfos(EMissionMode::Day).empty());
  EXPECT_GT(td_.Get_UserMaxLV(), 1);
  EXPECT_FALSE(td_.GetString(ToolData::StringTable::MsgBox, 1).empty());
  EXPECT_FALSE(td_.GetString(ToolData::StringTable::System, 13).empty());
  for (const TShopInfoData* shop : td_.GetAllShopInfos()) {
    if (shop->Reward.Type == ERewardType::Package) {
      EXPECT_NE(td_.Get_TPackageInfo(shop->Reward.Idx), nullptr) << shop->m_Idx;
    } else if (shop->Reward.Type == ERewardType::Gacha) {
      EXPECT_NE(td_.Get_TGachaGroup(shop->Reward.Idx), nullptr) << shop->m_Idx;
    } else if (shop->Reward.Type == ERewardType::Item) {
      EXPECT_NE(td_.Get_TItemInfo(shop->Reward.Idx), nullptr) << shop->m_Idx;
    }
    // Nothing proves to the server that an advert was watched: an advert good that grants
    // something is bounded by a limit per period, so a forged claim gains no more than watching.
    if (shop->m_Price.Type == EPriceType::ADs && shop->Reward.Type != ERewardType::None) {
      EXPECT_TRUE(shop->Limit > 0 && shop->LimitInitInfo.Type != ETimeInitType::None) << shop->m_Idx;
    }
  }
}

TEST_P(ShippedTables, EveryTextKeyTheRecordsNameExistsInThisLanguage) {
  ASSERT_TRUE(td_.LoadDefaultTables(-1).IsClean());
  std::vector<std::string> missing;
  auto need = [&](int key, const std::string& what) {
    if (key > 0 && !td_.IsExistString(ToolData::StringTable::UI, key)) missing.push_back(what + " " + std::to_string(key));
  };
  for (const TCardInfoData* c : td_.CardInfo.AllList) {
    need(c->Name, "card name");
    need(c->Desc, "card text");
  }
  for (const TItemInfoData* i : td_.Get_TItemInfos()) {
    need(i->Name, "item name");
    need(i->Desc, "item text");
  }
  for (const TShopInfoData* s : td_.GetAllShopInfos()) {
    need(s->m_Name, "offer name");
    need(s->m_Desc, "offer text");
  }
  for (const TMissionInfoData* m : td_.Mission.AllList) {
    need(m->m_Name, "mission name");
    need(m->m_Desc, "mission text");
  }
  for (const TSkinInfoData* k : td_.Get_TSkinInfos_All()) need(k->Name, "skin name");
  for (const auto& [idx, b] : td_.BuffInfo.DIC_Idx) need(b->Name, "buff name");
  for (const TShieldSkillData* k : td_.Get_TShieldSkills()) need(k->Desc, "shield skill text");
  for (const TStageInfoData* st : td_.StageInfo.AllList) need(st->Name, "stage name");
  for (const TItemOptionInfoData* o : td_.GetItemOptions()) need(o->Desc, "option text");
  for (const auto& [no, t] : td_.Talk.DIC_No) {
    need(t->Talk, "talk");
    need(t->Name, "speaker");
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedTables, ::testing::Values("ko", "en"));

TEST(ShippedTableFiles, EveryCsvIsATableOfTheGameAndReadsCleanly) {
  std::set<std::string> names(ShippedTableNames().begin(), ShippedTableNames().end());
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(BUNKER_SOURCE_DIR) + "/content/tables")) {
    if (entry.path().extension() != ".csv") continue;
    ++count;
    EXPECT_TRUE(names.count(entry.path().stem().string())) << entry.path();
  }
  EXPECT_EQ(count, static_cast<int>(names.size()));
}
}  // namespace
