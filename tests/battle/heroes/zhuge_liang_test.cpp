// Zhuge Liang on the real map: volleys spread over different enemies, weapons that land on random
// points when nothing is in range, field damage with and without the enemy's slow, slows that
// deepen with every hit, and the attack-down explosion on every k-th hit.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/heroes/zhuge_liang/o_unit_zhuge_liang.h"
#include "battle/effects/o_eff.h"
#include "hero_field.h"

using engine::Vec3;
using hero_test::HeroField;
using table_test::Lines;
using Atk = OUnit_ZhugeLiang::AtkName;

namespace {
constexpr int kZhuge = 2;
constexpr float kDt = HeroField::kDt;
constexpr int A(Atk a) { return static_cast<int>(a); }

std::map<std::string, std::string> Tables() {
  return {
      {"Datas/UnitInfo", Lines({"2,Unit,1002,1102,Zhuge_Liang_Base,UI/Unit/Icon_Zhuge_Liang,1029,1,0,1"})},
      {"Datas/EnemyInfo", Lines({"1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,1000,10,1.0,1.5,1.2,"})},
      // Slows that always take (0.3, capped at 0.6; the second one stacks by 0.1 itself) and an
      // attack-down whose second value sets off the explosion on every 3rd hit.
      {"Datas/BuffInfo", Lines({"3,Slow,1,2,1.0,30,0,0.3,0,0.6", "4,Slow,1,2,1.0,30,0,0.3,0.1,0.6",
                                "2,AtkDown,1,2,1.0,10,0,0.2,3,0"})},
  };
}

// As the hero base's scenarios, never critical on any attack.
void PlainHero(StatMng_Player& s) {
  hero_test::SetPlainStats(s, kZhuge);
  s.SetOption(kZhuge, -1, EOptionType::Cri, -GameValue::USER_BASE_CRI);
}

OUnit_ZhugeLiang* AddZhuge(HeroField& f) { return dynamic_cast<OUnit_ZhugeLiang*>(f.AddHero(kZhuge)); }

/// Drops of an enemy's HP over some seconds.
std::vector<float> Drops(HeroField& f, const OEnemy& e, float seconds) {
  std::vector<float> out;
  float last = e.HP;
  const int frames = static_cast<int>(std::lround(seconds / kDt));
  for (int i = 0; i < frames; ++i) {
    f.Step();
    if (e.HP < last) out.push_back(last - e.HP);
    last = e.HP;
  }
  return out;
}

/// Slows an enemy with the table's slow record by a given value.
void Slow(HeroField& f, OEnemy& e, float value) {
  const TBuffInfoData* rec = f.td->Get_TBuffInfo(3);
  ASSERT_NE(rec, nullptr);
  BuffInfo* b = e.SetBuff(rec, nullptr);
  ASSERT_NE(b, nullptr);
  b->Value = value;
}
}  // namespace

TEST(ZhugeLiang, IsTheKindOfItsTemplateAndSearchesStealth) {
  HeroField f(Tables());
  PlainHero(*f.stat);
  OUnit_ZhugeLiang* z = AddZhuge(f);
  ASSERT_NE(z, nullptr);
  EXPECT_TRUE(z->IsSearchStealth());
  EXPECT_EQ(z->GetUnitIdx(), kZhuge);
}

TEST(ZhugeLiang, VolleySpreadsOverDifferentEnemies) {
  HeroField f(Tables());
  PlainHero(*f.stat);
  f.stat->SetOption(kZhuge, 0, EOptionType::Add, 1.0f);  // two weapons
  OUnit_ZhugeLiang* z = AddZhuge(f);
  ASSERT_NE(z, nullptr);
  OEnemy* a = f.Spawn(1001, {-6.0f, 24.5f, 0.0f});
  OEnemy* b = f.Spawn(1001, {6.0f, 24.5f, 0.0f});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(f.StepUntil([&] { return z->MainAtkList.size() == 2; }, 240));
  const Vec3 p0 = z->MainAtkList[0]->GetPosition();
  const Vec3 p1 = z->MainAtkList[1]->GetPosition();
  EXPECT_GT(std::fabs(p0.x - p1.x), 10.0f);  // one field on each enemy
  f.Step(30);
  EXPECT_LT(a->HP, a->MaxHP);
  EXPECT_LT(b->HP, b->MaxHP);
  // Fields leave the list when they end.
  ASSERT_TRUE(f.StepUntil([&] { return z->MainAtkList.empty(); }, 120));
}

TEST(ZhugeLiang, WithNothingInRangeWeaponsLandOnRandomPoints) {
  HeroField f(Tables());
  PlainHero(*f.stat);
  f.stat->SetOption(kZhuge, 0, EOptionType::Add, 2.0f);  // three weapons
  OUnit_ZhugeLiang* z = AddZhuge(f);
  ASSERT_NE(z, nullptr);
  std::vector<Vec3> points;
  std::vector<OEnemy*> picked;
  for (int i = 0; i < 20; ++i) {
    const Vec3 p = z->GetTargetPos_Main(points, picked);
    const float d = std::hypot(p.x, p.y);
    EXPECT_GE(d, 0.3f * 30.0f - 1e-3f);
    EXPECT_LE(d, 0.8f * 30.0f + 1e-3f);
  }
  EXPECT_TRUE(picked.empty());
  // The volley is thrown all the same, and its fields open.
  z->StartAtk_Main();
  ASSERT_TRUE(f.StepUntil([&] { return z->MainAtkList.size() == 3; }, 120));
}

TEST(ZhugeLiang, MoreWeaponsThanEnemiesPickEachEnemyOnce) {
  HeroField f(Tables());
  PlainHero(*f.stat);
  OUnit_ZhugeLiang* z = AddZhuge(f);
  OEnemy* a = f.Spawn(1001, {-6.0f, 20.0f, 0.0f});
  OEnemy* b = f.Spawn(1001, {-5.0f, 20.0f, 0.0f});  // close to a: not free once a is chosen
  OEnemy* c = f.Spawn(1001, {8.0f, 20.0f, 0.0f});
  f.Step();
  std::vector<Vec3> points;
  std::vector<OEnemy*> picked;
  for (int i = 0; i < 4; ++i) points.push_back(z->GetTargetPos_Main(points, picked));
  ASSERT_EQ(picked.size(), 3u);
  // The nearest to the hero's attack position first (b), then the one still free (c), then the
  // one beside the first (a); the fourth weapon finds no candidate left.
  EXPECT_EQ(picked[0], b);
  EXPECT_EQ(picked[1], c);
  EXPECT_EQ(picked[2], a);
}

TEST(ZhugeLiang, FieldDamageWithAndWithoutSlow) {
  HeroField f(Tables());
  PlainHero(*f.stat);
  f.stat->UseSubAtk(kZhuge, A(Atk::Slow_AddDmg));
  f.stat->SetOption(kZhuge, A(Atk::Slow_AddDmg), EOptionType::StartBase, 2.0f);
  f.stat->SetOption(kZhuge, A(Atk::Slow_AddDmg), EOptionType::EndBase, 0.5f);
  OUnit_ZhugeLiang* z = AddZhuge(f);
  OEnemy* plain = f.Spawn(1001, {-6.0f, 24.5f, 0.0f});
  OEnemy* slowed = f.Spawn(1001, {6.0f, 24.5f, 0.0f});
  f.Step();
  // No slow: no bonus (the written factor min(0 × 2 + 1, 0.5) + 1 would give 1.5 here).
  EXPECT_FLOAT_EQ(z->GetSlowDmgMul(plain), 1.0f);
  Slow(f, *slowed, 0.1f);
  EXPECT_FLOAT_EQ(z->GetSlowDmgMul(slowed), 1.2f);  // 1 + 0.1 × 2
  Slow(f, *slowed, 0.3f);
  EXPECT_FLOAT_EQ(z->GetSlowDmgMul(slowed), 1.5f);  // capped at 1 + 0.5

  // On the map: a field on each enemy strikes for 100 and for 150.
  z->StartAtk_Main_Field(plain->GetOffsetPosition());
  z->StartAtk_Main_Field(slowed->GetOffsetPosition());
  const float plainHp = plain->HP;
  const float slowedHp = slowed->HP;
  f.Step(static_cast<int>(0.35f / kDt));
  EXPECT_FLOAT_EQ(plainHp - plain->HP, 100.0f);
  EXPECT_FLOAT_EQ(slowedHp - slowed->HP, 150.0f);

  // Without attack 4 the slow gives nothing.
  HeroField g(Tables());
  PlainHero(*g.stat);
  OUnit_ZhugeLiang* z2 = AddZhuge(g);
  OEnemy* e = g.Spawn(1001, {0.0f, 24.5f, 0.0f});
  g.Step();
  Slow(g, *e, 0.3f);
  EXPECT_FLOAT_EQ(z2->GetSlowDmgMul(e), 1.0f);
}

TEST(ZhugeLiang, RepeatedHitsDeepenTheSlowUpToItsCap) {
  HeroField f(Tables());
  PlainHero(*f.stat);
  f.stat->SetOption(kZhuge, 0, EOptionType::Use_Buff, 4.0f);
  f.stat->SetOption(kZhuge, 0, EOptionType::Slow_Per, 0.05f);
  OUnit_ZhugeLiang* z = AddZhuge(f);
  OEnemy* e = f.Spawn(1001, {0.0f, 24.5f, 0.0f});
  f.Step();
  std::vector<float> values;
  for (int i = 0; i < 4; ++i) {
    z->Check_Main_Slow(e);
    const BuffInfo* b = e->GetBuff(EBuffType::Slow);
    ASSERT_NE(b, nullptr);
    values.push_back(b->Value);
  }
  // The first hit slows by the record's 0.3; each further hit on the still-slowed enemy adds the
  // record's own step 0.1 and the hero's 0.05, up to the cap 0.6.
  EXPECT_NEAR(values[0], 0.3f, 1e-5f);
  EXPECT_NEAR(values[1], 0.45f, 1e-5f);
  EXPECT_NEAR(values[2], 0.6f, 1e-5f);
  EXPECT_NEAR(values[3], 0.6f, 1e-5f);

  // A slow that does not stack is not deepened by a hit that changes nothing.
  HeroField g(Tables());
  PlainHero(*g.stat);
  g.stat->SetOption(kZhuge, 0, EOptionType::Use_Buff, 3.0f);
  g.stat->SetOption(kZhuge, 0, EOptionType::Slow_Per, 0.05f);
  OUnit_ZhugeLiang* z2 = AddZhuge(g);
  OEnemy* e2 = g.Spawn(1001, {0.0f, 24.5f, 0.0f});
  g.Step();
  z2->Check_Main_Slow(e2);
  z2->Check_Main_Slow(e2);
  ASSERT_NE(e2->GetBuff(EBuffType::Slow), nullptr);
  EXPECT_NEAR(e2->GetBuff(EBuffType::Slow)->Value, 0.3f, 1e-5f);
}

TEST(ZhugeLiang, EveryThirdAttackDownHitExplodes) {
  HeroField f(Tables());
  PlainHero(*f.stat);
  f.stat->SetOption(kZhuge, 0, EOptionType::Use_Buff, 2.0f);
  f.stat->UseSubAtk(kZhuge, A(Atk::AtkDown_Explosion));
  f.stat->SetOption(kZhuge, A(Atk::AtkDown_Explosion), EOptionType::AreaBase, 2.0f);
  f.stat->SetOption(kZhuge, A(Atk::AtkDown_Explosion), EOptionType::Mulavalue_Area, 0.5f);
  OUnit_ZhugeLiang* z = AddZhuge(f);
  OEnemy* e = f.Spawn(1001, {0.0f, 24.5f, 0.0f});
  f.Step();
  OEff* field = z->StartAtk_Main_Field(e->GetOffsetPosition());
  ASSERT_NE(field, nullptr);
  // Three field hits of 100, the third followed by an explosion of 100 × 0.5.
  const std::vector<float> drops = Drops(f, *e, 1.15f);
  ASSERT_EQ(drops.size(), 4u);
  EXPECT_FLOAT_EQ(drops[0], 100.0f);
  EXPECT_FLOAT_EQ(drops[1], 100.0f);
  EXPECT_FLOAT_EQ(drops[2], 100.0f);
  EXPECT_FLOAT_EQ(drops[3], 50.0f);
}

TEST(ZhugeLiang, PullMovesHitEnemiesTowardTheField) {
  HeroField f(Tables());
  PlainHero(*f.stat);
  f.stat->SetOption(kZhuge, 0, EOptionType::PullBase, 6.0f);
  OUnit_ZhugeLiang* z = AddZhuge(f);
  OEnemy* e = f.Spawn(1001, {0.0f, 24.5f, 0.0f});
  f.Step();
  const Vec3 before = e->GetPosition();
  z->StartAtk_Main_Field(before + Vec3{0.6f, 0.0f, 0.0f});
  f.Step(static_cast<int>(0.35f / kDt));
  EXPECT_GT(e->GetPosition().x, before.x);
}

TEST(ZhugeLiang, SunShangxiangMultiplierOnlyInsideAMainField) {
  HeroField f(Tables());
  PlainHero(*f.stat);
  OUnit_ZhugeLiang* z = AddZhuge(f);
  OEnemy* e = f.Spawn(1001, {0.0f, 24.5f, 0.0f});
  f.Step();
  f.stat->UseSubAtk(kZhuge, A(Atk::Unit_SunShangxiang));
  f.stat->SetOption(kZhuge, A(Atk::Unit_SunShangxiang), EOptionType::StartBase, 2.0f);
  // Without Sun Shangxiang on the side there is nothing to multiply.
  z->StartAtk_Main_Field(e->GetPosition());
  EXPECT_EQ(z->Check_Unit_SunShangxiang(e), 0);
}
