// The lobby's battle page in the window front end, saved as PNGs: the page with its three star
// chests in their three looks, the chest bubble opened over it, and the clear-reward page with a
// chest's contents. Each picture's named controls
// lie inside the frame, and the picture is not one flat colour.
#include <gtest/gtest.h>

#include "tests/ui/window_pictures.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/managers/ui_mng.h"
#include "ui/boxes/msg_box_base.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/front_end.h"
#include "engine/window/png_image.h"
#include "core/managers/alarm_table.h"
#include "core/managers/main_mng.h"
#include "core/net/web_config.h"
#include "core/net/web_mng.h"
#include "lobby_steps.h"
#include "side_links_fixture.h"
#include "tables/mission_tables.h"
#include "tables/tool_data.h"
#include "ui/lobby/item_main_play_lobby_battle.h"
#include "ui/lobby/item_stage_reward_list.h"
#include "ui/lobby/lobby_battle_clear_reward.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

namespace {

using bunker_test::DistinctColors;
const std::string kPage = std::string(bunker_test::kLobby) + "Pages/Item_MAIN_Play_Lobby_Battle/";

void ExpectInsideTheFrame(bunker_test::GameFixture& game, const std::vector<std::string>& controls,
                          const std::string& under = kPage) {
  const engine::ui::ScreenInfo& screen = game.ui->Screen();
  for (const std::string& control : controls) {
    const engine::Object* object = game.engine.Find(under + control);
    ASSERT_NE(object, nullptr) << control;
    EXPECT_TRUE(object->ActiveInHierarchy()) << control;
    const auto* rect = object->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rect, nullptr) << control;
    engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    for (const engine::Vec3& c : corners) {
      EXPECT_GE(c.x, -0.5f) << control;
      EXPECT_LE(c.x, screen.size.x + 0.5f) << control;
      EXPECT_GE(c.y, -0.5f) << control;
      EXPECT_LE(c.y, screen.size.y + 0.5f) << control;
    }
  }
}
/// The window front end over a game, stepping it and saving its pictures under lobby_window/.
struct PictureWindow {
  explicit PictureWindow(bunker_test::GameFixture& g) : game(g) {}
  bool Open(const char* title) {
    window.AttachUi(game.ui.get());
    window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return window.Open(title, 360, 640);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      window.PumpEvents(game.engine);
      game.Step();
      window.Draw(game.engine);
    }
  }
  /// Saves the frame as `name`; the picture must not be one flat colour.
  void Save(const char* name) {
    const std::filesystem::path dir = std::filesystem::path(BUNKER_BINARY_DIR) / "lobby_window";
    std::filesystem::create_directories(dir);
    const std::filesystem::path png = dir / name;
    EXPECT_TRUE(bunker_test::SavePicture(window, game.engine, png));
    const auto image = engine::window::LoadPng(png);
    ASSERT_TRUE(image.has_value()) << png;
    EXPECT_GT(DistinctColors(*image), 8u) << png << " is nearly one colour";
  }
  bunker_test::GameFixture& game;
  engine::window::FrontEnd window;
};
}  // namespace

TEST(LobbyWindow, WritesPicturesOfTheBattlePageAndItsStarChests) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  MAIN_Play* lobby = bunker_test::ReachLobbyScreen(game);
  ASSERT_NE(lobby, nullptr);
  auto* page = dynamic_cast<Item_MAIN_Play_Lobby_Battle*>(lobby->GetTabItem(MAIN_Play::MenuItem::Battle));
  ASSERT_NE(page, nullptr);
  // A two-star clear with the first chest taken: one chest of each look.
  UserInfo& user = *game.Main().GetUserInfo();
  user.Name = "Commander";
  UStage& normal = user.GetStage(EContentType::Stage_Normal);
  normal.Clear = 1001;
  UStage_ClearReward record;
  record.Idx = 1001;
  record.Star = 2;
  record.RewardStates = {true, false, false};
  record.Rate = 0.85f;
  record.Time = 95;
  normal.ClearRewards = {record};
  page->SetSelectStage(EContentType::Stage_Normal, 1001);
  page->Set_StageUI();

  PictureWindow pictures(game);
  ASSERT_TRUE(pictures.Open("Bunker lobby"));
  const auto frames = [&](int n) { pictures.Frames(n); };
  const auto save = [&](const char* name) { pictures.Save(name); };
  frames(30);
  ExpectInsideTheFrame(game, {"Modes/Normal", "Modes/Elite", "Stage/Name", "Stage/Next", "Stage/Info", "Rate/Line",
                              "Rate/Chests/Chest0", "Rate/Chests/Chest1", "Rate/Chests/Chest2", "Start"});
  EXPECT_STREQ(page->Rewards[0]->Look(), "Open");
  EXPECT_STREQ(page->Rewards[1]->Look(), "CanOpen");
  EXPECT_STREQ(page->Rewards[2]->Look(), "Close");
  save("lobby_battle_page.png");

  // The last chest's bubble, as a tap on a chest not yet earned opens it.
  ASSERT_TRUE(bunker_test::TapWhenReady(game, kPage + "Rate/Chests/Chest2"));
  frames(60);
  ExpectInsideTheFrame(game, {"Bubble", "Bubble/Items/Item0", "CancelBG"});
  save("lobby_stage_reward_box.png");

  // The stage information box over the page.
  ASSERT_TRUE(bunker_test::TapWhenReady(game, kPage + "CancelBG"));
  ASSERT_TRUE(bunker_test::TapWhenReady(game, kPage + "Stage/Info"));
  ASSERT_TRUE(game.StepUntil([&] { return game.Ui().IS_MsgUI() && game.Ui().GetMsgBox()->IsStart(); }));
  frames(30);
  save("lobby_stage_info_box.png");
}

TEST(LobbyWindow, WritesPicturesOfTheClearRewardPageAndAChestsContents) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  MAIN_Play* lobby = bunker_test::ReachLobbyScreen(game);
  ASSERT_NE(lobby, nullptr);
  // Three stages cleared: the first perfect and taken, the second with a chest waiting, the third
  // with one star.
  UserInfo& user = *game.Main().GetUserInfo();
  UStage& normal = user.GetStage(EContentType::Stage_Normal);
  normal.Clear = 1003;
  normal.ClearRewards.clear();
  const int stars[3] = {3, 2, 1};
  for (int i = 0; i < 3; ++i) {
    UStage_ClearReward record;
    record.Idx = 1001 + i;
    record.Star = stars[i];
    record.Rate = stars[i] >= 3 ? 1.0f : 0.3f * static_cast<float>(stars[i]);
    record.RewardStates = {i == 0, i == 0 || i == 1, i == 0};
    normal.ClearRewards.push_back(record);
  }
  PictureWindow pictures(game);
  ASSERT_TRUE(pictures.Open("Bunker clear rewards"));
  const auto frames = [&](int n) { pictures.Frames(n); };
  const auto save = [&](const char* name) { pictures.Save(name); };
  ASSERT_TRUE(bunker_test::TapWhenReady(game, kPage + "Etc/ClearReward"));
  Lobby_Battle_ClearReward* page = nullptr;
  ASSERT_TRUE(game.StepUntil([&] {
    page = dynamic_cast<Lobby_Battle_ClearReward*>(game.Ui().GetLastPopup());
    return page != nullptr && page->IsStart() && !page->IsOpeningGauges();
  }));
  frames(30);
  const std::string popup = "UIMng/Popup/Lobby_Battle_ClearReward/";
  ExpectInsideTheFrame(game, {"Frame/Title", "Frame/Tabs/Normal", "Frame/Tabs/Elite", "Frame/Scroll", "Frame/Shortcut", "Frame/BtnClose"},
                       popup);
  ASSERT_EQ(page->Stages().size(), 4u);
  save("lobby_clear_reward_page.png");

  // The contents of the third stage's last chest, which it has not earned.
  Item_Stage_RewardList* row = page->RowOf(page->Stages()[2]);
  ASSERT_NE(row, nullptr);
  row->OnClick_Chest(2);
  frames(30);
  ExpectInsideTheFrame(game, {"InfoBubble", "InfoBubble/Items/Slot0/Item"}, popup);
  save("lobby_clear_reward_chest.png");
}

TEST(LobbyWindow, WritesAPictureOfTheBattlePageWithEverySideButton) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game(std::map<std::string, std::string>{{"UI/Event/Icon_Hud_Left_Pass", bunker_test::kIconTemplate}});
  MAIN_Play* lobby = bunker_test::ReachLobbyScreen(game);
  ASSERT_NE(lobby, nullptr);
  auto* page = dynamic_cast<Item_MAIN_Play_Lobby_Battle*>(lobby->GetTabItem(MAIN_Play::MenuItem::Battle));
  ASSERT_NE(page, nullptr);
  // A player of level 5 with three plays behind them, five patrol hours of eight, the ranking on,
  // a step package and a season pass with rewards waiting, an event icon, a lit gem deal and a
  // guide mission ready to claim.
  UserInfo& user = *game.Main().GetUserInfo();
  user.Name = "Commander";
  user.LV = 5;
  user.GetStage(EContentType::Stage_Normal).TotalCnt = 3;
  user.RecentPatrolTime = user.ServerTimeMs() - 5 * 3600000LL;
  game.Main().GetWebMng()->SetConfig(WebConfig::RANK_ONOFF, "1");
  AlarmTable::CheckContentLock();
  bunker_test::FakeEvent steps, pass, guideEvent;
  steps.type = EventType::StepPackage;
  steps.uiKey = "StepPackage01";
  steps.ready = true;
  pass.uiKey = "Pass_Normal";
  pass.hud[EventHudPos::Left] = "Pass";
  pass.ready = true;
  guideEvent.type = EventType::GuideMission;
  bunker_test::FakeMission mission;
  mission.record = game.Main().GetToolData()->Get_TMissionInfo(101);
  ASSERT_NE(mission.record, nullptr);
  mission.cnt = mission.record->m_Cnt;
  mission.receivable = true;
  auto links = std::make_unique<bunker_test::ScriptedLinks>();
  links->events = {&steps, &pass, &guideEvent};
  links->guide = &mission;
  links->lit[EContentType::CashPackage] = true;
  page->SetSideLinks(std::move(links));
  page->SetUI();

  PictureWindow pictures(game);
  ASSERT_TRUE(pictures.Open("Bunker lobby side buttons"));
  pictures.Frames(30);
  ExpectInsideTheFrame(game, {"Right/DailyMission", "Right/Rank", "Right/Premium", "Left/StepPkg", "Left/SeasonPass",
                              "Left/FirstPay", "LeftBottom/CashPackage", "EventHud/Left/Icon_Hud_Left_Pass", "Guide",
                              "Etc/Patrol/Gauge/Fill0", "Etc/Patrol/Gauge/Fill2"});
  EXPECT_EQ(page->GetPatrolFill(), 3) << "5 of 8 hours on six segments";
  pictures.Save("lobby_side_buttons.png");
}
