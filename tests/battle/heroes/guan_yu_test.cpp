// Guan Yu on the real map: the aim delay and the main beam, sub-beam headings, one hit per beam
// interval, reflected segments that strike harder, ruptures cut at the edge of the play area,
// wipers (his own blind to stealth, a borrowed one that always ends), and Zhuge Liang's fields
// borrowing his wiper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/effects/o_eff_beam.h"
#include "battle/heroes/guan_yu/o_unit_guan_yu.h"
#include "battle/heroes/zhuge_liang/o_unit_zhuge_liang.h"
#include "engine/core/object.h"
#include "hero_field.h"

using engine::Vec3;
using hero_test::HeroField;
using table_test::Lines;
using Atk = OUnit_GuanYu::AtkName;

namespace {
constexpr int kGuan = 5;
constexpr int kZhuge = 2;
constexpr int A(Atk a) { return static_cast<int>(a); }
// Halfway along the distance scale the bonus passes through 0, between +10% up close and −10% at
// the far end, so an enemy at this height takes unscaled damage.
constexpr float kNoBonusY = GameValue::DIS_ATK_MAX_DIS / 2.0f;

std::map<std::string, std::string> Tables() {
  return {
      {"Datas/UnitInfo", Lines({"5,Unit,1055,1105,Guan_Yu_Base,UI/Unit/Icon_Guan_Yu,1059,1,0,1",
                                "2,Unit,1052,1102,Zhuge_Liang_Base,UI/Unit/Icon_Zhuge_Liang,1029,1,0,1"})},
      {"Datas/EnemyInfo", Lines({"1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,100000,10,1.0,1.5,1.2,"})},
  };
}

/// Beams of width 1 held 1 s, striking every 0.25 s for 100, never critical; one attack only.
void PlainGuan(StatMng_Player& s) {
  // Must run first, as the options below add to it: width 2 − 1 = 1, interval 0.3 − 0.05 = 0.25 s,
  // cool time 1 + 99 = 100 s.
  hero_test::SetPlainStats(s, kGuan);
  s.SetOption(kGuan, -1, EOptionType::Cri, -GameValue::USER_BASE_CRI);
  s.SetOption(kGuan, 0, EOptionType::AreaBase, -1.0f);  // width 1
  s.SetOption(kGuan, 0, EOptionType::IntervalBase, -0.05f);
  s.SetOption(kGuan, 0, EOptionType::CoolTimeBase, 99.0f);
}

OUnit_GuanYu* AddGuan(HeroField& f) { return dynamic_cast<OUnit_GuanYu*>(f.AddHero(kGuan)); }

// Wipers and ruptures are not kept apart from main beams here; the name and IsPlay are the whole
// test, so each test arranges which beams may exist.
std::vector<OEff_Beam*> Beams(HeroField& f) {
  std::vector<OEff_Beam*> out;
  for (OEff_Beam* b : f.engine.FindObjectsOfType<OEff_Beam>())
    if (b->IsPlay && b->EffName == EEffName::Guan_Yu_Atk) out.push_back(b);
  return out;
}

// Brings the difference of two headings into −180 up to but not including 180. Adding 540 first
// keeps fmod's argument positive, since fmod keeps the sign of its input: 350 gives 890, then 170,
// then −10.
float Wrap(float a) {
  a = std::fmod(a + 540.0f, 360.0f) - 180.0f;
  return a;
}
}  // namespace

TEST(GuanYu, SubBeamsFanOutAroundTheMainBeam) {
  std::vector<float> got;
  // Sub beams alternate sides in steps of 10 degrees: around 30, index 0 is +10, 1 is −10, 2 is
  // +20 and 3 is −20.
  for (int i = 0; i < 4; ++i) got.push_back(OUnit_GuanYu::SubBeamAngle(30.0f, i));
  EXPECT_EQ(got, (std::vector<float>{40.0f, 20.0f, 50.0f, 10.0f}));

  HeroField f(Tables());
  PlainGuan(*f.stat);
  f.stat->UseSubAtk(kGuan, A(Atk::Sub));
  f.stat->SetOption(kGuan, A(Atk::Sub), EOptionType::Add, 3.0f);  // four sub beams
  OUnit_GuanYu* g = AddGuan(f);
  ASSERT_NE(g, nullptr);
  f.Spawn(1001, {-6.0f, kNoBonusY, 0.0f});
  // The aim delay: nothing for 0.3 s after the attack event, then all five beams at once.
  ASSERT_TRUE(f.StepUntil([&] { return g->FireTime.IsPlay(); }, 240));
  EXPECT_TRUE(Beams(f).empty());
  // 16 frames are about 0.27 s, still short of the 18 frames that make 0.3 s; the 3 frames allowed
  // next reach just past them.
  f.Step(16);
  EXPECT_TRUE(Beams(f).empty());
  ASSERT_TRUE(f.StepUntil([&] { return !Beams(f).empty(); }, 3));
  const auto beams = Beams(f);
  ASSERT_EQ(beams.size(), 5u);
  std::vector<float> headings;
  for (OEff_Beam* b : beams) headings.push_back(b->GetObject()->Rotation());
  // One heading is the main beam's; the other four lie at +10, −10, +20, −20 from it.
  int matched = 0;
  // The list does not say which beam is the main one, so each heading is tried in turn. Only the
  // middle one gives the symmetric set; the beam at +10, for instance, sees −30, −20, −10 and +10.
  for (float main : headings) {
    std::vector<float> off;
    for (float h : headings)
      if (h != main) off.push_back(std::round(Wrap(h - main)));
    // Sorted because the engine's order of the beams is not part of what is tested.
    std::sort(off.begin(), off.end());
    if (off == std::vector<float>{-20.0f, -10.0f, 10.0f, 20.0f}) ++matched;
  }
  EXPECT_EQ(matched, 1);
  // The beams end with the casting time.
  ASSERT_TRUE(f.StepUntil([&] { return Beams(f).empty(); }, 90));
}

TEST(GuanYu, AnEnemyInTheBeamIsStruckOncePerInterval) {
  HeroField f(Tables());
  PlainGuan(*f.stat);
  OUnit_GuanYu* g = AddGuan(f);
  OEnemy* e = f.Spawn(1001, {0.0f, kNoBonusY, 0.0f});
  ASSERT_TRUE(f.StepUntil([&] { return !Beams(f).empty(); }, 240));
  std::vector<int> hitFrames;
  // Read after the beam has appeared, so a strike on that very frame is not recorded; the gaps
  // between later strikes are what counts.
  float last = e->HP;
  for (int i = 0; i < 60; ++i) {
    if (e->HP < last) hitFrames.push_back(i);
    last = e->HP;
    f.Step();
  }
  ASSERT_GE(hitFrames.size(), 3u);
  // 0.25 s is 15 frames; one frame less is allowed for rounding of the time steps.
  for (std::size_t i = 1; i < hitFrames.size(); ++i) EXPECT_GE(hitFrames[i] - hitFrames[i - 1], 14) << i;
  (void)g;
}

TEST(GuanYu, ReflectedSegmentsComeEveryFiftiethOfASecondAndStrikeHarder) {
  HeroField f(Tables());
  PlainGuan(*f.stat);
  // Three reflections make a chain of four segments, the head included.
  f.stat->SetOption(kGuan, 0, EOptionType::Reflection, 3.0f);
  f.stat->SetOption(kGuan, 0, EOptionType::ReFlection_DMG_Per, 0.1f);
  OUnit_GuanYu* g = AddGuan(f);
  OEnemy* e = f.Spawn(1001, {0.0f, kNoBonusY, 0.0f});
  f.Step();
  // Direction and casting time are set by hand because StartAtk_Main is called directly, without
  // the aim delay that comes before it in a normal attack.
  g->FireDir = {0.0f, 1.0f, 0.0f};
  g->SetCastingTime(1.0f);
  OEff_Beam* head = g->StartAtk_Main();
  ASSERT_NE(head, nullptr);
  // Three more segments at 0.02 s apart need 0.06 s, so the chain is complete well before this and
  // must not grow past four.
  f.Step(9);  // 0.15 s
  EXPECT_EQ(head->ChainLength(), 4);
  // Segment j strikes (1 + 0.1)^j times what the first does.
  const float d0 = g->GetDamage_Main(head, e, false);
  // Two links from the head is segment 2; the check keeps a chain that is too short from being
  // followed through null.
  OEff_Beam* s2 = head->NextLink.Get() != nullptr ? head->NextLink->NextLink.Get() : nullptr;
  ASSERT_NE(s2, nullptr);
  EXPECT_EQ(s2->GetReflection(), 2);
  // 1.1 × 1.1 = 1.21. Dividing by the head's damage cancels power and multiplier, leaving the
  // reflection factor.
  EXPECT_NEAR(g->GetDamage_Main(s2, e, false) / d0, 1.21f, 1e-4f);
}

TEST(GuanYu, ARuptureIsCutJustInsideTheEdgeOfThePlayArea) {
  HeroField f(Tables());
  PlainGuan(*f.stat);
  f.stat->SetOption(kGuan, A(Atk::Rupture), EOptionType::EndBase, 4.0f);
  f.stat->SetOption(kGuan, A(Atk::Rupture), EOptionType::IntervalBase, 0.3f);
  f.stat->SetOption(kGuan, A(Atk::Rupture), EOptionType::Mulavalue_Area, 1.0f);
  f.stat->SetOption(kGuan, A(Atk::Rupture), EOptionType::AreaBase, 0.6f);
  OUnit_GuanYu* g = AddGuan(f);
  const auto area = f.map->GetCamArea();  // left, top, bottom, right
  struct Case {
    const char* name;
    Vec3 at;
    bool cut;
  };
  // The corner point lies 0.5 inside the top and right edges. A slash reaches 4 to either side of
  // its point, so whatever its direction, one end would leave the area and has to be cut.
  const Case cases[] = {{"middle", {0.0f, 10.0f, 0.0f}, false},
                        {"corner", {area.w - 0.5f, area.y - 0.5f, 0.0f}, true}};
  for (const Case& k : cases) {
    for (int n = 0; n < 8; ++n) {  // several random directions
      OEff_Beam* slash = g->Start_Rupture(k.at);
      ASSERT_NE(slash, nullptr) << k.name;
      const Vec3 s = slash->Start->CalcPos();
      const Vec3 e = slash->End->CalcPos();
      EXPECT_TRUE(f.map->IsInArea(s)) << k.name;
      EXPECT_TRUE(f.map->IsInArea(e)) << k.name;
      if (k.cut) {
        EXPECT_LT(Vec3::Distance(s, e), 8.0f) << k.name;
      } else {
        // Uncut, the slash is 4 + 4 = 8 long and centred on the given point; a cut one need not be
        // centred, so its middle is not checked.
        EXPECT_NEAR(Vec3::Distance(s, e), 8.0f, 1e-3f) << k.name;
        EXPECT_LT(Vec3::Distance((s + e) * 0.5f, k.at), 1e-3f) << k.name;
      }
      slash->Remove();
    }
  }
  // A slash lives 1.1 intervals and strikes what it crosses once.
  OEnemy* e = f.Spawn(1001, {0.0f, kNoBonusY, 0.0f});
  f.Step();
  OEff_Beam* slash = g->Start_Rupture(e->GetOffsetPosition());
  // No step has run since the call, so the strike falls within Start_Rupture itself.
  EXPECT_LT(e->HP, e->MaxHP);
  const float after = e->HP;
  f.Step(10);
  EXPECT_FLOAT_EQ(e->HP, after);
  // 1.1 × 0.3 = 0.33 s is about 20 frames; 10 have already passed.
  ASSERT_TRUE(f.StepUntil([&] { return !slash->IsPlay; }, 20));
}

TEST(GuanYu, WipersOwnAreBlindToStealthBorrowedOnesSeeItAndAlwaysEnd) {
  struct Case {
    const char* name;
    bool borrowed;
    bool hitsHidden;
  };
  // Each case gets a field of its own, so no damage or beam carries over.
  for (const Case k : {Case{"own", false, false}, Case{"borrowed", true, true}}) {
    HeroField f(Tables());
    PlainGuan(*f.stat);
    f.stat->SetOption(kGuan, 0, EOptionType::Atk_Dis_Base, -29.0f);  // no main attack
    f.stat->SetOption(kGuan, A(Atk::Wiper), EOptionType::AreaBase, 1.0f);
    OUnit_GuanYu* g = AddGuan(f);
    // One enemy above the wiper's start and one below, so the beam has to sweep round to reach
    // both.
    OEnemy* hidden = f.Spawn(1001, {0.0f, 8.0f, 0.0f});
    hidden->SetValue(OEnemy::ENEMY_VALUE_KEY_STEALTH, true);
    OEnemy* seen = f.Spawn(1001, {0.0f, -8.0f, 0.0f});
    f.Step();
    g->StartAtk_Wiper({0.0f, 2.0f, 0.0f}, 1, k.borrowed, 2.0f, 0.1f, 0.0f);
    ASSERT_EQ(Beams(f).size(), 1u) << k.name;
    EXPECT_EQ(Beams(f)[0]->HasValue(OUnit::UNIT_VALUE_KEY_BORROW_ATK), k.borrowed) << k.name;
    ASSERT_TRUE(f.StepUntil([&] { return Beams(f).empty(); }, 400)) << k.name;
    // The visible enemy is the control: without a hit on it, an unharmed hidden one would prove
    // nothing.
    EXPECT_LT(seen->HP, seen->MaxHP) << k.name;
    EXPECT_EQ(hidden->HP < hidden->MaxHP, k.hitsHidden) << k.name;
  }
  // A borrowed wiper given no casting time still ends (a hundredth of a second).
  HeroField f(Tables());
  PlainGuan(*f.stat);
  OUnit_GuanYu* g = AddGuan(f);
  g->StartAtk_Wiper({0.0f, 2.0f, 0.0f}, 1, true, 0.0f, 0.1f, 0.0f);
  ASSERT_EQ(Beams(f).size(), 1u);
  // A hundredth of a second is shorter than one frame, so three frames are plenty.
  EXPECT_TRUE(f.StepUntil([&] { return Beams(f).empty(); }, 3));
}

TEST(GuanYu, ZhugeLiangsFieldsBorrowHisWiper) {
  HeroField f(Tables());
  PlainGuan(*f.stat);
  // With a range of 30 − 29 = 1 he starts no beam himself, so the one found below can only be the
  // borrowed one.
  f.stat->SetOption(kGuan, 0, EOptionType::Atk_Dis_Base, -29.0f);
  hero_test::SetPlainStats(*f.stat, kZhuge);
  f.stat->UseSubAtk(kZhuge, 100);
  AddGuan(f);
  auto* z = dynamic_cast<OUnit_ZhugeLiang*>(f.AddHero(kZhuge));
  ASSERT_NE(z, nullptr);
  f.Step();
  OEff* field = z->StartAtk_Main_Field({3.0f, 12.0f, 0.0f});
  ASSERT_NE(field, nullptr);
  const auto beams = Beams(f);
  ASSERT_EQ(beams.size(), 1u);
  EXPECT_TRUE(beams[0]->HasValue(OUnit::UNIT_VALUE_KEY_BORROW_ATK));
  EXPECT_LT(Vec3::Distance(beams[0]->Start->CalcPos(), field->GetPosition()), 1e-4f);
  // The borrowed wiper runs on the borrower's figures: it lives for Zhuge Liang's casting time and
  // strikes at his field's interval.
  EXPECT_NEAR(beams[0]->GetMaxTime(), z->GetCastingTime(0), 1e-5f);
  EXPECT_NEAR(beams[0]->GetInterval(), field->GetInterval(), 1e-5f);
}
