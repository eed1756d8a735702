// The mailbox's requests against the stand-in server run in-process: the list read in both forms
// with only the newest partner post kept and texts in the player's language, else English, else
// empty; one post taken; every post taken at once while the player no longer holds one of them.
// After each answer the player holds what the server holds.
#include <gtest/gtest.h>

#include "core/managers/web_start_link.h"
#include "core/net/web_mng.h"
#include "server/game_rules.h"
#include "server/player_store.h"
#include "server/rules/mail_rules.h"
#include "tests/ui/server_game_fixture.h"
#include "user/user_info.h"

namespace {

using bunker_server::MailPost;
constexpr int kGem = 4;
constexpr int kCoin = 2;

class MailRequests : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    FirstStartToTheLobby();
  }
  int64_t Post(MailPost post) {
    return bunker_server::SendMail(Store(), User().UserNo, post, server_->Rules().Now()).value_or(0);
  }
  static MailPost Gift(int64_t idx, int64_t cnt, nlohmann::json texts) {
    MailPost p;
    p.rewards = {{idx, cnt}};
    p.texts = std::move(texts);
    return p;
  }
  int32_t Wait(const std::function<void(std::function<void(int32_t)>)>& send) {
    int32_t code = -2;
    send([&](int32_t c) { code = c; });
    EXPECT_TRUE(StepUntil([&] { return code != -2; }));
    return code;
  }
  int64_t ServerHeld(int idx) { return Store().ItemCount(User().UserNo, idx); }
};

TEST_F(MailRequests, TheListReadsBothFormsKeepsTheNewestPartnerPostAndFallsBackToEnglish) {
  const int64_t gift = Post(Gift(kGem, 10, {{"en", {{"title", "Gift"}, {"body", "Thanks"}}},
                                            {"ko", {{"title", "선물"}, {"body", "감사"}}}}));
  const int64_t koOnly = Post(Gift(kCoin, 5, {{"ko", {{"title", "공지"}, {"body", "본문"}}}}));
  int64_t partner = 0;
  for (int i = 0; i < 3; ++i) {
    MailPost p;
    p.type = bunker_server::post_type::kPartner;
    p.url = "https://partner.example/{0}";
    p.texts = {{"en", nlohmann::json::array({{{"title", "Offer"}}, {{"body", "See it"}}})}};
    partner = Post(p);
  }
  // The loading's mailbox step reads the list, and never fails the loading.
  int code = -2;
  WebStartLink().RunLoadStep(9, [&](int c) { code = c; });
  ASSERT_TRUE(StepUntil([&] { return code != -2; }));
  EXPECT_EQ(code, 0);
  ASSERT_EQ(User().Posts.size(), 3u) << "only the newest partner post is kept";
  EXPECT_TRUE(User().IsMailAlram());

  const UPost* p = User().GetPost(partner);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Type, 2);
  EXPECT_EQ(p->URL, "https://partner.example/{0}");
  EXPECT_EQ(p->GetTitle(LanguageCode::KO), "Offer") << "the pair form, in English for want of Korean";
  EXPECT_EQ(p->GetMsg(LanguageCode::EN), "See it");

  p = User().GetPost(gift);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Type, 0);
  ASSERT_EQ(p->Rewards.size(), 1u);
  EXPECT_EQ(p->Rewards[0].Type, ERewardType::Item);
  EXPECT_EQ(p->Rewards[0].Cnt, 10);
  EXPECT_EQ(p->GetTitle(LanguageCode::KO), "선물");
  EXPECT_EQ(p->GetTitle(LanguageCode::JA), "Gift");
  EXPECT_EQ(User().GetPost(koOnly)->GetTitle(LanguageCode::EN), "");
  EXPECT_EQ(User().GetPost(koOnly)->GetMsg(LanguageCode::KO), "본문");

  // Opened: read on both sides.
  EXPECT_EQ(Wait([&](auto cb) { Web().SEND_REQ_POST_READ(gift, cb); }), 0);
  EXPECT_TRUE(User().GetPost(gift)->IsRead);
  EXPECT_FALSE(User().GetPost(koOnly)->IsRead);
}

TEST_F(MailRequests, OnePostAndThenAllAreTakenWhileAUidNoLongerHeldIsPassedOver) {
  const int64_t a = Post(Gift(kGem, 10, {{"en", {{"title", "A"}, {"body", ""}}}}));
  const int64_t b = Post(Gift(kCoin, 300, {{"en", {{"title", "B"}, {"body", ""}}}}));
  const int64_t c = Post(Gift(kGem, 7, {{"en", {{"title", "C"}, {"body", ""}}}}));
  ASSERT_EQ(Wait([&](auto cb) { Web().SEND_REQ_POST_INFO(cb); }), 0);
  ASSERT_EQ(User().Posts.size(), 3u);

  const int64_t gems = User().GetItemCnt(kGem);
  EXPECT_EQ(Wait([&](auto cb) { Web().SEND_REQ_POST_REWARD(0, a, cb); }), 0);
  EXPECT_TRUE(User().GetPost(a)->IsGet);
  EXPECT_FALSE(User().GetPost(b)->IsGet);
  EXPECT_EQ(User().GetItemCnt(kGem), gems + 10);
  EXPECT_EQ(ServerHeld(kGem), User().GetItemCnt(kGem));

  // The player no longer holds post b (a list read before it came); the claim-all takes it on
  // the server all the same, and the player marks the others.
  std::erase_if(User().Posts, [&](const UPost& p) { return p.UID == b; });
  EXPECT_EQ(Wait([&](auto cb) { Web().SEND_REQ_POST_REWARD(1, c, cb); }), 0);
  EXPECT_TRUE(User().GetPost(c)->IsGet);
  EXPECT_TRUE(User().GetPost(c)->IsRead);
  EXPECT_EQ(User().GetPost(b), nullptr);
  EXPECT_FALSE(User().IsMailAlram());
  EXPECT_EQ(ServerHeld(kGem), User().GetItemCnt(kGem));
  EXPECT_EQ(ServerHeld(kCoin), User().GetItemCnt(kCoin));
  EXPECT_EQ(User().GetItemCnt(kGem), gems + 17);
}

}  // namespace
