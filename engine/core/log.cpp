#include "engine/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <memory>

namespace engine {
namespace {
spdlog::level::level_enum ToSpd(LogLevel level) {
  return static_cast<spdlog::level::level_enum>(static_cast<int>(level));
}

// spdlog's own default logger writes to standard output. It is replaced, before main runs, by one
// that writes to standard error, so a line logged anywhere never mixes with a program's result.
// Every program that logs through Log links this file (Target is defined here), so the swap
// always happens; a test that adds a sink to the default logger finds this one.
const bool kLogsToStandardError = [] {
  spdlog::set_default_logger(
      std::make_shared<spdlog::logger>("", std::make_shared<spdlog::sinks::stderr_color_sink_mt>()));
  return true;
}();
}  // namespace

void Log::SetLevel(LogLevel level) { spdlog::set_level(ToSpd(level)); }

LogLevel Log::GetLevel() { return static_cast<LogLevel>(static_cast<int>(spdlog::get_level())); }

spdlog::logger& Log::Target() {
  (void)kLogsToStandardError;
  return *spdlog::default_logger_raw();
}

}  // namespace engine
