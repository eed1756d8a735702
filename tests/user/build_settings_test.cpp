/*
 * Checks the built-in settings and FromJson, which either gives settings back or refuses the text
 * and puts the reason into the caller's string.
 */
#include <gtest/gtest.h>

#include "user/util/build_settings.h"

TEST(BuildSettings, EmbeddedSettingsHaveBothKeyTexts) {
  const BuildSettings& settings = BuildSettings::Builtin();
  EXPECT_EQ(settings.aesKey[0].size(), 14u);
  EXPECT_EQ(settings.aesKey[1].size(), 22u);
  EXPECT_FALSE(settings.serverDev.empty());
}

TEST(BuildSettings, BrokenTextIsRefusedWithAReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"not json", "not a JSON object"},
      {"[1,2]", "not a JSON object"},
      {R"({"aes_key_0":"a"})", "missing text \"aes_key_1\""},
      {R"({"aes_key_0":"a","aes_key_1":"b","des_key":"x"})", "missing integer \"des_key\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(BuildSettings::FromJson(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.reason) << c.text;
  }
}

TEST(BuildSettings, ConstantsAreTakenModulo16Bits) {
  auto settings = BuildSettings::FromJson(
      R"({"aes_key_0":"a","aes_key_1":"b","des_key":65537,"des_c1":2,"des_c2":3,
          "server_dev":"d","server_sandbox":"s","server_live":"l"})");
  ASSERT_TRUE(settings);
  // 65537 is 65536 + 1, so the 16 bits that are kept hold 1; a value beyond the range wraps and
  // does not refuse the text.
  EXPECT_EQ(settings->desKey, 1);
  // The text has no reviewer entry, yet it is accepted: that entry may be absent and then reads as
  // empty.
  EXPECT_TRUE(settings->reviewerUuid.empty());
}
