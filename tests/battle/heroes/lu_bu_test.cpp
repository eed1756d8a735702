// Lu Bu on the real map: the halberd circles from the hero's side of the bunker and strikes each
// enemy once per re-hit interval, the every-N-th skills count every hit (N = 0 never fires), the
// Zhao Yun team-up stops enemies only with Zhao Yun standing, the Zhang Fei count takes one hit
// per halberd and frame, clouds share one re-hit interval and forget an enemy that ends, the
// cooldown cut gathered from kills never brings the cool time below 0.1 / acc, and no small blade
// starts inside the bunker.
#include <gtest/gtest.h>

#include <climits>
#include <algorithm>
#include <cmath>

#include "battle/effects/o_eff_dis_rot.h"
#include "battle/heroes/lu_bu/o_unit_lu_bu.h"
#include "battle/map/battle_collider.h"
#include "engine/core/object.h"
#include "hero_field.h"

using engine::Vec3;
using hero_test::HeroField;
using table_test::Lines;
using Atk = OUnit_LuBu::AtkName;
using EState = OUnit::EState;

namespace {
constexpr int kLuBu = 7;
constexpr int kZhaoYun = 3;
constexpr int A(Atk a) { return static_cast<int>(a); }
constexpr float kPi = 3.14159265f;

std::map<std::string, std::string> Tables() {
  return {
      {"Datas/UnitInfo", Lines({"7,Unit,1057,1107,Lu_Bu_Base,UI/Unit/Icon_Lu_Bu,2007,1,0,1",
                                "3,Unit,1053,1103,Zhao_Yun_Base,UI/Unit/Icon_Zhao_Yun,2003,1,0,1"})},
      // Standing enemies of 1000 HP (1001) and of 150 HP (1003, dies to two hits of 100).
      {"Datas/EnemyInfo", Lines({"1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,1000,10,1.0,1.5,1.2,",
                                 "1003,1,1,None,Normal,Top,Near,Land,Normal,0,0,150,10,1.0,1.5,1.2,"})},
      {"Datas/BuffInfo", Lines({"5,Stop,1,2,0,1.5,0,0,0,0"})},
  };
}

// Power 100, area multiplier 1, never critical; an orbit of radius 10 turned in 2 s (180°/s),
// a re-hit interval of 5 s (once per pass), cool time 1 s.
void PlainLuBu(StatMng_Player& s) {
  s.SetOption(kLuBu, -1, EOptionType::PowerBase, 100.0f);
  s.SetOption(kLuBu, -1, EOptionType::Cri, -GameValue::USER_BASE_CRI);
  for (int atk : {0, 1, 8}) s.SetOption(kLuBu, atk, EOptionType::Mulavalue_Area, 1.0f);
  s.SetOption(kLuBu, 0, EOptionType::Atk_Dis_Base, 10.0f);
  s.SetOption(kLuBu, 0, EOptionType::SpeedBase, 10.0f * kPi);
  s.SetOption(kLuBu, 0, EOptionType::CastingBase, 2.0f);
  s.SetOption(kLuBu, 0, EOptionType::CoolTimeBase, 1.0f);
  s.SetOption(kLuBu, 0, EOptionType::IntervalBase, 5.0f);
  s.SetOption(kLuBu, 0, EOptionType::AreaBase, 1.0f);
}

OUnit_LuBu* AddLuBu(HeroField& f) { return dynamic_cast<OUnit_LuBu*>(f.AddHero(kLuBu)); }

/// Hits an enemy took: the drops of its HP while stepping.
int CountDrops(HeroField& f, const std::vector<OEnemy*>& watch, int frames, std::vector<int>* each = nullptr) {
  std::vector<float> last;
  for (OEnemy* e : watch) last.push_back(e->HP);
  std::vector<int> n(watch.size(), 0);
  for (int i = 0; i < frames; ++i) {
    f.Step();
    for (std::size_t k = 0; k < watch.size(); ++k) {
      if (watch[k]->HP < last[k]) ++n[k];
      last[k] = watch[k]->HP;
    }
  }
  if (each != nullptr) *each = n;
  int total = 0;
  for (int x : n) total += x;
  return total;
}
}  // namespace

TEST(LuBu, HalberdCirclesFromTheHeroSideAndStrikesEachEnemyOncePerPass) {
  HeroField f(Tables());
  PlainLuBu(*f.stat);
  OUnit_LuBu* l = AddLuBu(f);
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(l->IsSearchStealth());
  std::vector<OEnemy*> ring;
  for (float a : {0.0f, 90.0f, 180.0f, 270.0f}) {
    const float r = (a + 90.0f) * kPi / 180.0f;
    ring.push_back(f.Spawn(1001, {10.0f * std::cos(r), 10.0f * std::sin(r) - 1.0f, 0.0f}));
    ASSERT_NE(ring.back(), nullptr);
  }
  // The hero attacks through its animation's "attack" event; the halberd sets out toward him.
  OEff_DisRot* halberd = nullptr;
  ASSERT_TRUE(f.StepUntil([&] {
    for (OEff_DisRot* h : f.engine.FindObjectsOfType<OEff_DisRot>()) {
      if (h->IsPlay) halberd = h;
    }
    return halberd != nullptr;
  }, 240));
  const Vec3 atk = l->GetAtkPosition();
  const float toHero = std::atan2(atk.y, atk.x);
  const Vec3 p = halberd->GetPosition();
  EXPECT_NEAR(std::fmod(std::atan2(p.y, p.x) - toHero + 3.0f * kPi, 2.0f * kPi) - kPi, 0.0f, 0.2f);
  EXPECT_NEAR(std::hypot(p.x, p.y), 10.0f, 1e-3f);
  EXPECT_NEAR(std::fabs(halberd->Speed), 180.0f, 0.5f);
  std::vector<int> each;
  CountDrops(f, ring, 125, &each);
  for (std::size_t k = 0; k < ring.size(); ++k) {
    EXPECT_EQ(each[k], 1) << k;
    const float drop = ring[k]->MaxHP - ring[k]->HP;
    EXPECT_GE(drop, 100.0f) << k;  // 100 and the distance bonus
    EXPECT_LE(drop, 115.0f) << k;
  }
  EXPECT_EQ(halberd->GetValueAs<int>(OUnit_LuBu::VALUE_KEY_HITCNT), 4);
}

TEST(LuBu, StandingHalberdStrikesAgainAfterEachReHitInterval) {
  HeroField f(Tables());
  PlainLuBu(*f.stat);
  // No circling; a stand of 1 s (the cool time of attack 7) with a re-hit interval of 0.3 s.
  f.stat->SetOption(kLuBu, 0, EOptionType::CastingBase, -2.0f);
  f.stat->SetOption(kLuBu, 0, EOptionType::IntervalBase, -4.7f);
  f.stat->UseSubAtk(kLuBu, A(Atk::StopRot));
  f.stat->SetOption(kLuBu, A(Atk::StopRot), EOptionType::CoolTimeBase, 1.0f);
  OUnit_LuBu* l = AddLuBu(f);
  ASSERT_NE(l, nullptr);
  l->CoolTime.Init(100.0f);  // only the halberd launched here
  OEff_DisRot* h = l->StartAtk_Main();
  ASSERT_NE(h, nullptr);
  // An enemy standing where the halberd sets out (it starts taking hits a moment after it came).
  OEnemy* e = f.Spawn(1001, h->GetPosition() - Vec3{0.0f, 1.0f, 0.0f});
  ASSERT_NE(e, nullptr);
  h->Remove();
  f.Step(30);
  h = l->StartAtk_Main();
  ASSERT_NE(h, nullptr);
  std::vector<float> times;
  float last = e->HP;
  for (int i = 0; i < 70; ++i) {
    f.Step();
    if (e->HP < last) times.push_back(f.Now());
    last = e->HP;
  }
  ASSERT_EQ(times.size(), 4u);  // 0, 0.3, 0.6, 0.9 s
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.3f, 2.0f / 60.0f);
  EXPECT_FALSE(h->IsPlay);
}

// The every-N-th rule on the Zhao Yun team-up, and the Zhang Fei count of one per frame.
struct NthCase {
  const char* name;
  float n;
  bool zhaoYun;
  int waves;  ///< shockwaves in four hits
};

class LuBuEveryNth : public ::testing::TestWithParam<NthCase> {};

TEST_P(LuBuEveryNth, CountsEveryHitAndFiresOnlyWithAPartnerAndNAboveZero) {
  const NthCase& c = GetParam();
  HeroField f(Tables());
  PlainLuBu(*f.stat);
  f.stat->UseSubAtk(kLuBu, A(Atk::Unit_ZhaoYun));
  f.stat->SetOption(kLuBu, A(Atk::Unit_ZhaoYun), EOptionType::StartBase, c.n);
  f.stat->SetOption(kLuBu, A(Atk::Unit_ZhaoYun), EOptionType::Area, 3.0f);
  f.stat->SetOption(kLuBu, A(Atk::Unit_ZhaoYun), EOptionType::Stop_Prob, 1.0f);
  f.stat->SetOption(kLuBu, A(Atk::Unit_ZhaoYun), EOptionType::Use_Buff, 5.0f);
  f.stat->UseSubAtk(kLuBu, A(Atk::Unit_ZhangFei));
  f.stat->SetOption(kLuBu, A(Atk::Unit_ZhangFei), EOptionType::StartBase, 1.0f);
  OUnit_LuBu* l = AddLuBu(f);
  ASSERT_NE(l, nullptr);
  l->CoolTime.Init(100.0f);  // only the halberd launched here
  if (c.zhaoYun) {
    ASSERT_NE(f.AddHero(kZhaoYun), nullptr);
  }
  OEff_DisRot* h = l->StartAtk_Main();
  ASSERT_NE(h, nullptr);
  // Four enemies on the path, two of them on one line from the centre (met in the same frame).
  const float dir = h->Speed > 0.0f ? 1.0f : -1.0f;
  std::vector<OEnemy*> es;
  const float angles[] = {40.0f, 100.0f, 100.0f, 160.0f};
  const float radii[] = {10.0f, 9.8f, 10.2f, 10.0f};
  for (int i = 0; i < 4; ++i) {
    const float r = (h->Angle.z + dir * angles[i] + 90.0f) * kPi / 180.0f;
    es.push_back(f.Spawn(1001, {radii[i] * std::cos(r), radii[i] * std::sin(r) - 1.0f, 0.0f}));
  }
  int waves = 0;
  std::vector<OEff*> before;
  for (int i = 0; i < 70; ++i) {
    f.Step();
    std::vector<OEff*> now;
    for (OEff* e : f.engine.FindObjectsOfType<OEff>()) {
      if (e->IsPlay && e->EffName == EEffName::Lu_Bu_Shockwave) now.push_back(e);
    }
    for (OEff* e : now) waves += std::find(before.begin(), before.end(), e) == before.end() ? 1 : 0;
    before = now;
  }
  ASSERT_EQ(h->GetValueAs<int>(OUnit_LuBu::VALUE_KEY_HITCNT), 4);
  EXPECT_EQ(l->ZhaoYun.Cnt, 4);  // the count rises whatever fires
  EXPECT_EQ(waves, c.waves);
  int stopped = 0;
  for (OEnemy* e : es) stopped += e->IsBuff(EBuffType::Stop) ? 1 : 0;
  EXPECT_EQ(stopped > 0, c.waves > 0);
  EXPECT_EQ(l->ZhangFei.Cnt, 3);  // the two met in one frame count once
}

INSTANTIATE_TEST_SUITE_P(Cards, LuBuEveryNth,
                         ::testing::Values(NthCase{"EveryOther", 2.0f, true, 2}, NthCase{"NZero", 0.0f, true, 0},
                                           NthCase{"HalfRoundsToEven", 2.5f, true, 2},
                                           NthCase{"NoZhaoYun", 2.0f, false, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(LuBu, TwoCloudsStrikeAnEnemyOncePerIntervalAndForgetItWhenItEnds) {
  HeroField f(Tables());
  PlainLuBu(*f.stat);
  f.stat->SetOption(kLuBu, 0, EOptionType::IntervalBase, -4.5f);  // 0.5 s
  f.stat->SetOption(kLuBu, A(Atk::Cloud), EOptionType::CoolTimeBase, 1.2f);
  OUnit_LuBu* l = AddLuBu(f);
  ASSERT_NE(l, nullptr);
  l->CoolTime.Init(100.0f);
  OEnemy* e = f.Spawn(1001, {6.0f, 5.0f, 0.0f});
  ASSERT_NE(e, nullptr);
  l->Create_Cloud(nullptr, e->GetPosition(), 0.0f);
  l->Create_Cloud(nullptr, e->GetPosition() + Vec3{0.2f, 0.0f, 0.0f}, 0.0f);
  EXPECT_EQ(CountDrops(f, {e}, 80), 3);  // 0, 0.5, 1.0 s: one hit per interval for both clouds
  ASSERT_EQ(l->CloudHitTime.size(), 1u);
  EXPECT_NE(l->CloudHitTime.begin()->second.EndId, 0u);
  e->Remove();
  EXPECT_TRUE(l->CloudHitTime.empty());
}

TEST(LuBu, KillsGatherACooldownCutThatNeverTakesTheCoolTimeBelowItsFloor) {
  struct Case {
    float perKill, cap, accPer;
    int kills;
    float max;  ///< the cool time's full length after the next attack start
  };
  for (const Case c : {Case{-0.2f, -0.5f, 0.0f, 2, 0.6f}, Case{-0.2f, -0.5f, 0.0f, 3, 0.5f},
                       Case{-2.0f, -5.0f, 0.0f, 3, 0.1f}, Case{-2.0f, -5.0f, 1.0f, 3, 0.05f}}) {
    HeroField f(Tables());
    PlainLuBu(*f.stat);
    f.stat->UseSubAtk(kLuBu, A(Atk::CoolTimeDown));
    f.stat->SetOption(kLuBu, A(Atk::CoolTimeDown), EOptionType::StartBase, 1.0f);
    f.stat->SetOption(kLuBu, A(Atk::CoolTimeDown), EOptionType::CoolTimeBase, c.perKill);
    f.stat->SetOption(kLuBu, A(Atk::CoolTimeDown), EOptionType::EndBase, c.cap);
    f.stat->SetOption(kLuBu, 0, EOptionType::CoolTime_Acc_Per, c.accPer);
    f.stat->SetOption(kLuBu, 0, EOptionType::CastingBase, -1.5f);  // 0.5 s of circling
    OUnit_LuBu* l = AddLuBu(f);
    ASSERT_NE(l, nullptr);
    l->CoolTime.Init(100.0f);
    for (int i = 0; i < c.kills; ++i) {
      OEnemy* e = f.Spawn(1003, {0.0f, 20.0f + 2.0f * static_cast<float>(i), 0.0f});
      ASSERT_NE(e, nullptr);
      f.Step();
      OEff_DisRot* h = l->StartAtk_Main();
      ASSERT_NE(h, nullptr);
      e->HP = 1.5f;
      l->OnTrigger_Main(h, e);
      EXPECT_TRUE(e->IsDie());
      h->Remove();
    }
    l->StateChange(EState::attack, 0.0f, 0.0f);
    l->StartActiveAtk();
    EXPECT_NEAR(l->CoolTime.Max, c.max, 1e-4f) << c.perKill << " " << c.kills << " " << c.accPer;
  }
}

TEST(LuBu, SmallBladesNeverStartInsideTheBunker) {
  HeroField f(Tables());
  PlainLuBu(*f.stat);
  f.stat->SetOption(kLuBu, A(Atk::Small), EOptionType::SpeedBase, 5.0f);
  // The bunker's collider: a box of 2 × 2 at the origin.
  auto* col = f.bunker->GetObject()->AddComponent<BattleCollider>();
  col->kind = "Box";
  col->size = {2.0f, 2.0f};
  col->layer = 0;
  col->Attach(f.map);
  f.bunker->Collider = col;
  OUnit_LuBu* l = AddLuBu(f);
  ASSERT_NE(l, nullptr);
  f.Step();
  EXPECT_EQ(l->StartAtk_Small({0.0f, 0.0f, 0.0f}, false), nullptr);
  EXPECT_EQ(l->StartAtk_Small({0.5f, 0.5f, 0.0f}, false), nullptr);
  OEff* blade = l->StartAtk_Small({8.0f, 8.0f, 0.0f}, true);
  ASSERT_NE(blade, nullptr);
  EXPECT_TRUE(blade->HasValue(OUnit::UNIT_VALUE_KEY_BORROW_ATK));
  EXPECT_EQ(blade->GetReflection(), INT_MAX);
}
