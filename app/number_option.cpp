/*
 * Reads whole numbers from option text by hand, so that one routine checks them and words the
 * refusal. Parse does the work on a 128-bit integer. The ParseWholeNumber overloads call it
 * directly, while the AddWholeNumber overloads reach it through a callback that CLI11 runs during
 * app.parse. A refusal there is thrown as a CLI::ValidationError, which ParseCommandLine catches
 * with the other parse errors.
 */
#include "app/number_option.h"

#include <fmt/format.h>

#include <limits>

namespace {
// Wider than both 64-bit types, so signed and unsigned bounds can be compared with the value
// without wrapping.
__extension__ typedef __int128 Wide;

// Returns "" and writes *out only on success; a refusal leaves *out untouched. One leading sign is
// allowed, but empty text, a lone sign, spaces and decimal points are refused as not whole.
template <typename T>
std::string Parse(const std::string& name, const std::string& text, T min, T max, T* out, bool openTop) {
  const std::string notWhole = fmt::format("{} must be a whole number, not '{}'", name, text);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return notWhole;
  Wide value = 0;
  bool huge = false;  // past anything a 64-bit number holds
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return notWhole;
    // Once huge is set the value stops growing but the loop goes on, so a letter after thirty
    // digits is still reported as not whole. Before each step the value is at most 2^64 - 1, so
    // times ten plus nine fits easily in 128 bits.
    if (!huge) value = value * 10 + (c - '0');
    if (value > static_cast<Wide>(std::numeric_limits<std::uint64_t>::max())) huge = true;
  }
  if (negative) value = -value;
  // A huge number is out of range on the side its sign gives. "-0" becomes 0, so it passes when
  // min is 0.
  const bool below = negative ? (huge || value < static_cast<Wide>(min)) : value < static_cast<Wide>(min);
  const bool above = !negative && (huge || value > static_cast<Wide>(max));
  // "must be 1 or more" when the number is too small and only the lower bound matters to a
  // person; else both bounds.
  if (below && openTop) return fmt::format("{} must be {} or more, not {}", name, min, text);
  if (below || above) return fmt::format("{} must be from {} to {}, not {}", name, min, max, text);
  *out = static_cast<T>(value);
  return {};
}

// The callback captures target by pointer and runs during the parse, so the target must still be
// alive then.
template <typename Target, typename Wider>
CLI::Option* Add(CLI::App& app, const std::string& name, Target* target, Wider min, Wider max,
                 const std::string& description) {
  auto* option = app.add_option_function<std::string>(
      name,
      [name, target, min, max](const std::string& text) {
        // Parsed into a local of the wider type first, so a refused number leaves the target's old
        // value in place. The bounds came from the target's own type, which makes the narrowing
        // cast lossless.
        Wider value{};
        const std::string error =
            Parse<Wider>(name, text, min, max, &value, max == static_cast<Wider>(std::numeric_limits<Target>::max()));
        if (!error.empty()) throw CLI::ValidationError(error);
        *target = static_cast<Target>(value);
      },
      description);
  option->type_name(min < 0 ? "INT" : "UINT");
  return option;
}
}  // namespace

std::string ParseWholeNumber(const std::string& name, const std::string& text, long long min, long long max,
                             long long* out) {
  return Parse<long long>(name, text, min, max, out, max == std::numeric_limits<long long>::max());
}

std::string ParseWholeNumber(const std::string& name, const std::string& text, std::uint64_t min, std::uint64_t max,
                             std::uint64_t* out) {
  return Parse<std::uint64_t>(name, text, min, max, out, max == std::numeric_limits<std::uint64_t>::max());
}

CLI::Option* AddWholeNumber(CLI::App& app, const std::string& name, int* target, int min, int max,
                            const std::string& description) {
  return Add<int, long long>(app, name, target, min, max, description);
}

CLI::Option* AddWholeNumber(CLI::App& app, const std::string& name, long long* target, long long min, long long max,
                            const std::string& description) {
  return Add<long long, long long>(app, name, target, min, max, description);
}

CLI::Option* AddWholeNumber(CLI::App& app, const std::string& name, std::uint64_t* target, std::uint64_t min,
                            std::uint64_t max, const std::string& description) {
  return Add<std::uint64_t, std::uint64_t>(app, name, target, min, max, description);
}

int ParseCommandLine(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 gives --help as an exception too, with exit code 0; its various error codes all become
    // 2.
    return app.exit(e) == 0 ? 0 : 2;
  }
  return -1;
}
