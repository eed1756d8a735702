// The rankings on the player state: the answer's other players with their skins and likes, the
// player's own entry and the likes given today; stage numbers below 1 show 1, a skin of another
// kind is ignored, an unranked content reads nothing and a broken answer keeps the ranking.
#include <gtest/gtest.h>

#include <memory>

#include "tables/stage_tables.h"
#include "tests/user/records/user_fixture.h"

namespace {

using user_test::Answer;

// `user` takes a pointer into `tables`, so `tables` is declared first and, members being destroyed
// in reverse order, outlives it.
class Ranking : public ::testing::Test {
protected:
  void SetUp() override {
    // Answers name a stage by its row index, not its number: 1020 resolves to stage 20, while row
    // 1001 carries number 0 to reach the lower bound of 1.
    Stage(1020, 20);
    Stage(1001, 0);
    user.UserNo = 5;
    user.Name = "Me";
  }
  // The index keeps a raw pointer and the store owns the row, so the pointer is taken before the
  // move; the row itself stays where it is on the heap.
  void Stage(int idx, int no) {
    auto rec = std::make_unique<TStageInfoData>();
    rec->Idx = idx;
    rec->Content = EContentType::Stage_Normal;
    rec->StageNo = no;
    tables.td.StageInfo.DIC_Idx[idx] = rec.get();
    tables.td.StageInfo.m_Store.push_back(std::move(rec));
  }
  user_test::Tables tables;
  UserInfo user{&tables.td};
};

// Five parts in order: the ranked players, skins as [user, skin, kind], likes received as [user,
// count], the own [rank, stage row, clear time], and the likes given as [count, [users]]. Skins
// and likes are joined to players by user number, so user 7 gets skins 11 and 12 and 4 likes.
constexpr const char* kAnswer =
    R"([[[1, 7, "Kim", 3, 2, 1, 0, 1020, "1700000000000"], [2, 5, "Me", 0, 0, 0, 0, 1001, "0"],)"
    R"( [3, 9, "Lee", 1, 1, 0, 1, 1001, "5"]],)"
    R"( [[7, 11, "Cannon"], [7, 12, "Bunker"], [9, 13, "Hat"]], [[7, 4], [9, 1]], [2, 1001, 1700000000001], [1, [7]]])";

TEST_F(Ranking, TheAnswerFillsTheOthersTheOwnEntryAndTheLikesGiven) {
  ASSERT_TRUE(user.READ_RES_RANK_INFO(Answer(kAnswer).Root(), EContentType::Stage_Normal));
  const URank& rank = user.GetRank(EContentType::Stage_Normal);
  ASSERT_EQ(rank.RankInfoItems().size(), 3u);
  const RankInfo& kim = *rank.RankInfoItems()[0];
  EXPECT_EQ(kim.UserNo, 7);
  EXPECT_EQ(kim.NickName, "Kim");
  EXPECT_TRUE(kim.Membership_GoldForever);
  EXPECT_FALSE(kim.Membership_Gold);
  EXPECT_EQ(kim.StageNo, 20);
  EXPECT_EQ(kim.StageClearTime, 1'700'000'000'000) << "others' clear time comes as text";
  EXPECT_EQ(kim.CannonSkinIdx, 11);
  EXPECT_EQ(kim.BunkerSkinIdx, 12);
  EXPECT_EQ(kim.LikeCount, 4);
  EXPECT_FALSE(kim.IsMine);
  EXPECT_TRUE(rank.RankInfoItems()[1]->IsMine);
  const RankInfo& lee = *rank.RankInfoItems()[2];
  EXPECT_EQ(lee.StageNo, 1) << "a stage numbered 0 shows stage 1";
  EXPECT_EQ(lee.CannonSkinIdx, 0) << "a skin of another kind is ignored";
  EXPECT_EQ(lee.BunkerSkinIdx, 0);
  // The own part holds no user number or name, yet the entry must show the player's.
  const RankInfo mine = rank.MyRankInfo();
  EXPECT_TRUE(mine.IsMine);
  EXPECT_EQ(mine.Rank, 2);
  EXPECT_EQ(mine.UserNo, 5);
  EXPECT_EQ(mine.NickName, "Me");
  EXPECT_EQ(mine.StageClearTime, 1'700'000'000'001) << "one's own clear time comes as a number";
  EXPECT_EQ(user.CurrentLikedCount, 1);
  // Likes given are separate from likes received: user 9 has received one, but only 7 is in the
  // player's own list.
  EXPECT_TRUE(rank.IsLiked(7));
  EXPECT_FALSE(rank.IsLiked(9));
  EXPECT_EQ(rank.RankInfoTop3().size(), 3u);
}

TEST_F(Ranking, AnUnrankedContentReadsNothingAndABrokenAnswerKeepsTheRanking) {
  ASSERT_TRUE(user.READ_RES_RANK_INFO(Answer(kAnswer).Root(), EContentType::Stage_Normal));
  EXPECT_TRUE(user.READ_RES_RANK_INFO(Answer(kAnswer).Root(), EContentType::Stage_Elite));
  EXPECT_EQ(user.DIC_RankInfos.count(static_cast<int64_t>(EContentType::Stage_Elite)), 0u);
  // The second and third answers end in a well-formed [0, []], so storing that part before the
  // rest is checked would drop the count from 1 to 0.
  for (const char* broken : {"[]", R"([[["x"]], [], [], [1, 1, 1], [0, []]])", R"([[], [], [], ["a"], [0, []]])", "7"}) {
    SCOPED_TRACE(broken);
    EXPECT_FALSE(user.READ_RES_RANK_INFO(Answer(broken).Root(), EContentType::Stage_Normal));
    EXPECT_EQ(user.GetRank(EContentType::Stage_Normal).RankInfoItems().size(), 3u);
    EXPECT_EQ(user.CurrentLikedCount, 1);
  }
  // A like given locally adds to those the answer reported, taking the count from 1 to 2.
  user.AddLikeTarget(EContentType::Stage_Normal, 9);
  EXPECT_TRUE(user.GetRank(EContentType::Stage_Normal).IsLiked(9));
  EXPECT_EQ(user.CurrentLikedCount, 2);
}

}  // namespace
