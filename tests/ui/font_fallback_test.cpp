// The dynamic fonts' fallback lists follow the game language: Latin first, then the Japanese
// font before the traditional-Chinese one, except in traditional Chinese. Checked after a start
// in a language chosen earlier, and after a switch on the real language page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/managers/ui_mng.h"
#include "engine/ui/font_asset.h"
#include "game_fixture.h"
#include "ui/boxes/msg_setting_language_check.h"
#include "ui/items/item_content.h"
#include "ui/scroll_view_item_controller.h"
#include "ui/screens/lobby_setting_language.h"
#include "user/util/utile_class.h"

using bunker_test::FixtureOptions;
using bunker_test::GameFixture;

namespace {

std::vector<std::string> FallbackNames(const engine::ui::FontAsset& font) {
  std::vector<std::string> names;
  for (const engine::ui::FontAsset* f : font.FallbackFontAssetTable()) names.push_back(f->Name());
  return names;
}

// Both lists hold the same three fonts, so only the places of JP and TW tell the two cases apart.
const std::vector<std::string> kJapaneseFirst{"Latin", "JP", "TW"};
const std::vector<std::string> kChineseFirst{"Latin", "TW", "JP"};

TEST(FontFallback, AtStartTheListFollowsTheLanguageChosenEarlier) {
  struct Case {
    std::string stored;  // empty: a first start (the game's default language)
    LanguageCode language;
    std::vector<std::string> fallbacks;
  };
  const Case cases[] = {
      {"", LanguageCode::EN, kJapaneseFirst},
      {"fr", LanguageCode::FR, kJapaneseFirst},
      {"ja", LanguageCode::JA, kJapaneseFirst},
      {"zh-TW", LanguageCode::TW, kChineseFirst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each case is a new game in a new data folder, so no language or font state carries over from
    // the case before. The fixture stores the language before it creates the game.
    FixtureOptions options;
    options.storedLanguage = c.stored;
    GameFixture game(options);
    ASSERT_NE(game.main, nullptr);
    EXPECT_EQ(game.Main().GetUtile()->m_Language(), c.language);
    // Checked here before any frame has run and again at the tap screen, so a start-up step that
    // puts another order in place would show.
    const engine::ui::FontAsset* main = game.ui->Fonts().Find("Main");
    ASSERT_NE(main, nullptr) << "the interface manager's dynamic font";
    EXPECT_EQ(FallbackNames(*main), c.fallbacks);
    // The start-up screens draw with the same list.
    ASSERT_TRUE(game.ReachTapToStart());
    EXPECT_EQ(FallbackNames(*main), c.fallbacks);
  }
}

class FontFallbackOnTheLanguagePage : public ::testing::Test {
protected:
  void SetUp() override {
    // OpenInLobby returns null when a step on the way fails and the cast keeps it null, so one
    // assertion covers a failed start as well as a page of another type.
    page = dynamic_cast<Lobby_Setting_Language*>(game.OpenInLobby(PopupName::Lobby_Setting_Language));
    ASSERT_NE(page, nullptr) << "the language page opened in the lobby";
    main = game.ui->Fonts().Find("Main");
    ASSERT_NE(main, nullptr);
  }

  // Taps the row of `label` and answers the confirmation.
  void Choose(std::string_view label, bool yes) {
    // Inactive rows and children without an Item_Content are passed over; with no match row stays
    // null and the assertion names the label.
    Item_Content* row = nullptr;
    for (engine::Object* view : page->Scroll->ItemPanel()->Children()) {
      auto* item = view->GetComponent<Item_Content>();
      if (view->ActiveSelf() && item != nullptr && item->Label->text == label) row = item;
    }
    ASSERT_NE(row, nullptr) << label;
    row->btn->Press();
    // The box is looked up one frame after the press, and the answer waits until the box's opening
    // has played.
    game.Step();
    auto* box = dynamic_cast<Msg_Setting_Language_Check*>(game.Ui().GetMsgBox());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return box->IsStart(); }, 120));
    if (yes)
      box->OnYES();
    else
      box->OnNO();
    game.StepFrames(3);
  }

  GameFixture game;
  Lobby_Setting_Language* page = nullptr;
  engine::ui::FontAsset* main = nullptr;
};

TEST_F(FontFallbackOnTheLanguagePage, SwitchingToTraditionalChineseReordersAndClearsTheGlyphs) {
  ASSERT_EQ(FallbackNames(*main), kJapaneseFirst);
  // Without glyphs to lose, the later checks for kept and dropped glyphs would prove nothing.
  main->TryAddCharacters("Battle 戰鬥");  // glyphs the screens made so far
  ASSERT_GT(main->CharacterCount(), 0u);
  int heard = 0;
  // Added after the glyphs are made, so only changes from here on are counted.
  main->AddChangedListener([&](const engine::ui::FontAsset&) { ++heard; });

  // The cancelled try goes first on the same font, so the changes seen later can come only from
  // the confirmed one.
  Choose("繁體中文", /*yes=*/false);
  EXPECT_EQ(FallbackNames(*main), kJapaneseFirst) << "a cancelled switch changes nothing";
  EXPECT_GT(main->CharacterCount(), 0u);
  EXPECT_EQ(heard, 0);

  Choose("繁體中文", /*yes=*/true);
  ASSERT_EQ(game.Main().GetUtile()->m_Language(), LanguageCode::TW);
  EXPECT_EQ(FallbackNames(*main), kChineseFirst);
  EXPECT_EQ(main->CharacterCount(), 0u) << "glyphs made with the old order are dropped";
  EXPECT_EQ(main->AtlasWidth(), 0);
  // The whole switch gives one notice, though it both reorders the list and clears the glyphs.
  EXPECT_EQ(heard, 1) << "texts are told to draw again";
}

TEST_F(FontFallbackOnTheLanguagePage, ALanguageWithTheSameOrderKeepsTheGlyphs) {
  main->TryAddCharacters("Bunker");
  const std::size_t glyphs = main->CharacterCount();
  int heard = 0;
  main->AddChangedListener([&](const engine::ui::FontAsset&) { ++heard; });

  Choose("日本語", /*yes=*/true);
  // Shows that the switch really took place; otherwise the unchanged glyphs and the silent
  // listener would say nothing.
  ASSERT_EQ(game.Main().GetUtile()->m_Language(), LanguageCode::JA);
  EXPECT_EQ(FallbackNames(*main), kJapaneseFirst);
  EXPECT_EQ(main->CharacterCount(), glyphs) << "nothing changed, so nothing is cleared";
  EXPECT_EQ(heard, 0);
}

}  // namespace
