#include "user/util/en_us_numbers.h"

#include "user/util/enum_names.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace {

// White space as the platform's number parser knew it: tab to carriage return and space.
constexpr bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimNumber(std::string_view text) {
  while (!text.empty() && IsNumberSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsNumberSpace(text.back())) text.remove_suffix(1);
  return text;
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

using detail::EqualsIgnoreCase;

// Splits an optional sign off a trimmed text; the rest must start with a digit.
bool SplitSign(std::string_view& text, bool& negative) {
  negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  return !text.empty() && IsDigit(text.front());
}

// Whether a decimal number text (no sign, no separators) that from_chars found out of range is
// too large (true) or too small (false): the position of its first significant digit plus the
// exponent tells.
bool IsHugeMagnitude(std::string_view digits) {
  int64_t position = 0;  // decimal exponent of the first significant digit, roughly
  bool seenPoint = false;
  bool seenSignificant = false;
  std::size_t i = 0;
  for (; i < digits.size(); ++i) {
    const char c = digits[i];
    if (c == '.') {
      seenPoint = true;
    } else if (IsDigit(c)) {
      if (!seenSignificant && c != '0') seenSignificant = true;
      if (!seenPoint && seenSignificant) ++position;
      if (seenPoint && !seenSignificant) --position;
    } else {
      break;
    }
  }
  int64_t exponent = 0;
  if (i < digits.size() && (digits[i] == 'e' || digits[i] == 'E')) {
    std::string_view rest = digits.substr(i + 1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
      negative = rest.front() == '-';
      rest.remove_prefix(1);
    }
    for (char c : rest) {
      if (!IsDigit(c)) break;
      if (exponent < 1000000) exponent = exponent * 10 + (c - '0');
    }
    if (negative) exponent = -exponent;
  }
  return position + exponent > 0;
}

// The common table cell "12.75": digits with at most one point and so few digits that the
// mantissa and the power of ten are both exact in F, so one division gives the correctly
// rounded value, the same as from_chars. Anything else goes the long way.
template <typename F>
std::optional<F> ParsePlainDecimal(std::string_view text) {
  constexpr int kMaxDigits = std::is_same_v<F, float> ? 7 : 15;  // below 2^24 and 2^53
  static constexpr F kPowers[] = {F(1e0), F(1e1), F(1e2), F(1e3), F(1e4), F(1e5), F(1e6), F(1e7),
                                  F(1e8), F(1e9), F(1e10), F(1e11), F(1e12), F(1e13), F(1e14), F(1e15)};
  uint64_t mantissa = 0;
  int digits = 0;
  int fraction = -1;  // digits after the point; -1 before any point
  for (const char c : text) {
    if (IsDigit(c)) {
      if (++digits > kMaxDigits) return std::nullopt;
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      if (fraction >= 0) ++fraction;
    } else if (c == '.' && fraction < 0) {
      fraction = 0;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  return static_cast<F>(mantissa) / kPowers[fraction < 0 ? 0 : fraction];
}

template <typename F>
std::optional<F> ParseFloating(std::string_view text) {
  text = TrimNumber(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  if (!IsDigit(text.front()) && text.front() != '.') {
    // The platform's own symbols for the special values.
    if (EqualsIgnoreCase(text, "infinity")) {
      return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    }
    if (EqualsIgnoreCase(text, "nan")) return std::numeric_limits<F>::quiet_NaN();
    return std::nullopt;
  }
  if (const std::optional<F> plain = ParsePlainDecimal<F>(text)) return negative ? -*plain : *plain;
  // Thousands separators may follow the first digit of the whole part, never the point.
  std::string buffer;
  std::string_view digits = text;
  if (text.find(',') != std::string_view::npos) {
    buffer.reserve(text.size());
    bool inWhole = true;
    bool seenDigit = false;
    for (char c : text) {
      if (c == ',') {
        if (!inWhole || !seenDigit) return std::nullopt;
        continue;
      }
      if (IsDigit(c)) seenDigit = true;
      else inWhole = false;
      buffer.push_back(c);
    }
    digits = buffer;
  }
  F value{};
  const char* first = digits.data();
  const char* last = first + digits.size();
  const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (end != last) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    value = IsHugeMagnitude(digits) ? std::numeric_limits<F>::infinity() : F{0};
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

bool EnUsNumbers::ParseInt64Slow(std::string_view text, int64_t& out) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && IsNumberSpace(*p)) ++p;
  while (end > p && IsNumberSpace(end[-1])) --end;
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }
  if (p == end) return false;
  // Accumulate as a negative number so that INT64_MIN fits.
  int64_t value = 0;
  for (; p < end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
    if (digit > 9) return false;
    if (value < (INT64_MIN + static_cast<int64_t>(digit)) / 10) return false;
    value = value * 10 - static_cast<int64_t>(digit);
  }
  if (!negative) {
    if (value == INT64_MIN) return false;
    value = -value;
  }
  out = value;
  return true;
}

std::optional<uint64_t> EnUsNumbers::TryParseUInt64(std::string_view text) {
  text = TrimNumber(text);
  bool negative = false;
  if (!SplitSign(text, negative)) return std::nullopt;
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative && value != 0) return std::nullopt;
  return value;
}

std::optional<double> EnUsNumbers::TryParseDouble(std::string_view text) { return ParseFloating<double>(text); }

std::optional<float> EnUsNumbers::TryParseFloat(std::string_view text) { return ParseFloating<float>(text); }

std::optional<bool> EnUsNumbers::TryParseBooleanWord(std::string_view text) {
  text = TrimNumber(text);
  if (EqualsIgnoreCase(text, "true")) return true;
  if (EqualsIgnoreCase(text, "false")) return false;
  return std::nullopt;
}
