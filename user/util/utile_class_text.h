#pragma once
// Text and number formatting of the utility class: placeholders, the particle tags that pick a
// Korean particle to fit the word before them, arithmetic written into texts, compact units,
// file sizes, prices, the nickname character filter and rich-text colour helpers.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// One argument of a composite format text ("{0}", "{1:N0}", "{0,5}").
class FormatArg {
public:
  FormatArg(bool v) : value_(v) {}                       // NOLINT: implicit on purpose
  FormatArg(char v) : value_(std::string(1, v)) {}       // NOLINT
  FormatArg(int v) : value_(static_cast<int64_t>(v)) {}  // NOLINT
  FormatArg(long v) : value_(static_cast<int64_t>(v)) {}  // NOLINT
  FormatArg(long long v) : value_(static_cast<int64_t>(v)) {}  // NOLINT
  FormatArg(unsigned v) : value_(static_cast<int64_t>(v)) {}  // NOLINT
  FormatArg(unsigned long v) : value_(static_cast<uint64_t>(v)) {}  // NOLINT
  FormatArg(unsigned long long v) : value_(static_cast<uint64_t>(v)) {}  // NOLINT
  FormatArg(short v) : value_(static_cast<int64_t>(v)) {}  // NOLINT
  FormatArg(unsigned short v) : value_(static_cast<int64_t>(v)) {}  // NOLINT
  FormatArg(signed char v) : value_(static_cast<int64_t>(v)) {}  // NOLINT
  FormatArg(unsigned char v) : value_(static_cast<int64_t>(v)) {}  // NOLINT
  FormatArg(float v) : value_(v) {}                       // NOLINT
  FormatArg(double v) : value_(v) {}                      // NOLINT
  FormatArg(const char* v) : value_(std::string(v ? v : "")) {}  // NOLINT
  FormatArg(std::string v) : value_(std::move(v)) {}      // NOLINT
  FormatArg(std::string_view v) : value_(std::string(v)) {}  // NOLINT

  /// The argument written with a format item's pattern (numbers: see NumberFormat; texts and
  /// booleans ignore the pattern; booleans write True / False).
  std::string ToString(std::string_view pattern = {}) const;

private:
  std::variant<bool, int64_t, uint64_t, float, double, std::string> value_;
};

/// The arguments of a composite format text.
using FormatArgs = std::vector<FormatArg>;

/// Formatting members of `Utile_Class`; every member is a pure static function.
struct Utile_Class_Text {
  /// Compact unit suffixes, index = number of divisions by 1,000.
  static constexpr std::string_view Units[10] = {"", "k", "m", "b", "t", "Qa", "Qi", "Sx", "Sp", "Oc"};
  /// File size units, index = number of divisions by 1,024.
  static constexpr std::string_view m_astrDataSize[9] = {"Byte", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};

  /// Fills the placeholders of `format`, then resolves the particle tags ("<#이/가>" ...) and the
  /// arithmetic tags ("<#int=...>", "<#float=...>"). Never throws: a placeholder without an
  /// argument and a malformed one stay as written; a tag whose arithmetic cannot be read stays
  /// as written (and is logged).
  static std::string StringFormat(std::string_view format, const FormatArgs& args = {});
  /// Only the placeholder step of StringFormat (composite formatting with "{{" and "}}" escapes).
  static std::string FillPlaceholders(std::string_view format, const FormatArgs& args);
  /// The value of an arithmetic text of numbers, parentheses and + - * / % (remainder with the
  /// sign of the dividend); nullopt when it cannot be read or gives no finite number.
  static std::optional<double> StringMula(std::string_view expression);

  /// The particle for the syllable `lastChar`: `withFinal` after a final consonant, `withoutFinal`
  /// without one, the empty text when it is no Hangul syllable.
  static std::string getComleteWordByJongsung(char32_t lastChar, std::string_view withFinal, std::string_view withoutFinal);
  /// The same for the last character of `word` (UTF-8).
  static std::string getComleteWordByJongsung(std::string_view word, std::string_view withFinal, std::string_view withoutFinal);

  /// The value with thousands separators and no decimals ("N0", halves away from zero).
  static std::string CommaValue(int64_t value);
  /// See CommaValue(int64_t).
  static std::string CommaValue(double value);
  /// Compact text: 999 → 999, 1,550 → 1.5k, 1,999,999 → 1.9m, −2,500 → -2.5k; up to "Oc".
  static std::string Get_NumFormat_Unit(double value);
  /// See Get_NumFormat_Unit(double); exact for every 64-bit value.
  static std::string Get_NumFormat_Unit(int64_t value);
  /// The value cut toward zero to one decimal, written "0.#" (10.0 → 10, 1.55 → 1.5).
  static std::string Get_NumFormat_Trim(double value);
  /// Size text: 1,536 → 1.50KB, 500 → 500.00Byte, 0 → .00Byte.
  static std::string Get_FileSize(int64_t bytes);
  /// True when every character is a hexadecimal digit; the empty text gives true.
  static bool IsHex(std::string_view text);

  /// The culture whose currency is the ISO code `code` ("USD" → "en-US"), among the cultures
  /// the game's stores sell in; nullopt for any other code.
  static std::optional<std::string> GetCultureInfoFromISOCurrencyCode(std::string_view code);
  /// The price in that currency's own form ("$1,234.56", "₩1,235", "1.234,56 €"); for an unknown
  /// code "$" + code + " " + the price with two decimals ("$XYZ 1,234.56").
  static std::string GetCultureInfoPrice(std::string_view code, double price);

  /// True when the text holds a character outside the nickname set (letters, digits, Hangul,
  /// kana, CJK ideographs, Javanese and accented Latin letters), or is not valid UTF-8.
  static bool IS_SpecialChar(std::string_view text);
  /// Looks a name up in the data tables' word filter; true when the name is rejected.
  using NameFilter = std::function<bool(std::string_view)>;
  /// 0 accepted; 1 empty, or its length in UTF-16 units outside [minLength, maxLength];
  /// 2 a special character; 3 rejected by `filter` (checked in that order).
  static int CheckNickNameFilter(std::string_view nickName, int minLength, int maxLength, const NameFilter& filter = {});
  /// Length of a UTF-8 text in UTF-16 units (characters above U+FFFF count twice); invalid
  /// bytes count one each.
  static int Utf16Length(std::string_view text);

  /// Makes markup in an outside text (a player's name, a chat line) show as it stands: every "<"
  /// is followed by an invisible U+2060 WORD JOINER, so the text renderer finds no tag in it.
  static std::string NeutraliseMarkup(std::string_view text);
  /// "<color=#" + hex + ">" + text + "</color>" with markup in `text` neutralised; the text alone
  /// (neutralised) when `hex` is not 6 or 8 hexadecimal digits (a leading "#" is allowed).
  static std::string ColorText(std::string_view hex, std::string_view text);
};
