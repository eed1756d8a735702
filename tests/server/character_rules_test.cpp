// The stand-in server's rules for heroes, skins, the bunker, the shield and the decks: each
// decided from its own tables and the player's stored state, a level request refused by state
// when repeated, every refusal leaving the player as it was.
#include <gtest/gtest.h>

#include "server/game_rules.h"
#include "server/player_store.h"
#include "server/rules/character_state.h"
#include "server_fixture.h"

namespace {

using server_test::Dump;
using server_test::Reply;

constexpr int64_t kCoin = 2;
constexpr int64_t kDianWei = 1;         // opens at player level 1; manual 5001
constexpr int64_t kDianWeiManual = 5001;
constexpr int64_t kHeroSkin = 200;      // Epic hero skin of hero 3, pieces 6010, top level 10
constexpr int64_t kHeroSkinPiece = 6010;
constexpr int64_t kPlateRare = 4001;    // the hero skins' second price, and the shield skills'
constexpr int64_t kBunkerSkin = 100;    // Rare bunker skin, pieces 6001, no second price
constexpr int64_t kPlateUncommon = 4000;

std::string Num(int64_t v) { return std::to_string(v); }

/// An item list as text without the energy's recharge moment, which follows the clock.
std::string DumpItems(const MsgPackNode& items) {
  std::string out;
  // Keeps elements 0 and 2 of each row, the item and its count, so [4001,0,3,0,0,] becomes
  // "[4001,3]". Two lists then compare equal even when time passed between the two answers.
  for (const MsgPackNode& e : items.AsArray())
    out += "[" + std::to_string(e.Item(0).AsInteger()) + "," + std::to_string(e.Item(2).AsInteger()) + "]";
  return out;
}


// Tests change the player in two ways: through requests, which go through the server's rules, and
// through the store directly, which sets up a state without paying for it.
class CharacterRules : public server_test::ServerFixture {
protected:
  // The base set-up comes first, since the sign-in needs the running server. A fatal failure here
  // keeps the test body from running.
  void SetUp() override {
    ServerFixture::SetUp();
    ASSERT_EQ(GuestSignIn().Retcd(), 0);
  }
  // Looked up through server_ on each call, so no test holds a store reference across
  // RestartServer().
  bunker_server::PlayerStore& Store() { return server_->Rules().Store(); }
  // A failed ASSERT_TRUE leaves just this helper: the test is marked failed but its body goes on.
  // The same holds for SetPlayerLevel.
  void Give(int64_t idx, int64_t cnt) {
    ASSERT_TRUE(Store().Write([&] { return Store().AddItem(user_, idx, cnt); }));
  }
  void SetPlayerLevel(int64_t lv) {
    ASSERT_TRUE(Store().Write([&] { return Store().SetLevel(user_, lv); }));
  }
  // Puts the player first and sends each number as a decimal string, so {kDianWei, 2} goes out as
  // the user followed by "1" and "2".
  Reply Char(const std::string& mode, std::vector<int64_t> values) {
    nlohmann::json data = nlohmann::json::array({User()});
    for (int64_t v : values) data.push_back(Num(v));
    return Send("character.php", mode, data);
  }
  /// Elements 1-7 (bunker, shield, heroes, skins, skin skills, equipment levels, decks) and 10
  /// (items) of the player's state answer.
  std::string State() {
    Reply r = Send("user.php", "playinfo", {User()});
    std::string out;
    // One line per element, so a failed comparison shows which part of the state moved. Items are
    // left to DumpItems, as their full rows would differ by the clock alone.
    for (std::size_t i : {1, 2, 3, 4, 5, 6, 7}) out += Dump(r.Data().Item(i)) + "\n";
    return out + DumpItems(r.Data().Item(10));
  }
  int64_t HeroLevel(int64_t hero) {
    Reply r = Send("user.php", "playinfo", {User()});
    for (const MsgPackNode& h : r.Data().Item(3).AsArray())
      if (h.Item(0).AsInteger() == hero) return h.Item(1).AsInteger();
    // A hero without a row in the answer counts as level 1.
    return 1;
  }
};

TEST_F(CharacterRules, AHeroLevelIsPaidOnceAndKeptAcrossARestart) {
  // The rise to level 2 takes 200 coins and the rise to level 3 takes 400, so exactly 400 must be
  // left after the first.
  Give(kCoin, 200 + 400);
  Give(kDianWeiManual, 2);
  // The second value is the level to reach, not the one held: 2 asks for the rise from 1 to 2.
  // Skin and shield requests name the current level instead.
  ASSERT_EQ(Char("upunit", {kDianWei, 2}).Code(), 1);
  EXPECT_EQ(HeroLevel(kDianWei), 2);
  EXPECT_EQ(ItemCount(kCoin), 400);
  // The same request again names a level the hero has left: refused, nothing paid.
  EXPECT_EQ(Char("upunit", {kDianWei, 2}).Code(), 2);
  EXPECT_EQ(ItemCount(kCoin), 400);
  ASSERT_EQ(Char("upunit", {kDianWei, 3}).Code(), 1);
  EXPECT_EQ(ItemCount(kDianWeiManual), 0) << "level 2 costs 400 coins and 2 manuals";
  // Reading the level after a restart shows that it was stored and not just held in memory.
  RestartServer();
  EXPECT_EQ(HeroLevel(kDianWei), 3);
}

TEST_F(CharacterRules, SkinsUnlockRiseByEitherPriceAndTurnLeftoversIntoTheirChangeAtTheTop) {
  Give(kHeroSkinPiece, 3 + 2);
  ASSERT_EQ(Char("unlockskin", {2, kHeroSkin}).Code(), 1) << "level 0 costs 3 pieces";
  EXPECT_EQ(Char("unlockskin", {2, kHeroSkin}).Code(), 4) << "held already";
  // The values are the skin's kind, the skin, its current level and the price choice, 1 for pieces
  // or 2 for plates. Unlocking left the skin at level 1, so that is the level named here.
  ASSERT_EQ(Char("upskin", {2, kHeroSkin, 1, 1}).Code(), 1) << "level 1 costs 2 pieces";
  EXPECT_EQ(Char("upskin", {2, kHeroSkin, 1, 1}).Code(), 4) << "a repeat names the level left behind";
  // Level 2 by the second price: 10 rare plates instead of 4 pieces.
  Give(kPlateRare, 10);
  ASSERT_EQ(Char("upskin", {2, kHeroSkin, 2, 2}).Code(), 1);
  // Zero plates here matters further down: whatever plates are held at the top can then come from
  // the conversion alone.
  EXPECT_EQ(ItemCount(kPlateRare), 0);
  // Up to the top: pieces of levels 3..9 are 6+8+...+18 = 84; 5 more are left over.
  Give(kHeroSkinPiece, 84 + 5);
  // Seven rises, naming levels 3 to 9, bring the skin to 10. A level n costs 2n pieces, so the
  // last one costs 18.
  for (int64_t lv = 3; lv < 10; ++lv) ASSERT_EQ(Char("upskin", {2, kHeroSkin, lv, 1}).Code(), 1) << lv;
  // The last rise pays 18 of the 23 held; the other 5 pieces become 5 rare plates.
  EXPECT_EQ(ItemCount(kHeroSkinPiece), 0);
  EXPECT_EQ(ItemCount(kPlateRare), 5);
  EXPECT_EQ(Char("upskin", {2, kHeroSkin, 10, 1}).Code(), 4) << "past the top";
}

TEST_F(CharacterRules, TheLastRiseOfASkinAnswersTheConvertedLeftoversAsItsRewards) {
  // Stores level 9 directly, so that a single request reaches the top. Of the 21 pieces given
  // next, 18 pay for the rise and 3 are converted.
  ASSERT_TRUE(Store().Write([&] { return bunker_server::SaveSkin(Store(), user_, kHeroSkin, 9); }));
  Give(kHeroSkinPiece, 18 + 3);
  Reply top = Char("upskin", {2, kHeroSkin, 9, 1});
  ASSERT_EQ(top.Code(), 1);
  // The rewards sit in "items" at the root of the answer, beside the data and not inside it.
  const MsgPackNode items = top.Root().FindObject("items");
  ASSERT_EQ(items.Length(), 1u);
  EXPECT_EQ(items.Item(0).Item(0).AsInteger(), kPlateRare);
  EXPECT_EQ(items.Item(0).Item(1).AsInteger(), 3);
  EXPECT_EQ(ItemCount(kHeroSkinPiece), 0);
}

TEST_F(CharacterRules, SkinsGoOnAndOffTheirHeroAndTheBunker) {
  ASSERT_TRUE(Store().Write([&] {
    // Both saves share one write. The && skips the second if the first fails, and the write is
    // then told of the failure.
    return bunker_server::SaveSkin(Store(), user_, kHeroSkin, 1) && bunker_server::SaveSkin(Store(), user_, kBunkerSkin, 1);
  }));
  // Asked before the skin is put on: the second value is 1 to wear and 0 to take off.
  EXPECT_EQ(Char("changeskin", {kHeroSkin, 0}).Code(), 2) << "not worn";
  ASSERT_EQ(Char("changeskin", {kHeroSkin, 1}).Code(), 1);
  // The request names no wearer; the skin itself decides whether a hero or the bunker gets it.
  ASSERT_EQ(Char("changeskin", {kBunkerSkin, 1}).Code(), 1);
  Reply r = Send("user.php", "playinfo", {User()});
  EXPECT_EQ(Dump(r.Data().Item(3)), "[[3,1,200,],]") << "hero 3 wears skin 200";
  EXPECT_EQ(r.Data().Item(1).Item(5).AsInteger(), kBunkerSkin);
  ASSERT_EQ(Char("changeskin", {kHeroSkin, 0}).Code(), 1);
  EXPECT_EQ(Char("changeskin", {101, 1}).Code(), 3) << "a skin not held";
  EXPECT_EQ(Char("changeskin", {999, 1}).Code(), 2) << "no such skin";
  r = Send("user.php", "playinfo", {User()});
  // Taking the skin off keeps the hero's row and sets its skin to 0.
  EXPECT_EQ(Dump(r.Data().Item(3)), "[[3,1,0,],]");
  // Skin skills: the skin's own skill in a free slot; out again with skin 0.
  EXPECT_EQ(Char("changeskinskill", {1, 2, 0, kHeroSkin, 401}).Code(), 4) << "another skin's skill";
  // The first value puts the skill in (1) or takes it out (0), the third is the slot, then come
  // the skin and its skill.
  ASSERT_EQ(Char("changeskinskill", {1, 2, 0, kHeroSkin, 400}).Code(), 1);
  EXPECT_EQ(Char("changeskinskill", {1, 2, 1, kHeroSkin, 400}).Code(), 2) << "one skin sits in one slot";
  r = Send("user.php", "playinfo", {User()});
  EXPECT_EQ(Dump(r.Data().Item(5)), "[[400,0,200,],]");
  ASSERT_EQ(Char("changeskinskill", {0, 2, 0, 0, 0}).Code(), 1);
  EXPECT_EQ(Dump(Send("user.php", "playinfo", {User()}).Data().Item(5)), "[]");
}

TEST_F(CharacterRules, BunkerStepsRaiseTheLevelWhenEveryOptionIsFull) {
  // Level 1: options capped at 5, 5 and 3; each step costs 500 coins.
  Give(kCoin, 500 * 13);
  // Steps 0-4 go to option 0, 5-9 to option 1, 10-11 to option 2. That leaves 5, 5 and 2, one step
  // short of full.
  for (int i = 0; i < 12; ++i) ASSERT_EQ(Char("upbunker", {i < 5 ? 0 : i < 10 ? 1 : 2}).Code(), 1) << i;
  // Coins for one more step are still held, so the refusal comes from the full option and not from
  // the price.
  EXPECT_EQ(Char("upbunker", {0}).Code(), 2) << "option 0 is full at level 1";
  Reply last = Char("upbunker", {2});
  ASSERT_EQ(last.Code(), 1);
  EXPECT_EQ(last.Data().Item(1).AsInteger(), 2) << "the level rose";
  EXPECT_EQ(Dump(last.Data().Item(2)), "[0,0,0,]");
  // The 13 accepted steps used all 6500 coins, so the refused one in between cost nothing.
  EXPECT_EQ(ItemCount(kCoin), 0);
  EXPECT_EQ(Dump(Send("user.php", "playinfo", {User()}).Data().Item(1)), "[2,0,0,0,0,0,]");
}

TEST_F(CharacterRules, TheShieldOpensWithItsContentAndRisesStepByStep) {
  // The plates are given before the first try, so that the lock is what refuses it and not a lack
  // of plates.
  Give(kPlateUncommon, 6);
  EXPECT_EQ(Char("upshield", {0}).Code(), 2) << "locked below level 8 without stage 3";
  SetPlayerLevel(8);
  // Names the current level, 0 for a shield not raised yet, and takes all 6 plates to reach level
  // 1.
  Reply up = Char("upshield", {0});
  ASSERT_EQ(up.Code(), 1);
  EXPECT_EQ(Dump(up.Data()), "[1,1,0,0,]") << "level 1, no plates left";
  EXPECT_EQ(Char("upshield", {0}).Code(), 3) << "a repeat names the level left behind";
  // Skill 1 is open from shield level 1 and starts at level 1; level 2 costs 6 rare plates.
  Give(kPlateRare, 6);
  EXPECT_EQ(Char("upshieldskill", {2, 1}).Code(), 2) << "skill 2 opens at shield level 4";
  ASSERT_EQ(Dump(Char("upshieldskill", {1, 1}).Data()), "[1,2,0,]");
  EXPECT_EQ(Char("upshieldskill", {1, 1}).Code(), 3);
  Reply info = Send("user.php", "playinfo", {User()});
  const MsgPackNode shield = info.Data().Item(2);
  EXPECT_EQ(shield.Item(0).AsInteger(), 1);
  EXPECT_EQ(shield.Item(1).AsInteger(), 2);
  EXPECT_EQ(shield.Item(2).AsInteger(), 1);
}

TEST_F(CharacterRules, DecksKeepTheirPresetEquipmentAndChips) {
  Give(10001, 1);
  Give(20010, 1);
  ASSERT_EQ(Char("changedeck", {1, 0}).Code(), 1);
  // The values start with the preset and the position, then the piece; changechip puts the socket
  // before the chip.
  ASSERT_EQ(Char("changeequip", {1, 1, 10001, 0}).Code(), 1);
  ASSERT_EQ(Char("changechip", {1, 1, 1, 20010}).Code(), 1);
  EXPECT_EQ(Char("changechip", {1, 1, 2, 20010}).Code(), 2) << "one chip held, worn once";
  Reply deck = Char("character", {});
  const std::string decks = Dump(deck.Data().Item(1));
  EXPECT_NE(decks.find("deck_idx:1,choose:1,equip_item:{equip_1:{item_idx:10001,item_seq:0,},},"
                       "equip_chip:{equip_1:{slot_1:20010,slot_2:0,slot_3:0,},},"),
            std::string::npos)
      << decks;
  // The deck answer and the player's state must give the same text, so a change in the form of one
  // has to be made in the other.
  EXPECT_EQ(Dump(Send("user.php", "playinfo", {User()}).Data().Item(7)), decks);
  // The base piece clears the position.
  ASSERT_EQ(Char("changeequip", {1, 1, 10000, 0}).Code(), 1);
  // The base piece was never given to the player, yet it is accepted. The search covers the decks
  // of the whole answer, so no other preset may hold a piece either.
  EXPECT_EQ(Dump(Char("character", {}).Data().Item(1)).find("item_idx"), std::string::npos);
}

TEST_F(CharacterRules, BadAndRepeatedRequestsAreRefusedByStateAndChangeNothing) {
  // The amounts aim each case at one refusal: 100 coins are below the 200 of a hero level and the
  // 500 of a bunker step, and 1 piece is below the 2 of a skin level. The 100 rare plates keep the
  // second-price cases from failing for want of plates, and level 8 opens the shield.
  Give(kCoin, 100);
  Give(kHeroSkinPiece, 1);
  Give(kPlateRare, 100);
  SetPlayerLevel(8);
  ASSERT_TRUE(Store().Write([&] {
    return bunker_server::SaveHero(Store(), user_, 2, {30, 0}) && bunker_server::SaveSkin(Store(), user_, kBunkerSkin, 1) &&
           bunker_server::SaveSkin(Store(), user_, kHeroSkin, 1);
  }));
  struct Case {
    const char* what;
    const char* mode;
    std::vector<int64_t> values;
    int64_t code;
    // Most refusals answer 0 here and carry their reason in the code; the cases short of pieces
    // set 1001 as well.
    int64_t retcd = 0;
  };
  // The cases run in order on one player, so a new case must be refused too, or the ones after it
  // start from another state.
  const Case cases[] = {
      {"a hero the tables do not have", "upunit", {77, 2}, 4},
      {"a hero above the player's level", "upunit", {11, 2}, 4},
      {"a hero at the top level", "upunit", {2, 31}, 2},
      {"a hero level skipped", "upunit", {kDianWei, 3}, 2},
      {"too few coins", "upunit", {kDianWei, 2}, 3},
      {"a skin not held", "upskin", {0, 101, 0, 1}, 3},
      {"a skin of another kind", "upskin", {0, kHeroSkin, 1, 1}, 2},
      {"a second price the level has not", "upskin", {0, kBunkerSkin, 1, 2}, 6},
      {"a price choice that does not exist", "upskin", {2, kHeroSkin, 1, 7}, 6},
      {"too few pieces", "upskin", {2, kHeroSkin, 1, 1}, 5, 1001},
      {"too few pieces to unlock", "unlockskin", {2, 201}, 5, 1001},
      {"a skill slot out of range", "changeskinskill", {1, 2, 3, kHeroSkin, 400}, 2},
      {"a skill of a skin not held", "changeskinskill", {1, 2, 0, 201, 401}, 3},
      {"a bunker option out of range", "upbunker", {3}, 2},
      {"too few coins for a bunker step", "upbunker", {0}, 3},
      {"a shield level skipped", "upshield", {1}, 3},
      {"too few plates", "upshield", {0}, 5},
      {"an unknown shield skill", "upshieldskill", {9, 1}, 2},
      {"a shut preset", "changedeck", {4, 0}, 2},
      {"a preset that does not exist", "changedeck", {-1, 0}, 2},
      {"a piece not held", "changeequip", {0, 1, 10001, 0}, 2},
      {"a piece of another position", "changeequip", {0, 2, 10001, 0}, 2},
      {"a chip not held", "changechip", {0, 1, 1, 20010}, 2},
      {"a socket out of range", "changechip", {0, 1, 4, 0}, 2},
  };
  for (const Case& c : cases) {
    // Taken again for each case, so a difference points to that request and not to an earlier one.
    const std::string before = State();
    Reply r = Char(c.mode, c.values);
    EXPECT_EQ(r.Retcd(), c.retcd) << c.what;
    EXPECT_EQ(r.Code(), c.code) << c.what;
    EXPECT_EQ(r.Root().FindObject("items").Length(), 0u) << c.what;
    EXPECT_EQ(State(), before) << c.what;
  }
}

TEST_F(CharacterRules, TheItemReloadAnswersOneItemOrEveryItem) {
  Give(kCoin, 7);
  Give(kPlateRare, 3);
  Reply one = Send("user.php", "items", {User(), Num(kPlateRare)});
  EXPECT_EQ(Dump(one.Data()), "[[4001,0,3,0,0,],]");
  // An item the player does not hold still gets a row, with count 0, rather than an empty list.
  EXPECT_EQ(Send("user.php", "items", {User(), "4002"}).Data().Item(0).Item(2).AsInteger(), 0) << "none held";
  Reply all = Send("user.php", "items", {User(), "0"});
  // Item 0 asks for the whole list. It is compared through DumpItems, because the energy's
  // recharge moment may differ between the two answers.
  EXPECT_EQ(DumpItems(all.Data()), DumpItems(Send("user.php", "playinfo", {User()}).Data().Item(10)));
  EXPECT_EQ(Send("user.php", "items", {User(), "x"}).Retcd(), 2) << "not a number";
}

}  // namespace
