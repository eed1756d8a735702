#pragma once
// One entry of a ranking list as the server sends it.
#include <cstdint>
#include <string>

/// A ranked player.
struct RankInfo {
  /// Place.
  int32_t Rank = 0;
  /// The player's user number.
  int64_t UserNo = 0;
  /// The entry is the current player's.
  bool IsMine = false;
  /// Name as the server sends it.
  std::string NickName;
  int32_t ProfileIcon = 0;
  int32_t ProfileFrame = 0;
  bool Membership_GoldForever = false;
  bool Membership_Gold = false;
  int32_t CannonSkinIdx = 0;
  int32_t BunkerSkinIdx = 0;
  /// Best stage index (stage rankings).
  int32_t StageIdx = 0;
  /// Number of the best stage, at least 1.
  int32_t StageNo = 1;
  /// When the best stage was cleared.
  int64_t StageClearTime = 0;
  /// Likes received.
  int32_t LikeCount = 0;
  /// Score (dungeon ranking).
  int64_t Score = 0;
};
