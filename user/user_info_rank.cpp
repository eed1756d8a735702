// The rankings on the player state: the answer's other players, their skins and likes, the
// player's own entry (with the dungeon league standing) and the likes given today.
#include <algorithm>

#include "engine/core/log.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "user/user_info.h"
#include "user/user_name_marks.h"
#include "user/util/utile_class_values.h"

namespace {

// Turns a ranking answer into a URank and stores it by content. READ_RES_RANK_INFO fills a local
// record in the order of the answer: the other players' rows, the skins and likes matched to those
// rows by user number, the player's own entry and the likes given. The record is moved into
// DIC_RankInfos at the very end, so an early return leaves the previous ranking and like count in
// place. The first place of RankInfoList belongs to the player's own entry.
constexpr std::string_view kCtx = "RANKINFO";
/// Rows of a ranking shown at most.
constexpr std::size_t kMaxRows = 50;

/// A stage's number for a ranking row: at least 1.
int32_t StageNoOf(const ToolData* td, int32_t stageIdx) {
  const TStageInfoData* stage = td != nullptr ? td->Get_TStageInfo(stageIdx) : nullptr;
  return std::max(1, stage != nullptr ? stage->StageNo : 1);
}

/// An integer entry read leniently (a number or its text); false when neither.
bool ReadNumber(const MsgPackNode& node, std::size_t i, int64_t& out) {
  const MsgPackNode item = node.Item(i);
  if (item.GetType() == MsgPackType::String) {
    const std::string text = item.AsString();
    out = Utile_Class_Values::Get_Int64(text);
    // A result of 0 counts as read just when the text is exactly "0"; a text such as "00" that
    // comes out as 0 is refused.
    return out != 0 || text == "0";
  }
  return item.Read(out) == MsgPackRead::Ok;
}

}  // namespace

// A content not asked for before gets an empty record here, so the caller has a valid reference
// either way.
URank& UserInfo::GetRank(EContentType content) {
  URank& rank = DIC_RankInfos[static_cast<int64_t>(content)];
  rank.ContentTypeIdx = content;
  return rank;
}

bool UserInfo::READ_RES_RANK_INFO(const MsgPackNode& rankData, EContentType content) {
  // A content without a ranking is a success with nothing stored, not an error.
  if (!URank::Exists(content)) return true;
  if (rankData.GetType() != MsgPackType::Array || rankData.Length() < 5) {
    engine::Log::Warn("[User] {}: expected an array of five lists", kCtx);
    return false;
  }
  const bool dungeon = content == EContentType::Stage_Dungeon_Horde;
  URank next;
  next.ContentTypeIdx = content;
  // The empty place for the player's own entry goes in first, so that it stays at the front while
  // the others are appended.
  next.RankInfoList.emplace_back();
  const MsgPackNode others = rankData.Item(0);
  // Rows past the 50th are not read at all, so a broken one there cannot fail the answer.
  for (std::size_t i = 0; i < others.Length() && i < kMaxRows; ++i) {
    const MsgPackNode e = others.Item(i);
    RankInfo r;
    int64_t goldForever = 0, gold = 0, stageIdx = 0;
    if (e.GetType() != MsgPackType::Array || !e.ReadItem(0, r.Rank, kCtx) || !e.ReadItem(1, r.UserNo, kCtx) ||
        !e.ReadItem(2, r.NickName, kCtx) || !e.ReadItem(3, r.ProfileIcon, kCtx) || !e.ReadItem(4, r.ProfileFrame, kCtx) ||
        !ReadNumber(e, 5, goldForever) || !ReadNumber(e, 6, gold))
      return false;
    r.Membership_GoldForever = goldForever > 0;
    r.Membership_Gold = gold > 0;
    if (dungeon) {
      if (!ReadNumber(e, 7, r.Score)) return false;
    } else {
      // Others' clear moments come as text.
      if (!ReadNumber(e, 7, stageIdx) || !ReadNumber(e, 8, r.StageClearTime)) return false;
      r.StageIdx = static_cast<int32_t>(stageIdx);
      r.StageNo = StageNoOf(m_tdata, r.StageIdx);
    }
    r.IsMine = r.UserNo == UserNo;
    next.RankInfoList.push_back(std::move(r));
  }
  const MsgPackNode skins = rankData.Item(1);
  for (std::size_t i = 0; i < skins.Length(); ++i) {
    const MsgPackNode e = skins.Item(i);
    int64_t user = 0, skin = 0;
    std::string kind;
    if (!ReadNumber(e, 0, user) || !ReadNumber(e, 1, skin) || !e.ReadItem(2, kind, kCtx)) return false;
    // Skins of a user without a row are ignored, and so is a kind other than the two named here.
    if (RankInfo* r = next.FindOther(user)) {
      if (kind == "Cannon") r->CannonSkinIdx = static_cast<int32_t>(skin);
      else if (kind == "Bunker") r->BunkerSkinIdx = static_cast<int32_t>(skin);
    }
  }
  const MsgPackNode likes = rankData.Item(2);
  for (std::size_t i = 0; i < likes.Length(); ++i) {
    int64_t user = 0, count = 0;
    if (!ReadNumber(likes.Item(i), 0, user) || !ReadNumber(likes.Item(i), 1, count)) return false;
    if (RankInfo* r = next.FindOther(user)) r->LikeCount = static_cast<int32_t>(count);
  }
  const MsgPackNode own = rankData.Item(3);
  // Taken after the last push_back: a reference taken earlier would dangle once the vector grows.
  RankInfo& mine = next.RankInfoList.front();
  if (!own.ReadItem(0, mine.Rank, kCtx)) return false;
  if (dungeon) {
    if (!ReadNumber(own, 1, mine.Score)) return false;
    const MsgPackNode daily = own.Item(2);
    for (std::size_t i = 0; i < daily.Length(); ++i) {
      int64_t score = 0;
      if (!ReadNumber(daily, i, score)) return false;
      next.DailyScores.push_back(score);
    }
    if (!own.ReadItem(3, next.Tier, kCtx) || !own.ReadItem(4, next.Grade, kCtx) || !own.ReadItem(5, next.Group, kCtx))
      return false;
  } else {
    // One's own clear moment comes as a number.
    if (!own.ReadItem(1, mine.StageIdx, kCtx) || !own.ReadItem(2, mine.StageClearTime, kCtx)) return false;
    mine.StageNo = StageNoOf(m_tdata, mine.StageIdx);
  }
  mine.UserNo = UserNo;
  mine.NickName = Name;
  // One's own name is coloured by one's own membership, as the others' by theirs.
  const NameMarks marks = OwnNameMarks(*this);
  mine.Membership_GoldForever = marks.goldForever;
  mine.Membership_Gold = marks.gold;
  // at() throws on a missing key, hence the count() test; a player without an icon entry shows 0.
  mine.ProfileIcon = Info.count(EProfilePos::Icon) != 0 ? Info.at(EProfilePos::Icon) : 0;
  mine.ProfileFrame = Info.count(EProfilePos::Frame) != 0 ? Info.at(EProfilePos::Frame) : 0;
  mine.IsMine = true;
  const MsgPackNode liked = rankData.Item(4);
  int32_t likedCount = 0;
  if (!liked.ReadItem(0, likedCount, kCtx)) return false;
  const MsgPackNode targets = liked.Item(1);
  for (std::size_t i = 0; i < targets.Length(); ++i) {
    int64_t user = 0;
    if (!ReadNumber(targets, i, user)) return false;
    next.LikeTargets.push_back(user);
  }
  // Set after the last read that can fail, so the count and the ranking change together. This one
  // count is shared by all contents.
  CurrentLikedCount = likedCount;
  DIC_RankInfos[static_cast<int64_t>(content)] = std::move(next);
  return true;
}

void UserInfo::AddLikeTarget(EContentType content, int64_t userNo) {
  GetRank(content).LikeTargets.push_back(userNo);
  ++CurrentLikedCount;
}
