/*
 * Loads the shipped clip table and parses small broken ones, checking which entries can be found
 * and what is reported. Faults of the whole file give no table and an error text, while a bad
 * entry costs only itself.
 */
#include <gtest/gtest.h>

#include "engine/audio/clip_table.h"

namespace {

using engine::audio::ClipTable;

TEST(ClipTable, ShippedTableLoadsWholeAndPrefersMp3) {
  std::string error;
  const auto table = ClipTable::Load(std::string(BUNKER_SOURCE_DIR) + "/content/audio/clips.json", &error);
  ASSERT_TRUE(table) << error;
  for (const char* name : {"bgm_title", "bgm_lobby", "bgm_battle", "sfx_hit_common", "ui_upgrade", "ui_button",
                           "sfx_unit_guanyu_loop", "2005_ko"}) {
    EXPECT_TRUE(table->FindFirst(name)) << name;
  }
  EXPECT_EQ(table->FindFirst("bgm_battle")->format, "mp3");          // listed in both formats
  EXPECT_EQ(table->FindFirst("sfx_unit_guanyu_loop")->format, "ogg");  // only ogg
  // The formats are tried in the order given, so naming ogg first reverses the default choice.
  EXPECT_EQ(table->FindFirst("bgm_battle", {"ogg", "mp3"})->format, "ogg");
  EXPECT_FALSE(table->FindFirst("no_such_clip"));
  EXPECT_GT(table->FindFirst("ui_victory")->length, 1.0F);
}

TEST(ClipTable, BrokenFilesGiveAClearError) {
  for (const char* text : {"", "{", "[]", R"({"clips": 3})", R"({"other": []})"}) {
    // Declared inside the loop, so a message left by an earlier text cannot pass for this one.
    std::string error;
    EXPECT_FALSE(ClipTable::Parse(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  std::string error;
  EXPECT_FALSE(ClipTable::Load("/no/such/clips.json", &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(ClipTable, BadEntriesAreLeftOutAndTheRestKept) {
  const auto table = ClipTable::Parse(R"({"clips": [
    {"name": "good", "format": "mp3", "length": 1.5},
    {"name": "", "format": "mp3", "length": 1.0},
    {"name": "wav", "format": "wav", "length": 1.0},
    {"name": "negative", "format": "mp3", "length": -2},
    {"name": "zero", "format": "mp3", "length": 0},
    {"name": "text", "format": "mp3", "length": "3"},
    {"name": "huge", "format": "mp3", "length": 1e300},
    {"format": "mp3", "length": 1.0},
    7,
    {"name": "good", "format": "mp3", "length": 9.0}
  ]})");
  ASSERT_TRUE(table);
  // Of the ten entries only the first is kept. The others have an empty or missing name, an
  // unlisted format, a length that is not a positive number fitting a float, are no object, or
  // repeat a name and format.
  EXPECT_EQ(table->Size(), 1U);
  EXPECT_EQ(table->Find("good", "mp3")->length, 1.5F);  // the first of a repeated entry is kept
}

}  // namespace
