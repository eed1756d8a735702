// The lobby's battle page on the real lobby screen: the stage the player is due, the arrows that
// stop one stage past it, the stored mode and map, the result line and the star chests, and the
// start button's refusals (a stage not yet open, too little energy).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "battle/values/battle_info.h"
#include "core/managers/alarm_table.h"
#include "core/managers/main_mng.h"
#include "core/net/web_config.h"
#include "core/net/web_mng.h"
#include "engine/data/settings.h"
#include "tables/enemy_tables.h"
#include "tables/stage_tables.h"
#include "ui/boxes/msg_lobby_battle_stage_info.h"
#include "tables/tool_data.h"
#include "lobby_steps.h"
#include "ui/lobby/item_main_play_lobby_battle.h"
#include "user/records/u_item.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

using bunker_test::GameFixture;

namespace {
const std::string kPage = std::string(bunker_test::kLobby) + "Pages/Item_MAIN_Play_Lobby_Battle/";

// Each test builds its own Page and so its own game: cleared stages, energy and the stored mode do
// not carry over from one test to the next. The game comes first because Open() needs it built,
// and the two raw pointers lead into its screens.
struct Page {
  GameFixture game;
  MAIN_Play* lobby = nullptr;
  Item_MAIN_Play_Lobby_Battle* battle = nullptr;
  Page() { Open(); }
  // A constructor cannot end a test with ASSERT, so a failure here only leaves battle null. That
  // is why each test asserts battle before it touches the page.
  void Open() {
    lobby = bunker_test::ReachLobbyScreen(game);
    if (lobby != nullptr) battle = dynamic_cast<Item_MAIN_Play_Lobby_Battle*>(lobby->GetTabItem(MAIN_Play::MenuItem::Battle));
  }
  UserInfo& User() const { return *game.Main().GetUserInfo(); }
  UStage& Normal() const { return User().GetStage(EContentType::Stage_Normal); }
  bool Tap(const std::string& control) { return bunker_test::TapWhenReady(game, kPage + control); }
  // A control that is not found reads as not shown, the same as one that is inactive itself or
  // lies under an inactive parent.
  bool Shown(const std::string& control) const {
    const engine::Object* o = game.engine.Find(kPage + control, true);
    return o != nullptr && o->ActiveInHierarchy();
  }
  // Item 5 is the energy. Writing the count alone tells nobody, so the change is also announced,
  // and the page's energy label follows that notice.
  void SetEnergy(int64_t cnt) {
    User().GetItem(5)._Cnt = cnt;
    game.Main().Notices().Call_ResChange(5, cnt, cnt);
  }
};
}  // namespace

// A new player's due stage is 1001, so the arrows cover just 1001 and 1002, and start is open only
// on the first of them.
TEST(LobbyBattle, ANewPlayerSeesTheFirstStageAndMayStepOnePastIt) {
  Page page;
  ASSERT_NE(page.battle, nullptr);
  EXPECT_EQ(page.battle->GetSelectMode(), EContentType::Stage_Normal);
  EXPECT_EQ(page.battle->GetStageIdx(), 1001);
  EXPECT_FALSE(page.Shown("Stage/Prev"));
  EXPECT_TRUE(page.Shown("Stage/Next"));
  EXPECT_FALSE(page.battle->IsStartDisable());
  EXPECT_TRUE(page.Shown("Start/Glow"));
  EXPECT_FALSE(page.Shown("Rate/Line")) << "nothing cleared: no result line";
  EXPECT_FALSE(page.battle->StageName->text.empty());

  ASSERT_TRUE(page.Tap("Stage/Next"));
  EXPECT_EQ(page.battle->GetStageIdx(), 1002);
  EXPECT_TRUE(page.battle->IsStartDisable());
  EXPECT_FALSE(page.Shown("Start/Glow")) << "no attention on a start that is not open";
  EXPECT_TRUE(page.Shown("Start/Disable"));
  EXPECT_TRUE(page.Shown("Stage/Prev"));
  EXPECT_FALSE(page.Shown("Stage/Next")) << "one stage past the due one at most";
  // -1 means there is no further stage to step to, which matches the hidden arrow.
  EXPECT_EQ(page.battle->GetNextStage(), -1);

  // Start on a stage not yet open sends nothing.
  const int before = page.game.Main().GetBattleInfo()->StageIdx;
  ASSERT_TRUE(page.Tap("Start"));
  EXPECT_FALSE(page.battle->IsSending());
  EXPECT_EQ(page.game.Main().GetBattleInfo()->StageIdx, before);

  ASSERT_TRUE(page.Tap("Stage/Prev"));
  EXPECT_EQ(page.battle->GetStageIdx(), 1001);

  // With three stages cleared the due stage is the fourth, and the arrows reach the fifth.
  page.Normal().Clear = 1003;
  // An index of -1 asks for the due stage, here 1004 after 1003. Clear was written straight into
  // the record, so the page has to select and redraw before it shows the change.
  page.battle->SetSelectStage(EContentType::Stage_Normal, -1);
  page.battle->Set_StageUI();
  EXPECT_EQ(page.battle->GetStageIdx(), 1004);
  EXPECT_FALSE(page.battle->IsStartDisable());
  ASSERT_TRUE(page.Tap("Stage/Next"));
  EXPECT_EQ(page.battle->GetStageIdx(), 1005);
  EXPECT_TRUE(page.battle->IsStartDisable());
  EXPECT_FALSE(page.Shown("Stage/Next"));
  // Four steps back lead from 1005 to 1001, and each tap must find its arrow ready.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(page.Tap("Stage/Prev"));
  EXPECT_EQ(page.battle->GetStageIdx(), 1001);
  EXPECT_FALSE(page.Shown("Stage/Prev"));
}

TEST(LobbyBattle, TheChosenModeAndMapAreStoredAtOnceAndALockedModeOnlyShowsItsNotice) {
  Page page;
  ASSERT_NE(page.battle, nullptr);
  const std::string modeKey = page.User().LocalKey(Item_MAIN_Play_Lobby_Battle::KEY_CONTENT);
  const std::string mapKey = page.User().LocalKey(Item_MAIN_Play_Lobby_Battle::KEY_MAP);
  // A new Settings object reads the file on each call, so a choice held only in the running game's
  // memory would not pass. The default of -1 tells a missing key from a stored mode or map.
  const auto stored = [&](const std::string& key) {
    engine::Settings onDisk(page.game.dataDir / "settings.dat");  // what a restart would read
    return onDisk.GetInt(key, -1);
  };
  // Both keys are already on disk before any choice is made: mode 1 is the normal stages and map 1
  // the first map.
  EXPECT_EQ(stored(modeKey), 1);
  EXPECT_EQ(stored(mapKey), 1);
  EXPECT_EQ(Item_MAIN_Play_Lobby_Battle::GetMapNo(), 1);

  // The elite mode opens with the fifth normal stage.
  ASSERT_TRUE(page.Tap("Modes/Elite"));
  // The refused tap must leave the selection alone, so the mode is checked before the notice is
  // dismissed.
  EXPECT_EQ(page.battle->GetSelectMode(), EContentType::Stage_Normal);
  ASSERT_TRUE(page.game.Ui().IS_MsgUI()) << "the elite mode's lock notice";
  ASSERT_TRUE(bunker_test::TapWhenReady(page.game, "UIMng/MsgBox/Msg_Notice/Frame/BtnOK"));
  ASSERT_TRUE(page.game.StepUntil([&] { return !page.game.Ui().IS_MsgUI(); }));
  page.Normal().Clear = 1005;
  // The locks are evaluated again here, after the new clear index is in the record; the next tap
  // relies on the elite mode being open by then.
  AlarmTable::CheckContentLock();
  ASSERT_TRUE(page.Tap("Modes/Elite"));
  EXPECT_EQ(page.battle->GetSelectMode(), EContentType::Stage_Elite);
  EXPECT_EQ(stored(modeKey), 2);
  // The chosen tab's button is switched off, so it cannot be pressed again while its mode is
  // selected.
  EXPECT_FALSE(page.battle->ModeTab.at(EContentType::Stage_Elite)->btn->interactable) << "the chosen tab";
  EXPECT_TRUE(page.battle->ModeTab.at(EContentType::Stage_Normal)->btn->interactable);

  // A tab press without start data (back from another tab) takes the stored mode.
  ASSERT_TRUE(bunker_test::TapWhenReady(page.game, std::string(bunker_test::kLobby) + "Bottom/Deck"));
  ASSERT_TRUE(bunker_test::TapWhenReady(page.game, std::string(bunker_test::kLobby) + "Bottom/Battle"));
  EXPECT_EQ(page.battle->GetSelectMode(), EContentType::Stage_Elite);
}

TEST(LobbyBattle, TheResultLineShowsWhatTheBestPlayLeft) {
  struct Case {
    const char* what;
    int cleared;     // normal stage index cleared (0: none)
    // -1 and 0 differ: -1 adds no record at all, while 0 adds a record without stars, which still
    // brings up the line with the best time.
    int stars;       // -1: no clear record
    int time;        // best time, seconds
    float rate;
    bool line;
    std::string text;
  };
  // The star count picks the wording: 0 stars with 95 s gives 01:35, 2 stars with a rate of 0.85
  // gives 85%, and 3 stars give 100%. In the first row the text is not compared, as no line is
  // shown.
  const Case cases[] = {
      {"nothing played", 0, -1, -1, 0.0f, false, ""},
      {"played, no stars: the best time", 1001, 0, 95, 0.4f, true, "Best time 01:35"},
      {"two stars: the best rate", 1001, 2, 80, 0.85f, true, "Best clear 85%"},
      {"three stars: cleared", 1001, 3, 70, 1.0f, true, "100%"},
  };
  Page page;
  ASSERT_NE(page.battle, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UStage& stage = page.Normal();
    stage.Clear = c.cleared;
    // All cases share one page, so the record of the case before has to go first.
    stage.ClearRewards.clear();
    if (c.stars >= 0) {
      UStage_ClearReward record;
      record.Idx = 1001;
      record.Star = c.stars;
      record.Time = c.time;
      record.Rate = c.rate;
      stage.ClearRewards.push_back(record);
    }
    // The stage is named outright because -1 would pick the due stage, which is 1002 once 1001 is
    // cleared.
    page.battle->SetSelectStage(EContentType::Stage_Normal, 1001);
    page.battle->Set_StageUI();
    // These frames have to outlast the bar's growth; with fewer, fillAmount would be read while
    // still on its way to the rate.
    page.game.StepFrames(15);
    EXPECT_EQ(page.Shown("Rate/Line"), c.line);
    if (c.line) {
      EXPECT_EQ(page.battle->RateInfo->text, c.text);
      EXPECT_NEAR(page.battle->Rate->fillAmount, stage.GetRate(1), 1e-5f) << "the bar grows to the rate in 0.2 s";
    }
  }
}

// With a record, its stars and taken flags decide a chest's look; without one, the rate alone
// does. Chest i needs more than i stars, so two stars make chests 0 and 1 ready and leave chest 2
// closed.
TEST(LobbyBattle, EachStarChestShowsClosedReadyOrTaken) {
  struct Case {
    const char* what;
    int stars;  // -1: no clear record
    std::array<bool, 3> taken;
    float rate;
    std::array<const char*, 3> looks;
    // What SetData must return for each chest: true when it is ready or already taken. In the
    // second case chest 2 counts as earned with one star, because it was taken.
    std::array<bool, 3> earned;
  };
  const Case cases[] = {
      {"two stars, none taken", 2, {false, false, false}, 0.9f, {"CanOpen", "CanOpen", "Close"}, {true, true, false}},
      {"a taken chest stays open past the stars", 1, {false, false, true}, 0.5f, {"CanOpen", "Close", "Open"},
       {true, false, true}},
      {"no record below a full rate", -1, {false, false, false}, 0.99f, {"Close", "Close", "Close"}, {false, false, false}},
      {"no record at a full rate", -1, {false, false, false}, 1.0f, {"Open", "Open", "Open"}, {true, true, true}},
  };
  Page page;
  ASSERT_NE(page.battle, nullptr);
  ASSERT_EQ(page.battle->Rewards.size(), 3u);
  const TStageInfoData* stage = page.game.Main().GetToolData()->Get_TStageInfo(1001);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UStage_ClearReward record;
    record.Idx = 1001;
    record.Star = c.stars;
    record.RewardStates = c.taken;
    for (int i = 0; i < 3; ++i) {
      Item_Stage_RewardBox* box = page.battle->Rewards[static_cast<std::size_t>(i)];
      // The record is filled in for every case but handed over only when there are stars to speak
      // of, so the -1 rows reach SetData with a null record.
      EXPECT_EQ(box->SetData(i, c.rate, c.stars >= 0 ? &record : nullptr, stage), c.earned[static_cast<std::size_t>(i)]) << i;
      EXPECT_STREQ(box->Look(), c.looks[static_cast<std::size_t>(i)]) << i;
      // The look's name picks which of the box's three objects must be active, tying the reported
      // look to what is drawn.
      EXPECT_TRUE((std::string(box->Look()) == "Open" ? box->Open : std::string(box->Look()) == "CanOpen" ? box->CanOpen : box->Close)
                      ->ActiveSelf());
    }
  }
  // The labels name the bunker's share each chest asks for.
  EXPECT_EQ(page.battle->Rewards[1]->Label->text, "Bunker HP 50%+");
}

TEST(LobbyBattle, AChestNotEarnedShowsWhatItHoldsAndTheBubbleCloses) {
  Page page;
  ASSERT_NE(page.battle, nullptr);
  // A new player has no record for the stage, so the first chest is not earned, and the tap opens
  // the bubble with its contents without sending a claim.
  ASSERT_TRUE(page.Tap("Rate/Chests/Chest0"));
  EXPECT_FALSE(page.battle->IsSending());
  EXPECT_TRUE(page.Shown("CancelBG"));
  // The bubble's items are given time to appear; CancelBG, checked before this, is there right
  // after the tap.
  page.game.StepFrames(60);
  EXPECT_TRUE(page.Shown("Bubble/Items/Item0"));
  EXPECT_EQ(page.battle->InfoItems[0]->Label->text.empty(), false);
  ASSERT_TRUE(page.Tap("CancelBG"));
  EXPECT_FALSE(page.Shown("CancelBG"));
}

TEST(LobbyBattle, TooLittleEnergyStartsNothing) {
  // (Against the stand-in server the energy shop then opens: the lobby path test.)
  Page page;
  ASSERT_NE(page.battle, nullptr);
  page.SetEnergy(4);  // the first stage costs 5
  // No frame is stepped after SetEnergy, so the label must change within the notice itself. It
  // turns red only below the cost: 4 of 5 is red, exactly 5 of 5 is plain.
  EXPECT_EQ(page.battle->StageEnergy->text, "<color=red>4 / 5</color>");
  const int before = page.game.Main().GetBattleInfo()->StageIdx;
  ASSERT_TRUE(page.Tap("Start"));
  EXPECT_FALSE(page.battle->IsSending()) << "no stage start was sent";
  EXPECT_EQ(page.game.Main().GetBattleInfo()->StageIdx, before);
  page.SetEnergy(5);
  EXPECT_EQ(page.battle->StageEnergy->text, "5 / 5");
}

TEST(LobbyBattle, TheStageInformationBoxShowsTheStagesEnemiesAndRewards) {
  Page page;
  ASSERT_NE(page.battle, nullptr);
  ASSERT_TRUE(page.Tap("Stage/Info"));
  ASSERT_TRUE(page.game.StepUntil([&] { return page.game.Ui().IS_MsgUI(); }));
  auto* box = dynamic_cast<Msg_Lobby_Battle_StageInfo*>(page.game.Ui().GetMsgBox());
  ASSERT_NE(box, nullptr);
  const ToolData& td = *page.game.Main().GetToolData();
  const TStageInfoData* stage = td.Get_TStageInfo(1001);
  EXPECT_EQ(box->Title->text, stage->GetName(td));
  // Each enemy once, bosses before elites, normal ones in their own row.
  std::set<const TEnemyInfoData*> distinct;
  // The set holds table rows, so an enemy listed several times in the stage counts once. A lookup
  // that finds nothing gives null, which is taken out below so that it does not count as an enemy.
  for (int idx : stage->Enemys) distinct.insert(td.Get_TEnemyInfo(idx));
  distinct.erase(nullptr);
  // With the two lists together as long as the set, an enemy left out or shown twice would upset
  // the sum.
  EXPECT_EQ(box->Elites().size() + box->Normals().size(), distinct.size());
  // Neighbours are compared from the second entry on, so a list of none or one passes without a
  // comparison.
  for (std::size_t i = 1; i < box->Elites().size(); ++i) {
    EXPECT_GE(static_cast<int>(box->Elites()[i - 1]->Grade), static_cast<int>(box->Elites()[i]->Grade));
  }
  EXPECT_EQ(box->NoBossObj->ActiveSelf(), box->Elites().empty());
  // The arrows wrap round the elites.
  box->OnClick_EliteListArrow(-1);
  EXPECT_EQ(box->CurrentElite(), box->Elites().empty() ? 0 : static_cast<int>(box->Elites().size()) - 1);
  box->OnClick_EliteListArrow(1);
  EXPECT_EQ(box->CurrentElite(), 0);
  // No draws among the rewards, and no reward twice.
  for (std::size_t i = 0; i < box->Rewards().size(); ++i) {
    EXPECT_NE(box->Rewards()[i].Type, ERewardType::Gacha);
    // Each reward is compared with those before it, so every pair is met once. Type and index
    // together make a reward the same; its count plays no part.
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_FALSE(box->Rewards()[i].Type == box->Rewards()[j].Type && box->Rewards()[i].Idx == box->Rewards()[j].Idx);
    }
  }
  // The clear-record tab, and back.
  box->OnClick_ClearList();
  EXPECT_TRUE(box->ClearList->ActiveSelf());
  EXPECT_FALSE(box->EnemyInfo->ActiveSelf());
  box->OnClick_EnemyInfo();
  EXPECT_TRUE(box->EnemyInfo->ActiveSelf());
  EXPECT_FALSE(box->ClearList->ActiveSelf());
}

TEST(LobbyBattle, SideButtonsFollowTheirLocksAndRankingTheServersSwitch) {
  Page page;
  ASSERT_NE(page.battle, nullptr);
  // A new player: patrol and dungeon locked, their touch only shows the notice.
  EXPECT_TRUE(page.battle->EtcBtns.at(Item_MAIN_Play_Lobby_Battle::EtcBtn::Patrol)->Lock->ActiveSelf());
  EXPECT_TRUE(page.battle->EtcBtns.at(Item_MAIN_Play_Lobby_Battle::EtcBtn::Dungeon)->Lock->ActiveSelf());
  EXPECT_FALSE(page.battle->EtcBtns.at(Item_MAIN_Play_Lobby_Battle::EtcBtn::ClearReward)->Lock->ActiveSelf());
  // The fixture's list of opened popups grows with each one, so the size before the tap shows that
  // the last entry belongs to this tap.
  const std::size_t opened = page.game.opened.size();
  ASSERT_TRUE(page.Tap("Etc/Patrol"));
  // This must end the test on failure, since back() on an empty list is undefined.
  ASSERT_GT(page.game.opened.size(), opened);
  EXPECT_EQ(page.game.opened.back().first, PopupName::Msg_Notice);
  ASSERT_TRUE(bunker_test::TapWhenReady(page.game, "UIMng/MsgBox/Msg_Notice/Frame/BtnOK"));
  ASSERT_TRUE(page.game.StepUntil([&] { return !page.game.Ui().IS_MsgUI(); }));
  // Level 5 opens the patrol; the marks follow the lock change while the page shows.
  page.User().LV = 5;
  // The page is not redrawn by hand here: the lock mark must go through the lock check alone.
  AlarmTable::CheckContentLock();
  EXPECT_FALSE(page.battle->EtcBtns.at(Item_MAIN_Play_Lobby_Battle::EtcBtn::Patrol)->Lock->ActiveSelf());

  // Ranking: hidden until the server's switch reads 1.
  EXPECT_FALSE(page.Shown("Right/Rank"));
  WebMng& web = *page.game.Main().GetWebMng();
  // The values run in this order so that the button is seen to appear and then hide again; 2 shows
  // that only exactly 1 turns it on, not just any value above 0.
  for (const char* value : {"0", "1", "2"}) {
    SCOPED_TRACE(value);
    web.SetConfig(WebConfig::RANK_ONOFF, value);
    // Changing the switch is followed by SetUI, which makes the page read it again.
    page.battle->SetUI();
    EXPECT_EQ(page.Shown("Right/Rank"), std::string(value) == "1");
  }
}
