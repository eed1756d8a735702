// The energy shop drawn by the window front end with supplies waiting, saved as a PNG in a folder
// of its own under the build folder; its named controls lie inside the picture and the picture is
// not one flat colour.
#include <gtest/gtest.h>

#include "tests/ui/window_pictures.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string_view>

#include "core/managers/ui_mng.h"
#include "engine/ui/ui_system.h"
#include "engine/window/front_end.h"
#include "engine/window/png_image.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/window_popup.h"
#include "ui/lobby/energy_shop.h"
#include "user/user_info.h"

namespace {

using bunker_test::DistinctColors;

// Milliseconds. The clock hook answers this one value, so the supply ages written below as offsets
// from it stay the same however long the test runs.
constexpr int64_t kNow = 1'800'000'000'000;

TEST(EnergyShopWindow, WritesAPngOfTheShopWithItsControlsInsideThePicture) {
  // SDL picks its video driver when video starts, so this has to come before the window is opened.
  // With BUNKER_TEST_X11 unset, the last argument, 1, replaces a driver already named in the
  // environment.
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.ReachLobby());
  game.StepFrames(2);
  UserInfo& user = *game.Main().GetUserInfo();
  UserInfoHooks hooks;
  hooks.ServerTimeMs = [] { return kNow; };
  // A key outside these four reads as 0. The interval and the expiry are in seconds, while the
  // supply times below are in milliseconds.
  hooks.GetConfigValueInt = [](std::string_view key) {
    static const std::map<std::string_view, int> config = {
        {"ENERGY_SUPPLY_INTERVAL", 1'800}, {"ENERGY_SUPPLY_MAX", 4}, {"ENERGY_SUPPLY_EXPIRE", 21'600}, {"ENERGY_SUPPLY_QTY", 5}};
    const auto it = config.find(key);
    return it != config.end() ? it->second : 0;
  };
  user.SetHooks(hooks);
  // It equals the creation time of the newest supply below: 700 s of the 1,800 s interval have
  // passed.
  user.SupplyEnergyLastCreateTime = kNow - 700'000;
  // Creation times lie 1,800,000 ms apart, one interval, and each supply expires 21,600,000 ms
  // after its creation. The oldest therefore still has 17,300,000 ms left, and three supplies stay
  // one below the maximum of 4.
  user.SupplyEnergyList = {{true, kNow - 4'300'000, kNow - 4'300'000 + 21'600'000, 5},
                           {true, kNow - 2'500'000, kNow - 2'500'000 + 21'600'000, 5},
                           {true, kNow - 700'000, kNow - 700'000 + 21'600'000, 5}};
  user.GetBuyInfo(static_cast<int32_t>(EShopIdx::Energy_Cash)).Cnt = 3;
  // The clock, supplies and purchase count are all set before this call, so the shop can read them
  // from its first build on.
  auto* shop = dynamic_cast<Lobby_EnergyShop*>(game.Ui().Set_Popup(PopupName::Lobby_EnergyShop));
  ASSERT_NE(shop, nullptr);

  engine::window::FrontEnd window;
  window.AttachUi(game.ui.get());
  window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(window.Open("Bunker energy shop", 360, 640));
  // Drawn until the shop has finished opening, and some frames more.
  ASSERT_TRUE(bunker_test::DrawUntilOpened(window, game, *shop));
  const std::filesystem::path dir = std::filesystem::path(BUNKER_BINARY_DIR) / "window_energy_shop";
  std::filesystem::create_directories(dir);
  const std::filesystem::path png = dir / "energy_shop.png";
  ASSERT_TRUE(bunker_test::SavePicture(window, game.engine, png));
  // The checks below use this second capture in memory; the saved PNG is not read back.
  const engine::window::PixelImage image = window.Capture(game.engine);
  ASSERT_TRUE(image.IsValid());
  EXPECT_GT(DistinctColors(image), 8u) << "not one flat colour";

  // Row0 and Row3 are the first and last of the four rows that ENERGY_SUPPLY_MAX allows, so Row3
  // is looked for although only three supplies wait.
  bunker_test::ExpectInsideWindow(window, game, "UIMng/Popup/Lobby_EnergyShop/",
                                  {"Frame/Title", "Frame/BtnClose", "Frame/AdOffer/AdBtn", "Frame/AdOffer/AdEnergyRemainCnt",
                                   "Frame/CashOffer/CashBtn", "Frame/CashOffer/CashEnergyRemainCnt", "Frame/CashOffer/BtnDesc",
                                   "Frame/SupplyRemain", "Frame/Scroll", "Frame/Scroll/ViewItemPanel/Row0",
                                   "Frame/Scroll/ViewItemPanel/Row3", "Frame/ClaimBtn"});
}

}  // namespace
