// Engine-facing helpers: animators, skeletons, layers, links and the debug log wrappers.
#include "user/util/utile_class_engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system_component.h"
#include "engine/ui/graphic.h"
#include "engine/services/device_stand_in.h"

namespace {

using E = Utile_Class_Engine;

// The times in the tests below follow from this text: Open runs once for 0.5 s, leaves at
// normalised time 1 and fades for 0.1 into the looping Idle.
constexpr const char* kPopup = R"({
  "parameters": [{"name": "Close", "type": "Trigger"}, {"name": "Open", "type": "Bool"}],
  "clips": [{"name": "Popup_Open", "length": 0.5}, {"name": "Popup_Idle", "length": 1.0, "loop": true}],
  "layers": [{"name": "Base", "default": "Open",
              "states": [{"name": "Open", "clip": "Popup_Open"}, {"name": "Idle", "clip": "Popup_Idle"}],
              "transitions": [{"from": "Open", "to": "Idle", "exitTime": 1.0, "duration": 0.1}]}]
})";

// Each call parses the text again, so no test sees another's animator state. The check is an
// EXPECT because an ASSERT can only be used in a function that returns void.
engine::anim::Animator MakePopup() {
  const auto loaded = engine::anim::AnimatorController::Parse(kPopup, "popup");
  EXPECT_TRUE(loaded.Ok()) << loaded.error;
  return engine::anim::Animator(loaded.controller);
}

TEST(EngineHelpers, AnimatorPlaysUntilItsOneShotEnds) {
  EXPECT_FALSE(E::IsAniPlay(nullptr));
  engine::anim::Animator popup = MakePopup();
  EXPECT_TRUE(E::IsAniPlay(&popup));  // the one-shot has just begun
  popup.Update(0.25f);
  EXPECT_TRUE(E::IsAniPlay(&popup));
  // 0.25 s into a 0.5 s clip is normalised time 0.5. That is past the limit of 0.4, so the same
  // state that still plays by default counts as done here.
  EXPECT_FALSE(E::IsAniPlay(&popup, 0.4f));  // past the asked normalised time
  // 0.25 + 0.26 = 0.51 s, just past the clip's 0.5 s, so the exit time is reached and the fade
  // begins.
  popup.Update(0.26f);
  EXPECT_TRUE(popup.IsInTransition(0));
  EXPECT_TRUE(E::IsAniPlay(&popup));  // cross-fading counts as playing
  // 0.2 s outlasts the 0.1 fade, so Idle has become the current state.
  popup.Update(0.2f);
  EXPECT_TRUE(popup.GetCurrentStateInfo(0).IsName("Idle"));
  EXPECT_FALSE(E::IsAniPlay(&popup));  // a looping state never blocks
}

TEST(EngineHelpers, SkipJumpsAOneShotToItsEnd) {
  engine::anim::Animator popup = MakePopup();
  E::AniSkip(&popup);
  EXPECT_FLOAT_EQ(popup.GetCurrentStateInfo(0).normalizedTime, 0.5f);  // 1 held to the length
  E::AniSkip(&popup, 6);  // 0.1 is behind: no jump back
  EXPECT_FLOAT_EQ(popup.GetCurrentStateInfo(0).normalizedTime, 0.5f);
  E::AniSkip(nullptr);
}

TEST(EngineHelpers, TriggersAndParameters) {
  engine::anim::Animator popup = MakePopup();
  EXPECT_TRUE(E::HasTrigger(&popup, "Close"));
  EXPECT_TRUE(E::HasTrigger(&popup, "Open"));  // every parameter kind counts
  EXPECT_FALSE(E::HasTrigger(&popup, "Missing"));
  EXPECT_FALSE(E::HasTrigger(nullptr, "Close"));
  // An animator made without a controller has no parameters to search. Both forms, by name and by
  // hash, must answer false.
  engine::anim::Animator empty;
  EXPECT_FALSE(E::HasTrigger(&empty, "Close"));
  EXPECT_FALSE(E::HasTrigger(&empty, 5));
  // Close is the first parameter in the text, and its hash is read from the controller so that the
  // test holds no hash number of its own.
  const int hash = popup.Controller()->Parameters().front().hash;
  EXPECT_TRUE(E::HasTrigger(&popup, hash));
  // No Update runs between setting and resetting, so no transition can use up the trigger. Only
  // the reset can clear it.
  popup.SetTrigger("Close");
  E::AniResetAllTriggers(&popup);
  EXPECT_FALSE(popup.IsTriggerSet("Close"));
  E::AniResetAllTriggers(nullptr);
}

// An unknown name and a null skeleton both give length 0, so a caller that must tell "no such
// animation" from a short one has to ask IsAnim.
TEST(EngineHelpers, SkeletonAnimationLengths) {
  const auto loaded = engine::anim::SkeletonData::Parse(
      R"({"bones": [{"name": "root"}], "animations": {"attack": {"duration": 0.8}}})", "hero");
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  const engine::anim::Skeleton skeleton(loaded.data);
  EXPECT_TRUE(E::IsAnim(&skeleton, "attack"));
  EXPECT_FALSE(E::IsAnim(&skeleton, "idle"));
  EXPECT_FALSE(E::IsAnim(nullptr, "attack"));
  EXPECT_FLOAT_EQ(E::GatAnimTime(&skeleton, "attack"), 0.8f);
  EXPECT_FLOAT_EQ(E::GatAnimTime(&skeleton, "idle"), 0.0f);
  EXPECT_FLOAT_EQ(E::GatAnimTime(nullptr, "attack"), 0.0f);
}

// Three levels are needed: a change that stopped at direct children would pass for Child and fail
// for GrandChild.
TEST(EngineHelpers, LayerChangeReachesEveryDescendant) {
  engine::Engine engine;
  engine::Object* root = engine.CreateObject("Root");
  engine::Object* child = engine.CreateObject("Child", root);
  engine::Object* grandChild = engine.CreateObject("GrandChild", child);
  E::ChangeLayer(root, 5);
  EXPECT_EQ(root->Layer(), 5);
  EXPECT_EQ(child->Layer(), 5);
  EXPECT_EQ(grandChild->Layer(), 5);
  E::ChangeLayer(nullptr, 3);
}

TEST(EngineHelpers, LinksMailAndClipboard) {
  engine::services::DeviceStandIn device;
  // Escaping works on the UTF-8 bytes, so ü becomes two codes. A space becomes %20 and a real plus
  // sign %2B, which keeps the two apart.
  EXPECT_EQ(E::EscapeURL("a b+c&d=e/ü"), "a%20b%2Bc%26d%3De%2F%C3%BC");
  const std::string mail = E::MailtoURL("help@example.com", "Bug & crash", "line1\nline2");
  // An & left as it is in the subject would start a new field and cut the subject to "Bug ". The
  // line break in the body travels as %0A, and the address keeps its @.
  EXPECT_EQ(mail, "mailto:help@example.com?subject=Bug%20%26%20crash&body=line1%0Aline2");
  EXPECT_TRUE(E::Send_Email(device, "help@example.com", "Hi", "Body"));
  EXPECT_TRUE(E::OpenReview(device));
  EXPECT_TRUE(E::OpenURL(device, "https://example.com"));
  ASSERT_EQ(device.OpenedUrls().size(), 3u);
  // Links are recorded in the order they were opened, mail first, so index 1 is the review page,
  // built from the device's own package id.
  EXPECT_EQ(device.OpenedUrls()[1], "market://details?id=" + device.facts.package_id);
  E::Copy_Clipboard(device, "CODE-123");
  EXPECT_EQ(E::Paste_Clipboard(device), "CODE-123");
}

TEST(EngineHelpers, ArgStringListsValuesWithTheirIndex) {
  EXPECT_EQ(E::GetArgString({}), "");
  // The leading dash comes only with at least one value: the empty list above gives an empty
  // string, so the result can be added to any message.
  EXPECT_EQ(E::GetArgString({"a", "b"}), " - [0]:a, [1]:b");
  // Values of different kinds can be mixed in one list. A boolean is written with a capital
  // letter.
  EXPECT_EQ(E::GetArgString({3, 1.5, true}), " - [0]:3, [1]:1.5, [2]:True");
  E::DebugLog("visible in the log");  // no crash at any level
  E::DebugLog_Warning("warn");
  E::DebugLog_Error("error");
}

TEST(EngineHelpers, CheckAniPlayWaitsForTheOneShot) {
  engine::Engine engine;
  engine::RoutineOwner owner(engine.Routines());
  // With no animator there is nothing to wait for, so the routine is over when StartRoutine
  // returns, and the id is 0.
  EXPECT_EQ(owner.StartRoutine(E::CheckAniPlay(nullptr)), 0u);  // ends at once

  engine::anim::Animator popup = MakePopup();
  const auto id = owner.StartRoutine(E::CheckAniPlay(&popup));
  int frames = 0;
  // The limit of 200 frames turns a routine that does not end into a failed check instead of an
  // endless loop.
  while (owner.IsRoutineRunning(id) && frames < 200) {
    // The animator moves before the engine step, so a routine resumed in that step sees this
    // frame's state.
    popup.Update(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    ++frames;
  }
  EXPECT_FALSE(owner.IsRoutineRunning(id));
  // The 0.5 s one-shot and its 0.1 s fade: about 36 frames, never far fewer.
  EXPECT_GE(frames, 30);
  // 0.6 s at 60 frames a second is 36. The margin on both sides allows for each change of state
  // falling on a whole frame.
  EXPECT_LE(frames, 40);
}

TEST(EngineHelpers, TweensParticlesAndTextAlpha) {
  engine::Engine engine;
  engine::Object* icon = engine.CreateObject("Icon");
  EXPECT_FALSE(E::IsPlayTween(engine.Tweens(), icon));
  engine.Tweens().MoveTo(icon, {1, 0, 0}, 1.0f).SetName("Bounce");
  EXPECT_TRUE(E::IsPlayTween(engine.Tweens(), icon));
  // Without a name a running tween on the object is enough. With one, the tween must also carry
  // that name.
  EXPECT_TRUE(E::IsPlayTween(engine.Tweens(), icon, "Bounce"));
  EXPECT_FALSE(E::IsPlayTween(engine.Tweens(), icon, "Shake"));
  EXPECT_FALSE(E::IsPlayTween(engine.Tweens(), nullptr));
  icon->Destroy();
  // A step of zero length lets the engine deal with the destroyed object while no time passes, so
  // the one-second tween cannot have ended by itself before the clear.
  engine.Step(0.0f);
  E::NullObjectClear(engine.Tweens());
  EXPECT_EQ(engine.Tweens().Count(), 0u);

  engine::Object* effect = engine.CreateObject("Effect");
  auto* particles = effect->AddComponent<engine::render::ParticleSystemComponent>();
  // Moves the effect's time away from 0, so that the restart has something to undo.
  particles->Simulate(0.5f);
  E::Restart_Particle(particles);
  EXPECT_FLOAT_EQ(particles->system.Time(), 0.0f);
  EXPECT_TRUE(particles->system.IsPlaying());
  E::Restart_Particle(nullptr);

  engine::Object* label = engine.CreateObject("Label");
  auto* text = label->AddComponent<engine::ui::Image>();
  engine.Step(0.0f);
  E::TextAlphaChange(text, 0.25f);
  EXPECT_FLOAT_EQ(text->color.a, 0.25f);
  label->SetActive(false);
  E::TextAlphaChange(text, 0.75f);  // hidden: unchanged
  EXPECT_FLOAT_EQ(text->color.a, 0.25f);
  E::TextAlphaChange(nullptr, 1.0f);
}

TEST(EngineHelpers, CameraViewChecks) {
  // The view reaches 5 up and down and 5 * 720 / 1280 = 2.8125 to each side, so the points at y 6
  // and -6 below are just outside.
  engine::render::OrthoCamera camera;  // at z -10, half height 5, 720 x 1280
  EXPECT_TRUE(E::IsViewInCamera(camera, {0, 0, 0}));
  EXPECT_FALSE(E::IsViewInCamera(camera, {0, 6, 0}));      // above the top
  EXPECT_FALSE(E::IsViewInCamera(camera, {0, -6, 0}));     // below the bottom
  // The very point refused above is accepted here, as this form drops only the lower limit.
  EXPECT_TRUE(E::IsViewInCamera_NoBottom(camera, {0, -6, 0}));
  // x and y are in the middle of the view, so only the depth, -20 against the camera's -10, can
  // rule this point out.
  EXPECT_FALSE(E::IsViewInCamera(camera, {0, 0, -20}));    // behind the camera
  const engine::Vec3 world = E::GetWorldPosition(camera, 360, 640, 0);
  EXPECT_NEAR(world.x, 0, 1e-4);
  EXPECT_NEAR(world.y, 0, 1e-4);
  EXPECT_NEAR(world.z, 0, 1e-4);
  // World y 5 is the top edge and maps to pixel row 1280, so screen y counts upwards from the
  // bottom.
  const engine::Vec3 screen = E::GetCanvasPosition(camera, {0, 5, 0});
  EXPECT_NEAR(screen.x, 360, 1e-2);
  EXPECT_NEAR(screen.y, 1280, 1e-2);
  const CameraViewSizeInfo info = E::GetViewWorldSizeInfo(camera);
  EXPECT_NEAR(info.origin[0].y, -5, 1e-3);  // bottom-left
  EXPECT_NEAR(info.origin[1].y, 5, 1e-3);   // top-right
  EXPECT_NEAR(info.origin[2].x, 0, 1e-3);   // centre
  // From z -10 the camera looks along positive z.
  EXPECT_NEAR(info.direction[2].z, 1, 1e-5);
}

}  // namespace

TEST(SystemFont, FirstListedFontIsMadeOnceAndCached) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time apart. Clearing the folder first
  // removes what an earlier process with the same id may have left.
  const fs::path root = fs::temp_directory_path() / ("system_fonts_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "b" / "sub");
  fs::create_directories(root / "a");
  // Sits in a subfolder and has an upper-case extension, so the search must go down into folders
  // and ignore the case of the ending.
  std::ofstream(root / "b" / "sub" / "Zeta.TTF") << "font";
  std::ofstream(root / "b" / "Alpha.otf") << "font";
  std::ofstream(root / "b" / "notes.txt") << "not a font";
  std::ofstream(root / "a" / "Omega.ttf") << "font";

  // The last folder does not exist. It has to be passed over without ending the search or raising
  // an error.
  const auto listed = Utile_Class_Engine::ListSystemFonts({root / "a", root / "b", root / "missing"});
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].filename(), "Omega.ttf");  // folders in turn, names sorted inside each
  EXPECT_EQ(listed[1].filename(), "Alpha.otf");
  EXPECT_EQ(listed[2].filename(), "Zeta.TTF");

  Utile_Class_Engine fonts;
  // The folders must be set before the first GetSystemFont call that finds a font, because that
  // font is kept from then on.
  fonts.m_FontFolders = {root / "b"};
  const SystemFont* first = fonts.GetSystemFont(24);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name, "Alpha");
  EXPECT_EQ(first->size, 24);
  EXPECT_EQ(fonts.GetSystemFont(12), first);  // cached: a later size does not remake it
  EXPECT_EQ(first->size, 24);

  // A fresh object is needed, since the one above would answer from its kept font.
  Utile_Class_Engine none;
  none.m_FontFolders = {root / "missing"};
  EXPECT_EQ(none.GetSystemFont(24), nullptr);
  fs::remove_all(root);
}
