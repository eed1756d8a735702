#include "ui/title/title.h"

#include <memory>

#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "ui/boxes/msg_box_base.h"
#include "user/util/build_settings.h"

bool Title::IsReviewerOffered() const {
  const BuildSettings& build = BuildSettings::Builtin();
  return !build.reviewerUuid.empty() && !build.reviewerCode.empty();
}

void Title::SetUI() {
  PopupBase::SetUI();
  if (BtnReviewer != nullptr) BtnReviewer->SetActive(IsReviewerOffered());
}

void Title::Start() {
  PopupBase::Start();
  StartRoutine(StartUp());
}

engine::Routine Title::StartUp() {
  MainMng* main = MAIN();
  if (main == nullptr) co_return;
  const float limit = main->GetContext().serviceWaitSeconds;
  const std::vector<std::string> services = main->GetStartLink().OptionalServices();
  for (const std::string& name : services) {
    auto answered = std::make_shared<int>(0);  // 0 waiting, 1 ready, 2 failed
    main->GetStartLink().StartService(name, [answered](bool ok) {
      if (*answered == 0) *answered = ok ? 1 : 2;
    });
    float waited = 0.0f;
    while (*answered == 0 && waited < limit) {
      co_await engine::NextFrame{};
      waited += GetTime().UnscaledDeltaTime();
    }
    if (*answered == 0) {
      engine::Log::Warn("[Title] {} did not answer within {:.1f} s; starting without it", name, limit);
      m_Skipped.push_back(name);
    } else if (*answered == 2) {
      engine::Log::Warn("[Title] {} failed to start; starting without it", name);
    }
  }
  ShowTapToStart();
}

void Title::ShowTapToStart() {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  engine::Ref<Title> self(this);
  ui->Set_Popup(PopupName::Tap_To_Start, [self](int result, PopupBase*) {
    if (!self.IsValid()) return;
    if (result == 1) self->SignIn();
    else self->ShowTapToStart();
  });
}

void Title::SignIn() {
  MainMng* main = MAIN();
  if (main == nullptr) return;
  if (UIMng* ui = POPUP()) ui->ActiveLoading(UIMng::LoadingAction::Normal, true);
  engine::Ref<Title> self(this);
  main->GetStartLink().SignInGuest([self](int result) {
    if (self.IsValid()) self->OnSignIn(result);
  });
}

void Title::OnSignIn(int result) {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  ui->ActiveLoading(UIMng::LoadingAction::Normal, false);
  if (result == 0) {
    engine::Log::Info("[Title] signed in as guest");
    ui->Set_Popup(PopupName::Loading, {}, {false});
    return;
  }
  engine::Log::Warn("[Title] guest sign-in failed with result {}", result);
  engine::Ref<Title> self(this);
  ui->Set_MsgBox(PopupName::Msg_OK, "Sign-in failed (" + std::to_string(result) + ")", [self](int, PopupBase*) {
    if (self.IsValid()) self->ShowTapToStart();
  });
}
