// The bunker on the real map, stepped frame by frame with a fixed step and seed: it turns toward
// its target, fires on its cool time and hits; critical hits come at the formula's rate; defence
// reduces damage; its death ends the fight; shield skills and waves act as their records say.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/tables/table_fixture.h"
#include "battle/effects/o_eff.h"
#include "battle/values/game_value.h"
#include "bunker_field.h"

using bunker_scene::BunkerField;
using bunker_scene::TargetEnemy;
using bunker_scene::TargetHit;
using table_test::Lines;

namespace {
BattleInfo::PlayerInfo Player() {
  BattleInfo::PlayerInfo p;
  p.LV = 1;
  p.BunkerLV = 1;
  return p;
}
float AngleGap(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return std::fabs(d);
}
}  // namespace

// The smallest battle: a bunker, one enemy straight above it, two seconds of frames.
TEST(OBunker, TurnsTowardItsTargetFiresOnItsCoolTimeAndHits) {
  BunkerField f({}, Player());
  ASSERT_NE(f.bunker, nullptr);
  // Set up from the snapshot: level-1 HP and the level-0 shield's 250, power 70.
  EXPECT_FLOAT_EQ(f.bunker->MaxHP, 1250.0f);
  EXPECT_FLOAT_EQ(f.bunker->HP, 1250.0f);
  EXPECT_FLOAT_EQ(f.stat->GetPower(0, 0), 70.0f);
  EXPECT_FLOAT_EQ(f.bunker->GetCannonAngle(), 90.0f);  // resting to the left

  TargetEnemy* e = f.Spawn({0.0f, 20.0f, 0.0f});
  f.Step(1);
  EXPECT_EQ(f.bunker->GetTarget(), e);
  // 360 degrees a second: six degrees a frame toward 0 (straight up).
  f.Step(1);
  const float turned = f.bunker->GetCannonAngle();
  EXPECT_LT(turned, 90.0f);
  EXPECT_GT(turned, 70.0f);
  f.Step(30);
  EXPECT_LT(AngleGap(f.bunker->GetCannonAngle(), 0.0f), 1.0f);

  f.Step(240);
  const std::vector<TargetHit> main = e->HitsOf(0);
  ASSERT_GE(main.size(), 5u);
  // One hit per cool time (0.5 s), give or take a frame; damage is the formula's:
  // 70 × 1 × (1 + distance term) at y = 20 gives 70 × (1 + 0.1 − 0.2 × 20 / 49).
  for (std::size_t i = 1; i < main.size(); ++i) EXPECT_NEAR(main[i].time - main[i - 1].time, 0.5f, 0.02f) << i;
  const float plain = std::round(70.0f * (1.0f + 0.1f - 0.2f * 20.0f / 49.0f));
  for (const TargetHit& h : main) {
    if (!h.cri) {
      EXPECT_NEAR(h.damage, plain, 1.0f);
    }
  }
}

TEST(OBunker, CriticalHitsComeAtTheFormulasRate) {
  BunkerField f({{"Datas/UnitStat", Lines({"0,1,0,0,HPBase,1000", "0,1,0,0,Mulavalue,1", "0,1,0,0,CoolTimeBase,0.1",
                                            "0,1,0,0,Atk_Dis_Base,30", "0,1,0,0,SpeedBase,60",
                                            "0,1,0,0,Target_Speed,720", "0,1,0,0,Cri,0.25"})}},
                Player(), 99);
  TargetEnemy* e = f.Spawn({0.0f, 10.0f, 0.0f}, 1e12f, 1001, 3.0f);
  f.Step(60 * 75);
  const std::vector<TargetHit> main = e->HitsOf(0);
  ASSERT_GE(main.size(), 600u);
  int cri = 0;
  for (const TargetHit& h : main) cri += h.cri ? 1 : 0;
  // 5 % base + 25 % from the level table.
  EXPECT_NEAR(static_cast<double>(cri) / static_cast<double>(main.size()), 0.30, 0.05);
}

TEST(OBunker, DefenceReducesDamageAndBossHitsVibrate) {
  BunkerField f({}, Player());
  TargetEnemy* normal = f.Spawn({0.0f, 40.0f, 0.0f});
  TargetEnemy* boss = f.Spawn({3.0f, 40.0f, 0.0f}, 1e9f, 90001);
  EXPECT_TRUE(f.bunker->OnDamage(normal, nullptr, 0, 100.0f, false, true));
  EXPECT_FLOAT_EQ(f.bunker->HP, 1155.0f);  // 100 − defence 5
  EXPECT_TRUE(f.device.Vibrations().empty());
  EXPECT_TRUE(f.bunker->OnDamage(boss, nullptr, 0, 100.0f, false, true));
  EXPECT_FLOAT_EQ(f.bunker->HP, 1060.0f);
  ASSERT_EQ(f.device.Vibrations().size(), 1u);
  EXPECT_EQ(f.device.Vibrations()[0], OBunker::VIBRATE_BOSS_HIT_MS);
  // A hit that defence swallows is refused: no HP change.
  EXPECT_FALSE(f.bunker->OnDamage(normal, nullptr, 0, 5.0f, false, true));
  EXPECT_FLOAT_EQ(f.bunker->HP, 1060.0f);
  // Below 20 % HP the defence card takes its share off as well (a reduction, never a raise).
  f.stat->ChipOps.Effects.DEF_PER_UP_BUNKER_HP20 = {true, 0.5f};
  f.bunker->HP = 150.0f;
  EXPECT_TRUE(f.bunker->OnDamage(normal, nullptr, 0, 105.0f, false, true));
  EXPECT_FLOAT_EQ(f.bunker->HP, 100.0f);
  EXPECT_EQ(f.bunker->GetHPGaugeText(), "100 / 1250");
  // Outside the play state hits are ignored.
  f.playing = false;
  EXPECT_FALSE(f.bunker->OnDamage(normal, nullptr, 0, 500.0f, false, true));
}

TEST(OBunker, DeathEndsTheFightOnce) {
  BunkerField f({}, Player());
  TargetEnemy* e = f.Spawn({0.0f, 40.0f, 0.0f});
  EXPECT_TRUE(f.bunker->OnDamage(e, nullptr, 0, 2000.0f, false, true));
  EXPECT_LT(f.bunker->HP, 1.0f);
  EXPECT_EQ(f.deaths, 1);
  ASSERT_EQ(f.device.Vibrations().size(), 1u);
  EXPECT_EQ(f.device.Vibrations()[0], OBunker::VIBRATE_DEAD_MS);
  // A hit on the dead bunker (while the battle still plays) lowers HP but neither vibrates nor
  // ends the battle again.
  f.playing = true;
  EXPECT_TRUE(f.bunker->OnDamage(e, nullptr, 0, 100.0f, false, true));
  EXPECT_EQ(f.deaths, 1);
  EXPECT_EQ(f.device.Vibrations().size(), 1u);
}

TEST(OBunker, ShieldWavesByLostHpStartHalfASecondApart) {
  const std::string tables = Lines({"209,1,-1,-1,Value,0.2,1"});
  BattleInfo::PlayerInfo p = Player();
  BunkerField f({{"Datas/ItemOptionInfo", tables},
                 {"Datas/UnitStat", Lines({"0,1,0,0,HPBase,1000", "0,1,0,5,AreaBase,12", "0,1,0,5,SpeedBase,30"})}},
                p, 11, [](StatMng_Player& s) { s.SetItemOP(209); });
  const engine::Vec3 o = f.bunker->GetPosition();
  TargetEnemy* e = f.Spawn({o.x, o.y + 4.0f, 0.0f});
  // 1250 (with the shield's 250) → 690: 2.24 gap-steps of 250 → two waves (defence 0 here).
  EXPECT_TRUE(f.bunker->OnDamage(e, nullptr, 0, 560.0f, false, false));
  // The first wave leaves at once, the second 0.5 s later; each grows to 12 at 30 a second.
  std::vector<float> starts;
  int live = f.LiveEffs(EEffName::Bunker_Shield_Wave);
  if (live > 0) starts.push_back(0.0f);
  for (int i = 0; i < 90; ++i) {
    f.Step(1);
    const int now = f.LiveEffs(EEffName::Bunker_Shield_Wave);
    if (now > live) starts.push_back(f.run);
    live = now;
  }
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_NEAR(starts[1] - starts[0], 0.5f, 0.05f);
  EXPECT_EQ(live, 0);  // both reached their full size and ended
  // Each wave's own shape strikes the enemy once, when its edge (radius 0.5 x scale) reaches the
  // enemy's body 3.5 away: about 0.22 s after it leaves. Power 70 at a share of 1.
  const std::vector<TargetHit> waveHits = e->HitsOf(static_cast<int>(BunkerAtk::Shield_Wave));
  ASSERT_EQ(waveHits.size(), 2u);
  EXPECT_NEAR(waveHits[0].time - starts[0], 0.22f, 0.03f);
  EXPECT_NEAR(waveHits[1].time - waveHits[0].time, 0.5f, 0.02f);
  for (const TargetHit& h : waveHits) EXPECT_FLOAT_EQ(h.damage, 70.0f);
  EXPECT_FLOAT_EQ(f.bunker->HP, 690.0f) << "a wave never strikes its own bunker";
  // Healing does not re-arm them.
  f.bunker->HP = 1250.0f;
  EXPECT_TRUE(f.bunker->OnDamage(e, nullptr, 0, 560.0f, false, false));
  EXPECT_EQ(f.LiveEffs(EEffName::Bunker_Shield_Wave), 0);
}

TEST(OBunker, SteamModeAlternatesByVolleyCounts) {
  BunkerField f({{"Datas/UnitStat", Lines({"0,1,0,0,HPBase,1000", "0,1,0,0,Mulavalue,1", "0,1,0,0,CoolTimeBase,0.5",
                                            "0,1,0,0,Atk_Dis_Base,30", "0,1,0,0,SpeedBase,30",
                                            "0,1,0,0,Target_Speed,720", "0,1,0,1,StartBase,3",
                                            "0,1,0,1,EndBase,2"})}},
                Player(), 11, [](StatMng_Player& s) { s.UseSubAtk(0, 1); });
  f.Spawn({0.0f, 10.0f, 0.0f});
  std::vector<bool> modeAfterVolley;
  float last = f.bunker->GetAtkTime().Now;
  for (int frame = 0; frame < 60 * 3 && modeAfterVolley.size() < 6; ++frame) {
    f.Step(1);
    const float now = f.bunker->GetAtkTime().Now;
    if (now > last + 0.1f) modeAfterVolley.push_back(f.bunker->IsSteamPack());  // a volley left
    last = now;
  }
  // Volleys 1–3 normal (the third switches steam on), 4–5 steam (the fifth switches it off).
  const std::vector<bool> want{false, false, true, true, false, false};
  EXPECT_EQ(modeAfterVolley, want);
}

TEST(OBunker, ShieldMinesLieAroundTheBunkerAndExplodeOnceWithAFireField) {
  const std::string skills = Lines({"1,1,1,1,50,0,4,2,1,1", "2,1,1,1,10,0,0.5,3,0,0"});
  BattleInfo::PlayerInfo p = Player();
  p.ShieldLV = 1;
  BunkerField f({{"Datas/ShieldSkill", skills}}, p);
  ASSERT_EQ(f.bunker->ShieldMineCount(), 4u);
  EXPECT_FLOAT_EQ(f.bunker->GetShieldSkillValue(1), 50.0f);
  // An enemy beside the mine straight above the bunker (ring radius 2 × 3.5 = 7).
  const engine::Vec3 o = f.bunker->GetOffsetPosition();
  TargetEnemy* e = f.Spawn({o.x, o.y + 7.5f, 0.0f});
  f.Step(2);
  EXPECT_EQ(f.bunker->ShieldMineCount(), 3u);
  const std::vector<TargetHit> blast = e->HitsOf(-1);
  ASSERT_GE(blast.size(), 1u);
  EXPECT_FLOAT_EQ(blast[0].damage, 35.0f);  // power 70 × 50 %
  // The fire field stays for its 3 s and burns what its own shape touches once a second, for
  // power 70 x 10 %.
  EXPECT_EQ(f.LiveEffs(EEffName::Bunker_Shield_Fire_Field), 1);
  const float exploded = blast[0].time;
  f.Step(60 * 2);
  EXPECT_EQ(f.LiveEffs(EEffName::Bunker_Shield_Fire_Field), 1);
  f.Step(70);
  EXPECT_EQ(f.LiveEffs(EEffName::Bunker_Shield_Fire_Field), 0);
  const std::vector<TargetHit> burns = e->HitsOf(-1);
  ASSERT_EQ(burns.size(), 4u);  // the blast, then three seconds of burning
  for (std::size_t i = 1; i < burns.size(); ++i) {
    EXPECT_NEAR(burns[i].time - exploded, static_cast<float>(i), 0.05f) << i;
    EXPECT_FLOAT_EQ(burns[i].damage, 7.0f) << i;
  }
  EXPECT_EQ(f.bunker->ShieldMineCount(), 3u);  // exploded mines are not replaced
}

TEST(OBunker, BarrierStrikesOnNewContactAfterItsCoolDownAndBurnsRestart) {
  const std::string skills = Lines({"4,1,1,1,100,0,2,5,0.5,0", "5,1,1,1,3,0,20,1,0,0"});
  BattleInfo::PlayerInfo p = Player();
  p.ShieldLV = 1;
  BunkerField f({{"Datas/ShieldSkill", skills}, {"Datas/BuffInfo", Lines({"1,Fire,1,1,1,3,1,0.1,0,0"})}}, p);
  const engine::Vec3 o = f.bunker->GetOffsetPosition();
  TargetEnemy* a = f.Spawn({o.x + 1.0f, o.y + 1.5f, 0.0f});
  TargetEnemy* b = f.Spawn({o.x - 1.0f, o.y + 1.5f, 0.0f});
  f.Step(1);
  // Two enemies arriving together: one strike, 70 each; both burn.
  EXPECT_EQ(a->HitsOf(-1).size(), 1u);
  EXPECT_EQ(b->HitsOf(-1).size(), 1u);
  EXPECT_FLOAT_EQ(a->HitsOf(-1)[0].damage, 70.0f);
  EXPECT_EQ(f.bunker->ShieldBarrierDotCount(), 2u);
  EXPECT_NEAR(f.bunker->GetShieldBarrierCool(), 5.0f, 0.05f);
  // A third arriving during the cool down is not struck.
  TargetEnemy* c = f.Spawn({o.x, o.y + 1.8f, 0.0f});
  f.Step(70);
  EXPECT_TRUE(c->HitsOf(-1).empty());
  // Burns tick each second at 20 % of power (14).
  bool ticked = false;
  for (const TargetHit& h : a->HitsOf(-1)) ticked = ticked || std::fabs(h.damage - 14.0f) < 0.5f;
  EXPECT_TRUE(ticked) << a->HitsOf(-1).size();
  // A burning enemy that dies takes its timer with it.
  a->OnDamage(f.bunker, -1, 1e12f, false, false);
  f.Step(1);
  EXPECT_EQ(f.bunker->ShieldBarrierDotCount(), 1u);
}

TEST(OBunker, DodgeNeverAgainstBosses) {
  const std::string skills = Lines({"6,1,1,1,100,0,0,0,0,0"});
  BattleInfo::PlayerInfo p = Player();
  p.ShieldLV = 1;
  BunkerField f({{"Datas/ShieldSkill", skills}}, p);
  EXPECT_FLOAT_EQ(f.bunker->GetShieldDodge(), 1.0f);
  TargetEnemy* normal = f.Spawn({0.0f, 40.0f, 0.0f});
  TargetEnemy* boss = f.Spawn({3.0f, 40.0f, 0.0f}, 1e9f, 90001);
  EXPECT_FALSE(f.bunker->OnDamage(normal, nullptr, 0, 100.0f, false, true));
  EXPECT_TRUE(f.bunker->OnDamage(boss, nullptr, 0, 100.0f, false, true));
}

TEST(OBunker, LockedShieldGivesNoSkills) {
  const std::string skills = Lines({"1,1,1,1,50,0,4,2,1,1", "6,1,1,1,100,0,0,0,0,0"});
  BattleInfo::PlayerInfo p = Player();
  p.ShieldLV = 1;
  BunkerField f({{"Datas/ShieldSkill", skills},
                 {"Datas/ActiveCondition_Content", Lines({"HQ_Shield_Upgrade,0,UI/Lock/Shield,92002,1,UserLV,8,0"})}},
                p);
  f.bunker->Hooks.IsShieldOpen = {};  // no battle manager answers the lock: it stays locked
  f.bunker->SetData({0});
  EXPECT_EQ(f.bunker->ShieldMineCount(), 0u);
  EXPECT_FLOAT_EQ(f.bunker->GetShieldDodge(), 0.0f);
}

TEST(OBunker, AShieldOpenInTheLobbyCountsInTheBattleWithNoOtherAnswerToItsLock) {
  // No battle manager answers the lock: the player's record says what the lobby said.
  const std::string skills = Lines({"1,1,1,1,50,0,4,2,1,1", "6,1,1,1,100,0,0,0,0,0"});
  struct Case {
    bool open;
    float dodge;
  };
  float hpLocked = 0.0f;
  for (const Case c : {Case{false, 0.0f}, Case{true, 1.0f}}) {
    BattleInfo::PlayerInfo p = Player();
    p.ShieldLV = 1;
    p.ShieldOpen = c.open;
    BunkerField f({{"Datas/ShieldSkill", skills},
                   {"Datas/ShieldUpgrade", Lines({"1,0,160,4000,6"})},
                   {"Datas/ActiveCondition_Content", Lines({"HQ_Shield_Upgrade,0,UI/Lock/Shield,92002,1,UserLV,8,0"})}},
                  p);
    f.bunker->Hooks.IsShieldOpen = {};
    f.bunker->SetData({0});
    EXPECT_FLOAT_EQ(f.bunker->GetShieldDodge(), c.dodge) << c.open;
    if (c.open) {
      EXPECT_GT(f.bunker->MaxHP, hpLocked) << "the shield level's HP";
    } else {
      hpLocked = f.bunker->MaxHP;
    }
  }
}

// The chip records acting on real battle objects: further hits, recovery on kills, buffs held
// by a record, the max-HP fire tick and DiaoChan's burn follow-up.
TEST(ChipEffectsOnTheMap, FurtherHitsAfterASurvivedHit) {
  BunkerField f({}, Player());
  TargetEnemy* e = f.Spawn({0.0f, 60.0f, 0.0f}, 1000.0f);
  ChipEffects& fx = f.stat->ChipOps.Effects;
  EXPECT_FALSE(fx.OnEnemyHit(*e, f.bunker, 0, false, 10.0));  // nothing switched on
  fx.ONE_MOER_DMG_ATK_ENEMY = {true, 0.1f, 0.5f};
  // min(1000 × 0.1, 0.5 × the bunker's largest critical hit 70 × 1.25 = 87.5 → 88) = 44.
  EXPECT_TRUE(fx.OnEnemyHit(*e, f.bunker, 0, false, 10.0));
  ASSERT_EQ(e->HitsOf(-1).size(), 1u);
  EXPECT_FLOAT_EQ(e->HitsOf(-1)[0].damage, 44.0f);
  // A further hit (attack number -1) sets off nothing again.
  EXPECT_FALSE(fx.OnEnemyHit(*e, f.bunker, -1, false, 44.0));
  fx.ONE_MOER_DMG_ATK_ENEMY.Use = false;
  fx.ONE_MOER_DMG_CRI_ATK_ENEMY = {true, 0.5f, 2.0f};
  EXPECT_FALSE(fx.OnEnemyHit(*e, f.bunker, 0, false, 30.0));  // only after critical hits
  EXPECT_TRUE(fx.OnEnemyHit(*e, f.bunker, 0, true, 30.0));
  EXPECT_FLOAT_EQ(e->HitsOf(-1).back().damage, 60.0f);
}

TEST(ChipEffectsOnTheMap, KillsHealTheAttackersBunker) {
  BunkerField f({}, Player());
  TargetEnemy* elite = f.Spawn({0.0f, 60.0f, 0.0f}, 10.0f, 1002);
  ChipEffects& fx = f.stat->ChipOps.Effects;
  fx.RECOVERY_HP_ENEMY_DIE = {true, 50.0f};
  fx.RECOVERY_HP_SPECIAL_ENEMY_DIE = {true, 0.1f};
  f.bunker->HP = 500.0f;
  fx.OnEnemyDie(*elite, EEnemyGrade::Elite, f.bunker);
  EXPECT_FLOAT_EQ(f.bunker->HP, 500.0f + 50.0f + 125.0f);
  EXPECT_FLOAT_EQ(f.bunker->GetHPGaugeRate(), 675.0f / 1250.0f);
  fx.OnEnemyDie(*elite, EEnemyGrade::Normal, f.bunker);
  EXPECT_FLOAT_EQ(f.bunker->HP, 725.0f);
}

TEST(ChipEffectsOnTheMap, HeldBuffsFireTicksAndBurnFollowUps) {
  BunkerField f({{"Datas/BuffInfo", Lines({"1,Fire,1,1,1,5,1,0.02,0.5,0", "2,Stop,1,1,1,2,0,0,0,0"})}}, Player());
  TargetEnemy* e = f.Spawn({0.0f, 60.0f, 0.0f}, 1000.0f);
  ChipEffects& fx = f.stat->ChipOps.Effects;
  ChipBuff stop;
  EXPECT_EQ(stop.Apply(e, f.bunker), nullptr);  // none held
  stop.Offer(f.td->Get_TBuffInfo(2), ChipBuff::Keep::TimeLarger);
  EXPECT_NE(stop.Apply(e, f.bunker), nullptr);
  EXPECT_TRUE(e->IsBuff(EBuffType::Stop));

  // The fire tick: min(1000 × 0.02, power 70 × 0.5) = 20, last-chip-only.
  const TBuffInfoData* fire = f.td->Get_TBuffInfo(1);
  BuffInfo* burning = e->SetBuff(fire, f.bunker);
  ASSERT_NE(burning, nullptr);
  ChipEffects::Calc_Fire(e, burning, fire, f.bunker, f.stat->GetPower(0, 0));
  ASSERT_EQ(e->HitsOf(GameValue::ATKNO_LASTCHIP_ONLY).size(), 1u);
  EXPECT_FLOAT_EQ(e->HitsOf(GameValue::ATKNO_LASTCHIP_ONLY)[0].damage, 20.0f);

  // Burn follow-up: the burning enemy opens the window; it stays open 3 s after the burn ends.
  fx.UNIT_DIAOCHAN_ONE_MOER_DMG_3SEC.Use = true;
  fx.UNIT_DIAOCHAN_ONE_MOER_DMG_3SEC.Add = 0.01f;
  fx.UNIT_DIAOCHAN_ONE_MOER_DMG_3SEC.Max = 0.5f;
  fx.UseBurnFollowUp(f.bunker, e, 70.0f);
  EXPECT_EQ(e->HitsOf(GameValue::ATKNO_LASTCHIP_ONLY).size(), 2u);
  EXPECT_FLOAT_EQ(e->HitsOf(GameValue::ATKNO_LASTCHIP_ONLY)[1].damage, 10.0f);  // min(1000 × 0.01, 35)
  e->RemoveBuff(EBuffType::Fire);
  fx.StepBurnFollowUp(2.0f);
  fx.UseBurnFollowUp(f.bunker, e, 70.0f);
  EXPECT_EQ(e->HitsOf(GameValue::ATKNO_LASTCHIP_ONLY).size(), 3u);
  fx.StepBurnFollowUp(1.5f);
  fx.UseBurnFollowUp(f.bunker, e, 70.0f);
  EXPECT_EQ(e->HitsOf(GameValue::ATKNO_LASTCHIP_ONLY).size(), 3u);
}
