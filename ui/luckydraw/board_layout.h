#pragma once
// The lucky-draw board's arithmetic: which slots can show a won prize when the prize list repeats
// around the board, and how far the draw-count gauge is filled between its milestones.
#include <vector>

namespace luckydraw {

/// The slots that show the prize at list position `pos` on a board of `slots` slots repeating a
/// list of `items` prizes: pos, pos + items, ... below `slots`; none for a bad position or list.
std::vector<int> SlotCandidates(int pos, int items, int slots);

/// The centres of `n` gauge slots of width `slotWidth` laid out with `spacing` after `leftMargin`.
std::vector<float> MileageCenters(int n, float slotWidth, float spacing, float leftMargin);

/// The gauge's fill (0 .. 1) for `draws` draws: full past the last milestone listed, else part way
/// from the milestone before to the first one not reached; milestones needing the same count (or
/// one apart) fill in one step.
float MileageFill(const std::vector<int>& needs, int draws, const std::vector<float>& centres, float barWidth);

}  // namespace luckydraw
