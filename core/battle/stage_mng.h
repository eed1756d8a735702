#pragma once
// The stage battle: the player's bunker holds against enemies arriving in numbered waves while
// the player levels up from normal kills and picks cards from short random offers. It fills the
// four phases of the battle manager base with the stage's own procedures, drives the wave timer,
// shows the queued popups between frames, works out the result and sends it to the server.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tables/reward_info.h"
#include "tables/stage_tables.h"
#include "core/battle/battle_base_mng.h"

class IStageMainUI;
class TCardInfoData;

class StageMng : public BattleBaseMng {
  BUNKER_COMPONENT(StageMng)
public:
  /// Cards offered per pick in the horde dungeon.
  static constexpr int DUNGEON_CARD_CNT = 4;
  /// Cards offered per normal pick elsewhere.
  static constexpr int NORMAL_CARD_CNT = 3;
  /// Seconds of game time of the start phase, run at time scale 5.
  static constexpr float START_COUNTDOWN = 10.0f;
  static constexpr float START_TIME_SCALE = 5.0f;

  /// What the result phase worked out.
  struct StageResult {
    bool isWin = false;
    int round = 0;
    int StarCnt = 0;
    float rate = 0.0f;
    float runTime = 0.0f;
    bool isTuto = false;
    bool isFailGame = false;
    std::vector<RewardInfo> rewards;   ///< the wave rewards of the round reached
    std::vector<RewardInfo> granted;   ///< what the server granted (after its answer)
  };
  /// The battle-end request: the result and a callback for the server's granted rewards.
  using ResultSender = std::function<void(const StageResult&, std::function<void(const std::vector<RewardInfo>&)>)>;
  /// A card-pick policy for battles without a screen: the offer's grade and cards; returns the
  /// index of the card to take, or -1 to take none.
  using CardPickPolicy = std::function<int(EEnemyGrade, const std::vector<const TCardInfoData*>&)>;

  static void DescribeFields(auto& f) { BattleBaseMng::DescribeFields(f); }

  StageMng();
  ~StageMng() override;

  // --- level and experience -------------------------------------------------------------------------
  /// The stage level: the wave whose normal enemies fill the experience bar.
  int GetLV() const { return LV; }
  std::optional<int> GetStageLV() const override { return LV; }
  int GetExp() const { return Exp; }
  int GetExpMax() const { return ExpMax; }
  /// Highest wave number of the battle's wave group.
  int MaxLV() const;
  /// Next level and its requirement (waves without normal enemies are skipped).
  void SetMaxExp();
  /// A fallen enemy: its kill is counted; normals give experience, elites and bosses a pick.
  void AddExp(OEnemy* enemy) override;
  /// The same from the enemy's grade and experience (the enemy's own call ends here).
  void AddExp(EEnemyGrade grade, int exp);

  // --- waves -----------------------------------------------------------------------------------------
  /// Starts the wave timer.
  void StartCreateEnemy();
  /// Moves to the next wave of the group (its round multipliers too).
  void SetNextWave();
  /// The enemy multipliers of wave `wave` (the last given stays beyond the list).
  void SetRoundOP(int wave);
  /// Resets waves and experience (loading).
  void WaveInit();
  /// The number of the last wave whose creation started.
  int GetCreateWave() const { return CreateWave; }
  /// The wave now being created, or nothing.
  const TStage_Wave_PattenData* GetTWave() const { return TWave; }
  /// Multipliers of enemies spawned from now on.
  const TStageInfoData::EnemyRoundOP& GetEnemyRoundOp() const { return TEnemyRoundOp; }
  /// No further wave exists.
  bool IsCreateEnd() const { return m_IsCreateEnd; }

  // --- end and result ------------------------------------------------------------------------------
  /// Every wave created and no enemy left in play.
  bool IsWin() const;
  bool IsEnd() const override;
  int GetCurrentRound() const override { return LV - 1; }
  /// The stars earned by the bunker's life share.
  int GetStarCnt() const;
  /// The result phase's figures (valid once Result ran).
  const StageResult& GetResult() const { return m_Result; }
  /// True once the server's answer to the battle end came back.
  bool IsResultDone() const { return m_ResultDone; }

  // --- cards ------------------------------------------------------------------------------------------
  /// Shows a card offer of `grade` (3 cards, 4 in the horde dungeon, 1 for elite and boss).
  void SetLevelUpPopup(EEnemyGrade grade, std::function<void()> cb);
  /// Draws an offer of `cnt` cards that may be offered now.
  std::vector<const TCardInfoData*> GetCanSelectCard(EEnemyGrade Grade, int cnt) override;
  /// Whether a card may be offered now.
  bool Check_UsedCard(const TCardInfoData& card);
  /// Whether a hero-activation card still finds a free hero slot, counting the drawn ones.
  bool Check_SlotCard(const TCardInfoData& card, const std::vector<const TCardInfoData*>& picked);
  /// Hero `idx` joins the field in the next free slot.
  void ActiveCard(int playerpos, int idx) override;
  using BattleBaseMng::ActiveCard;
  /// The cards of owned unit skins, applied once at the start of play.
  void SetStart_UnitSkinSkill();

  // --- pause, speed, back key ---------------------------------------------------------------------
  /// A pause request: queues the pause popup during play when nothing else stops the battle.
  void OnPause(bool Pause) override;
  bool OnBack() override;
  /// Stage speeds: 1, 1.5, 2, 3.
  float GetPlaySpeed() const override;
  bool IsStageBattle() const override { return true; }

  // --- hooks for battles without a screen or without a server -------------------------------------
  /// Takes the card picks instead of the level-up popup.
  void SetCardPickPolicy(CardPickPolicy policy) { m_PickPolicy = std::move(policy); }
  /// Sends the battle end (default: the server link of the top manager, when there is one).
  void SetResultSender(ResultSender sender) { m_Sender = std::move(sender); }
  /// Called with the result once the server answered (before the result popup opens).
  void SetResultListener(std::function<void(const StageResult&)> cb) { m_ResultListener = std::move(cb); }
  /// Whether the result popup's close leads back to the lobby (default yes).
  void SetLeaveOnResult(bool leave) { m_LeaveOnResult = leave; }
  /// The battle's main screen, or nothing.
  IStageMainUI* GetMainUI() const { return MainUI; }
  /// Uses `ui` as the main screen (tests; normally the opened MAIN_Stage).
  void SetMainUI(IStageMainUI* ui) { MainUI = ui; }

protected:
  void OnCreate() override;
  /// Each frame, whatever the battle's time: the first battle's aiming step (see the .cpp).
  void Update() override;
  engine::Routine IE_Proc_Loading() override;
  engine::Routine IE_Proc_Start() override;
  engine::Routine IE_Proc_Play() override;
  engine::Routine IE_Proc_Result() override;
  /// Shows every queued reservation, the battle frozen.
  engine::Routine IE_Proc_ReservationPop();
  engine::Routine IE_EnemyCreateTimer();
  engine::Routine CreateEnemy(TStage_Wave_PattenData::CreatInfo entry);

private:
  void ShowReservation(const SReservationPopup& reservation, const std::shared_ptr<bool>& closed);
  void SendResult();
  int HeroesOnField(int playerpos) const;
  int UnitMax() const;

  int LV = 0;
  int Exp = 0;
  int ExpMax = 0;
  int CreateWave = 0;
  const TStage_Wave_PattenData* TWave = nullptr;
  TStageInfoData::EnemyRoundOP TEnemyRoundOp;
  bool m_RoundOpSet = false;
  bool m_IsCreateEnd = false;
  bool m_SkinSkillApplied = false;
  IStageMainUI* MainUI = nullptr;
  StageResult m_Result;
  bool m_ResultDone = false;
  bool m_LeaveOnResult = true;
  CardPickPolicy m_PickPolicy;
  ResultSender m_Sender;
  std::function<void(const StageResult&)> m_ResultListener;
};
