// The ranking's requests against the stand-in server run in-process: the loading reads the likes
// given today; the normal ranking of many players reads 50 rows with the player's own place, of
// two players a podium of two; a like raises that player's count on both sides and pays its
// reward, and a like of oneself or of the same player again is refused with nothing paid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/managers/ui_mng.h"
#include "core/managers/web_start_link.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "server/game_rules.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "tests/ui/ranking/ranked_players.h"
#include "tests/ui/server_game_fixture.h"
#include "user/user_info.h"

namespace {

constexpr int kCoin = 2;
constexpr int64_t kLikeReward = 500;

class RankRequests : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    FirstStartToTheLobby();
  }
  /// `n` other players (see MakeRankedPlayers).
  std::vector<int64_t> MakePlayers(int n) { return bunker_test::MakeRankedPlayers(Store(), User().UserNo, n, made_); }
  int made_ = 0;
  int32_t Wait(const std::function<void(std::function<void(int32_t)>)>& send) {
    int32_t code = -2;
    send([&](int32_t c) { code = c; });
    EXPECT_TRUE(StepUntil([&] { return code != -2; }));
    game_->StepFrames(3);
    return code;
  }
  int32_t ReadRanking() {
    return Wait([&](auto cb) { Web().SEND_REQ_RANK_INFO(EContentType::Stage_Normal, cb, false); });
  }
  int32_t Like(int64_t target) {
    return Wait([&](auto cb) { Web().SEND_REQ_RANK_LIKE(EContentType::Stage_Normal, target, cb); });
  }
};

TEST_F(RankRequests, ManyPlayersReadFiftyRowsAndTwoAPodiumOfTwo) {
  struct Case {
    int others;  ///< players besides the player itself
    std::size_t rows;
    std::size_t podium;
  };
  for (const Case c : {Case{1, 2, 2}, Case{119, 50, 3}}) {
    SCOPED_TRACE(c.others);
    MakePlayers(c.others);
    ASSERT_EQ(ReadRanking(), 0);
    const URank& rank = User().GetRank(EContentType::Stage_Normal);
    EXPECT_EQ(rank.RankInfoItems().size(), c.rows) << "the others and the player, 50 at most";
    EXPECT_EQ(rank.RankInfoTop3().size(), c.podium);
    const RankInfo mine = rank.MyRankInfo();
    EXPECT_TRUE(mine.IsMine);
    EXPECT_EQ(mine.UserNo, User().UserNo);
    EXPECT_EQ(mine.StageIdx, 1005);
    EXPECT_GE(mine.StageNo, 1);
    EXPECT_GT(mine.Rank, 0);
    for (const RankInfo* r : rank.RankInfoItems()) {
      EXPECT_GE(r->StageNo, 1);
      EXPECT_EQ(r->IsMine, r->UserNo == User().UserNo);
    }
  }
  EXPECT_EQ(Wait([&](auto cb) { Web().SEND_REQ_RANK_INFO(EContentType::Stage_Elite, cb, false); }), 0)
      << "a content without a ranking reads nothing";
}

TEST_F(RankRequests, ALikeRaisesThatPlayersCountAndARetryOrASelfLikeIsRefused) {
  const std::vector<int64_t> others = MakePlayers(4);
  ASSERT_EQ(ReadRanking(), 0);
  // The first podium place that is not the player's own.
  int64_t target = 0;
  for (const RankInfo* r : User().GetRank(EContentType::Stage_Normal).RankInfoTop3())
    if (!r->IsMine && target == 0) target = r->UserNo;
  ASSERT_NE(target, 0);
  const int64_t coins = User().Coin();
  EXPECT_EQ(Like(target), 0);
  EXPECT_EQ(User().Coin(), coins + kLikeReward);
  EXPECT_EQ(Store().ItemCount(User().UserNo, kCoin), User().Coin());
  EXPECT_EQ(User().GetRank(EContentType::Stage_Normal).FindOther(target)->LikeCount, 1);
  EXPECT_EQ(User().CurrentLikedCount, 1);
  EXPECT_TRUE(User().GetRank(EContentType::Stage_Normal).IsLiked(target));

  struct Refusal {
    int64_t who;
    int32_t code;
  };
  for (const Refusal r : {Refusal{target, EResultCode::ERROR_RANK_OVERLAP},
                          Refusal{User().UserNo, EResultCode::ERROR_RANK_USER_SELFLIKE}}) {
    SCOPED_TRACE(r.who);
    // The refusal's message answers once the player closes it.
    int32_t code = -2;
    Web().SEND_REQ_RANK_LIKE(EContentType::Stage_Normal, r.who, [&](int32_t c) { code = c; });
    ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() != nullptr; }));
    EXPECT_EQ(code, -2);
    Tap("UIMng/MsgBox/Msg_OK/Frame/BtnOK");
    ASSERT_TRUE(StepUntil([&] { return code != -2; }));
    EXPECT_EQ(code, r.code);
    EXPECT_EQ(User().Coin(), coins + kLikeReward);
    EXPECT_EQ(Store().ItemCount(User().UserNo, kCoin), User().Coin());
  }

  // The ranking read again shows the server's count; the loading's like step the likes given.
  ASSERT_EQ(ReadRanking(), 0);
  EXPECT_EQ(User().GetRank(EContentType::Stage_Normal).FindOther(target)->LikeCount, 1);
  User().CurrentLikedCount = 0;
  int code = -2;
  WebStartLink().RunLoadStep(3, [&](int c) { code = c; });
  ASSERT_TRUE(StepUntil([&] { return code != -2; }));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(User().CurrentLikedCount, 1);
  (void)others;
}

}  // namespace
