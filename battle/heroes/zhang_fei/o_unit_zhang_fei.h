#pragma once
// Zhang Fei: bursts of piercing bullets at the nearest enemy, one on each "attack" event of his
// animation (he re-enters the attack state for the next one). Where a bullet ends, a fan blast
// opens at its last hit, striking the enemies in the fan with area damage that grows with each
// enemy it strikes. His cards add an explosion on the blast's victims, a delayed explosion, land
// mines scattered into the fan (armed after a while, their damage and last-damage values fixed
// when laid), a fan of needles after each burst (more for kills), knock-back, Diao Chan's pull
// into the fan and Lu Bu's small strikes on blast hits. Zhao Yun and Sun Shangxiang lay his mines
// and Lu Bu fires his needles.
//
// A bullet keeps the place and the fact of its last hit; the enemy itself only while it lives
// this life, so a pooled enemy in its next use is never taken for the one the bullet struck.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/units/o_unit.h"
#include "engine/core/ref.h"

class OEff;
class OEff_Zhang_Fei_Shot;

/// The hero kind Zhang_Fei (4).
class OUnit_ZhangFei : public OUnit {
  BUNKER_COMPONENT(OUnit_ZhangFei)
public:
  /// Attack numbers.
  enum class AtkName : int32_t {
    Main = 0,
    Main_Explosion = 1,
    Main_Time_Explosion = 2,
    Main_Add_AreaDMG = 3,
    Sub_Pirecing = 4,
    Sub_Pirecing_ADD = 5,
    Sub_Land_Mine = 6,
    Unit_DiaoChan = 100,
    Unit_LuBu = 101,
  };

  /// Value keys: on the fan blast, the bullet, the explosion of attack 1 and the mines.
  static constexpr int SHOT_VALUE_KEY_HIT_ORDER = 1;   ///< blast: enemies struck so far (int)
  static constexpr int MAIN_VALUE_KEY_HIT_TARGET = 0;  ///< bullet: its last enemy (EnemyLinksPtr)
  static constexpr int MAIN_VALUE_KEY_HIT_POS = 1;     ///< bullet: its place at that hit (Vec3)
  static constexpr int EXPLOSION_VALUE_KEY_TARGETS = 0;  ///< explosion: who it may strike (EnemyLinksPtr)
  static constexpr int MINE_VALUE_KEY_DMG = 0;           ///< mine: burst damage (float)
  static constexpr int MINE_VALUE_KEY_LAST_PER = 1;      ///< mine: last-damage percentage at laying
  static constexpr int MINE_VALUE_KEY_LAST_ADD = 2;      ///< mine: last-damage addition at laying
  static constexpr int MINE_VALUE_KEY_NUCKBACK_PER = 3;  ///< mine: knock-back percentage
  static constexpr int MINE_VALUE_KEY_NUCKBACK_ADD = 4;  ///< mine: knock-back addition

  /// Enemies an effect holds on to, each only until it ends.
  class EnemyLinks {
  public:
    EnemyLinks() = default;
    ~EnemyLinks();
    EnemyLinks(const EnemyLinks&) = delete;
    EnemyLinks& operator=(const EnemyLinks&) = delete;
    /// Adds the enemy (once); forgotten when it ends.
    static void Add(const std::shared_ptr<EnemyLinks>& links, OEnemy* enemy);
    bool Contains(const BattleObjBase* enemy) const;
    /// The first enemy still held, or none.
    OEnemy* First() const;
    void Clear();

  private:
    struct Entry {
      engine::Ref<OEnemy> Enemy;
      engine::ListenerId EndId = 0;
    };
    void Forget(const BattleObjBase* enemy);
    std::vector<Entry> m_Entries;
  };
  using EnemyLinksPtr = std::shared_ptr<EnemyLinks>;

  static void DescribeFields(auto& f) { OUnit::DescribeFields(f); }

  int PlayAddCnt = -1;            ///< shots still to fire in this burst; -1 when none runs
  float Main_Shot_LVPer = 0.0f;   ///< level part of the blast's area attack percentage
  engine::Ref<OEff> HitMine;      ///< the mine whose burst is being dealt; none otherwise
  int Sub_Priecing_Add = 0;       ///< extra needles earned by kills for the next fan
  std::function<void()> AtkMode;  ///< what the next attack event runs: the main or the needle step

  void OnPlay() override;
  using OUnit::OnPlay;
  void StartActiveAtk() override;
  int CalcLastDmg(float damage, int atkno, OEnemy* enemy) override;

  /// Attack 4 selects the needle step, any other number the main step.
  void SetAtkMode(int atk);
  void AtkMode_Main();
  void AtkMode_Sub_Piercing();
  /// The searchable enemies in range of the centre (grade filter), nearest to the attack origin.
  OEnemy* SearchEnemy(int atk);

  // --- bullets and the fan blast --------------------------------------------------------------
  OEff* StartAtk_Main(OEnemy* target, bool first);
  void OnTrigger_Main(OEff* bullet, BattleObjBase* target);
  void OnEnd_Main(OEff* bullet);
  OEff_Zhang_Fei_Shot* Start_Main_Shot(engine::Vec3 pos, float angle, OEnemy* hit);
  void OnTrigger_Main_Shot(OEff* blast, BattleObjBase* target);
  float GetDamage_Main(OEnemy* enemy, bool isCri);
  float GetDamage_Main_Shot(OEff* blast, OEnemy* enemy);

  // --- needles --------------------------------------------------------------------------------
  /// A fan of count needles from start around angle over arc (edge: from edge to edge).
  void StartAtk_Sub_Pirecing(engine::Vec3 start, float angle, float arc, int count, bool edge);
  void OnTrigger_Sub_Pirecing(OEff* needle, BattleObjBase* target);
  void Check_Sub_Pirecing_Add(OEnemy* enemy);
  void Check_Sub_Pirecing();

  // --- explosions and mines -------------------------------------------------------------------
  OEff* StartAtk_Explosion(engine::Vec3 pos, float angle, OEff* blast, OEnemy* hit);
  void OnTrigger_Main_Explosion(OEff* eff, BattleObjBase* target);
  OEff* StartAtk_Time_Explosion(engine::Vec3 pos, float angle);
  void OnTrigger_Main_Time_Explosion(OEff* eff, BattleObjBase* target);
  /// n mines at random places of the fan, moved out of the shield circle.
  void Check_Sub_Land_Mine(engine::Vec3 centre, float angle, float arc, float radius);
  /// The short form: the arc and half the area of attack 0.
  void Check_Sub_Land_Mine(engine::Vec3 centre, float angle);
  /// The point moved out to the shield circle when it lies inside.
  static engine::Vec3 Get_Sub_Land_Mine_Pos(engine::Vec3 point);
  /// One mine at the point, unchanged.
  OEff* Start_Sub_Land_Mine(engine::Vec3 point);
  float GetDamage_Sub_Land_Mine(engine::Vec3 point);
  void OnTrigger_Sub_Land_Mine(OEff* mine, BattleObjBase* target);

  // --- team-ups -------------------------------------------------------------------------------
  void StartAtk_Unit_DiaoChan(OEff* blast);
  void StartAtk_Unit_LuBu(OEnemy* enemy);

private:
  void Check_Main_Add();
  void Check_Main_NuckBack(OEnemy* enemy);
  void Check_Sub_Pirecing_NuckBack(OEnemy* enemy);
  void Check_Sub_Land_Mine_NuckBack(OEnemy* enemy, OEff* mine);
  void Check_FireMaxHP(OEnemy* enemy);
  void OnTrigger_Sub_Land_Main_Explosion(OEff* mine, OEnemy* enemy);
  void StartTimedEff(EEffName name, engine::Vec3 pos, float life, engine::Vec3 scale);
};
