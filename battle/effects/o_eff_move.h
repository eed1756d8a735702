#pragma once
// Effects that travel: projectiles, thrown weapons, waves and markers that fly at an angle, in a
// fixed direction, to a fixed point or after a target. They may bounce off the battle area's
// edges a given number of times, be limited to a travel distance, report each step to listeners
// and leave trail pieces at even time spacing along their path.
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/effects/o_eff.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/render/line_renderer.h"

namespace engine {
class Object;
}

/// A travelling effect.
class OEff_Move : public OEff {
  BUNKER_COMPONENT(OEff_Move)
public:
  /// Called after each step of the direction, point and target moves.
  using MoveCallback = std::function<void(OEff_Move*)>;
  /// Asked on arrival of the point move whether the effect ends.
  using MoveEndCallback = std::function<bool(OEff_Move*)>;
  /// Asked for a new target when the followed one ends (none: fly on straight).
  using TargetDieCallback = std::function<BattleObjBase*()>;

  /// Travel limit: at most Dis away from From.
  struct MoveDis {
    engine::Vec3 From;
    float Dis = 0.0f;
    bool Use = false;
  };

  static void DescribeFields(auto& f) { OEff::DescribeFields(f); }

  // What every step reads comes first, right after the base's per-frame block: what all moves
  // read, then the heading of the angle move, then what only the direction move reads.
  MoveDis MoveLimit;                   ///< travel limit

private:
  /// Which move routine Proc runs (a member call rather than a stored function).
  enum class EMoveType : std::uint8_t { None, Angle, Dir, Pos, Target };
  EMoveType m_MoveType = EMoveType::None;
  /// The kind keeps the base hit test of a step (set on creation): a step below a flat panel then
  /// tests its path to the end it has just set, without reading the position back.
  bool m_BaseMoveCheck = false;
  // TargetDieCB or Move_EndCB may be set (by SetMoveType_Target or SetMoveType_Pos; cleared with
  // them at a set-up): most uses set neither, and their set-up leaves those two lines alone.
  bool m_MoveCallsHeld = false;
  float m_HeadingRotation = 0.0f;
  engine::Vec3 m_Heading{0.0f, 1.0f, 0.0f};

  // The followed target and its end subscription right after the heading: a shot's end lets go of
  // them on the line after the one its last step has just read.
public:
  engine::Ref<BattleObjBase> Target;   ///< followed object of the target move

private:
  engine::ListenerId m_TargetEndId = 0;

public:
  engine::Vec3 Dir;                    ///< unit travel direction of the direction move
  std::vector<MoveCallback> MoveCB;    ///< step listeners
  TargetDieCallback TargetDieCB;       ///< set by SetMoveType_Target (cleared directly at will)
  engine::Vec3 Position;               ///< destination of the point move
  MoveEndCallback Move_EndCB;          ///< set by SetMoveType_Pos (cleared directly at will)
  engine::Vec3 TargetPos;              ///< one step beyond the target, renewed each step

  void SetData(const Args& args) override;
  /// Lets go of a followed target, then the base end.
  void OnEnd() override;
  /// The move routine the last SetMoveType chose; a ProcCB set after it runs in its place.
  void Proc(float deltatime, float runtime) override;

  /// Flies along its own up axis, turned to angle.
  void SetMoveType_Angle(float angle);
  /// Flies straight toward pos and on.
  void SetMoveType_Dir(engine::Vec3 pos);
  /// Flies to pos; on arrival asks move_end (none: ends).
  void SetMoveType_Pos(engine::Vec3 pos, MoveEndCallback move_end = {});
  /// Follows target; diecb is asked for a new one when it ends.
  void SetMoveType_Target(BattleObjBase* target, TargetDieCallback diecb = {});
  /// Stops following: flies on straight toward the last TargetPos.
  void TargetCancel();
  /// Travel limit of Dis from a battle object's aim point, a point or a scene object's position.
  void SetMoveDis(const BattleObjBase* from, float Dis);
  void SetMoveDis(engine::Vec3 from, float Dis);
  void SetMoveDis(const engine::Object* from, float Dis);
  void SetMoveCB(MoveCallback cb) { MoveCB.push_back(std::move(cb)); }
  void InitMoveCB() { MoveCB.clear(); }
  /// Move_EndCB(effect) when set, else true.
  bool CanMoveEnd();
  /// Outside the battle area (or without a map: never): removes the effect, true.
  bool Check_MoveEnd(bool CheckSide = false);
  /// The step allowed by the travel limit; end is true when the limit is reached with it.
  float GetMoveDis(float dis, bool& end) const;
  /// Places the trail pieces that fell due during the step from start to the position.
  void CreateTrail(engine::Vec3 start) { CreateTrail(start, 0.0f); }

  /// The direction move (kinds may replace it).
  virtual void Proc_Dir(float delta, float run);
  void Proc_Angle(float delta, float run);
  void Proc_Pos(float delta, float run);
  void Proc_Target(float delta, float run);

protected:
  /// Creation hook: the base's, then whether the kind keeps the base hit test of a step.
  void Awake() override;
  /// delta is the frame time, used for the trail's clock when the effect has no speed.
  void CreateTrail(engine::Vec3 start, float delta);

private:
  void SetMoveType(EMoveType type);
  /// Check_MoveEnd for a position already read (in line: every step asks, and the area test is
  /// in line too).
  [[gnu::always_inline]] inline bool EndOutside(OMap* map, engine::Vec3 pos);
  /// GetMoveDis for a position already read.
  float LimitStep(engine::Vec3 pos, float dis, bool& end) const;
  /// CreateTrail with the off case decided here, without a call.
  void TrailStep(engine::Vec3 start, float delta) {
    if (TrailMarked() && InUse(TailTime) && TailTimeCB) CreateTrail(start, delta);
  }
  /// SetPosition(goal) for a step that found its map and, with flat, that it stands below one of
  /// the map's flat panels (obj: the effect's object; the map is set when flat). A step that
  /// bounced calls SetPosition itself: the bounces' handlers may have changed anything.
  [[gnu::always_inline]] inline void StepTo(OMap* map, engine::Object* obj, engine::Vec3 goal, bool flat);
  /// The end of a straight step that has just set the position to goal: trail pieces, then the hit
  /// test from start. flat: the effect stands below a flat panel (its position reads as goal).
  /// map: the effect's map as the step found it.
  void EndStep(OMap* map, engine::Vec3 start, engine::Vec3 goal, float delta, bool flat);
  /// Proc_Angle for an effect below one of its map's flat panels (the map is set) without
  /// reflections left: its position is the local one, and it goes straight.
  [[gnu::always_inline]] inline void StraightBelowFlat(OMap* map, engine::Object* obj, float delta);
  /// Proc_Angle's every other case: bounces, no flat panel above, no map (obj is set; flat: the
  /// effect stands below a flat panel of its map).
  [[gnu::noinline]] void AngleStep(OMap* map, engine::Object* obj, float delta, bool flat);
  void SetTargetEnd(BattleObjBase* target);
  void HookTarget(BattleObjBase* target);
  void UnhookTarget();
  void CallMoveCB();
  /// The object's up direction (its heading), worked out again only when its rotation changed.
  engine::Vec3 Heading(const OMap* map, const engine::Object* obj);
  /// Heading with the flat-panel test already made.
  engine::Vec3 Heading(bool flat, const engine::Object* obj);
};

/// A moving shot with a drawn trail line.
class OEff_Atk_Trail : public OEff_Move {
  BUNKER_COMPONENT(OEff_Atk_Trail)
public:
  engine::Ref<engine::render::TrailRenderer> Trail;  ///< the trail line, may be absent
  float TrailWidth = -1.0f;                           ///< width multiplier read on first scaling

  static void DescribeFields(auto& f) {
    OEff_Move::DescribeFields(f);
    f.Field("Trail", &OEff_Atk_Trail::Trail);
  }

  using OEff_Move::OnPlay;
  void SetData(const Args& args) override;
  /// Trail line on and cleared, then the base start.
  void OnPlay() override;
  /// Widens the trail line by scale (of its template width).
  void SetTrailScale(float scale);
};
