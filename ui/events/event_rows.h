#pragma once
// The rows of an event screen's list: exactly `count` children of a panel, made from one template
// and named by their position, the surplus ones destroyed from the last down.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Object;
}

namespace EventRows {
/// The panel's first `count` children, made from `templatePath` where missing, each named
/// `prefix` + its position; fewer when the template does not load (logged).
std::vector<engine::Object*> Load(engine::Object* panel, const std::string& templatePath, std::size_t count,
                                  std::string_view prefix);
}  // namespace EventRows
