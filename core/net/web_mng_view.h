#pragma once
// What the server link asks of the interface manager: the loading indicators and the message
// boxes. The interface manager implements it; tests record the calls.
#include <cstdint>
#include <functional>
#include <string>

/// Loading indicators.
enum class UIMng_LoadingAction : int32_t { Normal = 0, Net = 1 };

/// Screen pieces the link opens.
struct WebMngPopup {
  static constexpr int32_t Msg_OK = 20001;
  static constexpr int32_t Msg_NetStateError = 20003;
  static constexpr int32_t Msg_ServerCheck = 20042;
  static constexpr int32_t Lobby_EnergyShop = 10032;
};

/// One message box: the popup, the message-box string number and its "{0}" argument.
struct WebMngMessage {
  int32_t popup = 0;    ///< `WebMngPopup` value
  int32_t stringId = 0; ///< message-box string number (0: no text, see `args`)
  std::string arg;      ///< the text's first argument (the server check: start time)
  std::string arg2;     ///< the second argument (the server check: end time)
};

/// The interface side of the link.
class IWebMngView {
public:
  virtual ~IWebMngView() = default;
  /// Shows or hides a loading indicator.
  virtual void ActiveLoading(UIMng_LoadingAction action, bool on) = 0;
  /// Hides every loading indicator.
  virtual void Init_Loading() = 0;
  /// Opens a message box; its button runs `onClose` (may be empty).
  virtual void OpenMessage(const WebMngMessage& message, std::function<void()> onClose) = 0;
  /// Goes back to the title screen.
  virtual void GoTitleState() = 0;
  /// Ends the application.
  virtual void Exit() = 0;
};
