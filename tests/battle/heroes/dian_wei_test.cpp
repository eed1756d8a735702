// Dian Wei on the real map: the fan of launch angles, missiles that explode and split alike
// whether they hit or run out of time, a burning field whose damage is fixed at its making, and
// split missiles that leave the delayed explosion to the main ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/effects/o_eff_chase_move.h"
#include "battle/heroes/dian_wei/o_unit_dian_wei.h"
#include "hero_field.h"

using engine::Vec3;
using hero_test::HeroField;
using table_test::Lines;
using Atk = OUnit_DianWei::AtkName;

namespace {
constexpr int kDian = 1;
constexpr int A(Atk a) { return static_cast<int>(a); }
constexpr float kNoBonusY = GameValue::DIS_ATK_MAX_DIS / 2.0f;

std::map<std::string, std::string> Tables() {
  return {
      {"Datas/UnitInfo", Lines({"1,Unit,1051,1101,Dian_Wei_Base,UI/Unit/Icon_Dian_Wei,1019,1,0,1"})},
      {"Datas/EnemyInfo", Lines({"1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,1000,10,1.0,1.5,1.2,"})},
  };
}

void PlainDian(StatMng_Player& s) {
  hero_test::SetPlainStats(s, kDian);
  s.SetOption(kDian, -1, EOptionType::Cri, -GameValue::USER_BASE_CRI);
  s.SetOption(kDian, 0, EOptionType::Mulavalue, 1.0f);
  s.SetOption(kDian, 0, EOptionType::CoolTimeBase, 99.0f);
}

OUnit_DianWei* AddDian(HeroField& f) { return dynamic_cast<OUnit_DianWei*>(f.AddHero(kDian)); }

/// Playing effects of one kind.
int Playing(HeroField& f, EEffName name) {
  int n = 0;
  for (OEff* e : f.engine.FindObjectsOfType<OEff>())
    if (e->IsPlay && e->EffName == name) ++n;
  return n;
}

std::vector<OEff_ChaseMove*> Missiles(HeroField& f, EEffName name) {
  std::vector<OEff_ChaseMove*> out;
  for (OEff_ChaseMove* e : f.engine.FindObjectsOfType<OEff_ChaseMove>())
    if (e->IsPlay && e->EffName == name) out.push_back(e);
  return out;
}
}  // namespace

TEST(DianWei, LaunchAnglesFanOutByTheNumberOfMissiles) {
  const std::vector<std::vector<float>> table = {
      {50}, {60, -60}, {50, -30, -70}, {30, 70, -30, -70}, {30, 70, -30, -50, -70}, {30, 50, 70, -30, -50, -70}};
  for (std::size_t k = 0; k < table.size(); ++k) {
    const int cnt = static_cast<int>(k) + 1;
    std::vector<float> got;
    for (int i = 0; i < cnt; ++i) got.push_back(OUnit_DianWei::GetLaunchAngle(i, cnt));
    EXPECT_EQ(got, table[k]) << cnt << " missiles";
  }
  // On the map the attack event fires that many missiles, the first at the nearest enemy.
  HeroField f(Tables());
  PlainDian(*f.stat);
  f.stat->SetOption(kDian, 0, EOptionType::Add, 4.0f);
  f.stat->SetOption(kDian, 0, EOptionType::CastingBase, 5.0f);
  OUnit_DianWei* d = AddDian(f);
  ASSERT_NE(d, nullptr);
  OEnemy* near = f.Spawn(1001, {0.0f, 15.0f, 0.0f});
  f.Spawn(1001, {8.0f, 25.0f, 0.0f});
  ASSERT_TRUE(f.StepUntil([&] { return !Missiles(f, EEffName::Dian_Wei_Atk).empty(); }, 240));
  const auto missiles = Missiles(f, EEffName::Dian_Wei_Atk);
  EXPECT_EQ(missiles.size(), 4u);
  EXPECT_EQ(std::count_if(missiles.begin(), missiles.end(), [&](OEff_ChaseMove* m) { return m->GetTarget() == near; }) >= 1,
            true);
}

TEST(DianWei, AMissileThatRunsOutExplodesAndSplitsLikeOneThatHits) {
  struct Case {
    const char* name;
    bool reaches;  ///< the missile reaches its enemy before its life ends
  };
  for (const Case k : {Case{"hit", true}, Case{"expired", false}}) {
    HeroField f(Tables());
    PlainDian(*f.stat);
    // Life: long enough to reach the enemy, or over during the launch.
    f.stat->SetOption(kDian, 0, EOptionType::CastingBase, k.reaches ? 5.0f : -0.5f);
    f.stat->SetOption(kDian, 0, EOptionType::SpeedBase, -20.0f);  // 10 a second
    f.stat->UseSubAtk(kDian, A(Atk::Main_Explosion));
    f.stat->SetOption(kDian, A(Atk::Main_Explosion), EOptionType::AreaBase, 2.0f);
    f.stat->UseSubAtk(kDian, A(Atk::Sub));
    f.stat->SetOption(kDian, A(Atk::Sub), EOptionType::Add, 2.0f);
    OUnit_DianWei* d = AddDian(f);
    OEnemy* e = f.Spawn(1001, {0.0f, 12.0f, 0.0f});
    f.Step();
    int timeEnds = 0;
    d->Start_Main(1, {0.0f, 2.0f, 0.0f}, 0.0f, 0, e);
    auto missiles = Missiles(f, EEffName::Dian_Wei_Atk);
    ASSERT_EQ(missiles.size(), 1u) << k.name;
    OEff_ChaseMove* m = missiles[0];
    const auto onEnd = m->TimeEndCB;
    m->SetTimeEndCB([&, onEnd](OEff* eff) {
      ++timeEnds;
      onEnd(eff);
    });
    ASSERT_TRUE(f.StepUntil([&] { return !m->IsPlay; }, 600)) << k.name;
    EXPECT_EQ(timeEnds, k.reaches ? 0 : 1) << k.name;
    EXPECT_EQ(e->HP < e->MaxHP, k.reaches) << k.name;
    EXPECT_EQ(Playing(f, EEffName::Dian_Wei_Explosion), 1) << k.name;
    EXPECT_EQ(Missiles(f, EEffName::Dian_Wei_Atk_Sub).size(), 2u) << k.name;
    EXPECT_EQ(Playing(f, EEffName::Timer), 0) << "no delayed explosion without its card";
  }
}

TEST(DianWei, TheBurningFieldsDamageIsFixedWhenItIsMade) {
  HeroField f(Tables());
  PlainDian(*f.stat);
  const int a = A(Atk::Main_Explosion_Fire_Field);
  f.stat->UseSubAtk(kDian, A(Atk::Main_Explosion));
  f.stat->SetOption(kDian, A(Atk::Main_Explosion), EOptionType::AreaBase, 6.0f);
  f.stat->UseSubAtk(kDian, a);
  f.stat->SetOption(kDian, a, EOptionType::Mulavalue, 0.5f);
  f.stat->SetOption(kDian, a, EOptionType::CastingBase, 2.0f);
  f.stat->SetOption(kDian, a, EOptionType::IntervalBase, 0.5f);
  OUnit_DianWei* d = AddDian(f);
  OEnemy* left = f.Spawn(1001, {-1.0f, kNoBonusY, 0.0f});
  OEnemy* right = f.Spawn(1001, {1.0f, kNoBonusY, 0.0f});
  f.Step();
  // An explosion stand-in: the field opens where it is, with the damage of this moment.
  OEff* at = f.map->Load_Eff(EEffName::Timer, EElement::None, kDian);
  at->SetPosition({0.0f, kNoBonusY, 0.0f});
  OEff* field = d->StartAtk_Main_Explosion_Fire_Field(at);
  at->Remove();
  ASSERT_NE(field, nullptr);
  const float stored = field->GetValueAs<float>(OUnit_DianWei::FIRE_FIELD_VALUE_KEY_DMG).value_or(-1.0f);
  EXPECT_FLOAT_EQ(stored, 50.0f);  // 100 × 0.5, no distance bonus on this line
  f.stat->SetOption(kDian, -1, EOptionType::PowerBase, 100.0f);  // a card taken afterwards
  const float l0 = left->HP;
  const float r0 = right->HP;
  f.Step(31);  // the first interval
  EXPECT_FLOAT_EQ(l0 - left->HP, 50.0f);
  EXPECT_FLOAT_EQ(r0 - right->HP, 50.0f);
  EXPECT_FLOAT_EQ(field->GetValueAs<float>(OUnit_DianWei::FIRE_FIELD_VALUE_KEY_DMG).value_or(-1.0f), 50.0f);
}
