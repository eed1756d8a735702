#include "enemy_field.h"

#include <fstream>
#include <sstream>

#include "battle/effects/register_effects.h"
#include "battle/enemies/register_enemies.h"
#include "battle/map/register_map.h"
#include "engine/anim/register_anim.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/render/camera_component.h"
#include "engine/render/register_render.h"

namespace enemy_test {

bool TestBunker::OnDamage(BattleObjBase* atk, BattleObjBase* hitatk, int /*atkno*/, float damage, bool /*isCri*/,
                          bool /*UseHitEff*/) {
  Hits.push_back({Now, damage, atk, hitatk});
  return true;
}

std::string ElementChartLines() {
  std::ifstream in(std::string(BUNKER_SOURCE_DIR) + "/content/tables/ElementChart.csv", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {
// The shipped bunker's body, with the recording stand-in in place of the bunker kind.
constexpr const char* kBunkerTemplate = R"({"layer": 8, "components": [
  {"type": "TestBunker", "fields": {"BodySize": [4, 2.4], "BodyOffset": [0, 0.6]}},
  {"type": "BattleCollider", "fields": {"kind": "Box", "size": [4, 2.4], "offset": [0, 0.6]}}]})";
}  // namespace

EnemyField::EnemyField(std::map<std::string, std::string> tables, std::uint64_t seed) : random(seed) {
  m_DataDir = std::filesystem::temp_directory_path() /
              ("enemy_field_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  std::filesystem::create_directories(m_DataDir);
  // Templates and skeletons straight from the source tree: the enemies are tested as committed.
  assets = std::make_unique<engine::Assets>(
      engine::AssetsConfig{m_DataDir, std::filesystem::path(BUNKER_SOURCE_DIR) / "content"});
  templates = std::make_unique<engine::Templates>(engine, *assets);
  engine::Templates* t = templates.get();
  templates->SetSource([t](std::string_view path) -> std::optional<std::string> {
    if (path == "World/Map/Bunker") return std::string(kBunkerTemplate);
    return t->ReadFromAssets(path);
  });
  engine::render::RegisterRenderComponents(*templates);
  engine::anim::RegisterAnimComponents(*templates);
  RegisterMapComponents(*templates);
  RegisterEffComponents(*templates);
  RegisterEnemyComponents(*templates);
  templates->Register<TestBunker>();
  templates->Register<TestAttacker>();

  if (tables.count("Datas/ElementChart") == 0) tables["Datas/ElementChart"] = ElementChartLines();
  td = table_test::Load(std::move(tables));

  auto* library = engine.CreateObject("Library")->AddComponent<engine::anim::AnimationLibrary>();
  library->SetSource([this](std::string_view path) { return assets->LoadText(path); });

  auto* cam = engine.CreateObject("Main Camera")->AddComponent<engine::render::CameraComponent>();
  cam->camera.orthographicSize = 16.0f;
  cam->camera.SetAspect(0.5625f);

  engine::Object* mapObj = templates->Load("World/Map/1_Map");
  map = mapObj != nullptr ? mapObj->GetComponent<OMap>() : nullptr;
  if (map == nullptr) {
    ADD_FAILURE() << "no map: " << templates->LastError();
    return;
  }
  hooks = mapObj->AddComponent<EnemyBattleHooks>();
  hooks->Tables = td.get();
  hooks->AddExp = [this](OEnemy* e) { kills.push_back(e); };
  map->SetTemplates(templates.get());
  map->SetRandom(&random);
  map->Init();
  map->SetBunker(0);
  BattleObjBase* b = map->GetBunkerObj(0);
  bunker = b != nullptr ? b->GetObject()->GetComponent<TestBunker>() : nullptr;
  if (bunker == nullptr) {
    ADD_FAILURE() << "no stand-in bunker";
    return;
  }
  bunker->HP = bunker->MaxHP = 1000.0f;

  engine::Object* heroObj = engine.CreateObject("Hero");
  hero = heroObj->AddComponent<TestAttacker>();
  hero->Type = BattleObjType::Unit;
  hero->SetMap(map);
  map->OnPlay();
}

EnemyField::~EnemyField() {
  std::error_code ec;
  std::filesystem::remove_all(m_DataDir, ec);
}

OEnemy* EnemyField::Spawn(int kind, engine::Vec3 at) {
  OEnemy* e = map->Load_Enemy(td->Get_TEnemyInfo(kind), &round, at);
  if (e != nullptr) e->OnPlay();
  return e;
}

void EnemyField::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    bunker->Now = m_Run;
    map->OnUpdate(kDt, m_Run);
    engine.Step(kDt);
    m_Run += kDt;
  }
}

bool EnemyField::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

}  // namespace enemy_test
