// The lucky draws' page with each of its three boards, a draw's result, the ceiling's pick box and
// the shop's exchange page, drawn by the window front end over the lobby and saved as PNGs in a
// folder of their own under the build folder: their controls lie inside the pictures and no
// picture is one flat colour.
#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/managers/ui_mng.h"
#include "engine/window/front_end.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/lobby/lobby_steps.h"
#include "tests/ui/luckydraw/luckydraw_window.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/luckydraw/item_luckydraw_base.h"
#include "ui/lobby/main_play.h"
#include "ui/luckydraw/item_shop_menu_exchange.h"
#include "ui/luckydraw/lobby_event_luckydraw.h"
#include "ui/shop/item_main_play_lobby_shop.h"
#include "user/records/event_luckydraw.h"
#include "user/user_info.h"

namespace {

/// A running lucky draw as the server announces it.
std::shared_ptr<Event_LuckyDraw> MakeDraw(UserInfo& user, int64_t euid, const char* key, const char* info, int32_t title) {
  auto evt = std::make_shared<Event_LuckyDraw>();
  evt->Bind(&user);
  evt->EUID = euid;
  evt->Type = EventType::LuckyDraw;
  evt->Title = title;
  evt->Msg = title + 1;
  evt->UIKey = key;
  evt->STime = user.ServerTimeMs() - 86'400'000;
  evt->ETime = user.ServerTimeMs() + 3 * 86'400'000;
  evt->Info = info;
  evt->InfoCheck();
  user.DIC_EventList_EUID[euid] = evt;
  return evt;
}

TEST(LuckyDrawPageWindow, WritesPngsOfThePageWithEachBoardTheResultAndThePickBox) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  engine::window::FrontEnd window;
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.ReachLobby());
  window.AttachUi(game.ui.get());
  window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(window.Open("Bunker lucky draw", 360, 640));
  // The lobby's first frames set up its screens (popups opened before them are dropped).
  game.StepFrames(2);
  UserInfo& user = *game.Main().GetUserInfo();
  const auto grid = MakeDraw(user, 6001, "Grid", "LuckyDraw_Mileage|LuckyDraw|1|1|1|7101|7102|510|1005|0|1|0|Draw|3", 87050);
  const auto orb = MakeDraw(user, 6002, "Orb", "LuckyDraw_Mileage|LuckyDraw|2|2|2|7101|7102|0|1006|0|1|0|Draw|4", 87052);
  const auto roulette = MakeDraw(user, 6003, "Roulette", "LuckyDraw_Mileage|LuckyDraw|3|3|3|7101|7102|0|0|0|1|0|Draw|1", 87054);
  const std::vector<const SEvent_Base*> events{grid.get(), orb.get(), roulette.get()};
  const std::string page = "UIMng/Popup/Lobby_Event_LuckyDraw/";
  struct Shot {
    int64_t euid;
    const char* file;
    const char* board;
  };
  for (const Shot& shot : {Shot{6001, "luckydraw_page_grid.png", "Frame/Board/Item_LuckyDraw_Grid/"},
                           Shot{6002, "luckydraw_page_orb.png", "Frame/Board/Item_LuckyDraw_Orb/"},
                           Shot{6003, "luckydraw_page_roulette.png", "Frame/Board/Item_LuckyDraw_Roulette/"}}) {
    SCOPED_TRACE(shot.file);
    auto* opened = dynamic_cast<Lobby_Event_LuckyDraw*>(game.Ui().Set_Popup(PopupName::Lobby_Event_LuckyDraw, {}, {events, shot.euid}));
    ASSERT_NE(opened, nullptr);
    game.StepFrames(30);
    // The guide box of a first visit is closed before the picture.
    while (MsgBoxBase* box = game.Ui().GetMsgBox()) {
      box->Close(0);
      game.StepFrames(30);
    }
    ASSERT_EQ(opened->GetTabs().size(), 3u);
    ASSERT_NE(opened->GetBoard(), nullptr);
    const std::string board = shot.board;
    bunker_test::DrawLuckyDrawPicture(window, game, shot.file, page,
                {"Frame/Title", "Frame/Tabs/Tab0", "Frame/Tabs/Tab2", "Frame/Side/ChangeShop", (board + "Draw0").c_str(),
                 (board + "Draw1").c_str(), (board + "Pick").c_str(), (board + "BtnRecord").c_str()});
    if (shot.euid == 6003) {
      // A ten-draw's result over the page.
      std::vector<RewardInfo> rewards;
      for (int32_t idx : {7, 8, 2, 3, 7, 6001, 2, 8, 3, 7}) {
        RewardInfo r;
        r.Type = ERewardType::Item;
        r.Idx = idx;
        r.Cnt = idx == 6001 ? 1 : 5;
        rewards.push_back(r);
      }
      ASSERT_NE(game.Ui().Set_Popup(PopupName::LuckyDraw_Result, {},
                                    {rewards, engine::Ref<Item_LuckyDraw_Base>(opened->GetBoard()), false}),
                nullptr);
      bunker_test::DrawLuckyDrawPicture(window, game, "luckydraw_result.png", "UIMng/Popup/LuckyDraw_Result/",
                  {"Frame/SubTitle", "Frame/Rewards", "Frame/BtnOne", "Frame/BtnTen", "Frame/BtnClose"});
      game.Ui().GetLastPopup(PopupName::LuckyDraw_Result)->Close(0);
      game.StepFrames(30);
    }
    if (shot.euid == 6001) {
      ASSERT_NE(game.Ui().Set_MsgBox(PopupName::Msg_LuckyDraw_CeilPick, {}, {static_cast<const SEvent_Base*>(grid.get())}), nullptr);
      bunker_test::DrawLuckyDrawPicture(window, game, "luckydraw_ceilpick.png", "UIMng/MsgBox/Msg_LuckyDraw_CeilPick/",
                  {"Frame/Title", "Frame/Scroll/Content/Row0", "Frame/BtnOK"});
      game.Ui().GetMsgBox()->Close(0);
      game.StepFrames(30);
    }
    opened->Close(0);
    game.StepFrames(40);
  }
  // The shop's exchange page with the draws' kinds as tabs.
  ASSERT_TRUE(game.ui->Click(std::string(bunker_test::kLobby) + "Bottom/Shop"));
  game.StepFrames(5);
  auto* lobby = dynamic_cast<MAIN_Play*>(game.Ui().GetMainUI());
  ASSERT_NE(lobby, nullptr);
  auto* shop = dynamic_cast<Item_MAIN_Play_Lobby_Shop*>(lobby->GetTabItem(MAIN_Play::MenuItem::Shop));
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(game.ui->Click(shop->Tab.at(2)->GetObject()->Path()));
  game.StepFrames(5);
  auto* exchange = dynamic_cast<Item_Shop_Menu_Exchange*>(shop->GetMenu(Item_MAIN_Play_Lobby_Shop::TabName::Exchange));
  ASSERT_NE(exchange, nullptr);
  ASSERT_EQ(exchange->GetTabValues(), (std::vector<int32_t>{1, 2, 3}));
  bunker_test::DrawLuckyDrawPicture(window, game, "luckydraw_exchange.png", exchange->GetObject()->Path() + "/",
                                    {"Kinds/Kind0", "Kinds/Kind2", "Hud", "Timer"});
  for (int64_t euid : {6001, 6002, 6003}) user.DIC_EventList_EUID.erase(euid);
}

}  // namespace
