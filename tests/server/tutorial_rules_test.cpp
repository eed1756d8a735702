// The players' tutorial progress on the stand-in server: a new player has none, an end is stored
// for the signed-in player and kept across a restart, a repeat is answered as before, and a kind
// without steps or a value past the kind's end is refused with nothing stored.
#include <gtest/gtest.h>

#include <string>

#include "server/game_rules.h"
#include "server/rules/rule_answer.h"
#include "server_fixture.h"

namespace {

using server_test::Dump;
using server_test::Reply;

class TutorialRules : public server_test::ServerFixture {
protected:
  void SetUp() override {
    ServerFixture::SetUp();
    ASSERT_EQ(GuestSignIn().Retcd(), 0);
  }
  std::string Progress() {
    const Reply r = Send("user.php", "tutorial", {User()});
    EXPECT_EQ(r.Retcd(), 0);
    return Dump(r.Data());
  }
  int64_t Store(const nlohmann::json& kind, const nlohmann::json& value) {
    return Send("user.php", "settutorial", {User(), kind, value}).Retcd();
  }
};

TEST_F(TutorialRules, EndsAreStoredPerPlayerAndKeptAcrossARestart) {
  EXPECT_EQ(Progress(), "[]") << "a new player has no progress";
  EXPECT_EQ(Store("3", "4"), 0);
  EXPECT_EQ(Store("1", "11"), 0);
  EXPECT_EQ(Progress(), "[[1,11,],[3,4,],]");
  // A repeat is answered alike; a lower value never takes back progress made.
  EXPECT_EQ(Store("3", "4"), 0);
  EXPECT_EQ(Store("3", "2"), 0);
  EXPECT_EQ(Progress(), "[[1,11,],[3,4,],]");
  RestartServer();
  EXPECT_EQ(Progress(), "[[1,11,],[3,4,],]");
  // Another player starts from nothing.
  ASSERT_EQ(GuestSignIn("guest-install-second-player-000001").Retcd(), 0);
  EXPECT_EQ(Progress(), "[]");
}

TEST_F(TutorialRules, AKindWithoutStepsOrAValuePastItsEndIsRefused) {
  struct Case {
    nlohmann::json kind, value;
    const char* why;
  };
  for (const Case& c : {Case{"0", "1", "no tutorial"}, Case{"7", "1", "an unknown kind"},
                        Case{"10000", "0", "the story has no steps"}, Case{"1", "12", "past the first battle's end"},
                        Case{"6", "9", "past the hero tutorial's end"}, Case{"2", "-1", "a negative value"},
                        Case{"2", "x", "not a number"}, Case{"", "", "nothing sent"}}) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Store(c.kind, c.value), bunker_server::retcd::kErrorParam);
  }
  EXPECT_EQ(Progress(), "[]");
}

}  // namespace
