// The stage battle driven frame by frame on the test battle bench: phases in order, pause with
// the battle frozen while real-time things run on, speed grades, the popup queue between
// frames, and the result.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tables/enemy_tables.h"
#include "tables/tool_data.h"
#include "battle/bunker/o_bunker.h"
#include "battle/effects/o_eff_beam.h"
#include "battle/field/battle_host.h"
#include "battle/heroes/guan_yu/o_unit_guan_yu.h"
#include "battle/map/o_map.h"
#include "battle/units/battle_obj_base.h"
#include "core/battle/battle_bench.h"
#include "core/battle/battle_field.h"
#include "core/battle/stage_result.h"
#include "core/battle/stage_mng.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/engine.h"
#include "engine/data/settings.h"
#include "ui/battle/battle_boss.h"
#include "ui/popup_base.h"
#include "tests/core/battle/stage_bench_fixture.h"
#include "user/user_info.h"

namespace {

// A bench inside its battle, with test screens for the pause and level-up popups.
class StageBattle : public StageBenchTest {
protected:
  // Makes the bench, then enters its battle. A failed ASSERT inside MakeBench returns only from
  // MakeBench, so the check keeps EnterBattle from running on a bench that was not made. Tests
  // that must look at the bench before the battle call the two steps themselves.
  void Begin(BattleBenchOptions options) {
    MakeBench(std::move(options));
    if (HasFatalFailure()) return;
    EnterBattle();
  }
  UIMng& Ui() { return *bench->Main()->GetUIMng(); }
  float Scale() { return bench->Engine().GetTime().TimeScale(); }
};

TEST_F(StageBattle, RunsThroughLoadingStartPlayAndResult) {
  Begin(Options());
  std::vector<BattleBaseMng::EState> seen;
  // Keeps a state only when it differs from the last one kept, so a phase of many frames appears
  // once. The stage pointer is tested first because the hook can run before a stage battle exists.
  bench->SetFrameHook([&] {
    if (bench->Stage() != nullptr && (seen.empty() || seen.back() != bench->Stage()->GetState())) {
      seen.push_back(bench->Stage()->GetState());
    }
  });
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  // The start phase runs the first ten game seconds at five times speed.
  EXPECT_GE(bench->Engine().GetTime().GameTime(), StageMng::START_COUNTDOWN - 0.1);
  EXPECT_FLOAT_EQ(Scale(), 1.5f) << "play applies the stored grade (X1_5 when none is stored)";
  // The number is a limit on the run, so a battle that never ends fails with its course printed
  // instead of hanging.
  ASSERT_TRUE(bench->RunToEnd(200000)) << bench->CourseText();
  EXPECT_TRUE(Stage().IsState(BattleBaseMng::EState::Result));
  EXPECT_TRUE(Stage().IsResultDone());
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.back(), BattleBaseMng::EState::Result);
  // The outcome is left open. Only a win promises that the last wave was created; a lost battle
  // may stop at an earlier one.
  if (Stage().GetResult().isWin) {
    EXPECT_EQ(Stage().GetCreateWave(), bench->Info()->TWaveGroup->Max);
  }
}

TEST_F(StageBattle, PauseFreezesTheBattleWhileRealTimeRunsOn) {
  Begin(Options());
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  bench->Step();
  // A pause is only queued here; the popup opens with the next step. That gap is what the second
  // call tests, since the first request is still waiting.
  Stage().OnPause(true);
  Stage().OnPause(true);
  EXPECT_EQ(std::count_if(Stage().GetReservations().begin(), Stage().GetReservations().end(),
                          [](const auto& r) { return r.Popup == PopupName::Battle_Pause; }),
            1)
      << "a second pause request while one waits is refused";
  // This step takes the request from the queue and opens the popup, which stops game time. The
  // values below are read after it, so they belong to the frozen battle.
  bench->Step();
  ASSERT_TRUE(Ui().IS_PopupUI(PopupName::Battle_Pause));
  EXPECT_FLOAT_EQ(Scale(), 0.0f);
  EXPECT_TRUE(Stage().IsPause());
  const float runtime = Stage().GetRuntime();
  const double game = bench->Engine().GetTime().GameTime();
  const double real = bench->Engine().GetTime().UnscaledTime();
  const int wave = Stage().GetCreateWave();
  // 600 frames take 10 seconds of real time, 1/60 of a second each, while game time must not move
  // at all.
  for (int i = 0; i < 600; ++i) bench->Step();
  EXPECT_FLOAT_EQ(Stage().GetRuntime(), runtime) << "nothing advances while paused";
  EXPECT_DOUBLE_EQ(bench->Engine().GetTime().GameTime(), game);
  EXPECT_EQ(Stage().GetCreateWave(), wave);
  EXPECT_NEAR(bench->Engine().GetTime().UnscaledTime() - real, 10.0, 0.01) << "real time runs on";
  // The back key is used up during play, and does not stack a second pause.
  EXPECT_TRUE(Stage().OnBack());
  // An empty queue shows that the back key was answered without reserving another pause behind the
  // open one.
  EXPECT_TRUE(Stage().GetReservations().empty());

  // Answer 0 resumes the battle; answer 1, used in the next test, gives it up.
  Ui().GetLastPopup(PopupName::Battle_Pause)->Close(0);
  // A popup may need some frames to go away, so the test waits for it with a limit instead of
  // counting frames.
  ASSERT_TRUE(StepUntil([&] { return !Ui().IS_PopupUI(); }, 120));
  // The speed is checked after one more step, and the battle's own clock after another, because
  // the first step after closing restores the scale before play moves on.
  bench->Step();
  EXPECT_FLOAT_EQ(Scale(), 1.5f) << "closing the pause restores the player's speed";
  bench->Step();
  EXPECT_GT(Stage().GetRuntime(), runtime);
  EXPECT_TRUE(Stage().IsState(BattleBaseMng::EState::Play));
}

TEST_F(StageBattle, GivingUpFromThePauseEndsTheBattleAsALoss) {
  Begin(Options());
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  bench->Step();
  Stage().OnPause(true);
  ASSERT_TRUE(StepUntil([&] { return Ui().IS_PopupUI(PopupName::Battle_Pause); }, 10));
  // Answer 1 leads to the result without the bunker falling.
  Ui().GetLastPopup(PopupName::Battle_Pause)->Close(1);
  ASSERT_TRUE(StepUntil([&] { return Stage().IsResultDone(); }, 120));
  EXPECT_FALSE(Stage().GetResult().isWin);
  // The level in progress does not count as finished, so the round is one less than the level
  // reached.
  EXPECT_EQ(Stage().GetResult().round, Stage().GetLV() - 1);
  EXPECT_EQ(Stage().GetResult().StarCnt, 0);
}

TEST_F(StageBattle, QueuedPopupsShowOneAfterAnotherWithTheBattleFrozen) {
  Begin(Options());
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  bench->Step();
  // Offers go to the level-up popup, as with a screen.
  Stage().SetCardPickPolicy({});
  // With no card to offer, the level-up popups queued below would have nothing to show, so the
  // test cannot say anything on such a field.
  if (Stage().GetCanSelectCard(EEnemyGrade::Normal, 3).empty()) GTEST_SKIP() << "no card can be offered on this field";
  std::vector<PopupName> opened;
  // Records the popups in the order in which they open, which is what the queue is judged by.
  Ui().OpenedListeners().push_back([&](PopupName n, PopupPos) { opened.push_back(n); });
  // No step runs between the three requests, so all of them wait together and the pause comes
  // last.
  Stage().AddReservationPopup(PopupName::Battle_LevelUp, {}, PopupArgs{EEnemyGrade::Normal});
  Stage().AddReservationPopup(PopupName::Battle_LevelUp, {}, PopupArgs{EEnemyGrade::Normal});
  Stage().OnPause(true);
  float runtime = -1.0f;
  for (int round = 0; round < 3; ++round) {
    // Waits until the popup reports that it has started, so that Close is not sent to one still
    // opening.
    ASSERT_TRUE(StepUntil([&] { return Ui().GetLastPopup() != nullptr && Ui().GetLastPopup()->IsStart(); }, 30));
    // Taken once, in the first round; -1 marks that it is not set yet. The value is compared after
    // the third popup, so play between any two of them would show.
    if (runtime < 0.0f) runtime = Stage().GetRuntime();
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    Ui().GetLastPopup()->Close(0);
    ASSERT_TRUE(StepUntil([&] { return !Ui().IS_PopupUI(); }, 30));
  }
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], PopupName::Battle_LevelUp);
  EXPECT_EQ(opened[1], PopupName::Battle_LevelUp);
  EXPECT_EQ(opened[2], PopupName::Battle_Pause);
  EXPECT_FLOAT_EQ(Stage().GetRuntime(), runtime) << "no frame of play between the popups";
  // The speed returns on the step after the last popup has gone, not at the moment of closing.
  bench->Step();
  EXPECT_FLOAT_EQ(Scale(), 1.5f);
}

TEST_F(StageBattle, UnknownReservationKindsNeverStallTheQueue) {
  Begin(Options());
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  int answered = 0;
  // Neither number has a popup that could open. The queue must still call the answer function and
  // drop the entry, or everything waiting behind it would be stuck.
  Stage().AddReservationPopup(static_cast<PopupName>(10998), [&](int, PopupBase*) { ++answered; });
  Stage().AddReservationPopup(static_cast<PopupName>(10999), [&](int, PopupBase*) { ++answered; });
  const float runtime = Stage().GetRuntime();
  // A moving runtime proves that play went on, and ten steps are enough for both entries.
  ASSERT_TRUE(StepUntil([&] { return Stage().GetRuntime() > runtime; }, 10));
  // Two in total for two requests: neither was dropped silently or answered twice.
  EXPECT_EQ(answered, 2);
  EXPECT_TRUE(Stage().GetReservations().empty());
}

// Speed grades: what the stored grade plays at with the speed items held or run out.
TEST_F(StageBattle, SpeedGradesStepDownToWhatTheItemsAllow) {
  Begin(Options());
  UserInfo& user = *bench->Main()->GetUserInfo();
  using S = BattleBaseMng::EBattleSpeed;
  struct Case {
    int x2, x3;
    S stored, plays;
  };
  // An item allows just its own grade. With the 3x item alone, a stored X3 plays at X3 but a
  // stored X2 falls to X1_5. X3 with the 2x item alone steps down to X2, and without items to
  // X1_5. END, meaning nothing stored, plays at X1_5, while None plays at X1.
  const Case cases[] = {
      {1, 0, S::X3, S::X2}, {0, 0, S::X3, S::X1_5}, {1, 1, S::X3, S::X3}, {0, 0, S::END, S::X1_5},
      {0, 0, S::None, S::X1}, {0, 0, S::X1, S::X1}, {0, 1, S::X3, S::X3}, {0, 1, S::X2, S::X1_5},
  };
  for (const Case& c : cases) {
    // Both counts are written for each case, so the order of the cases does not matter.
    user.GetItem(static_cast<int32_t>(EItemIdx::GameSpeed2x))._Cnt = c.x2;
    user.GetItem(static_cast<int32_t>(EItemIdx::GameSpeed3x))._Cnt = c.x3;
    EXPECT_EQ(Stage().GetValidPlaySpeedGrade(c.stored), c.plays)
        << "stored " << ToString(c.stored) << " items " << c.x2 << "," << c.x3;
  }
  // The button: X1 <-> X1_5 without items; the full cycle with both.
  user.GetItem(static_cast<int32_t>(EItemIdx::GameSpeed2x))._Cnt = 0;
  user.GetItem(static_cast<int32_t>(EItemIdx::GameSpeed3x))._Cnt = 0;
  // A known starting grade for the presses that follow; without items the button skips X2 and X3.
  Stage().SetPlaySpeed(S::X1_5);
  Stage().ChangePlaySpeed();
  EXPECT_EQ(Stage().GetStoredPlaySpeedGrade(), S::X1);
  Stage().ChangePlaySpeed();
  EXPECT_EQ(Stage().GetStoredPlaySpeedGrade(), S::X1_5);
  user.GetItem(static_cast<int32_t>(EItemIdx::GameSpeed2x))._Cnt = 1;
  user.GetItem(static_cast<int32_t>(EItemIdx::GameSpeed3x))._Cnt = 1;
  std::vector<float> scales;
  // Four presses from X1_5 pass X2, X3 and X1 and end at X1_5 again. The scale follows each press
  // without a step, and the setting read below therefore holds X1_5.
  for (int i = 0; i < 4; ++i) {
    Stage().ChangePlaySpeed();
    scales.push_back(Scale());
  }
  EXPECT_EQ(scales, (std::vector<float>{2.0f, 3.0f, 1.0f, 1.5f}));
  // Stored under the battle state's key, written at once.
  EXPECT_EQ(Stage().GetSpeedKey(), "PLAY_SPEED_STAGE");
  EXPECT_EQ(bench->Main()->GetSettings()->GetInt("PLAY_SPEED_STAGE"), static_cast<int>(S::X1_5));
}

TEST_F(StageBattle, TargetModeAndBackKeyOutsidePlay) {
  Begin(Options());
  EXPECT_EQ(Stage().GetSearchMode(), BattleBaseMng::ESearchTargetMode::Grade);
  // The button switches between two modes, so two presses lead back to the first.
  Stage().SetTargetMode();
  EXPECT_EQ(Stage().GetSearchMode(), BattleBaseMng::ESearchTargetMode::None);
  Stage().SetTargetMode();
  EXPECT_EQ(Stage().GetSearchMode(), BattleBaseMng::ESearchTargetMode::Grade);
  // Entering the battle leaves it in an earlier phase. This is the precondition for the check
  // below, as the key is used up once play has begun.
  ASSERT_FALSE(Stage().IsState(BattleBaseMng::EState::Play));
  EXPECT_FALSE(Stage().OnBack()) << "outside play the top manager handles the key";
}

TEST(BattleBenchRun, SameSeedGivesTheSameCourse) {
  // Each run builds its own bench and tables, so the seed is what the two runs share. Cards are
  // picked at random on purpose: the picks must repeat with the seed too.
  auto run = [](std::uint64_t seed) {
    BattleBenchOptions o = StageBenchTest::Options(1001, seed);
    o.pick = EBenchPick::Random;
    const ScopedDataFolder folder(o.dataDir);
    BattleBench bench(o);
    EXPECT_TRUE(bench.Run(400000)) << bench.Error();
    std::string text = bench.CourseText();
    return text;
  };
  const std::string a = run(7);
  EXPECT_EQ(a, run(7));
  // Guards against two equal but empty or broken-off courses passing the comparison.
  EXPECT_NE(a.find("result"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(StageBattle, TheBattleIsLostWhenTheBunkerFalls) {
  Begin(Options());
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  OMap* map = Stage().GetMap();
  ASSERT_NE(map, nullptr);
  BattleObjBase* bunker = map->GetBunkerObj(0);
  ASSERT_NE(bunker, nullptr);
  // The rate at the end divides by MaxHP, so a bunker without any gets 100 here. The half point
  // set below then gives a rate of 0.005.
  if (bunker->MaxHP <= 0.0f) bunker->MaxHP = 100.0f;
  bunker->HP = bunker->MaxHP;
  // Thirty frames at full health show that the loss further down comes from the health alone.
  for (int i = 0; i < 30; ++i) bench->Step();
  EXPECT_TRUE(Stage().IsState(BattleBaseMng::EState::Play)) << "a standing bunker keeps the battle going";
  // Above zero but below 1: the limit for a fallen bunker is 1, so a fraction of a point does not
  // keep it standing.
  bunker->HP = 0.5f;
  // No step has run since the change, so IsPlay looks at the bunker's health itself, while the
  // change to the result takes a few frames.
  EXPECT_FALSE(Stage().IsPlay()) << "play is over as soon as the bunker is below 1";
  ASSERT_TRUE(StepUntil([&] { return Stage().IsResultDone(); }, 10));
  const StageMng::StageResult& r = Stage().GetResult();
  EXPECT_FALSE(r.isWin);
  EXPECT_EQ(r.round, Stage().GetLV() - 1);
  EXPECT_EQ(r.StarCnt, 0);
  EXPECT_NEAR(r.rate, 0.5f / bunker->MaxHP, 1e-6f);
  EXPECT_FALSE(r.isFailGame) << "stage 1 is below the failed-game stages";
}

// The bunker's Guan Yu card cuts Guan Yu's own rupture through the enemy its shot struck.
TEST_F(StageBattle, TheBunkersRuptureIsGuanYus) {
  Begin(Options());
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  OMap* map = Stage().GetMap();
  ASSERT_NE(map, nullptr);
  BattleObjBase* obj = map->GetBunkerObj(0);
  OBunker* bunker = obj != nullptr ? obj->AsBunker() : nullptr;
  ASSERT_NE(bunker, nullptr);
  ASSERT_TRUE(bunker->Hooks.GuanYu_Rupture) << "set when the field is made";
  // Unit 5 is loaded directly, so the test does not depend on which heroes the deck holds. The
  // cast below confirms that it is Guan Yu.
  OUnit* guanYu = map->Load_Unit(0, 5);
  ASSERT_NE(dynamic_cast<OUnit_GuanYu*>(guanYu), nullptr);
  guanYu->OnPlay();
  // Counts just the beams that are playing under Guan Yu's effect name, so idle beams and those of
  // others do not disturb the result.
  const auto slashes = [&] {
    int n = 0;
    for (OEff_Beam* b : bench->Engine().FindObjectsOfType<OEff_Beam>())
      if (b->IsPlay && b->EffName == EEffName::Guan_Yu_Atk) ++n;
    return n;
  };
  // Counted first because such beams may already be playing; the test looks at the difference.
  const int before = slashes();
  bunker->Hooks.GuanYu_Rupture(guanYu, engine::Vec3{0.0f, 10.0f, 0.0f});
  // Exactly one more, and without a step in between: the call itself starts the slash.
  EXPECT_EQ(slashes(), before + 1);
}

TEST_F(StageBattle, AFallenBunkerCountsTowardTheClearPackageOffer) {
  Begin(Options());
  UserInfo& user = *bench->Main()->GetUserInfo();
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  BattleObjBase* bunker = Stage().GetMap()->GetBunkerObj(0);
  ASSERT_NE(bunker, nullptr);
  // Zero health is the quickest way to a real defeat, reached through the same frame checks as in
  // play rather than by giving up.
  bunker->HP = 0.0f;
  ASSERT_TRUE(StepUntil([&] { return Stage().IsResultDone(); }, 10));
  EXPECT_FALSE(Stage().GetResult().isWin);
  // The first counted defeat of the account offers the package for sure.
  EXPECT_EQ(user.ClearPkg_TotalLoseCount, 1);
  // The count must be up by the time the result is done, because the chance is read from it: 100
  // after the first defeat.
  EXPECT_EQ(user.ConsumeClearPackageLoseChance(), 100);
}

TEST_F(StageBattle, ADungeonScoreAboveTheStoredBestIsANewRecord) {
  constexpr int kHordeStage = 30001;
  Begin(Options(kHordeStage));
  UserInfo& user = *bench->Main()->GetUserInfo();
  // The earlier record has to exist before the battle ends, since the result is compared with it.
  // Its values are low enough for even this lost run to beat it.
  user.GetDungeonStage().Records.push_back({kHordeStage, 1, false, {}, 1});
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  BattleObjBase* bunker = Stage().GetMap()->GetBunkerObj(0);
  ASSERT_NE(bunker, nullptr);
  // A new record does not need a win: the dungeon run ends in a defeat and is scored all the same.
  bunker->HP = 0.0f;
  ASSERT_TRUE(StepUntil([&] { return Stage().IsResultDone(); }, 10));
  const BattleInfo::BattlePlayData& play = bench->Info()->Player[0].PlayData;
  EXPECT_GE(play.Score, 100000) << "stage 1 of its theme";
  EXPECT_TRUE(play.IsNewRecord);
  EXPECT_EQ(user.ClearPkg_TotalLoseCount, 0) << "dungeon defeats are not counted";
}

TEST_F(StageBattle, AFirstDungeonRecordIsNeverNew) {
  Begin(Options(30001));
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  Stage().GetMap()->GetBunkerObj(0)->HP = 0.0f;
  ASSERT_TRUE(StepUntil([&] { return Stage().IsResultDone(); }, 10));
  // The same defeat as in the test above, but with no stored record. There is nothing to beat, so
  // the flag stays off.
  EXPECT_FALSE(bench->Info()->Player[0].PlayData.IsNewRecord);
}

TEST_F(StageBattle, DungeonTierCardConditionsReadThePlayersDungeonRecord) {
  Begin(Options());
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  ToolData& td = *bench->Main()->GetToolData();
  const TCardInfoData* card = nullptr;
  // Looks for a card that has no condition of its own and can be taken right now. The condition
  // added below is then the one thing that can change the answer.
  for (const TCardInfoData* c : td.CardInfo.AllList) {
    if (td.GetActiveCondition(EContentType::Card, c->Idx) == nullptr && Stage().Check_UsedCard(*c)) {
      card = c;
      break;
    }
  }
  if (card == nullptr) GTEST_SKIP() << "no card can be taken on this field";
  auto group = std::make_unique<TActiveConditionGroupData>();
  group->Conditions.push_back({1, {ActiveCondition{EConditionType::DungeonTier, {2, 0}}}});
  // The table takes ownership of the group, and group is empty after the move. The condition is
  // added to this bench's loaded data while the battle runs, so the check must read it anew on
  // each call.
  td.ActiveCondition.DIC_Content[EContentType::Card][card->Idx] = std::move(group);

  UserInfo& user = *bench->Main()->GetUserInfo();
  EXPECT_FALSE(Stage().Check_UsedCard(*card)) << "no dungeon progress";
  // Tier 1 is still short of the required 2, and tier 2 is enough: the limit itself counts as
  // reached.
  user.GetDungeonStage().MaxRewardTier = 1;
  EXPECT_FALSE(Stage().Check_UsedCard(*card));
  user.GetDungeonStage().MaxRewardTier = 2;
  EXPECT_TRUE(Stage().Check_UsedCard(*card));
}

TEST_F(StageBattle, TheFieldReachesTheStageBattleThroughItsHostOnlyWhileItRuns) {
  // Uses MakeBench instead of Begin, so the locator can be checked before the battle has set its
  // host.
  MakeBench(Options());
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(ManagerLocator::BATTLEHOST(), nullptr) << "no battle yet";
  EnterBattle();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  BattleHost* host = ManagerLocator::BATTLEHOST();
  // Compares addresses: the host found through the locator has to be this battle's own and not
  // merely one that answers alike.
  ASSERT_EQ(host, &Stage().Host());
  EXPECT_TRUE(host->IsPlayState());
  EXPECT_FALSE(host->IsEnd());
  EXPECT_EQ(host->StageLV(), std::optional<int>(Stage().GetLV())) << "a stage battle gives its level";
  EXPECT_FLOAT_EQ(host->Runtime(), Stage().GetRuntime());
  EXPECT_EQ(host->GetPlayerStat(0), Stage().GetPlayerStat(0));
  // The mode is stored before the press, so the check below works whichever mode the battle starts
  // in.
  const bool grade = host->IsGradeSearch();
  EXPECT_EQ(grade, Stage().GetSearchMode() == BattleBaseMng::ESearchTargetMode::Grade);
  Stage().SetTargetMode();
  EXPECT_NE(host->IsGradeSearch(), grade) << "the search mode follows the button";
  // The field can end the battle through its host: the state changes within this call, without a
  // step.
  host->EnterResult();
  EXPECT_TRUE(Stage().IsState(BattleBaseMng::EState::Result));
  EXPECT_FALSE(host->IsPlayState());
}

TEST_F(StageBattle, ABossEnteringTheFieldOpensItsWarningWithItsName) {
  Begin(Options());
  ASSERT_TRUE(StepUntil([&] { return Stage().IsState(BattleBaseMng::EState::Play); }));
  const ToolData& td = *bench->Main()->GetToolData();
  const TEnemyInfoData* kind = td.Get_TEnemyInfo(90001);
  ASSERT_NE(kind, nullptr);
  // The grade is what makes the spawn below an entrance of a boss, so the test stops if the table
  // row is of another grade.
  ASSERT_EQ(kind->Grade, EEnemyGrade::Boss);
  const TStageInfoData::EnemyRoundOP roundOp;
  ASSERT_NE(battle_field::SpawnEnemy(Stage().GetMap(), *kind, roundOp), nullptr);
  // Read right after the spawn without a step, so the warning opens during the spawn itself and
  // does not wait for a later frame.
  auto* warning = dynamic_cast<Battle_Boss*>(Ui().GetLastPopup(PopupName::Battle_Boss));
  ASSERT_NE(warning, nullptr) << "the boss's entrance opens the warning";
  ASSERT_NE(warning->Name, nullptr);
  EXPECT_EQ(warning->Name->PlainText(), kind->GetName(td)) << "the warning knows the boss that opened it";
}

// The result's own rules.
TEST(StageResultRules, DungeonScoreAndFailedGames) {
  EXPECT_EQ(DungeonScore(40101, 12, {150, 10, 3}), 106400);
  TStageInfoData stage;
  stage.Content = EContentType::Stage_Normal;
  struct Case {
    int stageNo;
    bool won;
    float rate;
    int round;
    bool fail;
  };
  // Stages 5 to 100 count: 4 and 101 are just outside. Within them a defeat at rate 0 fails
  // already at round 3, while at rate 0.4 round 8 does not and round 9 does. A win never counts as
  // failed, even at rate 0 and round 12.
  const Case cases[] = {
      {5, false, 0.0f, 3, true},  {5, false, 0.4f, 8, false}, {5, false, 0.4f, 9, true}, {4, false, 0.0f, 3, false},
      {100, false, 0.0f, 1, true}, {101, false, 0.0f, 1, false}, {5, true, 0.0f, 12, false},
  };
  for (const Case& c : cases) {
    // One stage object serves all cases, and just its number changes.
    stage.StageNo = c.stageNo;
    EXPECT_EQ(IsFailGame(&stage, c.won, c.rate, c.round), c.fail) << c.stageNo << " " << c.rate << " " << c.round;
  }
  // The same number, rate and round as the first case, which fails on a normal stage. With the
  // content alone changed, the answer turns to no.
  stage.StageNo = 5;
  stage.Content = EContentType::Stage_Dungeon_Horde;
  EXPECT_FALSE(IsFailGame(&stage, false, 0.0f, 3));
  EXPECT_FALSE(IsFailGame(nullptr, false, 0.0f, 3));
}

}  // namespace
