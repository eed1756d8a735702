// The time-deal screens and the clear-package offer drawn by the window front end, each saved as
// a PNG in a folder of its own under the build folder; their named controls lie inside the
// picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <vector>

#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/window/front_end.h"
#include "engine/window/png_image.h"
#include "tables/tool_data.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/window_pictures.h"
#include "ui/lobby/lobby_side_links.h"
#include "user/user_info.h"

namespace {

// Server times here are in milliseconds, so one hour is 3,600 s times 1,000.
constexpr int64_t kHour = 3'600'000;

// One test case: the picture's file name, the popup's object name below UIMng/Popup/, the step
// that opens it, and control paths relative to that popup. The file name also yields the test's
// name, so it must be unique among the cases.
struct Screen {
  const char* file;
  const char* root;
  /// Sets the deals up and opens the screen; false when it did not open.
  std::function<bool(bunker_test::GameFixture&, UserInfo&, int64_t now)> open;
  std::vector<const char*> controls;
};

// GoogleTest finds this by argument-dependent lookup and prints the file name for a case instead
// of its raw bytes.
void PrintTo(const Screen& s, std::ostream* os) { *os << s.file; }

// A null popup becomes false, which fails the test before any picture is taken.
bool OpenDeal(EContentType content) {
  LobbySideLinks links;
  return links.OpenTimeDealPopup(content, {}) != nullptr;
}

class TimeDealWindow : public ::testing::TestWithParam<Screen> {};

TEST_P(TimeDealWindow, WritesAPngOfTheScreen) {
  const Screen& s = GetParam();
  // SDL reads the driver when video starts, so this must come before the window opens. With
  // BUNKER_TEST_X11 set, the environment's own driver choice is left alone.
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  engine::window::FrontEnd window;
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.ReachLobby());
  game.StepFrames(2);
  UserInfo& user = *game.Main().GetUserInfo();
  user.GetItem(4)._Cnt = 2'000;
  for (WebConfig key : {WebConfig::GEMPKG_ENABLE, WebConfig::LIMITPKG_ENABLE, WebConfig::EQUIPPKG_ENABLE})
    game.Main().GetWebMng()->SetConfig(key, "1");
  window.AttachUi(game.ui.get());
  window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(window.Open("Bunker time deal", 360, 640));
  // Sale windows start at the user's server time rather than the machine's clock.
  ASSERT_TRUE(s.open(game, user, user.ServerTimeMs()));
  // The popup is stepped and drawn for forty frames before the capture, events first and drawing
  // last, so each picture shows the state just stepped.
  for (int i = 0; i < 40; ++i) {
    window.PumpEvents(game.engine);
    game.Step();
    window.Draw(game.engine);
  }
  const std::filesystem::path dir = std::filesystem::path(BUNKER_BINARY_DIR) / "window_timedeal";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(bunker_test::SavePicture(window, game.engine, dir / s.file));
  const engine::window::PixelImage image = window.Capture(game.engine);
  ASSERT_TRUE(image.IsValid());
  // A blank or nearly uniform picture fails here even though it was saved.
  EXPECT_GT(bunker_test::DistinctColors(image), 8u);
  const engine::Vec2 size = window.ScreenSize();
  // Only centres are checked: a control may overhang the edge, but its middle must lie strictly
  // inside the screen.
  for (const char* control : s.controls) {
    SCOPED_TRACE(control);
    engine::Vec2 centre;
    ASSERT_TRUE(game.ui->ScreenCenter(std::string("UIMng/Popup/") + s.root + "/" + control, centre));
    EXPECT_GT(centre.x, 0.0f);
    EXPECT_LT(centre.x, size.x);
    EXPECT_GT(centre.y, 0.0f);
    EXPECT_LT(centre.y, size.y);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TimeDealWindow,
    ::testing::Values(
        Screen{"cash_package.png", "Lobby_Timedeal_DiaPack",
               [](bunker_test::GameFixture&, UserInfo& user, int64_t now) {
                 // 26 hours and 61 seconds leave 1 day, 2 hours, 1 minute and 1 second at the
                 // start, so every unit of the remaining time is non-zero.
                 user.UpdateTimeDealInfo(80101, now, now + 26 * kHour + 61'000);
                 return OpenDeal(EContentType::CashPackage);
               },
               {"Frame/Title", "Frame/Time", "Frame/Rewards/Reward1", "Frame/BtnBuy"}},
        Screen{"limited_deals.png", "Lobby_Timedeal_LimitPack",
               [](bunker_test::GameFixture&, UserInfo& user, int64_t now) {
                 // Two limited deals run at once with different ends, matching the two tabs looked
                 // for below.
                 user.UpdateTimeDealInfo(806, now, now + 2 * kHour);
                 user.UpdateTimeDealInfo(803, now, now + 3 * kHour);
                 return OpenDeal(EContentType::LimitPackage);
               },
               {"Frame/Tabs/Tab1", "Frame/Tabs/Tab2", "Frame/Title", "Frame/Time", "Frame/Main/Icon",
                "Frame/Rewards/Reward1", "Frame/BtnBuy"}},
        Screen{"equipment_package.png", "Lobby_Timedeal_EquipPack",
               [](bunker_test::GameFixture&, UserInfo& user, int64_t now) {
                 user.UpdateTimeDealInfo(811, now, now + kHour);
                 return OpenDeal(EContentType::EquipPackage);
               },
               {"Frame/Title", "Frame/Time", "Frame/Main/Icon", "Frame/Desc", "Frame/Rewards/Reward1", "Frame/BtnBuy"}},
        Screen{"clear_package.png", "Shop_Package_ClearPkg",
               [](bunker_test::GameFixture& game, UserInfo&, int64_t) {
                 // A missing table row returns false. The any holds a const TShopInfoData*, and a
                 // reader must cast to exactly that type.
                 const TShopInfoData* row = game.Main().GetToolData()->GetShopInfo(601);
                 return row != nullptr &&
                        game.Ui().Set_Popup(PopupName::Shop_Package_ClearPkg, {}, {std::any(row)}) != nullptr;
               },
               {"Frame/Item", "Frame/Item/Name", "Frame/BtnClose"}}),
    [](const ::testing::TestParamInfo<Screen>& info) {
      // GoogleTest parameter names may not contain a dot, so the extension is cut and underscores
      // become capitals: clear_package.png gives ClearPackage.
      std::string name = info.param.file;
      name = name.substr(0, name.find('.'));
      std::string out;
      bool up = true;
      for (char c : name) {
        if (c == '_') {
          up = true;
          continue;
        }
        // The cast to unsigned char matters because toupper is undefined for negative values other
        // than EOF.
        out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        up = false;
      }
      return out;
    });

}  // namespace
