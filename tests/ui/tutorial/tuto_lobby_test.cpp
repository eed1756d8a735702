// A new player led by the game's own tutorials from the first start: the first battle, then in
// the lobby the stage-clear chest, a chip and an equipment piece, each step's control reached by
// a tap on the control the overlay frames. The server keeps each tutorial's end; a start after a
// stop in the middle resumes where the stored progress says.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "tests/ui/lobby/lobby_steps.h"
#include "tests/ui/tutorial/tuto_lobby_steps.h"
#include "ui/deck/item_main_play_lobby_deck.h"
#include "ui/lobby/item_stage_reward_list.h"
#include "ui/lobby/main_play.h"
#include "ui/popup_base.h"
#include "ui/scroll_view_item_controller.h"
#include "ui/tutorial/tuto_check.h"
#include "user/records/u_item.h"
#include "user/user_info.h"

namespace {

using Touch = TutoTouchCheckType;

class TutoLobbyTest : public bunker_test::TutoLobbySteps {
protected:
  /// Which touches each lobby step lets act, and taps on other real controls that change nothing.
  void TouchesOfTheLobbySteps(TutoKind kind, int step);
  /// One touch a screen reports to the tutorial, and whether the step lets it act.
  struct TouchCase {
    const char* what;
    Touch type;
    TutoArgs args;
    bool passes;
  };
  /// Once the step's click delay is over, each touch passes or is swallowed as the step says.
  void ExpectTouches(const std::string& step, const std::vector<TouchCase>& cases) {
    ASSERT_TRUE(StepUntil([&] { return !Tuto().IsTouchDelay(); }));
    for (const TouchCase& c : cases)
      EXPECT_EQ(!Tuto().TouchCheckLock(c.type, c.args), c.passes) << step << ": " << c.what;
  }
  /// A tap on the control at `path` (whatever lies on top there takes it), then two frames.
  void TapOutside(const std::string& path) {
    ASSERT_TRUE(StepUntil([&] { return game_->ui->IsInputEnabled() && game_->engine.Find(path) != nullptr; })) << path;
    game_->ui->Click(path);
    game_->StepFrames(2);
  }
  /// Item `i` of the deck page's current list, as the page reports a choice of it.
  const UItem* DeckItem(std::size_t i) {
    const auto& items = Deck()->GetTabItems();
    return i < items.size() ? items[i] : nullptr;
  }
};

// Each step lets only its own control act (see TouchesOfTheLobbySteps).
TEST_F(TutoLobbyTest, ANewPlayerIsLedThroughTheFirstBattleTheClearRewardsAChipAndAPiece) {
  ToTheLobbyAfterTheFirstBattle();
  if (HasFatalFailure()) return;
  EXPECT_EQ(Stored(TutoKind::Start), 11);
  atStep_ = [this](TutoKind kind, int step) { TouchesOfTheLobbySteps(kind, step); };

  ClearRewardTutorial();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Tuto().IsEndTuto(TutoKind::ClearReward, -1));

  // The clear-reward screen's close starts the chip tutorial.
  EquipChipTutorial();
  if (HasFatalFailure()) return;
  EXPECT_EQ(Stored(TutoKind::EquipChip), 4);

  // The chip screen's close (the equip closes it) starts the equipment tutorial on the open deck
  // page.
  ASSERT_TRUE(StepUntil([&] { return Screen(PopupName::Lobby_Deck_ChipEquip) == nullptr; }));
  ToTheGearEquip();
  if (HasFatalFailure()) return;
  EquipThePiece();
  if (HasFatalFailure()) return;
  EXPECT_EQ(Stored(TutoKind::EquipItem), 5);
}

// The step's own control with its arguments passes; a neighbour (another tab, content, chest, chip
// or button), a missing argument and the time-deal button's empty report are swallowed.
void TutoLobbyTest::TouchesOfTheLobbySteps(TutoKind kind, int step) {
  const int deckMenu = static_cast<int>(EContentType::Menu_Deck);
  const int battleMenu = static_cast<int>(EContentType::Menu_Battle);
  const int clearReward = static_cast<int>(EContentType::ClearReward);
  const int chipTab = static_cast<int>(EContentType::MyItem_Chip);
  const int equipTab = static_cast<int>(EContentType::MyItem_Equip);
  const std::string lobby = bunker_test::kLobby;
  const std::string at = std::string(ToString(kind)) + " step " + std::to_string(step);
  if (kind == TutoKind::ClearReward && step == 1) {
    ExpectTouches(at, {{"the deck menu during talk 5", Touch::MAIN_Play, {deckMenu}, false},
                       {"the clear-reward button during talk 5", Touch::Item_MAIN_Play_Lobby_Battle, {1, clearReward}, false}});
  } else if (kind == TutoKind::ClearReward && step == 2) {
    ExpectTouches(at, {{"the clear-reward button", Touch::Item_MAIN_Play_Lobby_Battle, {1, clearReward}, true},
                       {"the patrol button", Touch::Item_MAIN_Play_Lobby_Battle, {1, static_cast<int>(EContentType::Patrol)}, false},
                       {"a content button without its content", Touch::Item_MAIN_Play_Lobby_Battle, {1}, false},
                       {"the time-deal button", Touch::Item_MAIN_Play_Lobby_Battle, {}, false},
                       {"the battle start", Touch::Item_MAIN_Play_Lobby_Battle, {0}, false},
                       {"the chest", Touch::Item_MAIN_Play_Lobby_Battle, {3}, false},
                       {"the deck menu", Touch::MAIN_Play, {deckMenu}, false},
                       {"the top bar", Touch::Item_TopHud, {0}, false}});
    TapOutside(lobby + "Bottom/Deck");
    EXPECT_EQ(Lobby()->GetState(), MAIN_Play::MenuItem::Battle) << at << ": the deck tab does nothing";
  } else if (kind == TutoKind::ClearReward && step == 3) {
    Item_Stage_RewardList* row = FirstRewardRow();
    ASSERT_NE(row, nullptr);
    const TStageInfoData* first = row->Data();
    ASSERT_NE(first, nullptr);
    const ToolData* td = ManagerLocator::TDATA();
    const TStageInfoData* elite = td->Get_TStageInfo(td->FirstStageIdx(EContentType::Stage_Elite));
    ASSERT_NE(elite, nullptr);
    ExpectTouches(at, {{"chest 0 of the first stage", Touch::Item_Stage_RewardList, {0, first, 0}, true},
                       {"chest 1", Touch::Item_Stage_RewardList, {0, first, 1}, false},
                       {"chest 2", Touch::Item_Stage_RewardList, {0, first, 2}, false},
                       {"chest 0 of another content's row", Touch::Item_Stage_RewardList, {0, elite, 0}, false},
                       {"a chest without its stage", Touch::Item_Stage_RewardList, {0}, false},
                       {"the row", Touch::Item_Stage_RewardList, {1, first}, false},
                       {"the row's shortcut", Touch::Item_Stage_RewardList, {2, first}, false},
                       {"the screen's close", Touch::Lobby_Battle_ClearReward, {0}, false}});
    TapOutside("UIMng/Popup/Lobby_Battle_ClearReward/Frame/BtnClose");
    EXPECT_NE(Screen(PopupName::Lobby_Battle_ClearReward), nullptr) << at << ": the close does nothing";
  } else if (kind == TutoKind::ClearReward && step == 4) {
    ExpectTouches(at, {{"the reward list's close", Touch::Result_RewardList, {0}, true},
                       {"the clear-reward screen's close", Touch::Lobby_Battle_ClearReward, {0}, false}});
  } else if (kind == TutoKind::ClearReward && step == 5) {
    ExpectTouches(at, {{"the close", Touch::Lobby_Battle_ClearReward, {0}, true},
                       {"a reward mode", Touch::Lobby_Battle_ClearReward, {1, 0}, false},
                       {"the shortcut", Touch::Lobby_Battle_ClearReward, {3}, false},
                       {"the reward list's close", Touch::Result_RewardList, {0}, false}});
  } else if ((kind == TutoKind::EquipChip || kind == TutoKind::EquipItem) && step == 1) {
    ExpectTouches(at, {{"the deck menu", Touch::MAIN_Play, {deckMenu}, true},
                       {"the battle menu", Touch::MAIN_Play, {battleMenu}, false},
                       {"the hero menu", Touch::MAIN_Play, {static_cast<int>(EContentType::Menu_Unit)}, false},
                       {"the shop menu", Touch::MAIN_Play, {static_cast<int>(EContentType::Menu_Shop)}, false},
                       {"a menu without its content", Touch::MAIN_Play, {}, false}});
    TapOutside(lobby + "Bottom/Shop");
    EXPECT_EQ(Lobby()->GetState(), MAIN_Play::MenuItem::Battle) << at << ": the shop tab does nothing";
  } else if (kind == TutoKind::EquipChip && step == 2) {
    ASSERT_GE(Deck()->GetTabItems().size(), 2u) << "the new player owns two chips";
    ExpectTouches(at, {{"the first chip", Touch::Item_MAIN_Play_Lobby_Deck, {2, chipTab, DeckItem(0)}, true},
                       {"the second chip", Touch::Item_MAIN_Play_Lobby_Deck, {2, chipTab, DeckItem(1)}, false},
                       {"the first item in the equipment tab", Touch::Item_MAIN_Play_Lobby_Deck, {2, equipTab, DeckItem(0)}, false},
                       {"an item without its record", Touch::Item_MAIN_Play_Lobby_Deck, {2, chipTab}, false},
                       {"the chip tab", Touch::Item_MAIN_Play_Lobby_Deck, {0, chipTab}, false},
                       {"the training button", Touch::Item_MAIN_Play_Lobby_Deck, {4}, false},
                       {"the battle menu", Touch::MAIN_Play, {battleMenu}, false}});
  } else if (kind == TutoKind::EquipChip && step == 3) {
    ExpectTouches(at, {{"the equip", Touch::Lobby_Deck_ChipEquip, {1}, true},
                       {"the close", Touch::Lobby_Deck_ChipEquip, {0}, false},
                       {"the lock", Touch::Lobby_Deck_ChipEquip, {3}, false},
                       {"the chip change", Touch::Lobby_Deck_ChipEquip, {5}, false},
                       {"the equipment screen's equip", Touch::Lobby_Deck_GearEquip, {1}, false}});
    TapOutside("UIMng/Popup/Lobby_Deck_ChipEquip/Frame/BtnClose");
    EXPECT_NE(Screen(PopupName::Lobby_Deck_ChipEquip), nullptr) << at << ": the close does nothing";
  } else if (kind == TutoKind::EquipItem && step == 2) {
    ExpectTouches(at, {{"the equipment tab", Touch::Item_MAIN_Play_Lobby_Deck, {0, equipTab}, true},
                       {"the chip tab", Touch::Item_MAIN_Play_Lobby_Deck, {0, chipTab}, false},
                       {"a tab without its content", Touch::Item_MAIN_Play_Lobby_Deck, {0}, false},
                       {"the training button", Touch::Item_MAIN_Play_Lobby_Deck, {4}, false},
                       {"the first chip", Touch::Item_MAIN_Play_Lobby_Deck, {2, chipTab, DeckItem(0)}, false}});
  } else if (kind == TutoKind::EquipItem && step == 3) {
    ExpectTouches(at, {{"the first piece", Touch::Item_MAIN_Play_Lobby_Deck, {2, equipTab, DeckItem(0)}, true},
                       {"the first piece in the chip tab", Touch::Item_MAIN_Play_Lobby_Deck, {2, chipTab, DeckItem(0)}, false},
                       {"the equipment tab again", Touch::Item_MAIN_Play_Lobby_Deck, {0, equipTab}, false}});
  } else if (kind == TutoKind::EquipItem && step == 4) {
    ExpectTouches(at, {{"the equip", Touch::Lobby_Deck_GearEquip, {1}, true},
                       {"the close", Touch::Lobby_Deck_GearEquip, {0}, false},
                       {"the dismantle", Touch::Lobby_Deck_GearEquip, {2}, false},
                       {"the worn piece's lock", Touch::Lobby_Deck_GearEquip, {3}, false},
                       {"the chosen piece's lock", Touch::Lobby_Deck_GearEquip, {4}, false},
                       {"the chip screen's equip", Touch::Lobby_Deck_ChipEquip, {1}, false}});
  }
}

// A player who quits in the middle meets each tutorial again where the server's progress says:
// mid-battle the first battle runs again; before a tutorial's key action (the claim, the equip) it
// runs again from its first step; after it, the next tutorial runs.
TEST_F(TutoLobbyTest, AStartAfterAStopInTheMiddleResumesWhereTheServerSays) {
  using StartStep = TutoProc_Start::TutoStep_Start;
  ToTheEndOfTheLoading();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(StepUntil([&] { return At(StartStep::Talk1); }));
  StartAgain();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(StepUntil([&] { return At(StartStep::Talk1); })) << "stopped mid-battle: the first battle again";
  EXPECT_FALSE(Reached(MainMng::State::PLAY)) << "no lobby before it";
  EXPECT_EQ(Stored(TutoKind::Start), -1);
  game_->StepFrames(2);

  // The first battle won; stopped before the chest's claim.
  WinTheFirstBattle();
  if (HasFatalFailure()) return;
  Tap("UIMng/Popup/Battle_Result/Buttons/BtnClose");
  if (HasFatalFailure()) return;
  ToTheClearRewardChest();
  if (HasFatalFailure()) return;
  StartAgainToTheLobby();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Reached(MainMng::State::STAGE)) << "the first battle is done";
  WaitFor(TutoKind::ClearReward, 1);  // from its first step: talk 5
  if (HasFatalFailure()) return;
  EXPECT_EQ(Stored(TutoKind::ClearReward), -1);

  // Stopped after the claim, before the screen's close: the chip tutorial runs.
  ToTheClearRewardChest();
  if (HasFatalFailure()) return;
  ClaimTheClearRewardChest();
  if (HasFatalFailure()) return;
  StartAgainToTheLobby();
  if (HasFatalFailure()) return;
  WaitFor(TutoKind::EquipChip, 1);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Tuto().GetNowTuto(), TutoKind::EquipChip);

  // Stopped before the chip's equip: the chip tutorial from its first step.
  ToTheChipEquip();
  if (HasFatalFailure()) return;
  StartAgainToTheLobby();
  if (HasFatalFailure()) return;
  WaitFor(TutoKind::EquipChip, 1);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Stored(TutoKind::EquipChip), -1);

  // Stopped the moment the equip's end reached the server, before the tutorial's last step: the
  // equipment tutorial runs, from the lobby's deck button.
  ToTheChipEquip();
  if (HasFatalFailure()) return;
  TapFramed(Screen(PopupName::Lobby_Deck_ChipEquip)->GetTutoUI(0));
  ASSERT_TRUE(StepUntil([&] { return Stored(TutoKind::EquipChip) == 4; }, 10));
  StartAgainToTheLobby();
  if (HasFatalFailure()) return;
  WaitFor(TutoKind::EquipItem, 1);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Tuto().GetNowTuto(), TutoKind::EquipItem);
  TapFramed(Lobby()->GetTutoUI(2));

  // Stopped before the piece's equip: the equipment tutorial again from its first step.
  ToTheGearEquip();
  if (HasFatalFailure()) return;
  StartAgainToTheLobby();
  if (HasFatalFailure()) return;
  WaitFor(TutoKind::EquipItem, 1);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Stored(TutoKind::EquipItem), -1);
  TapFramed(Lobby()->GetTutoUI(2));
  ToTheGearEquip();
  if (HasFatalFailure()) return;
  EquipThePiece();
  if (HasFatalFailure()) return;

  // The equipment tutorial done: the next start runs the training tutorial from the lobby root.
  StartAgainToTheLobby();
  if (HasFatalFailure()) return;
  WaitFor(TutoKind::Training, 1);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Tuto().GetNowTuto(), TutoKind::Training);
  for (const auto& [kind, end] : {std::pair{TutoKind::Start, 11}, std::pair{TutoKind::ClearReward, 6},
                                  std::pair{TutoKind::EquipChip, 4}, std::pair{TutoKind::EquipItem, 5}})
    EXPECT_EQ(Stored(kind), end) << ToString(kind);
}

// After the equipment piece the training tutorial follows on the open deck page (a raise, the
// close, back to the battle page and into the next stage); back in the lobby after that win the
// hero tutorial levels hero 1; then every start goes to the lobby with none playing.
TEST_F(TutoLobbyTest, TheTrainingAndTheHeroGuidesFollowAndThenNoneIsOffered) {
  ThroughTheDeckTutorials();
  if (HasFatalFailure()) return;
  const int heroLevel = User().GetUnitLV(1);
  TrainingTutorial();
  if (HasFatalFailure()) return;

  // The second stage won opens the hero menu; the lobby after it runs the hero tutorial.
  WinTheTrainingBattle();
  if (HasFatalFailure()) return;
  UnitUpgradeTutorial();
  if (HasFatalFailure()) return;
  EXPECT_EQ(User().GetUnitLV(1), heroLevel + 1) << "hero 1 is levelled";

  StartAgainToTheLobby();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(StepUntil([&] { return Lobby()->IsStart() && game_->ui->IsInputEnabled(); }));
  game_->StepFrames(30);
  EXPECT_FALSE(Tuto().IsTutoPlay());
  for (const auto& [kind, end] : {std::pair{TutoKind::Start, 11}, std::pair{TutoKind::ClearReward, 6},
                                  std::pair{TutoKind::EquipChip, 4}, std::pair{TutoKind::EquipItem, 5},
                                  std::pair{TutoKind::Training, 8}, std::pair{TutoKind::Unit_Upgrade, 8}})
    EXPECT_EQ(Stored(kind), end) << ToString(kind);
}

}  // namespace
