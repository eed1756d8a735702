/*
 * Works out the grid light's route and its timing up front, so a caller can simply play the two
 * lists.
 */
#include "ui/luckydraw/grid_light_path.h"

#include <algorithm>

namespace luckydraw {

int GridLightSteps(int slots, int target, int laps) {
  const int n = std::max(slots, 1);
  const int back = ((n - target) % n + n) % n;
  // The run starts on slot 0 and counts it as a step. For 8 slots, target 3 and 2 laps: back is 5,
  // so 5 + 8 + 1 = 14 positions.
  return back + n * (std::max(laps, 1) - 1) + 1;
}

GridLightRun MakeGridLightRun(const GridLightParams& p, int slots, int target, int laps) {
  GridLightRun run;
  const int n = std::max(slots, 1);
  const int steps = GridLightSteps(n, target, laps);
  std::vector<float> weights(static_cast<std::size_t>(steps));
  float sum = 0.f;
  for (int j = 0; j < steps; ++j) {
    const float b = static_cast<float>(j) / static_cast<float>(steps);
    float c = 0.f;
    if (b <= p.fastPoint) {
      const float d = p.fastPoint > 0.f ? 1.f - b / p.fastPoint : 0.f;
      c = d * d;
    } else {
      // A fastPoint of 1 cannot divide by zero here, since b stays below 1 and takes the other
      // branch.
      const float d = (b - p.fastPoint) / (1.f - p.fastPoint);
      c = d * d * d;
    }
    weights[static_cast<std::size_t>(j)] = p.minStep + c * p.addStep;
    sum += weights[static_cast<std::size_t>(j)];
  }
  int position = 0;
  for (int i = 0; i < steps; ++i) {
    run.slots.push_back(position);
    if (i + 1 == steps) break;
    // The sum includes the last step, which gets no wait, so the waits add up to less than
    // spinTime.
    run.waits.push_back(sum > 0.f ? weights[static_cast<std::size_t>(i)] * p.spinTime / sum : 0.f);
    position = (position - 1 + n) % n;
  }
  return run;
}

}  // namespace luckydraw
