// The stand-in server's rules for equipment and chips: position level-ups, dismantles, option
// refines, locks, chip mixes and chip option changes, each decided from its own tables,
// configuration and seeded draws, a repeated request refused by state, every refusal leaving the
// player as it was.
#include <gtest/gtest.h>

#include "server/game_rules.h"
#include "server/player_store.h"
#include "server/rules/equipment_rules_state.h"
#include "server_fixture.h"

namespace {

using server_test::Dump;
using server_test::Reply;

// Item indexes as the server's tables know them. The prices and yields expected below are worked
// out from those rows, so a change to a table needs the matching change here.
constexpr int64_t kCoin = 2;
constexpr int64_t kShard = 2010;
constexpr int64_t kStone = 2011;
constexpr int64_t kChangeItem = 10;
constexpr int64_t kShieldPart = 7001;   // the shield position's level material
constexpr int64_t kRadarPart = 7002;
constexpr int64_t kShieldRare = 10002;  // tier 2, no option lines to refine
constexpr int64_t kShieldEpic = 10003;  // tier 2 (option price 4 + 2 a lock, 2 stones), 5 shards, 2 lines
constexpr int64_t kShieldLegend = 10004;  // tier 4 (option price 8 + 4 a lock), 4 lines
constexpr int64_t kChipShieldU = 20010;   // Uncommon shield chip; its mix draws 20010 or 20011
constexpr int64_t kChipShieldR = 20011;
constexpr int64_t kChipRadarU = 20020;
constexpr int64_t kChipShieldE = 20012;
constexpr int64_t kChipShieldL = 20013;   // Legend: its option change draws 20013 or 20014
constexpr int64_t kChipShieldL2 = 20014;

std::string Num(int64_t v) { return std::to_string(v); }


// Runs each test as a freshly signed-in guest. Give and Seed write straight to the player store to
// set the scene, while Char, State, Entry and Level go through requests, so what is checked is
// what a client would be told. Both sides act on user_, the player signed in last.
class EquipmentRules : public server_test::ServerFixture {
protected:
  void SetUp() override {
    ServerFixture::SetUp();
    ASSERT_EQ(GuestSignIn().Retcd(), 0);
  }
  // Looked up through server_ at each call and not kept, because the store belongs to the running
  // server, which RestartServer replaces.
  bunker_server::PlayerStore& Store() { return server_->Rules().Store(); }
  // Adds to what the player already holds, past any price or rule. Tests therefore read ItemCount
  // after giving and compare differences, not totals.
  void Give(int64_t idx, int64_t cnt) {
    ASSERT_TRUE(Store().Write([&] { return Store().AddItem(user_, idx, cnt); }));
  }
  // Sets the seed of this one player's draws. Setting the same seed again makes the next draws
  // repeat, which is how the tests compare random results without naming the values drawn.
  void Seed(std::uint32_t seed) {
    ASSERT_TRUE(Store().Write([&] { return bunker_server::SetDrawSeed(Store(), user_, seed); }));
  }
  /// A request whose entries are numbers or nested lists of numbers, sent as the client writes
  /// them (every number as decimal text).
  static nlohmann::json Texts(const nlohmann::json& v) {
    // Works through nested lists by recursion and keeps their shape: [[10003, 0, 2]] becomes
    // [["10003", "0", "2"]]. Values that are not numbers, such as the text sent with a mix, pass
    // unchanged.
    if (v.is_array()) {
      nlohmann::json out = nlohmann::json::array();
      for (const auto& e : v) out.push_back(Texts(e));
      return out;
    }
    return v.is_number() ? nlohmann::json(Num(v.get<int64_t>())) : v;
  }
  // Each top-level entry of values becomes one argument after the user. An argument that is itself
  // a list of rows therefore needs its own level of braces: {{{10003, 0, 3}}} is one argument
  // holding one row of three numbers.
  Reply Char(const std::string& mode, const nlohmann::json& values) {
    nlohmann::json data = nlohmann::json::array({User()});
    for (const auto& v : values) data.push_back(Texts(v));
    return Send("character.php", mode, data);
  }
  /// Equipment levels, decks and every item entry (lock, options and refine shards included) of
  /// the player's state answer, the energy's moment left out.
  std::string State() {
    Reply r = Send("user.php", "playinfo", {User()});
    std::string out = Dump(r.Data().Item(6)) + "\n" + Dump(r.Data().Item(7)) + "\n";
    // Item 5 is the energy. Its entry can differ between two requests with no action in between,
    // so including it would break the comparisons of the state before and after a refusal.
    for (const MsgPackNode& e : r.Data().Item(10).AsArray())
      if (e.Item(0).AsInteger() != 5) out += Dump(e);
    return out;
  }
  /// The item entry of one item in the player's state answer ("" when none).
  std::string Entry(int64_t idx) {
    // An empty text means the player has no entry for the item. That differs from an entry whose
    // count fell to 0, which is still listed, as after the last copy of a piece is dismantled.
    Reply r = Send("user.php", "playinfo", {User()});
    for (const MsgPackNode& e : r.Data().Item(10).AsArray())
      if (e.Item(0).AsInteger() == idx) return Dump(e);
    return "";
  }
  // Positions count from 1, and one never raised reads as level 1.
  int64_t Level(int pos) {
    Reply r = Send("user.php", "playinfo", {User()});
    return r.Data().Item(6).FindObject("equip_" + std::to_string(pos)).AsInteger();
  }
  /// The granted items of an answer as text.
  static std::string Granted(const Reply& r) { return Dump(r.Root().FindObject("items")); }
};

TEST_F(EquipmentRules, APositionRisesOneLevelAtATimeAndKeepsItAcrossARestart) {
  // Exactly the price of two rises, 160 for level 1 to 2 and 220 for level 2 to 3, each also
  // taking one part.
  Give(kCoin, 160 + 220);
  Give(kShieldPart, 2);
  const int64_t coins = ItemCount(kCoin);
  ASSERT_EQ(Char("upequip", {1, 2}).Code(), 1);
  EXPECT_EQ(Level(1), 2);
  EXPECT_EQ(ItemCount(kCoin), coins - 160) << "level 1 costs 160 coins and one part";
  // The second number is the level wanted and must be the present level plus one. At level 2 only
  // 3 is accepted, so both a repeated 2 and a skipping 4 are turned down, and a retry cannot pay
  // twice.
  EXPECT_EQ(Char("upequip", {1, 2}).Code(), 2) << "a repeat names a level the position has left";
  EXPECT_EQ(Char("upequip", {1, 4}).Code(), 2) << "a level skipped";
  ASSERT_EQ(Char("upequip", {1, 3}).Code(), 1);
  EXPECT_EQ(ItemCount(kShieldPart), 0);
  EXPECT_EQ(Char("upequip", {1, 4}).Code(), 3) << "no part left";
  RestartServer();
  EXPECT_EQ(Level(1), 3);
  EXPECT_EQ(Level(2), 1);
}

TEST_F(EquipmentRules, ABatchRaisesEveryPositionItNamesOrNone) {
  // The coins cover the whole batch from the start, so the first attempt can fail only for the
  // missing radar part.
  Give(kCoin, 1040);
  Give(kShieldPart, 3);
  Give(kRadarPart, 1);
  const int64_t coins = ItemCount(kCoin);
  const std::string before = State();
  // Radar 1 -> 3 needs two parts: one is held, so neither position rises.
  EXPECT_EQ(Char("upequipbatch", {{{1, 4}, {2, 3}}}).Code(), 3);
  EXPECT_EQ(State(), before);
  // The same request now passes with nothing changed but this one part. Unlike a single rise, a
  // batch names the level to reach and pays for every level on the way: three shield parts for 1
  // to 4, two radar parts for 1 to 3.
  Give(kRadarPart, 1);
  ASSERT_EQ(Char("upequipbatch", {{{1, 4}, {2, 3}}}).Code(), 1);
  EXPECT_EQ(Level(1), 4);
  EXPECT_EQ(Level(2), 3);
  EXPECT_EQ(ItemCount(kCoin), coins - 1040) << "160 + 220 + 280 for the shield, 160 + 220 for the radar";
  EXPECT_EQ(ItemCount(kShieldPart), 0);
  EXPECT_EQ(ItemCount(kRadarPart), 0);
  EXPECT_EQ(Char("upequipbatch", {{{1, 4}, {2, 3}}}).Code(), 2) << "a repeat reaches no higher level";
}

TEST_F(EquipmentRules, ADismantleKeepsThePieceAPresetWearsAndPaysItsYieldOnce) {
  Give(kShieldEpic, 3);
  // The arguments begin with the preset, counted from 0, then the position and the piece. Wearing
  // one of the three copies leaves two free to dismantle.
  ASSERT_EQ(Char("changeequip", {0, 1, kShieldEpic, 0}).Code(), 1);
  const int64_t shards = ItemCount(kShard);
  const int64_t stones = ItemCount(kStone);
  EXPECT_EQ(Char("decomposeequip", {{{kShieldEpic, 0, 3}}}).Code(), 6) << "the preset's copy stays";
  Reply r = Char("decomposeequip", {{{kShieldEpic, 0, 2}}});
  ASSERT_EQ(r.Code(), 1);
  // Two copies: 5 shards each; tier 2 gives 2 stones a copy, times the Epic grade's 4.
  EXPECT_EQ(Dump(r.Data()), "[1,10,16,]");
  EXPECT_EQ(ItemCount(kShard), shards + 10);
  EXPECT_EQ(ItemCount(kStone), stones + 16);
  EXPECT_EQ(ItemCount(kShieldEpic), 1);
  // One copy is left and two are asked for. The held count is checked before the preset's claim on
  // the copy, so the answer is 3 and not 6.
  EXPECT_EQ(Char("decomposeequip", {{{kShieldEpic, 0, 2}}}).Code(), 3) << "a retry finds the copies gone";
  EXPECT_EQ(ItemCount(kShard), shards + 10);
}

TEST_F(EquipmentRules, TheLastCopyOfARefinedPieceReturnsHalfItsRefineShards) {
  Give(kShieldEpic, 1);
  // Two refines without locks at 4 shards each. The piece remembers the 8 spent, and half of that
  // comes back with the last copy.
  Give(kShard, 4 + 4);
  ASSERT_EQ(Char("changeequip", {0, 1, kShieldEpic, 0}).Code(), 1);
  ASSERT_EQ(Char("refineequip", {1, kShieldEpic, 0, nlohmann::json::array()}).Code(), 1);
  ASSERT_EQ(Char("refineequip", {1, kShieldEpic, 0, nlohmann::json::array()}).Code(), 1);
  // Item 0 takes the piece off. A refine needs the piece worn, but its only copy cannot be
  // dismantled while a preset wears it, so this step must stand between the two.
  ASSERT_EQ(Char("changeequip", {0, 1, 0, 0}).Code(), 1);
  Reply r = Char("decomposeequip", {{{kShieldEpic, 0, 1}}});
  ASSERT_EQ(r.Code(), 1);
  EXPECT_EQ(Dump(r.Data()), "[1,9,8,]") << "5 for the piece and 8 / 2 of the refines";
  EXPECT_EQ(Entry(kShieldEpic), "[10003,0,0,0,0,]") << "its options went with it";
}

TEST_F(EquipmentRules, ARefinePaysForItsLocksRollsOnlyTheOpenLinesAndFollowsTheSeed) {
  Give(kShieldLegend, 1);
  // Pays for the first refine at 8 and the locked one at 16. The repeat in between gets its own 8
  // further down, so the locked refine finds exactly its price.
  Give(kShard, 8 + 8 + 2 * 4);
  ASSERT_EQ(Char("changeequip", {0, 1, kShieldLegend, 0}).Code(), 1);
  Seed(7);
  Reply first = Char("refineequip", {1, kShieldLegend, 0, nlohmann::json::array()});
  ASSERT_EQ(first.Code(), 1);
  ASSERT_EQ(first.Data().Item(1).Length(), 4u) << "a Legend piece has four lines, all rolled";
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(first.Data().Item(1).Item(i).Item(0).AsInteger(), static_cast<int64_t>(i + 1));
    EXPECT_EQ(Dump(first.Data().Item(1).Item(i).Item(2)), "[0,0,]") << "nothing before the first roll";
  }
  const std::string options = Entry(kShieldLegend);
  // The same seed from the start draws the same lines.
  Seed(7);
  // Resetting the seed is not enough: each answered line also carries the option it replaced.
  // Dropping the stored record makes those empty again, so the whole answer can match the first
  // one.
  ASSERT_TRUE(Store().Write([&] { return bunker_server::DropItemMark(Store(), user_, kShieldLegend, 0); }));
  Give(kShard, 8);
  ASSERT_EQ(Dump(Char("refineequip", {1, kShieldLegend, 0, nlohmann::json::array()}).Data()), Dump(first.Data()));
  EXPECT_EQ(Entry(kShieldLegend), options);
  // Lines 1 and 4 locked (sent 1-based): 8 + 2 x 4 shards, and only lines 2 and 3 change.
  const int64_t shards = ItemCount(kShard);
  Reply locked = Char("refineequip", {1, kShieldLegend, 0, {1, 4}});
  ASSERT_EQ(locked.Code(), 1);
  EXPECT_EQ(ItemCount(kShard), shards - 16);
  ASSERT_EQ(locked.Data().Item(1).Length(), 2u);
  EXPECT_EQ(locked.Data().Item(1).Item(0).Item(0).AsInteger(), 2);
  EXPECT_EQ(locked.Data().Item(1).Item(1).Item(0).AsInteger(), 3);
  Reply state = Send("user.php", "playinfo", {User()});
  for (const MsgPackNode& e : state.Data().Item(10).AsArray())
    if (e.Item(0).AsInteger() == kShieldLegend) {
      EXPECT_EQ(e.Item(6).AsInteger(), 8 + 16) << "each refine since the record was dropped counts on the piece";
      EXPECT_EQ(Dump(e.Item(5).FindObject("opts").Item(0)), Dump(first.Data().Item(1).Item(0).Item(3)));
      EXPECT_EQ(Dump(e.Item(5).FindObject("opts").Item(3)), Dump(first.Data().Item(1).Item(3).Item(3)));
    }
  const std::string refined = Entry(kShieldLegend);
  RestartServer();
  EXPECT_EQ(Entry(kShieldLegend), refined) << "the lines are kept across a restart";
}

TEST_F(EquipmentRules, ALockIsTheServersAndALockedPieceIsNeverDismantled) {
  Give(kShieldEpic, 2);
  Reply on = Char("lockitem", {1, kShieldEpic, 0});
  EXPECT_EQ(Dump(on.Data()), "[1,10003,1,]");
  // The fields seen here are the count, third, and the lock, fourth: two copies held, lock on.
  EXPECT_EQ(Entry(kShieldEpic), "[10003,0,2,1,0,]");
  EXPECT_EQ(Char("decomposeequip", {{{kShieldEpic, 0, 1}}}).Code(), 5);
  EXPECT_EQ(Dump(Char("lockitem", {0, kShieldEpic, 0}).Data()), "[1,10003,0,]");
  // Two copies are held and no preset wears one, so the lock alone caused the refusal just before.
  EXPECT_EQ(Char("decomposeequip", {{{kShieldEpic, 0, 1}}}).Code(), 1);
  // An item not held is refused with its lock as it stands.
  EXPECT_EQ(Dump(Char("lockitem", {1, kShieldLegend, 0}).Data()), "[2,10004,0,]");
  // The refused lock must not leave an entry behind for an item the player never had.
  EXPECT_EQ(Entry(kShieldLegend), "");
}

TEST_F(EquipmentRules, AMixDrawsFromItsOwnGroupsIgnoringTheClientsListAndKeepsTheWornChip) {
  // One chip more than the mix uses, since the copy worn next cannot be spent.
  Give(kChipShieldU, 6);
  Give(kChipRadarU, 5);
  ASSERT_EQ(Char("changechip", {0, 1, 1, kChipShieldU}).Code(), 1);
  Seed(11);
  Reply mix = Send("character.php", "mixoption",
                   {User(), Texts({{kChipShieldU, 5}, {kChipRadarU, 5}}), "Gacha|999|50"});
  ASSERT_EQ(mix.Code(), 1);
  const MsgPackNode items = mix.Root().FindObject("items");
  ASSERT_EQ(items.Length(), 2u) << "one draw per five, the forged 50 draws of group 999 ignored";
  const int64_t shieldPrize = items.Item(0).Item(0).AsInteger();
  const int64_t radarPrize = items.Item(1).Item(0).AsInteger();
  EXPECT_TRUE(shieldPrize == kChipShieldU || shieldPrize == kChipShieldR) << shieldPrize;
  EXPECT_TRUE(radarPrize == 20020 || radarPrize == 20021) << radarPrize;
  // Either prize is allowed, as the test does not fix what seed 11 draws. Six less five leaves the
  // worn chip, and a prize of the same kind makes it two.
  EXPECT_EQ(ItemCount(kChipShieldU), 1 + (shieldPrize == kChipShieldU ? 1 : 0)) << "the worn copy stays";
  // A second player on the same seed draws the same chips.
  const std::string firstDraws = Granted(mix);
  // Signing in again moves user_ to the new player, so the gifts and the seed must follow it. This
  // player wears no chip and sends another client text, and neither may affect the draws.
  ASSERT_EQ(GuestSignIn("guest-install-second-player-00000").Retcd(), 0);
  Give(kChipShieldU, 5);
  Give(kChipRadarU, 5);
  Seed(11);
  EXPECT_EQ(Granted(Char("mixoption", {{{kChipShieldU, 5}, {kChipRadarU, 5}}, "x"})), firstDraws);
}

TEST_F(EquipmentRules, AnOptionChangeChargesTheServersPriceAndSwapsTheChip) {
  Give(kChipShieldL, 1);
  Give(kChangeItem, 3);
  Seed(3);
  Reply r = Char("rerollchip", {kChipShieldL, {kChangeItem, 0}});
  ASSERT_EQ(r.Code(), 1);
  EXPECT_EQ(Dump(r.Data()), "[1,[10,1,],]") << "a Legend chip costs one change item, not the 0 the client named";
  ASSERT_EQ(r.Root().FindObject("items").Length(), 1u);
  const int64_t chip = r.Root().FindObject("items").Item(0).Item(0).AsInteger();
  EXPECT_TRUE(chip == kChipShieldL || chip == kChipShieldL2) << chip;
  EXPECT_EQ(ItemCount(kChangeItem), 2);
  // The old chip is taken and one is granted. The draw may give the same chip back, so only the
  // sum of both kinds is certain to be 1.
  EXPECT_EQ(ItemCount(kChipShieldL) + ItemCount(kChipShieldL2), 1);
}

TEST_F(EquipmentRules, APresetBeyondTheThirdOpensOnceItsShopRowIsBought) {
  constexpr int64_t kGem = 4;
  Give(kShieldEpic, 1);
  // Presets are numbered from 0 in requests, so 3 means the fourth.
  EXPECT_EQ(Char("changedeck", {3, 0}).Code(), 2) << "preset 4 is shut";
  EXPECT_EQ(Char("changeequip", {3, 1, kShieldEpic, 0}).Code(), 2);
  Give(kGem, 200);
  ASSERT_EQ(Send("payment.php", "shopbuy", {User(), "1", "2"}).Code(), 1) << "row 1 sells preset 4 for 200 gems";
  ASSERT_EQ(Char("changedeck", {3, 0}).Code(), 1);
  ASSERT_EQ(Char("changeequip", {3, 1, kShieldEpic, 0}).Code(), 1);
  EXPECT_EQ(Char("changedeck", {4, 3}).Code(), 2) << "preset 5 has its own row";
  RestartServer();
  const std::string state = State();
  // The searched text covers the chosen preset and the piece worn in its first position, so both
  // the purchase and the choices made after it must have outlived the restart.
  EXPECT_NE(state.find("deck_idx:3,choose:1,equip_item:{equip_1:{item_idx:10003"), std::string::npos) << state;
}

TEST_F(EquipmentRules, BadAndRepeatedRequestsAreRefusedByStateAndChangeNothing) {
  // The holdings are picked so that rows fail for the reason they name: two Epic pieces with one
  // worn, a locked Legend piece that no preset wears, 3 shards against a refine price of 4, and 7
  // chips, enough for one mix of five but not for ten.
  Give(kCoin, 100);
  Give(kShieldEpic, 2);
  Give(kShieldRare, 1);
  Give(kShieldLegend, 1);
  Give(kShard, 3);
  Give(kChipShieldU, 7);
  Give(kChipShieldE, 5);
  Give(kChipShieldL, 1);
  ASSERT_EQ(Char("changeequip", {0, 1, kShieldEpic, 0}).Code(), 1);
  ASSERT_EQ(Char("lockitem", {1, kShieldLegend, 0}).Code(), 1);
  ASSERT_EQ(Char("lockitem", {1, kChipShieldE, 0}).Code(), 1);
  // An empty list has to be made explicitly, because bare braces do not give an empty JSON array.
  const nlohmann::json none = nlohmann::json::array();
  struct Case {
    const char* what;
    const char* mode;
    nlohmann::json values;
    int64_t code;
    // The envelope's own result, 0 even for most refusals, which are told by code alone. The row
    // without change items is the one that expects both.
    int64_t retcd = 0;
  };
  // All rows run against the same player, so none may rely on an earlier one changing anything.
  // The dismantle with a good and a bad line pairs a free Rare piece with a locked one: the Rare
  // piece must stay too, which shows that a request is taken whole or not at all.
  const Case cases[] = {
      {"a position out of range", "upequip", {7, 2}, 2},
      {"a level the position is not at", "upequip", {1, 1}, 2},
      {"too few coins for a level", "upequip", {1, 2}, 3},
      {"an empty batch", "upequipbatch", {none}, 2},
      {"a batch naming a position twice", "upequipbatch", {{{1, 2}, {1, 3}}}, 2},
      {"a batch reaching no higher level", "upequipbatch", {{{1, 1}}}, 2},
      {"a batch past the top level", "upequipbatch", {{{1, 999}}}, 2},
      {"an empty dismantle", "decomposeequip", {none}, 2},
      {"a dismantle naming a piece twice", "decomposeequip", {{{kShieldEpic, 0, 1}, {kShieldEpic, 0, 1}}}, 2},
      {"a dismantle of no copies", "decomposeequip", {{{kShieldEpic, 0, 0}}}, 7},
      {"a dismantle of what is no equipment", "decomposeequip", {{{kChipShieldU, 0, 1}}}, 4},
      {"a dismantle of an unknown item", "decomposeequip", {{{99999, 0, 1}}}, 4},
      {"a dismantle of a piece not held", "decomposeequip", {{{11003, 0, 1}}}, 3},
      {"a dismantle of a serial that does not exist", "decomposeequip", {{{kShieldEpic, 77, 1}}}, 3},
      {"a dismantle of more copies than held", "decomposeequip", {{{kShieldEpic, 0, 5}}}, 3},
      {"a dismantle of a locked piece", "decomposeequip", {{{kShieldLegend, 0, 1}}}, 5},
      {"a dismantle of the preset's copy", "decomposeequip", {{{kShieldEpic, 0, 2}}}, 6},
      {"a dismantle with a good and a bad line", "decomposeequip", {{{kShieldRare, 0, 1}, {kShieldLegend, 0, 1}}}, 5},
      {"a refine of a piece no preset wears there", "refineequip", {1, kShieldLegend, 0, none}, 4},
      {"a refine of a piece of another position", "refineequip", {2, kShieldEpic, 0, none}, 2},
      {"a refine of a piece not held", "refineequip", {1, 10000, 0, none}, 2},
      {"a refine without shards", "refineequip", {1, kShieldEpic, 0, none}, 3},
      {"a refine locking a line the piece lacks", "refineequip", {1, kShieldEpic, 0, {1}}, 2},
      {"a refine locking line 0", "refineequip", {1, kShieldEpic, 0, {0}}, 2},
      {"a lock of an unknown item", "lockitem", {1, 99999, 0}, 2},
      {"a lock asking neither on nor off", "lockitem", {5, kShieldEpic, 0}, 2},
      {"a mix of counts not in fives", "mixoption", {{{kChipShieldU, 4}}, ""}, 2},
      {"a mix of more chips than held", "mixoption", {{{kChipShieldU, 10}}, ""}, 3},
      {"a mix of a locked chip", "mixoption", {{{kChipShieldE, 5}}, ""}, 3},
      {"a mix of what is no chip", "mixoption", {{{kShieldEpic, 5}}, ""}, 3},
      {"a mix of no chips", "mixoption", {none, ""}, 3},
      {"a mix naming a chip twice", "mixoption", {{{kChipShieldU, 5}, {kChipShieldU, 5}}, ""}, 3},
      {"a mix of a Legend chip with no group", "mixoption", {{{kChipShieldL, 5}}, ""}, 3},
      {"an option change of a chip not held", "rerollchip", {kChipShieldL2, {kChangeItem, 1}}, 2},
      {"an option change of no chip", "rerollchip", {kShieldEpic, {kChangeItem, 1}}, 3},
      {"an option change below Legend", "rerollchip", {kChipShieldU, {kChangeItem, 1}}, 4},
      {"an option change without change items", "rerollchip", {kChipShieldL, {kChangeItem, 1}}, 5, 1001},
  };
  for (const Case& c : cases) {
    // Taken anew for each row, so that a row which does change something is reported under its own
    // name and not again by those after it.
    const std::string before = State();
    Reply r = Char(c.mode, c.values);
    EXPECT_EQ(r.Retcd(), c.retcd) << c.what;
    EXPECT_EQ(r.Code(), c.code) << c.what;
    EXPECT_EQ(r.Root().FindObject("items").Length(), 0u) << c.what;
    EXPECT_EQ(State(), before) << c.what;
  }
}

}  // namespace
