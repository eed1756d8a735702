#pragma once
// Scene switching: at once, in the background with activation held, additively, and unloads.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/scene.h"

namespace engine {

class Engine;

/// Builds a scene's root objects (by code or from a template); objects made by
/// Engine::CreateObject during the call land in `scene`.
using SceneFactory = std::function<void(Engine& engine, Scene& scene)>;

/// How a load treats the scenes already loaded.
enum class LoadSceneMode { Single = 0, Additive = 1 };

/// A background load or unload. Poll it each frame or wait for it in a routine (WaitAsync).
class SceneOperation : public AsyncOperation {
public:
  /// True once the scene is built and activated (or unloaded).
  bool IsDone() const override { return done_; }
  /// 0..0.9 while loading, held at 0.9 until activation is allowed, 1 when done.
  float Progress() const override { return progress_; }
  /// While false, a finished load waits at 0.9 and holds back the operations queued after it.
  bool AllowSceneActivation() const { return allowActivation_; }
  /// Allows (or holds) the activation.
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  /// Runs `callback` when done (at once, if already done).
  void OnCompleted(std::function<void()> callback);
  /// False when the operation could not start (unknown scene, last scene): it is done at once.
  bool Succeeded() const { return succeeded_; }

private:
  friend class SceneManager;
  enum class Kind { Load, Unload };
  void Finish();

  Kind kind_ = Kind::Load;
  int buildIndex_ = -1;
  int sceneHandle_ = 0;  // scene to unload
  LoadSceneMode mode_ = LoadSceneMode::Single;
  int framesLeft_ = 0;
  int framesTotal_ = 1;
  float progress_ = 0.0f;
  bool allowActivation_ = true;
  bool done_ = false;
  bool succeeded_ = true;
  std::vector<std::function<void()>> completed_;
};

/// The scene list and the loaded scenes. Scenes are registered once (their order gives their
/// build index); a scene's content comes from its factory each time it loads.
class SceneManager {
public:
  /// Serves `engine`; starts with one empty scene named `firstSceneName`.
  SceneManager(Engine& engine, std::string firstSceneName);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  /// Adds a scene to the list; returns its build index.
  int Register(std::string name, SceneFactory factory);
  /// Number of registered scenes.
  int SceneCountInBuildSettings() const { return static_cast<int>(list_.size()); }
  /// Build index of a registered name, or -1.
  int BuildIndexOf(std::string_view name) const;

  /// Loads a scene at the start of the next frame (Single replaces every scene but the one
  /// surviving loads). False (with a warning) for an unknown scene.
  bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  /// LoadScene by build index.
  bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  /// Loads in the background over the following frames. Never null; an unknown scene gives an
  /// operation that is done at once and not Succeeded.
  std::shared_ptr<SceneOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  /// LoadSceneAsync by build index.
  std::shared_ptr<SceneOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  /// Unloads a loaded scene in the next frame. The last loaded scene cannot be unloaded.
  std::shared_ptr<SceneOperation> UnloadSceneAsync(std::string_view name);
  /// UnloadSceneAsync of a loaded scene.
  std::shared_ptr<SceneOperation> UnloadSceneAsync(Scene* scene);

  /// Number of loaded scenes (the one surviving loads not counted).
  int SceneCount() const { return static_cast<int>(loaded_.size()); }
  /// Loaded scene at `index` in load order, or nullptr.
  Scene* GetSceneAt(int index) const;
  /// Loaded scene by name, or nullptr.
  Scene* GetSceneByName(std::string_view name) const;
  /// Loaded scene by build index, or nullptr.
  Scene* GetSceneByBuildIndex(int buildIndex) const;
  /// True when a scene of that name is loaded.
  bool IsLoaded(std::string_view name) const { return GetSceneByName(name) != nullptr; }
  /// The scene new root objects go to.
  Scene* GetActiveScene() const { return active_; }
  /// Makes a loaded scene the active one; false when it is not loaded.
  bool SetActiveScene(Scene* scene);
  /// The scene of objects that survive loads.
  Scene* DontDestroyOnLoadScene() const { return persistent_.get(); }
  /// Frames a background load takes to reach 0.9 (default 1; at least 1).
  void SetLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }

  // Engine side.
  /// Scene that Engine::CreateObject puts roots in.
  Scene* CreationScene() const;
  /// Takes up loads asked by LoadScene; start of the frame.
  void ApplyPendingLoads();
  /// Advances background operations; once per frame.
  void StepOperations();
  /// All loaded scenes, the surviving one last.
  std::vector<Scene*> AllLoaded() const;
  /// Frees every scene and its objects (engine teardown); calling it again does nothing.
  void UnloadEverything();

private:
  struct Entry {
    std::string name;
    SceneFactory factory;
  };
  int FindIndex(std::string_view name) const;
  Scene* Build(int buildIndex, LoadSceneMode mode);
  void Unload(Scene* scene);
  std::shared_ptr<SceneOperation> Failed();

  Engine& engine_;
  std::vector<Entry> list_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;
  std::vector<std::pair<int, LoadSceneMode>> pendingLoads_;
  std::deque<std::shared_ptr<SceneOperation>> operations_;
  int loadFrames_ = 1;
  int nextHandle_ = 1;
};

}  // namespace engine
