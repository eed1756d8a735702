// Diao Chan on the real map: blades spread over the enemies in range, a blade that ends at the
// edge and leaves its whirlwind there, the jet stream's band of the last 50 quads that carries an
// enemy along, and an attack event without a target that drops the attack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/effects/o_eff_diao_chan_atk.h"
#include "battle/effects/o_eff_diao_chan_jet_stream.h"
#include "battle/heroes/diao_chan/o_unit_diao_chan.h"
#include "battle/heroes/dian_wei/o_unit_dian_wei.h"
#include "battle/map/battle_collider.h"
#include "engine/physics/world.h"
#include "engine/core/object.h"
#include "hero_field.h"

using engine::Vec3;
using hero_test::HeroField;
using table_test::Lines;
using Atk = OUnit_DiaoChan::AtkName;

namespace {
constexpr int kDiao = 11;
// Stat calls take attack numbers as plain ints, so the enum is cast in this one place.
constexpr int A(Atk a) { return static_cast<int>(a); }

// Holds just the rows these tests load, hero 11 and enemy 1001; the HeroField constructor fills in
// ElementChart when it is absent.
std::map<std::string, std::string> Tables() {
  return {
      {"Datas/UnitInfo", Lines({"11,Unit,1061,1111,Diao_Chan_Base,UI/Unit/Icon_Diao_Chan,1119,1,0,1"})},
      {"Datas/EnemyInfo", Lines({"1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,100000,10,1.0,1.5,1.2,"})},
  };
}

/// Blades of size 2 flying 10 a second for 40 units, striking every 0.3 s; one attack only.
void PlainDiao(StatMng_Player& s) {
  // Must run first: the options below add to these values. Speed becomes 30 − 20 = 10 and the cool
  // time 1 + 99 = 100 s, far past the 240 frames the tests wait for a blade.
  hero_test::SetPlainStats(s, kDiao);
  // Cancels the base critical chance, and a chance of 0 or less never hits, so damage does not
  // depend on the random roll.
  s.SetOption(kDiao, -1, EOptionType::Cri, -GameValue::USER_BASE_CRI);
  s.SetOption(kDiao, 0, EOptionType::SpeedBase, -20.0f);
  s.SetOption(kDiao, 0, EOptionType::Move_Dis_Base, 40.0f);
  s.SetOption(kDiao, 0, EOptionType::CoolTimeBase, 99.0f);
}

// Null when the hero cannot be loaded or the object is of another type.
OUnit_DiaoChan* AddDiao(HeroField& f) { return dynamic_cast<OUnit_DiaoChan*>(f.AddHero(kDiao)); }

// Type alone is not enough: Playing<OEff> asks for the common effect type, so the name picks out
// the whirlwind, and IsPlay leaves out effects that have ended but still exist.
template <typename T>
std::vector<T*> Playing(HeroField& f, EEffName name) {
  std::vector<T*> out;
  for (T* e : f.engine.FindObjectsOfType<T>())
    if (e->IsPlay && e->EffName == name) out.push_back(e);
  return out;
}
}  // namespace

// Three blades for two enemies force the target choice to start over. The blades are told apart by
// heading alone, so the order in which they were created does not matter.
TEST(DiaoChan, ThreeBladesOnTwoEnemiesTakeTheTargetTheOtherAndTheNearestAgain) {
  HeroField f(Tables());
  PlainDiao(*f.stat);
  // Adds to the one blade an attack has anyway: 1 + 2 = 3.
  f.stat->SetOption(kDiao, 0, EOptionType::Add, 2.0f);  // three blades
  OUnit_DiaoChan* d = AddDiao(f);
  ASSERT_NE(d, nullptr);
  // The two enemies lie well apart in direction, on either side of the vertical, so one blade
  // cannot match both headings within the 0.05 used below.
  OEnemy* near = f.Spawn(1001, {-3.0f, 15.0f, 0.0f});
  OEnemy* far = f.Spawn(1001, {8.0f, 22.0f, 0.0f});
  // Stops on the first frame that shows a blade, before the enemies have time to walk away from
  // the headings the blades were given.
  ASSERT_TRUE(f.StepUntil([&] { return !Playing<OEff_Diao_Chan_Atk>(f, EEffName::Diao_Chan_Atk).empty(); }, 240));
  const auto blades = Playing<OEff_Diao_Chan_Atk>(f, EEffName::Diao_Chan_Atk);
  ASSERT_EQ(blades.size(), 3u);
  const Vec3 from = d->GetAtkPosition();
  // Unit vector in the plane from the attack position to the enemy's offset position, which makes
  // it directly comparable with a blade's Dir.
  const auto heads = [&](const OEnemy* e) {
    const Vec3 to = e->GetOffsetPosition() - from;
    const float len = std::hypot(to.x, to.y);
    return Vec3{to.x / len, to.y / len, 0.0f};
  };
  int toNear = 0, toFar = 0;
  for (const OEff_Diao_Chan_Atk* b : blades) {
    if (Vec3::Distance(b->Dir, heads(near)) < 0.05f) ++toNear;
    if (Vec3::Distance(b->Dir, heads(far)) < 0.05f) ++toFar;
  }
  EXPECT_EQ(toNear, 2) << "the target, and the nearest again once both were taken";
  EXPECT_EQ(toFar, 1);
}

TEST(DiaoChan, ABladeWithoutBouncesEndsAtTheEdgeAndLeavesItsWhirlwindThere) {
  HeroField f(Tables());
  PlainDiao(*f.stat);
  f.stat->UseSubAtk(kDiao, A(Atk::WhirlWind));
  // Three seconds of life keep the whirlwind playing when the blade's end is noticed, so it can
  // still be found then.
  f.stat->SetOption(kDiao, A(Atk::WhirlWind), EOptionType::CastingBase, 3.0f);
  f.stat->SetOption(kDiao, A(Atk::WhirlWind), EOptionType::IntervalBase, 0.5f);
  f.stat->SetOption(kDiao, A(Atk::WhirlWind), EOptionType::AreaBase, 2.0f);
  OUnit_DiaoChan* d = AddDiao(f);
  f.Spawn(1001, {0.0f, 20.0f, 0.0f});
  ASSERT_TRUE(f.StepUntil([&] { return !Playing<OEff_Diao_Chan_Atk>(f, EEffName::Diao_Chan_Atk).empty(); }, 240));
  OEff_Diao_Chan_Atk* blade = Playing<OEff_Diao_Chan_Atk>(f, EEffName::Diao_Chan_Atk)[0];
  EXPECT_TRUE(blade->IsWallRemove);
  // A full flight of 40 units at 10 a second takes 4 s, or 240 frames, so the limit of 600 leaves
  // ample room. The wait stops on the frame the blade ends.
  ASSERT_TRUE(f.StepUntil([&] { return !blade->IsPlay; }, 600));
  const auto winds = Playing<OEff>(f, EEffName::Diao_Chan_WhirlWind);
  ASSERT_EQ(winds.size(), 1u);
  // Half a unit further along the flight must already be outside, which puts the whirlwind within
  // 0.5 of the edge without naming the edge's coordinates.
  EXPECT_FALSE(f.map->IsInArea(winds[0]->GetPosition() + blade->Dir * 0.5f)) << "at the edge";
  // Had the blade flown its whole distance upwards, it would have ended around y 40.
  EXPECT_LT(winds[0]->GetPosition().y, 40.0f) << "not after the full flight";
  (void)d;
}

TEST(DiaoChan, TheJetStreamKeepsTheLastFiftyQuadsAndCarriesAnEnemyAlong) {
  HeroField f(Tables());
  PlainDiao(*f.stat);
  // Adds to the 40 from PlainDiao, for 240 units in all.
  f.stat->SetOption(kDiao, 0, EOptionType::Move_Dis_Base, 200.0f);
  f.stat->SetOption(kDiao, 0, EOptionType::SpeedBase, -29.0f);  // 1 a second: stays in the area
  f.stat->UseSubAtk(kDiao, A(Atk::JetStream));
  f.stat->SetOption(kDiao, A(Atk::JetStream), EOptionType::AreaBase, 3.0f);
  f.stat->SetOption(kDiao, A(Atk::JetStream), EOptionType::PullBase, 1.0f);
  OUnit_DiaoChan* d = AddDiao(f);
  OEnemy* e = f.Spawn(1001, {0.0f, 20.0f, 0.0f});
  ASSERT_TRUE(f.StepUntil([&] { return !Playing<OEff_Diao_Chan_JetStream>(f, EEffName::Diao_Chan_JetStream).empty(); }, 240));
  OEff_Diao_Chan_JetStream* stream = Playing<OEff_Diao_Chan_JetStream>(f, EEffName::Diao_Chan_JetStream)[0];
  // Long enough for the band to fill, so the counts below read its cap and not a band still
  // growing.
  f.Step(60);
  EXPECT_EQ(stream->_segCount, 50);
  // The physics shape has to hold as many paths as the effect counts quads; otherwise the band
  // would strike where it is no longer kept.
  EXPECT_EQ(f.map->Shapes().GetPathCount(stream->GetCollider()->Shape()), 50);
  // An enemy put into the band is carried along the blade's direction at the pull's speed.
  const Vec3 dir{stream->_lastMoveDir.x, stream->_lastMoveDir.y, 0.0f};
  // The quads sit in a ring of 50, so an index counted from the head has to wrap: with a head of
  // 10, (10 + 45) % 50 is slot 5.
  const auto& q = stream->_worldQuad[static_cast<std::size_t>((stream->_segHead + 45) % 50)];
  // Corners 0 and 2 are opposite, so their midpoint is the middle of the quad.
  const Vec3 inside{(q[0].x + q[2].x) / 2.0f, (q[0].y + q[2].y) / 2.0f, 0.0f};
  // The offset is taken off so that the enemy's body point, and not its base position, lands
  // inside the quad.
  e->SetPosition(inside - e->GetOffset());
  const Vec3 before = e->GetPosition();
  f.Step(6);
  const Vec3 moved = e->GetPosition() - before;
  // The dot product keeps just the movement along the blade's direction; sideways drift does not
  // count. With a pull of 1 that is 3 × 0.1 = 0.3 units.
  const float along = moved.x * dir.x + moved.y * dir.y;
  EXPECT_NEAR(along, GameValue::NUCKBACK_SPEED_MULTI * 0.1f, 0.05f) << "pull × 3 units a second for 0.1 s";
  (void)d;
}

TEST(DiaoChan, AnAttackEventWithoutATargetDropsTheAttack) {
  HeroField f(Tables());
  PlainDiao(*f.stat);
  OUnit_DiaoChan* d = AddDiao(f);
  f.Step();
  // Sets up by hand a target lost between the start of the attack and its event, then fires the
  // event directly.
  d->State = OUnit::EState::attack;
  d->Target = nullptr;
  // Read before the event, since a dropped attack must not count as a started cool time.
  const int cools = d->CoolTimeCnt;
  d->StartActiveAtk();
  EXPECT_EQ(d->State, OUnit::EState::idle);
  EXPECT_EQ(d->CoolTimeCnt, cools) << "no cool time";
  EXPECT_TRUE(Playing<OEff_Diao_Chan_Atk>(f, EEffName::Diao_Chan_Atk).empty());
}

TEST(DiaoChan, DianWeisExplosionBorrowsTheWhirlwindOfHerPlayTime) {
  HeroField f(Tables());
  PlainDiao(*f.stat);
  const int w = A(Atk::WhirlWind);
  // Set before she is added, so her play starts with a whirlwind of size 2 that lives 1 s.
  f.stat->SetOption(kDiao, w, EOptionType::CastingBase, 1.0f);
  f.stat->SetOption(kDiao, w, EOptionType::IntervalBase, 0.5f);
  f.stat->SetOption(kDiao, w, EOptionType::AreaBase, 2.0f);
  f.stat->SetOption(kDiao, w, EOptionType::Mulavalue_Area, 1.0f);
  // Dian Wei with his Diao Chan card, fixed to throw nothing himself.
  f.stat->UseSubAtk(1, 100);
  f.stat->UseSubAtk(1, 1);
  hero_test::SetPlainStats(*f.stat, 1);
  f.stat->SetOption(1, 0, EOptionType::Atk_Dis_Base, -29.0f);
  OUnit_DiaoChan* d = AddDiao(f);
  auto* dian = dynamic_cast<OUnit_DianWei*>(f.AddHero(1));
  ASSERT_NE(dian, nullptr);
  f.Step();
  // Cards after her play start: a bigger whirlwind of her own, a longer life for both.
  f.stat->SetOption(kDiao, w, EOptionType::AreaBase, 2.0f);
  f.stat->SetOption(kDiao, w, EOptionType::CastingBase, 1.0f);
  // The timer effect serves merely as something that marks a place for the explosion.
  OEff* at = f.map->Load_Eff(EEffName::Timer, EElement::None, 1);
  at->SetPosition({0.0f, 12.0f, 0.0f});
  dian->StartAtk_Main_Explosion(at);
  at->Remove();
  const auto winds = Playing<OEff>(f, EEffName::Diao_Chan_WhirlWind);
  ASSERT_EQ(winds.size(), 1u);
  EXPECT_TRUE(winds[0]->HasValue(OUnit::UNIT_VALUE_KEY_BORROW_ATK));
  EXPECT_FLOAT_EQ(winds[0]->GetObject()->LocalScale().x, 2.0f) << "the size of her play time";
  EXPECT_FLOAT_EQ(winds[0]->GetMaxTime(), 2.0f) << "the live lifetime (1 s, then a card of 1 s more)";
  // Her own whirlwind, by contrast, takes the live size of 4.
  OEff* own = d->Play_WhirlWind({0.0f, 5.0f, 0.0f}, false);
  ASSERT_NE(own, nullptr);
  EXPECT_FLOAT_EQ(own->GetObject()->LocalScale().x, 4.0f);
}

// The hits are made by calling OnTrigger_Main directly, so each step of the list
// DefDownArea_Enemys can be checked without waiting for a blade to fly.
TEST(DiaoChan, TheAreaDefenceDownChipLowersTheEnemiesAroundAStruckOneOnceInTheirLife) {
  std::map<std::string, std::string> tables = Tables();
  tables["Datas/BuffInfo"] = Lines({"4,DefDown,1,2,1.0,30,0,0.15,0,0"});
  HeroField f(tables);
  PlainDiao(*f.stat);
  f.stat->ChipOps.Effects.m_UNIT_DIAOCHAN_USE_DEFDOWN_DEFDOWN_TARGET_AREA.Buff = f.td->Get_TBuffInfo(4);
  OUnit_DiaoChan* d = AddDiao(f);
  ASSERT_NE(d, nullptr);
  // Keeps her from attacking by herself, which would add hits the counts below do not expect.
  d->CoolTime.Init(100.0f);
  OEnemy* struck = f.Spawn(1001, {0.0f, 15.0f, 0.0f});
  // 1.5 from the struck enemy is inside the blade's reach of 2; the 9 of the next one is outside.
  OEnemy* beside = f.Spawn(1001, {1.5f, 15.0f, 0.0f});
  OEnemy* away = f.Spawn(1001, {9.0f, 15.0f, 0.0f});
  f.Step();
  // A blade of size 2 strikes the first: the chip reaches the enemies within 2 of it.
  OEff* blade = f.map->Load_Eff(EEffName::Diao_Chan_Atk, EElement::None, kDiao);
  ASSERT_NE(blade, nullptr);
  blade->GetObject()->SetLocalScale({2.0f, 2.0f, 1.0f});
  blade->SetPosition(struck->GetPosition());
  d->OnTrigger_Main(blade, struck);
  EXPECT_TRUE(struck->IsBuff(EBuffType::DefDown));
  EXPECT_TRUE(beside->IsBuff(EBuffType::DefDown));
  EXPECT_FALSE(away->IsBuff(EBuffType::DefDown));
  // The struck enemy and the one beside it; the distant one is not listed.
  EXPECT_EQ(d->DefDownArea_Enemys.size(), 2u);
  // Struck again while listed: nothing more is lowered, even a newcomer beside it.
  OEnemy* late = f.Spawn(1001, {-1.5f, 15.0f, 0.0f});
  // The late enemy is also 1.5 away and would be lowered if the area were searched again, so it
  // shows that a listed enemy stops the chip before any search.
  d->OnTrigger_Main(blade, struck);
  EXPECT_FALSE(late->IsBuff(EBuffType::DefDown));
  // An enemy that ends leaves the list, and its pooled object comes back unlisted.
  beside->Remove();
  EXPECT_EQ(d->DefDownArea_Enemys.size(), 1u);
  OEnemy* reused = f.Spawn(1001, {9.0f, 20.0f, 0.0f});
  // Proves the pool really handed back the same object; without that, the next check would say
  // nothing about stale entries.
  EXPECT_EQ(reused, beside);
  EXPECT_EQ(std::count(d->DefDownArea_Enemys.begin(), d->DefDownArea_Enemys.end(), reused), 0);
  blade->Remove();
}
