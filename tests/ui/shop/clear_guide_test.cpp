// The clear guide box over the lobby: its rows follow the player's state (a locked content never
// shows, elite stages and clear rewards always otherwise, the upgrades only while something can
// be raised), and a row's button closes the box with its content and goes there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/managers/alarm_table.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "tests/ui/lobby/lobby_steps.h"
#include "ui/items/item_list_rows.h"
#include "ui/lobby/item_main_play_lobby_battle.h"
#include "ui/lobby/main_play.h"
#include "ui/shop/msg_clear_guide.h"
#include "user/user_info.h"

namespace {

using bunker_test::GameFixture;
constexpr const char* kBox = "UIMng/MsgBox/Msg_ClearGuide/Frame/List/";

/// The contents of the rows shown, in the layout's order.
std::vector<EContentType> Shown(const Msg_ClearGuide& box) {
  std::vector<EContentType> out;
  for (const auto& [content, row] : box.DIC_ClearList)
    if (row != nullptr && row->GetObject()->ActiveSelf()) out.push_back(content);
  return out;
}

/// Every item held `count` times: 0, nothing can be raised; plenty, everything can.
void Pockets(GameFixture& game, int64_t count) {
  UserInfo& user = *game.Main().GetUserInfo();
  for (const TItemInfoData* row : game.Main().GetToolData()->Get_TItemInfos()) user.GetItem(row->Idx)._Cnt = count;
}

/// Normal stages 1 to `stage` cleared and the content locks judged again.
void ClearUpTo(GameFixture& game, int stage) {
  UserInfo& user = *game.Main().GetUserInfo();
  for (int no = 1; no <= stage; ++no) user.SetClearStage(EContentType::Stage_Normal, 1000 + no, 3, 1.0f, 10, 60);
  AlarmTable::CheckContentLock();
}

TEST(ClearGuide, RowsFollowLocksAndWhatCanBeRaised) {
  struct Case {
    const char* name;
    int cleared;      ///< normal stages cleared (elite stages open after 5)
    bool rich;        ///< plenty of everything to pay with
    std::vector<EContentType> want;
  };
  using C = EContentType;
  const Case cases[] = {
      {"a new player with nothing to pay: elite stages still locked", 0, false, {C::ClearReward}},
      {"elite stages open", 5, false, {C::Stage_Elite, C::ClearReward}},
      {"something to raise everywhere, elite stages locked", 0, true,
       {C::ClearReward, C::Equip_Upgrade, C::Training_Upgrade, C::Unit_Upgrade}},
      {"everything", 5, true, {C::Stage_Elite, C::ClearReward, C::Equip_Upgrade, C::Training_Upgrade, C::Unit_Upgrade}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture game;
    ASSERT_NE(bunker_test::ReachLobbyScreen(game), nullptr);
    ClearUpTo(game, c.cleared);
    Pockets(game, c.rich ? 1'000'000'000 : 0);
    game.Main().GetUserInfo()->GetUnit(1);  // the first hero, owned
    auto* box = dynamic_cast<Msg_ClearGuide*>(game.Ui().Set_MsgBox(PopupName::Msg_ClearGuide));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Shown(*box), c.want);
    EXPECT_FALSE(Msg_ClearGuide::GuideActive(C::Stage_Normal)) << "no row for any other content";
  }
}

TEST(ClearGuide, ARowClosesTheBoxWithItsContentAndGoesThere) {
  GameFixture game;
  MAIN_Play* lobby = bunker_test::ReachLobbyScreen(game);
  ASSERT_NE(lobby, nullptr);
  ClearUpTo(game, 5);
  auto* battle = dynamic_cast<Item_MAIN_Play_Lobby_Battle*>(lobby->GetTabItem(MAIN_Play::MenuItem::Battle));
  ASSERT_NE(battle, nullptr);
  ASSERT_EQ(battle->GetSelectMode(), EContentType::Stage_Normal);
  int closed = -1;
  ASSERT_NE(game.Ui().Set_MsgBox(PopupName::Msg_ClearGuide, [&](int result, PopupBase*) { closed = result; }), nullptr);
  ASSERT_TRUE(bunker_test::TapWhenReady(game, std::string(kBox) + "Elite/Btn"));
  ASSERT_TRUE(game.StepUntil([&] { return closed != -1; }, 120));
  EXPECT_EQ(closed, static_cast<int>(EContentType::Stage_Elite));
  game.StepFrames(30);
  EXPECT_FALSE(game.Ui().IS_MsgUI());
  EXPECT_EQ(battle->GetSelectMode(), EContentType::Stage_Elite) << "the battle page shows the elite stages";
}

}  // namespace
