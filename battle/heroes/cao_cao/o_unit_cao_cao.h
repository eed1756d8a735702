#pragma once
// Cao Cao: his main attack is a link from his attack origin to an enemy that holds on to it for
// its lifetime and strikes it once per interval; on reaching its target it branches into
// reflection links to further enemies, struck on the same ticks. Cards add side links, explosions
// on struck enemies, a damage ramp-up while a link stays on one target, a pull of
// reflection-struck enemies towards the main target, a defence-down, a longer next link after
// kills and team-ups with Zhuge Liang and Zhao Yun. His active skill strikes every enemy on the
// field that stealth does not hide. He sees stealthed enemies and starts no casting time: the
// link's lifetime plays that part.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/effects/o_eff_tree.h"
#include "battle/units/o_unit.h"

class OEff;

/// The hero kind Cao_Cao (6).
class OUnit_CaoCao : public OUnit {
  BUNKER_COMPONENT(OUnit_CaoCao)
public:
  enum class AtkName : int32_t {
    Main = 0,
    Main_Reflex = 1,
    Main_AddDMG = 2,
    HitCntMode = 3,
    Main_AddTime = 4,
    Main_Explosion = 5,
    Main_Reflex_Explosion = 6,
    Sub = 7,
    Unit_ZhugeLiang = 100,
    Unit_ZhaoYun = 101,
    ActiveSkill = 1000,
  };

  /// Kill bonus collected since the last main attack.
  struct AddTimeCheck {
    int Cnt = 0;
    float Casting = 0.0f;
    float CoolTime = 0.0f;
  };

  /// Seconds the far end of a link takes to reach a new target.
  static constexpr float LINK_MOVE_TIME = 0.15f;
  /// Side links prefer enemies at least this far from the main target.
  static constexpr float SUB_SEARCH_DIS = 3.5f * 3.0f;
  /// Reach of the main link's re-search from the attack origin.
  static constexpr float MAIN_RESEARCH_DIS = 3.5f * 15.0f;
  /// Value key of a borrowed link holding its damage routine.
  static constexpr int MIX_VALUE_KEY_CALC_DMG = 0;

  /// Damage routine of a borrowed link: (link, enemy).
  using CalcDmgFunc = std::function<void(OEff_Tree*, OEnemy*)>;

  static void DescribeFields(auto& f) { OUnit::DescribeFields(f); }

  AddTimeCheck AddTime;
  std::vector<OEff_Tree*> PlayTrees;    ///< main and side links still playing
  int CardCheckCnt = 0;
  float CardCheckCasting = 0.0f;
  float CardCheckInterval = 0.0f;
  std::vector<OEnemy*> ZhugeLiang_Targets;  ///< enemies that set off Zhuge Liang in their life

  bool IsSearchStealth() const override { return true; }
  void OnPlay() override;
  using OUnit::OnPlay;
  void TimeCheck(float deltatime) override;
  void StartActiveAtk() override;
  void StartActiveSkill() override;

  /// The main link, then its side links.
  void StartAtk_Main();
  /// Sends a link to the main target (with the wider re-search when isresearch).
  void SearchMainTarget(OEff_Tree* link, bool isresearch);
  /// The searchable enemies within dis of startpos (stealthed ones too), grade filter, nearest
  /// to the attack origin.
  OEnemy* SearchEnemy_Main(engine::Vec3 startpos, float dis);
  /// Reflection links from the main link's far end (on arrival).
  void SetReflexTarget(OEff_Tree* link);
  /// Every searchable enemy in the play area but pass, by grade (grade mode) then distance.
  std::vector<OEnemy*> GetReflexTargets(engine::Vec3 spos, const OEnemy* pass, bool isstealth);
  /// The tick of a main link: reflection targets from last to first, then the main target.
  void Intervar_Atk(OEff_Tree* link, OEnemy* maintarget, const std::vector<OEnemy*>& reflextargets);

  void OnTrigger_Main(OEff_Tree* link, OEnemy* enemy);
  void OnTrigger_Main_Reflex(OEff_Tree* link, OEnemy* enemy);
  void OnTrigger_Sub(OEff_Tree* link, OEnemy* enemy);
  void OnTrigger_Main_Explosion(OEff* eff, BattleObjBase* target);
  void OnTrigger_Main_Reflex_Explosion(OEff* eff, BattleObjBase* target);
  void OnTrigger_ActiveSkill(OEff* eff, OEnemy* enemy);

  /// per grows by the ramp-up of the link's hits on its current target.
  void Check_AddDMG(const OEff_Tree* link, float& per) const;
  void Check_Main_DefDown(OEnemy* enemy);
  void Check_Main_AddTime(OEnemy* enemy);
  void Check_StopTarget_MaxHP(OEnemy* enemy);
  void StartAtk_Explosion(OEnemy* enemy);
  void StartAtk_Reflex_Explosion(OEnemy* enemy);
  void Check_Reflex_Pull(OEff_Tree* link, OEnemy* enemy);
  void StartAtk_Unit_ZhugeLiang(OEnemy* enemy);
  void StartAtk_Unit_ZhaoYun(OEnemy* enemy);

  /// The side links of a main attack.
  void StartAtk_Sub(OEff_Tree* mainlink);
  /// cnt side links around the main link's target, avoiding the enemies in passs.
  void Start_Sub(OEff_Tree* maineff, std::vector<OEnemy*> passs, int cnt);
  /// Searchable enemies in the area but those in passes and those closer than dis to spos;
  /// grade filter; nearest to the attack origin.
  OEnemy* SearchEnemy_Sub(engine::Vec3 spos, float dis, const std::vector<OEnemy*>& passes);

  /// Links fired for another hero from its body at the enemies GetReflexTargets orders.
  std::vector<OEff_Tree*> Create_Reflex_Mix(BattleObjBase* unitobj, int reflex, float casting, CalcDmgFunc func_CalcDmg,
                                            OEff_Tree::StateCallback StateChangeCB, const std::vector<OEnemy*>* passes);

private:
  struct SubGroup;
  OEff_Tree* LoadLink(EElement ele);
  void TrackLink(OEff_Tree* link, bool stopSound);
  void OnSubStateChange(const std::shared_ptr<SubGroup>& group, std::size_t index, OEff_Tree* link,
                        OEff_Tree::EState state);
  OEff* StartExplosion(OEnemy* enemy, int atk);
  std::vector<OEnemy*> GradeFilter(std::vector<OEnemy*> list) const;
  void ClearZhugeLiangTargets();

  std::vector<engine::ListenerId> m_ZhugeLiangTargetIds;  ///< beside ZhugeLiang_Targets
};
