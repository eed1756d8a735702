#pragma once
// The options tab of the settings popup: music and effect sound, vibration and notification
// switches (each stored and flushed at once), the language and account pages, the contact mail,
// the terms and privacy pages and the app's version. Switching notifications off cancels every
// notification already scheduled; switching vibration on vibrates once.
#include "engine/ui/text.h"
#include "ui/items/item_content.h"
#include "ui/setting/item_lobby_setting_base.h"

class Item_Lobby_Setting_Config : public Item_Lobby_Setting_Base {
  BUNKER_COMPONENT(Item_Lobby_Setting_Config)
public:
  static constexpr float ENABLED_VOLUME = 1.0f;
  static constexpr float DISABLED_VOLUME = 0.0f;
  /// UI texts of a sound switch: on, off; the terms and privacy addresses.
  static constexpr int kUiOn = 15;
  static constexpr int kUiOff = 16;
  static constexpr int kUiTermsUrl = 7023;
  static constexpr int kUiPrivacyUrl = 7024;
  /// Message texts of the contact mail: its subject and its body (code, model, version, system,
  /// app).
  static constexpr int kMsgMailSubject = 18;
  static constexpr int kMsgMailBody = 7;
  /// A coupon's reward waits in the mailbox (title UI 53).
  static constexpr int kMsgCouponMail = 100;
  static constexpr int kUiNoticeTitle = 53;
  /// Vibration when it is switched on, milliseconds.
  static constexpr int kVibrateMs = 50;

  // Layout (`_sUI`).
  Item_Content* BgSoundBtn = nullptr;
  Item_Content* EffSoundBtn = nullptr;
  Item_Content* VibBtn = nullptr;
  Item_Content* AlramBtn = nullptr;
  Item_Content* LanguageBtn = nullptr;
  engine::ui::Text* VerText = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("BgSoundBtn", &Item_Lobby_Setting_Config::BgSoundBtn);
    f.Field("EffSoundBtn", &Item_Lobby_Setting_Config::EffSoundBtn);
    f.Field("VibBtn", &Item_Lobby_Setting_Config::VibBtn);
    f.Field("AlramBtn", &Item_Lobby_Setting_Config::AlramBtn);
    f.Field("LanguageBtn", &Item_Lobby_Setting_Config::LanguageBtn);
    f.Field("VerText", &Item_Lobby_Setting_Config::VerText);
    f.Method("OnClick_SoundBgm", &Item_Lobby_Setting_Config::OnClick_SoundBgm);
    f.Method("OnClick_SoundEff", &Item_Lobby_Setting_Config::OnClick_SoundEff);
    f.Method("OnClick_VibBtn", &Item_Lobby_Setting_Config::OnClick_VibBtn);
    f.Method("OnClick_AlramBtn", &Item_Lobby_Setting_Config::OnClick_AlramBtn);
    f.Method("OnClick_LanguageBtn", &Item_Lobby_Setting_Config::OnClick_LanguageBtn);
    f.Method("OnClick_Account", &Item_Lobby_Setting_Config::OnClick_Account);
    f.Method("OnClick_Ask", &Item_Lobby_Setting_Config::OnClick_Ask);
    f.Method("OnClick_Servie", &Item_Lobby_Setting_Config::OnClick_Servie);
    f.Method("OnClick_Privacy", &Item_Lobby_Setting_Config::OnClick_Privacy);
    f.Method("OnClick_Coupon", &Item_Lobby_Setting_Config::OnClick_Coupon);
  }

  /// Reads every switch again.
  void SetData(PopupBase* popup) override;
  void OnClick_SoundBgm();
  void OnClick_SoundEff();
  void OnClick_VibBtn();
  void OnClick_AlramBtn();
  void OnClick_LanguageBtn();
  void OnClick_Account();
  void OnClick_Ask();
  void OnClick_Servie();
  void OnClick_Privacy();
  /// Opens the coupon page outside the game (the server's address for this player and
  /// language); nothing without an address. The next return to the game reloads the mailbox.
  void OnClick_Coupon();
  /// Back from the coupon page: the mailbox is read again and a coupon's reward waiting there
  /// is announced.
  void OnApplicationPause(bool paused) override;
  bool IsCouponOpen() const { return IsCoupon; }

private:
  void SetSoundBtn(Item_Content* btn, int group);
  void ToggleSound(Item_Content* btn, int group);
  void SetSwitches();
  /// The coupon page was opened: the next return to the game looks at the mailbox again.
  bool IsCoupon = false;
};
