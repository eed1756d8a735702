#include "user/util/csv_result.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/log.h"
#include "user/util/en_us_numbers.h"

namespace {

// Byte classes of the field scanner: one table look-up per byte.
enum : uint8_t { kPlain = 0, kComma = 1, kCR = 2, kLF = 4, kBackslash = 8, kQuote = 16 };

constexpr std::array<uint8_t, 256> MakeByteClasses() {
  std::array<uint8_t, 256> table{};
  table[static_cast<uint8_t>(',')] = kComma;
  table[static_cast<uint8_t>('\r')] = kCR;
  table[static_cast<uint8_t>('\n')] = kLF;
  table[static_cast<uint8_t>('\\')] = kBackslash;
  table[static_cast<uint8_t>('"')] = kQuote;
  return table;
}
constexpr std::array<uint8_t, 256> kByteClass = MakeByteClasses();

inline uint8_t ClassOf(char c) { return kByteClass[static_cast<uint8_t>(c)]; }

// The high bit of each byte of `word` at or after the first byte equal to `c` may be set; the
// lowest set bit always marks the first such byte (the classic zero-byte test).
inline uint64_t HasByte(uint64_t word, uint8_t c) {
  const uint64_t x = word ^ (0x0101010101010101ull * c);
  return (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
}

// The white space the platform's text trim removed: ASCII tab to carriage return and space,
// U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
std::size_t LeadingSpaceLength(std::string_view s) {
  if (s.empty()) return 0;
  const auto b0 = static_cast<uint8_t>(s[0]);
  if (b0 == ' ' || (b0 >= '\t' && b0 <= '\r')) return 1;
  if (b0 == 0xC2 && s.size() >= 2) {
    const auto b1 = static_cast<uint8_t>(s[1]);
    return (b1 == 0x85 || b1 == 0xA0) ? 2 : 0;
  }
  if ((b0 == 0xE1 || b0 == 0xE2 || b0 == 0xE3) && s.size() >= 3) {
    const auto b1 = static_cast<uint8_t>(s[1]);
    const auto b2 = static_cast<uint8_t>(s[2]);
    const uint32_t cp = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
    const bool space = cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 ||
                       cp == 0x202F || cp == 0x205F || cp == 0x3000;
    return space && (b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80 ? 3 : 0;
  }
  return 0;
}

// Exact per-byte test: the high bit of each byte of `word` equal to `c` is set, no other bit.
inline uint64_t ByteMask(uint64_t word, uint8_t c) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const uint64_t x = word ^ (0x0101010101010101ull * c);
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

std::size_t TrailingSpaceLength(std::string_view s) {
  if (s.empty()) return 0;
  const auto last = static_cast<uint8_t>(s.back());
  if (last < 0x80) return (last == ' ' || (last >= '\t' && last <= '\r')) ? 1 : 0;
  if (s.size() >= 2 && LeadingSpaceLength(s.substr(s.size() - 2)) == 2) return 2;
  if (s.size() >= 3 && LeadingSpaceLength(s.substr(s.size() - 3)) == 3) return 3;
  return 0;
}

std::string_view TrimText(std::string_view s) {
  while (std::size_t n = LeadingSpaceLength(s)) s.remove_prefix(n);
  while (std::size_t n = TrailingSpaceLength(s)) s.remove_suffix(n);
  return s;
}

}  // namespace

CSV_Result::CSV_Result(std::string text) : m_text(std::move(text)) { Parse(); }

CSV_Result::CSV_Result(std::string text, int nStartLine) : m_text(std::move(text)) {
  Parse();
  if (nStartLine > 0) m_nLineOffset = nStartLine < Get_LineSize() ? nStartLine : Get_LineSize();
}

void CSV_Result::AddField(std::string_view raw, bool quoted, bool needsRewrite) {
  // Rewrites: in a quoted field "" is one quote; a line feed not already part of CR LF becomes
  // CR LF; the two characters \ and n become CR LF. The scanner tells whether any of these
  // characters occur, so a plain field costs no second look.
  FieldRef ref;
  ref.length = static_cast<uint32_t>(raw.size());
  if (!needsRewrite) {
    ref.offset = static_cast<uint32_t>(raw.data() - m_text.data());
    m_fields.push_back(ref);
    return;
  }
  // Pass 1: doubled quotes; pass 2: line feeds; pass 3: backslash n. Done in one sweep over the
  // text with a one-character look-back, which gives the same result as the three passes.
  const std::size_t start = m_rewritten.size();
  // The runs between the characters that may need a rewrite go over in one piece.
  const uint8_t rewriteClasses = kLF | kBackslash | (quoted ? kQuote : 0);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    std::size_t run = i;
    while (run < raw.size() && (ClassOf(raw[run]) & rewriteClasses) == 0) ++run;
    if (run > i) {
      m_rewritten.append(raw.data() + i, run - i);
      i = run;
      if (i == raw.size()) break;
    }
    char c = raw[i];
    if (quoted && c == '"' && i + 1 < raw.size() && raw[i + 1] == '"') {
      m_rewritten.push_back('"');
      ++i;
      continue;
    }
    if (c == '\n') {
      const bool afterCR = m_rewritten.size() > start && m_rewritten.back() == '\r';
      if (!afterCR) m_rewritten.push_back('\r');
      m_rewritten.push_back('\n');
      continue;
    }
    if (c == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
      m_rewritten.append("\r\n");
      ++i;
      continue;
    }
    m_rewritten.push_back(c);
  }
  ref.offset = static_cast<uint32_t>(start);
  ref.length = static_cast<uint32_t>(m_rewritten.size() - start);
  ref.rewritten = 1;
  m_fields.push_back(ref);
}

bool CSV_Result::TryPlainLine(const char*& p, const char* end) {
  // The common line: no quote, backslash or line feed, so its fields are the text between its
  // commas as they stand. One pass finds the commas and the line's CR LF sixteen (or eight) bytes
  // at a time; from the first field this pass cannot vouch for, the rest of the line is left to
  // the general scanner (the fields before it are plain, so they split the same either way). A
  // CR not followed by LF is text.
  const std::size_t firstField = m_fields.size();
  const char* fieldStart = p;
  auto addField = [&](const char* fieldEnd) {
    m_fields.push_back(FieldRef{static_cast<uint32_t>(fieldStart - m_text.data()),
                                static_cast<uint32_t>(fieldEnd - fieldStart), 0});
    fieldStart = fieldEnd + 1;
  };
  auto endsLine = [end](const char* cr) { return cr + 1 < end && cr[1] == '\n'; };
  // Handles one block of `width` bytes at q given its masks (bit i for byte i, `step` bits a
  // byte): the commas before the first stop end fields; the stop is the line's end (true, with
  // lineEnd set) or a byte for the general scanner (true, lineEnd null). False: read on.
  const char* lineEnd = nullptr;
  bool handOver = false;
  auto block = [&](const char* q, uint64_t special, uint64_t crs, uint64_t commas, unsigned step) {
    uint64_t stop = special;
    for (uint64_t cr = crs; cr != 0; cr &= cr - 1) {
      const auto bit = static_cast<unsigned>(__builtin_ctzll(cr));
      if (endsLine(q + bit / step)) {
        stop |= uint64_t{1} << bit;
        break;
      }
    }
    if (stop == 0) {
      for (; commas != 0; commas &= commas - 1) addField(q + static_cast<unsigned>(__builtin_ctzll(commas)) / step);
      return false;
    }
    const auto first = static_cast<unsigned>(__builtin_ctzll(stop));
    commas &= (uint64_t{1} << first) - 1;
    for (; commas != 0; commas &= commas - 1) addField(q + static_cast<unsigned>(__builtin_ctzll(commas)) / step);
    if ((special >> first & 1) != 0) {
      handOver = true;
    } else {
      lineEnd = q + first / step;
    }
    return true;
  };
  const char* q = p;
  bool stopped = false;
#if defined(__SSE2__)
  // Sixteen bytes at a time where the machine has the instructions for it.
  const __m128i commaBytes = _mm_set1_epi8(',');
  const __m128i quoteBytes = _mm_set1_epi8('"');
  const __m128i backslashBytes = _mm_set1_epi8('\\');
  const __m128i lineFeedBytes = _mm_set1_epi8('\n');
  const __m128i crBytes = _mm_set1_epi8('\r');
  for (; !stopped && q + 16 <= end; q += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    const auto special = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quoteBytes), _mm_cmpeq_epi8(bytes, backslashBytes)),
                     _mm_cmpeq_epi8(bytes, lineFeedBytes))));
    const auto crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, crBytes)));
    const auto commas = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, commaBytes)));
    stopped = block(q, special, crs, commas, 1);
  }
#endif
  for (; !stopped && q + 8 <= end; q += 8) {
    uint64_t word;
    std::memcpy(&word, q, 8);
    const uint64_t special = ByteMask(word, '"') | ByteMask(word, '\\') | ByteMask(word, '\n');
    stopped = block(q, special, ByteMask(word, '\r'), ByteMask(word, ','), 8);
  }
  for (; !stopped && q < end; ++q) {
    const char c = *q;
    if (c == '"' || c == '\\' || c == '\n') {
      handOver = true;
      stopped = true;
    } else if (c == '\r' && endsLine(q)) {
      lineEnd = q;
      stopped = true;
    } else if (c == ',') {
      addField(q);
    }
  }
  if (handOver) {
    p = fieldStart;
    return false;
  }
  if (lineEnd == nullptr) lineEnd = end;
  // The empty field after a trailing comma is not a field.
  if (fieldStart < lineEnd || m_fields.size() == firstField) addField(lineEnd);
  p = lineEnd < end ? lineEnd + 2 : end;
  return true;
}

void CSV_Result::Parse() {
  if (m_text.size() >= (std::size_t{1} << 31) - 1) {
    DebugLog_Error("text too large for one table file");
    m_text.clear();
    return;
  }
  const std::string_view text = TrimText(m_text);
  // Tables average a field every few bytes; reserving generously avoids regrowing (and
  // copying) the large field array.
  m_fields.reserve(text.size() / 4 + 1);  // untouched reserved pages cost nothing
  m_lineFirstField.reserve(text.size() / 48 + 2);
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  // A quoted field may hold CR LF when its closing quote follows; once a quote is found never
  // closed up to the end of the text, quoted fields end with their line, as unquoted ones do.
  bool quotesMaySpanLines = true;
  auto isLineEnd = [end](const char* q) { return q + 1 < end && q[0] == '\r' && q[1] == '\n'; };

  while (p < end) {
    if (isLineEnd(p)) {  // empty line
      p += 2;
      continue;
    }
    if (TryPlainLine(p, end)) {
      m_lineFirstField.push_back(static_cast<uint32_t>(m_fields.size()));
      continue;
    }
    // One record: fields until the line ends.
    bool lineDone = false;
    while (!lineDone) {
      if (p < end && *p == '"') {
        const char* q = p + 1;
        const char* close = nullptr;
        const char* lineEnd = nullptr;  // first CR LF after the opening quote
        uint8_t seen = 0;
        while (q < end) {
          const uint8_t cls = ClassOf(*q);
          seen |= cls;
          if (cls == kQuote) {
            if (q + 1 == end || q[1] == ',' || isLineEnd(q + 1)) {
              close = q;
              break;
            }
            q += 2;  // a quote followed by anything else steps over that character
            continue;
          }
          if (cls == kCR && isLineEnd(q)) {
            if (!lineEnd) lineEnd = q;
            if (!quotesMaySpanLines) break;
          }
          ++q;
        }
        if (close) {
          AddField(std::string_view(p + 1, static_cast<std::size_t>(close - p - 1)), true,
                   (seen & (kLF | kBackslash)) != 0 || std::memchr(p + 1, '"', static_cast<std::size_t>(close - p - 1)));
          p = close + 1;
        } else {
          // No closing quote: the field runs to the end of its line.
          if (quotesMaySpanLines) {
            quotesMaySpanLines = false;
            const char* r = p + 1;
            while (r < end && !isLineEnd(r)) ++r;
            lineEnd = r < end ? r : nullptr;
          }
          const char* fieldEnd = lineEnd ? lineEnd : end;
          AddField(std::string_view(p + 1, static_cast<std::size_t>(fieldEnd - p - 1)), true, true);
          p = fieldEnd;
        }
      } else {
        const char* q = p;
        uint8_t seen = 0;
        while (q < end) {
          // Eight bytes at a time up to the next byte that needs a look.
          while (q + 8 <= end) {
            uint64_t word;
            std::memcpy(&word, q, 8);
            const uint64_t hits = HasByte(word, ',') | HasByte(word, '\r') | HasByte(word, '\n') | HasByte(word, '\\');
            if (hits == 0) {
              q += 8;
              continue;
            }
            q += static_cast<unsigned>(__builtin_ctzll(hits)) / 8;
            break;
          }
          if (q >= end) break;
          const uint8_t cls = ClassOf(*q);
          if (cls == kComma || (cls == kCR && isLineEnd(q))) break;
          seen |= cls;
          ++q;
        }
        const std::size_t length = static_cast<std::size_t>(q - p);
        if ((seen & (kLF | kBackslash)) == 0) {
          m_fields.push_back(FieldRef{static_cast<uint32_t>(p - m_text.data()), static_cast<uint32_t>(length), 0});
        } else {
          AddField(std::string_view(p, length), false, true);
        }
        p = q;
      }
      // After a field: a comma starts the next field unless the line ends right after it.
      if (p >= end) {
        lineDone = true;
      } else if (*p == ',') {
        ++p;
        if (p >= end || isLineEnd(p)) {
          lineDone = true;
          if (p < end) p += 2;
        }
      } else {  // CR LF
        p += 2;
        lineDone = true;
      }
    }
    m_lineFirstField.push_back(static_cast<uint32_t>(m_fields.size()));
  }
}

int CSV_Result::Get_ColumnSize(int nLine) const {
  if (nLine < 0 || nLine >= Get_LineSize()) return 0;
  return static_cast<int>(m_lineFirstField[static_cast<std::size_t>(nLine) + 1] -
                          m_lineFirstField[static_cast<std::size_t>(nLine)]);
}

bool CSV_Result::Has_Field(int nLine, int nPos) const { return nPos >= 0 && nPos < Get_ColumnSize(nLine); }

std::string_view CSV_Result::Get_Field(int nLine, int nPos) const {
  if (!Has_Field(nLine, nPos)) return {};
  const FieldRef& ref = m_fields[m_lineFirstField[static_cast<std::size_t>(nLine)] + static_cast<uint32_t>(nPos)];
  const std::string& base = ref.rewritten ? m_rewritten : m_text;
  return std::string_view(base.data() + ref.offset, ref.length);
}

bool CSV_Result::Get_Boolean(int nLine, int nPos) const {
  const std::string_view field = Get_Field(nLine, nPos);
  int64_t number = 0;
  if (EnUsNumbers::ParseIntInRange(field, INT8_MIN, INT8_MAX, number)) return number != 0;
  return EnUsNumbers::TryParseBooleanWord(field).value_or(false);
}

namespace {
template <typename T>
T ReadInteger(std::string_view field) {
  if constexpr (std::is_same_v<T, uint64_t>) {
    return EnUsNumbers::TryParseUInt64(field).value_or(0);
  } else {
    int64_t value = 0;
    EnUsNumbers::ParseIntInRange(field, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), value);
    return static_cast<T>(value);
  }
}
}  // namespace

int8_t CSV_Result::Get_Int8(int nLine, int nPos) const { return ReadInteger<int8_t>(Get_Field(nLine, nPos)); }
uint8_t CSV_Result::Get_UInt8(int nLine, int nPos) const { return ReadInteger<uint8_t>(Get_Field(nLine, nPos)); }
int16_t CSV_Result::Get_Int16(int nLine, int nPos) const { return ReadInteger<int16_t>(Get_Field(nLine, nPos)); }
uint16_t CSV_Result::Get_UInt16(int nLine, int nPos) const { return ReadInteger<uint16_t>(Get_Field(nLine, nPos)); }
int32_t CSV_Result::Get_Int32(int nLine, int nPos) const { return ReadInteger<int32_t>(Get_Field(nLine, nPos)); }
uint32_t CSV_Result::Get_UInt32(int nLine, int nPos) const { return ReadInteger<uint32_t>(Get_Field(nLine, nPos)); }
int64_t CSV_Result::Get_Int64(int nLine, int nPos) const { return ReadInteger<int64_t>(Get_Field(nLine, nPos)); }
uint64_t CSV_Result::Get_UInt64(int nLine, int nPos) const { return ReadInteger<uint64_t>(Get_Field(nLine, nPos)); }

// "Infinity", "NaN" and numbers past the type's range read as 0, as in the value readers: a
// table cell never hands a non-finite number to battle arithmetic.
float CSV_Result::Get_Float(int nLine, int nPos) const {
  const float value = EnUsNumbers::TryParseFloat(Get_Field(nLine, nPos)).value_or(0.0f);
  return std::isfinite(value) ? value : 0.0f;
}

double CSV_Result::Get_Double(int nLine, int nPos) const {
  const double value = EnUsNumbers::TryParseDouble(Get_Field(nLine, nPos)).value_or(0.0);
  return std::isfinite(value) ? value : 0.0;
}

Color CSV_Result::Get_Color(int nLine, int nPos) const {
  const std::string_view field = Get_Field(nLine, nPos);
  if (field.empty()) return Color::White();
  return Utile_Class_Color::GetColor(field);
}

void CSV_Result::DebugLog(std::string_view text) { engine::Log::Info("{} {}", DebugTitle, text); }

void CSV_Result::DebugLog_Error(std::string_view text) { engine::Log::Error("{} {}", DebugTitle, text); }
