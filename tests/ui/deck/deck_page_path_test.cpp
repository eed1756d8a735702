// The lobby's deck page against the stand-in server, through the real page with taps: entering
// it (chip tab, filters cleared, the power taken without a box), the tabs and the buttons under
// the list, the list's filter and order, the sockets of a position (a bought socket shows its
// lock while closed), a chip set on the server and flown into its socket in 0.6 s with the power
// box after it, and the presets (an open one chosen, a locked one bought).
#include "tests/ui/deck/deck_path_fixture.h"

#include <filesystem>

namespace {

using namespace deck_test;

// Every test here begins with five chips in four stacks (the rare shield chip is held twice), one
// epic piece each for shield and radar, and one stack of shards. Nothing is worn yet, which is why
// the lists below start complete.
class DeckPagePath : public DeckPathTest {};

/// The same device over a restart of the game: the second run signs in as the guest of the first.
class DeckRestartPath : public DeckPathTest {
protected:
  // The data directory sits under the test's own folder and keeps its path, so a second start
  // finds what the first one left. Creating it is harmless when it already exists.
  void AdjustGame(bunker_test::FixtureOptions& o) override {
    o.dataDir = dir_ / "device";
    std::filesystem::create_directories(o.dataDir);
  }
};

TEST_F(DeckPagePath, EnteringShowsTheChipTabWithClearedFiltersAndThePowerWithoutABox) {
  Item_MAIN_Play_Lobby_Deck* page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetSelectTab(), EContentType::MyItem_Chip);
  // Grade first, highest first; within a grade by slot; equal ones keep the player's order.
  EXPECT_EQ(Listed(*page), (std::vector<int32_t>{kChipShieldE, kChipShieldR, kChipShieldU, kChipRadarU}));
  EXPECT_FALSE(game_->Ui().IS_MsgUI());
  // Index -1 stands for the deck currently chosen. The power is computed afresh from the player's
  // data, so the page's stored number and its label are both checked against an independent
  // result.
  const int64_t power = UDeckPower::GetDeckPower(User().GetDeckInfo(-1), User());
  EXPECT_EQ(page->GetShowPower(), power);
  EXPECT_EQ(page->TotalPower->text, std::to_string(power));
  EXPECT_TRUE(Shown("Bottom/Mix"));
  EXPECT_FALSE(Shown("Bottom/Dismantle"));

  Tap(P() + "Tabs/Equip");
  EXPECT_EQ(page->GetSelectTab(), EContentType::MyItem_Equip);
  EXPECT_EQ(Listed(*page), (std::vector<int32_t>{kShieldEpic, kRadarEpic}));
  EXPECT_TRUE(Shown("Bottom/Dismantle"));
  EXPECT_FALSE(Shown("Bottom/Mix"));
  Tap(P() + "Tabs/Etc");
  EXPECT_EQ(Listed(*page), (std::vector<int32_t>{kShard}));
  EXPECT_FALSE(Shown("Bottom/Dismantle"));
  EXPECT_FALSE(Shown("Bottom/Mix"));

  // Filters and tab last a visit only: the next entry starts from the chip tab and {-1}.
  Tap(P() + "Tabs/Chip");
  // The empty unit set is deliberate: it must turn into {-1}, the value for no restriction,
  // instead of matching nothing. Of the four chips only the radar one then passes.
  page->SetFilters({static_cast<int>(EEquipType::Radar)}, {});
  EXPECT_EQ(Listed(*page), std::vector<int32_t>{kChipRadarU});
  EXPECT_EQ(page->UnitFilter(), std::set<int>{-1}) << "an emptied set falls back to every hero";
  // Leaving through another lobby tab ends the visit, so the second OpenDeckTab is a real new
  // entry and not a call on a page that is still open.
  Tap(std::string(bunker_test::kLobby) + "Bottom/Battle");
  page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetSelectTab(), EContentType::MyItem_Chip);
  EXPECT_EQ(page->EquipFilter(), std::set<int>{-1});
  EXPECT_EQ(page->UnitFilter(), std::set<int>{-1});
  EXPECT_EQ(Listed(*page).size(), 4u);
}

TEST_F(DeckPagePath, TheListKeepsWhatIsHeldOutsideTheDeckAndPassesTheFilters) {
  Item_MAIN_Play_Lobby_Deck* page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  // The deck is changed through a reference in the client's memory and the server is not told. The
  // list follows when the loop below calls SetItemList and SetFilters. Expected counts are held
  // minus worn: the uncommon shield chip 1 - 1 = 0 drops out, the rare one 2 - 1 = 1 stays.
  UDeck& deck = User().GetDeckInfo(-1);
  deck.GetChips(EEquipType::Shield)[0] = kChipShieldU;  // held once: gone from the list
  deck.GetChips(EEquipType::Shield)[1] = kChipShieldR;  // held twice: listed once more
  deck.Equip[EEquipType::Shield] = {kShieldEpic, 0};
  // The numbers in equip are EEquipType values (1 shield, 2 radar), those in unit are heroes with
  // 0 for the bunker, and -1 in either set lets everything through.
  struct Case {
    const char* what;
    EContentType tab;
    std::set<int> equip, unit;
    std::vector<int32_t> listed;
  };
  const std::vector<Case> cases = {
      {"every chip", EContentType::MyItem_Chip, {-1}, {-1}, {kChipShieldE, kChipShieldR, kChipRadarU}},
      {"radar chips", EContentType::MyItem_Chip, {2}, {-1}, {kChipRadarU}},
      {"shield and radar chips", EContentType::MyItem_Chip, {1, 2}, {-1}, {kChipShieldE, kChipShieldR, kChipRadarU}},
      {"chips with a bunker line", EContentType::MyItem_Chip, {-1}, {0}, {kChipShieldE}},
      {"a hero no chip serves", EContentType::MyItem_Chip, {-1}, {3}, {}},
      {"the worn shield is not listed", EContentType::MyItem_Equip, {-1}, {-1}, {kRadarEpic}},
      {"the hero filter leaves equipment alone", EContentType::MyItem_Equip, {2}, {3}, {kRadarEpic}},
      {"materials ignore both filters", EContentType::MyItem_Etc, {4}, {3}, {kShard}},
  };
  // Both filters are set anew for each case, so no case depends on the sets left by the one before
  // it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page->SetItemList(c.tab);
    page->SetFilters(c.equip, c.unit);
    EXPECT_EQ(Listed(*page), c.listed);
  }
  // The last case leaves the materials tab with narrow filters, so the chip tab and open filters
  // are restored first. The order is then epic shield, rare shield, radar, which makes Item1 the
  // rare shield chip.
  page->SetItemList(EContentType::MyItem_Chip);
  page->SetFilters({-1}, {-1});
  game_->StepFrames(2);
  const engine::Object* view = game_->engine.Find(P() + "Inventory/ViewItemPanel/Item1");
  ASSERT_NE(view, nullptr);
  const auto* chip = view->GetComponent<Item_Info_Chip>();
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->Cnt->text, "x1") << "two held, one worn";
}

TEST_F(DeckPagePath, SocketsShowTheirChipsAndTheBoughtSocketItsLockWhileClosed) {
  Item_MAIN_Play_Lobby_Deck* page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  // The third socket gets a chip in the deck data although it is closed for this player, so the
  // test can tell whether the lock or the data decides what is drawn.
  User().GetDeckInfo(-1).GetChips(EEquipType::Shield) = {kChipShieldU, 0, kChipShieldR};
  page->SetDeck(false);
  Item_Bunker_EquipSlot* slot = page->Equip.at(EEquipType::Shield);
  ASSERT_NE(slot, nullptr);
  ASSERT_EQ(slot->Chips.size(), 3u);
  // Folds three independent flags into one string: the socket object itself, its lock and its chip
  // icon. A failure then prints the whole state of the socket at once.
  const auto look = [](const Item_Bunker_EquipSlot_Chip* s) {
    return std::string(s->GetObject()->ActiveSelf() ? "shown" : "hidden") + (s->Lock->ActiveSelf() ? " lock" : "") +
           (s->Equip->GetObject()->ActiveSelf() ? " gem" : "");
  };
  EXPECT_EQ(look(slot->Chips[0]), "shown gem");
  EXPECT_EQ(look(slot->Chips[1]), "shown");
  EXPECT_EQ(look(slot->Chips[2]), "shown lock") << "closed: its lock, not the listed chip";
  // The index equal to the number of sockets is already out of range and yields null.
  EXPECT_EQ(slot->GetChip(3), nullptr);
}

TEST_F(DeckPagePath, EquippedChipsAndPiecesFlyIntoTheirSlotsAndAPowerChangeIsAnnounced) {
  Item_MAIN_Play_Lobby_Deck* page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  const int64_t before = page->GetShowPower();
  // kNoResult marks a request still waiting for its answer. It differs from 0, the success code,
  // so the wait ends only when the callback has written a result.
  int32_t code = kNoResult;
  Web().SEND_REQ_DECK_CHIP_SET(User().DeckIdx, EEquipType::Shield, 0, kChipShieldE, [&](int32_t c) { code = c; });
  ASSERT_TRUE(StepUntil([&] { return code != kNoResult; }));
  ASSERT_EQ(code, 0);
  // A worn chip is still found among the player's items; wearing it takes it off the page's list,
  // not out of the inventory.
  const UItem* chip = User().FindItem(kChipShieldE);
  ASSERT_NE(chip, nullptr);
  Item_Bunker_EquipSlot_Chip* socket = page->Equip.at(EEquipType::Shield)->GetChip(0);
  // The request went straight to the server, past the page, so the page is told here and starts
  // the flight towards socket 0.
  page->ChipEquip(*chip, 0, true);
  engine::Object* icon = page->AnimIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->ActiveSelf());
  EXPECT_FLOAT_EQ(icon->LocalScale().x, Item_MAIN_Play_Lobby_Deck::kEquipAnimListScale);
  EXPECT_FALSE(page->Scroll->GetScrollRect()->Enabled());
  // The flight lasts 0.6 s, or 36 frames at 60 a second. After 18 frames the icon is still under
  // way, so the socket must show no effect and no box may be open.
  game_->StepFrames(18);  // half way
  EXPECT_TRUE(page->IsEquipAnimating());
  EXPECT_EQ(socket->EquipEffCount(), 0);
  EXPECT_FALSE(game_->Ui().IS_MsgUI());
  game_->StepFrames(19);  // 0.6 s and one frame: landed
  EXPECT_FALSE(page->IsEquipAnimating());
  EXPECT_FALSE(icon->ActiveSelf());
  EXPECT_EQ(socket->EquipEffCount(), 1);
  EXPECT_EQ(socket->ChipIdx(), kChipShieldE);
  EXPECT_TRUE(page->Scroll->GetScrollRect()->Enabled());
  const std::vector<int32_t> listed = Listed(*page);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), kChipShieldE), 0) << "its only copy is worn";
  EXPECT_EQ(page->GetShowPower(), before);
  EXPECT_FALSE(game_->Ui().IS_MsgUI()) << "this chip adds no power: nothing to announce";

  // A piece from the equipment tab flies into its position and the power it adds is announced.
  Tap(P() + "Tabs/Equip");
  // The result must be reset before the next request. Left at 0 from the chip, it would end the
  // wait at once and the piece would be checked before the server had answered.
  code = kNoResult;
  Web().SEND_REQ_DECK_Equip_SET(User().DeckIdx, EEquipType::Shield, kShieldEpic, 0, [&](int32_t c) { code = c; });
  ASSERT_TRUE(StepUntil([&] { return code != kNoResult; }));
  ASSERT_EQ(code, 0);
  const UItem* piece = User().FindItem(kShieldEpic);
  ASSERT_NE(piece, nullptr);
  page->GearEquip(*piece);
  EXPECT_TRUE(page->IsEquipAnimating());
  game_->StepFrames(37);
  EXPECT_FALSE(page->IsEquipAnimating());
  EXPECT_EQ(Listed(*page), std::vector<int32_t>{kRadarEpic});
  const int64_t after = UDeckPower::GetDeckPower(User().GetDeckInfo(-1), User());
  // The rest depends on a real gain: with equal powers no box would open, as the chip above
  // showed.
  ASSERT_GT(after, before);
  ASSERT_TRUE(game_->Ui().IS_MsgUI());
  const auto* box = dynamic_cast<const Msg_Notice_Value_Change*>(game_->Ui().GetMsgBox());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Before(), before);
  EXPECT_EQ(box->After(), after);
  EXPECT_EQ(page->GetShowPower(), after);
  EXPECT_EQ(page->TotalPower->text, std::to_string(after));
  // The text is compared after a further 60 frames, when it has reached the new power. For a rise
  // the second arrow is shown and the first hidden.
  game_->StepFrames(60);
  EXPECT_EQ(box->GetMsgText(), std::to_string(after));
  ASSERT_EQ(box->Arrow.size(), 2u);
  EXPECT_TRUE(box->Arrow[1]->ActiveSelf());
  EXPECT_FALSE(box->Arrow[0]->ActiveSelf());
}

TEST_F(DeckPagePath, PresetsChooseAnOpenOneAndBuyTheLockedOne) {
  // The store is written behind the client's back, so the player is reloaded to see the gems. The
  // amount equals the preset's price, which leaves 200 - 200 = 0 at the end.
  ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, kGem, 200); }));
  ReloadPlayer();
  Item_MAIN_Play_Lobby_Deck* page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(User().GetOpenPresetCnt(), 3);
  EXPECT_EQ(page->PresetScroll->m_TotalCnt(), 4) << "the open presets and one locked";
  // Preset rows count from 0: with three open presets, 0 to 2, row 3 is the locked one.
  const auto* locked = game_->engine.Find(P() + "Presets/ViewItemPanel/Preset3");
  ASSERT_NE(locked, nullptr);
  EXPECT_TRUE(locked->GetComponent<Item_Content>()->Lock->ActiveSelf());

  Tap(P() + "Presets/ViewItemPanel/Preset1");
  ASSERT_TRUE(StepUntil([&] { return User().DeckIdx == 1; }));
  game_->StepFrames(3);
  // Read from the server's store, so the choice is known to have arrived there and not just in the
  // client.
  EXPECT_EQ(ServerDeck(), 1);
  EXPECT_FALSE(game_->Ui().IS_MsgUI()) << "an empty preset has the same power";

  Tap(P() + "Presets/ViewItemPanel/Preset3");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
  const ToolData& td = *ManagerLocator::TDATA();
  EXPECT_EQ(game_->Ui().GetMsgBox()->GetMsgText(), td.GetString(ToolData::StringTable::MsgBox, 21, {std::string("4"), std::string("200")}));
  Tap("UIMng/MsgBox/Msg_YN/Frame/BtnYes");
  ASSERT_TRUE(StepUntil([&] { return User().IsOpenPreset(3); }));
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
  EXPECT_EQ(game_->Ui().GetMsgBox()->GetMsgText(), td.GetString(ToolData::StringTable::MsgBox, 51));
  EXPECT_EQ(User().GetItemCnt(kGem), 0);
  // Buying opens the fourth preset and a new locked row follows it: 4 + 1 = 5.
  EXPECT_EQ(page->PresetScroll->m_TotalCnt(), 5);
}

TEST_F(DeckPagePath, TheFilterBoxLeavesAllByOneRowAndTheListTakesItsChoiceOnlyOnYes) {
  Item_MAIN_Play_Lobby_Deck* page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  const std::string box = "UIMng/MsgBox/Msg_Lobby_Deck_Filter/Frame/";
  // Failures use EXPECT because gtest's ASSERT macros cannot return from a function with a result.
  // The cast gives null for a different box, so callers check the pointer after each opening.
  const auto open = [&]() -> Msg_Lobby_Deck_Filter* {
    Tap(P() + "Bottom/Filter");
    EXPECT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
    return dynamic_cast<Msg_Lobby_Deck_Filter*>(game_->Ui().GetMsgBox());
  };
  Msg_Lobby_Deck_Filter* filter = open();
  ASSERT_NE(filter, nullptr);
  ASSERT_EQ(filter->EquipList.size(), 6u);
  EXPECT_TRUE(filter->EquipAllFillter->isOn);
  EXPECT_FALSE(filter->EquipAllFillter->interactable) << "an all toggle that is on cannot be pressed";
  ASSERT_FALSE(filter->UnitDatas().empty());
  EXPECT_EQ(filter->UnitDatas().front()->Unit, 0) << "the bunker comes first";
  Tap(box + "Equips/Equip2/Row");  // the radar
  EXPECT_EQ(filter->equipFillter, std::set<int>{2});
  EXPECT_TRUE(filter->EquipAllFillter->interactable);
  // Pressing a row twice adds and then removes it: {2} becomes {1, 2} and goes back to {2}.
  Tap(box + "Equips/Equip1/Row");
  Tap(box + "Equips/Equip1/Row");
  EXPECT_EQ(filter->equipFillter, std::set<int>{2});
  Tap(box + "Units/ViewItemPanel/Unit0");
  EXPECT_EQ(filter->unitFillter, std::set<int>{0});
  Tap(box + "BtnNo");
  ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_MsgUI(); }));
  EXPECT_EQ(page->EquipFilter(), std::set<int>{-1}) << "cancelled: the page keeps its sets";
  EXPECT_EQ(Listed(*page).size(), 4u);

  // The box is opened anew and starts from the page's sets, so the radar and bunker choices
  // cancelled before must be gone.
  filter = open();
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->equipFillter, std::set<int>{-1});
  Tap(box + "Equips/Equip1/Row");
  Tap(box + "Units/ViewItemPanel/Unit0");
  Tap(box + "BtnYes");
  ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_MsgUI(); }));
  EXPECT_EQ(page->EquipFilter(), std::set<int>{1});
  EXPECT_EQ(page->UnitFilter(), std::set<int>{0});
  // Three shield chips are held, but the uncommon one, whose line serves every unit, does not
  // count as a bunker chip.
  EXPECT_EQ(Listed(*page), std::vector<int32_t>{kChipShieldE}) << "shield chips with a bunker line";

  // Switching the last row off returns to all.
  filter = open();
  ASSERT_NE(filter, nullptr);
  // The box opens with the confirmed {1}, so this press empties the set, which falls back to {-1}.
  Tap(box + "Equips/Equip1/Row");
  EXPECT_EQ(filter->equipFillter, std::set<int>{-1});
  EXPECT_TRUE(filter->EquipAllFillter->isOn);
  Tap(box + "BtnReset");
  EXPECT_EQ(filter->unitFillter, std::set<int>{-1});
  Tap(box + "BtnYes");
  ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_MsgUI(); }));
  EXPECT_EQ(Listed(*page).size(), 4u);
}

TEST_F(DeckRestartPath, ChipsPiecesAndPresetsSetOnTheServerAreThereAfterARestart) {
  ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, kGem, 200); }));
  ReloadPlayer();
  Item_MAIN_Play_Lobby_Deck* page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  Tap(P() + "Presets/ViewItemPanel/Preset3");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
  Tap("UIMng/MsgBox/Msg_YN/Frame/BtnYes");
  ASSERT_TRUE(StepUntil([&] { return User().IsOpenPreset(3); }));
  game_->StepFrames(20);
  // The boxes that follow the purchase are closed before the page is tapped again.
  while (game_->Ui().IS_MsgUI()) {
    game_->Ui().GetMsgBox()->Close(0);
    game_->StepFrames(20);
  }
  // The first tap bought the preset without choosing it; this second one makes it the current
  // deck.
  Tap(P() + "Presets/ViewItemPanel/Preset3");
  ASSERT_TRUE(StepUntil([&] { return User().DeckIdx == 3; }));
  // Each chip waits for its own answer before the next is sent, so a refusal is reported for the
  // socket that caused it.
  for (const auto& [slot, chip] : std::vector<std::pair<int, int32_t>>{{0, kChipShieldE}, {1, kChipShieldR}}) {
    int32_t code = kNoResult;
    Web().SEND_REQ_DECK_CHIP_SET(3, EEquipType::Shield, slot, chip, [&](int32_t c) { code = c; });
    ASSERT_TRUE(StepUntil([&] { return code != kNoResult; }));
    ASSERT_EQ(code, 0);
  }
  int32_t code = kNoResult;
  Web().SEND_REQ_DECK_Equip_SET(3, EEquipType::Radar, kRadarEpic, 0, [&](int32_t c) { code = c; });
  ASSERT_TRUE(StepUntil([&] { return code != kNoResult; }));
  ASSERT_EQ(code, 0);

  RestartGame();
  Tap("UIMng/Popup/Tap_To_Start/BtnTap");
  // The wait also points lobby_ at the new run's lobby, which OpenDeckTab needs. The macro stops
  // the test here if the wait fails, since an ASSERT inside a helper leaves just that helper.
  ASSERT_NO_FATAL_FAILURE(WaitForTheLobby());
  EXPECT_EQ(User().DeckIdx, 3) << "the preset chosen last";
  EXPECT_TRUE(User().IsOpenPreset(3)) << "the bought preset stays bought";
  EXPECT_EQ(User().GetOpenPresetCnt(), 4);
  // Index -1 now means preset 3, so these sockets are compared with what was sent before the
  // restart, while preset 0 is read by its own number.
  UDeck& deck = User().GetDeckInfo(-1);
  EXPECT_EQ(deck.GetChips(EEquipType::Shield)[0], kChipShieldE);
  EXPECT_EQ(deck.GetChips(EEquipType::Shield)[1], kChipShieldR);
  EXPECT_EQ(deck.GetEquipment(EEquipType::Radar).first, kRadarEpic);
  EXPECT_EQ(User().GetDeckInfo(0).GetChips(EEquipType::Shield)[0], 0) << "the first preset kept its own sockets";

  // The page is fetched again because the earlier pointer belongs to the run that has ended.
  page = OpenDeckTab();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Equip.at(EEquipType::Shield)->GetChip(0)->ChipIdx(), kChipShieldE) << "the socket shows its chip again";
  EXPECT_EQ(page->PresetScroll->m_TotalCnt(), 5) << "four open presets and one locked";
  EXPECT_EQ(ServerDeck(), 3);
}

}  // namespace
