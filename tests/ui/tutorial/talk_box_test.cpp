// The talk box: a chain of talk lines shown one per tap, taps ignored during a line's delay on the
// device clock (set here), a line without a background keeping the one before, a missing line
// closing the box, a close check that can keep it open, and the tutorials' talks kept apart.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tests/ui/game_fixture.h"
#include "tables/text_tables.h"
#include "tables/tool_data.h"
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

  ASSERT_TRUE(Tap());
  game.StepFrames(1);
  EXPECT_EQ(LineNo(*box), 2) << "each line has its own delay";
  EXPECT_EQ(ends, 0);

  // The last line has no follower: the next tap closes the box, once.
  SetClock(kNow + 2000);
  ASSERT_TRUE(Tap());
  ASSERT_TRUE(game.StepUntil([&] { return ends > 0; }, 120));
  game.StepFrames(5);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(game.engine.Find("UIMng/Tuto/TalkBox"), nullptr);
}

TEST_F(TalkBoxTest, ALineWithoutABackgroundKeepsTheOneBefore) {
  TalkBox* box = Open(5);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->BG->sprite, "UI/Stroy/BG_Gate");
  SetClock(kNow + 1000);
  ASSERT_TRUE(Tap());
  game.StepFrames(1);
  EXPECT_EQ(LineNo(*box), 51);
  EXPECT_EQ(box->BG->sprite, "UI/Stroy/BG_Gate");
  EXPECT_EQ(box->Char->sprite, "UI/Profile/Talk_Zhang_Fei");
}

// Each talk the tutorials open ends before the line another of them opens: the first battle's
// opening talk does not run on into the card pick's.
TEST_F(TalkBoxTest, TheTutorialsTalksEndBeforeEachOther) {
  const ToolData* td = game.Main().GetToolData();
  ASSERT_NE(td, nullptr);
  const std::vector<int> talks = {100, 1, 3, 5, 6};
  for (const int start : talks) {
    ASSERT_NE(td->Get_TTalkData(start), nullptr) << "talk " << start;
    std::set<int> seen;
    for (const TTalkInfoData* line = td->Get_TTalkData(start); line != nullptr && seen.insert(line->No).second;
         line = td->Get_TTalkData(line->Next)) {
      for (const int other : talks)
        EXPECT_TRUE(other == start || line->No != other) << "talk " << start << " runs into talk " << other;
      EXPECT_LT(seen.size(), 10u) << "talk " << start << " never ends";
    }
  }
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
