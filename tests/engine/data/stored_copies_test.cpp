// The stored settings and the protected store keep a second whole copy beside the file at each
// save, read it when the file itself does not read, leave damaged files where they are, refuse
// files over their cap before reading them, and report a save the system refuses (a file-size
// limit, a read-only folder) instead of dying or losing the old file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "engine/crypto/base64.h"
#include "engine/data/atomic_file.h"
#include "engine/data/settings.h"
#include "tests/engine/data/temp_dir.h"

namespace {

using engine::SaveHookAction;
using engine::SaveStep;
using engine::Settings;
using engine::test::TempDir;

/// A stand-in for the game's key-store cipher: reversible, and refuses foreign bytes.
class XorSealer : public engine::FileSealer {
public:
  std::string Seal(std::string_view plain) override {
    std::string out = "SEAL";
    for (const char c : plain) out.push_back(static_cast<char>(c ^ 0x5a));
    return out;
  }
  std::optional<std::string> Open(std::string_view sealed) override {
    if (!sealed.starts_with("SEAL")) return std::nullopt;
    std::string out;
    for (const char c : sealed.substr(4)) out.push_back(static_cast<char>(c ^ 0x5a));
    return out;
  }
};

std::string Random(std::size_t n, unsigned seed) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    out.push_back(static_cast<char>(seed >> 16));
  }
  return out;
}

/// The damages a stored file meets, each made from the file's whole bytes.
struct Damage {
  const char* name;
  std::function<std::string(const std::string& whole)> make;
};

const std::vector<Damage>& Damages() {
  static const std::vector<Damage> damages = {
      {"empty", [](const std::string&) { return std::string(); }},
      {"cut short", [](const std::string& whole) { return whole.substr(0, whole.size() / 2); }},
      {"random bytes", [](const std::string& whole) { return Random(whole.size() + 7, 42); }},
      {"Base64 of garbage", [](const std::string&) { return engine::crypto::Base64::Encode(engine::crypto::AsBytes(Random(300, 7))); }},
      {"over the cap", [](const std::string& whole) {
         // Whole values padded past 1 MB: only the size is wrong.
         return whole + std::string(engine::kMaxSettingsFileBytes, ' ');
       }},
  };
  return damages;
}

class StoredCopies : public ::testing::TestWithParam<std::tuple<std::size_t, bool>> {
protected:
  std::unique_ptr<Settings> Open() {
    const bool sealed = std::get<1>(GetParam());
    if (sealed) return std::make_unique<engine::SecureStore>(dir / "secure.dat", std::make_shared<XorSealer>());
    return std::make_unique<Settings>(dir / "secure.dat");
  }
  TempDir dir;
};

// The player's key written once, then a later save: the file damaged in any way gives way to
// its copy, which lost nothing, and the damaged file stays byte for byte until a save.
TEST_P(StoredCopies, ADamagedFileGivesWayToItsSecondCopy) {
  const Damage& damage = Damages()[std::get<0>(GetParam())];
  SCOPED_TRACE(damage.name);
  {
    auto store = Open();
    store->SetString("GuestId", "guest-0123456789abcdef");
    store->SetInt("Round", 1);
    ASSERT_TRUE(store->Flush());
    store->SetInt("Round", 2);
    ASSERT_TRUE(store->Flush());
  }
  const std::string broken = damage.make(dir.Get("secure.dat"));
  dir.Put("secure.dat", broken);
  {
    auto store = Open();
    EXPECT_TRUE(store->LoadedSecondCopy());
    EXPECT_FALSE(store->LoadedDefaultsAfterDamage());
    EXPECT_EQ(store->GetString("GuestId"), "guest-0123456789abcdef");
    EXPECT_EQ(store->GetInt("Round"), 2) << "the last save's values";
    EXPECT_NE(store->DamageNote().find("secure.dat"), std::string::npos);
    EXPECT_EQ(dir.Get("secure.dat"), broken) << "a damaged file is left as it is";
    EXPECT_FALSE(std::filesystem::exists(dir / "secure.dat.damaged"));
    store->SetInt("Round", 3);
    ASSERT_TRUE(store->Flush());
  }
  auto store = Open();
  EXPECT_FALSE(store->LoadedSecondCopy());
  EXPECT_EQ(store->GetInt("Round"), 3);
  EXPECT_EQ(store->GetString("GuestId"), "guest-0123456789abcdef");
}

// Both copies damaged: defaults, reported, and both files left for whoever looks at them.
TEST_P(StoredCopies, BothCopiesDamagedGiveDefaultsAndStayAsTheyAre) {
  const Damage& damage = Damages()[std::get<0>(GetParam())];
  SCOPED_TRACE(damage.name);
  {
    auto store = Open();
    store->SetString("GuestId", "guest-0123456789abcdef");
    ASSERT_TRUE(store->Flush());
  }
  const std::string broken = damage.make(dir.Get("secure.dat"));
  dir.Put("secure.dat", broken);
  dir.Put("secure.dat.prev", broken);
  auto store = Open();
  EXPECT_TRUE(store->LoadedDefaultsAfterDamage());
  EXPECT_FALSE(store->LoadedSecondCopy());
  EXPECT_EQ(store->Count(), 0u);
  EXPECT_NE(store->DamageNote().find("secure.dat.prev"), std::string::npos) << store->DamageNote();
  EXPECT_EQ(dir.Get("secure.dat"), broken);
  EXPECT_EQ(dir.Get("secure.dat.prev"), broken);
}

INSTANTIATE_TEST_SUITE_P(EachDamage, StoredCopies,
                         ::testing::Combine(::testing::Range<std::size_t>(0, 5), ::testing::Bool()),
                         [](const auto& info) {
                           std::string name = Damages()[std::get<0>(info.param)].name;
                           std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                           return name + (std::get<1>(info.param) ? "Sealed" : "Plain");
                         });

TEST(StoredCopiesSaves, EachSaveWritesBothCopiesAndAMissingFileReadsItsCopy) {
  TempDir dir;
  const auto file = dir / "s.json";
  {
    Settings s(file);
    for (int v = 1; v <= 3; ++v) {
      s.SetInt("v", v);
      ASSERT_TRUE(s.Flush());
      EXPECT_EQ(dir.Get("s.json.prev"), dir.Get("s.json")) << v;
    }
  }
  std::filesystem::remove(file);
  Settings s(file);
  EXPECT_TRUE(s.LoadedSecondCopy());
  EXPECT_EQ(s.GetInt("v"), 3);
}

// A save killed at any step of either file's write leaves a whole version to read: the old one
// or the new one, never defaults.
TEST(StoredCopiesSaves, AKillAtAnyStepOfEitherWriteLeavesAWholeVersion) {
  const std::vector<SaveStep> steps = {SaveStep::Open,  SaveStep::Write,  SaveStep::Sync,
                                       SaveStep::Close, SaveStep::Rename, SaveStep::SyncDir};
  for (int write = 0; write < 2; ++write) {  // 0: the second copy, 1: the file itself
    for (const SaveStep step : steps) {
      SCOPED_TRACE(std::string(write == 0 ? "second copy, " : "file, ") + std::string(engine::SaveStepName(step)));
      TempDir dir;
      const auto file = dir / "s.json";
      {
        Settings s(file);
        s.SetInt("Gold", 100);
        ASSERT_TRUE(s.Flush());
      }
      {
        Settings s(file);
        s.SetInt("Gold", 250);
        s.SetString("Pad", std::string(4096, 'p'));  // long enough for a partial write
        int seen = 0;
        s.SetSaveHook([&seen, write, step](SaveStep at) {
          if (at != step) return SaveHookAction::Continue;
          return seen++ == write ? SaveHookAction::Kill : SaveHookAction::Continue;
        });
        EXPECT_FALSE(s.Flush());
      }
      Settings after(file);
      EXPECT_FALSE(after.LoadedDefaultsAfterDamage());
      const int gold = after.GetInt("Gold");
      EXPECT_TRUE(gold == 100 || gold == 250) << gold;
      EXPECT_FALSE(std::filesystem::exists(engine::AtomicFile::TempPath(file)));
      EXPECT_FALSE(std::filesystem::exists(engine::AtomicFile::TempPath(Settings::SecondCopyPath(file))));
    }
  }
}

TEST(StoredCopiesSaves, AFailedCopyStillSavesTheFileAndASaveOverTheCapIsRefused) {
  TempDir dir;
  const auto file = dir / "s.json";
  Settings s(file);
  s.SetInt("a", 1);
  ASSERT_TRUE(s.Flush());
  s.SetInt("a", 2);
  ASSERT_TRUE(s.Flush());
  // The second copy cannot be written: the file itself still takes the new values.
  int opens = 0;
  s.SetSaveHook([&opens](SaveStep at) {
    return at == SaveStep::Open && opens++ == 0 ? SaveHookAction::Fail : SaveHookAction::Continue;
  });
  s.SetInt("a", 3);
  EXPECT_TRUE(s.Flush());
  EXPECT_EQ(opens, 2);
  s.SetSaveHook({});
  EXPECT_EQ(Settings(file).GetInt("a"), 3);

  // Values that would make a file the next start refuses are not written at all.
  const std::string before = dir.Get("s.json");
  s.SetString("huge", std::string(engine::kMaxSettingsFileBytes, 'x'));
  EXPECT_FALSE(s.Flush());
  EXPECT_TRUE(s.IsDirty());
  EXPECT_EQ(dir.Get("s.json"), before);
}

// Saves the system refuses: a file-size limit (with SIGXFSZ ignored, as the programs do at
// start) and a read-only folder. Each save reports the failure and keeps the old file whole.
class RefusedSaves : public ::testing::Test {
protected:
  void SetUp() override {
    Settings s(dir / "s.json");
    s.SetInt("a", 1);
    ASSERT_TRUE(s.Flush());
    before = dir.Get("s.json");
  }
  TempDir dir;
  std::string before;
};

TEST_F(RefusedSaves, AFileSizeLimitIsAReportedFailure) {
  Settings s(dir / "s.json");
  s.SetString("name", std::string(200, 'n'));
  const auto old = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool flushed = s.Flush();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old);
  EXPECT_FALSE(flushed);
  EXPECT_TRUE(s.IsDirty()) << "the values wait for a later save";
  EXPECT_EQ(dir.Get("s.json"), before);
  EXPECT_EQ(Settings(dir / "s.json").GetInt("a"), 1);
  EXPECT_TRUE(s.Flush()) << "once the limit is gone";
}

TEST_F(RefusedSaves, AReadOnlyFolderIsAReportedFailure) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root, where permission bits do not stop writes";
  Settings s(dir / "s.json");
  s.SetInt("a", 2);
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
  const bool flushed = s.Flush();
  ::chmod(dir.Path().c_str(), 0755);
  EXPECT_FALSE(flushed);
  EXPECT_EQ(dir.Get("s.json"), before);
}

TEST(ReadWholeFile, ReadsUpToItsCapAndRefusesTheRestUnread) {
  TempDir dir;
  dir.Put("ten", "0123456789");
  std::filesystem::create_directories(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::uint64_t cap;
    bool read, missing, tooLarge;
  };
  const std::vector<Case> cases = {
      {"ten", 10, true, false, false},   {"ten", 9, false, false, true},   {"ten", 0, false, false, true},
      {"none", 10, false, true, false},  {"folder", 10, false, false, false},
      {"pipe", 10, false, false, false},  // refused at once instead of waiting for a writer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " cap " + std::to_string(c.cap));
    const engine::ReadResult r = engine::ReadWholeFile(dir / c.name, c.cap);
    EXPECT_EQ(r.bytes.has_value(), c.read);
    EXPECT_EQ(r.missing, c.missing);
    EXPECT_EQ(r.too_large, c.tooLarge);
    if (c.read) {
      EXPECT_EQ(*r.bytes, "0123456789");
    } else {
      EXPECT_FALSE(r.error.empty());
    }
  }
}

}  // namespace
