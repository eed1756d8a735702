/*
 * Each reader hands its text to EnUsNumbers or to a fixed-position digit scan, and the outcome is
 * reported in one of two ways. The Try methods return false on failure and leave the out argument
 * untouched, while the Get methods fold failure into zero, false or the epoch. Integer getters go
 * through ReadSigned or ReadUnsigned, and floating-point readers through ParseFloatStyle. The
 * split methods cut the text at a separator in a single pass. No function here keeps state between
 * calls.
 */
#include "user/util/utile_class_values.h"

#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

#include "user/util/en_us_numbers.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Passes T's own limits as the accepted range, so the final cast cannot change the value: "200"
// read as int8_t lies outside -128..127 and gives 0, not -56.
template <typename T>
T ReadSigned(std::string_view text) {
  int64_t value = 0;
  if (!Utile_Class_Values::TryParseInteger(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                                           value)) {
    return 0;
  }
  return static_cast<T>(value);
}

template <typename T>
T ReadUnsigned(std::string_view text) {
  uint64_t value = 0;
  // Parsing is done at 64 bits and the width is checked afterwards. For uint8_t, "300" parses but
  // exceeds 255, so it gives 0 instead of wrapping to 44.
  if (!Utile_Class_Values::TryParseUnsigned(text, value) || value > std::numeric_limits<T>::max()) return 0;
  return static_cast<T>(value);
}

// Accepts digits only, so a sign or space inside the field fails. out is written once the whole
// field has passed.
bool ReadFixedDigits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
  if (pos + count > text.size()) return false;
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (!IsDigit(text[i])) return false;
    value = value * 10 + (text[i] - '0');
  }
  out = value;
  return true;
}

/// A finite value in the float style; infinity and NaN are not values a table or answer means.
template <typename T>
bool ParseFloatStyle(std::string_view text, T& out) {
  std::optional<T> value;
  if constexpr (std::is_same_v<T, float>) {
    value = EnUsNumbers::TryParseFloat(text);
  } else {
    value = EnUsNumbers::TryParseDouble(text);
  }
  // The empty check must come first, because it guards the dereference.
  if (!value || !std::isfinite(*value)) return false;
  out = *value;
  return true;
}

}  // namespace

bool Utile_Class_Values::TryParseInteger(std::string_view text, int64_t min, int64_t max, int64_t& out) {
  const auto value = EnUsNumbers::TryParseIntInRange(text, min, max);
  if (!value) return false;
  out = *value;
  return true;
}

bool Utile_Class_Values::TryParseUnsigned(std::string_view text, uint64_t& out) {
  const auto value = EnUsNumbers::TryParseUInt64(text);
  if (!value) return false;
  out = *value;
  return true;
}

bool Utile_Class_Values::TryParseDouble(std::string_view text, double& out) { return ParseFloatStyle(text, out); }

bool Utile_Class_Values::Get_Boolean(std::string_view text) {
  int64_t small = 0;
  // Numbers are tried before words: "0" returns false here, while "300" does not fit int8_t, falls
  // through to the word parser and ends as false.
  if (TryParseInteger(text, std::numeric_limits<int8_t>::min(), std::numeric_limits<int8_t>::max(), small)) {
    return small != 0;
  }
  return EnUsNumbers::TryParseBooleanWord(text).value_or(false);
}

int8_t Utile_Class_Values::Get_Int8(std::string_view text) { return ReadSigned<int8_t>(text); }
uint8_t Utile_Class_Values::Get_UInt8(std::string_view text) { return ReadUnsigned<uint8_t>(text); }
int16_t Utile_Class_Values::Get_Int16(std::string_view text) { return ReadSigned<int16_t>(text); }
uint16_t Utile_Class_Values::Get_UInt16(std::string_view text) { return ReadUnsigned<uint16_t>(text); }
int32_t Utile_Class_Values::Get_Int32(std::string_view text) { return ReadSigned<int32_t>(text); }
uint32_t Utile_Class_Values::Get_UInt32(std::string_view text) { return ReadUnsigned<uint32_t>(text); }
int64_t Utile_Class_Values::Get_Int64(std::string_view text) { return ReadSigned<int64_t>(text); }
uint64_t Utile_Class_Values::Get_UInt64(std::string_view text) { return ReadUnsigned<uint64_t>(text); }

float Utile_Class_Values::Get_Float(std::string_view text) {
  float value = 0.0f;
  return ParseFloatStyle(text, value) ? value : 0.0f;
}

double Utile_Class_Values::Get_Double(std::string_view text) {
  double value = 0.0;
  return ParseFloatStyle(text, value) ? value : 0.0;
}

bool Utile_Class_Values::TryParse_Datetime(std::string_view text, UtcDateTime& out) {
  // Exact layout: yyyy-MM-dd HH:mm:ss[.fff]
  const bool withMillis = text.find('.') != std::string_view::npos;
  const std::size_t length = withMillis ? 23 : 19;
  // Besides rejecting partial fractions such as ".5", this exact length keeps the fixed indexes
  // below in bounds.
  if (text.size() != length) return false;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;
  if (!ReadFixedDigits(text, 0, 4, year) || text[4] != '-' || !ReadFixedDigits(text, 5, 2, month) ||
      text[7] != '-' || !ReadFixedDigits(text, 8, 2, day) || text[10] != ' ' ||
      !ReadFixedDigits(text, 11, 2, hour) || text[13] != ':' || !ReadFixedDigits(text, 14, 2, minute) ||
      text[16] != ':' || !ReadFixedDigits(text, 17, 2, second)) {
    return false;
  }
  if (withMillis && (text[19] != '.' || !ReadFixedDigits(text, 20, 3, millis))) return false;
  // The scanned fields cannot be negative, so upper limits suffice for the time. Year 0000 needs
  // its own test because std::chrono accepts it.
  if (year < 1 || hour > 23 || minute > 59 || second > 59) return false;
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  // Must precede the sys_days conversion, which would roll 2023-02-30 over to 2023-03-02 instead
  // of failing.
  if (!date.ok()) return false;
  using namespace std::chrono;
  out = time_point_cast<milliseconds>(sys_days{date}) + hours{hour} + minutes{minute} + seconds{second} +
        milliseconds{millis};
  return true;
}

UtcDateTime Utile_Class_Values::Get_Datetime(std::string_view text) {
  UtcDateTime value{};
  // A text holding the epoch itself gives the same result as a failure; TryParse_Datetime
  // separates the two.
  return TryParse_Datetime(text, value) ? value : UtcDateTime{};
}

std::vector<int32_t> Utile_Class_Values::Get_SplitInt32(std::string_view text, char separator) {
  std::vector<int32_t> values;
  // Without this exit the loop would push one piece and return {0}.
  if (text.empty()) return values;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    values.push_back(Get_Int32(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
    if (end == std::string_view::npos) break;
    // After a trailing separator start equals text.size(), which substr still accepts, so "1,"
    // yields {1, 0}.
    start = end + 1;
  }
  return values;
}

std::vector<std::string> Utile_Class_Values::Get_SplitString(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    // Each piece is copied into its own string, so the result does not depend on the lifetime of
    // text.
    pieces.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return pieces;
}
