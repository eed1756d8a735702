/*
 * Keeps component factories in an ordered map keyed by type name and runs the matching one for
 * each component asked for.
 */
#include "engine/core/component_registry.h"

namespace engine {

void ComponentRegistry::Register(std::string typeName, Factory factory) {
  factories_[std::move(typeName)] = std::move(factory);
}

bool ComponentRegistry::Contains(std::string_view typeName) const { return factories_.find(typeName) != factories_.end(); }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
  auto it = factories_.find(typeName);
  // Calling an empty std::function throws, so a name registered with one gives nullptr as well.
  if (it == factories_.end() || !it->second) return nullptr;
  return it->second();
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(factories_.size());
  for (const auto& [name, factory] : factories_) names.push_back(name);
  return names;
}

}  // namespace engine
