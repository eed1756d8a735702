// Texts from downloaded tables and other players (formats, patterns, names, number texts) through
// the formatters and readers: no crash, no sanitizer report, no exception.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "user/util/natural_string_comparer.h"
#include "user/util/number_format.h"
#include "user/util/utile_class_text.h"
#include "user/util/utile_class_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first line is a number pattern, the rest a format text.
  const std::size_t newline = input.find('\n');
  const std::string_view pattern = input.substr(0, newline == std::string_view::npos ? input.size() : newline);
  const std::string_view text = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

  (void)Utile_Class_Text::StringFormat(text, {int64_t{-1234567}, 2.5, "이름", std::string(pattern), true});
  (void)Utile_Class_Text::StringFormat(input);
  (void)NumberFormat::Format(1234567.891, pattern);
  (void)NumberFormat::Format(-0.000123, pattern);
  (void)NumberFormat::Format(int64_t{INT64_MIN}, pattern);
  (void)NumberFormat::Format(uint64_t{UINT64_MAX}, pattern);
  (void)NumberFormat::Format(3.5f, pattern);

  const double value = Utile_Class_Values::Get_Double(text);
  (void)Utile_Class_Text::Get_NumFormat_Unit(value);
  (void)Utile_Class_Text::Get_FileSize(Utile_Class_Values::Get_Int64(text));
  (void)Utile_Class_Values::Get_Boolean(text);
  (void)Utile_Class_Values::Get_Float(text);
  (void)Utile_Class_Values::Get_Datetime(text);
  (void)Utile_Class_Values::Get_SplitInt32(text, ',');
  (void)Utile_Class_Text::CheckNickNameFilter(text, 2, 12);
  (void)Utile_Class_Text::ColorText(pattern, text);
  (void)NaturalStringComparer::Compare(pattern, text);
  return 0;
}
