// The ranking's row and podium items on their real layouts: the rank text and medal by place,
// the progress by content, the name colour by membership, the blank look for an argument array
// of the wrong shape, a header row after a player row, and the podium's heart for another
// player, a player already liked and the player's own place.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "tests/ui/game_fixture.h"
#include "ui/ranking/item_rank_podium.h"
#include "ui/ranking/item_rank_user_list.h"

namespace {

// An entry whose values the tests expect back: stage number 12 and score 123456 as progress, 7 as
// the heart count, icon 2 and frame 1 in the sprite names. The user number differs from the place
// (place 3 is user 1003), so the two cannot be confused. Neither membership mark is set here.
RankInfo Entry(int rank) {
  RankInfo r;
  r.Rank = rank;
  r.UserNo = 1000 + rank;
  r.NickName = "Kim";
  r.ProfileIcon = 2;
  r.ProfileFrame = 1;
  r.CannonSkinIdx = 110;
  r.BunkerSkinIdx = 100;
  r.StageIdx = 1012;
  r.StageNo = 12;
  r.LikeCount = 7;
  r.Score = 123456;
  return r;
}

class RankItems : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(game.ReachLobby()); }
  // Instantiates a layout under the UI root and returns its component. A failure is recorded but
  // does not end the test, so the caller must assert that the result is not null before using it.
  template <typename T>
  T* Load(const char* path) {
    engine::Object* o = game.templates->Load(path, game.Ui().GetObject());
    EXPECT_NE(o, nullptr) << path << ": " << game.templates->LastError();
    T* item = o != nullptr ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(item, nullptr) << path;
    return item;
  }
  // Reads the object's own active flag, whatever its parents' state; null counts as not shown.
  static bool Shown(const engine::Object* o) { return o != nullptr && o->ActiveSelf(); }
  // Looks at the component's object, not at whether the component is enabled, which is why images
  // are also checked with Enabled().
  static bool Shown(const engine::Component* c) { return c != nullptr && c->GetObject()->ActiveSelf(); }
  bunker_test::GameFixture game;
};

TEST_F(RankItems, ARowShowsItsPlaceMedalProgressAndColouredName) {
  auto* row = Load<Item_Rank_UserList>("Item/Rank/Item_Rank_UserList");
  ASSERT_NE(row, nullptr);
  // Guards the indexes below: 0 to 2 are the medals of the first three places, and the last image
  // serves every other place.
  ASSERT_GE(row->RankImages.size(), 4u);
  struct Case {
    int rank;
    EContentType content;
    bool labelShown;
    const char* label;
    std::size_t medal;  ///< index into RankImages
    const char* progress;
  };
  const std::size_t other = row->RankImages.size() - 1;
  // Label text and visibility are separate: places 1 to 3 get their number as text but hide it
  // behind the medal. 9999 is still printed while 10000 turns into a dash, and place 0 has a dash
  // that stays hidden. The horde content shows the score, 123456, where the stage content shows
  // the stage number, 12.
  for (const Case c : {Case{1, EContentType::Stage_Normal, false, "1", 0, "12"},
                       Case{2, EContentType::Stage_Normal, false, "2", 1, "12"},
                       Case{3, EContentType::Stage_Normal, false, "3", 2, "12"},
                       Case{4, EContentType::Stage_Normal, true, "4", other, "12"},
                       Case{9999, EContentType::Stage_Normal, true, "9999", other, "12"},
                       Case{10000, EContentType::Stage_Normal, true, "-", other, "12"},
                       Case{0, EContentType::Stage_Normal, false, "-", other, "12"},
                       Case{5, EContentType::Stage_Dungeon_Horde, true, "5", other, "123456"}}) {
    SCOPED_TRACE(c.rank);
    row->SetData({c.rank, c.content, Entry(c.rank)});
    EXPECT_EQ(Shown(row->RankLabel), c.labelShown);
    EXPECT_EQ(row->RankLabel->text, c.label);
    EXPECT_EQ(row->RankImage->sprite, row->RankImages[c.medal]);
    EXPECT_EQ(row->StageProgressLabel->text, c.progress);
    EXPECT_EQ(row->NickNameLabel->text, "Kim");
    EXPECT_TRUE(row->ProfileIconImage->Enabled());
    EXPECT_EQ(row->ProfileIconImage->sprite, "UI/Profile/Icon_2");
    EXPECT_EQ(row->ProfileFrameImage->sprite, "UI/Profile/Frame_1");
  }

  struct Colour {
    bool forever, gold;
    const char* name;
  };
  // The lifetime mark wins over the monthly one, so both together still give gold; with neither,
  // the name carries no tag.
  for (const Colour c : {Colour{true, true, "<gradient=GoldNickname>Kim</gradient>"},
                         Colour{true, false, "<gradient=GoldNickname>Kim</gradient>"},
                         Colour{false, true, "<gradient=SilverNickname>Kim</gradient>"}, Colour{false, false, "Kim"}}) {
    SCOPED_TRACE(c.name);
    RankInfo e = Entry(4);
    e.Membership_GoldForever = c.forever;
    e.Membership_Gold = c.gold;
    row->SetData({4, EContentType::Stage_Normal, e});
    EXPECT_EQ(row->NickNameLabel->text, c.name);
  }
}

TEST_F(RankItems, AWrongArgumentShapeGivesTheBlankRowAndAHeaderShowsOnlyItsTexts) {
  auto* row = Load<Item_Rank_UserList>("Item/Rank/Item_Rank_UserList");
  ASSERT_NE(row, nullptr);
  // In turn: nothing, an element short, a wrong entry, a place given as text, and a plain 1 for
  // the content. The last fails because a std::any yields only the exact type stored, and an int
  // is not an EContentType.
  const std::vector<std::vector<std::any>> bad = {
      {},
      {4, EContentType::Stage_Normal},
      {4, EContentType::Stage_Normal, std::string("not an entry")},
      {std::string("4"), EContentType::Stage_Normal, Entry(4)},
      {4, 1, Entry(4)},
  };
  for (std::size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    // A good row goes in first, so the blank look must come from the bad call and not from a row
    // that was never filled.
    row->SetData({4, EContentType::Stage_Normal, Entry(4)});
    row->SetData(bad[i]);
    EXPECT_FALSE(row->GetRankInfo().has_value());
    EXPECT_EQ(row->RankLabel->text, "-");
    EXPECT_EQ(row->NickNameLabel->text, "-");
    EXPECT_EQ(row->StageProgressLabel->text, "-");
    EXPECT_FALSE(row->ProfileIconImage->Enabled());
    EXPECT_FALSE(row->ProfileFrameImage->Enabled());
  }

  row->SetData({7, EContentType::Stage_Normal, Entry(7)});
  // The header is put on a filled row, so it has to drop the stored entry and switch off the
  // medal, icon and frame left by place 7.
  row->SetHeader("1-10", "Score 5,000");
  EXPECT_FALSE(row->GetRankInfo().has_value());
  EXPECT_FALSE(Shown(row->RankLabel));
  EXPECT_FALSE(row->RankImage->Enabled());
  EXPECT_FALSE(row->ProfileIconImage->Enabled());
  EXPECT_FALSE(row->ProfileFrameImage->Enabled());
  EXPECT_EQ(row->NickNameLabel->text, "1-10");
  EXPECT_EQ(row->StageProgressLabel->text, "Score 5,000");
  // A player row after the header shows everything again.
  row->SetData({7, EContentType::Stage_Normal, Entry(7)});
  // A reused row must undo what the header switched off, or players would appear without medal and
  // picture.
  EXPECT_TRUE(Shown(row->RankLabel));
  EXPECT_TRUE(row->RankImage->Enabled());
  EXPECT_TRUE(row->ProfileIconImage->Enabled());
}

TEST_F(RankItems, APodiumHeartLikesAnotherPlayerOnceAndHidesForTheOwnPlace) {
  auto* podium = Load<Item_Rank_Podium>("Item/Rank/Item_Rank_Podium");
  ASSERT_NE(podium, nullptr);
  std::vector<int> liked;
  struct Case {
    const char* what;
    bool mine, canLike, badge;
    bool heart, glow, alarm;
  };
  // The glow follows canLike alone, while the alarm needs both canLike and the badge: an already
  // liked player with a badge shows neither. The own place loses its heart even though canLike and
  // badge are true.
  for (const Case c : {Case{"may like, badge", false, true, true, true, true, true},
                       Case{"may like, no badge", false, true, false, true, true, false},
                       Case{"already liked", false, false, true, true, false, false},
                       Case{"own place", true, true, true, false, false, false}}) {
    SCOPED_TRACE(c.what);
    RankInfo e = Entry(2);
    e.IsMine = c.mine;
    // On a list row this mark would wrap the name in the gold gradient; here it proves that the
    // podium ignores it.
    e.Membership_GoldForever = true;
    podium->SetData({2, EContentType::Stage_Normal, e, c.canLike, c.badge}, [&](int id) { liked.push_back(id); });
    EXPECT_EQ(Shown(podium->HeartBtn), c.heart);
    // For the own place only the missing heart matters, so its glow, alarm and count are not
    // looked at.
    if (c.heart) {
      EXPECT_EQ(Shown(podium->HeartBtnDisable), c.glow);
      EXPECT_EQ(Shown(podium->HeartBtnAlram), c.alarm);
      EXPECT_EQ(podium->HeartCnt->text, "7");
    }
    EXPECT_EQ(podium->NickNameLabel->text, "Kim") << "the podium shows the name plainly";
    EXPECT_TRUE(Shown(podium->Cannon));
    EXPECT_EQ(podium->Cannon->sprite, "Skin/Cannon_1");
    EXPECT_EQ(podium->Bunker->sprite, "Skin/Bunker_1");
  }
  // The heart of another player's place hands back the place.
  podium->SetData({3, EContentType::Stage_Normal, Entry(3), true, false}, [&](int id) { liked.push_back(id); });
  // Nothing was pressed in the loop above, so this is the first id recorded: the place, 3, and not
  // the user number, 1003.
  podium->HeartBtn->Press();
  EXPECT_EQ(liked, std::vector<int>{3});

  // A skin the tables do not hold leaves the picture as it was.
  RankInfo unknown = Entry(3);
  // The cannon sprite set by the previous call must survive the failed lookup.
  unknown.CannonSkinIdx = 987654;
  podium->SetData({3, EContentType::Stage_Normal, unknown, true, false}, {});
  EXPECT_EQ(podium->Cannon->sprite, "Skin/Cannon_1");

  // Four elements, or a wrong type, give the blank place; its heart does nothing.
  for (const std::vector<std::any>& bad : {std::vector<std::any>{3, EContentType::Stage_Normal, Entry(3), true},
                                           std::vector<std::any>{3, EContentType::Stage_Normal, 5, true, true}}) {
    podium->SetData(bad, [&](int id) { liked.push_back(id); });
    // The blank place keeps its heart visible with a count of 0, so the press below really reaches
    // a button.
    EXPECT_TRUE(Shown(podium->HeartBtn));
    EXPECT_EQ(podium->HeartCnt->text, "0");
    EXPECT_FALSE(Shown(podium->HeartBtnAlram));
    EXPECT_EQ(podium->NickNameLabel->text, "-");
    EXPECT_FALSE(Shown(podium->Cannon));
    EXPECT_FALSE(Shown(podium->Bunker));
    podium->HeartBtn->Press();
  }
  // Both blank places were given a working callback and pressed, yet the list still holds just the
  // earlier 3.
  EXPECT_EQ(liked, std::vector<int>{3});
}

}  // namespace
