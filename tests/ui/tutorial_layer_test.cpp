// The tutorial layer of the interface manager: one overlay at a time, re-created after a talk
// box, closed on request; talk boxes open with their talk number and report their end.
#include <gtest/gtest.h>

#include <any>

#include "core/managers/ui_mng.h"
#include "game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/popup_base.h"

using bunker_test::GameFixture;

namespace {

class TutorialLayer : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(game.ReachLobby());
  }
  GameFixture game;
};

TEST_F(TutorialLayer, OneOverlayAtATimeAndATalkBoxInBetweenRecreatesIt) {
  int overlayEnds = 0;
  PopupBase* first = game.Ui().ShowTutoUI<PopupBase>(PopupName::TutoUI, [&] { ++overlayEnds; });
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(game.Ui().GetTutoUI(), first);
  EXPECT_EQ(game.Ui().ShowTutoUI<PopupBase>(PopupName::TutoUI), first);  // the same name keeps it
  first->GetObject()->SetActive(false);
  EXPECT_EQ(game.Ui().ShowTutoUI<PopupBase>(PopupName::TutoUI), first);  // a hidden one comes back
  EXPECT_TRUE(first->GetObject()->ActiveSelf());

  int talkEnds = 0;
  PopupBase* talk = game.Ui().ShowTalkBox(1, [&] { ++talkEnds; });
  ASSERT_NE(talk, nullptr);
  ASSERT_EQ(talk->GetArgs().size(), 1u);
  EXPECT_EQ(std::any_cast<int>(talk->GetArgs()[0]), 1);
  EXPECT_EQ(game.Ui().GetTutoUI(), first) << "a talk box is not the overlay";
  EXPECT_EQ(game.Ui().GetTutoPopupName(), PopupName::TalkBox);

  // After the talk box the overlay is closed and made again.
  PopupBase* second = game.Ui().ShowTutoUI<PopupBase>(PopupName::TutoUI);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  game.StepFrames(3);
  EXPECT_EQ(overlayEnds, 1);

  ASSERT_TRUE(game.StepUntil([&] { return talk->IsStart(); }, 60));
  ASSERT_TRUE(game.ui->Click("UIMng/Tuto/TalkBox/BtnSkip"));
  ASSERT_TRUE(game.StepUntil([&] { return talkEnds == 1; }, 60));

  game.Ui().RemoveTutoUI();
  EXPECT_EQ(game.Ui().GetTutoUI(), nullptr);
  game.StepFrames(3);
  game.Ui().RemoveTutoUI();  // nothing open: nothing happens
  EXPECT_EQ(game.Ui().ShowTutoUI<MsgBoxBase>(PopupName::TutoUI_CircleDrag), nullptr)
      << "an overlay of another kind than asked gives nothing";
}

}  // namespace
