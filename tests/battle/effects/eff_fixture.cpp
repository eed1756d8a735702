/*
 * Builds the scene that the effect tests run in. The constructor passes fixed options to MapScene,
 * then starts the scene and keeps its bunker. AddEnemy and Load both work on that one map, so they
 * need it to have loaded.
 */
#include "eff_fixture.h"

#include "battle/map/battle_collider.h"
#include "engine/core/object.h"

namespace bunker_test {

namespace {
MapScene::Options SceneOptions(std::map<std::string, std::string> extraTemplates) {
  MapScene::Options o;
  // Templates straight from the source tree, so the tests see the effect files as committed.
  o.contentDir = std::string(BUNKER_SOURCE_DIR) + "/content";
  o.dataDir = std::string(BUNKER_BINARY_DIR) + "/eff_test_data";
  o.templates = std::move(extraTemplates);
  o.passiveBunker = true;
  o.cameraSize = 10.0f;
  o.cameraAspect = 1.0f;
  o.seed = 1234;
  return o;
}
}  // namespace

EffFixture::EffFixture(std::map<std::string, std::string> extraTemplates)
    : MapScene(SceneOptions(std::move(extraTemplates))) {
  // Without a map the scene is not started and bunker stays null.
  if (map == nullptr) return;
  Start();
  bunker = Bunker();
}

StandInEnemy* EffFixture::AddEnemy(engine::Vec3 pos, float r) {
  engine::Object* obj = engine.CreateObject("Enemy");
  // Inactive while it is put together, so the body's shape and the enemy component are in place
  // before the object turns active.
  obj->SetActive(false);
  obj->SetParent(map->GetLoadPanel(OMap::LoadPos::Enemy), false);
  obj->SetPosition(pos);
  obj->SetLayer(8);
  auto* col = obj->AddComponent<BattleCollider>();
  col->kind = "Circle";
  col->radius = r;
  auto* enemy = obj->AddComponent<StandInEnemy>();
  obj->SetActive(true);
  enemy->Type = BattleObjType::Enemy;
  enemy->HP = enemy->MaxHP = 100.0f;
  enemy->SetMap(map);
  col->Attach(map);
  enemy->SetData({});
  map->AddEnemy(enemy);
  enemy->OnPlay();
  // Placed again last, so the requested position holds whatever SetData and OnPlay did.
  enemy->SetPosition(pos);
  return enemy;
}

OEff* EffFixture::Load(EEffName name, engine::Vec3 pos) {
  OEff* eff = map->Load_Eff(name, EElement::None, 0);
  if (eff != nullptr) eff->SetPosition(pos);
  return eff;
}

}  // namespace bunker_test
