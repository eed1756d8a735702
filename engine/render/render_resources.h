#pragma once
// Render data that drawables share for an engine's life, made once and handed out by name (the
// unit quad every range marker draws on, for one). It lives on a hidden object of the engine
// that survives scene loads, so two engines in one process (tests side by side) never share or
// outlive each other's data, and nothing of it is global.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
class Engine;
}

namespace engine::render {

class RenderResources : public Component {
  BUNKER_COMPONENT(RenderResources)
 public:
  /// Name of the hidden object that holds an engine's render resources.
  static constexpr const char* kObjectName = "[RenderResources]";

  /// The render resources of `engine`, made on first use.
  static RenderResources& Of(Engine& engine);

  /// The mesh stored under `name`; `make` builds it the first time it is asked for.
  std::shared_ptr<Mesh> SharedMesh(std::string_view name, const std::function<std::shared_ptr<Mesh>()>& make);
  /// The mesh stored under `name`, or null.
  [[nodiscard]] std::shared_ptr<Mesh> FindMesh(std::string_view name) const;
  /// How many meshes are stored.
  [[nodiscard]] std::size_t MeshCount() const { return meshes_.size(); }

 private:
  std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes_;
};

}  // namespace engine::render
