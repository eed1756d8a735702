/*
 * Drives the render components through a running engine: particle systems, sprite, line, trail and
 * mesh renderers, the camera component, and a particle system built from a template. A test makes
 * its own Engine, so no object, clock or time scale carries over from one test to the next. It
 * adds components to objects, changes their fields, and reads the outcome back through the
 * component or its inner `system`. Time moves only through engine.Step or Simulate, so a change
 * that a component picks up per frame is visible only after a step. Checks made without a step in
 * between show what a call does at once.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"
#include "engine/render/register_render.h"
#include "engine/render/camera_component.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system_component.h"
#include "engine/render/sprite_renderer.h"

using namespace engine::render;

namespace {
// One frame in seconds. Frame counts below convert through it: 30 steps are half a second, 60
// steps a full one.
constexpr float kFrame = 1.0F / 60.0F;
}  // namespace

// The static helpers start at an object and gather the systems on it and below it. With durations
// 1, 2.5 and 4 the longest is 4, from a child whose object is inactive, so skipping inactive
// objects would cut an effect's reported length short.
TEST(ParticleSystemComponent, ChildrenIncludingInactiveOnesAnswerTogether) {
  engine::Engine engine;
  engine::Object* eff = engine.CreateObject("Eff");
  auto* root = eff->AddComponent<ParticleSystemComponent>();
  engine::Object* a = engine.CreateObject("A", eff);
  auto* childA = a->AddComponent<ParticleSystemComponent>();
  engine::Object* b = engine.CreateObject("B", eff);
  b->SetActive(false);
  auto* childB = b->AddComponent<ParticleSystemComponent>();
  root->system.main.duration = 1.0F;
  childA->system.main.duration = 2.5F;
  childB->system.main.duration = 4.0F;  // inactive, still counted
  EXPECT_FLOAT_EQ(ParticleSystemComponent::LongestDuration(*eff), 4.0F);
  EXPECT_EQ(ParticleSystemComponent::AllSystems(*eff).size(), 3U);

  // Stopping with a clear gives a known empty start. No engine step runs from here to the counts
  // below, so the 5 and 3 particles are exactly what Emit added.
  root->Stop(true, StopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(root->IsAlive(true));
  root->Play(true);
  // Play(true) reaches the system on the inactive object as well, as the duration query does.
  EXPECT_TRUE(childB->system.IsPlaying());
  root->system.Emit(5);
  childA->system.Emit(3);
  root->Clear(false);  // without children
  EXPECT_EQ(root->system.ParticleCount(), 0);
  EXPECT_EQ(childA->system.ParticleCount(), 3);
  root->Clear(true);
  EXPECT_EQ(childA->system.ParticleCount(), 0);

  // Paused and stepped by hand: the engine's frames do not move it, Simulate does.
  root->Pause(true);
  // Emit still adds a particle to a paused system. The children were cleared just before, so index
  // 0 is this new particle.
  childA->system.Emit(1);
  const float life = childA->system.Particles()[0].remainingLifetime;
  for (int i = 0; i < 10; ++i) engine.Step(kFrame);
  EXPECT_FLOAT_EQ(childA->system.Particles()[0].remainingLifetime, life);
  // Called on the root only: the flag carries the half second down to the child. Pause stops the
  // engine's stepping but not this call, so the lifetime drops by exactly the time given.
  root->Simulate(0.5F, true);
  EXPECT_NEAR(childA->system.Particles()[0].remainingLifetime, life - 0.5F, 1e-4F);
}

// GetMaterial gives a renderer its own copy to write to, while SharedMaterial hands out whatever
// is assigned. Writing through the shared one would change each renderer that uses it.
TEST(Renderers, MaterialCopiesAreOwnAndSwapsAreShared) {
  engine::Engine engine;
  auto shared = std::make_shared<Material>("Gauge", "Custom/Gauge");
  shared->SetFloat("_Amount", 0.5F);
  auto* first = engine.CreateObject("A")->AddComponent<SpriteRenderer>();
  auto* second = engine.CreateObject("B")->AddComponent<SpriteRenderer>();
  first->SetSharedMaterial(shared);
  second->SetSharedMaterial(shared);
  // The first GetMaterial call makes the copy and later calls return the same one. Were a new copy
  // made per call, the 0.9 would be lost before it is read back.
  first->GetMaterial().SetFloat("_Amount", 0.9F);
  first->GetMaterial().SetColor("_FillColor", {1.0F, 0.0F, 0.0F, 1.0F});
  EXPECT_FLOAT_EQ(first->GetMaterial().GetFloat("_Amount"), 0.9F);
  EXPECT_FLOAT_EQ(second->SharedMaterial()->GetFloat("_Amount"), 0.5F);  // untouched
  // Asking for a name that was never set is no error: a float answers 0 and a colour answers
  // white.
  EXPECT_FLOAT_EQ(shared->GetFloat("_Missing"), 0.0F);
  EXPECT_EQ(shared->GetColor("_Missing"), Color::White());

  auto stealth = std::make_shared<Material>("Stealth", "Custom/Stealth");
  second->SetSharedMaterial(stealth);  // the stealth look, and back
  EXPECT_EQ(second->SharedMaterial(), stealth);
  second->SetSharedMaterial(shared);
  EXPECT_EQ(second->SharedMaterial(), shared);
  // Offset and scale of a texture are separate values: setting the offset on a name not used
  // before leaves the scale at 1, not 0.
  first->GetMaterial().SetTextureOffset("_MainTex", {0.25F, 0.0F});
  EXPECT_FLOAT_EQ(first->GetMaterial().GetTextureOffset("_MainTex").x, 0.25F);
  EXPECT_FLOAT_EQ(first->GetMaterial().GetTextureScale("_MainTex").x, 1.0F);
}

// The first swap sets the current material aside and RestoreMaterial puts that same object back,
// own copy included, so a temporary look does not lose values written before it.
TEST(Renderers, AMaterialSwapPutsBackTheOwnMaterialItReplaced) {
  engine::Engine engine;
  auto shared = std::make_shared<Material>("Ring", "Particles/Additive");
  auto shock = std::make_shared<Material>("Shock", "Particles/Shock");
  auto* ring = engine.CreateObject("Roar0")->AddComponent<ParticleSystemComponent>();
  ring->SetSharedMaterial(shared);
  ring->GetMaterial().SetFloat("_Glow", 2.0F);  // an own copy with its own value
  // Kept only to compare identity after the restore. An equal but newly made copy would not pass.
  const Material* own = ring->SharedMaterial().get();
  ring->RestoreMaterial();  // nothing swapped: nothing changes
  EXPECT_EQ(ring->SharedMaterial().get(), own);
  // Three swaps run before one restore. Swaps do not stack: only the material found by the first
  // one is remembered, so a single restore goes straight back to it.
  ring->SwapMaterial(shock);
  ring->SwapMaterial(std::make_shared<Material>("Other"));  // a second swap keeps the first original
  EXPECT_TRUE(ring->IsMaterialSwapped());
  ring->SwapMaterial(shock);
  EXPECT_EQ(ring->SharedMaterial(), shock);
  EXPECT_FALSE(ring->HasOwnMaterial()) << "the swapped-in material is shared, never copied over";
  ring->RestoreMaterial();
  EXPECT_FALSE(ring->IsMaterialSwapped());
  EXPECT_EQ(ring->SharedMaterial().get(), own);
  EXPECT_TRUE(ring->HasOwnMaterial());
  // The value written before the swaps is still there, and the swapped-in material never received
  // it, so the two were not mixed.
  EXPECT_FLOAT_EQ(ring->GetMaterial().GetFloat("_Glow"), 2.0F);
  EXPECT_FALSE(shock->HasFloat("_Glow"));
}

// Bounds are in world units: position, minus pivot times scaled size, gives the lower corner. For
// a 1 by 2 sprite scaled by 2 with pivot (0.5, 0) at x = 10, x is 10 - 0.5 * 2 = 9, the width 2
// and the height 4.
TEST(Renderers, SpriteBoundsFollowDrawModeFlipAndScale) {
  engine::Engine engine;
  engine::Object* o = engine.CreateObject("Enemy");
  o->SetPosition({10.0F, 0.0F, 0.0F});
  o->SetLocalScale({2.0F, 2.0F, 1.0F});
  auto* sprite = o->AddComponent<SpriteRenderer>();
  sprite->SetSprite("enemy_idle_0", {1.0F, 2.0F}, {0.5F, 0.0F});  // feet at the pivot
  Rect b = sprite->Bounds();
  EXPECT_NEAR(b.x, 9.0F, 1e-5F);
  EXPECT_NEAR(b.y, 0.0F, 1e-5F);
  EXPECT_NEAR(b.width, 2.0F, 1e-5F);
  EXPECT_NEAR(b.height, 4.0F, 1e-5F);
  // A sliced sprite takes its extent from `size` and no longer from the sprite: 3 * 2 = 6 wide and
  // 1 * 2 = 2 high. The flip turns pivot y from 0 into 1, so the lower edge is 0 - 1 * 2 = -2.
  sprite->drawMode = SpriteDrawMode::Sliced;
  sprite->size = {3.0F, 1.0F};
  sprite->flipY = true;  // the pivot mirrors: the sprite hangs below
  b = sprite->Bounds();
  EXPECT_NEAR(b.width, 6.0F, 1e-5F);
  EXPECT_NEAR(b.y, -2.0F, 1e-5F);

  EXPECT_EQ(SortingLayers::IdOf("Eff"), 6);
  EXPECT_EQ(SortingLayers::IdOf("LowEff"), 4);
  // An unknown layer name has id -1 but rank 0, so a misspelt layer still sorts somewhere rather
  // than failing.
  EXPECT_EQ(SortingLayers::IdOf("Nope"), -1);
  EXPECT_EQ(SortingLayers::RankOf("Nope"), 0);
  sprite->sortingLayerName = "Eff";
  // The group sits on the sprite's own object and replaces both layer and order in the sort key.
  // The sprite's \"Eff\" stays set but has no effect meanwhile.
  auto* group = o->AddComponent<SortingGroup>();
  group->sortingLayerName = "LowEff";
  group->sortingOrder = 7;
  EXPECT_EQ(sprite->GetSortKey().layerRank, 4);  // the group decides
  EXPECT_EQ(sprite->GetSortKey().order, 7);

  EXPECT_TRUE(sprite->IsDrawn());
  // Visibility is kept apart from the enabled flag. IsDrawn needs both, so hiding an object and
  // showing it again does not overwrite what a caller chose for Enabled.
  Renderer::SetAllVisible(*o, false);
  EXPECT_FALSE(sprite->IsDrawn());
  EXPECT_TRUE(sprite->Enabled());
}

TEST(Renderers, LinePointsWidthAndGradient) {
  engine::Engine engine;
  engine::Object* o = engine.CreateObject("Laser");
  o->SetPosition({1.0F, 1.0F, 0.0F});
  auto* line = o->AddComponent<LineRenderer>();
  line->SetPositionCount(30);
  EXPECT_EQ(line->PositionCount(), 30);
  // With 30 points the valid indices run from 0 to 29. Index 30 is dropped on writing and reads as
  // a default Vec3, and the count does not grow.
  line->SetPosition(29, {3.0F, 0.0F, 0.0F});
  line->SetPosition(30, {9.0F, 9.0F, 0.0F});  // out of range: ignored
  EXPECT_EQ(line->GetPosition(30), engine::Vec3{});
  // In local space the points are relative to the object: 3 plus the object's x of 1 gives 4.
  line->useWorldSpace = false;
  EXPECT_FLOAT_EQ(line->GetWorldPosition(29).x, 4.0F);
  line->SetWidth(1.0F, 0.0F);
  line->widthMultiplier = 2.0F;
  // Halfway between widths 1 and 0 lies 0.5, and the multiplier of 2 brings it to 1.
  EXPECT_FLOAT_EQ(line->WidthAt(0.5F), 1.0F);
  line->SetColors({1, 0, 0, 1}, {0, 0, 1, 0});
  const Color mid = line->ColorAt(0.5F);
  EXPECT_FLOAT_EQ(mid.r, 0.5F);
  EXPECT_FLOAT_EQ(mid.a, 0.5F);
  // A negative count is taken as zero, which empties the line.
  line->SetPositionCount(-3);
  EXPECT_EQ(line->PositionCount(), 0);

  Gradient g;
  std::string error;
  // Colours are hex text, and two more digits give the alpha. A plain list is spread from 0 to 1,
  // so Evaluate(1) returns the second colour, full blue. A colour name such as \"red\" is refused.
  ASSERT_TRUE(Gradient::FromJson(nlohmann::json::parse(R"(["#FF0000", "#0000FF00"])"), g, error)) << error;
  EXPECT_FLOAT_EQ(g.Evaluate(1.0F).b, 1.0F);
  EXPECT_FALSE(Gradient::FromJson(nlohmann::json::parse(R"(["red"])"), g, error));
  WidthCurve c;
  // Each entry is a pair of position and width, with straight lines between them: 2 + 0.25 * (4 -
  // 2) = 2.5. An entry with one number is refused.
  ASSERT_TRUE(WidthCurve::FromJson(nlohmann::json::parse("[[0, 2], [1, 4]]"), c, error));
  EXPECT_FLOAT_EQ(c.Evaluate(0.25F), 2.5F);
  EXPECT_FALSE(WidthCurve::FromJson(nlohmann::json::parse("[[0]]"), c, error));
}

TEST(Renderers, TrailAgesOutFreezesWhenPausedAndStopsWhenNotEmitting) {
  engine::Engine engine;
  engine::Object* o = engine.CreateObject("Shot");
  auto* trail = o->AddComponent<TrailRenderer>();
  trail->time = 0.5F;
  trail->minVertexDistance = 0.1F;
  for (int i = 0; i < 30; ++i) {
    // The object moves 0.2 per frame, twice the minimum vertex distance, so each move is long
    // enough for a new point. It is placed before the step because the trail picks up its position
    // during the step.
    o->SetPosition({0.2F * static_cast<float>(i), 0.0F, 0.0F});
    engine.Step(kFrame);
  }
  // Points newer than 0.5 s remain: about 30 frames' worth minus the aged ones.
  EXPECT_NEAR(trail->PositionCount(), 31, 2);
  // The front point is the oldest, so if it is within the limit, the whole trail is.
  EXPECT_LE(trail->Points().front().age, 0.5F);
  // Points age on game time. At scale 0 a full second of frames neither removes a point nor adds
  // one.
  engine.GetTime().SetTimeScale(0.0F);
  const int held = trail->PositionCount();
  for (int i = 0; i < 60; ++i) engine.Step(kFrame);
  EXPECT_EQ(trail->PositionCount(), held);
  engine.GetTime().SetTimeScale(1.0F);
  // Turning emitting off stops new points but leaves the old ones to age out. Sixty frames are one
  // second, twice the trail's time, so none remain. Clear, further down, empties the trail without
  // that wait.
  trail->emitting = false;
  for (int i = 0; i < 60; ++i) engine.Step(kFrame);
  EXPECT_EQ(trail->PositionCount(), 0);
  trail->emitting = true;
  engine.Step(kFrame);
  trail->Clear();
  EXPECT_EQ(trail->PositionCount(), 0);
}

TEST(Renderers, RunTimeMeshValidity) {
  engine::Engine engine;
  auto* r = engine.CreateObject("Disc")->AddComponent<MeshRenderer>();
  // A reference to the renderer's own mesh, so edits made here show in r->Bounds() without
  // assigning the mesh again.
  Mesh& m = *r->mesh;
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.triangles = {0, 1, 2};
  // No colours at all is valid. Once there are some, there must be one per vertex.
  EXPECT_TRUE(m.IsValid());
  m.colors = {Color::White()};
  EXPECT_FALSE(m.IsValid());  // colours must match the vertices
  m.colors.assign(3, Color::White());
  // Three vertices allow indices 0 to 2, so 3 points past the end. The next case has only two
  // indices, which do not make a whole triangle.
  m.triangles = {0, 1, 3};
  EXPECT_FALSE(m.IsValid());
  m.triangles = {0, 1};
  EXPECT_FALSE(m.IsValid());
  // Bounds come from the vertices alone: x runs from 0 to 1 even while the triangle list is
  // invalid.
  EXPECT_FLOAT_EQ(r->Bounds().width, 1.0F);
  m.Clear();
  // An empty mesh counts as valid, so IsValid does not tell whether there is anything to draw.
  EXPECT_TRUE(m.IsValid());
}

TEST(CameraComponent, MainCameraFollowsItsObjectAndMayBeMissing) {
  engine::Engine engine;
  // Without a camera the answer is null, and it becomes null again once the camera's object is
  // inactive, so callers need to test the result on each use.
  EXPECT_EQ(CameraComponent::FindMain(engine), nullptr);
  engine::Object* o = engine.CreateObject("Main Camera");
  auto* cam = o->AddComponent<CameraComponent>();
  EXPECT_EQ(CameraComponent::FindMain(engine), cam);
  o->SetPosition({3.0F, 4.0F, -10.0F});
  EXPECT_FLOAT_EQ(cam->Get().position.x, 3.0F);
  // This screen point lands on the camera's own x and y, so it is the middle of the view. The
  // depth of 10 is the distance from the camera at z = -10 to the plane z = 0.
  const auto world = cam->Get().ScreenToWorldPoint({360.0F, 640.0F, 10.0F});
  EXPECT_NEAR(world.x, 3.0F, 1e-4F);
  EXPECT_NEAR(world.y, 4.0F, 1e-4F);
  o->SetActive(false);
  EXPECT_EQ(CameraComponent::FindMain(engine), nullptr);
}

TEST(ParticleSystemComponent, ASystemStepsWithTheClockItIsSetTo) {
  // A system on game time stands still while the game is paused and runs with its time scale; one
  // on unscaled time (the interface's) goes on at the real step whatever the scale.
  for (const float scale : {1.0F, 0.0F, 0.5F, 2.0F}) {
    SCOPED_TRACE(testing::Message() << "time scale " << scale);
    engine::Engine engine;
    auto* game = engine.CreateObject("Game")->AddComponent<ParticleSystemComponent>();
    auto* ui = engine.CreateObject("Interface")->AddComponent<ParticleSystemComponent>();
    ui->useUnscaledTime = true;
    engine.Step(kFrame);
    engine.GetTime().SetTimeScale(scale);
    float gameTime = game->system.Time();
    float uiTime = ui->system.Time();
    for (int i = 0; i < 20; ++i) {
      engine.Step(kFrame);
      gameTime += engine.GetTime().DeltaTime();
      uiTime += engine.GetTime().UnscaledDeltaTime();
      // An exact comparison of floats: the totals here add the same steps in the same order as the
      // system, so even the rounding agrees. A system that worked out its time in another way
      // could drift from it by a last digit.
      ASSERT_EQ(game->system.Time(), gameTime) << "frame " << i;
      ASSERT_EQ(ui->system.Time(), uiTime) << "frame " << i;
    }
    // Guards against a clock that never ran, for which the equalities above would hold too.
    // Twenty-one real steps make about 0.35 s.
    EXPECT_GT(uiTime, 0.3F);
  }
}

TEST(ParticleSystemComponent, TemplateSettingsReachTheSystem) {
  engine::Engine engine;
  engine::Assets assets{{"", ""}};
  engine::Templates templates{engine, assets};
  // The component types are registered before Parse, which finds \"ParticleSystemComponent\" by
  // its name.
  engine::render::RegisterRenderComponents(templates);
  std::string error;
  // The fields are flat names in the template, but they land in different parts of the component:
  // worldSpace becomes main.simulationSpace, while the sorting layer and the material go to the
  // renderer side.
  const auto tpl = templates.Parse("Test/Burst", R"({"components": [{"type": "ParticleSystemComponent", "fields": {
      "duration": 1.0, "loop": false, "startLifetime": 0.5, "rateOverTime": 0, "worldSpace": true,
      "sortingLayerName": "Eff", "bursts": [{"time": 0, "count": 12}], "material": "Shock",
      "colorOverLifetime": {"colors": [], "alphas": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0}]}}}]})",
                                   error);
  ASSERT_NE(tpl, nullptr) << error;
  engine::Object* o = templates.Instantiate(*tpl);
  ASSERT_NE(o, nullptr) << templates.LastError();
  auto* ps = o->GetComponent<ParticleSystemComponent>();
  EXPECT_EQ(ps->system.main.simulationSpace, SimulationSpace::World);
  EXPECT_EQ(ps->SortingLayerID(), SortingLayers::IdOf("Eff"));
  ASSERT_TRUE(ps->SharedMaterial());
  EXPECT_EQ(ps->SharedMaterial()->name, "Shock");
  engine.Step(kFrame);
  EXPECT_EQ(ps->system.ParticleCount(), 12);  // the burst at 0, nothing by rate
  // The particles are now 0.25 s into a life of 0.5 s, or one frame more if the first step aged
  // them. Alpha falls from 1 to 0, giving 0.5 or about 0.47, and the tolerance covers both.
  engine.Step(0.25F);
  EXPECT_NEAR(ps->system.CurrentColor(ps->system.Particles()[0]).a, 0.5F, 0.05F);  // half its life gone

  // One burst with a negative time rejects the whole template: the result is null and the error
  // text names the burst.
  const auto bad = templates.Parse("Test/BadBurst", R"({"components": [{"type": "ParticleSystemComponent",
      "fields": {"bursts": [{"time": -1, "count": 3}]}}]})", error);
  EXPECT_EQ(bad, nullptr);
  EXPECT_NE(error.find("burst"), std::string::npos) << error;
}

// A system follows its object while it plays or still shows particles; stopped and empty it is
// left alone, and played again it starts where its object stands now, not where it stopped.
// A playing system keeps its emitter on its object's world placement however the chain above it
// changes: a grandparent moved, turned or scaled, the object given another parent, the emitter set
// by hand in between, the top of the chain put under a new root, the object made a root; and it
// stays put while nothing moves.
TEST(ParticleSystemComponent, FollowsEveryChangeUpItsChain) {
  engine::Engine engine;
  engine::Object* root = engine.CreateObject("Root");
  engine::Object* holder = engine.CreateObject("Holder", root);
  engine::Object* other = engine.CreateObject("Other", root);
  engine::Object* eff = engine.CreateObject("Eff", holder);
  auto* ps = eff->AddComponent<ParticleSystemComponent>();
  ps->system.emission.rateOverTime = 0.0F;
  other->SetLocalPosition({-5.0F, 1.0F, 0.0F});
  eff->SetLocalPosition({1.0F, 0.0F, 0.0F});
  // Runs one frame and then compares the emitter with the object's own world values. The
  // comparison is exact, so the emitter has to hold the very numbers the object reports.
  auto placed = [&] {
    engine.Step(kFrame);
    const EmitterTransform& t = ps->system.GetEmitterTransform();
    EXPECT_EQ(t.position, eff->Position());
    EXPECT_EQ(t.rotationZ, eff->Rotation());
    EXPECT_EQ(t.scale, eff->LossyScale());
    return t.position;
  };
  EXPECT_EQ(placed(), (engine::Vec3{1.0F, 0.0F, 0.0F}));
  EXPECT_EQ(placed(), (engine::Vec3{1.0F, 0.0F, 0.0F})) << "nothing moved";
  root->SetLocalPosition({0.0F, 3.0F, 0.0F});
  EXPECT_EQ(placed(), (engine::Vec3{1.0F, 3.0F, 0.0F})) << "grandparent moved";
  root->SetLocalRotation(90.0F);
  placed();  // grandparent turned
  root->SetLocalScale({2.0F, 2.0F, 1.0F});
  placed();  // grandparent scaled
  // No link of the chain changes here, so watching the objects alone would miss it. The emitter's
  // own placement has to be checked as well.
  ps->system.SetEmitterTransform({{100.0F, 0.0F, 0.0F}, 0.0F, {1.0F, 1.0F, 1.0F}});
  placed();  // set by hand: the next frame puts it back on the object
  // With false the object keeps its local values, so its world place jumps to the new parent's
  // frame, and the emitter has to jump with it.
  eff->SetParent(other, false);
  placed();  // another parent
  holder->SetLocalPosition({7.0F, 7.0F, 0.0F});
  placed();  // the old parent moved: nothing to follow, still right
  eff->SetLocalPosition({2.0F, 0.0F, 0.0F});
  placed();
  other->SetParent(holder, false);
  // Local places add up to (7 - 5 + 2, 7 + 1 + 0) = (4, 8). The root doubles that to (8, 16),
  // turns it by 90 degrees to (-16, 8) and adds its own (0, 3), giving (-16, 11).
  EXPECT_EQ(placed(), (engine::Vec3{-16.0F, 11.0F, 0.0F})) << "the parent went under another, keeping its local place";
  engine::Object* top = engine.CreateObject("Top");
  top->SetLocalPosition({0.0F, 100.0F, 0.0F});
  root->SetParent(top, false);
  placed();  // the top of the chain went under a new root
  eff->SetParent(nullptr, false);
  // As a root the object's local place is its world place, so the shift, turn and scale of the old
  // chain all drop away.
  EXPECT_EQ(placed(), (engine::Vec3{2.0F, 0.0F, 0.0F})) << "the object became a root itself";
}

TEST(ParticleSystemComponent, PlaysFromWhereItsObjectStandsAfterAStop) {
  engine::Engine engine;
  engine::Object* holder = engine.CreateObject("Holder");
  engine::Object* eff = engine.CreateObject("Eff", holder);
  auto* ps = eff->AddComponent<ParticleSystemComponent>();
  ps->system.main.simulationSpace = SimulationSpace::World;
  // Zero speed, a long life and no shape keep the particles exactly where they are born, so their
  // positions show where the emitter stood at that moment.
  ps->system.main.startSpeed = {0.0F, 0.0F};
  ps->system.main.startLifetime = {5.0F, 5.0F};
  ps->system.emission.rateOverTime = 0.0F;
  ps->system.shape.enabled = false;  // born on the emitter itself
  auto at = [&] { return ps->system.GetEmitterTransform().position; };

  eff->SetLocalPosition({1.0F, 2.0F, 0.0F});
  engine.Step(kFrame);
  EXPECT_EQ(at(), (engine::Vec3{1.0F, 2.0F, 0.0F}));  // playing from its start

  ps->Stop(false, StopBehavior::StopEmittingAndClear);
  holder->SetLocalPosition({10.0F, 0.0F, 0.0F});  // moved through a parent while stopped
  for (int i = 0; i < 3; ++i) engine.Step(kFrame);
  ps->Play(false);
  // No frame runs between Play and this check, so Play itself has to read the object's place: 10
  // from the parent plus 1.
  EXPECT_EQ(at(), (engine::Vec3{11.0F, 2.0F, 0.0F}));
  ASSERT_EQ(ps->system.Emit(2), 2);
  for (const Particle& p : ps->system.Particles()) EXPECT_EQ(p.position, (engine::Vec3{11.0F, 2.0F, 0.0F}));

  // Stopped with particles left: still followed until the last one is gone.
  ps->Stop(false, StopBehavior::StopEmitting);
  eff->SetLocalPosition({3.0F, 0.0F, 0.0F});
  engine.Step(kFrame);
  // The new local x of 3 plus the parent's 10. The two particles left are what keeps the stopped
  // system following.
  EXPECT_EQ(at(), (engine::Vec3{13.0F, 0.0F, 0.0F}));
  ps->Clear(false);
  eff->SetLocalPosition({4.0F, 0.0F, 0.0F});
  engine.Step(kFrame);
  // Now stopped and empty again. Simulate has to bring the emitter to the object itself, at 10 + 4
  // = 14, before it steps.
  ps->Simulate(kFrame, false);
  EXPECT_EQ(at(), (engine::Vec3{14.0F, 0.0F, 0.0F}));
  ps->Restart(false);
  EXPECT_EQ(at(), (engine::Vec3{14.0F, 0.0F, 0.0F}));
}

TEST(ParticleSystemComponent, FollowsAChainOfAnyDepth) {
  // The follow record keeps the marks of a few links: a chain as long, or longer, still follows
  // each move of any link, the top one included, and stands when nothing moved.
  for (const int depth : {1, 2, 3, 4, 5, 6, 9}) {
    SCOPED_TRACE(testing::Message() << depth << " objects");
    engine::Engine engine;
    std::vector<engine::Object*> chain{engine.CreateObject("Top")};
    // chain[0] is the top and the last entry carries the system. At depth 1 they are the same
    // object, so the system's own object is also the root.
    for (int i = 1; i < depth; ++i) chain.push_back(engine.CreateObject("Link", chain.back()));
    for (int i = 0; i < depth; ++i) chain[static_cast<std::size_t>(i)]->SetLocalPosition({1.0F, static_cast<float>(i), 0.0F});
    auto* ps = chain.back()->AddComponent<ParticleSystemComponent>();
    ps->system.emission.rateOverTime = 0.0F;
    auto placed = [&] {
      engine.Step(kFrame);
      const EmitterTransform& t = ps->system.GetEmitterTransform();
      EXPECT_EQ(t.position, chain.back()->Position());
      EXPECT_EQ(t.rotationZ, chain.back()->Rotation());
      EXPECT_EQ(t.scale, chain.back()->LossyScale());
    };
    placed();
    placed();  // nothing moved
    // Moves and turns one link at a time, from the top down, so a failure names the link whose
    // change went unnoticed. The turns stay in place, so later links move inside an already
    // rotated frame.
    for (std::size_t i = 0; i < chain.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "link " << i << " moved");
      chain[i]->SetLocalPosition(chain[i]->LocalPosition() + engine::Vec3{0.5F, 0.0F, 0.0F});
      placed();
      chain[i]->SetLocalRotation(30.0F);
      placed();
      placed();
    }
    ps->system.SetEmitterTransform({{100.0F, 0.0F, 0.0F}, 0.0F, {1.0F, 1.0F, 1.0F}});
    placed();  // set by hand: back on the object
    // An uneven scale at the top, above links that are turned by now, has to reach the emitter's
    // position as well as its scale.
    chain.front()->SetLocalScale({2.0F, 3.0F, 1.0F});
    placed();
  }
}
