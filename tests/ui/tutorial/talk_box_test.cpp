// The talk box: a chain of talk lines shown one per tap, taps ignored during a line's delay on the
// device clock (set here), a line without a background keeping the one before, a missing line
// closing the box, and a close check that can keep it open.
#include <gtest/gtest.h>

#include <string>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tests/ui/game_fixture.h"
#include "tables/text_tables.h"
#include "ui/tutorial/talk_box.h"
#include "user/util/utile_class.h"

using bunker_test::GameFixture;

namespace {

constexpr int64_t kNow = 1'800'000'000'000;

class TalkBoxTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(game.ReachLobby());
    SetClock(kNow);
  }
  void SetClock(int64_t milli) { game.Main().GetUtile()->SetClock(DeviceClock::Fixed(milli)); }
  TalkBox* Open(int idx) {
    auto* box = dynamic_cast<TalkBox*>(game.Ui().ShowTalkBox(idx, [this] { ++ends; }));
    if (box != nullptr) game.StepUntil([&] { return box->IsStart() || ends > 0; }, 60);
    return box;
  }
  bool Tap() { return game.ui->Click("UIMng/Tuto/TalkBox/BtnNext"); }
  int LineNo(const TalkBox& box) const { return box.Line() != nullptr ? box.Line()->No : 0; }

  GameFixture game;
  int ends = 0;
};

TEST_F(TalkBoxTest, LinesFollowOnePerTapOnceTheirDelayHasPassed) {
  TalkBox* box = Open(1);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(LineNo(*box), 1);
  EXPECT_EQ(box->Talk->text, "Yellow Scarves swarm toward the bunker.");
  EXPECT_FALSE(box->Char->GetObject()->ActiveSelf()) << "the first line has no speaker";
  EXPECT_TRUE(box->BG->GetObject()->ActiveSelf());
  EXPECT_EQ(box->BG->sprite, "UI/Stroy/BG_Gate");
  EXPECT_EQ(box->SkipLabel->text, "Skip");

  // A second of real time before the next line: the game's own time does not count.
  SetClock(kNow + 999);
  ASSERT_TRUE(Tap());
  game.StepFrames(1);
  EXPECT_EQ(LineNo(*box), 1) << "a tap during the delay is ignored";
  SetClock(kNow + 1000);
  ASSERT_TRUE(Tap());
  game.StepFrames(1);
  EXPECT_EQ(LineNo(*box), 2);
  EXPECT_TRUE(box->Char->GetObject()->ActiveSelf());
  EXPECT_EQ(box->Char->sprite, "UI/Profile/Talk_Liu_Bei");

  // Line 3 has no background: the one before stays.
  SetClock(kNow + 2000);
  ASSERT_TRUE(Tap());
  game.StepFrames(1);
  EXPECT_EQ(LineNo(*box), 3);
  EXPECT_EQ(box->BG->sprite, "UI/Stroy/BG_Gate");
  ASSERT_TRUE(Tap());
  game.StepFrames(1);
  EXPECT_EQ(LineNo(*box), 3) << "each line has its own delay";
  SetClock(kNow + 3000);
  ASSERT_TRUE(Tap());
  game.StepFrames(1);
  EXPECT_EQ(LineNo(*box), 4);
  EXPECT_EQ(ends, 0);

  // The last line has no follower: the next tap closes the box, once.
  SetClock(kNow + 4000);
  ASSERT_TRUE(Tap());
  ASSERT_TRUE(game.StepUntil([&] { return ends > 0; }, 120));
  game.StepFrames(5);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(game.engine.Find("UIMng/Tuto/TalkBox"), nullptr);
}

TEST_F(TalkBoxTest, AMissingLineClosesTheBoxAtOnce) {
  Open(7);
  ASSERT_TRUE(game.StepUntil([&] { return ends > 0; }, 120));
  game.StepFrames(5);
  EXPECT_EQ(ends, 1);
}

TEST_F(TalkBoxTest, SkipClosesUnlessTheCheckKeepsItOpen) {
  TalkBox* box = Open(1);
  ASSERT_NE(box, nullptr);
  bool allow = false;
  int asked = 0;
  box->SetFunc([&] {
    ++asked;
    return allow;
  });
  ASSERT_TRUE(game.ui->Click("UIMng/Tuto/TalkBox/BtnSkip"));
  game.StepFrames(3);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(LineNo(*box), 1);
  allow = true;
  ASSERT_TRUE(game.ui->Click("UIMng/Tuto/TalkBox/BtnSkip"));
  ASSERT_TRUE(game.StepUntil([&] { return ends > 0; }, 120));
  EXPECT_EQ(ends, 1);
}

}  // namespace
