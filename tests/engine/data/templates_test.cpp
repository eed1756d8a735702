/*
 * Builds object trees from JSON templates and checks the names, places, field values, references
 * and event calls they end up with. The fixture registers one component that has a field of every
 * kind, then loads templates either from the source tree's content folder or from texts held in
 * memory for the failure cases. A load first gets a parsed template, which is cached by name, and
 * then makes a separate copy from it; the asynchronous test takes these two steps one at a time.
 * Because of that cache, a test that serves a new text under a name already used must clear it
 * first.
 */
#include "engine/data/templates.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/engine.h"
#include "engine/data/assets.h"

namespace {

using engine::Json;

/// A keyframed curve stand-in: any type with FromJson / ToJson is a field type.
struct TestCurve {
  // Time and value pairs, kept in the order the file lists them; nothing here sorts them.
  std::vector<std::pair<float, float>> keys;
  // Returns false with a message in error when the shape is wrong. The checks run from left to
  // right, so j["keys"] is looked up only once the key is known to exist. A bad key stops the loop
  // with the earlier ones already in out: [[0, 1], [2]] leaves one key behind, so a caller must
  // not use out after a failure.
  static bool FromJson(const Json& j, TestCurve& out, std::string& error) {
    if (!j.is_object() || !j.contains("keys") || !j["keys"].is_array()) {
      error = "a curve is {\"keys\": [[time, value], ...]}";
      return false;
    }
    // The target may already hold a curve, and without this the new keys would be appended to the
    // old ones.
    out.keys.clear();
    for (const auto& k : j["keys"]) {
      if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
        error = "a key is [time, value]";
        return false;
      }
      out.keys.emplace_back(k[0].get<float>(), k[1].get<float>());
    }
    return true;
  }
  // Writes the same shape that FromJson accepts, so a dumped curve can be applied to another
  // component.
  Json ToJson() const {
    Json keys_json = Json::array();
    for (const auto& [t, v] : keys) keys_json.push_back({t, v});
    return {{"keys", keys_json}};
  }
};

// Channels are fractions, with opaque white as the default. A file's hex pair 80 is 128 and is
// read as 128/255, about 0.502.
struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
};

enum class Mode : std::int32_t { Slow = 0, Fast = 1 };
// These are the spellings used in templates and in dumps. A name outside the table, such as
// "Medium", fails the load.
constexpr engine::EnumName<Mode> kModeNames[] = {{"Slow", Mode::Slow}, {"Fast", Mode::Fast}};

/// A component with a field of every kind.
class TestTuned : public engine::Component {
  BUNKER_COMPONENT(TestTuned)
public:
  int count = 0;
  float speed = 0;
  bool visible = false;
  std::string label;
  Rgba tint;
  engine::Vec3 offset;
  Mode mode = Mode::Slow;
  engine::Object* target = nullptr;
  engine::Ref<TestTuned> targetTuned;
  std::vector<engine::Object*> points;
  std::map<int, std::string> table;
  TestCurve curve;
  engine::Event<int> onFire;

  // Bump and Mark leave their traces in bumped and marks. Neither is listed in DescribeFields, so
  // templates cannot set them and dumps do not show them.
  int bumped = 0;
  std::vector<int> marks;
  // The starting text tells an Awake that did not run from one that ran too early, which would
  // have copied a still empty label.
  std::string labelAtAwake = "(no awake)";

  void Bump(int by) { bumped += by; }
  void Mark(int value) { marks.push_back(value); }

  // The names given here are the keys used in template files, and the same list serves both
  // reading and dumping. Methods must be listed as well before an event in a template can call
  // them: "Explode" is not, so a template naming it is refused.
  static void DescribeFields(auto& f) {
    f.Field("count", &TestTuned::count);
    f.Field("speed", &TestTuned::speed);
    f.Field("visible", &TestTuned::visible);
    f.Field("label", &TestTuned::label);
    f.Field("tint", &TestTuned::tint);
    f.Field("offset", &TestTuned::offset);
    f.Field("mode", &TestTuned::mode, kModeNames);
    f.Field("target", &TestTuned::target);
    f.Field("targetTuned", &TestTuned::targetTuned);
    f.Field("points", &TestTuned::points);
    f.Field("table", &TestTuned::table);
    f.Field("curve", &TestTuned::curve);
    f.Field("onFire", &TestTuned::onFire);
    f.Method("Bump", &TestTuned::Bump);
    f.Method("Mark", &TestTuned::Mark);
  }

protected:
  void Awake() override { labelAtAwake = label; }
};

/// Templates read from the source tree's content/ (the same layout as the build's res/).
struct TemplatesFixture : ::testing::Test {
  engine::Engine engine;
  engine::Assets assets{{"", std::filesystem::path(BUNKER_SOURCE_DIR) / "content"}};
  engine::Templates templates{engine, assets};

  // Without this registration the type name "TestTuned" would be refused as an unknown component,
  // just as "NoSuchThing" is.
  TemplatesFixture() { templates.Register<TestTuned>(); }

  /// Serves texts from memory for the error cases; other paths come from content/.
  void Serve(std::map<std::string, std::string> texts) {
    // The texts are moved into the lambda because it is called long after Serve has returned. Keys
    // are template names as passed to Load, without the folder or the .json ending that error
    // messages show. Names not in the map fall through to the assets, so a served text can still
    // nest a template from content.
    templates.SetSource([this, texts = std::move(texts)](std::string_view path) -> std::optional<std::string> {
      if (const auto it = texts.find(std::string(path)); it != texts.end()) return it->second;
      return templates.ReadFromAssets(path);
    });
  }
};

TEST_F(TemplatesFixture, TreeIsBuiltNamedAndFoundByPath) {
  engine::Object* tree = templates.Load("Test/Tree");
  ASSERT_NE(tree, nullptr) << templates.LastError();
  EXPECT_EQ(tree->Name(), "Tree");  // named after the last path part
  EXPECT_EQ(tree->Layer(), 5);

  engine::Object* button = tree->Find("Top/BtnStart");
  ASSERT_NE(button, nullptr);
  // The engine's search path starts with the root object's name, while the tree's own search
  // starts below the root.
  EXPECT_EQ(engine.Find("Tree/Top/BtnStart"), button);
  EXPECT_FLOAT_EQ(button->LocalRotation(), 90.0f);
  EXPECT_EQ(tree->Find("Top")->LocalPosition(), engine::Vec3(10, 20, 0));
  EXPECT_EQ(tree->Find("Top")->LocalScale(), engine::Vec3(2, 2, 1));

  // Every field kind took its value, before Awake ran.
  auto* root = tree->GetComponent<TestTuned>();
  ASSERT_NE(root, nullptr);
  // The label was already "root" when Awake copied it, which proves that fields are filled before
  // Awake runs.
  EXPECT_EQ(root->labelAtAwake, "root");
  EXPECT_EQ(root->count, 3);
  EXPECT_FLOAT_EQ(root->speed, 1.5f);
  EXPECT_TRUE(root->visible);
  EXPECT_FLOAT_EQ(root->tint.g, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(root->tint.a, 128.0f / 255.0f);
  EXPECT_EQ(root->offset, engine::Vec3(1, 2, 3));
  EXPECT_EQ(root->mode, Mode::Fast);
  EXPECT_EQ(root->target, button);
  EXPECT_EQ(root->targetTuned.Get(), tree->Find("Top")->GetComponent<TestTuned>());
  ASSERT_EQ(root->points.size(), 3u);
  EXPECT_EQ(root->points[1], button);
  // A reference list may also name the template's own root, not just objects below it.
  EXPECT_EQ(root->points[2], tree);
  EXPECT_EQ(root->table.at(20), "twenty");
  ASSERT_EQ(root->curve.keys.size(), 2u);
  EXPECT_FLOAT_EQ(root->curve.keys[1].second, 2.0f);

  // Inactive objects and disabled components stay off.
  engine::Object* hidden = tree->Find("Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->ActiveSelf());
  EXPECT_FALSE(hidden->GetComponent<TestTuned>()->Enabled());
  // The engine's search skips inactive objects unless its second argument is true, whereas the
  // search from the tree above found the same object without asking.
  EXPECT_EQ(engine.Find("Tree/Hidden"), nullptr);
  EXPECT_EQ(engine.Find("Tree/Hidden", true), hidden);

  // Nested templates: references start at the nested file's own root.
  engine::Object* card0 = tree->Find("Card0");
  ASSERT_NE(card0, nullptr);
  EXPECT_EQ(card0->LocalPosition(), engine::Vec3(0, -100, 0));
  // The target resolves inside Card0 even though Card0 sits in a larger tree, so a nested
  // template's references do not depend on where it is placed.
  EXPECT_EQ(card0->GetComponent<TestTuned>()->target, card0->Find("Icon"));
  engine::Object* card = tree->Find("Card");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->GetComponent<TestTuned>()->target, card->Find("Icon"));
}

// Both copies come from one template, so references or bound calls stored in the shared template
// instead of each copy would make the two trees point into each other.
TEST_F(TemplatesFixture, EachCopyHasItsOwnReferencesAndBoundCalls) {
  engine::Object* a = templates.Load("Test/Tree");
  engine::Object* b = templates.Load("Test/Tree");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetComponent<TestTuned>()->target, a->Find("Top/BtnStart"));
  EXPECT_EQ(b->GetComponent<TestTuned>()->target, b->Find("Top/BtnStart"));

  // The button's event calls Bump with its constant and passes its own value to Mark.
  auto* button = b->Find("Top/BtnStart")->GetComponent<TestTuned>();
  ASSERT_EQ(button->onFire.PersistentCount(), 2u);
  button->onFire.Invoke(7);
  // The event was fired with 7 but Bump received 5, the constant from the template; only Mark
  // received the fired value.
  EXPECT_EQ(button->bumped, 5);
  EXPECT_EQ(b->GetComponent<TestTuned>()->marks, std::vector<int>{7});
  EXPECT_TRUE(a->GetComponent<TestTuned>()->marks.empty());

  // A call whose target is gone is skipped.
  engine.Destroy(b);
  engine.Step(1.0f / 60.0f);
  // This button belongs to the surviving copy. Its calls still reach their own root, whose marks
  // were empty until now, so destroying b took nothing from a.
  auto* other = a->Find("Top/BtnStart")->GetComponent<TestTuned>();
  other->onFire.Invoke(1);
  EXPECT_EQ(a->GetComponent<TestTuned>()->marks, std::vector<int>{1});
}

// A failed load returns null and leaves its reason in LastError, which names the template asked
// for. A path that climbs out of the template folder also gives none.
TEST_F(TemplatesFixture, MissingTemplateGivesNone) {
  EXPECT_EQ(templates.Load("World/Eff/NoSuchEffect"), nullptr);
  EXPECT_NE(templates.LastError().find("World/Eff/NoSuchEffect"), std::string::npos);
  EXPECT_EQ(templates.Load("../outside"), nullptr);
  EXPECT_EQ(templates.Get("Test/Nope"), nullptr);
}

// A broken template fails as a whole, with a message that names the file and the field.
TEST_F(TemplatesFixture, BrokenTemplatesNameFileAndField) {
  struct Case {
    std::string text;
    std::vector<std::string> expected;  // parts of the message
  };
  // Each expected part is searched for separately, so the rest of a message may be reworded
  // freely. 1e300 is a valid JSON number but far above the largest float, about 3.4e38, hence the
  // range error. The "[1]" for points is the zero-based position of the bad entry: "A" is at 0 and
  // 3 at 1. The template that lists itself as a child must be refused, as building it would never
  // end.
  const std::vector<Case> cases = {
      {R"({"components": [{"type": "NoSuchThing"}]})", {"templates/Bad.json", "unknown component", "NoSuchThing"}},
      {R"({"children": [{"name": "Top", "components": [{"type": "TestTuned", "fields": {"speeed": 1}}]}]})",
       {"templates/Bad.json", "Bad/Top", "TestTuned", "\"speeed\""}},
      {R"({"components": [{"type": "TestTuned", "fields": {"count": "three"}}]})",
       {"templates/Bad.json", "TestTuned.count", "integer"}},
      {R"({"components": [{"type": "TestTuned", "fields": {"mode": "Medium"}}]})",
       {"templates/Bad.json", "TestTuned.mode", "Medium"}},
      {R"({"components": [{"type": "TestTuned", "fields": {"tint": "#12"}}]})", {"TestTuned.tint"}},
      {R"({"components": [{"type": "TestTuned", "fields": {"speed": 1e300}}]})", {"TestTuned.speed", "range"}},
      {R"({"components": [{"type": "TestTuned", "fields": {"offset": [1, 2, 3, 4]}}]})", {"TestTuned.offset"}},
      {R"({"components": [{"type": "TestTuned", "fields": {"points": ["A", 3]}}]})", {"TestTuned.points", "[1]"}},
      {R"({"components": [{"type": "TestTuned", "fields": {"curve": {"keys": [[0]]}}}]})", {"TestTuned.curve"}},
      {R"({"components": [{"type": "TestTuned", "fields": {"onFire": [{"component": "TestTuned", "method": "Explode"}]}}]})",
       {"TestTuned.onFire", "Explode"}},
      {R"({"components": [{"type": "TestTuned", "fields": {"onFire": [{"component": "Ghost", "method": "Bump"}]}}]})",
       {"TestTuned.onFire", "Ghost"}},
      {R"({"colour": "red"})", {"templates/Bad.json", "unknown key \"colour\""}},
      {R"({"children": [{"name": "A", "template": "Test/Missing"}]})", {"templates/Bad.json", "Test/Missing"}},
      {R"({"children": [{"name": "A", "template": "Bad"}]})", {"templates/Bad.json", "contains itself"}},
      {R"({"components": [)", {"templates/Bad.json", "not valid JSON"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Every case is served under the name Bad, so the cache is emptied before the new text takes
    // its place.
    templates.ClearCache();
    Serve({{"Bad", c.text}});
    EXPECT_EQ(templates.Load("Bad"), nullptr);
    for (const auto& part : c.expected) EXPECT_NE(templates.LastError().find(part), std::string::npos) << templates.LastError();
  }
}

// These templates are well formed and fail only when a copy's references are looked up. In the
// first no object has the path; in the second the object A exists but lacks the component that the
// field asks for.
TEST_F(TemplatesFixture, UnresolvedReferenceFailsTheCopyWithoutRunningIt) {
  Serve({{"Dangling", R"({"components": [{"type": "TestTuned", "fields": {"target": "Nowhere/Else"}}]})"},
         {"NoComponent", R"({"children": [{"name": "A"}],
            "components": [{"type": "TestTuned", "fields": {"targetTuned": "A"}}]})"}});
  const std::size_t before = engine.ObjectCount();
  EXPECT_EQ(templates.Load("Dangling"), nullptr);
  EXPECT_NE(templates.LastError().find("templates/Dangling.json"), std::string::npos);
  EXPECT_NE(templates.LastError().find("Nowhere/Else"), std::string::npos);
  EXPECT_EQ(templates.Load("NoComponent"), nullptr);
  EXPECT_NE(templates.LastError().find("has no TestTuned"), std::string::npos);
  engine.Step(1.0f / 60.0f);
  // The count is compared after a frame, so the objects of a failed copy may go at once or during
  // the step, but none may remain.
  EXPECT_EQ(engine.ObjectCount(), before);
}

TEST_F(TemplatesFixture, DumpAndApplyShareTheFieldList) {
  engine::Object* tree = templates.Load("Test/Tree");
  ASSERT_NE(tree, nullptr);
  const Json dump = templates.Fields().Dump(*tree->GetComponent<TestTuned>());
  EXPECT_EQ(dump["mode"], "Fast");
  // The pairs are red, green, blue and alpha: FF is 1.0, 80 is 128/255 and 00 is 0.
  EXPECT_EQ(dump["tint"], "#FF800080");
  // The table has integer keys, but JSON object keys are text, so key 1 is written as "1".
  EXPECT_EQ(dump["table"]["1"], "one");
  // A dumped reference starts with the root's name, the form that engine.Find takes.
  EXPECT_EQ(dump["target"], "Tree/Top/BtnStart");
  EXPECT_EQ(dump["onFire"], Json::array());

  // Applying a dump's plain values to another component gives the same values.
  engine::Object* other = engine.CreateObject("Other");
  auto* copy = other->AddComponent<TestTuned>();
  Json plain = dump;
  // References and bound calls point at objects in the first tree, and Other has no such children,
  // so only plain values are carried over.
  for (const char* ref : {"target", "targetTuned", "points", "onFire"}) plain.erase(ref);
  std::string error;
  ASSERT_TRUE(templates.Fields().Apply(*copy, plain, error)) << error;
  Json again = templates.Fields().Dump(*copy);
  // These nine keys and the four erased above make up the whole field list; a new field in
  // DescribeFields belongs in one of the two lists.
  for (const char* key : {"count", "speed", "visible", "label", "tint", "offset", "mode", "table", "curve"}) {
    EXPECT_EQ(again[key], dump[key]) << key;
  }
  // The whole tree in the template layout.
  const Json tree_dump = templates.Fields().DumpTree(*tree);
  EXPECT_EQ(tree_dump["name"], "Tree");
  EXPECT_EQ(tree_dump["layer"], 5);
  EXPECT_EQ(tree_dump["components"][0]["type"], "TestTuned");
  EXPECT_EQ(tree_dump["components"][0]["fields"]["label"], "root");
  EXPECT_EQ(tree_dump["children"][0]["name"], "Top");
  EXPECT_FALSE(tree_dump["children"][0]["children"][0].contains("fields"));  // fields sit in components
  EXPECT_EQ(tree_dump["children"][0]["children"][0]["components"][0]["fields"]["label"], "button");
  EXPECT_EQ(tree_dump["children"][1]["active"], false);
  EXPECT_EQ(tree_dump["children"][1]["components"][0]["enabled"], false);

  // An unknown key makes Apply return false and is quoted in the error, as it is when a template
  // is loaded.
  EXPECT_FALSE(templates.Fields().Apply(*copy, {{"nope", 1}}, error));
  EXPECT_NE(error.find("\"nope\""), std::string::npos);
}

TEST_F(TemplatesFixture, AsyncLoadFinishesOverFramesAndUsesTheCache) {
  auto load = templates.GetAsync("Test/Tree");
  // The limit turns a load that never finishes into a failed check instead of an endless loop.
  int polls = 0;
  while (!load->Poll() && polls < 100) ++polls;
  ASSERT_TRUE(load->IsDone());
  ASSERT_TRUE(load->Result()) << templates.LastError();
  // The asynchronous load delivers only the template; objects come into being here, when a copy is
  // made.
  engine::Object* copy = templates.Instantiate(*load->Result());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->Find("Top/BtnStart"), nullptr);
  // Once cached the template is ready without a read.
  auto again = templates.GetAsync("Test/Tree");
  EXPECT_TRUE(again->IsDone());
  // Both loads give the same result, so the template was shared from the cache and not parsed
  // again.
  EXPECT_EQ(again->Result(), load->Result());

  auto missing = templates.GetAsync("Test/NotThere");
  // Finished does not mean found: a missing template completes on its first poll with an empty
  // result, so callers must check Result before using it.
  EXPECT_TRUE(missing->Poll());
  EXPECT_FALSE(missing->Result());
}

}  // namespace
