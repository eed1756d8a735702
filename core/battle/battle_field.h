#pragma once
// The battle managers' calls into the battlefield (map, bunker, heroes, enemies, effects), kept
// in one place so that the phase and card logic reads the same whatever the field holds. Field
// objects travel as their common base; each call reaches the kind it needs.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "tables/stage_tables.h"
#include "tables/table_enums_battle.h"
#include "engine/core/vec.h"

class OMap;
class OEnemy;
class OUnit;
class BattleObjBase;
class BattleBaseMng;
class TEnemyInfoData;
class TCardInfoData;
class StatMng_Player;

namespace battle_field {

/// Makes the map object from "World/Map/{map}_Map" and hands it the battle (templates, the
/// battle's generator, statistics, play state); nothing when the template or its map is missing.
OMap* LoadMap(BattleBaseMng& battle, int mapNo);
/// Destroys the map's object.
void DestroyMap(OMap* map);
/// OMap.Init, then SetBunker for player position 0.
void InitMap(OMap* map);
/// Starts the map's bunkers.
void OnPlay(OMap* map);
/// One frame of the field: scaled delta, the running time before this frame.
void Update(OMap* map, float delta, float runtime);
/// The map's own time scale.
void SetTimeScale(OMap* map, float scale);
/// Camera or safe area changed.
void ResetScreen(OMap* map);

/// Life of the player's bunker (position 0); 0 without one.
float GetBunkerHP(const OMap* map);
/// The player's bunker has fallen (below 1 life); a bunker without life yet (max 0) has not.
bool IsBunkerDown(const OMap* map);
/// Life share of the bunker of `pos` (0-1); 0 without one.
float GetBunkerHPRatio(const OMap* map, int pos);
/// Bunkers on the map with their player positions.
std::vector<std::pair<BattleObjBase*, int>> GetBunkers(const OMap* map);
BattleObjBase* GetBunker(const OMap* map, int pos);
/// The bunker's start level, shield, cool-downs and card reactions.
void BunkerSetStartLV(BattleObjBase* bunker);
void BunkerPlayShieldOn(BattleObjBase* bunker);
void BunkerMulCoolTime(BattleObjBase* bunker, float ratio);
void BunkerOnSelectCard(BattleObjBase* bunker, const TCardInfoData& card);
void BunkerRecoverOnSelect(BattleObjBase* bunker, StatMng_Player* stat);
void BunkerLevelUp(BattleObjBase* bunker);

/// Enemies still in play.
int PlayEnemyCount(OMap* map);
/// Spawns and starts an enemy of a kind with the round multipliers (none: the map chooses the place).
BattleObjBase* SpawnEnemy(OMap* map, const TEnemyInfoData& kind, const TStageInfoData::EnemyRoundOP& roundOp,
                          std::optional<engine::Vec3> pos = std::nullopt);
/// The field object of an enemy, found among the map's enemies; nothing when it is not there.
BattleObjBase* FindEnemyObj(OMap* map, const OEnemy* enemy);
/// The enemy's grade and the experience it gives.
EEnemyGrade EnemyGrade(BattleObjBase* enemy);
int EnemyExp(BattleObjBase* enemy);
EEnemyGrade EnemyGrade(const OEnemy* enemy);
int EnemyExp(const OEnemy* enemy);
/// Runs `cb` once when the enemy ends.
void OnEnemyEnd(BattleObjBase* enemy, std::function<void()> cb);
/// A random place on the map, from the battle's generator.
std::optional<engine::Vec3> GetRandomPosition(OMap* map);

/// Heroes of a player on the field, the field's hero limit, whether hero idx is active.
int UnitCnt(const OMap* map, int pos);
int UnitMax(const OMap* map);
void SetUnitMax(OMap* map, int max);
bool IsActiveUnit(const OMap* map, int idx);
std::vector<BattleObjBase*> GetUnitObjs(const OMap* map, int pos);
/// The same heroes as their own kind, and a hero's unit index (for the battle screens).
std::vector<OUnit*> GetUnits(const OMap* map, int pos);
int UnitIdx(const OUnit* unit);
BattleObjBase* FindUnit(const OMap* map, int pos, int idx);
/// Loads hero idx for a player (not yet started); nothing without a template.
BattleObjBase* LoadUnit(OMap* map, int pos, int idx);
void UnitOnPlay(BattleObjBase* unit);
void UnitSetStartLV(BattleObjBase* unit);
void UnitLevelUp(BattleObjBase* unit);
void UnitMulCoolTime(BattleObjBase* unit, float ratio);
/// (rank, step) of a hero or the bunker.
std::pair<int, int> Rank(const BattleObjBase* obj);
/// A team-up attack (100-102) of a hero (0: the bunker) and how often it called on its partner.
struct TeamUpCount {
  int unit = 0;
  int atk = 0;
  int cnt = 0;
};
/// The team-ups of a player's bunker and heroes that fired in this battle, by hero and attack.
std::vector<TeamUpCount> TeamUps(const OMap* map, int pos);
/// The appearance effect at the hero (life in seconds) and, with fade, its fade-in.
void PlayAppear(OMap* map, BattleObjBase* unit, float life, bool fade, float startAlpha, float fadeTime);

}  // namespace battle_field
