#pragma once
// The server link's interface side on the real screens: loading indicators and message boxes
// through the interface manager, texts from the message-box string table, the title through the
// top manager. Everything is looked up at call time through the locator.
#include "core/net/web_mng_view.h"

class UIMngWebView final : public IWebMngView {
public:
  void ActiveLoading(UIMng_LoadingAction action, bool on) override;
  void Init_Loading() override;
  void OpenMessage(const WebMngMessage& message, std::function<void()> onClose) override;
  void GoTitleState() override;
  void Exit() override;

  /// The text a message box shows: the string with its arguments, or a plain fallback when the
  /// text tables lack it.
  static std::string MessageText(const WebMngMessage& message);
};
