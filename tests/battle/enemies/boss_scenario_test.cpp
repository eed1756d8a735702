// The boss kinds on the real map, stepped frame by frame with a fixed step and seed: the
// fall-and-roar entrance (untargetable, collider off, shrugging off knock-back and stop until the
// roar is over), each strike landing its damage once with the kind's shake, and the strikes that
// are called off on the way.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <typeinfo>

#include "battle/enemies/bosses/o_enemy_90001.h"
#include "battle/enemies/bosses/o_enemy_90002.h"
#include "battle/enemies/bosses/o_enemy_90003.h"
#include "battle/enemies/bosses/o_enemy_90004.h"
#include "battle/enemies/bosses/o_enemy_90005.h"
#include "battle/enemies/bosses/o_enemy_90006.h"
#include "battle/enemies/bosses/o_enemy_90007.h"
#include "battle/enemies/bosses/o_enemy_90008.h"
#include "battle/enemies/bosses/o_enemy_90009.h"
#include "battle/enemies/bosses/o_enemy_90010.h"
#include "battle/map/battle_collider.h"
#include "battle/map/o_map.h"
#include "engine/render/particle_system_component.h"
#include "enemy_field.h"

using engine::Vec3;
using enemy_test::EnemyField;
using table_test::Lines;
using EState = OEnemy::EState;

namespace {
// Times in these tests are compared within one or two of these steps, because an event is noticed
// at the end of the frame it fell in. Limits written as 60 * n are n seconds of frames.
constexpr float kDt = EnemyField::kDt;

// One boss kind and what its hits must look like. The test compares both shake values exactly, so
// they have to be the very floats the boss passes to the map.
struct BossCase {
  int kind;
  const char* record;    ///< its EnemyInfo line (power 40, no abilities)
  // Index 0 is used for the first hit of the battle and index 1 for the second and later ones.
  // 90001, for example, shakes with 21 once and then with 16.
  float hitShake[2];     ///< amplitude of the first hit, of later hits
  float hitShakeTime;
};

// Lets gtest print a failing parameter as its kind number instead of a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& o, const BossCase& c) { return o << c.kind; }

// The enemy table holds this one record, so the boss is the one kind the field can look up. The
// field is returned as a temporary and built straight in the caller's variable, so it is never
// moved.
EnemyField Field(const BossCase& c) { return EnemyField({{"Datas/EnemyInfo", Lines({c.record})}}); }

// Null both when the spawn fails and when the kind does not derive from the shared entrance class,
// so the callers' null check covers the two cases.
OEnemy_BossIntro* SpawnBoss(EnemyField& f, int kind) {
  return dynamic_cast<OEnemy_BossIntro*>(f.Spawn(kind, {0.5f, 9.0f, 0.0f}));
}

bool HasNewShake(const OMap& map, float amp, float time) {
  for (const auto& s : map.GetShakes())
    if (s.Amp == amp && s.Time == time && s.Run <= kDt * 1.01f) return true;
  return false;
}

// The order matters: the call-off cases below take the first four rows by index, and there 90003
// stands before 90002. Insert new kinds at the end, or look rows up with Record.
const BossCase kBosses[] = {
    {90001, "90001,1,1,Earth,Boss,Top,Near,Land,Normal,0,-1,5000,40,2.6,3.0,2.5,", {21, 16}, 0.55f},
    {90003, "90003,1,1,Wood,Boss,Top,Near,Land,Normal,0,-1,5000,40,2.6,3.0,2.5,", {18, 14}, 0.32f},
    {90002, "90002,1,1,Fire,Boss,Top,Far,Land,Normal,0,-1,5000,40,2.8,14,3.0,", {21, 16}, 0.55f},
    {90004, "90004,1,1,Metal,Boss,Top,Near,Land,Normal,0,-1,5000,40,2.6,3.0,2.5,", {21, 16}, 0.45f},
    {90007, "90007,1,1,Metal,Boss,Top,Near,Land,Normal,0,-1,5000,40,2.6,3.0,2.5,", {21, 16}, 0.45f},
    {90008, "90008,1,1,Water,Boss,Top,Near,Land,Normal,0,-1,5000,40,2.8,3.0,3.0,", {21, 16}, 0.45f},
    {90009, "90009,1,1,Earth,Boss,Top,Near,Land,Normal,0,-1,5000,40,2.6,3.0,2.8,", {21, 16}, 0.55f},
    {90010, "90010,1,1,Metal,Boss,Top,Near,Land,Normal,0,-1,5000,40,2.6,3.0,2.8,", {21, 16}, 0.45f},
    {90005, "90005,1,1,Fire,Boss,Top,Near,Land,Normal,0,-1,5000,40,2.6,3.0,2.8,", {21, 16}, 0.45f},
    {90006, "90006,1,1,Earth,Boss,Top,Near,Land,Normal,0,-1,5000,40,2.6,3.0,2.8,", {19, 15}, 0.35f},
};
}  // namespace

// Parameterised tests register under the prefix Kinds, so the plain TEST(BossScenario, ...) cases
// further down form a suite of their own and do not need this fixture.
class BossScenario : public ::testing::TestWithParam<BossCase> {};

// Follows one boss through its whole course: entrance, three strikes, then a knock-back. The
// entrance times are read from the boss's own intro clock, and the hits from the list the bunker
// records.
TEST_P(BossScenario, FallsRoarsAndLandsEachStrikeOnce) {
  const BossCase& c = GetParam();
  EnemyField f = Field(c);
  OEnemy_BossIntro* boss = SpawnBoss(f, c.kind);
  ASSERT_NE(boss, nullptr) << f.templates->LastError();
  EXPECT_FLOAT_EQ(boss->IntroBandTime(), 1.4f);
  EXPECT_GT(boss->GetObject()->Position().y, boss->GetStand().y) << "starts above the screen";

  // The entrance: nobody may aim at it, nothing touches it, knock-back and stop slide off.
  float landedAt = -1, roaredAt = -1;
  // The 6 s limit keeps a boss that never finishes its entrance from looping for ever; the ASSERT
  // on GetIsIntroAim after the loop then reports it.
  while (!boss->GetIsIntroAim() && f.Now() < 6.0f) {
    EXPECT_FALSE(boss->IsSearchTarget(false));
    EXPECT_FALSE(boss->GetCollider()->Enabled());
    // This call is more than a question: after the entrance the same knock-back call puts the boss
    // into Hit, as the end of this test checks. That is why the state is looked at after the two
    // calls and not before them.
    EXPECT_TRUE(boss->IsImmuneBuff(EBuffType::NuckBack, true));
    EXPECT_TRUE(boss->IsImmuneBuff(EBuffType::Stop, true));
    EXPECT_EQ(boss->GetState(), EState::StartIdle) << "no Hit reaction during the entrance";
    f.Step();
    // The negative start value marks "not seen yet", so the time of the first frame with the flag
    // is kept. The position is checked in that same frame, when the boss must stand exactly on its
    // place.
    if (landedAt < 0 && boss->GetIsIntroArrive()) {
      landedAt = boss->GetIntroTime();
      EXPECT_LT(Vec3::Distance(boss->GetObject()->Position(), boss->GetStand()), 1e-5f);
    }
    if (roaredAt < 0 && boss->Spine->State().GetCurrent(0) && boss->Spine->State().GetCurrent(0)->Animation().name == "roar")
      roaredAt = boss->GetIntroTime();
  }
  // The landing is due at 1.55 s and the roar 0.4 s later at 1.95 s. Either may be seen up to one
  // step late.
  EXPECT_NEAR(landedAt, 1.55f, kDt);
  EXPECT_NEAR(roaredAt, 1.95f, kDt);
  ASSERT_TRUE(boss->GetIsIntroAim());
  EXPECT_TRUE(boss->GetIsRoarFired());
  // The roar (1.5 s) completes before the time-out 0.1 s later.
  EXPECT_NEAR(boss->GetIntroTime(), 1.95f + 1.5f, 2 * kDt);
  EXPECT_TRUE(boss->IsSearchTarget(false));
  EXPECT_TRUE(boss->GetCollider()->Enabled());

  // Three strikes: each deals the main damage once (two attack events each) with its shake.
  std::size_t seen = 0;
  int shakes = 0;
  ASSERT_TRUE(f.StepUntil(
      [&] {
        // The predicate runs once a frame, so a growing list means a hit in this frame. Taking the
        // new size as seen keeps a double hit from being counted again in the next frame.
        if (f.bunker->Hits.size() > seen) {
          EXPECT_EQ(f.bunker->Hits.size(), seen + 1) << "one hit per frame at most";
          seen = f.bunker->Hits.size();
          const float amp = seen == 1 ? c.hitShake[0] : c.hitShake[1];
          // Has to be asked in the frame of the hit itself, since one more step would make the
          // shake too old for HasNewShake.
          if (HasNewShake(*f.map, amp, c.hitShakeTime)) ++shakes;
        }
        return seen >= 3;
      },
      60 * 40));
  // With two attack events in a strike, a strike that dealt its damage at both would show up above
  // as extra hits. Here the amount is checked, which must be the full main damage and not a share
  // of it.
  for (const auto& hit : f.bunker->Hits) {
    EXPECT_EQ(hit.attacker, boss);
    EXPECT_FLOAT_EQ(hit.damage, static_cast<float>(boss->GetDamage_Main(boss, f.bunker)));
  }
  EXPECT_EQ(shakes, 3);
  // Past the entrance a knock-back gives the boss's flinch.
  f.StepUntil([&] { return boss->GetState() == EState::Idle; }, 60 * 10);
  // Outside the entrance the boss still counts as immune to the push, yet the same call now
  // switches it to Hit. The wait for Idle before it keeps a running strike from deciding the
  // result.
  EXPECT_TRUE(boss->IsImmuneBuff(EBuffType::NuckBack, true));
  EXPECT_EQ(boss->GetState(), EState::Hit);
  EXPECT_EQ(f.map->ValidatePools(), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, BossScenario, ::testing::ValuesIn(kBosses));

namespace {
/// The scenario's record of a kind.
const char* Record(int kind) {
  for (const BossCase& c : kBosses)
    if (c.kind == kind) return c.record;
  return "";
}
}  // namespace

// Runs the same battle twice with the field's default seed and compares the courses as text.
// Anything that draws from an unseeded source or depends on memory addresses would make the two
// texts differ.
TEST(BossCourse, SameSeedSameCourse) {
  auto run = [] {
    EnemyField f = Field(kBosses[0]);
    OEnemy* boss = f.Spawn(kBosses[0].kind, {0.5f, 9.0f, 0.0f});
    std::ostringstream course;
    // Covers 20 s, which takes in the entrance and the strikes after it. The stream prints six
    // significant digits, so differences smaller than that do not show.
    for (int i = 0; i < 60 * 20; ++i) {
      f.Step();
      const Vec3 p = boss->GetObject()->Position();
      course << static_cast<int>(boss->GetState()) << ' ' << p.x << ' ' << p.y << ';';
    }
    for (const auto& h : f.bunker->Hits) course << h.time << ':' << h.damage << ';';
    return course.str();
  };
  EXPECT_EQ(run(), run());
}

// ---------------------------------------------------------------------------------------------
// Strikes called off on the way
// ---------------------------------------------------------------------------------------------

namespace {
// One way of interrupting a strike. The test waits until the watched effect exists, runs act, and
// then expects no hit and no effect left playing. The name becomes part of the gtest name, so it
// must be unique and made of letters and digits.
struct CallOff {
  const char* name;
  int kind;
  const char* record;
  /// Run once the projectile flies; true when it must be gone at once.
  std::function<bool(EnemyField&, OEnemy&)> act;
  /// What to watch instead of the projectile (a strike that never gets one off).
  std::function<OEff*(OEnemy&)> watch = {};
};
std::ostream& operator<<(std::ostream& o, const CallOff& c) { return o << c.name; }

// The projectile in flight, the warning the boss holds (none: it lives on its own timer).
OEff* Projectile(OEnemy& e) {
  // The effect of 90001 counts once GetIsAtkFire is set, and until then null keeps the test
  // waiting. So act meets the projectile in flight and not while it is still being prepared.
  if (auto* b = dynamic_cast<OEnemy_90001*>(&e)) return b->GetIsAtkFire() ? b->GetAtkEff() : nullptr;
  if (auto* b = dynamic_cast<OEnemy_90003*>(&e)) return b->GetAtkEff();
  // The hex king strikes at its event; its orb and talisman ring stand in for a projectile
  // while the strike's warning is up.
  if (auto* b = dynamic_cast<OEnemy_90002*>(&e)) return b->GetWarnEff() != nullptr ? b->GetTalismanRing() : nullptr;
  // The troop boss's troop, from the moment it gathers in the cast.
  if (auto* b = dynamic_cast<OEnemy_90004*>(&e)) return b->GetTroopEff();
  // Once stamped, the seal has landed and can no longer be called off, so it stops counting as a
  // projectile even if the effect is still there.
  if (auto* b = dynamic_cast<OEnemy_90007*>(&e)) return b->GetIsStamped() ? nullptr : b->GetSealEff();
  if (auto* b = dynamic_cast<OEnemy_90008*>(&e)) return b->GetAtkEff();
  if (auto* b = dynamic_cast<OEnemy_90009*>(&e)) return b->GetAtkEff();
  if (auto* b = dynamic_cast<OEnemy_90010*>(&e)) return b->GetAtkEff();
  if (auto* b = dynamic_cast<OEnemy_90005*>(&e)) return b->GetAtkEff();
  if (auto* b = dynamic_cast<OEnemy_90006*>(&e)) return b->GetShot();
  return nullptr;
}
// The warning a boss would have to take with it when it goes. Kinds not listed here give null, and
// the test then leaves out its warning checks.
OEff* HeldWarning(OEnemy& e) {
  if (auto* b = dynamic_cast<OEnemy_90008*>(&e)) return b->GetWarnEff();
  if (auto* b = dynamic_cast<OEnemy_90010*>(&e)) return b->GetWarnEff();
  if (auto* b = dynamic_cast<OEnemy_90003*>(&e)) return b->GetWarnEff();
  if (auto* b = dynamic_cast<OEnemy_90002*>(&e)) return b->GetWarnEff();
  if (auto* b = dynamic_cast<OEnemy_90004*>(&e)) return b->GetWarnEff();
  if (auto* b = dynamic_cast<OEnemy_90005*>(&e)) return b->GetWarnEff();
  if (auto* b = dynamic_cast<OEnemy_90006*>(&e)) {
    // From the launch on the shot owns the warning, so the shot is asked first and the boss only
    // while there is none. Asking the boss alone would miss the warning during the flight.
    if (OEff_Boss_90006_Atk* shot = b->GetShot()) return shot->Warning.Get();
    return b->GetWarnEff();
  }
  return nullptr;
}

// The true result demands that the projectile has stopped by the time this returns, without
// another frame.
bool RemoveBoss(EnemyField&, OEnemy& b) {
  b.Remove();
  return true;
}
// The boss stays in play, so its projectile may fly on. False puts off the check until the 150
// frames have passed, by which time it must have ended without a hit.
bool RemoveBunker(EnemyField& f, OEnemy&) {
  f.bunker->Remove();
  return false;
}
// For bosses without power: the strike runs its normal course and must simply deal nothing.
bool Nothing(EnemyField&, OEnemy&) { return false; }
/// Waits until the gathered troop rushes, then runs `then`.
template <bool (*then)(EnemyField&, OEnemy&)>
bool OnceTheTroopRushes(EnemyField& f, OEnemy& b) {
  auto* boss = dynamic_cast<OEnemy_90004*>(&b);
  // Projectile already returns the troop while it gathers, so the case starts too early for a
  // rush. This waits for movement as well, and the null check comes first because the troop may be
  // gone between frames.
  EXPECT_TRUE(f.StepUntil([&] { return boss->GetTroopEff() != nullptr && boss->GetTroopEff()->GetIsMoving(); }, 60 * 8));
  EXPECT_NE(boss->GetWarnEff(), nullptr) << "the warning shows the rush";
  // Passes on the verdict of the wrapped action, so removing the boss still demands an immediate
  // end while removing the bunker does not.
  return then(f, b);
}
/// Waits through the cast until the strike's command came.
bool OnceCommanded(EnemyField& f, OEnemy& b) {
  auto* boss = dynamic_cast<OEnemy_90004*>(&b);
  EXPECT_TRUE(f.StepUntil([&] { return boss->GetIsCommanded(); }, 60 * 8));
  return false;
}
/// A rush slower than the strike animation: the strike ends first and takes its troop along.
bool SlowRush(EnemyField& f, OEnemy& b) {
  // The troop exists here because Projectile has just returned it, and the value must be set
  // before the command. Three seconds are more than the 150 frames (2.5 s) the test steps after
  // the command, so the troop cannot count on its own arrival to be gone in time.
  dynamic_cast<OEnemy_90004*>(&b)->GetTroopEff()->Duration = 3.0f;
  return OnceCommanded(f, b);
}
// The damage is far beyond the 5000 HP of the records. Unlike RemoveBoss this gives the death one
// frame to take effect before the projectile has to be gone.
bool Kill(EnemyField& f, OEnemy& b) {
  b.OnDamage(f.hero, f.hero, 0, 1e9f, false, false);
  EXPECT_TRUE(b.IsDie());
  f.Step();
  return true;
}
// Watching a charge glow that outlasts the case's wait: the strike comes and goes meanwhile.
bool Later(EnemyField& f, OEnemy&) {
  f.Step(60);
  return false;
}
/// Waits through the cast into the strike (whose event finds no power), then a little more.
bool OnceStruck(EnemyField& f, OEnemy& b) {
  // The Atk state alone is not enough; the attack animation must be playing too. The 30 extra
  // frames let the strike's event pass before the test goes on to its final checks.
  EXPECT_TRUE(f.StepUntil([&] { return b.GetState() == EState::Atk && dynamic_cast<OEnemy_Spine&>(b).GetSpineAnimState() == OEnemy_Spine::SpineAnim::attack; }, 60 * 8));
  f.Step(30);
  return false;
}
OEff* ChargeGlow(OEnemy& e) {
  auto* b = dynamic_cast<OEnemy_90007*>(&e);
  return b != nullptr ? b->GetChargeEff() : nullptr;
}

// Without a watch entry a row follows Projectile. The zero-power rows repeat the kind's record
// with the number after 5000 set to 0, and where no projectile appears without power they watch
// the warning or the charge glow instead. Record may be called here because kBosses stands earlier
// in the same source file and so is initialised first.
const CallOff kCallOffs[] = {
    {"Boss90001RemovedWithItsProjectileInFlight", 90001, kBosses[0].record, RemoveBoss},
    {"Boss90001BunkerRemovedBeforeArrival", 90001, kBosses[0].record, RemoveBunker},
    {"Boss90001ZeroPower", 90001, "90001,1,1,Earth,Boss,Top,Near,Land,Normal,0,-1,5000,0,2.6,3.0,2.5,", Nothing},
    {"Boss90003RemovedWithItsBladeInFlight", 90003, kBosses[1].record, RemoveBoss},
    {"Boss90003BunkerRemovedBeforeArrival", 90003, kBosses[1].record, RemoveBunker},
    {"Boss90002RemovedMidStrike", 90002, kBosses[2].record, RemoveBoss},
    {"Boss90002BunkerRemovedAfterItsWarning", 90002, kBosses[2].record, RemoveBunker},
    {"Boss90002ZeroPower", 90002, "90002,1,1,Fire,Boss,Top,Far,Land,Normal,0,-1,5000,0,2.8,14,3.0,", Nothing},
    {"Boss90004RemovedWithItsTroopRushing", 90004, kBosses[3].record, OnceTheTroopRushes<RemoveBoss>},
    {"Boss90004BunkerRemovedBeforeTheTroopArrives", 90004, kBosses[3].record, OnceTheTroopRushes<RemoveBunker>},
    {"Boss90004StrikeEndsBeforeTheRushLands", 90004, kBosses[3].record, SlowRush},
    {"Boss90004ZeroPower", 90004, "90004,1,1,Metal,Boss,Top,Near,Land,Normal,0,-1,5000,0,2.6,3.0,2.5,", OnceCommanded},
    {"Boss90003ZeroPower", 90003, "90003,1,1,Wood,Boss,Top,Near,Land,Normal,0,-1,5000,0,2.6,3.0,2.5,", Nothing},
    {"Boss90007RemovedWithItsSealFalling", 90007, Record(90007), RemoveBoss},
    {"Boss90007BunkerRemovedBeforeTheSealLands", 90007, Record(90007), RemoveBunker},
    {"Boss90007DiesWithItsSealFalling", 90007, Record(90007), Kill},
    {"Boss90008RemovedWithItsWaveInFlight", 90008, Record(90008), RemoveBoss},
    {"Boss90008BunkerRemovedBeforeArrival", 90008, Record(90008), RemoveBunker},
    {"Boss90008DiesWithItsWaveInFlight", 90008, Record(90008), Kill},
    {"Boss90008ZeroPower", 90008, "90008,1,1,Water,Boss,Top,Near,Land,Normal,0,-1,5000,0,2.8,3.0,3.0,", Nothing, HeldWarning},
    {"Boss90009RemovedWithItsCrackInFlight", 90009, Record(90009), RemoveBoss},
    {"Boss90009BunkerRemovedBeforeArrival", 90009, Record(90009), RemoveBunker},
    {"Boss90009ZeroPower", 90009, "90009,1,1,Earth,Boss,Top,Near,Land,Normal,0,-1,5000,0,2.6,3.0,2.8,", Nothing},
    {"Boss90010RemovedWithItsWaveInFlight", 90010, Record(90010), RemoveBoss},
    {"Boss90010BunkerRemovedBeforeArrival", 90010, Record(90010), RemoveBunker},
    {"Boss90010DiesWithItsWaveInFlight", 90010, Record(90010), Kill},
    {"Boss90010ZeroPower", 90010, "90010,1,1,Metal,Boss,Top,Near,Land,Normal,0,-1,5000,0,2.6,3.0,2.8,", Nothing, HeldWarning},
    {"Boss90005RemovedWithItsCrackInFlight", 90005, Record(90005), RemoveBoss},
    {"Boss90005BunkerRemovedBeforeArrival", 90005, Record(90005), RemoveBunker},
    {"Boss90005DiesWithItsCrackInFlight", 90005, Record(90005), Kill},
    {"Boss90005ZeroPower", 90005, "90005,1,1,Fire,Boss,Top,Near,Land,Normal,0,-1,5000,0,2.6,3.0,2.8,", Nothing, HeldWarning},
    {"Boss90006RemovedWithItsDumplingInFlight", 90006, Record(90006), RemoveBoss},
    {"Boss90006BunkerRemovedBeforeArrival", 90006, Record(90006), RemoveBunker},
    {"Boss90006DiesWithItsDumplingInFlight", 90006, Record(90006), Kill},
    {"Boss90006ZeroPower", 90006, "90006,1,1,Earth,Boss,Top,Near,Land,Normal,0,-1,5000,0,2.6,3.0,2.8,", OnceStruck, HeldWarning},
    {"Boss90007ZeroPower", 90007, "90007,1,1,Metal,Boss,Top,Near,Land,Normal,0,-1,5000,0,2.6,3.0,2.5,", Later, ChargeGlow},
};
}  // namespace

class BossCallOff : public ::testing::TestWithParam<CallOff> {};

// Waits for the effect, lets the case interfere, then allows 2.5 s for everything to run out. A
// hit, an effect still playing or a complaint from the pools fails the case.
TEST_P(BossCallOff, DealsNoDamageAndLeavesNoEffectBehind) {
  const CallOff& c = GetParam();
  EnemyField f({{"Datas/EnemyInfo", Lines({c.record})}});
  OEnemy* boss = f.Spawn(c.kind, {0.5f, 9.0f, 0.0f});
  ASSERT_NE(boss, nullptr);
  // An empty watch function must not be called, as std::function would throw, so it is tested
  // first and Projectile takes its place.
  const auto watched = [&] { return c.watch ? c.watch(*boss) : Projectile(*boss); };
  ASSERT_TRUE(f.StepUntil([&] { return watched() != nullptr; }, 60 * 20));
  // Both pointers are fetched before act runs, because afterwards the boss may have been removed
  // and can no longer be asked for them.
  OEff* shot = watched();
  OEff* warn = HeldWarning(*boss);
  // When act returns false, nothing is checked at this point; the effect and the warning get until
  // the end of the steps below to finish.
  if (c.act(f, *boss)) {
    EXPECT_FALSE(shot->IsPlay) << "the boss takes its projectile with it";
    if (warn != nullptr) {
      EXPECT_FALSE(warn->IsPlay);
    }
  }
  // Long enough for every flight and warning, short of the next strike's charge.
  f.Step(150);
  EXPECT_TRUE(f.bunker->Hits.empty());
  EXPECT_FALSE(shot->IsPlay) << "the projectile ends by itself";
  if (warn != nullptr) {
    EXPECT_FALSE(warn->IsPlay) << "the warning's timer ran out";
  }
  EXPECT_EQ(f.map->ValidatePools(), "");
}

// Uses the case's name instead of a running number, so a single case can be picked with a gtest
// filter and keeps its name when rows are added.
INSTANTIATE_TEST_SUITE_P(Cases, BossCallOff, ::testing::ValuesIn(kCallOffs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BossScenario, AHealingBossStillEntersWholeBeforeItHeals) {
  // The heal pauses its caster; one that fell due during the entrance used to cut it short and
  // leave the boss untargetable for the rest of the battle.
  EnemyField f({{"Datas/EnemyInfo", Lines({"90003,1,1,Wood,Boss,Top,Near,Land,Normal,0,-1,5000,40,2.6,3.0,2.5,4"})},
                {"Datas/EnemyOption", Lines({"4,AreaHeal,1", "4,AreaHeal_HP,0.05", "4,AreaHeal_Start,2",
                                             "4,AreaHeal_Casting,1", "4,AreaHeal_CoolTime,6"})}});
  OEnemy_BossIntro* boss = SpawnBoss(f, 90003);
  ASSERT_NE(boss, nullptr);
  // Three seconds lie after the heal's start at 2 s and before the roar ends at about 3.45 s. A
  // boss still in StartIdle here was not pulled out of its entrance by the heal.
  f.Step(60 * 3);
  EXPECT_EQ(boss->GetState(), EState::StartIdle);
  ASSERT_TRUE(f.StepUntil([&] { return boss->GetIsIntroAim(); }, 60 * 2));
  EXPECT_TRUE(boss->IsSearchTarget(false));
}

namespace {
// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// text and no error here.
std::string ShippedTable(const char* name) {
  std::ifstream in(std::string(BUNKER_SOURCE_DIR) + "/content/tables/" + name + ".csv", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

TEST(BossShipped, EveryBossStrikesWithoutABulletOrAnExplosionOfTheEnemyBase) {
  // Kinds that finish their strike through the enemy attack would fire a second shot or remove
  // themselves with either; each entrance is the kind's own and every charge takes time.
  EnemyField f({{"Datas/EnemyInfo", ShippedTable("EnemyInfo")}});
  int bosses = 0;
  for (const auto& [idx, rec] : f.td->EnemyInfo.DIC_Idx) {
    // Ordinary kinds in the table are skipped, so a newly added boss row is tested without
    // touching this code.
    if (rec->Grade != EEnemyGrade::Boss) continue;
    ++bosses;
    EXPECT_NE(rec->AtkType, EAtkType::Explosion) << idx;
    auto* boss = dynamic_cast<OEnemy_BossBase*>(f.Spawn(idx, {0.0f, 9.0f, 0.0f}));
    ASSERT_NE(boss, nullptr) << idx << ": " << f.templates->LastError();
    EXPECT_GT(boss->CastingTime, 0.0f) << idx;
    // A boss still on the bare base strikes through the enemy attack alone; its projectile is
    // its only shot.
    if (typeid(*boss) == typeid(OEnemy_BossBase)) {
      boss->Remove();
      continue;
    }
    // A far attacker is the kind that could fire the base class's bullet. A bullet speed of zero
    // is what the test takes as having none.
    if (rec->AtkType == EAtkType::Far) {
      EXPECT_FLOAT_EQ(boss->AtkBulletSpeed, 0.0f) << idx;
    }
    EXPECT_FALSE(boss->StartAnim.Use) << idx;
    // Each boss leaves before the next one is spawned, so the kinds are looked at one by one and
    // do not share the field.
    boss->Remove();
  }
  // Guards against a table that was empty or read wrongly, with which the loop would check nothing
  // and pass.
  EXPECT_GE(bosses, 3);
}

TEST(BossScenario, Boss90001WithoutARoarAnimationEndsItsEntranceByTheClock) {
  std::ifstream in(std::string(BUNKER_SOURCE_DIR) + "/content/templates/World/Enemy/90001_Enemy.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string tmpl = text.str();
  const std::string from = "\"boss_chief\"";
  // Must hold before the replace, which throws for a position of npos. It also shows that the
  // template still names this skeleton, so the swap below really changes something.
  ASSERT_NE(tmpl.find(from), std::string::npos);
  tmpl.replace(tmpl.find(from), from.size(), "\"enemy_basic\"");  // no "roar" in it
  // The edited text takes the place of the boss's template in this field alone, with 7 as the
  // seed. The skeleton swapped in has no roar that could report its end.
  EnemyField f({{"Datas/EnemyInfo", Lines({kBosses[0].record})}}, 7, {{"World/Enemy/90001_Enemy", tmpl}});
  auto* boss = dynamic_cast<OEnemy_90001*>(f.Spawn(90001, {0.5f, 9.0f, 0.0f}));
  ASSERT_NE(boss, nullptr);
  ASSERT_TRUE(f.StepUntil([&] { return boss->GetIsIntroAim(); }, 60 * 5));
  // With no animation to complete, the clock ends the entrance: roar due at 1.95 s, plus its 1.5
  // s, plus the 0.1 s allowance, which makes 3.55 s.
  EXPECT_NEAR(boss->GetIntroRunTime(), 1.95f + 1.5f + 0.1f, kDt);
}

// ---------------------------------------------------------------------------------------------
// Summons on HP lines
// ---------------------------------------------------------------------------------------------

namespace {
// Counts the enemies now on the field, not all that were ever spawned. A summoned enemy that died
// would be missing, so the tests must keep theirs alive.
int Count(EnemyField& f, int kind) {
  int n = 0;
  for (OEnemy* e : f.Enemies()) n += e->GetIdx() == kind ? 1 : 0;
  return n;
}
}  // namespace

// The boss has 1000 HP and lines at 0.75 and 0.5, linked through the 9002 at the end of its
// record. The first blow of 300 leaves 0.7, the second of 250 leaves 0.45, so each crosses exactly
// one line.
TEST(BossSummons, EachHPLineCallsTenOverTenSecondsAndASecondLineAddsTenWithoutResettingTheWait) {
  EnemyField f({{"Datas/EnemyInfo", Lines({"90002,1,1,Fire,Boss,Top,Far,Land,Normal,0,-1,1000,40,2.8,14,3.0,9002",
                                           "1006,1,1,Fire,Normal,Top,Near,Land,Normal,0,-0.01,100,1,1,1,1,"})},
                {"Datas/EnemyOption", Lines({"9002,BossHPLine,0.75", "9002,BossHPLine,0.5"})}});
  TStageInfoData stage;
  stage.Enemys = {1006, 1006, 90002};
  // The hook keeps the address of the local stage, so the stage has to stay in scope for as long
  // as the field is stepped.
  f.hooks->Stage = &stage;
  auto* boss = dynamic_cast<OEnemy_90002*>(f.Spawn(90002, {0.5f, 9.0f, 0.0f}));
  ASSERT_NE(boss, nullptr);
  ASSERT_TRUE(f.StepUntil([&] { return boss->GetIsIntroAim(); }, 60 * 5));
  ASSERT_TRUE(boss->OnDamage(f.hero, f.hero, 0, 300, false, false));  // 0.7: the first line
  EXPECT_EQ(boss->GetSummonLeft(), 10);
  f.Step(1);
  EXPECT_EQ(Count(f, 1006), 1) << "the first comes at once";
  // 270 frames are 4.5 s. At one a second that adds four to the first enemy, so five stand on the
  // field and five are still to come.
  f.Step(60 * 4 + 30);  // 4.5 s later: one a second
  EXPECT_EQ(Count(f, 1006), 5);
  const float wait = boss->GetSummonWait();
  ASSERT_TRUE(boss->OnDamage(f.hero, f.hero, 0, 250, false, false));  // 0.45: the second line
  // The five left from the first line and ten new ones. A line that replaced the remainder would
  // give 10 here.
  EXPECT_EQ(boss->GetSummonLeft(), 15);
  EXPECT_FLOAT_EQ(boss->GetSummonWait(), wait) << "the wait runs on";
  // Fifteen seconds for the fifteen outstanding summons at one a second.
  f.Step(60 * 15);
  EXPECT_EQ(Count(f, 1006), 20);
  EXPECT_EQ(boss->GetSummonLeft(), 0);
  // This leaves 440 of 1000 HP, still below both lines. Being under a line must not call again;
  // only crossing it does.
  ASSERT_TRUE(boss->OnDamage(f.hero, f.hero, 0, 10, false, false));
  EXPECT_EQ(boss->GetSummonLeft(), 0) << "each line calls once";
}

TEST(BossSummons, AStageWithoutOrdinaryEnemiesCallsNone) {
  struct Case {
    const char* name;
    std::vector<int> roster;
  };
  // In the second roster 1006 is an ordinary kind, but it stands behind a boss and must not be
  // picked either.
  for (const Case& c : {Case{"empty", {}}, Case{"a boss first", {90002, 1006}}}) {
    EnemyField f({{"Datas/EnemyInfo", Lines({"90002,1,1,Fire,Boss,Top,Far,Land,Normal,0,-1,1000,40,2.8,14,3.0,9002",
                                             "1006,1,1,Fire,Normal,Top,Near,Land,Normal,0,-0.01,100,1,1,1,1,"})},
                  {"Datas/EnemyOption", Lines({"9002,BossHPLine,0.75"})}});
    TStageInfoData stage;
    stage.Enemys = c.roster;
    f.hooks->Stage = &stage;
    auto* boss = dynamic_cast<OEnemy_90002*>(f.Spawn(90002, {0.5f, 9.0f, 0.0f}));
    ASSERT_TRUE(f.StepUntil([&] { return boss->GetIsIntroAim(); }, 60 * 5)) << c.name;
    ASSERT_TRUE(boss->OnDamage(f.hero, f.hero, 0, 300, false, false));
    f.Step(60 * 3);
    EXPECT_EQ(f.Enemies().size(), 1u) << c.name;
    // The ten are dropped and not kept waiting, so nothing could appear later in the battle.
    EXPECT_EQ(boss->GetSummonLeft(), 0) << c.name;
  }
}

namespace {
constexpr const char* kBreath = "90008,1,1,Water,Boss,Top,Near,Land,Normal,0,-1,5000,40,2.8,3.0,3.0,";
constexpr const char* kFirst = "1006,1,1,Fire,Normal,Top,Near,Land,Normal,0,-0.01,100,1,1,1,1,";
constexpr const char* kSecond = "1002,1,1,Metal,Normal,Top,Near,Land,Normal,0,-0.01,100,1,1,1,1,";

// Seconds into the battle at which each summon of the breath boss came, by kind.
struct SummonLog {
  // One entry per enemy, in order of arrival. Enemies that came in the same frame have equal
  // times, which is why a gap of zero is allowed below.
  std::vector<float> first, second;
  float introEnd = -1.0f;
};
// Plays one battle of the breath boss and notes when its summons arrive. The roster names 1006
// before 1002, and these make up the first and the second group.
SummonLog RunBreathSummons(std::uint64_t seed) {
  EnemyField f({{"Datas/EnemyInfo", Lines({kBreath, kFirst, kSecond})}}, seed);
  TStageInfoData stage;
  stage.Enemys = {1006, 1002, 90008};
  f.hooks->Stage = &stage;
  auto* boss = dynamic_cast<OEnemy_90008*>(f.Spawn(90008, {0.5f, 9.0f, 0.0f}));
  SummonLog log;
  // The untouched log keeps introEnd at -1, so the caller's first ASSERT reports the failed spawn.
  if (boss == nullptr) return log;
  int seen1 = 0, seen2 = 0;
  // The group number is 0 before the entrance ends as well as after both groups are done. The test
  // on introEnd keeps the loop going through that first stretch, and 60 s is the limit.
  for (int i = 0; i < 60 * 60 && (boss->GetSummonGroup() != 0 || log.introEnd < 0); ++i) {
    f.Step();
    if (log.introEnd < 0 && boss->GetIsIntroAim()) log.introEnd = f.Now();
    // Catches up one entry at a time, so two enemies arriving in one frame give two entries. It
    // relies on the count never falling during the run.
    for (; seen1 < Count(f, 1006); ++seen1) log.first.push_back(f.Now());
    for (; seen2 < Count(f, 1002); ++seen2) log.second.push_back(f.Now());
  }
  return log;
}
}  // namespace

TEST(BossSummons, Boss90008CallsTwoGroupsOfTenFromItsEntrancesEndWithSeededGaps) {
  const SummonLog log = RunBreathSummons(7);
  ASSERT_GT(log.introEnd, 0.0f);
  ASSERT_EQ(log.first.size(), 10u);
  ASSERT_EQ(log.second.size(), 10u);
  EXPECT_FLOAT_EQ(log.first.front(), log.introEnd) << "the first comes in the frame the entrance ends";
  EXPECT_NEAR(log.second.front() - log.first.back(), kDt, kDt * 0.01f) << "the second group starts the frame after";
  float spread = 0.0f;
  for (const auto* group : {&log.first, &log.second}) {
    for (std::size_t i = 1; i < group->size(); ++i) {
      const float gap = (*group)[i] - (*group)[i - 1];
      EXPECT_GE(gap, 0.0f);
      // A drawn gap can end between two frames and is then noticed at the next one, hence the
      // extra step.
      EXPECT_LE(gap, 2.0f + kDt) << "at most GapMax apart";
      // Despite its name this holds the longest gap found in either group, not the difference
      // between the longest and the shortest.
      spread = std::max(spread, gap);
    }
  }
  EXPECT_GT(spread, 0.1f) << "the gaps are drawn, not fixed";
  const SummonLog again = RunBreathSummons(7);
  EXPECT_EQ(again.first, log.first) << "the battle's seeded generator draws the gaps";
  EXPECT_EQ(again.second, log.second);
  // A different seed must give other times; otherwise the equality above would also hold for gaps
  // that ignore the seed.
  EXPECT_NE(RunBreathSummons(8).first, log.first);
}

TEST(BossSummons, Boss90008WithoutOrdinaryStageEnemiesCallsNoneButStillRunsBothGroups) {
  struct Case {
    const char* name;
    std::vector<int> roster;
  };
  for (const Case& c : {Case{"empty", {}}, Case{"bosses only", {90008, 90008}}}) {
    EnemyField f({{"Datas/EnemyInfo", Lines({kBreath, kFirst})}});
    TStageInfoData stage;
    stage.Enemys = c.roster;
    f.hooks->Stage = &stage;
    auto* boss = dynamic_cast<OEnemy_90008*>(f.Spawn(90008, {0.5f, 9.0f, 0.0f}));
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(f.StepUntil([&] { return boss->GetIsIntroAim(); }, 60 * 5)) << c.name;
    EXPECT_EQ(boss->GetSummonGroup(), 1) << c.name;
    // Twenty calls at no more than 2 s apart take 40 s at the longest, so 45 s is enough for both
    // groups to run empty.
    ASSERT_TRUE(f.StepUntil([&] { return boss->GetSummonGroup() == 0; }, 60 * 45)) << c.name;
    EXPECT_EQ(f.Enemies().size(), 1u) << c.name;
  }
}

TEST(BossScenario, Boss90008sRingWearsTheBurstsShockOnlyWhileItPlays) {
  EnemyField f({{"Datas/EnemyInfo", Lines({kBreath})}});
  auto* boss = dynamic_cast<OEnemy_90008*>(f.Spawn(90008, {0.5f, 9.0f, 0.0f}));
  ASSERT_NE(boss, nullptr);
  ASSERT_TRUE(f.StepUntil([&] { return !f.bunker->Hits.empty(); }, 60 * 30));
  OEff* ring = boss->GetShockRing();
  ASSERT_NE(ring, nullptr);
  // Gives the name of the material a part of the ring wears at this moment, read afresh on every
  // call, so the same lambda serves during and after the burst.
  const auto material = [&](const char* part) {
    auto* fx = ring->GetObject()->Find(part)->GetComponent<engine::render::ParticleSystemComponent>();
    return fx->SharedMaterial() ? fx->SharedMaterial()->name : std::string();
  };
  for (const char* part : {"Roar0", "Roar1", "Roar2"}) EXPECT_EQ(material(part), "Shock") << part;
  // The ring has one second to end. Its parts must then be back on their usual material, since the
  // burst's look was put on for this one use.
  ASSERT_TRUE(f.StepUntil([&] { return !ring->IsPlay; }, 60));
  for (const char* part : {"Roar0", "Roar1", "Roar2"}) EXPECT_EQ(material(part), "Ring") << part;
}

TEST(BossScenario, Boss90009WithNoBunkerInPlayWarnsSlamsAndCracksNothing) {
  EnemyField f({{"Datas/EnemyInfo", Lines({Record(90009)})}});
  auto* boss = dynamic_cast<OEnemy_90009*>(f.Spawn(90009, {0.5f, 9.0f, 0.0f}));
  ASSERT_NE(boss, nullptr);
  ASSERT_TRUE(f.StepUntil([&] { return boss->GetIsIntroAim(); }, 60 * 5));
  EXPECT_NEAR(boss->GetIntroRunTime(), 1.95f + 1.5f, 2 * kDt) << "its own clock";
  // Removed after the entrance, so the boss gets through that part normally and finds no target
  // when it starts to strike.
  f.bunker->Remove();
  bool struck = false;
  for (int i = 0; i < 60 * 12; ++i) {
    f.Step();
    // The animation time is negative while no strike runs. The flag remembers that one was seen,
    // because it may be over again by the last frame.
    struck = struck || boss->GetAtkAnimTime() >= 0.0f;
    EXPECT_EQ(boss->GetAtkEff(), nullptr);
  }
  EXPECT_TRUE(struck) << "it still goes through its strike";
  EXPECT_TRUE(f.bunker->Hits.empty());
  EXPECT_EQ(f.map->ValidatePools(), "");
}

// ---------------------------------------------------------------------------------------------
// The slam boss's big hit
// ---------------------------------------------------------------------------------------------

namespace {
/// The slam boss with `power` and an HP line at 0.75, through its entrance.
struct SlamField {
  // The boss has 1000 HP, so the 300 damage the tests deal takes it to 0.7 and over the line. The
  // result of the wait is not checked here; a test that depends on it asks GetIsIntroAim itself.
  explicit SlamField(const std::string& power)
      : record("90005,1,1,Fire,Boss,Top,Near,Land,Normal,0,-1,1000," + power + ",2.6,3.0,2.8,9005"),
        f({{"Datas/EnemyInfo", Lines({record.c_str()})},
           {"Datas/EnemyOption", Lines({"9005,BossHPLine,0.75"})}}) {
    boss = dynamic_cast<OEnemy_90005*>(f.Spawn(90005, {0.5f, 9.0f, 0.0f}));
    if (boss != nullptr) f.StepUntil([&] { return boss->GetIsIntroAim(); }, 60 * 5);
  }
  /// The animation now playing on track 0.
  std::string Anim() const { return boss->Spine->State().GetCurrent(0) ? boss->Spine->State().GetCurrent(0)->Animation().name : ""; }
  // Must stay declared before the field: members are initialised in the order of declaration, and
  // the field's table is built from this string's characters.
  std::string record;
  EnemyField f;
  OEnemy_90005* boss = nullptr;
};
}  // namespace

TEST(BossBigHit, AnHPLineMakesTheNextCastElevenSecondsOfFivePlaysAndItsStrikeTwentyTimesTheDamage) {
  SlamField s("13");
  OEnemy_90005* boss = s.boss;
  ASSERT_NE(boss, nullptr);
  ASSERT_TRUE(boss->GetIsIntroAim());
  ASSERT_EQ(boss->GetDamage_Main(boss, s.f.bunker), 13);
  // Two lines' worth of damage before the cast still arms one big hit.
  ASSERT_TRUE(boss->OnDamage(s.f.hero, s.f.hero, 0, 300, false, false));
  EXPECT_TRUE(boss->GetIsBigHitNext());
  // The flag set by the damage is spent when the next cast begins. At that point it moves from
  // GetIsBigHitNext to GetIsBigHit.
  ASSERT_TRUE(s.f.StepUntil([&] { return s.Anim() == "attack_idle"; }, 60 * 10));
  const float castStart = s.f.Now();
  EXPECT_TRUE(boss->GetIsBigHit());
  EXPECT_FALSE(boss->GetIsBigHitNext());
  // 11 / 2.4 is about 4.58, rounded up to five whole plays. They are then sped up to fit: five
  // plays are 12 s of animation, and at a time scale of 12 / 11, about 1.09, they take 11 s.
  EXPECT_EQ(boss->GetCastLoop(), 5) << "11 s over a 2.4 s casting animation";
  EXPECT_NEAR(boss->Spine->GetTimeScale(), 2.4f * 5.0f / 11.0f, 1e-5f);
  // The cast shakes in pulses every 0.45 s from its first frame.
  int pulses = 0, plays = 1;
  // Every play gets a track entry of its own, so a changed entry marks a new play. The count
  // starts at 1 because the first play is already running.
  auto entry = boss->Spine->State().GetCurrent(0);
  ASSERT_TRUE(s.f.StepUntil(
      [&] {
        // Only the cast's own amplitude counts, and only in the frame the shake begins, so a pulse
        // that lasts several frames is counted once.
        for (const auto& sh : s.f.map->GetShakes())
          if (sh.Amp == 6.0f && sh.Run <= kDt * 1.01f) ++pulses;
        auto cur = boss->Spine->State().GetCurrent(0);
        if (cur != entry && cur && cur->Animation().name == "attack_idle") ++plays;
        entry = cur;
        return s.Anim() == "attack";
      },
      60 * 14));
  EXPECT_EQ(plays, 5);
  // Each play may end up to a frame late: the skeleton starts the next one at the frame's end.
  EXPECT_NEAR(s.f.Now() - castStart, 11.0f, 6 * kDt) << "the strike follows the fifth play";
  // Pulses fall at 0, 0.45, 0.9 and so on up to 10.8 s. That is 24 whole intervals within 11 s and
  // one more for the pulse at the start.
  EXPECT_EQ(pulses, 25) << "one pulse every 0.45 s over 11 s";
  // Its strike: 13 becomes 260; the next one is plain.
  ASSERT_TRUE(s.f.StepUntil([&] { return s.f.bunker->Hits.size() >= 2; }, 60 * 20));
  EXPECT_FLOAT_EQ(s.f.bunker->Hits[0].damage, 260.0f);
  EXPECT_FLOAT_EQ(s.f.bunker->Hits[1].damage, 13.0f);
}

TEST(BossBigHit, AHugeBigHitIsHeldToTheIntRangeInsteadOfWrappingNegative) {
  // 20 × 200,000,000 is past the int range; computed narrow it would wrap into a negative hit.
  SlamField s("200000000");
  ASSERT_NE(s.boss, nullptr);
  ASSERT_TRUE(s.boss->OnDamage(s.f.hero, s.f.hero, 0, 300, false, false));
  ASSERT_TRUE(s.f.StepUntil([&] { return !s.f.bunker->Hits.empty(); }, 60 * 20));
  EXPECT_EQ(s.boss->GetCrackDamage(), std::numeric_limits<int>::max());
  // The hit is stored as a float, which cannot hold the largest int exactly, so a lower bound is
  // used in place of equality.
  EXPECT_GT(s.f.bunker->Hits[0].damage, 2.0e9f);
}

TEST(BossBigHit, ABigHitWhoseStrikeSlamsNothingIsSpentAndTheNextCastIsPlain) {
  SlamField s("0");  // no power: the strike event never slams
  ASSERT_NE(s.boss, nullptr);
  ASSERT_TRUE(s.boss->OnDamage(s.f.hero, s.f.hero, 0, 300, false, false));
  ASSERT_TRUE(s.f.StepUntil([&] { return s.Anim() == "attack_idle"; }, 60 * 10));
  EXPECT_TRUE(s.boss->GetIsBigHit());
  ASSERT_TRUE(s.f.StepUntil([&] { return s.Anim() == "attack"; }, 60 * 14));
  // The second cast decides the test: the first used up the big hit although its strike dealt
  // nothing, so this one must be back to a single play.
  ASSERT_TRUE(s.f.StepUntil([&] { return s.Anim() == "attack_idle"; }, 60 * 10));
  EXPECT_FALSE(s.boss->GetIsBigHit()) << "no line was crossed again";
  EXPECT_EQ(s.boss->GetCastLoop(), 1);
  EXPECT_TRUE(s.f.bunker->Hits.empty());
}

TEST(BossScenario, Boss90005sFlameWakesShowOnlyInFrames8To17AndAHalfOfItsStrike) {
  EnemyField f({{"Datas/EnemyInfo", Lines({Record(90005)})}});
  auto* boss = dynamic_cast<OEnemy_90005*>(f.Spawn(90005, {0.5f, 9.0f, 0.0f}));
  ASSERT_NE(boss, nullptr);
  int shown = 0, strikeFrames = 0;
  ASSERT_TRUE(f.StepUntil(
      [&] {
        engine::Object* wake = boss->GetFireWake(0);
        auto cur = boss->Spine->State().GetCurrent(0);
        // Stops only after a hit and once the attack animation is over, so the strike is observed
        // to its end and the wakes are also seen going out.
        const bool done = !f.bunker->Hits.empty() && (!cur || cur->Animation().name != "attack");
        // Before the wakes and the charge effect exist there is nothing to compare, so such frames
        // are left out of both counts.
        if (wake == nullptr || !cur || boss->GetChargeEff() == nullptr) return done;
        const float frame = cur->TrackTime() * 30.0f;
        const bool strike = cur->Animation().name == "attack";
        strikeFrames += strike ? 1 : 0;
        // Checked in both directions: a wake must show inside the span and must be hidden outside
        // it and in every other animation. Frame 8 belongs to the span, frame 17.5 does not.
        EXPECT_EQ(wake->ActiveSelf(), strike && frame >= 8.0f && frame < 17.5f) << cur->Animation().name << " " << frame;
        if (wake->ActiveSelf()) {
          ++shown;
          // The rotation is in degrees. A cosine of at least 0.67 keeps the wake within about 48
          // degrees of upright on either side.
          EXPECT_GE(std::cos(wake->LocalRotation() * 3.14159265f / 180.0f), 0.67f - 1e-4f) << "a wake never points down";
        }
        return done;
      },
      60 * 20));
  EXPECT_GT(strikeFrames, 0);
  // 9.5 animation frames at 30 a second are about 0.317 s, which is 19 steps. One more or less
  // depends on where the steps fall.
  EXPECT_NEAR(shown, 19, 1) << "frames 8 to 17.5 of 30 a second, at 60 steps a second";
  for (std::size_t i = 0; i < OEnemy_90005::FIRE_WAKES; ++i) EXPECT_NE(boss->GetFireWake(i), nullptr) << i;
}

// ---------------------------------------------------------------------------------------------
// The dumpling boss: its shot's aim, the crumbs of its hit and the held release pose
// ---------------------------------------------------------------------------------------------

TEST(BossDumpling, TheReleasePoseSpreadsStrikeFrames15To21OverPlayFrames15To38) {
  struct Case {
    float play, shown;
  };
  // The mapping is linear in pieces: play 15 to 19 gives 15 to 16, 19 to 28 gives 16 to 17, and
  // from 29 on three play frames make one shown frame until 21 is held. Play 23.5, for example, is
  // halfway from 19 to 28 and shows 16.5.
  for (const Case& c : {Case{15, 15}, Case{17, 15.5f}, Case{19, 16}, Case{23.5f, 16.5f}, Case{27.5f, 16.0f + 8.5f / 9.0f}, Case{28.9f, 17},
                        Case{29, 18}, Case{30.5f, 18.5f}, Case{32, 19}, Case{35, 20}, Case{38, 21}, Case{45, 21}})
    EXPECT_NEAR(OEnemy_90006::ReleaseFrame(c.play), c.shown, 1e-4f) << c.play;
  // The jump from 17 to 18 at play frame 29 stands as recorded.
  EXPECT_NEAR(OEnemy_90006::ReleaseFrame(29.0f) - OEnemy_90006::ReleaseFrame(28.999f), 1.0f, 1e-2f);
}

TEST(BossDumpling, ABunkerWithoutAnEnabledColliderIsMetOnTheCircleOfHalfItsBody) {
  EnemyField f({{"Datas/EnemyInfo", Lines({Record(90006)})}});
  f.bunker->GetCollider()->SetEnabled(false);
  const float r = f.bunker->GetMaxBodySize() * 0.5f;
  const Vec3 c = f.bunker->GetOffsetPosition();
  // The launch point is straight above the centre, so the point met is the top of the circle, at
  // the centre's height plus the radius.
  const Vec3 far = OEnemy_90006::BunkerSurface(*f.bunker, c + Vec3{0.0f, 10.0f, 0.5f});
  EXPECT_NEAR(far.x, c.x, 1e-5f);
  EXPECT_NEAR(far.y, c.y + r, 1e-5f);
  EXPECT_FLOAT_EQ(far.z, 0.5f) << "the launch point's z";
  // This point is about 0.36 radii from the centre and so inside the circle. It must come back
  // unchanged and not be pushed out to the edge.
  const Vec3 inside = c + Vec3{r * 0.3f, r * 0.2f, 0.0f};
  EXPECT_LT(Vec3::Distance(OEnemy_90006::BunkerSurface(*f.bunker, inside), inside), 1e-6f);
  f.bunker->GetCollider()->SetEnabled(true);
  // With the collider on, its shape is used instead of the circle. Its exact outline is left open;
  // it just may not reach higher than half the body size.
  const Vec3 onShape = OEnemy_90006::BunkerSurface(*f.bunker, c + Vec3{0.0f, 10.0f, 0.0f});
  EXPECT_LE(onShape.y, c.y + r + 1e-4f);
}

TEST(BossDumpling, AShotWhoseBunkerSurfaceMovedFliesOnToItAndOnlyThenHits) {
  EnemyField f({{"Datas/EnemyInfo", Lines({Record(90006)})}});
  auto* boss = dynamic_cast<OEnemy_90006*>(f.Spawn(90006, {0.5f, 9.0f, 0.0f}));
  ASSERT_NE(boss, nullptr);
  ASSERT_TRUE(f.StepUntil([&] { return boss->GetShot() != nullptr; }, 60 * 20));
  OEff_Boss_90006_Atk* shot = boss->GetShot();
  // A copy, since the shot overwrites its Contact when it aims again and the two are compared
  // after the hit.
  const Vec3 first = shot->Contact;
  ASSERT_NE(shot->Warning.Get(), nullptr) << "the shot took over the cast's warning";
  // Switching the collider off in flight moves the surface without moving the bunker, so any
  // change of the aim comes from the surface alone.
  f.bunker->GetCollider()->SetEnabled(false);  // its surface is now the circle of half its body
  ASSERT_TRUE(f.StepUntil([&] { return !f.bunker->Hits.empty(); }, 60 * 3));
  EXPECT_GT(Vec3::Distance(shot->Contact, first), 0.025f) << "re-aimed before the hit";
  EXPECT_EQ(f.bunker->Hits.size(), 1u);
  EXPECT_EQ(boss->GetShot(), nullptr);
  EXPECT_EQ(f.map->ValidatePools(), "");
}

TEST(BossDumpling, ItsHitSquashesTheDumplingAndThrowsThreeMirroredPairsOfCrumbs) {
  EnemyField f({{"Datas/EnemyInfo", Lines({Record(90006)})}});
  auto* boss = dynamic_cast<OEnemy_90006*>(f.Spawn(90006, {0.5f, 9.0f, 0.0f}));
  ASSERT_NE(boss, nullptr);
  OEff* hit = f.map->Load_Eff(EEffName::Boss_90006_Hit, EElement::None, 0);
  ASSERT_NE(hit, nullptr);
  hit->OnPlay();
  auto* ps = hit->GetObject()->Find("Dumpling")->GetComponent<engine::render::ParticleSystemComponent>();
  // Empties the system first, so the six particles found afterwards are exactly the crumbs thrown
  // by PressDumpling and their indices are known.
  ps->system.Clear();
  boss->PressDumpling(hit);
  EXPECT_EQ(ps->system.main.maxParticles, 7);
  ASSERT_TRUE(ps->system.sizeOverLifetime.enabled);
  EXPECT_NEAR(ps->system.sizeOverLifetime.x.Evaluate(1.0f), 1.54f, 1e-5f) << "widens";
  EXPECT_NEAR(ps->system.sizeOverLifetime.y.Evaluate(1.0f), 0.22f, 1e-5f) << "flattens";
  const auto& crumbs = ps->system.Particles();
  ASSERT_EQ(crumbs.size(), 6u);
  // The middles of three equal parts of the range 0 to 1: (i + 0.5) / 3.
  const float fs[] = {1.0f / 6.0f, 0.5f, 5.0f / 6.0f};
  // Crumbs lie in pairs, left at 2i and right at 2i + 1. A higher share flies less sideways and
  // more upwards, and is smaller and turned further. For 1/6 the right crumb has a speed of about
  // 1.47 sideways and 0.18 up, a size of about 0.118 and a turn of about 33.3 degrees.
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& left = crumbs[2 * i];
    const auto& right = crumbs[2 * i + 1];
    const float fi = fs[i];
    EXPECT_NEAR(left.position.x, -0.265f, 1e-6f);
    EXPECT_NEAR(right.position.x, 0.265f, 1e-6f);
    EXPECT_NEAR(right.velocity.x, (1.5f - fi) * 1.1f, 1e-5f) << i;
    EXPECT_NEAR(left.velocity.x, -right.velocity.x, 1e-6f) << "mirrored";
    EXPECT_NEAR(right.velocity.y, fi * 1.1f, 1e-5f);
    EXPECT_NEAR(right.startSize.x, (1.0f - 0.4f * fi) * 0.126f, 1e-6f);
    EXPECT_NEAR(right.rotation, (20.0f + 80.0f * fi) * 3.14159265f / 180.0f, 1e-5f);
    EXPECT_NEAR(left.rotation, -right.rotation, 1e-6f);
    EXPECT_FLOAT_EQ(right.startLifetime, 0.36f);
  }
  hit->Remove();
}

TEST(BossDumpling, TheStrikesAttachmentsAreHeldAtTheReleasePoseIntoIdleUntilPlayFrame39) {
  EnemyField f({{"Datas/EnemyInfo", Lines({Record(90006)})}});
  auto* boss = dynamic_cast<OEnemy_90006*>(f.Spawn(90006, {0.5f, 9.0f, 0.0f}));
  ASSERT_NE(boss, nullptr);
  ASSERT_TRUE(f.StepUntil([&] { return boss->GetIsReleaseHeld(); }, 60 * 20));
  engine::anim::Slot* held = boss->Spine->GetSkeleton().FindSlot("held");
  ASSERT_NE(held, nullptr);
  int heldOpenInStrike = 0, heldOpenInIdle = 0;
  float endedAt = -1.0f;
  for (int i = 0; i < 60 && endedAt < 0.0f; ++i) {
    f.Step();
    auto cur = boss->Spine->State().GetCurrent(0);
    ASSERT_TRUE(cur);
    const bool idle = cur->Animation().name == "idle";
    // Play frames go on counting when the strike, 30 frames long, gives way to idle. Idle frame 9
    // is therefore play frame 39, where the hold must end.
    const float play = cur->TrackTime() * 30.0f + (idle ? 30.0f : 0.0f);
    // Checked before the attachment, so the frame in which the hold ends is not counted as held.
    if (!boss->GetIsReleaseHeld()) {
      endedAt = play;
      break;
    }
    // The recorded strike shows the open basket over its frames 15 to 19; held, it stays open
    // until play frame 32, also after the return to idle.
    if (play >= 20.0f && play < 31.5f && held->attachment == "basket_open") ++(idle ? heldOpenInIdle : heldOpenInStrike);
  }
  // Play frames 20 to 30 take about 20 steps in the strike, but the short stretch in idle up to
  // 31.5 only about three, which is why the second limit is so much lower.
  EXPECT_GT(heldOpenInStrike, 10);
  EXPECT_GT(heldOpenInIdle, 0);
  // If the hold never ended within the 60 steps, endedAt would still be -1 and fail here.
  EXPECT_NEAR(endedAt, 39.0f, 1.0f);
  EXPECT_EQ(held->attachment, "basket") << "the regular pose once the hold ends";
}
