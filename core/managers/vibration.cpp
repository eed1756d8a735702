/*
 * Keeps the vibration choice as a stored 0 or 1 and checks it before passing a duration to the
 * device.
 */
#include "core/managers/vibration.h"

#include "engine/core/log.h"
#include "engine/data/settings.h"
#include "engine/services/device.h"

// Any nonzero stored number counts as allowed, not just 1.
bool Vibration::isVibrationUse() const { return settings_ == nullptr || settings_->GetInt(USE_VIBRATION_KEY, 1) != 0; }

void Vibration::SetVibration(bool use) {
  if (settings_ == nullptr) return;
  settings_->SetInt(USE_VIBRATION_KEY, use ? 1 : 0);
  // A failed flush is only logged; the value set above is not rolled back here.
  if (!settings_->Flush()) engine::Log::Error("[Vibration] the vibration choice could not be stored");
}

void Vibration::Vibrate(int milliseconds) {
  if (device_ != nullptr && isVibrationUse()) device_->Vibrate(milliseconds);
}
