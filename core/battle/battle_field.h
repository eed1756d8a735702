#pragma once
// The battle managers' calls into the battlefield (map, bunker, heroes, enemies, effects), kept
// in one place so that the phase and card logic reads the same whatever the field holds.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "battle/data/stage_tables.h"
#include "battle/data/table_enums.h"
#include "engine/core/vec.h"

class OMap;
class OUnit;
class OEnemy;
class OBunker;
class TEnemyInfoData;
class TCardInfoData;
class StatMng_Player;
namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace battle_field {

/// Makes the map object from "World/Map/{map}_Map"; nothing when the template or its map is missing.
OMap* LoadMap(engine::Engine& engine, int mapNo);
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
/// Life share of the bunker of `pos` (0-1); 0 without one.
float GetBunkerHPRatio(const OMap* map, int pos);
/// Bunkers on the map with their player positions.
std::vector<std::pair<OBunker*, int>> GetBunkers(const OMap* map);
OBunker* GetBunker(const OMap* map, int pos);
/// The bunker's start level, shield and reactions.
void BunkerSetStartLV(OBunker* bunker);
void BunkerPlayShieldOn(OBunker* bunker);
void BunkerMulCoolTime(OBunker* bunker, float ratio);
void BunkerOnSelectCard(OBunker* bunker, const TCardInfoData& card);
void BunkerRecoverOnSelect(OBunker* bunker, StatMng_Player* stat);
void BunkerLevelUp(OBunker* bunker);
std::pair<int, int> BunkerRank(const OBunker* bunker);
/// The bunker's life gauge is on screen (the main screen binds it).
int BunkerLV(const OBunker* bunker);

/// Enemies still in play.
int PlayEnemyCount(const OMap* map);
/// Spawns an enemy of a kind with the round multipliers (map chooses the place), started.
OEnemy* SpawnEnemy(OMap* map, const TEnemyInfoData& kind, const TStageInfoData::EnemyRoundOP& roundOp,
                   std::optional<engine::Vec3> pos = std::nullopt);
/// The enemy's grade and experience.
EEnemyGrade EnemyGrade(const OEnemy* enemy);
int EnemyExp(const OEnemy* enemy);
/// Registers a callback run once when the enemy ends.
void OnEnemyEnd(OEnemy* enemy, std::function<void()> cb);

/// A random place on the map, from the battle's generator.
std::optional<engine::Vec3> GetRandomPosition(OMap* map);

/// Heroes of a player on the field, the field's hero limit, whether hero idx is active.
int UnitCnt(const OMap* map, int pos);
int UnitMax(const OMap* map);
void SetUnitMax(OMap* map, int max);
bool IsActiveUnit(const OMap* map, int idx);
std::vector<OUnit*> GetUnits(const OMap* map, int pos);
OUnit* FindUnit(const OMap* map, int pos, int idx);
/// Loads hero idx for a player (not yet started); nothing without a template.
OUnit* LoadUnit(OMap* map, int pos, int idx);
void UnitOnPlay(OUnit* unit);
void UnitSetStartLV(OUnit* unit);
void UnitLevelUp(OUnit* unit);
void UnitMulCoolTime(OUnit* unit, float ratio);
std::pair<int, int> UnitRank(const OUnit* unit);
int UnitIdx(const OUnit* unit);
/// The appearance effect at the hero (life in seconds) and, with fade, its fade-in.
void PlayAppear(OMap* map, OUnit* unit, float life, bool fade, float startAlpha, float fadeTime);

}  // namespace battle_field
