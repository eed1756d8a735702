#pragma once
// The game log's recent lines, caught for a test while this object lives: tests read what a
// player's maintainer would see in the log (which file was damaged, what was lost).
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class LogLines {
public:
  explicit LogLines(std::size_t lines = 512) : m_Sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(lines)) {
    spdlog::default_logger()->sinks().push_back(m_Sink);
  }
  ~LogLines() { std::erase(spdlog::default_logger()->sinks(), m_Sink); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  /// Every caught line, each ended by a line feed.
  std::string All() const {
    std::string all;
    for (const std::string& line : m_Sink->last_formatted()) all += line + "\n";
    return all;
  }

private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> m_Sink;
};
