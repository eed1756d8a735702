#pragma once
// The stage information box the battle page opens before a battle: the stage's name, its elite
// and boss enemies one at a time with arrows (bosses first), its normal enemies in a row centred
// when short, the rewards of clearing it (gacha kinds left out, equal rewards summed), and a tab
// of other players' clear records (none for dungeon stages, whose tab only shows a notice).
#include <string>
#include <vector>

#include "tables/reward_info.h"
#include "ui/battle/battle_list_items.h"
#include "ui/boxes/msg_box_base.h"
#include "ui/items/item_content.h"
#include "ui/scroll_view_item_controller.h"
#include "user/records/u_stage.h"

class TEnemyInfoData;
class TStageInfoData;
enum class EEnemyGrade : int32_t;

class Msg_Lobby_Battle_StageInfo : public MsgBoxBase {
  BUNKER_COMPONENT(Msg_Lobby_Battle_StageInfo)
public:
  /// Message-box text of a dungeon stage's clear-record tab.
  static constexpr int kMsgNoClearList = 2;

  engine::ui::Text* Title = nullptr;
  engine::Object* EnemyInfo = nullptr;
  engine::Object* ExistBossObj = nullptr;
  engine::Object* NoBossObj = nullptr;
  Item_Battle_EnemyIcon* BossIcon = nullptr;
  ScrollRect_ViewItemController* NoramlEnemyScroll = nullptr;
  std::string NormalEnemyTemplate = "Item/Battle/Item_Battle_EnemyIcon";
  ScrollRect_ViewItemController* RewardScroll = nullptr;
  std::string RewardTemplate = "Item/Battle/Item_Battle_RewardIcon";
  engine::Object* EnemyDesc = nullptr;
  engine::ui::Text* EnemyTitle = nullptr;
  engine::ui::Text* DescText = nullptr;
  engine::Object* CancelBG = nullptr;
  engine::Object* ClearList = nullptr;
  std::vector<engine::ui::Text*> ClearRows;  ///< one line per clear record shown
  Item_Content* EnemyInfoBtn = nullptr;
  Item_Content* ClearListBtn = nullptr;
  engine::Object* BottomBtns = nullptr;
  float _descYOffset = 60.0f;

  static void DescribeFields(auto& f) {
    MsgBoxBase::DescribeFields(f);
    f.Field("Title", &Msg_Lobby_Battle_StageInfo::Title);
    f.Field("EnemyInfo", &Msg_Lobby_Battle_StageInfo::EnemyInfo);
    f.Field("ExistBossObj", &Msg_Lobby_Battle_StageInfo::ExistBossObj);
    f.Field("NoBossObj", &Msg_Lobby_Battle_StageInfo::NoBossObj);
    f.Field("BossIcon", &Msg_Lobby_Battle_StageInfo::BossIcon);
    f.Field("NoramlEnemyScroll", &Msg_Lobby_Battle_StageInfo::NoramlEnemyScroll);
    f.Field("NormalEnemyTemplate", &Msg_Lobby_Battle_StageInfo::NormalEnemyTemplate);
    f.Field("RewardScroll", &Msg_Lobby_Battle_StageInfo::RewardScroll);
    f.Field("RewardTemplate", &Msg_Lobby_Battle_StageInfo::RewardTemplate);
    f.Field("EnemyDesc", &Msg_Lobby_Battle_StageInfo::EnemyDesc);
    f.Field("EnemyTitle", &Msg_Lobby_Battle_StageInfo::EnemyTitle);
    f.Field("DescText", &Msg_Lobby_Battle_StageInfo::DescText);
    f.Field("CancelBG", &Msg_Lobby_Battle_StageInfo::CancelBG);
    f.Field("ClearList", &Msg_Lobby_Battle_StageInfo::ClearList);
    f.Field("ClearRows", &Msg_Lobby_Battle_StageInfo::ClearRows);
    f.Field("EnemyInfoBtn", &Msg_Lobby_Battle_StageInfo::EnemyInfoBtn);
    f.Field("ClearListBtn", &Msg_Lobby_Battle_StageInfo::ClearListBtn);
    f.Field("BottomBtns", &Msg_Lobby_Battle_StageInfo::BottomBtns);
    f.Field("_descYOffset", &Msg_Lobby_Battle_StageInfo::_descYOffset);
    f.Method("OnClick_EliteListArrow", &Msg_Lobby_Battle_StageInfo::OnClick_EliteListArrow);
    f.Method("OnClick_EnemyInfo", &Msg_Lobby_Battle_StageInfo::OnClick_EnemyInfo);
    f.Method("OnClick_ClearList", &Msg_Lobby_Battle_StageInfo::OnClick_ClearList);
    f.Method("OnClick_CancelCB", &Msg_Lobby_Battle_StageInfo::OnClick_CancelCB);
  }

  /// Arguments: [the stage record].
  void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) override;
  void SetBossUI(int index);
  void OnClick_EliteListArrow(int direction);
  void OnClick_EnemyInfo();
  void OnClick_ClearList();
  void OnClick_CancelCB();
  void EnemyClickCB(const TEnemyInfoData* enemy, engine::Object* element);
  void ItemClickCB(const RewardInfo& reward);

  const std::vector<const TEnemyInfoData*>& Elites() const { return _eliteEnemyList; }
  const std::vector<const TEnemyInfoData*>& Normals() const { return _noramlEnemyList; }
  const std::vector<RewardInfo>& Rewards() const { return _rewards; }
  int CurrentElite() const { return _currentEliteIdx; }

private:
  engine::Object* Scroll_ItemChange_Enemy(engine::Object* view, int index);
  engine::Object* Scroll_ItemChange_Reward(engine::Object* view, int index);

  std::vector<const TEnemyInfoData*> _eliteEnemyList;
  std::vector<const TEnemyInfoData*> _noramlEnemyList;
  int _currentEliteIdx = 0;
  bool _isDungeon = false;
  std::vector<RewardInfo> _rewards;
  std::vector<UStage_ClearListInfo> _clearList;
};
