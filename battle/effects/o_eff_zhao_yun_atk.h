#pragma once
// The weapon Zhao Yun throws (his arrows, their illusions and the small arrows): a moving effect
// that watches a chase target so its owner can react when the target ends before the weapon
// touches it, that strikes only the first live enemy along its path in each frame, and whose
// picture parts (the weapon, an optional head glow, trails) its owner switches and clears.
#include <functional>
#include <vector>

#include "battle/effects/o_eff_move.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

/// Zhao Yun's thrown weapon.
class OEff_ZhaoYun_Atk : public OEff_Move {
  BUNKER_COMPONENT(OEff_ZhaoYun_Atk)
public:
  using MoveTargetDieCallback = std::function<void(OEff_ZhaoYun_Atk*)>;

  engine::Ref<engine::Object> Weapon;                 ///< the weapon's picture
  engine::Ref<engine::Object> HeadGlow;               ///< may be absent
  engine::Ref<engine::render::TrailRenderer> Trail;  ///< the main trail, may be absent

  static void DescribeFields(auto& f) {
    OEff_Move::DescribeFields(f);
    f.Field("Weapon", &OEff_ZhaoYun_Atk::Weapon);
    f.Field("HeadGlow", &OEff_ZhaoYun_Atk::HeadGlow);
    f.Field("Trail", &OEff_ZhaoYun_Atk::Trail);
  }

  int Hit = 0;                     ///< a counter kept for the owner
  bool IsFrameHit = false;         ///< the first hit of this frame was given

  /// Hides the main trail and lets go of the chase target, then the moving effect's set-up
  /// (travel limit off).
  void SetData(const Args& args) override;
  using OEff_Move::OnPlay;
  /// Shows the weapon, starts, then shows the main trail cleared.
  void OnPlay() override;
  /// Lets go of the chase target, then the base end.
  void OnEnd() override;
  /// Offers the first live enemy along the frame's path (nearest to start) to the trigger; the
  /// number of shapes the path met.
  int CheckTrigger_Move(engine::Vec3 start) override;

  /// Chases enemy (none: no chase target); diecb runs when it ends before it is touched.
  void SetMoveTarget(OEnemy* enemy, MoveTargetDieCallback diecb);
  /// The owner touched target: when it is the chase target it is let go without the callback.
  void CheckHitMoveTarget(const BattleObjBase* target);
  OEnemy* GetMoveTarget() const { return m_MoveTarget.Get(); }
  /// Shows or hides the weapon and the head glow.
  void SetActiveWeapon(bool on);
  /// Clears the past points of every trail of the picture.
  void ClearTrails();
  void SetHitCnt(int cnt) { Hit = cnt; }
  int GetHitCnt() const { return Hit; }

private:
  void ReleaseMoveTarget();
  void OnMoveTargetEnd();
  const std::vector<engine::render::TrailRenderer*>& AllTrails();

  engine::Ref<OEnemy> m_MoveTarget;
  MoveTargetDieCallback m_MoveTargetDieCB;
  engine::ListenerId m_MoveTargetEndId = 0;
  TriggerCallback m_FrameHitCB;
  std::vector<engine::render::TrailRenderer*> m_Trails;
  bool m_TrailsGathered = false;
  /// m_Hits := the trigger result ordered by plane distance from from, nearest first (ties in
  /// query order).
  void SortFromStart(engine::Vec3 from);

  struct HitKey {
    float dis;
    BattleObjBase* obj;
  };
  std::vector<BattleObjBase*> m_Hits;  ///< the path's candidates, reused
  std::vector<HitKey> m_HitKeys;       ///< their distances, reused
};
