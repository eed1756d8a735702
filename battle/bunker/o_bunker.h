#pragma once
// The bunker: the object the player defends, one per player position on the map. It has hit
// points, a cannon that turns toward its target and fires volleys on a cool time, sub attacks
// granted by level-up cards, passive shield skills and an HP gauge. All its numbers are read from
// its player's stat manager (unit 0), which the bunker fills at set-up from the loadout.
//
// Sections of the implementation:
//   o_bunker.cpp         set-up, frame step, targeting, cannon, firing clock, damage taken,
//                        death, gauges, hit particles, damage formulas' facts
//   o_bunker_atk.cpp     main volley, side shots, follow-ups, steam mode, shield waves
//   o_bunker_shield.cpp  mines, fire fields, barrier and burns
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/bunker/bunker_damage.h"
#include "battle/bunker/bunker_loadout.h"
#include "battle/bunker/bunker_stats.h"
#include "battle/units/battle_obj_base.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/particle_system_component.h"
#include "engine/render/render_math.h"
#include "engine/render/sprite_renderer.h"

class BattleHost;
class OEff;
class OEff_Bunker_Steam_Gauge;
class StatMng_Player;
class TCardInfoData;
class TShieldSkillData;
class ToolData;
class BattleInfo;
namespace engine {
class Object;
namespace services {
class IDevice;
}
}  // namespace engine

/// What the bunker asks of the battle around it. Each hook may be empty: the bunker then asks
/// the running battle manager through the locator, and without one it assumes a battle in play.
struct BunkerBattleHooks {
  /// Tables and the battle set-up (null: the locator's).
  const ToolData* TD = nullptr;
  BattleInfo* Info = nullptr;
  /// The battle has ended: the bunker stops acting.
  std::function<bool()> IsEnd;
  /// The battle is in its play state (hits count, mines and the barrier act).
  std::function<bool()> IsPlay;
  /// The bunker died outside the tutorial: the battle goes to its result.
  std::function<void(OBunker*)> OnDead;
  /// Target choice: true when the highest enemy grade is preferred.
  std::function<bool()> IsGradeSearch;
  /// Seconds of battle so far.
  std::function<float()> Runtime;
  /// The stage level (hit-point keeping bonus); 0 outside a stage.
  std::function<int()> StageLV;
  /// Whether the shield content is open for the player (empty: open unless the content has a
  /// lock condition and no battle manager answers it).
  std::function<bool()> IsShieldOpen;
  /// Hero-linked follow-ups of a main hit: GuanYu's rupture at a point, ZhaoYun's sub attack at a
  /// point (empty: the hero kinds are not on this battle's map).
  std::function<void(BattleObjBase* hero, engine::Vec3 pos)> GuanYu_Rupture;
  std::function<void(BattleObjBase* hero, engine::Vec3 pos)> ZhaoYun_Sub;
  /// A shield wave killed an enemy: every hero of the player has its cool-time ratio changed by
  /// the given amount (empty: no heroes to tell).
  std::function<void(float ratio)> AddHeroCoolTimeRatio;
  /// Where the set-up's options go (null: the battle manager's, else straight into the stats).
  BunkerOptionSink* Sink = nullptr;
};

/// The bunker of one player.
class OBunker : public BattleObjBase {
  BUNKER_COMPONENT(OBunker)
public:
  using AtkName = BunkerAtk;

  /// Value key under which a main bullet carries its piercing count (int).
  static constexpr int BUNKER_VALUE_KEY_PIERCING = 204;
  /// Value key that marks a side bullet (true).
  static constexpr int BUNKER_VALUE_KEY_SIDE_ATK = 201;
  /// Value key of the volley's follow-up records, shared by every bullet of one volley.
  static constexpr int BUNKER_VALUE_KEY_VOLLEY = 205;
  static constexpr float SHIELD_ON_TIME = 0.6f;
  static constexpr float SHIELD_BARRIER_TOUCH_DIS = 0.5f;
  static constexpr float SHIELD_BARRIER_DOT_TIC = 1.0f;
  static constexpr float SHIELD_FIRE_FIELD_TIC = 1.0f;
  static constexpr float SHIELD_MINE_EXPLOSION_TIME = 2.0f;
  /// Vibration of the bunker's death and of a boss's hit, milliseconds.
  static constexpr int VIBRATE_DEAD_MS = 400;
  static constexpr int VIBRATE_BOSS_HIT_MS = 50;

  /// Steam-mode state.
  struct SteamCheck {
    bool IsPlay = false;
    int Cnt = 0;
  };
  /// The follow-ups of one volley: type -> state (0: may still fire).
  struct VolleyGroups {
    std::map<int, int> state;
    /// The state of a type, or null when the volley has no record of it.
    int* Get(int type) {
      auto it = state.find(type);
      return it == state.end() ? nullptr : &it->second;
    }
  };

  OBunker();
  ~OBunker() override;

  // --- template fields ----------------------------------------------------------------------
  engine::Ref<engine::Object> SteamEff;                              ///< shown while steam mode is on
  engine::Ref<engine::render::ParticleSystemComponent> HitParticle;  ///< hit particles
  engine::Vec3 HitPosOffset{0.0f, 3.0f, 0.0f};                       ///< emission offset, turned toward the hitter
  std::vector<engine::render::Color> EffColors{{1, 1, 1, 1}, {1, 1, 1, 0}};  ///< muzzle light at a shot, at rest
  engine::Ref<engine::Object> ShieldOn;                              ///< shown briefly at battle start
  engine::Ref<engine::render::SpriteRenderer> imgBunker;             ///< bunker body
  engine::Ref<engine::render::SpriteRenderer> imgCannon;             ///< cannon (turns)
  engine::Ref<engine::render::SpriteRenderer> AtkEff;                ///< muzzle light (bullets start here)
  engine::Ref<engine::Object> AtkLine;                               ///< aiming line

  static void DescribeFields(auto& f) {
    BattleObjBase::DescribeFields(f);
    f.Field("SteamEff", &OBunker::SteamEff);
    f.Field("HitParticle", &OBunker::HitParticle);
    f.Field("HitPosOffset", &OBunker::HitPosOffset);
    f.Field("EffColors", &OBunker::EffColors);
    f.Field("ShieldOn", &OBunker::ShieldOn);
    f.Field("imgBunker", &OBunker::imgBunker);
    f.Field("imgCannon", &OBunker::imgCannon);
    f.Field("AtkEff", &OBunker::AtkEff);
    f.Field("AtkLine", &OBunker::AtkLine);
  }

  // --- what the battle gives the bunker -----------------------------------------------------
  /// Battle hooks (see BunkerBattleHooks).
  BunkerBattleHooks Hooks;
  /// The device the bunker vibrates (the platform's, or its stand-in); none: no vibration.
  void SetDevice(engine::services::IDevice* device) { m_Device = device; }
  /// Upgrade steps and equipment levels of the player's bunker record, which the battle
  /// snapshot does not carry (empty: no steps at the current level, equipment level 0).
  void SetLoadoutExtras(std::vector<int> upgrade, std::map<EEquipType, int> equipLV);
  /// HP gauge: told rate (HP / MaxHP) and text ("HP / MaxHP") at every change.
  std::function<void(float rate, const std::string& text)> HPGaugeCB;

  // --- battle object ------------------------------------------------------------------------
  OBunker* AsBunker() override { return this; }
  /// Set-up for a battle: args[0] is the player position (int).
  void SetData(const Args& args) override;
  void Proc(float deltatime, float runtime) override;
  bool OnDamage(BattleObjBase* atk, BattleObjBase* hitatk, int atkno, float damage, bool isCri,
                bool UseHitEff) override;
  using BattleObjBase::OnDamage;
  void SetStartLV() override;
  float GetAtk_DIS(int atk, float per, float add, bool isaddbunker) const override;
  using BattleObjBase::GetAtk_DIS;
  float GetStatHP() const override { return m_Stats.GetStatHP(); }
  EElement GetElement() const override { return m_Stats.GetElement(); }
  int CalcLastDmg(float damage, int atkno, OEnemy* enemy) override;
  int GetMaxCriDmg(int atk, OEnemy* enemy) override;
  int GetUnitIdx() const override { return 0; }
  /// Healing, then the gauge.
  void Recovery_AddHP(float add) override;

  // --- stats --------------------------------------------------------------------------------
  /// The player's stat manager (the map's source, else the battle manager's), or none.
  StatMng_Player* Stat() const;
  const BunkerStats& Stats() const { return m_Stats; }
  float GetStat(AtkName atk, EOptionType op) const { return m_Stats.GetStat(atk, op); }
  float GetUpgradeStat(EOptionType op) const { return m_Stats.GetUpgradeStat(op); }
  bool IsUseSubAtk(AtkName atk) const { return m_Stats.IsUseSubAtk(atk); }
  /// How often the team-up attack atk (Unit_ZhaoYun ... Unit_ZhugeLiang) called on its hero in
  /// this battle.
  int TeamUpCnt(AtkName atk) const;
  int UpgradeCnt() const { return m_Stats.UpgradeCnt; }
  /// Seconds between main volleys now (steam mode included).
  float GetCoolTime(AtkName atk) const { return m_Stats.GetCoolTime(atk, IsSteamPack()); }
  /// Damage left after defence (with the low-HP card).
  float Calc_Def(float dmg) const;
  /// The damage formulas with this bunker's facts of the battle.
  BunkerDamage Damage() const;
  /// The target facts of an enemy for the formulas.
  BunkerHitTarget TargetFacts(const BattleObjBase* enemy) const;

  // --- targeting and cannon -----------------------------------------------------------------
  void SetTarget(BattleObjBase* target);
  BattleObjBase* GetTarget() const { return m_Target.Get(); }
  void TargetEndCB(BattleObjBase* target);
  void CheckNullTarget();
  bool IsDragTarget() const;
  /// The best enemy in range, or none.
  BattleObjBase* Get_SearchTargetEenemy();
  void MoveCannon(float time);
  /// The cannon's z angle (degrees, 0 up).
  float GetCannonAngle() const;
  /// Scales the running cool time's remaining part (cards that cut cool times).
  void MulCoolTime(float ratio);
  const TimeInfo& GetAtkTime() const { return Atktime; }

  // --- attacks --------------------------------------------------------------------------------
  void Start_Atk_Main(float deltitime, float totaltime, float angle);
  void StartMuzzleEff();
  void Start_SideAtk(float deltitime, float totaltime, float mainangle, const std::function<void(OEff*, BattleObjBase*)>& cb);
  EEffName GetAtkEffName() const;
  void OnTrigger_Main(OEff* eff, BattleObjBase* target) { OnTrigger_Main(eff, target, false); }
  void OnTrigger_Main(OEff* eff, BattleObjBase* target, bool IsSteam);
  void OnTrigger_Steam(OEff* eff, BattleObjBase* target) { OnTrigger_Main(eff, target, true); }
  void OnTrigger_Explosion(OEff* eff, BattleObjBase* target);
  void OnTrigger_Split(OEff* eff, BattleObjBase* target);
  void OnTrigger_Shield_Wave(OEff* eff, BattleObjBase* target);
  void Start_Explosion(OEff* eff, BattleObjBase* enemy);
  void Check_Split(OEff* eff, BattleObjBase* enemy, bool IsSteam);
  void Check_Main_NuckBack(OEff* eff, BattleObjBase* target, bool IsSteam);
  void Check_Main_Stop(BattleObjBase* target, bool IsSteam);
  void Check_Unit_GuanYu(OEff* eff, BattleObjBase* target, bool IsSteam);
  void Check_Unit_ZhaoYun(BattleObjBase* target);
  void Check_Unit_ZhugeLiang(BattleObjBase* target);
  /// Starts cnt shield waves 0.5 s apart.
  void Start_Shield_Wave(int cnt);

  // --- steam mode -----------------------------------------------------------------------------
  void SteamPackInit();
  bool IsSteamPack() const;
  int GetSteamMaxCnt() const;
  void CheckSteamPack(int add);
  void StartSteamGauge();
  void OnSelectCard_SteamPack(const TCardInfoData& card);
  const SteamCheck& GetSteam() const { return Steam; }

  // --- shield skills --------------------------------------------------------------------------
  void ShieldSkillInit();
  bool IsShieldUpgradeOpen() const;
  float GetShieldSkillValue(int idx) const;
  void ShieldMineInit();
  void Proc_ShieldMine();
  void Start_ShieldMine_Explosion(engine::Vec3 pos);
  void Start_ShieldFireField(engine::Vec3 pos);
  void OnTrigger_ShieldFireField(OEff* eff, BattleObjBase* target);
  void ShieldBarrierInit();
  void Proc_ShieldBarrier(float delta);
  void Proc_ShieldSkill(float delta) {
    Proc_ShieldMine();
    Proc_ShieldBarrier(delta);
  }
  void Start_ShieldBarrier();
  void Start_ShieldBarrierDot(BattleObjBase* target, float time);
  void ShieldBarrierDot_Tic(BattleObjBase* target);
  void ShieldBarrierDot_EnemyDie(BattleObjBase* enemy);
  void ShieldBarrierDot_End(BattleObjBase* target);
  std::size_t ShieldMineCount() const { return ShieldMines.size(); }
  float GetShieldBarrierCool() const { return ShieldBarrierCool; }
  std::size_t ShieldBarrierDotCount() const { return ShieldBarrierDotTimers.size(); }
  float GetShieldDodge() const { return ShieldDodge; }

  // --- gauges and feedback --------------------------------------------------------------------
  void SetHPGauge();
  void PlayHit(engine::Vec3 pos);
  void HitEffInit();
  void PlayShieldOn();
  /// Sprite names of a skin (the default bunker and cannon when the skin is 0 or unknown).
  std::string GetBunkerImg(int skin) const;
  std::string GetCannonImg(int skin) const;
  bool IsHPHalfDown = false;
  /// The last gauge state, as the player would read it.
  float GetHPGaugeRate() const { return m_GaugeRate; }
  const std::string& GetHPGaugeText() const { return m_GaugeText; }

protected:
  void Awake() override;

private:
  const ToolData* TD() const;
  /// The player's battle snapshot, or null.
  const BattleInfo::PlayerInfo* PlayerRecord() const;
  bool BattleEnded() const;
  bool BattlePlaying() const;
  BunkerOptionSink& Sink();
  void CheckAtk(float delta, float runtime);
  void Vibrate(int ms);
  void Dead();
  /// Rolls a chance (a fraction) on the battle's generator, logged with the attack's name.
  bool Roll(float p, AtkName atk);
  /// Deals plain shield damage (attack number -1) to an enemy.
  void ShieldDamage(BattleObjBase* enemy, float per);
  std::vector<BattleObjBase*> LiveEnemiesAround(engine::Vec3 pos, float dis);
  const TShieldSkillData* ShieldRecord(int idx) const;
  engine::Routine IE_ShieldOn();
  void SteamCountOnKill(BattleObjBase* enemy, int cnt);

  BunkerStats m_Stats;
  std::array<int, 3> m_TeamUpCnt{};  ///< team-up attacks 100-102 fired in this battle
  engine::services::IDevice* m_Device = nullptr;
  std::unique_ptr<DirectOptionSink> m_DirectSink;
  std::unique_ptr<BunkerOptionSink> m_MngSink;
  BattleHost* m_MngSinkFor = nullptr;
  std::vector<int> m_Upgrade;
  std::map<EEquipType, int> m_EquipLV;
  SteamCheck Steam;
  engine::Ref<OEff_Bunker_Steam_Gauge> SteamGauge;
  TimeInfo Atktime;
  engine::Ref<BattleObjBase> m_Target;
  engine::ListenerId m_TargetEndId = 0;
  float m_Runtime = 0.0f;
  bool m_TalkReserved = false;
  float m_GaugeRate = 1.0f;
  std::string m_GaugeText;

  // Shield skills.
  std::map<int, float> ShieldSkillValue;
  float ShieldDodge = 0.0f;
  std::vector<engine::Ref<OEff>> ShieldMines;
  float ShieldBarrierCool = 0.0f;
  std::set<BattleObjBase*> ShieldBarrierTouch;
  struct DotEntry {
    engine::Ref<OEff> timer;
    engine::ListenerId enemyEndId = 0;
    engine::ListenerId timerEndId = 0;
  };
  std::map<BattleObjBase*, DotEntry> ShieldBarrierDotTimers;
  std::vector<BattleObjBase*> ShieldSkillEnemys;
};
