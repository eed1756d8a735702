// Extension helpers: short readers, enum parsing, shallow and deep copies.
#include "user/util/utile_class_em.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// None, the zero value, is also what Get_Enum returns for text it cannot match.
enum class EGrade : int32_t { None = 0, Normal = 1, Rare = 2 };

}  // namespace

// A specialisation must stand in a namespace that encloses its template, so the unnamed namespace
// is closed before it and opened again after it.
template <>
struct EnumNames<EGrade> {
  static constexpr EnumEntry<EGrade> entries[] = {{EGrade::None, "None"}, {EGrade::Normal, "Normal"}, {EGrade::Rare, "Rare"}};
};

namespace {

struct Record {
  int idx = 0;
  std::string name;
  // Neither JSON function below mentions this field. A JSON copy therefore keeps the new vector
  // made by this initialiser, while a plain copy shares the source's pointer.
  std::shared_ptr<std::vector<int>> shared = std::make_shared<std::vector<int>>();
  std::vector<int> values;
};

void to_json(nlohmann::json& j, const Record& r) { j = {{"idx", r.idx}, {"name", r.name}, {"values", r.values}}; }
void from_json(const nlohmann::json& j, Record& r) {
  j.at("idx").get_to(r.idx);
  j.at("name").get_to(r.name);
  j.at("values").get_to(r.values);
}

// Writes the key "v" but reads the key "missing", so reading back its own output throws.
// DeepCloneJson has to turn that into an empty result.
struct Broken {
  int v = 0;
};
void to_json(nlohmann::json& j, const Broken& b) { j = {{"v", b.v}}; }
void from_json(const nlohmann::json& j, Broken& b) { j.at("missing").get_to(b.v); }

TEST(Utile_Class_EM, ReadersGiveNeutralValues) {
  EXPECT_EQ(Utile_Class_EM::Get_Int32("abc"), 0);
  EXPECT_EQ(Utile_Class_EM::Get_Int32(" 12 "), 12);
  EXPECT_TRUE(Utile_Class_EM::Get_Boolean("TRUE"));
  EXPECT_FLOAT_EQ(Utile_Class_EM::Get_Float("1,000.5"), 1000.5f);
  // 70000 is above 65535, the largest 16-bit value. It reads as 0 and does not wrap round to 4464.
  EXPECT_EQ(Utile_Class_EM::Get_UInt16("70000"), 0);
  EXPECT_EQ(Utile_Class_EM::Get_Enum<EGrade>("rare"), EGrade::Rare);
  // No member has the value 7, so numeric text is held to the members that exist.
  EXPECT_EQ(Utile_Class_EM::Get_Enum<EGrade>("7"), EGrade::None);
  EXPECT_FALSE(Utile_Class_EM::HasTrigger(nullptr, "Close"));
  EXPECT_FALSE(Utile_Class_EM::HasTrigger(nullptr, 12));
}

TEST(Utile_Class_EM, CloneSharesObjectFieldsDeepCloneDoesNot) {
  Record source;
  source.idx = 3;
  source.name = "gear";
  source.values = {1, 2};
  source.shared->push_back(9);

  const auto shallow = Utile_Class_EM::Clone(&source);
  ASSERT_NE(shallow, nullptr);
  EXPECT_EQ(shallow->idx, 3);
  EXPECT_EQ(shallow->shared, source.shared);  // the same object
  // values is held by value, so growing the copy leaves the source with its two elements.
  shallow->values.push_back(3);
  EXPECT_EQ(source.values.size(), 2u);
  EXPECT_EQ(Utile_Class_EM::Clone<Record>(nullptr), nullptr);

  const auto deep = Utile_Class_EM::DeepCloneJson(&source);
  ASSERT_TRUE(deep.has_value());
  EXPECT_EQ(deep->name, "gear");
  EXPECT_EQ(deep->values, source.values);
  EXPECT_NE(deep->shared, source.shared);  // not written, so a fresh one
  EXPECT_FALSE(Utile_Class_EM::DeepCloneJson<Record>(nullptr).has_value());

  const Broken broken{5};
  EXPECT_FALSE(Utile_Class_EM::DeepCloneJson(&broken).has_value());
}

}  // namespace
