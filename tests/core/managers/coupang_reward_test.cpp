// The partner recommendations against the stand-in server's programme endpoints: the whole
// request body for each kind of advertising id, the code each fault answers, a kept answer
// surviving a failure, the product pick and one impression.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/coupang_reward.h"
#include "core/managers/main_mng.h"
#include "core/net/web_mng.h"
#include "server/game_server.h"
#include "tests/ui/server_game_fixture.h"

namespace {

using bunker_server::AffiliateFault;

// Each test gets a running game and a server, with a reward object pointed at that server. The
// members below feed the reward's callbacks, so a test steers the next request by changing them.
class CoupangRewardPath : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    // The base set-up comes first because the address below needs the port of its server.
    ServerGameTest::SetUp();
    reward = Make("https://127.0.0.1:" + std::to_string(server_->Port()));
  }
  std::unique_ptr<CoupangReward> Make(std::string host) {
    CoupangSetup setup;
    setup.http = &Web().GetHttp();
    setup.host = std::move(host);
    setup.subId = "bunkerdevs";
    // The facts are returned from the member at each call, so a test can change the advertising id
    // or subId between two fetches on the same reward.
    setup.facts = [this] { return facts; };
    setup.serverTimeMilli = [this] { return now; };
    // The upper bound is exclusive: with a max of 3, a pick of 1 gives 1 and a pick of 5 is cut to
    // 2, so the index stays inside the list.
    setup.random = [this](int, int max) { return pick < max ? pick : max - 1; };
    return std::make_unique<CoupangReward>(std::move(setup));
  }
  /// Fetches and steps until answered; the code.
  int Fetch(CoupangReward& r) {
    // The clock is in milliseconds, so a step of 1.0 is the smallest whole move that makes the
    // kept answer old.
    now += 1.0;  // a later millisecond: the kept answer is not reused
    std::optional<int> code;
    r.GetADData(game_->Main(), [&code](int c, const CoupangReward::RESData*) { code = c; });
    EXPECT_TRUE(StepUntil([&] { return code.has_value(); }));
    // -99 is none of the codes the tests expect, so a fetch that was never answered fails the
    // caller's comparison too.
    return code.value_or(-99);
  }

  CoupangFacts facts{"com.example.bunker", "", "UA/1.0", "csid-7", ""};
  double now = 1'000'000.0;
  int pick = 0;
  std::unique_ptr<CoupangReward> reward;
};

// The body is compared as one string, so the order of the keys, the spacing and the empty fields
// all count, not just the values.
TEST_F(CoupangRewardPath, TheBodyIsWrittenInTheProgrammesOrderForEachKindOfId) {
  const std::string head = R"({"app":{"bundleId":"com.example.bunker","id":""},"device":{"id":")";
  const std::string tail =
      R"(,"ip":"127.0.0.1","ua":"UA/1.0"},"imp":{"imageSize":"400x400","placementId":"","adType":1,"pos":1},)"
      R"("user":{"puid":"csid-7"},"affiliate":{"subId":"bunkerdevs","subIds":[],"subParam":"CoupangReward"}})";
  struct Case {
    const char* name;
    std::string adid;
    int lmt;
  };
  const Case cases[] = {
      {"not loaded yet", "", 1},
      {"all zeros", std::string(CoupangReward::ZERO_ADID), 0},
      {"a real id", "38400000-8cf0-11bd-b23e-10b96e40000d", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    facts.adid = c.adid;
    ASSERT_EQ(Fetch(*reward), 0);
    // `head` stops inside the quoted id, so the quote that closes it is added here, after the id;
    // lmt follows as a bare number.
    const std::string expected = head + c.adid + "\",\"lmt\":" + std::to_string(c.lmt) + tail;
    EXPECT_EQ(server_->Affiliate().Bodies().back(), expected);
    EXPECT_EQ(server_->Affiliate().LastContentType(), "application/json");
  }
  EXPECT_EQ(server_->Affiliate().Bodies().size(), 3u) << "every call fetches anew";
  // The server's sub-identifier replaces the build's, and is kept.
  facts.subId = "fromserver";
  // The first fetch sends "fromserver" and the second has an empty subId in its facts. The last
  // body still carries "fromserver", so an empty value does not bring back "bunkerdevs".
  ASSERT_EQ(Fetch(*reward), 0);
  facts.subId = "";
  ASSERT_EQ(Fetch(*reward), 0);
  EXPECT_NE(server_->Affiliate().Bodies().back().find(R"("subId":"fromserver")"), std::string::npos);
}

// The first fetch must succeed so that there is an answer to keep. The three faults in the loop
// give no usable answer and leave it alone, while a readable answer with a fault code takes its
// place.
TEST_F(CoupangRewardPath, EachFaultAnswersItsCodeAndKeepsTheAnswerBefore) {
  ASSERT_EQ(Fetch(*reward), 0);
  ASSERT_TRUE(reward->Res().has_value());
  const int64_t keptAt = reward->Res()->LoadTime;
  struct Case {
    AffiliateFault fault;
    int code;
  };
  for (const Case c : {Case{AffiliateFault::Status500, -1}, Case{AffiliateFault::EmptyBody, -2},
                       Case{AffiliateFault::NotJson, -3}}) {
    server_->Affiliate().SetFault(c.fault);
    EXPECT_EQ(Fetch(*reward), c.code) << static_cast<int>(c.fault);
    // Fetch has moved the clock on by now, so an equal LoadTime means that the earlier answer is
    // still the one held.
    EXPECT_EQ(reward->Res()->LoadTime, keptAt);
  }
  server_->Affiliate().SetFault(AffiliateFault::Code);
  EXPECT_EQ(Fetch(*reward), bunker_server::AffiliateStandIn::kFaultCode);
  // This answer could be read, so its message is stored in the result although its code is not 0.
  EXPECT_EQ(reward->Res()->rMessage, bunker_server::AffiliateStandIn::kFaultMessage);

  server_->Affiliate().SetFault(AffiliateFault::NoProducts);
  EXPECT_EQ(Fetch(*reward), 0);
  // The picker would return index 0, which does not exist in an empty list; GetProduct has to give
  // no value instead.
  EXPECT_FALSE(reward->Res()->GetProduct([](int, int) { return 0; }).has_value()) << "no product, no read past the list";
}

TEST_F(CoupangRewardPath, TheProductHasBothAddressesAndItsImpressionIsSentOnce) {
  ASSERT_EQ(Fetch(*reward), 0);
  const CoupangReward::RESData& res = *reward->Res();
  ASSERT_EQ(res.result.size(), 3u);
  for (int p : {0, 1, 5}) {
    // The lambda reads `pick` when it is called: 0 and 1 are taken as they are, and 5 is cut to
    // the last index of whatever range GetProduct offers.
    pick = p;
    const std::optional<std::size_t> at = res.GetProduct([this](int, int max) { return pick < max ? pick : max - 1; });
    ASSERT_TRUE(at.has_value());
    EXPECT_FALSE(res.result[*at].impressionUrl.empty()) << "the one without an impression address is never picked";
  }
  // A list where no product has both addresses still yields one.
  CoupangReward::RESData bare;
  // Both products are left with default fields and so have no addresses. The pick then runs over
  // the whole list, and the picker's 1 comes back as index 1.
  bare.result.resize(2);
  EXPECT_EQ(bare.GetProduct([](int, int) { return 1; }), std::optional<std::size_t>(1));

  // The argument is an index into the result list, not a product id. The routine advances with the
  // game's frames, so the flag is awaited by stepping.
  game_->Main().StartRoutine(reward->IE_SendIsImpression(1));
  ASSERT_TRUE(StepUntil([&] { return reward->Res()->result[1].IsImpression; }, 600));
  // The server recorded a single entry, 102, for the product at index 1; a second send would make
  // the list longer.
  EXPECT_EQ(server_->Affiliate().Impressions(), std::vector<int64_t>{102});
  EXPECT_FALSE(reward->Res()->result[0].IsImpression);
  EXPECT_EQ(reward->Res()->result[1].productPrice, 1234567);
}

}  // namespace
