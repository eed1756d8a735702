// The mailbox on the stand-in server: posts listed in both forms and only until they expire, a post
// marked read, one post taken, every ordinary post up to a number taken at once (never a partner or
// advert post), and claims the server refuses with nothing granted: a replay, another player's
// post, an expired post, a partner post, a link post.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <vector>

#include "server/game_rules.h"
#include "server/player_store.h"
#include "server/rules/mail_rules.h"
#include "server_fixture.h"

namespace {

using bunker_server::MailPost;
using server_test::Reply;
namespace post_type = bunker_server::post_type;

constexpr int64_t kT0 = 1'773'230'400'000;  // Wednesday 2026-03-11 12:00 UTC
constexpr int64_t kHour = 3'600'000;
constexpr int64_t kGem = 4;
constexpr int64_t kCoin = 2;

class MailRules : public server_test::ServerFixture {
protected:
  void SetUp() override {
    dir_ = server_test::FreshDir("mail");
    bunker_server::ServerOptions o = Options();
    o.clock = [this] { return clock_.load(); };
    std::string error;
    server_ = bunker_server::GameServer::Create(o, &error);
    ASSERT_NE(server_, nullptr) << error;
    ASSERT_TRUE(server_->Start());
    ASSERT_EQ(GuestSignIn().Retcd(), 0);
  }
  int64_t Post(MailPost post, int64_t user = 0) {
    const auto uid = bunker_server::SendMail(server_->Rules().Store(), user != 0 ? user : user_, post, clock_.load());
    EXPECT_TRUE(uid.has_value());
    return uid.value_or(0);
  }
  static MailPost Gift(int64_t idx, int64_t cnt, int64_t etime = 0) {
    MailPost p;
    p.rewards = {{idx, cnt}};
    p.texts = {{"en", {{"title", "A gift"}, {"body", "For you"}}}};
    p.etime = etime;
    return p;
  }
  int64_t Held(int64_t idx) { return server_->Rules().Store().ItemCount(user_, idx); }
  Reply Claim(int64_t mode, int64_t uid) {
    return Send("user.php", "rewardpost", {User(), std::to_string(mode), std::to_string(uid)});
  }
  static std::vector<int64_t> Uids(const MsgPackNode& list) {
    std::vector<int64_t> out;
    for (const MsgPackNode& n : list.AsArray()) out.push_back(n.Item(0).AsInteger());
    return out;
  }
  static std::vector<int64_t> Taken(const Reply& r) {
    std::vector<int64_t> out;
    for (const MsgPackNode& n : r.Data().AsArray()) out.push_back(n.AsInteger());
    return out;
  }
  static std::map<int64_t, int64_t> Granted(const Reply& r) {
    std::map<int64_t, int64_t> out;
    for (const MsgPackNode& item : r.Root().FindObject("items").AsArray())
      out[item.Item(0).AsInteger()] += item.Item(1).AsInteger();
    return out;
  }

  std::atomic<int64_t> clock_{kT0};
};

TEST_F(MailRules, TheListHasBothFormsNewestFirstAndLeavesExpiredPostsOut) {
  const int64_t gift = Post(Gift(kGem, 10, kT0 + kHour));
  MailPost partner;
  partner.type = post_type::kPartner;
  partner.url = "https://partner.example/{0}";
  partner.texts = {{"ko", nlohmann::json::array({{{"title", "제목"}}, {{"body", "본문"}}})}};
  const int64_t ad = Post(partner);
  Reply r = Send("user.php", "postbox", {User()});
  ASSERT_EQ(r.Retcd(), 0);
  EXPECT_EQ(Uids(r.Data()), (std::vector<int64_t>{ad, gift}));
  const MsgPackNode longForm = r.Data().Item(0);
  EXPECT_EQ(longForm.Length(), 9u);
  EXPECT_EQ(longForm.Item(1).AsInteger(), post_type::kPartner);
  EXPECT_EQ(longForm.Item(2).AsString(), "https://partner.example/{0}");
  EXPECT_EQ(longForm.Item(4).FindObject("ko").Item(1).FindObject("body").AsString(), "본문");
  const MsgPackNode shortForm = r.Data().Item(1);
  EXPECT_EQ(shortForm.Length(), 7u);
  EXPECT_EQ(shortForm.Item(1).Item(0).Item(0).AsString(), "Item");
  EXPECT_EQ(shortForm.Item(1).Item(0).Item(2).AsInteger(), 10);
  EXPECT_EQ(shortForm.Item(2).FindObject("en").FindObject("title").AsString(), "A gift");
  EXPECT_EQ(shortForm.Item(3).AsInteger(), kT0 + kHour);
  EXPECT_EQ(shortForm.Item(6).AsInteger(), kT0);

  // Read marks only the player's own post.
  ASSERT_EQ(Send("user.php", "readpost", {User(), std::to_string(gift)}).Retcd(), 0);
  r = Send("user.php", "postbox", {User()});
  EXPECT_EQ(r.Data().Item(1).Item(4).AsInteger(), 1);
  EXPECT_EQ(r.Data().Item(1).Item(5).AsInteger(), 0);

  // At its expiry the gift is gone from the list.
  clock_ = kT0 + kHour;
  EXPECT_EQ(Uids(Send("user.php", "postbox", {User()}).Data()), std::vector<int64_t>{ad});
}

TEST_F(MailRules, ClaimAllTakesEveryOrdinaryPostUpToTheUidOnceAndNeverPartnerOrAdvertPosts) {
  const int64_t a = Post(Gift(kGem, 10));
  MailPost advert = Gift(kGem, 500);
  advert.type = post_type::kAdReward;
  const int64_t ad = Post(advert);
  const int64_t b = Post(Gift(kCoin, 300));
  const int64_t later = Post(Gift(kCoin, 7));
  const int64_t gems = Held(kGem), coins = Held(kCoin);

  Reply r = Claim(1, b);
  ASSERT_EQ(r.Retcd(), 0);
  EXPECT_EQ(Taken(r), (std::vector<int64_t>{b, a}));
  EXPECT_EQ(Granted(r), (std::map<int64_t, int64_t>{{kGem, 10}, {kCoin, 300}}));
  EXPECT_EQ(Held(kGem), gems + 10);
  EXPECT_EQ(Held(kCoin), coins + 300);
  // Replayed: nothing is left to take.
  r = Claim(1, b);
  EXPECT_TRUE(Taken(r).empty());
  EXPECT_TRUE(Granted(r).empty());
  // The advert post is taken one by one (after its advert), once.
  r = Claim(0, ad);
  EXPECT_EQ(Taken(r), std::vector<int64_t>{ad});
  EXPECT_EQ(Held(kGem), gems + 510);
  EXPECT_TRUE(Taken(Claim(0, ad)).empty());
  EXPECT_EQ(Held(kGem), gems + 510);
  // The later post is still waiting, and everything survives a restart.
  RestartServer();
  const Reply reply = Send("user.php", "postbox", {User()});
  const MsgPackNode list = reply.Data();  // a view into the reply, which must outlive it
  ASSERT_EQ(Uids(list), (std::vector<int64_t>{later, b, ad, a}));
  EXPECT_EQ(list.Item(0).Item(5).AsInteger(), 0);
  EXPECT_EQ(list.Item(1).Item(5).AsInteger(), 1);
  EXPECT_EQ(Held(kCoin), coins + 300);
}

TEST_F(MailRules, ClaimsTheServerRefusesGrantNothing) {
  const int64_t mine = user_;
  const std::string mySkey = skey_;
  ASSERT_EQ(GuestSignIn("guest-install-other-player-000001").Retcd(), 0);
  const int64_t other = user_;
  const int64_t othersPost = Post(Gift(kGem, 99), other);
  user_ = mine;
  skey_ = mySkey;

  const int64_t expired = Post(Gift(kGem, 5, kT0 - 1));
  MailPost partnerPost = Gift(kGem, 40);
  partnerPost.type = post_type::kPartner;
  const int64_t partner = Post(partnerPost);
  MailPost linkPost = Gift(kGem, 30);
  linkPost.type = post_type::kUrl;
  linkPost.url = "https://notice.example/";
  const int64_t link = Post(linkPost);

  struct Case {
    const char* what;
    int64_t mode;
    int64_t uid;
  };
  const Case cases[] = {
      {"another player's post", 0, othersPost},
      {"another player's post in a claim-all", 1, othersPost},
      {"an expired post", 0, expired},
      {"a partner post in a claim-all", 1, partner},
      {"a link post", 0, link},
      {"a claim-all over partner and link posts", 1, link},
      {"a post that never was", 0, link + 1000},
  };
  const int64_t gems = Held(kGem);
  const int64_t otherGems = server_->Rules().Store().ItemCount(other, kGem);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Reply r = Claim(c.mode, c.uid);
    ASSERT_EQ(r.Retcd(), 0);
    EXPECT_TRUE(Taken(r).empty());
    EXPECT_TRUE(Granted(r).empty());
    EXPECT_EQ(Held(kGem), gems);
  }
  EXPECT_EQ(server_->Rules().Store().ItemCount(other, kGem), otherGems);
  // The partner post is taken one by one (after a look at the product), once.
  EXPECT_EQ(Taken(Claim(0, partner)), std::vector<int64_t>{partner});
  EXPECT_EQ(Held(kGem), gems + 40);
  EXPECT_TRUE(Taken(Claim(0, partner)).empty());
  EXPECT_EQ(Held(kGem), gems + 40);
  // Malformed claims are refused as such.
  EXPECT_EQ(Send("user.php", "rewardpost", {User(), "7", std::to_string(link)}).Retcd(), 2);
  EXPECT_EQ(Send("user.php", "rewardpost", {User(), "0"}).Retcd(), 2);
  // The other player's post still waits for its owner.
  ASSERT_EQ(GuestSignIn("guest-install-other-player-000001").Retcd(), 0);
  ASSERT_EQ(user_, other);
  EXPECT_EQ(Taken(Claim(0, othersPost)), std::vector<int64_t>{othersPost});
}

}  // namespace
