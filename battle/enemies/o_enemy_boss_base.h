#pragma once
// The common base of every boss: the drop-in entry driven by curves (or the boss kind's own
// intro), the intro clock and the properties the boss intro popup reads, the HP lines that tell
// the boss kind once each when they are crossed, the attack sound, the stage enemy look-up for
// summons and the casting time of the charge-up.
#include <vector>

#include "battle/enemies/o_enemy_spine.h"
#include "engine/core/curve.h"

/// Base of the boss kinds.
class OEnemy_BossBase : public OEnemy_Spine {
  BUNKER_COMPONENT(OEnemy_BossBase)
public:
  /// The drop-in start animation; the template sets the first six values.
  struct StartAnimData {
    bool Use = true;
    engine::Curve MoveY;  ///< progress -> share of the drop still ahead (1 at the top, 0 standing)
    engine::Curve ScaleH; ///< progress -> factor of the vertical scale
    float PlayDelayTime = 0.0f;
    float PlayTime = 0.0f;
    float IdleTime = 0.0f;
    TimeInfo CheckTime;
    TimeInfo DelayTime;
    float PosY[2] = {0.0f, 0.0f};  ///< start y, stand y (world)
    float Size = 1.0f;
    EnemyEffHandle StartEff;
    bool IsLanding = false;

    /// Start of a boss's play: scale and heights, timers from the template values.
    void init(OEnemy_BossBase& owner, float scale, float sy, float ey);
    /// {"Use", "MoveY", "ScaleH", "PlayDelayTime", "PlayTime", "IdleTime"}.
    static bool FromJson(const nlohmann::json& j, StartAnimData& out, std::string& error);
    [[nodiscard]] nlohmann::json ToJson() const;
  };

  StartAnimData StartAnim;
  /// Length of the casting phase the boss kinds stretch attack_idle to.
  float CastingTime = 5.0f;
  TimeInfo CheckCastingTime;

  static void DescribeFields(auto& f) {
    OEnemy_Spine::DescribeFields(f);
    f.Field("StartAnim", &OEnemy_BossBase::StartAnim);
    f.Field("CastingTime", &OEnemy_BossBase::CastingTime);
  }

  void SetData(const Args& args) override;
  void OnPlay() override;
  void Proc(float dt, float runtime) override;
  void DamageHP(float damage, engine::Vec3 hitpos, bool IsCri) override;
  void ApplyScale() override;

  /// An enemy record of the current stage (entry pos, or the first when pos is past the list);
  /// null without a stage, with an empty roster or for a boss-grade record.
  const TEnemyInfoData* GetStageTEnemy(int pos) const;

  // --- intro properties ---------------------------------------------------------------------
  float GetIntroTime() const { return IntroTime; }
  float IntroLand() const { return StartAnim.PlayDelayTime + StartAnim.PlayTime; }
  float IntroPPU() const;
  engine::Vec3 IntroStand() const;
  float IntroStartY() const { return StartAnim.PosY[0]; }
  float IntroStandY() const { return StartAnim.PosY[1]; }
  float IntroIdleTime() const { return StartAnim.IdleTime; }
  virtual float IntroBandTime() const { return 1.0f; }
  const std::vector<bool>& GetHPLinePass() const { return HPLinePass; }

protected:
  void StateStart(EState state) override;
  void StartIdleProc(float dt) override;
  void StartProc(float dt) override;
  /// Called once per damage that crossed new HP lines, with the lowest line crossed.
  virtual void OnHPLine(float line);
  /// True for the map's bunker while it plays and lives: the only target a boss's blow lands on.
  bool IsPlayingBunker(const BattleObjBase* bunker) const {
    return bunker != nullptr && bunker == BunkerObj() && bunker->IsPlay && !bunker->IsDie();
  }

private:
  void Start_StartEff();
  void Start_LandingEff(float y);
  void HPLineInit();
  void Check_HPLine();

  std::vector<bool> HPLinePass;
  float IntroTime = 0.0f;
};
