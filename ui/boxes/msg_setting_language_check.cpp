/*
 * Keeps the language chosen in the first argument, names it in the question and, on yes, switches
 * to it. The order in OnYES matters: the language is stored and its texts loaded before the fonts
 * are set and the title scene is started.
 */
#include "ui/boxes/msg_setting_language_check.h"

#include <any>

#include "tables/tool_data.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/log.h"
#include "user/util/utile_class.h"

void Msg_Setting_Language_Check::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  if (!aobjValue.empty()) {
    // With no argument of this type, the code already held stays, which is EN in a new box.
    if (const auto* code = std::any_cast<LanguageCode>(&aobjValue[0])) _changeCode = *code;
  }
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  const ToolData* tdata = TDATA();
  const std::string name(Utile_Class_Device::Get_LanguageName(_changeCode));
  SetMsg(GetTitleText(), tdata != nullptr ? tdata->GetString(ToolData::StringTable::MsgBox, 13, {name}) : name);
}

void Msg_Setting_Language_Check::OnYES() {
  // A second press while the box closes must not switch the language again.
  if (IsClosing()) return;
  MainMng* main = MAIN();
  Utile_Class* utile = UTILE();
  if (main == nullptr || utile == nullptr) {
    OnClickBtn(1);
    return;
  }
  utile->m_Language(_changeCode);
  // Incomplete texts only leave a warning; the switch goes on.
  if (!main->SetLanguage(std::string(Utile_Class_Device::Get_LanguageCode(_changeCode)))) {
    engine::Log::Warn("[Setting] texts of \"{}\" are incomplete", Utile_Class_Device::Get_LanguageCode(_changeCode));
  }
  if (UIMng* ui = POPUP()) ui->SetFontFallback();
  // The title builds every screen again; the box goes with the scene change.
  main->StateChange(MainMng::State::TITLE, MainMng::SceneLoadMode::NORMAL);
}
