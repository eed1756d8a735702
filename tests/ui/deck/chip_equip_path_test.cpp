// The deck page's chip popup and the chip option change against the stand-in server, through
// the real screens with taps: the socket the equip button picks (a same-group chip replaced only
// by a higher grade, else notice 20 and nothing sent; the first open empty socket; the pick
// overlay), the chip set on the server, the lock, and the option change refused before sending
// in its order or drawn by the server on a fixed seed, one request at a time.
#include "tests/ui/deck/deck_path_fixture.h"

#include "battle/values/game_value.h"
#include "server/rules/equipment_rules_state.h"
#include "ui/boxes/msg_lobby_deck_chip_boxes.h"
#include "ui/deck/item_deck_chip_rows.h"
#include "ui/deck/lobby_deck_chipequip.h"
#include "ui/deck/lobby_deck_chipoptionchange.h"

namespace {

using namespace deck_test;

constexpr int32_t kChipShieldL1 = 20013;  // shield, Legend, its own group
constexpr int32_t kChipShieldL2 = 20014;  // shield, Legend, its own group
// Pays for option changes: the seeded draw below starts with two of these and ends with one.
constexpr int32_t kChangeItem = 10;

// Sets up chips in the server's store and compares two views of the shield sockets: the store's
// own record and the player's copy. Tests first put the sockets in a known state with
// SetShieldChips, then open a chip with OpenChip and tap inside its popup through popupPath_.
class ChipEquipPath : public DeckPathTest {
protected:
  void SetUp() override {
    DeckPathTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // here before the store is used.
    if (HasFatalFailure()) return;
    // Two of the first Legend and one of the second make three Legend chips, the sum the option
    // change test checks at its end.
    ASSERT_TRUE(Store().Write([&] {
      return Store().AddItem(User().UserNo, kChipShieldR, 1) && Store().AddItem(User().UserNo, kChipShieldL1, 2) &&
             Store().AddItem(User().UserNo, kChipShieldL2, 1);
    }));
    // The store was written directly, so the player has to be loaded again to list the new chips.
    ReloadPlayer();
  }
  /// The shield sockets of the chosen preset as the server keeps them.
  std::vector<int64_t> ServerShieldChips() {
    // Reads the store and not the player, so a change made only on the client does not show up
    // here.
    std::optional<bunker_server::CharacterState> s;
    EXPECT_TRUE(Store().Read([&] {
      s = bunker_server::LoadCharacters(Store(), User().UserNo);
      return s.has_value();
    }));
    // Sockets without a record stay 0, and a missing preset gives three zeros. The result has
    // three entries in every case, so it compares directly with a full expected list.
    std::vector<int64_t> out(3, 0);
    if (!s) return out;
    const auto deck = s->decks.find(s->deckIdx);
    if (deck == s->decks.end()) return out;
    // The key pairs the equipment type with the socket number; the range check keeps the index
    // inside the three entries.
    for (const auto& [where, chip] : deck->second.chips)
      if (where.first == static_cast<int64_t>(EEquipType::Shield) && where.second >= 0 && where.second < 3)
        out[static_cast<std::size_t>(where.second)] = chip;
    return out;
  }
  // Widened to 64 bits so that the result compares with the same expected list as
  // ServerShieldChips.
  std::vector<int64_t> ClientShieldChips() {
    const std::vector<int32_t>& chips = User().GetDeckInfo(-1).GetChips(EEquipType::Shield);
    return {chips.begin(), chips.end()};
  }
  /// Sets the shield sockets on the server and in the player.
  void SetShieldChips(const std::vector<int32_t>& chips) {
    // Sockets past the end of the list are left alone: {0, 0} empties sockets 0 and 1 and sends
    // nothing for socket 2. Each request is answered before the next one goes out.
    for (std::size_t slot = 0; slot < chips.size(); ++slot) {
      // kNoResult marks a request without an answer yet; the callback overwrites it, and 0 is the
      // accepted code.
      int32_t code = kNoResult;
      Web().SEND_REQ_DECK_CHIP_SET(User().DeckIdx, EEquipType::Shield, static_cast<int32_t>(slot), chips[slot],
                                   [&](int32_t c) { code = c; });
      ASSERT_TRUE(StepUntil([&] { return code != kNoResult; }));
      ASSERT_EQ(code, 0) << "socket " << slot;
    }
  }
  /// Taps the chip's view in the list and waits for its popup.
  Lobby_Deck_ChipEquip* OpenChip(Item_MAIN_Play_Lobby_Deck& page, int32_t chip) {
    // The list has to show chips before it is searched, because the position found below is also
    // the number in the tapped view's name.
    page.SetItemList(EContentType::MyItem_Chip);
    game_->StepFrames(2);
    const std::vector<UItem*>& items = page.GetTabItems();
    const auto it = std::find_if(items.begin(), items.end(), [&](const UItem* u) { return u->Idx == chip; });
    EXPECT_NE(it, items.end()) << chip << " is not listed";
    if (it == items.end()) return nullptr;
    // A chip at position 2 of the tab's items is tapped as "Inventory/ViewItemPanel/Item2".
    Tap(P() + "Inventory/ViewItemPanel/Item" + std::to_string(it - items.begin()));
    Lobby_Deck_ChipEquip* popup = nullptr;
    EXPECT_TRUE(StepUntil([&] {
      popup = dynamic_cast<Lobby_Deck_ChipEquip*>(game_->Ui().GetLastPopup(PopupName::Lobby_Deck_ChipEquip));
      return popup != nullptr && popup->IsStart();
    }));
    // Taken from the live object and replaced at each opening, so later taps address the popup
    // opened last.
    if (popup != nullptr) popupPath_ = popup->GetObject()->Path() + "/Frame/";
    return popup;
  }
  // Compares the pointer without following it, so the check still works once the popup has been
  // destroyed.
  bool Closed(PopupBase* popup) {
    return StepUntil([&] { return game_->Ui().GetLastPopup(PopupName::Lobby_Deck_ChipEquip) != popup; });
  }
  std::string popupPath_;
};

// Each case gives the sockets before the tap, the chip tapped and the sockets expected after it.
// In the last case the Epic chip skips socket 0, which holds another group, and replaces the lower
// chip of its own group in socket 1, giving {L1, E, 0}.
TEST_F(ChipEquipPath, TheEquipButtonPicksTheSocketByGroupGradeAndOpenness) {
  Item_MAIN_Play_Lobby_Deck* page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  struct Case {
    const char* what;
    std::vector<int32_t> before;  // shield sockets 0 and 1 (socket 2 is closed)
    int32_t chip;
    std::vector<int64_t> after;
    bool notice;
  };
  const std::vector<Case> cases = {
      {"empty sockets: the first", {0, 0}, kChipShieldR, {kChipShieldR, 0, 0}, false},
      {"a lower grade of the group is replaced", {kChipShieldU, 0}, kChipShieldR, {kChipShieldR, 0, 0}, false},
      {"a higher grade of the group stays: notice 20", {kChipShieldE, 0}, kChipShieldR, {kChipShieldE, 0, 0}, true},
      {"an equal grade of the group stays", {kChipShieldR, 0}, kChipShieldR, {kChipShieldR, 0, 0}, true},
      {"another group: the first open empty socket", {kChipShieldL1, 0}, kChipShieldR, {kChipShieldL1, kChipShieldR, 0}, false},
      {"the group's chip in the second socket", {kChipShieldL1, kChipShieldU}, kChipShieldE,
       {kChipShieldL1, kChipShieldE, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptying both sockets first keeps the chips of the previous case from standing beside the
    // ones being set.
    SetShieldChips({0, 0});
    SetShieldChips(c.before);
    // The sockets were changed by direct requests and not through the page, so the page is set
    // again before a chip is opened.
    page->SetDeck(true);
    Lobby_Deck_ChipEquip* popup = OpenChip(*page, c.chip);
    ASSERT_NE(popup, nullptr);
    Tap(popupPath_ + "BtnEquip");
    if (c.notice) {
      ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
      EXPECT_EQ(game_->Ui().GetMsgBox()->GetMsgText(), GameValue::GetMsgString(*ManagerLocator::TDATA(), 20));
      game_->Ui().GetMsgBox()->Close(0);
      // Leaves time for a closing popup to disappear, so that finding the same pointer afterwards
      // means it really stayed open.
      game_->StepFrames(20);
      EXPECT_EQ(game_->Ui().GetLastPopup(PopupName::Lobby_Deck_ChipEquip), popup) << "the popup stays open";
      EXPECT_FALSE(popup->IsTryEquip());
      // A refused equip leaves the popup up, so the test closes it itself before the next case
      // opens another.
      popup->OnClick_Close();
      ASSERT_TRUE(Closed(popup));
    } else {
      ASSERT_TRUE(Closed(popup));
    }
    game_->StepFrames(40);  // the flight lands
    EXPECT_EQ(ServerShieldChips(), c.after);
    EXPECT_EQ(ClientShieldChips(), c.after);
  }
}

TEST_F(ChipEquipPath, FullSocketsAskForOneAndAClosedSocketIsPassedOver) {
  Item_MAIN_Play_Lobby_Deck* page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  // Both open sockets hold chips of other groups, so there is neither a chip to replace nor an
  // empty socket, and the player has to pick.
  SetShieldChips({kChipShieldL1, kChipShieldL2});
  page->SetDeck(true);
  Lobby_Deck_ChipEquip* popup = OpenChip(*page, kChipShieldR);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->EquipList.size(), 3u);
  EXPECT_FALSE(popup->EquipList[0]->IsLock());
  EXPECT_TRUE(popup->EquipList[2]->IsLock()) << "the bought socket is closed";
  EXPECT_FALSE(popup->TryEquipObj->ActiveSelf());
  // A socket tapped before the equip button is pressed must not equip anything.
  Tap(popupPath_ + "Sockets/Socket1/Row");
  game_->StepFrames(3);
  EXPECT_EQ(ServerShieldChips(), (std::vector<int64_t>{kChipShieldL1, kChipShieldL2, 0})) << "no socket is chosen yet";
  Tap(popupPath_ + "BtnEquip");
  EXPECT_TRUE(popup->IsTryEquip());
  EXPECT_TRUE(popup->TryEquipObj->ActiveSelf());
  Tap(popupPath_ + "TryEquip/BtnCancel");
  EXPECT_FALSE(popup->TryEquipObj->ActiveSelf());
  // Cancelling only hides the overlay: the equip button brings it up again, and now the same
  // socket tap counts. Socket 1 changes from the second Legend to the tapped chip while socket 0
  // keeps its own.
  Tap(popupPath_ + "BtnEquip");
  Tap(popupPath_ + "Sockets/Socket1/Row");
  ASSERT_TRUE(Closed(popup));
  game_->StepFrames(40);
  EXPECT_EQ(ServerShieldChips(), (std::vector<int64_t>{kChipShieldL1, kChipShieldR, 0}));
  EXPECT_EQ(page->Equip.at(EEquipType::Shield)->GetChip(1)->ChipIdx(), kChipShieldR);

  // A same-group chip the player still lists in the closed socket does not count.
  SetShieldChips({0, 0});
  // Written to the player's copy alone; the server's socket 2 stays 0. The Epic chip outranks the
  // tapped one, so counting it would bring the refusal instead of filling socket 0.
  User().GetDeckInfo(-1).GetChips(EEquipType::Shield)[2] = kChipShieldE;
  popup = OpenChip(*page, kChipShieldR);
  ASSERT_NE(popup, nullptr);
  Tap(popupPath_ + "BtnEquip");
  ASSERT_TRUE(Closed(popup));
  EXPECT_EQ(ServerShieldChips(), (std::vector<int64_t>{kChipShieldR, 0, 0}));
}

TEST_F(ChipEquipPath, ThePopupShowsTheChipItsHeroesAndTheOptionChangeOnlyAboveEpic) {
  Item_MAIN_Play_Lobby_Deck* page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  const ToolData& td = *ManagerLocator::TDATA();
  struct Case {
    int32_t chip;
    bool change;
  };
  // Of the four grades tried, only the Legend chip offers the option change.
  for (const Case& c : std::vector<Case>{{kChipShieldU, false}, {kChipShieldR, false}, {kChipShieldE, false}, {kChipShieldL1, true}}) {
    SCOPED_TRACE(c.chip);
    Lobby_Deck_ChipEquip* popup = OpenChip(*page, c.chip);
    ASSERT_NE(popup, nullptr);
    const TItemInfoData* record = td.Get_TItemInfo(c.chip);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(popup->Title->text, record->GetName(td));
    EXPECT_EQ(popup->Grade->text, GameValue::GetItemGradeString(td, record->Grade));
    EXPECT_EQ(popup->OptionChangeBtn->ActiveSelf(), c.change);
    // The second value of the item's record leads to its options.
    const std::vector<OptionInfo>& options = td.GetItemOptions(record->Value[1]);
    // A chip without options, or whose first option has unit -1, counts as being for everyone: the
    // text is shown and the hero list stays empty.
    const bool everyone = options.empty() || options.front().Unit == -1;
    EXPECT_EQ(popup->NoUnitText->ActiveSelf(), everyone);
    EXPECT_EQ(popup->UnitList().empty(), everyone);
    popup->OnClick_Close();
    ASSERT_TRUE(Closed(popup));
  }
}

TEST_F(ChipEquipPath, TheLockGoesToTheServerAndTheLockPictureFollowsIt) {
  Item_MAIN_Play_Lobby_Deck* page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  Lobby_Deck_ChipEquip* popup = OpenChip(*page, kChipShieldR);
  ASSERT_NE(popup, nullptr);
  // Picture 0 is the open lock and picture 1 the closed one.
  EXPECT_EQ(popup->Lock->sprite, popup->LockImg[0]);
  Tap(popupPath_ + "BtnLock");
  ASSERT_TRUE(StepUntil([&] { return User().GetItem(kChipShieldR).IsLock; }));
  EXPECT_EQ(popup->Lock->sprite, popup->LockImg[1]);
  // The player's flag alone would not prove that the lock was stored, so the server's mark is read
  // as well.
  std::optional<bunker_server::EquipmentState> s;
  ASSERT_TRUE(Store().Read([&] {
    s = bunker_server::LoadEquipment(Store(), User().UserNo);
    return s.has_value();
  }));
  EXPECT_TRUE(s->Mark(kChipShieldR, 0).locked);
}

// --- the option change -------------------------------------------------------------------------

class ChipOptionChangePath : public ChipEquipPath {
protected:
  // Goes through the chip popup's own button. That popup stays open underneath, and equipPopup_
  // keeps it so that tests can check it after a change or close it.
  Lobby_Deck_ChipOptionChange* OpenChange(Item_MAIN_Play_Lobby_Deck& page, int32_t chip) {
    Lobby_Deck_ChipEquip* popup = OpenChip(page, chip);
    if (popup == nullptr) return nullptr;
    equipPopup_ = popup;
    Tap(popupPath_ + "BtnOptionChange");
    Lobby_Deck_ChipOptionChange* change = nullptr;
    EXPECT_TRUE(StepUntil([&] {
      change = dynamic_cast<Lobby_Deck_ChipOptionChange*>(game_->Ui().GetLastPopup(PopupName::Lobby_Deck_ChipOptionChange));
      return change != nullptr && change->IsStart();
    }));
    if (change != nullptr) changePath_ = change->GetObject()->Path() + "/Frame/";
    return change;
  }
  void GiveChangeItems(int64_t n) {
    ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, kChangeItem, n); }));
    // The items went straight into the store; without the reload the player would still count
    // none.
    ReloadPlayer();
  }
  Lobby_Deck_ChipEquip* equipPopup_ = nullptr;
  std::string changePath_;
};

TEST_F(ChipOptionChangePath, RefusalsComeBeforeSendingInTheirOrder) {
  Item_MAIN_Play_Lobby_Deck* page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  const ToolData& td = *ManagerLocator::TDATA();
  Lobby_Deck_ChipOptionChange* change = OpenChange(*page, kChipShieldL2);
  ASSERT_NE(change, nullptr);
  ASSERT_EQ(change->NeedCnt(), 1) << "the server's count for a Legend chip";
  // The text reads owned/needed, and the colour comes from UI string 8 while the player is short
  // and from string 9 once there are enough.
  EXPECT_EQ(change->Cnt->text, "<color=#" + GameValue::GetUIString(td, 8) + ">0</color>/1");
  // Expects one refusal with the given message, closes its box and checks that no request is
  // pending, so the next refusal can be tried on the same popup.
  const auto refused = [&](int msg) {
    Tap(changePath_ + "BtnChange");
    ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
    EXPECT_EQ(game_->Ui().GetMsgBox()->GetMsgText(), GameValue::GetMsgString(td, msg));
    game_->Ui().GetMsgBox()->Close(0);
    ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_MsgUI(); }));
    EXPECT_TRUE(change->CanChange());
  };
  // Locked and worn, without change items: the items are named first.
  User().GetItem(kChipShieldL2).IsLock = true;
  // All three reasons now hold together. Each following step removes the one just reported, which
  // uncovers the next: missing item, then lock, then worn chip.
  User().GetDeckInfo(-1).GetChips(EEquipType::Shield)[0] = kChipShieldL2;
  refused(Lobby_Deck_ChipOptionChange::kMsgNoItem);
  User().GetItem(static_cast<int32_t>(EItemIdx::ChipOptionChange))._Cnt = 1;
  // The count was changed directly in the player, so the popup has to be told to redraw its text.
  change->SetUI();
  EXPECT_EQ(change->Cnt->text, "<color=#" + GameValue::GetUIString(td, 9) + ">1</color>/1");
  refused(Lobby_Deck_ChipOptionChange::kMsgLocked);
  User().GetItem(kChipShieldL2).IsLock = false;
  refused(Lobby_Deck_ChipOptionChange::kMsgInUse);
  EXPECT_EQ(User().GetItemCnt(kChipShieldL2), 1) << "nothing was sent";
}

TEST_F(ChipOptionChangePath, TheServerDrawsTheNewChipOnItsSeedAndOnePressAtATimeCounts) {
  // With two items a second request could also be paid for, so one item left shows that the second
  // press sent nothing.
  GiveChangeItems(2);
  ASSERT_TRUE(Store().Write([&] { return bunker_server::SetDrawSeed(Store(), User().UserNo, 7); }));
  Item_MAIN_Play_Lobby_Deck* page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  Lobby_Deck_ChipOptionChange* change = OpenChange(*page, kChipShieldL1);
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->NeedCnt(), 1);
  // Two presses before the answer: the second finds the first pending and does nothing.
  change->OnClick_Change();
  EXPECT_FALSE(change->CanChange());
  change->OnClick_Change();
  // The popup accepts a change again only after the answer, so this wait covers the whole request.
  ASSERT_TRUE(StepUntil([&] { return change->CanChange(); }));
  game_->StepFrames(2);
  EXPECT_EQ(User().GetItemCnt(kChangeItem), 1) << "one request, one price";
  EXPECT_EQ(Store().ItemCount(User().UserNo, kChangeItem), 1);
  const int32_t drawn = change->ChipIdx();
  // The draw may return the chip that was put in, so both Legend chips are valid results.
  EXPECT_TRUE(drawn == kChipShieldL1 || drawn == kChipShieldL2) << drawn;
  EXPECT_EQ(change->EffectPlays(), 1);
  EXPECT_EQ(equipPopup_->ChipIdx(), drawn) << "the chip popup shows the new chip";
  EXPECT_EQ(page->SelectedChipIdx(), drawn);
  for (const int32_t chip : {kChipShieldL1, kChipShieldL2})
    EXPECT_EQ(User().GetItemCnt(chip), Store().ItemCount(User().UserNo, chip)) << chip;
  // A change swaps one chip for one. From two and one, drawing the second Legend gives 1 + 2 and
  // drawing the first gives 2 + 1, so the sum stays 3.
  EXPECT_EQ(User().GetItemCnt(kChipShieldL1) + User().GetItemCnt(kChipShieldL2), 3);
}

TEST_F(ChipOptionChangePath, TheOddsBoxSharesTheServersDrawTableAndTheChipBoxListsTheWornChips) {
  Item_MAIN_Play_Lobby_Deck* page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  const ToolData& td = *ManagerLocator::TDATA();
  Lobby_Deck_ChipOptionChange* change = OpenChange(*page, kChipShieldL1);
  ASSERT_NE(change, nullptr);
  Tap(changePath_ + "BtnProb");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
  auto* odds = dynamic_cast<Msg_Lobby_Deck_ChipOpChange_Prob*>(game_->Ui().GetMsgBox());
  ASSERT_NE(odds, nullptr);
  ASSERT_TRUE(StepUntil([&] { return odds->IsStart(); }));
  EXPECT_FLOAT_EQ(odds->TotalProb(), 100.0F);
  using Rows = std::vector<std::pair<std::string, std::string>>;
  // The two shield Legends share the draw equally, 50 each, which adds up to the total of 100
  // above.
  EXPECT_EQ(odds->Rows(), (Rows{{td.Get_TItemInfo(kChipShieldL1)->GetDesc(td), "50.000%"},
                                {td.Get_TItemInfo(kChipShieldL2)->GetDesc(td), "50.000%"}}));
  odds->OnYES();
  ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_MsgUI(); }));
  // The change popup lies over the chip popup; both are closed so that the tap on the page's
  // bottom bar reaches its button.
  change->Close(0);
  equipPopup_->Close(-1);
  game_->StepFrames(30);

  SetShieldChips({kChipShieldL1, kChipShieldR});
  Tap(P() + "Bottom/ChipStat");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
  auto* worn = dynamic_cast<Msg_Lobby_Deck_ChipStat*>(game_->Ui().GetMsgBox());
  ASSERT_NE(worn, nullptr);
  // Worn chips are listed in socket order without the empty socket, and their rows leave the odds
  // column blank.
  EXPECT_EQ(worn->ChipList(), (std::vector<int32_t>{kChipShieldL1, kChipShieldR}));
  EXPECT_EQ(worn->Rows(), (Rows{{td.Get_TItemInfo(kChipShieldL1)->GetDesc(td), ""}, {td.Get_TItemInfo(kChipShieldR)->GetDesc(td), ""}}));
}

}  // namespace
