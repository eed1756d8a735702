#pragma once
// A loaded scene: a list of root objects with a name and a build index.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;

/// A scene holds root objects. Made and freed by the SceneManager; do not keep a Scene*
/// across an unload.
class Scene {
public:
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// Scene name as registered ("Title", "Stage").
  const std::string& Name() const { return name_; }
  /// Index in the registered scene list (-1 for scenes made at run time).
  int BuildIndex() const { return buildIndex_; }
  /// True once its content is built and activated, until it is unloaded.
  bool IsLoaded() const { return loaded_; }
  /// Number of root objects.
  std::size_t RootCount() const { return roots_.size(); }
  /// Copy of the root objects.
  std::vector<Object*> RootObjects() const;
  /// Unique number of this loaded instance.
  int Handle() const { return handle_; }

private:
  friend class Object;
  friend class Engine;
  friend class SceneManager;
  Scene(std::string name, int buildIndex, int handle)
      : name_(std::move(name)), buildIndex_(buildIndex), handle_(handle) {}

  std::string name_;
  int buildIndex_ = -1;
  int handle_ = 0;
  bool loaded_ = false;
  std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace engine
