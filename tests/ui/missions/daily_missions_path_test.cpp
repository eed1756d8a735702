// The daily missions page reached from the battle page against the stand-in server: the day's
// missions with a reward left, the complete first; the rows slide in frame by frame and their
// buttons do nothing until the last row has arrived; a claim is granted by the server and takes
// its row off the list; go closes the page with the mission's index.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "tests/ui/lobby/lobby_steps.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/missions/lobby_battle_daily_mission.h"
#include "user/user_info.h"

namespace {

constexpr int32_t kLoginMission = 100;  // Day: sign in once (10 gems)
constexpr int kGem = 3;
const std::string kBattlePage = std::string(bunker_test::kLobby) + "Pages/Item_MAIN_Play_Lobby_Battle/";
const std::string kRows = "UIMng/Popup/Lobby_Battle_DailyMission/Frame/Scroll/ViewItemPanel/";

class DailyMissionsPath : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    FirstStartToTheLobby();
  }
  Lobby_Battle_DailyMission* Page() {
    return dynamic_cast<Lobby_Battle_DailyMission*>(game_->Ui().GetLastPopup(PopupName::Lobby_Battle_DailyMission));
  }
  std::vector<int32_t> Listed() {
    std::vector<int32_t> out;
    if (Lobby_Battle_DailyMission* page = Page())
      for (const UMission* m : page->List()) out.push_back(m->Idx);
    return out;
  }
  float RowX(int row) {
    engine::Object* o = game_->engine.Find(kRows + "Row" + std::to_string(row));
    engine::ui::RectTransform* rect = o != nullptr ? engine::ui::GetRectTransform(o) : nullptr;
    return rect != nullptr ? rect->anchoredPosition.x : -1e9f;
  }
  int64_t ServerHeld(int idx) { return Store().ItemCount(User().UserNo, idx); }
};

TEST_F(DailyMissionsPath, RowsSlideInInertThenAClaimLeavesTheListAndGoClosesWithTheIndex) {
  // The loading read the list; the day's sign-in counted on the server and on the player.
  const UMission* login = User().GetMission(0, kLoginMission);
  ASSERT_NE(login, nullptr);
  ASSERT_TRUE(login->IS_Complete());
  Tap(kBattlePage + "Right/DailyMission");
  ASSERT_TRUE(StepUntil([&] { return Page() != nullptr; }));
  Lobby_Battle_DailyMission* page = Page();
  const std::vector<int32_t> listed = Listed();
  ASSERT_GE(listed.size(), 2u);
  EXPECT_EQ(listed.front(), kLoginMission) << "complete first";
  for (const UMission* m : page->List()) EXPECT_FALSE(m->IsEnd()) << m->Idx;

  // Sliding in: the rows come in from a row's width to the right, one after the other, and end
  // where the list lays them.
  ASSERT_TRUE(page->IsAnim());
  engine::Object* row0 = game_->engine.Find(kRows + "Row0");
  ASSERT_NE(row0, nullptr);
  const int64_t gems = ServerHeld(kGem);
  const int64_t asked = server_->RequestCount();
  ASSERT_TRUE(game_->ui->Click(kRows + "Row0/ClaimBtn"));
  ASSERT_TRUE(game_->ui->Click(kRows + "Row1/MoveBtn"));
  game_->StepFrames(1);
  EXPECT_EQ(server_->RequestCount(), asked) << "the buttons are inert while the rows slide in";
  EXPECT_NE(Page(), nullptr);
  int frames = 0;
  float farthest0 = RowX(0);
  bool secondBehind = false;
  while (page->IsAnim() && frames < 600) {
    game_->StepFrames(1);
    ++frames;
    farthest0 = std::max(farthest0, RowX(0));
    secondBehind = secondBehind || RowX(1) > RowX(0) + 1.0f;
  }
  EXPECT_FALSE(page->IsAnim());
  EXPECT_GT(frames, 5) << "the slide takes frames";
  EXPECT_TRUE(secondBehind) << "the second row starts after the first";
  const float home0 = RowX(0);
  const float width = engine::ui::GetRectTransform(row0)->Size().x;
  EXPECT_GT(farthest0 - home0, width * 0.5f) << "they came from the right";
  game_->StepFrames(3);
  EXPECT_FLOAT_EQ(RowX(0), home0) << "the layout keeps the rows where the slide left them";
  EXPECT_FLOAT_EQ(RowX(1), home0);
  // Laid out anew, the rows stay where the slide ended.
  const float home1y = engine::ui::GetRectTransform(game_->engine.Find(kRows + "Row1"))->anchoredPosition.y;
  page->Scroll->Active_Layout(false);
  EXPECT_FLOAT_EQ(RowX(0), home0) << "the slide ends on the row's laid-out place";
  EXPECT_FLOAT_EQ(RowX(1), home0);
  EXPECT_FLOAT_EQ(engine::ui::GetRectTransform(game_->engine.Find(kRows + "Row1"))->anchoredPosition.y, home1y);

  // Claimed: granted by the server, the row goes, the rest stays in order.
  Tap(kRows + "Row0/ClaimBtn");
  ASSERT_TRUE(StepUntil([&] { return Listed().size() + 1 == listed.size(); }));
  EXPECT_EQ(Listed(), std::vector<int32_t>(listed.begin() + 1, listed.end()));
  EXPECT_EQ(ServerHeld(kGem), gems + 10);
  EXPECT_EQ(User().GetItemCnt(kGem), ServerHeld(kGem));
  EXPECT_TRUE(User().GetMission(0, kLoginMission)->IsEnd());
  EXPECT_EQ(CloseRewardList(), (std::vector<std::pair<int, int>>{{kGem, 10}})) << "the mission's reward is shown";

  // Go: the page closes with the mission's index (here opened by the test, to hear the result).
  const int32_t next = Listed().front();
  page->Close(0);
  ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_PopupUI(PopupName::Lobby_Battle_DailyMission); }));
  int result = -1;
  game_->Ui().Set_Popup(PopupName::Lobby_Battle_DailyMission, [&](int r, PopupBase*) { result = r; });
  ASSERT_TRUE(StepUntil([&] { return Page() != nullptr && !Page()->IsAnim() && Page()->IsStart(); }));
  EXPECT_EQ(Listed().front(), next);
  Tap(kRows + "Row0/MoveBtn");
  ASSERT_TRUE(StepUntil([&] { return result != -1; }));
  EXPECT_EQ(result, next);
}

}  // namespace
