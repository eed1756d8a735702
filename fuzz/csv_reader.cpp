// Fuzzes the data-table reader: any text must parse, and every typed reader must answer
// every cell (and cells past the end) without a crash or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string>

#include "user/util/csv_result.h"

namespace {
enum class EFuzzKind : int32_t { None = 0, Alpha = 1, Beta = 7 };
}  // namespace

template <>
struct EnumNames<EFuzzKind> {
  static constexpr EnumEntry<EFuzzKind> entries[] = {
      {EFuzzKind::None, "None"}, {EFuzzKind::Alpha, "Alpha"}, {EFuzzKind::Beta, "Beta"}};
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int startLine = size > 0 ? data[0] % 4 : 0;
  CSV_Result csv(std::string(reinterpret_cast<const char*>(data), size), startLine);
  volatile uint64_t sink = 0;
  for (int line = 0; line <= csv.Get_LineSize(); ++line) {
    const int columns = csv.Get_ColumnSize(line);
    for (int pos = -1; pos <= columns; ++pos) {
      sink = sink + csv.Get_Boolean(line, pos) + csv.Get_Int8(line, pos) + csv.Get_UInt8(line, pos) +
             csv.Get_Int16(line, pos) + csv.Get_UInt16(line, pos) + csv.Get_Int32(line, pos) +
             static_cast<int64_t>(csv.Get_UInt32(line, pos)) + csv.Get_Int64(line, pos) +
             static_cast<int64_t>(csv.Get_UInt64(line, pos) & 1) + static_cast<int64_t>(csv.Get_Float(line, pos) > 0) +
             static_cast<int64_t>(csv.Get_Double(line, pos) > 0) +
             static_cast<int64_t>(csv.Get_String(line, pos).size()) +
             static_cast<int64_t>(csv.Get_Color(line, pos).a) +
             static_cast<int64_t>(csv.Get_Enum<EFuzzKind>(line, pos));
    }
  }
  // The sequential forms walk the cursor the way the table records do.
  while (csv.IS_Nextdata()) {
    for (int i = 0; i <= csv.Get_ColumnSize(); ++i) sink = sink + csv.Get_Int32() + static_cast<int64_t>(csv.Get_Enum<EFuzzKind>());
    csv.next();
  }
  (void)sink;
  return 0;
}
