#pragma once
// What an enemy asks of its neighbours: the map (pools, queries, damage numbers, geometry), the
// battle manager (kind stats, battle state, kills, the players' stats and chip options), the
// effects it plays and the bunker it hits. Kept in one place so that the enemy classes read as
// their own rules.
#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "tables/enemy_tables.h"
#include "tables/stage_tables.h"
#include "battle/enemies/o_enemy.h"
#include "engine/render/material.h"

namespace enemy_context {

/// Image numbers of the floating words (the damage glyph sheet).
inline constexpr int kNumNameImmune = 22;
inline constexpr int kNumNameDefense = 23;

// --- battle manager ---------------------------------------------------------------------------
/// The kind's shared stat manager, or null outside a battle.
const StatMng_Enemy* GetEnemyStat(const OEnemy& e, int idx);
/// The battle is in its play state.
bool IsBattlePlay(const OEnemy& e);
/// The battle manager lets enemies act.
bool IsEnemyPlay(const OEnemy& e);
/// Reports a kill for experience.
void AddExp(OEnemy& e);
/// A stat of the attacking player (0 without one).
float PlayerStat(const OEnemy& e, BattleObjBase* atk, int unit, int atkno, EOptionType key);
/// The attacking player's chance to lift an element factor below 1 to 1.
float ElementDefIgnore(const OEnemy& e, BattleObjBase* atk, float chart);
/// Adds the amount to the attacking player's damage record.
void AddDamageRecord(OEnemy& e, BattleObjBase& atk, int64_t amount);
/// The attacking player's chip options on a kill and on a hit.
void ChipOnEnemyDie(OEnemy& e, BattleObjBase* atk);
void ChipOnEnemyHit(OEnemy& e, BattleObjBase* atk, int atkno, bool isCri, int64_t amount);
/// The stage's enemy roster, or null.
const std::vector<int>* StageEnemys(const OEnemy& e);
/// Opens the boss warning for the boss.
void OpenBossWarning(OEnemy& e);

// --- tables -----------------------------------------------------------------------------------
/// The enemy record of a kind, or null (a kind the table lacks).
const TEnemyInfoData* EnemyInfo(const OEnemy& e, int idx);
/// The element chart's factor (1 without tables).
float ElementChart(const OEnemy& e, EElement atk, EElement def);

// --- map --------------------------------------------------------------------------------------
/// Loads an enemy (set up, listed, not started); null when it cannot be loaded.
OEnemy* LoadEnemy(OEnemy& e, const TEnemyInfoData* kind, const TStageInfoData::EnemyRoundOP* op, engine::Vec3 at,
                  std::shared_ptr<OEnemy::SplitGroup> group);
/// Living enemies in the play area whose bodies reach within dis of a point.
std::vector<OEnemy*> EnemiesAround(const OEnemy& e, engine::Vec3 center, float dis);
/// Horizon height at world x (the map's own y without a background).
float HorizonWorldY(const OEnemy& e, float x);
/// Top, right and bottom edges of the camera area.
float CamAreaTop(const OEnemy& e);
float CamAreaRight(const OEnemy& e);
float CamAreaBottom(const OEnemy& e);
/// The map's stealth material, or null.
engine::render::MaterialPtr StealthMat(const OEnemy& e);
/// A floating number and a floating word.
void ShowNumber(OEnemy& e, engine::Vec3 pos, double value, bool isCri);
void ShowWord(OEnemy& e, engine::Vec3 pos, int numName);

// --- effects ----------------------------------------------------------------------------------
/// A timed effect (with the enemy's unit number) at a point; null when it cannot be loaded.
BattleObjBase* PlayTimedEff(OEnemy& e, EEffName name, EElement ele, float time, engine::Vec3 pos, engine::Vec3 scale);
/// An untimed effect at a point.
EnemyEffHandle PlayEffAt(OEnemy& e, EEffName name, EElement ele, engine::Vec3 pos, engine::Vec3 scale);
/// An untimed effect made a child of the enemy at its aim point with a local scale.
EnemyEffHandle AttachEff(OEnemy& e, EEffName name, engine::Vec3 scale);
/// A timed effect made a child of the enemy at its aim point, scale 1.
void AttachTimedEff(OEnemy& e, EEffName name, float time);
/// Removes an effect the enemy holds (nothing when it is gone).
void RemoveEff(OEnemy& e, EnemyEffHandle& eff);
/// Tells the shield effect how many charges remain.
void SetShieldRemain(EnemyEffHandle& eff, int remain, int max);
/// The elite's HP gauge: loaded once and kept across reuse; cb refreshes it.
void AttachHpGauge(OEnemy& e, EnemyEffHandle& gauge, std::function<void(OEnemy&)>& cb);
/// Launches the projectile; the bunker takes the damage when it arrives. False when none flew.
bool LaunchBullet(OEnemy& e, BattleObjBase& bunker, EEffName bullet, float speed, EEffName hit, float damage);

// --- bunker -----------------------------------------------------------------------------------
/// The bunker takes an enemy's hit (attack 0, not critical, with hit effect).
bool HitBunker(OEnemy& e, BattleObjBase& bunker, BattleObjBase* hitting, float damage);
/// Adds the boss attack sound when the template has none.
void AddBossAtkSound(OEnemy& e);

}  // namespace enemy_context
