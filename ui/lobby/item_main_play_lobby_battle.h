#pragma once
// The lobby page behind the Battle tab, the player's road into a battle: the selected stage of
// the selected mode (normal or elite) over the lobby background, its best result, its three star
// chests and its energy cost, arrows to the previous and next stage (one past the due stage at
// most, where the start is disabled), and the start: CheckState, the tutorial, the energy, the
// battle record, "stagestart", then the sortie into the battle.
#include <array>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/items/item_content.h"
#include "ui/lobby/item_main_play_lobby.h"
#include "ui/lobby/lobby_side_links.h"
#include "ui/lobby/item_stage_reward_box.h"
#include "ui/tutorial/tuto_check.h"

class TStageInfoData;
class UEventView;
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
  std::map<EContentType, Item_Content*> LeftHudDictionary;   ///< step package, season pass, first purchase
  std::map<EContentType, Item_Content*> LeftBottomHudDictionary;  ///< the time deals
  std::map<EventHudPos, engine::Object*> EventHudPosDictionary;  ///< where each place's event icons go
  engine::Object* GuideActive = nullptr;  ///< the guide mission line
  engine::ui::Text* GuideInfo = nullptr;
  engine::Object* GuideAlram = nullptr;
  std::vector<engine::Object*> PatrolFills;           ///< the patrol gauge's segments
  std::vector<engine::ui::Image*> PatrolFlashes;      ///< a flash over each segment
  engine::anim::AnimatorComponent* PatrolBadge = nullptr;  ///< "Full" while the patrol is full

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
    f.Field("LeftHudDictionary", &Item_MAIN_Play_Lobby_Battle::LeftHudDictionary);
    f.Field("LeftBottomHudDictionary", &Item_MAIN_Play_Lobby_Battle::LeftBottomHudDictionary);
    f.Field("EventHudPosDictionary", &Item_MAIN_Play_Lobby_Battle::EventHudPosDictionary);
    f.Field("GuideActive", &Item_MAIN_Play_Lobby_Battle::GuideActive);
    f.Field("GuideInfo", &Item_MAIN_Play_Lobby_Battle::GuideInfo);
    f.Field("GuideAlram", &Item_MAIN_Play_Lobby_Battle::GuideAlram);
    f.Field("PatrolFills", &Item_MAIN_Play_Lobby_Battle::PatrolFills);
    f.Field("PatrolFlashes", &Item_MAIN_Play_Lobby_Battle::PatrolFlashes);
    f.Field("PatrolBadge", &Item_MAIN_Play_Lobby_Battle::PatrolBadge);
    f.Method("OnClick_DailyMission", &Item_MAIN_Play_Lobby_Battle::OnClick_DailyMission);
    f.Method("OnClick_Premium", &Item_MAIN_Play_Lobby_Battle::OnClick_Premium);
    f.Method("OnClick_FirstPay", &Item_MAIN_Play_Lobby_Battle::OnClick_FirstPay);
    f.Method("OnClick_GuideMission", &Item_MAIN_Play_Lobby_Battle::OnClick_GuideMission);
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
  /// Pass keys of the lucky draws, whose events show on the lucky-draw page and nowhere here.
  static constexpr std::array<std::string_view, 2> LUCKYDRAW_PASS_UIKEYS{"Pass_LuckyDraw01", "Pass_LuckyDraw02"};
  /// Seconds in which newly filled patrol segments flash and fade.
  static constexpr float kPatrolFlashSeconds = 0.25f;

  /// The buttons around the stage: extra buttons, right, left and bottom-left groups, event
  /// icons, the guide mission line and the patrol gauge, in that order.
  void SetUI() override;
  /// Patrol, dungeon and clear rewards: lock marks and badges.
  void Set_ContentBtnUI();
  /// The right buttons: ranking only while the server's ranking switch is on and it is open.
  void SetRightHud();
  /// The left buttons: step package, season pass and first purchase by the player's state.
  void SetLeftHud();
  /// The time-deal buttons, lit by their deals.
  void SetLeftBottmHud();
  /// One icon per hud key of the running events at each place.
  void SetEventHud();
  /// The current guide mission's line.
  void SetGuideMission();
  /// The patrol gauge's segments from the stored patrol hours.
  void SetPatrolGauge();
  /// Retires ended deals and shows each deal button whose state changed.
  void SetTimeDealIcon();
  /// The running events at a place, grouped by their icon key in order of first appearance.
  std::vector<std::pair<std::string, std::vector<const UEventView*>>> GetEventGroups(EventHudPos pos) const;
  /// Any event of the group may be taken part in.
  static bool IsActive_EventHud(const std::vector<const UEventView*>& events);
  /// The badge of an icon, by the kind of its first event.
  static bool IsAlram_Event(const std::vector<const UEventView*>& events);
  /// The first purchase is offered: more than two plays of normal and elite stages and its
  /// shop row not sold out.
  bool IsFirstPayOffered() const;
  /// Switches the lobby to the page a mission leads to (nothing for 0 or less).
  void MissionMoveCB(int missionIdx);
  void EventCB_MAIN_Hud(EventType type, int result);

  void OnClick_Patrol();
  void OnClick_Dungeon();
  void OnClick_ClearReward();
  void OnClick_Rank();
  void OnClick_DailyMission();
  void OnClick_Premium();
  void OnClick_FirstPay();
  void OnClick_GuideMission();
  void OnClick_TimeDeal(EContentType content);
  /// The icon of `hudKey` at `pos`: the events of its group at the moment of the touch.
  void OnClick_EventHud(EventHudPos pos, const std::string& hudKey);

  /// What the side buttons ask of events, deals and lists (the game's own unless replaced).
  ILobbySideLinks& SideLinks() { return *m_Links; }
  void SetSideLinks(std::unique_ptr<ILobbySideLinks> links);
  /// The event icon made for a hud key, or nothing.
  Item_Content* GetEventHudItem(const std::string& hudKey) const;
  bool IsPatrolFull() const { return _patrolFull; }
  int GetPatrolFill() const { return _patrolFill; }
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
  engine::Routine TimeDealRoutine();
  engine::Routine PatrolFlashRoutine(int from, int to);
  void ApplySideGroup(EContentType content, Item_Content* btn);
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
  std::unique_ptr<ILobbySideLinks> m_Links = std::make_unique<LobbySideLinks>();
  std::map<std::string, Item_Content*> DIC_EventHudItem;
  std::map<EContentType, bool> m_TimeDealShown;
  engine::RoutineId _timeDealRoutine = 0;
  engine::RoutineId _patrolFlashRoutine = 0;
  int _patrolFill = -1;
  bool _patrolFull = false;
  bool m_GuideSending = false;
};
