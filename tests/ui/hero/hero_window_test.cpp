// The hero tab, a hero's screen, its skin-skill popup, skin status box and card overview, the
// shield status box, the bunker's stat box and the card box (a tree, a mix card) drawn by the window front end, saved as PNGs in a folder of
// their own under the build folder; their named controls lie inside the pictures and the pictures
// are not one flat colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/managers/alarm_table.h"
#include "core/managers/ui_mng.h"
#include "engine/ui/ui_system.h"
#include "engine/window/front_end.h"
#include "engine/window/png_image.h"
#include "tables/tool_data.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/window_pictures.h"
#include "tests/ui/window_popup.h"
#include "ui/boxes/msg_lobby_skin_status.h"
#include "ui/hero/lobby_hq_shield.h"
#include "ui/hero/lobby_skin_skinskill.h"
#include "ui/hero/lobby_unit_allcardinfo.h"
#include "ui/hero/lobby_unit.h"
#include "ui/lobby/item_main_play_lobby_hq.h"
#include "ui/lobby/item_main_play_lobby_unit.h"
#include "ui/lobby/main_play.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

namespace {

using bunker_test::DistinctColors;

// Runs the game and the SDL window together and takes pictures of screens once they have opened.
// In the tests Enter reaches the lobby and opens the window, the user's records are then written,
// a page or popup is opened, Draw runs frames until it stands, and Save writes and checks the
// picture. Records are set before the screen that shows them is opened. One popup is closed and
// given 60 frames to go before the next is asked for, so pictures do not overlap. Game and window
// are locals of each test, so nothing carries over.
struct HeroWindow : ::testing::Test {
  void SetUp() override {
    // SDL picks its video driver from this variable when video starts, so it is set before any
    // window opens. The dummy driver needs no display; with BUNKER_TEST_X11 set, the environment's
    // own choice stands.
    if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  /// Into the lobby as a player at level 8 past the first stages, the window open; the lobby.
  MAIN_Play* Enter(bunker_test::GameFixture& game, engine::window::FrontEnd& window, const char* title) {
    // GoogleTest's ASSERT macros work only in functions returning void, so this one records the
    // failure with EXPECT and returns null, and the callers assert on the pointer.
    EXPECT_NE(game.main, nullptr);
    if (game.main == nullptr || !game.ReachLobby()) return nullptr;
    game.StepFrames(2);
    UserInfo& user = *game.Main().GetUserInfo();
    user.LV = 8;
    user.GetStage(EContentType::Stage_Normal).Clear = 1003;
    // The locks are worked out again from the level and cleared stage written just above, so this
    // has to follow them.
    AlarmTable::CheckContentLock();
    window.AttachUi(game.ui.get());
    window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_TRUE(window.Open(title, 360, 640));
    // The cast gives null if the main screen is anything but MAIN_Play, which the callers'
    // ASSERT_NE catches.
    return dynamic_cast<MAIN_Play*>(game.Ui().GetMainUI());
  }
  /// Draws `frames` frames.
  void Draw(engine::window::FrontEnd& window, bunker_test::GameFixture& game, int frames) {
    // Input first, then the game's step, then the drawing, so a drawn frame shows the state after
    // its own step.
    for (int i = 0; i < frames; ++i) {
      window.PumpEvents(game.engine);
      game.Step();
      window.Draw(game.engine);
    }
  }
  // The roots passed in end with a slash and the controls are paths below them, such as
  // "Tabs/Upgrade" under "UIMng/Popup/Lobby_Unit/". A failed ASSERT here leaves only this helper;
  // the calling test goes on to its next step.
  void Save(engine::window::FrontEnd& window, bunker_test::GameFixture& game, const char* name, const std::string& root,
            std::initializer_list<const char*> controls) {
    const std::filesystem::path dir = std::filesystem::path(BUNKER_BINARY_DIR) / "window_hero";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(bunker_test::SavePicture(window, game.engine, dir / name));
    // The checks use a second capture, not the saved file. No game step lies between the two, so
    // both show the same state.
    const engine::window::PixelImage image = window.Capture(game.engine);
    ASSERT_TRUE(image.IsValid());
    // At least nine different colours are asked for, so a blank window with a few stray tones
    // still fails.
    EXPECT_GT(DistinctColors(image), 8u) << name << ": not one flat colour";
    bunker_test::ExpectInsideWindow(window, game, root, controls);
  }
};

TEST_F(HeroWindow, WritesPngsOfTheHeroListAndAHeroScreen) {
  bunker_test::GameFixture game;
  engine::window::FrontEnd window;
  MAIN_Play* lobby = Enter(game, window, "Bunker heroes");
  ASSERT_NE(lobby, nullptr);
  UserInfo& user = *game.Main().GetUserInfo();
  // The counts and the hero's level are in place before the tab opens, so its first layout already
  // shows them.
  user.GetItem(2)._Cnt = 1000;
  user.GetItem(5001)._Cnt = 1;
  user.GetUnit(1).LV = 2;
  lobby->OnClick_Unit();
  auto* page = dynamic_cast<Item_MAIN_Play_Lobby_Unit*>(lobby->GetTabItem(MAIN_Play::MenuItem::Unit));
  ASSERT_NE(page, nullptr);
  // Draws at least 30 frames and at most 600, going on past 30 only while cards are still being
  // revealed. A reveal over by frame 12 still gets 30 frames; one that ends at frame 200 stops the
  // loop there. The assert after it tells a finished reveal from a spent limit.
  for (int i = 0; i < 600 && (page->IsRevealing() || i < 30); ++i) Draw(window, game, 1);
  ASSERT_FALSE(page->IsRevealing());
  Save(window, game, "hero_list.png", "UIMng/Main/Play/Pages/Item_MAIN_Play_Lobby_Unit/",
       {"StatPanel/Stat", "Scroll", "Scroll/ViewItemPanel/Card1", "Scroll/ViewItemPanel/Card2"});

  page->Unit_Select(user.GetUnit(1));
  auto* screen = dynamic_cast<Lobby_Unit*>(game.Ui().GetLastPopup(PopupName::Lobby_Unit));
  ASSERT_NE(screen, nullptr);
  // Waits for 30 frames with the popup started, within a limit of 1200. If IsStart first holds
  // after frame 40, frames 40 to 69 are counted and the loop ends after 69, which leaves time for
  // the opening to settle before the picture.
  for (int i = 0, opened = 0; i < 1200 && opened < 30; ++i) {
    Draw(window, game, 1);
    if (screen->IsStart()) ++opened;
  }
  ASSERT_TRUE(screen->IsStart());
  Save(window, game, "hero_screen.png", "UIMng/Popup/Lobby_Unit/",
       {"Tabs/Upgrade", "Tabs/Skin", "Frame/BtnClose", "Frame/Pages/Item_Lobby_Unit_Upgrade/Head/LV",
        "Frame/Pages/Item_Lobby_Unit_Upgrade/Upgrade/Btn", "Frame/Pages/Item_Lobby_Unit_Upgrade/Stats/Stat0"});
  // The next hero uses a popup of the same name, so this one is closed and given its frames before
  // GetLastPopup asks for that name again.
  screen->Close(0);
  Draw(window, game, 60);

  // Zhao Yun's skin page, one skin owned and worn.
  user.Skin[200] = 2;
  user.GetUnit(3).Skin = 200;
  page->Unit_Select(user.GetUnit(3));
  screen = dynamic_cast<Lobby_Unit*>(game.Ui().GetLastPopup(PopupName::Lobby_Unit));
  ASSERT_NE(screen, nullptr);
  Draw(window, game, 30);
  screen->StateChange(EContentType::Unit_Skin);
  // Checks that the switch to the skin tab was accepted; otherwise the picture below would be
  // taken of another page.
  ASSERT_EQ(screen->GetState(), EContentType::Unit_Skin);
  Draw(window, game, 60);
  Save(window, game, "hero_skins.png", "UIMng/Popup/Lobby_Unit/Frame/Pages/Item_Lobby_Unit_Skin/",
       {"Show/Title", "Show/Char", "Show/ArrowL", "Show/ArrowR", "Stats/Stat0", "Icons", "Owned/EquipBtn", "Owned/RankUpBtn"});
}

TEST_F(HeroWindow, WritesPngsOfTheHeadquartersAndTheShieldPopup) {
  bunker_test::GameFixture game;
  engine::window::FrontEnd window;
  MAIN_Play* lobby = Enter(game, window, "Bunker headquarters");
  ASSERT_NE(lobby, nullptr);
  UserInfo& user = *game.Main().GetUserInfo();
  user.GetItem(4000)._Cnt = 20;
  user.Shield.LV = 4;
  lobby->OnClick_HQ();
  ASSERT_NE(lobby->GetTabItem(MAIN_Play::MenuItem::HQ), nullptr);
  Draw(window, game, 30);
  Save(window, game, "hq.png", "UIMng/Main/Play/Pages/Item_MAIN_Play_Lobby_HQ/",
       {"Title", "Scroll/ViewItemPanel/Row0", "Scroll/ViewItemPanel/Row1"});

  // The popup opens over the headquarters page, whose own picture has been saved by now. Shield
  // level 4 was set before either was built.
  auto* popup = dynamic_cast<Lobby_HQ_Shield*>(game.Ui().Set_Popup(PopupName::Lobby_HQ_Shield));
  ASSERT_NE(popup, nullptr);
  for (int i = 0, opened = 0; i < 1200 && opened < 30; ++i) {
    Draw(window, game, 1);
    if (popup->IsStart()) ++opened;
  }
  ASSERT_TRUE(popup->IsStart());
  Save(window, game, "hq_shield.png", "UIMng/Popup/Lobby_HQ_Shield/",
       {"Tabs/Upgrade", "Frame/Pages/Item_Lobby_HQ_Shield_Upgrade/LvText", "Frame/Pages/Item_Lobby_HQ_Shield_Upgrade/Hp",
        "Frame/Pages/Item_Lobby_HQ_Shield_Upgrade/UpgradeBtn", "Frame/Pages/Item_Lobby_HQ_Shield_Upgrade/Skills"});
}

TEST_F(HeroWindow, WritesPngsOfTheSkinSkillPopupTheStatusBoxesAndTheCardOverview) {
  bunker_test::GameFixture game;
  engine::window::FrontEnd window;
  MAIN_Play* lobby = Enter(game, window, "Bunker hero boxes");
  ASSERT_NE(lobby, nullptr);
  UserInfo& user = *game.Main().GetUserInfo();
  user.Skin[200] = 2;
  user.Skin[201] = 1;
  user.Skin[204] = 3;
  // The first slot holds skin 201, one of the three owned above, and the other two are 0; Slot0's
  // icon is among the controls checked below.
  user.UnitSkinSkill = {201, 0, 0};
  // Takes the common base type, so popups and message boxes share the same wait: 30 started frames
  // within 1200. It only waits; closing stays with the test.
  auto open = [&](PopupBase* popup) {
    ASSERT_NE(popup, nullptr);
    for (int i = 0, opened = 0; i < 1200 && opened < 30; ++i) {
      Draw(window, game, 1);
      if (popup->IsStart()) ++opened;
    }
    ASSERT_TRUE(popup->IsStart());
  };
  PopupBase* skills = game.Ui().Set_Popup(PopupName::Lobby_Skin_SkinSkill_Unit);
  open(skills);
  Save(window, game, "hero_skin_skills.png", "UIMng/Popup/Lobby_Skin_SkinSkill_Unit/",
       {"Frame/Title", "Frame/Slots/Slot0/Icon", "Frame/List", "Frame/BtnClose"});
  skills->Close(0);
  Draw(window, game, 60);

  // The empty braces leave the middle argument at its default value, so the skin type arrives as
  // the first entry of the argument list.
  MsgBoxBase* status = game.Ui().Set_MsgBox(PopupName::Msg_Lobby_Skin_Status, {}, {std::any(ESkinType::Unit)});
  open(status);
  Save(window, game, "hero_skin_status.png", "UIMng/MsgBox/Msg_Lobby_Skin_Status/", {"Frame/Title", "Frame/List", "Frame/BtnOK"});
  status->Close(0);
  Draw(window, game, 60);

  // Every card open, so no lock cover stands over a face's texts.
  user.GetUnit(1).LV = game.Main().GetToolData()->Get_MaxLV_Unit();
  // A std::any gives its value back only for the exact type stored, so the hero number is written
  // as an int32_t and not as a bare literal whose type could differ from the one asked for.
  PopupBase* cards = game.Ui().Set_Popup(PopupName::Lobby_Unit_AllCardInfo, {}, {std::any(int32_t{1})});
  open(cards);
  Save(window, game, "hero_all_cards.png", "UIMng/Popup/Lobby_Unit_AllCardInfo/",
       {"Frame/UnitName", "Frame/List/Content/Rank1", "Frame/BtnClose"});
  cards->Close(0);
  Draw(window, game, 60);

  user.Shield.LV = 4;
  MsgBoxBase* shield = game.Ui().Set_MsgBox(PopupName::Msg_Lobby_HQ_Status);
  open(shield);
  Save(window, game, "hq_shield_status.png", "UIMng/MsgBox/Msg_Lobby_HQ_Status/",
       {"Frame/Title", "Frame/Default/Row", "Frame/Sum/Row", "Frame/BtnOK"});
  shield->Close(0);
  Draw(window, game, 60);

  user.Bunker.LV = 5;
  // Opened without arguments: the level it shows comes from the user's bunker record set just
  // above.
  MsgBoxBase* stats = game.Ui().Set_MsgBox(PopupName::Msg_Training_Upgrade_StatInfo);
  open(stats);
  Save(window, game, "bunker_stats.png", "UIMng/MsgBox/Msg_Training_Upgrade_StatInfo/",
       {"Frame/Title", "Frame/Stats", "Frame/StatText", "Frame/Cards", "Frame/BtnOK"});
  stats->Close(0);
  Draw(window, game, 60);

  // A card's whole tree (two branches, the first going on), and a mix card under its heroes.
  user.GetUnit(3).LV = game.Main().GetToolData()->Get_MaxLV_Unit();
  const ToolData& td = *game.Main().GetToolData();
  // The second value picks the layout: true here for the tree, with its third line and upward
  // arrow, and false for the mix card below, which has a downward arrow under its first line.
  MsgBoxBase* tree = game.Ui().Set_MsgBox(PopupName::Msg_Unit_CardInfo, {}, {std::any(td.Get_TCardInfo(100303)), std::any(true)});
  open(tree);
  Save(window, game, "card_tree.png", "UIMng/MsgBox/Msg_Unit_CardInfo/",
       {"Frame/Title", "Frame/FirstLine", "Frame/SecondLine", "Frame/ThirdLine", "Frame/UpArrow/Arrow", "Frame/BtnOK"});
  tree->Close(0);
  Draw(window, game, 60);
  MsgBoxBase* mix = game.Ui().Set_MsgBox(PopupName::Msg_Unit_CardInfo, {}, {std::any(td.Get_TCardInfo(9001)), std::any(false)});
  open(mix);
  Save(window, game, "card_mix.png", "UIMng/MsgBox/Msg_Unit_CardInfo/",
       {"Frame/Title", "Frame/FirstLine", "Frame/FirstDonwArrow/Arrow", "Frame/SecondLine", "Frame/BtnOK"});
}

}  // namespace
