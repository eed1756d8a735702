/*
 * Defines the destructor where Object is complete, as unique_ptr needs, and copies out non-owning
 * root pointers.
 */
#include "engine/core/scene.h"

#include "engine/core/object.h"

namespace engine {

Scene::~Scene() = default;

std::vector<Object*> Scene::RootObjects() const {
  std::vector<Object*> out;
  out.reserve(roots_.size());
  for (const auto& root : roots_) out.push_back(root.get());
  return out;
}

}  // namespace engine
