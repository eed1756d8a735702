// Cao Cao on the real map: reflection links made on arrival and again at each new target, the
// damage ramp-up while a link holds one target, the kill bonus, side links that prefer enemies
// away from the main target, a card pick that lengthens playing links, the active skill, the
// team-up with Zhuge Liang, and the links he fires for another hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/effects/o_eff_tree.h"
#include "battle/heroes/cao_cao/o_unit_cao_cao.h"
#include "battle/heroes/zhuge_liang/o_unit_zhuge_liang.h"
#include "hero_field.h"

using engine::Vec3;
using hero_test::HeroField;
using table_test::Lines;
using Atk = OUnit_CaoCao::AtkName;
using EState = OEff_Tree::EState;

namespace {
constexpr int kCao = 6;
constexpr int kZhuge = 2;
constexpr int A(Atk a) { return static_cast<int>(a); }
/// Half the distance-bonus range from the bunker: strikes there get no distance bonus.
constexpr float kNoBonusY = GameValue::DIS_ATK_MAX_DIS / 2.0f;

std::map<std::string, std::string> Tables() {
  return {
      {"Datas/UnitInfo",
       Lines({"6,Unit,1056,1106,Cao_Cao_Base,UI/Unit/Icon_Cao_Cao,1069,1,0,1",
              "2,Unit,1052,1102,Zhuge_Liang_Base,UI/Unit/Icon_Zhuge_Liang,1029,1,0,1"})},
      // A sturdy kind and a weak one (one strike kills it).
      {"Datas/EnemyInfo", Lines({"1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,1000,10,1.0,1.5,1.2,",
                                 "1002,1,1,None,Normal,Top,Near,Land,Normal,0,0,50,10,1.0,1.5,1.2,"})},
      {"Datas/BuffInfo", Lines({"4,DefDown,1,2,1.0,4,0,0.15,0,0", "3,Slow,1,2,1.0,30,0,0.3,0,0.6"})},
  };
}

/// Strikes of 100 that are never critical, links of 1 s striking every 0.3 s, one main attack
/// only (a long cool time) unless a scenario says otherwise.
void PlainCao(StatMng_Player& s) {
  hero_test::SetPlainStats(s, kCao);
  s.SetOption(kCao, -1, EOptionType::Cri, -GameValue::USER_BASE_CRI);
  s.SetOption(kCao, 0, EOptionType::Mulavalue, 1.0f);
  s.SetOption(kCao, 0, EOptionType::CoolTimeBase, 99.0f);
}

OUnit_CaoCao* AddCao(HeroField& f) { return dynamic_cast<OUnit_CaoCao*>(f.AddHero(kCao)); }

/// Waits for the first main link.
OEff_Tree* FirstLink(HeroField& f, OUnit_CaoCao* c) {
  if (!f.StepUntil([&] { return !c->PlayTrees.empty(); }, 240)) return nullptr;
  return c->PlayTrees.front();
}

std::vector<OEnemy*> ChildTargets(const OEff_Tree* link) {
  std::vector<OEnemy*> out;
  for (const OEff_Tree* ch : link->ReflexChiled) out.push_back(ch->GetTarget());
  return out;
}
}  // namespace

TEST(CaoCao, IsTheKindOfItsTemplateAndSeesStealth) {
  HeroField f(Tables());
  PlainCao(*f.stat);
  OUnit_CaoCao* c = AddCao(f);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->IsSearchStealth());
  EXPECT_EQ(c->GetUnitIdx(), kCao);
}

TEST(CaoCao, ReflectionsAreMadeOnArrivalAndAgainAtEachNewTarget) {
  HeroField f(Tables());
  PlainCao(*f.stat);
  f.stat->SetOption(kCao, 0, EOptionType::CastingBase, 9.0f);  // one link through the scenario
  f.stat->SetOption(kCao, A(Atk::Main_Reflex), EOptionType::Add, 2.0f);
  OUnit_CaoCao* c = AddCao(f);
  // On the line where a strike gets no distance bonus; the first is nearest: the main target.
  OEnemy* a = f.Spawn(1001, {0.0f, kNoBonusY, 0.0f});
  OEnemy* b = f.Spawn(1001, {4.0f, kNoBonusY, 0.0f});
  OEnemy* d = f.Spawn(1001, {-9.0f, kNoBonusY, 0.0f});
  ASSERT_NE(d, nullptr);
  OEff_Tree* link = FirstLink(f, c);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->GetTarget(), a);
  EXPECT_TRUE(link->ReflexChiled.empty()) << "no branch before the far end arrives";
  ASSERT_TRUE(f.StepUntil([&] { return link->State == EState::Normal; }, 20));
  EXPECT_EQ(ChildTargets(link), (std::vector<OEnemy*>{b, d})) << "nearest to the target first";

  // The main target ends: at the next tick the link takes the nearest enemy left and, on
  // arriving there, branches again to the one enemy that remains.
  a->Remove();
  ASSERT_TRUE(f.StepUntil([&] { return link->GetTarget() == b; }, 30));
  EXPECT_TRUE(link->ReflexChiled.empty());
  ASSERT_TRUE(f.StepUntil([&] { return link->State == EState::Normal; }, 20));
  EXPECT_EQ(ChildTargets(link), (std::vector<OEnemy*>{d}));
  // Both targets are struck on each tick: the main one and the branch's.
  const float bHp = b->HP;
  const float dHp = d->HP;
  f.Step(19);
  EXPECT_FLOAT_EQ(bHp - b->HP, 100.0f);
  EXPECT_FLOAT_EQ(dHp - d->HP, 100.0f);
}

TEST(CaoCao, CardSetsShapeTheStrikesOfOneLink) {
  struct Case {
    const char* name;
    bool rampUp;
    std::vector<float> drops;  ///< the main target's HP drops, tick by tick
  };
  const std::vector<Case> cases = {
      {"plain", false, {100, 100, 100, 100, 100, 100, 100}},
      // 0, 0.1 ... 0.5, then capped at 0.5.
      {"ramp-up", true, {100, 110, 120, 130, 140, 150, 150}},
  };
  for (const Case& k : cases) {
    HeroField f(Tables());
    PlainCao(*f.stat);
    f.stat->SetOption(kCao, 0, EOptionType::CastingBase, 3.0f);
    if (k.rampUp) {
      f.stat->UseSubAtk(kCao, A(Atk::Main_AddDMG));
      f.stat->SetOption(kCao, A(Atk::Main_AddDMG), EOptionType::StartBase, 0.1f);
      f.stat->SetOption(kCao, A(Atk::Main_AddDMG), EOptionType::EndBase, 0.5f);
    }
    OUnit_CaoCao* c = AddCao(f);
    OEnemy* e = f.Spawn(1001, {0.0f, kNoBonusY, 0.0f});
    ASSERT_NE(FirstLink(f, c), nullptr) << k.name;
    std::vector<float> drops;
    float last = e->HP;
    for (int i = 0; i < 200 && drops.size() < k.drops.size(); ++i) {
      if (e->HP < last) drops.push_back(last - e->HP);
      last = e->HP;
      f.Step();
    }
    EXPECT_EQ(drops, k.drops) << k.name;
  }
}

TEST(CaoCao, KillsCollectABonusForTheNextLinkUpToTheCardsEnd) {
  HeroField f(Tables());
  PlainCao(*f.stat);
  f.stat->SetOption(kCao, 0, EOptionType::CastingBase, 5.0f);  // 6 s in all
  f.stat->UseSubAtk(kCao, A(Atk::Main_AddTime));
  f.stat->SetOption(kCao, A(Atk::Main_AddTime), EOptionType::EndBase, 2.0f);
  f.stat->SetOption(kCao, A(Atk::Main_AddTime), EOptionType::Casting_Per, 0.5f);
  f.stat->SetOption(kCao, A(Atk::Main_AddTime), EOptionType::CoolTime_Per, 0.25f);
  // Rows shared by all attacks do not count for the bonus.
  f.stat->SetOption(kCao, -1, EOptionType::Casting_Per, 0.0f);
  OUnit_CaoCao* c = AddCao(f);
  for (int i = 0; i < 3; ++i) f.Spawn(1002, {-6.0f + 6.0f * static_cast<float>(i), 15.0f, 0.0f});
  OEff_Tree* link = FirstLink(f, c);
  ASSERT_NE(link, nullptr);
  // One kill a tick: the third one is past the card's end of 2.
  ASSERT_TRUE(f.StepUntil([&] { return f.map->GetPlayEnemys(true, true).empty(); }, 200));
  EXPECT_EQ(c->AddTime.Cnt, 2);
  EXPECT_FLOAT_EQ(c->AddTime.Casting, 1.0f);
  EXPECT_FLOAT_EQ(c->AddTime.CoolTime, 0.5f);

  // The next main attack spends it: a link twice as long and a cool time half as long again.
  c->State = OUnit::EState::attack;
  c->StartActiveAtk();
  EXPECT_EQ(c->AddTime.Cnt, 0);
  ASSERT_GE(c->PlayTrees.size(), 2u);
  EXPECT_FLOAT_EQ(c->PlayTrees.back()->GetMaxTime(), 2.0f * 6.0f);
  EXPECT_FLOAT_EQ(c->CoolTime.Max, 100.0f * 1.5f);
}

TEST(CaoCao, SideLinksPreferEnemiesAwayFromTheMainTarget) {
  struct Case {
    const char* name;
    bool farEnemy;  ///< an enemy 10.5 or more from the main target
  };
  for (const Case k : {Case{"far enemy", true}, Case{"only a near one", false}}) {
    HeroField f(Tables());
    PlainCao(*f.stat);
    f.stat->UseSubAtk(kCao, A(Atk::Sub));
    OUnit_CaoCao* c = AddCao(f);
    OEnemy* main = f.Spawn(1001, {0.0f, kNoBonusY, 0.0f});
    OEnemy* near = f.Spawn(1001, {3.0f, kNoBonusY, 0.0f});
    OEnemy* far = k.farEnemy ? f.Spawn(1001, {-12.0f, kNoBonusY, 0.0f}) : nullptr;
    ASSERT_TRUE(f.StepUntil([&] { return c->PlayTrees.size() == 2u; }, 240)) << k.name;
    EXPECT_EQ(c->PlayTrees[0]->GetTarget(), main) << k.name;
    EXPECT_EQ(c->PlayTrees[1]->GetTarget(), k.farEnemy ? far : near) << k.name;
    // The side link strikes its own target on its ticks.
    OEnemy* side = c->PlayTrees[1]->GetTarget();
    f.Step(2);
    EXPECT_FLOAT_EQ(side->MaxHP - side->HP, 100.0f) << k.name;
    // Links leave the list when they end.
    ASSERT_TRUE(f.StepUntil([&] { return c->PlayTrees.empty(); }, 120)) << k.name;
  }
}

TEST(CaoCao, ReflexTargetsGoHigherGradeFirstThenNearerEqualOnesInQueryOrder) {
  auto tables = Tables();
  tables["Datas/EnemyInfo"] = Lines({"1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,1000,10,1.0,1.5,1.2,",
                                     "1003,1,1,None,Elite,Top,Near,Land,Normal,0,0,1000,10,1.0,1.5,1.2,"});
  for (const bool byGrade : {false, true}) {
    HeroField f(tables);
    f.unitHooks->IsGradeSearch = [byGrade] { return byGrade; };
    OUnit_CaoCao* c = AddCao(f);
    ASSERT_NE(c, nullptr);
    const Vec3 at{0.0f, kNoBonusY, 0.0f};
    OEnemy* elite = f.Spawn(1003, at + Vec3{6.0f, 0.0f, 0.0f});
    OEnemy* right = f.Spawn(1001, at + Vec3{4.0f, 0.0f, 0.0f});
    OEnemy* pass = f.Spawn(1001, at + Vec3{1.0f, 0.0f, 0.0f});
    OEnemy* near = f.Spawn(1001, at + Vec3{0.0f, 2.0f, 0.0f});
    OEnemy* left = f.Spawn(1001, at + Vec3{-4.0f, 0.0f, 0.0f});
    ASSERT_TRUE(elite && right && pass && near && left);
    // The two at 4 keep the order the area query gives them.
    const std::vector<OEnemy*> query = f.map->GetPlayEnemys(true, true);
    const auto at4 = std::find_if(query.begin(), query.end(), [&](const OEnemy* e) { return e == right || e == left; });
    ASSERT_NE(at4, query.end());
    OEnemy* first4 = *at4;
    OEnemy* second4 = first4 == right ? left : right;
    const std::vector<OEnemy*> want = byGrade ? std::vector<OEnemy*>{elite, near, first4, second4}
                                              : std::vector<OEnemy*>{near, first4, second4, elite};
    EXPECT_EQ(c->GetReflexTargets(at, pass, true), want) << (byGrade ? "by grade" : "by distance");
  }
}

TEST(CaoCao, ACardThatLengthensTheLinkReachesLinksAlreadyPlaying) {
  HeroField f(Tables());
  PlainCao(*f.stat);
  f.stat->SetOption(kCao, 0, EOptionType::CastingBase, 1.0f);  // 2 s in all
  f.Spawn(1001, {0.0f, 15.0f, 0.0f});
  OUnit_CaoCao* c = AddCao(f);
  OEff_Tree* link = FirstLink(f, c);
  ASSERT_NE(link, nullptr);
  ASSERT_FLOAT_EQ(link->GetMaxTime(), 2.0f);
  const float before = link->EndTime.Now;
  f.stat->SetOption(kCao, 0, EOptionType::CastingBase, 1.0f);  // a pick: 3 s
  f.stat->SetOption(kCao, 0, EOptionType::IntervalBase, 0.2f);  // and a beat of 0.5 s
  f.stat->AddSelectCardCnt();
  f.Step();
  EXPECT_NEAR(link->EndTime.Now, before + 1.0f - HeroField::kDt, 1e-4f) << "half its lifetime more";
  EXPECT_FLOAT_EQ(link->IntervalTime.Max, 0.5f);
}

TEST(CaoCao, ActiveSkillStrikesEveryUnstealthedEnemyOnceAtOneSecond) {
  HeroField f(Tables());
  PlainCao(*f.stat);
  f.stat->SetOption(kCao, A(Atk::ActiveSkill), EOptionType::Mulavalue, 2.0f);
  f.stat->SetOption(kCao, 0, EOptionType::Atk_Dis_Base, -29.0f);  // no main attack reaches
  OUnit_CaoCao* c = AddCao(f);
  OEnemy* a = f.Spawn(1001, {-5.0f, kNoBonusY, 0.0f});
  OEnemy* b = f.Spawn(1001, {5.0f, kNoBonusY, 0.0f});
  OEnemy* hidden = f.Spawn(1001, {0.0f, kNoBonusY, 0.0f});
  hidden->SetValue(OEnemy::ENEMY_VALUE_KEY_STEALTH, true);
  f.Step();
  c->StartActiveSkill();
  f.Step(static_cast<int>(std::lround(0.9f / HeroField::kDt)));
  EXPECT_FLOAT_EQ(a->HP, a->MaxHP) << "nothing before 1 s";
  f.Step(static_cast<int>(std::lround(0.15f / HeroField::kDt)));
  EXPECT_FLOAT_EQ(a->MaxHP - a->HP, 200.0f);
  EXPECT_FLOAT_EQ(b->MaxHP - b->HP, 200.0f);
  EXPECT_FLOAT_EQ(hidden->HP, hidden->MaxHP) << "stealth hides it";
  // Each struck enemy shows the hit at ten times its scale.
  int hits = 0;
  for (OEff* e : f.engine.FindObjectsOfType<OEff>()) {
    if (!e->IsPlay || e->EffName != EEffName::Char6_ActiveSkill_Hit) continue;
    ++hits;
    EXPECT_FLOAT_EQ(e->GetObject()->LocalScale().x, 10.0f * a->GetObject()->LocalScale().x);
  }
  EXPECT_EQ(hits, 2);
  f.Step(static_cast<int>(std::lround(2.1f / HeroField::kDt)));
  EXPECT_FLOAT_EQ(a->MaxHP - a->HP, 200.0f) << "once";
  EXPECT_EQ(f.map->EffPoolCount(EEffName::Char6_ActiveSkill_Hit), 2u) << "the hits last 2 s";
}

TEST(CaoCao, ZhugeLiangsSmallFieldOpensOnceInAnEnemysLife) {
  HeroField f(Tables());
  PlainCao(*f.stat);
  f.stat->SetOption(kCao, 0, EOptionType::CastingBase, 2.0f);
  f.stat->UseSubAtk(kCao, A(Atk::Unit_ZhugeLiang));
  hero_test::SetPlainStats(*f.stat, kZhuge);
  f.stat->SetOption(kZhuge, 0, EOptionType::Atk_Dis_Base, -29.0f);  // his own attack stays home
  f.stat->SetOption(kZhuge, 7, EOptionType::CastingBase, 5.0f);
  f.stat->SetOption(kZhuge, 7, EOptionType::IntervalBase, 10.0f);
  f.stat->SetOption(kZhuge, 7, EOptionType::AreaBase, 2.0f);
  OUnit_CaoCao* c = AddCao(f);
  f.AddHero(kZhuge);
  OEnemy* e = f.Spawn(1001, {0.0f, 15.0f, 0.0f});
  ASSERT_NE(FirstLink(f, c), nullptr);
  f.Step(80);  // several ticks
  EXPECT_EQ(c->ZhugeLiang_Targets, (std::vector<OEnemy*>{e}));
  int fields = 0;
  for (OEff* eff : f.engine.FindObjectsOfType<OEff>())
    if (eff->IsPlay && eff->EffName == EEffName::Zhuge_Liang_Atk) ++fields;
  EXPECT_EQ(fields, 1);
  e->Remove();
  EXPECT_TRUE(c->ZhugeLiang_Targets.empty()) << "the enemy leaves the list when it ends";
}

TEST(CaoCao, ReflexMixFiresLinksForAnotherHeroAtTheOrderedEnemies) {
  HeroField f(Tables());
  PlainCao(*f.stat);
  hero_test::SetPlainStats(*f.stat, kZhuge);
  f.stat->SetOption(kZhuge, 0, EOptionType::Atk_Dis_Base, -29.0f);
  OUnit_CaoCao* c = AddCao(f);
  OUnit* other = f.AddHero(kZhuge);
  OEnemy* a = f.Spawn(1001, {-3.0f, 10.0f, 0.0f});
  OEnemy* b = f.Spawn(1001, {3.0f, 20.0f, 0.0f});
  OEnemy* skipped = f.Spawn(1001, {0.0f, 8.0f, 0.0f});
  f.Step();
  std::vector<OEnemy*> struck;
  const std::vector<OEnemy*> passes{skipped};
  auto links = c->Create_Reflex_Mix(
      other, 5, 1.0f, [&](OEff_Tree*, OEnemy* e) { struck.push_back(e); }, nullptr, &passes);
  ASSERT_EQ(links.size(), 2u) << "as many as there are enemies besides the passed one";
  EXPECT_EQ(links[0]->GetTarget(), a);
  EXPECT_EQ(links[1]->GetTarget(), b);
  EXPECT_LT(Vec3::Distance(links[0]->GetPosition(), other->GetOffsetPosition()), 1e-3f);
  f.Step();
  EXPECT_EQ(struck, (std::vector<OEnemy*>{a, b})) << "one call per link and tick";
  EXPECT_FLOAT_EQ(a->HP, a->MaxHP) << "the other hero's routine deals the damage";
}
