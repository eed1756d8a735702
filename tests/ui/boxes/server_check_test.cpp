// The maintenance box on its real layout: a window that has not ended shows its times over the
// maintenance text and counts down in whole hours (thirty hours read 30:00:00, not 06:00:00);
// a window that has passed, or an end that does not read, shows the text alone without a timer.
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "tables/tool_data.h"
#include "tests/ui/game_fixture.h"
#include "ui/boxes/msg_server_check.h"
#include "user/user_info.h"

namespace {

TEST(ServerCheck, LeftTimeReadsWholeHoursAndNeverGoesBelowZero) {
  struct Case {
    int64_t ms;
    const char* text;
  };
  const Case cases[] = {{30LL * 3'600'000, "30:00:00"},
                        {3'600'000 + 61'000 + 999, "01:01:01"},
                        {59'999, "00:00:59"},
                        {0, "00:00:00"},
                        {-5'000, "00:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(Msg_ServerCheck::LeftText(c.ms), c.text) << c.ms;
}

TEST(ServerCheck, AComingEndShowsTheWindowAndTheTimerAPassedOneTheTextAlone) {
  bunker_test::GameFixture game;
  ASSERT_TRUE(game.ReachLobby());
  game.StepFrames(2);
  const std::string body = game.Main().GetToolData()->GetString(ToolData::StringTable::MsgBox, Msg_ServerCheck::kMsgMaintenance);
  struct Case {
    const char* what;
    std::string start, end;
    bool timer;
  };
  const Case cases[] = {
      {"ends in the year 2999", "2026-01-01 00:00:00", "2999-01-01 06:00:00", true},
      {"ended in 2000", "2000-01-01 00:00:00", "2000-01-01 06:00:00", false},
      {"an end that does not read", "soon", "later", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* box = dynamic_cast<Msg_ServerCheck*>(
        game.Ui().Set_MsgBox(PopupName::Msg_ServerCheck, {}, {std::any(c.start), std::any(c.end)}));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return box->IsStart(); }, 120));
    EXPECT_EQ(box->IsTimeCheck(), c.timer);
    ASSERT_NE(box->Timer, nullptr) << "the layout binds the timer";
    const engine::Object* timer = box->Timer->GetObject();
    EXPECT_EQ(timer->ActiveSelf(), c.timer);
    const std::string shown = box->GetMsgText();
    if (c.timer) {
      EXPECT_EQ(shown.rfind("<b>", 0), 0u) << shown;
      EXPECT_NE(shown.find(" ~ "), std::string::npos);
      EXPECT_EQ(shown.substr(shown.size() - body.size()), body);
      EXPECT_NE(timer->GetComponent<engine::ui::Text>()->text, "");
    } else {
      EXPECT_EQ(shown, body);
    }
    box->OnYES();
    ASSERT_TRUE(game.StepUntil([&] { return game.Ui().GetMsgBox() == nullptr; }, 120));
  }
}

}  // namespace
