#include "user/util/csv_result.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

enum class ETestKind : int32_t { None = 0, Fire = 1, Water = 2, DeepSea = 12 };

using Lines = std::vector<std::vector<std::string>>;

Lines AllFields(const CSV_Result& csv) {
  Lines lines;
  for (int line = 0; line < csv.Get_LineSize(); ++line) {
    std::vector<std::string> fields;
    for (int pos = 0; pos < csv.Get_ColumnSize(line); ++pos) fields.emplace_back(csv.Get_Field(line, pos));
    lines.push_back(fields);
  }
  return lines;
}

}  // namespace

template <>
struct EnumNames<ETestKind> {
  static constexpr EnumEntry<ETestKind> entries[] = {
      {ETestKind::None, "None"}, {ETestKind::Fire, "Fire"}, {ETestKind::Water, "Water"}, {ETestKind::DeepSea, "DeepSea"}};
};

TEST(CSV_Result, SplitsLinesAndFieldsAsTheTablesWriteThem) {
  struct Case {
    const char* name;
    std::string text;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"empty line dropped", "a,b,\r\n\r\nc\r\n", {{"a", "b"}, {"c"}}},
      {"LF alone is no line end", "a\nb\nc", {{"a\r\nb\r\nc"}}},
      {"CR alone is no line end", "a\rb", {{"a\rb"}}},
      {"quoted field with doubled quotes", "\"x,\"\"y\"\"\",z", {{"x,\"y\"", "z"}}},
      {"empty middle field", "a,,b", {{"a", "", "b"}}},
      {"leading comma", ",a", {{"", "a"}}},
      {"trailing comma gives no empty last field", "a,b,\r\nc,", {{"a", "b"}, {"c"}}},
      {"two trailing commas keep one empty field", "a,,", {{"a", ""}}},
      {"unquoted field taken exactly", " a , b\"c ", {{"a ", " b\"c"}}},
      {"whole text trimmed at both ends only", "  a , b \r\n c  \r\n\r\n", {{"a ", " b "}, {" c"}}},
      {"backslash n becomes CR LF", "x\\ny,z", {{"x\r\ny", "z"}}},
      {"quote not at field start is plain", "a\"b,c", {{"a\"b", "c"}}},
      {"unclosed quote runs to the end of its line", "\"abc,d\r\ne,f", {{"abc,d"}, {"e", "f"}}},
      {"quoted field may hold CR LF", "\"two\r\nlines\",x\r\ny", {{"two\r\nlines", "x"}, {"y"}}},
      {"quote then CR LF closes the field", "\"a\"\r\nb", {{"a"}, {"b"}}},
      {"quoted empty field", "\"\",a", {{"", "a"}}},
      {"nothing but white space", " \r\n \t", {}},
      {"empty text", "", {}},
      // Lines longer than a machine word, with the byte that matters on either side of a word edge.
      {"long plain lines", "1234567,9abcdef,,12345678\r\nabcdefgh,ijklmnop,\r\n,,,,,,,,,",
       {{"1234567", "9abcdef", "", "12345678"}, {"abcdefgh", "ijklmnop"}, {"", "", "", "", "", "", "", "", ""}}},
      {"backslash n after the first word", "abc,efgh,ijk\\nm,o\r\nplain,line",
       {{"abc", "efgh", "ijk\r\nm", "o"}, {"plain", "line"}}},
      {"quote after the first word is plain", "abcdefg,hi\"jk,\"q,r\"\r\nz", {{"abcdefg", "hi\"jk", "q,r"}, {"z"}}},
      {"CR alone inside a long line", "abcdefg\rhijklmn,o", {{"abcdefg\rhijklmn", "o"}}},
      {"LF alone inside a long line", "abcdefghij\nk,l\r\nm", {{"abcdefghij\r\nk", "l"}, {"m"}}},
      // Plain fields in whole words before the first field that needs a closer look.
      {"quoted field spanning lines after plain words", "abcdefgh,ijklmnop,\"q\r\nr\",s\r\nt",
       {{"abcdefgh", "ijklmnop", "q\r\nr", "s"}, {"t"}}},
      {"commas in the word of the quote", "abcdefgh,a,b,\"c,d\",e", {{"abcdefgh", "a", "b", "c,d", "e"}}},
      {"trailing comma after a quoted field", "abcdefgh,ijklmnop,\"x\",\r\ny", {{"abcdefgh", "ijklmnop", "x"}, {"y"}}},
      {"unclosed quote after plain words", "abcdefgh,ijklmnop,\"qr,s\r\nt", {{"abcdefgh", "ijklmnop", "qr,s"}, {"t"}}},
      {"backslash n in a late field", "abcdefgh,ijklmnop,qrstuvw\\nx,y", {{"abcdefgh", "ijklmnop", "qrstuvw\r\nx", "y"}}},
      {"LF in the last field of a long line", "abcdefgh,ijklmnop,q\nr", {{"abcdefgh", "ijklmnop", "q\r\nr"}}},
      {"quote in the byte tail", "abcdefgh,ij,\"k\"", {{"abcdefgh", "ij", "k"}}},
      // Sixteen-byte blocks: commas and the byte that matters at either side of a block edge.
      {"commas at the ends of blocks", "abcdefghijklmno,pqrstuvwxyzabcde,,f",
       {{"abcdefghijklmno", "pqrstuvwxyzabcde", "", "f"}}},
      {"quote as the last byte of a block", "abc,efg,ijk,mn,\"q,r\",s", {{"abc", "efg", "ijk", "mn", "q,r", "s"}}},
      {"quote as the first byte of the second block", "abc,efg,ijk,mno,\"q,r\",stuvwxyz0123",
       {{"abc", "efg", "ijk", "mno", "q,r", "stuvwxyz0123"}}},
      {"backslash n across a block edge", "a,b,c,d,e,f,g,hi\\nj,k", {{"a", "b", "c", "d", "e", "f", "g", "hi\r\nj", "k"}}},
      {"LF in a later block after commas", "0123456789abcdef,012345,789abcdef\nx,y",
       {{"0123456789abcdef", "012345", "789abcdef\r\nx", "y"}}},
      // The line end found in the same pass as the commas: CR LF at and across block and word
      // edges, lone CRs before it, and what follows it left to the next line.
      {"CR LF split over a block edge", "abcdefghijklmn,\r\nq,r", {{"abcdefghijklmn"}, {"q", "r"}}},
      {"CR LF as the first bytes of a block", "abcdefghijklmnop\r\nq\"r,s", {{"abcdefghijklmnop"}, {"q\"r", "s"}}},
      {"lone CRs before the line end", "ab\rcd,e\r\rf,ghijklmnopq\r\nx\ry", {{"ab\rcd", "e\r\rf", "ghijklmnopq"}, {"x\ry"}}},
      {"quote and LF after the line end belong to the next line", "a,b\r\n\"c,d\",e\nf\r\ng",
       {{"a", "b"}, {"c,d", "e\r\nf"}, {"g"}}},
      {"several short lines in one block", "a,b\r\nc\r\n,d\r\ne,\r\nf", {{"a", "b"}, {"c"}, {"", "d"}, {"e"}, {"f"}}},
      {"lone CR next to the end of the text", "abcdefghijklmnopqrs,t\rz", {{"abcdefghijklmnopqrs", "t\rz"}}},
      {"CR LF at a word edge in the tail", "0123456789abcdef0123456,\r\nx", {{"0123456789abcdef0123456"}, {"x"}}},
      {"backslash before the line end, plain line after", "abcdefghijklmnopqr\\n,s\r\nt,u",
       {{"abcdefghijklmnopqr\r\n", "s"}, {"t", "u"}}},
      // Rewritten fields keep the text between their rewrites as it stands.
      {"rewrites at both ends of a long quoted field", "\"\"\"long text, then more\\n\"\r\nx",
       {{"\"long text, then more\r\n"}, {"x"}}},
      {"lone backslash and quote stay", "\"a\\b \" c\\\",d\\n\\", {{"a\\b \" c\\", "d\r\n\\"}}},
      {"CR LF inside a rewritten field is not doubled", "\"one\r\ntwo\\nthree\nfour\"",
       {{"one\r\ntwo\r\nthree\r\nfour"}}},
  };
  for (const Case& c : cases) {
    CSV_Result csv(c.text);
    EXPECT_EQ(AllFields(csv), c.expected) << c.name;
  }
}

TEST(CSV_Result, SequentialReadersMoveOnEvenWhenAFieldDoesNotRead) {
  CSV_Result csv("5,abc\r\n7");
  EXPECT_EQ(csv.Get_Int32(), 5);
  EXPECT_EQ(csv.Get_Int32(), 0);
  EXPECT_EQ(csv.GetPos(), 2);
  EXPECT_EQ(csv.Get_Int32(), 0);  // past the end of the line
  EXPECT_EQ(csv.GetPos(), 3);
  csv.next();
  EXPECT_TRUE(csv.IS_Nextdata());
  EXPECT_EQ(csv.GetPos(), 0);
  EXPECT_EQ(csv.Get_Int32(0), 7);
  EXPECT_EQ(csv.GetPos(), 0);  // the positioned form does not move
  EXPECT_EQ(csv.Get_Int32(0, 0), 5);
  csv.next();
  EXPECT_FALSE(csv.IS_Nextdata());
  EXPECT_EQ(csv.Get_ColumnSize(), 0);
  EXPECT_EQ(csv.Get_String(), "");
  EXPECT_EQ(csv.Get_Int32(-1, -1), 0);
}

TEST(CSV_Result, StartLineSkipsLeadingLines) {
  CSV_Result csv("1\r\n2\r\n3", 2);
  EXPECT_EQ(csv.Get_LineSize(), 3);
  EXPECT_EQ(csv.Get_Int32(), 3);
  CSV_Result past("1", 5);
  EXPECT_FALSE(past.IS_Nextdata());
}

TEST(CSV_Result, IntegersFollowEnUsRulesAndTheirRange) {
  struct Case {
    const char* field;
    int64_t int32;  // as Get_Int32
    int64_t int8;
    uint64_t uint8;
    int64_t int64;
  };
  const Case cases[] = {
      {"42", 42, 42, 42, 42},
      {"  -7 ", -7, -7, 0, -7},
      {"+12", 12, 12, 12, 12},
      {"1.5", 0, 0, 0, 0},
      {"1,000", 0, 0, 0, 0},
      {"200", 200, 0, 200, 200},
      {"-129", -129, 0, 0, -129},
      {"2147483647", 2147483647, 0, 0, 2147483647},
      {"2147483648", 0, 0, 0, 2147483648},
      {"9223372036854775807", 0, 0, 0, INT64_MAX},
      {"9223372036854775808", 0, 0, 0, 0},
      {"-9223372036854775808", 0, 0, 0, INT64_MIN},
      {"-9223372036854775809", 0, 0, 0, 0},
      {"000000000000000000000042", 42, 42, 42, 42},
      {" 7", 7, 7, 7, 7},
      {"", 0, 0, 0, 0},
      {"-", 0, 0, 0, 0},
      {"+-1", 0, 0, 0, 0},
      {"12a", 0, 0, 0, 0},
      {"1 2", 0, 0, 0, 0},
      {"0x10", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CSV_Result csv(std::string("\"") + c.field + "\"");
    EXPECT_EQ(csv.Get_Int32(0, 0), c.int32) << c.field;
    EXPECT_EQ(csv.Get_Int8(0, 0), c.int8) << c.field;
    EXPECT_EQ(csv.Get_UInt8(0, 0), c.uint8) << c.field;
    EXPECT_EQ(csv.Get_Int64(0, 0), c.int64) << c.field;
  }
  CSV_Result wide("65535,-32768,4294967295,18446744073709551615,-1");
  EXPECT_EQ(wide.Get_UInt16(), 65535);
  EXPECT_EQ(wide.Get_Int16(), -32768);
  EXPECT_EQ(wide.Get_UInt32(), 4294967295LL);
  EXPECT_EQ(wide.Get_UInt64(), UINT64_MAX);
  EXPECT_EQ(wide.Get_UInt64(), 0u);
  EXPECT_EQ(wide.Get_UInt16(0), 65535);
  EXPECT_EQ(wide.Get_Int16(0), 0);
}

TEST(CSV_Result, FloatsAcceptSeparatorsAndExponentsWhateverTheLocale) {
  // A device locale with a decimal comma must not change what a table reads.
  const char* old = std::setlocale(LC_ALL, nullptr);
  const std::string saved = old ? old : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  CSV_Result csv("\"1,234.5\",-0.25,1e3, 2.5E-1 ,abc,.5,5.,1e,\"1,,2\",\",5\",\"1.5,0\",3.4e39,1e-50,-Infinity");
  EXPECT_DOUBLE_EQ(csv.Get_Double(), 1234.5);
  EXPECT_FLOAT_EQ(csv.Get_Float(), -0.25f);
  EXPECT_FLOAT_EQ(csv.Get_Float(), 1000.0f);
  EXPECT_FLOAT_EQ(csv.Get_Float(), 0.25f);
  EXPECT_EQ(csv.Get_Float(), 0.0f);
  EXPECT_FLOAT_EQ(csv.Get_Float(), 0.5f);
  EXPECT_FLOAT_EQ(csv.Get_Float(), 5.0f);
  EXPECT_EQ(csv.Get_Float(), 0.0f);
  EXPECT_FLOAT_EQ(csv.Get_Float(), 12.0f);
  EXPECT_EQ(csv.Get_Float(), 0.0f);
  EXPECT_EQ(csv.Get_Float(), 0.0f);
  EXPECT_EQ(csv.Get_Float(), 0.0f);  // past the float range: neutral, not infinity
  EXPECT_EQ(csv.Get_Double(), 1e-50);
  EXPECT_EQ(csv.Get_Double(), 0.0);  // -Infinity
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(CSV_Result, NonFiniteNumbersReadAsZeroLikeTheValueReaders) {
  // The number parser accepts the words; a table cell must still never give inf or NaN.
  CSV_Result csv("Infinity,-Infinity,NaN,nan,inf,1e400,-1e39,3.5e38,1.5\r\n");
  const int columns = csv.Get_ColumnSize();
  for (int column = 0; column < 7; ++column) {
    EXPECT_EQ(csv.Get_Float(column), 0.0f) << csv.Get_Field(0, column);
  }
  for (int column = 0; column < 6; ++column) {
    EXPECT_EQ(csv.Get_Double(column), 0.0) << csv.Get_Field(0, column);
  }
  EXPECT_EQ(csv.Get_Double(6), -1e39);  // finite as a double
  EXPECT_EQ(csv.Get_Float(7), 0.0f);    // rounds past the float range
  EXPECT_EQ(csv.Get_Double(7), 3.5e38);
  EXPECT_EQ(columns, 9);
}

TEST(CSV_Result, BooleansReadSmallIntegersOrWords) {
  CSV_Result csv("-1,TRUE,yes,0,false, True ,200,1.0,2");
  const bool expected[] = {true, true, false, false, false, true, false, false, true};
  for (bool value : expected) EXPECT_EQ(csv.Get_Boolean(), value) << csv.GetPos();
}

TEST(CSV_Result, ColoursReadHtmlNotation) {
  CSV_Result csv("ff0000,0x00ff00,12345,,#0000ff80,red,#f00,nonsense, #FFFFFF ");
  EXPECT_EQ(csv.Get_Color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(csv.Get_Color(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(csv.Get_Color(), Color::Black());
  EXPECT_EQ(csv.Get_Color(), Color::White());
  EXPECT_EQ(csv.Get_Color(), (Color{0, 0, 1, 128.0f / 255.0f}));
  EXPECT_EQ(csv.Get_Color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(csv.Get_Color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(csv.Get_Color(), Color::Black());
  EXPECT_EQ(csv.Get_Color(), Color::White());
  EXPECT_EQ(csv.Get_Color(), Color::White());  // past the end
  EXPECT_EQ(Utile_Class_Color::GetColor(""), Color::Black());
}

TEST(CSV_Result, EnumsReadDefinedMembersByNameOrNumber) {
  CSV_Result csv("FIRE,water,12,3,,Lava, deepsea ,-1");
  EXPECT_EQ(csv.Get_Enum<ETestKind>(), ETestKind::Fire);
  EXPECT_EQ(csv.Get_Enum<ETestKind>(), ETestKind::Water);
  EXPECT_EQ(csv.Get_Enum<ETestKind>(), ETestKind::DeepSea);
  EXPECT_EQ(csv.Get_Enum<ETestKind>(), ETestKind::None);  // 3 is no member
  EXPECT_EQ(csv.Get_Enum<ETestKind>(), ETestKind::None);
  EXPECT_EQ(csv.Get_Enum<ETestKind>(), ETestKind::None);
  EXPECT_EQ(csv.Get_Enum(ETestKind::None), ETestKind::DeepSea);
  EXPECT_EQ(csv.Get_Enum<ETestKind>(), ETestKind::None);
  EXPECT_EQ(csv.Get_Enum<ETestKind>(), ETestKind::None);  // past the end, still moves on
  EXPECT_EQ(csv.GetPos(), 9);
  EXPECT_EQ(csv.Get_Enum<ETestKind>(0, 1), ETestKind::Water);
  EXPECT_EQ(EnumToName(ETestKind::DeepSea), "DeepSea");
  EXPECT_EQ(EnumToName(static_cast<ETestKind>(5)), "");
}

TEST(CSV_Result, TextsKeepTheirBytesAndLineBreaks) {
  CSV_Result csv("\"He said \"\"hi\"\"\",line\\nbreak,\xEC\x95\x88\xEB\x85\x95,");
  EXPECT_EQ(csv.Get_String(), "He said \"hi\"");
  EXPECT_EQ(csv.Get_String(), "line\r\nbreak");
  EXPECT_EQ(csv.Get_StringView(), "\xEC\x95\x88\xEB\x85\x95");
  EXPECT_EQ(csv.Get_String(), "");
}

TEST(CSV_Result, CopiesAndMovesKeepTheirFields) {
  CSV_Result original("ab,c\\nd");
  CSV_Result copy = original;
  CSV_Result moved = std::move(original);
  EXPECT_EQ(copy.Get_String(0, 1), "c\r\nd");
  EXPECT_EQ(moved.Get_String(0, 0), "ab");
  EXPECT_EQ(moved.Get_String(0, 1), "c\r\nd");
}

TEST(CSV_Result, PlainDecimalsRoundExactlyLikeTheFullNumberParser) {
  // Short decimals take a quick path; each must give the same bits as a full conversion,
  // including the halfway and near-halfway cases of floats and the longest quick texts.
  std::vector<std::string> cells = {"0",       "0.0",       "-0.0",      "00012.50",  ".5",       "5.",
                                    "9999999", "0.1",       "0.3",       "3.4028235", "1.0000001", "16777217",
                                    "0.0000001", "123456789012345", "1.00000000000001", "8.5070592e37"};
  uint64_t state = 12345;
  for (int i = 0; i < 2000; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const uint64_t digits = state >> 40;
    std::string cell = std::to_string(digits % 100000000);
    const std::size_t point = (state >> 20) % (cell.size() + 1);
    cell.insert(point, ".");
    cells.push_back(cell);
  }
  std::string text;
  for (const std::string& cell : cells) text += cell + "\r\n";
  CSV_Result csv(text);
  for (int line = 0; line < csv.Get_LineSize(); ++line) {
    const std::string_view cell = csv.Get_Field(line, 0);
    const std::string_view magnitude = cell.substr(cell.front() == '-' ? 1 : 0);
    float expectedFloat = 0;
    double expectedDouble = 0;
    std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), expectedFloat);
    std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), expectedDouble);
    if (cell.front() == '-') {
      expectedFloat = -expectedFloat;
      expectedDouble = -expectedDouble;
    }
    EXPECT_EQ(std::bit_cast<uint32_t>(csv.Get_Float(line, 0)), std::bit_cast<uint32_t>(expectedFloat)) << cell;
    EXPECT_EQ(std::bit_cast<uint64_t>(csv.Get_Double(line, 0)), std::bit_cast<uint64_t>(expectedDouble)) << cell;
  }
}
