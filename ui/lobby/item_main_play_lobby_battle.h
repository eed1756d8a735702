#pragma once
// The lobby page behind the Battle tab, the player's road into a battle: the selected stage of
// the selected mode (normal or elite) over the lobby background, its best result, its three star
// chests and its energy cost, arrows to the previous and next stage (one past the due stage at
// most, where the start is disabled), and the start: CheckState, the tutorial, the energy, the
// battle record, "stagestart", then the sortie into the battle.
#include <map>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/items/item_content.h"
#include "ui/lobby/item_main_play_lobby.h"
#include "ui/lobby/item_stage_reward_box.h"
#include "ui/tutorial/tuto_check.h"

class TStageInfoData;
class UStage;

class Item_MAIN_Play_Lobby_Battle : public Item_MAIN_Play_Lobby {
  BUNKER_COMPONENT(Item_MAIN_Play_Lobby_Battle)
public:
  /// The extra buttons around the stage.
  enum class EtcBtn : int32_t { None = -1, Patrol = 0, Dungeon = 1, ClearReward = 2, End = 3 };
  /// Stored settings (after the player's key prefix).
  static constexpr const char* KEY_CONTENT = "MENU_BATTLE_LAST_SELECT_STAGE_CONTENT";
  static constexpr const char* KEY_IDX = "MENU_BATTLE_LAST_SELECT_STAGE_IDX";
  static constexpr const char* KEY_MAP = "LAST_SELECT_MAP";
  /// UI texts of the result line: cleared, best rate ({0}: the rate), best time ({0}: mm:ss).
  static constexpr int kUiCleared = 1002;
  static constexpr int kUiBestRate = 1007;
  static constexpr int kUiBestTime = 1023;
  /// Seconds in which the result bar grows to the best rate.
  static constexpr float kRateSeconds = 0.2f;

  // Layout.
  engine::ui::Text* StageName = nullptr;
  std::vector<engine::anim::AnimatorComponent*> StageAnimators;
  std::map<EContentType, Item_Content*> ModeTab;
  std::vector<std::string> TabBGs;  ///< [0] unselected tab, [1] selected tab
  engine::Object* RateActive = nullptr;
  engine::ui::Text* RateInfo = nullptr;
  engine::ui::Image* Rate = nullptr;
  std::vector<Item_Stage_RewardBox*> Rewards;
  Item_Content* StageStartBtn = nullptr;
  engine::Object* StageStartBtnTween = nullptr;
  engine::ui::Text* StageEnergy = nullptr;
  std::vector<engine::Object*> Arrows;  ///< [0] previous stage, [1] next stage
  engine::ui::Image* MapBG = nullptr;
  engine::anim::AnimatorComponent* InfoBubble = nullptr;
  std::vector<Item_Content*> InfoItems;
  engine::Object* CancelBG = nullptr;
  float _bubbleOffset = 120.0f;
  std::map<EtcBtn, Item_Content*> EtcBtns;                  ///< patrol, dungeon, clear rewards
  std::map<EContentType, Item_Content*> RightHudDictionary;  ///< ranking and the other right buttons

  static void DescribeFields(auto& f) {
    Item_MAIN_Play_Lobby::DescribeFields(f);
    f.Field("StageName", &Item_MAIN_Play_Lobby_Battle::StageName);
    f.Field("StageAnimators", &Item_MAIN_Play_Lobby_Battle::StageAnimators);
    f.Field("ModeTab", &Item_MAIN_Play_Lobby_Battle::ModeTab);
    f.Field("TabBGs", &Item_MAIN_Play_Lobby_Battle::TabBGs);
    f.Field("RateActive", &Item_MAIN_Play_Lobby_Battle::RateActive);
    f.Field("RateInfo", &Item_MAIN_Play_Lobby_Battle::RateInfo);
    f.Field("Rate", &Item_MAIN_Play_Lobby_Battle::Rate);
    f.Field("Rewards", &Item_MAIN_Play_Lobby_Battle::Rewards);
    f.Field("StageStartBtn", &Item_MAIN_Play_Lobby_Battle::StageStartBtn);
    f.Field("StageStartBtnTween", &Item_MAIN_Play_Lobby_Battle::StageStartBtnTween);
    f.Field("StageEnergy", &Item_MAIN_Play_Lobby_Battle::StageEnergy);
    f.Field("Arrows", &Item_MAIN_Play_Lobby_Battle::Arrows);
    f.Field("MapBG", &Item_MAIN_Play_Lobby_Battle::MapBG);
    f.Field("InfoBubble", &Item_MAIN_Play_Lobby_Battle::InfoBubble);
    f.Field("InfoItems", &Item_MAIN_Play_Lobby_Battle::InfoItems);
    f.Field("CancelBG", &Item_MAIN_Play_Lobby_Battle::CancelBG);
    f.Field("_bubbleOffset", &Item_MAIN_Play_Lobby_Battle::_bubbleOffset);
    f.Field("EtcBtns", &Item_MAIN_Play_Lobby_Battle::EtcBtns);
    f.Field("RightHudDictionary", &Item_MAIN_Play_Lobby_Battle::RightHudDictionary);
    f.Method("OnClick_Patrol", &Item_MAIN_Play_Lobby_Battle::OnClick_Patrol);
    f.Method("OnClick_Dungeon", &Item_MAIN_Play_Lobby_Battle::OnClick_Dungeon);
    f.Method("OnClick_ClearReward", &Item_MAIN_Play_Lobby_Battle::OnClick_ClearReward);
    f.Method("OnClick_Rank", &Item_MAIN_Play_Lobby_Battle::OnClick_Rank);
    f.Method("OnClick_StageMode", &Item_MAIN_Play_Lobby_Battle::OnClick_StageMode);
    f.Method("OnClick_BeforStage", &Item_MAIN_Play_Lobby_Battle::OnClick_BeforStage);
    f.Method("OnClick_NextStage", &Item_MAIN_Play_Lobby_Battle::OnClick_NextStage);
    f.Method("OnClick_Battle", &Item_MAIN_Play_Lobby_Battle::OnClick_Battle);
    f.Method("OnClick_StageInfo", &Item_MAIN_Play_Lobby_Battle::OnClick_StageInfo);
    f.Method("OnClick_Chest", &Item_MAIN_Play_Lobby_Battle::OnClick_Chest);
    f.Method("OnClick_InfoBG", &Item_MAIN_Play_Lobby_Battle::OnClick_InfoBG);
  }

  void SetData(std::shared_ptr<MAIN_Play::StartData> startdata, PopupArgs args) override;
  /// The buttons around the stage (the patrol gauge, guide mission and event icons come with
  /// their contents).
  void SetUI() override;
  /// Patrol, dungeon and clear rewards: lock marks and badges.
  void Set_ContentBtnUI();
  /// The right buttons: ranking only while the server's ranking switch is on and it is open.
  void SetRightHud();
  void OnClick_Patrol();
  void OnClick_Dungeon();
  void OnClick_ClearReward();
  void OnClick_Rank();
  /// Profile, coins, paid currency, energy and the settings button.
  void SetHudList() override;

  void OnClick_StageMode(int content);
  /// Selects a stage mode, stores it and redraws the stage.
  void SetStageMode(EContentType content);
  void OnClick_BeforStage();
  void OnClick_NextStage();
  /// Stores `idx` as the selected stage of a mode the page holds.
  void SetSelectStage(EContentType content, int idx);
  /// The selected stage of a mode (-1 for a mode the page does not hold); the due stage until
  /// one is chosen.
  int GetStageIdx(EContentType content);
  int GetStageIdx() { return GetStageIdx(SelectStage); }
  /// The stage before or after the selected one, or -1.
  int GetBeforStage();
  int GetNextStage();
  /// Redraws the stage view.
  void Set_StageUI();
  void SetMapUI(int mapno);
  void SaveMapNo(int mapno);
  /// The lobby background number stored for the running player (1 when none).
  static int GetMapNo();
  void SetSaveSelectStage(int idx);
  int GetSelectStage() const;

  void OnClick_Battle();
  void OnClick_StageInfo();
  void OnClick_Chest(int idx);
  void OnClick_InfoBG();
  /// Shows what chest `idx` of `stage` holds in the bubble.
  void ShowChsetInfo(const TStageInfoData* stage, int idx);
  void Set_Stage_EnergyChange(int64_t now, int64_t max, bool isInit);

  EContentType GetSelectMode() const { return SelectStage; }
  bool IsStartDisable() const { return _isStartDisable; }
  /// A start or a chest claim waits for the server.
  bool IsSending() const { return m_StartSending || m_ChestSending; }

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  const TStageInfoData* SelectedStage();
  UStage* UserStage(EContentType content);
  bool TouchLocked(const TutoArgs& args) const;
  void StopListening();
  engine::Routine RateRoutine(float rate);
  engine::Routine ChestRoutine(bool open, int count);
  void StartBattle(const TStageInfoData* stage);
  void OpenContent(EContentType content, PopupName popup, PopupArgs args = {}, PopupEndCB end = {});
  void StoreInt(const char* key, int value);

  int LoadMapIdx = -1;
  std::vector<EContentType> StageContents{EContentType::Stage_Normal, EContentType::Stage_Elite};
  EContentType SelectStage = EContentType::None;
  std::map<EContentType, int> SelectPos{{EContentType::Stage_Normal, -1}, {EContentType::Stage_Elite, -1}};
  bool _isStartDisable = false;
  bool _startFirstCheck = true;
  engine::RoutineId _rateRoutine = 0;
  engine::RoutineId _chestInfoRoutine = 0;
  bool m_StartSending = false;
  bool m_ChestSending = false;
  int m_ContentCheckId = 0;
  int m_EnergyListenId = 0;
};
