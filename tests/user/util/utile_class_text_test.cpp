// Text formatting: placeholders, particle and arithmetic tags, number texts, nickname filter,
// rich-text colour with markup in outside texts neutralised.
#include "user/util/utile_class_text.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/text.h"

namespace {

using T = Utile_Class_Text;

// Arguments are picked by index, so they may appear in any order or more than once. N0 groups
// thousands and D2 pads to two digits. A positive alignment pads on the left, a negative one on
// the right.
TEST(StringFormat, FillsPlaceholdersWithPatternsAndAlignment) {
  EXPECT_EQ(T::StringFormat("{0} / {1}", {3, 10}), "3 / 10");
  EXPECT_EQ(T::StringFormat("{0:N0} gold", {int64_t{1234567}}), "1,234,567 gold");
  EXPECT_EQ(T::StringFormat("{0:D2}:{1:D2}", {5, 7}), "05:07");
  EXPECT_EQ(T::StringFormat("[{0,4}][{1,-3}]", {7, "a"}), "[   7][a  ]");
  // Doubled braces are the escape for a literal brace and take no argument.
  EXPECT_EQ(T::StringFormat("{{literal}} {0}", {"x"}), "{literal} x");
  EXPECT_EQ(T::StringFormat("{1}{0}{1}", {"a", "b"}), "bab");
  // A bool is written with a capital letter, as "True", not as 1 or "true".
  EXPECT_EQ(T::StringFormat("{0} {1}", {true, 1.5}), "True 1.5");
}

// Only the placeholders with a matching argument are replaced. The others keep their index and
// pattern, so a wrong argument count shows up in the text instead of failing the caller.
TEST(StringFormat, MissingArgumentsLeaveThePlaceholderAsWritten) {
  EXPECT_EQ(T::StringFormat("{0} and {1} and {2:N0}", {"one"}), "one and {1} and {2:N0}");
  EXPECT_EQ(T::StringFormat("{0}", {}), "{0}");
  // Malformed items are kept as text, never thrown at the caller.
  EXPECT_EQ(T::StringFormat("{x} {0", {1}), "{x} {0");
  EXPECT_EQ(T::StringFormat("a } b {", {}), "a } b {");
  // One digit plus 999 spaces gives the 1000. Without the cap, a single bad table text could ask
  // for about 100 million characters.
  EXPECT_EQ(T::StringFormat("{0,99999999}", {1}).size(), 1000u);  // alignment is capped
}

// The particle depends on whether the last syllable before the tag ends in a consonant, and the
// order of the two forms inside the tag does not matter. In Unicode, (code - 0xAC00) % 28 is 0 for
// a Hangul syllable without a final consonant: 수 gives 0 and takes 가, 준 gives 4 and takes 이. After
// a Latin letter, a digit or nothing, the tag disappears.
TEST(StringFormat, ParticleTagsFitTheSyllableBefore) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"철수<#이/가> 왔다", "철수가 왔다"},
      {"민준<#이/가>", "민준이"},
      {"민준<#가/이>", "민준이"},
      {"ABC<#이/가>", "ABC"},
      {"서울<#으로/로>", "서울로"},  // a final ㄹ takes 로
      {"물<#로/으로>", "물로"},
      {"집<#으로/로>", "집으로"},
      {"바다<#로/으로>", "바다로"},
      {"사과<#을/를>", "사과를"},
      {"책<#를/을>", "책을"},
      {"나<#는/은>", "나는"},
      {"밥<#은/는>", "밥은"},
      {"친구<#와/과>", "친구와"},
      {"책<#과/와>", "책과"},
      {"<#이/가>시작", "시작"},  // no character before the tag
      {"3<#이/가>", "3"},
      {"<#이/", "<#이/"},  // an unfinished tag is plain text
  };
  for (const auto& c : cases) EXPECT_EQ(T::StringFormat(c.text), c.expected) << c.text;
}

// Placeholders must be filled before particle tags are resolved. In the other order the tag would
// follow a closing brace instead of 검 or 방패, and the particle would be lost.
TEST(StringFormat, ParticleSeesTheFilledArgument) {
  EXPECT_EQ(T::StringFormat("{0}<#을/를> 얻었다", {"검"}), "검을 얻었다");
  EXPECT_EQ(T::StringFormat("{0}<#을/를> 얻었다", {"방패"}), "방패를 얻었다");
}

// A positive result gets a plus sign, and zero gets none. Division keeps its fraction and int
// rounds only the result, so 7/2 is 3.5 and prints +4. The remainder takes the sign of the left
// operand, so -7%3 is -1.
TEST(StringFormat, ArithmeticTagsAreEvaluatedAndSigned) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"공격력 <#int=10*3>", "공격력 +30"},
      {"<#int=-5>", "-5"},
      {"<#int=0>", "0"},
      {"<#float=1.5*2>", "+3"},
      {"<#int=7/2>", "+4"},
      {"<#int=(1+2)*3-4>", "+5"},
      {"<#int=10%4>", "+2"},
      {"<#int=-7%3>", "-1"},
      {"a<#int=1>b<#int=2>c", "a+1b+2c"},
  };
  for (const auto& c : cases) EXPECT_EQ(T::StringFormat(c.text), c.expected) << c.text;
  // The arguments are put in first, so the tag evaluates 4*25 and prints +100.
  EXPECT_EQ(T::StringFormat("HP <#int={0}*{1}>", {4, 25}), "HP +100");
}

// Division by zero, an open bracket, an empty expression and a function name each leave the whole
// tag in the text, with no partial result.
TEST(StringFormat, UnreadableArithmeticStaysAsWritten) {
  EXPECT_EQ(T::StringFormat("x <#int=1/0>"), "x <#int=1/0>");
  EXPECT_EQ(T::StringFormat("x <#int=(1+>"), "x <#int=(1+>");
  EXPECT_EQ(T::StringFormat("x <#int=>"), "x <#int=>");
  EXPECT_EQ(T::StringFormat("x <#int=sin(1)>"), "x <#int=sin(1)>");  // letters are no arithmetic
  // StringMula reports failure through an empty optional, which keeps an unreadable expression
  // apart from a real result of 0.
  EXPECT_FALSE(T::StringMula("2+a").has_value());
  EXPECT_DOUBLE_EQ(T::StringMula("1.5*2").value(), 3.0);
}

// Each unit is a step of 1000, shown with at most one decimal, and a decimal of 0 is dropped.
// Digits are cut, so 999999 is 999.9k and not 1000k. Oc is the last unit, so 1e30 becomes 1000Oc.
// A value that cuts to zero loses its minus sign, as -0.5 shows.
TEST(NumberTexts, CompactUnits) {
  struct Case {
    double value;
    const char* expected;
  } cases[] = {
      {0, "0"},          {999, "999"},      {999.9, "999"},    {1000, "1k"},        {1550, "1.5k"},
      {12345, "12.3k"},  {10000, "10k"},    {1999999, "1.9m"}, {-2500, "-2.5k"},     {1e9, "1b"},
      {1e12, "1t"},      {1e15, "1Qa"},     {1e18, "1Qi"},     {1e21, "1Sx"},        {1e24, "1Sp"},
      {1e27, "1Oc"},     {1e30, "1000Oc"},  {-0.5, "0"},       {999999, "999.9k"},
      // Just below a whole number or a kept place: cut off, never rounded up.
      {999.9999999999999, "999"},           {-999.9999999999999, "-999"},       {1099.9999999999998, "1k"},
      {1999.9999999999998, "1.9k"},         {-1.5, "-1"},                        {123456789.5, "123.4m"},
      // Around the largest whole number a double holds exactly, and past it.
      {9007199254740991.0, "9Qa"},          {9007199254740992.0, "9Qa"},         {-9.1e15, "-9.1Qa"},
      {12345678901234567890.0, "12.3Qi"},
  };
  for (const auto& c : cases) EXPECT_EQ(T::Get_NumFormat_Unit(c.value), c.expected) << c.value;
  EXPECT_EQ(T::Get_NumFormat_Unit(std::numeric_limits<int64_t>::max()), "9.2Qi");
  // The smallest int64_t has no positive counterpart, so the sign cannot be removed by negating it
  // in the same type.
  EXPECT_EQ(T::Get_NumFormat_Unit(std::numeric_limits<int64_t>::min()), "-9.2Qi");
  // A separate table keeps these values typed as int64_t, so the calls are made with whole numbers
  // and not with doubles. Here -1099 is -1.099 thousand, which cuts to -1.0 and prints as -1k.
  struct WholeCase {
    int64_t value;
    const char* expected;
  } wholes[] = {{0, "0"}, {-7, "-7"}, {999, "999"}, {1000, "1k"}, {-1099, "-1k"}, {1100, "1.1k"},
                {999999999, "999.9m"}, {1000000000000000000, "1Qi"}};
  for (const auto& c : wholes) EXPECT_EQ(T::Get_NumFormat_Unit(c.value), c.expected) << c.value;
  EXPECT_EQ(T::Get_NumFormat_Trim(1.59), "1.5");
  // The cut goes towards zero; rounding down would give -1.6.
  EXPECT_EQ(T::Get_NumFormat_Trim(-1.59), "-1.5");
  EXPECT_EQ(T::Get_NumFormat_Trim(10.0), "10");
}

// Sizes step by 1024 and always show two decimals, so 1536 / 1024 gives 1.50KB.
TEST(NumberTexts, FileSizesCommasAndHex) {
  EXPECT_EQ(T::Get_FileSize(1536), "1.50KB");
  EXPECT_EQ(T::Get_FileSize(500), "500.00Byte");
  // The number pattern requires no digit before the point, so zero has none.
  EXPECT_EQ(T::Get_FileSize(0), ".00Byte");
  EXPECT_EQ(T::Get_FileSize(1024), "1.00KB");
  // 1023 is still below the first step, so it stays in bytes and gets a thousands comma.
  EXPECT_EQ(T::Get_FileSize(1023), "1,023.00Byte");
  EXPECT_EQ(T::Get_FileSize(1024 * 1024), "1.00MB");
  // The largest value is a hair under 8 units of 2^60, and two decimals round it up to 8.00.
  EXPECT_EQ(T::Get_FileSize(std::numeric_limits<int64_t>::max()), "8.00EB");
  EXPECT_EQ(T::CommaValue(int64_t{1234567}), "1,234,567");
  EXPECT_EQ(T::CommaValue(-999.5), "-1,000");
  // An empty text holds no wrong character and therefore passes. Callers that need digits must
  // check for emptiness themselves.
  EXPECT_TRUE(T::IsHex(""));
  EXPECT_TRUE(T::IsHex("09afAF"));
  EXPECT_FALSE(T::IsHex("0x1"));
}

TEST(NumberTexts, PricesInTheirCurrency) {
  EXPECT_EQ(T::GetCultureInfoPrice("USD", 1234.5), "$1,234.50");
  // The literal is split because a hex escape takes in every hex digit after it, and would
  // otherwise swallow the 1 of the price.
  EXPECT_EQ(T::GetCultureInfoPrice("KRW", 1200), "\xE2\x82\xA9" "1,200");
  EXPECT_EQ(T::GetCultureInfoPrice("EUR", 1234.56), "1.234,56 \xE2\x82\xAC");
  // An unknown currency code falls back to a dollar sign followed by the code, with two decimals.
  EXPECT_EQ(T::GetCultureInfoPrice("XYZ", 1234.5), "$XYZ 1,234.50");
  EXPECT_EQ(T::GetCultureInfoFromISOCurrencyCode("JPY").value_or(""), "ja-JP");
  EXPECT_FALSE(T::GetCultureInfoFromISOCurrencyCode("XYZ").has_value());
}

// The result is 0 for an accepted name, 1 for its length, 2 for a character and 3 for the word
// filter. The first failed check decides.
TEST(NicknameFilter, ChecksLengthThenCharactersThenWords) {
  const T::NameFilter filter = [](std::string_view name) { return name.find("bad") != std::string_view::npos; };
  struct Case {
    const char* name;
    int expected;
  } cases[] = {
      {"", 1},
      {"a", 1},                    // too short
      {"abcdefghijklm", 1},        // too long
      {"player1", 0},
      {"홍길동", 0},               // Hangul: three UTF-16 units
      {"ゆうしゃ", 0},             // kana
      {"勇者", 0},                 // CJK ideographs
      {"José", 0},                 // accented Latin
      {"ꦲꦤ", 0},                 // Javanese script
      {"has space", 2},
      {"semi;colon", 2},
      {"emoji😀", 2},              // outside the set (and two UTF-16 units)
      {"<b>x</b>", 2},
      {"badguy", 3},
  };
  // Both limits are inclusive: two to twelve units are accepted.
  for (const auto& c : cases) EXPECT_EQ(T::CheckNickNameFilter(c.name, 2, 12, filter), c.expected) << c.name;
  // 0xC3 opens a two-byte sequence, but 0x28 is no continuation byte.
  EXPECT_EQ(T::CheckNickNameFilter("\xC3\x28xx", 2, 12, filter), 2);  // invalid UTF-8 is special
  // One unit for the letter, two for the emoji's surrogate pair and one for the syllable make 4.
  EXPECT_EQ(T::Utf16Length("a😀홍"), 4);
  // Length counts UTF-16 units, not bytes: 12 Hangul syllables are 36 bytes yet fit 12.
  EXPECT_EQ(T::CheckNickNameFilter("가나다라마바사아자차카타", 2, 12, filter), 0);
  EXPECT_EQ(T::CheckNickNameFilter("가나다라마바사아자차카타파", 2, 12, filter), 1);
}

// The name brings its own colour and link tags. They must stop being tags, or a player could
// restyle or add links to text shown to others.
TEST(RichText, MarkupInPlayerNamesIsNeutralised) {
  const std::string name = "<color=red>Evil</color><link=x>";
  const std::string safe = T::NeutraliseMarkup(name);
  EXPECT_EQ(safe.find("<color"), std::string::npos);
  EXPECT_EQ(safe.find("</color"), std::string::npos);
  EXPECT_EQ(safe.find("<link"), std::string::npos);
  EXPECT_EQ(T::NeutraliseMarkup("plain"), "plain");
  const std::string coloured = T::ColorText("#FF4444", name);
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(coloured.rfind("<color=#FF4444>", 0), 0u);
  EXPECT_EQ(coloured.substr(coloured.size() - 8), "</color>");
  // Exactly one opening and one closing tag survive: ours.
  EXPECT_EQ(coloured.find("<color", 1), std::string::npos);
  // The closing tag is 8 characters long, so its first occurrence must also be the one at the very
  // end.
  EXPECT_EQ(coloured.find("</color>"), coloured.size() - 8);
  EXPECT_EQ(T::ColorText("zz>", "a"), "a");  // a bad colour cannot inject markup either
}

// Runs the coloured name through the engine's real parser, since a search for tag texts alone
// would not prove how the parser reads them.
TEST(RichText, TheEngineTextParserSeesOnlyOurColourTag) {
  const std::string line = T::ColorText("FF4444", "<color=#00FF00>green</color><link=\"pay\">click</link><b>x");
  std::vector<engine::ui::TextLink> links;
  const auto runs = engine::ui::Text::ParseRichText(line, engine::ui::Color{}, 30.0f, &links);
  EXPECT_TRUE(links.empty());  // the name made no link
  std::string shown;
  for (const auto& run : runs) {
    EXPECT_NEAR(run.color.r, 1.0f, 1e-3);
    // The green part of FF4444 is 0x44, or 68 of 255, about 0.267. The name's own 00FF00 would
    // give 1.
    EXPECT_NEAR(run.color.g, 0x44 / 255.0f, 1e-3);
    EXPECT_FALSE(run.bold);
    shown += run.text;
  }
  // Every character of the name is shown, with the invisible joiners after each "<".
  std::string withoutJoiners;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // The joiner U+2060 takes three bytes in UTF-8. The 2 added here and the loop's own step skip
    // all three.
    if (shown.compare(i, 3, "\xE2\x81\xA0") == 0) {
      i += 2;
      continue;
    }
    withoutJoiners.push_back(shown[i]);
  }
  EXPECT_EQ(withoutJoiners, "<color=#00FF00>green</color><link=\"pay\">click</link><b>x");
}

TEST(StringFormat, PlainTextsPassThrough) {
  EXPECT_EQ(T::StringFormat("no tags here"), "no tags here");
  // Ordinary rich-text tags and unknown tags starting with "<#" are not consumed, so later stages
  // still see them.
  EXPECT_EQ(T::StringFormat("<b>bold</b> and <#> and <#x>"), "<b>bold</b> and <#> and <#x>");
}

}  // namespace
