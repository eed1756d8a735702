// The new player's seven-day page on a game in the lobby, opened the way the lobby's icon opens
// it: it starts on the first open day with a claim waiting, days past the open day stay locked
// and ignore touches, the missions of a day are listed claims first, the premium column is locked
// until its offer is bought (a touch shows the reward and sends nothing), the milestones read
// their taken flags by mission index whatever the track's order, the fill follows the last
// milestone's progress, and two closes call the lobby back once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/ui/events/event_answers.h"
#include "tests/ui/game_fixture.h"
#include "ui/events/event_popups.h"
#include "ui/events/lobby_event_new_user_7days.h"
#include "user/records/event_kinds.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kNow = 1'800'000'000'000;
constexpr int64_t kSeven = 2001;
constexpr const char* kPage = "UIMng/Popup/Lobby_Event_NewUser7Days/";

class SevenDaysPage : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(game.ReachLobby());
    game.StepFrames(2);
    bunker_test::FixServerClock(User(), &now);
    ASSERT_TRUE(bunker_test::ReadEventAnswer(
        User(), "[[2001, \"SevenDayMission\", 0, 0, 87008, 87009, \"NewUser\", \"Left|Icon_NewUser7Days\", \"1|911\", []]]"));
    // Day 1 done and taken; day 2's play mission complete and waiting; the milestones given in
    // an order other than the track's.
    AddMission(201, 2, {true, false});
    AddMission(211, 1, {true, false});
    AddMission(202, 4, {false, false});
    AddMission(212, 0, {false, false});
    AddMission(220, 3, {false, false});
    AddMission(221, 3, {false, false});
    AddMission(222, 3, {false, false});
    ASSERT_TRUE(bunker_test::ReadEventAnswer(User(), "[[2001, \"221|0|0|0|222|0|0|0|220|0|0|0\"]]", true));
  }
  UserInfo& User() { return *game.Main().GetUserInfo(); }
  void AddMission(int32_t idx, int32_t cnt, std::array<bool, 2> taken) {
    UMission m;
    m.Bind(&User());
    m.EID = kSeven;
    m.Idx = idx;
    m.Cnt = cnt;
    m.IsReward = taken;
    User().Mission.push_back(m);
  }
  Lobby_Event_NewUser7Days* Open() {
    EXPECT_TRUE(EventPopups::OnOpenEventAction(EventHudPos::Left, {User().GetEvent(kSeven)},
                                               [this](EventType type, int result) { ended.emplace_back(type, result); }));
    auto* page = dynamic_cast<Lobby_Event_NewUser7Days*>(game.Ui().GetLastPopup(PopupName::Lobby_Event_NewUser7Days));
    EXPECT_NE(page, nullptr);
    if (page != nullptr) {
      EXPECT_TRUE(game.StepUntil([&] { return page->IsStart(); }, 120));
    }
    return page;
  }
  bool Shown(const std::string& path) const {
    engine::Object* o = game.engine.Find(kPage + path, true);
    return o != nullptr && o->ActiveInHierarchy();
  }
  bunker_test::GameFixture game;
  std::vector<std::pair<EventType, int>> ended;
  int64_t now = kNow;
};

TEST_F(SevenDaysPage, OpensOnTheFirstDayWithAClaimAndKeepsLaterDaysLocked) {
  Lobby_Event_NewUser7Days* page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetTabKeys(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(page->GetCurrentTab(), 2);
  ASSERT_NE(page->GetTabState(1), nullptr);
  EXPECT_FALSE(page->GetTabState(1)->IsLock);
  EXPECT_FALSE(page->GetTabState(1)->IsAlram);
  EXPECT_TRUE(page->GetTabState(2)->IsAlram);
  EXPECT_TRUE(page->GetTabState(3)->IsLock) << "above the open day";
  EXPECT_TRUE(Shown("Frame/Days/Day1/On"));
  EXPECT_TRUE(Shown("Frame/Days/Day1/Alram"));
  EXPECT_TRUE(Shown("Frame/Days/Day2/Lock"));
  // The claim waiting first: day 2's play mission, with its claim button and no go button.
  EXPECT_TRUE(Shown("Frame/Missions/Mission0/State"));
  EXPECT_FALSE(Shown("Frame/Missions/Mission0/Move"));
  EXPECT_TRUE(Shown("Frame/Missions/Mission1/Move"));

  // A locked day ignores the touch; an open one is chosen.
  ASSERT_TRUE(game.ui->Click(std::string(kPage) + "Frame/Days/Day2"));
  game.StepFrames(2);
  EXPECT_EQ(page->GetCurrentTab(), 2);
  ASSERT_TRUE(game.ui->Click(std::string(kPage) + "Frame/Days/Day0"));
  game.StepFrames(2);
  EXPECT_EQ(page->GetCurrentTab(), 1);
  EXPECT_TRUE(Shown("Frame/Missions/Mission0/Complete")) << "day 1 is all taken";

  // Two closes, one end callback.
  page->Close(0);
  page->Close(5);
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().GetLastPopup(PopupName::Lobby_Event_NewUser7Days) == nullptr; }, 120));
  EXPECT_EQ(ended, (std::vector<std::pair<EventType, int>>{{EventType::SevenDayMission, 0}}));
}

TEST_F(SevenDaysPage, PremiumIsLockedUntilBoughtAndTheMilestonesKeepTheirOwnFlags) {
  // The server says milestone 221 (second on the track) had its free reward taken.
  ASSERT_TRUE(bunker_test::ReadEventAnswer(User(), "[[2001, \"220|0|0|0|221|1|0|0\"]]", true));
  Lobby_Event_NewUser7Days* page = Open();
  ASSERT_NE(page, nullptr);
  const std::vector<UMission*>& track = page->GetMileageMission();
  ASSERT_EQ(track.size(), 3u);
  EXPECT_EQ(track[0]->Idx, 221) << "the track by target count";
  EXPECT_EQ(track[2]->Idx, 220);
  for (const UMission* m : track) {
    SCOPED_TRACE(m->Idx);
    EXPECT_EQ(m->IsReceived(0), m->Idx == 221);
    EXPECT_FALSE(m->IsReceived(1));
  }
  EXPECT_TRUE(Shown("Frame/Track/Milestones/Mileage0/DefaultSlot/Default/Check"));
  EXPECT_TRUE(Shown("Frame/Track/Milestones/Mileage0/PremiumSlot/Premium/Lock")) << "premium not bought";
  // The premium reward of a reached milestone while premium is not bought: its details, nothing sent.
  ASSERT_TRUE(game.ui->Click(std::string(kPage) + "Frame/Track/Milestones/Mileage0/PremiumSlot/Premium"));
  game.StepFrames(2);
  ASSERT_NE(bunker_test::OpenBox(game.Ui(), PopupName::Msg_ItemDetail_Info), nullptr);
  EXPECT_FALSE(track[0]->IsReceived(1));
  // Bought: the premium column opens.
  User().GetBuyInfo(911).Cnt = 1;
  User().GetBuyInfo(911).BTime = kNow;
  bunker_test::OpenBox(game.Ui(), PopupName::Msg_ItemDetail_Info)->Close(0);
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().GetMsgBox() == nullptr; }, 120));
  page->SetUI();
  EXPECT_FALSE(Shown("Frame/Track/Milestones/Mileage0/PremiumSlot/Premium/Lock"));
}

TEST(SevenDaysFill, TheTrackFillByTheLastMilestonesProgress) {
  const struct {
    float per;
    std::size_t milestones;
    float offset;
    float fill;
  } cases[] = {
      {0.1f, 4, 0.1f, 0.1f / 0.25f * (0.25f - (0.1f - 0.1f * 0.25f))},  // below one share: the first rule
      {0.5f, 4, 0.1f, 0.5f - (0.1f - 0.5f * 0.1f)},                      // the second rule
      {1.0f, 4, 0.1f, 1.0f},
      {0.5f, 0, 0.1f, 0.0f},  // no milestones: nothing to fill
      {2.0f, 3, 0.0f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.per << " of " << c.milestones);
    EXPECT_NEAR(Lobby_Event_NewUser7Days::GetFill(c.per, c.milestones, c.offset), c.fill, 1e-6);
  }
}

}  // namespace
