#pragma once
// Components by type name, so that templates can make the components they name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

/// Maps a component type name to a factory. The engine owns one; the game registers its
/// component types at start-up.
class ComponentRegistry {
public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  /// Registers T under T::kTypeName (see BUNKER_COMPONENT). A second registration replaces the first.
  template <typename T>
  void Register() {
    Register(T::kTypeName, []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
  }
  /// Registers a factory under `typeName`.
  void Register(std::string typeName, Factory factory);
  /// True when `typeName` is registered.
  bool Contains(std::string_view typeName) const;
  /// A new component of that type, or nullptr when unknown.
  std::unique_ptr<Component> Create(std::string_view typeName) const;
  /// Registered names in order.
  std::vector<std::string> Names() const;

private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
