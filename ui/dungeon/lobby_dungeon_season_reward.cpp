/*
 * Fills the season reward popup from the player's dungeon record and sends the claim for it.
 * SetData keeps the opener's ranking action, SetUI draws the podium, the player's own row, the
 * promotion and the tier reward, and PlacePreviews closes the gap when there is no promotion.
 * Receiving and closing both ask IsPromotePlaying first, and a successful claim closes the popup
 * with 1.
 */
#include "ui/dungeon/lobby_dungeon_season_reward.h"

#include <any>
#include <utility>

#include "battle/values/game_value.h"
#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "tables/dungeon_tables.h"
#include "tables/mission_tables.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/items/item_info.h"
#include "user/records/u_item.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"
#include "user/user_name_marks.h"
#include "user/util/utile_class.h"

// The pointer form of any_cast gives null for an argument of another type, so a missing or foreign
// argument leaves the ranking button without effect. The action is copied out before the arguments
// are moved to the base.
void Lobby_Dungeon_SeasonReward::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  const auto* rank = aobjValue.empty() ? nullptr : std::any_cast<std::function<void()>>(&aobjValue[0]);
  _onRank = rank != nullptr ? *rank : std::function<void()>{};
  _sending = false;
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Lobby_Dungeon_SeasonReward::SetUI() {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr) {
    PopupBase::SetUI();
    return;
  }
  const UStage_Dungeon& d = user->GetDungeonStage();
  for (std::size_t i = 0; i < Podiums.size(); ++i) {
    Item_Rank_Podium* podium = Podiums[i];
    if (podium == nullptr) continue;
    const RankInfo* found = nullptr;
    // Entries are matched by their Rank, not their position in the list: podium 0 looks for rank
    // 1. A place nobody holds is drawn with empty data.
    for (const RankInfo& r : d.SeasonTop3)
      if (r.Rank == static_cast<int>(i) + 1) found = &r;
    if (found == nullptr) {
      podium->SetData({}, {});
      continue;
    }
    podium->SetData({found->Rank, EContentType::Stage_Dungeon_Horde, *found, false, false}, {});
  }
  if (MyRank != nullptr) {
    RankInfo mine;
    mine.Rank = d.SeasonRank;
    mine.Score = d.SeasonScore;
    mine.UserNo = user->UserNo;
    mine.NickName = user->Name;
    const auto icon = user->Info.find(EProfilePos::Icon);
    const auto frame = user->Info.find(EProfilePos::Frame);
    mine.ProfileIcon = icon != user->Info.end() ? icon->second : 0;
    mine.ProfileFrame = frame != user->Info.end() ? frame->second : 0;
    mine.IsMine = true;
    const NameMarks marks = OwnNameMarks(*user);
    mine.Membership_GoldForever = marks.goldForever;
    mine.Membership_Gold = marks.gold;
    MyRank->SetData({mine.Rank, EContentType::Stage_Dungeon_Horde, mine});
  }
  // A higher number is a higher tier: SeasonTier 2 with Tier 3 is a promotion and names text
  // 160226 + 3 = 160229. An equal or lower tier hides the promotion line and icon.
  const bool promoted = d.SeasonTier < d.Tier;
  if (Promote != nullptr) {
    ItemLook::Show(Promote->GetObject(), promoted);
    Promote->text = td->GetString(kUiPromoted, {td->GetString(160226 + d.Tier)});
  }
  if (PromoteIcon != nullptr) {
    ItemLook::Show(PromoteIcon->GetObject(), promoted);
    PromoteIcon->sprite = GameValue::GetDungeonTierIcon(d.Tier);
  }
  PlacePreviews(promoted);
  // The reward belongs to the tier and grade of the ended season, not to the tier the player was
  // promoted to.
  const TDungeonTierRewardData* reward = td->Get_TDungeonTierReward(d.SeasonTier, d.SeasonGrade);
  const TProfileInfoData* profile =
      reward != nullptr && reward->IconIdx > 0 ? td->Get_TProfileInfo(EProfilePos::Icon, reward->IconIdx) : nullptr;
  ItemLook::Show(RewardIconSlot, profile != nullptr);
  if (profile != nullptr && RewardIcon != nullptr) RewardIcon->sprite = profile->Image;
  // The icons below receive pointers into this member, so it is filled before the loop and not
  // resized during it.
  _rewards = reward != nullptr ? reward->Reward : std::vector<RewardInfo>{};
  for (std::size_t i = 0; i < Rewards.size(); ++i) {
    Item_Item_Icon* icon = Rewards[i];
    if (icon == nullptr) continue;
    ItemLook::Show(icon->GetObject(), i < _rewards.size());
    if (i < _rewards.size()) icon->SetData(&_rewards[i], true, Item_Item_Icon::CntFormat::X);
  }
  if (ReceiveBtn != nullptr) ReceiveBtn->SetBtnInteractable(true);
  PopupBase::SetUI();
}

void Lobby_Dungeon_SeasonReward::PlacePreviews(bool promoted) {
  // The layout positions are read once, before anything moves; reading them again on a redraw
  // would add the shift twice. A null entry still stores a zero position to keep both lists
  // aligned by index.
  if (_previewPositions.empty()) {
    for (engine::Object* o : RewardPreview) {
      const auto* rt = o != nullptr ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
      _previewPositions.push_back(rt != nullptr ? rt->anchoredPosition : engine::Vec2{});
    }
  }
  // With the promotion line at y -100 and the first preview at -160, the shift is 60 and every
  // preview rises by 60, keeping its spacing. A shift of 0 puts them back at their stored places.
  float shift = 0.0f;
  if (!promoted && !_previewPositions.empty() && Promote != nullptr) {
    if (const auto* line = Promote->GetObject()->GetComponent<engine::ui::RectTransform>())
      shift = line->anchoredPosition.y - _previewPositions.front().y;
  }
  // Without a promotion the previews move up into the hidden promotion line's place.
  for (std::size_t i = 0; i < RewardPreview.size() && i < _previewPositions.size(); ++i) {
    auto* rt = RewardPreview[i] != nullptr ? RewardPreview[i]->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (rt != nullptr) rt->SetAnchoredPosition({_previewPositions[i].x, _previewPositions[i].y + shift});
  }
}

// A hidden promotion icon counts as not playing, so a popup without a promotion can be claimed and
// closed at once.
bool Lobby_Dungeon_SeasonReward::IsPromotePlaying() const {
  return PromoteIcon != nullptr && PromoteIcon->GetObject()->ActiveInHierarchy() && PromoteAnim != nullptr &&
         Utile_Class::IsAniPlay(&PromoteAnim->animator, 1.0f, 0);
}

void Lobby_Dungeon_SeasonReward::OnClick_Rank() {
  if (_onRank) _onRank();
}

void Lobby_Dungeon_SeasonReward::OnClick_Receive() {
  WebMng* web = WEB();
  if (web == nullptr || IsPromotePlaying() || _sending || IsClosing()) return;
  _sending = true;
  if (ReceiveBtn != nullptr) ReceiveBtn->SetBtnInteractable(false);
  // The reply can arrive after the popup is gone; the reference then tests false and the callback
  // stops before touching a member.
  const engine::Ref<Lobby_Dungeon_SeasonReward> self(this);
  web->SEND_REQ_DUNGEON_SEASONREWARD([self](int32_t code) {
    if (!self) return;
    self->_sending = false;
    if (code == EResultCode::SUCCESS) {
      self->Close(1);
      return;
    }
    if (self->ReceiveBtn != nullptr) self->ReceiveBtn->SetBtnInteractable(true);
  });
}

void Lobby_Dungeon_SeasonReward::Close(int result) {
  if (IsPromotePlaying()) return;
  PopupBase::Close(result);
}
