/*
 * Draws one ranking row, either from an entry or as a header with two texts. SetData stores the
 * entry and SetUI draws it, while SetHeader drops the entry and writes its texts directly. Views
 * can pass from one form to the other, so SetUI switches on again what the other two forms switch
 * off.
 */
#include "ui/ranking/item_rank_user_list.h"

#include "battle/values/game_value.h"
#include "engine/core/object.h"
#include "tables/mission_tables.h"
#include "tables/tool_data.h"
#include "ui/items/item_info.h"
#include "ui/ranking/rank_args.h"

void Item_Rank_UserList::SetData(const std::vector<std::any>& args) {
  const int* rank = rank_args::At<int>(args, 0);
  const EContentType* content = rank_args::At<EContentType>(args, 1);
  const RankInfo* entry = rank_args::At<RankInfo>(args, 2);
  // Fewer than three arguments, or one of another type, clear the entry, so GetRankInfo returns
  // nothing for a blank row.
  if (args.size() <= 2 || rank == nullptr || content == nullptr || entry == nullptr) {
    _RankInfo.reset();
    SetUI_Fallback();
    return;
  }
  _ItemId = *rank;
  _StageType = *content;
  _RankInfo = *entry;
  SetUI();
}

void Item_Rank_UserList::SetUI() {
  // RankImage is not required: a row without it is still drawn in full, only without a medal.
  if (!_RankInfo || RankLabel == nullptr || NickNameLabel == nullptr || StageProgressLabel == nullptr ||
      ProfileIconImage == nullptr || ProfileFrameImage == nullptr) {
    SetUI_Fallback();
    return;
  }
  const RankInfo& info = *_RankInfo;
  RankLabel->SetEnabled(true);
  NickNameLabel->SetEnabled(true);
  StageProgressLabel->SetEnabled(true);
  ProfileIconImage->SetEnabled(true);
  ProfileFrameImage->SetEnabled(true);
  if (RankImage != nullptr) RankImage->SetEnabled(true);
  // The first three places show only their medal.
  ItemLook::Show(RankLabel->GetObject(), info.Rank > 3);
  // A rank of 0 or less, or one past RANK_VALUE_MAX_COUNT, is written as "-".
  RankLabel->text = info.Rank > GameValue::RANK_VALUE_MAX_COUNT || info.Rank <= 0 ? std::string("-") : std::to_string(info.Rank);
  NickNameLabel->text = GetColorName();
  // The horde dungeon is ranked by score, so its rows show that instead of a stage.
  StageProgressLabel->text =
      _StageType == EContentType::Stage_Dungeon_Horde ? std::to_string(info.Score) : std::to_string(info.StageNo);
  if (const ToolData* td = TDATA()) {
    // An index the tables do not hold leaves the former sprite in place.
    if (const TProfileInfoData* icon = td->Get_TProfileInfo(EProfilePos::Icon, info.ProfileIcon)) ProfileIconImage->SetSprite(icon->Image);
    if (const TProfileInfoData* frame = td->Get_TProfileInfo(EProfilePos::Frame, info.ProfileFrame))
      ProfileFrameImage->SetSprite(frame->Image);
  }
  if (RankImage != nullptr && !RankImages.empty()) {
    // The size test keeps the last picture for the other places. With four pictures rank 3 takes
    // index 2 and rank 4 the last, index 3; an empty list leaves the image alone.
    const bool medal = info.Rank >= 1 && info.Rank <= 3 && static_cast<std::size_t>(info.Rank) < RankImages.size();
    RankImage->SetSprite(medal ? RankImages[static_cast<std::size_t>(info.Rank - 1)] : RankImages.back());
  }
}

// The forever membership is tested first, so a player with both flags gets Gold; Membership_Gold
// alone gives Silver.
std::string Item_Rank_UserList::GetColorName() const {
  if (!_RankInfo) return {};
  const ENicknameColor color = _RankInfo->Membership_GoldForever ? ENicknameColor::Gold
                               : _RankInfo->Membership_Gold       ? ENicknameColor::Silver
                                                                  : ENicknameColor::White;
  return GameValue::GetColorName(_RankInfo->NickName, color);
}

// With the entry dropped, a later SetUI would replace the header texts with "-"; set the header
// again after any such call.
void Item_Rank_UserList::SetHeader(const std::string& name, const std::string& value) {
  _RankInfo.reset();
  if (RankLabel != nullptr) ItemLook::Show(RankLabel->GetObject(), false);
  if (RankImage != nullptr) RankImage->SetEnabled(false);
  if (ProfileIconImage != nullptr) ProfileIconImage->SetEnabled(false);
  if (ProfileFrameImage != nullptr) ProfileFrameImage->SetEnabled(false);
  if (NickNameLabel != nullptr) NickNameLabel->text = name;
  if (StageProgressLabel != nullptr) StageProgressLabel->text = value;
}

// Tests each widget, because SetUI comes here when one of them is missing.
void Item_Rank_UserList::SetUI_Fallback() {
  if (RankLabel != nullptr) RankLabel->text = "-";
  if (NickNameLabel != nullptr) NickNameLabel->text = "-";
  if (StageProgressLabel != nullptr) StageProgressLabel->text = "-";
  if (ProfileIconImage != nullptr) ProfileIconImage->SetEnabled(false);
  if (ProfileFrameImage != nullptr) ProfileFrameImage->SetEnabled(false);
}
