#pragma once
// A straight beam between a start point and an end point: a stretched sprite with a visual at
// each end and a box collider along its length. Its end follows a target, stays at a fixed point
// or runs on to the edge of the play area; it can reflect off the area's edges and the bunker by
// chaining further segments behind it; in rotation mode it sweeps a full turn around its start
// over its lifetime. The head segment is stepped by the map and steps its chain.
#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "battle/effects/o_eff.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/render/sprite_renderer.h"

class OMap;

/// A beam segment.
class OEff_Beam : public OEff {
  BUNKER_COMPONENT(OEff_Beam)
public:
  enum class EBeamMode : int32_t { OEff_Beam_EBeamMode_Normal = 0, OEff_Beam_EBeamMode_Rotation = 1 };

  /// One end point; linked segments share points (a segment's start is the previous one's end).
  class EndEffPosition {
  public:
    explicit EndEffPosition(OMap* map, std::shared_ptr<EndEffPosition> start = nullptr)
        : Map(map), Start(std::move(start)) {}
    OMap* Map = nullptr;
    std::shared_ptr<EndEffPosition> Start;  ///< the point this one is measured from, or none
    engine::Vec3 TargetPos;                 ///< last computed (or fixed) position
    engine::Vec3 LastDir;                   ///< last usable unit direction from Start
    bool IsReflex = false;                  ///< the end of a reflected segment
    bool UseAutoAreaZonePos = false;        ///< without a target, run on to the area's edge
    engine::Vec3 BunkerNormal;

    void SetStart(std::shared_ptr<EndEffPosition> start) { Start = std::move(start); }
    /// Follows a scene object (its battle object's aim point when it has one); none stops.
    void SetTarget(engine::Object* target);
    engine::Object* Target() const { return m_Target.Get(); }
    BattleObjBase* TargetObj() const { return m_TargetObj.Get(); }
    int HitAreaDir() const { return m_HitAreaDir; }
    bool HitBunker() const { return m_HitBunker; }
    /// The point's position now.
    engine::Vec3 CalcPos();
    /// Heading (degrees) of the segment that reflects off this point.
    float GetReflex_Angle();

  private:
    engine::Ref<engine::Object> m_Target;
    engine::Ref<BattleObjBase> m_TargetObj;
    int m_HitAreaDir = 0;
    bool m_HitBunker = false;
  };
  using TargetDieCallback = std::function<void(OEff_Beam*, EndEffPosition*)>;

  float RotDir = 1.0f;        ///< turning direction of rotation mode
  float RotTime = 0.0f;       ///< seconds since rotation mode started
  float RotStartAngle = 0.0f; ///< the beam's angle when it started playing
  std::vector<engine::Ref<engine::Object>> Actives;  ///< [0] start visual, [1] end visual
  engine::Ref<engine::render::SpriteRenderer> Line;   ///< the stretched sprite, may be absent
  float BoxWidth = 0.0f;      ///< box width; 0 or less: the first use takes the template's
  std::shared_ptr<EndEffPosition> Start;
  std::shared_ptr<EndEffPosition> End;
  engine::Ref<OEff_Beam> NextLink;   ///< next segment of a reflected beam
  engine::Ref<BattleObjBase> Target; ///< what the end follows
  TargetDieCallback TargetDieCB;
  int ReflexCnt = 0;          ///< reflections still to spawn from this segment
  TimeInfo ReflexDelay;

  static void DescribeFields(auto& f) {
    OEff::DescribeFields(f);
    f.Field("Actives", &OEff_Beam::Actives);
    f.Field("Line", &OEff_Beam::Line);
    f.Field("BoxWidth", &OEff_Beam::BoxWidth);
  }

  using OEff::OnPlay;
  void SetData(const Args& args) override;
  /// Draws the line, then plays; linked segments play without their own registration.
  void OnPlay() override;
  /// Lets go of its target and its chain, then the base end.
  void OnEnd() override;
  /// A collider check in every frame in which the interval is in use and the lifetime allows.
  void CheckInterval(float deltatime) override;

  /// Normal: Proc_Beam. Rotation: args[0] (float) is the turning direction.
  void Set_BeamMode(EBeamMode mode, const std::vector<std::any>& args = {});
  void SetStart(engine::Object* start, bool Active);
  void SetStart(engine::Vec3 start, bool Active);
  void SetStart(std::shared_ptr<EndEffPosition> start, bool Active);
  void SetEnd(engine::Object* end, bool Active, bool useAreaCheck, TargetDieCallback targetdieCB = {});
  void SetEnd(engine::Vec3 end, bool Active, bool useAreaCheck);
  /// End visuals (1, size, 1), the beam (size, 1, 1).
  void SetSize(float size);
  /// World width of the box collider.
  void SetTriggerWidth(float width);
  /// Chains next behind this segment.
  void Link(OEff_Beam* next);
  /// cnt reflected segments, one each 0.05 s.
  void CreateReflex(int cnt);
  /// Places the beam, its box and its visuals between the two points.
  void SetLine();
  /// Segments of the chain from this one, this one included.
  int ChainLength() const;

  void Proc_Beam(float deltatime, float runtime);
  void Proc_Move(float deltatime, float runtime);

private:
  bool CheckReflex(float deltatime);
  void ShowActive(std::size_t index, bool active);
  void UnhookTarget();
  void OnTargetEnd();

  BattleCollider* m_BoxColl = nullptr;
  engine::ListenerId m_TargetEndId = 0;
};
