#include "engine/data/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <vector>

#include "tests/engine/data/temp_dir.h"

namespace {

using engine::SaveHookAction;
using engine::SaveStep;
using engine::Settings;
using engine::test::TempDir;

TEST(Settings, ValuesSurviveFlushAndReopen) {
  TempDir dir;
  const auto file = dir / "prefs/settings.json";
  {
    Settings s(file);
    EXPECT_EQ(s.GetInt("EffQuality", 2), 2);  // default when absent
    s.SetInt("EffQuality", 1);
    s.SetFloat("SND_0_Volume", 0.25f);
    s.SetString("UUID", "c0ffee");
    s.SetFloat("Inf", INFINITY);
    s.SetString("Odd", "line\nbreak \"quoted\" \xed\x95\x9c");
    EXPECT_TRUE(s.IsDirty());
    ASSERT_TRUE(s.Flush());
    EXPECT_FALSE(s.IsDirty());
  }
  Settings s(file);
  EXPECT_FALSE(s.LoadedDefaultsAfterDamage());
  EXPECT_EQ(s.GetInt("EffQuality"), 1);
  EXPECT_FLOAT_EQ(s.GetFloat("SND_0_Volume"), 0.25f);
  EXPECT_EQ(s.GetString("UUID"), "c0ffee");
  EXPECT_TRUE(std::isinf(s.GetFloat("Inf")));
  EXPECT_EQ(s.GetString("Odd"), "line\nbreak \"quoted\" \xed\x95\x9c");
}

TEST(Settings, KeyHoldsOneKindAndDeletes) {
  TempDir dir;
  Settings s(dir / "s.json");
  s.SetInt("k", 5);
  EXPECT_EQ(s.GetString("k", "none"), "none");  // another kind reads as the default
  EXPECT_FLOAT_EQ(s.GetFloat("k", -1.0f), -1.0f);
  s.SetString("k", "text");  // replaces the int
  EXPECT_EQ(s.GetInt("k", 7), 7);
  EXPECT_EQ(s.GetString("k"), "text");
  EXPECT_TRUE(s.HasKey("k"));
  s.DeleteKey("k");
  s.DeleteKey("never there");
  EXPECT_FALSE(s.HasKey("k"));
  s.SetInt("a", 1);
  s.SetInt("b", 2);
  s.DeleteAll();
  EXPECT_EQ(s.Count(), 0u);
  ASSERT_TRUE(s.Flush());
  Settings reopened(dir / "s.json");
  EXPECT_EQ(reopened.Count(), 0u);
}

TEST(Settings, DamagedFileIsReplacedByDefaults) {
  const std::vector<std::string> damaged = {
      "",                                              // empty file
      "{\"version\":1,\"ints\":{\"a\":1},\"flo",       // truncated mid-write
      "\x01\x02\xff garbage",                          // not JSON
      "[1,2,3]",                                       // not an object
      R"({"version":1,"ints":{"a":"x"},"floats":{},"strings":{}})",       // wrong kind
      R"({"version":1,"ints":{"a":99999999999},"floats":{},"strings":{}})",  // out of range
      R"({"version":1,"ints":{},"floats":{}})",                           // section missing
      R"({"version":1,"ints":{},"floats":{"a":1e300},"strings":{}})",     // beyond a float
  };
  for (const auto& content : damaged) {
    SCOPED_TRACE(content);
    TempDir dir;
    dir.Put("s.json", content);
    Settings s(dir / "s.json");
    EXPECT_TRUE(s.LoadedDefaultsAfterDamage());
    EXPECT_EQ(s.Count(), 0u);
    EXPECT_EQ(s.GetInt("a", 3), 3);
    // The damaged file stays as it is (nothing renamed or removed) until the next save writes a
    // good one.
    EXPECT_EQ(dir.Get("s.json"), content);
    EXPECT_FALSE(std::filesystem::exists(dir / "s.json.damaged"));
    s.SetInt("a", 4);
    ASSERT_TRUE(s.Flush());
    Settings again(dir / "s.json");
    EXPECT_FALSE(again.LoadedDefaultsAfterDamage());
    EXPECT_EQ(again.GetInt("a"), 4);
  }
}

// A save that dies (or fails) at any step leaves the old file whole and readable.
TEST(Settings, KillOrFailureAtEachSaveStepKeepsOldFile) {
  const std::vector<SaveStep> steps = {SaveStep::Open, SaveStep::Write, SaveStep::Sync, SaveStep::Close,
                                       SaveStep::Rename};
  for (const auto action : {SaveHookAction::Kill, SaveHookAction::Fail}) {
    for (const auto step : steps) {
      SCOPED_TRACE(std::string(engine::SaveStepName(step)) + (action == SaveHookAction::Kill ? " kill" : " fail"));
      TempDir dir;
      const auto file = dir / "s.json";
      {
        Settings s(file);
        s.SetInt("Gold", 100);
        s.SetString("Name", "old");
        ASSERT_TRUE(s.Flush());
      }
      const std::string old_bytes = dir.Get("s.json");
      {
        Settings s(file);
        s.SetInt("Gold", 250);
        s.SetString("Name", std::string(4096, 'n'));  // long enough for a partial write
        s.SetSaveHook([step, action](SaveStep at) { return at == step ? action : SaveHookAction::Continue; });
        EXPECT_FALSE(s.Flush());
        EXPECT_TRUE(s.IsDirty());
        EXPECT_EQ(dir.Get("s.json"), old_bytes);
        if (action == SaveHookAction::Fail) {
          // The error path cleans up its tmp file.
          EXPECT_FALSE(std::filesystem::exists(engine::AtomicFile::TempPath(file)));
        }
        // The next start reads the old values (and drops what the kill left behind).
        s.SetSaveHook({});
        EXPECT_TRUE(s.Reload());
        EXPECT_EQ(s.GetInt("Gold"), 100);
        EXPECT_EQ(s.GetString("Name"), "old");
        EXPECT_FALSE(std::filesystem::exists(engine::AtomicFile::TempPath(file)));
      }
    }
  }
}

TEST(Settings, KillAfterRenameKeepsNewFileAndLeftoverTmpIsIgnored) {
  TempDir dir;
  const auto file = dir / "s.json";
  {
    Settings s(file);
    s.SetInt("Gold", 1);
    s.SetSaveHook([](SaveStep at) { return at == SaveStep::SyncDir ? SaveHookAction::Kill : SaveHookAction::Continue; });
    EXPECT_FALSE(s.Flush());  // durability of the rename is not confirmed
    s.SetSaveHook({});
  }
  EXPECT_EQ(Settings(file).GetInt("Gold"), 1);

  // A killed save mid-write leaves a partial tmp file; loading ignores and removes it.
  dir.Put("s.json.tmp", "{\"ints\":{\"Gold\":");
  Settings s(file);
  EXPECT_EQ(s.GetInt("Gold"), 1);
  EXPECT_FALSE(std::filesystem::exists(engine::AtomicFile::TempPath(file)));
}

TEST(Settings, FailedSaveReportsAndALaterFlushSucceeds) {
  TempDir dir;
  Settings s(dir / "s.json");
  s.SetInt("a", 1);
  s.SetSaveHook([](SaveStep at) { return at == SaveStep::Sync ? SaveHookAction::Fail : SaveHookAction::Continue; });
  EXPECT_FALSE(s.Flush());
  EXPECT_FALSE(std::filesystem::exists(dir / "s.json"));
  s.SetSaveHook({});
  EXPECT_TRUE(s.Flush());
  EXPECT_EQ(Settings(dir / "s.json").GetInt("a"), 1);
}

/// A stand-in for the game's key-store cipher: reversible, and refuses foreign bytes.
class XorSealer : public engine::FileSealer {
public:
  explicit XorSealer(char key) : key_(key) {}
  std::string Seal(std::string_view plain) override {
    std::string out = "SEAL";
    for (const char c : plain) out.push_back(static_cast<char>(c ^ key_));
    return out;
  }
  std::optional<std::string> Open(std::string_view sealed) override {
    if (!sealed.starts_with("SEAL")) return std::nullopt;
    std::string out;
    for (const char c : sealed.substr(4)) out.push_back(static_cast<char>(c ^ key_));
    return out;
  }

private:
  char key_;
};

TEST(SecureStore, KeepsTokensOwnerOnlyAndSealed) {
  TempDir dir;
  const auto file = dir / "secure.dat";
  auto sealer = std::make_shared<XorSealer>('\x5a');
  {
    engine::SecureStore store(file, sealer);
    store.SetString("GoogleUserToken", "eyJ-secret-token");
    ASSERT_TRUE(store.Flush());
  }
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(dir.Get("secure.dat").find("eyJ-secret-token"), std::string::npos);
  EXPECT_EQ(engine::SecureStore(file, sealer).GetString("GoogleUserToken"), "eyJ-secret-token");

  // Sealed with another key: reported as damage, defaults, no crash.
  engine::SecureStore other(file, std::make_shared<XorSealer>('\x11'));
  EXPECT_TRUE(other.LoadedDefaultsAfterDamage());
  EXPECT_TRUE(other.GetString("GoogleUserToken").empty());
}

}  // namespace
