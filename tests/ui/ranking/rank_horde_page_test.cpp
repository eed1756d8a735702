// The horde league's ranking page against the stand-in server run in-process: the week's scores
// of the player's tier come split into reward bands under their headers, the player's own row,
// tier and promotions, the countdown to the weekly settlement in whole hours, the daily scores
// (on the week's first day every later day is still to come), the rewards tab with each tier's
// bands and rewards and the player's marks; a player without a score sees the unranked header; a
// podium heart on a place two players share likes the player it shows.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "server/player_store.h"
#include "tables/tool_data.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/ranking/lobby_rank.h"
#include "user/records/u_rank.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kT0 = 1'767'614'400'000;  // Monday 2026-01-05 12:00 UTC: the league week's first day
constexpr const char* kPage = "UIMng/Popup/Lobby_Rank_Horde/Frame/";

class RankHordePage : public bunker_test::ServerGameTest {
protected:
  void AdjustServer(bunker_server::ServerOptions& o) override { o.clock = [this] { return clock_.load(); }; }
  void SetUp() override {
    ServerGameTest::SetUp();
    FirstStartToTheLobby();
  }
  /// A score of `user` in `tier` this week. The rows go to the weeks around the clock's, so the
  /// current one is among them whatever the daily reset hour; the ranking reads only that one.
  void Score(int64_t user, int64_t tier, int64_t score) {
    ASSERT_TRUE(Store().Write([&] {
      if (!Store().Statement("INSERT INTO dungeon_players(user_no, tier) VALUES(?1, ?2) "
                             "ON CONFLICT(user_no) DO UPDATE SET tier = excluded.tier",
                             {user, tier}))
        return false;
      const int64_t week = (kT0 / 86'400'000 + 3) / 7;
      for (int64_t w = week - 1; w <= week + 1; ++w)
        if (!Store().Statement("INSERT INTO dungeon_scores(user_no, week, tier, score) VALUES(?1, ?2, ?3, ?4)",
                               {user, w, tier, score}))
          return false;
      return true;
    }));
  }
  int64_t Other(int i, int64_t tier, int64_t score) {
    int64_t made = 0;
    EXPECT_TRUE(Store().Write([&] {
      const auto u = Store().CreatePlayer(0, "horde-" + std::to_string(i), {});
      if (!u) return false;
      made = *u;
      return Store().StatementWithTexts("UPDATE users SET nickname = ?2 WHERE user_no = ?1", {made},
                                        {"horde-" + std::to_string(i)});
    }));
    Score(made, tier, score);
    return made;
  }
  Lobby_Rank* Open() {
    int32_t code = -2;
    Web().SEND_REQ_RANK_INFO(EContentType::Stage_Dungeon_Horde, [&](int32_t c) { code = c; }, false);
    EXPECT_TRUE(StepUntil([&] { return code != -2; }));
    EXPECT_EQ(code, 0);
    game_->Ui().Set_Popup(PopupName::Lobby_Rank_Horde, {}, {EContentType::Stage_Dungeon_Horde});
    Lobby_Rank* page = nullptr;
    EXPECT_TRUE(StepUntil([&] {
      page = dynamic_cast<Lobby_Rank*>(game_->Ui().GetLastPopup());
      return page != nullptr && page->IsStart();
    }));
    return page;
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
  std::string Ui(int key, const FormatArgs& args = {}) const {
    return game_->Main().GetToolData()->GetString(ToolData::StringTable::UI, key, args);
  }
  std::string Row(int i, const char* part) const {
    return Text("RankObjs/List/Content/Row" + std::to_string(i) + "/" + part);
  }

  std::atomic<int64_t> clock_{kT0};
};

TEST_F(RankHordePage, TheWeeksScoresComeInBandsWithTheOwnRowTierAndCountdown) {
  // Thirteen players of tier 1: the player fifth; one of tier 2 stays out.
  for (int i = 0; i < 12; ++i) Other(i, 1, 200000 - 10000 * i - (i >= 4 ? 5000 : 0));
  Score(User().UserNo, 1, 158000);
  Other(99, 2, 999999);
  Lobby_Rank* page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsHorde());
  EXPECT_EQ(Text("Title"), Ui(160208));
  const URank& rank = User().GetRank(EContentType::Stage_Dungeon_Horde);
  EXPECT_EQ(rank.Tier, 1);
  EXPECT_EQ(rank.Grade, 1) << "places 1 to 10 are the tier's first band";

  // Bands: a header, its places; the last band reads "from on".
  struct Expect {
    int row;
    std::string name;
    std::string value;
  };
  const Expect rows[] = {
      {0, Ui(160253, {1, 10}), Ui(160250, {"3,000"})},
      {1, "horde-0", "200000"},
      {5, User().Name, "158000"},
      {10, "horde-8", "115000"},
      {11, Ui(160253, {11, 20}), Ui(160250, {"2,000"})},
      {12, "horde-9", "105000"},
      {14, "horde-11", "85000"},
      {15, Ui(160254, {21}), Ui(160250, {"1,000"})},
  };
  for (const Expect& e : rows) {
    SCOPED_TRACE(e.row);
    EXPECT_EQ(Row(e.row, "NickName"), e.name);
    EXPECT_EQ(Row(e.row, "Progress"), e.value);
  }
  EXPECT_EQ(Text("RankObjs/List/Content/Row16/NickName"), "<none>") << "nobody from place 21 on";
  EXPECT_EQ(page->RowCount(), 13);
  // The own row, the podium by rank, the tier with its promotions.
  EXPECT_EQ(Text("RankObjs/MyBox/Row/NickName"), User().Name);
  EXPECT_EQ(Text("RankObjs/MyBox/Row/RankLabel"), "5");
  EXPECT_EQ(Text("RankObjs/Podium/Place1/Item/NickName"), "horde-0");
  EXPECT_EQ(Text("RankObjs/Podium/Place3/Item/NickName"), "horde-2");
  EXPECT_EQ(Text("Tier"), Ui(160210, {Ui(160227)}) + "\n<color=#AEB6C6><size=30>" + Ui(160211, {3}) + "</size></color>");

  // The settlement is next Monday: over six days, shown in whole hours.
  game_->StepFrames(2);
  const std::string timer = Text("Timer");
  const std::size_t digits = timer.find_first_of("0123456789");
  ASSERT_NE(digits, std::string::npos) << timer;
  const int hours = std::stoi(timer.substr(digits));
  EXPECT_GT(hours, 6 * 24);
  EXPECT_LE(hours, 7 * 24);

  // Daily scores: day 1 scored, the days after it still to come on the week's first day.
  User().GetRank(EContentType::Stage_Dungeon_Horde).DailyScores = {158000};
  EXPECT_FALSE(Shown("GuideBubble"));
  Tap(std::string(kPage) + "RankObjs/BtnDaily");
  ASSERT_TRUE(Shown("GuideBubble"));
  std::string lines = Ui(160218, {1}) + Ui(160221, {"158,000"});
  for (int d = 2; d <= 7; ++d) lines += "\n" + Ui(160218, {d}) + Ui(160219);
  EXPECT_EQ(Text("GuideBubble/Label"), lines);
  Tap(std::string(kPage) + "GuideBubble/Close");
  EXPECT_FALSE(Shown("GuideBubble"));

  // The rewards tab: the player's tier first, its bands, rewards and profile icon; the marks.
  Tap(std::string(kPage) + "Tabs/TabReward");
  EXPECT_EQ(page->HordeTab(), 1);
  EXPECT_FALSE(Shown("RankObjs"));
  ASSERT_TRUE(Shown("Reward"));
  EXPECT_EQ(page->RewardTierShown(), 1);
  EXPECT_EQ(Text("Reward/Grade0/Row/Item/NickName"), "1-10");
  EXPECT_EQ(Text("Reward/Grade1/Row/Item/NickName"), "11-20");
  EXPECT_EQ(Text("Reward/Grade2/Row/Item/NickName"), "21~");
  EXPECT_TRUE(Shown("Reward/Grade0/Rewards/Reward0/Icon"));
  EXPECT_EQ(Text("Reward/Grade0/Rewards/Reward0/Icon/Cnt"), "x110");
  EXPECT_TRUE(Shown("Reward/Grade0/Rewards/Reward1/Icon"));
  EXPECT_FALSE(Shown("Reward/Grade0/Rewards/Reward2/Icon")) << "two rewards in the band";
  EXPECT_TRUE(Shown("Reward/TierScroll/Content/Tier1/Select"));
  EXPECT_FALSE(Shown("Reward/TierScroll/Content/Tier2/Select"));
  EXPECT_TRUE(Shown("Reward/MyGradeMark"));
  EXPECT_TRUE(Shown("Reward/MyTierMark"));

  Tap(std::string(kPage) + "Reward/TierScroll/Content/Tier2");
  EXPECT_EQ(page->RewardTierShown(), 2);
  EXPECT_TRUE(Shown("Reward/TierScroll/Content/Tier2/Select"));
  EXPECT_EQ(Text("Reward/Grade0/Rewards/Reward0/Icon/Cnt"), "x160");
  EXPECT_FALSE(Shown("Reward/MyGradeMark")) << "not the player's tier";

  Tap(std::string(kPage) + "Tabs/TabRank");
  EXPECT_TRUE(Shown("RankObjs"));
  EXPECT_FALSE(Shown("Reward"));
}

TEST_F(RankHordePage, APodiumLikeOnATiedPlaceGoesToThePlayerShown) {
  const int64_t first = Other(0, 1, 300000);
  const int64_t second = Other(1, 1, 200000);
  Score(User().UserNo, 1, 100000);
  Lobby_Rank* page = Open();
  ASSERT_NE(page, nullptr);
  // An answer may put two players on one place: the podium shows the last of them there.
  URank& rank = User().GetRank(EContentType::Stage_Dungeon_Horde);
  for (RankInfo& entry : rank.RankInfoList)
    if (entry.UserNo == second) entry.Rank = 1;
  page->SetUI();
  EXPECT_EQ(Text("RankObjs/Podium/Place1/Item/NickName"), "horde-1");
  EXPECT_EQ(Text("RankObjs/Podium/Place2/Item/NickName"), "-") << "nobody left on the second place";
  auto likes = [&](int64_t target) {
    int64_t count = -1;
    Store().Read([&] {
      return Store().Statement("SELECT COUNT(*) FROM rank_likes WHERE target = ?1", {target},
                               [&](const auto& st) { count = st.Int(0); });
    });
    return count;
  };
  Tap(std::string(kPage) + "RankObjs/Podium/Place1/Item/Heart");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() != nullptr; }));
  EXPECT_EQ(game_->Ui().GetMsgBox()->GetMsgText(),
            game_->Main().GetToolData()->GetString(ToolData::StringTable::MsgBox, Lobby_Rank::kMsgLiked));
  EXPECT_EQ(likes(second), 1) << "the player shown";
  EXPECT_EQ(likes(first), 0);
  EXPECT_TRUE(rank.IsLiked(second));
  EXPECT_FALSE(rank.IsLiked(first));
}

TEST_F(RankHordePage, WithoutScoresTheOwnRowAndTheListSayNobodyIsRanked) {
  Lobby_Rank* page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Text("RankObjs/MyBox/Row/NickName"), Ui(160217));
  EXPECT_EQ(Row(0, "NickName"), Ui(160216));
  EXPECT_EQ(Row(0, "Progress"), "");
  EXPECT_EQ(Text("RankObjs/Podium/Place1/Item/NickName"), "-");
  Tap(std::string(kPage) + "Tabs/TabReward");
  EXPECT_FALSE(Shown("Reward/MyGradeMark")) << "no band reached";
}

}  // namespace
