#pragma once
// The player's heroes: level and worn costume per hero.
#include <cstdint>
#include <map>

/// One hero of the player.
struct UUnit {
  /// Hero index.
  int32_t Idx = 0;
  /// Hero level; 0 while locked.
  int32_t LV = 0;
  /// Worn costume (skin index); 0 for the base look.
  int32_t Skin = 0;
};

/// The heroes by hero index.
using DIC_Unit = std::map<int32_t, UUnit>;
