// The level-up card pick driven through its real template while the battle stands still: the
// offers as the player sees them, a pick that flies to its slot and closes, pick mode of the
// horde dungeon, re-deals for an advert, and the boss face's turns.
#include <gtest/gtest.h>

#include "battle_screen_fixture.h"
#include "ui/battle/battle_levelup.h"
#include "ui/battle/levelup_cards.h"

namespace bunker_test {
namespace {

// Drives the level-up popup through its real template and checks both what it draws and what
// reaches the battle double (selected, shopBuys, stat). Open stops the time scale and opens the
// popup, and its callback fills results and lastSlots when the screen ends. Grade 0 tests pass
// face-up offers, which sit in the Normal row; grades 1 and 2 pass five null cards, which lie face
// down on the boss face and are drawn from battle->pool. Stage data, pool, queued offers and the
// buy hook are set before Open, and WaitOpened has to succeed before the first tap.
class LevelUp : public BattleScreens {
protected:
  static constexpr const char* kRoot = "Popup/Battle_LevelUp";

  // The popup reads its arguments by position: host, grade, stat, cards. The cast hands the stat
  // over as a StatMng_Player pointer whatever the type of battle->stat. A wrong popup type is
  // recorded as a failure, but the test goes on with a null pointer.
  Battle_LevelUp* Open(int grade, std::vector<const TCardInfoData*> cards) {
    game.engine.GetTime().SetTimeScale(0.0f);  // the opener's queue stops the battle
    PopupBase* p = game.Ui().Set_Popup(PopupName::Battle_LevelUp,
                                       [this](int r, PopupBase* self) {
                                         results.push_back(r);
                                         // What the slot row showed when the screen ended.
                                         if (auto* s = dynamic_cast<Battle_LevelUp*>(self)) lastSlots = s->SlotUnits();
                                       },
                                       {Host(), grade, static_cast<StatMng_Player*>(&battle->stat), std::move(cards)});
    auto* screen = dynamic_cast<Battle_LevelUp*>(p);
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  // CardPath(2) gives "Popup/Battle_LevelUp/Normal/Row/Card2/Item_LevelUpCard_Big01".
  static std::string CardPath(int i, const char* look = "Item_LevelUpCard_Big01") {
    return std::string(kRoot) + "/Normal/Row/Card" + std::to_string(i) + "/" + look;
  }
  // Positions 0 to 2 lie in Line1 and 3 onwards in Line2, and the numbering runs on: BossPath(3)
  // ends in Line2/Card3, not Line2/Card0.
  static std::string BossPath(int i) {
    return std::string(kRoot) + (i < 3 ? "/Boss/Line1/Card" : "/Boss/Line2/Card") + std::to_string(i) + "/Item_LevelUpCard_Big01";
  }
  // Closed means the end callback has run; it does not look at the popup object.
  bool Closed() const { return !results.empty(); }
  std::vector<int> results;
  // Copied inside the callback so that a test can read the final slots after Closed() without
  // touching the screen again.
  std::vector<int> lastSlots;
};

TEST_F(LevelUp, OffersShowTheirNamesAndAClickPicksFliesToTheSlotAndCloses) {
  battle->heroes = {1};
  Battle_LevelUp* screen = Open(0, {Card(10), Card(11), Card(1011)});
  ASSERT_NE(screen, nullptr);
  // Has to be read before WaitOpened steps the opening to its end.
  EXPECT_FALSE(game.ui->IsInteractable()) << "input waits for the opening";
  ASSERT_TRUE(WaitOpened(screen));
  game.StepFrames(30);  // cards appear (unscaled time, the battle stands still)
  EXPECT_EQ(TextAt(CardPath(0) + "/Name"), "Heavier shells");
  EXPECT_EQ(TextAt(CardPath(1) + "/Name"), "Reload drill");
  EXPECT_EQ(TextAt(CardPath(2) + "/Name"), "Dian Wei: sharper strikes");
  EXPECT_EQ(TextAt(CardPath(0) + "/Rank"), "0");
  EXPECT_FALSE(Shown(std::string(kRoot) + "/Normal/Row/Card3")) << "three offers, three positions";
  EXPECT_TRUE(Shown(std::string(kRoot) + "/TitleNormal"));
  EXPECT_FALSE(Shown(std::string(kRoot) + "/TitleBoss"));
  // Slot 0 holds the bunker (unit 0), slot 1 the one hero in battle->heroes, and -1 marks an empty
  // slot.
  EXPECT_EQ(screen->SlotUnits(), (std::vector<int>{0, 1, -1, -1, -1, -1}));

  // Fetched before the tap so that the effect count can be watched while the card is in flight.
  // Card 1011 belongs to hero 1, so Unit1 is where it lands.
  auto* heroSlot = Find(std::string(kRoot) + "/Units/Unit1")->GetComponent<Item_LevelUpCard_Mini>();
  ASSERT_TRUE(Tap(CardPath(2)));
  // The pick is applied at the tap itself; flight and closing follow later and change nothing in
  // the battle.
  EXPECT_EQ(battle->selected, (std::vector<int>{1011}));
  // This goes straight to game.ui->Click, which takes the path from UIMng, and the Step below
  // gives the tap a frame in which a second pick would show.
  ASSERT_TRUE(game.ui->Click("UIMng/" + CardPath(0)));  // a second tap while the card flies
  game.Step();
  EXPECT_EQ(battle->selected, (std::vector<int>{1011})) << "one pick per offer";
  StepSeconds(0.3f);
  EXPECT_FALSE(Closed()) << "still flying";
  ASSERT_TRUE(game.StepUntil([&] { return heroSlot->GetFxCount() > 0; }, 60)) << "the card landed on the hero's slot";
  EXPECT_EQ(heroSlot->GetFxCount(), 1);
  EXPECT_FALSE(Closed()) << "the screen waits half a second after the landing";
  ASSERT_TRUE(game.StepUntil([&] { return Closed(); }, 60));
  EXPECT_EQ(results, (std::vector<int>{0}));
  EXPECT_EQ(game.engine.GetTime().TimeScale(), 0.0f) << "the screen never restarts the battle itself";
}

TEST_F(LevelUp, FewerOffersShowFewerPositions) {
  Battle_LevelUp* screen = Open(0, {Card(10)});
  ASSERT_TRUE(WaitOpened(screen));
  EXPECT_TRUE(Shown(std::string(kRoot) + "/Normal/Row/Card0"));
  EXPECT_FALSE(Shown(std::string(kRoot) + "/Normal/Row/Card1"));
  EXPECT_FALSE(Shown(std::string(kRoot) + "/AdBtn")) << "no resets left";
  EXPECT_FALSE(Shown(std::string(kRoot) + "/RemainCnt"));
}

TEST_F(LevelUp, ReDealForAnAdvertReplacesTheOfferAndCountsTheReset) {
  battle->stat.SetCardResetCnt(1);
  // Queued before the tap, because the re-deal takes its cards from battle->offers.
  battle->offers.push_back({Card(12), Card(14), Card(1012)});
  Battle_LevelUp* screen = Open(0, {Card(10), Card(11), Card(1011)});
  ASSERT_TRUE(WaitOpened(screen));
  game.StepFrames(30);
  ASSERT_TRUE(Shown(std::string(kRoot) + "/AdBtn"));
  // The upper limit comes from the stage record, so a changed table does not break the text check.
  EXPECT_EQ(TextAt(std::string(kRoot) + "/RemainCnt"), "Re-deals 1/" + std::to_string(info->TStage->ResetCardCnt_Ads));
  ASSERT_TRUE(Tap(std::string(kRoot) + "/AdBtn"));
  EXPECT_EQ(battle->shopBuys, (std::vector<int>{52}));
  EXPECT_EQ(battle->stat.GetCardResetCnt(), 0);
  // The offer is replaced as soon as the buy answers, while the drawn name is checked only after
  // the cards have had frames to appear.
  EXPECT_EQ(screen->GetCards()[0]->Idx, 12);
  game.StepFrames(30);
  EXPECT_EQ(TextAt(CardPath(0) + "/Name"), Card(12)->GetName(*td));
  EXPECT_FALSE(Shown(std::string(kRoot) + "/AdBtn")) << "the last reset was used";
  EXPECT_FALSE(Closed());
}

TEST_F(LevelUp, AFailedAdvertKeepsTheOffer) {
  battle->stat.SetCardResetCnt(2);
  // The buy answers at once with 4, which the screen treats as a failure: the count stays at 2 and
  // the first offer stays card 10.
  battle->buy = [](int, std::function<void(int)> done) { done(4); };
  Battle_LevelUp* screen = Open(0, {Card(10), Card(11)});
  ASSERT_TRUE(WaitOpened(screen));
  ASSERT_TRUE(Tap(std::string(kRoot) + "/AdBtn"));
  EXPECT_EQ(battle->stat.GetCardResetCnt(), 2);
  EXPECT_EQ(screen->GetCards()[0]->Idx, 10);
  EXPECT_TRUE(Shown(std::string(kRoot) + "/AdBtn"));
}

TEST_F(LevelUp, DungeonPickModeMarksTwoInOrderAndRefusesAThird) {
  // The content type is what turns on pick mode, so it is set before the screen opens.
  info->Content = EContentType::Stage_Dungeon_Horde;
  Battle_LevelUp* screen = Open(0, {Card(10), Card(11), Card(12), Card(14)});
  ASSERT_TRUE(WaitOpened(screen));
  game.StepFrames(30);
  ASSERT_TRUE(screen->IsPickMode());
  EXPECT_TRUE(Shown(std::string(kRoot) + "/Normal/Row/Card3"));
  EXPECT_LT(Find(std::string(kRoot) + "/Normal/Row")->LocalScale().x, 1.0f) << "four cards shrink to the row's width";
  EXPECT_EQ(TextAt(std::string(kRoot) + "/CardGuide"), "Mark two cards");
  EXPECT_FALSE(Shown(std::string(kRoot) + "/GetBtn"));

  ASSERT_TRUE(Tap(CardPath(2)));
  EXPECT_EQ(TextAt(std::string(kRoot) + "/CardGuide"), "Mark one more card");
  EXPECT_TRUE(Shown(std::string(kRoot) + "/GetBtn"));
  ASSERT_TRUE(Tap(CardPath(0)));
  ASSERT_TRUE(Tap(CardPath(3)));
  // Picks hold positions in the row, not card numbers.
  EXPECT_EQ(screen->GetPicks(), (std::vector<int>{2, 0})) << "a third mark is refused silently";
  EXPECT_EQ(TextAt(std::string(kRoot) + "/CardGuide"), "Take the marked cards");
  ASSERT_TRUE(Tap(CardPath(2)));  // unmark, mark again: order follows the marking
  ASSERT_TRUE(Tap(CardPath(2)));
  EXPECT_EQ(screen->GetPicks(), (std::vector<int>{0, 2}));
  EXPECT_TRUE(battle->selected.empty()) << "marking applies nothing";

  ASSERT_TRUE(Tap(std::string(kRoot) + "/GetBtn"));
  // Positions {0, 2} of the offer {10, 11, 12, 14} are cards 10 and 12, applied in marking order.
  EXPECT_EQ(battle->selected, (std::vector<int>{10, 12}));
  ASSERT_TRUE(game.StepUntil([&] { return Closed(); }, 120));
}

TEST_F(LevelUp, BossFaceWithoutExtraChancesGivesOneCardThenOffersOneMoreForAnAdvert) {
  TStageInfoData& stage = EditStage();
  // With all three chances at zero the first turn grants no extra. Elsewhere in these tests, 1.0
  // in the first entry gives one more turn and 1.0 in the second turns every card.
  stage.CardSelectProb = {0.0f, 0.0f, 0.0f};
  battle->pool = {Card(10), Card(11), Card(12), Card(14), Card(1011)};
  // The null entries only set the number of positions; the cards come from the pool when they are
  // turned.
  Battle_LevelUp* screen = Open(2, std::vector<const TCardInfoData*>(5, nullptr));
  ASSERT_TRUE(WaitOpened(screen));
  EXPECT_TRUE(Shown(std::string(kRoot) + "/TitleBoss"));
  EXPECT_TRUE(Shown(std::string(kRoot) + "/Boss/Line2")) << "five cards in two rows";
  EXPECT_TRUE(Shown(BossPath(0) + "/Back")) << "face down";

  ASSERT_TRUE(Tap(BossPath(1)));
  // The pool is dealt from the front whichever position is tapped: position 1 gives card 10, and
  // position 3 below gives card 11.
  EXPECT_EQ(battle->selected, (std::vector<int>{10}));
  ASSERT_TRUE(game.StepUntil([&] { return screen->IsAdSelect(); }, 120));
  EXPECT_TRUE(Shown(std::string(kRoot) + "/BossBottom"));
  EXPECT_TRUE(Shown(BossPath(0) + "/AdBtn"));
  EXPECT_FALSE(Closed());

  ASSERT_TRUE(Tap(BossPath(3)));  // the advert turn
  EXPECT_EQ(battle->shopBuys, (std::vector<int>{65}));
  EXPECT_EQ(battle->selected, (std::vector<int>{10, 11}));
  EXPECT_FALSE(battle->stat.IsRemainBossCardAd());
  ASSERT_TRUE(game.StepUntil([&] { return Closed(); }, 180));
}

TEST_F(LevelUp, BossFaceAllGetTurnsEveryCardAndHeroCardsTakeDifferentEmptySlots) {
  TStageInfoData& stage = EditStage();
  stage.CardSelectProb = {0.0f, 1.0f, 0.0f};
  // Four cards for five positions, so the last position to turn finds the pool empty.
  battle->pool = {Card(10), Card(1019), Card(1029), Card(11)};  // two hero-bringing cards among them
  Battle_LevelUp* screen = Open(2, std::vector<const TCardInfoData*>(5, nullptr));
  ASSERT_TRUE(WaitOpened(screen));
  ASSERT_TRUE(Tap(BossPath(0)));
  ASSERT_TRUE(game.StepUntil([&] { return Closed(); }, 300));
  EXPECT_EQ(battle->selected, (std::vector<int>{10, 1019, 1029, 11})) << "a position that finds no card stays face down";
  (void)screen;
  const std::vector<int>& slots = lastSlots;
  ASSERT_GE(slots.size(), 3u);
  EXPECT_EQ(slots[0], 0);
  EXPECT_GT(slots[1], 0);
  // Had both hero cards aimed at the same slot, slot 2 would still hold -1.
  EXPECT_GT(slots[2], 0) << "the second hero card took the next empty slot";
}

TEST_F(LevelUp, BossFaceOneMoreGrantsASecondTurnAndNoThirdRoll) {
  TStageInfoData& stage = EditStage();
  // The chance is certain, so a roll after the second turn would grant a third one and the screen
  // would not close below.
  stage.CardSelectProb = {1.0f, 0.0f, 0.0f};
  battle->pool = {Card(10), Card(11), Card(12), Card(14)};
  Battle_LevelUp* screen = Open(1, std::vector<const TCardInfoData*>(5, nullptr));
  ASSERT_TRUE(WaitOpened(screen));
  ASSERT_TRUE(Tap(BossPath(2)));
  // The second turn is granted at the tap; its banner shows only later.
  ASSERT_TRUE(screen->IsSecondSelect());
  ASSERT_TRUE(game.StepUntil([&] { return Shown(std::string(kRoot) + "/BannerOneMore"); }, 120));
  // Lets the banner play before the second card is tapped.
  StepSeconds(1.0f);
  ASSERT_TRUE(Tap(BossPath(4)));
  ASSERT_TRUE(game.StepUntil([&] { return Closed(); }, 180));
  EXPECT_EQ(battle->selected, (std::vector<int>{10, 11}));
  EXPECT_TRUE(battle->shopBuys.empty()) << "no advert offer after a second turn";
}

TEST_F(LevelUp, TakeAndCloseLeavesWithTheReceivedCard) {
  TStageInfoData& stage = EditStage();
  stage.CardSelectProb = {0.0f, 0.0f, 0.0f};
  battle->pool = {Card(10), Card(11)};
  battle->buy = [](int, std::function<void(int)>) {};  // an entry that can no longer be bought never answers
  Battle_LevelUp* screen = Open(2, std::vector<const TCardInfoData*>(5, nullptr));
  ASSERT_TRUE(WaitOpened(screen));
  ASSERT_TRUE(Tap(BossPath(0)));
  ASSERT_TRUE(game.StepUntil([&] { return screen->IsAdSelect(); }, 120));
  ASSERT_TRUE(Tap(BossPath(1)));
  // The buy was asked for but is never answered, so card 11 is not granted and the screen is left
  // waiting on the advert turn.
  EXPECT_EQ(battle->shopBuys, (std::vector<int>{65}));
  ASSERT_TRUE(Tap(std::string(kRoot) + "/BossBottom/BossGetBtn")) << "the player can still leave";
  ASSERT_TRUE(game.StepUntil([&] { return Closed(); }, 60));
  EXPECT_EQ(battle->selected, (std::vector<int>{10}));
}

TEST_F(LevelUp, BackKeyDoesNotCloseThePick) {
  Battle_LevelUp* screen = Open(0, {Card(10)});
  ASSERT_TRUE(WaitOpened(screen));
  // Closing would need frames to show, so a few are stepped before the popup is checked as still
  // open.
  game.ui->PressBack();
  game.StepFrames(5);
  EXPECT_FALSE(Closed());
  EXPECT_TRUE(game.Ui().IS_PopupUI(PopupName::Battle_LevelUp));
}

}  // namespace
}  // namespace bunker_test
