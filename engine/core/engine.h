#pragma once
// The engine: owns the frame clock, the scenes with their objects, routines, tweens and the
// random generator, and runs one frame per Step.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

class TweenManager;
class SceneManager;

/// Start-up choices of an engine.
struct EngineConfig {
  /// Seed of the engine's random generator (the game seeds from the clock, tests pick one).
  std::uint64_t seed = 0x5eedULL;
  /// Name of the scene that holds objects before any scene is loaded.
  std::string firstSceneName = "Untitled";
};

/// Identifies a registered hook; 0 is "none".
using HookId = std::uint64_t;

/// One engine per app (tests make as many as they like). Step(dt) runs a frame:
///   1. pending scene loads taken up, Start of newly enabled components,
///   2. input hooks (the UI event system), 3. Update of every enabled component in the order
///   they were enabled, 4. background scene operations, 5. routines, 6. tweens,
///   7. LateUpdate, 8. end-of-frame routines, 9. destruction of objects asked to go.
/// Components enabled during a frame get their first Start / Update in the next frame.
class Engine {
public:
  /// A fresh engine with an empty first scene.
  explicit Engine(EngineConfig config = {});
  /// Destroys every object (OnDisable, OnDestroy) before routines and tweens go.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// Runs one frame of `seconds` real seconds (usually 1/60). Refused (logged) from inside a frame.
  void Step(float seconds);
  /// True while a frame runs.
  bool IsStepping() const { return stepping_; }

  /// The frame clock.
  Time& GetTime() { return time_; }
  /// The frame clock, read only.
  const Time& GetTime() const { return time_; }
  /// The engine's random generator.
  Random& GetRandom() { return random_; }
  /// All routines of the engine.
  RoutineScheduler& Routines() { return *routines_; }
  /// All tweens of the engine.
  TweenManager& Tweens() { return *tweens_; }
  /// Scene loading and the list of loaded scenes.
  SceneManager& Scenes() { return *scenes_; }
  /// Component types by name.
  ComponentRegistry& Registry() { return registry_; }
  /// Component types by name, read only.
  const ComponentRegistry& Registry() const { return registry_; }

  // --- objects --------------------------------------------------------------------------------
  /// Makes an active object named `name` under `parent` (nullptr: a root of the active scene,
  /// or of the scene being built by a scene factory).
  Object* CreateObject(std::string name, Object* parent = nullptr);
  /// Asks to destroy an object (with its children) at the end of this frame.
  void Destroy(Object* object);
  /// Asks to destroy one component at the end of this frame.
  void Destroy(Component* component);
  /// Moves a root object (or the root of the given object) to the scene that survives loads.
  void DontDestroyOnLoad(Object* object);
  /// Object by path from a root of any loaded scene ("Canvas/Top/BtnStart"). Only active
  /// objects unless includeInactive.
  Object* Find(std::string_view path, bool includeInactive = false) const;
  /// First component of type T in any loaded scene, depth first in root order.
  template <typename T>
  T* FindFirstObjectOfType(bool includeInactive = false) const {
    detail::TypeTestMemo<T> memo;
    for (Scene* scene : LoadedScenes()) {
      for (const auto& root : scene->roots_) {
        if (T* t = root->template FirstInChildren<T>(includeInactive, memo)) return t;
      }
    }
    return nullptr;
  }
  /// Every component of type T in the loaded scenes.
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    detail::TypeTestMemo<T> memo;
    for (Scene* scene : LoadedScenes()) {
      for (const auto& root : scene->roots_) root->template CollectInChildren<T>(out, includeInactive, memo);
    }
    return out;
  }
  /// Loaded scenes, the one surviving loads last.
  std::vector<Scene*> LoadedScenes() const;
  /// Counts components put on objects: a cache of found components is complete while it
  /// stays the same (a removed component drops out by its handle).
  std::uint64_t ComponentsAdded() const { return componentsAdded_; }

  /// Batches lifecycle hooks while a tree is built: between Begin and End, Awake/OnEnable of
  /// newly active components wait, then run in the order they were due. Nests.
  void BeginActivationBatch() { ++activationBatch_; }
  /// Ends a batch; at the outermost End the waiting hooks run.
  void EndActivationBatch();

  // --- hooks ----------------------------------------------------------------------------------
  /// Adds a hook run at the input stage of every frame (the UI event system). In order added.
  HookId AddInputHook(std::function<void()> hook);
  /// Removes an input hook.
  void RemoveInputHook(HookId id);
  /// Adds a hook run once before the first scene loads (or the first Step, if sooner).
  void AddBeforeFirstSceneLoad(std::function<void(Engine&)> hook);
  /// Runs the before-first-scene-load hooks if they have not run yet.
  void RunBeforeFirstSceneLoad();

  // --- app ------------------------------------------------------------------------------------
  /// The app goes to the background (true) or comes back (false): OnApplicationPause on every
  /// active and enabled component. Repeated calls with the same value are ignored.
  void SetApplicationPause(bool paused);
  /// True while the app is in the background.
  bool IsApplicationPaused() const { return appPaused_; }
  /// Asks the game loop to stop after this frame.
  void Quit() { quitRequested_ = true; }
  /// True once Quit was asked.
  bool IsQuitRequested() const { return quitRequested_; }

  // --- checks ---------------------------------------------------------------------------------
  /// Checks the object tree (links, activity, scene marks, update list). Empty when sound,
  /// else the first fault found. Run after each Step in validating builds.
  std::string ValidateTree() const;
  /// Adds a consistency check of another system (pool free lists, map unit lists): it returns
  /// an empty text when sound, else the fault. Run with the tree check after each Step in
  /// validating builds (BUNKER_VALIDATE), where a fault aborts with its message.
  HookId AddValidator(std::function<std::string()> check);
  /// Removes a consistency check.
  void RemoveValidator(HookId id);
  /// Runs the tree check and every added check; empty when all are sound, else the first fault.
  std::string Validate() const;
  /// Number of live objects in all scenes.
  std::size_t ObjectCount() const;
  /// Number of components currently in the update list (those with per-frame hooks).
  std::size_t UpdateListSize() const;

private:
  friend class Object;
  friend class Component;
  friend class SceneManager;
  std::uint64_t componentsAdded_ = 0;

  // Update list of components that are on, in the order they were turned on.
  void Subscribe(Component* component);
  void Unsubscribe(Component* component);
  void CompactUpdateList();
  void QueueStart(Component* component);
  void RunStarts();
  /// While a batch is open, keeps `component` to be refreshed at its end (true); else false.
  bool QueueActivation(Component* component) {
    if (activationBatch_ == 0) return false;
    KeepForActivation(component);
    return true;
  }
  void KeepForActivation(Component* component);
  void FlushDestroys();
  /// Runs OnDisable / OnDestroy below `object` and frees it.
  void DestroyNow(Object* object);
  void MarkDestroying(Object* object);
  Scene* CreationScene() const;
  std::string CheckObject(const Object* object, const Object* parent, const Scene* scene, bool parentActive) const;

  EngineConfig config_;
  Time time_;
  Random random_;
  ComponentRegistry registry_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<SceneManager> scenes_;

  std::vector<Component*> updates_;
  // The components of updates_ that have a LateUpdate, in the same order; its holes are counted with those of updates_.
  std::vector<Component*> lateUpdates_;
  std::size_t updateHoles_ = 0;
  int iterating_ = 0;
  std::vector<Ref<Component>> toStart_;
  std::vector<Ref<Component>> toActivate_;
  int activationBatch_ = 0;
  std::vector<Ref<Object>> toDestroy_;
  std::vector<Ref<Component>> componentsToDestroy_;

  struct InputHook {
    HookId id;
    std::function<void()> hook;
  };
  std::vector<InputHook> inputHooks_;
  struct Validator {
    HookId id;
    std::function<std::string()> check;
  };
  std::vector<Validator> validators_;
  HookId lastHook_ = 0;
  std::vector<std::function<void(Engine&)>> beforeFirstSceneLoad_;
  bool beforeFirstSceneLoadDone_ = false;
  bool appPaused_ = false;
  bool quitRequested_ = false;
  bool tearingDown_ = false;
  bool stepping_ = false;
};

}  // namespace engine
