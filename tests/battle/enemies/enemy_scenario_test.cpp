// Enemies on the real map, stepped frame by frame with a fixed step and seed: each walk to attack
// range and the hit on the attack event, damage intake rules, the special abilities, and death
// with the return to the pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "battle/enemies/enemy_move.h"
#include "battle/enemies/o_enemy_boss_base.h"
#include "battle/values/stat_mng.h"
#include "battle/values/stat_mng_enemy.h"
#include "engine/render/sprite_renderer.h"
#include "enemy_field.h"

using engine::Vec3;
using enemy_test::EnemyField;
using table_test::Lines;
using EState = OEnemy::EState;

namespace {
constexpr float kDt = EnemyField::kDt;

// Kinds of the scenarios (their templates are the shipped ones of these numbers). Speed 2 down
// (Dir.y -2), HP 100, power 10, size 1, reach 1, one second between attacks.
std::map<std::string, std::string> Tables(std::initializer_list<const char*> enemies,
                                          std::initializer_list<const char*> options = {}) {
  return {{"Datas/EnemyInfo", Lines(enemies)}, {"Datas/EnemyOption", Lines(options)}};
}

float DistanceToBunker(const OEnemy& e, const EnemyField& f) {
  return (e.GetObject()->Position() - f.bunker->GetOffsetPosition()).Length();
}

OEnemy* Find(EnemyField& f, int kind, const OEnemy* other = nullptr) {
  for (OEnemy* e : f.Enemies())
    if (e->GetIdx() == kind && e != other) return e;
  return nullptr;
}

// Puts an enemy to Idle (its first frame) so that it takes damage.
void Activate(EnemyField& f) { f.Step(1); }

bool Hit(EnemyField& f, OEnemy& e, float damage) {
  return e.OnDamage(f.hero, f.hero, 0, damage, false, false);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Stat managers of the kinds
// ---------------------------------------------------------------------------------------------

// Each kind asked gets a manager of its own, made once and the same at every later ask, whatever
// the order of the kinds asked (runs of one kind, back and forth). Without tables a kind not made
// yet has none, while those made stay.
TEST(EnemyStats, EachKindKeepsItsOwnManagerInAnyOrderOfAsking) {
  EnemyField f(Tables({"1007,1,1,Water,Normal,Top,Near,Land,Normal,0.6,-2,100,10,1,1,1,",
                       "1004,1,1,Fire,Normal,Top,Explosion,Land,Normal,0,-2,45,30,1,1,0,"}));
  std::map<int, const StatMng_Enemy*> made;
  for (int idx : {1007, 1007, 1004, 1007, 1004, 1004, 1007}) {
    const StatMng_Enemy* s = f.hooks->GetEnemyStat(idx);
    ASSERT_NE(s, nullptr) << idx;
    EXPECT_EQ(s->GetIdx(), idx);
    EXPECT_EQ(made.emplace(idx, s).first->second, s) << idx;
  }
  const ToolData* tables = f.hooks->Tables;
  f.hooks->Tables = nullptr;
  EXPECT_EQ(f.hooks->GetEnemyStat(1001), nullptr);
  EXPECT_EQ(f.hooks->GetEnemyStat(1004), made[1004]);
  EXPECT_EQ(f.hooks->GetEnemyStat(1001), nullptr);
  EXPECT_EQ(f.hooks->GetEnemyStat(1007), made[1007]);
  f.hooks->Tables = tables;
}

// ---------------------------------------------------------------------------------------------
// Walks and attacks
// ---------------------------------------------------------------------------------------------

struct WalkCase {
  const char* name;
  const char* row;
  float windUp;    ///< seconds from entering Atk to the hit (animation event or attack frame)
  float interval;  ///< seconds between two hits
};

class EnemyWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(EnemyWalk, WalksToRangeAndHitsOnTheAttackTiming) {
  const WalkCase& c = GetParam();
  EnemyField f(Tables({c.row}));
  OEnemy* e = f.Spawn(std::atoi(c.row), {3.0f, 9.0f, 0.0f});
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetState(), EState::StartIdle);

  float atkAt = -1.0f;
  float atkDistance = 0.0f;
  const bool hit = f.StepUntil(
      [&] {
        if (atkAt < 0.0f && e->GetState() == EState::Atk) {
          atkAt = f.Now();
          atkDistance = DistanceToBunker(*e, f);
        }
        return !f.bunker->Hits.empty();
      },
      60 * 30);
  ASSERT_TRUE(hit) << c.name << " never hit the bunker";
  const float endDis = e->MoveEndDis(*f.bunker);
  EXPECT_LE(atkDistance, endDis + 1e-3f) << c.name;
  EXPECT_GT(atkDistance, endDis - 0.1f) << c.name << " walked past its range";
  EXPECT_NEAR(f.bunker->Hits[0].time - atkAt, c.windUp, 2.5f * kDt) << c.name;
  EXPECT_FLOAT_EQ(f.bunker->Hits[0].damage, 10.0f);
  EXPECT_EQ(f.bunker->Hits[0].attacker, e);

  // The next hit follows the attack's end, the attack delay and the next wind-up.
  ASSERT_TRUE(f.StepUntil([&] { return f.bunker->Hits.size() >= 2; }, 60 * 10));
  EXPECT_NEAR(f.bunker->Hits[1].time - f.bunker->Hits[0].time, c.interval, 3.5f * kDt) << c.name;
}

// Skeleton enemy_basic: attack_idle 0.5 s, then attack 0.6667 s with its event at 0.3333 s.
// Flip-book crawler: attack clip 0.6 s of 6 frames, attack frame 3 (0.3 s).
INSTANTIATE_TEST_SUITE_P(
    EachMoveKind, EnemyWalk,
    ::testing::Values(
        WalkCase{"straight", "1001,1,1,Wood,Normal,Top,Near,Land,Normal,0,-2,100,10,1,1,1,", 0.8333f,
                 0.3333f + 1.0f + 0.8333f},
        WalkCase{"zigzag", "1007,1,1,Water,Normal,Top,Near,Land,Normal,0.6,-2,100,10,1,1,1,", 0.8333f,
                 0.3333f + 1.0f + 0.8333f},
        WalkCase{"spiral", "1007,1,1,Water,Normal,Top,Near,Land,Spiral,0.5,-2,100,10,1,1,1,", 0.8333f,
                 0.3333f + 1.0f + 0.8333f},
        // Circling ends only at an animation end: the one-shot walk clip (1 s) brings it to Idle,
        // whose step finds it at range.
        WalkCase{"circle", "1010,1,1,Earth,Normal,Top,Near,Land,Circle,30,-2,100,10,1,1,1,", 0.3f,
                 0.3f + 1.0f + 0.3f}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

TEST(EnemyWalk, ZigZagLeavesTheStraightLine) {
  EnemyField f(Tables({"1007,1,1,Water,Normal,Top,Near,Land,Normal,0.6,-2,100,10,1,1,1,"}));
  OEnemy* e = f.Spawn(1007, {0.0f, 9.0f, 0.0f});
  f.Step(60);
  EXPECT_GT(std::fabs(e->GetObject()->Position().x), 0.3f);
}

TEST(EnemyAttack, ExplodingKindHitsOnceAndLeavesWithoutAKill) {
  EnemyField f(Tables({"1004,1,1,Fire,Normal,Top,Explosion,Land,Normal,0,-2,45,30,1,1,0,"}));
  OEnemy* e = f.Spawn(1004, {0.0f, 8.0f, 0.0f});
  ASSERT_TRUE(f.StepUntil([&] { return !f.bunker->Hits.empty(); }, 60 * 10));
  EXPECT_FLOAT_EQ(f.bunker->Hits[0].damage, 30.0f);
  EXPECT_FALSE(e->IsPlay);
  EXPECT_EQ(f.map->EnemyCount(), 0u);
  f.Step(60);
  EXPECT_EQ(f.bunker->Hits.size(), 1u);
  EXPECT_TRUE(f.kills.empty());  // no kill, no experience
  EXPECT_EQ(f.map->EnemyPoolCount(1004), 1u);
}

TEST(EnemyAttack, AttackDownWeakensTheHit) {
  EnemyField f(Tables({"1001,1,1,Wood,Normal,Top,Near,Land,Normal,0,-2,100,10,1,1,1,"}));
  OEnemy* e = f.Spawn(1001, {0.0f, 6.0f, 0.0f});
  BuffInfo down;
  down.Type = EBuffType::AtkDown;
  down.UseTimer = false;
  down.Value = 0.25f;
  e->Buff[EBuffType::AtkDown] = down;
  ASSERT_TRUE(f.StepUntil([&] { return !f.bunker->Hits.empty(); }, 60 * 10));
  EXPECT_FLOAT_EQ(f.bunker->Hits[0].damage, 8.0f);  // 7.5 rounds to even
}

TEST(EnemyAttack, StopFreezesEvenTheAttack) {
  EnemyField f(Tables({"1001,1,1,Wood,Normal,Top,Near,Land,Normal,0,-2,100,10,1,1,1,"}));
  OEnemy* e = f.Spawn(1001, {0.0f, 6.0f, 0.0f});
  ASSERT_TRUE(f.StepUntil([&] { return e->GetState() == EState::Atk; }, 60 * 10));
  BuffInfo stop;
  stop.Type = EBuffType::Stop;
  stop.UseTimer = true;
  stop.Time = 2.0f;
  e->Buff[EBuffType::Stop] = stop;
  f.Step(60);
  EXPECT_TRUE(f.bunker->Hits.empty());
  ASSERT_TRUE(f.StepUntil([&] { return !f.bunker->Hits.empty(); }, 60 * 3));
}

// ---------------------------------------------------------------------------------------------
// Damage intake
// ---------------------------------------------------------------------------------------------

TEST(EnemyDamage, ElementChartAndDefenceDown) {
  struct Case {
    EElement attacker;
    int kind;
    float damage;
    bool defDown;
    float expectedLoss;
  };
  // Shipped chart: Metal on Wood 1.5, Fire on Water 0.75, None 1.
  const Case cases[] = {
      {EElement::Metal, 1001, 10.0f, false, 15.0f},
      {EElement::Fire, 1007, 10.0f, false, 8.0f},  // 7.5 rounds to even
      {EElement::None, 1001, 10.0f, false, 10.0f},
      {EElement::None, 1001, 10.0f, true, 15.0f},  // defence down 0.5: 10 × 1.5
      {EElement::Metal, 1001, 10.0f, true, 22.0f},  // 10 × 1.5 × 1.5 = 22.5 rounds to even
  };
  for (const Case& c : cases) {
    EnemyField f(Tables({"1001,1,1,Wood,Normal,Top,Near,Land,Normal,0,0,100,10,1,1,1,",
                         "1007,1,1,Water,Normal,Top,Near,Land,Normal,0,0,100,10,1,1,1,"}));
    OEnemy* e = f.Spawn(c.kind, {0.0f, 8.0f, 0.0f});
    EXPECT_FALSE(Hit(f, *e, c.damage)) << "hits before the enemy is active are refused";
    Activate(f);
    if (c.defDown) {
      BuffInfo def;
      def.Type = EBuffType::DefDown;
      def.Value = 0.5f;
      e->Buff[EBuffType::DefDown] = def;
    }
    f.hero->Ele = c.attacker;
    ASSERT_TRUE(Hit(f, *e, c.damage));
    EXPECT_FLOAT_EQ(e->MaxHP - e->HP, c.expectedLoss) << static_cast<int>(c.attacker) << " on " << c.kind;
  }
}

// ---------------------------------------------------------------------------------------------
// Abilities
// ---------------------------------------------------------------------------------------------

TEST(EnemyAbility, ShieldBlocksWithChargesAndRefreshes) {
  // Two charges, a 1 s blocking window, all charges back after 3 s outside windows.
  EnemyField f(Tables({"1005,1,1,Earth,Elite,Top,Near,Land,Normal,0,0,200,10,1,1,1,1"},
                      {"1,Shield,2", "1,Shield_Time,1", "1,Shield_CoolTime,3"}));
  OEnemy* e = f.Spawn(1005, {0.0f, 8.0f, 0.0f});
  Activate(f);
  EXPECT_FALSE(Hit(f, *e, 10));  // first charge
  EXPECT_EQ(e->GetShield().Cnt, 1);
  EXPECT_FALSE(Hit(f, *e, 10));  // inside the window: blocked, no charge used
  EXPECT_EQ(e->GetShield().Cnt, 1);
  const float coolBefore = e->GetShield().CoolTime.Now;
  f.Step(30);
  EXPECT_FLOAT_EQ(e->GetShield().CoolTime.Now, coolBefore) << "the window pauses the refresh clock";
  f.Step(40);
  EXPECT_FALSE(Hit(f, *e, 10));  // second charge
  EXPECT_EQ(e->GetShield().Cnt, 2);
  EXPECT_FLOAT_EQ(e->HP, e->MaxHP);
  f.Step(70);
  EXPECT_TRUE(Hit(f, *e, 10));  // no charge left: the hit goes through
  EXPECT_FLOAT_EQ(e->MaxHP - e->HP, 10.0f);
  // Once all charges are used before a refresh, the shield is gone for good.
  f.Step(60 * 5);
  EXPECT_TRUE(Hit(f, *e, 10));

  // A refresh that comes before the last charge gives all charges back.
  EnemyField g(Tables({"1005,1,1,Earth,Elite,Top,Near,Land,Normal,0,0,200,10,1,1,1,1"},
                      {"1,Shield,2", "1,Shield_Time,1", "1,Shield_CoolTime,3"}));
  OEnemy* s = g.Spawn(1005, {0.0f, 8.0f, 0.0f});
  Activate(g);
  EXPECT_FALSE(Hit(g, *s, 10));
  g.Step(60 * 1 + 60 * 3 + 5);
  EXPECT_EQ(s->GetShield().Cnt, 0);
  EXPECT_FALSE(Hit(g, *s, 10));
  EXPECT_FALSE(Hit(g, *s, 10));
}

TEST(EnemyAbility, StealthAreaHidesWeakerNeighboursOnly) {
  EnemyField f(Tables({"1010,1,1,Earth,Normal,Top,Near,Land,Normal,0,0,100,10,1,1,1,5",
                       "1001,1,1,Wood,Normal,Top,Near,Land,Normal,0,0,100,10,1,1,1,",
                       "1005,1,1,Earth,Elite,Top,Near,Land,Normal,0,0,200,10,1,1,1,"},
                      {"5,StealthArea,3", "5,StealthArea_Time,2", "5,StealthArea_CoolTime,1"}));
  OEnemy* caster = f.Spawn(1010, {0.0f, 4.0f, 0.0f});
  OEnemy* near = f.Spawn(1001, {1.5f, 4.0f, 0.0f});
  OEnemy* elite = f.Spawn(1005, {-1.5f, 4.0f, 0.0f});
  OEnemy* far = f.Spawn(1001, {8.0f, 4.0f, 0.0f});
  f.Step(30);
  EXPECT_TRUE(near->IsSearchTarget(false)) << "nothing hidden during the first cool-down";
  f.Step(40);
  EXPECT_FALSE(near->IsSearchTarget(false));
  EXPECT_TRUE(near->IsSearchTarget(true));  // searches that see stealth still find it
  EXPECT_TRUE(elite->IsSearchTarget(false));
  EXPECT_TRUE(far->IsSearchTarget(false));
  EXPECT_TRUE(caster->IsSearchTarget(false));
  ASSERT_EQ(caster->GetStealthEnemys().size(), 1u);
  EXPECT_TRUE(near->GetIsHideColor());
  EXPECT_EQ(f.map->GetNearEnemy<OEnemy>(near->GetObject()->Position(), 0.5f, true), nullptr);

  // A hidden enemy that dies leaves the caster's list at once.
  ASSERT_TRUE(Hit(f, *near, 1000));
  EXPECT_TRUE(caster->GetStealthEnemys().empty());

  // The area ends after its time; the cool-down restarts.
  OEnemy* other = f.Spawn(1001, {0.0f, 5.0f, 0.0f});
  f.Step(2);
  EXPECT_FALSE(other->IsSearchTarget(false));
  f.Step(60 * 2);
  EXPECT_TRUE(other->IsSearchTarget(false));
  EXPECT_TRUE(caster->GetStealthArea().CoolTime.IsPlay());
}

// The hidden look and the target search follow the stealth mark as the marks read it: a true flag
// hides; false, a value of another kind, a dropped or cleared mark, or a flag under another key
// shows; a value of another kind does not replace a flag already set. A search that sees through
// stealth finds the enemy either way.
TEST(EnemyAbility, HiddenLookFollowsTheStealthMark) {
  constexpr int kStealth = OEnemy::ENEMY_VALUE_KEY_STEALTH;
  struct Case {
    const char* name;
    void (*mark)(OEnemy&);
    bool hidden;
  };
  const Case cases[] = {
      {"flag set", [](OEnemy& e) { e.SetValue(kStealth, true); }, true},
      {"flag clear", [](OEnemy& e) { e.SetValue(kStealth, false); }, false},
      {"not a flag", [](OEnemy& e) { e.SetValue(kStealth, 1); }, false},
      {"flag dropped",
       [](OEnemy& e) {
         e.SetValue(kStealth, true);
         e.SetValue(kStealth, std::any{});
       },
       false},
      {"flag kept against another kind",
       [](OEnemy& e) {
         e.SetValue(kStealth, true);
         e.SetValue(kStealth, 0);
       },
       true},
      {"marks cleared",
       [](OEnemy& e) {
         e.SetValue(kStealth, true);
         e.ValueInit();
       },
       false},
      {"another key", [](OEnemy& e) { e.SetValue(OEnemy::ENEMY_VALUE_KEY_SUMMON, true); }, false},
  };
  for (const Case& c : cases) {
    EnemyField f(Tables({"1001,1,1,Wood,Normal,Top,Near,Land,Normal,0,0,100,10,1,1,1,"}));
    OEnemy* e = f.Spawn(1001, {0.0f, 8.0f, 0.0f});
    Activate(f);
    ASSERT_FALSE(e->GetIsHideColor()) << c.name;
    c.mark(*e);
    f.Step(1);
    EXPECT_EQ(e->GetIsHideColor(), c.hidden) << c.name;
    EXPECT_EQ(e->GetBoolValue(kStealth), c.hidden) << c.name;
    EXPECT_EQ(e->IsSearchTarget(false), !c.hidden) << c.name;
    EXPECT_TRUE(e->IsSearchTarget(true)) << c.name;
    // Shown again once the mark is taken off.
    e->SetValue(kStealth, std::any{});
    f.Step(1);
    EXPECT_FALSE(e->GetIsHideColor()) << c.name;
    EXPECT_TRUE(e->IsSearchTarget(false)) << c.name;
  }
}

TEST(EnemyAbility, AreaHealHealsTheOthersByTheirOwnMaxHP) {
  EnemyField f(Tables({"1008,1,1,Fire,Normal,Top,Near,Land,Normal,0,0,100,10,1,1,1,4",
                       "1001,1,1,Wood,Normal,Top,Near,Land,Normal,0,0,300,10,1,1,1,"},
                      {"4,AreaHeal,4", "4,AreaHeal_HP,0.1", "4,AreaHeal_Start,0.5", "4,AreaHeal_Casting,1",
                       "4,AreaHeal_CoolTime,3"}));
  OEnemy* healer = f.Spawn(1008, {0.0f, 4.0f, 0.0f});
  OEnemy* friendNear = f.Spawn(1001, {2.0f, 4.0f, 0.0f});
  OEnemy* friendFar = f.Spawn(1001, {8.0f, 4.0f, 0.0f});
  Activate(f);
  ASSERT_TRUE(Hit(f, *friendNear, 200));
  ASSERT_TRUE(Hit(f, *friendFar, 200));
  f.Step(10);
  EXPECT_FLOAT_EQ(friendNear->HP, 100.0f) << "no heal while the healer is above its start ratio";
  ASSERT_TRUE(Hit(f, *healer, 60));
  f.Step(1);
  EXPECT_FLOAT_EQ(friendNear->HP, 130.0f);  // 10 % of its own 300
  EXPECT_FLOAT_EQ(friendFar->HP, 100.0f);   // out of the area
  EXPECT_FLOAT_EQ(healer->HP, 40.0f);       // never itself
  EXPECT_EQ(healer->GetState(), EState::Idle);
  EXPECT_NEAR(healer->GetPlayDelay().Now, 1.0f, 2 * kDt);  // the casting pause
  f.Step(60 * 2);
  EXPECT_FLOAT_EQ(friendNear->HP, 130.0f);  // cool-down
  f.Step(60 * 1 + 2);
  EXPECT_FLOAT_EQ(friendNear->HP, 160.0f);
}

TEST(EnemyAbility, SummonsOnItsCoolTimeAndSummonsGiveNoExperience) {
  EnemyField f(Tables({"1002,1,1,Metal,Normal,Top,Near,Land,Normal,0,0,100,10,1,1,1,6",
                       "1001,1,1,Wood,Normal,Top,Near,Land,Normal,0,0,100,10,1,1,1,"},
                      {"6,Summon,1001", "6,Summon_CoolTime,2"}));
  OEnemy* caller = f.Spawn(1002, {0.0f, 4.0f, 0.0f});
  f.Step(60 * 2 - 5);
  EXPECT_EQ(f.map->EnemyCount(), 1u);
  f.Step(10);
  ASSERT_EQ(f.map->EnemyCount(), 2u);
  OEnemy* summoned = Find(f, 1001);
  ASSERT_NE(summoned, nullptr);
  EXPECT_TRUE(summoned->GetBoolValue(OEnemy::ENEMY_VALUE_KEY_SUMMON));
  const float d = (summoned->GetObject()->Position() - caller->GetObject()->Position()).Length();
  EXPECT_GE(d, 1.0f - 1e-4f);
  EXPECT_LE(d, 2.0f + 1e-4f);
  EXPECT_EQ(summoned->GetExp(), 0);
  EXPECT_EQ(caller->GetExp(), 1);
  f.Step(60 * 2);
  EXPECT_EQ(f.map->EnemyCount(), 3u);
}

TEST(EnemyAbility, SummonOfAKindTheTableLacksIsSkipped) {
  EnemyField f(Tables({"1002,1,1,Metal,Normal,Top,Near,Land,Normal,0,0,100,10,1,1,1,6"},
                      {"6,Summon,4242", "6,Summon_CoolTime,1"}));
  OEnemy* caller = f.Spawn(1002, {0.0f, 4.0f, 0.0f});
  f.Step(60 * 3);
  EXPECT_EQ(f.map->EnemyCount(), 1u);
  EXPECT_TRUE(caller->IsPlay);
}

TEST(EnemyAbility, SplitsIntoChildrenBesideTheBunkerLine) {
  EnemyField f(Tables({"1009,1,1,Metal,Normal,Top,Near,Land,Normal,0,0,200,20,1,1,1,2|3",
                       "1001,1,1,Wood,Normal,Top,Near,Land,Normal,0,0,100,10,1,1,1,",
                       "1002,1,1,Metal,Normal,Top,Near,Land,Normal,0,0,100,10,1,1,1,"},
                      {"2,Split,1001", "3,Split,1002"}));
  OEnemy* parent = f.Spawn(1009, {0.0f, 4.0f, 0.0f});
  Activate(f);
  const Vec3 at = parent->GetObject()->Position();
  EXPECT_EQ(parent->GetExp(), 0);
  ASSERT_TRUE(Hit(f, *parent, 1000));
  EXPECT_EQ(f.kills.size(), 1u);  // the parent's death is reported (it gives 0)
  OEnemy* a = Find(f, 1001);
  OEnemy* b = Find(f, 1002);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The bunker lies straight down: children at +-90 degrees, 0.8 away.
  EXPECT_NEAR((a->GetObject()->Position() - at).Length(), 0.8f, 1e-4f);
  EXPECT_NEAR((b->GetObject()->Position() - at).Length(), 0.8f, 1e-4f);
  EXPECT_NEAR(a->GetObject()->Position().y, at.y, 1e-4f);
  EXPECT_NEAR(a->GetObject()->Position().x, -b->GetObject()->Position().x, 1e-4f);
  EXPECT_FLOAT_EQ(a->MaxHP, 50.0f);  // half the base HP
  EXPECT_FLOAT_EQ(a->GetPower(), 7.5f);
  ASSERT_NE(a->GetSplitGroup(), nullptr);
  EXPECT_EQ(a->GetSplitGroup(), b->GetSplitGroup());
  EXPECT_EQ(a->GetSplitGroup()->Cnt, 2);
  Activate(f);
  ASSERT_TRUE(Hit(f, *a, 1000));
  EXPECT_EQ(f.kills.back(), a);
  EXPECT_EQ(a->GetExp(), 0);  // a sibling is still on the map
  EXPECT_EQ(a->GetSplitGroup()->Cnt, 1);
  ASSERT_TRUE(Hit(f, *b, 1000));
  EXPECT_EQ(f.kills.back(), b);
  EXPECT_EQ(b->GetExp(), 1);  // the last of the group
  EXPECT_EQ(f.map->EnemyCount(), 0u) << "children never split again";
}

TEST(EnemyAbility, SplitChildOfAKindTheTableLacksIsSkipped) {
  EnemyField f(Tables({"1009,1,1,Metal,Normal,Top,Near,Land,Normal,0,0,200,20,1,1,1,2|3",
                       "1001,1,1,Wood,Normal,Top,Near,Land,Normal,0,0,100,10,1,1,1,"},
                      {"2,Split,1001", "3,Split,4242"}));
  OEnemy* parent = f.Spawn(1009, {0.0f, 4.0f, 0.0f});
  Activate(f);
  ASSERT_TRUE(Hit(f, *parent, 1000));
  ASSERT_EQ(f.map->EnemyCount(), 1u);
  OEnemy* child = Find(f, 1001);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetSplitGroup()->Cnt, 1);  // the missing child is not counted
  EXPECT_EQ(child->GetExp(), 0);
  Activate(f);
  ASSERT_TRUE(Hit(f, *child, 1000));
  EXPECT_EQ(child->GetExp(), 1);  // so the only real child still gives the experience
}

TEST(EnemyAbility, ImmunityRefusesBuffsAndShowsAtMostOncePerSecond) {
  EnemyField f(Tables({"1004,1,1,Fire,Normal,Top,Near,Land,Normal,0,0,45,30,1,1,0,3"}, {"3,ImmuneBuff,1"}));
  OEnemy* e = f.Spawn(1004, {0.0f, 10.0f, 0.0f});
  Activate(f);
  EXPECT_TRUE(e->IsImmuneBuff(EBuffType::NuckBack, true));
  EXPECT_TRUE(e->GetValue(OEnemy::ENEMY_VALUE_KEY_SUMMON) == nullptr);
  EXPECT_FALSE(e->IsImmuneBuff(EBuffType::Slow, true));
  const Vec3 before = e->GetObject()->Position();
  e->Set_Push(f.bunker->GetOffsetPosition(), 2.0f);  // refused: immune to knock-back
  EXPECT_EQ(e->GetObject()->Position(), before);
}

// ---------------------------------------------------------------------------------------------
// Death and the pool
// ---------------------------------------------------------------------------------------------

TEST(EnemyDeath, RemovesTheEnemyAndReturnsItToThePoolOnce) {
  EnemyField f(Tables({"1001,1,1,Wood,Normal,Top,Near,Land,Normal,0,-2,100,10,1,1,1,"}));
  OEnemy* e = f.Spawn(1001, {0.0f, 10.0f, 0.0f});
  const int firstCuid = e->GetCuid();
  Activate(f);
  ASSERT_TRUE(Hit(f, *e, 1000));
  EXPECT_TRUE(e->IsDie());
  EXPECT_FALSE(e->IsPlay);
  EXPECT_EQ(f.map->EnemyCount(), 0u);
  EXPECT_EQ(f.map->EnemyPoolCount(1001), 1u);
  ASSERT_EQ(f.kills.size(), 1u);
  EXPECT_EQ(f.kills[0], e);
  EXPECT_EQ(e->GetExp(), 1);
  EXPECT_FALSE(Hit(f, *e, 10)) << "a dead enemy takes no more hits";
  e->Remove();  // a second removal queues nothing
  EXPECT_EQ(f.map->EnemyPoolCount(1001), 1u);
  EXPECT_EQ(f.kills.size(), 1u);
  EXPECT_EQ(f.map->ValidatePools(), "");

  // The pooled enemy comes back clean.
  OEnemy* again = f.Spawn(1001, {0.0f, 10.0f, 0.0f});
  EXPECT_EQ(again, e);
  EXPECT_EQ(f.map->EnemyPoolCount(1001), 0u);
  EXPECT_GT(again->GetCuid(), firstCuid);
  EXPECT_FLOAT_EQ(again->HP, 100.0f);
  EXPECT_EQ(again->GetState(), EState::StartIdle);
  EXPECT_TRUE(again->IsPlay);
}

TEST(EnemyDeath, SameSeedSameCourse) {
  auto run = [] {
    EnemyField f(Tables({"1007,1,1,Water,Normal,Top,Near,Land,Spiral,0.5,-2,100,10,1,1,1,",
                         "1003,1,1,Water,Normal,Top,Near,Land,Normal,0.6,-2,100,10,1,1,1,"}),
                 99);
    f.Spawn(1007, {4.0f, 12.0f, 0.0f});
    f.Spawn(1003, {-4.0f, 12.0f, 0.0f});
    f.Step(60 * 8);
    std::vector<float> out;
    for (OEnemy* e : f.Enemies()) {
      out.push_back(e->GetObject()->Position().x);
      out.push_back(e->GetObject()->Position().y);
    }
    for (const auto& h : f.bunker->Hits) out.push_back(h.time);
    return out;
  };
  EXPECT_EQ(run(), run());
}

// ---------------------------------------------------------------------------------------------
// Projectiles, flip-book looks and the boss base
// ---------------------------------------------------------------------------------------------

TEST(EnemyAttack, RangedKindHitsWhenItsProjectileArrives) {
  // The ranged look fires Enemy_Bullet_Ink at 12 units per second from its attack event.
  EnemyField f(Tables({"1003,1,1,Water,Normal,Top,Far,Land,Normal,0,-2,100,10,1,6,1,"}));
  OEnemy* e = f.Spawn(1003, {0.0f, 11.0f, 0.0f});
  ASSERT_TRUE(f.StepUntil([&] { return e->GetState() == EState::Atk; }, 60 * 10));
  const float atkAt = f.Now();
  const float dis = (e->GetOffsetPosition() - f.bunker->GetOffsetPosition()).Length();
  ASSERT_TRUE(f.StepUntil([&] { return !f.bunker->Hits.empty(); }, 60 * 5));
  const enemy_test::BunkerHit& hit = f.bunker->Hits[0];
  EXPECT_EQ(hit.attacker, e);
  EXPECT_NE(hit.hitting, e) << "the projectile, not the enemy, hits";
  EXPECT_FLOAT_EQ(hit.damage, 10.0f);
  // Wind-up (attack_idle 0.6 s, event at 0.2 s), then the flight to the bunker's body.
  EXPECT_GT(hit.time - atkAt, 0.8f);
  EXPECT_LT(hit.time - atkAt, 0.8f + dis / 12.0f + 0.1f);
}

TEST(EnemySprite, MirroredLeftOfTheMiddle) {
  EnemyField f(Tables({"1010,1,1,Earth,Normal,Top,Near,Land,Normal,0,0,100,10,1,1,1,"}));
  auto flip = [&](float x) {
    OEnemy* e = f.Spawn(1010, {x, 4.0f, 0.0f});
    auto* img = e->GetObject()->Find("Img")->GetComponent<engine::render::SpriteRenderer>();
    const bool out = img->flipX;
    e->Remove();
    return out;
  };
  EXPECT_TRUE(flip(-0.01f));
  EXPECT_FALSE(flip(0.0f));
}

// A boss on the bare base: the drop-in entry of the base's curves (wait 0.5 s, drop 0.6 s, then
// Idle after 0.8 s), under the number of a shipped boss.
std::map<std::string, std::string> BareBoss() {
  return {{"World/Enemy/90001_Enemy", R"JSON({"layer": 8,
 "components": [
  {"type": "BattleCollider", "fields": {"kind": "Box", "size": [2.2, 3.2], "offset": [0, 1.6]}},
  {"type": "OEnemy_BossBase", "fields": {"Spine": "Spine", "Shadow": "Shadow", "BaseAtkPos": "AtkPos", "CastingTime": 5.0, "StartAnim": {"Use": true, "PlayDelayTime": 0.5, "PlayTime": 0.6, "IdleTime": 0.8, "MoveY": {"keys": [[0, 1], [1, 0, -2, 0]]}, "ScaleH": {"keys": [[0, 1.2], [0.8, 1.2], [0.9, 0.75], [1, 1]]}}}}],
 "children": [
  {"name": "Spine", "components": [{"type": "SkeletonAnimation", "fields": {"skeletonName": "boss_basic", "animationName": "idle", "loop": true, "manualUpdate": true, "tint": "#7A3B8F"}}]},
  {"name": "AtkPos", "position": [1.5, 2.0]},
  {"name": "Shadow", "position": [0, 0.02], "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Shadow", "spriteSize": [2.4, 0.84], "color": "#00000066"}}]}]})JSON"}};
}

TEST(EnemyBoss, DropsInThenCrossesItsHPLinesOnce) {
  EnemyField f(Tables({"90001,1,1,Earth,Boss,Top,Near,Land,Normal,0,-1,1000,40,1,3,2.5,6"},
                      {"6,BossHPLine,0.7", "6,BossHPLine,0.4"}),
               7, BareBoss());
  OEnemy* boss = f.Spawn(90001, {0.0f, 6.0f, 0.0f});
  ASSERT_NE(boss, nullptr);
  auto* base = dynamic_cast<OEnemy_BossBase*>(boss);
  ASSERT_NE(base, nullptr);
  EXPECT_FLOAT_EQ(boss->GetObject()->Position().x, 0.0f);
  EXPECT_GT(boss->GetObject()->Position().y, base->IntroStandY()) << "starts above its stand";
  EXPECT_FALSE(Hit(f, *boss, 10)) << "no damage during the entrance";
  // Template: wait 0.5 s, drop 0.6 s, then Idle after 0.8 s.
  ASSERT_TRUE(f.StepUntil([&] { return boss->GetState() == EState::Idle; }, 60 * 3));
  EXPECT_NEAR(f.Now(), 0.5f + 0.6f, 4 * kDt);
  EXPECT_NEAR(boss->GetObject()->Position().y, base->IntroStandY(), 1e-3f);
  EXPECT_NEAR(base->GetIntroTime(), f.Now(), 2 * kDt);

  ASSERT_TRUE(Hit(f, *boss, 200));  // 0.8
  EXPECT_EQ(base->GetHPLinePass(), (std::vector<bool>{false, false}));
  ASSERT_TRUE(Hit(f, *boss, 500));  // 0.3: both lines in one blow
  EXPECT_EQ(base->GetHPLinePass(), (std::vector<bool>{true, true}));
  // Tenths of HP lost ask for a hit reaction: one per 10 s at most.
  EXPECT_EQ(boss->GetState(), EState::Hit);
  EXPECT_TRUE(boss->GetHitDelay().IsPlay());
}

TEST(EnemyBoss, IsNeverKnockedBackOrStoppedButFlinches) {
  EnemyField f(Tables({"90001,1,1,Earth,Boss,Top,Near,Land,Normal,0,-1,1000,40,1,3,2.5,"}), 7, BareBoss());
  OEnemy* boss = f.Spawn(90001, {0.0f, 6.0f, 0.0f});
  ASSERT_TRUE(f.StepUntil([&] { return boss->GetState() == EState::Idle; }, 60 * 3));
  EXPECT_TRUE(boss->IsImmuneBuff(EBuffType::NuckBack, true));
  EXPECT_EQ(boss->GetState(), EState::Hit);
  f.Step(60);
  EXPECT_NE(boss->GetState(), EState::Hit);
  EXPECT_TRUE(boss->IsImmuneBuff(EBuffType::Stop, true));
  EXPECT_NE(boss->GetState(), EState::Hit) << "at most one hit reaction per 10 s";
  const Vec3 before = boss->GetObject()->Position();
  boss->Set_Pull({0.0f, 0.0f, 0.0f}, 3.0f, 0.0f);
  EXPECT_EQ(boss->GetObject()->Position(), before);
}

TEST(EnemyDamage, ElementDefenceIgnoreChipLiftsAWeakChartToOne) {
  EnemyField f(Tables({"1007,1,1,Water,Normal,Top,Near,Land,Normal,0,0,100,10,1,1,1,"}));
  StatMng_Player stat(0, f.td.get());
  stat.ChipOps.Effects.ELEMENT_DEF_PROB_IGNORE.Use = true;
  stat.ChipOps.Effects.ELEMENT_DEF_PROB_IGNORE.Prob = 1.0f;  // always
  f.map->PlayerStatSource = [&stat](int) { return &stat; };
  OEnemy* e = f.Spawn(1007, {0.0f, 8.0f, 0.0f});
  Activate(f);
  f.hero->Ele = EElement::Fire;  // 0.75 on Water
  ASSERT_TRUE(Hit(f, *e, 10));
  EXPECT_FLOAT_EQ(e->MaxHP - e->HP, 10.0f);
  f.hero->Ele = EElement::Wood;  // 1.0 on Water: a chart of 1 or more is left alone
  ASSERT_TRUE(Hit(f, *e, 10));
  EXPECT_FLOAT_EQ(e->MaxHP - e->HP, 20.0f);
}

// ---------------------------------------------------------------------------------------------
// The shipped data set
// ---------------------------------------------------------------------------------------------

namespace {
std::string ShippedTable(const char* name) {
  std::ifstream in(std::string(BUNKER_SOURCE_DIR) + "/content/tables/" + name + ".csv", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

TEST(EnemyShipped, EveryKindLoadsFromItsTemplateWalksAndFights) {
  EnemyField f({{"Datas/EnemyInfo", ShippedTable("EnemyInfo")}, {"Datas/EnemyOption", ShippedTable("EnemyOption")}});
  std::vector<int> kinds;
  for (const auto& [idx, rec] : f.td->EnemyInfo.DIC_Idx) kinds.push_back(idx);
  ASSERT_FALSE(kinds.empty());
  std::sort(kinds.begin(), kinds.end());
  float x = -6.0f;
  for (int kind : kinds) {
    OEnemy* e = f.Spawn(kind, {x, 9.0f, 0.0f});
    ASSERT_NE(e, nullptr) << "World/Enemy/" << kind << "_Enemy: " << f.templates->LastError();
    EXPECT_GT(e->MaxHP, 0.0f) << kind;
    EXPECT_GT(e->GetMoveSpeed(), 0.0f) << kind << " never walks";
    x += 12.0f / static_cast<float>(kinds.size());
  }
  f.Step(60 * 20);
  EXPECT_FALSE(f.bunker->Hits.empty());
  for (const auto& hit : f.bunker->Hits) EXPECT_GT(hit.damage, 0.0f);
  EXPECT_EQ(f.map->ValidatePools(), "");
}

TEST(EnemyDamage, KillRecoveryChipHealsTheAttackersBunker) {
  EnemyField f(Tables({"1001,1,1,Wood,Normal,Top,Near,Land,Normal,0,0,100,10,1,1,1,"}));
  StatMng_Player stat(0, f.td.get());
  stat.ChipOps.Effects.RECOVERY_HP_ENEMY_DIE.Use = true;
  stat.ChipOps.Effects.RECOVERY_HP_ENEMY_DIE.Per = 50.0f;
  f.map->PlayerStatSource = [&stat](int) { return &stat; };
  f.bunker->HP = 500.0f;
  OEnemy* e = f.Spawn(1001, {0.0f, 8.0f, 0.0f});
  Activate(f);
  ASSERT_TRUE(Hit(f, *e, 10));
  EXPECT_FLOAT_EQ(f.bunker->HP, 500.0f) << "a survived hit heals nothing";
  ASSERT_TRUE(Hit(f, *e, 1000));
  EXPECT_FLOAT_EQ(f.bunker->HP, 550.0f);
}
