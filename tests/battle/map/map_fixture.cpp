#include "map_fixture.h"

#include "battle/map/battle_collider.h"
#include "battle/map/register_map.h"
#include "engine/core/object.h"
#include "engine/render/camera_component.h"
#include "engine/render/register_render.h"

namespace map_test {

MapFixture::MapFixture(std::map<std::string, std::string> extraTemplates) {
  // Templates straight from the source tree: the map is tested as committed.
  assets = std::make_unique<engine::Assets>(engine::AssetsConfig{std::string(BUNKER_BINARY_DIR) + "/map_test_data",
                                                                 std::string(BUNKER_SOURCE_DIR) + "/content"});
  templates = std::make_unique<engine::Templates>(engine, *assets);
  engine::Templates* t = templates.get();
  templates->SetSource([extra = std::move(extraTemplates), t](std::string_view path) -> std::optional<std::string> {
    const auto it = extra.find(std::string(path));
    if (it != extra.end()) return it->second;
    return t->ReadFromAssets(path);
  });
  engine::render::RegisterRenderComponents(*templates);
  RegisterMapComponents(*templates);
  templates->Register<TestEff>();
  templates->Register<TestEnemy>();
  templates->Register<TestUnit>();

  engine::Object* camObj = engine.CreateObject("Main Camera");
  auto* cam = camObj->AddComponent<engine::render::CameraComponent>();
  cam->camera.orthographicSize = 16.0f;
  cam->camera.SetAspect(0.5625f);

  engine::Object* mapObj = templates->Load("World/Map/1_Map");
  map = mapObj != nullptr ? mapObj->GetComponent<OMap>() : nullptr;
  if (map == nullptr) return;
  map->SetTemplates(templates.get());
  map->SetRandom(&random);
  map->Init();
  map->SetBunker(0);
  bunker = map->GetBunkerObj(0);
  map->OnPlay();
}

MapFixture::~MapFixture() = default;

void MapFixture::Step(float dt) {
  map->OnUpdate(dt * timeScale, run);
  engine.Step(dt);
  run += dt * timeScale;
}

void MapFixture::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

TestEnemy* MapFixture::AddEnemy(engine::Vec3 pos, float size, bool play) {
  engine::Object* obj = engine.CreateObject("Enemy");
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
    out["World/Unit/" + std::to_string(u) + "_Unit"] = R"({"layer": 8, "components": [{"type": "TestUnit", "fields": {"idx": )" +
                                                       std::to_string(u) +
                                                       R"(}}, {"type": "BattleCollider", "fields": {"kind": "Box", "size": [1, 1]}}]})";
  }
  return out;
}

}  // namespace map_test
