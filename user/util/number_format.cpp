/*
 * Turns numbers into text by way of decimal digit strings, so that rounding works on decimal
 * digits and not on binary fractions. The Format overloads deal with NaN, infinities and
 * hexadecimal, then convert the value to Digits and hand it to FormatDigits. That one picks a
 * standard form, or has a custom pattern split into sections, one of them analysed and then
 * rendered. Rounding comes before any digit is written, since a carry can add a whole place. The
 * helpers count on digits without zeros at either end, and on zero being an empty string with
 * scale 0.
 */
#include "user/util/number_format.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Digits = NumberFormat::Digits;

// Dropping a trailing zero leaves the value alone, but each leading zero dropped lowers the scale
// by one: "0050" with scale 3 becomes "5" with scale 1, still 5.
void TrimDigits(Digits& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  std::size_t lead = 0;
  while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
  if (lead > 0) {
    d.digits.erase(0, lead);
    d.scale -= static_cast<int>(lead);
  }
  if (d.digits.empty()) d.scale = 0;
}

/// Digits of a magnitude printed in scientific form, "d.ddd...e[+-]xx".
Digits FromScientific(std::string_view text, bool negative) {
  Digits d;
  const std::size_t e = text.find('e');
  d.negative = negative;
  d.digits.push_back(text[0]);
  // Index 1 holds the decimal mark and is skipped. Without a fraction, as in "5e+00", the 'e'
  // itself stands there and nothing is appended.
  if (e > 2) d.digits.append(text.substr(2, e - 2));
  int exponent = 0;
  // from_chars accepts a '-' but no '+', so a plus has to be stepped over.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  // Digits puts the point before the first digit, hence the one: "1.2345e+02" gives "12345" with
  // scale 3.
  d.scale = exponent + 1;
  TrimDigits(d);
  return d;
}

/// Digits before the point, padded with zeros to `minDigits`.
std::string IntegerPart(const Digits& d, int minDigits) {
  std::string out;
  if (d.scale > 0) {
    for (int i = 0; i < d.scale; ++i) {
      // Places past the stored digits are zeros that were trimmed: "12" with scale 4 gives "1200".
      out.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0');
    }
  }
  if (static_cast<int>(out.size()) < minDigits) out.insert(0, static_cast<std::size_t>(minDigits) - out.size(), '0');
  return out;
}

/// Digits after the point (all that the value has).
std::string FractionPart(const Digits& d) {
  std::string out;
  // A negative scale means zeros after the point: "5" with scale -2 counts 3 places and gives
  // "005". For a whole number the count is 0 or less and the text stays empty.
  const int count = static_cast<int>(d.digits.size()) - d.scale;
  for (int i = 0; i < count; ++i) {
    const int index = d.scale + i;
    out.push_back(index >= 0 ? d.digits[static_cast<std::size_t>(index)] : '0');
  }
  return out;
}

std::string Grouped(const std::string& integer) {
  std::string out;
  const std::size_t n = integer.size();
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(integer[i]);
    // A comma follows when the digits still to come form full groups: in "1234567" after the 1 (6
    // left) and the 4 (3 left).
    const std::size_t left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out.push_back(',');
  }
  return out;
}

/// Fixed-point text: whole part (grouped when asked) and exactly `decimals` digits.
std::string FixedText(Digits d, int decimals, bool group) {
  NumberFormat::Round(d, decimals);
  std::string integer = IntegerPart(d, 1);
  std::string out = group ? Grouped(integer) : integer;
  if (decimals > 0) {
    std::string frac = FractionPart(d);
    // Rounding left at most `decimals` digits, so this only pads.
    frac.resize(static_cast<std::size_t>(decimals), '0');
    out += '.';
    out += frac;
  }
  // Tested after rounding, so -0.001 with two decimals gives "0.00" without a minus.
  if (d.negative && !d.IsZero()) out.insert(0, 1, '-');
  return out;
}

// The padding counts digits and not the sign: 5 with three digits gives "+005".
std::string ExponentText(int exponent, int minDigits, bool alwaysSign) {
  std::string out;
  if (exponent < 0) {
    out.push_back('-');
  } else if (alwaysSign) {
    out.push_back('+');
  }
  std::string number = std::to_string(exponent < 0 ? -exponent : exponent);
  if (static_cast<int>(number.size()) < minDigits) number.insert(0, static_cast<std::size_t>(minDigits) - number.size(), '0');
  return out + number;
}

/// Scientific text with `decimals` digits after the point: d.dddE+xxx.
std::string ScientificText(Digits d, int decimals, char e, int minExpDigits) {
  std::string out;
  if (d.IsZero()) {
    out = "0";
    if (decimals > 0) out += "." + std::string(static_cast<std::size_t>(decimals), '0');
    return out + e + ExponentText(0, minExpDigits, true);
  }
  // Round to decimals + 1 significant digits.
  const int keep = decimals + 1;
  // Round counts places from the decimal point, so the scale is taken off: 12345 with two decimals
  // rounds at -2 and leaves "123".
  NumberFormat::Round(d, keep - d.scale);
  // Read after rounding because a carry raises the scale: 9.996 with two decimals becomes "1" with
  // scale 2, written 1.00E+001.
  const int exponent = d.scale - 1;
  std::string digits = d.digits;
  digits.resize(static_cast<std::size_t>(keep), '0');
  out.push_back(digits[0]);
  if (decimals > 0) {
    out.push_back('.');
    out += digits.substr(1);
  }
  out += e;
  out += ExponentText(exponent, minExpDigits, true);
  if (d.negative) out.insert(0, 1, '-');
  return out;
}

/// General form: fixed point unless the exponent is large, then d.ddE+xx.
std::string GeneralText(Digits d, int precision, bool isInteger, char e) {
  if (precision > 0 && static_cast<int>(d.digits.size()) > precision) {
    NumberFormat::Round(d, precision - d.scale);
  }
  if (d.IsZero()) return "0";
  const int exponent = d.scale - 1;
  // No 64-bit integer reaches 1000 digits, so integers stay in full unless a precision is given:
  // 12345 with precision 3 gives 1.23E+04. Without one, other values switch at 1E+15; at the low
  // end 0.0001 stays fixed and 0.00001 becomes 1E-05.
  const int limit = precision > 0 ? precision : (isInteger ? 1000 : 15);
  if (exponent >= limit || exponent < -4) {
    std::string out;
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
      out.push_back('.');
      out += d.digits.substr(1);
    }
    out += e;
    out += ExponentText(exponent, 2, true);
    if (d.negative) out.insert(0, 1, '-');
    return out;
  }
  std::string out = IntegerPart(d, 1);
  const std::string frac = FractionPart(d);
  if (!frac.empty()) out += "." + frac;
  if (d.negative) out.insert(0, 1, '-');
  return out;
}

/// Splits a custom pattern into its ";" sections, honouring quotes and escapes.
std::vector<std::string_view> SplitSections(std::string_view pattern) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  char quote = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '\\') {
      ++i;
    } else if (c == ';') {
      sections.push_back(pattern.substr(start, i - start));
      start = i + 1;
      // The third section takes the rest of the pattern, further semicolons included.
      if (sections.size() == 2) break;
    }
  }
  // Runs even for an empty pattern, so callers can read sections[0] without a test.
  sections.push_back(pattern.substr(start));
  return sections;
}

/// What a custom section asks for.
struct SectionInfo {
  int intPlaceholders = 0;
  int minIntDigits = 0;
  int fracPlaceholders = 0;
  int minFracDigits = 0;
  bool hasPoint = false;
  bool grouping = false;
  int scaleShift = 0;  // powers of ten applied to the value (% +2, per-mille +3, scaling comma -3)
};

constexpr std::string_view kPerMille = "\xE2\x80\xB0";  // ‰ in UTF-8

// Reads the whole section before rendering, as a late mark such as a closing "%" changes the
// value. Quotes and escapes must be skipped just as RenderSection does, or the placeholder counts
// would not fit the digits written.
SectionInfo Analyse(std::string_view section) {
  SectionInfo info;
  int firstZero = -1;
  int pendingCommas = 0;
  bool seenIntPlaceholder = false;
  char quote = 0;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '\\') {
      ++i;
    } else if (c == '0' || c == '#') {
      if (info.hasPoint) {
        ++info.fracPlaceholders;
        // The last '0' decides: "0.0#0" forces three places.
        if (c == '0') info.minFracDigits = info.fracPlaceholders;
      } else {
        // Commas between whole-part placeholders group; those right before the point or the end
        // scale instead, so "0,," shifts by -6 and writes 12000000 as "12".
        if (pendingCommas > 0 && seenIntPlaceholder) info.grouping = true;
        pendingCommas = 0;
        if (c == '0' && firstZero < 0) firstZero = info.intPlaceholders;
        ++info.intPlaceholders;
        seenIntPlaceholder = true;
      }
    } else if (c == '.') {
      if (!info.hasPoint) {
        if (seenIntPlaceholder) info.scaleShift -= 3 * pendingCommas;
        pendingCommas = 0;
        info.hasPoint = true;
      }
    } else if (c == ',') {
      if (!info.hasPoint) ++pendingCommas;
    } else if (c == '%') {
      info.scaleShift += 2;
    } else if (section.substr(i, kPerMille.size()) == kPerMille) {
      info.scaleShift += 3;
      i += kPerMille.size() - 1;
    }
  }
  if (!info.hasPoint && seenIntPlaceholder) info.scaleShift -= 3 * pendingCommas;
  // Every place from the first '0' on is forced: "#,##0" gives 4 - 3 = 1 digit, "0###" gives 4.
  info.minIntDigits = firstZero < 0 ? 0 : info.intPlaceholders - firstZero;
  return info;
}

/// Renders one custom section for prepared (rounded, non-negative) digits.
std::string RenderSection(std::string_view section, const SectionInfo& info, const Digits& d) {
  std::string integer = IntegerPart(d, info.minIntDigits);
  const int n = info.intPlaceholders;
  const int len = static_cast<int>(integer.size());
  std::string frac = FractionPart(d);
  // Significant fraction digits: trailing zeros beyond the forced ones are dropped.
  int fracCount = std::min(static_cast<int>(frac.size()), info.fracPlaceholders);
  while (fracCount > info.minFracDigits && frac[static_cast<std::size_t>(fracCount - 1)] == '0') --fracCount;
  if (fracCount < info.minFracDigits) fracCount = info.minFracDigits;
  frac.resize(static_cast<std::size_t>(std::max(fracCount, 0)), '0');

  std::string out;
  auto emitDigit = [&](int k) {
    out.push_back(integer[static_cast<std::size_t>(k)]);
    const int left = len - 1 - k;
    if (info.grouping && left > 0 && left % 3 == 0) out.push_back(',');
  };
  auto emitAllInteger = [&]() {
    for (int k = 0; k < len; ++k) emitDigit(k);
  };
  int intIndex = 0;
  int fracIndex = 0;
  bool inFraction = false;
  bool integerDone = false;
  char quote = 0;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        out.push_back(c);
      }
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '\\') {
      if (i + 1 < section.size()) out.push_back(section[++i]);
    } else if (c == '0' || c == '#') {
      if (inFraction) {
        if (fracIndex < fracCount) out.push_back(frac[static_cast<std::size_t>(fracIndex)]);
        ++fracIndex;
      } else {
        // Digits are aligned to the rightmost placeholder; with fewer digits than placeholders the
        // index starts negative and the first ones write nothing.
        const int digitIndex = intIndex - (n - len);
        // The first placeholder also takes the surplus digits: 12345 in "00-00" writes "12" at
        // once and ends as "123-45".
        if (intIndex == 0 && len > n) {
          for (int k = 0; k <= len - n; ++k) emitDigit(k);
        } else if (digitIndex >= 0) {
          emitDigit(digitIndex);
        }
        ++intIndex;
        if (intIndex == n) integerDone = true;
      }
    } else if (c == '.') {
      if (!inFraction) {
        // With no whole-part placeholder to carry them, the digits are written at the point: 12.5
        // with ".00" gives "12.50".
        if (n == 0 && !integerDone) {
          emitAllInteger();
          integerDone = true;
        }
        inFraction = true;
        // The point is left out when no fraction digit follows, so 3 with "0.#" gives "3".
        if (fracCount > 0) out.push_back('.');
      }
    } else if (c == ',') {
      // grouping and scaling marks are not written
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Chooses the section by the unrounded value; an empty second or third section falls back to the
// first.
std::string FormatCustom(Digits d, std::string_view pattern) {
  const std::vector<std::string_view> sections = SplitSections(pattern);
  std::string_view chosen = sections[0];
  bool writeSign = d.negative;
  if (d.negative && sections.size() >= 2 && !sections[1].empty()) {
    chosen = sections[1];
    // The negative section brings its own sign as a literal, so a minus in front would double it.
    writeSign = false;
  } else if (d.IsZero() && sections.size() >= 3 && !sections[2].empty()) {
    chosen = sections[2];
  }
  SectionInfo info = Analyse(chosen);
  Digits value = d;
  value.negative = false;
  // Zero must keep scale 0: shifted by 2 it would print as "00".
  if (!value.IsZero()) value.scale += info.scaleShift;
  // Rounding follows the shift, so it applies to the number shown: 0.12345 with "0.##%" becomes
  // 12.345 and then 12.35.
  NumberFormat::Round(value, info.fracPlaceholders);
  if (value.IsZero() && !d.IsZero()) {
    // A value that rounds to zero is written as zero: the zero section, without sign.
    writeSign = false;
    if (sections.size() >= 3 && !sections[2].empty()) {
      chosen = sections[2];
      // The digits are already zero, so the new section needs no second shift or rounding.
      info = Analyse(chosen);
    }
  }
  if (info.intPlaceholders == 0 && info.fracPlaceholders == 0 && !info.hasPoint) {
    // A pattern without placeholders writes only its literals.
    return RenderSection(chosen, info, Digits{});
  }
  std::string out = RenderSection(chosen, info, value);
  if (writeSign) out.insert(0, 1, '-');
  return out;
}

/// Recognises a standard pattern: one letter and an optional precision of up to two digits.
bool ParseStandard(std::string_view pattern, char& letter, int& precision) {
  if (pattern.empty() || pattern.size() > 3) return false;
  const char c = pattern[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  // -1 means no precision was given, which differs from 0: "N" shows two decimals, "N0" none.
  precision = -1;
  if (pattern.size() > 1) {
    precision = 0;
    for (std::size_t i = 1; i < pattern.size(); ++i) {
      if (pattern[i] < '0' || pattern[i] > '9') return false;
      precision = precision * 10 + (pattern[i] - '0');
    }
  }
  letter = c;
  return true;
}

std::string HexText(uint64_t bits, bool upper, int precision) {
  static constexpr char kUpper[] = "0123456789ABCDEF";
  static constexpr char kLower[] = "0123456789abcdef";
  std::string out;
  // The body runs once even for 0, which gives "0". Digits come lowest first, so each goes in
  // front.
  do {
    out.insert(out.begin(), (upper ? kUpper : kLower)[bits & 0xF]);
    bits >>= 4;
  } while (bits != 0);
  if (precision > static_cast<int>(out.size())) out.insert(0, static_cast<std::size_t>(precision) - out.size(), '0');
  return out;
}

}  // namespace

NumberFormat::Digits NumberFormat::FromInteger(uint64_t magnitude, bool negative) {
  Digits d;
  d.negative = negative && magnitude != 0;
  if (magnitude == 0) return d;
  d.digits = std::to_string(magnitude);
  d.scale = static_cast<int>(d.digits.size());
  TrimDigits(d);
  return d;
}

// Printing to a limited number of digits drops the binary tail: 2.675 is stored slightly too low,
// but at 15 digits it reads 2.67500000000000 and then rounds to 2.68.
NumberFormat::Digits NumberFormat::FromDoublePrecision(double value, int significant) {
  if (!std::isfinite(value) || value == 0.0) return {};
  significant = std::clamp(significant, 1, 17);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, std::fabs(value));
  return FromScientific(buffer, value < 0);
}

NumberFormat::Digits NumberFormat::FromDoubleShortest(double value) {
  if (!std::isfinite(value) || value == 0.0) return {};
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  return FromScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), value < 0);
}

void NumberFormat::Round(Digits& d, int decimals) {
  // Counts the stored digits that survive. Negative `decimals` round to the left of the point.
  const int keep = d.scale + decimals;
  if (d.IsZero() || keep >= static_cast<int>(d.digits.size())) return;
  // Below 0 the value is under a tenth of the last kept place and cannot round up. At exactly 0 it
  // still can: 0.006 at two decimals carries to "1" with scale -1, which is 0.01.
  if (keep < 0) {
    d.digits.clear();
    d.scale = 0;
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    // Only nines were kept, so the carry opens a new place: 9.99 at one decimal goes from "99" to
    // "100" with scale 2, which is 10.
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.scale;
    } else {
      ++d.digits[static_cast<std::size_t>(i)];
    }
  }
  TrimDigits(d);
}

void NumberFormat::Truncate(Digits& d, int decimals) {
  const int keep = d.scale + decimals;
  if (d.IsZero() || keep >= static_cast<int>(d.digits.size())) return;
  // Unlike in Round, a `keep` of 0 already means zero, as nothing can carry.
  if (keep <= 0) {
    d.digits.clear();
    d.scale = 0;
    return;
  }
  d.digits.resize(static_cast<std::size_t>(keep));
  TrimDigits(d);
}

std::string NumberFormat::FormatDigits(Digits d, std::string_view pattern, bool isInteger, double original) {
  char letter = 0;
  int precision = -1;
  if (ParseStandard(pattern, letter, precision)) {
    const char upper = static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter);
    switch (upper) {
      case 'N':
        return FixedText(d, precision < 0 ? 2 : precision, true);
      case 'F':
        return FixedText(d, precision < 0 ? 2 : precision, false);
      case 'D':
        if (isInteger) {
          // At least one digit, so zero shows as "0"; the minus is not counted, and -5 with "D3"
          // gives "-005".
          std::string out = IntegerPart(d, std::max(precision, 1));
          if (d.negative) out.insert(0, 1, '-');
          return out;
        }
        return GeneralText(d, 0, false, 'E');
      case 'P': {
        Digits scaled = d;
        if (!scaled.IsZero()) scaled.scale += 2;
        return FixedText(scaled, precision < 0 ? 2 : precision, true) + " %";
      }
      case 'C': {
        Digits positive = d;
        positive.negative = false;
        const std::string body = "$" + FixedText(positive, precision < 0 ? 2 : precision, true);
        Digits rounded = d;
        // The brackets depend on the rounded amount: -1234.5 gives "($1,234.50)", but -0.001 gives
        // "$0.00".
        Round(rounded, precision < 0 ? 2 : precision);
        return d.negative && !rounded.IsZero() ? "(" + body + ")" : body;
      }
      case 'E':
        return ScientificText(d, precision < 0 ? 6 : precision, letter == 'e' ? 'e' : 'E', 3);
      case 'G':
        return GeneralText(d, precision < 0 ? 0 : precision, isInteger, letter == 'g' ? 'e' : 'E');
      case 'R':
        // Fifteen digits are too few for every double to read back, so the digits are taken anew
        // from `original`.
        return GeneralText(isInteger ? d : FromDoubleShortest(original), 0, isInteger, 'E');
      default:
        break;  // any other letter is a custom pattern of literals
    }
  }
  if (pattern.empty()) return GeneralText(isInteger ? d : FromDoubleShortest(original), 0, isInteger, 'E');
  return FormatCustom(d, pattern);
}

std::string NumberFormat::Format(double value, std::string_view pattern) {
  // Must come before the conversion, which turns NaN and infinities into zero digits.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return FormatDigits(FromDouble(value), pattern, false, value);
}

std::string NumberFormat::Format(float value, std::string_view pattern) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (pattern.empty() || pattern == "R" || pattern == "r") {
    // Shortest text that reads back as the same single float.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    // Nine digits hold any shortest float text. "G" replaces the pattern because "R" would go back
    // to the widened float: 0.1f gives "0.1" and not "0.10000000149011612".
    return FormatDigits(FromDoublePrecision(std::strtod(text.c_str(), nullptr), 9), "G", false, value);
  }
  return FormatDigits(FromDoublePrecision(value, 7), pattern, false, value);
}

std::string NumberFormat::Format(int64_t value, std::string_view pattern) {
  // Unsigned subtraction also works for the lowest int64_t, whose plain negation would overflow.
  const uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char letter = 0;
  int precision = -1;
  if (ParseStandard(pattern, letter, precision) && (letter == 'X' || letter == 'x')) {
    // Hexadecimal shows the two's complement bits and not the magnitude: -1 gives sixteen F
    // digits.
    return HexText(static_cast<uint64_t>(value), letter == 'X', precision);
  }
  // The double may lose digits above 2^53, but with `isInteger` set it is not read.
  return FormatDigits(FromInteger(magnitude, value < 0), pattern, true, static_cast<double>(value));
}

std::string NumberFormat::Format(uint64_t value, std::string_view pattern) {
  char letter = 0;
  int precision = -1;
  if (ParseStandard(pattern, letter, precision) && (letter == 'X' || letter == 'x')) {
    return HexText(value, letter == 'X', precision);
  }
  return FormatDigits(FromInteger(value, false), pattern, true, static_cast<double>(value));
}
