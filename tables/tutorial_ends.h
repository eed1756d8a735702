#pragma once
// Where each guided tutorial ends: the number of its last step, which is also the progress value
// stored once it is finished. The game and the stand-in server read these same figures, so a
// tutorial the game finishes is one the server accepts as finished.
#include <cstdint>
#include <optional>
#include <utility>

/// (tutorial kind number, end value) of every tutorial that has steps.
inline constexpr std::pair<int32_t, int32_t> kTutorialEnds[] = {
    {1, 11},  // the first battle
    {2, 6},   // the first stage chest
    {3, 4},   // a chip equipped
    {4, 5},   // an equipment piece equipped
    {5, 8},   // a bunker training raise
    {6, 8},   // a hero levelled
};

/// The end value of a tutorial kind; nothing for a kind without steps.
constexpr std::optional<int32_t> TutorialEndValue(int64_t kind) {
  for (const auto& [k, end] : kTutorialEnds)
    if (k == kind) return end;
  return std::nullopt;
}
