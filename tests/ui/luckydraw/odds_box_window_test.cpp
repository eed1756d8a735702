// The draw odds box and a lucky draw's introduction and drop rates drawn by the window front end
// over the lobby, saved as PNGs in a folder of their own under the build folder: their controls
// lie inside the pictures and the pictures are not one flat colour.
#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <filesystem>

#include "core/managers/ui_mng.h"
#include "engine/window/front_end.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/luckydraw/luckydraw_window.h"
#include "ui/boxes/msg_gacha_info.h"
#include "ui/boxes/msg_luckydraw_record.h"
#include "user/records/event_luckydraw.h"
#include "user/user_info.h"

namespace {

TEST(OddsBoxWindow, WritesAPngOfTheOddsBox) {
  if (std::getenv("BUNKER_TEST_X11") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  bunker_test::GameFixture game;
  engine::window::FrontEnd window;
  ASSERT_NE(game.main, nullptr);
  ASSERT_TRUE(game.ReachLobby());
  window.AttachUi(game.ui.get());
  window.SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(window.Open("Bunker odds", 360, 640));
  UserInfo& user = *game.Main().GetUserInfo();
  // The grid's single draw: eight prizes of one display name, its group by weight.
  ASSERT_NE(game.Ui().Set_MsgBox(PopupName::Msg_GachaInfo, {}, {std::any(&user.GetBuyInfo(1301))}), nullptr);
  bunker_test::DrawLuckyDrawPicture(window, game, "odds_box.png", "UIMng/MsgBox/Msg_GachaInfo/", {"Frame/List/Row0", "Frame/Tab0", "Frame/BtnClose"});
  ASSERT_TRUE(game.ui->Click("UIMng/MsgBox/Msg_GachaInfo/Frame/BtnClose"));
  game.StepFrames(30);

  // The orb lucky draw as the server announces it, with two winners.
  auto held = std::make_shared<Event_LuckyDraw>();
  Event_LuckyDraw& orb = *held;
  orb.Bind(&user);
  orb.EUID = 6002;
  orb.Title = 87052;
  orb.Msg = 87053;
  orb.UIKey = "Orb";
  orb.Info = "LuckyDraw_Mileage|LuckyDraw|2|2|2|7101|7102|0|1006|0|3|1001|Draw|4";
  orb.InfoCheck();
  user.DIC_EventList_EUID[orb.EUID] = held;
  ASSERT_NE(game.Ui().Set_MsgBox(PopupName::Msg_LuckyDraw_Intro, {}, {std::any(static_cast<SEvent_Base*>(&orb))}), nullptr);
  bunker_test::DrawLuckyDrawPicture(window, game, "luckydraw_intro.png", "UIMng/MsgBox/Msg_LuckyDraw_Intro/",
              {"Frame/Img", "Frame/Skins/Skin0", "Frame/BtnOK"});
  ASSERT_TRUE(game.ui->Click("UIMng/MsgBox/Msg_LuckyDraw_Intro/Frame/BtnOK"));
  game.StepFrames(30);
  ASSERT_NE(game.Ui().Set_MsgBox(PopupName::Msg_LuckyDraw_Prob, {}, {std::any(static_cast<SEvent_Base*>(&orb))}), nullptr);
  bunker_test::DrawLuckyDrawPicture(window, game, "luckydraw_prob.png", "UIMng/MsgBox/Msg_LuckyDraw_Prob/", {"Frame/Scroll/Content", "Frame/BtnOK"});
  ASSERT_TRUE(game.ui->Click("UIMng/MsgBox/Msg_LuckyDraw_Prob/Frame/BtnOK"));
  game.StepFrames(30);
  auto* record = dynamic_cast<Msg_LuckyDraw_Record*>(
      game.Ui().Set_MsgBox(PopupName::Msg_LuckyDraw_Record, {}, {std::any(static_cast<SEvent_Base*>(&orb))}));
  ASSERT_NE(record, nullptr);
  const int64_t now = user.ServerTimeMs();
  const auto winner = [](std::string nick, int32_t lv, int32_t draw, int64_t time, int32_t item, int32_t cnt) {
    Event_LuckyDraw::RecordData r;
    r.NickName = std::move(nick);
    r.LV = lv;
    r.DrawCnt = draw;
    r.Time = time;
    r.Reward.Type = ERewardType::Item;
    r.Reward.Idx = item;
    r.Reward.Cnt = cnt;
    return r;
  };
  orb.Records = {winner("<b>Zhang</b>", 12, 80, now - 3 * 3'600'000, 7, 3), winner("Guan", 5, 31, now - 2 * 86'400'000, 6002, 1)};
  // The window tests' link has no server: its refusal is closed before the picture.
  game.StepFrames(120);
  for (const char* ok : {"UIMng/MsgBox/Msg_Notice/Frame/BtnOK", "UIMng/MsgBox/Msg_OK/Frame/BtnOK"}) game.ui->Click(ok);
  game.StepFrames(40);
  EXPECT_EQ(game.Ui().GetMsgBox(), record) << "the refusal's box is closed";
  record->SetList();
  bunker_test::DrawLuckyDrawPicture(window, game, "luckydraw_record.png", "UIMng/MsgBox/Msg_LuckyDraw_Record/",
              {"Frame/SubTitle", "Frame/Scroll/Content", "Frame/BtnOK"});
  EXPECT_EQ(record->GetRows().size(), 2u);
  user.DIC_EventList_EUID.erase(orb.EUID);
}

}  // namespace
