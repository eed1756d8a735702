#pragma once
// The login screen: one button per sign-in kind (only the kinds the account manager offers; the
// reviewer's only against the sandbox server of a build with reviewer values). A guest confirms
// first. The screen closes after a successful sign-in; a cancelled one leaves it open silently,
// any other failure shows its text.
#include <string>

#include "ui/popup_base.h"

namespace engine::ui {
class Text;
}

class Login : public PopupBase {
  BUNKER_COMPONENT(Login)
public:
  engine::Object* Btns = nullptr;         ///< one child per kind, named by the kind ("Guest", "Google", "Reviewer")
  engine::ui::Text* Version = nullptr;    ///< version text

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Btns", &Login::Btns);
    f.Field("Version", &Login::Version);
    f.Method("CallLogin", &Login::CallLogin);
  }

  void SetUI() override;
  /// A kind's button (`ACC_STATE` number): the guest confirms, the reviewer types the reviewer
  /// code first (the box takes only the build's code, the server only its own), any other kind
  /// signs in at once.
  void CallLogin(int kind);
  /// Whether the button of a kind is shown.
  bool IsShown(int kind) const;

private:
  void DoLogin(int kind);
  /// Signs in as the store reviewer with the code typed; afterwards no kind is stored.
  void ReviewerLogin(std::string code);
  void OnLoginAnswer(int code, const std::string& msg);
};
