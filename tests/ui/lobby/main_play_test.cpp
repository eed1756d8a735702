// The lobby's main screen, driven headless through the real start-up: tabs made on first visit
// and kept, locked tabs that only show their notice, the top bar each page sets, the tutorial's
// hold on the tabs, and nothing left subscribed once the lobby is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/managers/alarm_table.h"
#include "core/managers/scene_mngs.h"
#include "core/managers/main_mng.h"
#include "lobby_steps.h"
#include "tables/stage_tables.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/lobby/item_main_play_lobby.h"
#include "ui/lobby/item_top_hud.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

using bunker_test::GameFixture;
using bunker_test::kLobby;
using Menu = MAIN_Play::MenuItem;

namespace {
std::string TabPath(const char* name) { return std::string(kLobby) + "Bottom/" + name; }

// The animator state of a tab button ("On" for the tab shown).
std::string TabState(MAIN_Play& lobby, Menu tab) {
  const auto it = lobby.Tab.find(tab);
  if (it == lobby.Tab.end() || it->second == nullptr || it->second->Anim == nullptr) return "";
  return it->second->Anim->animator.GetCurrentStateInfo(0).name;
}

// Which entries of the top bar show, by key.
std::vector<ETopHud> ShownHuds(MAIN_Play& lobby) {
  std::vector<ETopHud> shown;
  for (const auto& [key, hud] : lobby.GetTopHudController()->Huds) {
    if (hud != nullptr && hud->GetObject()->ActiveSelf()) shown.push_back(key);
  }
  return shown;
}

void CloseNotice(GameFixture& game) {
  ASSERT_TRUE(game.Ui().IS_MsgUI());
  ASSERT_EQ(game.Ui().GetMsgBox()->GetPopupName(), PopupName::Msg_Notice);
  ASSERT_TRUE(bunker_test::TapWhenReady(game, "UIMng/MsgBox/Msg_Notice/Frame/BtnOK"));
  ASSERT_TRUE(game.StepUntil([&] { return !game.Ui().IS_MsgUI(); }));
}
}  // namespace

TEST(LobbyRoot, OpensOnTheBattleTabWithTheNormalStageDueNext) {
  GameFixture game;
  MAIN_Play* lobby = bunker_test::ReachLobbyScreen(game);
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(lobby->GetState(), Menu::Battle);
  EXPECT_TRUE(lobby->IsMenuMode(Menu::Battle));
  Item_MAIN_Play_Lobby* page = lobby->GetTabItem(Menu::Battle);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetMainUI(), lobby);
  EXPECT_EQ(lobby->GetTutoUI(0), page->GetObject()) << "the shown page is the tutorial's anchor 0";
  for (Menu never : {Menu::Shop, Menu::Deck, Menu::Unit, Menu::HQ}) EXPECT_EQ(lobby->GetTabItem(never), nullptr);
  EXPECT_EQ(TabState(*lobby, Menu::Battle), "On");
  EXPECT_EQ(TabState(*lobby, Menu::Deck), "Off");

  // What the scene manager handed over: from the title, the normal stage the player is due.
  const auto* play = dynamic_cast<PlayMng*>(game.Main().GetSceneMng());
  ASSERT_NE(play, nullptr);
  const auto data = play->GetStartData();
  EXPECT_EQ(data->MainTab, Menu::Battle);
  EXPECT_EQ(data->StartAnim, PopupBase::EBaseAnimName::Start);
  EXPECT_EQ(data->Content, EContentType::Stage_Normal);
  EXPECT_EQ(data->ID, 1001);
  // The battle page's top bar: profile, coins, paid currency, energy, settings.
  EXPECT_EQ(ShownHuds(*lobby), (std::vector<ETopHud>{ETopHud::USER_INFO, ETopHud::CONFIG, ETopHud::ITEM_COIN,
                                                     ETopHud::ITEM_CASH, ETopHud::ITEM_ENERGY}));
}

TEST(LobbyRoot, PagesAreMadeOnFirstVisitKeptAndSetTheTopBarEachTimeTheyShow) {
  GameFixture game;
  MAIN_Play* lobby = bunker_test::ReachLobbyScreen(game);
  ASSERT_NE(lobby, nullptr);
  Item_MAIN_Play_Lobby* battle = lobby->GetTabItem(Menu::Battle);

  ASSERT_TRUE(bunker_test::TapWhenReady(game, TabPath("Deck")));
  EXPECT_EQ(lobby->GetState(), Menu::Deck);
  Item_MAIN_Play_Lobby* deck = lobby->GetTabItem(Menu::Deck);
  ASSERT_NE(deck, nullptr);
  EXPECT_TRUE(deck->GetObject()->ActiveSelf());
  EXPECT_FALSE(battle->GetObject()->ActiveSelf());
  EXPECT_EQ(lobby->GetTutoUI(0), deck->GetObject());
  EXPECT_EQ(TabState(*lobby, Menu::Deck), "On");
  EXPECT_EQ(TabState(*lobby, Menu::Battle), "Off");
  EXPECT_EQ(ShownHuds(*lobby), (std::vector<ETopHud>{ETopHud::ITEM_COIN, ETopHud::ITEM_CASH, ETopHud::ITEM_ENERGY}));

  ASSERT_TRUE(bunker_test::TapWhenReady(game, TabPath("Shop")));
  EXPECT_EQ(ShownHuds(*lobby),
            (std::vector<ETopHud>{ETopHud::ITEM_CASH, ETopHud::ITEM_GAHCA_NORMAL, ETopHud::ITEM_GAHCA_PREMIUM}));

  // Back to the battle tab: the same page object again, with its own bar re-applied.
  ASSERT_TRUE(bunker_test::TapWhenReady(game, TabPath("Battle")));
  EXPECT_EQ(lobby->GetTabItem(Menu::Battle), battle);
  EXPECT_TRUE(battle->GetObject()->ActiveSelf());
  EXPECT_FALSE(deck->GetObject()->ActiveSelf());
  EXPECT_EQ(ShownHuds(*lobby).front(), ETopHud::USER_INFO);
  // A page shown again without SetData still re-applies its bar.
  lobby->GetTopHudController()->Init();
  battle->SetActive(false);
  battle->SetActive(true);
  EXPECT_EQ(ShownHuds(*lobby).size(), 5u);

  // The tab shown, None, End and values the lobby does not hold change nothing.
  for (Menu same : {Menu::Battle, Menu::None, Menu::End, static_cast<Menu>(9)}) {
    lobby->StateChange(same);
    EXPECT_EQ(lobby->GetState(), Menu::Battle);
  }
  EXPECT_EQ(lobby->GetTabItem(Menu::HQ), nullptr);
}

// A page opened over the lobby sets its own bar; on its close the tab page shown takes it back.
TEST(LobbyRoot, APageOverTheLobbyGivesTheTopBarBackToTheTabShown) {
  GameFixture game;
  MAIN_Play* lobby = bunker_test::ReachLobbyScreen(game);
  ASSERT_NE(lobby, nullptr);
  ASSERT_TRUE(bunker_test::TapWhenReady(game, TabPath("Shop")));
  const std::vector<ETopHud> shop{ETopHud::ITEM_CASH, ETopHud::ITEM_GAHCA_NORMAL, ETopHud::ITEM_GAHCA_PREMIUM};
  ASSERT_EQ(ShownHuds(*lobby), shop);
  lobby->SetPageHud();
  EXPECT_EQ(ShownHuds(*lobby), (std::vector<ETopHud>{ETopHud::ITEM_COIN, ETopHud::ITEM_CASH, ETopHud::ITEM_ENERGY}));
  lobby->ResetHud();
  EXPECT_EQ(ShownHuds(*lobby), shop);
  ASSERT_TRUE(bunker_test::TapWhenReady(game, TabPath("Battle")));
  lobby->SetPageHud();
  lobby->ResetHud();
  EXPECT_EQ(ShownHuds(*lobby).front(), ETopHud::USER_INFO);
  EXPECT_EQ(ShownHuds(*lobby).size(), 5u);
}

TEST(LobbyRoot, ALockedTabOnlyShowsItsNoticeAndALockChangeRefreshesTheMarks) {
  GameFixture game;
  MAIN_Play* lobby = bunker_test::ReachLobbyScreen(game);
  ASSERT_NE(lobby, nullptr);
  // A new player has cleared nothing: heroes and headquarters are locked.
  Item_Content* unitTab = lobby->Tab.at(Menu::Unit);
  ASSERT_NE(unitTab->Lock, nullptr);
  EXPECT_TRUE(unitTab->Lock->ActiveSelf());
  EXPECT_TRUE(lobby->Tab.at(Menu::HQ)->Lock->ActiveSelf());
  EXPECT_FALSE(lobby->Tab.at(Menu::Deck)->Lock->ActiveSelf());

  for (int press = 0; press < 2; ++press) {  // the notice shows on every press
    ASSERT_TRUE(bunker_test::TapWhenReady(game, TabPath("Unit")));
    EXPECT_EQ(lobby->GetState(), Menu::Battle);
    EXPECT_EQ(lobby->GetTabItem(Menu::Unit), nullptr);
    CloseNotice(game);
  }

  // Clearing stage 2 unlocks the heroes; the marks follow without a tab switch.
  game.Main().GetUserInfo()->GetStage(EContentType::Stage_Normal).Clear = 1002;
  AlarmTable::CheckContentLock();
  EXPECT_FALSE(unitTab->Lock->ActiveSelf());
  EXPECT_TRUE(lobby->Tab.at(Menu::HQ)->Lock->ActiveSelf());
  EXPECT_EQ(lobby->GetState(), Menu::Battle);
  ASSERT_TRUE(bunker_test::TapWhenReady(game, TabPath("Unit")));
  EXPECT_EQ(lobby->GetState(), Menu::Unit);
  EXPECT_FALSE(game.Ui().IS_MsgUI());
}

TEST(LobbyRoot, ALockedStartTabOpensTheLobbyWithNoPage) {
  GameFixture game;
  ASSERT_NE(bunker_test::ReachLobbyScreen(game), nullptr);
  auto start = std::make_shared<MAIN_Play::StartData>();
  start->MainTab = Menu::HQ;
  auto* lobby = dynamic_cast<MAIN_Play*>(game.Ui().Set_MainUI(PopupName::MAIN_Play, {}, {start}));
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(lobby->GetState(), Menu::None);
  EXPECT_TRUE(lobby->IsMenuMode(Menu::None));
  for (Menu tab : {Menu::Shop, Menu::Deck, Menu::Battle, Menu::Unit, Menu::HQ}) EXPECT_EQ(lobby->GetTabItem(tab), nullptr);
  EXPECT_EQ(lobby->GetTutoUI(0), nullptr);
  EXPECT_TRUE(game.Ui().IS_MsgUI()) << "the lock notice";
}

TEST(LobbyRoot, TheTutorialHoldsTheTabsAndAdvancesAtItsMenuSteps) {
  struct Case {
    TutoKind kind;
    int step;
    Menu tab;
    bool advances;
  };
  const Case cases[] = {
      {TutoKind::EquipChip, 1, Menu::Deck, true},  {TutoKind::EquipItem, 1, Menu::Deck, true},
      {TutoKind::Training, 1, Menu::Deck, true},   {TutoKind::Training, 5, Menu::Shop, true},
      {TutoKind::Unit_Upgrade, 6, Menu::Deck, true}, {TutoKind::Training, 2, Menu::Deck, false},
      {TutoKind::ClearReward, 1, Menu::Deck, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.kind)) + " step " + std::to_string(c.step));
    GameFixture game;
    MAIN_Play* lobby = bunker_test::ReachLobbyScreen(game);
    ASSERT_NE(lobby, nullptr);
    bunker_test::ScriptedTuto* tuto = bunker_test::PlayTuto(*game.Main().GetTutoCheck(), c.kind);
    ASSERT_NE(tuto, nullptr);
    game.StepFrames(30);  // the click delay of the first step
    // Only the tab the tutorial asks for may be pressed.
    const int allowed = static_cast<int>(lobby->GetMenuContent(c.tab));
    tuto->lock = [allowed](TutoTouchCheckType type, const TutoArgs& args) {
      return type != TutoTouchCheckType::MAIN_Play || args.empty() || std::any_cast<int>(args[0]) != allowed;
    };
    tuto->state = c.step;
    const int before = tuto->nexts;
    const std::string other = c.tab == Menu::Deck ? "Shop" : "Deck";
    ASSERT_TRUE(bunker_test::TapWhenReady(game, TabPath(other.c_str())));
    EXPECT_EQ(lobby->GetState(), Menu::Battle) << "a held tab does nothing";
    ASSERT_TRUE(bunker_test::TapWhenReady(game, TabPath(std::string(ToString(c.tab)).c_str())));
    EXPECT_EQ(lobby->GetState(), c.tab);
    EXPECT_EQ(tuto->nexts - before, c.advances ? 1 : 0);
  }
}

