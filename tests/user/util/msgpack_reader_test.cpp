#include "user/util/msgpack_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Hex(std::string_view hex) {
  std::vector<uint8_t> out;
  std::string digits;
  for (char c : hex) {
    if (c != ' ') digits.push_back(c);
  }
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return out;
}

std::vector<uint8_t> Describe(std::string_view description) {
  auto bytes = MsgPackWriter::FromDescription(description);
  EXPECT_TRUE(bytes) << description;
  return bytes.value_or(std::vector<uint8_t>{});
}

}  // namespace

TEST(MsgPackDocument, RefusesWhatTheServerNeverSends) {
  struct Case {
    const char* name;
    std::string hex;
  };
  const Case cases[] = {
      {"never-used byte 0xc1", "c1"},
      {"0xc1 inside an array", "92 01 c1"},
      {"ext 8", "c7 01 05 00"},
      {"ext 8 whose length byte looks like a fixext header", "c7 d4 05" + std::string(2 * 212, '0')},
      {"ext 16", "c8 00 02 05 00 00"},
      {"zero-length ext 8", "c7 00 05"},
      {"ext 32 inside a map", "81 a1 61 c9 00 00 00 01 05 00"},
      {"trailing bytes", "01 02"},
      {"array of 4 G elements in 5 bytes", "dd ff ff ff ff"},
      {"map of 4 G pairs in 5 bytes", "df ff ff ff ff"},
      {"text of 4 GB in 5 bytes", "db ff ff ff ff"},
      {"truncated array", "93 01 02"},
      {"map key that is no text", "81 01 02"},
      {"map key that is an array", "81 91 01 02"},
      {"map key that is a map", "81 80 02"},
      {"inner map with a number key", "82 a1 61 01 a1 62 81 c3 02"},
      {"nesting past the depth limit",
       "91919191919191919191919191919191919191919191919191919191919191919191919191919191 01"},
      {"empty", ""},
  };
  MsgPackDocument document;
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(document.DecodeFromBytes(Hex(c.hex), &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_FALSE(document.Root().Exists()) << c.name;
  }
}

// Fixed-size extensions are skipped: each reads as nil where it stands, and the rest of the
// answer reads whole.
TEST(MsgPackDocument, FixedSizeExtensionsReadAsNilAndTheRestReadsWhole) {
  // {"a": fixext 1, "b": [fixext 2, fixext 4, 7], "c": fixext 8, "d": fixext 16, "e": "x"}
  const std::string hex = "85 a1 61 d4 01 00"
                          " a1 62 93 d5 02 0000 d6 03 00000000 07"
                          " a1 63 d7 04 0000000000000000"
                          " a1 64 d8 05 00000000000000000000000000000000"
                          " a1 65 a1 78";
  MsgPackDocument document;
  std::string error;
  ASSERT_TRUE(document.DecodeFromBytes(Hex(hex), &error)) << error;
  const MsgPackNode root = document.Root();
  ASSERT_EQ(root.Length(), 5u);
  for (const char* key : {"a", "c", "d"}) {
    EXPECT_EQ(root.FindObject(key).GetType(), MsgPackType::Nil) << key;
    EXPECT_EQ(root.FindObject(key).AsInteger(), 0) << key;
  }
  const MsgPackNode b = root.FindObject("b");
  ASSERT_EQ(b.Length(), 3u);
  EXPECT_EQ(b.Item(0).GetType(), MsgPackType::Nil);
  EXPECT_EQ(b.Item(1).GetType(), MsgPackType::Nil);
  EXPECT_EQ(b.Item(2).AsInteger(), 7);
  EXPECT_EQ(root.FindObject("e").AsString(), "x");
}

TEST(MsgPackDocument, IntegersOfEveryWidthBecomeSigned64BitAndLargeUnsignedAreRangeChecked) {
  struct Case {
    const char* hex;
    int64_t value;
  };
  const Case cases[] = {
      {"7f", 127},          {"e0", -32},          {"cc ff", 255},       {"cd ff ff", 65535},
      {"ce ff ff ff ff", 4294967295LL},            {"d0 80", -128},      {"d1 80 00", -32768},
      {"d2 80 00 00 00", INT32_MIN},               {"d3 80 00 00 00 00 00 00 00", INT64_MIN},
      {"cf 7f ff ff ff ff ff ff ff", INT64_MAX},
  };
  MsgPackDocument document;
  for (const Case& c : cases) {
    ASSERT_TRUE(document.DecodeFromBytes(Hex(c.hex))) << c.hex;
    EXPECT_EQ(document.Root().GetType(), MsgPackType::Integer) << c.hex;
    EXPECT_EQ(document.Root().AsInteger(), c.value) << c.hex;
    int64_t read = 0;
    EXPECT_EQ(document.Root().Read(read), MsgPackRead::Ok);
    EXPECT_EQ(read, c.value);
  }
  ASSERT_TRUE(document.DecodeFromBytes(Hex("cf ff ff ff ff ff ff ff fe")));
  const MsgPackNode big = document.Root();
  EXPECT_EQ(big.GetType(), MsgPackType::UInteger);
  int64_t signedValue = 5;
  EXPECT_EQ(big.Read(signedValue), MsgPackRead::OutOfRange);
  EXPECT_EQ(signedValue, 5);
  EXPECT_EQ(big.AsInteger(), 0);
  uint64_t unsignedValue = 0;
  EXPECT_EQ(big.Read(unsignedValue), MsgPackRead::Ok);
  EXPECT_EQ(unsignedValue, 0xfffffffffffffffeull);
  int32_t narrow = 1;
  ASSERT_TRUE(document.DecodeFromBytes(Hex("ce ff ff ff ff")));
  EXPECT_EQ(document.Root().Read(narrow), MsgPackRead::OutOfRange);
  EXPECT_EQ(narrow, 1);
}

TEST(MsgPackDocument, FloatsStayApartAndRoundHalfToEvenAsIntegers) {
  MsgPackDocument document;
  ASSERT_TRUE(document.DecodeFromBytes(Hex("92 ca 3f c0 00 00 cb 3f f8 00 00 00 00 00 00")));  // [1.5f, 1.5]
  EXPECT_EQ(document.Root().Item(0).GetType(), MsgPackType::Float32);
  EXPECT_EQ(document.Root().Item(1).GetType(), MsgPackType::Float64);
  EXPECT_EQ(document.Root().Item(0).AsInteger(), 2);
  struct Case {
    const char* description;
    int64_t asInteger;
  };
  const Case cases[] = {
      {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"2.4999", 2}, {"1e30", 0}, {"\"42\"", 42}, {"\" -7 \"", -7},
      {"\"4x\"", 0}, {"null", 0}, {"true", 0}, {"{}", 0}, {"[1]", 0}, {"\"bin:01\"", 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(document.DecodeFromBytes(Describe(c.description))) << c.description;
    EXPECT_EQ(document.Root().AsInteger(), c.asInteger) << c.description;
  }
  ASSERT_TRUE(document.DecodeFromBytes(Describe("[2.0, 2.5, \"3\"]")));
  int64_t value = 0;
  EXPECT_EQ(document.Root().Item(0).Read(value), MsgPackRead::Ok);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(document.Root().Item(1).Read(value), MsgPackRead::WrongType);
  EXPECT_EQ(document.Root().Item(2).Read(value), MsgPackRead::WrongType);
  EXPECT_EQ(value, 2);
}

TEST(MsgPackDocument, MapsAreSearchedWithoutLetterCaseAndPathsReachNestedFields) {
  MsgPackDocument document;
  ASSERT_TRUE(document.DecodeFromBytes(
      Describe(R"({"Result": 0, "UserNo": "u64:18446744073709551615", "Data": {"Items": [[1, 10], [2, 20]], "Name": "Kim"}})")));
  const MsgPackNode root = document.Root();
  EXPECT_EQ(root.GetType(), MsgPackType::Map);
  EXPECT_EQ(root.FindObject("result").AsInteger(), 0);
  EXPECT_EQ(root.FindObject("DATA").FindObject("name").AsString(), "Kim");
  EXPECT_EQ(root.FindObject("data").name(), "Data");
  EXPECT_EQ(root.ForcePathObject(" data/items/1/1 ").AsInteger(), 20);
  EXPECT_EQ(root.ForcePathObject("Data.Items.0.0").AsInteger(), 1);
  EXPECT_EQ(root.ForcePathObject("Data\\Name").AsString(), "Kim");
  EXPECT_EQ(root.ForcePathObject("Data//Name").AsString(), "Kim");
  // Missing steps read as empty values, never as an error.
  for (const char* path : {"Nope", "Data/Items/9", "Data/Name/x", "Data/Items/-1", "Result/0"}) {
    const MsgPackNode missing = root.ForcePathObject(path);
    EXPECT_FALSE(missing.Exists()) << path;
    EXPECT_EQ(missing.AsInteger(), 0) << path;
    EXPECT_EQ(missing.AsString(), "") << path;
    EXPECT_TRUE(missing.AsArray().empty()) << path;
  }
  // Arrays and maps both give their children in order.
  const auto items = root.ForcePathObject("Data/Items").AsArray();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].Item(0).AsInteger(), 2);
  const auto fields = root.AsArray();
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0].name(), "Result");
  EXPECT_EQ(fields[2].name(), "Data");
}

TEST(MsgPackDocument, TextsOfEveryKind) {
  MsgPackDocument document;
  ASSERT_TRUE(document.DecodeFromBytes(Describe(R"([null, {}, [], 5, -3, true, "abc", "f32:0.1", 0.1, "bin:6869"])")));
  const char* expected[] = {"", "", "", "5", "-3", "True", "abc", "0.1", "0.1", "hi"};
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(document.Root().Item(i).AsString(), expected[i]) << i;
  EXPECT_EQ(document.Root().Item(7).GetType(), MsgPackType::Float32);
  EXPECT_EQ(document.Root().Item(9).GetType(), MsgPackType::Binary);
  EXPECT_EQ(document.Root().Item(9).AsBinary().size(), 2u);
}

TEST(MsgPackDocument, FieldReadersLogAMissingOrMistypedFieldAndKeepTheOldValue) {
  MsgPackDocument document;
  ASSERT_TRUE(document.DecodeFromBytes(Describe(R"({"lv": 12, "name": 5, "gold": 1.5, "on": true})")));
  const MsgPackNode root = document.Root();
  int32_t level = 1;
  std::string name = "old";
  int64_t gold = 100;
  int64_t gems = 7;
  bool on = false;
  EXPECT_TRUE(root.ReadField("LV", level, "user info"));
  EXPECT_FALSE(root.ReadField("name", name, "user info"));
  EXPECT_FALSE(root.ReadField("gold", gold, "user info"));
  EXPECT_FALSE(root.ReadField("gems", gems, "user info"));
  EXPECT_TRUE(root.ReadField("on", on, "user info"));
  EXPECT_EQ(level, 12);
  EXPECT_EQ(name, "old");
  EXPECT_EQ(gold, 100);
  EXPECT_EQ(gems, 7);
  EXPECT_TRUE(on);
  double ratio = 0;
  EXPECT_EQ(root.FindObject("gold").Read(ratio), MsgPackRead::Ok);
  EXPECT_EQ(ratio, 1.5);
}

TEST(MsgPackDocument, DecodingAgainReusesTheDocument) {
  MsgPackDocument document;
  for (int round = 0; round < 100; ++round) {
    const std::string description = "{\"round\": " + std::to_string(round) + ", \"pad\": \"" + std::string(round * 10, 'x') + "\"}";
    ASSERT_TRUE(document.DecodeFromBytes(Describe(description)));
    EXPECT_EQ(document.Root().FindObject("round").AsInteger(), round);
    EXPECT_EQ(document.Root().FindObject("pad").AsStringView().size(), static_cast<std::size_t>(round * 10));
  }
  EXPECT_FALSE(document.DecodeFromBytes(Hex("c1")));
  EXPECT_FALSE(document.Root().Exists());
  EXPECT_FALSE(MsgPackWriter::FromDescription("{broken"));
  EXPECT_FALSE(MsgPackWriter::FromDescription("\"bin:zz\""));
}

namespace {

// [[0, 1, ..., 127, 0, ...] x count, {"k0": 0, "k1": 1, ...} x pairs, [count times 7]]: large
// enough to fill several storage blocks of the document.
std::vector<uint8_t> LargeDocument(uint32_t count, uint16_t pairs) {
  std::vector<uint8_t> out = {0x93};
  auto array32 = [&out](uint32_t n) {
    out.push_back(0xdd);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(n >> shift));
  };
  array32(count);
  for (uint32_t i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(i % 128));
  out.insert(out.end(), {0xde, static_cast<uint8_t>(pairs >> 8), static_cast<uint8_t>(pairs)});
  for (uint16_t i = 0; i < pairs; ++i) {
    const std::string key = "k" + std::to_string(i);
    out.push_back(static_cast<uint8_t>(0xa0 | key.size()));
    out.insert(out.end(), key.begin(), key.end());
    out.insert(out.end(), {0xcd, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)});
  }
  array32(count);
  out.insert(out.end(), count, 7);
  return out;
}

void ExpectLargeDocument(const MsgPackNode& root, uint32_t count, uint16_t pairs) {
  ASSERT_EQ(root.Length(), 3u);
  const MsgPackNode first = root.Item(0);
  const MsgPackNode map = root.Item(1);
  const MsgPackNode last = root.Item(2);
  ASSERT_EQ(first.Length(), count);
  ASSERT_EQ(map.Length(), pairs);
  ASSERT_EQ(last.Length(), count);
  for (uint32_t i = 0; i < count; i += 997) ASSERT_EQ(first.Item(i).AsInteger(), i % 128) << i;
  EXPECT_EQ(first.Item(count - 1).AsInteger(), (count - 1) % 128);
  for (uint16_t i = 0; i < pairs; i += 101) {
    ASSERT_EQ(map.Item(i).name(), "k" + std::to_string(i));
    ASSERT_EQ(map.Item(i).AsInteger(), i);
  }
  const std::string lastKey = "K" + std::to_string(pairs - 1);
  EXPECT_EQ(map.FindObject(lastKey).AsInteger(), pairs - 1);
  for (uint32_t i = 0; i < count; i += 991) ASSERT_EQ(last.Item(i).AsInteger(), 7) << i;
  EXPECT_EQ(last.Item(count - 1).AsInteger(), 7);
  EXPECT_FALSE(last.Item(count).Exists());
}

}  // namespace

// A large answer fills several blocks of the document's storage; the next answers reuse them
// or, after a very large one, start afresh. No node of one answer may show through another.
TEST(MsgPackDocument, LargeAndSmallAnswersInTurnKeepTheirValues) {
  MsgPackDocument document;
  const auto large = LargeDocument(200000, 30000);
  const auto medium = LargeDocument(5000, 4000);
  ASSERT_TRUE(document.DecodeFromBytes(large));
  ExpectLargeDocument(document.Root(), 200000, 30000);
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(document.DecodeFromBytes(medium));
    ExpectLargeDocument(document.Root(), 5000, 4000);
    ASSERT_TRUE(document.DecodeFromBytes(Describe(R"({"a": [1, 2, {"b": "c"}]})")));
    EXPECT_EQ(document.Root().ForcePathObject("a/2/b").AsString(), "c");
    ASSERT_TRUE(document.DecodeFromBytes(large));
    ExpectLargeDocument(document.Root(), 200000, 30000);
  }
  // A refused answer in between leaves nothing behind.
  auto truncated = large;
  truncated.resize(truncated.size() - 1);
  EXPECT_FALSE(document.DecodeFromBytes(truncated));
  EXPECT_FALSE(document.Root().Exists());
  ASSERT_TRUE(document.DecodeFromBytes(medium));
  ExpectLargeDocument(document.Root(), 5000, 4000);
}
