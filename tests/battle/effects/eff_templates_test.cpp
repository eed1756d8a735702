// The shipped effect templates: each loads from the map's pool as the kind its callers expect,
// and every projectile an enemy kind names exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/effects/o_eff_chase_move.h"
#include "battle/effects/o_eff_dis_rot.h"
#include "battle/effects/o_eff_drone.h"
#include "battle/effects/o_eff_gauges.h"
#include "battle/effects/o_eff_liu_bei_pulse_wave.h"
#include "battle/effects/o_eff_move.h"
#include "battle/effects/o_eff_throw.h"
#include "battle/effects/o_eff_timer.h"
#include "battle/effects/o_eff_tree.h"
#include "battle/effects/o_eff_zhao_yun_atk.h"
#include "eff_fixture.h"

namespace bunker_test {
namespace {

// Each value selects one case of the switch in the loading test. All but Plain name a class the
// loaded effect must cast to; Plain asks only that the effect keeps playing until it is removed.
enum class Kind { Timer, Move, Plain, HP, Shield, DisRot, Tree, Arrow, Chase, Throw, Drone, Wave };

struct Shipped {
  EEffName name;
  Kind kind;
};

// The list is written by hand, so the loading test covers just the effects named here, and a new
// template needs its own row. The kind must match the effect's class and also how it ends: a
// lasting effect listed as Timer fails the cast, and one that ends by itself within 30 frames
// fails as Plain.
std::vector<Shipped> ShippedEffects() {
  std::vector<Shipped> out;
  for (EEffName n : {EEffName::Explosion, EEffName::Timer, EEffName::Unit_Appear, EEffName::Push_Teleport_Start,
                     EEffName::Push_Teleport_End, EEffName::Monster_Summon, EEffName::Monster_Hide,
                     EEffName::Monster_Immune, EEffName::Monster_Shield_Hit, EEffName::Monster_Split,
                     EEffName::Monster_Hit, EEffName::Monster_Death, EEffName::Monster_Explosion, EEffName::Boss_Start,
                     EEffName::Boss_Landing, EEffName::Boss_Death, EEffName::Enemy_Bullet_Shadow_Hit,
                     EEffName::Enemy_Bullet_Venom_Hit, EEffName::Enemy_Bullet_Shell_Hit, EEffName::Enemy_Bullet_Laser_Hit,
                     EEffName::Enemy_Bullet_Ember_Hit, EEffName::Enemy_Bullet_Ink_Hit, EEffName::Enemy_Bullet_Rock_Hit,
                     EEffName::Enemy_Bullet_Lance_Hit, EEffName::Cao_Cao_Explosion, EEffName::Char6_ActiveSkill,
                     EEffName::Char6_ActiveSkill_Hit, EEffName::Dian_Wei_Explosion,
                     EEffName::Guan_Yu_Explosion}) {
    out.push_back({n, Kind::Timer});
  }
  // Projectiles go under Move, which also requires a collider; their hit pictures are in the Timer
  // group above.
  for (EEffName n : {EEffName::Enemy_Bullet_Shadow, EEffName::Enemy_Bullet_Venom, EEffName::Enemy_Bullet_Shell,
                     EEffName::Enemy_Bullet_Laser, EEffName::Enemy_Bullet_Ember, EEffName::Enemy_Bullet_Ink,
                     EEffName::Enemy_Bullet_Rock, EEffName::Enemy_Bullet_Lance}) {
    out.push_back({n, Kind::Move});
  }
  for (EEffName n : {EEffName::Lu_Bu_Cloud, EEffName::Lu_Bu_Shockwave, EEffName::Zhao_Yun_Hit, EEffName::Zhao_Yun_Dust,
                     EEffName::Char3_ActiveSkill, EEffName::Char3_ActiveSkill_Hit, EEffName::Sun_Shangxiang_Muzzle,
                     EEffName::Sun_Shangxiang_Atk_Hit, EEffName::Sun_Shangxiang_Hit, EEffName::Sun_Shangxiang_Explosion})
    out.push_back({n, Kind::Timer});
  for (EEffName n : {EEffName::Zhao_Yun_Atk, EEffName::Zhao_Yun_Atk_Illusion, EEffName::Zhao_Yun_Atk_Small})
    out.push_back({n, Kind::Arrow});
  out.push_back({EEffName::Dian_Wei_Atk, Kind::Chase});
  out.push_back({EEffName::Dian_Wei_Atk_Sub, Kind::Chase});
  out.push_back({EEffName::Dian_Wei_Fire_Field, Kind::Plain});
  out.push_back({EEffName::Diao_Chan_WhirlWind, Kind::Plain});
  out.push_back({EEffName::Diao_Chan_JetStream, Kind::Plain});
  out.push_back({EEffName::Diao_Chan_Atk, Kind::Move});
  for (EEffName n : {EEffName::Lu_Bu_Atk_Move, EEffName::Sun_Shangxiang_Shuriken, EEffName::Sun_Shangxiang_Shuriken_Small})
    out.push_back({n, Kind::Move});
  // Unlike Lu_Bu_Atk_Move in the row before, this one swings around at a set distance, so it is
  // checked as a DisRot.
  out.push_back({EEffName::Lu_Bu_Atk, Kind::DisRot});
  out.push_back({EEffName::Buff_Stop, Kind::Plain});
  out.push_back({EEffName::Elite_HP, Kind::HP});
  out.push_back({EEffName::Monster_Shield, Kind::Shield});
  out.push_back({EEffName::Cao_Cao_Atk, Kind::Tree});
  for (EEffName n : {EEffName::Xiahou_Dun_Explosion, EEffName::Xiahou_Dun_Charge}) out.push_back({n, Kind::Timer});
  out.push_back({EEffName::Xiahou_Dun_Electric_Atk, Kind::Move});
  out.push_back({EEffName::Xiahou_Dun_Electric_Field, Kind::Plain});
  out.push_back({EEffName::Xiahou_Dun_Atk, Kind::Throw});
  for (EEffName n : {EEffName::Liu_Bei_Upgrade2, EEffName::Liu_Bei_Upgrade3, EEffName::Liu_Bei_Muzzle2,
                     EEffName::Liu_Bei_Muzzle3})
    out.push_back({n, Kind::Timer});
  for (EEffName n : {EEffName::Liu_Bei_Atk, EEffName::Liu_Bei_Atk2, EEffName::Liu_Bei_Atk3})
    out.push_back({n, Kind::Move});
  out.push_back({EEffName::Liu_Bei_Weapon, Kind::Drone});
  out.push_back({EEffName::Liu_Bei_PulseWave, Kind::Wave});
  for (EEffName n : {EEffName::Zhang_Fei_Hit, EEffName::Zhang_Fei_Explosion, EEffName::Zhang_Fei_Land_Mine_Explosion,
                     EEffName::Zhang_Fei_Muzzle, EEffName::Zhang_Fei_Shot})
    out.push_back({n, Kind::Timer});
  for (EEffName n : {EEffName::Zhang_Fei_Atk, EEffName::Zhang_Fei_Atk_Small}) out.push_back({n, Kind::Move});
  out.push_back({EEffName::Zhang_Fei_Land_Mine, Kind::Plain});
  return out;
}

// One fixture serves all rows, so the effects share a map and its pool. Cases that play an effect
// either run it to its end or remove it, which keeps it from acting during later rows. A failed
// ASSERT leaves the whole test, so the rows after it are not tried, while a failed EXPECT lets the
// loop go on.
TEST(EffTemplates, EachShippedEffectLoadsAsItsKindAndRunsItsTime) {
  EffFixture fx;
  for (const Shipped& s : ShippedEffects()) {
    const std::string name(EnumToName(s.name));
    OEff* eff = fx.Load(s.name, {3, 3});
    ASSERT_NE(eff, nullptr) << name << ": " << fx.templates->LastError();
    // Loading something is not enough: the effect must also report the name it was asked for,
    // which catches a template that carries another effect's number.
    EXPECT_EQ(eff->EffName, s.name) << name;
    EXPECT_EQ(eff->Type, BattleObjType::Eff) << name;
    switch (s.kind) {
      case Kind::Timer: {
        auto* timer = dynamic_cast<OEff_Timer*>(eff);
        ASSERT_NE(timer, nullptr) << name;
        // The time is set before play starts. Two steps of 0.125 s add up to exactly 0.25 s, with
        // no rounding error since both are binary fractions, so the timer must be over after the
        // second step.
        timer->SetTime(0.25f);
        timer->OnPlay();
        fx.StepFrames(2, 0.125f);
        EXPECT_FALSE(timer->IsPlay) << name;
        break;
      }
      case Kind::Move:
        // Checks the class and the hit shape only; the flight itself is not run here.
        EXPECT_NE(dynamic_cast<OEff_Move*>(eff), nullptr) << name;
        EXPECT_NE(eff->GetCollider(), nullptr) << name;
        break;
      case Kind::Plain:
        eff->OnPlay();
        fx.StepFrames(30);
        EXPECT_TRUE(eff->IsPlay) << name;  // stays until its owner removes it
        eff->Remove();
        break;
      case Kind::DisRot: {
        auto* blade = dynamic_cast<OEff_DisRot*>(eff);
        ASSERT_NE(blade, nullptr) << name;
        EXPECT_NE(eff->GetCollider(), nullptr) << name;
        // Distance and duration are both set before OnPlay. The turn lasts 0.25 s, so like the
        // timer it has to be finished after two steps of 0.125 s.
        blade->SetDis(3.0f);
        blade->SetRotMoveTime(0.25f);
        blade->OnPlay();
        fx.StepFrames(2, 0.125f);
        EXPECT_FALSE(blade->IsPlay) << name;
        break;
      }
      case Kind::Arrow: {
        auto* arrow = dynamic_cast<OEff_ZhaoYun_Atk*>(eff);
        ASSERT_NE(arrow, nullptr) << name;
        EXPECT_NE(eff->GetCollider(), nullptr) << name;
        // Weapon is a reference the template has to fill in, so the right class alone does not
        // pass.
        EXPECT_NE(arrow->Weapon.Get(), nullptr) << name;
        eff->Remove();
        break;
      }
      case Kind::HP: {
        auto* hp = dynamic_cast<OEff_HP*>(eff);
        ASSERT_NE(hp, nullptr) << name;
        // A template may bring more than two colours, but the gauge must have exactly two parts.
        EXPECT_GE(hp->HPColor.size(), 2u) << name;
        EXPECT_EQ(hp->Gauge.size(), 2u) << name;
        break;
      }
      case Kind::Throw:
        EXPECT_NE(dynamic_cast<OEff_Throw*>(eff), nullptr) << name;
        EXPECT_NE(eff->GetCollider(), nullptr) << name;
        eff->Remove();
        break;
      case Kind::Chase:
        EXPECT_NE(dynamic_cast<OEff_ChaseMove*>(eff), nullptr) << name;
        EXPECT_NE(eff->GetCollider(), nullptr) << name;
        eff->Remove();
        break;
      case Kind::Tree: {
        // A link draws from its start to its far end, where its end picture sits.
        auto* link = dynamic_cast<OEff_Tree*>(eff);
        ASSERT_NE(link, nullptr) << name;
        // These two are asserted, not just expected, because the checks below dereference them.
        ASSERT_NE(link->EndEff.Get(), nullptr) << name;
        ASSERT_NE(link->Line.Get(), nullptr) << name;
        // The start is the link's own object, which Load put at (3, 3). With the target at (3, 7)
        // the link runs straight up, so its end picture must reach y = 7 and the line's height
        // must be 7 − 3 = 4.
        link->SetStartPos(link->GetObject(), {});
        link->SetTarget(engine::Vec3{3, 7, 0}, 0.1f);
        link->OnPlay();
        fx.StepFrames(10);
        EXPECT_EQ(link->State, OEff_Tree::EState::Reflex) << name;
        EXPECT_NEAR(link->EndEff->Position().y, 7.0f, 1e-3f) << name;
        EXPECT_NEAR(link->Line->size.y, 4.0f, 1e-3f) << name;
        link->Remove();
        break;
      }
      case Kind::Drone: {
        // A drone wears a trail look per grade; with no one to seek it flies home and leaves.
        auto* drone = dynamic_cast<OEff_Drone*>(eff);
        ASSERT_NE(drone, nullptr) << name;
        EXPECT_EQ(drone->GradeTrails.size(), 3u) << name;
        EXPECT_NE(drone->Trail.Get(), nullptr) << name;
        EXPECT_NE(drone->BankTarget.Get(), nullptr) << name;
        // Home is set 2 units above the place where Load put the drone. At speed 10 that is a
        // short trip, so 60 frames leave ample room for it to turn, arrive and stop playing.
        drone->SetSpeed(10.0f);
        drone->SetEndPos(engine::Vec3{3, 5, 0});
        drone->OnPlay();
        fx.StepFrames(60);
        EXPECT_FALSE(drone->IsPlay) << name;
        break;
      }
      case Kind::Wave:
        EXPECT_NE(dynamic_cast<OEff_Liu_Bei_PulseWave*>(eff), nullptr) << name;
        EXPECT_NE(eff->GetCollider(), nullptr) << name;
        eff->Remove();
        break;
      case Kind::Shield: {
        auto* shield = dynamic_cast<OEff_Monster_Shield*>(eff);
        ASSERT_NE(shield, nullptr) << name;
        // An empty list would mean the template names no particles for the shield.
        EXPECT_FALSE(shield->Particles.empty()) << name;
        break;
      }
    }
  }
}

// A ranged enemy kind fires its AtkBullet and shows its AtkBulletHit: both must be shipped, as a
// moving and a timed effect.
TEST(EffTemplates, EveryProjectileAnEnemyKindNamesIsShipped) {
  EffFixture fx;
  const std::filesystem::path dir = std::filesystem::path(BUNKER_SOURCE_DIR) / "content/templates/World/Enemy";
  // GTEST_SKIP returns from the test, so a tree without this folder is reported as skipped and not
  // as failed.
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no enemy templates yet";
  // Counts the references actually checked. Without the final check on it, renamed fields or an
  // empty folder would let the test pass having looked at nothing.
  int named = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path());
    // The last argument turns exceptions off: broken JSON gives a discarded value, so the assert
    // below can name the file at fault.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << entry.path();
    if (!j.contains("components")) continue;
    for (const auto& c : j["components"]) {
      if (!c.contains("fields")) continue;
      const auto& f = c["fields"];
      for (const char* key : {"AtkBullet", "AtkBulletHit"}) {
        // The fields hold the effect's enum number. A missing field, a value that is not an
        // integer and 0 are all passed over, so a kind that names no projectile does not fail.
        if (!f.contains(key) || !f[key].is_number_integer() || f[key].get<int>() == 0) continue;
        const auto name = EnumFromNumber<EEffName>(f[key].get<int>());
        // A number that matches no enum value stops here, before name is dereferenced.
        ASSERT_TRUE(name.has_value()) << entry.path() << " " << key;
        OEff* eff = fx.Load(*name);
        ASSERT_NE(eff, nullptr) << entry.path() << " " << key << " " << EnumToName(*name);
        // key is a plain C string, so it is wrapped to compare the text and not the pointers.
        if (std::string(key) == "AtkBullet") {
          EXPECT_NE(dynamic_cast<OEff_Move*>(eff), nullptr) << EnumToName(*name);
        } else {
          EXPECT_NE(dynamic_cast<OEff_Timer*>(eff), nullptr) << EnumToName(*name);
        }
        // Removed at once, so bullets shared by several enemy kinds do not pile up on the map.
        eff->Remove();
        ++named;
      }
    }
  }
  EXPECT_GT(named, 0);
}

}  // namespace
}  // namespace bunker_test
