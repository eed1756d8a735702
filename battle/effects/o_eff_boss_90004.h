#pragma once
// The troop boss's attack look: a wedge of five foot soldiers that forms up behind the boss while
// it charges, rushes the bunker in four hopping strides with puffs at every footfall, piles into
// it, squashes, closes up and fades. The troop deals no damage: on arrival it hands the hit to the
// boss. Formation times count animation frames at Fps; offsets are design units, Unit to one
// local unit of the effect.
#include <array>
#include <functional>

#include "battle/effects/o_eff_move.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/render/particle_system_component.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

class OEff_Boss_90004_Troop : public OEff_Move {
  BUNKER_COMPONENT(OEff_Boss_90004_Troop)
public:
  /// The boss's hit handler: (troop, bunker, the troop's position).
  using HitCallback = std::function<void(OEff_Boss_90004_Troop*, BattleObjBase*, engine::Vec3)>;

  /// One soldier: the child "Soldier<i>" with its sprites "Stand" and "Rush", its "Dust", and
  /// below it the footfall systems "Earth<i>" and "Foam<i>".
  struct Soldier {
    engine::Ref<engine::Object> Root;
    engine::Ref<engine::render::SortingGroup> Group;
    engine::Ref<engine::render::SpriteRenderer> Stand;
    engine::Ref<engine::render::SpriteRenderer> Rush;
    engine::Ref<engine::render::ParticleSystemComponent> Dust;
    int Step = -1;      ///< strides already counted
    int LastPuff = -1;  ///< last half-stride that puffed
    engine::Ref<engine::render::ParticleSystemComponent> Earth;
    engine::Ref<engine::render::ParticleSystemComponent> Foam;
    bool IsFront = false;  ///< drawn on the front layer ("Eff")
  };

  std::array<Soldier, 5> Formation;  ///< 0 the leader, 1-2 the inner pair, 3-4 the outer pair
  float GatherTime = 2.4666667f;  ///< charge seconds at which the rear pair starts to appear
  float Grow = 0.96666664f;       ///< seconds one rank takes to appear
  float GatherGap = 0.2f;         ///< seconds from rank to rank while appearing (rear first)
  float Rear = 0.17f;             ///< height above the boss it forms at, times the local y scale
  float Duration = 1.0f;          ///< seconds of the rush
  float Unit = 116.89f;           ///< design units per local unit
  float Perspective = 0.105f;     ///< size lost per rank behind the leader
  float Gain = 0.18f;             ///< size gained by the end of the rush
  float Rise = 0.45f;             ///< height share of a soldier that just begins to appear
  float Gap = 2.0f;               ///< frames each rank lags the one in front
  float TakeOff = 2.0f;           ///< frames of the blend from standing to running
  engine::Vec3 Inner{78.0f, 102.0f, 49.0f};   ///< lateral offset: start, opened, closed
  engine::Vec3 Outer{127.0f, 148.0f, 95.0f};
  engine::Vec2 InnerBack{4.0f, 26.0f};        ///< depth offset: start, spread
  engine::Vec2 OuterBack{13.0f, 48.0f};
  engine::Vec3 Wedge{8.0f, 12.0f, 31.0f};     ///< frames: opening ends; closing starts, ends
  float Spread = 17.0f;                       ///< frames of the depth spreading
  engine::Vec3 Steps{10.0f, 18.0f, 25.0f};    ///< frames ending the first three strides
  float Bounce = 5.0f;
  engine::Vec2 Front{6.0f, 18.0f};  ///< earliest frames in front: ranks 1-2, the leader
  float Clear = 166.0f;             ///< descent for ranks 0-1 to be in front at the end
  float Axis = 1.0f;                ///< largest sideways drift that still allows the front
  float Press = 0.18f;
  float WidthGain = 0.5f;
  float Recoil = 3.0f;  ///< frames of the squash
  float Fade = 4.0f;    ///< frames of the fade after arrival
  float Follow = 5.0f;  ///< close-up per rank after arrival
  float Fps = 30.0f;    ///< also the frame of arrival

  static void DescribeFields(auto& f) {
    OEff_Move::DescribeFields(f);
    f.Field("GatherTime", &OEff_Boss_90004_Troop::GatherTime);
    f.Field("Grow", &OEff_Boss_90004_Troop::Grow);
    f.Field("Rear", &OEff_Boss_90004_Troop::Rear);
    f.Field("Duration", &OEff_Boss_90004_Troop::Duration);
    f.Field("Unit", &OEff_Boss_90004_Troop::Unit);
  }

  using OEff_Move::OnPlay;
  /// Soldiers reset and gathered at the current position with charge time 0.
  void OnPlay() override;
  void Proc(float deltatime, float runtime) override;
  /// A hit counts only inside a movement step of the rush towards a living bunker; then the
  /// troop stays for its after phase. Any other removal ends it without calling back.
  void Remove() override;

  /// Forms up at `position` raised by Rear, posed for `chargeTime` seconds of the charge.
  void Gather(engine::Vec3 position, float chargeTime);
  /// Rushes `target`, arriving after Duration; gives back the rush time and returns the point
  /// of the bunker it strikes.
  engine::Vec3 Rush(BattleObjBase* target, HitCallback hit, float& rushTime);
  /// Strides counted at local frame t, 0 to 4.
  float Stride(float t) const;
  /// Whether rank k is drawn in front at frame F.
  bool InFront(int rank, float frame) const;

  // --- read-outs ----------------------------------------------------------------------------
  bool GetIsMoving() const { return IsMoving; }
  float GetAfter() const { return After; }
  engine::Vec3 GetLaunch() const { return Launch; }

protected:
  void Awake() override;

private:
  void DrawFormation(float frame, float chargeTime);
  void RushPose();
  void TargetLost();
  static void FootPuff(engine::render::ParticleSystemComponent* ps, engine::Vec3 pos, float width, float height, float drift);
  static void ClearDust(engine::render::ParticleSystemComponent* ps);

  engine::Ref<BattleObjBase> BunkerTarget;
  HitCallback HitCB;
  engine::Vec3 Launch;
  float Distance = 0.01f;
  float After = -1.0f;  ///< frames since arrival; below 0: not arrived
  bool IsMoving = false;
  bool IsStep = false;
};
