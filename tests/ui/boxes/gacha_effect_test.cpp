// The draw box opening screen from its template, stepped frame by frame in the lobby and driven
// by touches: the box look by kind, the grade colour rising per touch (one grade from grade 1 for
// box kind 2, straight to the best for the others), the upgrade and opening states with their
// sounds, the skip in the first hold, the vibration only above Epic, and the close with 0.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "core/managers/sound_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/anim/animator_component.h"
#include "engine/core/object.h"
#include "engine/services/device_stand_in.h"
#include "engine/ui/ui_system.h"
#include "tables/tool_data.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/lobby/lobby_steps.h"
#include "ui/boxes/gacha_effect.h"

namespace {

using Phase = GachaEffectFlow::Phase;
const std::string kRoot = "UIMng/Popup/Gacha_Effect/";
// Items of the shipped table by grade.
constexpr int32_t kNormalItem = 1, kUncommonItem = 6, kEpicItem = 7, kLegendItem = 13;

RewardInfo Item(int32_t idx, int32_t cnt = 1) {
  RewardInfo r;
  r.Type = ERewardType::Item;
  r.Idx = idx;
  r.Cnt = cnt;
  return r;
}

class GachaEffectScreen : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_NE(bunker_test::ReachLobbyScreen(game_), nullptr); }

  /// Opens the scene and steps until its opening animation has played.
  Gacha_Effect* Open(std::vector<RewardInfo> rewards, int32_t kind) {
    closedWith_.clear();
    auto* fx = dynamic_cast<Gacha_Effect*>(game_.Ui().Set_Popup(
        PopupName::Gacha_Effect, [this](int result, PopupBase*) { closedWith_.push_back(result); },
        {std::any(std::move(rewards)), std::any(kind)}));
    EXPECT_NE(fx, nullptr) << "the scene's template";
    if (fx == nullptr) return nullptr;
    engine::Ref<Gacha_Effect> ref(fx);
    EXPECT_TRUE(game_.StepUntil([&] { return ref.IsValid() && ref->IsStart(); }, 120));
    fx_ = ref;
    return fx;
  }
  bool Shown(const std::string& path) const {
    engine::Object* o = game_.engine.Find(kRoot + path, true);
    return o != nullptr && o->ActiveInHierarchy();
  }
  void TapBox() { ASSERT_TRUE(game_.ui->Click(kRoot + "BtnTap")); }
  /// Frames until the scene is in `phase`; -1 when it never gets there or it is gone.
  int FramesUntil(Phase phase, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (!fx_.IsValid()) return -1;
      if (fx_->GetPhase() == phase) return i;
      game_.Step();
    }
    return -1;
  }
  std::string State() const {
    const auto* anim = fx_.IsValid() ? fx_->GetObject()->GetComponent<engine::anim::AnimatorComponent>() : nullptr;
    return anim != nullptr ? anim->animator.GetCurrentStateInfo(0).name : std::string();
  }
  /// The colour a grade shows: the grade's item colour made vivid.
  Color GradeColor(EGrade grade) const { return GachaEffectFlow::Vivid(GameValue::GetItemGradeColor(*game_.Main().GetToolData(), grade)); }
  void ExpectTint(EGrade grade) const {
    const Color want = GradeColor(grade);
    const auto* glow = game_.engine.Find(kRoot + "Glow", true)->GetComponent<engine::ui::Image>();
    ASSERT_NE(glow, nullptr);
    EXPECT_NEAR(glow->color.r, want.r, 1e-4f);
    EXPECT_NEAR(glow->color.g, want.g, 1e-4f);
    EXPECT_NEAR(glow->color.b, want.b, 1e-4f);
    EXPECT_NEAR(glow->color.a, 0.4f, 0.01f) << "a tinted graphic keeps its own alpha";
    const auto* sparks = game_.engine.Find(kRoot + "Box/Sparks", true)->GetComponent<engine::render::ParticleSystemComponent>();
    ASSERT_NE(sparks, nullptr);
    EXPECT_NEAR(sparks->system.main.startColor.r, want.r, 1e-4f);
    EXPECT_NEAR(sparks->system.main.startColor.b, want.b, 1e-4f);
  }
  std::size_t Played(SoundMng::SND_IDX idx) const {
    std::size_t n = 0;
    for (int s : SoundMng::Instance()->PlayedEffects()) n += s == idx ? 1 : 0;
    return n;
  }
  std::size_t Vibrations() const { return game_.Main().GetDevice()->Vibrations().size(); }

  bunker_test::GameFixture game_;
  engine::Ref<Gacha_Effect> fx_;
  std::vector<int> closedWith_;
};

TEST_F(GachaEffectScreen, TouchesRaiseTheBoxToTheBestGradeThenItOpensAndCloses) {
  struct Case {
    int32_t kind;
    EGrade first;
    int touches;
  };
  // A best grade of Legend: box kind 2 climbs from grade 1 in three touches, the others jump.
  const Case cases[] = {{2, EGrade::Uncommon, 3}, {1, EGrade::Normal, 1}, {3, EGrade::Normal, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Gacha_Effect* fx = Open({Item(kNormalItem, 500), Item(kLegendItem), Item(kUncommonItem)}, c.kind);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->GetTarget(), EGrade::Legend);
    EXPECT_EQ(fx->GetGrade(), c.first);
    ExpectTint(c.first);
    EXPECT_TRUE(Shown("BtnSkip"));
    // The first hold does not keep a touch.
    TapBox();
    ASSERT_GE(FramesUntil(Phase::WaitTap), 0);
    for (int t = 0; t < c.touches; ++t) {
      game_.StepFrames(20);
      EXPECT_EQ(fx_->GetPhase(), Phase::WaitTap) << "no touch, no rise";
      const std::size_t upgrades = Played(SoundMng::ui_upgrade);
      TapBox();
      game_.Step();
      EXPECT_EQ(Played(SoundMng::ui_upgrade), upgrades + 1);
      EXPECT_EQ(State(), "Upgrade");
      const EGrade now = c.kind == 2 ? static_cast<EGrade>(static_cast<int>(c.first) + t + 1) : EGrade::Legend;
      EXPECT_EQ(fx_->GetGrade(), now);
      ExpectTint(now);
      if (c.kind == 2) {
        // The upgrade clip (0.4 s) and 0.2 s before the next touch counts.
        const int hold = FramesUntil(t + 1 < c.touches ? Phase::WaitTap : Phase::FinalHold);
        EXPECT_NEAR(hold * bunker_test::GameFixture::kFrame, 0.6f, 3 * bunker_test::GameFixture::kFrame);
      }
    }
    ASSERT_GE(FramesUntil(Phase::FinalHold), 0);
    EXPECT_FALSE(Shown("BtnSkip")) << "the skip goes with the final hold";
    const int final = FramesUntil(Phase::Opening);
    EXPECT_NEAR(final * bunker_test::GameFixture::kFrame, 0.5f, 3 * bunker_test::GameFixture::kFrame);
    EXPECT_EQ(State(), "Finish");
    const std::size_t opens = Played(SoundMng::ui_card_open);
    ASSERT_TRUE(game_.StepUntil([&] { return !closedWith_.empty(); }, 300));
    EXPECT_EQ(closedWith_, std::vector<int>{0});
    EXPECT_EQ(Played(SoundMng::ui_card_open), opens + 1) << "the box animation's opening moment";
    ASSERT_TRUE(game_.StepUntil([&] { return !fx_.IsValid(); }, 120)) << "the scene is gone";
  }
}

TEST_F(GachaEffectScreen, OnlyGradeZeroItemsOpenWithoutATouch) {
  // Rewards that are not items do not count for the grade.
  RewardInfo gacha;
  gacha.Type = ERewardType::Gacha;
  gacha.Idx = kLegendItem;
  gacha.Cnt = 1;
  Gacha_Effect* fx = Open({Item(kNormalItem, 100), gacha, Item(999999)}, 2);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->GetTarget(), EGrade::Normal);
  EXPECT_EQ(fx->GetGrade(), EGrade::Normal) << "kind 2 starts at grade 1 only below a best grade of 1";
  const std::size_t upgrades = Played(SoundMng::ui_upgrade);
  const int opened = FramesUntil(Phase::Opening);
  // 1.2 s and 0.5 s from the scene's start; the opening animation's frames are already behind.
  EXPECT_GT(opened, 0);
  EXPECT_LT(opened * bunker_test::GameFixture::kFrame, 1.7f);
  EXPECT_EQ(Played(SoundMng::ui_upgrade), upgrades) << "no upgrade was awaited";
  ASSERT_TRUE(game_.StepUntil([&] { return !closedWith_.empty(); }, 300));
  EXPECT_EQ(closedWith_, std::vector<int>{0});
}

TEST_F(GachaEffectScreen, ASkipInTheFirstHoldOpensAtOnceAndNoTouchIsAwaited) {
  const std::size_t vibrations = Vibrations();
  Gacha_Effect* fx = Open({Item(kLegendItem)}, 2);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->GetPhase(), Phase::StartHold);
  ASSERT_TRUE(game_.ui->Click(kRoot + "BtnSkip"));
  game_.Step();
  EXPECT_EQ(fx->GetPhase(), Phase::Opening);
  EXPECT_EQ(fx->GetGrade(), EGrade::Legend);
  ExpectTint(EGrade::Legend);
  EXPECT_FALSE(Shown("BtnSkip"));
  EXPECT_EQ(State(), "Finish");
  const std::size_t upgrades = Played(SoundMng::ui_upgrade);
  ASSERT_TRUE(game_.StepUntil([&] { return !closedWith_.empty(); }, 300)) << "closes without a touch";
  EXPECT_EQ(closedWith_, std::vector<int>{0});
  EXPECT_EQ(Played(SoundMng::ui_upgrade), upgrades);
  EXPECT_EQ(Vibrations(), vibrations + 1) << "a Legend box vibrates once";
  EXPECT_EQ(game_.Main().GetDevice()->Vibrations().back(), 50);
}

TEST_F(GachaEffectScreen, OnlyABoxAboveEpicVibratesAndEachKindHasItsLook) {
  struct Case {
    int32_t kind;
    int32_t item;
    int look;
    bool vibrates;
  };
  // Two looks in the template: kind 0 takes the first, a kind beyond them the last.
  const Case cases[] = {{0, kEpicItem, 0, false}, {1, kLegendItem, 0, true}, {2, kEpicItem, 1, false}, {9, kLegendItem, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::size_t vibrations = Vibrations();
    Gacha_Effect* fx = Open({Item(c.item)}, c.kind);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->GetLook(), c.look);
    const auto* base = game_.engine.Find(kRoot + "Box/Base", true)->GetComponent<engine::ui::Image>();
    EXPECT_EQ(base->sprite, fx->Boxes.at(static_cast<std::size_t>(c.look)).Base);
    ASSERT_TRUE(game_.ui->Click(kRoot + "BtnSkip"));
    ASSERT_TRUE(game_.StepUntil([&] { return !closedWith_.empty(); }, 300));
    EXPECT_EQ(Vibrations(), vibrations + (c.vibrates ? 1 : 0));
    ASSERT_TRUE(game_.StepUntil([&] { return !fx_.IsValid(); }, 120));
  }
}

}  // namespace
