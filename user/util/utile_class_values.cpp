#include "user/util/utile_class_values.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimWhite(std::string_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// Splits off a leading sign; false when nothing but a sign is left.
bool TakeSign(std::string_view& text, bool& negative) {
  negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  return !text.empty();
}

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
  if (!Utile_Class_Values::TryParseUnsigned(text, value) || value > std::numeric_limits<T>::max()) return 0;
  return static_cast<T>(value);
}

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

/// The float style in a form std::from_chars reads: sign, digits, point, exponent; group marks
/// dropped. False when the text is not in the float style.
bool CleanFloatText(std::string_view text, std::string& clean) {
  text = TrimWhite(text);
  bool negative = false;
  if (!TakeSign(text, negative)) return false;
  clean.clear();
  if (negative) clean.push_back('-');
  std::size_t i = 0;
  bool anyDigit = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      clean.push_back(c);
      anyDigit = true;
    } else if (c == ',' && anyDigit) {
      // group mark of the whole part: ignored, as en-US number reading does
    } else {
      break;
    }
  }
  if (i < text.size() && text[i] == '.') {
    clean.push_back('.');
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      clean.push_back(text[i]);
      anyDigit = true;
    }
  }
  if (!anyDigit) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    clean.push_back('e');
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean.push_back(text[i++]);
    bool expDigit = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      clean.push_back(text[i]);
      expDigit = true;
    }
    if (!expDigit) return false;
  }
  return i == text.size();
}

template <typename T>
bool ParseFloatStyle(std::string_view text, T& out) {
  std::string clean;
  if (!CleanFloatText(text, clean)) return false;
  T value{};
  const auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
  if (end != clean.data() + clean.size()) return false;
  if (ec == std::errc::result_out_of_range) {
    // Too small to hold reads as zero; too large is unreadable.
    const double probe = std::strtod(clean.c_str(), nullptr);
    if (std::isinf(probe) || std::fabs(probe) >= 1.0) return false;
    out = 0;
    return true;
  }
  if (ec != std::errc() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace

bool Utile_Class_Values::TryParseInteger(std::string_view text, int64_t min, int64_t max, int64_t& out) {
  text = TrimWhite(text);
  bool negative = false;
  if (!TakeSign(text, negative)) return false;
  uint64_t magnitude = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
    const auto digit = static_cast<uint64_t>(c - '0');
    if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  constexpr uint64_t kMinMagnitude = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1;
  int64_t value = 0;
  if (negative) {
    if (magnitude > kMinMagnitude) return false;
    value = magnitude == kMinMagnitude ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
  } else {
    if (magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    value = static_cast<int64_t>(magnitude);
  }
  if (value < min || value > max) return false;
  out = value;
  return true;
}

bool Utile_Class_Values::TryParseUnsigned(std::string_view text, uint64_t& out) {
  text = TrimWhite(text);
  bool negative = false;
  if (!TakeSign(text, negative)) return false;
  uint64_t magnitude = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
    const auto digit = static_cast<uint64_t>(c - '0');
    if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  if (negative && magnitude != 0) return false;
  out = magnitude;
  return true;
}

bool Utile_Class_Values::TryParseDouble(std::string_view text, double& out) { return ParseFloatStyle(text, out); }

bool Utile_Class_Values::Get_Boolean(std::string_view text) {
  int64_t small = 0;
  if (TryParseInteger(text, std::numeric_limits<int8_t>::min(), std::numeric_limits<int8_t>::max(), small)) {
    return small != 0;
  }
  const std::string_view word = TrimWhite(text);
  auto equalsNoCase = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      char c = a[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != b[i]) return false;
    }
    return true;
  };
  return equalsNoCase(word, "true");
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
  if (text.size() != length) return false;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;
  if (!ReadFixedDigits(text, 0, 4, year) || text[4] != '-' || !ReadFixedDigits(text, 5, 2, month) ||
      text[7] != '-' || !ReadFixedDigits(text, 8, 2, day) || text[10] != ' ' ||
      !ReadFixedDigits(text, 11, 2, hour) || text[13] != ':' || !ReadFixedDigits(text, 14, 2, minute) ||
      text[16] != ':' || !ReadFixedDigits(text, 17, 2, second)) {
    return false;
  }
  if (withMillis && (text[19] != '.' || !ReadFixedDigits(text, 20, 3, millis))) return false;
  if (year < 1 || hour > 23 || minute > 59 || second > 59) return false;
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok()) return false;
  using namespace std::chrono;
  out = time_point_cast<milliseconds>(sys_days{date}) + hours{hour} + minutes{minute} + seconds{second} +
        milliseconds{millis};
  return true;
}

UtcDateTime Utile_Class_Values::Get_Datetime(std::string_view text) {
  UtcDateTime value{};
  return TryParse_Datetime(text, value) ? value : UtcDateTime{};
}

std::vector<int32_t> Utile_Class_Values::Get_SplitInt32(std::string_view text, char separator) {
  std::vector<int32_t> values;
  if (text.empty()) return values;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    values.push_back(Get_Int32(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
    if (end == std::string_view::npos) break;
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
    pieces.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return pieces;
}
