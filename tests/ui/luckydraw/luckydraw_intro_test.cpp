// The introduction and drop-rate boxes of a lucky draw, opened over the lobby the stand-in
// server's events reached: the event's name and description (its second part only after a line
// feed) and one picture slot per ceiling reward, the choosable rewards while none is picked; and
// every prize of a draw at its true share of one draw, down through weighted sub-tables, rarest
// first, as a percentage with four decimals; and the winners of the draw's kind as the server
// lists them, nicknames as plain text, an answer after the box closed going nowhere.
#include <gtest/gtest.h>

#include <any>

#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_luckydraw_intro.h"
#include "ui/boxes/msg_luckydraw_prob.h"
#include "ui/boxes/msg_luckydraw_record.h"
#include "server/player_store.h"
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
  template <typename Box = Msg_LuckyDraw_Intro>
  Box* Open(int64_t euid, PopupName name = PopupName::Msg_LuckyDraw_Intro) {
    auto* evt = dynamic_cast<Event_LuckyDraw*>(User().GetEvent(euid));
    EXPECT_NE(evt, nullptr) << euid;
    auto* box = dynamic_cast<Box*>(game_->Ui().Set_MsgBox(name, {}, {std::any(static_cast<SEvent_Base*>(evt))}));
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

TEST_F(LuckyDrawIntro, DropRatesShowTrueSharesRarestFirst) {
  // The orb draws from sub-tables of weight 80 (50, 30, 20) and 20 (60, 40).
  auto* box = Open<Msg_LuckyDraw_Prob>(6002, PopupName::Msg_LuckyDraw_Prob);
  ASSERT_NE(box, nullptr);
  const std::vector<std::string> expected{"8.0000%", "12.0000%", "16.0000%", "24.0000%", "40.0000%"};
  ASSERT_EQ(box->GetRows().size(), expected.size());
  double sum = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_NE(box->GetRows()[i]->PercentText, nullptr);
    EXPECT_EQ(box->GetRows()[i]->PercentText->text, expected[i]) << i;
    sum += box->GetList()[i].share;
  }
  EXPECT_NEAR(sum, 1.0, 1e-9);
  // The rarest is the premium key, named with its count.
  EXPECT_EQ(box->GetList().front().reward.Idx, 7);
  EXPECT_NE(box->GetRows().front()->NameText->text.find("x1"), std::string::npos);
}

TEST_F(LuckyDrawIntro, WinnersAreListedWithTheirNicknamesAsPlainText) {
  const std::string nick = "<color=#ff0000>Cao</color>";
  ASSERT_TRUE(Store().Write([&] {
    return Store().StatementWithTexts("UPDATE users SET nickname = ?2, lv = 7 WHERE user_no = ?1", {User().UserNo}, {nick}) &&
           Store().Statement("INSERT INTO luckydraw_winners(kind, euid, user_no, draw_cnt, time, item, cnt) "
                             "VALUES(3, 6001, ?1, 50, 0, 6001, 10)",
                             {User().UserNo});
  }));
  // Closed before its answer came: the answer still reads into the event and builds nothing.
  auto* closed = Open<Msg_LuckyDraw_Record>(6001, PopupName::Msg_LuckyDraw_Record);
  ASSERT_NE(closed, nullptr);
  closed->OnYES();
  ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_MsgUI(); }));
  game_->StepFrames(5);
  auto* box = Open<Msg_LuckyDraw_Record>(6001, PopupName::Msg_LuckyDraw_Record);
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(StepUntil([&] { return !box->GetRows().empty(); }));
  ASSERT_EQ(box->GetRows().size(), 1u);
  const Item_LuckyDraw_Record_List& row = *box->GetRows().front();
  EXPECT_EQ(row.NickName->text, nick + " Lv.7");
  EXPECT_FALSE(row.NickName->richText);
  EXPECT_NE(row.Desc->text.find("50"), std::string::npos) << row.Desc->text;
  EXPECT_EQ(row.ItemName->text, "Skin piece 100");
  const auto* evt = dynamic_cast<const Event_LuckyDraw*>(User().GetEvent(6001));
  ASSERT_EQ(evt->Records.size(), 1u);
  EXPECT_EQ(evt->Records.front().NickName, nick);
}

}  // namespace
