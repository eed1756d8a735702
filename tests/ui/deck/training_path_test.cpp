// The deck's training popup against the stand-in server, through the real screens with taps: the
// tab host (pages made once and kept, the tutorial anchor following the shown page), the bunker
// upgrade page (a raise on the server with its bar stepped to the new share, the raise that lifts
// the bunker a level through the full bar, the pause and the level-up events, a short price
// refused before sending) and the skin pages (unlock, put on, the two-request swap, take off,
// arrows that wrap, bonus lines of another skin never left shown).
#include "tests/ui/deck/deck_path_fixture.h"

#include <numeric>

#include "server/rules/character_state.h"
#include "tables/skin_tables.h"
#include "tables/upgrade_tables.h"
#include "ui/deck/item_lobby_deck_training_skin.h"
#include "ui/deck/item_lobby_deck_training_upgrade.h"
#include "ui/deck/lobby_deck_training.h"

namespace {

using namespace deck_test;

// The tests read the paying item from the skin's own record through UpgradeItem, so of the numbers
// here it is the two indices that must match the skin table.
constexpr int32_t kBunkerSkinA = 100;  // set 1, paid with item 6001
constexpr int32_t kBunkerSkinB = 101;  // set 2, paid with item 6003

class TrainingPath : public DeckPathTest {
protected:
  // The training button sits on the deck tab, so that tab is opened first. A null result means one
  // of the two steps failed; each test asserts on it before using hostPath_ or pageRoot_.
  Lobby_Deck_Training* OpenTraining() {
    if (OpenDeckTab() == nullptr) return nullptr;
    return OpenHost<Lobby_Deck_Training>("Bottom/Training", PopupName::Lobby_Deck_Training);
  }
  // Loads the characters afresh on each call, so a test compares the server's state at that moment
  // and not the client's copy in User(). The helper returns a value and cannot use ASSERT, so a
  // failed load is recorded by EXPECT_TRUE and a default state is handed back.
  bunker_server::CharacterState Server() {
    std::optional<bunker_server::CharacterState> s;
    EXPECT_TRUE(Store().Read([&] {
      s = bunker_server::LoadCharacters(Store(), User().UserNo);
      return s.has_value();
    }));
    return s.value_or(bunker_server::CharacterState{});
  }
  // Writes the row straight into the store, past the game's own requests, then reloads the player
  // so that User().Bunker agrees with it. Call it before opening the popup. The reload also brings
  // in whatever was given earlier, so no second ReloadPlayer is needed.
  void SetServerBunker(const bunker_server::BunkerRow& row) {
    ASSERT_TRUE(Store().Write([&] { return bunker_server::SaveBunker(Store(), User().UserNo, row); }));
    ReloadPlayer();
  }
  std::string MsgText() {
    MsgBoxBase* box = game_->Ui().GetMsgBox();
    return box != nullptr ? box->GetMsgText() : std::string{};
  }
  std::string Text(const std::string& path) {
    const engine::Object* o = game_->engine.Find(pageRoot_ + path);
    const auto* t = o != nullptr ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t != nullptr ? t->text : std::string("<none>");
  }
  // Asks for the state in the hierarchy, so an object that is active itself but sits under a
  // hidden parent counts as hidden. A path that finds nothing counts as hidden too.
  bool PageShown(const std::string& path) {
    const engine::Object* o = game_->engine.Find(pageRoot_ + path);
    return o != nullptr && o->ActiveInHierarchy();
  }
  // The fill's drawn width, from 0 to kTrack. When the fill is not found the result is -1, which
  // lies outside that range and so fails the checks for an empty, a moving and a full bar.
  float BarWidth() {
    const engine::Object* o = game_->engine.Find(pageRoot_ + "Bar/Track/Fill");
    const auto* r = o != nullptr ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
    return r != nullptr ? r->sizeDelta.x : -1.0F;
  }
  // Turns a share into a width: a share of 0.25 is drawn 120 wide.
  static constexpr float kTrack = 480.0F;  // the bar's full width in the layout
};

TEST_F(TrainingPath, TheHostMakesEachPageOnceAndTheTutorialAnchorFollowsTheShownPage) {
  Lobby_Deck_Training* host = OpenTraining();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->GetState(), EContentType::Training_Upgrade) << "without an argument: the bunker upgrade";
  Item_Lobby_Deck_TrainingBase* upgrade = host->GetPage(EContentType::Training_Upgrade);
  ASSERT_NE(upgrade, nullptr);
  EXPECT_EQ(host->GetTutoUI(0), upgrade->GetObject());
  ASSERT_NE(host->GetTutoUI(1), nullptr) << "the close button is the tutorial's anchor 1";
  EXPECT_NE(upgrade->GetTutoUI(0), nullptr) << "the first stat card is the page's anchor 0";

  struct Step {
    const char* tab;
    EContentType content;
  };
  // The weapon tab comes twice to cover pressing the shown tab again, and the round ends on
  // Upgrade so that the page pointer taken at the start can be compared with the one shown at the
  // end.
  for (const Step& s : std::vector<Step>{{"BunkerSkin", EContentType::Training_BunkerSkin},
                                         {"WeaponSkin", EContentType::Training_WeaponSkin},
                                         {"WeaponSkin", EContentType::Training_WeaponSkin},
                                         {"Upgrade", EContentType::Training_Upgrade}}) {
    SCOPED_TRACE(s.tab);
    Tap(hostPath_ + "Tabs/" + s.tab);
    game_->StepFrames(3);
    EXPECT_EQ(host->GetState(), s.content);
    Item_Lobby_Deck_TrainingBase* page = host->GetPage(s.content);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(host->GetTutoUI(0), page->GetObject());
    // The test inside the loop skips a content for which the host gives no page, so the check
    // covers the pages that exist at this step.
    for (EContentType other : {EContentType::Training_Upgrade, EContentType::Training_WeaponSkin, EContentType::Training_BunkerSkin})
      if (Item_Lobby_Deck_TrainingBase* p = host->GetPage(other)) {
        EXPECT_EQ(p->GetObject()->ActiveSelf(), other == s.content) << "only the shown tab's page is active";
      }
  }
  EXPECT_EQ(host->GetPage(EContentType::Training_Upgrade), upgrade) << "the first page is kept and shown again";
  // Opening the popup and the four taps show a page five times. If each showing made a new page
  // there would be five children here; kept pages leave three.
  EXPECT_EQ(host->GetObject()->Find("Frame/Pages")->Children().size(), 3U) << "three pages, each made once";
}

TEST_F(TrainingPath, ARaiseGoesToTheServerAndTheBarStepsToTheNewShare) {
  const TUpgrade_BunkerData* row = ManagerLocator::TDATA()->Get_TUpgrade_Bunker(1);
  ASSERT_NE(row, nullptr);
  // Twice the price of one raise, so the tap below can be paid and the same amount is left over.
  for (const PriceInfo& price : row->Price) Give(price.Value, price.Cnt * 2);
  ReloadPlayer();
  Lobby_Deck_Training* host = OpenTraining();
  ASSERT_NE(host, nullptr);
  auto* page = Page<Item_Lobby_Deck_Training_Upgrade>(*host, EContentType::Training_Upgrade);
  ASSERT_NE(page, nullptr);
  // The game steps 60 frames a second, so 30 frames are the 0.5 s the bar needs for its opening
  // run. Reading the width sooner would catch it on the way down.
  game_->StepFrames(30);
  EXPECT_FLOAT_EQ(BarWidth(), 0.0F) << "no raise yet: the opening bar runs from full to empty";
  // The bar counts the raises of all stats of the level together, while a card shows only its own
  // stat as done/needed.
  const int total = std::accumulate(row->Cnt.begin(), row->Cnt.end(), 0);
  EXPECT_EQ(Text("Cards/Card0/Progress"), "0/" + std::to_string(row->Cnt[0]));
  EXPECT_EQ(Text("Bar/Next/Value"), std::to_string(total));
  EXPECT_TRUE(PageShown("Cards/Card0/Glow")) << "an affordable card glows";

  Tap(pageRoot_ + "Cards/Card0");
  // Waits on the client's record, which changes after the request has been answered. The server's
  // count is then read separately, so both sides are checked and not just the client's.
  ASSERT_TRUE(StepUntil([&] { return User().Bunker.Upgrade[0] == 1; }));
  EXPECT_EQ(Server().bunker.up[0], 1) << "the server counts the raise";
  EXPECT_EQ(Text("Cards/Card0/Progress"), "1/" + std::to_string(row->Cnt[0]));
  EXPECT_EQ(Text("Bar/Current"), "1");
  // One raise out of the whole level. If the counts added up to 30, the share would be 1/30 and
  // the bar would stop at 16 of 480.
  const float share = 1.0F / static_cast<float>(total);
  // Ten frames are a third of the 0.5 s run, so the width must lie strictly between nothing and
  // the target. The 30 frames further down bring the total to 40, past the end of the run.
  game_->StepFrames(10);
  EXPECT_GT(BarWidth(), 0.0F);
  EXPECT_LT(BarWidth(), share * kTrack) << "the bar is still moving a sixth of a second in";
  game_->StepFrames(30);
  EXPECT_NEAR(BarWidth(), share * kTrack, 0.01F) << "after 0.5 s the bar shows the share done";
  EXPECT_NEAR(page->GetDrawnProgress(), share, 1e-5F);
  EXPECT_TRUE(game_->Ui().IS_MsgUI()) << "the raise is announced";
  EXPECT_EQ(MsgText(), "Upgrade complete.") << "the notice the hero level-up also shows speaks of no hero";
}

TEST_F(TrainingPath, EachCardNamesTheStatItRaisesAtEveryLevel) {
  const ToolData& td = *ManagerLocator::TDATA();
  Lobby_Deck_Training* host = OpenTraining();
  ASSERT_NE(host, nullptr);
  auto* page = Page<Item_Lobby_Deck_Training_Upgrade>(*host, EContentType::Training_Upgrade);
  ASSERT_NE(page, nullptr);
  game_->StepFrames(5);
  EXPECT_EQ(Text("Cards/Card0/Name"), "Attack");
  EXPECT_EQ(Text("Cards/Card1/Name"), "Max HP");
  EXPECT_EQ(Text("Cards/Card2/Name"), "Critical chance") << "the critical chance is trained for every attack (-1)";
  // Every level's options have a shown name, so no card of a later level is blank.
  for (int lv = 1; lv <= td.Get_MaxLV_Bunker(); ++lv) {
    const TUpgrade_BunkerData* row = td.Get_TUpgrade_Bunker(lv);
    ASSERT_NE(row, nullptr) << lv;
    // Bounded by both the cards on the page and the options in the row, so neither list is read
    // past its end if their lengths differ.
    for (std::size_t i = 0; i < page->StatCards.size() && i < row->Option.size(); ++i) {
      // Draws another level's row on the cards already open, without raising the bunker. The press
      // handler is an empty function because nothing is tapped here.
      page->StatCards[i]->SetData(*row, static_cast<int>(i), [](int) {});
      // The name is read back by its path in the layout, so StatCards[i] has to be the object
      // called Card<i>.
      EXPECT_NE(Text("Cards/Card" + std::to_string(i) + "/Name"), "") << "level " << lv << " card " << i;
    }
  }
}

TEST_F(TrainingPath, TheLastRaiseOfALevelFillsTheBarPausesAndOpensTheNextLevelThroughTheLevelUpEvents) {
  const TUpgrade_BunkerData* row = ManagerLocator::TDATA()->Get_TUpgrade_Bunker(1);
  ASSERT_NE(row, nullptr);
  bunker_server::BunkerRow almost;
  almost.lv = 1;
  // One raise short of the level: the first stat lacks one and the others are full. With counts of
  // 10, 10 and 10 this would be 9, 10 and 10, or 29 of 30, and the tap on Card0 would be the last
  // raise.
  almost.up = {row->Cnt[0] - 1, row->Cnt[1], row->Cnt[2]};
  // Pays for exactly one raise. It comes before SetServerBunker, whose reload brings these items
  // to the client together with the row.
  for (const PriceInfo& price : row->Price) Give(price.Value, price.Cnt);
  SetServerBunker(almost);
  Lobby_Deck_Training* host = OpenTraining();
  ASSERT_NE(host, nullptr);
  auto* page = Page<Item_Lobby_Deck_Training_Upgrade>(*host, EContentType::Training_Upgrade);
  ASSERT_NE(page, nullptr);
  game_->StepFrames(30);
  // The bar must not be full before the tap, or the later check for a full bar would prove
  // nothing.
  ASSERT_LT(page->GetProgress(), 1.0F);

  Tap(pageRoot_ + "Cards/Card0");
  // The client's level is already 2 once the answer is in, but the page goes on drawing level 1 as
  // complete. The data runs ahead of the picture until the level-up events open the new level.
  ASSERT_TRUE(StepUntil([&] { return User().Bunker.LV == 2; }));
  EXPECT_EQ(Server().bunker.lv, 2);
  for (Item_Deck_Traning_UpgradeCard* card : page->StatCards) EXPECT_TRUE(card->IsComplete()) << "the finished level shows complete";
  // A completed card shows string 2209 in place of its done/needed count.
  EXPECT_EQ(Text("Cards/Card1/Progress"), ManagerLocator::TDATA()->GetString(2209));
  const int done = std::accumulate(row->Cnt.begin(), row->Cnt.end(), 0);
  EXPECT_EQ(Text("Bar/Current"), std::to_string(done)) << "the count runs on across the levels";
  Tap(pageRoot_ + "Cards/Card1");
  // The server's row now belongs to level 2, whose counts start at 0, so a press that got through
  // would show up as 1.
  EXPECT_EQ(Server().bunker.up[1], 0) << "a completed card ignores presses";

  // 31 frames are just over 0.5 s, which ends the bar's run but not the pause after it. The next
  // 31 frames carry the page beyond the pause, where the animator is switched on.
  game_->StepFrames(31);
  EXPECT_NEAR(BarWidth(), kTrack, 0.01F) << "the bar is full after 0.5 s";
  EXPECT_FALSE(page->_anim->Enabled()) << "the level-up waits through the pause";
  game_->StepFrames(31);
  EXPECT_TRUE(page->_anim->Enabled()) << "after the pause \"LevelUp\" plays";
  EXPECT_TRUE(page->StatCards[0]->IsComplete());
  // The animator being switched off is the sign that the last event has run. Only then do the
  // cards belong to the new level, so the checks below must come after this wait of up to 120
  // frames, or 2 s.
  ASSERT_TRUE(StepUntil([&] { return !page->_anim->Enabled(); }, 120)) << "the animation's last event ends it";
  for (Item_Deck_Traning_UpgradeCard* card : page->StatCards) EXPECT_FALSE(card->IsComplete()) << "the new level's cards open";
  const TUpgrade_BunkerData* next = ManagerLocator::TDATA()->Get_TUpgrade_Bunker(2);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Text("Cards/Card0/Progress"), "0/" + std::to_string(next->Cnt[0]));
  EXPECT_FLOAT_EQ(BarWidth(), 0.0F);
  EXPECT_EQ(Text("Head/TitleGrade/Title"), ManagerLocator::TDATA()->GetString(next->Name, {2})) << "the level's name with its level";
  // The head shows the level reached and the end of the bar the one after it, so after the rise
  // from 1 they read 2 and 3.
  EXPECT_EQ(Text("Head/TitleGrade/Badge/Text"), "2");
  EXPECT_EQ(Text("Bar/BarGrade/Badge/Text"), "3") << "the next level's marks";
}

TEST_F(TrainingPath, AShortPriceOpensTheFirstMissingItemAndSendsNothing) {
  Lobby_Deck_Training* host = OpenTraining();
  ASSERT_NE(host, nullptr);
  // The page pointer itself is not needed, but the paths below start at pageRoot_ and so need the
  // upgrade page to be there.
  ASSERT_NE(Page<Item_Lobby_Deck_Training_Upgrade>(*host, EContentType::Training_Upgrade), nullptr);
  game_->StepFrames(30);
  EXPECT_FALSE(PageShown("Cards/Card0/Glow"));
  Tap(pageRoot_ + "Cards/Card0");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }, 120));
  EXPECT_EQ(game_->Ui().GetMsgBox()->GetPopupName(), PopupName::Msg_ItemDetail_Info);
  // Neither side may have counted a raise: the server's row and the client's record both stay at
  // 0.
  EXPECT_EQ(Server().bunker.up[0], 0);
  EXPECT_EQ(User().Bunker.Upgrade[0], 0);
}

TEST_F(TrainingPath, BunkerSkinsUnlockPutOnSwapWithTwoRequestsAndComeOff) {
  const TSkinInfoData* a = ManagerLocator::TDATA()->Get_TSkinInfo(kBunkerSkinA);
  const TSkinInfoData* b = ManagerLocator::TDATA()->Get_TSkinInfo(kBunkerSkinB);
  ASSERT_TRUE(a != nullptr && b != nullptr);
  Give(a->UpgradeItem, 10);
  Give(b->UpgradeItem, 10);
  ReloadPlayer();
  Lobby_Deck_Training* host = OpenTraining();
  ASSERT_NE(host, nullptr);
  Tap(hostPath_ + "Tabs/BunkerSkin");
  game_->StepFrames(3);
  auto* page = Page<Item_Lobby_Deck_Training_BunkerSkin>(*host, EContentType::Training_BunkerSkin);
  ASSERT_NE(page, nullptr);
  ASSERT_GE(page->GetSkinList().size(), 2U);
  EXPECT_EQ(page->GetSelectIdx(), 0) << "no skin worn: the first of the list";

  // Steps to the right until the wanted skin is selected. Because the arrows wrap, one direction
  // reaches every entry, with at most n - 1 taps in a list of n. The count in the loop stops the
  // search for a skin that is not listed, and the assert then reports it.
  auto select = [&](int32_t idx) {
    for (int i = 0; i < static_cast<int>(page->GetSkinList().size()) && page->GetCurrent()->Idx != idx; ++i)
      Tap(pageRoot_ + "Show/ArrowR");
    ASSERT_EQ(page->GetCurrent()->Idx, idx);
  };
  // Unlocks a skin through the page and checks the client, the notice, the server and the redrawn
  // page. The notice is closed so that later taps meet the page and later waits for a message
  // start with none open.
  auto unlock = [&](int32_t idx) {
    select(idx);
    EXPECT_TRUE(PageShown("Unlock"));
    Tap(pageRoot_ + "Unlock/Btn");
    ASSERT_TRUE(StepUntil([&] { return User().IsOpenSkin(idx); }));
    EXPECT_EQ(MsgText(), ManagerLocator::TDATA()->GetString(ToolData::StringTable::MsgBox, 29, {page->GetCurrent()->GetName(*ManagerLocator::TDATA())}));
    CloseMsgBoxes();
    EXPECT_TRUE(Server().skins.count(idx) > 0);
    EXPECT_EQ(page->GetCurrent()->Idx, idx) << "the selection follows its skin across the re-sort";
    EXPECT_TRUE(PageShown("Owned"));
  };
  unlock(kBunkerSkinA);
  unlock(kBunkerSkinB);
  EXPECT_FALSE(PageShown("Stats/Stat1")) << "a line past the skin's bonuses stays hidden";

  struct Case {
    int32_t tap;     // the skin selected when Equip is pressed
    // 0 means that no skin is worn.
    int32_t server;  // the bunker skin the server keeps afterwards
    int notice;      // the message shown
  };
  // The order matters, as each case starts from what the last one left: A goes on with nothing
  // worn, B replaces A, and B pressed again comes off, which leaves 0 and shows message 31 instead
  // of 30.
  for (const Case& c : std::vector<Case>{{kBunkerSkinA, kBunkerSkinA, 30}, {kBunkerSkinB, kBunkerSkinB, 30}, {kBunkerSkinB, 0, 31}}) {
    SCOPED_TRACE(c.tap);
    select(c.tap);
    Tap(pageRoot_ + "Owned/EquipBtn");
    // Waits for any message, so the one before must have been closed. 600 frames are 10 s, which
    // leaves room for the swap's two requests.
    ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }, 600));
    EXPECT_EQ(Server().bunker.bunkerSkin, c.server);
    EXPECT_EQ(page->Worn(), c.server);
    EXPECT_EQ(MsgText(), ManagerLocator::TDATA()->GetString(ToolData::StringTable::MsgBox, c.notice, {page->GetCurrent()->GetName(*ManagerLocator::TDATA())}));
    CloseMsgBoxes();
    // These numbers belong to the default string table, not to the message table used above. In
    // the third case the server holds 0 while B was tapped, so the label is string 28.
    const std::string label = ManagerLocator::TDATA()->GetString(c.server == c.tap ? 29 : 28);
    EXPECT_EQ(Text("Owned/EquipBtn/Label"), label) << "the button offers the opposite next";
  }
}

TEST_F(TrainingPath, ArrowsWrapAndTheCannonPageShowsTheSelectedCannon) {
  Lobby_Deck_Training* host = OpenTraining();
  ASSERT_NE(host, nullptr);
  Tap(hostPath_ + "Tabs/WeaponSkin");
  game_->StepFrames(3);
  auto* page = Page<Item_Lobby_Deck_Training_WeaponSkin>(*host, EContentType::Training_WeaponSkin);
  ASSERT_NE(page, nullptr);
  const int count = static_cast<int>(page->GetSkinList().size());
  // With a single skin both arrows would stay on index 0 and the wrap could not be seen.
  ASSERT_GE(count, 2);
  // Starts from index 0. In a list of five, left would give 4 and right from there 0 again.
  Tap(pageRoot_ + "Show/ArrowL");
  EXPECT_EQ(page->GetSelectIdx(), count - 1) << "left of the first is the last";
  Tap(pageRoot_ + "Show/ArrowR");
  EXPECT_EQ(page->GetSelectIdx(), 0) << "right of the last is the first";
  const engine::Object* weapon = game_->engine.Find(pageRoot_ + "Show/Weapon");
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->GetComponent<engine::ui::Image>()->sprite, page->GetCurrent()->Costume);
  // The take-off case above reads index 0 as no skin worn, so a selected cannon must have another
  // index.
  EXPECT_NE(page->GetCurrent()->Idx, 0);
}

struct BadgeCase {
  int lv;
  int badge;
};
// BadgeFor is a static function of the level alone, so these cases run without the game or the
// server.
class TrainingBadge : public ::testing::TestWithParam<BadgeCase> {};
TEST_P(TrainingBadge, LevelsMapToTheirBadge) {
  EXPECT_EQ(Item_Lobby_Deck_Training_Upgrade::BadgeFor(GetParam().lv), GetParam().badge);
}
// The cases sit on both sides of several steps: 4 and 5, 12 and 13, 19 and 20. Level 40 shows that
// the badge stays at 5 however far the level goes beyond 20.
INSTANTIATE_TEST_SUITE_P(Levels, TrainingBadge,
                         ::testing::Values(BadgeCase{1, 0}, BadgeCase{4, 0}, BadgeCase{5, 1}, BadgeCase{8, 1}, BadgeCase{12, 2},
                                           BadgeCase{13, 3}, BadgeCase{17, 4}, BadgeCase{19, 4}, BadgeCase{20, 5}, BadgeCase{40, 5}));

TEST(TrainingMarks, DigitsProgressIconsAndGains) {
  EXPECT_EQ(Item_Lobby_Deck_Training_Upgrade::GradeDigits("Bunker tier 12"), "12");
  // Only the first run of digits counts: the result is "3", not "37" or "7".
  EXPECT_EQ(Item_Lobby_Deck_Training_Upgrade::GradeDigits("Tier 3 of 7"), "3");
  EXPECT_EQ(Item_Lobby_Deck_Training_Upgrade::GradeDigits("Master"), "") << "a name without digits leaves the text empty";
  // The arguments are the start, the end and the current count. An empty span gives 0 instead of a
  // division by zero, 15 between 10 and 20 gives 5/10, and 25 is held at 1 instead of 1.5.
  EXPECT_FLOAT_EQ(Item_Lobby_Deck_Training_Upgrade::Progress(10, 10, 10), 0.0F) << "a level allowing no raise";
  EXPECT_FLOAT_EQ(Item_Lobby_Deck_Training_Upgrade::Progress(10, 20, 15), 0.5F);
  EXPECT_FLOAT_EQ(Item_Lobby_Deck_Training_Upgrade::Progress(10, 20, 25), 1.0F);
  // Both arguments choose the icon: CriDMG_Per has one with 0 but none with 1, where Cri has one.
  // A pair without an icon gives an empty path.
  EXPECT_EQ(Item_Deck_Traning_UpgradeCard::IconPath(0, EOptionType::CriDMG_Per), "UI/Icon/Icon_Traning_03");
  EXPECT_EQ(Item_Deck_Traning_UpgradeCard::IconPath(1, EOptionType::Cri), "UI/Icon/Icon_Traning_04");
  EXPECT_EQ(Item_Deck_Traning_UpgradeCard::IconPath(1, EOptionType::CriDMG_Per), "");
  EXPECT_EQ(Item_Deck_Traning_UpgradeCard::IconPath(-1, EOptionType::Atk_Per), "");
  // The gain is a fraction shown as a percentage with its sign written out. A decimal appears only
  // when needed: 0.01 becomes "+1%" and 0.002 becomes "+0.2%".
  EXPECT_EQ(Item_Deck_Traning_UpgradeCard::FormatGain(0.01F), "+1%");
  EXPECT_EQ(Item_Deck_Traning_UpgradeCard::FormatGain(0.002F), "+0.2%");
  EXPECT_EQ(Item_Deck_Traning_UpgradeCard::FormatGain(-0.015F), "-1.5%");
}

}  // namespace
