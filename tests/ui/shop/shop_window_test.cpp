// The shop page drawn by the window front end, its normal goods, its limits page and the gem
// shop box, saved as PNGs in a folder of their own under the build folder; their named controls
// lie inside the pictures and the pictures are not one flat colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/managers/alarm_table.h"
#include "core/managers/ui_mng.h"
#include "engine/window/front_end.h"
#include "engine/window/png_image.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/window_pictures.h"
#include "tests/ui/window_popup.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/lobby/main_play.h"
#include "ui/shop/item_main_play_lobby_shop.h"
#include "ui/shop/lobby_battle_premium.h"
#include "user/user_info.h"

namespace {

using bunker_test::DistinctColors;

// Each round takes the window's events first, then advances the game by one step, then draws, so
// the last picture shows the state after the last step. Screens that need time to open or change
// get it from the frame count, because drawing is also what moves the game on here.
void Draw(engine::window::FrontEnd& window, bunker_test::GameFixture& game, int frames) {
  for (int i = 0; i < frames; ++i) {
    window.PumpEvents(game.engine);
    game.Step();
    window.Draw(game.engine);
  }
}

// The control paths are relative to root, which therefore ends in a slash. The ASSERT lines leave
// only this helper, not the test that called it: after a failed save the caller goes on to its
// next picture, with the failure already recorded.
void Save(engine::window::FrontEnd& window, bunker_test::GameFixture& game, const char* name, const std::string& root,
          std::initializer_list<const char*> controls) {
  const std::filesystem::path dir = std::filesystem::path(BUNKER_BINARY_DIR) / "window_shop";
  // Does nothing when the folder is already there, so the tests can share it and run in any order.
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(bunker_test::SavePicture(window, game.engine, dir / name));
  // The game is not stepped between the saved file and this capture, so the checks below look at
  // the same game state as the PNG.
  const engine::window::PixelImage image = window.Capture(game.engine);
  ASSERT_TRUE(image.IsValid());
  // The limit is strict: a picture with exactly 8 distinct colours fails, one with 9 passes.
  EXPECT_GT(DistinctColors(image), 8u) << name << ": not one flat colour";
  bunker_test::ExpectInsideWindow(window, game, root, controls);
}

TEST(ShopWindow, WritesPngsOfTheShopPageItsLimitsAndTheGemShopBox) {
  // Has to come before the window opens, since SDL reads the driver name when its video starts.
  // BUNKER_TEST_X11 counts as set even when it is empty; without it, the dummy driver replaces
  // whatever the environment named.
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  // Declared after the game, so it is destroyed first and the UI pointer attached below does not
  // outlive its owner.
  engine::window::FrontEnd window;
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.ReachLobby());
  game.StepFrames(2);
  UserInfo& user = *game.Main().GetUserInfo();
  user.LV = 8;
  user.GetItem(4)._Cnt = 500;
  // Runs after the level is set, so the check sees level 8.
  AlarmTable::CheckContentLock();
  window.AttachUi(game.ui.get());
  window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(window.Open("Bunker shop", 360, 640));
  auto* lobby = dynamic_cast<MAIN_Play*>(game.Ui().GetMainUI());
  ASSERT_NE(lobby, nullptr);
  lobby->OnClick_Shop();
  auto* page = dynamic_cast<Item_MAIN_Play_Lobby_Shop*>(lobby->GetTabItem(MAIN_Play::MenuItem::Shop));
  ASSERT_NE(page, nullptr);
  Draw(window, game, 60);
  const std::string root = "UIMng/Main/Play/Pages/Item_MAIN_Play_Lobby_Shop/";
  Save(window, game, "shop_normal.png", root,
       {"Tabs/Normal", "Tabs/Special", "Menus/Item_Shop_Menu_Normal/Tabs/Tab3",
        "Menus/Item_Shop_Menu_Normal/Scroll/Content/Group3/Goods/Box1"});
  // Tabs count from 0: 1 is the second one, whose controls are looked up under
  // Item_Shop_Menu_Special below.
  page->OnTabClick(1);
  Draw(window, game, 30);
  Save(window, game, "shop_limits.png", root,
       {"Menus/Item_Shop_Menu_Special/Tabs/Tab5", "Menus/Item_Shop_Menu_Special/Timer/Label",
        "Menus/Item_Shop_Menu_Special/Scroll/Content/Group5/Goods/Good504"});
  // The shop page is not closed first; the box has its own root under UIMng/MsgBox.
  ASSERT_NE(game.Ui().Set_MsgBox(PopupName::Msg_CashShop), nullptr);
  Draw(window, game, 40);
  Save(window, game, "cash_shop.png", "UIMng/MsgBox/Msg_CashShop/", {"Frame/Title", "Frame/Grid/Good101", "Frame/BtnShop"});
}

TEST(ShopWindow, WritesAPngOfTheClearGuide) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  ASSERT_TRUE(game.ReachLobby());
  UserInfo& user = *game.Main().GetUserInfo();
  // Marks stages 1001 to 1005 as cleared before the box is opened.
  for (int no = 1; no <= 5; ++no) user.SetClearStage(EContentType::Stage_Normal, 1000 + no, 3, 1.0f, 10, 60);
  user.GetItem(2)._Cnt = 1'000'000;
  AlarmTable::CheckContentLock();
  const PopupBase* box = game.Ui().Set_MsgBox(PopupName::Msg_ClearGuide);
  ASSERT_NE(box, nullptr);
  // This test makes no window of its own; the helper receives the game and the opened box instead.
  bunker_test::DrawPopupPicture(game, *box, "Bunker clear guide", "window_shop", "clear_guide.png",
                                "UIMng/MsgBox/Msg_ClearGuide/",
                                {"Frame/Title", "Frame/Msg", "Frame/List/Elite/Btn", "Frame/List/ClearReward/Btn", "Frame/BtnClose"});
}

}  // namespace

namespace {

TEST(ShopWindow, WritesPngsOfThePremiumPacks) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  engine::window::FrontEnd window;
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.ReachLobby());
  game.StepFrames(2);
  UserInfo& user = *game.Main().GetUserInfo();
  user.GetItem(4)._Cnt = 20'000;
  window.AttachUi(game.ui.get());
  window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(window.Open("Bunker premium", 360, 640));
  auto* page = dynamic_cast<Lobby_Battle_Premium*>(game.Ui().Set_Popup(PopupName::Lobby_Battle_Premium));
  ASSERT_NE(page, nullptr);
  Draw(window, game, 40);
  const std::string root = "UIMng/Popup/Lobby_Battle_Premium/Frame/";
  Save(window, game, "premium_gold.png", root,
       {"Tabs/Gold", "Tabs/Silver", "LoadPanel/Item_Pack_GoldPackage/OneMonth/Btn", "LoadPanel/Item_Pack_GoldPackage/Forever/Btn",
        "LoadPanel/Item_Pack_GoldPackage/Daily/D2/Item", "LoadPanel/Item_Pack_GoldPackage/RightArrow"});
  // A silver month running: the lower lifetime price beside the regular one and the time left.
  user.AddItem(23, 30);
  // The same popup is switched over, not opened again. The month is added before the switch, and
  // the gold picture was already taken without it.
  page->StateChange(EContentType::SilverPackage);
  Draw(window, game, 20);
  Save(window, game, "premium_silver_month.png", root,
       {"LoadPanel/Item_Pack_SilverPackage/OneMonth/Remain", "LoadPanel/Item_Pack_SilverPackage/Forever/DefaultPrice",
        "LoadPanel/Item_Pack_SilverPackage/LeftArrow"});
}

}  // namespace
