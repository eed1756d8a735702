// The battle's popups through their real templates: the picked-card overview, the pause screen
// and its settings, the result with its rewards and the way back, the boss warning following the
// boss's entrance, and the active-skill banner's two marks.
#include <gtest/gtest.h>

#include <cmath>

#include "battle_screen_fixture.h"
#include "ui/items/item_skin_cards.h"
#include "tables/enemy_tables.h"
#include "core/managers/sound_mng.h"
#include "engine/data/settings.h"
#include "engine/ui/scroll_rect.h"
#include "ui/battle/battle_boss.h"
#include "ui/battle/battle_pause.h"
#include "ui/battle/battle_result.h"
#include "ui/battle/battle_select_card.h"
#include "ui/boxes/msg_box_base.h"

namespace bunker_test {
namespace {

// --- picked-card overview ------------------------------------------------------------------------------

TEST_F(BattleScreens, OverviewListsEachReceivedCardPerUnitAndNeverHeroBringingCards) {
  // The heroes fill Slot1 and Slot2 behind the bunker, which leaves Slot4 empty for the last tap.
  battle->heroes = {1, 2};
  // Each call adds one to the card's count, so the two calls for card 10 make it appear twice in
  // the list.
  battle->stat.SetCardCnt(10);
  battle->stat.SetCardCnt(10);
  battle->stat.SetCardCnt(11);
  battle->stat.SetCardCnt(1011);
  battle->stat.SetCardCnt(1019);  // brings a hero: never listed
  PopupBase* p = game.Ui().Set_Popup(PopupName::Battle_SelectCard, {}, {Host(), static_cast<StatMng_Player*>(&battle->stat)});
  auto* overview = dynamic_cast<Battle_SelectCard*>(p);
  ASSERT_NE(overview, nullptr);
  ASSERT_TRUE(WaitOpened(overview));
  const std::string root = "Popup/Battle_SelectCard";
  EXPECT_EQ(overview->ListedCards(), (std::vector<int>{10, 10, 11})) << "the bunker's cards first, twice for twice received";
  ASSERT_NE(overview->Scroll, nullptr);
  // The list's views, as the player sees them (entry i in view i at the start of the list).
  const auto entryShown = [&](int i) {
    // A view that was never made and one that is hidden both count as not shown.
    engine::Object* view = overview->Scroll->GetItem(i);
    return view != nullptr && view->ActiveInHierarchy();
  };
  const auto entryName = [&](int i) {
    // A missing view, name object or text gives an empty string, so the comparison fails with a
    // readable message instead of a crash.
    engine::Object* view = overview->Scroll->GetItem(i);
    engine::Object* name = view != nullptr ? view->Find("Name") : nullptr;
    const auto* text = name != nullptr ? name->GetComponent<engine::ui::Text>() : nullptr;
    return text != nullptr ? text->PlainText() : std::string();
  };
  EXPECT_EQ(entryName(0), "Heavier shells");
  EXPECT_EQ(entryName(1), "Heavier shells");
  EXPECT_TRUE(entryShown(2));
  EXPECT_EQ(entryName(2), "Reload drill");

  ASSERT_TRUE(Tap(root + "/Units/Slot1"));
  EXPECT_EQ(overview->SelectedUnit(), 1);
  EXPECT_EQ(overview->ListedCards(), (std::vector<int>{1011}));
  EXPECT_TRUE(entryShown(0));
  // The list shrinks from three entries to one here, so views used for the bunker's cards have to
  // be hidden again.
  EXPECT_FALSE(entryShown(1));

  ASSERT_TRUE(Tap(root + "/Units/Slot2"));
  EXPECT_TRUE(overview->ListedCards().empty()) << "a hero without cards lists nothing";
  EXPECT_FALSE(entryShown(0));
  // Taken just before the tap, since the earlier taps may have played sounds of their own.
  const auto sounds = SoundMng::Instance()->PlayedEffects().size();
  ASSERT_TRUE(Tap(root + "/Units/Slot4"));  // past the heroes
  // Tapping an empty slot leaves the previous selection, hero 2, in place.
  EXPECT_EQ(overview->SelectedUnit(), 2);
  EXPECT_EQ(SoundMng::Instance()->PlayedEffects().size(), sounds) << "an empty slot plays no sound";
}

// --- pause and settings -----------------------------------------------------------------------------------

class Pause : public BattleScreens {
protected:
  // The time scale is set to zero before the popup opens, so an opening that ran on battle time
  // would never finish. The result is null if another popup type came up.
  Battle_Pause* Open() {
    game.engine.GetTime().SetTimeScale(0.0f);
    PopupBase* p = game.Ui().Set_Popup(PopupName::Battle_Pause, [this](int r, PopupBase*) { results.push_back(r); }, {Host()});
    return dynamic_cast<Battle_Pause*>(p);
  }
  // Empty as long as the pause screen has not ended; the stored code tells which way it was left.
  std::vector<int> results;
  const std::string root = "Popup/Battle_Pause";
};

TEST_F(Pause, OpensWhileTheBattleStandsStillAndResumeReportsGoOn) {
  battle->heroes = {1};
  // The hero's damage is added before the bunker's on purpose of the tie: with 500 each, rows in
  // order of arrival would put unit 1 first, so Row0 showing unit 0 proves the tie rule.
  info->Player[0].PlayData.AddDmg(1, 500);
  info->Player[0].PlayData.AddDmg(0, 500);
  Battle_Pause* pause = Open();
  ASSERT_NE(pause, nullptr);
  ASSERT_TRUE(WaitOpened(pause)) << "its opening runs on real time";
  EXPECT_EQ(game.engine.GetTime().TimeScale(), 0.0f);
  EXPECT_TRUE(Shown(root + "/Stat"));
  EXPECT_FALSE(Shown(root + "/Enemy"));
  // Equal damage: the bunker first.
  EXPECT_EQ(Find(root + "/Stat/Rows/Row0")->GetComponent<Item_Battle_Result_Unit_Dmg>()->GetUnit(), 0);
  EXPECT_EQ(Find(root + "/Stat/Rows/Row1")->GetComponent<Item_Battle_Result_Unit_Dmg>()->GetUnit(), 1);
  // Two units dealt damage, so the remaining rows are hidden.
  EXPECT_FALSE(Shown(root + "/Stat/Rows/Row2"));
  ASSERT_TRUE(Tap(root + "/Bottom/BtnClose"));
  ASSERT_TRUE(game.StepUntil([&] { return !results.empty(); }, 60));
  EXPECT_EQ(results, (std::vector<int>{Battle_Pause::RESULT_CONTINUE}));
}

TEST_F(Pause, EnemyPageListsEachEnemyOnceWithBossesFirst) {
  TStageInfoData& stage = EditStage();
  // Seven entries with 1003 twice. They split into bosses 90001 and 90002, elites 1005 and 1008,
  // and normals 1003 and 1004. The stage is edited before Open so that the screen builds its lists
  // from it.
  stage.Enemys = {1003, 1005, 1003, 90001, 1004, 1008, 90002};
  Battle_Pause* pause = Open();
  ASSERT_TRUE(WaitOpened(pause));
  ASSERT_TRUE(Tap(root + "/Tabs/BtnEnemy"));
  EXPECT_TRUE(Shown(root + "/Enemy"));
  EXPECT_FALSE(Shown(root + "/Stat"));
  // The Disable object marks the tab that is not selected.
  EXPECT_TRUE(Find(root + "/Tabs/BtnStat")->GetComponent<Item_Content>()->Disable->ActiveSelf());
  std::vector<int> elites;
  for (const TEnemyInfoData* e : pause->EliteEnemies()) elites.push_back(e->Idx);
  // Both bosses move to the front, and within bosses and elites the order of the stage's list is
  // kept.
  EXPECT_EQ(elites, (std::vector<int>{90001, 90002, 1005, 1008}));
  EXPECT_EQ(pause->NormalEnemies().size(), 2u) << "repeats shown once";
  ASSERT_NE(pause->NoramlEnemyScroll, nullptr);
  engine::Object* second = pause->NoramlEnemyScroll->GetItem(1);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->ActiveInHierarchy());
  engine::Object* third = pause->NoramlEnemyScroll->GetItem(2);
  // Either answer is right for two entries: no third view was made, or it exists and is hidden.
  EXPECT_TRUE(third == nullptr || !third->ActiveInHierarchy());
  EXPECT_FALSE(pause->NoramlEnemyScroll->GetScrollRect()->horizontal) << "a short row stands still";
  EXPECT_FALSE(Shown(root + "/Enemy/NoBoss"));
  ASSERT_TRUE(Tap(root + "/Enemy/Boss/BtnPrev"));
  // The list has four entries and starts at 0, so one step back lands on 3 and one step forward
  // from there returns to 0.
  EXPECT_EQ(pause->CurrentEliteIdx(), 3) << "wraps to the last";
  ASSERT_TRUE(Tap(root + "/Enemy/Boss/BtnNext"));
  EXPECT_EQ(pause->CurrentEliteIdx(), 0);
  ASSERT_TRUE(Tap(root + "/Enemy/Boss/Icon"));
  EXPECT_TRUE(Shown(root + "/Desc"));
  // The index is back at 0 after the two steps, so the description belongs to boss 90001.
  EXPECT_EQ(TextAt(root + "/Desc/Title"), "Yellow Scarf Chief");
  ASSERT_TRUE(Tap(root + "/CancelBG"));
  EXPECT_FALSE(Shown(root + "/Desc"));
}

TEST_F(Pause, GivingUpIsAskedFirst) {
  Battle_Pause* pause = Open();
  ASSERT_TRUE(WaitOpened(pause));
  ASSERT_TRUE(Tap(root + "/Bottom/BtnExit"));
  MsgBoxBase* box = game.Ui().GetMsgBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetPopupName(), PopupName::Msg_YN);
  box->OnNO();
  // Gives the question box time to close before the exit button is tapped again.
  game.StepFrames(30);
  EXPECT_TRUE(results.empty()) << "no keeps the pause screen";
  ASSERT_TRUE(Tap(root + "/Bottom/BtnExit"));
  // The first box has been answered, so the second question is fetched anew instead of using the
  // old pointer.
  box = game.Ui().GetMsgBox();
  ASSERT_NE(box, nullptr);
  box->OnYES();
  ASSERT_TRUE(game.StepUntil([&] { return !results.empty(); }, 60));
  // Only the yes ends the pause screen; the single entry also shows that the earlier no reported
  // nothing.
  EXPECT_EQ(results, (std::vector<int>{Battle_Pause::RESULT_GIVE_UP}));
}

TEST_F(Pause, SettingsToggleAndStoreAtOnce) {
  Battle_Pause* pause = Open();
  ASSERT_TRUE(WaitOpened(pause));
  ASSERT_TRUE(Tap(root + "/Bottom/BtnSetting"));
  // The settings open as a popup of their own above the pause screen and need their own wait
  // before a tap.
  PopupBase* setting = game.Ui().GetLastPopup(PopupName::Battle_Setting);
  ASSERT_TRUE(WaitOpened(setting));
  const std::string s = "Popup/Battle_Setting";
  SoundMng* snd = SoundMng::Instance();
  ASSERT_NE(snd, nullptr);
  EXPECT_EQ(TextAt(s + "/Music/Btn/Label"), "On");
  ASSERT_TRUE(Tap(s + "/Music/Btn"));
  EXPECT_EQ(snd->GetVolume(SoundMng::BGM), 0.0f);
  EXPECT_EQ(TextAt(s + "/Music/Btn/Label"), "Off");
  // A setting that is off shows its button's Disable object, in step with the label.
  EXPECT_TRUE(Find(s + "/Music/Btn")->GetComponent<Item_Content>()->Disable->ActiveSelf());
  ASSERT_TRUE(Tap(s + "/Music/Btn"));
  EXPECT_EQ(snd->GetVolume(SoundMng::BGM), 1.0f);
  snd->SetVolume(SoundMng::EFF, 0.5f);  // set elsewhere: counts as off, a touch turns it on
  ASSERT_TRUE(Tap(s + "/Effects/Btn"));
  EXPECT_EQ(snd->GetVolume(SoundMng::EFF), 1.0f);

  // The tap toggles, so the check after it only means something if the damage numbers start
  // switched on.
  ASSERT_TRUE(info->IsViewDamage);
  ASSERT_TRUE(Tap(s + "/Damage/Btn"));
  EXPECT_FALSE(info->IsViewDamage);
  engine::Settings* settings = game.Main().GetSettings();
  ASSERT_NE(settings, nullptr);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(settings->GetInt("77_IsViewDamage", -1), 0) << "stored under the player's number";

  ASSERT_TRUE(Tap(s + "/Quality/Q1"));
  EXPECT_EQ(info->EffQuality, EEffQuality::Medium);
  // The quality is stored as the number of its button: Q1 is Medium and is written as 1.
  EXPECT_EQ(settings->GetInt("77_EffQuality", -1), 1);
  EXPECT_FALSE(Find(s + "/Quality/Q1")->GetComponent<Item_Content>()->Disable->ActiveSelf());
  // Exactly the chosen quality loses its Disable mark; the others keep theirs.
  EXPECT_TRUE(Find(s + "/Quality/Q0")->GetComponent<Item_Content>()->Disable->ActiveSelf());
  EXPECT_EQ(TextAt(s + "/Quality/Q2/Label"), "High");
}

// --- result -----------------------------------------------------------------------------------------------

class Result : public BattleScreens {
protected:
  // The 2 in the fixed arguments is the number of stars earned, in the same place where the star
  // test passes its own count. Tests without an advert repeat leave sent empty.
  Battle_Result* Open(bool won, std::vector<RewardInfo> rewards, std::vector<RewardInfo> sent = {}) {
    return Battle_Result::Open(battle, won, std::move(rewards), std::move(sent), 3, 2, false);
  }
  // Sets only type, number and count; the other fields keep the defaults of RewardInfo.
  static RewardInfo Item(int idx, int cnt) {
    RewardInfo r;
    r.Type = ERewardType::Item;
    r.Idx = idx;
    r.Cnt = cnt;
    return r;
  }
  const std::string root = "Popup/Battle_Result";
};

TEST_F(Result, VictoryShowsHealthAndMergedRewardsThenTheButtonLeadsBack) {
  // 0.995 is 99.5 percent, a value for which rounding to the nearest would show 100 and flooring
  // shows 99.
  battle->bunkerHp = 0.995f;
  Battle_Result* result = Open(true, {Item(2, 100), Item(3, 5), Item(2, 20)});
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(TextAt(root + "/Title/State"), "Victory");
  EXPECT_EQ(TextAt(root + "/Title/HP"), "Bunker HP 99%") << "99.5 % is floored";
  EXPECT_TRUE(Shown(root + "/Title/Deco"));
  ASSERT_EQ(result->Rewards().size(), 2u) << "the same item merged";
  // The two entries of item 2 add up, 100 + 20 = 120, and stay at the place of the first one,
  // ahead of item 3.
  EXPECT_EQ(result->Rewards()[0].Cnt, 120);
  ASSERT_NE(result->RewardScroll, nullptr);
  // The reward list's views (entry i in view i at the start of the list).
  const auto iconShown = [&](int i) {
    // The list may have no view for an entry, so null is treated as not shown.
    engine::Object* view = result->RewardScroll->GetItem(i);
    return view != nullptr && view->ActiveInHierarchy();
  };
  const auto iconCount = [&](int i) {
    engine::Object* view = result->RewardScroll->GetItem(i);
    engine::Object* count = view != nullptr ? view->Find("Count") : nullptr;
    const auto* text = count != nullptr ? count->GetComponent<engine::ui::Text>() : nullptr;
    return text != nullptr ? text->PlainText() : std::string();
  };
  // Checked before any frame is stepped on purpose of the reveal, since the icons appear one step
  // of it later.
  EXPECT_FALSE(iconShown(0)) << "hidden until revealed";
  EXPECT_FALSE(result->RewardScroll->GetScrollRect()->Enabled()) << "no scrolling before the reveal";
  // The reveal takes time; the limit of 600 frames keeps a stuck one from hanging the test.
  ASSERT_TRUE(game.StepUntil([&] { return result->IsRevealDone(); }, 600));
  EXPECT_TRUE(iconShown(0));
  EXPECT_EQ(iconCount(0), "x120");
  EXPECT_TRUE(iconShown(1));
  EXPECT_FALSE(iconShown(2));
  EXPECT_TRUE(result->RewardScroll->GetScrollRect()->Enabled());
  EXPECT_FALSE(Shown(root + "/Buttons/BtnAd")) << "the advert entry has no purchases";
  ASSERT_TRUE(Tap(root + "/Buttons/BtnClose"));
  // The way back starts some frames after the tap, and the count of exactly 1 shows that it is
  // asked for once.
  ASSERT_TRUE(game.StepUntil([&] { return battle->lobby > 0; }, 60));
  EXPECT_EQ(battle->lobby, 1);
}

TEST_F(Result, FullHealthAndDefeatTexts) {
  Battle_Result* won = Open(true, {});
  ASSERT_NE(won, nullptr);
  EXPECT_EQ(TextAt(root + "/Title/HP"), "100%");
  EXPECT_TRUE(won->Rewards().empty());
  // Both results use the same template path, so the first is cleared and a frame stepped before
  // the second opens; otherwise the lookups below could find the old one. The won pointer is not
  // used after this.
  game.Ui().Init_PopupUI();
  game.Step();
  Battle_Result* lost = Open(false, {Item(2, 10)});
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(TextAt(root + "/Title/State"), "Defeat");
  EXPECT_FALSE(Shown(root + "/Title/HP")) << "a defeat outside the dungeon hides the health";
  EXPECT_FALSE(Shown(root + "/Title/Deco"));
}

TEST_F(Result, StarsLightUpToTheStarsEarnedOnAVictoryOnly) {
  struct Case {
    bool won;
    int stars;
  };
  // The last case earns two stars but loses: the stars are hidden, while their colours are still
  // set by the count.
  for (const Case c : {Case{true, 0}, Case{true, 2}, Case{true, 3}, Case{false, 2}}) {
    // Clears the result of the previous round, which sits at the same path.
    game.Ui().Init_PopupUI();
    game.Step();
    Battle_Result* result = Battle_Result::Open(battle, c.won, {}, {}, 3, c.stars, false);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->Stars.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      const std::string star = root + "/Title/Stars/Star" + std::to_string(i);
      EXPECT_EQ(Shown(star), c.won) << c.stars << " stars, star " << i;
      const engine::ui::Image* image = Find(star)->GetComponent<engine::ui::Image>();
      // With two stars earned, stars 0 and 1 are lit and star 2 has the missed colour.
      EXPECT_EQ(image->color, i < c.stars ? Battle_Result::kStarLit : Battle_Result::kStarMissed) << c.stars << " stars, star " << i;
      EXPECT_EQ(image->sprite, "UI/Battle/Star");
    }
  }
}

TEST_F(Result, AdvertRepeatAddsTheGrantedRewardsOnce) {
  // Without this entry the advert button stays hidden, as the victory test shows. One purchase
  // with none used gives the (1/1) in the label.
  battle->shopInfo[51] = {1, 0};
  // What the double grants for the repeat: one item the screen already lists and one that is new.
  battle->againRewards = {Item(2, 120), Item(5001, 1)};
  Battle_Result* result = Open(true, {Item(2, 120)}, {Item(2, 60)});
  ASSERT_NE(result, nullptr);
  ASSERT_TRUE(game.StepUntil([&] { return result->IsRevealDone(); }, 600));
  ASSERT_TRUE(Shown(root + "/Buttons/BtnAd"));
  EXPECT_EQ(TextAt(root + "/Buttons/RemainCnt"), "Watch an advert for double rewards (1/1)");
  ASSERT_TRUE(Tap(root + "/Buttons/BtnAd"));
  EXPECT_EQ(battle->againSent, 1);
  // The purchase and the advert mission are each counted once, and only on the path where the
  // advert was watched.
  EXPECT_EQ(battle->countedBuys, (std::vector<int>{51}));
  EXPECT_EQ(battle->countedMissions, (std::vector<std::pair<EMissionType, int64_t>>{{EMissionType::Ads, 1}}));
  ASSERT_EQ(result->Rewards().size(), 2u);
  // Item 2 grows from 120 by the granted 120 to 240, and item 5001 is added as a second entry.
  EXPECT_EQ(result->Rewards()[0].Cnt, 240) << "matching items merged with the earlier ones";
  ASSERT_NE(result->RewardScroll->GetItem(1), nullptr);
  EXPECT_TRUE(result->RewardScroll->GetItem(1)->ActiveInHierarchy()) << "the list shows the added reward";
  EXPECT_FALSE(Shown(root + "/Buttons/BtnAd"));
  EXPECT_FALSE(game.Ui().IsLoading());
  // Called directly because the button is hidden by now and can't be tapped; the handler itself
  // has to refuse a second run.
  result->OnClick_Ad();
  EXPECT_EQ(battle->againSent, 1) << "once per battle";
}

TEST_F(Result, NoAdvertAvailableTellsThePlayerAndKeepsTheButton) {
  battle->shopInfo[51] = {2, 0};
  // With this answer no advert is watched, so the screen shows a notice, ends its loading state
  // and leaves the button for another try.
  battle->advertResult = 0xFFFF;
  Battle_Result* result = Open(true, {Item(2, 1)}, {Item(2, 1)});
  ASSERT_TRUE(game.StepUntil([&] { return result->IsRevealDone(); }, 600));
  ASSERT_TRUE(Tap(root + "/Buttons/BtnAd"));
  MsgBoxBase* box = game.Ui().GetMsgBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetPopupName(), PopupName::Msg_Notice);
  EXPECT_FALSE(game.Ui().IsLoading());
  EXPECT_TRUE(Shown(root + "/Buttons/BtnAd"));
  // No repeat request goes out unless the advert was watched.
  EXPECT_EQ(battle->againSent, 0);
  EXPECT_TRUE(battle->countedMissions.empty()) << "no advert watched, none counted";
}

// --- boss warning and active-skill banner --------------------------------------------------------------------

class FakeBoss : public BattleEnemyView {
public:
  // The test moves record, t and dead by hand while the warning is up. The popup holds only a
  // pointer to this object, so the boss has to outlive the warning.
  const TEnemyInfoData* record = nullptr;
  float t = 0.0f;
  bool dead = false;
  const TEnemyInfoData* TEnemy() const override { return record; }
  float HP() const override { return 100.0f; }
  float MaxHP() const override { return 100.0f; }
  bool IsDie() const override { return dead; }
  float IntroTime() const override { return t; }
  // The moment of landing; the band's 1.5 seconds are counted from here, which gives 1 + 1.5 = 2.5
  // in the duration check.
  float IntroLand() const override { return 1.0f; }
};

TEST_F(BattleScreens, BossWarningFollowsTheEntranceAndClosesAtItsEnd) {
  FakeBoss boss;
  // The record is set before the popup opens, because the name is read from it at once.
  boss.record = td->Get_TEnemyInfo(90001);
  int ends = 0;
  PopupBase* p = game.Ui().Set_Popup(PopupName::Battle_Boss, [&](int, PopupBase*) { ++ends; },
                                     {static_cast<BattleEnemyView*>(&boss)});
  auto* warning = dynamic_cast<Battle_Boss*>(p);
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(TextAt("Popup/Battle_Boss/Frame/NamePivot/Name"), "Yellow Scarf Chief");
  EXPECT_FLOAT_EQ(warning->MainDuration(), 3.0f);
  EXPECT_FLOAT_EQ(warning->BandDuration(), 1.5f);
  EXPECT_FLOAT_EQ(warning->Duration(), 3.0f) << "the later of 3 and 1 + 1.5";
  game.Step();
  EXPECT_TRUE(game.ui->IsInteractable()) << "counts as opened at once";
  EXPECT_TRUE(game.Ui().IsBattlePlayState()) << "the warning does not stop the battle";
  // The warning follows the boss's entrance time and not a clock of its own: 2.9 is still short of
  // 3, so stepping frames must not end it.
  boss.t = 2.9f;
  game.StepFrames(3);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(warning->IsBubbleSet());
  // Reaching the full duration of 3 ends the warning, and the callback runs a single time.
  boss.t = 3.0f;
  ASSERT_TRUE(game.StepUntil([&] { return ends == 1; }, 60));
}

TEST_F(BattleScreens, EveryBossKindOfTheTablesShowsItsOwnFigureInTheWarning) {
  class KindBoss : public FakeBoss {
  public:
    // FakeBoss leaves this at the base's answer; here it follows the record, so that the figure of
    // this very kind is looked up.
    int GetUnitIdx() const override { return record != nullptr ? record->Idx : 0; }
  };
  // Counted so that the test can't pass by finding no boss in the table.
  int bosses = 0;
  for (const auto& [idx, rec] : td->EnemyInfo.DIC_Idx) {
    if (rec->Grade != EEnemyGrade::Boss) continue;
    ++bosses;
    KindBoss boss;
    boss.record = rec;
    auto* warning = dynamic_cast<Battle_Boss*>(
        game.Ui().Set_Popup(PopupName::Battle_Boss, [](int, PopupBase*) {}, {static_cast<BattleEnemyView*>(&boss)}));
    ASSERT_NE(warning, nullptr);
    engine::Object* panel = warning->UnitPanel;
    ASSERT_NE(panel, nullptr);
    // Exactly one child: none means the kind has no template, two would mean that a figure was
    // left over.
    ASSERT_EQ(panel->ChildCount(), 1u) << idx << ": no figure template";
    EXPECT_NE(panel->GetChild(0)->Find("Body"), nullptr) << idx;
    // The warning points at this local boss, so it is made to close within the stepped frames
    // before the boss goes out of scope and the next kind opens.
    boss.dead = true;
    game.StepFrames(30);
  }
  EXPECT_GE(bosses, 8) << "the shipped boss kinds";
}

TEST_F(BattleScreens, ABossFigureWithASkeletonIsFittedAndOneWithoutTakesTheDefaultSize) {
  class KindBoss : public FakeBoss {
  public:
    int GetUnitIdx() const override { return record != nullptr ? record->Idx : 0; }
  };
  struct Case {
    int boss;
    bool skeleton;
  };
  // A figure can be fitted by its skeleton only if the library is there, so its absence is
  // reported here and not as a wrong size further down.
  ASSERT_NE(LobbyAnimationLibrary(), nullptr) << "a battle brings the skeleton library";
  // One boss whose figure has a skeleton and one whose figure has none, so both ways of sizing are
  // run.
  for (const Case c : {Case{90001, true}, Case{90002, false}}) {
    SCOPED_TRACE(c.boss);
    KindBoss boss;
    boss.record = td->Get_TEnemyInfo(c.boss);
    ASSERT_NE(boss.record, nullptr);
    auto* warning = dynamic_cast<Battle_Boss*>(
        game.Ui().Set_Popup(PopupName::Battle_Boss, [](int, PopupBase*) {}, {static_cast<BattleEnemyView*>(&boss)}));
    ASSERT_NE(warning, nullptr);
    ASSERT_EQ(warning->UnitPanel->ChildCount(), 1u);
    engine::Object* figure = warning->UnitPanel->GetChild(0);
    // Fits the figure again to get the size it ends up with; the layout values below say what that
    // size should be.
    const engine::Vec2 size = warning->FitUnit(figure);
    const Battle_Boss::LayoutData& l = warning->Layout;
    if (c.skeleton) {
      // As tall as the layout asks, unless that would make it wider than the most it may be.
      EXPECT_LE(size.x, l.UnitMaxW + 0.01f);
      // One of two limits decides the size: the height reaches UnitH * 200, or the width stops at
      // UnitMaxW and the figure stays lower. The small margin absorbs float rounding.
      EXPECT_TRUE(std::abs(size.y - l.UnitH * 200.0f) < 0.01f || std::abs(size.x - l.UnitMaxW) < 0.01f) << size.x << "x" << size.y;
      EXPECT_NE(figure->LocalScale().x, 1.0f);
    } else {
      // Nothing can be measured without a skeleton, so the size is the default width by the
      // layout's height and the figure keeps its scale of 1.
      EXPECT_FLOAT_EQ(size.x, l.UnitDefW);
      EXPECT_FLOAT_EQ(size.y, l.UnitH * 200.0f);
      EXPECT_FLOAT_EQ(figure->LocalScale().x, 1.0f);
    }
    ASSERT_NE(warning->UnitGroup, nullptr);
    // The group moves left by half the figure's width, so a width of 300 puts it at -150.
    EXPECT_FLOAT_EQ(warning->UnitGroup->LocalPosition().x, -size.x * 0.5f);
    // Ends this warning while the boss it points to still exists.
    boss.dead = true;
    game.StepFrames(30);
  }
}

TEST_F(BattleScreens, BossWarningClosesWhenTheBossLeavesPlay) {
  FakeBoss boss;
  boss.record = td->Get_TEnemyInfo(90001);
  int ends = 0;
  ASSERT_NE(game.Ui().Set_Popup(PopupName::Battle_Boss, [&](int, PopupBase*) { ++ends; }, {static_cast<BattleEnemyView*>(&boss)}),
            nullptr);
  game.StepFrames(2);
  // The entrance time is still 0, so the boss's death is the only thing that can end the warning
  // here.
  boss.dead = true;
  ASSERT_TRUE(game.StepUntil([&] { return ends == 1; }, 30));
}

TEST_F(BattleScreens, ActiveSkillBannerReportsTheStartMarkThenCloses) {
  class Hero : public BattleSlotUnit {
  public:
    // The banner takes its text from this record, so it is set before SetData runs.
    const TUnitInfoData* record = nullptr;
    const TUnitInfoData* TUnit() const override { return record; }
    bool IsReadyActiveSkill() const override { return true; }
    void StartActiveSkill() override {}
  } hero;
  hero.record = td->Get_TUnitInfo(1);
  ASSERT_NE(hero.record, nullptr);
  // The banner is loaded by hand, not through Set_Popup. Placing it below the Popup panel is what
  // makes the path in the name check resolve.
  engine::Object* panel = game.Ui().GetObject()->FindChild("Popup");
  engine::Object* object = game.templates->Load("Popup/ActiveSkill_Action", panel);
  ASSERT_NE(object, nullptr);
  auto* banner = object->GetComponent<ActiveSkill_Action>();
  ASSERT_NE(banner, nullptr);
  std::vector<int> results;
  // The callback runs more than once for the same banner: 1 at the start mark and 0 when it
  // closes, so a result here does not yet mean that the banner is gone.
  banner->SetData(PopupPos::POPUP, PopupName::NONE, [&](int r, PopupBase*) { results.push_back(r); },
                  {static_cast<BattleSlotUnit*>(&hero)});
  EXPECT_EQ(TextAt("Popup/ActiveSkill_Action/Band/Name"), hero.record->GetName(*td));
  // Past the start mark but before the end, so exactly one result is in.
  StepSeconds(0.6f);
  EXPECT_EQ(results, (std::vector<int>{1})) << "the skill may start; the banner plays on";
  ASSERT_TRUE(game.StepUntil([&] { return results.size() == 2; }, 120));
  EXPECT_EQ(results, (std::vector<int>{1, 0}));
}

}  // namespace
}  // namespace bunker_test
