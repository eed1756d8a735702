#pragma once
// Log of the engine and the game, on spdlog. Modules prefix their lines ("[Tables] ...").
// Every line goes to standard error: standard output carries only what a program prints as its
// result (a battle's course, a tool's JSON, a benchmark's table).
#include <spdlog/spdlog.h>

#include <string_view>

namespace engine {

/// Log levels, most verbose first.
enum class LogLevel { Trace = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Off = 6 };

/// Thin front for spdlog's default logger, so that callers need not include it directly.
class Log {
public:
  /// Sets the lowest level written. The game switches it at start-up.
  static void SetLevel(LogLevel level);
  static LogLevel GetLevel();
  /// The logger every line goes through: spdlog's default one, writing to standard error.
  static spdlog::logger& Target();

  template <typename... Args>
  static void Debug(fmt::format_string<Args...> format, Args&&... args) {
    Target().debug(format, std::forward<Args>(args)...);
  }
  template <typename... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Target().info(format, std::forward<Args>(args)...);
  }
  template <typename... Args>
  static void Warn(fmt::format_string<Args...> format, Args&&... args) {
    Target().warn(format, std::forward<Args>(args)...);
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Target().error(format, std::forward<Args>(args)...);
  }
};

}  // namespace engine
