#pragma once
// One post opened from the mailbox: its message, its rewards (packages shown by what they hold)
// and a receive button; an advert post is received after a watched advert, a link post opens
// its link and stays unreceived. A post counts as received only once the server took it; the
// screen then closes.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "tables/reward_info.h"
#include "ui/items/item_content.h"
#include "ui/popup_base.h"
#include "ui/scroll_view_item_controller.h"
#include "user/records/u_post.h"

/// The rewards list both post screens show (its reward frames are Item_Info_Reward rows).
class MailRewardList {
public:
  /// Fills `scroll` with `rewards` from the row `rowTemplate`; hidden when there is none. A tap
  /// opens the reward's detail box, and a place chosen there closes `owner` with it.
  static void Show(ScrollRect_ViewItemController* scroll, const std::string& rowTemplate,
                   const std::vector<RewardInfo>* rewards, PopupBase* owner);
};

class Lobby_Setting_MailInfo : public PopupBase {
  BUNKER_COMPONENT(Lobby_Setting_MailInfo)
public:
  // Layout (`_sUI`).
  engine::ui::Text* TitleText = nullptr;
  engine::ui::Text* DescriptionText = nullptr;
  ScrollRect_ViewItemController* Scroll = nullptr;
  Item_Content* Btn = nullptr;    ///< receive
  Item_Content* ADBtn = nullptr;  ///< watch an advert
  std::string ItemTemplate = "Item/Item/Item_Info_Reward";

  static void DescribeFields(auto& f) {
    PopupBase::DescribeFields(f);
    f.Field("TitleText", &Lobby_Setting_MailInfo::TitleText);
    f.Field("DescriptionText", &Lobby_Setting_MailInfo::DescriptionText);
    f.Field("Scroll", &Lobby_Setting_MailInfo::Scroll);
    f.Field("Btn", &Lobby_Setting_MailInfo::Btn);
    f.Field("ADBtn", &Lobby_Setting_MailInfo::ADBtn);
    f.Field("ItemTemplate", &Lobby_Setting_MailInfo::ItemTemplate);
    f.Method("OnClick_GetMail", &Lobby_Setting_MailInfo::OnClick_GetMail);
    f.Method("OnClick_AD", &Lobby_Setting_MailInfo::OnClick_AD);
  }

  /// Arguments: the post (a UPost), the callback run once it was received (optional).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetUI() override;
  /// The buttons by the post's kind and whether it was received.
  void SetBtn();
  void OnClick_GetMail();
  void OnClick_AD();

  const UPost& CurrentData() const { return _currentData; }
  const std::vector<RewardInfo>& ResultRewards() const { return _resultRewards; }

private:
  /// Asks the server for the post; on success marks it, runs the callback and closes.
  void RequestReward();

  UPost _currentData;
  std::function<void()> GetMailCB;
  std::vector<RewardInfo> _resultRewards;
  bool _adEarned = false;
};
