// A request that fails midway changes nothing: with one of its later writes made to fail, each
// request that spends or grants leaves every row of the players' database as it was, and once
// the fault is gone the same request goes through (a stage key is not used up by the failure).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "server/game_rules.h"
#include "server/sql.h"
#include "server_fixture.h"

namespace {

using server_test::Reply;

constexpr const char* kNormal = "1";
constexpr const char* kFirstStage = "1001";

class RuleTransactions : public server_test::ServerFixture {
protected:
  std::string DbPath() const { return (dir_ / "players.db").string(); }

  /// Every row of every table, as text: what "changes nothing" is measured against.
  std::string Dump() {
    std::optional<bunker_server::SqlDatabase> db = bunker_server::SqlDatabase::Open(DbPath(), nullptr);
    if (!db) return "unreadable";
    std::vector<std::string> tables;
    {
      bunker_server::SqlStatement st(db->Handle(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
      while (st.Step()) tables.push_back(st.Text(0));
    }
    std::string out;
    for (const std::string& table : tables) {
      out += "[" + table + "]\n";
      // The names come from the file's own catalogue.
      const std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY 1, 2";
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db->Handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return "unreadable " + table;
      while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
          const unsigned char* text = sqlite3_column_text(st, i);
          out += (text != nullptr ? reinterpret_cast<const char*>(text) : "null");
          out += '|';
        }
        out += '\n';
      }
      sqlite3_finalize(st);
    }
    return out;
  }
  /// Runs SQL on a connection of the test's own (the server sees it at its next statement).
  void Exec(const std::string& sql) {
    std::optional<bunker_server::SqlDatabase> db = bunker_server::SqlDatabase::Open(DbPath(), nullptr);
    ASSERT_TRUE(db);
    std::string error;
    ASSERT_TRUE(db->ExecScript(sql, &error)) << error;
  }
  std::string StartStage() {
    return Send("stage.php", "stagestart", {User(), kNormal, kFirstStage, {}}).Data().Item(1).AsString();
  }
  nlohmann::json EndData(const std::string& key) {
    return {User(), kNormal, kFirstStage, key, "3", "Item|2|60", "0", nlohmann::json::array({"3", "95", "90"}),
            nlohmann::json::array()};
  }
};

TEST_F(RuleTransactions, ARequestWhoseLaterWriteFailsChangesNothingAndGoesThroughOnceTheFaultIsGone) {
  struct Case {
    const char* name;
    std::function<void()> before;  ///< brings the player to where the request applies
    const char* fault;                              ///< makes a write the request does last (or late) fail
    std::function<Reply()> request;
  };
  std::string key;
  const Case cases[] = {
      {"sign-in of a new player fails on its energy time",
       nullptr,
       "CREATE TRIGGER fault BEFORE INSERT ON item_times BEGIN SELECT RAISE(ABORT, 'injected'); END;",
       [&] { return GuestSignIn("a-second-install-000000000000"); }},
      {"battle start fails on its stage key after spending energy",
       nullptr,
       "CREATE TRIGGER fault BEFORE INSERT ON stage_runs BEGIN SELECT RAISE(ABORT, 'injected'); END;",
       [&] { return Send("stage.php", "stagestart", {User(), kNormal, kFirstStage, {}}); }},
      {"battle end fails on using its key after granting rewards and the clear",
       [&] { key = StartStage(); },
       "CREATE TRIGGER fault BEFORE UPDATE ON stage_runs BEGIN SELECT RAISE(ABORT, 'injected'); END;",
       [&] { return Send("stage.php", "stageend", EndData(key)); }},
      {"star step claim fails on its rewards after marking the steps",
       [&] { ASSERT_EQ(Send("stage.php", "stageend", EndData(StartStage())).Code(), 1); },
       "CREATE TRIGGER fault BEFORE UPDATE ON items BEGIN SELECT RAISE(ABORT, 'injected'); END;"
       "CREATE TRIGGER fault2 BEFORE INSERT ON items BEGIN SELECT RAISE(ABORT, 'injected'); END;",
       [&] {
         return Send("stage.php", "stagestepreward", {User(), kNormal, kFirstStage, {"1", "2", "3"}, ""});
       }},
      {"level-up fails on the level after granting its rewards",
       [&] {
         bunker_server::PlayerStore& store = server_->Rules().Store();
         ASSERT_TRUE(store.Write([&] { return store.AddItem(std::stoll(User()), bunker_server::kItemExp, 250); }));
       },
       "CREATE TRIGGER fault BEFORE UPDATE OF lv ON users BEGIN SELECT RAISE(ABORT, 'injected'); END;",
       [&] { return Send("user.php", "levelup", {User()}); }},
      {"a shop buy fails on its record after paying and granting",
       [&] {
         bunker_server::PlayerStore& store = server_->Rules().Store();
         ASSERT_TRUE(store.Write([&] { return store.AddItem(std::stoll(User()), 4, 100); }));
       },
       "CREATE TRIGGER fault BEFORE INSERT ON shop_buys BEGIN SELECT RAISE(ABORT, 'injected'); END;",
       [&] { return Send("payment.php", "shopbuy", {User(), "201", "2"}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuestSignIn();
    if (c.before) c.before();
    Exec(c.fault);
    const std::string before = Dump();
    const Reply failed = c.request();
    EXPECT_EQ(failed.Retcd(), bunker_server::retcd::kErrorDb);
    EXPECT_EQ(Dump(), before);

    Exec("DROP TRIGGER IF EXISTS fault; DROP TRIGGER IF EXISTS fault2;");
    const Reply passed = c.request();
    EXPECT_EQ(passed.Retcd(), 0);
    EXPECT_NE(Dump(), before) << "the same request writes once the fault is gone";
  }
}

// Requests that change nothing take no write lock: with another connection holding the file's
// write lock, the player read, the stage list and a level check that reaches no level are answered
// at once (a write would wait out the busy time and fail).
TEST_F(RuleTransactions, ReadsThatChangeNothingAreAnsweredWhileAnotherWriterHoldsTheFile) {
  ASSERT_EQ(GuestSignIn().Retcd(), 0);
  std::optional<bunker_server::SqlDatabase> writer = bunker_server::SqlDatabase::Open(DbPath(), nullptr);
  ASSERT_TRUE(writer);
  ASSERT_TRUE(writer->BeginWrite());
  EXPECT_EQ(Send("user.php", "playinfo", {User()}).Retcd(), 0);
  EXPECT_EQ(Send("stage.php", "stageinfo", {User()}).Retcd(), 0);
  const Reply level = Send("user.php", "levelup", {User()});
  EXPECT_EQ(level.Retcd(), 0);
  EXPECT_EQ(level.Data().Item(0).AsInteger(), 1);
  writer->Rollback();
}

}  // namespace
