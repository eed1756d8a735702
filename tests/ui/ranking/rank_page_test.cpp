// The ranking page against the stand-in server run in-process, driven by taps from the lobby:
// the battle page's ranking button loads the ranking and opens the page; 120 ranked players show
// 50 rows, two an empty third podium place; a podium heart likes that player once (the server
// counts it, the page shows the new count and message 48), a second touch shows message 47 and
// sends nothing; the back button closes the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_config.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "server/player_store.h"
#include "tables/tool_data.h"
#include "tests/ui/ranking/ranked_players.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/lobby/item_main_play_lobby_battle.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/ranking/lobby_rank.h"
#include "user/user_info.h"

namespace {

constexpr const char* kBattlePage = "UIMng/Main/Play/Pages/Item_MAIN_Play_Lobby_Battle";
constexpr const char* kRankBtn = "UIMng/Main/Play/Pages/Item_MAIN_Play_Lobby_Battle/Right/Rank";
constexpr const char* kPage = "UIMng/Popup/Lobby_Rank/Frame/";

class RankPage : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    FirstStartToTheLobby();
    // The server's switch turns the ranking on; the battle page shows its button again.
    Web().SetConfig(WebConfig::RANK_ONOFF, "1");
    engine::Object* battle = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (battle = game_->engine.Find(kBattlePage)) != nullptr; }));
    ASSERT_NE(battle, nullptr);
    battle->GetComponent<Item_MAIN_Play_Lobby_Battle>()->SetUI();
    game_->StepFrames(3);
  }
  void MakePlayers(int n) { others_ = bunker_test::MakeRankedPlayers(Store(), User().UserNo, n, made_); }
  /// Taps the lobby's ranking button and waits for the page to open.
  Lobby_Rank* OpenFromLobby() {
    Tap(kRankBtn);
    Lobby_Rank* page = nullptr;
    EXPECT_TRUE(StepUntil([&] {
      page = dynamic_cast<Lobby_Rank*>(game_->Ui().GetLastPopup());
      return page != nullptr && page->IsStart();
    }));
    return page;
  }
  void CloseWithBack() {
    Tap(std::string(kPage) + "BtnBack");
    ASSERT_TRUE(StepUntil([&] { return dynamic_cast<Lobby_Rank*>(game_->Ui().GetLastPopup()) == nullptr; }));
  }
  std::string Text(const std::string& path) const {
    const engine::Object* o = game_->engine.Find(kPage + path);
    const auto* t = o != nullptr ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t != nullptr ? t->text : "<none>";
  }
  bool Shown(const std::string& path) const {
    const engine::Object* o = game_->engine.Find(kPage + path);
    return o != nullptr && o->ActiveInHierarchy();
  }
  int64_t ServerLikes(int64_t target) {
    int64_t count = -1;
    Store().Read([&] {
      return Store().Statement("SELECT COUNT(*) FROM rank_likes WHERE target = ?1", {target},
                               [&](const auto& st) { count = st.Int(0); });
    });
    return count;
  }
  std::string Msg(int key) const {
    return game_->Main().GetToolData()->GetString(ToolData::StringTable::MsgBox, key);
  }
  std::vector<int64_t> others_;
  int made_ = 0;
};

TEST_F(RankPage, TwoPlayersLeaveTheThirdPlaceEmptyAndManyShowFiftyRows) {
  MakePlayers(1);
  Lobby_Rank* page = OpenFromLobby();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->CurrentTab(), EContentType::Stage_Normal);
  EXPECT_EQ(Text("Title"), game_->Main().GetToolData()->GetString(7034));
  EXPECT_EQ(page->RowCount(), 2);
  EXPECT_NE(Text("Podium/Place1/Item/NickName"), "-");
  EXPECT_NE(Text("Podium/Place2/Item/NickName"), "-");
  EXPECT_EQ(Text("Podium/Place3/Item/NickName"), "-") << "nobody in third place";
  EXPECT_EQ(Text("Podium/Place3/Item/Heart/Cnt"), "0");
  EXPECT_FALSE(Shown("Podium/Place3/Item/Cannon"));
  // The player's own row shows the player's place and stage.
  const RankInfo mine = User().GetRank(EContentType::Stage_Normal).MyRankInfo();
  EXPECT_EQ(Text("MyBox/Row/NickName"), mine.NickName);
  EXPECT_EQ(Text("MyBox/Row/Progress"), std::to_string(mine.StageNo));
  EXPECT_TRUE(Shown("Scroll/ViewItemPanel/Row0"));
  EXPECT_TRUE(Shown("Scroll/ViewItemPanel/Row1"));
  EXPECT_FALSE(Shown("Scroll/ViewItemPanel/Row2"));
  // The guide bubble opens and closes on its button.
  EXPECT_FALSE(Shown("GuideBubble"));
  Tap(std::string(kPage) + "BtnGuide");
  EXPECT_TRUE(Shown("GuideBubble"));
  EXPECT_EQ(Text("GuideBubble/Label"), game_->Main().GetToolData()->GetString(Lobby_Rank::kUiGuide));
  Tap(std::string(kPage) + "BtnGuide");
  EXPECT_FALSE(Shown("GuideBubble"));
  CloseWithBack();

  MakePlayers(118);
  page = OpenFromLobby();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->RowCount(), 50) << "120 ranked players, 50 rows at most";
  ASSERT_NE(page->Scroll, nullptr);
  EXPECT_EQ(page->Scroll->m_TotalCnt(), 50);
  for (const char* place : {"Place1", "Place2", "Place3"}) {
    SCOPED_TRACE(place);
    EXPECT_NE(Text(std::string("Podium/") + place + "/Item/NickName"), "-");
  }
  // The first row is the first place with its medal and no rank text.
  EXPECT_FALSE(Shown("Scroll/ViewItemPanel/Row0/RankLabel"));
  CloseWithBack();
}

TEST_F(RankPage, APodiumHeartLikesThatPlayerOnceAndASecondTouchSendsNothing) {
  MakePlayers(4);
  Lobby_Rank* page = OpenFromLobby();
  ASSERT_NE(page, nullptr);
  // The first podium place that is not the player's own.
  int place = -1;
  for (int i = 0; i < 3 && place < 0; ++i) {
    const auto& shown = page->Top3Panels[static_cast<std::size_t>(i)]->GetRankInfo();
    if (shown && !shown->IsMine) place = i;
  }
  ASSERT_GE(place, 0);
  const int64_t target = page->Top3Panels[static_cast<std::size_t>(place)]->GetRankInfo()->UserNo;
  const std::string item = "Podium/Place" + std::to_string(place + 1) + "/Item/";
  EXPECT_EQ(Text(item + "Heart/Cnt"), "0");
  EXPECT_TRUE(Shown(item + "Heart/Alram"));
  EXPECT_EQ(ServerLikes(target), 0);

  Tap(std::string(kPage) + item + "Heart");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() != nullptr; }));
  MsgBoxBase* notice = game_->Ui().GetMsgBox();
  EXPECT_EQ(notice->GetPopupName(), PopupName::Msg_Notice);
  EXPECT_EQ(notice->GetMsgText(), Msg(Lobby_Rank::kMsgLiked));
  EXPECT_EQ(ServerLikes(target), 1);
  EXPECT_EQ(Text(item + "Heart/Cnt"), "1");
  EXPECT_FALSE(Shown(item + "Heart/Alram")) << "liked today";
  EXPECT_FALSE(Shown(item + "Heart/Glow"));
  Tap("UIMng/MsgBox/Msg_Notice/Frame/BtnOK");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; }));
  EXPECT_EQ(CloseRewardList(), (std::vector<std::pair<int, int>>{{2, 500}})) << "the like's reward is shown";

  // Again: message 47 at once, no request, nothing counted.
  Tap(std::string(kPage) + item + "Heart");
  EXPECT_FALSE(Web().IsNetConnect()) << "nothing sent";
  ASSERT_NE(game_->Ui().GetMsgBox(), nullptr);
  EXPECT_EQ(game_->Ui().GetMsgBox()->GetMsgText(), Msg(Lobby_Rank::kMsgAlreadyLiked));
  Tap("UIMng/MsgBox/Msg_Notice/Frame/BtnOK");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; }));
  EXPECT_EQ(ServerLikes(target), 1);
  EXPECT_EQ(Text(item + "Heart/Cnt"), "1");
  CloseWithBack();
}

}  // namespace
