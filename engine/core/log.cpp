#include "engine/core/log.h"

namespace engine {
namespace {
spdlog::level::level_enum ToSpd(LogLevel level) {
  return static_cast<spdlog::level::level_enum>(static_cast<int>(level));
}
}  // namespace

void Log::SetLevel(LogLevel level) { spdlog::set_level(ToSpd(level)); }

LogLevel Log::GetLevel() { return static_cast<LogLevel>(static_cast<int>(spdlog::get_level())); }

}  // namespace engine
