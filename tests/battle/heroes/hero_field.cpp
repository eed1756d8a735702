/*
 * Builds a small running battle for hero tests: engine, assets, templates, tables, player stats,
 * map and one bunker, wired in the order their dependencies need. The constructor leaves the map
 * initialised and playing, after which tests add heroes and enemies and move time forward by fixed
 * frames. The map, the hooks and the stepping share one run time, and the stats object feeds both
 * the map and the card hook. Options set through that object therefore reach heroes already in
 * play.
 */
#include "hero_field.h"

#include <fstream>
#include <sstream>

#include "tables/card_tables.h"
#include "battle/effects/register_effects.h"
#include "battle/enemies/register_enemies.h"
#include "battle/heroes/register_heroes.h"
#include "battle/map/register_map.h"
#include "engine/anim/register_anim.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/render/camera_component.h"
#include "engine/render/register_render.h"

namespace hero_test {

// Options add up, so call this once per unit and give differences afterwards: a range option of
// −29 leaves 30 − 29 = 1.
void SetPlainStats(StatMng_Player& s, int unit) {
  s.SetOption(unit, -1, EOptionType::PowerBase, 100.0f);
  s.SetOption(unit, 0, EOptionType::Mulavalue_Area, 1.0f);
  s.SetOption(unit, 0, EOptionType::Atk_Dis_Base, 30.0f);
  s.SetOption(unit, 0, EOptionType::CoolTimeBase, 1.0f);
  s.SetOption(unit, 0, EOptionType::CastingBase, 1.0f);
  s.SetOption(unit, 0, EOptionType::SpeedBase, 30.0f);
  s.SetOption(unit, 0, EOptionType::AreaBase, 2.0f);
  s.SetOption(unit, 0, EOptionType::IntervalBase, 0.3f);
}

// Returns an empty string when the file cannot be opened; nothing is thrown.
std::string ShippedLines(const std::string& name) {
  std::ifstream in(std::string(BUNKER_SOURCE_DIR) + "/content/tables/" + name + ".csv", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

HeroField::HeroField(std::map<std::string, std::string> tables, std::uint64_t seed) : random(seed) {
  // The object's own address in the name keeps fields that live at the same time in separate
  // folders.
  m_DataDir = std::filesystem::temp_directory_path() /
              ("hero_field_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  std::filesystem::create_directories(m_DataDir);
  assets = std::make_unique<engine::Assets>(
      engine::AssetsConfig{m_DataDir, std::filesystem::path(BUNKER_SOURCE_DIR) / "content"});
  templates = std::make_unique<engine::Templates>(engine, *assets);
  // Component types are registered before any template is loaded from them.
  engine::render::RegisterRenderComponents(*templates);
  engine::anim::RegisterAnimComponents(*templates);
  RegisterMapComponents(*templates);
  RegisterEffComponents(*templates);
  RegisterEnemyComponents(*templates);
  RegisterHeroComponents(*templates);
  templates->Register<HeroTestBunker>();

  // Filled in only when absent, so a test can supply its own chart.
  if (tables.count("Datas/ElementChart") == 0) tables["Datas/ElementChart"] = ShippedLines("ElementChart");
  td = table_test::Load(std::move(tables));
  stat = std::make_unique<StatMng_Player>(0, td.get());

  auto* library = engine.CreateObject("Library")->AddComponent<engine::anim::AnimationLibrary>();
  library->SetSource([this](std::string_view path) { return assets->LoadText(path); });
  auto* cam = engine.CreateObject("Camera")->AddComponent<engine::render::CameraComponent>();
  // The play area holds every scenario (the template value is copied at Awake, already past).
  cam->orthographicSize = 30.0f;
  cam->camera.orthographicSize = 30.0f;

  engine::Object* mapObj = engine.CreateObject("Map");
  // Without a background the horizon is the map's own height: above every scenario.
  mapObj->SetPosition({0.0f, 60.0f, 0.0f});
  enemyHooks = mapObj->AddComponent<EnemyBattleHooks>();
  enemyHooks->Tables = td.get();
  unitHooks = mapObj->AddComponent<UnitBattleHooks>();
  unitHooks->Tables = td.get();
  unitHooks->Runtime = [this] { return m_Run; };
  // A pick applies the card's options as the battle manager would for a first pick.
  unitHooks->SelectCard = [this](int, int idx) {
    // Recorded even when the table has no such card; options are applied only if it is found.
    pickedCards.push_back(idx);
    if (const TCardInfoData* card = td->Get_TCardInfo(idx))
      for (const OptionInfo& o : card->Options) stat->SetOption(o.Unit, o.Atk, o.Type, o.Value);
  };
  map = mapObj->AddComponent<OMap>();
  map->SetTemplates(templates.get());
  map->SetRandom(&random);
  // Whatever player index is asked for, the same stats come back.
  map->PlayerStatSource = [this](int) { return stat.get(); };

  engine::Object* bunkerObj = engine.CreateObject("Bunker");
  bunker = bunkerObj->AddComponent<HeroTestBunker>();
  bunker->BodySize = {2.0f, 2.0f};
  bunker->Type = BattleObjType::Bunker;
  bunker->HP = bunker->MaxHP = 1000.0f;
  map->Bunkers[0] = engine::Ref<BattleObjBase>(bunker);

  // A step of zero length runs Awake without moving time, which Init and OnPlay below rely on.
  engine.Step(0.0f);  // awake everything
  map->Init();
  map->OnPlay();
}

HeroField::~HeroField() {
  // With an error code the removal does not throw, so a locked file cannot end the test run from a
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(m_DataDir, ec);
}

// Null when the map cannot load the hero. The slot is set before OnPlay, and the start level comes
// last.
OUnit* HeroField::AddHero(int idx) {
  OUnit* u = map->Load_Unit(0, idx);
  if (u == nullptr) return nullptr;
  u->SetSlotUI(&slot);
  u->OnPlay();
  u->SetStartLV();
  return u;
}

OEnemy* HeroField::Spawn(int kind, engine::Vec3 at) {
  OEnemy* e = map->Load_Enemy(td->Get_TEnemyInfo(kind), &round, at);
  if (e == nullptr) return nullptr;
  e->OnPlay();
  return e;
}

void HeroField::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // The map gets the time at the start of the frame; the clock moves on only after the engine
    // has stepped.
    map->OnUpdate(kDt, m_Run);
    engine.Step(kDt);
    m_Run += kDt;
  }
}

// Tests the condition before each step, so one that already holds costs no time, and once more
// after the last: a limit of 3 means up to three steps and four checks.
bool HeroField::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

}  // namespace hero_test
