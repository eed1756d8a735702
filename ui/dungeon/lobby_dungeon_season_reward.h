#pragma once
// The horde dungeon's season reward: the ended season's top three, the player's own place and
// score, the promotion to a higher tier (with its animation), and the tier's reward (a profile
// picture and items), claimed by the receive button. Neither closing nor claiming works while
// the promotion plays; a refused claim leaves the receive button usable again.
#include <functional>
#include <vector>

#include "engine/anim/animator_component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tables/reward_info.h"
#include "ui/items/item_content.h"
#include "ui/items/item_icons.h"
#include "ui/popup_base.h"
#include "ui/ranking/item_rank_podium.h"
#include "ui/ranking/item_rank_user_list.h"

class Lobby_Dungeon_SeasonReward : public PopupBase {
  BUNKER_COMPONENT(Lobby_Dungeon_SeasonReward)
public:
  /// UI text: promoted to a tier ({0} the tier's name).
  static constexpr int kUiPromoted = 160239;

  // Layout (`_sUI`).
  std::vector<Item_Rank_Podium*> Podiums;
  Item_Rank_UserList* MyRank = nullptr;
  engine::ui::Text* Promote = nullptr;
  engine::ui::Image* PromoteIcon = nullptr;
  engine::anim::AnimatorComponent* PromoteAnim = nullptr;
  engine::Object* RewardIconSlot = nullptr;
  engine::ui::Image* RewardIcon = nullptr;
  std::vector<Item_Item_Icon*> Rewards;
  std::vector<engine::Object*> RewardPreview;
  Item_Content* ReceiveBtn = nullptr;

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("Podiums", &Lobby_Dungeon_SeasonReward::Podiums);
    f.Field("MyRank", &Lobby_Dungeon_SeasonReward::MyRank);
    f.Field("Promote", &Lobby_Dungeon_SeasonReward::Promote);
    f.Field("PromoteIcon", &Lobby_Dungeon_SeasonReward::PromoteIcon);
    f.Field("PromoteAnim", &Lobby_Dungeon_SeasonReward::PromoteAnim);
    f.Field("RewardIconSlot", &Lobby_Dungeon_SeasonReward::RewardIconSlot);
    f.Field("RewardIcon", &Lobby_Dungeon_SeasonReward::RewardIcon);
    f.Field("Rewards", &Lobby_Dungeon_SeasonReward::Rewards);
    f.Field("RewardPreview", &Lobby_Dungeon_SeasonReward::RewardPreview);
    f.Field("ReceiveBtn", &Lobby_Dungeon_SeasonReward::ReceiveBtn);
    f.Method("OnClick_Rank", &Lobby_Dungeon_SeasonReward::OnClick_Rank);
    f.Method("OnClick_Receive", &Lobby_Dungeon_SeasonReward::OnClick_Receive);
  }

  /// args[0] (optional): the opener's ranking action, a std::function<void()>.
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  /// True while the promotion picture shows and its animation still plays.
  bool IsPromotePlaying() const;
  void OnClick_Rank();
  /// Claims the season's reward: closes with 1 once the server paid it.
  void OnClick_Receive();
  /// Ignored while the promotion plays.
  void Close(int result) override;
  /// The rewards shown (the tier reward's items).
  const std::vector<RewardInfo>& ShownRewards() const { return _rewards; }

private:
  void PlacePreviews(bool promoted);

  std::function<void()> _onRank;
  std::vector<engine::Vec2> _previewPositions;
  std::vector<RewardInfo> _rewards;
  bool _sending = false;
};
