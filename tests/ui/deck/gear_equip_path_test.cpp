// The deck page's equipment popups against the stand-in server, through the real screens with
// taps: the gear popup (both sides at the position's level, the extra options up to its lines,
// the swap set on the server and flown into the position, a refused swap keeping it open) and
// the detail popup (opens on the chip tab, its stat lines, a chip taken off on the server, its
// buttons closing with the screen they lead to).
#include "tests/ui/deck/deck_path_fixture.h"

#include "battle/values/game_value.h"
#include "server/rules/equipment_rules_state.h"
#include "ui/deck/item_deck_chip_rows.h"
#include "ui/deck/lobby_deck_gearequip.h"
#include "ui/hero/item_option_rows.h"

namespace {

using namespace deck_test;

constexpr int32_t kShieldLegend = 10004;

// Runs the equipment popups against a player who owns one unworn legend shield on both server and
// client. OpenPiece goes from the equipment tab to the gear popup, WaitPopup remembers the opened
// popup's path for later taps, and ServerShield reads the stored result, so a test can compare
// what the screen shows with what the server kept.
class GearEquipPath : public DeckPathTest {
protected:
  void SetUp() override {
    DeckPathTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it is checked here
    // before the store is used.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, kShieldLegend, 1); }));
    // The piece was added straight to the store; the client knows nothing of it until the player
    // is loaded again.
    ReloadPlayer();
  }
  // Steps the game until the popup is there, is of type T and has started. It also points
  // popupPath_ at that popup's frame, so taps built from it go to the popup waited for last.
  template <typename T>
  T* WaitPopup(PopupName name) {
    T* popup = nullptr;
    EXPECT_TRUE(StepUntil([&] {
      popup = dynamic_cast<T*>(game_->Ui().GetLastPopup(name));
      return popup != nullptr && popup->IsStart();
    }));
    if (popup != nullptr) popupPath_ = popup->GetObject()->Path() + "/Frame/";
    return popup;
  }
  // A row is named after the item's place in the page's list: a piece at index 2 is tapped as
  // Item2. If the piece is not listed, the failure is recorded and null returned before any row is
  // tapped.
  Lobby_Deck_GearEquip* OpenPiece(Item_MAIN_Play_Lobby_Deck& page, int32_t idx) {
    Tap(P() + "Tabs/Equip");
    const std::vector<UItem*>& items = page.GetTabItems();
    const auto it = std::find_if(items.begin(), items.end(), [&](const UItem* u) { return u->Idx == idx; });
    EXPECT_NE(it, items.end()) << idx << " is not listed";
    if (it == items.end()) return nullptr;
    Tap(P() + "Inventory/ViewItemPanel/Item" + std::to_string(it - items.begin()));
    return WaitPopup<Lobby_Deck_GearEquip>(PopupName::Lobby_Deck_GearEquip);
  }
  // The first number is the item worn in the shield position of the server's current deck. {0, 0}
  // covers no character, no deck and nothing worn alike.
  std::pair<int64_t, int64_t> ServerShield() {
    std::optional<bunker_server::CharacterState> s;
    EXPECT_TRUE(Store().Read([&] {
      s = bunker_server::LoadCharacters(Store(), User().UserNo);
      return s.has_value();
    }));
    if (!s) return {0, 0};
    const auto deck = s->decks.find(s->deckIdx);
    if (deck == s->decks.end()) return {0, 0};
    const auto worn = deck->second.equip.find(static_cast<int64_t>(EEquipType::Shield));
    return worn == deck->second.equip.end() ? std::pair<int64_t, int64_t>{0, 0} : worn->second;
  }
  std::string popupPath_;
};

TEST_F(GearEquipPath, BothSidesShowThePositionsLevelAndTheSwapGoesToTheServer) {
  Item_MAIN_Play_Lobby_Deck* page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  const ToolData& td = *ManagerLocator::TDATA();
  // The level belongs to the position, not to the piece, so the worn and the selected side must
  // both read 4.
  User().GetEquip(EEquipType::Shield).LV = 4;
  Lobby_Deck_GearEquip* gear = OpenPiece(*page, kShieldLegend);
  ASSERT_NE(gear, nullptr);
  EXPECT_EQ(gear->Selected().first, kShieldLegend);
  EXPECT_EQ(gear->Current().first, GameValue::GetBaseEquipItemIdx(1)) << "nothing worn: the base piece";
  EXPECT_EQ(gear->SelectEquip->LV->text, GameValue::GetUIString(td, 3009, {4}));
  EXPECT_EQ(gear->CurrentEquip->LV->text, gear->SelectEquip->LV->text);
  EXPECT_EQ(gear->SelectEquip->Power->text, GameValue::GetUIString(td, 2012, {td.Get_TItemInfo(kShieldLegend)->Value[1]}));
  EXPECT_FALSE(gear->SelectEquip->AddStat->ActiveSelf()) << "no extra options yet";

  // Extra options show up to the panel's lines.
  auto* piece = dynamic_cast<UItem_Equip*>(&User().GetItem(kShieldLegend));
  ASSERT_NE(piece, nullptr);
  const std::size_t lines = gear->SelectEquip->AddStatList.size();
  // Fills one option more than the panel has lines, so SetUI has to stop at its own rows. The
  // values start at 10, which is why the first line reads +10.
  for (int line = 0; line < static_cast<int>(lines) + 1; ++line) piece->CurrentOptions[line] = {1, 10 + line};
  gear->SetUI();
  EXPECT_TRUE(gear->SelectEquip->AddStat->ActiveSelf());
  for (std::size_t i = 0; i < lines; ++i) EXPECT_TRUE(gear->SelectEquip->AddStatList[i]->GetObject()->ActiveSelf()) << i;
  EXPECT_EQ(gear->SelectEquip->AddStatList[0]->_after->text, "+10");
  // These options existed on the client alone, so they are taken off again before the swap goes to
  // the server.
  piece->CurrentOptions.clear();

  Tap(popupPath_ + "BtnEquip");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetLastPopup(PopupName::Lobby_Deck_GearEquip) != gear; }));
  // Checked before further frames are stepped, because the flight is over soon and would no longer
  // be seen.
  EXPECT_TRUE(page->IsEquipAnimating()) << "closed with 1: the piece flies into its position";
  game_->StepFrames(40);
  EXPECT_EQ(ServerShield(), (std::pair<int64_t, int64_t>{kShieldLegend, 0}));
  EXPECT_EQ(User().GetDeckInfo(-1).GetEquipment(EEquipType::Shield).first, kShieldLegend);
  const std::vector<int32_t> listed = Listed(*page);
  // The single copy is now worn, so the inventory must not offer it any more.
  EXPECT_EQ(std::count(listed.begin(), listed.end(), kShieldLegend), 0);
}

TEST_F(GearEquipPath, ARefusedSwapKeepsThePopupOpenAndChangesNothing) {
  Item_MAIN_Play_Lobby_Deck* page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  Lobby_Deck_GearEquip* gear = OpenPiece(*page, kShieldLegend);
  ASSERT_NE(gear, nullptr);
  // The piece leaves the player on the server: the swap is refused there.
  ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, kShieldLegend, -1); }));
  Tap(popupPath_ + "BtnEquip");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
  game_->Ui().GetMsgBox()->Close(0);
  game_->StepFrames(20);
  // The very same popup must still be there, not a newly opened one.
  EXPECT_EQ(game_->Ui().GetLastPopup(PopupName::Lobby_Deck_GearEquip), gear);
  EXPECT_NE(User().GetDeckInfo(-1).GetEquipment(EEquipType::Shield).first, kShieldLegend);
  EXPECT_NE(ServerShield().first, kShieldLegend);
}

TEST_F(GearEquipPath, TheDetailOpensOnTheChipTabAndTakesAChipOff) {
  Item_MAIN_Play_Lobby_Deck* page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  const ToolData& td = *ManagerLocator::TDATA();
  int32_t code = kNoResult;
  // Goes to the server directly, past the page, so SetDeck has to refresh the page afterwards.
  // `code` starts at kNoResult to tell a missing answer from 0, which is success.
  Web().SEND_REQ_DECK_CHIP_SET(User().DeckIdx, EEquipType::Shield, 0, kChipShieldR, [&](int32_t c) { code = c; });
  ASSERT_TRUE(StepUntil([&] { return code != kNoResult; }));
  ASSERT_EQ(code, 0);
  page->SetDeck(true);
  Tap(P() + "Equip/Shield");
  auto* detail = WaitPopup<Lobby_Deck_EquipDetail>(PopupName::Lobby_Deck_EquipDetail);
  ASSERT_NE(detail, nullptr);
  EXPECT_TRUE(detail->ChipStat->ActiveSelf());
  EXPECT_FALSE(detail->EquipStat->ActiveSelf());
  ASSERT_EQ(detail->ChipList.size(), 3u);
  // The three lines show the three slot states: slot 0 holds the chip just set, slot 1 is open but
  // empty, slot 2 is locked.
  EXPECT_TRUE(detail->ChipList[0]->InfoObj->ActiveSelf());
  EXPECT_TRUE(detail->ChipList[1]->NoEquipObj->ActiveSelf());
  EXPECT_TRUE(detail->ChipList[2]->LockObj->ActiveSelf());
  EXPECT_FALSE(detail->AddStat->ActiveSelf()) << "the base piece has no extra options";

  Tap(popupPath_ + "TabEquip");
  EXPECT_TRUE(detail->EquipStat->ActiveSelf());
  EXPECT_FALSE(detail->ChipStat->ActiveSelf());
  const TItemInfoData* worn = td.Get_TItemInfo(GameValue::GetBaseEquipItemIdx(1));
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(detail->EquipList[0]->EquipTitle->text, GameValue::GetUIString(td, 30000));
  EXPECT_EQ(detail->EquipList[0]->EquipValue->text, "+" + std::to_string(worn->Value[1]));
  // The take-off button lies on the chip tab, so that tab has to be shown again before the tap.
  Tap(popupPath_ + "TabChip");

  Tap(popupPath_ + "ChipStat/Line0/Row/ChipStat/InfoObj/BtnOff");
  // Waits for the client's deck to change before the store is read, as the request takes some
  // steps to be answered.
  ASSERT_TRUE(StepUntil([&] { return User().GetDeckInfo(-1).GetChips(EEquipType::Shield)[0] == 0; }));
  EXPECT_TRUE(detail->ChipList[0]->NoEquipObj->ActiveSelf());
  EXPECT_FALSE(detail->ChipList[0]->InfoObj->ActiveSelf());
  std::optional<bunker_server::CharacterState> s;
  ASSERT_TRUE(Store().Read([&] {
    s = bunker_server::LoadCharacters(Store(), User().UserNo);
    return s.has_value();
  }));
  const auto& chips = s->decks[s->deckIdx].chips;
  const auto at = chips.find({static_cast<int64_t>(EEquipType::Shield), 0});
  // An empty slot may be stored as a 0 or have no entry at all; both count as taken off.
  EXPECT_TRUE(at == chips.end() || at->second == 0);

  // The option button closes with the option screen's content, which the page then opens.
  Tap(popupPath_ + "BtnOption");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetLastPopup(PopupName::Lobby_Deck_EquipDetail) != detail; }));
}

}  // namespace
