/*
 * Finds or creates one named object per engine and keeps meshes on its component by name, so a
 * mesh built by one caller is handed to later callers.
 */
#include "engine/render/render_resources.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine::render {

RenderResources& RenderResources::Of(Engine& engine) {
  Object* holder = engine.Find(kObjectName, true);
  if (holder == nullptr) {
    holder = engine.CreateObject(kObjectName);
    engine.DontDestroyOnLoad(holder);
  }
  // The object can exist without the component, so the two are looked up separately.
  if (auto* res = holder->GetComponent<RenderResources>()) return *res;
  return *holder->AddComponent<RenderResources>();
}

std::shared_ptr<Mesh> RenderResources::SharedMesh(std::string_view name, const std::function<std::shared_ptr<Mesh>()>& make) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
  std::shared_ptr<Mesh> mesh = make ? make() : nullptr;
  // A null result is not stored, so the next request for this name runs its `make` again.
  if (mesh == nullptr) return nullptr;
  meshes_.emplace(std::string(name), mesh);
  return mesh;
}

std::shared_ptr<Mesh> RenderResources::FindMesh(std::string_view name) const {
  auto it = meshes_.find(name);
  return it != meshes_.end() ? it->second : nullptr;
}

}  // namespace engine::render
