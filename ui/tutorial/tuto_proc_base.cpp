#include "ui/tutorial/tuto_proc_base.h"

#include "core/managers/ui_mng.h"
#include "ui/tutorial/tuto_ui.h"

TutoProcBase::TutoProcBase() = default;
TutoProcBase::~TutoProcBase() { *m_Alive = false; }

void TutoProcBase::Play(std::function<void()> end) {
  EndCB = std::move(end);
  NowState = 0;
}

void TutoProcBase::Next(const TutoArgs& args) {
  (void)args;
  // A step that passes on performs the following one in the same call.
  while (Perform(NowState++)) {
  }
}

void TutoProcBase::PointAt(engine::ui::RectTransform* target) {
  UIMng* ui = ManagerLocator::POPUP();
  if (ui == nullptr) return;
  if (auto* overlay = ui->ShowTutoUI<TutoUI>(PopupName::TutoUI)) overlay->SetFocus(target);
}

void TutoProcBase::RemoveOverlay() {
  if (UIMng* ui = ManagerLocator::POPUP()) ui->RemoveTutoUI();
}

void TutoProcBase::Talk(int idx) {
  if (UIMng* ui = ManagerLocator::POPUP()) ui->ShowTalkBox(idx, OwnNext());
}

std::function<void()> TutoProcBase::OwnNext() {
  return [this, alive = m_Alive] {
    if (*alive) Next({});
  };
}

const int* TutoArgInt(const TutoArgs& args, std::size_t i) {
  return i < args.size() ? std::any_cast<int>(&args[i]) : nullptr;
}
