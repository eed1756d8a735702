#pragma once
// Whether the player allows vibration (stored under "UseVibration", allowed when never stored),
// and a vibration of the device that happens only while allowed. It keeps no state of its own:
// each use reads the stored choice.
#include <string_view>

namespace engine {
class Settings;
namespace services {
class IDevice;
}
}  // namespace engine

class Vibration {
public:
  static constexpr std::string_view USE_VIBRATION_KEY = "UseVibration";

  /// Over the stored settings and the device (either may be missing: then vibration is allowed
  /// and nothing vibrates or is stored).
  Vibration(engine::Settings* settings, engine::services::IDevice* device) : settings_(settings), device_(device) {}

  bool isVibrationUse() const;
  /// Stores the choice and flushes the settings at once.
  void SetVibration(bool use);
  /// Vibrates for `milliseconds` while vibration is allowed.
  void Vibrate(int milliseconds);

private:
  engine::Settings* settings_;
  engine::services::IDevice* device_;
};
