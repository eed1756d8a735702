/*
 * Plain arithmetic for the board and its gauge, with no state kept between calls.
 */
#include "ui/luckydraw/board_layout.h"

#include <algorithm>

namespace luckydraw {

std::vector<int> SlotCandidates(int pos, int items, int slots) {
  std::vector<int> out;
  if (pos < 0 || items <= 0) return out;
  // With pos 2, 5 prizes and 12 slots this gives 2 and 7; 12 is already off the board.
  for (int s = pos; s < slots; s += items) out.push_back(s);
  return out;
}

std::vector<float> MileageCenters(int n, float slotWidth, float spacing, float leftMargin) {
  std::vector<float> out;
  for (int i = 0; i < n; ++i) out.push_back(slotWidth / 2 + (slotWidth + spacing) * static_cast<float>(i) + leftMargin);
  return out;
}

float MileageFill(const std::vector<int>& needs, int draws, const std::vector<float>& centres, float barWidth) {
  if (centres.empty() || barWidth <= 0.f) return 0.f;
  // Stays at the full width when no milestone is left to reach. With needs 10 and 30, centres 50
  // and 150 and a 200 wide bar, 20 draws give x = 100 and a fill of 0.5, while 30 draws give 1.
  float x = barWidth;
  for (std::size_t i = 0; i < centres.size() && i < needs.size(); ++i) {
    const int need = needs[i];
    if (draws >= need) continue;
    const int prevNeed = i == 0 ? 0 : needs[i - 1];
    const float prevX = i == 0 ? 0.f : centres[i - 1];
    int d = need - prevNeed;
    // Keeps the divisor at 1 or more.
    if (d < 2) d = 1;
    const float t = std::clamp(static_cast<float>(draws - prevNeed) / static_cast<float>(d), 0.f, 1.f);
    x = prevX + t * (centres[i] - prevX);
    break;
  }
  return std::clamp(x / barWidth, 0.f, 1.f);
}

}  // namespace luckydraw
