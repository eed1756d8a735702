// The equipment and chip requests of the real server link against the stand-in server: the
// player changes only by what an answer says went through (the server's draws, yields and
// prices, not the client's), a refusal shows its message and calls back once, lacking materials
// reload what they must first, and after every case the client holds what the server holds.
#include <gtest/gtest.h>

#include <sstream>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "server/game_rules.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "server/rules/character_state.h"
#include "server/rules/equipment_rules_state.h"
#include "tables/tool_data.h"
#include "scripted_server.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "user/game_value_user_lookups.h"
#include "user/records/u_deck_views.h"
#include "user/records/u_item.h"
#include "user/user_info.h"

namespace {

// Sends equipment, chip, preset and socket requests from a real client to an in-process server and
// checks that both sides end up with the same player. Items are written straight into the server's
// store, so ReadAll has to follow before the client knows of them. A request's callback replaces
// kNoResult, the link is stepped until it has, and then ServerState and ClientState are compared
// as text, which works only while both print the same things in the same form. Seed fixes the
// draws where a test rolls. The last test needs no server: it decodes ready-made answers and
// checks the code each status maps to.
constexpr int32_t kCoin = 2;
constexpr int32_t kChangeItem = 10;
constexpr int32_t kShard = 2010;
constexpr int32_t kStone = 2011;
constexpr int32_t kShieldPart = 7001;
constexpr int32_t kRadarPart = 7002;
constexpr int32_t kShieldEpic = 10003;    // tier 2: 5 shards and 2 x 4 stones a copy, 2 option lines
constexpr int32_t kShieldLegend = 10004;  // tier 4: option price 8 and 4 a locked line, 4 lines
constexpr int32_t kChipShieldU = 20010;
constexpr int32_t kChipRadarU = 20020;
constexpr int32_t kChipShieldL = 20013;
constexpr int32_t kNoResult = -12345;  // a callback that was not called
// Path of the OK button in the object tree; CloseBox taps it by this name.
constexpr const char* kBoxOK = "UIMng/MsgBox/Msg_OK/Frame/BtnOK";

class EquipmentRequests : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    // A failed ASSERT in the base SetUp merely returns from that function, so without this check
    // the start would go on with no game behind it.
    if (HasFatalFailure()) return;
    FirstStartToTheLobby();
  }

  void ServerGive(int64_t idx, int64_t cnt) {
    // Changes the server's side alone. The user number comes from the client, so the player must
    // already be signed in.
    ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, idx, cnt); }));
  }
  void Seed(std::uint32_t seed) {
    // Called right before the request that draws, so that the same seed meets the same sequence of
    // draws on each run.
    ASSERT_TRUE(Store().Write([&] { return bunker_server::SetDrawSeed(Store(), User().UserNo, seed); }));
  }
  /// Closes the message box the last answer opened and settles the link.
  std::string CloseBox() {
    // Waits for the box instead of expecting it at once, since it opens when the answer arrives.
    EXPECT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
    const MsgBoxBase* box = game_->Ui().GetMsgBox();
    // The text is read before the tap closes the box. With no box it is empty, and the caller's
    // comparison fails instead of the test crashing.
    const std::string text = box != nullptr ? box->GetMsgText() : std::string();
    Tap(kBoxOK);
    EXPECT_TRUE(StepUntil([&] { return !game_->Ui().IS_MsgUI(); }));
    Settle();
    return text;
  }
  static std::string Msg(int32_t id, std::string arg = {}) {
    FormatArgs args;
    if (!arg.empty()) args.emplace_back(arg);
    // The expected text comes from the client's own string table, so a reworded message does not
    // break the tests.
    return ManagerLocator::TDATA()->GetString(ToolData::StringTable::MsgBox, id, args);
  }
  // Message 10003 takes the result code as its argument; codes with a message of their own are
  // expected through Msg, such as 26 for a wrong mix count.
  static std::string Code(int32_t code) { return Msg(10003, std::to_string(code)); }

  static std::vector<int32_t> Watched() {
    // Both dumps print exactly these items. One that is not listed, such as the gem (4), can
    // differ without the comparison noticing, so a test that spends it has to check it separately.
    return {kCoin, kChangeItem, kShard, kStone, kShieldPart, kRadarPart, kShieldEpic, kShieldLegend,
            kChipShieldU, 20011, kChipRadarU, 20021, kChipShieldL, 20014};
  }
  /// Equipment levels, the preset's pieces and chips, and the watched items with their locks and
  /// option lines, as the server holds them and as the client does, in one text each.
  std::string ServerState() {
    std::optional<bunker_server::CharacterState> s;
    std::map<int32_t, int64_t> items;
    // The characters and the counts are taken within one Read. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    EXPECT_TRUE(Store().Read([&] {
      s = bunker_server::LoadCharacters(Store(), User().UserNo);
      for (int32_t idx : Watched()) items[idx] = Store().ItemCount(User().UserNo, idx);
      return s.has_value();
    }));
    std::ostringstream out;
    out << "levels";
    for (int p = 1; p <= 6; ++p) out << " " << s->equipment.Level(p);
    // Just the first preset is dumped; if the server holds no entry for it, nothing is printed,
    // which equals a client preset with all its places empty.
    const auto deck = s->decks.find(0);
    out << "\npreset";
    if (deck != s->decks.end()) {
      for (const auto& [pos, piece] : deck->second.equip) out << " e" << pos << "=" << piece.first;
      // A chip is written as position, socket and item: item 20010 in socket 2 of the shield,
      // which is position 1, gives " c1.2=20010".
      for (const auto& [where, chip] : deck->second.chips) out << " c" << where.first << "." << where.second << "=" << chip;
    }
    out << "\nitems";
    for (const int32_t idx : Watched()) {
      const int64_t cnt = items[idx];
      const bunker_server::ItemMark mark = s->equipment.Mark(idx, 0);
      out << " " << idx << ":" << cnt << (mark.locked ? "L" : "");
      // Option lines count only while a copy is held, here and in ClientState, so lines left over
      // from a piece that is gone make no difference.
      if (cnt > 0)
        for (const auto& [line, o] : mark.options) out << "[" << o.first << "=" << o.second << "]";
    }
    return out.str();
  }
  std::string ClientState() {
    UserInfo& u = User();
    std::ostringstream out;
    out << "levels";
    for (int p = 1; p <= 6; ++p) out << " " << u.GetEquip(static_cast<EEquipType>(p)).LV;
    UDeck& deck = u.GetDeckInfo(0);
    out << "\npreset";
    // The client keeps an empty place as 0, which is skipped to match a server preset that has no
    // entry for it.
    for (const auto& [pos, piece] : deck.Equip)
      if (piece.first > 0) out << " e" << static_cast<int>(pos) << "=" << piece.first;
    // Positions run from 1 to 6 and sockets from 0, the same numbering as in the server's text.
    for (int p = 1; p <= 6; ++p) {
      const std::vector<int32_t>& sockets = deck.GetChips(static_cast<EEquipType>(p));
      for (std::size_t k = 0; k < sockets.size(); ++k)
        if (sockets[k] > 0) out << " c" << p << "." << k << "=" << sockets[k];
    }
    out << "\nitems";
    for (int32_t idx : Watched()) {
      // FindItem may give null for an item the player does not have; such an item is printed
      // without a lock mark.
      const UItem* item = u.FindItem(idx);
      out << " " << idx << ":" << u.GetItemCnt(idx) << (item != nullptr && item->IsLock ? "L" : "");
      // The cast gives null for a missing item and for one that is no equipment piece, so chips
      // print no option lines from the client.
      if (const auto* piece = dynamic_cast<const UItem_Equip*>(item); piece != nullptr && piece->GetCnt() > 0)
        for (const auto& [line, o] : piece->CurrentOptions) out << "[" << o.first << "=" << o.second << "]";
    }
    return out.str();
  }
  /// Puts a piece or a chip on the first preset through the real request.
  void Wear(EEquipType pos, int32_t item, bool chip = false) {
    // Both kinds of request go to preset 0, and a chip goes into socket 0. The request must have
    // succeeded before the test goes on, or later checks would speak of a bare preset.
    int32_t done = kNoResult;
    if (chip)
      Web().SEND_REQ_DECK_CHIP_SET(0, pos, 0, item, [&](int32_t c) { done = c; });
    else
      Web().SEND_REQ_DECK_Equip_SET(0, pos, item, 0, [&](int32_t c) { done = c; });
    ASSERT_TRUE(StepUntil([&] { return done != kNoResult; }));
    ASSERT_EQ(done, 0);
  }
  // A cast to a reference throws std::bad_cast if the index is not an equipment piece, so a wrong
  // index ends the test there.
  UItem_Equip& Piece(int32_t idx) { return dynamic_cast<UItem_Equip&>(User().GetItem(idx)); }
};

TEST_F(EquipmentRequests, LevelUpsPayOnTheAnswerAndADoubleTapHearsItsRefusalOnceAfterTheReload) {
  // One price for each level gained, 820 in all. The first level-up takes 160 and the batch the
  // other 660, which is why the coins end at exactly 0.
  ServerGive(kCoin, 160 + 220 + 280 + 160);
  ServerGive(kShieldPart, 3);
  ServerGive(kRadarPart, 1);
  ReadAll();
  int32_t first = kNoResult;
  int calls = 0;
  int32_t second = kNoResult;
  User().Equip_LVUP(EEquipType::Shield, [&](int32_t c) { first = c; });
  // Sent before the link is stepped, so the client still shows level 1 and this request names the
  // same level as the first. The server raises the level once and refuses the repeat.
  User().Equip_LVUP(EEquipType::Shield, [&](int32_t c) {
    ++calls;
    second = c;
  });
  EXPECT_EQ(User().GetEquip(EEquipType::Shield).LV, 1) << "nothing changes before the answer";
  ASSERT_TRUE(StepUntil([&] { return first != kNoResult; }));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(CloseBox(), Code(EResultCode::ERROR_EQUIP_LV)) << "the second named level 1 again";
  Settle();
  // Checked after the box is closed and the link has settled, because the refusal reaches the
  // callback only when the reload is done.
  EXPECT_EQ(second, EResultCode::ERROR_EQUIP_LV);
  EXPECT_EQ(calls, 1) << "the refusal is heard once, after the levels were read again";
  EXPECT_EQ(User().GetEquip(EEquipType::Shield).LV, 2);
  EXPECT_EQ(ClientState(), ServerState());

  // The batch: the shield 2 -> 4 and the radar 1 -> 2, coins paid once in a whole.
  int32_t batch = kNoResult;
  User().Equip_LVUP_All([&](int32_t c) { batch = c; });
  ASSERT_TRUE(StepUntil([&] { return batch != kNoResult; }));
  EXPECT_EQ(batch, 0);
  EXPECT_EQ(User().GetEquip(EEquipType::Shield).LV, 4);
  EXPECT_EQ(User().GetEquip(EEquipType::Radar).LV, 2);
  // Nothing left means each level was charged once: a level paid twice would have left the batch
  // short.
  EXPECT_EQ(User().GetItemCnt(kCoin), 0);
  EXPECT_EQ(ClientState(), ServerState());
}

TEST_F(EquipmentRequests, ADismantleOfEveryFreeCopyGrantsTheServersYields) {
  // Three copies with one worn leave two free, the most a dismantle may take.
  ServerGive(kShieldEpic, 3);
  ReadAll();
  Wear(EEquipType::Shield, kShieldEpic);
  // The screen dismantles the copies no preset holds: n - 1, and shows the yields it expects.
  const UItem_Equip& piece = Piece(kShieldEpic);
  const int64_t free = GameValue::GetCnt_CheckAllPreset(User(), piece);
  ASSERT_EQ(free, 2);
  // Worked out before the request, while the copies are still held. Entry 0 is the shards and
  // entry 1 the stones.
  const auto expected = GameValue::CalcDismantleReward(*ManagerLocator::TDATA(), User(), piece);
  // The yields are measured as differences, so whatever the player held before does not matter.
  const int64_t shards = User().GetItemCnt(kShard);
  const int64_t stones = User().GetItemCnt(kStone);
  int32_t done = kNoResult;
  Web().SEND_REQ_EQUIP_DISMANTLE({{kShieldEpic, 0, static_cast<int32_t>(free)}}, [&](int32_t c) { done = c; });
  ASSERT_TRUE(StepUntil([&] { return done != kNoResult; }));
  EXPECT_EQ(done, 0);
  EXPECT_EQ(User().GetItemCnt(kShieldEpic), 1);
  EXPECT_EQ(User().GetItemCnt(kShard) - shards, expected[0].second);
  EXPECT_EQ(User().GetItemCnt(kStone) - stones, expected[1].second);
  // The plain numbers guard against the client's formula and the server going wrong in the same
  // way: 2 copies x 5 shards = 10, and 2 copies x 2 x 4 stones = 16.
  EXPECT_EQ(expected[0].second, 10);
  EXPECT_EQ(expected[1].second, 16);
  EXPECT_EQ(CloseRewardList(), (std::vector<std::pair<int, int>>{{kShard, 10}, {kStone, 16}}))
      << "the shards and stones are shown";
  EXPECT_EQ(ClientState(), ServerState());
}

TEST_F(EquipmentRequests, ARefineWithTwoLocksSendsTheirLinesOneBasedAndKeepsTheWholeListBefore) {
  ServerGive(kShieldLegend, 1);
  // The exact price of two refines: 8 for the first with no locks, then 8 + 2 x 4 = 16 with two
  // lines locked, 24 in all.
  ServerGive(kShard, 8 + 8 + 2 * 4);
  ReadAll();
  Wear(EEquipType::Shield, kShieldLegend);
  Seed(5);
  int32_t done = kNoResult;
  Web().SEND_REQ_EQUIP_OPTION_CHANGE(Piece(kShieldLegend), EEquipType::Shield, {}, [&](int32_t c) { done = c; });
  ASSERT_TRUE(StepUntil([&] { return done != kNoResult; }));
  ASSERT_EQ(done, 0);
  // A copy, not a reference: the second refine replaces the piece's current lines, and these are
  // needed to compare with.
  const std::map<int, std::pair<int32_t, int32_t>> rolled = Piece(kShieldLegend).CurrentOptions;
  ASSERT_EQ(rolled.size(), 4u);
  EXPECT_EQ(ClientState(), ServerState());

  // Lines 0 and 3 locked: 8 + 2 x 4 shards; the answer names lines 2 and 3 (positions 1 and 2).
  done = kNoResult;
  // The caller counts lines from 0, while the request counts them from 1, so 0 and 3 travel as 1
  // and 4.
  Web().SEND_REQ_EQUIP_OPTION_CHANGE(Piece(kShieldLegend), EEquipType::Shield, {0, 3}, [&](int32_t c) { done = c; });
  ASSERT_TRUE(StepUntil([&] { return done != kNoResult; }));
  ASSERT_EQ(done, 0);
  const UItem_Equip& piece = Piece(kShieldLegend);
  EXPECT_EQ(User().GetItemCnt(kShard), 0);
  // The piece adds up the shards spent on it over both refines, 24, and does not just keep the
  // last price.
  EXPECT_EQ(piece.UseShardCnt_Refine, 8 + 16);
  EXPECT_EQ(piece.BeforeOptions, rolled) << "the whole list as it was before";
  // Only the locked lines are compared with the first roll. The free ones may draw the same values
  // again, so they are checked against the server instead.
  EXPECT_EQ(piece.CurrentOptions.at(0), rolled.at(0));
  EXPECT_EQ(piece.CurrentOptions.at(3), rolled.at(3));
  EXPECT_EQ(ClientState(), ServerState());
}

TEST_F(EquipmentRequests, ALockIsTheOneTheServerAnswers) {
  ServerGive(kShieldEpic, 1);
  ReadAll();
  int32_t done = kNoResult;
  // The request names no wanted state, so the lock the client shows has to come from the answer.
  Web().SEND_REQ_ITEM_LOCK(User().GetItem(kShieldEpic), [&](int32_t c) { done = c; });
  ASSERT_TRUE(StepUntil([&] { return done != kNoResult; }));
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(User().GetItem(kShieldEpic).IsLock);
  EXPECT_EQ(ClientState(), ServerState());
}

TEST_F(EquipmentRequests, AMixAndAnOptionChangeCreditWhatTheServerDrewOnItsSeed) {
  // Five chips pay for one draw, so five for the shield and five for the radar make two draws.
  ServerGive(kChipShieldU, 5);
  ServerGive(kChipRadarU, 5);
  ServerGive(kChipShieldL, 1);
  ServerGive(kChangeItem, 1);
  ReadAll();
  const std::vector<std::pair<int32_t, int32_t>> melt{{kChipShieldU, 5}, {kChipRadarU, 5}};
  // The client's own forecast is checked for its size alone; which chips come out is for the
  // server to say.
  ASSERT_EQ(Web().GetMixRewardInfo(melt, 5).size(), 2u) << "the client works out one draw per (position, grade)";
  Seed(9);
  int32_t mixed = kNoResult;
  std::vector<RewardInfo> drawn;
  Web().SEND_REQ_CHIP_MIX(melt, 5, [&](int32_t c, const std::vector<RewardInfo>& r) {
    mixed = c;
    drawn = r;
  });
  ASSERT_TRUE(StepUntil([&] { return mixed != kNoResult; }));
  EXPECT_EQ(mixed, 0);
  EXPECT_EQ(drawn.size(), 2u);
  EXPECT_EQ(ClientState(), ServerState());

  int32_t changed = kNoResult;
  std::optional<RewardInfo> chip;
  // The screen's own count is not the price: the server charges its one change item.
  Web().SEND_REQ_CHIP_OPTIONCHANGE(User().GetItem(kChipShieldL), 7, [&](int32_t c, std::optional<RewardInfo> r) {
    changed = c;
    chip = r;
  });
  ASSERT_TRUE(StepUntil([&] { return changed != kNoResult; }));
  EXPECT_EQ(changed, 0);
  // The optional must hold a chip before its index is read below; a refusal would leave it empty.
  ASSERT_TRUE(chip.has_value());
  // One change item was given and one was taken, although the request named 7.
  EXPECT_EQ(User().GetItemCnt(kChangeItem), 0);
  EXPECT_EQ(User().GetItemCnt(chip->Idx), 1);
  EXPECT_EQ(ClientState(), ServerState());
}

TEST_F(EquipmentRequests, ALockedPresetIsBoughtAndThenChosenOnBothSides) {
  constexpr int32_t kGem = 4;
  ServerGive(kGem, 200);
  ReadAll();
  // Presets count from 0, so with three open, index 3 is the first locked one.
  ASSERT_FALSE(User().IsOpenPreset(3));
  ASSERT_EQ(User().GetOpenPresetCnt(), 3);
  int32_t bought = kNoResult;
  User().BuyItem(1, [&](int32_t c) { bought = c; });
  ASSERT_TRUE(StepUntil([&] { return bought != kNoResult; }));
  ASSERT_EQ(bought, 0);
  EXPECT_TRUE(User().IsOpenPreset(3));
  // The 200 gems given are the whole price of shop row 1.
  EXPECT_EQ(User().GetItemCnt(kGem), 0);
  int32_t chosen = kNoResult;
  User().SelectDeck(3, [&](int32_t c) { chosen = c; });
  ASSERT_TRUE(StepUntil([&] { return chosen != kNoResult; }));
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(User().DeckIdx, 3);
  std::optional<bunker_server::CharacterState> s;
  ASSERT_TRUE(Store().Read([&] {
    s = bunker_server::LoadCharacters(Store(), User().UserNo);
    return s.has_value();
  }));
  // The chosen preset is no part of the two state texts, so the server's value is read directly.
  EXPECT_EQ(s->deckIdx, 3);
}

TEST_F(EquipmentRequests, TheLastChipSocketTakesAChipOnlyOnceItsShopRowIsBought) {
  constexpr int32_t kGem = 4;
  constexpr int32_t kShieldSocketRow = 45;  // 44 + the shield position
  ServerGive(kChipShieldU, 3);
  ServerGive(kGem, 300);
  ReadAll();
  // Held by reference across the purchase, so the later checks see the same piece of the player
  // without fetching it again.
  const UEquip& shield = User().GetEquip(EEquipType::Shield);
  ASSERT_EQ(UEquipSockets::GetChipSlotShopIdx(shield, 2), kShieldSocketRow);
  // The same rule at the other end: 44 + booster position 6 = 50. Socket 0 is open from the start
  // and has no shop row, hence 0 below.
  EXPECT_EQ(UEquipSockets::GetChipSlotShopIdx(User().GetEquip(EEquipType::Booster), 2), 50);
  EXPECT_EQ(UEquipSockets::GetChipSlotShopIdx(shield, 0), 0);
  EXPECT_TRUE(UEquipSockets::IsOpenChip(shield, User(), 0));
  EXPECT_FALSE(UEquipSockets::IsOpenChip(shield, User(), 2));
  // Sockets 0 to 2 are the real ones; an index past the last must read as closed.
  EXPECT_FALSE(UEquipSockets::IsOpenChip(shield, User(), 3));
  int32_t code = kNoResult;
  // Sent although the client knows the socket is closed, so it is the refusal and its message that
  // are tested here.
  Web().SEND_REQ_DECK_CHIP_SET(0, EEquipType::Shield, 2, kChipShieldU, [&](int32_t c) { code = c; });
  CloseBox();
  EXPECT_NE(code, 0);
  EXPECT_EQ(ClientState(), ServerState());
  int32_t bought = kNoResult;
  User().BuyItem(kShieldSocketRow, [&](int32_t c) { bought = c; });
  ASSERT_TRUE(StepUntil([&] { return bought != kNoResult; }));
  ASSERT_EQ(bought, 0);
  EXPECT_TRUE(UEquipSockets::IsOpenChip(shield, User(), 2));
  // A row opens the socket of its own position and of no other.
  EXPECT_FALSE(UEquipSockets::IsOpenChip(User().GetEquip(EEquipType::Radar), User(), 2));
  code = kNoResult;
  Web().SEND_REQ_DECK_CHIP_SET(0, EEquipType::Shield, 2, kChipShieldU, [&](int32_t c) { code = c; });
  ASSERT_TRUE(StepUntil([&] { return code != kNoResult; }));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(User().GetDeckInfo(0).GetChips(EEquipType::Shield)[2], kChipShieldU);
  EXPECT_EQ(ClientState(), ServerState());
}

TEST_F(EquipmentRequests, BadAndRepeatedRequestsLeaveThePlayerAsTheServerHoldsIt) {
  ServerGive(kShieldEpic, 2);
  ServerGive(kShieldLegend, 1);
  ServerGive(kChipShieldU, 9);
  ServerGive(kChipRadarU, 5);
  ServerGive(kChipShieldL, 1);
  ReadAll();
  Wear(EEquipType::Shield, kShieldLegend);
  struct Case {
    const char* what;
    // Sends the request or requests of a case and passes on the callback whose calls the loop
    // counts.
    std::function<void(std::function<void(int32_t)>)> send;
    int32_t callback;
    std::string message;
  };
  // The cases share one player and run in this order. The refine without shards has to come first:
  // the two epic pieces dismantled later yield 10 shards, enough to pay its price of 8.
  const Case cases[] = {
      {"a refine without shards",
       [&](auto cb) { Web().SEND_REQ_EQUIP_OPTION_CHANGE(Piece(kShieldLegend), EEquipType::Shield, {}, cb); },
       EResultCode::ERROR_EQIUPREFINE_NORES, Code(EResultCode::ERROR_EQIUPREFINE_NORES)},
      {"a dismantle of a piece not held", [&](auto cb) { Web().SEND_REQ_EQUIP_DISMANTLE({{11003, 0, 1}}, cb); },
       EResultCode::ERROR_EQIUPDISMATLE_NOHAS, Code(EResultCode::ERROR_EQIUPDISMATLE_NOHAS)},
      {"a dismantle of the piece the preset wears", [&](auto cb) { Web().SEND_REQ_EQUIP_DISMANTLE({{kShieldLegend, 0, 1}}, cb); },
       EResultCode::ERROR_EQIUPDISMATLE_EQUIP, Code(EResultCode::ERROR_EQIUPDISMATLE_EQUIP)},
      {"a dismantle of a locked piece",
       [&](auto cb) {
         // The dismantle is sent from the lock's callback, so the server has already locked the
         // piece when it arrives.
         Web().SEND_REQ_ITEM_LOCK(User().GetItem(kShieldEpic), [&, cb](int32_t) {
           Web().SEND_REQ_EQUIP_DISMANTLE({{kShieldEpic, 0, 1}}, cb);
         });
       },
       EResultCode::ERROR_EQIUPDISMATLE_LOCK, Code(EResultCode::ERROR_EQIUPDISMATLE_LOCK)},
      {"a retried dismantle",
       [&](auto cb) {
         // The case before left the piece locked and a second lock request releases it; otherwise
         // both dismantles would be refused for the lock and never reach the missing copies.
         Web().SEND_REQ_ITEM_LOCK(User().GetItem(kShieldEpic), [&, cb](int32_t) {
           Web().SEND_REQ_EQUIP_DISMANTLE({{kShieldEpic, 0, 2}}, [](int32_t) {});
           // Sent right behind the first, which takes both copies, so this one finds none. The
           // callback counted is the one of the repeat.
           Web().SEND_REQ_EQUIP_DISMANTLE({{kShieldEpic, 0, 2}}, cb);
         });
       },
       EResultCode::ERROR_EQIUPDISMATLE_NOHAS, Code(EResultCode::ERROR_EQIUPDISMATLE_NOHAS)},
      {"a lock of a piece not held", [&](auto cb) { Web().SEND_REQ_ITEM_LOCK(User().GetItem(11003), cb); },
       EResultCode::ERROR_ITEM_ETC, Code(EResultCode::ERROR_ITEM_ETC)},
      {"a mix of counts not in fives", [&](auto cb) { Web().SEND_REQ_CHIP_MIX({{kChipShieldU, 9}}, 5, [cb](int32_t c, auto&) { cb(c); }); },
       EResultCode::ERROR_CHIPMIX_CNT, Msg(26)},
      {"a retried mix",
       [&](auto cb) {
         // Five held: the first melts them all and draws one chip back at most.
         Web().SEND_REQ_CHIP_MIX({{kChipRadarU, 5}}, 5, [](int32_t, auto&) {});
         // At most one chip is left after the first mix, fewer than the five named here.
         Web().SEND_REQ_CHIP_MIX({{kChipRadarU, 5}}, 5, [cb](int32_t c, auto&) { cb(c); });
       },
       EResultCode::ERROR_ITEM_ETC, Code(EResultCode::ERROR_ITEM_ETC)},
      {"an option change without change items (the client thought it had them)",
       [&](auto cb) {
         // Raises the client's count by hand so that its own check lets the request through. The
         // refusal must also bring the true count back, since item 10 is among the watched ones.
         User().GetItem(kChangeItem)._Cnt = 5;
         Web().SEND_REQ_CHIP_OPTIONCHANGE(User().GetItem(kChipShieldL), 1, [cb](int32_t c, auto) { cb(c); });
       },
       EResultCode::ERROR_CHANGECHIP_ITEM, Msg(11)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh for each case, so a late or doubled call shows up in the case that caused it.
    int calls = 0;
    int32_t result = kNoResult;
    c.send([&](int32_t r) {
      ++calls;
      result = r;
    });
    // The link is settled first, so a case that sends two requests has both answers before its box
    // is read.
    Settle();
    EXPECT_EQ(CloseBox(), c.message);
    EXPECT_EQ(result, c.callback);
    // Once, even where the refusal sets off a reload or the case sends more than one request.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ClientState(), ServerState());
  }
}

TEST(EquipmentResultCodes, EveryStatusMapsAndAnUnknownOneIsAFailure) {
  struct Case {
    const char* what;
    // Each request has its own maker, so the same status can mean different things: 5 is a locked
    // piece for a dismantle but a server error for a refine.
    ResultCodeMaker maker;
    const char* answer;
    int32_t code;
  };
  // A return code takes precedence over the status in data: with retcd 5 a data of 1 is still a
  // failure. Code 1001 is read by each maker in its own way, as a wrong count for a mix and as
  // missing items for an option change.
  const Case cases[] = {
      {"level-up done", WebMng::REQ_EQUIP_LVUP_RESULT_CODE_MAKER, R"({"sdata":[1],"data":[1]})", EResultCode::SUCCESS},
      {"level-up short", WebMng::REQ_EQUIP_LVUP_RESULT_CODE_MAKER, R"({"sdata":[1],"data":[3]})",
       EResultCode::ERROR_EQUIP_LV_ITEM},
      {"level-up unknown", WebMng::REQ_EQUIP_LVUP_RESULT_CODE_MAKER, R"({"sdata":[1],"data":[4]})",
       EResultCode::ERROR_EQUIP_ETC},
      {"dismantle locked", WebMng::REQ_EQUIPDISMANTLE_RESULT_CODE_MAKER, R"({"sdata":[1],"data":[5]})",
       EResultCode::ERROR_EQIUPDISMATLE_LOCK},
      {"dismantle count", WebMng::REQ_EQUIPDISMANTLE_RESULT_CODE_MAKER, R"({"sdata":[1],"data":[7]})",
       EResultCode::ERROR_EQIUPDISMATLE_COUNT},
      {"dismantle of an unknown status is no success", WebMng::REQ_EQUIPDISMANTLE_RESULT_CODE_MAKER,
       R"({"sdata":[1],"data":[9]})", EResultCode::ERROR_EQIUPDISMATLE_REQ},
      {"refine server", WebMng::REQ_EQUIPREFINE_RESULT_CODE_MAKER, R"({"sdata":[1],"data":[5]})",
       EResultCode::ERROR_EQIUPREFINE_SERVER},
      {"refine unknown", WebMng::REQ_EQUIPREFINE_RESULT_CODE_MAKER, R"({"sdata":[1],"data":[9]})",
       EResultCode::ERROR_EQIUPREFINE_ETC},
      {"lock refused", WebMng::REQ_ITEM_LOCK_RESULT_CODE_MAKER, R"({"sdata":[1],"data":[2,10003,1]})",
       EResultCode::ERROR_ITEM_ETC},
      {"mix count", WebMng::REQ_CHIP_MIX_RESULT_CODE_MAKER, R"({"sdata":[1],"data":[2]})", EResultCode::ERROR_CHIPMIX_CNT},
      {"mix other", WebMng::REQ_CHIP_MIX_RESULT_CODE_MAKER, R"({"sdata":[1],"data":[3]})", EResultCode::ERROR_ITEM_ETC},
      {"mix return code 1001", WebMng::REQ_CHIP_MIX_RESULT_CODE_MAKER, R"({"sdata":[1],"retcd":1001,"data":[1]})",
       EResultCode::ERROR_CHIPMIX_CNT},
      {"mix another return code", WebMng::REQ_CHIP_MIX_RESULT_CODE_MAKER, R"({"sdata":[1],"retcd":5,"data":[1]})",
       EResultCode::ERROR_RETCD_ERROR},
      {"option change grade", WebMng::REQ_CHIP_CHANGE_RESULT_CODE_MAKER, R"({"sdata":[1],"data":[4]})",
       EResultCode::ERROR_CHANGECHIP_GRADE},
      {"option change return code 1001", WebMng::REQ_CHIP_CHANGE_RESULT_CODE_MAKER,
       R"({"sdata":[1],"retcd":1001,"data":[1]})", EResultCode::ERROR_CHANGECHIP_ITEM},
      {"option change unknown", WebMng::REQ_CHIP_CHANGE_RESULT_CODE_MAKER, R"({"sdata":[1],"data":[6]})",
       EResultCode::ERROR_ITEM_ETC},
  };
  for (const Case& c : cases) {
    // A new document and result for each row, so nothing decoded from one answer carries over into
    // the next.
    MsgPackDocument doc;
    RES_BASE res;
    ASSERT_TRUE(doc.DecodeFromBytes(std::string_view(test::Pack(c.answer))) && RES_BASE::Decode(doc.Root(), c.maker, res))
        << c.what;
    EXPECT_EQ(res.GetResultCode(), c.code) << c.what;
  }
}

}  // namespace
