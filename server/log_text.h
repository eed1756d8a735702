#pragma once
// Client text as it may reach the server's log: escaped, so that no byte a client sends can start
// a line of its own or hide in the terminal (control characters and bytes outside printable ASCII
// are shown as \xNN, a backslash as \\), and cut short, so that a long field costs one short line.
#include <cstddef>
#include <string>
#include <string_view>

namespace bunker_server {

/// Longest client text written to the log, in bytes of the original.
inline constexpr std::size_t kLogTextMax = 200;

/// `text` escaped and cut at `max` bytes; a cut text ends with "...(<n> bytes)".
std::string LogText(std::string_view text, std::size_t max = kLogTextMax);

}  // namespace bunker_server
