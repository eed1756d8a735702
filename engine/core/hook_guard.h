#pragma once
// Internal: runs a lifecycle hook so that an exception it throws is logged and the frame goes on.
#include <exception>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine::detail {

/// Calls `call`; an exception escaping it is logged with the hook, the type and the object path.
template <typename F>
void RunHook(Component* component, const char* hook, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error("[Engine] {} of {} on '{}' threw: {}", hook, component->TypeName(),
               component->GetObject() != nullptr ? component->GetObject()->Path() : "?", e.what());
  } catch (...) {
    Log::Error("[Engine] {} of {} on '{}' threw", hook, component->TypeName(),
               component->GetObject() != nullptr ? component->GetObject()->Path() : "?");
  }
}

}  // namespace engine::detail
