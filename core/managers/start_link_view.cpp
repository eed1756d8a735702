#include "core/managers/start_link_view.h"

#include <any>

#include "tables/tool_data.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/log.h"
#include "ui/boxes/msg_box_base.h"

namespace {
// Texts used when the string tables lack the message (a partial data set).
std::string Fallback(const WebMngMessage& message) {
  switch (message.stringId) {
    case 10000: return "The network connection was lost.";
    case 10001: return "The server could not answer (" + message.arg + ").";
    case 10002: return "The server reported an error (" + message.arg + ").";
    case 10003: return "The request was refused (" + message.arg + ").";
    case 10005: return "This account is blocked.";
    case 79: return "Log-out failed.";
    case 93: return "A new day has begun on the server. Returning to the title.";
    default: break;
  }
  if (message.popup == WebMngPopup::Msg_ServerCheck)
    return "Server maintenance from " + message.arg + " to " + message.arg2 + " (UTC).";
  return message.arg.empty() ? "Message " + std::to_string(message.stringId)
                             : "Message " + std::to_string(message.stringId) + " (" + message.arg + ")";
}
}  // namespace

std::string UIMngWebView::MessageText(const WebMngMessage& message) {
  const ToolData* td = ManagerLocator::TDATA();
  std::string text;
  if (td != nullptr && message.stringId > 0) {
    FormatArgs args;
    args.reserve(2);
    if (!message.arg.empty()) args.emplace_back(message.arg);
    if (!message.arg2.empty()) args.emplace_back(message.arg2);
    text = td->GetString(ToolData::StringTable::MsgBox, message.stringId, args);
  }
  return text.empty() ? Fallback(message) : text;
}

void UIMngWebView::ActiveLoading(UIMng_LoadingAction action, bool on) {
  if (UIMng* ui = ManagerLocator::POPUP()) ui->ActiveLoading(static_cast<UIMng::LoadingAction>(action), on);
}

void UIMngWebView::Init_Loading() {
  if (UIMng* ui = ManagerLocator::POPUP()) ui->Init_Loading();
}

void UIMngWebView::OpenMessage(const WebMngMessage& message, std::function<void()> onClose) {
  UIMng* ui = ManagerLocator::POPUP();
  if (ui == nullptr) return;
  PopupEndCB end = [onClose = std::move(onClose)](int, PopupBase*) {
    if (onClose) onClose();
  };
  if (message.popup == WebMngPopup::Lobby_EnergyShop) {
    if (ui->Set_Popup(PopupName::Lobby_EnergyShop, end) == nullptr)
      engine::Log::Warn("[Net] the energy shop could not be opened");
    return;
  }
  // The maintenance box shows the configured window and counts down to its end.
  if (message.popup == WebMngPopup::Msg_ServerCheck &&
      ui->Set_MsgBox(PopupName::Msg_ServerCheck, end, {std::any(message.arg), std::any(message.arg2)}) != nullptr)
    return;
  const std::string text = MessageText(message);
  // The network-state box has no screen of its own yet (nor the maintenance box when its screen
  // is missing): the plain box with one button shows the text and runs the close action.
  if (ui->Set_MsgBox(PopupName::Msg_OK, text, end) == nullptr)
    engine::Log::Error("[Net] no message box could show: {}", text);
}

void UIMngWebView::GoTitleState() {
  if (MainMng* main = ManagerLocator::MAIN()) main->StateChange(MainMng::State::TITLE);
}

void UIMngWebView::Exit() {
  if (MainMng* main = ManagerLocator::MAIN()) main->Exit();
}
