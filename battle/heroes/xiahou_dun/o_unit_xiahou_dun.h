#pragma once
// Xiahou Dun: before each attack he charges; then he throws an axe at his target. Where the axe
// lands it explodes, then it jumps on to enemies it has not touched (preferring those at least
// 3.5 away), exploding at each landing, as many times as his jump count allows. Explosions may
// stop, may go off once more (a chip), leave an electric field that damages, slows and stops,
// cut Guan Yu's rupture and send Zhao Yun's small arrows; while he charges, Cao Cao lends him
// links. He fires electric bolts while charging, from each landing and from the field; Liu Bei,
// Sun Shangxiang and Diao Chan fire his bolts through Pley_Electric and Pley_Electric_TargetCnt.
//
// Pooled objects are held only while they play: an explosion forgets its axe when the axe ends,
// and a lent link leaves the charge's list when it ends, so neither reaches the object's next use.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/effects/o_eff_tree.h"
#include "battle/units/o_unit.h"
#include "engine/core/ref.h"

class OEff;
class OEff_Throw;

/// The hero kind Xiahou_Dun (10).
class OUnit_XiahouDun : public OUnit {
  BUNKER_COMPONENT(OUnit_XiahouDun)
public:
  /// Attack numbers.
  enum class AtkName : int32_t {
    Main = 0,
    Main_Explosion = 1,
    Charge = 2,
    Electric = 3,
    Main_Field = 4,
    Explosion_Scale = 5,
    Charge_Electric = 6,
    Main_Hit_Electric = 7,
    Main_Field_Electric = 8,
    Unit_CaoCao = 100,
    Unit_ZhaoYun = 101,
    Unit_GuanYu = 102,
  };

  /// Target flags of the ring search (a group is searched when its target flag is in the mode;
  /// its picks are not picked again when its remove flag is).
  enum class ElecTargetMode : int32_t {
    In_Target = 1,
    Out_Target = 2,
    In_Remove = 4,
    Out_Remove = 8,
    In = 5,
    Out = 10,
    AllTarget = 3,
    RemoveAll = 12,
    All = 15,
  };

  /// Value keys on the explosions.
  static constexpr int EXPLOSION_VALUE_KEY_HITCNT = 101;         ///< applied hits (int)
  static constexpr int XIAHOUDUN_VALUE_KEY_ONE_MORE_STATE = 102; ///< this is the extra explosion (bool)
  static constexpr int EXPLOSION_VALUE_KEY_MAIN_EFF = 103;       ///< the axe, while it plays (AxeLink)
  static constexpr int EXPLOSION_VALUE_KEY_ONE_MORE = 104;       ///< an extra explosion is due (bool)

  /// The axe as its explosions know it: emptied when the axe ends.
  struct AxeLink {
    engine::Ref<OEff_Throw> Axe;
    engine::ListenerId EndId = 0;
  };
  using AxeLinkPtr = std::shared_ptr<AxeLink>;

  /// A link lent by Cao Cao for this charge, with the subscription that drops it at its end.
  struct LentLink {
    engine::Ref<OEff_Tree> Link;
    engine::ListenerId EndId = 0;
  };

  static void DescribeFields(auto& f) { OUnit::DescribeFields(f); }

  TimeInfo Charge_Electric_Interval;  ///< interval of the bolts while charging
  int Charge_Electric_Cnt = 0;        ///< bolts fired in this charge
  std::array<ElecTargetMode, 2> Electric_Search_TargetMode{ElecTargetMode::Out_Target, ElecTargetMode::In_Target};
  std::array<ElecTargetMode, 2> Electric_Search_RemoveMode{ElecTargetMode::Out_Remove, ElecTargetMode::In_Remove};
  std::vector<LentLink> Unit_CaoCao_Reflexs;  ///< Cao Cao's links of this charge still playing
  int Unit_CaoCao_Cnt = 0;                    ///< links wanted in this charge
  TimeInfo AtkIdleTime;                       ///< wait in attack_idle
  TimeInfo ChargeCasting;                     ///< the charge
  TimeInfo SearchInterval;                    ///< pause between target searches while charging
  float AtkDis = 0.0f;                        ///< main search radius, fixed at charge start

  // --- cycle ---------------------------------------------------------------------------------
  void Proc_Idle(float deltatime, float runtime) override;
  void Proc_Attack_Idle(float deltatime, float runtime) override;
  void StateChange_Attack_Idle() override;
  void Proc_Charge_Idle(float deltatime, float runtime) override;
  void Proc_Charge(float deltatime, float runtime) override;
  void StateChange_Charge() override;
  void SpineAnimComplate(const engine::anim::TrackEntry& trackEntry) override;
  void StartActiveAtk() override;

  /// The searchable enemies within AtkDis of the centre (grade filter), nearest to the attack
  /// origin; or none.
  OEnemy* SearchEnemy_Main();
  /// Keeps a live main target while charging, searching every 0.1 s.
  void SearchMainTarget(float deltatime);

  // --- axe and explosions --------------------------------------------------------------------
  /// Throws the axe at the target (or the last aim point); the axe, or none.
  OEff_Throw* StartAtk_Main();
  void MoveEnd(OEff* axe);
  /// The explosion at the axe; its area.
  float Start_Main_Explosion(OEff_Throw* axe, const AxeLinkPtr& link);
  OEff* Start_Main_Explosion_OneMore(engine::Vec3 point, float area);
  void OnTrigger_Main_Explosion(OEff* eff, BattleObjBase* target);
  /// The explosion's area: attack 1's, grown by the charge with attack 5.
  float Check_Main_Explosion_AddScale();
  OEff* Start_Main_Field(engine::Vec3 point, float angle, float size);
  void OnTrigger_Main_Field(OEff* eff, BattleObjBase* target);
  /// Not passed by the axe: the first at least 3.5 away by distance, else the nearest.
  OEnemy* Search_JumpTarget(const OEff* axe);

  // --- team-ups ------------------------------------------------------------------------------
  void StartAtk_Unit_ZhaoYun(engine::Vec3 point);
  void StartAtk_Unit_GuanYu(OEnemy* enemy);
  void StartAtk_Unit_CaoCao();
  void Check_Unit_CaoCao();
  void Unit_CaoCao_StateChange(OEff_Tree* tree, OEff_Tree::EState state);
  void OnTrigger_Unit_CaoCao(OEff_Tree* tree, OEnemy* enemy);

  // --- electric bolts ------------------------------------------------------------------------
  /// One bolt flying from start toward aim for moveDis, damaging each enemy it crosses once.
  OEff* StartAtk_Electric(engine::Vec3 start, engine::Vec3 aim, float speed, float moveDis, EElement ele, int unit);
  void OnTrigger_Electric(OEff* eff, BattleObjBase* target);
  /// One bolt at a live target (moveDis below 0: attack 3's).
  OEff* Pley_Electric_Target(engine::Vec3 start, OEnemy* target, float moveDis);
  /// Exactly count bolts around point (negative distances: attack 3's); aims that fall inside
  /// the shield circle are moved beyond it. The aims of the bolts fired.
  std::vector<engine::Vec3> Pley_Electric(engine::Vec3 point, int count, float inDis, float outDis, float moveDis);
  /// One bolt at each enemy of the outer ring; the bolts fired.
  int Pley_Electric_TargetCnt(engine::Vec3 point, int count, float inDis, float outDis, float moveDis);
  std::vector<OEnemy*> Search_Target_Electric(engine::Vec3 point, int count, float inDis, float outDis,
                                              ElecTargetMode mode);
  OEnemy* Search_Target_Electric_Near(engine::Vec3 point, float radius);
  std::vector<OEnemy*> Search_Target_Electric_Hit(engine::Vec3 point, int count, float radius,
                                                  const std::vector<BattleObjBase*>& hits);
  void Set_Charge_Electric_Interval();
  void Check_Charge_Electric_Interval(float deltatime);
  void Check_Charge_Electric();
  void StartAtk_Main_Hit_Electric(OEff* axe, float area);
  float Get_Main_Field_Electric_IntervalTime() const;
  void Start_Main_Field_Electric(OEff* field);

  float GetDamage_Main_Explosion(OEnemy* enemy, bool isCri);
  float GetDamage_Main_Field(OEnemy* enemy, bool isCri);
  float GetDamage_Electric(OEnemy* enemy, bool isCri);

protected:
  void OnDestroy() override;

private:
  void StartChargeEff(float time);
  void ClearCaoCaoLinks();
  void AddCaoCaoLinks(const std::vector<OEff_Tree*>& links);
  void ApplyBuff(OEnemy* enemy, int atk, EBuffType type);
  std::vector<OEnemy*> CaoCaoTargets() const;
};
