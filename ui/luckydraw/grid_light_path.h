#pragma once
// The grid board's light run: it visits the slots in falling index order for a number of laps and
// ends on the won slot, slow at first, fastest at a set point of the run and slowing to the end.
#include <vector>

namespace luckydraw {

/// The light's timing settings (the board's template may change them).
struct GridLightParams {
  float spinTime = 3.5f;   ///< seconds over which the step weights are spread
  float minStep = 0.05f;   ///< smallest step weight
  float addStep = 0.35f;   ///< weight added at the slow ends
  float fastPoint = 0.3f;  ///< fraction of the run at which the light is fastest
};

/// The light positions of a run on `slots` slots ending on `target` after `laps` laps.
int GridLightSteps(int slots, int target, int laps);

/// One run: the slot lit at each step and the wait after each step (none after the last).
struct GridLightRun {
  std::vector<int> slots;
  std::vector<float> waits;
};
GridLightRun MakeGridLightRun(const GridLightParams& p, int slots, int target, int laps);

}  // namespace luckydraw
