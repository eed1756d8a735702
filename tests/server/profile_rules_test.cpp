// A player's new name on the stand-in server: the server checks the name itself (length, characters,
// the word filter, a name another player holds) before anything is stored, the first change is
// free, each later one is paid at its own shop price in the same write, and the player read says a
// change was made.
#include <gtest/gtest.h>

#include <string>

#include "server/game_rules.h"
#include "server/player_store.h"
#include "server_fixture.h"

namespace {

using server_test::Reply;

// Sends name changes and profile choices as requests, then compares the reply's code with the
// state read back from the store or from a playinfo request. Both fixtures sign in a guest first,
// because the requests carry User() and the direct store calls use user_. Gems, items and stage
// clears are written straight into the store to bring the player to the wanted state. A restart
// between two steps shows that the result does not live in the server's memory alone.
constexpr int64_t kGem = 4;
constexpr int64_t kNamePrice = 300;  // shop row 44

class ProfileRules : public server_test::ServerFixture {
protected:
  void SetUp() override {
    ServerFixture::SetUp();
    ASSERT_EQ(GuestSignIn().Retcd(), 0);
  }
  Reply Rename(const std::string& name) { return Send("user.php", "changenick", {User(), name}); }
  // Reads the store directly rather than asking the server, and dereferences the result, so user_
  // must name an existing player.
  std::string Name() { return server_->Rules().Store().GetPlayer(user_)->nickname; }
  int64_t ChangeNick() {
    const Reply r = Send("user.php", "playinfo", {User()});
    return r.Data().Item(0).FindObject("change_nick").AsInteger();
  }
  void SetGems(int64_t n) {
    bunker_server::PlayerStore& store = server_->Rules().Store();
    // AddItem takes a change, not a total, so the difference to the present count is added: with
    // 50 held and 300 wanted it adds 250, and a surplus gives a negative amount.
    ASSERT_TRUE(store.Write([&] { return store.AddItem(user_, kGem, n - store.ItemCount(user_, kGem)); }));
  }
};

TEST_F(ProfileRules, ANameTheRulesRefuseIsNeitherStoredNorCharged) {
  const std::string before = Name();
  SetGems(1000);
  struct Case {
    const char* name;
    const char* why;
  };
  for (const Case c : {Case{"ab", "two characters"}, Case{"abcdefghi", "nine characters"}, Case{"", "empty"},
                       Case{"ab cd", "a space"}, Case{"a'; --", "special characters"},
                       Case{"xadministratorx", "too long and filtered"}, Case{"moderator", "nine letters"},
                       Case{"운영자", "a forbidden word"}}) {
    SCOPED_TRACE(c.why);
    const Reply r = Rename(c.name);
    // A refused name is still a properly answered request: Retcd stays 0 and the refusal is in
    // Code, here 3.
    ASSERT_EQ(r.Retcd(), 0);
    EXPECT_EQ(r.Code(), 3);
    EXPECT_EQ(Name(), before);
  }
  // Checked once after the loop, since a charge made by any of the eight names would still show in
  // the balance.
  EXPECT_EQ(server_->Rules().Store().ItemCount(user_, kGem), 1000);
  EXPECT_EQ(ChangeNick(), 0) << "no change was made";
  // A text far longer than any name is refused before it is looked at.
  EXPECT_EQ(Rename(std::string(5000, 'a')).Code(), 3);
}

TEST_F(ProfileRules, TheFirstChangeIsFreeAndEachLaterOneCostsItsPrice) {
  // 350 gems: the free change leaves 350, the second takes 300 and leaves 50, and the third then
  // falls short of the price.
  SetGems(kNamePrice + 50);
  const Reply first = Rename("Bunker1");
  ASSERT_EQ(first.Retcd(), 0);
  EXPECT_EQ(first.Code(), 1);
  EXPECT_EQ(Name(), "Bunker1");
  EXPECT_EQ(server_->Rules().Store().ItemCount(user_, kGem), kNamePrice + 50) << "the first change is free";
  EXPECT_EQ(ChangeNick(), 1);

  EXPECT_EQ(Rename("Bunker2").Code(), 1);
  EXPECT_EQ(Name(), "Bunker2");
  EXPECT_EQ(server_->Rules().Store().ItemCount(user_, kGem), 50);
  // Too few gems for a third: refused, nothing spent, the name kept.
  EXPECT_EQ(Rename("Bunker3").Code(), 2);
  EXPECT_EQ(Name(), "Bunker2");
  EXPECT_EQ(server_->Rules().Store().ItemCount(user_, kGem), 50);
  // The change count survives a restart.
  RestartServer();
  // Exactly one price is held, so a count lost in the restart would show: the change would be free
  // again and leave 300 instead of 0.
  SetGems(kNamePrice);
  EXPECT_EQ(Rename("Bunker3").Code(), 1);
  EXPECT_EQ(server_->Rules().Store().ItemCount(user_, kGem), 0);
}

TEST_F(ProfileRules, ANameAnotherPlayerHoldsIsRefused) {
  ASSERT_EQ(Rename("Taken1").Code(), 1);
  // The next sign-in moves user_ to another account, so the first id is kept to prove that the two
  // players differ; a player asking for its own name again would be a different case.
  const int64_t first = user_;
  ASSERT_EQ(GuestSignIn("guest-install-second-player-000001").Retcd(), 0);
  ASSERT_NE(user_, first);
  EXPECT_EQ(Rename("Taken1").Code(), 4);
  EXPECT_NE(Name(), "Taken1");
  EXPECT_EQ(Rename("Other1").Code(), 1);
}

}  // namespace

namespace {

class ProfileChoice : public server_test::ServerFixture {
protected:
  void SetUp() override {
    ServerFixture::SetUp();
    ASSERT_EQ(GuestSignIn().Retcd(), 0);
  }
  int64_t Choose(int64_t icon, int64_t frame) {
    // Both numbers travel as decimal text, so the negative case reaches the server as "-1".
    return Send("user.php", "changeprofile", {User(), std::to_string(icon), std::to_string(frame)}).Code();
  }
  std::pair<int64_t, int64_t> Shown() {
    const Reply r = Send("user.php", "playinfo", {User()});
    return {r.Data().Item(0).FindObject("profile_icon").AsInteger(), r.Data().Item(0).FindObject("profile_frame").AsInteger()};
  }
};

TEST_F(ProfileChoice, APictureOrFrameIsTakenOnlyOnceThePlayerHasUnlockedIt) {
  struct Case {
    int64_t icon, frame, code;
    const char* why;
  };
  // Each refused case leaves the other index at 0, so the refusal comes from the one index under
  // test.
  for (const Case c : {Case{2, 0, 2, "icon 2 wants level 10"}, Case{4, 0, 2, "icon 4 wants normal stage 10 cleared"},
                       Case{0, 2, 2, "frame 2 wants item 31001"}, Case{99, 0, 2, "no such icon"},
                       Case{-1, 0, 2, "a negative index"}, Case{0, 3, 2, "frame 3 wants a dungeon tier"},
                       Case{1, 1, 1, "icon and frame 1 are open to all"}}) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Choose(c.icon, c.frame), c.code);
  }
  EXPECT_EQ(Shown(), (std::pair<int64_t, int64_t>{1, 1})) << "only the accepted choice is stored";

  bunker_server::PlayerStore& store = server_->Rules().Store();
  ASSERT_TRUE(store.Write([&] {
    // Item 31001 opens frame 2 and the clear of 1010, normal stage 10, opens icon 4, so the pair
    // below is made of two indices that were refused above.
    return store.AddItem(user_, 31001, 1) && store.RecordClear({1, 1010, 3, {0, 0, 0}, 10, 60, 100}, user_);
  }));
  EXPECT_EQ(Choose(4, 2), 1);
  EXPECT_EQ(Shown(), (std::pair<int64_t, int64_t>{4, 2}));
  RestartServer();
  EXPECT_EQ(Shown(), (std::pair<int64_t, int64_t>{4, 2})) << "kept across a restart";
}

}  // namespace
