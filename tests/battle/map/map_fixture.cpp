#include "map_fixture.h"

#include "battle/map/battle_collider.h"
#include "engine/core/object.h"

namespace map_test {

namespace {
MapScene::Options SceneOptions(std::map<std::string, std::string> extraTemplates) {
  MapScene::Options o;
  // Templates straight from the source tree: the map is tested as committed.
  o.contentDir = std::string(BUNKER_SOURCE_DIR) + "/content";
  o.dataDir = std::string(BUNKER_BINARY_DIR) + "/map_test_data";
  o.templates = std::move(extraTemplates);
  o.passiveBunker = true;
  o.registerKinds = [](engine::Templates& t) {
    t.Register<TestEff>();
    t.Register<TestEnemy>();
    t.Register<TestUnit>();
  };
  // Half the view's height: 32 units high, and 32 * 0.5625 = 18 wide.
  o.cameraSize = 16.0f;
  o.cameraAspect = 0.5625f;
  o.seed = 1234;
  return o;
}
}  // namespace

MapFixture::MapFixture(std::map<std::string, std::string> extraTemplates)
    : MapScene(SceneOptions(std::move(extraTemplates))) {
  // Without a map nothing is started and bunker stays null, so a test can assert on both.
  if (map == nullptr) return;
  Start();
  bunker = Bunker();
}

TestEnemy* MapFixture::AddEnemy(engine::Vec3 pos, float size, bool play) {
  engine::Object* obj = engine.CreateObject("Enemy");
  // Kept inactive until the collider has its kind and radius, because a shape keeps the kind it
  // was made as.
  obj->SetActive(false);
  obj->SetParent(map->GetLoadPanel(OMap::LoadPos::Enemy), false);
  obj->SetPosition(pos);
  obj->SetLayer(8);
  auto* col = obj->AddComponent<BattleCollider>();
  col->kind = "Circle";
  col->radius = size / 2.0f;
  auto* enemy = obj->AddComponent<TestEnemy>();
  obj->SetActive(true);
  enemy->Type = BattleObjType::Enemy;
  enemy->SetData({});
  map->AddEnemy(enemy);
  // With play false the enemy is listed but is no search target, since IsSearchTarget needs
  // IsPlay.
  if (play) enemy->OnPlay();
  return enemy;
}

std::map<std::string, std::string> StandInTemplates(const std::vector<std::string>& effs, const std::vector<int>& enemies,
                                                    const std::vector<int>& units) {
  std::map<std::string, std::string> out;
  for (const std::string& e : effs) {
    out["World/Eff/" + e] = R"({"components": [{"type": "TestEff"}, {"type": "BattleCollider", "fields": {"kind": "Circle", "radius": 0.25}}]})";
  }
  for (int e : enemies) {
    out["World/Enemy/" + std::to_string(e) + "_Enemy"] =
        R"({"layer": 8, "components": [{"type": "TestEnemy"}, {"type": "BattleCollider", "fields": {"kind": "Circle", "radius": 0.5}}]})";
  }
  for (int u : units) {
    // The index goes into both path and field: 3 gives "World/Unit/3_Unit" with idx 3, which
    // GetUnitIdx returns.
    out["World/Unit/" + std::to_string(u) + "_Unit"] = R"({"layer": 8, "components": [{"type": "TestUnit", "fields": {"idx": )" +
                                                       std::to_string(u) +
                                                       R"(}}, {"type": "BattleCollider", "fields": {"kind": "Box", "size": [1, 1]}}]})";
  }
  return out;
}

}  // namespace map_test
