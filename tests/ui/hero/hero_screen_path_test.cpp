// The hero tab against the stand-in server, through the real screens with taps: the cards (a
// locked hero shows level 0 and its opening level and opens nothing; the reveal stepped card by
// card, re-entered mid-way), the hero screen of an unlocked hero, a level-up with enough
// materials (the level rises in the player state and on the server, kept across a server restart,
// and the card unlock box shows the card the new level opens), one with too few (the detail box
// of the first missing material, nothing sent) and one the server refuses for materials the
// client wrongly believed it held (items reloaded, no success steps).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/managers/alarm_table.h"
#include "core/managers/main_mng.h"
#include "core/managers/scene_mngs.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/services/device_stand_in.h"
#include "engine/ui/scroll_rect.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "server/rules/character_state.h"
#include "tables/card_tables.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "tests/ui/lobby/lobby_steps.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/boxes/msg_item_detail_info.h"
#include "ui/boxes/msg_unlock_card.h"
#include "ui/boxes/msg_lobby_hq_status.h"
#include "ui/boxes/msg_lobby_skin_rankup.h"
#include "ui/hero/item_lobby_hq_list.h"
#include "ui/hero/item_lobby_unit_skin.h"
#include "ui/hero/lobby_hq_shield.h"
#include "ui/hero/lobby_skin_skinskill.h"
#include "ui/hero/item_option_rows.h"
#include "ui/lobby/item_main_play_lobby_hq.h"
#include "ui/hero/item_lobby_unit_upgrade.h"
#include "ui/hero/item_unit_card.h"
#include "ui/hero/item_unit_card_info.h"
#include "ui/hero/lobby_unit.h"
#include "ui/lobby/item_main_play_lobby_unit.h"
#include "ui/lobby/main_play.h"
#include "user/user_info.h"
#include "user/util/msgpack_reader.h"

namespace {

constexpr int32_t kCoin = 2;
constexpr int32_t kDianWei = 1;       // opens at player level 1
constexpr int32_t kDianWeiBook = 5001;  // Dian Wei's upgrade item
constexpr int32_t kLuBu = 7;          // opens at player level 10
constexpr int32_t kNoResult = -12345;
constexpr int32_t kZhaoYun = 3;      // skins 200 (Epic) and 204 (Rare), both paid in pieces 6010
constexpr int32_t kSkinEpic = 200;
constexpr int32_t kSkinRare = 204;
constexpr int32_t kSkinPiece = 6010;
constexpr int32_t kPlateRare = 4001;  // the second price of a skin's rank-up

class HeroScreenPath : public bunker_test::ServerGameTest {
protected:
  /// A guest at player level 8 with the first stages cleared, into the lobby.
  void SetUp() override {
    ServerGameTest::SetUp();
    if (HasFatalFailure()) return;
    FirstStartToTheLobby();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([&] {
      const auto* play = dynamic_cast<PlayMng*>(game_->Main().GetSceneMng());
      lobby_ = dynamic_cast<MAIN_Play*>(game_->Ui().GetMainUI());
      return lobby_ != nullptr && lobby_->IsStart() && play != nullptr && play->IsChainEnded() && game_->ui->IsInputEnabled();
    }));
    ASSERT_TRUE(Store().Write([&] {
      bunker_server::StageClear clear;
      clear.content = 1;
      clear.idx = 1003;
      clear.star = 3;
      return Store().SetLevel(User().UserNo, 8) && Store().RecordClear(clear, User().UserNo);
    }));
    ReloadPlayer();
  }
  void ReloadPlayer() {
    int32_t done = kNoResult;
    Web().SEND_REQ_USER_INFO(User().UserNo, [&](const MsgPackNode& n) { return User().READ_RES_USER_INFO_ALL(n) == 0; },
                             [&](int32_t c) { done = c; });
    ASSERT_TRUE(StepUntil([&] { return done != kNoResult; }));
    ASSERT_EQ(done, 0);
    AlarmTable::CheckContentLock();
    game_->StepFrames(2);
  }
  void ServerGive(int32_t idx, int64_t cnt) {
    ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, idx, cnt); }));
  }
  int64_t ServerItem(int32_t idx) { return Store().ItemCount(User().UserNo, idx); }
  int ServerHeroLevel(int32_t idx) {
    std::optional<bunker_server::CharacterState> s;
    EXPECT_TRUE(Store().Read([&] {
      s = bunker_server::LoadCharacters(Store(), User().UserNo);
      return s.has_value();
    }));
    return s ? s->Hero(idx).lv : -1;
  }
  /// The hero tab by a tap, its reveal stepped to the end.
  Item_MAIN_Play_Lobby_Unit* OpenHeroTab() {
    Tap(std::string(bunker_test::kLobby) + "Bottom/Unit");
    if (HasFatalFailure()) return nullptr;
    auto* page = dynamic_cast<Item_MAIN_Play_Lobby_Unit*>(lobby_->GetTabItem(MAIN_Play::MenuItem::Unit));
    EXPECT_NE(page, nullptr) << "the hero tab did not open";
    if (page != nullptr) {
      EXPECT_TRUE(StepUntil([&] { return !page->IsRevealing(); }, 600));
    }
    return page;
  }
  static Item_Unit_Card* CardOf(Item_MAIN_Play_Lobby_Unit& page, int32_t idx) {
    if (page.Scroll == nullptr || page.Scroll->ItemPanel() == nullptr) return nullptr;
    for (engine::Object* view : page.Scroll->ItemPanel()->Children()) {
      auto* card = view->GetComponent<Item_Unit_Card>();
      if (card != nullptr && view->ActiveSelf() && card->GetUnit().Idx == idx) return card;
    }
    return nullptr;
  }
  /// Dian Wei's hero screen by a tap on his card, its upgrade page shown.
  Item_Lobby_Unit_Upgrade* OpenDianWei(Item_MAIN_Play_Lobby_Unit& page) { return OpenHero(page, kDianWei); }
  Item_Lobby_Unit_Upgrade* OpenHero(Item_MAIN_Play_Lobby_Unit& page, int32_t hero) {
    Item_Unit_Card* card = CardOf(page, hero);
    EXPECT_NE(card, nullptr);
    if (card == nullptr) return nullptr;
    Tap(card->GetObject()->Path());
    if (HasFatalFailure()) return nullptr;
    EXPECT_TRUE(StepUntil([&] {
      auto* screen = dynamic_cast<Lobby_Unit*>(game_->Ui().GetLastPopup(PopupName::Lobby_Unit));
      return screen != nullptr && screen->IsStart();
    }));
    screen_ = dynamic_cast<Lobby_Unit*>(game_->Ui().GetLastPopup(PopupName::Lobby_Unit));
    if (screen_ == nullptr) return nullptr;
    return dynamic_cast<Item_Lobby_Unit_Upgrade*>(screen_->GetPage(EContentType::Unit_Upgrade));
  }
  void TapUpgrade(Item_Lobby_Unit_Upgrade& upgrade) {
    Tap(upgrade.UpgradeBtn->GetObject()->Path());
    ASSERT_TRUE(StepUntil([&] { return !Web().IsNetConnect(); }));
    game_->StepFrames(3);
  }
  /// Closes the message box on top with its OK button.
  void CloseBox() {
    MsgBoxBase* box = game_->Ui().GetMsgBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(StepUntil([&] { return box->IsStart(); }));
    box->OnYES();
    ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() != box; }));
  }

  /// Steps until the link is idle.
  void Settle() {
    ASSERT_TRUE(StepUntil([&] { return !Web().IsNetConnect(); }));
    game_->StepFrames(3);
  }
  /// The text of the box on top, or empty.
  std::string BoxText() {
    const MsgBoxBase* box = game_->Ui().GetMsgBox();
    return box != nullptr ? box->GetMsgText() : std::string();
  }
  std::string Msg(int id, const std::string& arg) {
    return game_->Main().GetToolData()->GetString(ToolData::StringTable::MsgBox, id, {arg});
  }
  int ServerSkinLevel(int32_t skin) {
    std::optional<bunker_server::CharacterState> s;
    EXPECT_TRUE(Store().Read([&] {
      s = bunker_server::LoadCharacters(Store(), User().UserNo);
      return s.has_value();
    }));
    if (!s) return -1;
    const auto it = s->skins.find(skin);
    return it != s->skins.end() ? static_cast<int>(it->second) : 0;
  }
  int ServerWornSkin(int32_t hero) {
    std::optional<bunker_server::CharacterState> s;
    EXPECT_TRUE(Store().Read([&] {
      s = bunker_server::LoadCharacters(Store(), User().UserNo);
      return s.has_value();
    }));
    return s ? static_cast<int>(s->Hero(hero).skin) : -1;
  }
  void TapAndSettle(engine::Object* object) {
    ASSERT_NE(object, nullptr);
    Tap(object->Path());
    Settle();
  }

  MAIN_Play* lobby_ = nullptr;
  Lobby_Unit* screen_ = nullptr;
};

TEST_F(HeroScreenPath, CardsShowLevelGaugeAndLockAndALockedHeroOpensNothing) {
  ServerGive(kCoin, 150);  // short of the 200 the first level-up costs
  ReloadPlayer();
  Item_MAIN_Play_Lobby_Unit* page = OpenHeroTab();
  ASSERT_NE(page, nullptr);
  const ToolData& td = *game_->Main().GetToolData();
  EXPECT_EQ(page->GetUnits().size(), td.Get_TUnitInfos(ESkinType::Unit).size());
  double bonus = 0.0;
  for (const auto& [idx, unit] : User().Units) bonus += unit.GetStat_LV_CriDMG_Per(td);
  EXPECT_EQ(page->Stat->text, Item_MAIN_Play_Lobby_Unit::FormatCriDmg(bonus));

  Item_Unit_Card* dianWei = CardOf(*page, kDianWei);
  ASSERT_NE(dianWei, nullptr);
  EXPECT_EQ(dianWei->LV->text, td.GetString(3003, {1}));
  EXPECT_FALSE(dianWei->LockActive->ActiveSelf());
  // Level 1 needs no upgrade items: a full gauge, and no arrow while the coins fall short.
  EXPECT_FLOAT_EQ(dianWei->ExpGauge->GetAmount(), 1.0F);
  EXPECT_EQ(dianWei->ExpGauge->Label->text, "0/0");
  EXPECT_FALSE(dianWei->ExpArrow->ActiveSelf());

  Item_Unit_Card* luBu = CardOf(*page, kLuBu);
  ASSERT_NE(luBu, nullptr);
  EXPECT_EQ(luBu->LV->text, td.GetString(3003, {0})) << "a hero above the player's level shows level 0";
  EXPECT_TRUE(luBu->LockActive->ActiveSelf());
  EXPECT_EQ(luBu->LockLabel->text, td.GetString(3002, {10}));
  const int64_t sent = server_->RequestCount();
  luBu->OnClick();
  game_->StepFrames(5);
  EXPECT_FALSE(game_->Ui().IS_PopupUI(PopupName::Lobby_Unit)) << "a locked hero opens nothing";
  EXPECT_EQ(server_->RequestCount(), sent);

  // With the coins covered the arrow shows.
  ServerGive(kCoin, 50);
  ReloadPlayer();
  page->Scroll->Refresh();
  EXPECT_TRUE(dianWei->ExpArrow->ActiveSelf());
}

TEST_F(HeroScreenPath, TheRevealShowsCardsOneByOneWithScrollingOffAndReEntryRestartsIt) {
  Item_MAIN_Play_Lobby_Unit* page = OpenHeroTab();
  ASSERT_NE(page, nullptr);
  engine::ui::ScrollRect* rect = page->Scroll->GetScrollRect();
  ASSERT_NE(rect, nullptr);
  EXPECT_TRUE(rect->Enabled()) << "scrolling is back on after the reveal";

  auto shownCards = [&] {
    int shown = 0;
    for (engine::Object* view : page->Scroll->ItemPanel()->Children())
      shown += view->GetComponent<Item_Unit_Card>() != nullptr && view->ActiveSelf() ? 1 : 0;
    return shown;
  };
  const int all = shownCards();
  ASSERT_GE(all, 3);
  // Leave and come back: the reveal starts again from nothing.
  Tap(std::string(bunker_test::kLobby) + "Bottom/Battle");
  Tap(std::string(bunker_test::kLobby) + "Bottom/Unit");
  EXPECT_TRUE(page->IsRevealing());
  EXPECT_FALSE(rect->Enabled());
  EXPECT_LT(shownCards(), all);
  // Mid-way, the page is entered again: the old reveal stops, the new one alone ends it.
  game_->engine.Step(0.05F);
  const int midway = shownCards();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, all);
  page->SetData({}, {});
  game_->engine.Step(1.0F / 60.0F);
  EXPECT_TRUE(page->IsRevealing());
  EXPECT_FALSE(rect->Enabled());
  int before = shownCards();
  for (int step = 0; step < all + 2 && page->IsRevealing(); ++step) {
    game_->engine.Step(0.05F);
    const int now = shownCards();
    EXPECT_LE(now, before + 1) << "one card per 0.05 s";
    before = now;
    if (page->IsRevealing()) {
      EXPECT_FALSE(rect->Enabled());
    }
  }
  EXPECT_FALSE(page->IsRevealing());
  EXPECT_EQ(shownCards(), all);
  EXPECT_TRUE(rect->Enabled());
}

TEST_F(HeroScreenPath, LevelUpsWithEnoughTooFewAndRefusedMaterials) {
  ServerGive(kCoin, 600);
  ServerGive(kDianWeiBook, 2);
  ReloadPlayer();
  Item_MAIN_Play_Lobby_Unit* page = OpenHeroTab();
  ASSERT_NE(page, nullptr);
  Item_Lobby_Unit_Upgrade* upgrade = OpenDianWei(*page);
  ASSERT_NE(upgrade, nullptr);
  const ToolData& td = *game_->Main().GetToolData();
  EXPECT_EQ(upgrade->LV->text, td.GetString(3006, {td.Get_TUnitInfo(kDianWei)->GetName(td), 1}));
  for (const TCardInfoData* card : upgrade->GetOpenCards()) {
    EXPECT_GE(card->LV, 2) << "level-1 cards are not listed";
    EXPECT_NE(card->Type, ECardType::ActiveSkill);
  }
  ASSERT_FALSE(upgrade->GetOpenCards().empty());
  EXPECT_EQ(upgrade->GetOpenCards().front()->LV, 2);

  // 1 -> 2 with enough: the level rises on both sides and card 1013 opens: the card unlock box shows it.
  auto* device = game_->Main().GetDevice();
  const std::size_t vibrations = device->Vibrations().size();
  TapUpgrade(*upgrade);
  EXPECT_EQ(User().GetUnit(kDianWei).LV, 2);
  EXPECT_EQ(ServerHeroLevel(kDianWei), 2);
  EXPECT_EQ(upgrade->SuccessCount(), 1);
  ASSERT_EQ(device->Vibrations().size(), vibrations + 1);
  EXPECT_EQ(device->Vibrations().back(), Item_Lobby_Unit_Upgrade::kVibrateMs);
  auto* unlock = dynamic_cast<Msg_Unlock_Card*>(game_->Ui().GetLastPopup(PopupName::Msg_Unlock_Card));
  if (unlock == nullptr) {
    // The notice came last; the unlock box sits below it.
    CloseBox();
    unlock = dynamic_cast<Msg_Unlock_Card*>(game_->Ui().GetMsgBox());
  }
  ASSERT_NE(unlock, nullptr) << "the card unlock box";
  ASSERT_EQ(unlock->Faces().size(), 1U);
  EXPECT_EQ(unlock->Faces()[0]->GetData()->Idx, 1013);
  EXPECT_FALSE(unlock->Faces()[0]->Lock->ActiveSelf()) << "the card is open at the new level";
  while (game_->Ui().GetMsgBox() != nullptr) CloseBox();
  EXPECT_EQ(upgrade->LV->text, td.GetString(3006, {td.Get_TUnitInfo(kDianWei)->GetName(td), 2}));

  // 2 -> 3: no card opens at 3; the level notice alone.
  TapUpgrade(*upgrade);
  EXPECT_EQ(User().GetUnit(kDianWei).LV, 3);
  EXPECT_EQ(ServerHeroLevel(kDianWei), 3);
  EXPECT_FALSE(game_->Ui().IS_PopupUI(PopupName::Msg_Unlock_Card));
  MsgBoxBase* notice = game_->Ui().GetMsgBox();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->GetMsgText(), td.GetString(ToolData::StringTable::MsgBox, 27));
  CloseBox();

  // Too few: 3 -> 4 costs more than is left; the detail box of the first missing cost, nothing sent.
  const int64_t sent = server_->RequestCount();
  TapUpgrade(*upgrade);
  EXPECT_EQ(server_->RequestCount(), sent);
  auto* detail = dynamic_cast<Msg_ItemDetail_Info*>(game_->Ui().GetMsgBox());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->Reward().Idx, upgrade->GetPrices().front().Value);
  EXPECT_EQ(upgrade->SuccessCount(), 2);
  EXPECT_EQ(User().GetUnit(kDianWei).LV, 3);
  detail->Close(0);
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; }));
  EXPECT_TRUE(game_->Ui().IS_PopupUI(PopupName::Lobby_Unit)) << "closing the box with 0 keeps the hero screen";

  // Refused for materials: the client believes it holds them, the server does not.
  for (const PriceInfo& price : upgrade->GetPrices()) User().GetItem(price.Value)._Cnt = price.Cnt;
  upgrade->SetUI();
  const int64_t coinsOnServer = ServerItem(kCoin);
  TapUpgrade(*upgrade);
  EXPECT_GT(server_->RequestCount(), sent) << "this one went to the server";
  EXPECT_EQ(User().GetUnit(kDianWei).LV, 3);
  EXPECT_EQ(ServerHeroLevel(kDianWei), 3);
  EXPECT_EQ(User().GetItemCnt(kCoin), coinsOnServer) << "the items were read again";
  EXPECT_EQ(upgrade->SuccessCount(), 2) << "no success steps on a refusal";
  const MsgBoxBase* after = game_->Ui().GetMsgBox();
  EXPECT_TRUE(after == nullptr || after->GetMsgText() != td.GetString(ToolData::StringTable::MsgBox, 27));

  // The server keeps the level across a restart.
  bunker_server::ServerOptions o;
  o.db = (dir_ / "players.db").string();
  o.tables = std::string(BUNKER_BINARY_DIR) + "/res";
  o.keep_alive_seconds = 1;
  server_->Stop();
  server_.reset();
  std::string error;
  server_ = bunker_server::GameServer::Create(o, &error);
  ASSERT_NE(server_, nullptr) << error;
  EXPECT_EQ(ServerHeroLevel(kDianWei), 3);
}

TEST_F(HeroScreenPath, TheSkinTabOfAHeroWithoutSkinsIsLockedAndSilent) {
  Item_MAIN_Play_Lobby_Unit* page = OpenHeroTab();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(OpenDianWei(*page), nullptr);
  ASSERT_FALSE(screen_->HasSkins()) << "Dian Wei has no skins in our tables";
  Item_Content* skinTab = screen_->Tab.at(EContentType::Unit_Skin);
  EXPECT_TRUE(skinTab->Lock->ActiveSelf());
  Tap(skinTab->GetObject()->Path());
  EXPECT_EQ(screen_->GetState(), EContentType::Unit_Upgrade);
  EXPECT_EQ(game_->Ui().GetMsgBox(), nullptr) << "no lock message for a hero without skins";
  // The tab already shown does nothing either.
  Tap(screen_->Tab.at(EContentType::Unit_Upgrade)->GetObject()->Path());
  EXPECT_EQ(screen_->GetState(), EContentType::Unit_Upgrade);
}

TEST_F(HeroScreenPath, SkinsAreUnlockedWornChangedTakenOffAndRankedUpByTaps) {
  Item_MAIN_Play_Lobby_Unit* page = OpenHeroTab();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(OpenHero(*page, kZhaoYun), nullptr);
  Tap(screen_->Tab.at(EContentType::Unit_Skin)->GetObject()->Path());
  auto* skins = dynamic_cast<Item_Lobby_Unit_Skin*>(screen_->GetPage(EContentType::Unit_Skin));
  ASSERT_NE(skins, nullptr);
  EXPECT_EQ(screen_->GetState(), EContentType::Unit_Skin);
  const ToolData& td = *game_->Main().GetToolData();
  auto name = [&](int32_t skin) { return td.Get_TSkinInfo(skin)->GetName(td); };
  auto order = [&] {
    std::vector<int> idx;
    for (const TSkinInfoData* skin : skins->GetSkinList()) idx.push_back(skin->Idx);
    return idx;
  };
  // Both locked: the higher grade first; the hero wears none, so the first is selected.
  EXPECT_EQ(order(), (std::vector<int>{kSkinEpic, kSkinRare}));
  ASSERT_EQ(skins->GetCurrent()->Idx, kSkinEpic);
  {
    // The icon rows lie wholly inside the list's view, not above or left of it.
    game_->StepFrames(2);
    const auto* view = skins->Scroll->GetObject()->GetComponent<engine::ui::RectTransform>();
    const engine::Object* panel = skins->Scroll->GetObject()->Find("ViewItemPanel");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(panel, nullptr);
    engine::Vec3 box[4];
    view->GetWorldCorners(box);
    int rows = 0;
    for (const engine::Object* row : panel->Children()) {
      if (!row->ActiveInHierarchy()) continue;
      ++rows;
      engine::Vec3 c[4];
      row->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
      for (const engine::Vec3& p : c) {
        EXPECT_GE(p.x, box[0].x - 0.5f) << row->Path();
        EXPECT_LE(p.x, box[2].x + 0.5f) << row->Path();
        EXPECT_GE(p.y, std::min(box[0].y, box[2].y) - 0.5f) << row->Path();
        EXPECT_LE(p.y, std::max(box[0].y, box[2].y) + 0.5f) << row->Path();
      }
    }
    EXPECT_EQ(rows, 2);
  }
  EXPECT_TRUE(skins->TryUnlockSet->ActiveSelf());
  EXPECT_FALSE(skins->RankUpSet->ActiveSelf());
  EXPECT_EQ(skins->Price->Price->text.find("/3") != std::string::npos, true) << "the tag shows the count the unlock pays";

  // Unlocking without pieces: the detail box of the pieces with the full count, nothing sent.
  int64_t sent = server_->RequestCount();
  TapAndSettle(skins->UnlockBtn->GetObject());
  EXPECT_EQ(server_->RequestCount(), sent);
  auto* detail = dynamic_cast<Msg_ItemDetail_Info*>(game_->Ui().GetMsgBox());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->Reward().Idx, kSkinPiece);
  EXPECT_EQ(detail->Reward().Cnt, 3);
  detail->Close(0);
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; }));

  // With the pieces: unlocked on both sides, the notice names it, the selection stays on it.
  ServerGive(kSkinPiece, 5);
  ReloadPlayer();
  skins->SetUI();
  EXPECT_TRUE(skins->UnlockBtn->Alram->ActiveSelf()) << "the unlock dot lights for an affordable locked skin";
  TapAndSettle(skins->UnlockBtn->GetObject());
  EXPECT_EQ(User().GetSkinLV(kSkinEpic), 1);
  EXPECT_EQ(ServerSkinLevel(kSkinEpic), 1);
  EXPECT_EQ(BoxText(), Msg(Item_Lobby_Unit_Skin::kMsgUnlocked, name(kSkinEpic)));
  CloseBox();
  EXPECT_EQ(skins->GetCurrent()->Idx, kSkinEpic);
  EXPECT_TRUE(skins->RankUpSet->ActiveSelf());

  // Put on: one request.
  TapAndSettle(skins->EquipBtn->GetObject());
  EXPECT_EQ(User().GetUnit(kZhaoYun).Skin, kSkinEpic);
  EXPECT_EQ(ServerWornSkin(kZhaoYun), kSkinEpic);
  EXPECT_EQ(BoxText(), Msg(Item_Lobby_Unit_Skin::kMsgPutOn, name(kSkinEpic)));
  EXPECT_EQ(skins->EquipBtn->Label->text, td.GetString(29));
  CloseBox();

  // The Rare skin, reached by the arrow (which wraps), unlocked and put on: two requests, off then on.
  Tap(std::string(skins->GetObject()->Path()) + "/Show/ArrowR");
  ASSERT_EQ(skins->GetCurrent()->Idx, kSkinRare);
  Tap(std::string(skins->GetObject()->Path()) + "/Show/ArrowR");
  ASSERT_EQ(skins->GetCurrent()->Idx, kSkinEpic) << "past the last comes the first";
  Tap(std::string(skins->GetObject()->Path()) + "/Show/ArrowL");
  ASSERT_EQ(skins->GetCurrent()->Idx, kSkinRare);
  TapAndSettle(skins->UnlockBtn->GetObject());
  CloseBox();
  ASSERT_EQ(ServerSkinLevel(kSkinRare), 1);
  sent = server_->RequestCount();
  TapAndSettle(skins->EquipBtn->GetObject());
  EXPECT_EQ(server_->RequestCount(), sent + 2) << "the worn skin comes off first";
  EXPECT_EQ(User().GetUnit(kZhaoYun).Skin, kSkinRare);
  EXPECT_EQ(ServerWornSkin(kZhaoYun), kSkinRare);
  EXPECT_EQ(BoxText(), Msg(Item_Lobby_Unit_Skin::kMsgPutOn, name(kSkinRare)));
  CloseBox();

  // Taken off: one request sending skin 0.
  sent = server_->RequestCount();
  TapAndSettle(skins->EquipBtn->GetObject());
  EXPECT_EQ(server_->RequestCount(), sent + 1);
  EXPECT_EQ(User().GetUnit(kZhaoYun).Skin, 0);
  EXPECT_EQ(ServerWornSkin(kZhaoYun), 0);
  EXPECT_EQ(BoxText(), Msg(Item_Lobby_Unit_Skin::kMsgTakenOff, name(kSkinRare)));
  EXPECT_EQ(skins->EquipBtn->Label->text, td.GetString(28));
  CloseBox();

  // Rank-up by the second price: no pieces left, the rare plates pay.
  ASSERT_EQ(User().GetItemCnt(kSkinPiece), 0);
  ServerGive(kPlateRare, 5);
  ReloadPlayer();
  Tap(std::string(skins->GetObject()->Path()) + "/Show/ArrowL");
  ASSERT_EQ(skins->GetCurrent()->Idx, kSkinEpic);
  TapAndSettle(skins->RankUpBtn);
  auto* box = dynamic_cast<Msg_Lobby_Skin_RankUp*>(game_->Ui().GetMsgBox());
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(StepUntil([&] { return box->IsStart(); }));
  EXPECT_TRUE(box->Price2->GetObject()->ActiveSelf());
  EXPECT_TRUE(box->OrObj->ActiveSelf());
  EXPECT_FALSE(box->Btn->Disable->ActiveSelf()) << "the second price is held";
  TapAndSettle(box->Btn->GetObject());
  EXPECT_EQ(User().GetSkinLV(kSkinEpic), 2);
  EXPECT_EQ(ServerSkinLevel(kSkinEpic), 2);
  EXPECT_EQ(ServerItem(kPlateRare), 0);
  EXPECT_EQ(User().GetItemCnt(kPlateRare), 0);
  EXPECT_EQ(BoxText(), Msg(Msg_Lobby_Skin_RankUp::kMsgRankedUp, name(kSkinEpic)));
  ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_PopupUI(PopupName::Msg_Lobby_Skin_RankUp_Unit); }))
      << "the box closes after a rank-up";
}

TEST_F(HeroScreenPath, SkinSkillsFillTheFreeSlotsOnTheServerAndASlotTapEmptiesIt) {
  // Four opened hero skins with skills, three slots.
  ASSERT_TRUE(Store().Write([&] {
    bool ok = true;
    for (const int32_t skin : {200, 201, 202, 203}) ok = ok && bunker_server::SaveSkin(Store(), User().UserNo, skin, 1);
    return ok;
  }));
  ReloadPlayer();
  Item_MAIN_Play_Lobby_Unit* page = OpenHeroTab();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->SkinSkillBtn->ActiveSelf());
  Tap(page->SkinSkillBtn->Path());
  ASSERT_TRUE(StepUntil([&] {
    auto* p = dynamic_cast<Lobby_Skin_SkinSkill_Unit*>(game_->Ui().GetLastPopup(PopupName::Lobby_Skin_SkinSkill_Unit));
    return p != nullptr && p->IsStart();
  }));
  auto* popup = dynamic_cast<Lobby_Skin_SkinSkill_Unit*>(game_->Ui().GetLastPopup(PopupName::Lobby_Skin_SkinSkill_Unit));
  ASSERT_NE(popup, nullptr);
  const ToolData& td = *game_->Main().GetToolData();
  auto rowOf = [&](int32_t skin) -> Item_SkinSkill_List* {
    for (engine::Object* view : popup->Scroll->ItemPanel()->Children()) {
      auto* row = view->GetComponent<Item_SkinSkill_List>();
      if (row == nullptr || !view->ActiveSelf()) continue;
      const auto& pairs = popup->SkinSkills();
      for (const auto& [s, skill] : pairs)
        if (s->Idx == skin && skill == row->GetData()) return row;
    }
    return nullptr;
  };
  auto serverSlots = [&] {
    std::optional<bunker_server::CharacterState> s;
    EXPECT_TRUE(Store().Read([&] {
      s = bunker_server::LoadCharacters(Store(), User().UserNo);
      return s.has_value();
    }));
    std::array<int32_t, 3> slots{0, 0, 0};
    if (s)
      for (const auto& [slot, worn] : s->skinSkills)
        if (slot >= 0 && slot < 3) slots[static_cast<std::size_t>(slot)] = static_cast<int32_t>(worn.first);
    return slots;
  };
  ASSERT_EQ(popup->SkinSkills().size(), 4u);
  // The first three go into the free slots in turn, on the server and in the player.
  int32_t expected = 0;
  for (const int32_t skin : {200, 201, 202}) {
    Item_SkinSkill_List* row = rowOf(skin);
    ASSERT_NE(row, nullptr) << skin;
    EXPECT_EQ(row->Btn->Label->text, td.GetString(28));
    TapAndSettle(row->Btn->GetObject());
    EXPECT_EQ(User().UnitSkinSkill[static_cast<std::size_t>(expected)], skin);
    EXPECT_EQ(serverSlots(), User().UnitSkinSkill);
    EXPECT_EQ(rowOf(skin)->Btn->Label->text, td.GetString(29)) << "equipped: the button takes off";
    EXPECT_TRUE(popup->UnitIcon[static_cast<std::size_t>(expected)]->GetObject()->ActiveSelf());
    ++expected;
  }
  // Every slot full: notice 33, nothing sent, nothing changed.
  const int64_t sent = server_->RequestCount();
  TapAndSettle(rowOf(203)->Btn->GetObject());
  EXPECT_EQ(server_->RequestCount(), sent);
  EXPECT_EQ(BoxText(), td.GetString(ToolData::StringTable::MsgBox, 33));
  CloseBox();
  EXPECT_EQ(User().UnitSkinSkill, (std::array<int32_t, 3>{200, 201, 202}));
  EXPECT_EQ(rowOf(203)->Btn->Label->text, td.GetString(28));
  // A tap on slot 1 empties it on both sides; the next equip takes that slot.
  TapAndSettle(popup->UnitIcon[1]->GetObject());
  EXPECT_EQ(User().UnitSkinSkill, (std::array<int32_t, 3>{200, 0, 202}));
  EXPECT_EQ(serverSlots(), User().UnitSkinSkill);
  EXPECT_FALSE(popup->UnitIcon[1]->GetObject()->ActiveSelf());
  EXPECT_EQ(rowOf(201)->Btn->Label->text, td.GetString(28));
  TapAndSettle(rowOf(203)->Btn->GetObject());
  EXPECT_EQ(User().UnitSkinSkill, (std::array<int32_t, 3>{200, 203, 202}));
  EXPECT_EQ(serverSlots(), User().UnitSkinSkill);
  // An equipped skin's button takes it off.
  TapAndSettle(rowOf(200)->Btn->GetObject());
  EXPECT_EQ(User().UnitSkinSkill, (std::array<int32_t, 3>{0, 203, 202}));
  EXPECT_EQ(serverSlots(), User().UnitSkinSkill);
}

TEST_F(HeroScreenPath, TheShieldRisesToItsTopFromTheHeadquartersAndItsSkillBoxClosesAtItsTop) {
  constexpr int32_t kPlateUncommon = 4000;
  constexpr int32_t kPlateEpic = 4002;  // the price of the upper shield levels
  ServerGive(kPlateUncommon, 200);
  ServerGive(kPlateEpic, 300);
  ServerGive(kPlateRare, 200);
  ReloadPlayer();
  const ToolData& td = *game_->Main().GetToolData();
  Tap(std::string(bunker_test::kLobby) + "Bottom/HQ");
  auto* hq = dynamic_cast<Item_MAIN_Play_Lobby_HQ*>(lobby_->GetTabItem(MAIN_Play::MenuItem::HQ));
  ASSERT_NE(hq, nullptr);
  game_->StepFrames(3);
  // Two rows: the shield, then the drone workshop, which is coming soon and stays locked.
  auto* shieldHolder = hq->Scroll->GetItem<Item_Lobby_HQ_List_Var>(0);
  auto* droneHolder = hq->Scroll->GetItem<Item_Lobby_HQ_List_Var>(1);
  ASSERT_NE(shieldHolder, nullptr);
  ASSERT_NE(droneHolder, nullptr);
  auto* shieldRow = dynamic_cast<Item_Lobby_HQ_List_Shield*>(shieldHolder->GetCard(EContentType::HQ_Shield_Upgrade));
  Item_Lobby_HQ_List_Base* droneRow = droneHolder->GetCard(EContentType::HQ_Dron_Craft);
  ASSERT_NE(shieldRow, nullptr);
  ASSERT_NE(droneRow, nullptr);
  EXPECT_TRUE(droneRow->Lock->ActiveSelf());
  EXPECT_EQ(droneRow->LockText->text, td.GetString(ToolData::StringTable::MsgBox, 2));
  EXPECT_FALSE(shieldRow->Lock->ActiveSelf());
  EXPECT_EQ(shieldRow->LevelText->text, td.GetString(3003, {0}));
  EXPECT_EQ(shieldRow->HpText->text, std::to_string(User().Shield.GetHp(User())));
  // Showing the page again reuses each holder's look.
  Tap(std::string(bunker_test::kLobby) + "Bottom/Battle");
  Tap(std::string(bunker_test::kLobby) + "Bottom/HQ");
  EXPECT_EQ(shieldHolder->LooksMade(), 1);
  EXPECT_EQ(droneHolder->LooksMade(), 1);

  Tap(shieldRow->EnterBtn->GetObject()->Path());
  ASSERT_TRUE(StepUntil([&] {
    auto* popup = game_->Ui().GetLastPopup(PopupName::Lobby_HQ_Shield);
    return popup != nullptr && popup->IsStart();
  }));
  auto* popup = dynamic_cast<Lobby_HQ_Shield*>(game_->Ui().GetLastPopup(PopupName::Lobby_HQ_Shield));
  ASSERT_NE(popup, nullptr);
  auto* upgrade = dynamic_cast<Item_Lobby_HQ_Shield_Upgrade*>(popup->GetPage(EContentType::HQ_Shield_Upgrade));
  ASSERT_NE(upgrade, nullptr);
  EXPECT_TRUE(popup->Tab.at(EContentType::HQ_Shield_Skin)->Lock->ActiveSelf()) << "the shield looks are coming soon";

  const int top = td.Get_MaxLV_Shield();
  for (int lv = 0; lv < top; ++lv) {
    const TShieldUpgradeData* next = td.Get_TShieldUpgrade(lv + 1);
    ASSERT_NE(next, nullptr);
    // "+N" only on the row of the next level's kind.
    const bool hp = next->Type == EOptionType::HP;
    EXPECT_EQ(upgrade->HpText->_after->text, hp ? "+" + std::to_string(next->Value) : "") << "level " << lv;
    EXPECT_EQ(upgrade->DefText->_after->text, hp ? "" : "+" + std::to_string(next->Value)) << "level " << lv;
    EXPECT_EQ(upgrade->UpgradeBtn->Label->text, td.GetString(hp ? 2000 : 2110));
    EXPECT_TRUE(upgrade->Price->GetObject()->ActiveSelf());
    TapAndSettle(upgrade->UpgradeBtn->GetObject());
    ASSERT_EQ(User().Shield.LV, lv + 1);
    EXPECT_EQ(BoxText(), td.GetString(ToolData::StringTable::MsgBox, Item_Lobby_HQ_Shield_Upgrade::kMsgUpgraded));
    CloseBox();
  }
  std::optional<bunker_server::CharacterState> s;
  ASSERT_TRUE(Store().Read([&] {
    s = bunker_server::LoadCharacters(Store(), User().UserNo);
    return s.has_value();
  }));
  EXPECT_EQ(s->shieldLv, top);
  EXPECT_EQ(ServerItem(kPlateUncommon), User().GetItemCnt(kPlateUncommon));
  EXPECT_EQ(ServerItem(kPlateEpic), User().GetItemCnt(kPlateEpic));
  // At the top: no gain, no price, the top label, and a tap shows text 12 and sends nothing.
  EXPECT_EQ(upgrade->HpText->_after->text, "");
  EXPECT_EQ(upgrade->DefText->_after->text, "");
  EXPECT_FALSE(upgrade->Price->GetObject()->ActiveSelf());
  EXPECT_EQ(upgrade->UpgradeBtn->Label->text, td.GetString(2209));
  const int64_t sent = server_->RequestCount();
  TapAndSettle(upgrade->UpgradeBtn->GetObject());
  EXPECT_EQ(server_->RequestCount(), sent);
  EXPECT_EQ(BoxText(), td.GetString(ToolData::StringTable::MsgBox, 12));
  CloseBox();
  // The stats button beside the level opens where hit points and defence come from, and sends nothing.
  TapAndSettle(upgrade->GetObject()->Find("StatBtn"));
  auto* status = dynamic_cast<Msg_Lobby_HQ_Status*>(game_->Ui().GetMsgBox());
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(server_->RequestCount(), sent);
  status->Close(0);
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; }));

  // The first skill's box: it stays open after each level and closes at the skill's top level.
  auto* skillRow = upgrade->Scroll->GetItem<Item_HQ_Shield_Upgrade_List>(0);
  ASSERT_NE(skillRow, nullptr);
  ASSERT_TRUE(skillRow->IsOpenSkill());
  const TShieldSkillData* skill = skillRow->GetData();
  TapAndSettle(skillRow->Btn->GetObject());
  auto* box = dynamic_cast<Msg_Lobby_HQ_ShieldUpgrade*>(game_->Ui().GetMsgBox());
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(StepUntil([&] { return box->IsStart(); }));
  const int skillTop = td.Get_MaxLV_ShieldSkill();
  for (int lv = User().Shield.GetSkillLv(skill->Idx); lv < skillTop; ++lv) {
    const int bonus = User().Shield.GetSkillBonus(User());
    EXPECT_NE(box->Bonus->text.find(std::to_string(Msg_Lobby_HQ_ShieldUpgrade::NextBonus(bonus, lv))), std::string::npos);
    box->OnClick();
    Settle();
    ASSERT_EQ(User().Shield.GetSkillLv(skill->Idx), lv + 1);
    EXPECT_EQ(BoxText(), td.GetString(ToolData::StringTable::MsgBox, Item_Lobby_HQ_Shield_Upgrade::kMsgUpgraded));
    CloseBox();
    if (lv + 1 < skillTop) {
      EXPECT_EQ(game_->Ui().GetMsgBox(), box) << "the box stays open below the top";
    }
  }
  ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; })) << "the box closes at the top";
  // The row now shows the top label, and its tap gives text 12 instead of the box.
  skillRow = upgrade->Scroll->GetItem<Item_HQ_Shield_Upgrade_List>(0);
  EXPECT_TRUE(skillRow->IsMax());
  EXPECT_EQ(skillRow->Btn->Label->text, td.GetString(2209));
  TapAndSettle(skillRow->Btn->GetObject());
  EXPECT_EQ(BoxText(), td.GetString(ToolData::StringTable::MsgBox, 12));
}

TEST(ShieldSkillBonus, OneMoreLevelAddsTheNextTriangleStep) {
  for (const auto& [bonus, level, next] : {std::tuple{1, 1, 3}, std::tuple{7, 3, 11}, std::tuple{10, 4, 15}, std::tuple{0, 0, 1}})
    EXPECT_EQ(Msg_Lobby_HQ_ShieldUpgrade::NextBonus(bonus, level), next) << bonus << " at " << level;
}

}  // namespace
