// The introduction box of a lucky draw, opened over the lobby the stand-in server's events
// reached: the event's name and description (its second part only after a line feed), and one
// picture slot per ceiling reward, the choosable rewards while none is picked.
#include <gtest/gtest.h>

#include <any>

#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_luckydraw_intro.h"
#include "user/records/event_luckydraw.h"
#include "user/user_info.h"

namespace {

class LuckyDrawIntro : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    if (HasFatalFailure()) return;
    FirstStartToTheLobby();
  }
  Msg_LuckyDraw_Intro* Open(int64_t euid) {
    auto* evt = dynamic_cast<Event_LuckyDraw*>(User().GetEvent(euid));
    EXPECT_NE(evt, nullptr) << euid;
    auto* box = dynamic_cast<Msg_LuckyDraw_Intro*>(
        game_->Ui().Set_MsgBox(PopupName::Msg_LuckyDraw_Intro, {}, {std::any(static_cast<SEvent_Base*>(evt))}));
    game_->StepFrames(40);  // past the opening animation, when its buttons answer
    return box;
  }
  static int Shown(const Msg_LuckyDraw_Intro& box) {
    int n = 0;
    for (const engine::ui::Image* s : box.Skins) n += s != nullptr && s->GetObject()->ActiveSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(LuckyDrawIntro, ShowsTheEventAndItsCeilingRewards) {
  struct Case {
    int64_t euid;
    int slots;  ///< the fixed ceiling reward, or the four skins to choose from
  };
  for (const Case c : {Case{6001, 4}, Case{6002, 1}, Case{6003, 0}}) {
    SCOPED_TRACE(c.euid);
    Msg_LuckyDraw_Intro* box = Open(c.euid);
    ASSERT_NE(box, nullptr);
    const SEvent_Base* evt = User().GetEvent(c.euid);
    EXPECT_EQ(box->GetTitleText(), evt->GetName());
    EXPECT_EQ(box->GetMsgText(), evt->GetDesc());
    ASSERT_NE(box->Msg2, nullptr);
    EXPECT_FALSE(box->Msg2->GetObject()->ActiveSelf()) << "a description of one part";
    EXPECT_EQ(Shown(*box), c.slots);
    box->OnYES();
    ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_MsgUI(); }));
  }
}

}  // namespace
