// The battle's main screen through its real template: its buttons only while the battle plays,
// speed grades, the target mode and its notices, the card overview freezing the battle, the
// level gauge, the boss bar's layers and the elite warning's timing; and the screen items.
#include <gtest/gtest.h>

#include <cmath>

#include "battle_screen_fixture.h"
#include "tables/enemy_tables.h"
#include "ui/battle/battle_items.h"
#include "ui/battle/main_stage.h"
#include "ui/boxes/msg_box_base.h"

namespace bunker_test {
namespace {

// Opens the main screen on the scripted battle and steps two frames before a test body runs. Tests
// change the FakeBattle or call the screen directly, then read the outcome from the object tree.
class Stage : public BattleScreens {
protected:
  void SetUp() override {
    BattleScreens::SetUp();
    if (HasFatalFailure()) return;
    screen = dynamic_cast<MAIN_Stage*>(game.Ui().Set_MainUI(PopupName::MAIN_Stage, {}, {Host()}));
    ASSERT_NE(screen, nullptr);
    screen->Init();
    game.StepFrames(2);
  }
  MAIN_Stage* screen = nullptr;
  const std::string root = "Main/Stage";
};

// An enemy that accepts the health callback. Health and death are separate fields, so a test can
// show an enemy at zero health that is not yet dead.
class Boss : public BattleEnemyView {
public:
  const TEnemyInfoData* record = nullptr;
  float hp = 100.0f;
  float maxHp = 100.0f;
  bool dead = false;
  std::function<void(BattleEnemyView*)> cb;
  const TEnemyInfoData* TEnemy() const override { return record; }
  float HP() const override { return hp; }
  float MaxHP() const override { return maxHp; }
  bool IsDie() const override { return dead; }
  void SetHPUICB(std::function<void(BattleEnemyView*)> c) override { cb = std::move(c); }
  void Hit(float newHp) {
    // The value is stored before the callback runs, because the callback receives only the enemy
    // and has to read the health back from it.
    hp = newHp;
    if (cb) cb(this);
  }
};

TEST_F(Stage, ShowsTheStageAndHidesEmptySlotsAndPanels) {
  EXPECT_EQ(TextAt(root + "/Top/StageName"), info->TStage->GetName(*td));
  EXPECT_FALSE(Shown(root + "/Slots/Slot0")) << "Init empties every slot";
  EXPECT_FALSE(Shown(root + "/Boss"));
  EXPECT_FALSE(Shown(root + "/Elite"));
  // Slots are numbered from 0, so index 4 is the last one and 5 already gives null.
  EXPECT_EQ(screen->GetUnitSlot(4), Find(root + "/Slots/Slot4")->GetComponent<Item_MAIN_Battle_ItemSlot>());
  EXPECT_EQ(screen->GetUnitSlot(5), nullptr) << "beyond the slots";
  EXPECT_NE(screen->GetBunKerGauge(), nullptr);
}

// The closing tap in the Play state shows that the button does work, so the earlier zero counts
// come from the state and not from a dead path.
TEST_F(Stage, ButtonsDoNothingOutsidePlay) {
  battle->state = BattleScreenHost::EState::Start;
  ASSERT_TRUE(Tap(root + "/Buttons/BtnPause"));
  ASSERT_TRUE(Tap(root + "/Buttons/BtnSpeed"));
  ASSERT_TRUE(Tap(root + "/Buttons/BtnTarget"));
  EXPECT_EQ(battle->pauses, 0);
  EXPECT_EQ(battle->speedGrade, 1);
  EXPECT_EQ(battle->searchMode, BattleScreenHost::ESearchTargetMode::None);
  battle->state = BattleScreenHost::EState::Play;
  ASSERT_TRUE(Tap(root + "/Buttons/BtnPause"));
  EXPECT_EQ(battle->pauses, 1);
}

TEST_F(Stage, SpeedButtonStepsThroughTheGradesAndWraps) {
  // The host wraps after its highest grade: with 3 the grades run 1, 2, 3, 1, which the labels
  // show as x1, x1.5, x2, x1.
  battle->maxSpeedGrade = 3;
  EXPECT_EQ(TextAt(root + "/Buttons/BtnSpeed/Label"), "x1");
  const std::vector<std::string> expected{"x1.5", "x2", "x1"};
  for (const std::string& label : expected) {
    ASSERT_TRUE(Tap(root + "/Buttons/BtnSpeed"));
    EXPECT_EQ(TextAt(root + "/Buttons/BtnSpeed/Label"), label);
  }
}

// The Dim overlay marks the None mode. Each toggle opens a notice, and the first one must be
// closed and input restored before the button can be tapped again.
TEST_F(Stage, TargetModeTogglesWithItsNoticeAndLook) {
  EXPECT_TRUE(Shown(root + "/Buttons/BtnTarget/Dim"));
  ASSERT_TRUE(Tap(root + "/Buttons/BtnTarget"));
  EXPECT_EQ(battle->searchMode, BattleScreenHost::ESearchTargetMode::Grade);
  EXPECT_FALSE(Shown(root + "/Buttons/BtnTarget/Dim"));
  MsgBoxBase* box = game.Ui().GetMsgBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetPopupName(), PopupName::Msg_Notice);
  EXPECT_EQ(TextAt("MsgBox/Msg_Notice/Frame/Msg"), "Targets: strongest enemies first.");
  ASSERT_TRUE(WaitOpened(box));
  box->OnYES();
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().GetMsgBox() == nullptr && game.ui->IsInteractable(); }, 60));
  ASSERT_TRUE(Tap(root + "/Buttons/BtnTarget"));
  EXPECT_EQ(battle->searchMode, BattleScreenHost::ESearchTargetMode::None);
  EXPECT_TRUE(Shown(root + "/Buttons/BtnTarget/Dim"));
  EXPECT_EQ(TextAt("MsgBox/Msg_Notice/Frame/Msg"), "Targets: nearest enemies first.");
}

TEST_F(Stage, CardOverviewFreezesTheBattleAndRestoresTheSpeedBefore) {
  // Starts from 2 rather than the default 1, so that a screen which simply reset the scale to 1 on
  // closing would be caught.
  game.engine.GetTime().SetTimeScale(2.0f);
  ASSERT_TRUE(Tap(root + "/Buttons/BtnCards"));
  PopupBase* overview = game.Ui().GetLastPopup(PopupName::Battle_SelectCard);
  ASSERT_NE(overview, nullptr);
  EXPECT_EQ(game.engine.GetTime().TimeScale(), 0.0f);
  ASSERT_TRUE(WaitOpened(overview)) << "the overview opens on real time";
  ASSERT_TRUE(Tap("Popup/Battle_SelectCard/BtnClose"));
  ASSERT_TRUE(game.StepUntil([&] { return !game.Ui().IS_PopupUI(); }, 60));
  EXPECT_EQ(game.engine.GetTime().TimeScale(), 2.0f) << "the speed before, not 1";
}

// The amount is experience over the requirement, capped at 1: 150 of 100 gives 1.0 and 25 of 100
// gives 0.25.
TEST_F(Stage, LevelGaugeIsFullWhenExperienceOverflows) {
  screen->SetLV(150, 100, 3);
  EXPECT_FLOAT_EQ(screen->LV->GetAmount(), 1.0f);
  EXPECT_EQ(TextAt(root + "/Top/LV/Label"), "Lv.3");
  screen->SetLV(25, 100, 4);
  EXPECT_FLOAT_EQ(screen->LV->GetAmount(), 0.25f);
  EXPECT_EQ(TextAt(root + "/Top/LV/Label"), "Lv.4");
}

// BossBar returns the layer on top and how full it is. Health is spread evenly over the layers:
// 250 of 300 over 3 layers is 2.5 layers, so layer 3 is on top and half full.
TEST(BossBar, LayersAndFill) {
  struct Case {
    // `layers` is the input count, while `layer` and `fill` are the expected results.
    float hp, max;
    int layers, layer;
    float fill;
  };
  const Case cases[] = {
      {300, 300, 3, 3, 1.0f},   // full: top layer full
      {200, 300, 3, 2, 1.0f},   // exactly two layers: the lower count shown full
      {250, 300, 3, 3, 0.5f},
      {0, 300, 3, 1, 0.0f},     // not yet reported dead
      {-5, 300, 3, 1, 0.0f},
      {50, 0, 3, 0, 0.0f},      // no maximum
      {50, 100, 0, 0, 0.0f},    // fewer than two colours
  };
  for (const Case& c : cases) {
    const auto [b, f] = MAIN_Stage::BossBar(c.hp, c.max, c.layers);
    EXPECT_EQ(b, c.layer) << c.hp << "/" << c.max;
    EXPECT_NEAR(f, c.fill, 1e-4f) << c.hp << "/" << c.max;
  }
}

// Drives the bar through the health callback. Layer 3 is drawn in colour 3 with colour 2 behind
// it, so the next layer shows through as the top one empties.
TEST_F(Stage, BossBarFollowsTheBossAndHidesOnItsDeath) {
  Boss boss;
  boss.record = td->Get_TEnemyInfo(90001);
  boss.hp = boss.maxHp = 300.0f;
  screen->SetHPGaugeView(&boss);
  ASSERT_TRUE(static_cast<bool>(boss.cb)) << "a boss gets the bar as its health callback";
  boss.Hit(300.0f);
  EXPECT_TRUE(Shown(root + "/Boss"));
  EXPECT_EQ(TextAt(root + "/Boss/HPStep"), "x3");
  EXPECT_EQ(TextAt(root + "/Boss/Name"), "Yellow Scarf Chief");
  EXPECT_EQ(screen->BossGauge->color, screen->BossHPColor[3]);
  EXPECT_EQ(screen->BossGaugeBG->color, screen->BossHPColor[2]);
  // 200 of 300 over three layers is exactly two, so the bar shows x2 and full, not x3 and empty.
  boss.Hit(200.0f);
  EXPECT_EQ(TextAt(root + "/Boss/HPStep"), "x2");
  EXPECT_FLOAT_EQ(screen->BossGauge->fillAmount, 1.0f);
  // Set before the hit, because the bar reads the death flag inside the callback that Hit
  // triggers.
  boss.dead = true;
  boss.Hit(0.0f);
  EXPECT_FALSE(Shown(root + "/Boss"));

  Boss elite;
  elite.record = td->Get_TEnemyInfo(1005);
  screen->SetHPGaugeView(&elite);
  EXPECT_FALSE(static_cast<bool>(elite.cb)) << "other enemies are left alone";
}

// Warnings run on scaled time. Four seconds at scale 0 use up nothing; two more at scale 1 leave
// it showing, and a further 1.2 bring the total to 3.2, past the limit of three.
TEST_F(Stage, EliteWarningLastsThreeSecondsOfGameTime) {
  const TEnemyInfoData* first = td->Get_TEnemyInfo(1005);
  screen->SetShowEliteInfo(first);
  EXPECT_TRUE(Shown(root + "/Elite"));
  EXPECT_EQ(TextAt(root + "/Elite/Name"), "Shield Wall");
  // Enemy 1008 is offered while 1005 is still on display, so the name must not change.
  screen->SetShowEliteInfo(td->Get_TEnemyInfo(1008));
  EXPECT_EQ(TextAt(root + "/Elite/Name"), "Shield Wall") << "a second warning during the first is dropped";
  game.engine.GetTime().SetTimeScale(0.0f);
  StepSeconds(4.0f);
  EXPECT_TRUE(Shown(root + "/Elite")) << "stands still while the battle does";
  game.engine.GetTime().SetTimeScale(1.0f);
  StepSeconds(2.0f);
  EXPECT_TRUE(Shown(root + "/Elite"));
  StepSeconds(1.2f);
  EXPECT_FALSE(Shown(root + "/Elite"));

  screen->SetShowEliteInfo(first);
  ASSERT_TRUE(Tap(root + "/Elite"));
  EXPECT_FALSE(Shown(root + "/Elite")) << "a touch hides it at once";
  StepSeconds(3.5f);
  screen->SetShowEliteInfo(first);
  StepSeconds(1.0f);
  EXPECT_TRUE(Shown(root + "/Elite")) << "the cancelled timer does not close the next warning";
}

// --- items -------------------------------------------------------------------------------------------------

TEST(BattleItems, DamagePerSecondRoundsHalvesToEvenAndNeedsARunTime) {
  struct Case {
    int64_t dmg;
    float runtime;
    int32_t expected;
  };
  // 25 over 10 seconds is 2.5 and rounds to 2, while 35 over 10 is 3.5 and rounds to 4. A run time
  // of zero or less gives 0 instead of dividing, and a result too large for 32 bits is held at
  // INT32_MAX.
  const Case cases[] = {{0, 10.0f, 0}, {25, 10.0f, 2}, {35, 10.0f, 4}, {1000, 0.0f, 0}, {1000, -1.0f, 0},
                        {INT64_MAX, 1.0f, INT32_MAX}};
  for (const Case& c : cases) EXPECT_EQ(Item_Battle_Result_Unit_Dmg::DamagePerSecond(c.dmg, c.runtime), c.expected) << c.dmg;
}

// The sign is dropped, and a magnitude below one is multiplied by 100: -0.125 becomes 12.5, while
// 3 stays 3. For 0.00125 the product 0.125 lies halfway between two decimals and goes to the even
// 0.12.
TEST(BattleItems, BuffValueShownAsPercentBelowOne) {
  EXPECT_DOUBLE_EQ(MAIN_Stage::BuffShownValue(-0.125f), 12.5);
  EXPECT_DOUBLE_EQ(MAIN_Stage::BuffShownValue(3.0f), 3.0);
  EXPECT_NEAR(MAIN_Stage::BuffShownValue(0.00125f), 0.12, 1e-9) << "two decimals, halves to even";
}

TEST_F(Stage, BunkerGaugeWarnsWhileLowAndFlashesOnHits) {
  auto* fx = Find(root + "/Bunker")->GetComponent<Item_Battle_Bunker_HPFx>();
  ASSERT_NE(fx, nullptr);
  fx->SetHPRate(0.2f);
  EXPECT_TRUE(Shown(root + "/Bunker/LowHP"));
  fx->SetHPRate(0.0f);
  EXPECT_FALSE(Shown(root + "/Bunker/LowHP")) << "a destroyed bunker is not low";
  // Drops to a low rate again first, so that the step to 0.5 has a warning to clear.
  fx->SetHPRate(0.1f);
  fx->SetHPRate(0.5f);
  EXPECT_FALSE(Shown(root + "/Bunker/LowHP"));
  // The colour is read before the hit, since the flash overwrites it and the last check needs the
  // original.
  const engine::ui::Color own = fx->Fill->color;
  fx->PlayHit();
  game.Step();
  EXPECT_NE(fx->Fill->color, own) << "flashes white";
  StepSeconds(0.3f);
  EXPECT_EQ(fx->Fill->color, own) << "back to its own colour once the hit has run out";
}

// Walks one slot from empty to a ready skill. The skill's popup is not opened directly: the slot
// hands it to the host's AddReservationPopup, which the scripted battle records in `reserved`.
TEST_F(Stage, HeroSlotShowsItsHeroAndQueuesTheSkillScreenWhenReady) {
  class Hero : public BattleSlotUnit {
  public:
    TUnitInfoData record;
    bool ready = false;
    int started = 0;
    const TUnitInfoData* TUnit() const override { return &record; }
    bool IsReadyActiveSkill() const override { return ready; }
    void StartActiveSkill() override { ++started; }
  } hero;
  // A copy of the table's record, so that giving it a skill card and popup leaves the shared table
  // unchanged.
  hero.record = *td->Get_TUnitInfo(1);
  hero.record.ActiveSkill.Card = 1019;
  hero.record.ActiveSkill.Popup = static_cast<int>(PopupName::Battle_Boss);
  Item_MAIN_Battle_ItemSlot* slot = screen->GetUnitSlot(0);
  slot->SetData(&hero);
  EXPECT_TRUE(Shown(root + "/Slots/Slot0"));
  EXPECT_FALSE(Shown(root + "/Slots/Slot0/LV")) << "level 0 hides the mark";
  EXPECT_EQ(Find(root + "/Slots/Slot0/Icon")->GetComponent<engine::ui::Image>()->sprite, hero.record.Icon);
  // Amounts above 1 are capped, so 1.5 fills the gauge exactly.
  slot->SetGauge(1.5f);
  EXPECT_FLOAT_EQ(slot->Gauge->fillAmount, 1.0f);
  slot->SetLV(2);
  EXPECT_EQ(TextAt(root + "/Slots/Slot0/LV/Label"), "2");
  // The tap lands but reserves nothing, as the hero still reports its skill as not ready.
  ASSERT_TRUE(Tap(root + "/Slots/Slot0/Skill"));
  EXPECT_TRUE(battle->reserved.empty()) << "not ready yet";
  hero.ready = true;
  slot->SetActiveSkillState(1);
  EXPECT_FALSE(Shown(root + "/Slots/Slot0/Skill/NotReady"));
  ASSERT_TRUE(Tap(root + "/Slots/Slot0/Skill"));
  ASSERT_EQ(battle->reserved.size(), 1u);
  EXPECT_EQ(battle->reserved[0].first, PopupName::Battle_Boss);
}

}  // namespace
}  // namespace bunker_test

namespace bunker_test {
namespace {

// Changes only the host's health and lets the screen pick it up on its own frame update, unlike
// the test that calls the gauge effect directly.
TEST_F(Stage, BunkerGaugeFollowsTheBunkersHealthAndFlashesWhenItDrops) {
  auto* gauge = Find(root + "/Bunker")->GetComponent<Gauge_Sprite>();
  auto* fx = Find(root + "/Bunker")->GetComponent<Item_Battle_Bunker_HPFx>();
  ASSERT_NE(gauge, nullptr);
  ASSERT_NE(fx, nullptr);
  // Lets the screen take in full health first, so that the later 0.2 is seen as a drop from 1.0.
  game.Step();
  EXPECT_FLOAT_EQ(gauge->GetAmount(), 1.0f);
  const engine::ui::Color own = fx->Fill->color;
  battle->bunkerHp = 0.2f;
  game.Step();
  EXPECT_FLOAT_EQ(gauge->GetAmount(), 0.2f);
  EXPECT_TRUE(Shown(root + "/Bunker/LowHP")) << "low health warns";
  // One more frame passes before the colour is read, so the flash started by the drop has been
  // drawn.
  game.Step();
  EXPECT_NE(fx->Fill->color, own) << "a drop is a hit";
}

}  // namespace
}  // namespace bunker_test

namespace bunker_test {
namespace {

// This enemy does not override SetHPUICB, so no callback reaches the bar and the screen has to
// read the health itself each frame. The test only changes `hp` and steps.
TEST_F(Stage, BossBarFollowsABossThatCannotCallBack) {
  class Silent : public BattleEnemyView {
  public:
    const TEnemyInfoData* record = nullptr;
    float hp = 300.0f;
    const TEnemyInfoData* TEnemy() const override { return record; }
    float HP() const override { return hp; }
    float MaxHP() const override { return 300.0f; }
    // Death follows from health here, so setting `hp` to 0 is enough to hide the bar.
    bool IsDie() const override { return hp < 1.0f; }
  } boss;
  boss.record = td->Get_TEnemyInfo(90001);
  screen->SetHPGaugeView(&boss);
  game.Step();
  EXPECT_TRUE(Shown(root + "/Boss"));
  EXPECT_EQ(TextAt(root + "/Boss/HPStep"), "x3");
  // 150 of 300 over three layers is 1.5, so layer 2 is on top and half full.
  boss.hp = 150.0f;
  game.Step();
  EXPECT_EQ(TextAt(root + "/Boss/HPStep"), "x2");
  EXPECT_FLOAT_EQ(screen->BossGauge->fillAmount, 0.5f);
  boss.hp = 0.0f;
  game.Step();
  EXPECT_FALSE(Shown(root + "/Boss")) << "hidden on its death";
  // The boss is a local that dies before the fixture does, so the screen must let go of it before
  // the test body ends.
  screen->SetHPGaugeView(nullptr);
}

}  // namespace
}  // namespace bunker_test
