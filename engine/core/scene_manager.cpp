/*
 * Queues scene loads and unloads, then carries them out when the frame calls ApplyPendingLoads and
 * StepOperations, so a request does not tear down scenes under its caller. Both paths end in
 * Build, which makes a Scene and runs its factory, or in Unload, which destroys the roots before
 * the Scene. loaded_ owns the ordinary scenes in load order and persistent_ owns the one kept
 * outside that list; active_ and building_ only borrow.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>
#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

void SceneOperation::OnCompleted(std::function<void()> callback) {
  if (!callback) return;
  // A late subscriber is called inside this call, since Finish has already run the list.
  if (done_) {
    callback();
    return;
  }
  completed_.push_back(std::move(callback));
}

void SceneOperation::Finish() {
  progress_ = 1.0f;
  done_ = true;
  // done_ is set and the list moved out first, so a callback that calls OnCompleted on this
  // operation runs at once instead of growing the vector being walked.
  std::vector<std::function<void()>> callbacks = std::move(completed_);
  completed_.clear();
  for (auto& callback : callbacks) callback();
}

SceneManager::SceneManager(Engine& engine, std::string firstSceneName) : engine_(engine) {
  persistent_.reset(new Scene("DontDestroyOnLoad", -1, nextHandle_++));
  persistent_->loaded_ = true;
  std::unique_ptr<Scene> first(new Scene(std::move(firstSceneName), -1, nextHandle_++));
  first->loaded_ = true;
  active_ = first.get();
  loaded_.push_back(std::move(first));
}

SceneManager::~SceneManager() = default;

int SceneManager::Register(std::string name, SceneFactory factory) {
  // The index is the position in list_, so entries must keep their order.
  list_.push_back({std::move(name), std::move(factory)});
  return static_cast<int>(list_.size()) - 1;
}

int SceneManager::FindIndex(std::string_view name) const {
  for (std::size_t i = 0; i < list_.size(); ++i) {
    // The first match wins; a later entry with the same name can be reached only by its index.
    if (list_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int SceneManager::BuildIndexOf(std::string_view name) const { return FindIndex(name); }

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  const int index = FindIndex(name);
  if (index < 0) {
    Log::Warn("[Scene] no scene named '{}' is registered", name);
    return false;
  }
  return LoadScene(index, mode);
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
    Log::Warn("[Scene] no scene with build index {} is registered", buildIndex);
    return false;
  }
  // Requests are not merged: two Single loads are both built in order, the second replacing the
  // first.
  pendingLoads_.emplace_back(buildIndex, mode);
  return true;
}

std::shared_ptr<SceneOperation> SceneManager::Failed() {
  auto op = std::make_shared<SceneOperation>();
  op->succeeded_ = false;
  // Finishing a failed operation still sets progress to 1 and done, so code waiting on it does not
  // hang.
  op->Finish();
  return op;
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  const int index = FindIndex(name);
  if (index < 0) {
    Log::Warn("[Scene] no scene named '{}' is registered", name);
    return Failed();
  }
  return LoadSceneAsync(index, mode);
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
    Log::Warn("[Scene] no scene with build index {} is registered", buildIndex);
    return Failed();
  }
  auto op = std::make_shared<SceneOperation>();
  op->kind_ = SceneOperation::Kind::Load;
  op->buildIndex_ = buildIndex;
  op->mode_ = mode;
  op->framesLeft_ = loadFrames_;
  // Both counts are copied, so a later SetLoadFrames leaves this load's pace alone.
  op->framesTotal_ = loadFrames_;
  operations_.push_back(op);
  return op;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  Scene* scene = GetSceneByName(name);
  if (scene == nullptr) {
    Log::Warn("[Scene] cannot unload '{}': it is not loaded", name);
    return Failed();
  }
  return UnloadSceneAsync(scene);
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  // Compares addresses only, so null or the persistent scene is refused before anything is read
  // through the pointer.
  const bool known = std::any_of(loaded_.begin(), loaded_.end(), [scene](const auto& s) { return s.get() == scene; });
  if (!known) {
    Log::Warn("[Scene] cannot unload a scene that is not loaded");
    return Failed();
  }
  if (loaded_.size() < 2) {
    Log::Warn("[Scene] cannot unload '{}': it is the only loaded scene", scene->Name());
    return Failed();
  }
  auto op = std::make_shared<SceneOperation>();
  op->kind_ = SceneOperation::Kind::Unload;
  // Keeps the handle, not the pointer, because the scene may be gone when the operation runs;
  // handles come from a rising counter.
  op->sceneHandle_ = scene->Handle();
  operations_.push_back(op);
  return op;
}

Scene* SceneManager::GetSceneAt(int index) const {
  return index >= 0 && index < SceneCount() ? loaded_[static_cast<std::size_t>(index)].get() : nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (const auto& scene : loaded_) {
    if (scene->Name() == name) return scene.get();
  }
  return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
  for (const auto& scene : loaded_) {
    if (scene->BuildIndex() == buildIndex) return scene.get();
  }
  return nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  for (const auto& s : loaded_) {
    // A scene whose factory is still running is in loaded_ but has its flag unset, so it cannot be
    // made active yet.
    if (s.get() == scene && scene->loaded_) {
      active_ = scene;
      return true;
    }
  }
  return false;
}

Scene* SceneManager::CreationScene() const {
  // The scene being built comes first, so an additive factory fills its own scene while another
  // stays active.
  if (building_ != nullptr) return building_;
  if (active_ != nullptr) return active_;
  return persistent_.get();
}

std::vector<Scene*> SceneManager::AllLoaded() const {
  std::vector<Scene*> out;
  out.reserve(loaded_.size() + 1);
  for (const auto& scene : loaded_) out.push_back(scene.get());
  if (persistent_) out.push_back(persistent_.get());
  return out;
}

Scene* SceneManager::Build(int buildIndex, LoadSceneMode mode) {
  engine_.RunBeforeFirstSceneLoad();
  const Entry& entry = list_[static_cast<std::size_t>(buildIndex)];
  std::unique_ptr<Scene> owned(new Scene(entry.name, buildIndex, nextHandle_++));
  Scene* scene = owned.get();
  // Saved so that a nested Build hands creation back to the outer scene.
  Scene* previousBuilding = building_;
  building_ = scene;  // stray objects made by OnDestroy below land in the new scene
  if (mode == LoadSceneMode::Single) {
    // Works from a copy because Unload erases from loaded_. The new scene is not in that list yet,
    // so it survives the sweep.
    std::vector<Scene*> old;
    for (const auto& s : loaded_) old.push_back(s.get());
    for (Scene* s : old) Unload(s);
  }
  loaded_.push_back(std::move(owned));
  if (mode == LoadSceneMode::Single || active_ == nullptr) active_ = scene;

  engine_.BeginActivationBatch();
  if (entry.factory) {
    // Catching here lets the activation batch be closed and building_ restored. After a
    // std::exception the scene stays loaded with the roots made so far.
    try {
      entry.factory(engine_, *scene);
    } catch (const std::exception& e) {
      Log::Error("[Scene] building scene '{}' failed: {}", entry.name, e.what());
    }
  }
  scene->loaded_ = true;
  engine_.EndActivationBatch();
  building_ = previousBuilding;
  Log::Debug("[Scene] loaded '{}' ({} roots)", entry.name, scene->roots_.size());
  return scene;
}

void SceneManager::Unload(Scene* scene) {
  auto isThis = [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; };
  if (std::none_of(loaded_.begin(), loaded_.end(), isThis)) return;
  // OnDestroy may make objects in this scene again; give up after a while rather than spin.
  for (int guard = 0; guard < 100000 && !scene->roots_.empty(); ++guard) {
    engine_.DestroyNow(scene->roots_.back().get());
  }
  scene->loaded_ = false;
  // Looked up only now, since destroying roots can run callbacks that change loaded_ and
  // invalidate an earlier iterator.
  auto it = std::find_if(loaded_.begin(), loaded_.end(), isThis);
  std::unique_ptr<Scene> owned = std::move(*it);
  loaded_.erase(it);
  // The oldest remaining scene takes over; active_ is null only when none is left. The Scene
  // itself is freed last, after active_ has let go of it.
  if (active_ == scene) active_ = loaded_.empty() ? nullptr : loaded_.front().get();
  owned.reset();
}

void SceneManager::ApplyPendingLoads() {
  if (pendingLoads_.empty()) return;
  // Taken out of the member first, so a LoadScene call made by a factory waits for the next call
  // instead of changing the vector being walked.
  auto loads = std::move(pendingLoads_);
  pendingLoads_.clear();
  for (const auto& [index, mode] : loads) Build(index, mode);
}

void SceneManager::StepOperations() {
  // Queued unloads run back to back in one call, while a load at the front ends the call, whether
  // it is still counting, held or activated.
  while (!operations_.empty()) {
    std::shared_ptr<SceneOperation> op = operations_.front();
    if (op->kind_ == SceneOperation::Kind::Unload) {
      Scene* scene = nullptr;
      for (const auto& s : loaded_) {
        if (s->Handle() == op->sceneHandle_) scene = s.get();
      }
      // Checked again because the state may have changed since the request: with two scenes
      // loaded, unloads of both are accepted, but the second finds one scene left and fails here.
      if (scene != nullptr && loaded_.size() > 1) {
        Unload(scene);
      } else {
        op->succeeded_ = false;
      }
      // Popped before the callbacks run; the local shared_ptr keeps the operation alive.
      operations_.pop_front();
      op->Finish();
      continue;
    }
    if (op->framesLeft_ > 0) {
      --op->framesLeft_;
      // With 3 frames the steps give 0.3, 0.6 and 0.9, and the third call goes on to activate if
      // allowed.
      op->progress_ = 0.9f * (1.0f - static_cast<float>(op->framesLeft_) / static_cast<float>(op->framesTotal_));
      if (op->framesLeft_ > 0) break;
    }
    if (!op->allowActivation_) break;  // held at 0.9; the queue behind it waits too
    operations_.pop_front();
    Build(op->buildIndex_, op->mode_);
    op->Finish();
    break;  // one activation per frame
  }
}

void SceneManager::UnloadEverything() {
  operations_.clear();
  pendingLoads_.clear();
  // Rescans after each root, since destroying one may create others in any scene. The persistent
  // scene is emptied only when the ordinary ones have no roots.
  for (int guard = 0; guard < 100000; ++guard) {
    Scene* scene = nullptr;
    for (const auto& s : loaded_) {
      if (!s->roots_.empty()) scene = s.get();
    }
    if (scene == nullptr && persistent_ && !persistent_->roots_.empty()) scene = persistent_.get();
    if (scene == nullptr) break;
    engine_.DestroyNow(scene->roots_.back().get());
  }
  active_ = nullptr;
  loaded_.clear();
  persistent_.reset();
}

}  // namespace engine
