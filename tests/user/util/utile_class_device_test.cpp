// Language, country and device identity over stored settings and the device stand-in.
#include "user/util/utile_class_device.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <regex>

#include "engine/data/settings.h"
#include "engine/services/device_stand_in.h"

namespace {

using engine::services::SystemLanguage;
using D = Utile_Class_Device;

// Each test gets its own settings file, named by process and test, so tests can run side by side
// without seeing each other's stored values.
class Identity : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("identity_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    settings_ = std::make_unique<engine::Settings>(dir_ / "settings.json");
  }
  void TearDown() override {
    // The settings object is released before the directory that holds its file is removed.
    settings_.reset();
    std::filesystem::remove_all(dir_);
  }
  /// Simulates a restart: the stored file is read again.
  void Restart() {
    // The old object is gone before the new one opens the same file, so what a test reads
    // afterwards comes from disk and not from memory.
    settings_.reset();
    settings_ = std::make_unique<engine::Settings>(dir_ / "settings.json");
  }

  std::filesystem::path dir_;
  std::unique_ptr<engine::Settings> settings_;
  engine::services::DeviceStandIn device_;
};

TEST_F(Identity, LanguageComesFromTheStoredCodeOrTheDevice) {
  struct Case {
    SystemLanguage device;
    // The rows with a stored code all have a Korean device, so KO would reveal that the device was
    // asked. "garbage" gives EN: a stored code that is not offered leads to English, not back to
    // the device's language.
    const char* stored;  // nullptr: nothing stored
    LanguageCode expected;
  } cases[] = {
      {SystemLanguage::Korean, nullptr, LanguageCode::KO},
      {SystemLanguage::Thai, nullptr, LanguageCode::EN},        // "th" is not offered
      {SystemLanguage::Indonesian, nullptr, LanguageCode::EN},  // "jv" is not offered
      {SystemLanguage::ChineseTraditional, nullptr, LanguageCode::TW},
      {SystemLanguage::Unknown, nullptr, LanguageCode::EN},
      {SystemLanguage::Korean, "zh-CN", LanguageCode::EN},
      {SystemLanguage::Korean, "zh-TW", LanguageCode::TW},
      {SystemLanguage::Korean, "fr", LanguageCode::FR},
      {SystemLanguage::Korean, "garbage", LanguageCode::EN},
  };
  for (const auto& c : cases) {
    // Without this the code stored by one row would still decide the language of the next row that
    // stores nothing.
    settings_->DeleteAll();
    if (c.stored != nullptr) settings_->SetString("LanguageCode", c.stored);
    device_.facts.language = c.device;
    D identity(*settings_, device_, "");
    identity.SetAppInfo();
    EXPECT_EQ(identity.m_Language(), c.expected) << (c.stored ? c.stored : "device");
  }
}

TEST_F(Identity, ChangingTheLanguageStoresItsCode) {
  device_.facts.language = SystemLanguage::Thai;
  {
    // The inner block ends this object before the restart, so only the settings carry the language
    // over.
    D identity(*settings_, device_, "");
    identity.SetAppInfo();
    EXPECT_EQ(identity.m_LanguageCode(), "en");
    identity.m_Language(LanguageCode::JA);
    EXPECT_EQ(identity.m_LanguageName(), "日本語");
    // This replaces the Japanese chosen above, so finding "en" after the restart shows that the
    // change was written and not skipped.
    identity.m_Language(LanguageCode::TH);  // not offered: stored as "en"
  }
  Restart();
  EXPECT_EQ(settings_->GetString("LanguageCode"), "en");
  EXPECT_EQ(D::Get_LanguageName(LanguageCode::TH), "English");
  EXPECT_EQ(D::Get_LanguageName(LanguageCode::DE), "Deutsche");
  // MAX and negative values are not languages; they get the English code, so a number cast from
  // elsewhere still gives a usable text.
  EXPECT_EQ(D::Get_LanguageCode(LanguageCode::MAX), "en");
  EXPECT_EQ(D::Get_LanguageCode(static_cast<LanguageCode>(-3)), "en");
  EXPECT_TRUE(D::IsUseLanguage(LanguageCode::IT));
  EXPECT_FALSE(D::IsUseLanguage(LanguageCode::CN));
  EXPECT_EQ(D::Get_LanguageCode(static_cast<SystemLanguage>(99)), "en");
  // Hebrew gives the older ISO code "iw", not today's "he".
  EXPECT_EQ(D::Get_LanguageCode(SystemLanguage::Hebrew), "iw");
}

TEST_F(Identity, CountryLookupFallsBackWithoutStoringIt) {
  device_.facts.language = SystemLanguage::English;
  D identity(*settings_, device_, "");
  // A true result asks the caller to look the country up; it does not mean that a country was
  // found.
  EXPECT_TRUE(identity.SetAppInfo());  // nothing stored: look it up
  identity.ApplyTraceAnswer("");        // no network answer
  // Fills in the device language's country only because no answer has set one. It is kept in
  // memory alone: a stored guess would stop the look-up at the next start.
  identity.FinishCountryLookup();
  EXPECT_EQ(identity.CountryCode(), "US");
  EXPECT_FALSE(settings_->HasKey("CountryCode"));

  D next(*settings_, device_, "");
  EXPECT_TRUE(next.SetAppInfo());  // looked up again at the next start
  next.ApplyTraceAnswer("fl=1\nip=203.0.113.9\nloc=KR\nloc=JP\n");  // the last one counts
  next.FinishCountryLookup();
  EXPECT_EQ(next.CountryCode(), "JP");
  Restart();
  D third(*settings_, device_, "");
  // The stored "JP" is read back, so no look-up is asked for and the country is there at once.
  EXPECT_FALSE(third.SetAppInfo());
  EXPECT_EQ(third.CountryCode(), "JP");
}

TEST_F(Identity, OnlyTwoCapitalLettersAreACountry) {
  D identity(*settings_, device_, "");
  // The less obvious entries are "KR\n", where a line end follows a valid code, and the last one,
  // an accented capital and an X: two letters to the eye but three bytes, and only A to Z count.
  for (const char* bad : {"", "K", "kr", "KOR", "K1", "../", "<b>", "KR\n", " KR", "\xC3\x84X"}) {
    EXPECT_FALSE(identity.SetContryCode(bad)) << bad;
  }
  EXPECT_TRUE(identity.CountryCode().empty());
  identity.ApplyTraceAnswer("loc=../../etc\n");
  identity.ApplyTraceAnswer("loc=<color=red>\n");
  EXPECT_TRUE(identity.CountryCode().empty());
  // Blanks and the carriage return around the line are cut off before the value is checked, so the
  // strict rule still accepts it.
  identity.ApplyTraceAnswer("  loc=DE  \r\n");
  EXPECT_EQ(identity.CountryCode(), "DE");
  // A damaged stored value is looked up again rather than used.
  settings_->SetString("CountryCode", "../x");
  D next(*settings_, device_, "");
  EXPECT_TRUE(next.SetAppInfo());
  EXPECT_TRUE(next.CountryCode().empty());
}

TEST_F(Identity, TraceLinesNeedKeyAndValue) {
  // Of the lines for "ip", one has an empty value and one has no equals sign, and both are
  // dropped, as is the line without a key. The two that remain keep their order, with the blanks
  // around the last one removed.
  const auto values = D::ParseTraceValues("ip=1.2.3.4\n=x\nip=\nip\n ip=5.6.7.8 \nloc=KR", "ip");
  EXPECT_EQ(values, (std::vector<std::string>{"1.2.3.4", "5.6.7.8"}));
}

TEST_F(Identity, HttpCountryAnswer) {
  D identity(*settings_, device_, "");
  // The result says whether the text could be read as JSON, not whether it named a country: a
  // "fail" answer returns true but its "FR" is not taken.
  EXPECT_TRUE(identity.ApplyIpapiAnswer(R"({"status":"fail","countryCode":"FR"})"));
  EXPECT_TRUE(identity.CountryCode().empty());
  EXPECT_TRUE(identity.ApplyIpapiAnswer(R"({"status":"success","countryCode":"FR","lat":1.5,"city":"Paris"})"));
  EXPECT_EQ(identity.CountryCode(), "FR");
  EXPECT_FALSE(identity.ApplyIpapiAnswer("not json"));
  // The number in place of a text neither fails the call nor clears the "FR" set before.
  EXPECT_TRUE(identity.ApplyIpapiAnswer(R"({"status":"success","countryCode":5})"));  // wrong type: ignored
  EXPECT_EQ(identity.CountryCode(), "FR");
  // Fields may be missing: an answer with nothing but "lat" still parses.
  EXPECT_FLOAT_EQ(D::ParseIpapi(R"({"lat":1.5})")->lat, 1.5f);
}

TEST_F(Identity, DeviceLanguageCountries) {
  EXPECT_EQ(D::Get_CountryCode(SystemLanguage::Korean), "KR");
  EXPECT_EQ(D::Get_CountryCode(SystemLanguage::English), "US");
  EXPECT_EQ(D::Get_CountryCode(SystemLanguage::Unknown), "US");
  EXPECT_EQ(D::Get_CountryCode(static_cast<SystemLanguage>(500)), "US");
  // Tries the values 0 to 42 one by one, so a table entry that is not two capital letters is
  // caught along with its index.
  for (int i = 0; i <= 42; ++i) {
    EXPECT_TRUE(D::IsCountryCode(D::Get_CountryCode(static_cast<SystemLanguage>(i)))) << i;
  }
}

TEST_F(Identity, UuidIsMadeOnceAndKept) {
  // The fixed 4 and the choice of 8, 9, a or b mark a random (version 4) UUID in its standard
  // layout.
  const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::string first;
  {
    D identity(*settings_, device_, "");
    // An empty argument means: keep the stored identity, or make and store a new one if there is
    // none.
    identity.SetUUID("");  // fresh install: a new one is made
    first = settings_->GetString("UUID");
    EXPECT_TRUE(std::regex_match(first, guid)) << first;
    EXPECT_EQ(identity.GetUUID(), first);
  }
  Restart();
  D identity(*settings_, device_, "");
  // SetUUID is not called on this object, so the value can come only from the settings written
  // before the restart.
  EXPECT_EQ(identity.GetUUID(), first);
  EXPECT_NE(D::NewGuid(), D::NewGuid());
  // The device id is passed on from the platform's facts and has nothing to do with the stored
  // UUID.
  EXPECT_EQ(identity.GetUDID(), device_.facts.device_id);
}

TEST_F(Identity, ReviewerIdentityIsReplacedByANewOne) {
  // The third argument is the identity that this build treats as the reviewer's.
  D identity(*settings_, device_, "REVIEWER");
  identity.SetUUID("REVIEWER");  // the login screen stores it
  EXPECT_EQ(identity.GetUUID(), "REVIEWER");
  // An empty argument would normally keep what is stored; here the stored value equals the
  // reviewer identity, so a new one takes its place.
  identity.SetUUID("");  // next start
  const std::string fresh = identity.GetUUID();
  EXPECT_NE(fresh, "REVIEWER");
  // 32 hex digits and 4 hyphens make 36 characters.
  EXPECT_EQ(fresh.size(), 36u);

  // Without a reviewer identity in the build nothing is ever taken for one.
  D release(*settings_, device_, "");
  release.SetUUID("");
  EXPECT_EQ(release.GetUUID(), fresh);
}

TEST_F(Identity, PushTokenVersionAndAddresses) {
  device_.facts.version_name = "1.4.2";
  device_.facts.version_code = 42;
  // Each of the first three rows has one reason to be left out: the second flag set on "lo", the
  // self-assigned 169.254 range on "wlan1", the first flag clear on "wlan0". The two eth rows
  // remain, in the order given.
  device_.facts.ipv4 = std::vector<engine::services::InterfaceAddress>{
      {"lo", "127.0.0.1", true, true},
      {"wlan1", "169.254.3.4", true, false},
      {"wlan0", "10.0.0.7", false, false},
      {"eth0", "192.168.1.20", true, false},
      {"eth1", "192.168.2.30", true, false},
  };
  D identity(*settings_, device_, "");
  EXPECT_EQ(identity.PushToken(), "");
  // An empty token is ignored, so the key is not even created.
  identity.PushToken("");
  EXPECT_FALSE(settings_->HasKey("PushToken"));
  identity.PushToken("token-1");
  EXPECT_EQ(identity.PushToken(), "token-1");
  EXPECT_EQ(identity.m_strVersion(), "1.4.2");
  EXPECT_EQ(identity.CLIENT_VERSION_CODE(), 42);
  // The single address is the first that passes the filter; the joined form lists all of them with
  // commas and no blanks.
  EXPECT_EQ(identity.GetLocalIPv4(), "192.168.1.20");
  EXPECT_EQ(identity.GetAllLocalIPv4Joined(), "192.168.1.20,192.168.2.30");

  // Valid JSON, yet refused for its length before its content matters.
  EXPECT_FALSE(identity.LoadVersion("{}"));  // too short to be read
  EXPECT_FALSE(identity.LoadVersion("not json"));
  // A field of the wrong type does not spoil the rest: "x" leaves the iOS number at 1 while the
  // other two values are taken.
  EXPECT_TRUE(identity.LoadVersion(R"({"Android_CLIENT_VERSION":7,"iOS_CLIENT_VERSION":"x","VerFormat":"v{0}"})"));
  EXPECT_EQ(identity.Version().Android_CLIENT_VERSION, 7);
  EXPECT_EQ(identity.Version().iOS_CLIENT_VERSION, 1);
  EXPECT_EQ(identity.Version().VerFormat, "v{0}");
  EXPECT_EQ(D::GetCulture(), "en-US");
}

}  // namespace
