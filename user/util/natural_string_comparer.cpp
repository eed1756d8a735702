#include "user/util/natural_string_comparer.h"

#include <utf8.h>

#include <vector>

#include "user/util/utile_class_text.h"

namespace {

/// Decodes the code point at `it`; an invalid byte reads as itself.
char32_t Next(const char*& it, const char* end) {
  const char* start = it;
  try {
    return static_cast<char32_t>(utf8::next(it, end));
  } catch (const utf8::exception&) {
    it = start + 1;
    return static_cast<unsigned char>(*start);
  }
}

/// The value of a decimal digit (ASCII or full-width), or -1.
int DigitValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= 0xFF10 && c <= 0xFF19) return static_cast<int>(c - 0xFF10);
  return -1;
}

/// Reads a digit run; `it` moves past it. Leading zeros are dropped from the digits.
std::vector<int> DigitRun(const char*& it, const char* end) {
  std::vector<int> digits;
  while (it != end) {
    const char* before = it;
    const int value = DigitValue(Next(it, end));
    if (value < 0) {
      it = before;
      break;
    }
    if (!(digits.empty() && value == 0)) digits.push_back(value);
  }
  return digits;
}

int Sign(long long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

int NaturalStringComparer::Compare(std::optional<std::string_view> x, std::optional<std::string_view> y) {
  if (!x) return y ? -1 : 0;
  if (!y) return 1;
  const char* a = x->data();
  const char* aEnd = a + x->size();
  const char* b = y->data();
  const char* bEnd = b + y->size();
  while (a != aEnd && b != bEnd) {
    const char* aAt = a;
    const char* bAt = b;
    const char32_t ca = Next(a, aEnd);
    const char32_t cb = Next(b, bEnd);
    if (DigitValue(ca) >= 0 && DigitValue(cb) >= 0) {
      a = aAt;
      b = bAt;
      const std::vector<int> runA = DigitRun(a, aEnd);
      const std::vector<int> runB = DigitRun(b, bEnd);
      if (runA.size() != runB.size()) return runA.size() < runB.size() ? -1 : 1;
      for (std::size_t i = 0; i < runA.size(); ++i) {
        if (runA[i] != runB[i]) return runA[i] < runB[i] ? -1 : 1;
      }
      continue;
    }
    if (ca != cb) return Sign(static_cast<long long>(ca) - static_cast<long long>(cb));
  }
  return Sign(static_cast<long long>(Utile_Class_Text::Utf16Length(*x)) - Utile_Class_Text::Utf16Length(*y));
}
