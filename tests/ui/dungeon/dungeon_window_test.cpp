// The horde dungeon's pages drawn by the window front end, each saved as a PNG in a folder of its
// own under the build folder: the entry page, and the horde page of a player at level 2 of
// today's theme whose run reached level 5 with the first slot taken; their named controls lie
// inside the picture; the horde page again at a level whose boss is animated; the small boxes of
// the lobby's offers and guide mission too.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/managers/ui_mng.h"
#include "engine/data/settings.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/lobby/side_links_fixture.h"
#include "tests/ui/window_popup.h"
#include "ui/dungeon/lobby_dungeon.h"
#include "ui/dungeon/lobby_dungeon_horde.h"
#include "tables/mission_tables.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/boxes/msg_box_base.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

namespace {

// Puts a lobby player into a fixed horde state, opens one page or box at a time, and passes it to
// DrawPopupPicture with a folder, a file name, a root path and the controls to look for under that
// root. SetUp writes the records straight into the player's UStage_Dungeon, with no server answer
// in between. Tests that need another state change those same records before they open their page,
// so the page is drawn from the finished state.
class DungeonWindow : public ::testing::Test {
protected:
  void SetUp() override {
    // The last argument replaces a driver already set in the environment. Setting BUNKER_TEST_X11
    // to any value, even an empty one, leaves the driver alone. This has to come before the window
    // is opened, because SDL picks its driver when video starts.
    if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_NE(game.main, nullptr);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on the
    // lobby and on the record below.
    ASSERT_TRUE(game.ReachLobby());
    game.StepFrames(2);
    UserInfo& user = *game.Main().GetUserInfo();
    UStage_Dungeon& d = user.GetDungeonStage();
    d.Theme = 1;
    // With Theme at 1, the first entry is the level of today's theme, so the player stands at
    // level 2 there.
    d.Levels = {2, 1};
    d.Tier = 2;
    d.IsWeekScore = true;
    const TStageInfoData* stage = d.GetThemeStage(1);
    ASSERT_NE(stage, nullptr);
    UStage_DungeonRecord r;
    r.Idx = stage->Idx;
    r.MaxLV = 5;
    // The ten flags must exist before the first is set, since indexing an empty vector is
    // undefined.
    r.RewardStates.assign(10, false);
    r.RewardStates[0] = true;
    r.BestScore = 251'340;
    // This copies r and replaces the whole list, so r has to be complete by now.
    d.Records = {r};
    // The buff box has opened by itself today already.
    game.Main().GetSettings()->SetString(Lobby_Dungeon_Horde::BuffOpenKey(user.UserNo), "9999999999999");
  }
  // GoogleTest makes a new fixture object for each test, so changes to the records do not reach
  // the next test.
  bunker_test::GameFixture game;
};

TEST_F(DungeonWindow, WritesAPngOfTheEntryPage) {
  PopupBase* page = game.Ui().Set_Popup(PopupName::Lobby_Dungeon);
  ASSERT_NE(page, nullptr);
  bunker_test::DrawPopupPicture(game, *page, "Bunker dungeon", "window_dungeon", "dungeon.png", "UIMng/Popup/Lobby_Dungeon/",
                                {"Frame/Title", "Frame/BtnClose", "Frame/HordeBtn", "Frame/Banner/Rewards/R0/Item",
                                 "Frame/Banner/Rewards/R2/Item"});
}

// The boss is looked up here as BossImg, while the test of the animated boss looks for BossAnim.
// The level chosen in SetUp therefore decides which control can be found.
TEST_F(DungeonWindow, WritesAPngOfTheHordePage) {
  PopupBase* page = game.Ui().Set_Popup(PopupName::Lobby_Dungeon_Horde);
  ASSERT_NE(page, nullptr);
  bunker_test::DrawPopupPicture(game, *page, "Bunker horde dungeon", "window_dungeon_horde", "dungeon_horde.png",
                                "UIMng/Popup/Lobby_Dungeon_Horde/",
                                {"Frame/Timer", "Frame/TierBtn", "Frame/BuffBtn", "Frame/PassBtn", "Frame/Prev", "Frame/Next",
                                 "Frame/Boss/BossImg", "Frame/BestScore", "Frame/Level", "Frame/Track/Slot0/Icon/Item",
                                 "Frame/Track/Slot8/Icon/Item", "Frame/Track/Clear/Icon/Item", "Frame/ChallengeBtn",
                                 "Frame/CountBtn"});
}

TEST_F(DungeonWindow, WritesAPngOfTheHordePageWithItsBossAnimated) {
  // Today's theme at its first level: its boss's figure has a skeleton playing "idle".
  UStage_Dungeon& d = game.Main().GetUserInfo()->GetDungeonStage();
  d.Levels = {1, 1};
  // The record made in SetUp goes too, so the page is drawn for a player with no run.
  d.Records.clear();
  // The cast gives null both when no page opened and when another type did, so the one check below
  // covers both.
  auto* page = dynamic_cast<Lobby_Dungeon_Horde*>(game.Ui().Set_Popup(PopupName::Lobby_Dungeon_Horde));
  ASSERT_NE(page, nullptr);
  game.StepFrames(2);
  // Checked before drawing, so a figure that did not load fails here and not as a control missing
  // from the picture.
  ASSERT_TRUE(page->HasBossGraphic());
  bunker_test::DrawPopupPicture(game, *page, "Bunker horde dungeon", "window_dungeon_horde", "dungeon_horde_boss.png",
                                "UIMng/Popup/Lobby_Dungeon_Horde/", {"Frame/Boss/BossAnim", "Frame/ChallengeBtn"});
}

TEST_F(DungeonWindow, WritesAPngOfTheSeasonRewardWithAPromotion) {
  UStage_Dungeon& d = game.Main().GetUserInfo()->GetDungeonStage();
  d.IsSeasonReward = true;
  // SetUp left Tier at 2. A season finished in tier 1 with the player now in tier 2 is what makes
  // a promotion, and the Promote controls below depend on it.
  d.SeasonTier = 1;
  d.SeasonGrade = 0;
  d.SeasonRank = 2;
  d.SeasonScore = 251'340;
  const char* names[] = {"Aria", "Me", "Cyra"};
  for (int i = 0; i < 3; ++i) {
    RankInfo r;
    r.Rank = i + 1;
    // The middle row is the player's own: i = 1 gives rank 2, the same as SeasonRank. The others
    // get the numbers 700 and 702.
    r.UserNo = i == 1 ? game.Main().GetUserInfo()->UserNo : 700 + i;
    r.NickName = names[i];
    // Gives 300,000, 280,000 and 260,000, so the scores fall as the rank number rises.
    r.Score = 300'000 - 20'000 * i;
    r.CannonSkinIdx = 110;
    r.BunkerSkinIdx = 100;
    d.SeasonTop3.push_back(r);
  }
  PopupBase* page = game.Ui().Set_Popup(PopupName::Lobby_Dungeon_SeasonReward);
  ASSERT_NE(page, nullptr);
  bunker_test::DrawPopupPicture(game, *page, "Bunker season reward", "window_dungeon_season", "dungeon_season.png",
                                "UIMng/Popup/Lobby_Dungeon_SeasonReward/",
                                {"Frame/Title", "Frame/BtnClose", "Frame/Podium/Place1/Item", "Frame/Podium/Place3/Item",
                                 "Frame/MyBox/Row", "Frame/Promote", "Frame/PromoteIcon", "Frame/Preview0/IconSlot",
                                 "Frame/Preview1/R0/Item", "Frame/ReceiveBtn"});
}

TEST_F(DungeonWindow, WritesPngsOfTheBuffTryAndFirstPaymentBoxes) {
  game.Main().GetUserInfo()->GetDungeonStage().Buffs = {1, 2, 3};
  struct Case {
    PopupName box;
    PopupArgs args;
    const char* folder;
    const char* file;
    const char* root;
  };
  const TShopInfoData* firstPay = game.Main().GetToolData()->GetShopInfo(EShopIdx::FirstPay);
  ASSERT_NE(firstPay, nullptr);
  const TMissionInfoData* guideRow = game.Main().GetToolData()->Get_TMissionInfo(301);
  ASSERT_NE(guideRow, nullptr);
  // The box arguments hold this object's address, so it has to outlive the loop. It is passed as a
  // UMissionView pointer, not as a FakeMission.
  bunker_test::FakeMission guide;
  guide.record = guideRow;
  const Case cases[] = {
      {PopupName::Msg_Lobby_Dungeon_Buff, {}, "window_dungeon_buff", "dungeon_buff.png", "UIMng/MsgBox/Msg_Lobby_Dungeon_Buff/"},
      {PopupName::Msg_Lobby_Dungeon_BuyCount, {}, "window_dungeon_buycount", "dungeon_buycount.png",
       "UIMng/MsgBox/Msg_Lobby_Dungeon_BuyCount/"},
      {PopupName::Msg_Lobby_FirstPay, {firstPay}, "window_first_pay", "first_pay.png", "UIMng/MsgBox/Msg_Lobby_FirstPay/"},
      {PopupName::Msg_Lobby_GuideMisson, {static_cast<const UMissionView*>(&guide)}, "window_guide_mission",
       "guide_mission.png", "UIMng/MsgBox/Msg_Lobby_GuideMisson/"},
  };
  for (const Case& c : cases) {
    // Adds the file name to any failure in this round, since the cases share the same lines.
    SCOPED_TRACE(c.file);
    MsgBoxBase* box = game.Ui().Set_MsgBox(c.box, {}, c.args);
    ASSERT_NE(box, nullptr);
    bunker_test::DrawPopupPicture(game, *box, "Bunker dungeon box", c.folder, c.file, c.root, {"Frame/Title", "Frame/BtnClose"});
    // One box is closed and given 30 frames to go before the next case opens its own.
    box->Close(0);
    game.StepFrames(30);
  }
}

}  // namespace
