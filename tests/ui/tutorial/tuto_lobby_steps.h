#pragma once
// A new player against the stand-in server with the guided tutorials on, and the taps that take
// it through them: the first battle into the lobby, the clear-reward chest, the chip, the
// equipment piece, the training raise and the hero level-up, and a restart of the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "tests/ui/tutorial/tuto_game_test.h"
#include "ui/battle/battle_result.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/deck/item_main_play_lobby_deck.h"
#include "ui/deck/lobby_deck_training.h"
#include "ui/hero/item_lobby_unit.h"
#include "ui/lobby/item_stage_reward_list.h"
#include "ui/lobby/main_play.h"
#include "ui/popup_base.h"
#include "ui/scroll_view_item_controller.h"
#include "ui/tutorial/tuto_check.h"
#include "user/user_info.h"

namespace bunker_test {

class TutoLobbySteps : public TutoGameTest {
protected:
  void AdjustGame(bunker_test::FixtureOptions& options) override {
    options.tutorials = true;
    options.dataDir = dir_ / "game";  // kept across a restart
    std::filesystem::create_directories(options.dataDir);
  }
  MAIN_Play* Lobby() { return dynamic_cast<MAIN_Play*>(game_->Ui().GetMainUI()); }
  Item_MAIN_Play_Lobby* Page(MAIN_Play::MenuItem tab) { return Lobby() != nullptr ? Lobby()->GetTabItem(tab) : nullptr; }
  Item_MAIN_Play_Lobby_Deck* Deck() { return dynamic_cast<Item_MAIN_Play_Lobby_Deck*>(Page(MAIN_Play::MenuItem::Deck)); }
  PopupBase* Screen(PopupName name) { return game_->Ui().GetLastPopup(name); }
  /// Waits until the tutorial `kind` stands at `step`.
  void WaitFor(TutoKind kind, int step) {
    ASSERT_TRUE(StepUntil([&] { return At(kind, step); })) << ToString(kind) << " never reached step " << step;
    if (atStep_) atStep_(kind, step);
  }
  /// What a test checks at each step reached (before the step's control is tapped).
  std::function<void(TutoKind, int)> atStep_;
  /// The first row of the open clear-reward screen.
  Item_Stage_RewardList* FirstRewardRow() {
    PopupBase* screen = Screen(PopupName::Lobby_Battle_ClearReward);
    engine::Object* list = screen != nullptr ? screen->GetTutoUI(1) : nullptr;
    auto* items = list != nullptr ? list->GetComponent<ScrollRect_ViewItemController>() : nullptr;
    return items != nullptr ? items->GetItem<Item_Stage_RewardList>(0) : nullptr;
  }
  /// The new player through the first battle back into the lobby.
  void ToTheLobbyAfterTheFirstBattle() {
    ToTheEndOfTheLoading();
    if (HasFatalFailure()) return;
    WinTheFirstBattle();
    if (HasFatalFailure()) return;
    Tap("UIMng/Popup/Battle_Result/Buttons/BtnClose");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([&] { return game_->Main().IS_State(MainMng::State::PLAY) && Lobby() != nullptr; }));
  }
  /// The clear-reward tutorial from its talk until the first row's chest is pointed at.
  void ToTheClearRewardChest() {
    WaitFor(TutoKind::ClearReward, 1);
    if (HasFatalFailure()) return;
    SkipTalk();
    if (HasFatalFailure()) return;
    WaitFor(TutoKind::ClearReward, 2);
    if (HasFatalFailure()) return;
    Item_MAIN_Play_Lobby* battle = Page(MAIN_Play::MenuItem::Battle);
    ASSERT_NE(battle, nullptr);
    TapFramed(battle->GetTutoUI(0));
    WaitFor(TutoKind::ClearReward, 3);
  }
  /// The chest claimed: the end is stored with the claim and the reward list shows.
  void ClaimTheClearRewardChest() {
    Item_Stage_RewardList* row = FirstRewardRow();
    ASSERT_NE(row, nullptr);
    TapFramed(row->GetChest(0));
    WaitFor(TutoKind::ClearReward, 4);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Stored(TutoKind::ClearReward), 6) << "the end is sent with the claim";
  }
  /// The clear-reward tutorial from its talk to the screen's close.
  void ClearRewardTutorial() {
    ToTheClearRewardChest();
    if (HasFatalFailure()) return;
    ClaimTheClearRewardChest();
    if (HasFatalFailure()) return;
    Tap("UIMng/Popup/Result_RewardList/Frame/BtnClose");
    WaitFor(TutoKind::ClearReward, 5);
    if (HasFatalFailure()) return;
    TapFramed(Screen(PopupName::Lobby_Battle_ClearReward)->GetTutoUI(0));
  }
  /// The chip tutorial from the deck button until the chip screen's equip is pointed at.
  void ToTheChipEquip() {
    WaitFor(TutoKind::EquipChip, 1);
    if (HasFatalFailure()) return;
    TapFramed(Lobby()->GetTutoUI(2));
    WaitFor(TutoKind::EquipChip, 2);
    if (HasFatalFailure()) return;
    ASSERT_NE(Deck(), nullptr);
    engine::Object* list = Deck()->GetTutoUI(0);
    ASSERT_NE(list, nullptr);
    TapFramed(list->GetComponent<ScrollRect_ViewItemController>()->GetItem(0));
    WaitFor(TutoKind::EquipChip, 3);
  }
  /// The chip tutorial from the deck button to the equip.
  void EquipChipTutorial() {
    ToTheChipEquip();
    if (HasFatalFailure()) return;
    TapFramed(Screen(PopupName::Lobby_Deck_ChipEquip)->GetTutoUI(0));
    ASSERT_TRUE(StepUntil([&] { return Tuto().IsEndTuto(TutoKind::EquipChip, -1); }));
  }
  /// The equipment tutorial, standing at its equipment tab, until the equipment screen's equip
  /// is pointed at.
  void ToTheGearEquip() {
    WaitFor(TutoKind::EquipItem, 2);
    if (HasFatalFailure()) return;
    TapFramed(Deck()->GetTutoUI(2));
    WaitFor(TutoKind::EquipItem, 3);
    if (HasFatalFailure()) return;
    TapFramed(Deck()->GetTutoUI(0)->GetComponent<ScrollRect_ViewItemController>()->GetItem(0));
    WaitFor(TutoKind::EquipItem, 4);
  }
  /// The equipment screen's equip, to the tutorial's end.
  void EquipThePiece() {
    TapFramed(Screen(PopupName::Lobby_Deck_GearEquip)->GetTutoUI(0));
    ASSERT_TRUE(StepUntil([&] { return Tuto().IsEndTuto(TutoKind::EquipItem, -1); }));
  }
  /// The new player from the first start through the clear-reward, chip and equipment tutorials.
  void ThroughTheDeckTutorials() {
    ToTheLobbyAfterTheFirstBattle();
    if (HasFatalFailure()) return;
    ClearRewardTutorial();
    if (HasFatalFailure()) return;
    EquipChipTutorial();
    if (HasFatalFailure()) return;
    ToTheGearEquip();
    if (HasFatalFailure()) return;
    EquipThePiece();
  }
  /// After the training tutorial's battle start: that battle won and closed, back to the lobby.
  void WinTheTrainingBattle() {
    ASSERT_TRUE(StepUntil([&] { return game_->Main().IS_State(MainMng::State::STAGE); })) << "the battle start goes on";
    ASSERT_TRUE(PlayToTheResult(200000)) << "the second battle never ended";
    auto* result = dynamic_cast<Battle_Result*>(game_->Ui().GetLastPopup(PopupName::Battle_Result));
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(result->IsWin()) << "the second stage is won with the starting deck";
    Tap("UIMng/Popup/Battle_Result/Buttons/BtnClose");
  }
  /// The open training screen's first raise button, or none.
  engine::Object* RaiseButton() {
    PopupBase* screen = Screen(PopupName::Lobby_Deck_Training);
    engine::Object* page = screen != nullptr ? screen->GetTutoUI(0) : nullptr;
    auto* shown = page != nullptr ? page->GetComponent<Item_Lobby_Deck_TrainingBase>() : nullptr;
    return shown != nullptr ? shown->GetTutoUI(0) : nullptr;
  }
  /// The training tutorial, standing at the deck page's training button, to its battle start.
  void TrainingTutorial() {
    WaitFor(TutoKind::Training, 2);
    if (HasFatalFailure()) return;
    TapFramed(Deck()->GetTutoUI(5));
    WaitFor(TutoKind::Training, 3);
    if (HasFatalFailure()) return;
    TapFramed(RaiseButton());
    WaitFor(TutoKind::Training, 4);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Stored(TutoKind::Training), 8) << "the end is sent with the raise";
    EXPECT_EQ(User().Bunker.Upgrade[0], 1) << "the first option is raised";
    // The raise's notices close by themselves; then the close is tapped.
    TapFramed(Screen(PopupName::Lobby_Deck_Training)->GetTutoUI(1));
    WaitFor(TutoKind::Training, 5);
    if (HasFatalFailure()) return;
    TapFramed(Lobby()->GetTutoUI(3));
    WaitFor(TutoKind::Training, 6);
    if (HasFatalFailure()) return;
    SkipTalk();
    WaitFor(TutoKind::Training, 7);
    if (HasFatalFailure()) return;
    TapFramed(Page(MAIN_Play::MenuItem::Battle)->GetTutoUI(1));
    ASSERT_TRUE(StepUntil([&] { return Tuto().IsEndTuto(TutoKind::Training, -1); }));
  }
  /// The hero tutorial from the lobby's hero button to its battle start.
  void UnitUpgradeTutorial() {
    WaitFor(TutoKind::Unit_Upgrade, 1);
    if (HasFatalFailure()) return;
    TapFramed(Lobby()->GetTutoUI(4));
    WaitFor(TutoKind::Unit_Upgrade, 2);
    if (HasFatalFailure()) return;
    engine::Object* heroes = Page(MAIN_Play::MenuItem::Unit)->GetTutoUI(0);
    ASSERT_NE(heroes, nullptr);
    TapFramed(heroes->GetComponent<ScrollRect_ViewItemController>()->GetItem(0));
    WaitFor(TutoKind::Unit_Upgrade, 3);
    if (HasFatalFailure()) return;
    PopupBase* hero = Screen(PopupName::Lobby_Unit);
    ASSERT_NE(hero, nullptr);
    auto* page = hero->GetTutoUI(0) != nullptr ? hero->GetTutoUI(0)->GetComponent<Item_Lobby_Unit>() : nullptr;
    ASSERT_NE(page, nullptr);
    TapFramed(page->GetTutoUI(0));
    ASSERT_TRUE(StepUntil([&] { return Stored(TutoKind::Unit_Upgrade) == 8; })) << "the end is sent with the level-up";
    // The card-unlock box, when the new level opens a card, closes by its own button.
    const auto unlockBox = [&] {
      const MsgBoxBase* box = game_->Ui().GetMsgBox();
      return box != nullptr && box->GetPopupName() == PopupName::Msg_Unlock_Card;
    };
    ASSERT_TRUE(StepUntil([&] { return At(TutoKind::Unit_Upgrade, 5) || unlockBox(); }));
    if (unlockBox()) Tap("UIMng/MsgBox/Msg_Unlock_Card/Frame/BtnOK");
    WaitFor(TutoKind::Unit_Upgrade, 5);
    if (HasFatalFailure()) return;
    TapFramed(Screen(PopupName::Lobby_Unit)->GetTutoUI(1));
    WaitFor(TutoKind::Unit_Upgrade, 6);
    if (HasFatalFailure()) return;
    TapFramed(Lobby()->GetTutoUI(3));
    WaitFor(TutoKind::Unit_Upgrade, 7);
    if (HasFatalFailure()) return;
    TapFramed(Page(MAIN_Play::MenuItem::Battle)->GetTutoUI(1));
    ASSERT_TRUE(StepUntil([&] { return Tuto().IsEndTuto(TutoKind::Unit_Upgrade, -1); }));
  }
  /// Quits the game and starts it again through the tap-to-start (the sign-in is remembered).
  void StartAgain() {
    RestartGame();
    if (HasFatalFailure()) return;
    Tap("UIMng/Popup/Tap_To_Start/BtnTap");
  }
  /// Starts again into the lobby, once its screen is up.
  void StartAgainToTheLobby() {
    StartAgain();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([&] { return game_->Main().IS_State(MainMng::State::PLAY) && Lobby() != nullptr; }))
        << "never reached the lobby";
  }
};

}  // namespace bunker_test
