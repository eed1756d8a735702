/*
 * Loads skeletons and controllers by name, plays them on objects and tells followers when a pose
 * is ready. Awake asks the library for shared data, and SetSkeletonData builds a Skeleton and an
 * AnimationState from it. Each update then advances the state, applies it to the local pose and
 * computes world transforms, in that order, with hooks run between the steps. BoneFollower hangs
 * on the last of these stages, so it reads finished bone positions. Listeners and hooks may call
 * back into the component, which is why replaced skeletons and removed hooks are cleared away only
 * once the outermost run ends.
 */
#include "engine/anim/skeleton_animation.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine::anim {

// --- AnimationLibrary ---------------------------------------------------------------------------

std::shared_ptr<const SkeletonData> AnimationLibrary::GetSkeleton(std::string_view name) {
  // Only successes are stored: a missing or broken file is read and logged again at the next
  // request. The name "hero_basic" is looked up as is and read from "skeletons/hero_basic.json".
  if (const auto it = skeletons_.find(name); it != skeletons_.end()) return it->second;
  const std::string path = "skeletons/" + std::string(name) + ".json";
  const auto text = source_ ? source_(path) : std::nullopt;
  if (!text) {
    Log::Error("[Skeleton] skeleton file {} not found", path);
    return nullptr;
  }
  auto loaded = SkeletonData::Parse(*text, path);
  if (!loaded.Ok()) return nullptr;  // the parser logged the fault
  skeletons_.emplace(std::string(name), loaded.data);
  return loaded.data;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::GetController(std::string_view name) {
  if (const auto it = controllers_.find(name); it != controllers_.end()) return it->second;
  const std::string path = "animators/" + std::string(name) + ".json";
  const auto text = source_ ? source_(path) : std::nullopt;
  if (!text) {
    Log::Error("[Animator] controller file {} not found", path);
    return nullptr;
  }
  auto loaded = AnimatorController::Parse(*text, path);
  if (!loaded.Ok()) return nullptr;
  controllers_.emplace(std::string(name), loaded.controller);
  return loaded.controller;
}

void AnimationLibrary::AddSkeleton(std::string name, std::shared_ptr<const SkeletonData> data) {
  // Overwrites an entry of the same name, unlike the emplace in GetSkeleton. Components already
  // built on the earlier data keep it through their own shared pointer.
  skeletons_[std::move(name)] = std::move(data);
}

void AnimationLibrary::AddController(std::string name, std::shared_ptr<const AnimatorController> controller) {
  controllers_[std::move(name)] = std::move(controller);
}

AnimationLibrary* AnimationLibrary::Find(const Engine& engine) {
  return engine.FindFirstObjectOfType<AnimationLibrary>(true);
}

// --- SkeletonAnimation --------------------------------------------------------------------------

void SkeletonAnimation::Awake() {
  // A skeleton set by code before Awake wins over skeletonName.
  if (skeleton_ || skeletonName.empty()) return;
  AnimationLibrary* library = GetObject() != nullptr ? AnimationLibrary::Find(GetEngine()) : nullptr;
  if (library == nullptr) {
    Log::Error("[Skeleton] {}: no animation library to load \"{}\" from", GetObject()->Name(), skeletonName);
    return;
  }
  if (auto data = library->GetSkeleton(skeletonName)) SetSkeletonData(std::move(data));
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  if (!data) return;
  if (updating_ > 0 && skeleton_) {
    // AniUpdate still holds raw pointers to these two objects. Moving the shared pointers changes
    // the owner but not the objects' addresses, so the pointers stay valid; plain assignment below
    // could destroy both in mid-update.
    replaced_.emplace_back(std::move(state_), std::move(skeleton_));
    parked_ = true;
  }
  skeleton_ = std::make_shared<Skeleton>(data);
  state_ = std::make_shared<AnimationState>(data);
  state_->timeScale = timeScale;
  skeleton_->color = tint;
  // An unknown skin is not fatal: the new skeleton stays on its default skin.
  if (!initialSkin.empty() && !skeleton_->SetSkin(initialSkin)) {
    Log::Warn("[Skeleton] {} has no skin \"{}\"", data->Name(), initialSkin);
  }
  if (!animationName.empty()) state_->SetAnimation(0, animationName, loop);
  // Pose once so bone positions are right before the first update.
  state_->Apply(*skeleton_);
  // Apply changes local values only; without this step the bones would keep the world positions of
  // the set-up pose.
  skeleton_->UpdateWorldTransform();
}

float SkeletonAnimation::FrameDelta() const { return GetTime().DeltaTime(); }

void SkeletonAnimation::Update() {
  if (!manualUpdate) AniUpdate(FrameDelta());
}

void SkeletonAnimation::AniUpdate(float dt) {
  if (!skeleton_) return;
  // Listeners may replace the skeleton; this update finishes on the old one, which SetSkeletonData
  // keeps aside until the outermost update is over.
  AnimationState* const state = state_.get();
  Skeleton* const skeleton = skeleton_.get();
  // Counts nested updates and cleans up on every way out, the early return included. If a listener
  // calls AniUpdate again, the count goes 1, 2, 1, 0: the inner end leaves the parked skeletons
  // alone, as the outer update may still use them, and the outer end frees them.
  struct Running {
    SkeletonAnimation& self;
    explicit Running(SkeletonAnimation& s) : self(s) { ++self.updating_; }
    ~Running() {
      if (--self.updating_ == 0 && self.parked_) {
        self.replaced_.clear();
        self.parked_ = false;
      }
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  } running(*this);
  state->Update(dt);
  // Most skeletons have no hooks, and posing runs no code that could add one: no stage to visit.
  if (hooks_.empty()) {
    // The test comes after state->Update, so a hook added by a listener there still gets its
    // stages in this update.
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
    return;
  }
  RunHooks(SkeletonUpdateStage::BeforeApply);
  state->Apply(*skeleton);
  RunHooks(SkeletonUpdateStage::UpdateLocal);
  skeleton->UpdateWorldTransform();
  RunHooks(SkeletonUpdateStage::UpdateWorld);
  RunHooks(SkeletonUpdateStage::UpdateComplete);
}

// Does not apply the animation, so bones changed by hand keep their values; the two earlier stages
// are not run.
void SkeletonAnimation::RefreshPose() {
  if (!skeleton_) return;
  skeleton_->UpdateWorldTransform();
  RunHooks(SkeletonUpdateStage::UpdateWorld);
  RunHooks(SkeletonUpdateStage::UpdateComplete);
}

std::shared_ptr<TrackEntry> SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loopIt) {
  if (!state_) return nullptr;
  return state_->SetAnimation(track, name, loopIt);
}

std::shared_ptr<TrackEntry> SkeletonAnimation::GetCurrent(int track) const {
  return state_ ? state_->GetCurrent(track) : nullptr;
}

float SkeletonAnimation::TrackTime(int track) const {
  const auto entry = GetCurrent(track);
  return entry ? entry->TrackTime() : 0.0F;
}

bool SkeletonAnimation::HasAnimation(std::string_view name) const { return state_ && state_->HasAnimation(name); }

float SkeletonAnimation::GetAnimationLength(std::string_view name) const {
  return state_ ? state_->GetAnimationLength(name) : 0.0F;
}

bool SkeletonAnimation::SetSkin(std::string_view name) { return skeleton_ && skeleton_->SetSkin(name); }

void SkeletonAnimation::SetSlotsToSetupPose() {
  if (skeleton_) skeleton_->SetSlotsToSetupPose();
}

void SkeletonAnimation::SetTimeScale(float scale) {
  timeScale = scale;
  if (state_) state_->timeScale = scale;
}

// Writes only the scale: bones move at the next world update, or at once through RefreshPose. The
// flip is not kept on the component, so a skeleton set later starts unmirrored.
void SkeletonAnimation::SetFlipX(bool flip) {
  if (skeleton_) skeleton_->scaleX = flip ? -1.0F : 1.0F;
}

bool SkeletonAnimation::FlipX() const { return skeleton_ && skeleton_->scaleX < 0.0F; }

// Kept in both places: tint carries the colour over to a skeleton set later.
void SkeletonAnimation::SetColor(Color color) {
  tint = color;
  if (skeleton_) skeleton_->color = color;
}

Color SkeletonAnimation::GetColor() const { return skeleton_ ? skeleton_->color : tint; }

void SkeletonAnimation::SetAlpha(float alpha) {
  Color c = GetColor();
  c.a = std::clamp(alpha, 0.0F, 1.0F);
  SetColor(c);
}

// Gives the position as of the last world update, not of local changes made since.
std::optional<Vec3> SkeletonAnimation::GetBoneWorldPosition(std::string_view bone) const {
  if (!skeleton_ || GetObject() == nullptr) return std::nullopt;
  const Bone* b = skeleton_->FindBone(bone);
  if (b == nullptr) return std::nullopt;
  return GetObject()->TransformPoint({b->worldX, b->worldY, 0.0F});
}

// Ids count up from 1, which leaves 0 free for BoneFollower to mean no hook.
SkeletonAnimation::HookId SkeletonAnimation::AddHook(SkeletonUpdateStage stage, Hook hook) {
  hooks_.push_back({nextHook_, stage, std::move(hook)});
  return nextHook_++;
}

// Blanks the entry first and erases only when no hook list is running. Erasing at once would shift
// the list under RunHookList: with entry 0 removed while index 1 runs, entry 2 would slide to
// index 1 and be skipped.
void SkeletonAnimation::RemoveHook(HookId id) {
  for (auto& h : hooks_) {
    if (h.id == id) h.fn = nullptr;
  }
  if (runningHooks_ == 0) std::erase_if(hooks_, [](const HookEntry& h) { return !h.fn; });
}

void SkeletonAnimation::RunHookList(SkeletonUpdateStage stage) {
  ++runningHooks_;
  // Goes by index and reads the size on each pass, since a hook may grow the list. A hook added
  // for the stage now running is therefore reached in the same pass.
  for (size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].stage != stage || !hooks_[i].fn) continue;
    auto fn = hooks_[i].fn;  // a copy: the hook may add hooks and grow the list
    fn(*this);
  }
  // Hooks can start another run, so only the outermost one sweeps out the blanked entries.
  if (--runningHooks_ == 0) std::erase_if(hooks_, [](const HookEntry& h) { return !h.fn; });
}

render::Rect SkeletonAnimation::Bounds() const {
  if (!skeleton_ || GetObject() == nullptr) return render::Renderer::Bounds();
  const anim::Bounds b = skeleton_->GetBounds();
  // The four values are corner and size in skeleton space; the object's transform is applied here.
  return render::TransformedBounds(*GetObject(), {b.x, b.y, b.width, b.height});
}

// --- SkeletonShadow -----------------------------------------------------------------------------

void SkeletonShadow::Awake() {
  if (!source && GetObject() != nullptr) source = GetObject()->GetComponentInParent<SkeletonAnimation>();
}

// --- SkeletonGraphic ----------------------------------------------------------------------------

anim::Bounds SkeletonGraphic::GetSkeletonBounds() const { return IsValid() ? GetSkeleton().GetBounds() : anim::Bounds{}; }

bool SkeletonGraphic::SetLoopingAnimation(std::string_view name) { return SetAnimation(0, name, true) != nullptr; }

// Reached through the inherited Update; with manualUpdate set, the caller's dt counts instead and
// this choice has no effect.
float SkeletonGraphic::FrameDelta() const {
  return useUnscaledTime ? GetTime().UnscaledDeltaTime() : GetTime().DeltaTime();
}

// --- BoneFollower -------------------------------------------------------------------------------

void BoneFollower::OnEnable() {
  if (!skeleton && GetObject() != nullptr) skeleton = GetObject()->GetComponentInParent<SkeletonAnimation>();
  if (SkeletonAnimation* s = skeleton.Get()) {
    // Remembers which component holds the hook, because the public skeleton field may point
    // elsewhere by the time OnDisable runs, and the id means something only to the component that
    // gave it.
    hooked_ = s;
    // The hook captures this, so it must not outlive the follower; OnDisable takes it off again.
    hook_ = s->AddHook(SkeletonUpdateStage::UpdateComplete, [this](SkeletonAnimation&) { Refresh(); });
  }
  // Places the object now rather than leaving it at its old position until the next skeleton
  // update.
  Refresh();
}

void BoneFollower::OnDisable() {
  if (SkeletonAnimation* s = hooked_.Get()) s->RemoveHook(hook_);
  hooked_.Reset();
  hook_ = 0;
}

// Sets the position only, not rotation or scale; on failure the object stays where it was.
bool BoneFollower::Refresh() {
  SkeletonAnimation* s = skeleton.Get();
  if (s == nullptr || GetObject() == nullptr) return false;
  const auto position = s->GetBoneWorldPosition(boneName);
  if (!position) return false;
  GetObject()->SetPosition(*position);
  return true;
}

}  // namespace engine::anim
