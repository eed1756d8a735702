// The deck's upgrade popup against the stand-in server, through the real screens with taps: the
// tab host (a page made once and kept, the shown tab pressed again doing nothing), the level page
// (one position and all positions raised on the server, the power box, the top level and a short
// material refused before sending), the dismantle page (the list a preset and a lock leave, ticks
// and yields, the pieces gone and the yields granted by the server) and the option page (the
// price of locks, the locked lines sent and kept by the server, the change state until check).
#include "tests/ui/deck/deck_path_fixture.h"

#include "battle/values/game_value.h"
#include "core/net/result_codes.h"
#include "server/rules/equipment_rules_state.h"
#include "tables/item_tables.h"
#include "tables/upgrade_tables.h"
#include "ui/boxes/msg_item_detail_info.h"
#include "ui/boxes/msg_lobby_deck_equipeffect_prob.h"
#include "ui/boxes/msg_lobby_deck_equipoption_prob.h"
#include "ui/boxes/msg_notice_option_change.h"
#include "ui/hero/item_option_rows.h"
#include "ui/deck/item_lobby_deck_equip_dismantle.h"
#include "ui/deck/item_lobby_deck_equip_option.h"
#include "ui/deck/item_lobby_deck_equip_upgrade.h"
#include "ui/deck/lobby_deck_upgrade.h"
#include "user/game_value_user_lookups.h"
#include "user/records/u_item_equip_options.h"
#include "user/util/number_format.h"

namespace {

using namespace deck_test;

constexpr int32_t kShieldLegend = 10004;  // tier 4: option price 8 + 4 a lock, four lines
// The second yield of a dismantled piece; the first is kShard.
constexpr int32_t kStone = 2011;

class UpgradePath : public DeckPathTest {
protected:
  // Expects the deck tab to be open already, unlike OpenTraining in the training tests. The button
  // decides which page the popup starts on: the default one leads to the level page,
  // "Bottom/Dismantle" to the dismantle page.
  Lobby_Deck_Upgrade* OpenUpgrade(const char* button = "Bottom/Upgrade") {
    return OpenHost<Lobby_Deck_Upgrade>(button, PopupName::Lobby_Deck_Upgrade);
  }
  /// Gives the materials of the position's next level.
  void GivePrice(EEquipType pos, int level) {
    // The row of the current level holds the price of leaving it, so callers pass the level the
    // position has now. Price entries with a count of 0 are skipped. The client does not know of
    // the materials until the caller reloads the player.
    const TUpgrade_EquipData* row = ManagerLocator::TDATA()->Get_TUpgrade_Equip(pos, level);
    ASSERT_NE(row, nullptr);
    for (const PriceInfo& price : row->Price)
      if (price.Cnt > 0) Give(price.Value, price.Cnt);
  }
  /// A Legend shield worn and the upgrade popup open on its option page (pageRoot_ set).
  void OpenLegendOptionPage() {
    // The order matters: the piece is given, the reload makes it known to the client, and only
    // then can the client ask to wear it. The option page comes last because it works on the worn
    // piece. Callers wrap this in ASSERT_NO_FATAL_FAILURE, since a failed assert here leaves only
    // this function.
    Give(kShieldLegend, 1);
    ReloadPlayer();
    WearShield(kShieldLegend);
    ASSERT_NE(OpenDeckTab(), nullptr);
    Lobby_Deck_Upgrade* host = OpenUpgrade();
    ASSERT_NE(host, nullptr);
    Tap(hostPath_ + "Tabs/Option");
    ASSERT_NE(Page<Item_Lobby_Deck_Equip_Option>(*host, EContentType::Equip_Option), nullptr);
  }
  /// Taps `path` and steps until a box of type T has opened; none when it did not.
  template <typename T>
  T* TapForBox(const std::string& path) {
    Tap(path);
    T* box = nullptr;
    // The cast is tried again on every step, as there may be no box yet or one of another type.
    // Waiting for IsStart as well keeps the caller from reading a box that has not started.
    const bool opened = StepUntil([&] {
      box = dynamic_cast<T*>(game_->Ui().GetMsgBox());
      return box != nullptr && box->IsStart();
    });
    // When the wait runs out, box may still point to one that never started, so the result of the
    // wait decides and not the pointer.
    return opened ? box : nullptr;
  }
  // Hands back the optional itself, so the caller has to check it before asking for a level or a
  // mark.
  std::optional<bunker_server::EquipmentState> ServerEquipment() {
    std::optional<bunker_server::EquipmentState> s;
    EXPECT_TRUE(Store().Read([&] {
      s = bunker_server::LoadEquipment(Store(), User().UserNo);
      return s.has_value();
    }));
    return s;
  }
  int64_t ServerCount(int32_t idx) {
    // No real count is negative, so a read that did not take place cannot pass for an empty stock.
    int64_t cnt = -1;
    EXPECT_TRUE(Store().Read([&] {
      cnt = Store().ItemCount(User().UserNo, idx);
      return true;
    }));
    return cnt;
  }
  /// Wears `idx` in the shield position of the deck in use, on the server, through the client's request.
  void WearShield(int32_t idx) {
    // kNoResult marks that no answer has come yet. The callback writes into this local variable,
    // so the function has to wait for the answer here before it looks at the code.
    int32_t done = kNoResult;
    const int32_t deck = User().GetDeckInfo(-1).Idx;
    Web().SEND_REQ_DECK_Equip_SET(deck, EEquipType::Shield, idx, 0, [&](int32_t c) { done = c; });
    ASSERT_TRUE(StepUntil([&] { return done != kNoResult; }));
    ASSERT_EQ(done, EResultCode::SUCCESS);
  }
};

TEST_F(UpgradePath, TheHostMakesEachPageOnceAndThePressedTabAgainChangesNothing) {
  ASSERT_NE(OpenDeckTab(), nullptr);
  Lobby_Deck_Upgrade* host = OpenUpgrade();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->GetState(), EContentType::Equip_Upgrade) << "without an argument: the level page";
  Item_Lobby_Deck_UpgradeBase* upgrade = host->GetPage(EContentType::Equip_Upgrade);
  ASSERT_NE(upgrade, nullptr);
  // The shield is the selection a freshly bound page starts with; the end of this test relies on
  // it.
  EXPECT_EQ(upgrade->CurrentType(), EEquipType::Shield);

  struct Step {
    const char* tab;
    EContentType content;
  };
  // Each tab is visited once, ending on the page shown first, so that its pointer can be compared
  // with the one from the start.
  for (const Step& s : std::vector<Step>{{"Dismantle", EContentType::Equip_Dismantle},
                                         {"Option", EContentType::Equip_Option},
                                         {"Ascend", EContentType::Equip_Ascend},
                                         {"Upgrade", EContentType::Equip_Upgrade}}) {
    SCOPED_TRACE(s.tab);
    Tap(hostPath_ + "Tabs/" + s.tab);
    game_->StepFrames(3);
    EXPECT_EQ(host->GetState(), s.content);
    ASSERT_NE(host->GetPage(s.content), nullptr);
    for (EContentType other : {EContentType::Equip_Upgrade, EContentType::Equip_Option, EContentType::Equip_Dismantle,
                               EContentType::Equip_Ascend})
      if (Item_Lobby_Deck_UpgradeBase* page = host->GetPage(other)) {
        EXPECT_EQ(page->GetObject()->ActiveSelf(), other == s.content) << "only the shown tab's page is active";
      }
  }
  EXPECT_EQ(host->GetPage(EContentType::Equip_Upgrade), upgrade) << "the first page is kept and shown again";
  // Opening and the four taps make five showings, but the level page is shown twice, so four
  // children are expected.
  EXPECT_EQ(host->rtfLoadPanel->Children().size(), 4u) << "one page per tab, made once";

  // The selection moves; pressing the shown tab again does not reset it.
  auto* level = Page<Item_Lobby_Deck_Equip_Upgrade>(*host, EContentType::Equip_Upgrade);
  ASSERT_NE(level, nullptr);
  // Moves the selection away from the shield. Without this a reset could not be told from a
  // selection that was left alone.
  Tap(pageRoot_ + "Slots/Core/Row");
  EXPECT_EQ(level->CurrentType(), EEquipType::Core);
  Tap(hostPath_ + "Tabs/Upgrade");
  game_->StepFrames(3);
  EXPECT_EQ(level->CurrentType(), EEquipType::Core) << "the shown tab pressed again does nothing";
  // Another tab and back: the page binds again and selects the shield.
  Tap(hostPath_ + "Tabs/Ascend");
  Tap(hostPath_ + "Tabs/Upgrade");
  game_->StepFrames(3);
  EXPECT_EQ(level->CurrentType(), EEquipType::Shield);
}

TEST_F(UpgradePath, APositionRisesOnTheServerAndThePowerBoxShowsTheChange) {
  const ToolData& td = *ManagerLocator::TDATA();
  ASSERT_NE(OpenDeckTab(), nullptr);
  // Remembered before the raise: it picks the price to give, the two table rows to compare and the
  // level expected at the end.
  const int before = User().GetEquip(EEquipType::Shield).LV;
  GivePrice(EEquipType::Shield, before);
  ReloadPlayer();
  Lobby_Deck_Upgrade* host = OpenUpgrade();
  ASSERT_NE(host, nullptr);
  auto* level = Page<Item_Lobby_Deck_Equip_Upgrade>(*host, EContentType::Equip_Upgrade);
  ASSERT_NE(level, nullptr);
  const TUpgrade_EquipData* cur = td.Get_TUpgrade_Equip(EEquipType::Shield, before);
  const TUpgrade_EquipData* next = td.Get_TUpgrade_Equip(EEquipType::Shield, before + 1);
  ASSERT_NE(cur, nullptr);
  ASSERT_NE(next, nullptr);
  // Row 0 of the box sets the level now against the next one, and row 1 does the same for the
  // power. The expected texts are built from the table rows, not written out, so a change of the
  // table does not break the test.
  EXPECT_EQ(level->UpgradeInfo[0]->_before->text, GameValue::GetUIString(td, 3009, {cur->LV}));
  EXPECT_EQ(level->UpgradeInfo[0]->_after->text, GameValue::GetUIString(td, 3009, {next->LV}));
  EXPECT_EQ(level->UpgradeInfo[1]->_after->text, GameValue::GetUIString(td, 100058, {next->Power}));
  // Has to be taken before the tap. GetDeckPower works from User(), which already holds the new
  // level by the time the box is open.
  const int64_t powerBefore = UDeckPower::GetDeckPower(User().GetDeckInfo(-1), User());

  Tap(pageRoot_ + "BtnUpgrade");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
  auto* box = dynamic_cast<Msg_Notice_Value_Change*>(game_->Ui().GetMsgBox());
  ASSERT_NE(box, nullptr) << "the power box opens";
  EXPECT_EQ(box->Before(), powerBefore);
  // Worked out again from the raised player, so the box must agree with a fresh calculation and
  // not just show some larger number.
  EXPECT_EQ(box->After(), UDeckPower::GetDeckPower(User().GetDeckInfo(-1), User()));
  EXPECT_GT(box->After(), box->Before());
  EXPECT_EQ(User().GetEquip(EEquipType::Shield).LV, before + 1);
  // The level that stood on the right before the raise now stands on the left.
  EXPECT_EQ(level->UpgradeInfo[0]->_before->text, GameValue::GetUIString(td, 3009, {next->LV})) << "redrawn";
  CloseMsgBoxes();
  const std::optional<bunker_server::EquipmentState> server = ServerEquipment();
  ASSERT_TRUE(server.has_value());
  // Used only in the failure text below. The proof is the reload: it replaces the client's data
  // with the server's, so the level still being one higher shows that the server stored it.
  const int64_t serverLv = server->Level(static_cast<int64_t>(EEquipType::Shield));
  ReloadPlayer();
  EXPECT_EQ(User().GetEquip(EEquipType::Shield).LV, before + 1) << "the server holds the new level (" << serverLv << ")";
}

TEST_F(UpgradePath, RefusalsBeforeSendingAndAllPositionsAtOnce) {
  const ToolData& td = *ManagerLocator::TDATA();
  ASSERT_NE(OpenDeckTab(), nullptr);
  Lobby_Deck_Upgrade* host = OpenUpgrade();
  ASSERT_NE(host, nullptr);
  auto* level = Page<Item_Lobby_Deck_Equip_Upgrade>(*host, EContentType::Equip_Upgrade);
  ASSERT_NE(level, nullptr);

  // Nothing held: the first short material's detail box, with the count needed, and no request.
  const int lv = User().GetEquip(EEquipType::Shield).LV;
  const TUpgrade_EquipData* cur = td.Get_TUpgrade_Equip(EEquipType::Shield, lv);
  ASSERT_NE(cur, nullptr);
  // Takes the first short material in the order of the price list, which is the one the page has
  // to show. A material held in exactly the needed count is not short.
  const auto shortOne = std::find_if(cur->Price.begin(), cur->Price.end(),
                                     [&](const PriceInfo& p) { return User().GetItemCnt(p.Value) < p.Cnt; });
  ASSERT_NE(shortOne, cur->Price.end()) << "the guest cannot pay the first level";
  Tap(pageRoot_ + "BtnUpgrade");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
  auto* detail = dynamic_cast<Msg_ItemDetail_Info*>(game_->Ui().GetMsgBox());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->Reward().Idx, shortOne->Value);
  EXPECT_EQ(detail->Reward().Cnt, shortOne->Cnt);
  CloseMsgBoxes();
  // The level did not move, as the refusal came before any request.
  EXPECT_EQ(User().GetEquip(EEquipType::Shield).LV, lv);

  // The top level: notice 12, no price shown.
  const int max = td.Get_MaxLV_Equip(EEquipType::Radar);
  // Raises the level in the client's copy alone; the server knows nothing of it. The reload after
  // this part puts the real level back, and the part about all positions needs that.
  User().GetEquip(EEquipType::Radar).LV = max;
  // The tap selects the radar and draws it again, which is how the level set above reaches the
  // page.
  Tap(pageRoot_ + "Slots/Radar/Row");
  // The top level has no next row, so both the price and the comparison of levels are hidden.
  EXPECT_FALSE(level->PriceInfo[0]->GetObject()->ActiveSelf());
  EXPECT_FALSE(level->UpgradeInfo[0]->GetObject()->ActiveSelf());
  Tap(pageRoot_ + "BtnUpgrade");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
  EXPECT_EQ(game_->Ui().GetMsgBox()->GetMsgText(), GameValue::GetMsgString(td, UserInfo::MSG_MAX_LEVEL));
  CloseMsgBoxes();
  ReloadPlayer();

  // All positions: with nothing affordable, notice 11; with two levels paid, both rise on the server.
  Tap(pageRoot_ + "BtnAll");
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
  EXPECT_EQ(game_->Ui().GetMsgBox()->GetMsgText(), GameValue::GetMsgString(td, 11));
  CloseMsgBoxes();
  // Read after the reload, so these are the server's levels and not the one set by hand above.
  const int shield = User().GetEquip(EEquipType::Shield).LV;
  const int radar = User().GetEquip(EEquipType::Radar).LV;
  // Each position gets the price of one level. A material needed by both is given twice, so the
  // two raises together can be paid, but not a second level from the same gift.
  GivePrice(EEquipType::Shield, shield);
  GivePrice(EEquipType::Radar, radar);
  ReloadPlayer();
  Tap(pageRoot_ + "BtnAll");
  // Waits for the power box itself and not for just any message, so another notice does not end
  // the wait.
  ASSERT_TRUE(StepUntil([&] { return dynamic_cast<Msg_Notice_Value_Change*>(game_->Ui().GetMsgBox()) != nullptr; }));
  CloseMsgBoxes();
  EXPECT_EQ(User().GetEquip(EEquipType::Shield).LV, shield + 1);
  EXPECT_EQ(User().GetEquip(EEquipType::Radar).LV, radar + 1);
  // Until here the levels were the client's own. After the reload they come from the server.
  ReloadPlayer();
  EXPECT_EQ(User().GetEquip(EEquipType::Shield).LV, shield + 1) << "the server agrees";
  EXPECT_EQ(User().GetEquip(EEquipType::Radar).LV, radar + 1);
}

TEST_F(UpgradePath, DismantleListsTheSparePiecesAndTheServerPaysTheirYield) {
  const ToolData& td = *ManagerLocator::TDATA();
  Give(kShieldEpic, 2);  // three copies in all, one of them worn below
  Give(kShieldLegend, 1);
  // The client has to hold the piece before it can ask to wear it, and the second reload then
  // brings back what the server made of that request.
  ReloadPlayer();
  WearShield(kShieldEpic);
  ReloadPlayer();
  // The Legend piece locked on the server: never listed.
  {
    int32_t done = kNoResult;
    // Locked through the client's own request, so that the client and the server both know of the
    // lock.
    Web().SEND_REQ_ITEM_LOCK(User().GetItem(kShieldLegend), [&](int32_t c) { done = c; });
    ASSERT_TRUE(StepUntil([&] { return done != kNoResult; }));
    CloseMsgBoxes();
  }
  ASSERT_TRUE(User().GetItem(kShieldLegend).IsLock);
  ASSERT_NE(OpenDeckTab(), nullptr);
  Tap(P() + "Tabs/Equip");  // the dismantle button shows on the equipment tab
  Lobby_Deck_Upgrade* host = OpenUpgrade("Bottom/Dismantle");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->GetState(), EContentType::Equip_Dismantle);
  auto* page = Page<Item_Lobby_Deck_Equip_Dismantle>(*host, EContentType::Equip_Dismantle);
  ASSERT_NE(page, nullptr);
  game_->StepFrames(2);

  // Reduced to item indices for counting. One row stands for all copies of a piece, so three
  // copies of the Epic shield are expected to give a count of 1.
  std::vector<int32_t> listed;
  for (const UItem* item : page->Items()) listed.push_back(item->Idx);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), kShieldLegend), 0) << "a locked piece is never listed";
  ASSERT_EQ(std::count(listed.begin(), listed.end(), kShieldEpic), 1);
  // The position in the list is needed twice: to fetch the item and to build the name of its row,
  // Equip<position>.
  const auto epicRow = std::find(listed.begin(), listed.end(), kShieldEpic) - listed.begin();
  const UItem& epic = *page->Items()[static_cast<std::size_t>(epicRow)];
  // Three copies less the one worn leave two that can go.
  EXPECT_EQ(GameValue::GetCnt_CheckAllPreset(User(), epic), 2) << "the worn copy stays";
  const std::vector<std::pair<int, int64_t>> yield =
      GameValue::CalcDismantleReward(td, User(), dynamic_cast<const UItem_Equip&>(epic));
  ASSERT_EQ(yield.size(), 2u);
  // The shards are the spare copies times Value[3] of the item: with a value of 5, two copies
  // would give 10.
  EXPECT_EQ(yield[0].second, 2 * td.Get_TItemInfo(kShieldEpic)->Value[3]);

  // Ticking the row: the totals; ticking all then all again: none.
  const std::string row = pageRoot_ + "List/ViewItemPanel/Equip" + std::to_string(epicRow);
  Tap(row);
  EXPECT_EQ(page->Selected().size(), 1u);
  EXPECT_EQ(page->Reward(kShard), yield[0].second);
  EXPECT_EQ(page->Reward(kStone), yield[1].second);
  EXPECT_EQ(page->ScrapText->text, std::to_string(yield[0].second));
  // The first press ticks everything, including the row already ticked, and the second clears it
  // all. This leaves nothing selected for the part below.
  Tap(pageRoot_ + "BtnAll");
  EXPECT_EQ(page->Selected().size(), page->Items().size());
  Tap(pageRoot_ + "BtnAll");
  EXPECT_TRUE(page->Selected().empty());
  EXPECT_EQ(page->Reward(kShard), 0);
  EXPECT_EQ(page->ScrapText->text, "0");
  EXPECT_FALSE(page->BreakIcon->GetObject()->ActiveSelf()) << "no stones: the stone icon hides";

  // Dismantled: two copies go, the worn one stays; the server pays the yield it works out.
  Tap(row);
  // The server's stock is noted first, so that the check is on the difference and not on what the
  // player happened to own.
  const int64_t shards = ServerCount(kShard);
  const int64_t stones = ServerCount(kStone);
  Tap(pageRoot_ + "BtnDismantle");
  // The page clears its ticks once the dismantle is done, so an empty selection marks the end of
  // the request.
  ASSERT_TRUE(StepUntil([&] { return page->Selected().empty(); }));
  game_->StepFrames(2);
  EXPECT_EQ(ServerCount(kShieldEpic), 1);
  // The server works out the yield by itself, and the client's figure from CalcDismantleReward has
  // to match it to the piece.
  EXPECT_EQ(ServerCount(kShard), shards + yield[0].second);
  EXPECT_EQ(ServerCount(kStone), stones + yield[1].second);
  EXPECT_EQ(User().GetItemCnt(kShieldEpic), 1);
  EXPECT_EQ(User().GetItemCnt(kShard), ServerCount(kShard));
  // Built again from the page's present list, as the dismantle has changed it.
  listed.clear();
  for (const UItem* item : page->Items()) listed.push_back(item->Idx);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), kShieldEpic), 0) << "the worn copy is not spare";
  CloseMsgBoxes();
}

TEST_F(UpgradePath, RefineWithTwoLocksPaysForThemKeepsThemAndWaitsForTheCheck) {
  const ToolData& td = *ManagerLocator::TDATA();
  Give(kShieldLegend, 1);
  // That makes 24 shards. The refine below costs 8 + 2 * 4 = 16 with its two locks, so at least 8
  // are left after it.
  Give(kShard, 8 + 8 + 2 * 4);
  ReloadPlayer();
  WearShield(kShieldLegend);
  // Writes four known option lines straight into the server's store, so the test does not depend
  // on a random draw for its start. Each pair holds an option and its value. The 0 is the same key
  // that Mark is read with further down.
  ASSERT_TRUE(Store().Write([&] {
    bunker_server::ItemMark mark;
    for (int64_t line = 0; line < 4; ++line) mark.options[line] = {1, 1};
    return bunker_server::SaveItemMark(Store(), User().UserNo, kShieldLegend, 0, mark);
  }));
  ReloadPlayer();
  ASSERT_NE(OpenDeckTab(), nullptr);
  Lobby_Deck_Upgrade* host = OpenUpgrade();
  ASSERT_NE(host, nullptr);
  Tap(hostPath_ + "Tabs/Option");
  auto* page = Page<Item_Lobby_Deck_Equip_Option>(*host, EContentType::Equip_Option);
  ASSERT_NE(page, nullptr);
  game_->StepFrames(3);
  ASSERT_NE(page->Piece(), nullptr);
  ASSERT_EQ(page->Piece()->CurrentOptions.size(), 4u);
  // Value[2] of an equipment item is its tier, which leads to the prices and limits used here.
  const TEquipTierData* tier = td.Get_TEquipTierInfo(td.Get_TItemInfo(kShieldLegend)->Value[2]);
  ASSERT_NE(tier, nullptr);
  EXPECT_EQ(page->Price().Cnt, tier->OptionPrice.Cnt);
  EXPECT_TRUE(page->CanDefine());

  // Lines 0 and 2 locked: the price rises by two lock prices.
  const std::string rows = pageRoot_ + "Options/ViewItemPanel/";
  // A tap on an option line locks it.
  Tap(rows + "Option0");
  Tap(rows + "Option2");
  game_->StepFrames(2);
  EXPECT_EQ(page->Locks(), (std::set<int>{0, 2}));
  // Two locks on this piece bring the price from 8 to 16.
  EXPECT_EQ(page->Price().Cnt, tier->OptionPrice.Cnt + 2 * tier->OptionLockCnt);
  // A copy and not a reference, because the refine rewrites CurrentOptions in place.
  const auto kept = page->Piece()->CurrentOptions;
  const int64_t shards = User().GetItemCnt(kShard);

  Tap(pageRoot_ + "BtnRefine");
  ASSERT_TRUE(StepUntil([&] { return page->IsChangeState(); }));
  // The price is read after the refine and still counts the two locks, so this also shows that
  // they were not dropped.
  EXPECT_EQ(User().GetItemCnt(kShard), shards - page->Price().Cnt);
  EXPECT_EQ(ServerCount(kShard), User().GetItemCnt(kShard)) << "the server took the same";
  const std::optional<bunker_server::EquipmentState> server = ServerEquipment();
  ASSERT_TRUE(server.has_value());
  const bunker_server::ItemMark mark = server->Mark(kShieldLegend, 0);
  for (int line : {0, 2}) {
    EXPECT_EQ(page->Piece()->CurrentOptions.at(line), kept.at(line)) << "locked line " << line << " kept";
    EXPECT_EQ(mark.options.at(line).second, kept.at(line).second) << "and kept on the server";
  }
  // The lines left open were drawn by the server, so their values cannot be foretold. What can be
  // checked is that the client shows the values the server stored.
  for (int line = 0; line < 4; ++line)
    EXPECT_EQ(mark.options.at(line).second, page->Piece()->CurrentOptions.at(line).second) << "line " << line;
  // While a result waits, the check button takes the place of the refine button.
  EXPECT_FALSE(page->RefineBtn->GetObject()->ActiveSelf());
  EXPECT_TRUE(page->CheckBtn->GetObject()->ActiveSelf());
  // The result box lists the lines that changed, old against new.
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }, 60));
  auto* result = dynamic_cast<Msg_Notice_Option_Change*>(game_->Ui().GetMsgBox());
  ASSERT_NE(result, nullptr) << "the refine result box opens";
  std::size_t changed = 0;
  // A draw can repeat the old pair, so between 0 and 2 of the open lines may differ. The expected
  // number of rows is therefore counted from the piece and not fixed.
  for (const auto& [line, now] : page->Piece()->CurrentOptions) changed += page->Piece()->BeforeOptions.at(line) != now ? 1 : 0;
  std::size_t shown = 0;
  for (Item_Before_AfterText* row : result->List) shown += row->GetObject()->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, changed);
  EXPECT_LE(changed, 2u) << "the locked lines never change";
  CloseMsgBoxes();
  const int64_t left = ServerCount(kShard);
  // Calls the handler directly, because the button is hidden in this state and cannot be tapped.
  // The shard count staying the same shows that no second refine was paid.
  page->OnClick_Refine();
  game_->StepFrames(5);
  EXPECT_EQ(ServerCount(kShard), left) << "no refine while the result waits";

  // The check plays the gauges for 0.15 s, then the normal state with the locks.
  Tap(pageRoot_ + "BtnCheck");
  EXPECT_TRUE(page->IsAnim());
  // A second press while the gauges play must not disturb them: the page still has to end in the
  // normal state.
  Tap(pageRoot_ + "BtnCheck");
  ASSERT_TRUE(StepUntil([&] { return !page->IsAnim(); }, 120));
  EXPECT_FALSE(page->IsChangeState());
  EXPECT_TRUE(page->RefineBtn->GetObject()->ActiveSelf());
  EXPECT_EQ(page->Locks(), (std::set<int>{0, 2}));
}

TEST_F(UpgradePath, RefineIsOffOnlyWhenEveryLineIsLockedAtItsTop) {
  // A tier 4 piece: its lines top out at the tier's maximum.
  const ToolData& td = *ManagerLocator::TDATA();
  const int top = td.Get_TEquipTierInfo(td.Get_TItemInfo(kShieldLegend)->Value[2])->OptionMax;
  // The cases use 1 and top - 1 as values below the top, which needs a top of at least 2.
  ASSERT_GT(top, 1);
  struct Case {
    const char* what;
    std::vector<int> values;
    std::set<int> locks;
    bool canChange;
  };
  // A refine is refused when there is nothing it could change: either no lines, or all lines both
  // locked and at the top. One open line, or one locked line below its top, is enough to allow it.
  const std::vector<Case> cases = {
      {"nothing locked", {1, 1}, {}, true},
      {"every line at the top, nothing locked", {top, top}, {}, true},
      {"every line at the top and locked", {top, top}, {0, 1}, false},
      {"every line locked, one below the top", {top, top - 1}, {0, 1}, true},
      {"one line at the top locked, the other open", {top, 1}, {0}, true},
      {"no lines at all", {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built by hand, since CanChange looks at the piece, the locks and the tables but not at the
    // page or the server.
    UItem_Equip piece;
    piece.Idx = kShieldLegend;
    for (std::size_t i = 0; i < c.values.size(); ++i) piece.CurrentOptions[static_cast<int>(i)] = {1, c.values[i]};
    EXPECT_EQ(Item_Lobby_Deck_Equip_Option::CanChange(td, piece, c.locks), c.canChange);
  }
  struct Price {
    std::size_t locks;
    int64_t shards;
  };
  // The price is the tier's base plus 4 for each lock, so three locks cost 8 + 3 * 4 = 20.
  const TEquipTierData& tier = *td.Get_TEquipTierInfo(4);
  for (const Price& p : std::vector<Price>{{0, 8}, {1, 12}, {2, 16}, {3, 20}})
    EXPECT_EQ(Item_Lobby_Deck_Equip_Option::RefinePrice(tier, p.locks), p.shards) << p.locks << " locks";
}

TEST_F(UpgradePath, OptionOddsShowTheTiersChancesAndTheDrawTablesShares) {
  const ToolData& td = *ManagerLocator::TDATA();
  using Box = Msg_Lobby_Deck_EquipOption_Prob;
  struct Case {
    const char* what;
    int tier;
    std::string one, two;
    bool valueRow;
  };
  // Tier 4 of our table: extra line chance 0.4, growth 5% to 15% of the maximum.
  for (const Case& c : std::vector<Case>{{"tier 4", 4, "60%", "40%", true}, {"no tier record", 99, "100%", "0%", false}}) {
    SCOPED_TRACE(c.what);
    // Only Value is filled in, and of it the tier at position 2 changes between the cases.
    TItemInfoData item;
    item.Value = {1, 0, c.tier, 0};
    const Box::Rows counts = Box::CountRows(td, item);
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0].first, GameValue::GetUIString(td, Box::kUiLineCount, {"1"}));
    // The share of one line is what the extra line leaves over: 1 - 0.4 = 60%. Without a tier
    // record there is no extra line, which gives 100% and 0% and no row for the value range.
    EXPECT_EQ(counts[0].second, c.one);
    EXPECT_EQ(counts[1].second, c.two);
    const Box::Rows values = Box::ValueRows(td, item);
    ASSERT_EQ(values.size(), c.valueRow ? 1u : 0u);
    if (c.valueRow) {
      EXPECT_EQ(values[0].second, GameValue::GetUIString(td, Box::kUiValueRange, {"5", "15"}));
    }
  }
  const Box::Rows rules = Box::SystemRows(td);
  ASSERT_EQ(rules.size(), 4u);
  EXPECT_EQ(rules[0].second, "50%");
  EXPECT_EQ(rules[3].second, "100%");
  // Key 0 has no string, so the fallback is used and its {0} replaced by the argument.
  EXPECT_EQ(Box::GetStr(td, 0, "옵션 {0}개", {"2"}), "옵션 2개") << "a missing key: the fallback with the arguments";
  EXPECT_EQ(Box::GetStr(td, 0, "수치 상승"), "수치 상승");

  // Opened from the option page for a Legend piece: the option list's shares add up to one.
  ASSERT_NO_FATAL_FAILURE(OpenLegendOptionPage());
  Box* box = TapForBox<Box>(pageRoot_ + "BtnProb");
  ASSERT_NE(box, nullptr);
  // The opened box must list as many rows as the static functions gave for tier 4 above, which
  // ties the screen to the figures already checked.
  EXPECT_EQ(box->CntList().size(), 2u);
  EXPECT_EQ(box->SystemList().size(), 4u);
  EXPECT_EQ(box->ValueList().size(), 1u);
  double sum = 0;
  for (const auto& [name, share] : box->OptionList()) {
    EXPECT_FALSE(name.empty());
    // Cuts off the percent sign at the end before reading the number.
    sum += std::stod(share.substr(0, share.size() - 1));
  }
  if (!box->OptionList().empty()) {
    // The shares are rounded for display, so their sum may miss 100 by a little.
    EXPECT_NEAR(sum, 100.0, 0.01);
  }
}

TEST(UpgradePages, AscendNeedsLegendAndTierSix) {
  struct Case {
    EGrade grade;
    int tier;
    bool can;
  };
  // Both conditions must hold: Legend with tier 5 fails on the tier, and Epic with tier 9 fails on
  // the grade however high its tier is. Grades above Legend pass as well.
  for (const Case& c : std::vector<Case>{{EGrade::Legend, 6, true},
                                         {EGrade::Legend, 5, false},
                                         {EGrade::Epic, 9, false},
                                         {EGrade::Mystic, 7, true},
                                         {EGrade::Transcend, 6, true}}) {
    TItemInfoData record;
    record.Grade = c.grade;
    record.Value[2] = c.tier;
    EXPECT_EQ(Item_Lobby_Deck_Equip_Ascend::CanAscend(record), c.can)
        << "grade " << static_cast<int>(c.grade) << " tier " << c.tier;
  }
}

TEST_F(UpgradePath, DismantleListFilter) {
  // kShieldEpic: Epic (3), tier 2. Tier row r keeps tiers up to 21 - r.
  struct Case {
    const char* what;
    int32_t idx;
    bool locked;
    // How many copies no preset uses. With 0 the piece is left out even though the player owns it.
    int64_t freeCnt;
    // -1 in the set means every grade, and -1 as the tier row means every tier.
    std::set<int> grades;
    int tierRow;
    bool listed;
  };
  // The shield's tier 2 makes rows 19 and 20 the edge: 21 - 19 = 2 still keeps it, while 21 - 20 =
  // 1 does not.
  const std::vector<Case> cases = {
      {"a spare piece, no filter", kShieldEpic, false, 1, {-1}, -1, true},
      {"locked", kShieldEpic, true, 1, {-1}, -1, false},
      {"its only copy worn by a preset", kShieldEpic, false, 0, {-1}, -1, false},
      {"not equipment", kShard, false, 5, {-1}, -1, false},
      {"a chip", kChipShieldU, false, 1, {-1}, -1, false},
      {"its grade chosen", kShieldEpic, false, 1, {3, 4}, -1, true},
      {"another grade chosen", kShieldEpic, false, 1, {4}, -1, false},
      {"tier row 0 keeps tiers up to 21", kShieldEpic, false, 1, {-1}, 0, true},
      {"tier row 19 keeps tiers up to 2", kShieldEpic, false, 1, {-1}, 19, true},
      {"tier row 20 keeps tiers up to 1", kShieldEpic, false, 1, {-1}, 20, false},
      {"tier row 21 keeps tier 0 only", kShieldEpic, false, 1, {-1}, 21, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The item carries only its index and lock, so the refusal of the shard and the chip has to
    // follow from the index.
    UItem item;
    item.Idx = c.idx;
    item.IsLock = c.locked;
    EXPECT_EQ(Item_Lobby_Deck_Equip_Dismantle::IsTabItem(item, c.freeCnt, c.grades, c.tierRow), c.listed);
  }
}

TEST_F(UpgradePath, TheRefineResultBoxListsChangedLinesAndCountsRaisedValuesUp) {
  const ToolData& td = *ManagerLocator::TDATA();
  UItem_Equip piece;
  piece.Idx = kShieldLegend;
  struct Line {
    std::pair<int32_t, int32_t> before, now;
    const char* shows;  // "skip", "count" (both values, counting up) or "names" (no values)
  };
  const std::vector<Line> lines{{{110, 10}, {110, 10}, "skip"}, {{110, 10}, {110, 25}, "count"}, {{120, 30}, {140, 12}, "names"},
                                {{141, 5}, {111, 40}, "count"}, {{140, 7}, {140, 7}, "skip"}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    piece.BeforeOptions[static_cast<int>(i)] = lines[i].before;
    piece.CurrentOptions[static_cast<int>(i)] = lines[i].now;
  }
  // The box is handed a pointer to the local piece, so the piece has to stay alive while the box
  // is in use.
  game_->Ui().Set_MsgBox(PopupName::Msg_Notice_Option_Change, {}, {std::any(&piece)});
  auto* box = dynamic_cast<Msg_Notice_Option_Change*>(game_->Ui().GetMsgBox());
  ASSERT_NE(box, nullptr);
  ASSERT_GE(box->List.size(), 4u);
  EXPECT_EQ(box->CountingRows(), 2u);
  const std::string color = td.GetString(Msg_Notice_Option_Change::kUiChangeColor);
  std::size_t row = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string kind = lines[i].shows;
    if (kind == "skip") continue;
    SCOPED_TRACE(i);
    Item_Before_AfterText* ui = box->List[row++];
    EXPECT_TRUE(ui->GetObject()->ActiveSelf());
    const std::string oldName = EquipOptions::GetBeforeOptionName(td, piece, static_cast<int>(i));
    const std::string newName = EquipOptions::GetOptionName(td, piece, static_cast<int>(i));
    EXPECT_FALSE(newName.empty());
    if (kind == "names") {
      EXPECT_EQ(ui->_before->text, oldName);
      EXPECT_EQ(ui->_after->text, newName) << "a value that fell shows no numbers";
    } else {
      EXPECT_EQ(ui->_before->text, oldName + " +" + std::to_string(lines[i].before.second));
    }
  }
  // The rows left over after the last changed line must be hidden.
  for (std::size_t r = row; r < box->List.size(); ++r) EXPECT_FALSE(box->List[r]->GetObject()->ActiveSelf()) << "row " << r;

  // After 0.2 s the count runs from the old value and reaches the new one by 0.7 s.
  Item_Before_AfterText* counting = box->List[0];
  const std::string name = EquipOptions::GetOptionName(td, piece, 1);
  const std::string final = name + " +<color=#" + color + ">25</color>";
  // 25.9 is shown as 25, not rounded to 26, so the count cannot show a number above the target
  // before it ends.
  EXPECT_EQ(box->FormatAfter(name, 25.9F), final) << "the value is cut to a whole number";
  // 16 frames are about 0.27 s, shortly after the 0.2 s delay, when the count from 10 to 25 has
  // only begun. With the 40 frames below it comes to about 0.93 s, past the end at 0.7 s.
  game_->StepFrames(16);
  const std::string mid = counting->_after->text;
  EXPECT_NE(mid, final) << "counting up a little after the delay";
  EXPECT_NE(mid, box->FormatAfter(name, 25.0F));
  game_->StepFrames(40);
  EXPECT_EQ(counting->_after->text, final);
  EXPECT_EQ(counting->_before->text, EquipOptions::GetBeforeOptionName(td, piece, 1) + " +10") << "the first text stays";
  CloseMsgBoxes();

  // Nothing changed: no rows, no count.
  piece.BeforeOptions = piece.CurrentOptions;
  game_->Ui().Set_MsgBox(PopupName::Msg_Notice_Option_Change, {}, {std::any(&piece)});
  // Fetched again, as the earlier pointer belongs to the box that was closed.
  box = dynamic_cast<Msg_Notice_Option_Change*>(game_->Ui().GetMsgBox());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->CountingRows(), 0u);
  for (Item_Before_AfterText* ui : box->List) EXPECT_FALSE(ui->GetObject()->ActiveSelf());
}

TEST_F(UpgradePath, EffectOddsListTheWeighedStarsAndEachStarsEffectsWithTheirShares) {
  const ToolData& td = *ManagerLocator::TDATA();
  ASSERT_NO_FATAL_FAILURE(OpenLegendOptionPage());
  auto* stars = TapForBox<Msg_Lobby_Deck_EquipEffect_Prob>(pageRoot_ + "BtnEffectProb");
  ASSERT_NE(stars, nullptr);
  // The expected list is built from the table: a star belongs in it when its effects have a total
  // weight above 0.
  std::vector<int> weighed;
  for (int star = 0; star <= td.Get_MaxEquipEffectStar(); ++star)
    if (td.Get_EquipEffectStarTotalProb(star) > 0) weighed.push_back(star);
  EXPECT_EQ(stars->StarList(), weighed) << "a star the draw never gives is not listed";
  ASSERT_FALSE(weighed.empty());
  EXPECT_EQ(std::find(weighed.begin(), weighed.end(), 0), weighed.end()) << "our table weighs no zero-star effect";

  // Star0 is the first row of the list and not the star 0, so the box that opens is for the lowest
  // star that has a weight.
  auto* detail = TapForBox<Msg_Lobby_Deck_EquipEffect_ProbDetail>(stars->GetObject()->Path() + "/Frame/Rows/ViewItemPanel/Star0");
  ASSERT_NE(detail, nullptr);
  const int star = weighed.front();
  EXPECT_EQ(detail->Title->text, td.GetString(Msg_Lobby_Deck_EquipEffect_ProbDetail::kUiStarTitle, {star}));
  std::size_t effects = 0;
  // An effect counts when it has a weight and its effect record exists; the box has to leave out
  // the others.
  for (const TEquipEffectStarData* e : td.Get_TEquipEffectStars(star)) effects += e->Prob > 0 && e->GetEffect(td) != nullptr ? 1 : 0;
  ASSERT_EQ(detail->Rows().size(), effects);
  double sum = 0;
  for (const auto& [name, share] : detail->Rows()) {
    EXPECT_FALSE(name.empty());
    // Checks the place of the point: in "12.3456%" it is at 2, and 2 + 5 = 7 is the index of the
    // percent sign, the last character.
    ASSERT_EQ(share.find('.') + 5, share.size() - 1) << share << ": four decimals";
    sum += std::stod(share.substr(0, share.size() - 1));
  }
  // Four decimals leave at most 0.00005 of rounding in each row, so 0.001 is enough for up to 20
  // rows.
  EXPECT_NEAR(sum, 100.0, 0.001);
  // The rows keep the order of the table, so the first row is compared with the first effect. Its
  // share is its weight over the star's total: 1 of 8 would read "12.5000%".
  const TEquipEffectStarData* first = td.Get_TEquipEffectStars(star).front();
  EXPECT_EQ(detail->Rows().front().second,
            NumberFormat::Format(static_cast<double>(first->Prob) / td.Get_EquipEffectStarTotalProb(star), "0.0000%"));
  EXPECT_TRUE(Msg_Lobby_Deck_EquipEffect_ProbDetail::StarRows(td, td.Get_MaxEquipEffectStar() + 1).empty())
      << "a star without effects lists nothing";
}

}  // namespace
