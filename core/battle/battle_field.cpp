/*
 * Carries the battle managers' calls to the map and the objects standing on it, and turns a null
 * map or object into a no-op or a neutral value such as 0, null or an empty list. A map is made by
 * LoadMap, which ties it to its battle, and then needs InitMap, which places the player's bunker
 * and fills its hooks, before OnPlay and the frame updates make sense. The battle state lives in
 * the map and its objects, not here. LoadMap's callbacks keep the battle they were given, while
 * the bunker's death hook and UnitIdx look up the current one through ManagerLocator.
 */
#include "core/battle/battle_field.h"

#include <algorithm>
#include <string>

#include "tables/enemy_tables.h"
#include "battle/enemies/o_enemy.h"
#include "battle/field/eff_name.h"
#include "battle/map/o_map.h"
#include "battle/map/register_map.h"
#include "battle/bunker/o_bunker.h"
#include "battle/bunker/register_bunker.h"
#include "battle/heroes/guan_yu/o_unit_guan_yu.h"
#include "battle/heroes/register_heroes.h"
#include "battle/heroes/zhao_yun/o_unit_zhao_yun.h"
#include "battle/values/stat_mng.h"
#include "battle/units/o_unit.h"
#include "battle/units/battle_obj_base.h"
#include "battle/values/battle_info.h"
#include "core/battle/battle_base_mng.h"
#include "core/managers/main_mng.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/templates.h"
#include "engine/render/register_render.h"
#include "ui/tutorial/tuto_check.h"

// Operations that belong to one kind of field object (a hero's cool-downs, the bunker's shield,
// an enemy's experience) act once that kind is on the field; until then they do nothing.

namespace battle_field {

// Returns null before anything is loaded when there is no main manager or it has no templates. The
// callbacks set below hold a plain pointer to the battle, so the map must not call them once that
// battle is gone.
OMap* LoadMap(BattleBaseMng& battle, int mapNo) {
  MainMng* main = ManagerLocator::MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  if (templates == nullptr) return nullptr;
  // The field's components, for a start-up that did not register them.
  if (!battle.GetEngine().Registry().Contains(OMap::kTypeName)) {
    // This check sits inside the map check: a registry that already knows OMap is taken to have
    // its render components too. Heroes and bunker are checked separately, and all of it comes
    // before the template is loaded.
    if (!battle.GetEngine().Registry().Contains("SpriteRenderer")) engine::render::RegisterRenderComponents(*templates);
    RegisterMapComponents(*templates);
  }
  if (!battle.GetEngine().Registry().Contains("OUnit")) RegisterHeroComponents(*templates);
  if (!battle.GetEngine().Registry().Contains(OBunker::kTypeName)) RegisterBunkerComponents(*templates);
  // The number goes into the path as it is, so map 3 loads "World/Map/3_Map".
  engine::Object* object = templates->Load("World/Map/" + std::to_string(mapNo) + "_Map", nullptr);
  OMap* map = object != nullptr ? object->GetComponent<OMap>() : nullptr;
  if (map == nullptr) {
    // The template loaded but carries no OMap. Its object already exists by now, so it is
    // destroyed to leave nothing behind from the failed load.
    if (object != nullptr) battle.GetEngine().Destroy(object);
    return nullptr;
  }
  object->SetPosition(engine::Vec3{0.0f, 0.0f, 0.0f});
  object->SetLocalScale(engine::Vec3{1.0f, 1.0f, 1.0f});
  map->SetTemplates(templates);
  // The map draws from the battle's own generator, not a copy. An extra draw on either side
  // therefore shifts every later random result of a battle with the same seed.
  map->SetRandom(&battle.GetRandom());
  BattleBaseMng* b = &battle;
  map->PlayerStatSource = [b](int pos) { return b->GetPlayerStat(pos); };
  // Play state is asked anew at each call, because it changes during the battle. The stage flag
  // below is read once and stays fixed for this map.
  map->IsBattlePlay = [b] { return b->IsState(BattleBaseMng::EState::Play); };
  const bool stage = battle.IsStageBattle();
  map->IsStageBattle = [stage] { return stage; };
  map->Ui = main->GetContext().ui;
  map->EffQualitySettings = main->GetSettings();
  return map;
}

void DestroyMap(OMap* map) {
  if (map != nullptr && map->GetObject() != nullptr) map->GetEngine().Destroy(map->GetObject());
}

// SetBunker has to come before the loop, which can only hook bunkers that are already on the map.
// Each hook is filled only while empty, so one set earlier by someone else is kept and a second
// call replaces nothing.
void InitMap(OMap* map) {
  if (map == nullptr) return;
  map->Init();
  map->SetBunker(0);
  for (auto& [pos, ref] : map->Bunkers) {
    OBunker* bunker = ref.IsValid() ? ref->AsBunker() : nullptr;
    // The bunker's Zhao Yun card: one of his small arrows from the enemy its shot killed.
    if (bunker != nullptr && !bunker->Hooks.ZhaoYun_Sub) {
      bunker->Hooks.ZhaoYun_Sub = [](BattleObjBase* hero, engine::Vec3 pos) {
        // The hook receives the hero as the common base; a null or a hero of another kind fails
        // the cast and nothing is fired.
        if (auto* zhaoYun = dynamic_cast<OUnit_ZhaoYun*>(hero)) zhaoYun->StartAtk_Sub(pos, nullptr, 1);
      };
    }
    // The bunker's Guan Yu card: his rupture through the enemy its shot struck.
    if (bunker != nullptr && !bunker->Hooks.GuanYu_Rupture) {
      bunker->Hooks.GuanYu_Rupture = [](BattleObjBase* hero, engine::Vec3 pos) {
        if (auto* guanYu = dynamic_cast<OUnit_GuanYu*>(hero)) guanYu->Start_Rupture(pos);
      };
    }
    // This leaves the iteration for a bunker that brings its own death handler, so any further
    // hook has to be set above this line.
    if (bunker == nullptr || bunker->Hooks.OnDead) continue;
    // The first-battle tutorial cannot be lost: a fallen bunker ends only other battles.
    bunker->Hooks.OnDead = [](OBunker*) {
      // The tutorial is looked up when the bunker falls, not when the hook is set, so the step
      // reached by then decides. Without a tutorial manager the battle ends as usual.
      const TutoCheck* tuto = ManagerLocator::TUTO();
      if (tuto != nullptr && tuto->GetNowTuto() == TutoKind::Start) return;
      if (BattleBaseMng* battle = ManagerLocator::BATTLE()) battle->StateChange(BattleBaseMng::EState::Result);
    };
  }
}

void OnPlay(OMap* map) {
  if (map != nullptr) map->OnPlay();
}

void Update(OMap* map, float delta, float runtime) {
  if (map != nullptr) map->OnUpdate(delta, runtime);
}

void SetTimeScale(OMap* map, float scale) {
  if (map != nullptr) map->SetTimeSclae(scale);
}

void ResetScreen(OMap* map) {
  if (map != nullptr) map->ResetScreen();
}

float GetBunkerHP(const OMap* map) { return map != nullptr ? map->GetHP() : 0.0f; }

bool IsBunkerDown(const OMap* map) {
  const BattleObjBase* bunker = GetBunker(map, 0);
  // The threshold is 1, not 0: a bunker with 0.4 life left has fallen, one with exactly 1 still
  // stands. Reading the map here needs no null check, since GetBunker gives a bunker only for a
  // map that exists.
  return bunker != nullptr && bunker->MaxHP > 0.0f && map->GetHP() < 1.0f;
}

float GetBunkerHPRatio(const OMap* map, int pos) {
  const BattleObjBase* bunker = GetBunker(map, pos);
  return bunker != nullptr ? bunker->GetHPRatio() : 0.0f;
}

std::vector<std::pair<BattleObjBase*, int>> GetBunkers(const OMap* map) {
  std::vector<std::pair<BattleObjBase*, int>> out;
  if (map == nullptr) return out;
  for (const auto& [pos, ref] : map->GetAllBunkers()) {
    // References that are no longer valid are skipped, so the list can be shorter than the map's
    // own. It holds plain pointers and should not be kept across frames.
    if (ref.IsValid()) out.emplace_back(ref.Get(), pos);
  }
  return out;
}

BattleObjBase* GetBunker(const OMap* map, int pos) { return map != nullptr ? map->GetBunkerObj(pos) : nullptr; }

void BunkerSetStartLV(BattleObjBase* bunker) {
  if (bunker != nullptr) bunker->SetStartLV();
}
void BunkerPlayShieldOn(BattleObjBase* bunker) {
  if (OBunker* b = bunker != nullptr ? bunker->AsBunker() : nullptr) b->PlayShieldOn();
}
void BunkerMulCoolTime(BattleObjBase* bunker, float ratio) {
  if (OBunker* b = bunker != nullptr ? bunker->AsBunker() : nullptr) b->MulCoolTime(ratio);
}
void BunkerOnSelectCard(BattleObjBase* bunker, const TCardInfoData& card) {
  if (OBunker* b = bunker != nullptr ? bunker->AsBunker() : nullptr) b->OnSelectCard_SteamPack(card);
}
void BunkerRecoverOnSelect(BattleObjBase* bunker, StatMng_Player* stat) {
  // The chip that heals the bunker by a share of its life on every pick.
  if (bunker == nullptr || stat == nullptr || !stat->ChipOps.Effects.RECOVERY_HP_SELECT_CARD.Use) return;
  bunker->Recovery_MaxHP(stat->ChipOps.Effects.RECOVERY_HP_SELECT_CARD.Per);
}
void BunkerLevelUp(BattleObjBase* bunker) {
  // Raises the level number and nothing else; SetStartLV is a separate call.
  if (bunker != nullptr) ++bunker->LV;
}

int PlayEnemyCount(OMap* map) {
  return map != nullptr ? static_cast<int>(map->GetAllPlayEnemys<BattleObjBase>().size()) : 0;
}

BattleObjBase* SpawnEnemy(OMap* map, const TEnemyInfoData& kind, const TStageInfoData::EnemyRoundOP& roundOp,
                          std::optional<engine::Vec3> pos) {
  if (map == nullptr) return nullptr;
  BattleObjBase* enemy = map->Load_EnemyObj(&kind, &roundOp, pos);
  // The enemy is started at once, unlike a hero from LoadUnit, which waits for UnitOnPlay.
  if (enemy != nullptr) enemy->OnPlay();
  return enemy;
}

// The given pointer is only compared with the listed enemies, not read.
BattleObjBase* FindEnemyObj(OMap* map, const OEnemy* enemy) {
  if (map == nullptr || enemy == nullptr) return nullptr;
  for (BattleObjBase* obj : map->EnemyList<BattleObjBase>()) {
    if (obj != nullptr && obj->AsEnemy() == enemy) return obj;
  }
  return nullptr;
}

EEnemyGrade EnemyGrade(BattleObjBase* enemy) {
  const OEnemy* e = enemy != nullptr ? enemy->AsEnemy() : nullptr;
  // An object that is no enemy, or an enemy without its table row, counts as Normal. Callers
  // cannot tell this from a real normal enemy.
  return e != nullptr && e->GetTEnemy() != nullptr ? e->GetTEnemy()->Grade : EEnemyGrade::Normal;
}
int EnemyExp(BattleObjBase* enemy) {
  const OEnemy* e = enemy != nullptr ? enemy->AsEnemy() : nullptr;
  return e != nullptr ? e->GetExp() : 0;
}

EEnemyGrade EnemyGrade(const OEnemy* e) {
  return e != nullptr && e->GetTEnemy() != nullptr ? e->GetTEnemy()->Grade : EEnemyGrade::Normal;
}
int EnemyExp(const OEnemy* e) { return e != nullptr ? e->GetExp() : 0; }

void OnEnemyEnd(BattleObjBase* enemy, std::function<void()> cb) {
  // An empty callback is turned away here, because calling an empty std::function throws. A valid
  // one is copied into the notice, so whatever it captures must live until the enemy ends.
  if (enemy == nullptr || !cb) return;
  // End notices run once and are cleared with the object's end.
  enemy->SetEndCB([cb](BattleObjBase*) { cb(); });
}

std::optional<engine::Vec3> GetRandomPosition(OMap* map) {
  if (map == nullptr) return std::nullopt;
  return map->GetRandomPosition(-1.0f);
}

int UnitCnt(const OMap* map, int pos) { return map != nullptr ? map->UnitCnt(pos) : 0; }
int UnitMax(const OMap* map) { return map != nullptr ? map->GetUnitMaxCnt() : 0; }
void SetUnitMax(OMap* map, int max) {
  if (map != nullptr) map->SetUnitMaxCnt(max);
}
// Asks for player position 0 only, while the calls around it take a position.
bool IsActiveUnit(const OMap* map, int idx) { return map != nullptr && map->IsActiveUnit(0, idx); }
std::vector<BattleObjBase*> GetUnitObjs(const OMap* map, int pos) {
  return map != nullptr ? map->GetAllUnitObjs(pos) : std::vector<BattleObjBase*>{};
}
std::vector<OUnit*> GetUnits(const OMap* map, int pos) {
  return map != nullptr ? map->GetAllUnits(pos) : std::vector<OUnit*>{};
}
// Lists the bunker first as unit 0, then the heroes by rising index, each with its attacks in
// order and without those that never fired. If the bunker's 101 fired twice and heroes 7 and 3
// each fired 100 once, the result is {0,101,2}, {3,100,1}, {7,100,1}.
std::vector<TeamUpCount> TeamUps(const OMap* map, int pos) {
  std::vector<TeamUpCount> out;
  if (map == nullptr) return out;
  if (const OBunker* bunker = dynamic_cast<const OBunker*>(map->GetBunkerObj(pos))) {
    for (int atk = 100; atk <= 102; ++atk) {
      const int cnt = bunker->TeamUpCnt(static_cast<OBunker::AtkName>(atk));
      if (cnt > 0) out.push_back({0, atk, cnt});
    }
  }
  std::vector<OUnit*> units = map->GetAllUnits(pos);
  // Sorts a local list, so the map's own order of heroes stays as it was.
  std::sort(units.begin(), units.end(), [](const OUnit* a, const OUnit* b) { return a->GetUnitIdx() < b->GetUnitIdx(); });
  for (const OUnit* unit : units) {
    for (int atk = 100; atk <= 102; ++atk) {
      if (const int cnt = unit->TeamUpCnt(atk); cnt > 0) out.push_back({unit->GetUnitIdx(), atk, cnt});
    }
  }
  return out;
}

int UnitIdx(const OUnit* unit) {
  const BattleBaseMng* battle = ManagerLocator::BATTLE();
  const OMap* map = battle != nullptr ? battle->GetMap() : nullptr;
  if (map == nullptr || unit == nullptr) return 0;
  // Goes through the heroes of all player positions, since the caller gives none. The result 0
  // means not found; TeamUpCount uses the same number for the bunker.
  for (const auto& [pos, list] : map->GetAllUnits()) {
    for (BattleObjBase* obj : list) {
      if (obj != nullptr && obj->AsUnit() == unit) return obj->GetUnitIdx();
    }
  }
  return 0;
}
BattleObjBase* FindUnit(const OMap* map, int pos, int idx) { return map != nullptr ? map->GetUnitObj(pos, idx) : nullptr; }
BattleObjBase* LoadUnit(OMap* map, int pos, int idx) { return map != nullptr ? map->Load_UnitObj(pos, idx) : nullptr; }
void UnitOnPlay(BattleObjBase* unit) {
  if (unit != nullptr) unit->OnPlay();
}
void UnitSetStartLV(BattleObjBase* unit) {
  if (unit != nullptr) unit->SetStartLV();
}
void UnitLevelUp(BattleObjBase* unit) {
  if (unit != nullptr) ++unit->LV;
}
void UnitMulCoolTime(BattleObjBase* unit, float ratio) {
  if (OUnit* hero = unit != nullptr ? unit->AsUnit() : nullptr) hero->MulCoolTime(ratio);
}
std::pair<int, int> Rank(const BattleObjBase* obj) { return obj != nullptr ? obj->GetRank() : std::pair<int, int>{0, 0}; }

void PlayAppear(OMap* map, BattleObjBase* unit, float life, bool fade, float startAlpha, float fadeTime) {
  if (map == nullptr || unit == nullptr) return;
  // The fade comes before the effect is loaded, so a missing effect costs only the effect and the
  // hero still fades in. It needs a hero; the effect below is tried for any unit.
  if (OUnit* hero = unit->AsUnit(); hero != nullptr && fade) hero->PlayAppearFade(startAlpha, fadeTime);
  BattleObjBase* eff = map->Load_EffObj(EEffName::Unit_Appear, EElement::None, unit->GetUnitIdx());
  if (eff == nullptr) return;
  eff->SetPosition(unit->GetPosition());
  eff->OnPlay();
  // The effect ends itself: with a life of 1.5 it is removed 1.5 seconds later, and the caller has
  // nothing to clean up.
  eff->SetDelayedCall(life, [](BattleObjBase* e) {
    if (e != nullptr) e->Remove();
  });
}

}  // namespace battle_field
