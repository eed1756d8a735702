// The options tab of the settings popup on a game in the lobby, driven by taps: the music and
// effect switches, vibration and notifications each change and store their choice at once, and a
// game started again over the same data folder shows them as left; vibration vibrates only when
// switched on, notifications off cancels every scheduled notification; the terms and privacy
// buttons open their addresses.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/local_push_mng.h"
#include "core/managers/main_mng.h"
#include "core/managers/sound_mng.h"
#include "core/managers/ui_mng.h"
#include "core/managers/vibration.h"
#include "engine/core/object.h"
#include "engine/data/settings.h"
#include "engine/services/device_stand_in.h"
#include "engine/services/local_notifications_stand_in.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tables/tool_data.h"
#include "tests/ui/game_fixture.h"
#include "ui/setting/item_lobby_setting_config.h"
#include "ui/setting/lobby_setting.h"

namespace {

const std::string kPage = "UIMng/Popup/Lobby_Setting/Frame/Pages/Item_Setting_Config/";

/// A game in the lobby over a data folder the test keeps, with the options tab open.
struct OptionsGame {
  explicit OptionsGame(const std::filesystem::path& dir) : game(Options(dir)) {}
  static bunker_test::FixtureOptions Options(const std::filesystem::path& dir) {
    bunker_test::FixtureOptions o;
    o.dataDir = dir;
    return o;
  }
  bool Open() { return ReachLobby() && OpenSetting(); }
  /// The lobby, once its screen has settled (it drops the popups opened before).
  bool ReachLobby() {
    if (!game.ReachLobby()) return false;
    game.StepFrames(2);
    return true;
  }
  bool OpenSetting() {
    auto* setting = dynamic_cast<Lobby_Setting*>(game.Ui().Set_Popup(PopupName::Lobby_Setting));
    return setting != nullptr && game.StepUntil([&] { return setting->IsStart(); }, 300);
  }
  bool Tap(const std::string& control) {
    const bool ok = game.ui->Click(kPage + control);
    game.StepFrames(2);
    return ok;
  }
  /// Whether a switch shows as off (its overlay).
  bool Off(const std::string& control) const {
    const engine::Object* o = game.engine.Find(kPage + control + "/Disable");
    return o != nullptr && o->ActiveSelf();
  }
  std::string Label(const std::string& control) const {
    const engine::Object* o = game.engine.Find(kPage + control + "/Label");
    const auto* t = o != nullptr ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t != nullptr ? t->text : "<none>";
  }
  engine::Settings& Stored() const { return *game.Main().GetSettings(); }
  bunker_test::GameFixture game;
};

class SettingOptions : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::path(BUNKER_BINARY_DIR) / "test_setting_options" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(SettingOptions, EachSwitchIsStoredAtOnceAndKeptAfterARestart) {
  {
    OptionsGame g(dir_);
    ASSERT_TRUE(g.Open());
    const ToolData& td = *g.game.Main().GetToolData();
    for (const char* sw : {"BgSound", "EffSound", "Vib", "Alram"}) {
      SCOPED_TRACE(sw);
      EXPECT_FALSE(g.Off(sw)) << "every switch starts on";
    }
    EXPECT_EQ(g.Label("BgSound"), td.GetString(Item_Lobby_Setting_Config::kUiOn));

    struct Case {
      const char* control;
      const char* key;
    };
    for (const Case c : {Case{"BgSound", "SND_BGM_Volume"}, Case{"EffSound", "SND_EFF_Volume"}}) {
      SCOPED_TRACE(c.control);
      ASSERT_TRUE(g.Tap(c.control));
      EXPECT_TRUE(g.Off(c.control));
      EXPECT_EQ(g.Label(c.control), td.GetString(Item_Lobby_Setting_Config::kUiOff));
      EXPECT_FALSE(g.Stored().IsDirty()) << "stored at once";
      EXPECT_EQ(g.Stored().GetFloat(c.key, -1.0f), 0.0f);
    }
    EXPECT_EQ(SoundMng::Instance()->GetVolume(SoundMng::BGM), 0.0f);

    // Vibration off: no vibration; stored.
    engine::services::DeviceStandIn& device = *g.game.Main().GetDevice();
    const std::size_t vibrations = device.Vibrations().size();
    ASSERT_TRUE(g.Tap("Vib"));
    EXPECT_TRUE(g.Off("Vib"));
    EXPECT_EQ(device.Vibrations().size(), vibrations) << "switching off does not vibrate";
    EXPECT_EQ(g.Stored().GetInt(Vibration::USE_VIBRATION_KEY, -1), 0);
    EXPECT_FALSE(g.Stored().IsDirty());

    // Notifications off: every scheduled one is cancelled.
    auto service = std::make_shared<engine::services::LocalNotificationsStandIn>();
    g.game.Main().SetLocalNotifications(service);
    LocalPushMng& push = *g.game.Main().GetLocalPush();
    push.Init();
    push.Reserve(std::chrono::system_clock::now() + std::chrono::hours(3), "title", "body", {});
    ASSERT_EQ(service->ScheduledNotifications().size(), 1u);
    ASSERT_TRUE(g.Tap("Alram"));
    EXPECT_TRUE(g.Off("Alram"));
    EXPECT_TRUE(service->ScheduledNotifications().empty());
    EXPECT_EQ(g.Stored().GetInt(LocalPushMng::USE_LOCALPUSH_KEY, -1), 0);
  }
  {
    // Started again over the same folder: the switches read as left.
    OptionsGame g(dir_);
    ASSERT_TRUE(g.Open());
    for (const char* sw : {"BgSound", "EffSound", "Vib", "Alram"}) {
      SCOPED_TRACE(sw);
      EXPECT_TRUE(g.Off(sw));
    }
    EXPECT_EQ(SoundMng::Instance()->GetVolume(SoundMng::EFF), 0.0f);
    // On again: full volume, and vibration on vibrates once for 50 ms.
    engine::services::DeviceStandIn& device = *g.game.Main().GetDevice();
    const std::size_t vibrations = device.Vibrations().size();
    for (const char* sw : {"BgSound", "Vib", "Alram"}) ASSERT_TRUE(g.Tap(sw)) << sw;
    EXPECT_FALSE(g.Off("BgSound"));
    EXPECT_EQ(SoundMng::Instance()->GetVolume(SoundMng::BGM), 1.0f);
    EXPECT_TRUE(g.Off("EffSound"));
    ASSERT_EQ(device.Vibrations().size(), vibrations + 1);
    EXPECT_EQ(device.Vibrations().back(), Item_Lobby_Setting_Config::kVibrateMs);
    EXPECT_FALSE(g.Off("Alram"));
    EXPECT_TRUE(g.game.Main().GetLocalPush()->IsLocalPushUse());
  }
}

TEST_F(SettingOptions, AVolumeBelowFullShowsOffAndTheLinksOpenTheirAddresses) {
  OptionsGame g(dir_);
  ASSERT_TRUE(g.ReachLobby());
  // Only exactly full volume reads as on.
  SoundMng::Instance()->SetVolume(SoundMng::BGM, 0.5f);
  ASSERT_TRUE(g.OpenSetting());
  EXPECT_TRUE(g.Off("BgSound"));
  ASSERT_TRUE(g.Tap("BgSound"));
  EXPECT_EQ(SoundMng::Instance()->GetVolume(SoundMng::BGM), 1.0f) << "a partial volume switches to full";

  const ToolData& td = *g.game.Main().GetToolData();
  engine::services::DeviceStandIn& device = *g.game.Main().GetDevice();
  ASSERT_TRUE(g.Tap("Service"));
  ASSERT_TRUE(g.Tap("Privacy"));
  ASSERT_GE(device.OpenedUrls().size(), 2u);
  EXPECT_EQ(device.OpenedUrls()[device.OpenedUrls().size() - 2], td.GetString(Item_Lobby_Setting_Config::kUiTermsUrl));
  EXPECT_EQ(device.OpenedUrls().back(), td.GetString(Item_Lobby_Setting_Config::kUiPrivacyUrl));
}

}  // namespace
