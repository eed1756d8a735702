/*
 * Builds and checks display texts: filled templates, Korean particles, signed arithmetic, compact
 * numbers, prices, nicknames and coloured text. StringFormat first lets FillPlaceholders put the
 * arguments in, then replaces the tags in the result, choosing particles by the character before
 * them and passing arithmetic to StringMula. Compact numbers take one of two routes, CompactWhole
 * for whole magnitudes and CompactText for decimal digits, which have to agree on the text.
 * Padding and nickname limits share Utf16Length, so they count UTF-16 units, not bytes. Malformed
 * templates, arithmetic and UTF-8 are turned into a fallback rather than thrown to the caller.
 */
#include "user/util/utile_class_text.h"

#include <muParser.h>
#include <utf8.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/log.h"
#include "user/util/number_format.h"

namespace {

constexpr int kMaxAlignment = 1000;  // a table text cannot make us pad to millions of spaces

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHangulSyllable(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }

/// The code point that ends just before byte `pos` of `text`; 0 when there is none or the bytes
/// there are no valid UTF-8.
char32_t CodePointBefore(std::string_view text, std::size_t pos) {
  if (pos == 0 || pos > text.size()) return 0;
  std::size_t start = pos - 1;
  int steps = 0;
  // Steps back over continuation bytes (10xxxxxx) to the lead byte. Three steps are enough, as a
  // UTF-8 character has at most four bytes.
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && steps < 3) {
    --start;
    ++steps;
  }
  const char* it = text.data() + start;
  const char* end = text.data() + pos;
  try {
    const uint32_t cp = utf8::next(it, end);
    // The decoded character has to end exactly at pos. A letter followed by a stray continuation
    // byte decodes as the letter and stops one byte short, which gives 0.
    return it == end ? static_cast<char32_t>(cp) : 0;
  } catch (const utf8::exception&) {
    return 0;
  }
}

/// A particle tag and the particle it gives after a final consonant, and without one.
struct ParticleTag {
  std::string_view tag;
  std::string_view withFinal;
  std::string_view withoutFinal;
};

// Each pair is listed in both orders, since table texts may write either. The particle chosen
// depends on the two columns, not on the order inside the tag: 과 follows a final consonant in both
// of the last rows.
constexpr std::array<ParticleTag, 10> kParticleTags = {{
    {"<#이/가>", "이", "가"},
    {"<#가/이>", "이", "가"},
    {"<#으로/로>", "으로", "로"},
    {"<#로/으로>", "으로", "로"},
    {"<#은/는>", "은", "는"},
    {"<#는/은>", "은", "는"},
    {"<#을/를>", "을", "를"},
    {"<#를/을>", "을", "를"},
    {"<#와/과>", "과", "와"},
    {"<#과/와>", "과", "와"},
}};

// The one character set for arithmetic, used by the tag scan and again by StringMula. Letters,
// commas and spaces are outside it, so the parser never sees a name or a function call.
bool IsArithmeticChar(char c) {
  return IsDigit(c) || c == '(' || c == ')' || c == '.' || c == '+' || c == '-' || c == '*' || c == '/' || c == '%';
}

/// Length of an arithmetic tag starting at `pos` ("<#int=...>" or "<#float=...>"), or 0.
std::size_t ArithmeticTagLength(std::string_view text, std::size_t pos, std::string_view& expression) {
  for (const std::string_view head : {std::string_view("<#int="), std::string_view("<#float=")}) {
    if (text.compare(pos, head.size(), head) != 0) continue;
    std::size_t i = pos + head.size();
    while (i < text.size() && IsArithmeticChar(text[i])) ++i;
    if (i < text.size() && text[i] == '>') {
      // expression is a view into text and is set only on success. A tag with nothing after the
      // equals sign still counts as a tag, with an empty expression that StringMula then refuses.
      expression = text.substr(pos + head.size(), i - pos - head.size());
      return i + 1 - pos;
    }
    return 0;
  }
  return 0;
}

double Remainder(double a, double b) { return std::fmod(a, b); }

/// Reads one format item starting at the "{" at `pos`. On success gives its end (one past "}").
bool ParseFormatItem(std::string_view format, std::size_t pos, std::size_t& end, std::size_t& index, int& width,
                     std::string_view& pattern) {
  std::size_t i = pos + 1;
  auto skipSpaces = [&]() {
    while (i < format.size() && format[i] == ' ') ++i;
  };
  // The index has to follow the brace directly; a space or a letter there makes the whole item
  // plain text. For {0,-5:N0} the results are index 0, width -5 and pattern N0.
  if (i >= format.size() || !IsDigit(format[i])) return false;
  index = 0;
  while (i < format.size() && IsDigit(format[i])) {
    index = index * 10 + static_cast<std::size_t>(format[i] - '0');
    // Stops a long run of digits before the index can overflow.
    if (index > 1000000) return false;
    ++i;
  }
  skipSpaces();
  width = 0;
  if (i < format.size() && format[i] == ',') {
    ++i;
    skipSpaces();
    bool left = false;
    if (i < format.size() && format[i] == '-') {
      left = true;
      ++i;
    }
    if (i >= format.size() || !IsDigit(format[i])) return false;
    int w = 0;
    while (i < format.size() && IsDigit(format[i])) {
      // Capped after each digit, not at the end, so w × 10 stays near 10,000 and cannot overflow
      // however many digits follow.
      w = std::min(w * 10 + (format[i] - '0'), kMaxAlignment);
      ++i;
    }
    width = left ? -w : w;
    skipSpaces();
  }
  pattern = {};
  if (i < format.size() && format[i] == ':') {
    const std::size_t start = ++i;
    while (i < format.size() && format[i] != '}' && format[i] != '{') ++i;
    if (i >= format.size() || format[i] != '}') return false;
    pattern = format.substr(start, i - start);
  }
  if (i >= format.size() || format[i] != '}') return false;
  end = i + 1;
  return true;
}

struct CurrencyForm {
  std::string_view code;
  std::string_view culture;
  std::string_view prefix;   // written before the number
  std::string_view suffix;   // written after the number
  int decimals;
  char group;
  char point;
};

// The store currencies the game sells in, with their own culture's currency form.
constexpr std::array<CurrencyForm, 14> kCurrencies = {{
    {"USD", "en-US", "$", "", 2, ',', '.'},
    {"KRW", "ko-KR", "\xE2\x82\xA9", "", 0, ',', '.'},
    {"JPY", "ja-JP", "\xC2\xA5", "", 0, ',', '.'},
    {"EUR", "de-DE", "", " \xE2\x82\xAC", 2, '.', ','},
    {"GBP", "en-GB", "\xC2\xA3", "", 2, ',', '.'},
    {"TWD", "zh-TW", "NT$", "", 2, ',', '.'},
    {"CNY", "zh-CN", "\xC2\xA5", "", 2, ',', '.'},
    {"HKD", "zh-HK", "HK$", "", 2, ',', '.'},
    {"THB", "th-TH", "\xE0\xB8\xBF", "", 2, ',', '.'},
    {"BRL", "pt-BR", "R$ ", "", 2, '.', ','},
    {"CAD", "en-CA", "$", "", 2, ',', '.'},
    {"AUD", "en-AU", "$", "", 2, ',', '.'},
    {"MXN", "es-MX", "$", "", 2, ',', '.'},
    {"VND", "vi-VN", "", " \xE2\x82\xAB", 0, '.', ','},
}};

const CurrencyForm* FindCurrency(std::string_view code) {
  for (const auto& form : kCurrencies) {
    if (form.code == code) return &form;
  }
  return nullptr;
}

// The ranges include both ends and cover digits, Latin letters, Hangul syllables, kana and Han
// characters. The gaps at 0x00D7 and 0x00F7 leave out the multiplication and division signs;
// spaces, punctuation and single Hangul letters such as ㅋ are in no range.
bool IsNicknameCodePoint(uint32_t c) {
  struct Range {
    uint32_t first, last;
  };
  static constexpr Range kAllowed[] = {
      {0x0030, 0x0039}, {0x0061, 0x007A}, {0x0041, 0x005A}, {0xAC00, 0xD7A3}, {0x3041, 0x3094},
      {0x30A1, 0x30F4}, {0x309D, 0x309E}, {0x30FC, 0x30FC}, {0x3005, 0x3006}, {0x3024, 0x3024},
      {0x4E00, 0x9FEA}, {0x3400, 0x4DB5}, {0xF900, 0xFA6D}, {0xA980, 0xA9DF}, {0x00C0, 0x00D6},
      {0x00D8, 0x00F6}, {0x00F8, 0x00FF}, {0x0100, 0x017F}, {0x0180, 0x024F}, {0x2C60, 0x2C7F},
  };
  for (const auto& range : kAllowed) {
    if (c >= range.first && c <= range.last) return true;
  }
  return false;
}

// A positive width pads on the left, a negative one on the right: "ab" gets three spaces for 5 or
// -5. Longer text is never cut. Counting UTF-16 units makes 가 one place wide, though it takes
// three bytes.
std::string Padded(std::string text, int width) {
  const int length = Utile_Class_Text::Utf16Length(text);
  const int target = width < 0 ? -width : width;
  if (length >= target) return text;
  const std::string pad(static_cast<std::size_t>(target - length), ' ');
  return width < 0 ? text + pad : pad + text;
}

}  // namespace

// The pattern reaches numbers only; booleans and strings ignore it. The Visitor has to accept each
// type value_ can hold, or std::visit does not compile.
std::string FormatArg::ToString(std::string_view pattern) const {
  struct Visitor {
    std::string_view pattern;
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    std::string operator()(int64_t v) const { return NumberFormat::Format(v, pattern); }
    std::string operator()(uint64_t v) const { return NumberFormat::Format(v, pattern); }
    std::string operator()(float v) const { return NumberFormat::Format(v, pattern); }
    std::string operator()(double v) const { return NumberFormat::Format(v, pattern); }
    std::string operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visitor{pattern}, value_);
}

// One pass from left to right. Inserted arguments go straight to the output and are not scanned
// again, so braces inside an argument stay as they are.
std::string Utile_Class_Text::FillPlaceholders(std::string_view format, const FormatArgs& args) {
  std::string out;
  out.reserve(format.size() + 16);
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '{') {
      // Doubled braces are tested before format items, so {{0}} gives the text {0} and uses no
      // argument.
      if (i + 1 < format.size() && format[i + 1] == '{') {
        out.push_back('{');
        i += 2;
        continue;
      }
      std::size_t end = 0;
      std::size_t index = 0;
      int width = 0;
      std::string_view pattern;
      if (!ParseFormatItem(format, i, end, index, width, pattern)) {
        out.push_back('{');  // not a format item: written as it stands
        ++i;
        continue;
      }
      if (index >= args.size()) {
        out.append(format.substr(i, end - i));  // no argument for it: left for the reader to see
      } else {
        out.append(Padded(args[index].ToString(pattern), width));
      }
      i = end;
    } else if (c == '}') {
      out.push_back('}');
      i += (i + 1 < format.size() && format[i + 1] == '}') ? 2 : 1;
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

std::optional<double> Utile_Class_Text::StringMula(std::string_view expression) {
  if (expression.empty() || !std::all_of(expression.begin(), expression.end(), IsArithmeticChar)) return std::nullopt;
  try {
    mu::Parser parser;
    // muParser has no remainder operator of its own. It is added with the rank of * and /,
    // grouping from the left, so 7-5%3 is 7-2.
    parser.DefineOprt("%", Remainder, mu::prMUL_DIV, mu::oaLEFT, true);
    parser.SetExpr(std::string(expression));
    const double value = parser.Eval();
    // A division such as 1/0 can come out as infinity instead of an error; it is refused like an
    // unreadable expression, but with no warning logged.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
  } catch (const mu::Parser::exception_type& error) {
    engine::Log::Warn("[Text] unreadable arithmetic '{}': {}", expression, error.GetMsg());
  } catch (const std::exception& error) {
    engine::Log::Warn("[Text] unreadable arithmetic '{}': {}", expression, error.what());
  }
  return std::nullopt;
}

// The arguments have to go in before the tags are read: a particle depends on the last character
// of the inserted word, and arithmetic may contain inserted numbers. 검 before the 이/가 tag takes 이,
// 나무 takes 가.
std::string Utile_Class_Text::StringFormat(std::string_view format, const FormatArgs& args) {
  std::string filled = FillPlaceholders(format, args);
  if (filled.find("<#") == std::string::npos) return filled;

  std::string out;
  out.reserve(std::max<std::size_t>(1024, filled.size()));
  // text views filled, and the results go to out, so filled must not change during the loop.
  // Replacements are therefore not scanned for tags, and a particle right after another tag sees
  // that tag's closing bracket, no syllable, and gives nothing.
  const std::string_view text = filled;
  std::size_t copied = 0;
  std::size_t pos = text.find("<#");
  while (pos != std::string_view::npos) {
    std::size_t length = 0;
    std::string replacement;
    for (const auto& particle : kParticleTags) {
      if (text.compare(pos, particle.tag.size(), particle.tag) == 0) {
        length = particle.tag.size();
        // A tag at the very start, or after a character that is no Hangul syllable, gives nothing.
        const char32_t before = CodePointBefore(text, pos);
        // Korean takes 로 after a final ㄹ too (서울로, not 서울으로).
        const bool finalRieul = IsHangulSyllable(before) && (before - 0xAC00) % 28 == 8;
        // Final number 8 of the 28 is ㄹ: 울 is U+C6B8, 6840 past U+AC00, and 6840 % 28 = 8. As 8 is
        // not 0, the general rule below would choose 으로.
        if (particle.withFinal == "으로" && finalRieul) {
          replacement = std::string(particle.withoutFinal);
        } else {
          replacement = getComleteWordByJongsung(before, particle.withFinal, particle.withoutFinal);
        }
        break;
      }
    }
    if (length == 0) {
      std::string_view expression;
      length = ArithmeticTagLength(text, pos, expression);
      if (length > 0) {
        if (const auto value = StringMula(expression)) {
          // The three sections serve positive, negative and zero values, so a result of 10 shows
          // as +10. An expression that cannot be worked out leaves its tag in the text.
          replacement = NumberFormat::Format(*value, "+0;-#;0");
        } else {
          replacement = std::string(text.substr(pos, length));
        }
      }
    }
    if (length == 0) {
      // An unknown tag is kept: copied stays where it is, so the next append carries these
      // characters along. Searching from pos + 1 keeps the loop moving.
      pos = text.find("<#", pos + 1);
      continue;
    }
    out.append(text.substr(copied, pos - copied));
    out.append(replacement);
    copied = pos + length;
    pos = text.find("<#", copied);
  }
  out.append(text.substr(copied));
  return out;
}

std::string Utile_Class_Text::getComleteWordByJongsung(char32_t lastChar, std::string_view withFinal,
                                                       std::string_view withoutFinal) {
  if (!IsHangulSyllable(lastChar)) return {};
  // Syllables are laid out in blocks of 28, one per final consonant, with the first having none: 가
  // (U+AC00) gives 0, 각 (U+AC01) gives 1. The exception for ㄹ before 로 is made in StringFormat,
  // not here.
  const bool hasFinal = (lastChar - 0xAC00) % 28 != 0;
  return std::string(hasFinal ? withFinal : withoutFinal);
}

std::string Utile_Class_Text::getComleteWordByJongsung(std::string_view word, std::string_view withFinal,
                                                       std::string_view withoutFinal) {
  return getComleteWordByJongsung(CodePointBefore(word, word.size()), withFinal, withoutFinal);
}

std::string Utile_Class_Text::CommaValue(int64_t value) { return NumberFormat::Format(value, "N0"); }

std::string Utile_Class_Text::CommaValue(double value) { return NumberFormat::Format(value, "N0"); }

namespace {

std::string CompactText(NumberFormat::Digits d) {
  const bool negative = d.negative;
  d.negative = false;
  std::string text;
  int divisions = 0;
  if (d.scale < 4) {  // below 1,000
    NumberFormat::Truncate(d, 0);
    text = NumberFormat::FormatDigits(d, "0", true, 0.0);
  } else {
    // scale counts the digits before the decimal point, so 4 means at least 1,000. Nine is the
    // highest index used in Units; larger values keep more digits in front of that unit.
    while (d.scale >= 4 && divisions < 9) {
      d.scale -= 3;  // one division by 1,000, exact in decimal digits
      ++divisions;
    }
    NumberFormat::Truncate(d, 1);
    text = NumberFormat::FormatDigits(d, "0.#", false, 0.0);
  }
  // A value that shows as zero gets no sign.
  if (negative && !d.IsZero()) text.insert(0, 1, '-');
  return text + std::string(Utile_Class_Text::Units[divisions]);
}

// The compact text of a whole number, straight from its magnitude: the same text CompactText gives
// for its digits (below 1,000 the number itself; above, one decimal of the largest unit, cut off).
std::string CompactWhole(uint64_t magnitude, bool negative) {
  char buffer[32];
  char* end = buffer + sizeof buffer;
  char* p = end;
  // Digits come out last first, so the buffer is filled from its end backward. The do-while writes
  // one digit even for 0.
  auto put = [&p](uint64_t v) {
    do {
      *--p = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
  };
  std::size_t divisions = 0;
  if (magnitude < 1000) {
    put(magnitude);
  } else {
    int digits = 0;
    for (uint64_t v = magnitude; v != 0; v /= 10) ++digits;
    divisions = std::min<std::size_t>(static_cast<std::size_t>((digits - 1) / 3), 9);
    uint64_t tenths = magnitude;
    // Runs one time fewer than the unit has zeros, which leaves one decimal as the last digit.
    // 1,234,567 has 7 digits and 2 divisions; five rounds leave 12, written as 1.2. 1,050 leaves
    // 10, whose 0 is dropped together with the point.
    for (std::size_t i = 1; i < divisions * 3; ++i) tenths /= 10;
    if (tenths % 10 != 0) {
      *--p = static_cast<char>('0' + tenths % 10);
      *--p = '.';
    }
    put(tenths / 10);
  }
  if (negative && magnitude != 0) *--p = '-';
  std::string text(p, end);
  text.append(Utile_Class_Text::Units[divisions]);
  return text;
}

// Doubles below this are cut to whole numbers exactly; so are the places the compact text keeps
// (every multiple of a power of ten below it is a double), so their text is their whole part's.
constexpr double kExactWholeLimit = 9007199254740992.0;  // 2^53

}  // namespace

std::string Utile_Class_Text::Get_NumFormat_Unit(double value) {
  // Also protects the cast below, which is undefined for NaN and infinity.
  if (!std::isfinite(value)) return "0";
  if (std::fabs(value) < kExactWholeLimit) {
    const double whole = std::trunc(value);
    // whole < 0.0 is false for -0, so -0.5 shows as 0 without a sign.
    return CompactWhole(static_cast<uint64_t>(std::fabs(whole)), whole < 0.0);
  }
  return CompactText(NumberFormat::FromDoubleShortest(value));
}

std::string Utile_Class_Text::Get_NumFormat_Unit(int64_t value) {
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude 2^63 has
  // no positive int64_t.
  const uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return CompactWhole(magnitude, value < 0);
}

std::string Utile_Class_Text::Get_NumFormat_Trim(double value) {
  if (!std::isfinite(value)) return "0";
  NumberFormat::Digits d = NumberFormat::FromDoubleShortest(value);
  NumberFormat::Truncate(d, 1);
  return NumberFormat::FormatDigits(d, "0.#", false, 0.0);
}

std::string Utile_Class_Text::Get_FileSize(int64_t bytes) {
  double v = static_cast<double>(bytes);
  std::size_t unit = 0;
  if (bytes >= 1024) {
    do {
      // This is 1 / 1024, a power of two, so scaling adds no rounding error. The loop goes on
      // above 1023, not 1024: 1,048,000 bytes are 1023.44 of the second unit and move on to the
      // third as about 1.00.
      v *= 0.0009765625;
      ++unit;
    } while (v > 1023 && unit + 1 < std::size(m_astrDataSize));
  }
  return NumberFormat::Format(v, "#,#.00") + std::string(m_astrDataSize[unit]);
}

// True for an empty text, so callers have to test the length themselves, as ColorText does.
bool Utile_Class_Text::IsHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

std::optional<std::string> Utile_Class_Text::GetCultureInfoFromISOCurrencyCode(std::string_view code) {
  if (const CurrencyForm* form = FindCurrency(code)) return std::string(form->culture);
  return std::nullopt;
}

std::string Utile_Class_Text::GetCultureInfoPrice(std::string_view code, double price) {
  const CurrencyForm* form = FindCurrency(code);
  if (form == nullptr) return FillPlaceholders("${0} {1:N}", {std::string(code), price});
  // The sign is left out here and put before the prefix at the end. Commas are first parked as a
  // byte no number contains, then become the group sign: for EUR 1,234.50 turns into 1.234,50.
  std::string number = NumberFormat::Format(std::fabs(price), "N" + std::to_string(form->decimals));
  for (char& c : number) {
    if (c == ',') {
      c = '\x01';
    } else if (c == '.') {
      c = form->point;
    }
  }
  std::replace(number.begin(), number.end(), '\x01', form->group);
  NumberFormat::Digits rounded = NumberFormat::FromDouble(price);
  NumberFormat::Round(rounded, form->decimals);
  // Tested on the rounded digits, so -0.001 in USD shows no minus in front of a zero amount.
  const std::string sign = price < 0 && !rounded.IsZero() ? "-" : "";
  return sign + std::string(form->prefix) + number + std::string(form->suffix);
}

bool Utile_Class_Text::IS_SpecialChar(std::string_view text) {
  const char* it = text.data();
  const char* end = text.data() + text.size();
  try {
    while (it != end) {
      if (!IsNicknameCodePoint(utf8::next(it, end))) return true;
    }
  } catch (const utf8::exception&) {
    // Broken UTF-8 counts as a special character. An empty text gives false, which is why
    // CheckNickNameFilter refuses empty names itself.
    return true;
  }
  return false;
}

int Utile_Class_Text::Utf16Length(std::string_view text) {
  int length = 0;
  const char* it = text.data();
  const char* end = text.data() + text.size();
  while (it != end) {
    try {
      const uint32_t cp = utf8::next(it, end);
      // Code points above 0xFFFF need two UTF-16 units, so most emoji count as 2 and 가 as 1.
      length += cp > 0xFFFF ? 2 : 1;
    } catch (const utf8::exception&) {
      // The try sits inside the loop so that a bad byte is stepped over and counted as 1, and the
      // rest is still measured.
      ++it;
      ++length;
    }
  }
  return length;
}

// The first failing test decides the code: 1 for length, 2 for characters, 3 for the filter, 0
// when the name passes. An empty filter is skipped, and an empty name gives 1 even when minLength
// is 0.
int Utile_Class_Text::CheckNickNameFilter(std::string_view nickName, int minLength, int maxLength,
                                          const NameFilter& filter) {
  const int length = Utf16Length(nickName);
  if (nickName.empty() || length < minLength || length > maxLength) return 1;
  if (IS_SpecialChar(nickName)) return 2;
  if (filter && filter(nickName)) return 3;
  return 0;
}

// Puts U+2060, a character without width, after each less-than sign, so the sign no longer touches
// a tag name. Working byte by byte is sound because that sign never occurs inside a longer UTF-8
// character.
std::string Utile_Class_Text::NeutraliseMarkup(std::string_view text) {
  static constexpr std::string_view kWordJoiner = "\xE2\x81\xA0";
  std::string out;
  out.reserve(text.size() + 8);
  for (const char c : text) {
    out.push_back(c);
    if (c == '<') out.append(kWordJoiner);
  }
  return out;
}

std::string Utile_Class_Text::ColorText(std::string_view hex, std::string_view text) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  const std::string safe = NeutraliseMarkup(text);
  // Six or eight hex digits are accepted, with or without a leading #. Otherwise the text comes
  // back uncoloured but still neutralised, so only checked digits ever enter the colour tag.
  if ((hex.size() != 6 && hex.size() != 8) || !IsHex(hex)) return safe;
  return "<color=#" + std::string(hex) + ">" + safe + "</color>";
}
