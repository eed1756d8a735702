#pragma once
// The title screen: resets the server link and fetches the configuration, starts the optional
// services (adverts, remote configuration, analytics), waiting for each at most a bounded time so
// that a service that never answers cannot hold up start-up, asks for the terms on the first
// start, signs in (automatically with the stored kind, else through the login screen), asks for a
// tap and hands over to the loading screen.
#include <functional>
#include <string>
#include <vector>

#include "ui/popup_base.h"

namespace engine {
class Templates;
}

/// Registers the terms and login screens' components.
void RegisterTitleScreens(engine::Templates& templates);

class Title : public PopupBase {
  BUNKER_COMPONENT(Title)
public:
  /// Title states; each opens its popup.
  enum class State : int32_t { None = 0, Login = 1, Tap_To_Start = 2, Loading = 3, CDN = 4 };
  /// Stored setting: above 0 once the player has accepted the terms.
  static constexpr std::string_view AGREE_KEY = "Agree";

  engine::Object* BtnReviewer = nullptr;  ///< the store reviewer's sign-in button (may be none)

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("BtnReviewer", &Title::BtnReviewer);
    f.Method("OnClick_Reviewer", &Title::OnClick_Reviewer);
  }

  /// The reviewer's button shows only while the login screen is up, in a build that carries
  /// reviewer values (release builds carry none), against the sandbox server.
  void SetUI() override;
  /// Whether the reviewer's button is offered.
  bool IsReviewerOffered() const;
  /// The reviewer's button: the login screen's reviewer sign-in (the code box first).
  void OnClick_Reviewer();

  /// Moves to `state` and opens its popup; the same state again opens nothing.
  void StateChange(State state);
  /// The current state.
  State GetState() const { return state; }
  /// The sign-in step: the login screen when no kind is stored, else the automatic sign-in.
  void CheckLogin();
  /// The terms until the player agrees; then `End`.
  void AgreeProc(std::function<void()> End);

  /// Services that did not answer in time (start-up went on without them).
  const std::vector<std::string>& SkippedServices() const { return m_Skipped; }

protected:
  void Start() override;

private:
  engine::Routine StartUp();

  State state = State::None;
  std::vector<std::string> m_Skipped;
};
