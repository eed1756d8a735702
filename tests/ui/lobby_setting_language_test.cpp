// The language page on the lobby: the offered languages in their own names, the current one
// standing out, a tap on another asking to switch, and yes going back to the title in the new
// language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/tool_data.h"
#include "core/managers/ui_mng.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game_fixture.h"
#include "ui/boxes/msg_setting_language_check.h"
#include "ui/items/item_content.h"
#include "ui/scroll_view_item_controller.h"
#include "ui/screens/lobby_setting_language.h"
#include "user/util/utile_class.h"

using bunker_test::GameFixture;

namespace {

class LanguagePage : public ::testing::Test {
protected:
  // A fatal assertion in SetUp keeps the test body from running, so the tests use page without
  // checking it again.
  void SetUp() override {
    page = dynamic_cast<Lobby_Setting_Language*>(game.OpenInLobby(PopupName::Lobby_Setting_Language));
    ASSERT_NE(page, nullptr) << "the language page opened in the lobby";
  }

  /// The rows the player sees, in order: (label, disabled look).
  std::vector<std::pair<std::string, bool>> Rows() const {
    // Inactive views are skipped because the player does not see them; the order is that of the
    // panel's children.
    std::vector<std::pair<std::string, bool>> rows;
    for (engine::Object* view : page->Scroll->ItemPanel()->Children()) {
      if (!view->ActiveSelf()) continue;
      const auto* item = view->GetComponent<Item_Content>();
      rows.emplace_back(item->Label->text, item->Disable->ActiveSelf());
    }
    return rows;
  }
  // Finds a visible row by its exact label, written in the language's own name, such as "한국어"
  // rather than "Korean". Null when no active row carries it, so callers assert before pressing.
  Item_Content* Row(std::string_view label) const {
    for (engine::Object* view : page->Scroll->ItemPanel()->Children()) {
      auto* item = view->GetComponent<Item_Content>();
      if (view->ActiveSelf() && item->Label->text == label) return item;
    }
    return nullptr;
  }

  // Owns the whole game for one test; page below is a borrowed pointer into it.
  GameFixture game;
  Lobby_Setting_Language* page = nullptr;
};

TEST_F(LanguagePage, ListsOnlyTheOfferedLanguagesWithTheCurrentOneStandingOut) {
  const auto rows = Rows();
  std::vector<std::string> labels;
  for (const auto& row : rows) labels.push_back(row.first);
  EXPECT_EQ(labels, (std::vector<std::string>{"한국어", "English", "日本語", "繁體中文", "Français", "Español",
                                             "Português", "Deutsche", "Italiano"}))
      << "Chinese (simplified), Thai, Tagalog, Arabic and Javanese are not offered";
  // The disabled look marks the languages not in use: "English" must give false and "한국어" true. It
  // is a look and not a lock, since the next test presses the Korean row and gets a question.
  for (const auto& [label, disabled] : rows) EXPECT_EQ(disabled, label != "English") << label;
}

TEST_F(LanguagePage, TheCurrentLanguageAsksNothingAnotherAsksAndYesSwitchesToTheTitle) {
  Item_Content* english = Row("English");
  ASSERT_NE(english, nullptr);
  // The game starts in English, so this press picks the language already in use and must leave no
  // message box after a frame.
  english->btn->Press();
  game.Step();
  EXPECT_FALSE(game.Ui().IS_MsgUI());

  Item_Content* korean = Row("한국어");
  ASSERT_NE(korean, nullptr);
  korean->btn->Press();
  game.Step();
  auto* box = dynamic_cast<Msg_Setting_Language_Check*>(game.Ui().GetMsgBox());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->ChangeCode(), LanguageCode::KO);
  EXPECT_NE(box->GetMsgText().find("한국어"), std::string::npos) << box->GetMsgText();
  // The box is answered once it reports that it has started; both the no and the yes below wait
  // for this.
  ASSERT_TRUE(game.StepUntil([&] { return box->IsStart(); }, 120));

  box->OnNO();  // cancelling changes nothing
  ASSERT_TRUE(game.StepUntil([&] { return !game.Ui().IS_MsgUI(); }, 120));
  // Checked after the box has gone, so a switch made while it was closing would show up too.
  EXPECT_EQ(game.Main().GetUtile()->m_Language(), LanguageCode::EN);

  korean->btn->Press();
  game.Step();
  // Fetched anew, because the box answered with no has closed and the old pointer must not be used
  // again. The page stayed open, so the Korean row is still valid.
  box = dynamic_cast<Msg_Setting_Language_Check*>(game.Ui().GetMsgBox());
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(game.StepUntil([&] { return box->IsStart(); }, 120));
  game.states.clear();
  box->OnYES();
  // A much larger limit than for the box, as the switch has to go all the way back to the title.
  ASSERT_TRUE(game.StepUntil([&] { return game.Main().IS_State(MainMng::State::TITLE); }, 600));
  EXPECT_EQ(game.Main().GetUtile()->m_Language(), LanguageCode::KO);
  EXPECT_EQ(game.Main().GetUtile()->m_LanguageCode(), "ko");
  // Compares against the English text rather than the Korean one: this shows that the string
  // tables changed with the language, without tying the test to a translation.
  EXPECT_NE(game.Main().GetToolData()->GetString(ToolData::StringTable::MsgBox, 1), "Quit the game?");
  EXPECT_FALSE(game.Ui().IS_PopupUI());
}

}  // namespace
