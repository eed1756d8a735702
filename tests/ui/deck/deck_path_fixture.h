#pragma once
// The deck page against the stand-in server: a fresh guest in the lobby at level 8 past stage
// 1003, holding a few chips, equipment pieces and shards, with the helpers the deck tests share
// (open the deck tab, what the list shows, the server's own deck state).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/managers/alarm_table.h"
#include "core/managers/main_mng.h"
#include "core/managers/scene_mngs.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/ui/scroll_rect.h"
#include "server/player_store.h"
#include "server/rules/character_state.h"
#include "tables/tool_data.h"
#include "tests/ui/lobby/lobby_steps.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/boxes/msg_lobby_deck_filter.h"
#include "ui/boxes/msg_notice_value_change.h"
#include "ui/deck/item_bunker_equip_slot.h"
#include "ui/deck/item_main_play_lobby_deck.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "ui/lobby/main_play.h"
#include "user/records/u_deck_views.h"
#include "user/records/u_item.h"
#include "user/user_info.h"
#include "user/util/msgpack_reader.h"

namespace deck_test {

inline constexpr int32_t kNoResult = -12345;
inline constexpr int32_t kGem = 4;
inline constexpr int32_t kShard = 2010;
inline constexpr int32_t kShieldEpic = 10003;
inline constexpr int32_t kRadarEpic = 11003;
inline constexpr int32_t kChipShieldU = 20010;  // shield, Uncommon, every unit only
inline constexpr int32_t kChipShieldR = 20011;  // shield, Rare
inline constexpr int32_t kChipShieldE = 20012;  // shield, Epic, with a bunker line
inline constexpr int32_t kChipRadarU = 20020;   // radar, Uncommon

class DeckPathTest : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    if (HasFatalFailure()) return;
    FirstStartToTheLobby();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(WaitForTheLobby());
    ASSERT_TRUE(Store().Write([&] {
      bunker_server::StageClear clear;
      clear.content = 1;
      clear.idx = 1003;
      clear.star = 3;
      bool ok = Store().SetLevel(User().UserNo, 8) && Store().RecordClear(clear, User().UserNo);
      for (const auto& [idx, cnt] : std::vector<std::pair<int32_t, int64_t>>{{kChipShieldU, 1}, {kChipShieldR, 2}, {kChipShieldE, 1},
                                                                             {kChipRadarU, 1}, {kShieldEpic, 1}, {kRadarEpic, 1},
                                                                             {kShard, 5}})
        ok = ok && Store().AddItem(User().UserNo, idx, cnt);
      return ok;
    }));
    ReloadPlayer();
  }
  /// Steps until the lobby is shown, its entry chain has ended and it takes touches.
  void WaitForTheLobby() {
    ASSERT_TRUE(StepUntil([&] {
      const auto* play = dynamic_cast<PlayMng*>(game_->Main().GetSceneMng());
      lobby_ = dynamic_cast<MAIN_Play*>(game_->Ui().GetMainUI());
      return lobby_ != nullptr && lobby_->IsStart() && play != nullptr && play->IsChainEnded() && game_->ui->IsInputEnabled();
    }));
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
  Item_MAIN_Play_Lobby_Deck* OpenDeckTab() {
    Tap(std::string(bunker_test::kLobby) + "Bottom/Deck");
    if (HasFatalFailure()) return nullptr;
    auto* page = dynamic_cast<Item_MAIN_Play_Lobby_Deck*>(lobby_->GetTabItem(MAIN_Play::MenuItem::Deck));
    EXPECT_NE(page, nullptr) << "the deck tab did not open";
    if (page != nullptr) pagePath_ = page->GetObject()->Path() + "/";
    game_->StepFrames(2);
    return page;
  }
  static std::vector<int32_t> Listed(const Item_MAIN_Play_Lobby_Deck& page) {
    std::vector<int32_t> out;
    for (const UItem* item : page.GetTabItems()) out.push_back(item->Idx);
    return out;
  }
  bool Shown(const std::string& path) {
    const engine::Object* o = game_->engine.Find(P() + path);
    return o != nullptr && o->ActiveInHierarchy();
  }
  int ServerDeck() {
    std::optional<bunker_server::CharacterState> s;
    EXPECT_TRUE(Store().Read([&] {
      s = bunker_server::LoadCharacters(Store(), User().UserNo);
      return s.has_value();
    }));
    return s ? static_cast<int>(s->deckIdx) : -1;
  }

  /// Taps `button` of the deck page and steps until the tab popup `name` has opened; its path
  /// (ending in "/") goes to hostPath_.
  template <typename Host>
  Host* OpenHost(const std::string& button, PopupName name) {
    Tap(P() + button);
    Host* popup = nullptr;
    EXPECT_TRUE(StepUntil([&] {
      popup = dynamic_cast<Host*>(game_->Ui().GetLastPopup(name));
      return popup != nullptr && popup->IsStart();
    }));
    if (popup != nullptr) hostPath_ = popup->GetObject()->Path() + "/";
    return popup;
  }
  /// The host's page of `tab` as T; its path (ending in "/") goes to pageRoot_.
  template <typename T, typename Host>
  T* Page(Host& host, EContentType tab) {
    auto* page = dynamic_cast<T*>(host.GetPage(tab));
    EXPECT_NE(page, nullptr) << "no page for tab " << static_cast<int>(tab);
    if (page != nullptr) pageRoot_ = page->GetObject()->Path() + "/";
    return page;
  }
  void Give(int32_t idx, int64_t cnt) {
    ASSERT_TRUE(Store().Write([&] { return Store().AddItem(User().UserNo, idx, cnt); }));
  }
  void CloseMsgBoxes() {
    for (int i = 0; i < 4 && game_->Ui().IS_MsgUI(); ++i) {
      game_->Ui().GetMsgBox()->Close(0);
      game_->StepFrames(20);
    }
  }

  /// Path of the page's root, ending in "/".
  const std::string& P() const { return pagePath_; }

  MAIN_Play* lobby_ = nullptr;
  std::string pagePath_;
  std::string hostPath_;
  std::string pageRoot_;
};

}  // namespace deck_test
