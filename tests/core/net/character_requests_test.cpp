// The hero, skin, bunker, shield and deck requests of the real server link against the stand-in
// server: the player changes only by what an answer says went through, a refusal shows its
// message and calls back as each request says, lacking materials reload the items first, and
// after every case the client holds what the server holds.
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
#include "tables/tool_data.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/lobby/item_top_hud.h"
#include "ui/lobby/main_play.h"
#include "user/user_info.h"

namespace {

// Each test seeds the server's store directly, brings the client level with it through a reload or
// by editing the player object, then sends requests and steps frames until their answers are in.
// ServerState and ClientState print the two sides in one common text form, so a single string
// comparison catches a difference in any printed value. Nothing written to the store reaches the
// client by itself, which the tests also use to make the two disagree on purpose. Result variables
// start at kNoResult and are read only after the link has settled, except where a callback made
// inside the call is the point.
constexpr int32_t kCoin = 2;
constexpr int32_t kPlateUncommon = 4000;
constexpr int32_t kPlateRare = 4001;
constexpr int32_t kDianWei = 1;
constexpr int32_t kZhaoYun = 3;         // wears skins 200 (Epic) and 204 (Rare), pieces 6010
constexpr int32_t kSkinA = 200;
constexpr int32_t kSkinB = 204;
constexpr int32_t kSkinPiece = 6010;
constexpr int32_t kNoResult = -12345;  // a callback that was not called
constexpr const char* kBoxOK = "UIMng/MsgBox/Msg_OK/Frame/BtnOK";

class CharacterRequests : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check the
    // walk to the lobby would run on a half-built fixture.
    if (HasFatalFailure()) return;
    FirstStartToTheLobby();
  }

  // Adds cnt to what the server holds and does not tell the client; call Reload afterwards if both
  // should agree. A negative cnt takes items away.
  void ServerGive(int64_t idx, int64_t cnt) {
    ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, idx, cnt); }));
  }
  // Runs work inside one store write with the store and the player's number. The work must return
  // whether it succeeded, which is why callers chain several saves with &&.
  template <class F>
  void ServerWrite(F&& work) {
    ASSERT_TRUE(Store().Write([&] { return work(Store(), User().UserNo); }));
  }
  /// Items read again from the server.
  void Reload() {
    int32_t done = kNoResult;
    // Only items are read here. Skins, levels and heroes changed in the store must be copied to
    // the client by hand or fetched with a full user read.
    Web().SEND_REQ_ITEM_INFO(0, [&](int32_t c) { done = c; });
    ASSERT_TRUE(StepUntil([&] { return done != kNoResult; }));
  }
  /// Steps until the link is idle and nothing more is queued.
  void Settle() {
    ASSERT_TRUE(StepUntil([&] { return !Web().IsNetConnect(); }));
    game_->StepFrames(3);
  }
  // With no box open this gives an empty text, so a comparison with an expected message fails
  // plainly instead of reading through null.
  std::string BoxText() {
    const MsgBoxBase* box = game_->Ui().GetMsgBox();
    return box != nullptr ? box->GetMsgText() : std::string();
  }
  // Looks the text up in the same message table the game uses, so expectations hold no wording of
  // their own. An empty arg means the message is formatted with no argument at all.
  static std::string Msg(int32_t id, std::string arg = {}) {
    FormatArgs args;
    if (!arg.empty()) args.emplace_back(arg);
    return ManagerLocator::TDATA()->GetString(ToolData::StringTable::MsgBox, id, args);
  }
  // Message 10003 carries the bare result code as its argument; the cases below expect it where a
  // refusal has no text of its own.
  static std::string Code(int32_t code) { return Msg(10003, std::to_string(code)); }

  /// What the server holds of the area, and the same read off the client, in one text each.
  std::string ServerState() {
    std::optional<bunker_server::CharacterState> s;
    std::map<int32_t, int64_t> items;
    // Characters and item counts are taken in one read, so both belong to the same moment of the
    // store.
    EXPECT_TRUE(Store().Read([&] {
      s = bunker_server::LoadCharacters(Store(), User().UserNo);
      for (int32_t idx : Watched()) items[idx] = Store().ItemCount(User().UserNo, idx);
      return s.has_value();
    }));
    std::ostringstream out;
    out << "bunker " << s->bunker.lv << " " << s->bunker.up[0] << s->bunker.up[1] << s->bunker.up[2] << " skins "
        << s->bunker.bunkerSkin << "/" << s->bunker.cannonSkin << "\nshield " << s->shieldLv;
    for (int i = 1; i <= 5; ++i) out << " " << s->ShieldSkillLv(i);
    out << "\nheroes";
    for (int i = 1; i <= 11; ++i) out << " " << s->Hero(i).lv << ":" << s->Hero(i).skin;
    out << "\nskins";
    for (const auto& [idx, lv] : s->skins) out << " " << idx << ":" << lv;
    out << "\nslots";
    // An empty slot prints 0 instead of being skipped, because the client prints every entry of
    // its slot array.
    for (int slot = 0; slot < bunker_server::kSkinSkillSlots; ++slot) {
      const auto it = s->skinSkills.find(slot);
      out << " " << (it == s->skinSkills.end() ? 0 : it->second.first);
    }
    // The deck number is printed twice on purpose: the client prints DeckIdx and ChangeDeck here,
    // so the texts match only when both equal the server's one value.
    out << "\ndeck " << s->deckIdx << " " << s->deckIdx;
    for (int d = 0; d < 3; ++d) {
      out << "\n" << d << ":";
      // A deck without a stored row prints just its number and a colon, the same as a client deck
      // with nothing in it.
      const auto it = s->decks.find(d);
      if (it == s->decks.end()) continue;
      for (const auto& [pos, piece] : it->second.equip) out << " e" << pos << "=" << piece.first;
      for (const auto& [where, chip] : it->second.chips) out << " c" << where.first << "." << where.second << "=" << chip;
    }
    out << "\nitems";
    for (const auto& [idx, cnt] : items) out << " " << idx << ":" << cnt;
    return out.str();
  }
  // Labels, order and separators must match ServerState character for character; a field added to
  // one has to be added to the other at the same place.
  std::string ClientState() {
    UserInfo& u = User();
    std::ostringstream out;
    out << "bunker " << u.Bunker.LV << " " << u.Bunker.Upgrade[0] << u.Bunker.Upgrade[1] << u.Bunker.Upgrade[2]
        << " skins " << u.Bunker.Skin[ESkinType::Bunker] << "/" << u.Bunker.Skin[ESkinType::Cannon] << "\nshield "
        << u.Shield.LV;
    for (int i = 1; i <= 5; ++i) out << " " << u.Shield.SkillLevelOrOne(i);
    out << "\nheroes";
    for (int i = 1; i <= 11; ++i) out << " " << u.GetUnit(i).LV << ":" << u.GetUnit(i).Skin;
    out << "\nskins";
    for (const auto& [idx, lv] : u.Skin) out << " " << idx << ":" << lv;
    out << "\nslots";
    for (int32_t skin : u.UnitSkinSkill) out << " " << skin;
    out << "\ndeck " << u.DeckIdx << " " << u.ChangeDeck;
    for (int d = 0; d < 3; ++d) {
      out << "\n" << d << ":";
      UDeck& deck = u.GetDeckInfo(d);
      // The client may keep entries for empty places, while the server side prints what its rows
      // hold, so entries without a positive piece number are left out. The chip sockets below
      // follow the same rule.
      for (const auto& [pos, piece] : deck.Equip)
        if (piece.first > 0) out << " e" << static_cast<int>(pos) << "=" << piece.first;
      for (int p = 1; p <= 6; ++p) {
        const std::vector<int32_t>& sockets = deck.GetChips(static_cast<EEquipType>(p));
        for (std::size_t k = 0; k < sockets.size(); ++k)
          if (sockets[k] > 0) out << " c" << p << "." << k << "=" << sockets[k];
      }
    }
    out << "\nitems";
    for (int32_t idx : Watched()) out << " " << idx << ":" << u.GetItemCnt(idx);
    return out.str();
  }
  // Keep this list in ascending order: ServerState collects the counts in a sorted map, while
  // ClientState prints them in the order given here.
  static std::vector<int32_t> Watched() {
    return {kCoin, kPlateUncommon, kPlateRare, 5001, kSkinPiece, 6011, 10001, 20010};
  }
};

TEST_F(CharacterRequests, AHeroLevelUpPaysOnTheAnswerAndADoubleTapIsRefusedByTheServer) {
  ServerGive(kCoin, 200);
  Reload();
  int32_t first = kNoResult, second = kNoResult;
  // Both calls are made before any frame is stepped, so each is sent while the client still shows
  // level 1.
  User().Unit_LVUP(kDianWei, [&](int32_t c) { first = c; });
  User().Unit_LVUP(kDianWei, [&](int32_t c) { second = c; });
  EXPECT_EQ(User().GetUnit(kDianWei).LV, 1) << "nothing changes before the answer";
  // The refused call never calls back, so the open box is the sign that the second answer has come
  // too.
  ASSERT_TRUE(StepUntil([&] { return first != kNoResult && game_->Ui().IS_MsgUI(); }));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, kNoResult) << "a refused level-up does not call back";
  // The first rise used up the coins, yet the text is not the one for lacking materials, Msg(11):
  // the repeated level is what the server objects to.
  EXPECT_EQ(BoxText(), Msg(28)) << "the second named level 1 again";
  EXPECT_EQ(User().GetUnit(kDianWei).LV, 2);
  EXPECT_EQ(User().GetItemCnt(kCoin), 0);
  EXPECT_EQ(ClientState(), ServerState());
}

TEST_F(CharacterRequests, BadAndRepeatedRequestsLeaveThePlayerAsTheServerHoldsIt) {
  // In the cases of lacking materials the client believes it holds more than the server does:
  // the refusal reloads the items.
  ServerWrite([](bunker_server::PlayerStore& s, int64_t u) {
    return bunker_server::SaveSkin(s, u, kSkinA, 1) && bunker_server::SaveSkin(s, u, 100, 1) && s.SetLevel(u, 8);
  });
  ServerGive(kPlateRare, 2);
  int32_t done = kNoResult;
  // The store write changed skins and the level, which an item reload would not bring over, so the
  // whole player is read again. The first callback reports whether the answer could be read, the
  // second receives the result code.
  Web().SEND_REQ_USER_INFO(User().UserNo, [&](const MsgPackNode& n) { return User().READ_RES_USER_INFO_ALL(n) == 0; },
                           [&](int32_t c) { done = c; });
  ASSERT_TRUE(StepUntil([&] { return done != kNoResult; }));
  ASSERT_EQ(done, 0);
  // Both sides must agree before the first case, or a later mismatch could not be laid to the case
  // that shows it.
  ASSERT_EQ(ClientState(), ServerState());

  struct Case {
    const char* what;
    std::function<void(std::function<void(int32_t)>)> send;
    int32_t callback;  ///< kNoResult: not called
    std::string message;
  };
  // The rows run in order on one player and lean on each other: the reload after each refusal for
  // lacking materials puts back the client's true counts for the next row.
  const Case cases[] = {
      {"too few coins for a hero level (the client thought it had them)",
       [&](auto cb) {
         // Only the client's count is raised. The state comparison after the case passes only if
         // the refusal's reload has brought it back to the server's number.
         User().GetItem(kCoin)._Cnt = 1000;
         User().Unit_LVUP(kDianWei, cb);
       },
       EResultCode::ERROR_UNIT_LV_ITEM, Msg(11)},
      {"a hero above the player's level", [&](auto cb) { Web().SEND_REQ_UNIT_LVUP(11, {}, cb); }, kNoResult,
       Code(EResultCode::ERROR_UNIT_NOHAS)},
      {"a skin not held", [&](auto cb) { Web().SEND_REQ_UNIT_SKIN_EQUIP(5, 201, true, cb); }, kNoResult,
       Code(EResultCode::ERROR_SKIN_NOHASSKIN)},
      {"a skin level with too few pieces (the client thought it had them)",
       [&](auto cb) {
         User().GetItem(kSkinPiece)._Cnt = 50;
         Web().SEND_REQ_SKIN_LVUP(kSkinA, cb);
       },
       EResultCode::ERROR_SKIN_ITEM, Msg(11)},
      {"a skin level by a second price the server does not see held",
       [&](auto cb) {
         // The row before has restored the true piece count, so the price falls to rare plates.
         // The client claims 50 and the server holds 2, while this step costs 5, so it is refused.
         User().GetItem(kPlateRare)._Cnt = 50;
         Web().SEND_REQ_SKIN_LVUP(kSkinA, cb);
       },
       EResultCode::ERROR_SKIN_ITEM, Msg(11)},
      {"a skill of another skin", [&](auto cb) { Web().SEND_REQ_UNIT_SKINSKILL_CHANGE(0, kSkinA, 401, cb); },
       EResultCode::ERROR_SKINSKILL_NOSKILL, Code(EResultCode::ERROR_SKINSKILL_NOSKILL)},
      {"a shield level with too few plates",
       [&](auto cb) {
         User().GetItem(kPlateUncommon)._Cnt = 50;
         User().Shield_LVUP(cb);
       },
       EResultCode::ERROR_SHIELD_LV_ITEM, Msg(11)},
      {"a bunker step with too few coins",
       [&](auto cb) {
         User().GetItem(kCoin)._Cnt = 1000;
         // This callback has an extra flag, so it is wrapped. cb is captured by value because the
         // answer arrives after the sending lambda and its parameter are gone.
         User().Bunker_Option_LVUP(0, [cb](int32_t c, bool up) {
           EXPECT_FALSE(up);
           cb(c);
         });
       },
       EResultCode::ERROR_BUNKER_LV_ITEM, Msg(11)},
      {"a shut preset", [&](auto cb) { User().SelectDeck(4, cb); }, EResultCode::ERROR_EQUIP_ETC,
       Code(EResultCode::ERROR_EQUIP_ETC)},
      {"a piece not held", [&](auto cb) { Web().SEND_REQ_DECK_Equip_SET(0, EEquipType::Shield, 10001, 0, cb); },
       EResultCode::ERROR_EQUIP_ETC, Code(EResultCode::ERROR_EQUIP_ETC)},
      {"a chip not held", [&](auto cb) { Web().SEND_REQ_DECK_CHIP_SET(0, EEquipType::Shield, 0, 20010, cb); },
       EResultCode::ERROR_EQUIP_ETC, Code(EResultCode::ERROR_EQUIP_ETC)},
  };
  // Each callback writes its own slot, whenever it comes.
  std::vector<int32_t> results(std::size(cases), kNoResult);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    // The index is copied because the loop moves on, while results outlives every pass; a late
    // callback therefore cannot write to another case's slot or to a dead local.
    c.send([&results, i](int32_t r) { results[i] = r; });
    Settle();
    ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
    EXPECT_EQ(BoxText(), c.message);
    // The box has to be closed before the next case, or its wait for a box would be met at once by
    // this old one. The result is checked after closing, so a callback made on the tap counts as
    // well.
    Tap(kBoxOK);
    ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_MsgUI(); }));
    Settle();
    EXPECT_EQ(results[i], c.callback);
    EXPECT_EQ(ClientState(), ServerState());
  }
}

TEST_F(CharacterRequests, BunkerSkinSkillsCallBackAFailureAtOnceAndSendNothing) {
  const int64_t sent = server_->RequestCount();
  int32_t change = kNoResult, off = kNoResult;
  Web().SEND_REQ_BUNKER_SKINSKILL_CHANGE(0, 0, 7, [&](int32_t c) { change = c; });
  Web().SEND_REQ_BUNKER_SKINSKILL_UNEQUIP(0, [&](int32_t c) { off = c; });
  // No frame has been stepped yet, so these values can only have been set inside the calls
  // themselves. The five frames that follow would reveal a request sent late.
  EXPECT_EQ(change, EResultCode::ERROR_SKIN_ETC);
  EXPECT_EQ(off, EResultCode::ERROR_SKIN_ETC);
  game_->StepFrames(5);
  EXPECT_EQ(server_->RequestCount(), sent);
}

TEST_F(CharacterRequests, AHeroSkinChangeTakesTheWornSkinOffFirstAndAFailedTakeOffEndsTheChain) {
  ServerWrite([](bunker_server::PlayerStore& s, int64_t u) {
    return bunker_server::SaveSkin(s, u, kSkinA, 1) && bunker_server::SaveSkin(s, u, kSkinB, 1) &&
           bunker_server::SaveHero(s, u, kZhaoYun, {1, kSkinA});
  });
  // The store write above is mirrored by hand, so both sides start with skins A and B at level 1
  // and A worn.
  User().Skin[kSkinA] = 1;
  User().Skin[kSkinB] = 1;
  User().GetUnit(kZhaoYun).Skin = kSkinA;
  struct Case {
    const char* what;
    int32_t to;
    int64_t requests;
    int32_t worn;
  };
  // Each row starts from the skin the row before left on: A stays A with 0 requests, A to B takes
  // 2, B to none 1, and none to A 1. Reordering the rows changes the expected counts.
  const Case cases[] = {
      {"the skin already worn", kSkinA, 0, kSkinA},
      {"A to B: off, then on", kSkinB, 2, kSkinB},
      {"B to none: off only", 0, 1, 0},
      {"none to A: on only", kSkinA, 1, kSkinA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t sent = server_->RequestCount();
    int32_t result = kNoResult;
    Web().SEND_REQ_UNIT_SKIN_CHANGE(kZhaoYun, c.to, [&](int32_t r) { result = r; });
    Settle();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(server_->RequestCount() - sent, c.requests);
    EXPECT_EQ(User().GetUnit(kZhaoYun).Skin, c.worn);
    EXPECT_EQ(ClientState(), ServerState());
  }
  // The server took skin A off behind the client's back: the take-off is refused and B never goes on.
  ServerWrite([](bunker_server::PlayerStore& s, int64_t u) { return bunker_server::SaveHero(s, u, kZhaoYun, {1, 0}); });
  const int64_t sent = server_->RequestCount();
  int32_t result = kNoResult;
  Web().SEND_REQ_UNIT_SKIN_CHANGE(kZhaoYun, kSkinB, [&](int32_t r) { result = r; });
  Settle();
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().IS_MsgUI(); }));
  EXPECT_EQ(BoxText(), Code(EResultCode::ERROR_SKIN_WRONG));
  Tap(kBoxOK);
  ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_MsgUI(); }));
  Settle();
  EXPECT_EQ(result, kNoResult);
  // Exactly one request shows that the chain stopped at the take-off. The two sides still differ
  // here, A on the client and none on the server, so their states are not compared.
  EXPECT_EQ(server_->RequestCount() - sent, 1);
  EXPECT_EQ(User().GetUnit(kZhaoYun).Skin, kSkinA) << "unchanged by a refusal";
}

TEST_F(CharacterRequests, SkinLevelsChooseTheirPriceWhenSentAndCreditTheConvertedLeftoversAtTheTop) {
  // Three pieces pay for the unlock and the one left over is short of the 2 that level 1 costs.
  ServerGive(kSkinPiece, 3 + 1);
  ServerGive(kPlateRare, 5);
  Reload();
  int32_t result = kNoResult;
  User().Skin_LVUP(kSkinA, [&](int32_t r) { result = r; });  // not held: the unlock, 3 pieces
  Settle();
  ASSERT_EQ(result, 0);
  EXPECT_EQ(User().GetSkinLV(kSkinA), 1);
  // One piece held, level 1 costs 2: the second price (5 rare plates) is chosen at the send.
  result = kNoResult;
  User().Skin_LVUP(kSkinA, [&](int32_t r) { result = r; });
  Settle();
  ASSERT_EQ(result, 0);
  EXPECT_EQ(User().GetSkinLV(kSkinA), 2);
  EXPECT_EQ(User().GetItemCnt(kPlateRare), 0);
  // The single piece is still there and the 5 plates are gone, so the rise was paid wholly by the
  // second price, not by a mix.
  EXPECT_EQ(User().GetItemCnt(kSkinPiece), 1);
  EXPECT_EQ(ClientState(), ServerState());
  // At level 9 with 18 + 4 pieces, the last rise leaves 4 that come back as rare plates.
  ServerWrite([](bunker_server::PlayerStore& s, int64_t u) { return bunker_server::SaveSkin(s, u, kSkinA, 9); });
  User().Skin[kSkinA] = 9;
  // With the piece still held this makes 1 + 21 = 22. The rise to level 10 takes 18, and the other
  // 4 become 4 rare plates, one for one.
  ServerGive(kSkinPiece, 18 + 3);
  Reload();
  result = kNoResult;
  User().Skin_LVUP(kSkinA, [&](int32_t r) { result = r; });
  Settle();
  ASSERT_EQ(result, 0);
  EXPECT_EQ(User().GetSkinLV(kSkinA), 10);
  EXPECT_EQ(User().GetItemCnt(kSkinPiece), 0);
  EXPECT_EQ(User().GetItemCnt(kPlateRare), 4);
  EXPECT_EQ(ClientState(), ServerState());
}

TEST_F(CharacterRequests, ShieldDeckAndBunkerAnswersSetWhatTheServerSays) {
  ServerWrite([](bunker_server::PlayerStore& s, int64_t u) { return s.SetLevel(u, 8); });
  // Reload reads items only, so the level written to the store is set on the client by hand.
  User().LV = 8;
  ServerGive(kPlateUncommon, 6);
  ServerGive(kPlateRare, 6);
  ServerGive(kCoin, 500);
  ServerGive(10001, 1);
  ServerGive(20010, 1);
  Reload();
  std::vector<int32_t> results;
  auto cb = [&](int32_t r) { results.push_back(r); };
  User().Shield_LVUP(cb);
  // The shield's own answer is awaited so that the skill rise is asked with the new shield level
  // already on the client.
  Settle();
  User().Shield_Skill_LVUP(1, cb);
  // Starts as true so that the false expected later proves the callback wrote it.
  bool rose = true;
  User().Bunker_Option_LVUP(2, [&](int32_t r, bool up) {
    rose = up;
    cb(r);
  });
  // The piece, the chip for it and the choice of deck 1 are sent without waiting in between. Their
  // order matters, since the chip goes into socket 0 of the part the piece has just filled.
  Web().SEND_REQ_DECK_Equip_SET(1, EEquipType::Shield, 10001, 0, cb);
  Web().SEND_REQ_DECK_CHIP_SET(1, EEquipType::Shield, 0, 20010, cb);
  User().SelectDeck(1, cb);
  Settle();
  // Six zeros stand for six accepted requests: the shield, its skill, the bunker step, the piece,
  // the chip and the deck choice.
  EXPECT_EQ(results, (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(rose);
  EXPECT_EQ(User().Shield.LV, 1);
  EXPECT_EQ(User().Shield.SkillLevelOrOne(1), 2);
  EXPECT_EQ(User().Bunker.Upgrade[2], 1);
  EXPECT_EQ(User().DeckIdx, 1);
  EXPECT_EQ(ClientState(), ServerState());
  // The deck read calls back at once and again after its answer.
  results.clear();
  Web().SEND_REQ_DECKINFO(cb);
  EXPECT_EQ(results.size(), 1u);
  Settle();
  EXPECT_EQ(results.size(), 2u);
  EXPECT_EQ(ClientState(), ServerState());
}

TEST_F(CharacterRequests, AWholeItemReloadKeepsTheTopBarInStepWithTheNewItems) {
  MAIN_Play* lobby = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    // The cast gives null while another main screen is showing, so the wait covers both the
    // lobby's appearance and its start.
    lobby = dynamic_cast<MAIN_Play*>(game_->Ui().GetMainUI());
    return lobby != nullptr && lobby->IsStart();
  }));
  auto* energy = dynamic_cast<Item_TopHud_Interval_Item*>(lobby->GetTopHudController()->GetHud(ETopHud::ITEM_ENERGY));
  ASSERT_NE(energy, nullptr);
  // Waiting for the full count first makes sure the bar has already drawn from the old item
  // records before they are replaced.
  ASSERT_TRUE(StepUntil([&] { return energy->Cnt->text == "30/30"; }));
  // The reload replaces every item record the bar could have held on to.
  ServerGive(5, -4);
  // The server now holds 30 - 4 = 26, and the bar has 120 frames to show it; a bar still reading
  // an old record would stay at 30.
  Reload();
  EXPECT_TRUE(StepUntil([&] { return energy->Cnt->text == "26/30"; }, 120)) << energy->Cnt->text;
}

}  // namespace
