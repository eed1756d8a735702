/*
 * Waits in real seconds, then closes the popup with 0.
 */
#include "ui/title/logo.h"

void Logo::Start() {
  PopupBase::Start();
  StartRoutine(Stay(stay));
}

engine::Routine Logo::Stay(float seconds) {
  co_await engine::WaitRealSeconds{seconds};
  Close(0);
}
