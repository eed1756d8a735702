/*
 * Shows the device options as switches and runs their buttons. A switch keeps no state of its own:
 * each press changes the value in its manager and then reads it back through SetSoundBtn or
 * SetSwitches, so the change has to come first. The mail and coupon buttons do nothing without a
 * configured address. The coupon button also sets IsCoupon, which the next
 * OnApplicationPause(false) uses up to reload the mailbox and announce a waiting reward.
 */
#include "ui/setting/item_lobby_setting_config.h"

#include <string>

#include "core/managers/local_push_mng.h"
#include "core/managers/main_mng.h"
#include "core/managers/sound_mng.h"
#include "core/managers/ui_mng.h"
#include "core/managers/vibration.h"
#include "core/net/web_config.h"
#include "core/net/web_mng.h"
#include "engine/data/settings.h"
#include "engine/services/device_stand_in.h"
#include "tables/tool_data.h"
#include "user/user_info.h"
#include "user/util/utile_class.h"

namespace {

// Made anew for each use, so it works on the settings and device the main manager holds at that
// moment; without a main manager both are passed as null.
Vibration DeviceVibration(MainMng* main) {
  return Vibration(main != nullptr ? main->GetSettings() : nullptr, main != nullptr ? main->GetDevice() : nullptr);
}

}  // namespace

void Item_Lobby_Setting_Config::SetData(PopupBase*) {
  // Choosing the tab again drops a pending coupon visit, so the next return to the game does not
  // reload the mailbox for it.
  IsCoupon = false;
  SetSoundBtn(BgSoundBtn, SoundMng::BGM);
  SetSoundBtn(EffSoundBtn, SoundMng::EFF);
  SetSwitches();
  Utile_Class* utile = UTILE();
  if (LanguageBtn != nullptr && utile != nullptr) LanguageBtn->SetLabel(utile->m_LanguageName());
  if (VerText != nullptr && utile != nullptr)
    VerText->text = utile->m_strVersion() + " (" + std::to_string(utile->CLIENT_VERSION_CODE()) + ")";
}

void Item_Lobby_Setting_Config::SetSoundBtn(Item_Content* btn, int group) {
  const SoundMng* snd = SND();
  const ToolData* td = TDATA();
  if (btn == nullptr || snd == nullptr) return;
  // "On" is full volume exactly; any other volume shows as off.
  const bool on = snd->GetVolume(group) == ENABLED_VOLUME;
  // SetDisable takes the opposite of the state: a volume of 1.0 gives false, while 0.0 or 0.4
  // gives true and the off text.
  btn->SetDisable(!on, true);
  if (td != nullptr) btn->SetLabel(td->GetString(on ? kUiOn : kUiOff));
}

void Item_Lobby_Setting_Config::SetSwitches() {
  MainMng* main = MAIN();
  if (VibBtn != nullptr) VibBtn->SetDisable(!DeviceVibration(main).isVibrationUse(), true);
  const LocalPushMng* push = main != nullptr ? main->GetLocalPush() : nullptr;
  if (AlramBtn != nullptr) AlramBtn->SetDisable(push != nullptr && !push->IsLocalPushUse(), true);
}

void Item_Lobby_Setting_Config::ToggleSound(Item_Content* btn, int group) {
  SoundMng* snd = SND();
  if (snd == nullptr) return;
  const bool on = snd->GetVolume(group) == ENABLED_VOLUME;
  // A press on any volume other than exactly 1.0 goes to full, so 0.4, which shows as off, becomes
  // 1.0 and not 0.0.
  snd->SetVolume(group, on ? DISABLED_VOLUME : ENABLED_VOLUME);
  // The choice is kept at once, not at the next save.
  if (MainMng* main = MAIN(); main != nullptr && main->GetSettings() != nullptr) main->GetSettings()->Flush();
  SetSoundBtn(btn, group);
}

void Item_Lobby_Setting_Config::OnClick_SoundBgm() { ToggleSound(BgSoundBtn, SoundMng::BGM); }

void Item_Lobby_Setting_Config::OnClick_SoundEff() { ToggleSound(EffSoundBtn, SoundMng::EFF); }

void Item_Lobby_Setting_Config::OnClick_VibBtn() {
  Vibration vibration = DeviceVibration(MAIN());
  const bool now = !vibration.isVibrationUse();
  vibration.SetVibration(now);
  // SetSwitches builds its own Vibration, so the new choice must be stored before it reads.
  SetSwitches();
  if (now) vibration.Vibrate(kVibrateMs);
}

void Item_Lobby_Setting_Config::OnClick_AlramBtn() {
  MainMng* main = MAIN();
  LocalPushMng* push = main != nullptr ? main->GetLocalPush() : nullptr;
  if (push == nullptr) return;
  const bool now = !push->IsLocalPushUse();
  push->SetLocalPushUse(now);
  SetSwitches();
  if (!now) push->CancelAll();
}

void Item_Lobby_Setting_Config::OnClick_LanguageBtn() {
  if (UIMng* ui = POPUP()) ui->Set_Popup(PopupName::Lobby_Setting_Language);
}

void Item_Lobby_Setting_Config::OnClick_Account() {
  if (UIMng* ui = POPUP()) ui->Set_Popup(PopupName::Lobby_Setting_Account);
}

void Item_Lobby_Setting_Config::OnClick_Ask() {
  MainMng* main = MAIN();
  const ToolData* td = TDATA();
  const WebMng* web = WEB();
  const UserInfo* user = USER();
  engine::services::DeviceStandIn* device = main != nullptr ? main->GetDevice() : nullptr;
  if (device == nullptr || td == nullptr || web == nullptr) return;
  const std::string to = web->GetConfigValue(WebConfig::CON_CONTACTUS);
  if (to.empty()) return;
  // The values go in the order the mail text expects them; without a user the code is an empty
  // string, so the mail can still be written.
  const std::string body = td->GetString(ToolData::StringTable::MsgBox, kMsgMailBody,
                                         {user != nullptr ? user->CSID : std::string(), device->Model(), device->VersionName(),
                                          device->OperatingSystem(), device->AppLabel()});
  Utile_Class::Send_Email(*device, to, td->GetString(ToolData::StringTable::MsgBox, kMsgMailSubject), body);
}

void Item_Lobby_Setting_Config::OnClick_Servie() {
  MainMng* main = MAIN();
  const ToolData* td = TDATA();
  if (main != nullptr && main->GetDevice() != nullptr && td != nullptr) Utile_Class::OpenURL(*main->GetDevice(), td->GetString(kUiTermsUrl));
}

void Item_Lobby_Setting_Config::OnClick_Privacy() {
  MainMng* main = MAIN();
  const ToolData* td = TDATA();
  if (main != nullptr && main->GetDevice() != nullptr && td != nullptr)
    Utile_Class::OpenURL(*main->GetDevice(), td->GetString(kUiPrivacyUrl));
}

void Item_Lobby_Setting_Config::OnClick_Coupon() {
  MainMng* main = MAIN();
  const WebMng* web = WEB();
  const UserInfo* user = USER();
  const Utile_Class* utile = UTILE();
  if (main == nullptr || main->GetDevice() == nullptr || web == nullptr || user == nullptr || utile == nullptr) return;
  // The configured pattern takes the player's code and the language.
  const std::string pattern = web->GetConfigValue(WebConfig::ANDROID_COUPON_URL);
  if (pattern.empty()) return;
  const std::string url = Utile_Class::StringFormat(pattern, {user->CSID, utile->m_LanguageCode()});
  // Set only once every check has passed, and before the page opens, so that the pause and return
  // it causes find the flag up.
  IsCoupon = true;
  Utile_Class::OpenURL(*main->GetDevice(), url);
}

void Item_Lobby_Setting_Config::OnApplicationPause(bool paused) {
  // Going to the background keeps the flag; the return clears it before anything can fail, so one
  // visit leads to at most one request.
  if (paused || !IsCoupon) return;
  IsCoupon = false;
  WebMng* web = WEB();
  if (web == nullptr) return;
  const engine::Ref<Item_Lobby_Setting_Config> self(this);
  // A coupon redeemed on the page is decided by the server, which puts its reward in the mailbox.
  web->SEND_REQ_POST_INFO([self](int32_t code) {
    // The page may be gone when the answer comes, and a failed request announces nothing.
    if (!self || code != 0) return;
    const UserInfo* user = ManagerLocator::USER();
    if (user == nullptr) return;
    for (const UPost& post : user->Posts) {
      if (post.Type != static_cast<int32_t>(PostType::CouponReward) || post.IsGet) continue;
      UIMng* ui = ManagerLocator::POPUP();
      const ToolData* td = ManagerLocator::TDATA();
      if (ui != nullptr && td != nullptr)
        ui->Set_MsgBox(PopupName::Msg_Notice, td->GetString(kUiNoticeTitle),
                       td->GetString(ToolData::StringTable::MsgBox, kMsgCouponMail));
      // The first coupon reward not yet collected is enough: several waiting posts still give one
      // message.
      return;
    }
  });
}
