#pragma once
// A link from a start object to an enemy: its far end travels out to the target within a set
// time (a step that grows every frame), then holds on to the target, following it, and tells its
// owner at a fixed interval whom it holds, counting those ticks. From its far end it can branch
// into child links of the same kind to further enemies; children tick with it, end with it and
// end with their own targets. It reports each state change, in particular a lost target at a
// tick, so that the owner can hand it a new one; it can pull its target towards its start.
//
// Every enemy it holds on to is watched through the enemy's end notification and let go inside
// it; a child or a target is never reached after it ended or was reused from its pool.
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/effects/o_eff.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/render/sprite_renderer.h"

class OEnemy;

/// A link with branches.
class OEff_Tree : public OEff {
  BUNKER_COMPONENT(OEff_Tree)
public:
  enum class EState : int32_t { Normal = 0, Move = 1, SearchTarget = 2, Reflex = 3 };

  /// What the link holds on to.
  struct TargetData {
    enum class ECntMode : int32_t { Init = 0, Release = 1 };
    OEnemy* Target = nullptr;   ///< none once it ended
    engine::Vec3 TargetPos;     ///< the target's aim point, kept when it is gone
    int TargetCnt = 0;          ///< ticks while holding
    ECntMode CntMode = ECntMode::Init;
    /// Takes a target (none for a point): Init restarts the count.
    void SetTarget(OEnemy* target) {
      if (CntMode == ECntMode::Init) TargetCnt = 0;
      Target = target;
    }
  };

  /// Tick: (link, its target or none, the enemies its children were made for).
  using IntervalCallback = std::function<void(OEff_Tree*, OEnemy*, const std::vector<OEnemy*>&)>;
  using StateCallback = std::function<void(OEff_Tree*, EState)>;

  // --- template fields ---------------------------------------------------------------------------
  engine::Ref<engine::Object> EndEff;                 ///< the picture at the far end; children start there
  engine::Ref<engine::render::SpriteRenderer> Line;   ///< the stretched beam between the ends, may be absent

  static void DescribeFields(auto& f) {
    OEff::DescribeFields(f);
    f.Field("EndEff", &OEff_Tree::EndEff);
    f.Field("Line", &OEff_Tree::Line);
  }

  // --- per-use state -----------------------------------------------------------------------------
  IntervalCallback IntervalCB;
  StateCallback StateChangeCB;
  engine::Vec3 MoveSPos;                  ///< where the far end's travel started
  engine::Vec3 MoveEPos;                  ///< where the far end is
  std::vector<OEff_Tree*> ReflexChiled;   ///< child links
  std::vector<OEnemy*> ReflexTargets;     ///< enemies the children were made for, once each
  engine::Ref<engine::Object> StartTarget;  ///< the start follows this object
  engine::Vec3 StartGep;                  ///< offset of the start from StartTarget
  TargetData MyTarget;
  float MoveTime = 0.0f;
  float MoveMaxTime = 0.0f;
  EState State = EState::Normal;

  using OEff::OnPlay;
  void SetData(const Args& args) override;
  /// The first tick in the first frame, then Move, then the base start.
  void OnPlay() override;
  /// Lets go of the target and every branch, then the base end.
  void OnEnd() override;
  /// Ticks (see the file comment); replaces the base's interval hits.
  void CheckInterval(float deltatime) override;
  /// Pulls the target towards the start; replaces the base's pull.
  void Proc_Pull_Noraml(float deltatime) override;
  /// The travel step in Move, else the hold step.
  void Proc(float deltatime, float runtime) override;

  void SetStartPos(engine::Object* source, engine::Vec3 gap);
  /// Sends the far end to an enemy (nothing when it is the current target).
  void SetTarget(OEnemy* target, float movetime);
  /// Sends the far end to a point.
  void SetTarget(engine::Vec3 point, float movetime);
  OEnemy* GetTarget() const { return MyTarget.Target; }
  /// The target's aim point while there is one, else the last one.
  engine::Vec3 GetTargetPos();
  int GetHitCnt() const { return MyTarget.TargetCnt - 1; }
  void SetHitCntMode(TargetData::ECntMode mode) { MyTarget.CntMode = mode; }
  void AddHitCnt() { ++MyTarget.TargetCnt; }
  void SetIntervalCB(IntervalCallback cb) { IntervalCB = std::move(cb); }
  void SetStateChangeCB(StateCallback cb) { StateChangeCB = std::move(cb); }
  /// A new full interval while the interval is in use (the running countdown goes on).
  void SetIntervalMax(float time);
  /// While playing, the remaining life grows by ratio × the full life.
  void AddCastingTime_Ratio(float ratio);
  /// Child links from the far end to the first cnt live enemies of the list (cnt is clamped to
  /// the list), pulling theirs with pull; then Normal.
  void Create_Reflextion(const std::vector<OEnemy*>& enemys, int cnt, float pull);
  void StateChange(EState state);
  /// The start: StartTarget's position + StartGep (the last one once the source is gone).
  engine::Vec3 GetStartPos();

private:
  void SetPosition(engine::Vec3 s, engine::Vec3 e);
  void Proc_Move(float deltatime);
  void Proc_Hold();
  void UnhookTarget();
  void SetTargetEnd(BattleObjBase* target);
  void ReflexInit();
  void OnReflexTargetEnd(BattleObjBase* target);
  bool ChildAlive(std::size_t i) const;

  engine::ListenerId m_TargetEndId = 0;
  std::vector<engine::ListenerId> m_ReflexTargetIds;  ///< beside ReflexTargets
  std::vector<std::uint64_t> m_ChildSerials;          ///< beside ReflexChiled
  engine::Vec3 m_LastStart;
  bool m_StepMove = true;
};
