#include <gtest/gtest.h>

#include "engine/services/device_stand_in.h"

namespace {

using namespace engine::services;

TEST(DeviceStandIn, ReportsScriptedFactsAndRecordsActions) {
  DeviceStandIn device;
  device.facts.model = "";
  device.facts.language = SystemLanguage::Thai;
  EXPECT_EQ(device.Model(), "");
  EXPECT_EQ(device.Language(), SystemLanguage::Thai);
  device.Vibrate(400);
  device.Vibrate(50);
  device.Vibrate(0);  // nothing to feel
  EXPECT_EQ(device.Vibrations(), (std::vector<int>{400, 50}));
  device.SetClipboard("ABCD-1234");
  EXPECT_EQ(device.Clipboard(), "ABCD-1234");
  EXPECT_TRUE(device.OpenUrl("https://example.com/terms"));
  EXPECT_EQ(device.OpenedUrls().back(), "https://example.com/terms");
}

TEST(DeviceStandIn, LinksFailWhenNoAppOpensThem) {
  DeviceStandIn device;
  device.facts.links_open = false;
  EXPECT_FALSE(device.OpenUrl("https://example.com"));
  EXPECT_FALSE(device.OpenMail("help@example.com", "s", "b"));
  device.facts.links_open = true;
  EXPECT_FALSE(device.OpenUrl(""));
  EXPECT_TRUE(device.OpenedUrls().empty());
  // The call log counts all three attempts, refused ones included, while OpenedUrls lists only
  // links that did open.
  EXPECT_EQ(device.Calls().Count("Open"), 3U);
}

TEST(DeviceStandIn, AdvertisingIdArrivesLaterOrNotAtAll) {
  DeviceStandIn device;
  // Two layers: the outer optional tells whether the callback ran, the inner one whether it
  // brought an id. A device without the service still answers, with an empty inner value.
  std::optional<std::optional<std::string>> answer;
  device.RequestAdvertisingId([&](std::optional<std::string> id) { answer = id; });
  EXPECT_FALSE(answer);
  device.Step(device.facts.advertising_id_delay);
  ASSERT_TRUE(answer && *answer);
  // The length of a UUID in text form: 32 hex digits and 4 hyphens.
  EXPECT_EQ(answer->value().size(), 36U);

  answer.reset();
  device.facts.advertising_id.reset();  // a device without the service
  device.RequestAdvertisingId([&](std::optional<std::string> id) { answer = id; });
  device.Step(device.facts.advertising_id_delay);
  ASSERT_TRUE(answer);
  EXPECT_FALSE(*answer);
}

TEST(DeviceStandIn, UserAgentSourcesCanFail) {
  DeviceStandIn device;
  device.facts.web_view_user_agent = {"", "WebView missing"};
  EXPECT_FALSE(device.WebViewUserAgent().Ok());
  EXPECT_TRUE(device.SystemProperty("http.agent").Ok());
  EXPECT_TRUE(device.SystemProperty("other").value.empty());
  // Each query counts, the failed one and the unknown property included.
  EXPECT_EQ(device.PlatformLookups(), 3U);
}

TEST(DeviceStandIn, StorageAndAddressesDefaultToThisMachine) {
  DeviceStandIn device;
  EXPECT_TRUE(device.FreeSpaceBytes(std::filesystem::temp_directory_path()).has_value());
  EXPECT_FALSE(device.FreeSpaceBytes("/no/such/folder/anywhere").has_value());
  // A set value replaces the real lookup for any path, so even a folder that does not exist
  // answers 1234.
  device.facts.free_space = 1234;
  EXPECT_EQ(device.FreeSpaceBytes("/no/such/folder/anywhere"), 1234U);

  const auto real = device.IPv4Addresses();
  const bool has_loopback = std::any_of(real.begin(), real.end(), [](const auto& a) { return a.loopback; });
  // A machine may report no interfaces at all, so an empty list passes; a list with entries must
  // include loopback.
  EXPECT_TRUE(has_loopback || real.empty());
  device.facts.ipv4 = std::vector<InterfaceAddress>{{"wlan0", "192.168.0.7", true, false}};
  EXPECT_EQ(device.IPv4Addresses().at(0).address, "192.168.0.7");
}

TEST(MailtoUrl, EncodesEveryPartSoNoFieldCanBeAdded) {
  // In the body the colon, line break, ampersand and equals sign become %3A, %0A, %26 and %3D, so
  // the text cannot start another field.
  EXPECT_EQ(MailtoUrl("help@example.com", "Bug report", "id: 7\nversion&1=2"),
            "mailto:help@example.com?subject=Bug%20report&body=id%3A%207%0Aversion%261%3D2");
  // The address is encoded too, except for its @, so a \"?cc=\" inside it stays part of the
  // address.
  EXPECT_EQ(MailtoUrl("a?cc=x@example.com", "", ""), "mailto:a%3Fcc%3Dx@example.com?subject=&body=");
}

TEST(SystemLanguageNames, ParseAndPrint) {
  EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseTraditional), 41);
  // Parsing ignores case. An unknown name gives an empty result, not SystemLanguage::Unknown.
  EXPECT_EQ(ParseSystemLanguage("indonesian"), SystemLanguage::Indonesian);
  EXPECT_EQ(ToString(SystemLanguage::Unknown), "Unknown");
  EXPECT_FALSE(ParseSystemLanguage("Klingon"));
}

}  // namespace
