#include "core/battle/battle_field.h"

// Until the battlefield's objects are in the build, the field is empty: no map loads, no
// enemy spawns, nothing is on the field. The battle managers run their phases over it.

namespace battle_field {

OMap* LoadMap(engine::Engine&, int) { return nullptr; }
void DestroyMap(OMap*) {}
void InitMap(OMap*) {}
void OnPlay(OMap*) {}
void Update(OMap*, float, float) {}
void SetTimeScale(OMap*, float) {}
void ResetScreen(OMap*) {}

float GetBunkerHP(const OMap*) { return 0.0f; }
float GetBunkerHPRatio(const OMap*, int) { return 0.0f; }
std::vector<std::pair<OBunker*, int>> GetBunkers(const OMap*) { return {}; }
OBunker* GetBunker(const OMap*, int) { return nullptr; }
void BunkerSetStartLV(OBunker*) {}
void BunkerPlayShieldOn(OBunker*) {}
void BunkerMulCoolTime(OBunker*, float) {}
void BunkerOnSelectCard(OBunker*, const TCardInfoData&) {}
void BunkerRecoverOnSelect(OBunker*, StatMng_Player*) {}
void BunkerLevelUp(OBunker*) {}
std::pair<int, int> BunkerRank(const OBunker*) { return {0, 0}; }
int BunkerLV(const OBunker*) { return 0; }

int PlayEnemyCount(const OMap*) { return 0; }
OEnemy* SpawnEnemy(OMap*, const TEnemyInfoData&, const TStageInfoData::EnemyRoundOP&, std::optional<engine::Vec3>) {
  return nullptr;
}
EEnemyGrade EnemyGrade(const OEnemy*) { return EEnemyGrade::Normal; }
int EnemyExp(const OEnemy*) { return 0; }
void OnEnemyEnd(OEnemy*, std::function<void()>) {}

std::optional<engine::Vec3> GetRandomPosition(OMap*) { return std::nullopt; }

int UnitCnt(const OMap*, int) { return 0; }
int UnitMax(const OMap*) { return 0; }
void SetUnitMax(OMap*, int) {}
bool IsActiveUnit(const OMap*, int) { return false; }
std::vector<OUnit*> GetUnits(const OMap*, int) { return {}; }
OUnit* FindUnit(const OMap*, int, int) { return nullptr; }
OUnit* LoadUnit(OMap*, int, int) { return nullptr; }
void UnitOnPlay(OUnit*) {}
void UnitSetStartLV(OUnit*) {}
void UnitLevelUp(OUnit*) {}
void UnitMulCoolTime(OUnit*, float) {}
std::pair<int, int> UnitRank(const OUnit*) { return {0, 0}; }
int UnitIdx(const OUnit*) { return 0; }
void PlayAppear(OMap*, OUnit*, float, bool, float, float) {}

}  // namespace battle_field
