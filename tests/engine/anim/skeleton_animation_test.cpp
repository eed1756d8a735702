#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/register_anim.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"
#include "engine/render/register_render.h"

using engine::anim::AnimationLibrary;
using engine::anim::BoneFollower;
using engine::anim::Event;
using engine::anim::SkeletonAnimation;
using engine::anim::SkeletonUpdateStage;
using engine::anim::TrackEntry;

namespace {

constexpr float kFrame = 1.0F / 60.0F;

/// An engine with the animation library on a manager object, reading content/ of the source tree.
struct SkeletonFixture : ::testing::Test {
  engine::Engine engine;
  engine::Assets assets{{"", std::filesystem::path(BUNKER_SOURCE_DIR) / "content"}};
  engine::Templates templates{engine, assets};
  AnimationLibrary* library = nullptr;

  SkeletonFixture() {
    engine::anim::RegisterAnimComponents(templates);
    engine::render::RegisterRenderComponents(templates);
    library = engine.CreateObject("MainMng")->AddComponent<AnimationLibrary>();
    library->SetSource([this](std::string_view path) { return assets.LoadText(path); });
  }

  SkeletonAnimation* MakeHero(bool manual) {
    engine::Object* hero = engine.CreateObject("Hero");
    auto* spine = new SkeletonAnimation();
    spine->skeletonName = "hero_basic";
    spine->animationName = "idle";
    spine->manualUpdate = manual;
    hero->AddComponent(std::unique_ptr<engine::Component>(spine));
    return spine;
  }
};

}  // namespace

TEST_F(SkeletonFixture, EngineStepsTheSkeletonUnlessItIsUpdatedByHand) {
  SkeletonAnimation* automatic = MakeHero(false);
  SkeletonAnimation* manual = MakeHero(true);
  ASSERT_TRUE(automatic->IsValid());
  ASSERT_TRUE(manual->IsValid());
  for (int i = 0; i < 30; ++i) engine.Step(kFrame);
  EXPECT_NEAR(automatic->TrackTime(0), 0.5F, 0.02F);
  EXPECT_FLOAT_EQ(manual->TrackTime(0), 0.0F);
  manual->AniUpdate(0.25F);
  EXPECT_FLOAT_EQ(manual->TrackTime(0), 0.25F);

  // Game time scale 0 (a paused battle) freezes the engine-driven skeleton.
  engine.GetTime().SetTimeScale(0.0F);
  const float before = automatic->TrackTime(0);
  for (int i = 0; i < 10; ++i) engine.Step(kFrame);
  EXPECT_FLOAT_EQ(automatic->TrackTime(0), before);
}

TEST_F(SkeletonFixture, HeroAttackEventFiresInsideAniUpdateAndFollowerTracksTheFlip) {
  SkeletonAnimation* spine = MakeHero(true);
  engine::Object* muzzle = engine.CreateObject("BaseAtkPos", spine->GetObject());
  auto* follower = new BoneFollower();
  follower->boneName = "attack_point";
  muzzle->AddComponent(std::unique_ptr<engine::Component>(follower));
  spine->GetObject()->SetPosition({2.0F, -3.0F, 0.0F});

  std::vector<std::string> log;
  spine->State().AddEventListener([&](TrackEntry&, const Event& e) {
    // Events arrive before this frame's pose step; the attack reads the bone after AniUpdate.
    log.push_back("event:" + e.Name());
  });
  spine->State().AddCompleteListener([&](TrackEntry& e) {
    log.push_back("complete:" + e.Animation().name);
    if (!e.loop) spine->SetAnimation(0, "idle", true);
  });
  spine->SetAnimation(0, "attack", false);
  int frame = 0;
  for (; frame < 60 && log.empty(); ++frame) spine->AniUpdate(kFrame);
  ASSERT_EQ(log, std::vector<std::string>{"event:attack"});
  EXPECT_NEAR(frame * kFrame, 0.4F, kFrame + 1e-4F);

  const auto bone = spine->GetBoneWorldPosition("attack_point");
  ASSERT_TRUE(bone.has_value());
  EXPECT_NEAR(muzzle->Position().x, bone->x, 1e-5F);
  EXPECT_NEAR(muzzle->Position().y, bone->y, 1e-5F);
  const float dx = bone->x - 2.0F;

  // Facing the other way: the pose refresh moves the marker in the same frame.
  spine->SetFlipX(true);
  spine->RefreshPose();
  EXPECT_NEAR(muzzle->Position().x, 2.0F - dx, 1e-5F);
  EXPECT_TRUE(spine->FlipX());

  for (; frame < 60; ++frame) spine->AniUpdate(kFrame);
  EXPECT_EQ(log.back(), "complete:attack");
  EXPECT_EQ(spine->GetCurrent(0)->Animation().name, "idle");
  EXPECT_FALSE(spine->GetBoneWorldPosition("no_such_bone").has_value());
}

TEST_F(SkeletonFixture, HooksRunInStageOrderAndATintForcedAfterTheLocalPoseStays) {
  SkeletonAnimation* spine = MakeHero(true);
  std::vector<int> order;
  for (const auto stage : {SkeletonUpdateStage::UpdateComplete, SkeletonUpdateStage::BeforeApply,
                           SkeletonUpdateStage::UpdateWorld, SkeletonUpdateStage::UpdateLocal}) {
    spine->AddHook(stage, [&order, stage](SkeletonAnimation&) { order.push_back(static_cast<int>(stage)); });
  }
  const auto tint = spine->AddHook(SkeletonUpdateStage::UpdateLocal, [](SkeletonAnimation& s) {
    s.SetColor({1.0F, 0.5F, 0.5F, 0.25F});
  });
  spine->AniUpdate(kFrame);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FLOAT_EQ(spine->GetColor().a, 0.25F);
  spine->RemoveHook(tint);
  spine->SetAlpha(2.0F);  // limited to 1
  spine->AniUpdate(kFrame);
  EXPECT_FLOAT_EQ(spine->GetColor().a, 1.0F);
}

TEST_F(SkeletonFixture, HooksAddedOrRemovedByAListenerTakeEffectInThatVeryUpdate) {
  // A skeleton without hooks gains them in a listener that runs inside the update (the start of
  // a new animation): every stage after the listener runs them at once. A later listener removes
  // them all: the stages of that update run none.
  SkeletonAnimation* spine = MakeHero(true);
  spine->AniUpdate(kFrame);  // reports the start of the first animation
  std::vector<int> order;
  std::vector<SkeletonAnimation::HookId> ids;
  bool adding = true;
  spine->State().AddStartListener([&](TrackEntry&) {
    if (adding) {
      for (const auto stage : {SkeletonUpdateStage::BeforeApply, SkeletonUpdateStage::UpdateLocal,
                               SkeletonUpdateStage::UpdateWorld, SkeletonUpdateStage::UpdateComplete}) {
        ids.push_back(spine->AddHook(stage, [&order, stage](SkeletonAnimation&) {
          order.push_back(static_cast<int>(stage));
        }));
      }
    } else {
      for (const auto id : ids) spine->RemoveHook(id);
    }
  });
  spine->AniUpdate(kFrame);
  EXPECT_TRUE(order.empty());
  spine->SetAnimation(0, "attack", false);
  spine->AniUpdate(kFrame);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  adding = false;
  order.clear();
  spine->SetAnimation(0, "idle", true);
  spine->AniUpdate(kFrame);
  EXPECT_TRUE(order.empty());
}

TEST_F(SkeletonFixture, ReleasePoseHeldThroughHooksNeverLeaksIntoTheAnimation) {
  // The boss holds the strike's slot pose after the throw: restore before applying, apply after.
  engine::Object* boss = engine.CreateObject("Boss");
  auto* spine = boss->AddComponent<SkeletonAnimation>();
  spine->manualUpdate = true;
  spine->SetSkeletonData(library->GetSkeleton("boss_basic"));
  ASSERT_TRUE(spine->IsValid());
  const auto* strike = spine->GetSkeleton().Data().FindAnimation("attack");
  ASSERT_NE(strike, nullptr);
  ASSERT_EQ(strike->slots.size(), 1U);
  engine::anim::Slot* held = spine->GetSkeleton().FindSlot("held");
  engine::anim::Slot::Pose snapshot;
  bool applied = false;
  std::string seenByAnimation;
  spine->AddHook(SkeletonUpdateStage::BeforeApply, [&](SkeletonAnimation&) {
    if (applied) held->SetPose(snapshot);
    applied = false;
    seenByAnimation = held->attachment;
  });
  spine->AddHook(SkeletonUpdateStage::UpdateLocal, [&](SkeletonAnimation& s) {
    snapshot = held->GetPose();
    applied = true;
    engine::anim::ApplySlotTimelines(s.GetSkeleton(), *strike, 0.1F, 1.0F, true);
  });
  spine->SetAnimation(0, "idle", true);
  spine->AniUpdate(kFrame);
  EXPECT_EQ(held->attachment, "dumpling");  // the held pose shows
  spine->AniUpdate(kFrame);
  EXPECT_EQ(seenByAnimation, "basket");  // the animation step saw the slot's own pose
}

TEST_F(SkeletonFixture, TemplatesBuildSkeletonsAndRenderersWithTheirFields) {
  std::string error;
  const auto tpl = templates.Parse("Test/Hero", R"({
    "components": [
      {"type": "SkeletonAnimation", "fields": {"skeletonName": "hero_basic", "initialSkin": "Costume_01",
                                               "animationName": "idle", "manualUpdate": true,
                                               "tint": "#FFFFFF00"}},
      {"type": "SpriteRenderer", "fields": {"sprite": "shadow", "sortingLayerName": "LowEff", "color": "#00000080"}}
    ],
    "children": [{"name": "BaseAtkPos", "components": [{"type": "BoneFollower", "fields": {"boneName": "attack_point"}}]}]
  })", error);
  ASSERT_NE(tpl, nullptr) << error;
  engine::Object* hero = templates.Instantiate(*tpl);
  ASSERT_NE(hero, nullptr) << templates.LastError();
  auto* spine = hero->GetComponent<SkeletonAnimation>();
  ASSERT_TRUE(spine->IsValid());
  EXPECT_EQ(spine->GetSkeleton().Skin().name, "Costume_01");
  EXPECT_EQ(spine->GetCurrent(0)->Animation().name, "idle");
  EXPECT_FLOAT_EQ(spine->GetColor().a, 0.0F);  // heroes appear from transparent
  EXPECT_NE(hero->Find("BaseAtkPos")->GetComponent<BoneFollower>()->skeleton.Get(), nullptr);
  engine.Step(kFrame);
}

TEST_F(SkeletonFixture, MissingSkeletonLeavesAnInertComponent) {
  engine::Object* o = engine.CreateObject("Ghost");
  auto* spine = new SkeletonAnimation();
  spine->skeletonName = "no_such_skeleton";
  o->AddComponent(std::unique_ptr<engine::Component>(spine));
  EXPECT_FALSE(spine->IsValid());
  spine->AniUpdate(1.0F);
  EXPECT_EQ(spine->SetAnimation(0, "idle", true), nullptr);
  EXPECT_FALSE(spine->HasAnimation("idle"));
  EXPECT_FLOAT_EQ(spine->TrackTime(0), 0.0F);
  engine.Step(kFrame);
}

TEST_F(SkeletonFixture, UiSkeletonRunsOnRealTimeAndReportsItsBounds) {
  engine::Object* card = engine.CreateObject("Card");
  auto* graphic = card->AddComponent<engine::anim::SkeletonGraphic>();
  graphic->SetSkeletonData(library->GetSkeleton("hero_basic"));
  ASSERT_TRUE(graphic->SetLoopingAnimation("idle"));
  EXPECT_FALSE(graphic->SetLoopingAnimation("no_such"));
  ASSERT_TRUE(graphic->SetSkin("Costume_01"));
  engine.GetTime().SetTimeScale(0.0F);  // the battle is paused behind the popup
  for (int i = 0; i < 30; ++i) engine.Step(kFrame);
  EXPECT_NEAR(graphic->TrackTime(0), 0.5F, 0.02F);
  const auto b = graphic->GetSkeletonBounds();
  EXPECT_GT(b.height, 1.5F);  // the costume's body is 1.5 tall, the head above it
  EXPECT_LT(b.y, 0.5F);
  EXPECT_FLOAT_EQ(graphic->meshScale, 100.0F);

  // Hidden renderers keep animating.
  graphic->visible = false;
  engine.Step(kFrame);
  EXPECT_FALSE(graphic->IsDrawn());
  EXPECT_NEAR(graphic->TrackTime(0), 0.5F + kFrame, 0.02F);
}

TEST_F(SkeletonFixture, MotionShadowFindsTheSkeletonItRedraws) {
  SkeletonAnimation* spine = MakeHero(true);
  engine::Object* shadowObject = engine.CreateObject("Shadow", spine->GetObject());
  auto* shadow = shadowObject->AddComponent<engine::anim::SkeletonShadow>();
  EXPECT_EQ(shadow->Source(), spine);
  const auto world = spine->Bounds();
  EXPECT_GT(world.height, 0.0F);
}

TEST_F(SkeletonFixture, ListenerSwappingTheSkeletonMidUpdateIsSafe) {
  SkeletonAnimation* spine = MakeHero(true);
  spine->State().AddCompleteListener([&](TrackEntry&) {
    // A pooled enemy re-set-up from a completion callback: the update in progress finishes on the
    // old skeleton, the next one runs on the new.
    spine->SetSkeletonData(library->GetSkeleton("enemy_basic"));
  });
  spine->SetAnimation(0, "attack", false);
  spine->AniUpdate(1.0F);
  ASSERT_TRUE(spine->IsValid());
  EXPECT_EQ(spine->GetSkeleton().Data().Name(), "enemy_basic");
  EXPECT_NE(spine->GetSkeleton().FindBone("claw"), nullptr);
  spine->AniUpdate(kFrame);
}

// The old skeleton and state a listener swapped out stay alive while the update that runs on them
// goes on (also through updates the listener starts itself), and are let go when it ends, swap
// after swap.
TEST_F(SkeletonFixture, SkeletonSwappedMidUpdateIsLetGoWhenTheOutermostUpdateEnds) {
  for (const int nested : {0, 1, 3}) {
    SCOPED_TRACE(nested);
    SkeletonAnimation* spine = MakeHero(true);
    for (int swap = 0; swap < 2; ++swap) {
      const std::weak_ptr<TrackEntry> old = spine->SetAnimation(0, "attack", false);
      bool aliveInside = true;
      spine->State().AddCompleteListener([&, spine](TrackEntry&) {
        spine->SetSkeletonData(library->GetSkeleton(swap == 0 ? "enemy_basic" : "hero_basic"));
        for (int i = 0; i < nested; ++i) spine->AniUpdate(kFrame);
        aliveInside = aliveInside && !old.expired();
      });
      spine->AniUpdate(1.0F);
      EXPECT_TRUE(aliveInside) << "swap " << swap;
      EXPECT_TRUE(old.expired()) << "swap " << swap;
      EXPECT_EQ(spine->GetSkeleton().Data().Name(), swap == 0 ? "enemy_basic" : "hero_basic");
    }
  }
}

// What every update reads of an entry, a state and a skeleton lies in their first 64 bytes: each
// way they are made (played, queued, mixed in, the component's own, by hand in a list) starts a line.
TEST_F(SkeletonFixture, EntriesStatesAndSkeletonsStartACacheLine) {
  const auto startsLine = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 64 == 0; };
  for (int i = 0; i < 6; ++i) {
    SkeletonAnimation* spine = MakeHero(true);
    spine->State().defaultMix = 0.2F;
    EXPECT_TRUE(startsLine(&spine->State()));
    EXPECT_TRUE(startsLine(&spine->GetSkeleton()));
    EXPECT_TRUE(startsLine(&spine->manualUpdate));
    EXPECT_TRUE(startsLine(spine->SetAnimation(0, "attack", false).get()));
    EXPECT_TRUE(startsLine(spine->State().AddAnimation(0, "idle", true, 0.0F).get()));
    EXPECT_TRUE(startsLine(spine->State().AddAnimation(1 + i, "idle", true, 0.0F).get()));
    spine->AniUpdate(1.0F);
    ASSERT_NE(spine->GetCurrent(0)->MixingFrom(), nullptr);
    EXPECT_TRUE(startsLine(spine->GetCurrent(0)->MixingFrom().get()));
  }
  const auto data = library->GetSkeleton("hero_basic");
  std::vector<engine::anim::Skeleton> skeletons;
  std::vector<engine::anim::AnimationState> states;
  for (int i = 0; i < 5; ++i) {
    skeletons.emplace_back(data);
    states.emplace_back(data);
  }
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(startsLine(&skeletons[static_cast<std::size_t>(i)]));
    EXPECT_TRUE(startsLine(&states[static_cast<std::size_t>(i)]));
  }
}
