// The players' database across server versions: a file of an older schema opens and is brought
// up to date with its data kept; a file of a newer one, or an upgrade that fails part-way, leaves
// the file exactly as it was.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "server/player_schema.h"
#include "server/player_store.h"
#include "server/sql.h"
#include "server_fixture.h"

namespace {

using bunker_server::BuiltinSchema;
using bunker_server::PlayerStore;
using bunker_server::SchemaStep;
using bunker_server::SqlDatabase;

// The tables as the server made them before its file carried a schema version: created in
// place at every start, `PRAGMA user_version` left at 0.
constexpr const char* kUnversionedServerTables[] = {
    "CREATE TABLE IF NOT EXISTS users(user_no INTEGER PRIMARY KEY AUTOINCREMENT, csid TEXT NOT NULL UNIQUE, "
    "nickname TEXT NOT NULL DEFAULT '', lv INTEGER NOT NULL DEFAULT 1, skey TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS accounts(kind INTEGER NOT NULL, account_id TEXT NOT NULL, "
    "user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE, PRIMARY KEY(kind, account_id))",
    "CREATE TABLE IF NOT EXISTS items(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE, "
    "idx INTEGER NOT NULL, cnt INTEGER NOT NULL, PRIMARY KEY(user_no, idx))",
    "CREATE TABLE IF NOT EXISTS item_times(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE, "
    "idx INTEGER NOT NULL, time INTEGER NOT NULL, PRIMARY KEY(user_no, idx))",
    "CREATE TABLE IF NOT EXISTS stages(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE, "
    "content INTEGER NOT NULL, clear INTEGER NOT NULL DEFAULT 0, cnt INTEGER NOT NULL DEFAULT 0, "
    "total_cnt INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(user_no, content))",
    "CREATE TABLE IF NOT EXISTS stage_clears(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE, "
    "content INTEGER NOT NULL, idx INTEGER NOT NULL, star INTEGER NOT NULL, got1 INTEGER NOT NULL DEFAULT 0, "
    "got2 INTEGER NOT NULL DEFAULT 0, got3 INTEGER NOT NULL DEFAULT 0, round INTEGER NOT NULL DEFAULT 0, "
    "run_time INTEGER NOT NULL DEFAULT 0, rate INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(user_no, content, idx))",
    "CREATE TABLE IF NOT EXISTS stage_runs(stage_key TEXT PRIMARY KEY, "
    "user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE CASCADE, content INTEGER NOT NULL, "
    "idx INTEGER NOT NULL, ended INTEGER NOT NULL DEFAULT 0, ads_done INTEGER NOT NULL DEFAULT 0)",
    "INSERT INTO users(user_no, csid, nickname, lv, skey) VALUES(7, 'CODE7', 'Guest_CODE7', 3, 'key7')",
    "INSERT INTO accounts VALUES(0, 'install-of-an-old-player', 7)",
    "INSERT INTO items VALUES(7, 5, 12), (7, 2, 60)",
    "INSERT INTO item_times VALUES(7, 5, 1767000000000)",
    "INSERT INTO stages VALUES(7, 1, 1001, 2, 9)",
    "INSERT INTO stage_clears VALUES(7, 1, 1001, 3, 1, 0, 0, 10, 95, 90)",
    "INSERT INTO stage_runs VALUES('run-key', 7, 1, 1002, 0, 0)",
};

// A later schema, known to this test only: the step after the built-in list, a column on an old
// table and a table of its own.
const SchemaStep& Titles() {
  // The built-in versions run from 1 to the list's size, so the next free one is size + 1; were
  // the list 9 steps long, this step would be version 10, named "0010_titles.sql". Deriving it
  // keeps the step last when the server gains steps. All three locals are static, so the returned
  // reference stays valid and each call gives the same step.
  static const std::int64_t version = static_cast<std::int64_t>(BuiltinSchema().size()) + 1;
  static const std::string name = fmt::format("{:04}_titles.sql", version);
  // Two statements and a trailing comment in one text: the step must run past the first semicolon
  // and accept a tail that holds no statement. SQLite adds a NOT NULL column to a table only with
  // a non-null default, which existing rows then show.
  static const SchemaStep step{version, name,
                               "ALTER TABLE users ADD COLUMN title TEXT NOT NULL DEFAULT 'rookie';\n"
                               "CREATE TABLE titles(user_no INTEGER NOT NULL REFERENCES users(user_no) ON DELETE "
                               "CASCADE, title TEXT NOT NULL);\n-- trailing comment\n"};
  return step;
}

// Reads the version through a connection of its own, closed on return. A file that cannot be
// opened or queried gives -1, which stays distinct from 0, the version of a file made before
// versions were kept.
std::int64_t Version(const std::string& path) {
  std::optional<SqlDatabase> db = SqlDatabase::Open(path, nullptr);
  return db ? db->QueryInt("PRAGMA user_version").value_or(-1) : -1;
}

// Reads in binary mode, so no newline translation can hide or invent a difference. A file that
// cannot be opened gives an empty string.
std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Works on database files directly, with no server running. Stores and connections opened in a
// test body are its locals, so they are closed before TearDown removes the directory.
class PlayerSchema : public ::testing::Test {
protected:
  void SetUp() override { dir_ = server_test::FreshDir("schema"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path() const { return (dir_ / "players.db").string(); }

  /// A file as the server before schema versions left it, with one player's progress.
  void MakeUnversionedFile() {
    std::optional<SqlDatabase> db = SqlDatabase::Open(Path(), nullptr);
    ASSERT_TRUE(db);
    // The order matters: each table comes after the one it references, and player 7 is inserted
    // before the rows that point to it. Nothing here sets user_version, so it stays 0.
    for (const char* sql : kUnversionedServerTables) ASSERT_TRUE(db->Exec(sql)) << sql;
  }
  /// The old player's progress reads back as it was written.
  static void ExpectOldPlayer(PlayerStore& store) {
    // The expected values are those of the INSERT rows above, so this holds only until a test
    // writes to the player: one more of item 5 turns its 12 into 13.
    EXPECT_EQ(store.FindAccount(0, "install-of-an-old-player"), 7);
    EXPECT_EQ(store.PlayerBySessionKey("key7"), 7);
    EXPECT_EQ(store.GetPlayer(7)->lv, 3);
    EXPECT_EQ(store.Items(7), (std::map<std::int64_t, std::int64_t>{{2, 60}, {5, 12}}));
    EXPECT_EQ(store.ItemTime(7, 5), 1767000000000);
    ASSERT_EQ(store.Clears(7).size(), 1u);
    EXPECT_EQ(store.Clears(7)[0].star, 3);
    EXPECT_EQ(store.Clears(7)[0].got[0], 1);
    ASSERT_EQ(store.Stages(7).size(), 1u);
    EXPECT_EQ(store.Stages(7)[0].total_cnt, 9);
    ASSERT_TRUE(store.GetRun("run-key"));
    EXPECT_EQ(store.GetRun("run-key")->idx, 1002);
  }

  std::filesystem::path dir_;
};

TEST_F(PlayerSchema, AFreshFileStartsAtTheLatestVersion) {
  // The returned store is a temporary, destroyed at the end of this statement, so the version is
  // read from a file that no store holds open.
  ASSERT_NE(PlayerStore::Open(Path()), nullptr);
  EXPECT_EQ(Version(Path()), static_cast<std::int64_t>(BuiltinSchema().size()));
}

TEST_F(PlayerSchema, AFileOfEachOlderSchemaOpensWithItsDataAndTakesTheSchemaAfterIt) {
  MakeUnversionedFile();
  ASSERT_EQ(Version(Path()), 0);
  std::string error;
  {
    // The block closes the store before the version is read and the file is opened directly below.
    std::unique_ptr<PlayerStore> store = PlayerStore::Open(Path(), &error);
    ASSERT_NE(store, nullptr) << error;
    ExpectOldPlayer(*store);
    // Writes to the upgraded old tables and leaves marks for the later opens: item 5 goes from 12
    // to 13 and the run becomes ended.
    EXPECT_TRUE(store->Write([&] { return store->AddItem(7, 5, 1) && store->MarkRun("run-key", true, false); }));
  }
  const auto builtinVersion = static_cast<std::int64_t>(BuiltinSchema().size());
  ASSERT_EQ(Version(Path()), builtinVersion);
  {
    std::optional<SqlDatabase> db = SqlDatabase::Open(Path(), nullptr);
    ASSERT_TRUE(db);
    // A count over a table that does not exist is an error in SQLite, so a result of 0 shows that
    // the table is there and empty.
    EXPECT_EQ(db->QueryInt("SELECT count(*) FROM energy_supplies"), 0) << "the supply tables were added";
    EXPECT_EQ(db->QueryInt("SELECT count(*) FROM energy_supply_clock"), 0);
    // An index cannot be selected from, so its presence is looked up in SQLite's own catalogue.
    EXPECT_EQ(db->QueryInt("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'users_skey'"), 1)
        << "the session key is looked up by an index";
    EXPECT_EQ(db->QueryInt("SELECT count(*) FROM heroes"), 0) << "the hero and headquarters tables were added";
    EXPECT_EQ(db->QueryInt("SELECT count(*) FROM deck_chips"), 0);
    EXPECT_EQ(db->QueryInt("SELECT count(*) FROM shop_buys"), 0) << "the buy records were added";
  }

  // The next server's schema list: its step runs once over the file of the built-in list.
  std::vector<SchemaStep> next(BuiltinSchema().begin(), BuiltinSchema().end());
  next.push_back(Titles());
  // The first pass applies the added step, the second must find nothing to do: running it again
  // would fail, since the title column already exists. Both passes must still see the 13 items and
  // the ended run.
  for (int start = 0; start < 2; ++start) {
    std::unique_ptr<PlayerStore> store = PlayerStore::Open(Path(), &error, next);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->ItemCount(7, 5), 13);
    EXPECT_TRUE(store->GetRun("run-key")->ended);
  }
  EXPECT_EQ(Version(Path()), builtinVersion + 1);
  std::optional<SqlDatabase> db = SqlDatabase::Open(Path(), nullptr);
  ASSERT_TRUE(db);
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM users WHERE title = 'rookie'"), 1) << "the old row got the default";
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM titles"), 0);
}

TEST_F(PlayerSchema, AFileTheServerCannotTakeIsRefusedAndLeftAsItWas) {
  std::vector<SchemaStep> builtinThenTitles(BuiltinSchema().begin(), BuiltinSchema().end());
  builtinThenTitles.push_back(Titles());
  // The copy keeps the version and name, so the list is in order and only the SQL is at fault. Its
  // CREATE TABLE succeeds before the INSERT fails, which leaves a change to be undone.
  SchemaStep broken = Titles();
  broken.sql = "CREATE TABLE titles(title TEXT);\nINSERT INTO no_such_table VALUES(1);\n";
  std::vector<SchemaStep> builtinThenBroken(BuiltinSchema().begin(), BuiltinSchema().end());
  builtinThenBroken.push_back(broken);
  SchemaStep skipping = Titles();
  // Leaves one version out: after 9 built-in steps the list would go on with 11.
  skipping.version = Titles().version + 1;
  std::vector<SchemaStep> withAGap(BuiltinSchema().begin(), BuiltinSchema().end());
  withAGap.push_back(skipping);

  // The error text is matched in part, "_titles.sql" without its number, so the cases hold however
  // long the built-in list is.
  struct Case {
    const char* name;
    std::vector<SchemaStep> fileMadeWith;  ///< the schema of the server that wrote the file
    std::vector<SchemaStep> openedWith;
    const char* error;                     ///< a part of the error text
  };
  const std::vector<SchemaStep> builtin(BuiltinSchema().begin(), BuiltinSchema().end());
  const Case cases[] = {
      {"a file of a newer server", builtinThenTitles, builtin, "newer than this server's"},
      {"a step that fails after its first statement", builtin, builtinThenBroken, "_titles.sql failed"},
      {"a list with a version missing", builtin, withAGap, "out of order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty directory, so nothing an earlier case wrote can affect it.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    MakeUnversionedFile();
    ASSERT_NE(PlayerStore::Open(Path(), nullptr, c.fileMadeWith), nullptr);
    const std::int64_t version = Version(Path());
    // Taken once the store that upgraded the file is closed, so the comparison covers the refused
    // open alone.
    const std::string before = Bytes(Path());

    std::string error;
    EXPECT_EQ(PlayerStore::Open(Path(), &error, c.openedWith), nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // Stricter than the version check below: a table left by the failed step's first statement
    // would change the bytes even with the version number unmoved.
    EXPECT_EQ(Bytes(Path()), before) << "the file is not altered";
    EXPECT_EQ(Version(Path()), version);
    // The refused file must still open with the schema list that made it, and with the old
    // player's progress intact.
    std::unique_ptr<PlayerStore> again = PlayerStore::Open(Path(), &error, c.fileMadeWith);
    ASSERT_NE(again, nullptr) << error;
    ExpectOldPlayer(*again);
  }
}

}  // namespace
