/*
 * Splits a ranking list into the player's own entry at the front and the others behind it. The
 * pointers handed out lead into RankInfoList and stay valid only until that list changes.
 */
#include "user/records/u_rank.h"

#include <algorithm>

bool URank::Exists(EContentType content) {
  return std::find(std::begin(VALID_CONTENT_TYPES), std::end(VALID_CONTENT_TYPES), content) != std::end(VALID_CONTENT_TYPES);
}

RankInfo URank::MyRankInfo() const {
  return RankInfoList.empty() ? RankInfo{} : RankInfoList.front();
}

std::vector<const RankInfo*> URank::RankInfoItems() const {
  std::vector<const RankInfo*> out;
  // Starting at 1 skips the player's own entry and also covers an empty list.
  for (std::size_t i = 1; i < RankInfoList.size(); ++i) out.push_back(&RankInfoList[i]);
  return out;
}

std::vector<const RankInfo*> URank::RankInfoTop3() const {
  std::vector<const RankInfo*> out = RankInfoItems();
  if (out.size() > 3) out.resize(3);
  return out;
}

RankInfo* URank::FindOther(int64_t userNo) {
  for (std::size_t i = 1; i < RankInfoList.size(); ++i)
    if (RankInfoList[i].UserNo == userNo) return &RankInfoList[i];
  return nullptr;
}

bool URank::IsLiked(int64_t userNo) const {
  return std::find(LikeTargets.begin(), LikeTargets.end(), userNo) != LikeTargets.end();
}
