// The season pass page on a game in the lobby, opened the way the lobby's icon opens it: one tab
// per running, active pass the layout has (the first selected unless the opener names another),
// the panel's level, gauge and next-step text by the pass's count, the ladder's step states and
// reward strips (a pass's strips locked until it is bought, strips of a pass that does not exist
// hidden), a touch on a reward that cannot be taken showing its details and sending nothing, and
// the tabs' red marks.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/ui/events/event_answers.h"
#include "tests/ui/game_fixture.h"
#include "ui/battle/battle_items.h"
#include "ui/events/event_popups.h"
#include "ui/events/item_season_pass.h"
#include "ui/events/lobby_battle_season_pass.h"
#include "ui/items/item_content.h"
#include "ui/items/item_icons.h"
#include "user/records/event_kinds.h"
#include "user/user_info.h"

namespace {

constexpr int64_t kNow = 1'800'000'000'000;
constexpr int64_t kDay = 86'400'000;
constexpr const char* kPage = "UIMng/Popup/Lobby_Battle_SeasonPass/";

std::string Pass(int64_t euid, const std::string& key, const std::string& info, int64_t etime = kNow + 3 * kDay) {
  return "[" + std::to_string(euid) + ", \"SeasonPass\", 0, " + std::to_string(etime) + ", 87000, 87001, \"" + key +
         "\", \"\", \"" + info +
         "\", [[1, 10, \"Item|2|100\", \"Item|4|10\", \"Item|7|1\"], [2, 20, \"Item|2|200\", \"Item|4|20\", \"Item|7|2\"],"
         " [3, 30, \"Item|2|300\", \"Item|4|30\", \"Item|7|3\"]]]";
}

class SeasonPassPage : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(game.ReachLobby());
    game.StepFrames(2);
    bunker_test::FixServerClock(User(), &now);
    // The season pass with two passes, the dungeon pass with one, a pass the layout has no tab
    // for, and the skin pass before normal stage 4 is cleared.
    ASSERT_TRUE(bunker_test::ReadEventAnswer(User(), "[" + Pass(1, "Pass_Season", "0|901|902") + ", " +
                                                         Pass(2, "Pass_Dungeon", "0|903|0") + ", " +
                                                         Pass(3, "Pass_Elsewhere", "0|904|0") + ", " +
                                                         Pass(4, "Pass_SkinPass", "0|905|0") + "]"));
    SetCount(1, 15);
    SetCount(2, 10);
  }
  UserInfo& User() { return *game.Main().GetUserInfo(); }
  void SetCount(int64_t euid, int32_t cnt) {
    for (UMission& m : User().Mission)
      if (m.EID == euid) {
        m.Cnt = cnt;
        return;
      }
    UMission m;
    m.Bind(&User());
    m.EID = euid;
    m.Idx = euid == 1 ? 400 : 401;
    m.Cnt = cnt;
    User().Mission.push_back(m);
  }
  Lobby_Battle_SeasonPass* Open(PopupArgs args = {}) {
    PopupBase* popup = nullptr;
    if (args.empty()) {
      std::vector<const SEvent_Base*> passes{User().GetEvent(1)};
      EXPECT_TRUE(EventPopups::OnOpenEventAction(EventHudPos::Right, passes, [this](EventType type, int result) {
        ended.emplace_back(type, result);
      }));
      popup = game.Ui().GetLastPopup(PopupName::Lobby_Battle_SeasonPass);
    } else {
      popup = game.Ui().Set_Popup(PopupName::Lobby_Battle_SeasonPass, {}, std::move(args));
    }
    auto* page = dynamic_cast<Lobby_Battle_SeasonPass*>(popup);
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
  std::string Text(const std::string& path) const {
    engine::Object* o = game.engine.Find(kPage + path, true);
    auto* t = o != nullptr ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t != nullptr ? t->text : "<none>";
  }
  bunker_test::GameFixture game;
  std::vector<std::pair<EventType, int>> ended;
  int64_t now = kNow;
};

TEST_F(SeasonPassPage, TabsForRunningActivePassesOfTheLayoutTheFirstSelected) {
  Lobby_Battle_SeasonPass* page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetTabKeys(), (std::vector<std::string>{"Pass_Season", "Pass_Dungeon"}));
  EXPECT_EQ(page->GetCurUIKey(), "Pass_Season");
  EXPECT_TRUE(Shown("Frame/Tabs/Tab_Pass_Season"));
  EXPECT_TRUE(Shown("Frame/Tabs/Tab_Pass_Dungeon"));
  EXPECT_FALSE(Shown("Frame/Tabs/Tab_Pass_SkinPass")) << "the skin pass is closed before normal stage 4";
  EXPECT_TRUE(Shown("Frame/Tabs/Tab_Pass_Season/Select"));
  EXPECT_FALSE(Shown("Frame/Tabs/Tab_Pass_Dungeon/Select"));
  EXPECT_TRUE(Shown("Frame/Pass_Season"));
  EXPECT_FALSE(Shown("Frame/Pass_Dungeon"));
  // Both passes have a reached step with its free reward waiting.
  EXPECT_TRUE(Shown("Frame/Tabs/Tab_Pass_Season/Alram"));
  EXPECT_TRUE(Shown("Frame/Tabs/Tab_Pass_Dungeon/Alram"));

  ASSERT_TRUE(game.ui->Click(std::string(kPage) + "Frame/Tabs/Tab_Pass_Dungeon"));
  game.StepFrames(2);
  EXPECT_EQ(page->GetCurUIKey(), "Pass_Dungeon");
  EXPECT_TRUE(Shown("Frame/Pass_Dungeon"));
  EXPECT_FALSE(Shown("Frame/Pass_Season"));
  EXPECT_FALSE(Shown("Frame/Tabs/Tab_Pass_Season/Select"));
  // The dungeon pass has one pass: its second button and every second pass strip hide.
  EXPECT_TRUE(Shown("Frame/Pass_Dungeon/Pass1Btn"));
  EXPECT_FALSE(Shown("Frame/Pass_Dungeon/Pass2Btn"));
  EXPECT_TRUE(Shown("Frame/Pass_Dungeon/Scroll/Content/Step0/Pass1"));
  EXPECT_FALSE(Shown("Frame/Pass_Dungeon/Scroll/Content/Step0/Pass2"));

  // Closing calls the lobby back once with the kind and the result.
  page->Close(0);
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().GetLastPopup(PopupName::Lobby_Battle_SeasonPass) == nullptr; }, 120));
  EXPECT_EQ(ended, (std::vector<std::pair<EventType, int>>{{EventType::SeasonPass, 0}}));
}

TEST_F(SeasonPassPage, TheOpenerNamesTheTabAndAKeyWithoutAPassSelectsTheFirst) {
  const struct {
    std::string key;
    std::string selected;
  } cases[] = {{"Pass_Dungeon", "Pass_Dungeon"}, {"Pass_Elsewhere", "Pass_Season"}, {"Pass_SkinPass", "Pass_Season"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Lobby_Battle_SeasonPass* page = Open({std::any{}, c.key});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCurUIKey(), c.selected);
    EXPECT_TRUE(Shown("Frame/" + c.selected));
    page->Close(0);
    ASSERT_TRUE(game.StepUntil([&] { return game.Ui().GetLastPopup(PopupName::Lobby_Battle_SeasonPass) == nullptr; }, 120));
  }
}

TEST_F(SeasonPassPage, TheLadderFollowsTheCountAndTheBoughtPasses) {
  Lobby_Battle_SeasonPass* page = Open();
  ASSERT_NE(page, nullptr);
  Item_SeasonPass_Group_Base* group = page->GetGroup("Pass_Season");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->GetStepItems().size(), 3u);
  // Count 15 of steps 10, 20, 30: level 1, 5 more to go, the gauge within the step.
  EXPECT_EQ(Text("Frame/Pass_Season/Level/LV"), "1");
  EXPECT_EQ(Text("Frame/Pass_Season/NextCnt"), "5 more to the next step");
  EXPECT_EQ(Text("Frame/Pass_Season/Gauge/Label"), "5/10");
  EXPECT_FLOAT_EQ(group->Gauge->GetAmount(), 0.5f);
  EXPECT_EQ(Text("Frame/Pass_Season/Timer"), "3d 0h 0m");
  // Step 1 reached (no lock), steps 2 and 3 not.
  EXPECT_FALSE(Shown("Frame/Pass_Season/Scroll/Content/Step0/Lock"));
  EXPECT_TRUE(Shown("Frame/Pass_Season/Scroll/Content/Step1/Lock"));
  EXPECT_TRUE(Shown("Frame/Pass_Season/Scroll/Content/Step2/Lock"));
  // Unbought passes: their strips locked; the free reward of step 1 selectable.
  const std::string step0 = "Frame/Pass_Season/Scroll/Content/Step0/";
  EXPECT_TRUE(Shown(step0 + "Normal/Item0/Select"));
  EXPECT_TRUE(Shown(step0 + "Pass1/Item0/Lock"));
  EXPECT_TRUE(Shown(step0 + "Pass2/Item0/Lock"));
  EXPECT_TRUE(Shown("Frame/Pass_Season/NormalBtn/Alram"));

  // Pass 1 bought: its strips unlock and its reached reward is selectable; its button says so.
  ShopBuyInfo& bought = User().GetBuyInfo(901);
  bought.Cnt = 1;
  bought.BTime = kNow;
  group->SetUI();
  EXPECT_FALSE(Shown(step0 + "Pass1/Item0/Lock"));
  EXPECT_TRUE(Shown(step0 + "Pass1/Item0/Select"));
  EXPECT_TRUE(Shown(step0 + "Pass2/Item0/Lock"));
  EXPECT_EQ(Text("Frame/Pass_Season/Pass1Btn/Label"), "Purchased");
  EXPECT_FALSE(Shown("Frame/Pass_Season/Pass1Btn/Price"));
  EXPECT_TRUE(Shown("Frame/Pass_Season/Pass2Btn/Price"));

  // Every step reached: no next-step text and a full gauge.
  SetCount(1, 40);
  group->SetUI();
  EXPECT_FALSE(Shown("Frame/Pass_Season/NextCnt"));
  EXPECT_EQ(Text("Frame/Pass_Season/Gauge/Label"), "10/10");
  EXPECT_FLOAT_EQ(group->Gauge->GetAmount(), 1.0f);
  EXPECT_EQ(Text("Frame/Pass_Season/Level/LV"), "3");
}

TEST_F(SeasonPassPage, ARewardThatCannotBeTakenShowsItsDetailsAndSendsNothing) {
  Lobby_Battle_SeasonPass* page = Open();
  ASSERT_NE(page, nullptr);
  const std::string step = "Frame/Pass_Season/Scroll/Content/";
  // Not reached; reached but of an unbought pass.
  for (const std::string& reward : {step + "Step1/Normal/Item0", step + "Step0/Pass1/Item0"}) {
    SCOPED_TRACE(reward);
    engine::Vec2 c;
    ASSERT_TRUE(game.ui->ScreenCenter(kPage + reward, c));
    engine::Object* top = game.ui->RaycastTop(c);
    std::string where;
    for (engine::Object* o = top; o != nullptr; o = o->Parent()) where = o->Name() + "/" + where;
    ASSERT_TRUE(game.ui->Click(kPage + reward));
    game.StepFrames(2);
    PopupBase* detail = bunker_test::OpenBox(game.Ui(), PopupName::Msg_ItemDetail_Info);
    ASSERT_NE(detail, nullptr) << "the touch met " << where;
    detail->Close(0);
    ASSERT_TRUE(game.StepUntil([&] { return game.Ui().GetMsgBox() == nullptr; }, 120));
  }
  // Receive-all with nothing to take sends nothing: the step stays untaken and nothing opens.
  SetCount(1, 0);
  page->GetGroup("Pass_Season")->SetUI();
  ASSERT_TRUE(game.ui->Click(std::string(kPage) + "Frame/Pass_Season/NormalBtn"));
  game.StepFrames(2);
  EXPECT_FALSE(dynamic_cast<Event_SeasonPass*>(User().GetEvent(1))->Datas[0].IsNormalGet);
  EXPECT_EQ(bunker_test::OpenBox(game.Ui(), PopupName::Msg_ItemDetail_Info), nullptr);
}

TEST(SeasonPassTimer, DaysOrHoursByTheSpanLeft) {
  bunker_test::GameFixture game;
  ASSERT_TRUE(game.ReachLobby());
  EXPECT_EQ(Item_SeasonPass_Group_Base::GetTimeString((2 * 24 + 3) * 3'600'000LL + 5 * 60'000), "2d 3h 5m");
  EXPECT_EQ(Item_SeasonPass_Group_Base::GetTimeString(5 * 3'600'000LL + 61'000), "5h 1m 1s");
  EXPECT_EQ(Item_SeasonPass_Group_Base::GetTimeString(-5), "0h 0m 0s");
}

}  // namespace
