#pragma once
// The current guide mission: its text, its first reward in the look of the reward's item kind
// and a button that leads to where the mission is done. Closes with the mission's number when the
// player chooses to go, so the opener can move there.
#include "tables/reward_info.h"
#include "ui/boxes/msg_box_base.h"

class Item_Info_Reward;
class UMissionView;

class Msg_Lobby_GuideMisson : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Lobby_GuideMisson)
public:
  engine::ui::Text* Title = nullptr;
  Item_Info_Reward* Reward = nullptr;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Title", &Msg_Lobby_GuideMisson::Title);
    f.Field("Reward", &Msg_Lobby_GuideMisson::Reward);
    f.Method("OnClick_Move", &Msg_Lobby_GuideMisson::OnClick_Move);
  }

  /// args[0]: the mission (a const UMissionView*).
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  /// The reward's detail box; a jump chosen there closes this box too.
  void ItemClickCB(const RewardInfo& reward);
  /// Closes with the mission's number.
  void OnClick_Move();
  /// The mission's number (0 without a mission).
  int MissionIdx() const { return _missionIdx; }

private:
  int _missionIdx = 0;
};
