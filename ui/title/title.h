#pragma once
// The title screen: once shown it starts the optional services (adverts, remote configuration,
// analytics), waiting for each at most a bounded time so that a service that never answers
// cannot hold up start-up, then asks for a tap, signs in as a guest and opens the loading screen.
#include <string>

#include "ui/popup_base.h"

class Title : public PopupBase {
  BUNKER_COMPONENT(Title)
public:
  engine::Object* BtnReviewer = nullptr;  ///< the store reviewer's sign-in button (may be none)

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("BtnReviewer", &Title::BtnReviewer);
  }

  /// Shows the reviewer's button only when this build carries reviewer values (release builds
  /// carry none). The typed code is checked by the server, never on the device.
  void SetUI() override;
  /// Whether the reviewer's button is offered.
  bool IsReviewerOffered() const;

  /// Services that did not answer in time (start-up went on without them).
  const std::vector<std::string>& SkippedServices() const { return m_Skipped; }

protected:
  void Start() override;

private:
  engine::Routine StartUp();
  void ShowTapToStart();
  void SignIn();
  void OnSignIn(int result);

  std::vector<std::string> m_Skipped;
};
