/*
 * Turns a step into real and game time; at the defaults, 0.5 s adds 0.5 real but 1/3 game seconds.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(float seconds) {
  if (!(seconds >= 0.0f)) seconds = 0.0f;  // also catches NaN
  unscaledDelta_ = seconds;
  const float capped = maximumDelta_ > 0.0f ? std::min(seconds, maximumDelta_) : seconds;
  delta_ = capped * timeScale_;
  unscaledTime_ += unscaledDelta_;
  time_ += delta_;
  ++frameCount_;
}

}  // namespace engine
