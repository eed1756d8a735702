#include "engine/core/engine.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "engine/core/hook_guard.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/tween.h"

// The walk over a frame list is a function of its own, so that its few values stay in registers
// across the calls. (GCC builds this file without speculative devirtualisation, see
// engine/core/CMakeLists.txt: the lists hold components that have hooks of their own, so the walk
// calls straight through the table instead of testing for the base's empty hook first.)
#define BUNKER_FRAME_WALK __attribute__((noinline))

namespace engine {
using detail::RunHook;

namespace {
/// The frame lists are closed up once one in this many places of the update list is a hole.
constexpr std::size_t kHoleShare = 4;
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      routines_(std::make_unique<RoutineScheduler>(time_)),
      tweens_(std::make_unique<TweenManager>(time_)),
      scenes_(std::make_unique<SceneManager>(*this, config_.firstSceneName)) {
  tweens_->WatchDestroyQueue(&toDestroy_);
}

Engine::~Engine() {
  tearingDown_ = true;
  tweens_->StopAll();
  // Every object gets its OnDisable / OnDestroy while routines and tweens still exist.
  scenes_->UnloadEverything();
  scenes_.reset();
  tweens_.reset();
  routines_.reset();
}

// --- frame --------------------------------------------------------------------------------------

void Engine::Step(float seconds) {
  if (stepping_) {
    // A frame cannot run inside a frame: the lists being walked would change under it.
    Log::Error("[Engine] Step called from inside a frame; ignored");
    return;
  }
  stepping_ = true;
  RunBeforeFirstSceneLoad();
  time_.BeginFrame(seconds);
  scenes_->ApplyPendingLoads();
  RunStarts();

  // Input: hooks removed during the pass are skipped, hooks added run from the next frame.
  {
    std::vector<HookId> ids;
    ids.reserve(inputHooks_.size());
    for (const auto& h : inputHooks_) ids.push_back(h.id);
    for (HookId id : ids) {
      auto it = std::find_if(inputHooks_.begin(), inputHooks_.end(), [id](const InputHook& h) { return h.id == id; });
      if (it == inputHooks_.end()) continue;
      std::function<void()> hook = it->hook;  // copy: the hook may remove itself
      if (!hook) continue;
      try {
        hook();
      } catch (const std::exception& e) {
        Log::Error("[Engine] input hook {} threw: {}", id, e.what());
      }
    }
  }

  // Every started component of a frame list in order, the ones added during the pass from the
  // next frame on. A hook that throws is logged as any other and the pass goes on with the next:
  // the guard stands around the whole walk rather than around each call, so a call costs no more
  // than the call itself.
  const auto runFrameHooks = [](const std::vector<Component*>& list, const char* hook, auto call) BUNKER_FRAME_WALK {
    const std::size_t count = list.size();
    std::size_t i = 0;
    while (i < count) {
      Component* c = nullptr;
      try {
        for (; i < count; ++i) {
          c = list[i];
          if (c != nullptr && c->started_) call(c);
        }
      } catch (...) {
        RunHook(c, hook, [] { throw; });  // the same log line as every other hook's
        ++i;
      }
    }
  };

  ++iterating_;
  runFrameHooks(updates_, "Update", [](Component* c) { c->Update(); });
  --iterating_;

  scenes_->StepOperations();
  routines_->Tick(false);
  tweens_->Tick();

  ++iterating_;
  runFrameHooks(lateUpdates_, "LateUpdate", [](Component* c) { c->LateUpdate(); });
  --iterating_;

  routines_->Tick(true);
  FlushDestroys();
  CompactUpdateList();
  stepping_ = false;

#if defined(BUNKER_VALIDATE)
  const std::string fault = Validate();
  if (!fault.empty()) {
    Log::Error("[Engine] object tree check failed after frame {}: {}", time_.FrameCount(), fault);
    std::abort();
  }
#endif
}

void Engine::RunStarts() {
  std::vector<Ref<Component>> pending = std::move(toStart_);
  toStart_.clear();
  for (const Ref<Component>& ref : pending) {
    Component* c = ref.Get();
    if (c == nullptr || c->started_ || !c->on_ || c->destroyed_) continue;
    c->started_ = true;
    RunHook(c, "Start", [c] { c->Start(); });
  }
}

void Engine::QueueStart(Component* component) { toStart_.emplace_back(component); }

void Engine::KeepForActivation(Component* component) { toActivate_.emplace_back(component); }

void Engine::EndActivationBatch() {
  if (activationBatch_ == 0) return;
  if (--activationBatch_ > 0) return;
  while (!toActivate_.empty()) {
    std::vector<Ref<Component>> pending = std::move(toActivate_);
    toActivate_.clear();
    for (const Ref<Component>& ref : pending) {
      if (Component* c = ref.Get()) c->Refresh();
    }
  }
}

// --- update list --------------------------------------------------------------------------------

void Engine::Subscribe(Component* component) {
  component->updateSlot_ = static_cast<std::int32_t>(updates_.size());
  updates_.push_back(component);
  // Both lists grow at the same moment, so the late list keeps the update list's order.
  if (component->UsesLateUpdate()) {
    component->lateSlot_ = static_cast<std::int32_t>(lateUpdates_.size());
    lateUpdates_.push_back(component);
  }
}

void Engine::Unsubscribe(Component* component) {
  if (component->updateSlot_ < 0) return;
  updates_[static_cast<std::size_t>(component->updateSlot_)] = nullptr;
  component->updateSlot_ = -1;
  ++updateHoles_;
  if (component->lateSlot_ >= 0) {
    lateUpdates_[static_cast<std::size_t>(component->lateSlot_)] = nullptr;
    component->lateSlot_ = -1;
  }
}

void Engine::CompactUpdateList() {
  if (iterating_ > 0 || updateHoles_ == 0) return;
  // The walks step over holes for a few instructions each, while closing them renumbers (writes
  // to) every component behind the first one: the lists are closed up once a quarter of the
  // update list is holes, not after every frame that turned something off.
  if (updateHoles_ * kHoleShare < updates_.size()) return;
  // Drops the holes of one frame list, keeping its order, and renumbers the slots. The
  // components in front of the first hole keep their places and are not touched.
  auto CompactList = [](std::vector<Component*>& list, std::int32_t Component::*slot) {
    const auto firstHole = std::find(list.begin(), list.end(), nullptr);
    auto out = static_cast<std::size_t>(firstHole - list.begin());
    for (std::size_t i = out; i < list.size(); ++i) {
      Component* c = list[i];
      if (c == nullptr) continue;
      c->*slot = static_cast<std::int32_t>(out);
      list[out++] = c;
    }
    list.resize(out);
  };
  CompactList(updates_, &Component::updateSlot_);
  CompactList(lateUpdates_, &Component::lateSlot_);
  updateHoles_ = 0;
}

std::size_t Engine::UpdateListSize() const { return updates_.size() - updateHoles_; }

// --- objects ------------------------------------------------------------------------------------

Scene* Engine::CreationScene() const { return scenes_->CreationScene(); }

Object* Engine::CreateObject(std::string name, Object* parent) {
  auto object = std::unique_ptr<Object>(new Object(*this, std::move(name)));
  Object* raw = object.get();
  if (parent != nullptr) {
    raw->parent_ = parent;
    raw->scene_ = parent->scene_;
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(object));
    return raw;
  }
  Scene* scene = CreationScene();
  if (scene == nullptr) {
    Log::Error("[Engine] no scene to put '{}' in (the engine is shutting down)", raw->name_);
    return nullptr;
  }
  raw->scene_ = scene;
  raw->activeInHierarchy_ = true;
  scene->roots_.push_back(std::move(object));
  return raw;
}

void Engine::Destroy(Object* object) {
  if (object == nullptr || object->destroying_ || object->dying_) return;
  object->destroying_ = true;
  toDestroy_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
  if (component == nullptr || component->destroying_ || component->destroyed_) return;
  component->destroying_ = true;
  componentsToDestroy_.emplace_back(component);
}

void Engine::FlushDestroys() {
  // OnDestroy may ask for more destruction; a few rounds settle it.
  for (int round = 0; round < 64 && (!toDestroy_.empty() || !componentsToDestroy_.empty()); ++round) {
    std::vector<Ref<Component>> components = std::move(componentsToDestroy_);
    componentsToDestroy_.clear();
    for (const Ref<Component>& ref : components) {
      Component* c = ref.Get();
      if (c == nullptr) continue;
      Object* owner = c->object_;
      c->RunDestroy();
      if (!ref.IsValid() || owner->dying_) continue;
      auto& list = owner->components_;
      auto it = std::find_if(list.begin(), list.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      if (it != list.end()) {
        list.erase(it);
        ++owner->componentListVersion_;
      }
    }
    std::vector<Ref<Object>> objects = std::move(toDestroy_);
    toDestroy_.clear();
    for (const Ref<Object>& ref : objects) {
      if (Object* o = ref.Get()) DestroyNow(o);
    }
  }
}

void Engine::MarkDestroying(Object* object) {
  object->destroying_ = true;
  for (auto& child : object->children_) MarkDestroying(child.get());
}

void Engine::DestroyNow(Object* object) {
  if (object == nullptr || object->dying_) return;
  Ref<Object> ref(object);
  MarkDestroying(object);
  // Everything below goes inactive first (OnDisable), then each component's OnDestroy runs.
  std::vector<Object*> order;
  std::vector<Object*> stack{object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    o->dying_ = true;
    for (std::size_t i = o->children_.size(); i-- > 0;) stack.push_back(o->children_[i].get());
  }
  object->RefreshActive(false);
  for (Object* o : order) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->RunDestroy();
  }
  if (!ref.IsValid()) return;
  std::unique_ptr<Object> owned = object->Detach();
  owned.reset();
}

void Engine::DontDestroyOnLoad(Object* object) {
  if (object == nullptr) return;
  Object* root = object->Root();
  Scene* persistent = scenes_->DontDestroyOnLoadScene();
  if (root->scene_ == persistent) return;
  std::unique_ptr<Object> owned = root->Detach();
  root->SetSceneRecursive(persistent);
  persistent->roots_.push_back(std::move(owned));
}

std::vector<Scene*> Engine::LoadedScenes() const { return scenes_->AllLoaded(); }

namespace {
Object* FindFromRoot(Object* root, std::string_view head, std::string_view rest, bool includeInactive) {
  if (root->Name() != head) return nullptr;
  Object* found = root->Find(rest);
  if (found == nullptr) return nullptr;
  return includeInactive || found->ActiveInHierarchy() ? found : nullptr;
}
}  // namespace

Object* Engine::Find(std::string_view path, bool includeInactive) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (Scene* scene : LoadedScenes()) {
    for (const auto& root : scene->roots_) {
      if (Object* found = FindFromRoot(root.get(), head, rest, includeInactive)) return found;
    }
  }
  return nullptr;
}

std::size_t Engine::ObjectCount() const {
  std::size_t count = 0;
  std::vector<const Object*> stack;
  for (Scene* scene : LoadedScenes()) {
    for (const auto& root : scene->roots_) stack.push_back(root.get());
  }
  while (!stack.empty()) {
    const Object* o = stack.back();
    stack.pop_back();
    ++count;
    for (const auto& child : o->children_) stack.push_back(child.get());
  }
  return count;
}

HookId Engine::AddValidator(std::function<std::string()> check) {
  validators_.push_back({++lastHook_, std::move(check)});
  return lastHook_;
}

void Engine::RemoveValidator(HookId id) {
  std::erase_if(validators_, [id](const Validator& v) { return v.id == id; });
}

std::string Engine::Validate() const {
  std::string fault = ValidateTree();
  if (!fault.empty()) return fault;
  for (const Validator& v : validators_) {
    if (!v.check) continue;
    fault = v.check();
    if (!fault.empty()) return fault;
  }
  return {};
}

// --- hooks --------------------------------------------------------------------------------------

HookId Engine::AddInputHook(std::function<void()> hook) {
  inputHooks_.push_back({++lastHook_, std::move(hook)});
  return lastHook_;
}

void Engine::RemoveInputHook(HookId id) {
  std::erase_if(inputHooks_, [id](const InputHook& h) { return h.id == id; });
}

void Engine::AddBeforeFirstSceneLoad(std::function<void(Engine&)> hook) {
  if (beforeFirstSceneLoadDone_) {
    Log::Warn("[Engine] a before-first-scene hook was added after the first scene loaded; it is not run");
    return;
  }
  beforeFirstSceneLoad_.push_back(std::move(hook));
}

void Engine::RunBeforeFirstSceneLoad() {
  if (beforeFirstSceneLoadDone_) return;
  beforeFirstSceneLoadDone_ = true;
  std::vector<std::function<void(Engine&)>> hooks = std::move(beforeFirstSceneLoad_);
  beforeFirstSceneLoad_.clear();
  for (auto& hook : hooks) {
    if (hook) hook(*this);
  }
}

// --- app ----------------------------------------------------------------------------------------

void Engine::SetApplicationPause(bool paused) {
  if (appPaused_ == paused) return;
  appPaused_ = paused;
  std::vector<Ref<Component>> listeners;
  listeners.reserve(updates_.size());
  for (Component* c : updates_) {
    if (c != nullptr) listeners.emplace_back(c);
  }
  for (const Ref<Component>& ref : listeners) {
    Component* c = ref.Get();
    if (c != nullptr && c->on_) RunHook(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
  }
}

// --- checks -------------------------------------------------------------------------------------

std::string Engine::CheckObject(const Object* o, const Object* parent, const Scene* scene, bool parentActive) const {
  if (o->engine_ != this) return fmt::format("'{}' belongs to another engine", o->Path());
  if (o->Parent() != parent) return fmt::format("'{}' has a wrong parent link", o->Path());
  if (o->GetScene() != scene) return fmt::format("'{}' has a wrong scene mark", o->Path());
  if (o->ActiveInHierarchy() != (parentActive && o->ActiveSelf())) return fmt::format("'{}' has a stale active flag", o->Path());
  for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
    const Component* c = o->GetComponentAt(i);
    if (c->GetObject() != o) return "a component of '" + o->Path() + "' points at another object";
    if (c->IsActiveAndEnabled() != (o->ActiveInHierarchy() && c->Enabled()) && !c->IsDestroying()) {
      return "component " + std::string(c->TypeName()) + " of '" + o->Path() + "' missed an enable/disable";
    }
    const std::int32_t slot = c->updateSlot_;
    const bool listed = slot >= 0 && static_cast<std::size_t>(slot) < updates_.size() &&
                        updates_[static_cast<std::size_t>(slot)] == c;
    if (listed != (c->IsActiveAndEnabled() && c->UsesFrameHooks())) return "component " + std::string(c->TypeName()) + " of '" + o->Path() + "' has a wrong update subscription";
    const std::int32_t late = c->lateSlot_;
    const bool lateListed = late >= 0 && static_cast<std::size_t>(late) < lateUpdates_.size() &&
                            lateUpdates_[static_cast<std::size_t>(late)] == c;
    if (lateListed != (listed && c->UsesLateUpdate())) return "component " + std::string(c->TypeName()) + " of '" + o->Path() + "' has a wrong late subscription";
  }
  for (std::size_t i = 0; i < o->ChildCount(); ++i) {
    std::string fault = CheckObject(o->GetChild(i), o, scene, o->ActiveInHierarchy());
    if (!fault.empty()) return fault;
  }
  return {};
}

std::string Engine::ValidateTree() const {
  std::vector<Component*> sorted;
  for (std::size_t i = 0; i < updates_.size(); ++i) {
    Component* c = updates_[i];
    if (c == nullptr) continue;
    if (c->updateSlot_ != static_cast<std::int32_t>(i)) return "update list slot mismatch for " + std::string(c->TypeName());
    sorted.push_back(c);
  }
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return "a component is listed twice for updates";
  for (std::size_t i = 0; i < lateUpdates_.size(); ++i) {
    const Component* c = lateUpdates_[i];
    if (c != nullptr && c->lateSlot_ != static_cast<std::int32_t>(i)) return "late list slot mismatch for " + std::string(c->TypeName());
  }
  for (Scene* scene : LoadedScenes()) {
    for (const auto& root : scene->roots_) {
      std::string fault = CheckObject(root.get(), nullptr, scene, true);
      if (!fault.empty()) return fault;
    }
  }
  return {};
}

}  // namespace engine
