#pragma once
// Tolerant readers that turn table and server texts into numbers, dates and lists. They never
// throw: an empty or unreadable text gives 0, false, the empty list or the epoch. Numbers are
// always read with the en-US rules ("." decimal mark, "," group mark) whatever the device says.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "user/util/csv_result.h"

/// A point in time on the UTC clock, with millisecond resolution.
using UtcDateTime = std::chrono::sys_time<std::chrono::milliseconds>;

/// Value readers of `Utile_Class`; every member is a pure static function.
struct Utile_Class_Values {
  /// True for a non-zero small integer ("1", "-1"), or the word true in any letter case; else false.
  static bool Get_Boolean(std::string_view text);
  /// Integer of that width and sign: white space around and a leading sign allowed, no group
  /// marks, no fraction; out-of-range or unreadable texts give 0.
  static int8_t Get_Int8(std::string_view text);
  /// See Get_Int8.
  static uint8_t Get_UInt8(std::string_view text);
  /// See Get_Int8.
  static int16_t Get_Int16(std::string_view text);
  /// See Get_Int8.
  static uint16_t Get_UInt16(std::string_view text);
  /// See Get_Int8.
  static int32_t Get_Int32(std::string_view text);
  /// See Get_Int8.
  static uint32_t Get_UInt32(std::string_view text);
  /// See Get_Int8.
  static int64_t Get_Int64(std::string_view text);
  /// See Get_Int8.
  static uint64_t Get_UInt64(std::string_view text);
  /// Single float: white space around, leading sign, decimal point, group marks in the whole
  /// part and an exponent allowed. Unreadable, out-of-range, NaN and infinity texts give 0.
  static float Get_Float(std::string_view text);
  /// Double float, read like Get_Float.
  static double Get_Double(std::string_view text);
  /// "yyyy-MM-dd HH:mm:ss.fff" when the text holds a ".", else "yyyy-MM-dd HH:mm:ss", read as
  /// UTC; the epoch (1970-01-01 00:00:00) when the text is empty or no such date.
  static UtcDateTime Get_Datetime(std::string_view text);
  /// Like Get_Datetime, but tells apart an unreadable text (false) from a date.
  static bool TryParse_Datetime(std::string_view text, UtcDateTime& out);
  /// Get_Int32 of each piece between separators; empty pieces give 0; an empty text gives [].
  static std::vector<int32_t> Get_SplitInt32(std::string_view text, char separator);
  /// The pieces between separators, empty pieces kept; an empty text gives [].
  static std::vector<std::string> Get_SplitString(std::string_view text, char separator);

  /// Reads a signed integer in the integer style above; false when the text is not one or out of
  /// [min, max].
  static bool TryParseInteger(std::string_view text, int64_t min, int64_t max, int64_t& out);
  /// Reads an unsigned 64-bit integer in the integer style ("-0" is accepted as 0).
  static bool TryParseUnsigned(std::string_view text, uint64_t& out);
  /// Reads a double in the float style above; false for unreadable, out-of-range and non-finite.
  static bool TryParseDouble(std::string_view text, double& out);
  /// The reader of one table text, at its first line (what every table load reads with).
  static CSV_Result Get_CsvResult(std::string text) { return CSV_Result(std::move(text), 0); }
};
