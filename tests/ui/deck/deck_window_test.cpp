// The deck page and its power box drawn by the window front end, saved as PNGs in a folder of
// their own under the build folder; their named controls lie inside the pictures and the pictures
// are not one flat colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/managers/alarm_table.h"
#include "core/managers/ui_mng.h"
#include "engine/ui/ui_system.h"
#include "engine/window/front_end.h"
#include "engine/window/png_image.h"
#include "tables/card_tables.h"
#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/window_pictures.h"
#include "tests/ui/window_popup.h"
#include "ui/battle/battle_screen_host.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/deck/item_main_play_lobby_deck.h"
#include "ui/deck/lobby_deck_chipequip.h"
#include "ui/deck/lobby_deck_training.h"
#include "ui/deck/lobby_deck_upgrade.h"
#include "user/records/u_item.h"
#include "ui/items/item_info.h"
#include "ui/lobby/main_play.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

namespace {

using bunker_test::DistinctColors;

// Each test puts a player into the lobby, opens a page, popup or box, lets it settle for some
// frames, then saves a picture and checks it. Enter gives the lobby, the test writes the player's
// records directly, Draw runs game and window together, and Save inspects what is on screen.
// Records are written before the screen that shows them opens, or the page is refreshed with
// SetDeck. Screens follow one another in one running game, so boxes and popups are dismissed
// before an unrelated one is opened.
struct DeckWindow : ::testing::Test {
  void SetUp() override {
    // SDL reads its video driver when it starts, so this has to come before the window opens. The
    // dummy driver needs no display. Setting BUNKER_TEST_X11 to anything, even an empty value,
    // keeps whatever driver the environment gives.
    if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  /// Into the lobby as a player at level 8 past the first stages, the window open; the lobby.
  MAIN_Play* Enter(bunker_test::GameFixture& game, engine::window::FrontEnd& window, const char* title) {
    // The fatal gtest macros need a void function, so this one records the failure and returns
    // null, and the tests assert on the result.
    EXPECT_NE(game.main, nullptr);
    if (game.main == nullptr || !game.ReachLobby()) return nullptr;
    game.StepFrames(2);
    UserInfo& user = *game.Main().GetUserInfo();
    user.LV = 8;
    user.GetStage(EContentType::Stage_Normal).Clear = 1003;
    // Runs after the level and the cleared stage are written, so that the check sees the new
    // values and not those of a fresh player.
    AlarmTable::CheckContentLock();
    window.AttachUi(game.ui.get());
    window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_TRUE(window.Open(title, 360, 640));
    // Null when the main screen is not the lobby. A window that failed to open is already recorded
    // by then, but does not stop the helper.
    return dynamic_cast<MAIN_Play*>(game.Ui().GetMainUI());
  }
  /// Draws `frames` frames.
  void Draw(engine::window::FrontEnd& window, bunker_test::GameFixture& game, int frames) {
    // Input, then the game step, then the drawing: the window ends up showing the state the step
    // just produced. Popups asked for by a test appear as these frames pass, so the tests look
    // them up after a Draw, not before.
    for (int i = 0; i < frames; ++i) {
      window.PumpEvents(game.engine);
      game.Step();
      window.Draw(game.engine);
    }
  }
  // Saves the picture, then takes a second capture to examine; no game step runs in between, so
  // both show the same state. The control names are relative to `root`, which therefore has to end
  // with a slash. A fatal failure here leaves this helper, not the calling test, which carries on
  // with its next picture.
  void Save(engine::window::FrontEnd& window, bunker_test::GameFixture& game, const char* name, const std::string& root,
            std::initializer_list<const char*> controls) {
    const std::filesystem::path dir = std::filesystem::path(BUNKER_BINARY_DIR) / "window_deck";
    // Succeeds without complaint when the folder already exists, so the tests can share it and run
    // in any order.
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(bunker_test::SavePicture(window, game.engine, dir / name));
    const engine::window::PixelImage image = window.Capture(game.engine);
    ASSERT_TRUE(image.IsValid());
    // Nine distinct colours are the least that pass; a blank or barely drawn screen stays at eight
    // or fewer.
    EXPECT_GT(DistinctColors(image), 8u) << name << ": not one flat colour";
    bunker_test::ExpectInsideWindow(window, game, root, controls);
  }
};

TEST_F(DeckWindow, WritesPngsOfTheDeckPageItsPowerBoxAndItsFilterBox) {
  bunker_test::GameFixture game;
  engine::window::FrontEnd window;
  MAIN_Play* lobby = Enter(game, window, "Bunker deck");
  ASSERT_NE(lobby, nullptr);
  UserInfo& user = *game.Main().GetUserInfo();
  // These writes touch the client's records alone, with no request to a server. Two of each chip
  // leave spares for the inventory even when one is worn.
  for (const int32_t idx : {20010, 20011, 20012, 20013, 20020, 20021, 20030, 20040, 20050, 20060}) user.GetItem(idx)._Cnt = 2;
  // Of these single pieces 10003 is put on below, while 10004 and 11003 stay unworn, which gives
  // the equipment tab something to list.
  user.GetItem(10003)._Cnt = 1;
  user.GetItem(10004)._Cnt = 1;
  user.GetItem(11003)._Cnt = 1;
  UDeck& deck = user.GetDeckInfo(-1);
  // One entry per chip slot, where 0 is an empty slot: the shield is filled completely and the
  // radar has one chip and two gaps, so the page is drawn with both cases.
  deck.GetChips(EEquipType::Shield) = {20013, 20011, 20010};
  deck.GetChips(EEquipType::Radar) = {20021, 0, 0};
  deck.Equip[EEquipType::Shield] = {10003, 0};
  lobby->OnClick_Deck();
  auto* page = dynamic_cast<Item_MAIN_Play_Lobby_Deck*>(lobby->GetTabItem(MAIN_Play::MenuItem::Deck));
  ASSERT_NE(page, nullptr);
  Draw(window, game, 30);
  Save(window, game, "deck.png", page->GetObject()->Path() + "/",
       {"Power/Value", "Equip/Shield/Slot", "Equip/Booster/Slot", "Tabs/Chip", "Presets/ViewItemPanel/Preset0",
        "Inventory/ViewItemPanel/Item0", "Bottom/Mix"});
  page->OnClick_Tab_Equip();
  Draw(window, game, 10);
  Save(window, game, "deck_equipment.png", page->GetObject()->Path() + "/",
       {"Tabs/Equip", "Inventory/ViewItemPanel/Item0", "Bottom/Dismantle"});

  deck.Equip[EEquipType::Radar] = {11003, 0};
  // The gear was changed behind the page's back, so the page has to be told. With false the
  // refresh announces the changed power, and the box awaited below comes from this call.
  page->SetDeck(false);
  Draw(window, game, 60);
  ASSERT_TRUE(game.Ui().IS_MsgUI());
  Save(window, game, "deck_power.png", "UIMng/MsgBox/Msg_Notice_Value_Change/", {"Frame/Msg", "Frame/Up", "Frame/BtnOK"});
  // The power box has to be gone before the filter is opened, otherwise the IS_MsgUI check further
  // down could be met by the old box.
  game.Ui().GetMsgBox()->OnYES();
  Draw(window, game, 30);

  page->OnClick_Sort();
  Draw(window, game, 30);
  ASSERT_TRUE(game.Ui().IS_MsgUI());
  Save(window, game, "deck_filter.png", "UIMng/MsgBox/Msg_Lobby_Deck_Filter/",
       {"Frame/EquipAll", "Frame/Equips/Equip1/Row", "Frame/Equips/Equip6/Row", "Frame/UnitAll",
        "Frame/Units/ViewItemPanel/Unit0", "Frame/BtnYes"});
}

// Walks through the deck's popups in one session. Popups that open from another are closed first,
// then the one beneath, so that GetLastPopup and the next picture deal with a single fresh popup.
TEST_F(DeckWindow, WritesPngsOfTheChipPopupItsOptionChangeTheGearPopupAndTheDetailPopup) {
  bunker_test::GameFixture game;
  engine::window::FrontEnd window;
  MAIN_Play* lobby = Enter(game, window, "Bunker deck popups");
  ASSERT_NE(lobby, nullptr);
  UserInfo& user = *game.Main().GetUserInfo();
  for (const int32_t idx : {20011, 20013, 20021}) user.GetItem(idx)._Cnt = 2;
  user.GetItem(10003)._Cnt = 1;
  user.GetItem(10004)._Cnt = 1;
  UDeck& deck = user.GetDeckInfo(-1);
  // The chip shown below is already in the first shield slot, so its popup is drawn for a worn
  // chip.
  deck.GetChips(EEquipType::Shield) = {20013, 0, 0};
  deck.Equip[EEquipType::Shield] = {10003, 0};
  lobby->OnClick_Deck();
  auto* page = dynamic_cast<Item_MAIN_Play_Lobby_Deck*>(lobby->GetTabItem(MAIN_Play::MenuItem::Deck));
  ASSERT_NE(page, nullptr);
  Draw(window, game, 20);
  page->ShowChipEquip(user.GetItem(20013), true);
  Draw(window, game, 30);
  PopupBase* chip = game.Ui().GetLastPopup(PopupName::Lobby_Deck_ChipEquip);
  ASSERT_NE(chip, nullptr);
  const std::string chipPath = chip->GetObject()->Path() + "/";
  Save(window, game, "deck_chip.png", chipPath,
       {"Frame/Icon", "Frame/Title", "Frame/Sockets/Socket0/Row", "Frame/Sockets/Socket2/Row", "Frame/BtnEquip",
        "Frame/BtnOptionChange"});
  // Opens the option change on top of the chip popup, which stays open underneath; that is why two
  // Close calls follow, the upper popup first.
  dynamic_cast<Lobby_Deck_ChipEquip*>(chip)->OnClick_ChangeChip();
  Draw(window, game, 30);
  PopupBase* change = game.Ui().GetLastPopup(PopupName::Lobby_Deck_ChipOptionChange);
  ASSERT_NE(change, nullptr);
  Save(window, game, "deck_chip_change.png", change->GetObject()->Path() + "/",
       {"Frame/Icon", "Frame/Cnt", "Frame/BtnChange", "Frame/BtnProb"});
  change->Close(0);
  chip->Close(-1);
  Draw(window, game, 30);

  page->OnClick_Tab_Equip();
  Draw(window, game, 10);
  // A std::any gives its value back only to a cast naming the exact stored type, so the widths are
  // spelled out: a plain 0 would be stored as int, not int64_t. The page goes along as an engine
  // reference.
  game.Ui().Set_Popup(PopupName::Lobby_Deck_GearEquip, {},
                      {std::any(int32_t{10004}), std::any(int64_t{0}), std::any(engine::Ref<Item_MAIN_Play_Lobby_Deck>(page))});
  Draw(window, game, 30);
  PopupBase* gear = game.Ui().GetLastPopup(PopupName::Lobby_Deck_GearEquip);
  ASSERT_NE(gear, nullptr);
  Save(window, game, "deck_gear.png", gear->GetObject()->Path() + "/",
       {"Frame/Current/Icon/Row", "Frame/Select/Icon/Row", "Frame/Select/Power", "Frame/BtnEquip", "Frame/BtnDismantle"});
  gear->Close(-1);
  Draw(window, game, 30);
  // Shield gear 10003 and its chip were set at the start, so the detail popup has a worn piece and
  // a filled first chip line to show.
  page->OnClick_Equip_Shield();
  Draw(window, game, 30);
  PopupBase* detail = game.Ui().GetLastPopup(PopupName::Lobby_Deck_EquipDetail);
  ASSERT_NE(detail, nullptr);
  Save(window, game, "deck_detail.png", detail->GetObject()->Path() + "/",
       {"Frame/Icon", "Frame/Name", "Frame/TabChip", "Frame/ChipStat/Line0/Row", "Frame/BtnUpgrade", "Frame/BtnOption"});
  detail->Close(0);
  Draw(window, game, 30);

  user.GetItem(20010)._Cnt = 5;
  user.GetItem(20021)._Cnt = 7;
  // The map pairs a chip's index with an amount. It has three entries, hence the check on Chip2,
  // the third row.
  game.Ui().Set_Popup(PopupName::Lobby_Deck_Mix, {},
                      {std::any(std::map<int32_t, int64_t>{{20010, 5}, {20021, 5}, {20011, 5}})});
  Draw(window, game, 30);
  PopupBase* mix = game.Ui().GetLastPopup(PopupName::Lobby_Deck_Mix);
  ASSERT_NE(mix, nullptr);
  Save(window, game, "deck_mix.png", mix->GetObject()->Path() + "/",
       {"Frame/Chips/ViewItemPanel/Chip0", "Frame/Chips/ViewItemPanel/Chip2", "Frame/BtnMix"});
  mix->Close(0);
  Draw(window, game, 30);

  // Opens with a filter already chosen: grades 3 and 4, and tier row 2, which keeps tiers 21 - 2 =
  // 19 and below. Both "all" toggles are thus drawn in their off state.
  game.Ui().Set_MsgBox(PopupName::Msg_Lobby_Deck_Filter_Dismantle, {}, {std::any(std::set<int>{3, 4}), std::any(2)});
  Draw(window, game, 30);
  ASSERT_TRUE(game.Ui().IS_MsgUI());
  Save(window, game, "deck_dismantle_filter.png", "UIMng/MsgBox/Msg_Lobby_Deck_Filter_Dismantle/",
       {"Frame/GradeAll", "Frame/Grades/Grade0/Row", "Frame/Grades/Grade6/Row", "Frame/TierAll",
        "Frame/Tiers/ViewItemPanel/Tier0", "Frame/BtnYes"});
}

// One upgrade popup hosts all four pages, and StateChange swaps them in place. The popup's path
// therefore stays valid as the root for every page picture, while the message boxes opened in
// between have paths of their own.
TEST_F(DeckWindow, WritesPngsOfTheUpgradePopupsLevelOptionDismantleAndAscendPages) {
  bunker_test::GameFixture game;
  engine::window::FrontEnd window;
  MAIN_Play* lobby = Enter(game, window, "Bunker deck upgrade");
  ASSERT_NE(lobby, nullptr);
  UserInfo& user = *game.Main().GetUserInfo();
  // Spare pieces are needed for the dismantle page, whose list must have at least one row, Equip0.
  for (const int32_t idx : {10002, 10003, 11003, 12001}) user.GetItem(idx)._Cnt = 2;
  user.GetItem(10004)._Cnt = 1;
  user.GetItem(2010)._Cnt = 30;
  user.GetItem(2)._Cnt = 5000;
  // The address of the stored record, not a copy: the options written through it are the ones the
  // option page draws. The cast fails if the item is not held as equipment.
  auto* legend = dynamic_cast<UItem_Equip*>(&user.GetItem(10004));
  ASSERT_NE(legend, nullptr);
  legend->CurrentOptions = {{0, {110, 12}}, {1, {120, 40}}, {2, {140, 25}}, {3, {111, 7}}};
  UDeck& deck = user.GetDeckInfo(-1);
  deck.Equip[EEquipType::Shield] = {10004, 0};
  deck.GetChips(EEquipType::Shield) = {20013, 20011, 0};
  user.GetEquip(EEquipType::Shield).LV = 3;
  lobby->OnClick_Deck();
  Draw(window, game, 20);
  game.Ui().Set_Popup(PopupName::Lobby_Deck_Upgrade);
  Draw(window, game, 30);
  auto* host = dynamic_cast<Lobby_Deck_Upgrade*>(game.Ui().GetLastPopup(PopupName::Lobby_Deck_Upgrade));
  ASSERT_NE(host, nullptr);
  const std::string root = host->GetObject()->Path() + "/";
  Save(window, game, "deck_upgrade.png", root,
       {"Tabs/Upgrade", "Tabs/Ascend", "Frame/Pages/Item_Lobby_Deck_Equip_Upgrade/Select/Row",
        "Frame/Pages/Item_Lobby_Deck_Equip_Upgrade/Level/Row/Pair", "Frame/Pages/Item_Lobby_Deck_Equip_Upgrade/Price0",
        "Frame/Pages/Item_Lobby_Deck_Equip_Upgrade/BtnAll", "Frame/Pages/Item_Lobby_Deck_Equip_Upgrade/Slots/Booster/Row"});
  host->StateChange(EContentType::Equip_Option);
  Draw(window, game, 10);
  Save(window, game, "deck_option.png", root,
       {"Frame/Pages/Item_Lobby_Deck_Equip_Option/Select/Row", "Frame/Pages/Item_Lobby_Deck_Equip_Option/Slots/Booster/Row",
        "Frame/Pages/Item_Lobby_Deck_Equip_Option/Options/ViewItemPanel/Option3",
        "Frame/Pages/Item_Lobby_Deck_Equip_Option/ScrapPrice", "Frame/Pages/Item_Lobby_Deck_Equip_Option/BtnRefine"});
  // The box receives a pointer to this local, so it has to stay alive until the box is dismissed
  // with OnYES below.
  UItem_Equip rolled;
  rolled.Idx = 10004;
  rolled.BeforeOptions = {{0, {110, 12}}, {1, {120, 22}}, {2, {140, 30}}, {3, {111, 7}}};
  rolled.CurrentOptions = {{0, {110, 12}}, {1, {120, 40}}, {2, {111, 18}}, {3, {111, 7}}};
  game.Ui().Set_MsgBox(PopupName::Msg_Notice_Option_Change, {}, {std::any(&rolled)});
  Draw(window, game, 60);
  ASSERT_TRUE(game.Ui().IS_MsgUI());
  Save(window, game, "deck_option_result.png", "UIMng/MsgBox/Msg_Notice_Option_Change/",
       {"Frame/Rows/Row0", "Frame/Rows/Row1", "Frame/BtnOK"});
  game.Ui().GetMsgBox()->OnYES();
  Draw(window, game, 30);
  // The cast settles which pointer type the std::any holds, since a later any_cast has to match it
  // exactly.
  game.Ui().Set_MsgBox(PopupName::Msg_Lobby_Deck_EquipOption_Prob, {},
                       {std::any(static_cast<const TItemInfoData*>(ItemLook::Record(10004)))});
  Draw(window, game, 30);
  ASSERT_TRUE(game.Ui().IS_MsgUI());
  Save(window, game, "deck_option_odds.png", "UIMng/MsgBox/Msg_Lobby_Deck_EquipOption_Prob/",
       {"Frame/Cnt/ViewItemPanel/Row1", "Frame/System/ViewItemPanel/Row3", "Frame/Value/ViewItemPanel/Row0", "Frame/BtnOK"});
  game.Ui().GetMsgBox()->OnYES();
  Draw(window, game, 30);
  game.Ui().Set_MsgBox(PopupName::Msg_Lobby_Deck_EquipEffect_Prob);
  Draw(window, game, 30);
  ASSERT_TRUE(game.Ui().IS_MsgUI());
  Save(window, game, "deck_effect_odds.png", "UIMng/MsgBox/Msg_Lobby_Deck_EquipEffect_Prob/",
       {"Frame/Rows/ViewItemPanel/Star0", "Frame/Rows/ViewItemPanel/Star2", "Frame/BtnOK"});
  // Opened while the box with the star rows is still up, so two boxes are now stacked. The 2
  // passed here goes with the Star2 row checked before.
  game.Ui().Set_MsgBox(PopupName::Msg_Lobby_Deck_Effect_Prob, {}, {std::any(2)});
  Draw(window, game, 30);
  Save(window, game, "deck_effect_star_odds.png", "UIMng/MsgBox/Msg_Lobby_Deck_Effect_Prob/",
       {"Frame/Title", "Frame/Rows/ViewItemPanel/Row0", "Frame/Rows/ViewItemPanel/Row5", "Frame/BtnOK"});
  // Answers the upper box; the second OnYES below asks for the box again and answers the one
  // underneath. Both must go before the pages are pictured again.
  game.Ui().GetMsgBox()->OnYES();
  Draw(window, game, 30);
  game.Ui().GetMsgBox()->OnYES();
  Draw(window, game, 30);
  host->StateChange(EContentType::Equip_Dismantle);
  Draw(window, game, 10);
  Save(window, game, "deck_dismantle.png", root,
       {"Frame/Pages/Item_Lobby_Deck_Equip_Dismantle/List/ViewItemPanel/Equip0",
        "Frame/Pages/Item_Lobby_Deck_Equip_Dismantle/Yield/Scrap", "Frame/Pages/Item_Lobby_Deck_Equip_Dismantle/BtnDismantle"});
  host->StateChange(EContentType::Equip_Ascend);
  Draw(window, game, 10);
  Save(window, game, "deck_ascend.png", root,
       {"Frame/Pages/Item_Lobby_Deck_Equip_Ascend/Select/Row", "Frame/Pages/Item_Lobby_Deck_Equip_Ascend/BtnAscend",
        "Frame/Pages/Item_Lobby_Deck_Equip_Ascend/Slots/Booster/Row"});
}

TEST_F(DeckWindow, WritesPngsOfTheTrainingPopupsUpgradeCannonAndBunkerSkinPages) {
  bunker_test::GameFixture game;
  engine::window::FrontEnd window;
  MAIN_Play* lobby = Enter(game, window, "Bunker deck training");
  ASSERT_NE(lobby, nullptr);
  UserInfo& user = *game.Main().GetUserInfo();
  user.GetItem(2)._Cnt = 5000;
  user.GetItem(6002)._Cnt = 4;
  user.Bunker.LV = 3;
  user.Bunker.Upgrade = {2, 5, 1};
  // Skin 100 is owned and worn, which the bunker page needs for its Owned controls. No cannon skin
  // is granted, and the cannon page is checked for its Unlock controls instead.
  user.Skin[100] = 3;
  user.Bunker.Skin[ESkinType::Bunker] = 100;
  lobby->OnClick_Deck();
  Draw(window, game, 20);
  game.Ui().Set_Popup(PopupName::Lobby_Deck_Training);
  Draw(window, game, 40);
  auto* host = dynamic_cast<Lobby_Deck_Training*>(game.Ui().GetLastPopup(PopupName::Lobby_Deck_Training));
  ASSERT_NE(host, nullptr);
  const std::string root = host->GetObject()->Path() + "/";
  const std::string up = "Frame/Pages/Item_Lobby_Deck_Training_Upgrade/";
  // The c_str pointers refer to temporary strings that live until the end of this whole statement.
  // Save finishes within it, so they are valid throughout the check; storing the list for later
  // would leave them dangling.
  Save(window, game, "deck_training.png", root,
       {"Tabs/Upgrade", "Tabs/BunkerSkin", (up + "Head/TitleGrade/Title").c_str(), (up + "Bar/Track").c_str(),
        (up + "Cards/Card0/Progress").c_str(), (up + "Cards/Card2/Prices/Price0").c_str(), "Frame/BtnClose"});
  // The pages share the popup as host, so `root` is kept and just the page prefix changes.
  host->StateChange(EContentType::Training_WeaponSkin);
  Draw(window, game, 10);
  const std::string cannon = "Frame/Pages/Item_Lobby_Deck_Training_WeaponSkin/";
  Save(window, game, "deck_training_cannon.png", root,
       {(cannon + "Show/Weapon").c_str(), (cannon + "Show/Title").c_str(), (cannon + "Stats/Stat0").c_str(),
        (cannon + "Icons/ViewItemPanel/Skin0").c_str(), (cannon + "Unlock/Btn").c_str(), (cannon + "Unlock/Price").c_str()});
  host->StateChange(EContentType::Training_BunkerSkin);
  Draw(window, game, 10);
  const std::string bunker = "Frame/Pages/Item_Lobby_Deck_Training_BunkerSkin/";
  Save(window, game, "deck_training_bunker.png", root,
       {(bunker + "Show/Bunker").c_str(), (bunker + "Show/Star").c_str(), (bunker + "Stats/Stat0").c_str(),
        (bunker + "Owned/EquipBtn").c_str(), (bunker + "Owned/RankUpBtn").c_str(), (bunker + "Icons/ViewItemPanel/Skin1").c_str()});
}

TEST_F(DeckWindow, WritesAPngOfTheMergeCardBox) {
  bunker_test::GameFixture game;
  engine::window::FrontEnd window;
  ASSERT_NE(Enter(game, window, "Bunker merge cards"), nullptr);
  const ToolData* td = ManagerLocator::TDATA();
  ASSERT_NE(td, nullptr);
  // -1 means no merge card found yet. The loop keeps the unit of the first one and passes over
  // later ones, so the test follows the table instead of fixing a unit number.
  int unit = -1;
  for (const TCardInfoData* card : td->Get_TCardInfos(false))
    if (card != nullptr && card->Type == ECardType::Mix && unit < 0) unit = card->Unit;
  ASSERT_GE(unit, 0) << "our table has a merge card";
  // The box is opened from the lobby with an empty battle host, as no battle is running. The
  // pointer is still wrapped in its full type so that the std::any holds a shared_ptr and not a
  // bare null.
  game.Ui().Set_MsgBox(PopupName::Msg_Battle_MixInfo, {}, {std::any(unit), std::any(std::shared_ptr<BattleScreenHost>())});
  Draw(window, game, 40);
  ASSERT_TRUE(game.Ui().IS_MsgUI());
  Save(window, game, "merge_cards.png", "UIMng/MsgBox/Msg_Battle_MixInfo/",
       {"Frame/Partners/ViewItemPanel", "Frame/Cards/FirstSlot/First", "Frame/Cards/ResultSlot/Result", "Frame/Cards/Get",
        "Frame/BtnOK"});
}

}  // namespace
