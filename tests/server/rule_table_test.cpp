// The rule table routes each request: every "api"/"mode" pair has one row, a pair with no row
// answers ERROR_API, and a row for players answers only the player its session key names.
#include <gtest/gtest.h>

#include <set>

#include "server/game_rules.h"
#include "server/rules/rule_table.h"
#include "server_fixture.h"
#include "tables/tool_data.h"

namespace {

using bunker_server::GameRules;
using bunker_server::RuleAccess;
using bunker_server::RuleRow;
namespace retcd = bunker_server::retcd;

/// The rules over a fresh store and no tables, asked directly (no transport).
class RuleTable : public ::testing::Test {
protected:
  // Builds the rules over an empty store, lets a guest sign-in create the player, then gives that
  // player a known session key. Each step needs the one before it, and an ASSERT that fails here
  // keeps the test body from running.
  void SetUp() override {
    dir_ = server_test::FreshDir("rules");
    std::unique_ptr<bunker_server::PlayerStore> store = bunker_server::PlayerStore::Open((dir_ / "p.db").string());
    ASSERT_NE(store, nullptr);
    // Ownership of the store passes to the rules here, so from now on it is reached through
    // rules_->Store().
    rules_ = std::make_unique<GameRules>(std::move(store), nullptr, bunker_server::SignInTrust{}, std::map<std::string, std::string>{});
    const bunker_server::RuleAnswer auth =
        rules_->Dispatch("user.php", Record("userauth", "", {"install-of-the-rule-test-0000", "udid", "0"}));
    ASSERT_EQ(auth.retcd, retcd::kSuccess);
    // The account is looked up under 0 and the install id, the same values the sign-in record
    // carried.
    const std::optional<std::int64_t> user = rules_->Store().FindAccount(0, "install-of-the-rule-test-0000");
    ASSERT_TRUE(user);
    user_ = std::to_string(*user);
    skey_ = "the-session-key";
    // Setting the key directly spares the test from reading one out of the sign-in answer.
    ASSERT_TRUE(rules_->Store().Write([&] { return rules_->Store().SetSessionKey(*user, skey_); }));
  }
  void TearDown() override {
    rules_.reset();
    std::filesystem::remove_all(dir_);
  }
  static nlohmann::json Record(std::string_view mode, const std::string& skey, nlohmann::json data) {
    return {{"mode", mode}, {"skey", skey}, {"data", std::move(data)}};
  }
  std::int64_t Ask(std::string_view api, std::string_view mode, const std::string& skey, const std::string& user) {
    // The data is an array holding only the player's number, so a handler that wants more
    // arguments gets none.
    return rules_->Dispatch(std::string(api), Record(mode, skey, {user})).retcd;
  }

  std::filesystem::path dir_;
  std::unique_ptr<GameRules> rules_;
  std::string user_;
  std::string skey_;
};

TEST_F(RuleTable, EachPairHasOneRowAndItsHandler) {
  std::set<std::pair<std::string_view, std::string_view>> seen;
  // The table is held in a local because FindRule is checked by address below: it must return this
  // very row, not an equal one from another copy.
  const std::vector<RuleRow> table = bunker_server::RuleTable();
  ASSERT_FALSE(table.empty());
  for (const RuleRow& row : table) {
    SCOPED_TRACE(std::string(row.api) + " " + std::string(row.mode));
    EXPECT_TRUE(seen.emplace(row.api, row.mode).second) << "a second row would never be reached";
    EXPECT_NE(row.handler, nullptr);
    EXPECT_EQ(bunker_server::FindRule(table, row.api, row.mode), &row);
    EXPECT_TRUE(row.api.ends_with(".php"));
  }
}

TEST_F(RuleTable, APairWithNoRowAnswersErrorApiAndAPlayerRowOnlyItsPlayer) {
  struct Case {
    const char* api;
    const char* mode;
    bool signedIn;
    std::int64_t retcd;
  };
  // The same unknown mode appears with and without a key: signed in it gives kErrorApi, without a
  // key kErrorNoUser, while conf succeeds with no key at all.
  const Case cases[] = {
      {"user.php", "nosuchmode", true, retcd::kErrorApi},
      {"nosuch.php", "playinfo", true, retcd::kErrorApi},
      {"stage.php", "conf", true, retcd::kErrorApi},  // a mode of another script
      {"user.php", "PLAYINFO", true, retcd::kErrorApi},
      {"", "", true, retcd::kErrorApi},
      {"user.php", "nosuchmode", false, retcd::kErrorNoUser},  // nobody's: answered as before routing
      {"user.php", "conf", false, retcd::kSuccess},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.api) + " " + c.mode);
    EXPECT_EQ(Ask(c.api, c.mode, c.signedIn ? skey_ : "", user_), c.retcd);
  }

  for (const RuleRow& row : bunker_server::RuleTable()) {
    // Other rows are skipped because the refusals below hold for player rows only; conf, for one,
    // answers without a key.
    if (row.access != RuleAccess::Player) continue;
    SCOPED_TRACE(std::string(row.api) + " " + std::string(row.mode));
    EXPECT_EQ(Ask(row.api, row.mode, "", user_), retcd::kErrorNoUser) << "no session key";
    EXPECT_EQ(Ask(row.api, row.mode, "another-key", user_), retcd::kErrorNoUser) << "nobody's key";
    // The digit is appended as text, so player 1 would ask as 10 while the key still names player
    // 1.
    EXPECT_EQ(Ask(row.api, row.mode, skey_, user_ + "0"), retcd::kErrorNoUser) << "another player's number";
    // With one argument and no tables the handler may well answer some other error, so only the
    // two routing codes are ruled out. The rows run in turn on one store: a handler that replaced
    // the session key would make the rows after it fail.
    const std::int64_t answered = Ask(row.api, row.mode, skey_, user_);
    EXPECT_NE(answered, retcd::kErrorApi) << "the row reaches its handler";
    EXPECT_NE(answered, retcd::kErrorNoUser);
  }
}

}  // namespace
