// Engine-facing helpers: animators, skeletons, layers, links and the debug log wrappers.
#include "user/util/utile_class_engine.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/services/device_stand_in.h"

namespace {

using E = Utile_Class_Engine;

constexpr const char* kPopup = R"({
  "parameters": [{"name": "Close", "type": "Trigger"}, {"name": "Open", "type": "Bool"}],
  "clips": [{"name": "Popup_Open", "length": 0.5}, {"name": "Popup_Idle", "length": 1.0, "loop": true}],
  "layers": [{"name": "Base", "default": "Open",
              "states": [{"name": "Open", "clip": "Popup_Open"}, {"name": "Idle", "clip": "Popup_Idle"}],
              "transitions": [{"from": "Open", "to": "Idle", "exitTime": 1.0, "duration": 0.1}]}]
})";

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
  EXPECT_FALSE(E::IsAniPlay(&popup, 0.4f));  // past the asked normalised time
  popup.Update(0.26f);
  EXPECT_TRUE(popup.IsInTransition(0));
  EXPECT_TRUE(E::IsAniPlay(&popup));  // cross-fading counts as playing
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
  engine::anim::Animator empty;
  EXPECT_FALSE(E::HasTrigger(&empty, "Close"));
  EXPECT_FALSE(E::HasTrigger(&empty, 5));
  const int hash = popup.Controller()->Parameters().front().hash;
  EXPECT_TRUE(E::HasTrigger(&popup, hash));
  popup.SetTrigger("Close");
  E::AniResetAllTriggers(&popup);
  EXPECT_FALSE(popup.IsTriggerSet("Close"));
  E::AniResetAllTriggers(nullptr);
}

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
  EXPECT_EQ(E::EscapeURL("a b+c&d=e/ü"), "a%20b%2Bc%26d%3De%2F%C3%BC");
  const std::string mail = E::MailtoURL("help@example.com", "Bug & crash", "line1\nline2");
  EXPECT_EQ(mail, "mailto:help@example.com?subject=Bug%20%26%20crash&body=line1%0Aline2");
  EXPECT_TRUE(E::Send_Email(device, "help@example.com", "Hi", "Body"));
  EXPECT_TRUE(E::OpenReview(device));
  EXPECT_TRUE(E::OpenURL(device, "https://example.com"));
  ASSERT_EQ(device.OpenedUrls().size(), 3u);
  EXPECT_EQ(device.OpenedUrls()[1], "market://details?id=" + device.facts.package_id);
  E::Copy_Clipboard(device, "CODE-123");
  EXPECT_EQ(E::Paste_Clipboard(device), "CODE-123");
}

TEST(EngineHelpers, ArgStringListsValuesWithTheirIndex) {
  EXPECT_EQ(E::GetArgString({}), "");
  EXPECT_EQ(E::GetArgString({"a", "b"}), " - [0]:a, [1]:b");
  EXPECT_EQ(E::GetArgString({3, 1.5, true}), " - [0]:3, [1]:1.5, [2]:True");
  E::DebugLog("visible in the log");  // no crash at any level
  E::DebugLog_Warning("warn");
  E::DebugLog_Error("error");
}

}  // namespace
