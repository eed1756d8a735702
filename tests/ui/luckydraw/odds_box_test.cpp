// The draw odds boxes: the groups of a draw table by display name with their shares, largest
// first, one tab per table; and the chips of a group's sub-tables with their true shares (the
// sub-table's weight over the group's times the chip's weight over the sub-table's), which are
// equal only when every weight is. Driven through the real box in the lobby.
#include <gtest/gtest.h>

#include <any>
#include <cmath>

#include "core/managers/ui_mng.h"
#include "engine/ui/rect_transform.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "tests/tables/table_fixture.h"
#include "tests/ui/game_fixture.h"
#include "ui/boxes/msg_gacha_info.h"
#include "ui/items/item_widgets.h"
#include "user/user_info.h"

namespace {

/// A draw table of display names 901 (20), 902 (30 and 20) and 903 (30), in that listing.
std::unique_ptr<ToolData> NamedTable() {
  return table_test::Load({{"Datas/Gacha", table_test::Lines({"1,Item,2,10,20,0,901,", "1,Item,3,10,30,0,902,",
                                                                "1,Item,4,10,30,0,903,", "1,Item,5,10,20,0,902,"})}});
}

TEST(OddsBox, GroupsByNameLargestFirst) {
  const auto td = NamedTable();
  const TGachaGroupData* table = td->Get_TGachaGroup(1);
  ASSERT_NE(table, nullptr);
  const std::vector<Msg_GachaInfo::Group> groups = Msg_GachaInfo::GroupByName(*table);
  ASSERT_EQ(groups.size(), 3u);
  // 902: 30 + 20 summed; then 903 (30, listed after 902's first entry); then 901.
  EXPECT_EQ(groups[0].front()->m_Name, 902);
  EXPECT_EQ(groups[0].size(), 2u);
  EXPECT_EQ(groups[1].front()->m_Name, 903);
  EXPECT_EQ(groups[2].front()->m_Name, 901);
}

TEST(OddsBox, ChipsShowTheirTrueShares) {
  struct Case {
    const char* what;
    int w11, w12;
    std::vector<int> chips11, chips12;
    std::vector<double> shield, radar;  ///< expected shares of each chip, by sub-table
  };
  const Case cases[] = {
      {"all weights equal", 1, 1, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {0.1, 0.1, 0.1, 0.1, 0.1}, {0.1, 0.1, 0.1, 0.1, 0.1}},
      {"4 and 6 chips weighted by their count", 4, 6, {1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {0.1, 0.1, 0.1, 0.1},
       {0.1, 0.1, 0.1, 0.1, 0.1, 0.1}},
      {"4 and 6 chips of equal sub-tables", 1, 1, {1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {0.125, 0.125, 0.125, 0.125},
       {1.0 / 12, 1.0 / 12, 1.0 / 12, 1.0 / 12, 1.0 / 12, 1.0 / 12}},
      {"unequal sub-tables and chips", 80, 20, {3, 1}, {1, 1}, {0.6, 0.2}, {0.1, 0.1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string gacha = "2,Gacha,11,1," + std::to_string(c.w11) + ",0,904,\r\n2,Gacha,12,1," + std::to_string(c.w12) + ",0,904,\r\n";
    std::string items;
    int idx = 100;
    for (int sub = 11; sub <= 12; ++sub) {
      for (const int w : sub == 11 ? c.chips11 : c.chips12) {
        gacha += std::to_string(sub) + ",Item," + std::to_string(idx) + ",1," + std::to_string(w) + ",0,905,\r\n";
        items += std::to_string(idx) + ",0,0,Chip,Rare,UI/Icon/Chip,0,0," + std::to_string(sub - 10) + ",0,0,0,0,0,None\r\n";
        ++idx;
      }
    }
    const auto td = table_test::Load({{"Datas/Gacha", gacha}, {"Datas/ItemInfo", items}});
    const TGachaGroupData* group = td->Get_TGachaGroup(2);
    ASSERT_NE(group, nullptr);
    const auto shares = Msg_GachaInfo_Chip::ChipShares(*td, group->m_Datas);
    ASSERT_EQ(shares.size(), 2u);
    double sum = 0;
    for (const auto& [type, expected] : {std::pair{EEquipType::Shield, c.shield}, std::pair{EEquipType::Radar, c.radar}}) {
      const auto it = shares.find(type);
      ASSERT_NE(it, shares.end());
      ASSERT_EQ(it->second.size(), expected.size());
      for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(it->second[k].share, expected[k], 1e-9) << k;
        sum += it->second[k].share;
      }
    }
    EXPECT_NEAR(sum, 1.0, 1e-9);
  }
}

TEST(OddsBox, TheBoxShowsEachTableOfTheOfferAndItsGroups) {
  bunker_test::GameFixture game;
  ASSERT_TRUE(game.ReachLobby());
  UserInfo& user = *game.Main().GetUserInfo();
  // The orb's single draw: its draw group (two sub-tables, 80 and 20) and its fixed ceiling.
  auto* box = dynamic_cast<Msg_GachaInfo*>(
      game.Ui().Set_MsgBox(PopupName::Msg_GachaInfo, {}, {std::any(&user.GetBuyInfo(1303))}));
  ASSERT_NE(box, nullptr);
  game.StepFrames(20);
  EXPECT_EQ(box->GetIndex(), 0);
  EXPECT_EQ(box->GetTotalProb(), 100);
  ASSERT_EQ(box->GetDatas().size(), 1u);  // both sub-tables carry one display name
  ASSERT_GE(box->Gacha.size(), 2u);
  EXPECT_TRUE(box->Gacha[0]->GetObject()->ActiveSelf());
  EXPECT_FALSE(box->Gacha[1]->GetObject()->ActiveSelf());
  const std::string root = "UIMng/MsgBox/Msg_GachaInfo/Frame/";
  ASSERT_NE(box->Gacha[0]->PercentText, nullptr);
  EXPECT_EQ(box->Gacha[0]->PercentText->text, "100.00%");
  ASSERT_TRUE(game.ui->Click(root + "Tab1"));
  game.StepFrames(2);
  EXPECT_EQ(box->GetIndex(), 1);
  EXPECT_EQ(box->GetTotalProb(), 1);
  // A tab past the tables stays on the last.
  box->SetIndex(5);
  EXPECT_EQ(box->GetIndex(), 1);
}

// The chip box's headers: pressing a closed one shows its rows and scrolls the list so that the
// header reaches the top in half a second, eased at both ends; pressing an open one hides its rows
// and leaves the list where it is.
TEST(OddsBox, AnOpenedChipHeaderScrollsToTheTopInHalfASecond) {
  bunker_test::GameFixture game;
  ASSERT_TRUE(game.ReachLobby());
  // One display group over the chip tables of shields (111), radars (121) and mounts (131), as a
  // press on a group row of the draw's odds box hands it over.
  std::vector<TGachaData> entries(3);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries[i].m_Info.Type = ERewardType::Gacha;
    entries[i].m_Info.Idx = 111 + 10 * static_cast<int>(i);
    entries[i].m_Prob = 1;
  }
  Msg_GachaInfo::Group group;
  for (const TGachaData& e : entries) group.push_back(&e);
  ASSERT_NE(game.Ui().Set_MsgBox(PopupName::Msg_GachaInfo_Chip, {}, {std::any(group)}), nullptr);
  Msg_GachaInfo_Chip* chips = nullptr;
  for (int i = 0; i < 60 && chips == nullptr; ++i) {
    game.StepFrames(1);
    chips = dynamic_cast<Msg_GachaInfo_Chip*>(game.Ui().GetMsgBox());
  }
  ASSERT_NE(chips, nullptr);
  game.StepFrames(20);
  ASSERT_EQ(chips->GetDatas().size(), 3u);
  const std::string content = "UIMng/MsgBox/Msg_GachaInfo_Chip/Frame/Scroll/Content/";
  auto* list = engine::ui::GetRectTransform(chips->Content);
  ASSERT_NE(list, nullptr);
  const auto y = [&] { return list->anchoredPosition.y; };
  const auto headerY = [&](int k) { return std::abs(engine::ui::GetRectTransform(chips->Headers[static_cast<std::size_t>(k - 1)])->anchoredPosition.y); };
  ASSERT_FLOAT_EQ(y(), 0.f);

  ASSERT_TRUE(game.ui->Click(content + "Header2"));
  game.StepFrames(1);  // the press
  const auto& radar = chips->GetRows(EEquipType::Radar);
  ASSERT_FALSE(radar.empty());
  EXPECT_TRUE(radar.front()->GetObject()->ActiveSelf());
  const float target = headerY(2);
  ASSERT_GT(target, 0.f) << "below the shields' header and rows";
  game.StepFrames(15);  // about half the time: about half the way
  EXPECT_GT(y(), target * 0.3f);
  EXPECT_LT(y(), target * 0.7f);
  game.StepFrames(20);
  EXPECT_FLOAT_EQ(y(), target);

  // Closing: the rows go, the list stays.
  ASSERT_TRUE(game.ui->Click(content + "Header2"));
  game.StepFrames(40);
  EXPECT_FALSE(radar.front()->GetObject()->ActiveSelf());
  EXPECT_FLOAT_EQ(y(), target);

  // The first header opened: back to its place at the top.
  ASSERT_TRUE(game.ui->Click(content + "Header1"));
  game.StepFrames(40);
  EXPECT_TRUE(chips->GetRows(EEquipType::Shield).front()->GetObject()->ActiveSelf());
  EXPECT_FLOAT_EQ(y(), headerY(1));
}

}  // namespace
