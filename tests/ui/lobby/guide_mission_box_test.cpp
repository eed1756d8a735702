// The guide-mission box against the stand-in server run in-process: a touch on the battle page's
// guide line while its mission is under way opens the box with the mission's text and its first
// reward, sends nothing, opens the reward's detail from the icon and closes with the mission's
// number on "Go", after which the lobby shows the mission's place. The reward look follows the
// reward's item kind (equipment, chip, any other item); a place chosen in the reward's detail box
// closes the box with that place.
#include <gtest/gtest.h>

#include <string>

#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "server/game_server.h"
#include "tables/item_tables.h"
#include "tables/mission_tables.h"
#include "tests/ui/lobby/lobby_steps.h"
#include "tests/ui/lobby/side_links_fixture.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/items/item_info.h"
#include "ui/lobby/item_main_play_lobby_battle.h"
#include "ui/lobby/main_play.h"
#include "ui/lobby/msg_lobby_guide_misson.h"
#include "user/records/u_mission.h"
#include "user/records/u_mission_view.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kGuideEvent = 5001;  // the guide event the shipped events run
constexpr int32_t kFirstGuide = 301;   // clear stage 1003 (30 gems)
const std::string kBattle = std::string(bunker_test::kLobby) + "Pages/Item_MAIN_Play_Lobby_Battle/";
const std::string kBox = "UIMng/MsgBox/Msg_Lobby_GuideMisson/Frame/";

class GuideMissionBox : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    FirstStartToTheLobby();
  }
  Item_MAIN_Play_Lobby_Battle* Battle() {
    auto* lobby = dynamic_cast<MAIN_Play*>(game_->Ui().GetMainUI());
    return lobby != nullptr ? dynamic_cast<Item_MAIN_Play_Lobby_Battle*>(lobby->GetTabItem(MAIN_Play::MenuItem::Battle))
                            : nullptr;
  }
  Msg_Lobby_GuideMisson* OpenBox() {
    Msg_Lobby_GuideMisson* box = nullptr;
    EXPECT_TRUE(StepUntil([&] {
      box = dynamic_cast<Msg_Lobby_GuideMisson*>(game_->Ui().GetMsgBox());
      return box != nullptr && box->IsStart();
    }));
    return box;
  }
  std::string Text(const std::string& path) const {
    const engine::Object* o = game_->engine.Find(kBox + path);
    const auto* t = o != nullptr ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t != nullptr ? t->text : "<none>";
  }
};

TEST_F(GuideMissionBox, AMissionUnderWayOpensTheBoxWhoseGoButtonClosesWithTheMissionAndMovesThere) {
  Item_MAIN_Play_Lobby_Battle* battle = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    battle = Battle();
    return battle != nullptr && game_->ui->IsInputEnabled();
  }));
  const UMission* mission = User().GetMission(kGuideEvent, kFirstGuide);
  ASSERT_NE(mission, nullptr);
  ASSERT_FALSE(mission->IsReceivable());
  battle->SetGuideMission();

  const int64_t asked = server_->RequestCount();
  Tap(kBattle + "Guide");
  Msg_Lobby_GuideMisson* box = OpenBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(server_->RequestCount(), asked) << "a mission under way claims nothing";
  EXPECT_EQ(Text("Title"), mission->GetDesc());
  EXPECT_EQ(box->MissionIdx(), kFirstGuide);
  ASSERT_NE(box->Reward, nullptr);
  EXPECT_EQ(box->Reward->CurrentType(), EItemType::FreeCash) << "the 30 gems";
  auto* look = box->Reward->GetIcon<Item_Info_Item>(EItemType::FreeCash);
  ASSERT_NE(look, nullptr);
  ASSERT_NE(look->ItemData, nullptr);
  EXPECT_EQ(look->ItemData->Idx, 3);

  // The icon opens the reward's detail over the box; closing it keeps the box.
  Tap(kBox + "Reward/Item/Item_Info_Item");
  ASSERT_TRUE(StepUntil([&] {
    return game_->Ui().GetMsgBox() != nullptr && game_->Ui().GetMsgBox()->GetPopupName() == PopupName::Msg_ItemDetail_Info;
  }));
  game_->Ui().GetMsgBox()->Close(0);
  EXPECT_EQ(OpenBox(), box);

  // "Go" with the lobby turned to the shop underneath: the box closes with the mission and the
  // lobby moves to the battle page, where stages are cleared.
  auto* lobby = dynamic_cast<MAIN_Play*>(game_->Ui().GetMainUI());
  ASSERT_NE(lobby, nullptr);
  lobby->StateChange(MAIN_Play::MenuItem::Shop);
  Settle();
  ASSERT_EQ(lobby->GetState(), MAIN_Play::MenuItem::Shop);
  ASSERT_EQ(game_->Ui().GetMsgBox(), box) << "the box stays over the lobby";
  Tap(kBox + "MoveBtn");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; }));
  Settle();
  EXPECT_EQ(lobby->GetState(), MAIN_Play::MenuItem::Battle);
  EXPECT_EQ(server_->RequestCount(), asked + 1) << "only the mailbox, read again on leaving the shop";
}

TEST_F(GuideMissionBox, TheRewardShowsTheLookOfItsItemKindAndTheBoxClosesWithTheMissionOrTheChosenPlace) {
  struct Case {
    int item;
    EItemType look;
  };
  const Case cases[] = {{20010, EItemType::Chip}, {10000, EItemType::Equip}, {2, EItemType::Coin}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    TMissionInfoData row;  // a row of the test's own
    row.m_Idx = 9000 + c.item % 1000;
    RewardInfo reward;
    reward.Type = ERewardType::Item;
    reward.Idx = c.item;
    reward.Cnt = 5;
    row.Rewards.push_back(reward);
    bunker_test::FakeMission mission;
    mission.record = &row;
    int closed = -1;
    game_->Ui().Set_MsgBox(PopupName::Msg_Lobby_GuideMisson, [&](int result, PopupBase*) { closed = result; },
                           {static_cast<const UMissionView*>(&mission)});
    Msg_Lobby_GuideMisson* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Text("Title"), mission.GetDesc());
    EXPECT_EQ(box->Reward->CurrentType(), c.look);
    const bool chip = box->Reward->GetIcon<Item_Info_Chip>(c.look) != nullptr;
    const bool equip = box->Reward->GetIcon<Item_Info_Equip_Inven>(c.look) != nullptr;
    const bool item = box->Reward->GetIcon<Item_Info_Item>(c.look) != nullptr;
    EXPECT_EQ(chip, c.look == EItemType::Chip);
    EXPECT_EQ(equip, c.look == EItemType::Equip);
    EXPECT_EQ(item, c.look != EItemType::Chip && c.look != EItemType::Equip);
    Tap(kBox + "MoveBtn");
    ASSERT_TRUE(StepUntil([&] { return closed != -1; }));
    EXPECT_EQ(closed, row.m_Idx);
    ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; }));
  }

  // A place to get the reward chosen in its detail box closes this box too, with that place.
  TMissionInfoData row;
  row.m_Idx = 9100;
  RewardInfo gems;
  gems.Type = ERewardType::Item;
  gems.Idx = 3;
  gems.Cnt = 30;
  row.Rewards.push_back(gems);
  bunker_test::FakeMission mission;
  mission.record = &row;
  int closed = -1;
  game_->Ui().Set_MsgBox(PopupName::Msg_Lobby_GuideMisson, [&](int result, PopupBase*) { closed = result; },
                         {static_cast<const UMissionView*>(&mission)});
  ASSERT_NE(OpenBox(), nullptr);
  Tap(kBox + "Reward/Item/Item_Info_Item");
  ASSERT_TRUE(StepUntil([&] {
    return game_->Ui().GetMsgBox() != nullptr && game_->Ui().GetMsgBox()->GetPopupName() == PopupName::Msg_ItemDetail_Info;
  }));
  game_->Ui().GetMsgBox()->Close(static_cast<int>(EContentType::Menu_Shop));
  ASSERT_TRUE(StepUntil([&] { return closed != -1; }));
  EXPECT_EQ(closed, static_cast<int>(EContentType::Menu_Shop));
}

}  // namespace
