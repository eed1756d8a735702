#pragma once
// Robert Penner's easing curves, as the tweens use them.
#include <string_view>

namespace engine {

/// Easing curves. Numbers are stable (templates and tables may store them).
enum class Ease {
  Linear = 0,
  InQuad = 1, OutQuad = 2, InOutQuad = 3,
  InCubic = 4, OutCubic = 5, InOutCubic = 6,
  InQuart = 7, OutQuart = 8, InOutQuart = 9,
  InQuint = 10, OutQuint = 11, InOutQuint = 12,
  InSine = 13, OutSine = 14, InOutSine = 15,
  InExpo = 16, OutExpo = 17, InOutExpo = 18,
  InCirc = 19, OutCirc = 20, InOutCirc = 21,
  InElastic = 22, OutElastic = 23, InOutElastic = 24,
  InBack = 25, OutBack = 26, InOutBack = 27,
  InBounce = 28, OutBounce = 29, InOutBounce = 30,
};

/// Number of easing curves.
inline constexpr int kEaseCount = 31;

/// Eased progress for progress t in [0, 1]; gives exactly 0 at t = 0 and 1 at t = 1.
/// Elastic and back curves leave [0, 1] in between.
float Evaluate(Ease ease, float t);
/// Name of an easing curve ("InOutCubic").
std::string_view EaseName(Ease ease);
/// Parses a name case-insensitively ("inoutcubic", "easeInOutCubic"); false when unknown.
bool ParseEase(std::string_view name, Ease& out);

}  // namespace engine
