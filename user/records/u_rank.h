#pragma once
// A ranking as the server last sent it: the player's own entry first, then the others in the
// server's order, the players liked today and, for the horde dungeon, the league standing.
#include <cstdint>
#include <optional>
#include <vector>

#include "tables/table_enums_content.h"
#include "user/records/rank_info.h"

/// The ranking of one content.
class URank {
public:
  /// The ranked content.
  EContentType ContentTypeIdx = EContentType::None;
  /// Element 0: the player's own entry; elements 1 and on: the other players in server order.
  std::vector<RankInfo> RankInfoList;
  /// User numbers the player has liked today.
  std::vector<int64_t> LikeTargets;
  /// The player's daily dungeon scores.
  std::vector<int64_t> DailyScores;
  /// The player's dungeon league tier, grade and group (0: none).
  int32_t Tier = 0;
  int32_t Grade = 0;
  int32_t Group = 0;

  /// The ranked contents.
  static constexpr EContentType VALID_CONTENT_TYPES[] = {EContentType::Stage_Normal, EContentType::Stage_Dungeon_Horde};
  /// Whether `content` has a ranking.
  static bool Exists(EContentType content);
  /// Whether `content` is the all-points ranking (content 0).
  static bool IsPointAll(EContentType content) { return content == EContentType::None; }

  /// The player's own entry (a blank one before the first answer).
  RankInfo MyRankInfo() const;
  /// The other players, in server order.
  std::vector<const RankInfo*> RankInfoItems() const;
  /// The first three other players; fewer when fewer are ranked.
  std::vector<const RankInfo*> RankInfoTop3() const;
  /// The other player of that user number, or null.
  RankInfo* FindOther(int64_t userNo);
  /// Whether `userNo` was liked today.
  bool IsLiked(int64_t userNo) const;
};
