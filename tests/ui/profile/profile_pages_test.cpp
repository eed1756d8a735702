// The profile pages against the stand-in server run in-process, driven by taps from the lobby's
// top bar: the page shows the level, the player code (copied on its button) and the stages
// cleared; the chooser lists every picture, refuses the picture in use with message 41 and sends
// nothing, dims equip under a picture still locked with its condition shown, and equips an
// unlocked one on both sides; the page shows the new picture once the chooser closes.
#include <gtest/gtest.h>

#include <string>

#include "core/managers/content_notices.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "engine/services/device_stand_in.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "server/player_store.h"
#include "tables/mission_tables.h"
#include "tables/tool_data.h"
#include "tests/ui/server_game_fixture.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/profile/lobby_profile.h"
#include "ui/profile/lobby_profile_custom.h"
#include "user/user_info.h"

namespace {

constexpr const char* kProfileBtn = "UIMng/Main/Play/Top/Huds/Profile";
constexpr const char* kPage = "UIMng/Popup/Lobby_Profile/Frame/";
constexpr const char* kChooser = "UIMng/Popup/Lobby_Profile_Custom/Frame/";
constexpr int kLockedIcon = 2;    // opens at player level 10
constexpr int kStageIcon = 4;     // opens once normal stage 10 is cleared
constexpr int kNormalStage10 = 1010;

class ProfilePages : public bunker_test::ServerGameTest {
protected:
  void SetUp() override {
    ServerGameTest::SetUp();
    FirstStartToTheLobby();
    ASSERT_TRUE(StepUntil([&] { return game_->engine.Find(kProfileBtn) != nullptr; }));
  }
  const ToolData& Td() const { return *game_->Main().GetToolData(); }
  std::string Text(const std::string& path) const {
    const engine::Object* o = game_->engine.Find(path);
    const auto* t = o != nullptr ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t != nullptr ? t->text : "<none>";
  }
  bool Shown(const std::string& path) const {
    const engine::Object* o = game_->engine.Find(path);
    return o != nullptr && o->ActiveInHierarchy();
  }
  template <typename T>
  T* WaitTop() {
    T* page = nullptr;
    EXPECT_TRUE(StepUntil([&] {
      page = dynamic_cast<T*>(game_->Ui().GetLastPopup());
      return page != nullptr && page->IsStart();
    }));
    return page;
  }
  /// The notice on top reads `msg`; it is closed.
  void ExpectNotice(int msg) {
    ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() != nullptr; }));
    EXPECT_EQ(game_->Ui().GetMsgBox()->GetMsgText(), Td().GetString(ToolData::StringTable::MsgBox, msg));
    Tap("UIMng/MsgBox/Msg_Notice/Frame/BtnOK");
    ASSERT_TRUE(StepUntil([&] { return game_->Ui().GetMsgBox() == nullptr; }));
  }
  int64_t ServerIcon() {
    int64_t icon = -1;
    Store().Read([&] {
      return Store().Statement("SELECT profile_icon FROM users WHERE user_no = ?1", {User().UserNo},
                               [&](const auto& st) { icon = st.Int(0); });
    });
    return icon;
  }
};

TEST_F(ProfilePages, ThePageShowsThePlayerAndTheChooserEquipsOnlyAnUnlockedNewPicture) {
  Tap(kProfileBtn);
  Lobby_Profile* page = WaitTop<Lobby_Profile>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Text(std::string(kPage) + "Lv"), Td().GetString(Lobby_Profile::kUiLevel, {User().LV}));
  EXPECT_EQ(Text(std::string(kPage) + "ExpBar/Exp"), std::to_string(User().Exp()) + "/" + std::to_string(User().MaxExp()));
  EXPECT_EQ(Text(std::string(kPage) + "Code/UserId"), User().CSID);
  EXPECT_EQ(Text(std::string(kPage) + "NormalStage"), Td().GetString(Lobby_Profile::kUiNoStage)) << "nothing cleared";
  EXPECT_EQ(Text(std::string(kPage) + "EliteStage"), Td().GetString(Lobby_Profile::kUiNoStage));
  EXPECT_EQ(Text(std::string(kPage) + "NickName"), User().Name);
  Tap(std::string(kPage) + "Code/BtnCopy");
  ExpectNotice(Lobby_Profile::kMsgCodeCopied);
  EXPECT_EQ(game_->Main().GetDevice()->Clipboard(), User().CSID);

  // Normal stage 10 cleared on both sides opens the fourth picture; it was just won.
  ASSERT_TRUE(Store().Write([&] { return Store().RecordClear({1, kNormalStage10, 3, {0, 0, 0}, 10, 60, 100}, User().UserNo); }));
  User().GetStage(EContentType::Stage_Normal).Clear = kNormalStage10;
  User().NewProfile = {kStageIcon};
  game_->Main().Notices().Check_Alram(EContentType::Profile);
  const int before = User().Info[EProfilePos::Icon];

  Tap(std::string(kPage) + "EditBtn");
  Lobby_Profile_Custom* chooser = WaitTop<Lobby_Profile_Custom>();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->Pos(), EProfilePos::Icon);
  EXPECT_EQ(chooser->Count(), Td().Get_TProfileInfos(EProfilePos::Icon)->size());
  EXPECT_EQ(chooser->SelectedIdx(), before);
  EXPECT_TRUE(Shown(std::string(kChooser) + "IconBtn/Alram")) << "a new picture waits";

  // The first picture (open to all) is put on when it is not yet; then it is the one in use:
  // message 41, nothing sent.
  const std::string first = std::string(kChooser) + "Scroll/ViewItemPanel/Row0";
  Tap(first);
  if (before != 1) {
    Tap(std::string(kChooser) + "EquipBtn");
    ASSERT_TRUE(StepUntil([&] { return User().Info[EProfilePos::Icon] == 1 && !chooser->IsSending(); }));
  }
  EXPECT_TRUE(Shown(first + "/Use"));
  Tap(std::string(kChooser) + "EquipBtn");
  EXPECT_FALSE(Web().IsNetConnect());
  ExpectNotice(Lobby_Profile_Custom::kMsgInUse);

  // A locked picture: equip dimmed, its condition shown.
  const std::string locked = std::string(kChooser) + "Scroll/ViewItemPanel/Row" + std::to_string(kLockedIcon - 1);
  Tap(locked);
  EXPECT_EQ(chooser->SelectedIdx(), kLockedIcon);
  EXPECT_TRUE(Shown(std::string(kChooser) + "EquipBtn/Disable"));
  EXPECT_TRUE(Shown(std::string(kChooser) + "Desc"));
  EXPECT_EQ(Text(std::string(kChooser) + "Desc"), Td().Get_TProfileInfo(EProfilePos::Icon, kLockedIcon)->GetMsg(Td()));
  Tap(std::string(kChooser) + "EquipBtn");
  EXPECT_FALSE(Web().IsNetConnect()) << "a dimmed equip sends nothing";

  // The unlocked new picture: its mark goes once looked at; equip changes it on both sides.
  const std::string row = std::string(kChooser) + "Scroll/ViewItemPanel/Row" + std::to_string(kStageIcon - 1);
  EXPECT_TRUE(Shown(row + "/New"));
  Tap(row);
  EXPECT_TRUE(User().NewProfile.empty());
  EXPECT_FALSE(Shown(row + "/New"));
  EXPECT_FALSE(Shown(std::string(kChooser) + "EquipBtn/Disable"));
  EXPECT_FALSE(Shown(std::string(kChooser) + "Desc"));
  Tap(std::string(kChooser) + "EquipBtn");
  ASSERT_TRUE(StepUntil([&] { return User().Info[EProfilePos::Icon] == kStageIcon; }));
  ASSERT_TRUE(StepUntil([&] { return !chooser->IsSending(); }));
  EXPECT_EQ(ServerIcon(), kStageIcon);
  EXPECT_TRUE(Shown(row + "/Use"));

  // Closing the chooser refreshes the page with the new picture.
  Tap(std::string(kChooser) + "BtnClose");
  ASSERT_TRUE(StepUntil([&] { return dynamic_cast<Lobby_Profile*>(game_->Ui().GetLastPopup()) != nullptr; }));
  const engine::Object* icon = game_->engine.Find(std::string(kPage) + "Profile/Icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetComponent<engine::ui::Image>()->sprite, Td().Get_TProfileInfo(EProfilePos::Icon, kStageIcon)->Image);
}

TEST_F(ProfilePages, TheExperienceLineReadsItsNumbersBelowTheTopLevelAndTheTopTextAtIt) {
  struct Case {
    int level;
    bool top;
  };
  const int maxLevel = Td().Get_UserMaxLV();
  ASSERT_GT(maxLevel, 2);
  for (const Case c : {Case{2, false}, Case{maxLevel - 1, false}, Case{maxLevel, true}}) {
    SCOPED_TRACE(c.level);
    User().LV = c.level;
    Tap(kProfileBtn);
    Lobby_Profile* page = WaitTop<Lobby_Profile>();
    ASSERT_NE(page, nullptr);
    const std::string exp = Text(std::string(kPage) + "ExpBar/Exp");
    const engine::Object* fill = game_->engine.Find(std::string(kPage) + "ExpBar/Fill");
    ASSERT_NE(fill, nullptr);
    const auto* bar = fill->GetComponent<engine::ui::Image>();
    ASSERT_NE(bar, nullptr);
    if (c.top) {
      EXPECT_EQ(exp, Td().GetString(Lobby_Profile::kUiMaxLevel));
      EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f) << "a full bar at the top level";
    } else {
      EXPECT_EQ(exp, std::to_string(User().Exp()) + "/" + std::to_string(User().MaxExp()));
      EXPECT_FLOAT_EQ(bar->fillAmount, User().ExpAmount());
      EXPECT_LT(bar->fillAmount, 1.0f);
    }
    page->Close(0);
    ASSERT_TRUE(StepUntil([&] { return !game_->Ui().IS_PopupUI(PopupName::Lobby_Profile); }));
  }
}

}  // namespace
