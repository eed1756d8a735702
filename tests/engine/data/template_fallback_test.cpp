// A template in the data folder that does not build (damaged, cut short, over its cap, naming an
// object that is not there, or with a damaged nested template) gives way to the built-in one,
// with a log line naming the file; a built-in template that does not build is reported as such.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/crypto/base64.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"
#include "tests/engine/data/temp_dir.h"
#include "tests/engine/log_lines.h"

namespace {

// The label shows which file a copy was built from, and the target field lets a template name an
// object that does not exist.
class Labelled : public engine::Component {
  BUNKER_COMPONENT(Labelled)
public:
  std::string label;
  engine::Object* target = nullptr;
  static void DescribeFields(auto& f) {
    f.Field("label", &Labelled::label);
    f.Field("target", &Labelled::target);
  }
};

// Screen nests Parts/Part, so a damaged Part.json in the data folder can break the nested template
// while Screen.json itself is still whole.
constexpr const char* kBuiltin =
    R"({"components": [{"type": "Labelled", "fields": {"label": "built-in"}}],
        "children": [{"name": "Part", "template": "Parts/Part"}]})";
constexpr const char* kBuiltinPart = R"({"components": [{"type": "Labelled", "fields": {"label": "part"}}]})";

// A linear congruential sequence from a fixed seed, so each run gets the same bytes and a failure
// can be repeated. The unsigned arithmetic wraps by definition, and each byte is taken from bits
// 16 to 23 of the state. A shorter result is a prefix of a longer one: Random(300) equals the
// first 300 bytes of Random(500).
std::string Random(std::size_t n) {
  std::string out;
  unsigned seed = 99;
  for (std::size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    out.push_back(static_cast<char>(seed >> 16));
  }
  return out;
}

class TemplateFallback : public ::testing::Test {
protected:
  TemplateFallback() {
    builtin.Put("templates/Screen.json", kBuiltin);
    builtin.Put("templates/Parts/Part.json", kBuiltinPart);
    templates.Register<Labelled>();
  }
  // Turns a missing copy or component into text, so a failed load shows up as a readable mismatch
  // instead of a null dereference.
  std::string LabelOf(engine::Object* copy) {
    if (copy == nullptr) return "(none)";
    const auto* c = copy->GetComponent<Labelled>();
    return c != nullptr ? c->label : "(no component)";
  }

  // The order matters: assets is built from the paths of both folders, and templates from engine
  // and assets. Destruction runs the other way, so the folders are removed last.
  engine::test::TempDir data, builtin;
  engine::Engine engine;
  engine::Assets assets{engine::AssetsConfig{data.Path(), builtin.Path()}};
  engine::Templates templates{engine, assets};
};

TEST_F(TemplateFallback, ADataFolderTemplateThatDoesNotBuildGivesWayToTheBuiltInOne) {
  const std::string whole = R"({"components": [{"type": "Labelled", "fields": {"label": "downloaded"}}]})";
  struct Case {
    const char* name;
    std::string file;     // below the data folder
    std::string content;  // what lies there
  };
  // Each case breaks a single file. In the over-the-cap case the JSON is whole and followed only
  // by spaces, so its size is the only thing wrong with it.
  const std::vector<Case> cases = {
      {"empty", "templates/Screen.json", ""},
      {"cut short", "templates/Screen.json", whole.substr(0, whole.size() / 2)},
      {"random bytes", "templates/Screen.json", Random(500)},
      {"Base64 of garbage", "templates/Screen.json", engine::crypto::Base64::Encode(engine::crypto::AsBytes(Random(300)))},
      {"over the cap", "templates/Screen.json", whole + std::string(engine::kMaxTemplateFileBytes, ' ')},
      {"an unknown field", "templates/Screen.json", R"({"components": [{"type": "Labelled", "fields": {"nope": 1}}]})"},
      {"an object that is not there", "templates/Screen.json",
       R"({"components": [{"type": "Labelled", "fields": {"label": "x", "target": "Nowhere"}}]})"},
      {"a damaged nested template", "templates/Parts/Part.json", "{\"components\": [{"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data.Put(c.file, c.content);
    // Each case loads the same name, so a template cached by the case before would hide the file
    // just written.
    templates.ClearCache();
    // A new catcher for each case keeps an earlier case's log lines from satisfying the checks
    // below.
    LogLines log;
    engine::Object* copy = templates.Load("Screen");
    EXPECT_EQ(LabelOf(copy), "built-in");
    // LabelOf accepts null, but the FindChild call below does not, so the test has to stop here.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(LabelOf(copy->FindChild("Part")), "part");
    const std::string lines = log.All();
    EXPECT_NE(lines.find(c.file), std::string::npos) << "the line names the file:\n" << lines;
    EXPECT_NE(lines.find("built-in one is used"), std::string::npos) << lines;
    EXPECT_EQ(data.Get(c.file), c.content) << "the data folder's file is left as it is";
    copy->Destroy();
    // A leftover Screen.json would still be broken when the last case damages only
    // Parts/Part.json, and that case would then prove nothing about nested templates.
    std::filesystem::remove(data / c.file);
  }
  // A good file in the data folder still comes first.
  data.Put("templates/Screen.json", whole);
  templates.ClearCache();
  EXPECT_EQ(LabelOf(templates.Load("Screen")), "downloaded");
}

TEST_F(TemplateFallback, TheReadOverFramesFallsBackTheSameWay) {
  // One text is JSON cut off after 6 bytes, the other is a single byte over the cap; the traced
  // size tells them apart.
  for (const std::string& content : {std::string("{\"comp"), std::string(engine::kMaxTemplateFileBytes + 1, ' ')}) {
    SCOPED_TRACE(content.size());
    data.Put("templates/Screen.json", content);
    templates.ClearCache();
    const auto load = templates.GetAsync("Screen");
    // Poll moves the load on and assets.Step runs the frame's share of asset work. The limit of
    // 100 rounds makes a stuck load fail at the IsDone check instead of hanging the test.
    for (int i = 0; i < 100 && !load->Poll(); ++i) assets.Step();
    ASSERT_TRUE(load->IsDone());
    ASSERT_NE(load->Result(), nullptr);
    engine::Object* copy = templates.Instantiate(*load->Result());
    EXPECT_EQ(LabelOf(copy), "built-in");
  }
}

TEST_F(TemplateFallback, ABuiltInTemplateThatDoesNotBuildIsReportedAndNothingIsMade) {
  builtin.Put("templates/Screen.json", "{\"cut");
  data.Put("templates/Screen.json", "{\"also cut");
  LogLines log;
  EXPECT_EQ(templates.Load("Screen"), nullptr);
  EXPECT_NE(templates.LastError().find("templates/Screen.json"), std::string::npos) << templates.LastError();
  EXPECT_NE(log.All().find("nor does the built-in one"), std::string::npos) << log.All();
  // Over the cap in the built-in resources: not read at all.
  std::filesystem::remove(data / "templates/Screen.json");
  // With the data folder's file gone, this one, a byte over the cap, is the only candidate left
  // for Screen.
  builtin.Put("templates/Screen.json", std::string(engine::kMaxTemplateFileBytes + 1, ' '));
  templates.ClearCache();
  EXPECT_EQ(templates.Load("Screen"), nullptr);
}

}  // namespace
