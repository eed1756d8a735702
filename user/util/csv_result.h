#pragma once
// The reader of one data-table file: the decrypted UTF-8 text split into lines of fields,
// handed out to the table records as typed values in column order. It never fails: a missing
// or unreadable field reads as its type's neutral value (0, false, "", white).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "user/util/color.h"
#include "user/util/enum_names.h"

class CSV_Result {
public:
  /// The line prefix of the reader's log lines.
  static constexpr std::string_view DebugTitle = "CSV PARS DW !!!";

  /// An empty reader (no lines).
  CSV_Result() = default;
  /// Parses the whole text.
  explicit CSV_Result(std::string text);
  /// Parses the whole text and starts at line nStartLine (clamped to the number of lines).
  CSV_Result(std::string text, int nStartLine);

  // --- Cursor ---------------------------------------------------------------------------
  /// Number of lines.
  int Get_LineSize() const { return static_cast<int>(m_lineFirstField.size()) - 1; }
  /// True while the current line exists.
  bool IS_Nextdata() const { return m_nLineOffset >= 0 && m_nLineOffset < Get_LineSize(); }
  /// Moves to the next line, back to its first column.
  void next() {
    ++m_nLineOffset;
    m_nLineReadPos = 0;
  }
  /// Skips one field of the current line.
  void NextReadPos() { ++m_nLineReadPos; }
  /// The current column.
  int GetPos() const { return m_nLineReadPos; }
  /// The current line.
  int GetLine() const { return m_nLineOffset; }
  /// Number of fields of the current line (0 past the last line).
  int Get_ColumnSize() const { return Get_ColumnSize(m_nLineOffset); }
  /// Number of fields of line nLine (0 when there is no such line).
  int Get_ColumnSize(int nLine) const;

  /// The field text itself, without conversion; empty when missing. Valid while the reader lives.
  std::string_view Get_Field(int nLine, int nPos) const;
  /// True when line nLine has a field nPos.
  bool Has_Field(int nLine, int nPos) const;

  // --- Typed readers ----------------------------------------------------------------------
  // The form without position reads the current field and moves on one column, read or not;
  // the nPos form reads that column of the current line; the (nLine, nPos) form reads that cell.

  /// A non-zero 8-bit integer or the word true (any case) is true; everything else false.
  bool Get_Boolean() { return Get_Boolean(m_nLineOffset, m_nLineReadPos++); }
  bool Get_Boolean(int nPos) const { return Get_Boolean(m_nLineOffset, nPos); }
  bool Get_Boolean(int nLine, int nPos) const;

  /// Signed 8-bit integer; 0 when unreadable or out of range.
  int8_t Get_Int8() { return Get_Int8(m_nLineOffset, m_nLineReadPos++); }
  int8_t Get_Int8(int nPos) const { return Get_Int8(m_nLineOffset, nPos); }
  int8_t Get_Int8(int nLine, int nPos) const;

  /// Unsigned 8-bit integer; 0 when unreadable or out of range.
  uint8_t Get_UInt8() { return Get_UInt8(m_nLineOffset, m_nLineReadPos++); }
  uint8_t Get_UInt8(int nPos) const { return Get_UInt8(m_nLineOffset, nPos); }
  uint8_t Get_UInt8(int nLine, int nPos) const;

  /// Signed 16-bit integer (the sequential form hands it out as a 32-bit int).
  int32_t Get_Int16() { return Get_Int16(m_nLineOffset, m_nLineReadPos++); }
  int16_t Get_Int16(int nPos) const { return Get_Int16(m_nLineOffset, nPos); }
  int16_t Get_Int16(int nLine, int nPos) const;

  /// Unsigned 16-bit integer (the sequential form hands it out as a 32-bit int).
  int32_t Get_UInt16() { return Get_UInt16(m_nLineOffset, m_nLineReadPos++); }
  uint16_t Get_UInt16(int nPos) const { return Get_UInt16(m_nLineOffset, nPos); }
  uint16_t Get_UInt16(int nLine, int nPos) const;

  /// Signed 32-bit integer; 0 when unreadable, out of range or written with a decimal point.
  int32_t Get_Int32() { return Get_Int32(m_nLineOffset, m_nLineReadPos++); }
  int32_t Get_Int32(int nPos) const { return Get_Int32(m_nLineOffset, nPos); }
  int32_t Get_Int32(int nLine, int nPos) const;

  /// Unsigned 32-bit integer (the sequential form hands it out as a 64-bit int).
  int64_t Get_UInt32() { return Get_UInt32(m_nLineOffset, m_nLineReadPos++); }
  uint32_t Get_UInt32(int nPos) const { return Get_UInt32(m_nLineOffset, nPos); }
  uint32_t Get_UInt32(int nLine, int nPos) const;

  /// Signed 64-bit integer.
  int64_t Get_Int64() { return Get_Int64(m_nLineOffset, m_nLineReadPos++); }
  int64_t Get_Int64(int nPos) const { return Get_Int64(m_nLineOffset, nPos); }
  int64_t Get_Int64(int nLine, int nPos) const;

  /// Unsigned 64-bit integer.
  uint64_t Get_UInt64() { return Get_UInt64(m_nLineOffset, m_nLineReadPos++); }
  uint64_t Get_UInt64(int nPos) const { return Get_UInt64(m_nLineOffset, nPos); }
  uint64_t Get_UInt64(int nLine, int nPos) const;

  /// 32-bit float: sign, decimal point, thousands separators and exponent allowed.
  float Get_Float() { return Get_Float(m_nLineOffset, m_nLineReadPos++); }
  float Get_Float(int nPos) const { return Get_Float(m_nLineOffset, nPos); }
  float Get_Float(int nLine, int nPos) const;

  /// 64-bit float: sign, decimal point, thousands separators and exponent allowed.
  double Get_Double() { return Get_Double(m_nLineOffset, m_nLineReadPos++); }
  double Get_Double(int nPos) const { return Get_Double(m_nLineOffset, nPos); }
  double Get_Double(int nLine, int nPos) const;

  /// The field's text; the empty text when missing.
  std::string Get_String() { return Get_String(m_nLineOffset, m_nLineReadPos++); }
  std::string Get_String(int nPos) const { return Get_String(m_nLineOffset, nPos); }
  std::string Get_String(int nLine, int nPos) const { return std::string(Get_Field(nLine, nPos)); }

  /// The field's text as a view into the reader (no copy); empty when missing.
  std::string_view Get_StringView() { return Get_Field(m_nLineOffset, m_nLineReadPos++); }
  std::string_view Get_StringView(int nPos) const { return Get_Field(m_nLineOffset, nPos); }
  std::string_view Get_StringView(int nLine, int nPos) const { return Get_Field(nLine, nPos); }

  /// A colour ("#ff0000", "0x00ff00", "ff0000", a name); white when the field is empty or
  /// missing, black when it does not parse.
  Color Get_Color() { return Get_Color(m_nLineOffset, m_nLineReadPos++); }
  Color Get_Color(int nPos) const { return Get_Color(m_nLineOffset, nPos); }
  Color Get_Color(int nLine, int nPos) const;

  /// A member of E by name (any letter case) or number; member 0 unless a defined member.
  template <NamedEnum E>
  E Get_Enum() {
    return Get_Enum<E>(m_nLineOffset, m_nLineReadPos++);
  }
  template <NamedEnum E>
  E Get_Enum(int nPos) const {
    return Get_Enum<E>(m_nLineOffset, nPos);
  }
  template <NamedEnum E>
  E Get_Enum(int nLine, int nPos) const {
    return EnumParse<E>(Get_Field(nLine, nPos));
  }
  /// The form that takes a value of the enumeration only to name its type.
  template <NamedEnum E>
  E Get_Enum(E /*type*/) {
    return Get_Enum<E>();
  }

  // --- Log ---------------------------------------------------------------------------------
  /// Writes "CSV PARS DW !!! <text>" as information.
  static void DebugLog(std::string_view text);
  /// Writes "CSV PARS DW !!! <text>" as an error.
  static void DebugLog_Error(std::string_view text);

  /// The current line (public like the game's reader; records may step it themselves).
  int m_nLineOffset = 0;
  /// The current column within the current line.
  int m_nLineReadPos = 0;

private:
  // A field is a range of m_text, or of m_rewritten when line breaks or doubled quotes had to
  // be rewritten; no field is copied into a string of its own.
  struct FieldRef {
    uint32_t offset = 0;
    uint32_t length : 31 = 0;
    uint32_t rewritten : 1 = 0;
  };

  void Parse();
  void AddField(std::string_view raw, bool quoted, bool needsRewrite);
  // Splits one line with neither quotes nor rewrites and moves p past it. On any other line it
  // adds the plain fields before the first field that may need the general scanner, moves p to
  // that field's start and returns false.
  bool TryPlainLine(const char*& p, const char* end);

  std::string m_text;
  std::string m_rewritten;
  std::vector<FieldRef> m_fields;
  // Index of each line's first field in m_fields, plus one past the end (always >= 1 entry).
  std::vector<uint32_t> m_lineFirstField{0};
};
