// The settings popup on its mailbox tab, and one post opened from it, drawn by the window front
// end and saved as PNGs in a folder of their own under the build folder; their named controls lie
// inside the pictures, which are not one flat colour.
#include <gtest/gtest.h>

#include "tests/ui/window_pictures.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/managers/ui_mng.h"
#include "engine/ui/ui_system.h"
#include "engine/window/front_end.h"
#include "engine/window/png_image.h"
#include "tests/ui/game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/setting/item_lobby_setting_mail.h"
#include "ui/setting/lobby_setting.h"
#include "ui/setting/lobby_setting_mail_info_coupang.h"
#include "user/user_info.h"

namespace {

using bunker_test::DistinctColors;

// The server time in milliseconds that the mailbox test pins through a hook. Expiry times are
// built from it, so the time left does not depend on the day the test runs.
constexpr int64_t kNow = 1'800'000'000'000;
constexpr int64_t kHour = 3'600'000;

// The expiry is given as milliseconds after kNow: 5 * kHour gives kNow + 18'000'000. The message
// holds the body first and the title second, and the partner test relies on that order when it
// replaces entry 0.
UPost MakePost(int64_t uid, PostType type, const std::string& title, std::vector<RewardInfo> rewards, int64_t expiresIn,
               bool got = false) {
  UPost p;
  p.UID = uid;
  p.Type = static_cast<int32_t>(type);
  p.Msg[LanguageCode::EN] = {title + ": thank you for playing. Here is something for the road.", title};
  p.Rewards = std::move(rewards);
  p.ETime = kNow + expiresIn;
  p.IsGet = got;
  return p;
}

RewardInfo Item(int idx, int64_t cnt) {
  RewardInfo r;
  r.Type = ERewardType::Item;
  r.Idx = idx;
  r.Cnt = cnt;
  return r;
}

// Runs until the popup has been seen started for 30 frames, which lets it settle before a picture
// is taken, or gives up after 1200 frames. It reports nothing on giving up, so callers check
// IsStart or what follows. Stepping before drawing makes each frame show the state just reached.
void Draw(engine::window::FrontEnd& window, bunker_test::GameFixture& game, const PopupBase& popup) {
  for (int i = 0, opened = 0; i < 1200 && opened < 30; ++i) {
    window.PumpEvents(game.engine);
    game.Step();
    window.Draw(game.engine);
    if (popup.IsStart()) ++opened;
  }
}

/// The game in the lobby with the window open on it.
struct Scene {
  // The members are already built when this body runs, but the window is opened only in Open, so
  // the driver is chosen in time. Setting BUNKER_TEST_X11 to anything leaves the driver as it is;
  // otherwise the last argument replaces a value already present.
  Scene() {
    if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  // Must succeed before Draw or Save is used. The null check comes first because reaching the
  // lobby needs a game that was created.
  bool Open(const char* title) {
    if (game.main == nullptr || !game.ReachLobby()) return false;
    game.StepFrames(2);
    window.AttachUi(game.ui.get());
    window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return window.Open(title, 360, 640);
  }
  /// Saves the picture under the build folder's "window_mailbox" and checks it is no flat colour.
  void Save(const char* name) {
    const std::filesystem::path dir = std::filesystem::path(BUNKER_BINARY_DIR) / "window_mailbox";
    std::filesystem::create_directories(dir);
    // A failed ASSERT leaves only this method, so the calling test goes on to its next statement.
    ASSERT_TRUE(bunker_test::SavePicture(window, game.engine, dir / name));
    // Captured afresh from the window; the colour count does not read the saved file back.
    const engine::window::PixelImage image = window.Capture(game.engine);
    ASSERT_TRUE(image.IsValid());
    EXPECT_GT(DistinctColors(image), 8u) << name << ": not one flat colour";
  }
  // Declared before the window so that it is destroyed after it: the window holds a plain pointer
  // to this game's UI.
  bunker_test::GameFixture game;
  engine::window::FrontEnd window;
};

TEST(SettingWindow, WritesPngsOfTheMailboxAndOfAPostWithTheirControlsInsideThePictures) {
  Scene scene;
  ASSERT_TRUE(scene.Open("Bunker mailbox"));
  bunker_test::GameFixture& game = scene.game;
  UserInfo& user = *game.Main().GetUserInfo();
  // The hooks are copied, changed and set back, so the others stay as the game installed them.
  UserInfoHooks hooks = user.GetHooks();
  hooks.ServerTimeMs = [] { return kNow; };
  user.SetHooks(hooks);
  // Listed out of display order. With purchases first and then the newest ids, the rows become 13,
  // 14, 12, 11, so Row3 is the welcome gift.
  user.Posts = {MakePost(11, PostType::Normal, "Welcome gift", {Item(2, 3000), Item(4, 100)}, 70 * kHour),
                MakePost(12, PostType::Normal, "Maintenance", {Item(4, 50)}, 5 * kHour, true),
                MakePost(13, PostType::ShopBuy, "Starter pack", {Item(6, 3)}, 700 * kHour),
                MakePost(14, PostType::Normal, "Weekend bonus", {Item(2, 500)}, 30 * 60'000)};
  auto* setting = dynamic_cast<Lobby_Setting*>(game.Ui().Set_Popup(PopupName::Lobby_Setting, {}, {EContentType::Mail}));
  ASSERT_NE(setting, nullptr);
  auto* page = dynamic_cast<Item_Lobby_Setting_Mail*>(setting->MenuItem(EContentType::Mail));
  ASSERT_NE(page, nullptr);
  Draw(scene.window, game, *setting);
  ASSERT_TRUE(setting->IsStart());
  // No server answers this game: its connection notice goes, and the list is shown as it would
  // be on its arrival.
  game.StepUntil([&] { return game.Ui().IS_MsgUI(); }, 600);
  // Closing one box can bring up another, so this repeats until none is left. Each wait ends when
  // the front box is a different one or gone, or after 120 steps.
  while (MsgBoxBase* box = game.Ui().GetMsgBox()) {
    box->Close(0);
    game.StepUntil([&] { return game.Ui().GetMsgBox() != box; }, 120);
  }
  // The posts were put into the user record by hand, so the page has to be told to read them.
  page->ReadList();
  Draw(scene.window, game, *setting);
  // Four rows, because the post already received keeps its place in the list.
  ASSERT_EQ(page->MailList().size(), 4u);
  scene.Save("mailbox.png");
  const std::string mail = "UIMng/Popup/Lobby_Setting/Frame/";
  bunker_test::ExpectControlsInside(*game.ui, scene.window, mail,
                                    {"Title", "BtnClose", "Tabs/Config", "Tabs/Mail", "Tabs/Notice",
                                     "Pages/Item_Setting_Mail/Scroll/ViewItemPanel/Row0",
                                     "Pages/Item_Setting_Mail/Scroll/ViewItemPanel/Row3", "Pages/Item_Setting_Mail/ReceiveAll"});

  // The oldest post opened from its row.
  ASSERT_TRUE(game.ui->Click(mail + "Pages/Item_Setting_Mail/Scroll/ViewItemPanel/Row3"));
  // Gives the tap time to open the post before the popup is looked up.
  game.StepFrames(2);
  PopupBase* info = game.Ui().GetLastPopup(PopupName::Lobby_Setting_MailInfo);
  ASSERT_NE(info, nullptr);
  Draw(scene.window, game, *info);
  scene.Save("mail_info.png");
  bunker_test::ExpectControlsInside(*game.ui, scene.window, "UIMng/Popup/Lobby_Setting_MailInfo/Frame/",
                                    {"Title", "BtnClose", "Desc/Text", "Rewards", "Btn"});
}

TEST(SettingWindow, WritesAPngOfThePartnerPostWithItsControlsInsideThePicture) {
  Scene scene;
  ASSERT_TRUE(scene.Open("Bunker partner post"));
  bunker_test::GameFixture& game = scene.game;
  UPost post = MakePost(21, PostType::Coupang, "Partner offer", {Item(4, 20)}, 48 * kHour);
  // Replaces only the body; the title stays "Partner offer".
  post.Msg[LanguageCode::EN][0] = "Look at a product of our partner and receive 20 gems.";
  CoupangReward::RESData data;
  CoupangReward::Product product;
  product.productId = 102;
  product.productName = "Signal lamp";
  product.productPrice = 1'234'567;
  product.productUrl = "https://partner.example/product/102";
  data.result = {product};
  auto* page = game.Ui().Set_Popup(PopupName::Lobby_Setting_MailInfo_Coupang, {}, {post, data, std::function<void()>{}});
  ASSERT_NE(page, nullptr);
  Draw(scene.window, game, *page);
  // Draw also returns when the popup never starts, so this check keeps a half-open page from being
  // saved.
  ASSERT_TRUE(page->IsStart());
  scene.Save("mail_partner.png");
  bunker_test::ExpectControlsInside(*game.ui, scene.window, "UIMng/Popup/Lobby_Setting_MailInfo_Coupang/Frame/",
                                    {"Title", "BtnClose", "Desc", "Product", "Product/Probuct", "Product/Loading", "Rewards", "Btn"});
}

}  // namespace
