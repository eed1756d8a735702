// What a new account holds: the server grants it from its data file in the write that makes the
// account, enough for every guided first step to be offered and finished (a chip and an
// equipment piece to equip, coins for the first bunker training raise and hero 1's first
// level-up, no stage cleared); a second sign-in grants nothing more, and a file that names a
// missing item, a count of 0 or an item twice stops the server from starting.
#include <gtest/gtest.h>

#include <string>

#include "server/game_rules.h"
#include "server/rules/new_account.h"
#include "server_fixture.h"
#include "tables/item_tables.h"
#include "tables/table_enums_items.h"
#include "tables/tool_data.h"

namespace {

using server_test::Dump;
using server_test::Reply;

constexpr int64_t kCoin = 2;
constexpr int64_t kEnergy = 5;

std::string GrantsFile() { return std::string(BUNKER_BINARY_DIR) + "/res/accounts/NewAccount.json"; }

class NewAccount : public server_test::ServerFixture {
protected:
  bunker_server::ServerOptions Options() const override {
    bunker_server::ServerOptions o = ServerFixture::Options();
    o.new_account = GrantsFile();
    return o;
  }
  Reply Char(const std::string& mode, const nlohmann::json& values) {
    nlohmann::json data = nlohmann::json::array({User()});
    for (const auto& v : values) data.push_back(std::to_string(v.get<int64_t>()));
    return Send("character.php", mode, data);
  }
  /// (item, count) of every item the player holds.
  std::map<int64_t, int64_t> Items() {
    std::map<int64_t, int64_t> out;
    Reply r = Send("user.php", "playinfo", {User()});
    for (const MsgPackNode& item : r.Data().Item(10).AsArray()) out[item.Item(0).AsInteger()] += item.Item(2).AsInteger();
    return out;
  }
};

TEST_F(NewAccount, HoldsWhatTheFirstStepsNeedAndCanTakeThem) {
  ASSERT_EQ(GuestSignIn().Retcd(), 0);
  const ToolData* td = server_->Rules().Tables();
  ASSERT_NE(td, nullptr);
  const std::map<int64_t, int64_t> items = Items();
  bool chip = false, piece = false;
  for (const auto& [idx, cnt] : items) {
    const TItemInfoData* info = td->Get_TItemInfo(static_cast<int>(idx));
    ASSERT_NE(info, nullptr) << idx;
    chip = chip || (cnt > 0 && info->Type == EItemType::Chip);
    piece = piece || (cnt > 0 && info->Type == EItemType::Equip);
  }
  EXPECT_TRUE(chip) << "a chip to equip";
  EXPECT_TRUE(piece) << "an equipment piece to equip";
  EXPECT_EQ(items.at(kEnergy), 30) << "the starting energy";

  // No stage cleared, the bunker at level 1 without raises, heroes at their start.
  Reply state = Send("user.php", "playinfo", {User()});
  EXPECT_EQ(Dump(state.Data().Item(1).Item(0)), "1") << "bunker level";
  EXPECT_EQ(Dump(state.Data().Item(3)), "[]") << "no hero raised";
  EXPECT_EQ(Dump(Send("stage.php", "stageinfo", {User()}).Data().Item(0)), "[]") << "no stage played";

  // The first training raise and hero 1's first level-up are paid from what it holds.
  EXPECT_EQ(Char("upbunker", {0}).Code(), 1);
  EXPECT_EQ(Char("upunit", {1, 2}).Code(), 1);
  EXPECT_GE(Items()[kCoin], 0);
}

TEST_F(NewAccount, ASecondSignInGrantsNothingMore) {
  ASSERT_EQ(GuestSignIn().Retcd(), 0);
  const std::map<int64_t, int64_t> first = Items();
  ASSERT_EQ(GuestSignIn().Retcd(), 0);
  EXPECT_EQ(Items(), first);
  ASSERT_EQ(GuestSignIn("guest-install-second-player-000001").Retcd(), 0);
  EXPECT_EQ(Items(), first) << "another new account starts alike";
}

TEST(NewAccountFile, ABadFileIsRefusedWithItsReason) {
  ToolData* none = nullptr;
  struct Case {
    const char* text;
    const char* why;
  };
  for (const Case& c : {Case{"", "empty"}, Case{"[1,2]", "not an object"}, Case{R"({"item": []})", "no items list"},
                        Case{R"({"items": [{"item": 2}]})", "no count"},
                        Case{R"({"items": [{"item": 2, "count": 0}]})", "a count of 0"},
                        Case{R"({"items": [{"item": 2, "count": -5}]})", "a negative count"},
                        Case{R"({"items": [{"item": "2", "count": 5}]})", "an item as text"},
                        Case{R"({"items": [{"item": 2, "count": 5}, {"item": 2, "count": 1}]})", "an item twice"}}) {
    std::string error;
    EXPECT_FALSE(bunker_server::ParseNewAccountGrants(c.text, none, &error).has_value()) << c.why;
    EXPECT_FALSE(error.empty()) << c.why;
  }
  const auto ok = bunker_server::ParseNewAccountGrants(R"({"items": [{"item": 2, "count": 5}]})", none, nullptr);
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ(ok->items, (std::map<std::int64_t, std::int64_t>{{2, 5}}));
  // Without a file a new account holds its starting energy alone.
  const auto energy = bunker_server::ReadNewAccountGrants("", none, nullptr);
  ASSERT_TRUE(energy.has_value());
  EXPECT_EQ(energy->items, (std::map<std::int64_t, std::int64_t>{{kEnergy, 30}}));
}

class NewAccountBadFile : public server_test::ServerFixture {
protected:
  void SetUp() override { dir_ = server_test::FreshDir("newaccount"); }
};

TEST_F(NewAccountBadFile, AnItemMissingFromTheTablesOrAMissingFileStopsTheStart) {
  for (const char* text : {R"({"items": [{"item": 999999, "count": 1}]})", ""}) {
    bunker_server::ServerOptions o = Options();
    o.new_account = (dir_ / "grants.json").string();
    if (*text != '\0') engine::AtomicFile::Write(o.new_account, text);
    std::string error;
    EXPECT_EQ(bunker_server::GameServer::Create(o, &error), nullptr) << text;
    EXPECT_NE(error.find("new account"), std::string::npos) << error;
    std::filesystem::remove(o.new_account);
  }
}

}  // namespace
