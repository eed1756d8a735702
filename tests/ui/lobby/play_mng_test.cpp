// The lobby scene's entry chain: its steps in order, each awaited; the tutorial gates that end it
// early; the start data for the lobby's main screen by where the player comes from.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/values/battle_info.h"
#include "core/managers/main_mng.h"
#include "core/managers/scene_mngs.h"
#include "lobby_steps.h"
#include "user/user_info.h"

using bunker_test::GameFixture;
using State = MainMng::State;

namespace {
// The steps of an uninterrupted first entry. Order and position both matter: the tests compare the
// log with exact equality, and the horde test takes the first eight names by index, so a step
// inserted ahead of "dungeon_auto_reward" moves that cut.
const std::vector<std::string> kFullChain{
    "content_lock",       "tuto_before_play",    "main_ui",       "user_lvup",          "timedeal_enter",
    "tuto_after_play",    "loading_events",      "dungeon_auto_reward", "first_pay",    "clear_package_data",
    "timedeal_popups",    "clear_package_popup", "timedeal_defer_popup", "clear_guide"};

// Gives null while the current scene manager is absent or of another type, which lets callers poll
// it across a scene change.
PlayMng* Play(GameFixture& game) { return dynamic_cast<PlayMng*>(game.Main().GetSceneMng()); }

// Null when the lobby is not reached. The scene is looked up again on each poll, since the manager
// can be replaced between frames. A chain cut short by a tutorial also counts as ended.
PlayMng* ReachChainEnd(GameFixture& game) {
  if (!game.ReachLobby()) return nullptr;
  PlayMng* play = nullptr;
  game.StepUntil([&] {
    play = Play(game);
    return play != nullptr && play->IsChainEnded();
  });
  return play;
}

// Works on its own copy, so the shared list stays whole. A name that is not in the list leaves the
// result unchanged, and the comparison that follows would then fail.
std::vector<std::string> Without(std::vector<std::string> steps, const std::string& step) {
  std::erase(steps, step);
  return steps;
}
}  // namespace

TEST(LobbyEntry, TheChainRunsEveryStepInOrderAndTheFirstPurchaseOnlyOnTheFirstEntry) {
  {
    GameFixture game;
    PlayMng* play = ReachChainEnd(game);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->StepLog(), kFullChain);
    EXPECT_NE(play->GetMainUI(), nullptr);
    EXPECT_EQ(game.Ui().GetMainUI(), play->GetMainUI());
    EXPECT_FALSE(play->OnBack()) << "no tutorial: the back key goes on to the exit prompt";
  }
  {
    // A second game, so that the first-entry mark used up in the block above cannot carry over.
    GameFixture game;
    ASSERT_TRUE(game.ReachTapToStart());
    // Has to come before ReachChainEnd: the mark must already be used when the chain decides about
    // "first_pay".
    game.Main().GetUserInfo()->UseFirstLobby();  // this account has been in the lobby already
    PlayMng* play = ReachChainEnd(game);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->StepLog(), Without(kFullChain, "first_pay"));
  }
}

TEST(LobbyEntry, ATutorialDueBeforeOrAfterTheLobbyScreenEndsTheChainThere) {
  struct Case {
    TutoStartPos at;
    std::string lastStep;
    // "main_ui" stands between the two gates in the chain, so stopping at the first leaves no
    // lobby screen and stopping at the second leaves one.
    bool lobbyOpen;
  };
  for (const Case& c : {Case{TutoStartPos::Befor_PlayMng, "tuto_before_play", false},
                        Case{TutoStartPos::After_PlayUI, "tuto_after_play", true}}) {
    SCOPED_TRACE(c.lastStep);
    GameFixture game;
    ASSERT_TRUE(game.ReachTapToStart());
    auto proc = std::make_unique<bunker_test::ScriptedTuto>(c.at);
    // Taken before the move, which empties proc; the tutorial checker owns the object from then on
    // and this pointer just observes it.
    bunker_test::ScriptedTuto* tuto = proc.get();
    game.Main().GetTutoCheck()->SetTuto(TutoKind::ClearReward, std::move(proc));
    PlayMng* play = ReachChainEnd(game);
    ASSERT_NE(play, nullptr);
    ASSERT_FALSE(play->StepLog().empty());
    EXPECT_EQ(play->StepLog().back(), c.lastStep);
    EXPECT_EQ(tuto->nexts, 1) << "the tutorial's first step runs";
    EXPECT_EQ(game.Ui().GetMainUI() != nullptr, c.lobbyOpen);
    EXPECT_TRUE(play->OnBack()) << "the back key does nothing while a tutorial plays";
  }
}

TEST(LobbyEntry, BackFromAHordeDungeonTheChainStopsBeforeTheOffers) {
  GameFixture game;
  // The reference turns false once the first lobby is destroyed. Without that check in the wait
  // below, the old scene, whose chain has already ended, would satisfy it at once.
  const engine::Ref<PlayMng> first(ReachChainEnd(game));
  ASSERT_TRUE(first);
  game.Main().GetBattleInfo()->Content = EContentType::Stage_Dungeon_Horde;
  game.Main().GetBattleInfo()->EUID = 77;
  game.Main().Set_State(State::STAGE);  // as if a battle had been played
  game.Main().StateChange(State::PLAY);
  PlayMng* play = nullptr;
  ASSERT_TRUE(game.StepUntil([&] {
    play = Play(game);
    return !first && play != nullptr && play->IsChainEnded();
  }));
  EXPECT_TRUE(play->IsBackFromDungeon());
  // Entries 0 to 7, ending with "dungeon_auto_reward"; "first_pay" at index 8 is the first step
  // that must be absent.
  const std::vector<std::string> upToDungeon(kFullChain.begin(), kFullChain.begin() + 8);
  EXPECT_EQ(play->StepLog(), upToDungeon);
  const auto data = play->GetStartData();
  EXPECT_EQ(data->StartAnim, PopupBase::EBaseAnimName::Init);
  EXPECT_EQ(data->Content, EContentType::Stage_Dungeon_Horde);
  // EUID was set to 77 above and StageIdx was left alone, so a 77 here would mean the ID came from
  // the wrong field.
  EXPECT_EQ(data->ID, 0) << "a dungeon battle focuses its stage index";
}

TEST(LobbyEntry, StartDataFollowsWhereThePlayerComesFrom) {
  struct Case {
    State before;
    EContentType content;
    PopupBase::EBaseAnimName anim;
    EContentType wantContent;
    int64_t wantId;
  };
  // Each ID shows its source, as StageIdx is 1003 and EUID is 55 throughout: normal and elite
  // stages give 1003, a battle without content gives 55, and 1001 from the title comes from
  // neither. The LOGO row sets Stage_Normal yet expects None and 0, so battle info must be ignored
  // there.
  const Case cases[] = {
      {State::TITLE, EContentType::None, PopupBase::EBaseAnimName::Start, EContentType::Stage_Normal, 1001},
      {State::STAGE, EContentType::Stage_Normal, PopupBase::EBaseAnimName::Init, EContentType::Stage_Normal, 1003},
      {State::STAGE, EContentType::Stage_Elite, PopupBase::EBaseAnimName::Init, EContentType::Stage_Elite, 1003},
      {State::STAGE, EContentType::None, PopupBase::EBaseAnimName::Init, EContentType::None, 55},
      {State::LOGO, EContentType::Stage_Normal, PopupBase::EBaseAnimName::Start, EContentType::None, 0},
  };
  GameFixture game;
  PlayMng* play = ReachChainEnd(game);
  ASSERT_NE(play, nullptr);
  BattleInfo& info = *game.Main().GetBattleInfo();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.before)) + " " + std::to_string(static_cast<int>(c.content)));
    info.Content = c.content;
    info.StageIdx = 1003;
    info.EUID = 55;
    // Two calls, so that PLAY is the current state and the case's state the one before it. The
    // same scene object is asked again each time, without reloading the lobby.
    game.Main().Set_State(c.before);
    game.Main().Set_State(State::PLAY);
    const auto data = play->GetStartData();
    EXPECT_EQ(data->MainTab, MAIN_Play::MenuItem::Battle);
    EXPECT_EQ(data->StartAnim, c.anim);
    EXPECT_EQ(data->Content, c.wantContent);
    EXPECT_EQ(data->ID, c.wantId);
  }
}
