// The lobby's red dots and content locks on the real game: the shipped tables, the top manager
// and the player state it owns, reached through the start-up into the lobby.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "tables/reward_info.h"
#include "core/managers/alarm_table.h"
#include "core/managers/scene_mngs.h"
#include "core/managers/ui_mng.h"
#include "tests/ui/game_fixture.h"
#include "ui/items/item_content.h"
#include "user/user_info.h"

namespace {
using C = EContentType;
using bunker_test::GameFixture;

// Two lobby buttons, each with its red dot.
constexpr const char* kMenuButtons = R"({
  "components": [{"type": "RectTransform"}],
  "children": [
    {"name": "BtnDeck", "components": [{"type": "RectTransform"}, {"type": "Item_Content", "fields": {"Alram": "BtnDeck/Dot"}}],
     "children": [{"name": "Dot", "components": [{"type": "RectTransform"}]}]},
    {"name": "BtnHQ", "components": [{"type": "RectTransform"}, {"type": "Item_Content", "fields": {"Alram": "BtnHQ/Dot"}}],
     "children": [{"name": "Dot", "components": [{"type": "RectTransform"}]}]}]})";

struct LobbyAlarms : ::testing::Test {
  LobbyAlarms() : game(std::map<std::string, std::string>{{"Test/MenuButtons", kMenuButtons}}) {}

  void SetUp() override {
    ASSERT_TRUE(game.ReachLobby());
    // The lobby's scene manager starts once its scene has loaded.
    ASSERT_TRUE(game.StepUntil([this] { return dynamic_cast<PlayMng*>(game.Main().GetSceneMng()) != nullptr; }));
    user = game.Main().GetUserInfo();
    ASSERT_NE(user, nullptr);
  }
  ContentNotices& Notices() { return game.Main().Notices(); }
  // Records what the listeners of `contents` are told, in order.
  void Listen(std::initializer_list<C> contents) {
    for (C c : contents) Notices().Add_AlramAction(c, [this, c](bool on) { told.emplace_back(c, on); });
  }
  std::vector<std::pair<C, bool>> Told() {
    std::vector<std::pair<C, bool>> out;
    out.swap(told);
    return out;
  }

  GameFixture game;
  UserInfo* user = nullptr;
  std::vector<std::pair<C, bool>> told;
};

TEST_F(LobbyAlarms, AnAffordableEquipmentLevelLightsTheDeckMenuUntilItIsSpent) {
  Listen({C::Menu_Deck, C::Bunker_Upgrade, C::Equip_Upgrade});
  EXPECT_FALSE(Notices().IsAlramContent(C::Menu_Deck));

  // The shield position's first level: 100 coins and one shield part, granted as a reward.
  user->SetRewards(RewardInfo::Create("Item|2|100|Item|7001|1"));
  for (C c : {C::Equip_Upgrade, C::Bunker_Upgrade, C::Menu_Deck}) EXPECT_TRUE(Notices().IsAlramContent(c)) << int(c);
  EXPECT_FALSE(Notices().IsAlramContent(C::Bunker_Traning));  // 100 coins buy no bunker option step
  std::map<C, bool> last;
  for (const auto& [c, on] : Told()) last[c] = on;
  // The equipment level-up's own listeners are told too, not only the bunker page's.
  EXPECT_EQ(last, (std::map<C, bool>{{C::Menu_Deck, true}, {C::Bunker_Upgrade, true}, {C::Equip_Upgrade, true}}));

  // The level-up answer spends the price: every dot of the chain goes out, top menu first.
  user->ApplyEquipLvUp(EEquipType::Shield);
  EXPECT_EQ(Told(), (std::vector<std::pair<C, bool>>{
                        {C::Menu_Deck, false}, {C::Bunker_Upgrade, false}, {C::Equip_Upgrade, false}}));
  EXPECT_FALSE(Notices().IsAlramContent(C::Menu_Deck));
}

TEST_F(LobbyAlarms, ALockedShieldShowsNoDotUntilALevelGainOpensIt) {
  // Enough plates for the shield's first level, but a new player has the shield locked.
  user->SetRewards(RewardInfo::Create("Item|4000|6"));
  EXPECT_TRUE(Notices().IsLockContent(C::HQ_Shield_Upgrade, false));
  EXPECT_FALSE(Notices().IsAlramContent(C::HQ_Shield_Upgrade));
  EXPECT_FALSE(Notices().IsAlramContent(C::Menu_HQ));

  int lockNotices = 0;
  Notices().Add_ContentCheck([&lockNotices] { ++lockNotices; });
  Listen({C::Menu_HQ});
  // Levels 1 to 7 take 100 + 150 + ... + 400 experience; level 8 opens the shield.
  user->AddExp(1750);
  ASSERT_EQ(user->LV, 8);
  EXPECT_EQ(lockNotices, 1);
  EXPECT_FALSE(Notices().IsLockContent(C::HQ_Shield_Upgrade, false));
  EXPECT_TRUE(Notices().IsAlramContent(C::HQ_Shield_Upgrade));
  Notices().Check_Alram(C::HQ_Shield_Upgrade);
  // Told twice: the lobby's headquarters tab re-binds its badge when the lock lifts, then the check.
  EXPECT_EQ(Told(), (std::vector<std::pair<C, bool>>{{C::Menu_HQ, true}, {C::Menu_HQ, true}}));
}

TEST_F(LobbyAlarms, AFullPatrolShowsItsDotOnceTheLevelOpensThePatrol) {
  // The server clock runs (a day and a half after the epoch).
  UserInfoHooks hooks = user->GetHooks();
  hooks.ServerTimeMs = [] { return int64_t{36} * 3'600'000; };
  user->SetHooks(hooks);
  Listen({C::Patrol});
  user->RecentPatrolTime = user->ServerTimeMs() - 8 * 3'600'000;  // eight hours gathered: the cap
  Notices().Check_Alram(C::Patrol);
  user->AddExp(700);  // level 5 opens the patrol
  ASSERT_EQ(user->LV, 5);
  Notices().Check_Alram(C::Patrol);
  // The lobby's patrol button re-binds its badge when the lock lifts (told true), then the check.
  EXPECT_EQ(Told(), (std::vector<std::pair<C, bool>>{{C::Patrol, false}, {C::Patrol, true}, {C::Patrol, true}}));
  user->RecentPatrolTime = user->ServerTimeMs() - 7 * 3'600'000;
  EXPECT_FALSE(Notices().IsAlramContent(C::Patrol));
  user->RecentPatrolTime = 0;  // never started: nothing gathered, however long the clock has run
  EXPECT_FALSE(Notices().IsAlramContent(C::Patrol));
}

TEST_F(LobbyAlarms, MenuButtonsShowTheirDotsAsThePlayerStateChanges) {
  engine::Object* buttons = game.templates->Load("Test/MenuButtons", game.Ui().GetObject()->FindChild("Popup"));
  ASSERT_NE(buttons, nullptr);
  game.Step();
  auto* deck = buttons->Find("BtnDeck")->GetComponent<Item_Content>();
  auto* hq = buttons->Find("BtnHQ")->GetComponent<Item_Content>();
  ASSERT_TRUE(deck != nullptr && hq != nullptr);
  deck->SetAlram(C::Menu_Deck);
  hq->SetAlram(C::Menu_HQ);
  engine::Object* deckDot = buttons->Find("BtnDeck/Dot");
  engine::Object* hqDot = buttons->Find("BtnHQ/Dot");
  EXPECT_FALSE(deckDot->ActiveSelf());
  EXPECT_FALSE(hqDot->ActiveSelf());

  // A reward that pays the shield position's level lights the deck button; the shield plates
  // light nothing while the shield is locked.
  user->SetRewards(RewardInfo::Create("Item|2|100|Item|7001|1|Item|4000|6"));
  EXPECT_TRUE(deckDot->ActiveSelf());
  EXPECT_FALSE(hqDot->ActiveSelf());
  user->ApplyEquipLvUp(EEquipType::Shield);
  EXPECT_FALSE(deckDot->ActiveSelf());

  user->AddExp(1750);  // level 8 opens the shield
  Notices().Check_Alram(C::HQ_Shield_Upgrade);
  EXPECT_TRUE(hqDot->ActiveSelf());
  // A button bound to nothing hides its dot and is told no more.
  hq->SetAlram(C::None);
  EXPECT_FALSE(hqDot->ActiveSelf());
  Notices().Check_Alram(C::HQ_Shield_Upgrade);
  EXPECT_FALSE(hqDot->ActiveSelf());
}

TEST_F(LobbyAlarms, LocksFollowTheLevelAndTheClearedNormalStage) {
  // The lobby judged the locks when it started: a level-1 player has the patrol locked, and the
  // reason goes to the notice box when asked to show it.
  EXPECT_TRUE(Notices().IsLockContent(C::Patrol, false));
  const std::size_t opened = game.opened.size();
  EXPECT_TRUE(Notices().IsLockContent(C::Patrol, true));
  game.Step();
  ASSERT_GT(game.opened.size(), opened);
  EXPECT_EQ(game.opened.back().first, PopupName::Msg_Notice);

  struct Case {
    int lv;
    int clearedStageNo;  // of Stage_Normal, 0 for none
    bool patrol, dungeon, elite, shield, unit;  // locked? (headquarters opens with the shield)
  } cases[] = {
      {1, 0, true, true, true, true, true},      {5, 3, false, true, true, false, false},
      {8, 0, false, true, true, false, false},   {10, 5, false, true, false, false, false},
      {10, 10, false, false, false, false, false},
      {9, 10, false, true, false, false, false},  // the dungeon wants the level and the clear together
      {2, 2, true, true, true, true, false},      // the heroes open with the second stage or level 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.lv << ", cleared " << c.clearedStageNo);
    user->LV = c.lv;
    user->GetStage(C::Stage_Normal).Clear = c.clearedStageNo > 0 ? 1000 + c.clearedStageNo : 0;
    AlarmTable::CheckContentLock();
    EXPECT_EQ(Notices().IsLockContent(C::Patrol, false), c.patrol);
    EXPECT_EQ(Notices().IsLockContent(C::Dungeon, false), c.dungeon);
    EXPECT_EQ(Notices().IsLockContent(C::Stage_Elite, false), c.elite);
    EXPECT_EQ(Notices().IsLockContent(C::HQ_Shield_Upgrade, false), c.shield);
    EXPECT_EQ(Notices().IsLockContent(C::Menu_Unit, false), c.unit);
    EXPECT_EQ(Notices().IsLockContent(C::Menu_HQ, false), c.shield);
  }
}

}  // namespace
