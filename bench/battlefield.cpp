// One frame of the battlefield: 300 live enemies walking at the bunker, the bunker firing, and
// 1,000 live shots that fly, test for hits through the map's queries each step and go back to the
// pools; everything stepped by the real map of "World/Map/1_Map" (the shared map scene) with a full
// engine frame.
// Reports microseconds per frame and the share of a 16.7 ms frame.
//
// Enemies and the bunker's gun are small stand-ins with the work each does on the map every step
// (walk, aim, fire, take hits, die, reuse). The shots are either stand-ins that test for hits with
// the map's ring query (BM_BattlefieldFrame) or the game's own moving effect (OEff_Move: swept-box
// hit test through the shape world, pass targets, piercing; BM_BattlefieldFrame_EffMove).
//
// BM_BattlefieldFrame_Heroes/<deck> puts real heroes on the same field, each with every card of
// its own (sub-attacks and team-ups), on the shipped tables: the enemies are then the game's own
// (kind 1001, at 50 times its HP so the field stays full), the heroes' effects fly among the
// bunker's moving shots, and the bunker tops the shots up so that about 1,000 effects live (the
// heroes' count is taken again every 60 frames). Decks: 0 the first hero group (Cao Cao, Dian Wei,
// Diao Chan, Guan Yu, Liu Bei), 1 the second (Lu Bu, Sun Shangxiang, Xiahou Dun, Zhang Fei, Zhao
// Yun), 2 all eleven (the two groups and Zhuge Liang). The heroes' stats are their level tables at
// level 1 (the game's loadout set-up) with every card on top; a case whose heroes do not all
// attack in the timed frames is refused (hero_attacks_per_s counts their attacks).
//
// BM_BattlefieldFrame_Boss/<kind> puts one of the game's bosses (kinds 90001-90010, the shipped
// record and template) on the same field of the game's enemies and the bunker's moving shots, with
// a bunker body that plays and never falls: the boss drops in, roars, walks up and strikes the
// bunker with its charges, projectiles and warnings among the 1,000 effects. The field is warmed
// until the boss's first strike (warmup_strikes 1); boss_strikes counts the strikes landed in the
// 600 timed frames. BM_BattlefieldFrame_Mixed/<kind> puts all eleven heroes and that boss on one field.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "battle/bunker/bunker_loadout.h"
#include "battle/effects/o_eff_move.h"
#include "battle/enemies/enemy_battle_hooks.h"
#include "battle/enemies/o_enemy.h"
#include "battle/enemies/register_enemies.h"
#include "battle/heroes/register_heroes.h"
#include "engine/anim/register_anim.h"
#include "engine/anim/skeleton_animation.h"
#include "battle/units/o_unit.h"
#include "battle/units/o_unit_battle_hooks.h"
#include "battle/values/stat_mng.h"
#include "tables/card_tables.h"
#include "tables/enemy_tables.h"
#include "tables/table_source.h"
#include "tables/tool_data.h"
#include "user/util/build_settings.h"
#include "user/util/utile_class_files.h"
#include "battle/map/battle_collider.h"
#include "battle/map/map_scene.h"
#include "battle/map/o_map.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace {

constexpr int kEnemies = 300;
constexpr int kShots = 1000;
constexpr int kEnemyKind = 9901;
constexpr float kDt = 1.0f / 60.0f;

/// An enemy: walks down at the bunker, takes hits, dies and is reloaded at the top.
class BenchEnemy : public BattleObjBase {
  BUNKER_COMPONENT(BenchEnemy)
public:
  static void DescribeFields(auto& f) { BattleObjBase::DescribeFields(f); }
  void SetData(const Args& args) override {
    BattleObjBase::SetData(args);
    HP = MaxHP = 60.0f;
    UsePosScale();
  }
  bool OnDamage(BattleObjBase*, int, float damage, bool, bool) override {
    if (!IsPlay || IsDie()) return false;
    DamageHP(damage, GetPosition(), false);
    if (IsDie()) Remove();
    return true;
  }
  void Proc(float dt, float) override {
    engine::Vec3 p = GetPosition();
    if (p.y > 3.0f) {
      p.y -= 1.2f * dt;
      p.x += std::sin(p.y) * 0.3f * dt;
      SetPosition(p);
    }
  }
};

/// The bunker of the boss cases: a body of the shipped bunker's size that plays, never falls and
/// counts the blows of one attacker (the boss).
class BenchBunker : public BattleObjBase {
  BUNKER_COMPONENT(BenchBunker)
public:
  static void DescribeFields(auto& f) { BattleObjBase::DescribeFields(f); }
  const BattleObjBase* Striker = nullptr;
  long long Strikes = 0;
  void SetData(const Args& args) override {
    BattleObjBase::SetData(args);
    HP = MaxHP = 1.0e9f;
  }
  using BattleObjBase::OnDamage;
  bool OnDamage(BattleObjBase* atk, BattleObjBase*, int, float, bool, bool) override {
    if (atk != nullptr && atk == Striker) ++Strikes;
    return true;
  }
};

constexpr const char* kBenchBunkerTemplate = R"({"layer": 8, "components": [
  {"type": "BenchBunker", "fields": {"BodySize": [4, 2.4], "BodyOffset": [0, 0.6]}},
  {"type": "BattleCollider", "fields": {"kind": "Box", "size": [4, 2.4], "offset": [0, 0.6]}}]})";

/// A shot: flies along its direction, hits the first enemy its body touches, or ends after 2 s.
class BenchShot : public BattleObjBase {
  BUNKER_COMPONENT(BenchShot)
public:
  static void DescribeFields(auto& f) { BattleObjBase::DescribeFields(f); }
  engine::Vec3 dir{0, 1, 0};
  float life = 2.0f;
  std::vector<BattleObjBase*> found;
  long long* hits = nullptr;
  void SetData(const Args& args) override {
    BattleObjBase::SetData(args);
    life = 2.0f;
  }
  void Proc(float dt, float) override {
    life -= dt;
    if (life <= 0.0f) {
      Remove();
      return;
    }
    SetPosition(GetPosition() + dir * (14.0f * dt));
    OMap* map = Map();
    if (map->GetPlayEnemys_Arc<BattleObjBase>(&found, GetPosition(), 0.0f, 0.25f, 0.0f, 360.0f, true, false) > 0) {
      if (hits != nullptr) ++*hits;
      found.front()->OnDamage(this, 0, 25.0f, false, false);
      Remove();
    }
  }
};

/// The bunker's gun and the battle manager in one: steps the map, keeps the field full.
class BenchBattle : public engine::Component {
  BUNKER_COMPONENT(BenchBattle)
public:
  OMap* map = nullptr;
  TEnemyInfoData kind;
  const TEnemyInfoData* realKind = nullptr;  ///< the game's enemy kind (hero cases), else `kind`
  TStageInfoData::EnemyRoundOP round;
  int liveShots = 0;
  int shotGoal = kShots;     ///< bunker shots kept alive (1,000 less the heroes' effects)
  long long hits = 0;  ///< shots that struck an enemy
  bool realShots = false;
  std::function<void()> everyFrame;  ///< the hero cases' own upkeep

  void Fill() {
    if (everyFrame) everyFrame();
    while (static_cast<int>(map->EnemyCount()) < kEnemies) {
      engine::Random& r = map->Rand();
      const engine::Vec3 at{r.Range(-8.5f, 8.5f), r.Range(6.0f, 15.0f), 0};
      BattleObjBase* e = realKind != nullptr ? map->Load_EnemyObj(realKind, &round, at) : map->Load_EnemyObj(&kind, nullptr, at);
      if (e == nullptr) return;
      e->OnPlay();
    }
    // The gun aims at the nearest enemy once per frame and fires what the field is short of.
    BattleObjBase* target = liveShots < shotGoal ? map->GetNearEnemy<BattleObjBase>({0, 0, 0}, 40.0f, true) : nullptr;
    const engine::Vec3 at = target != nullptr ? target->GetOffsetPosition() : engine::Vec3{0, 10, 0};
    while (liveShots < shotGoal) {
      BattleObjBase* s = map->Load_EffObj(realShots ? EEffName::Bunker_Atk_Steam : EEffName::Bunker_Atk, EElement::None, 0);
      if (s == nullptr) return;
      engine::Random& r = map->Rand();
      engine::Vec3 aim = at;
      aim.x += r.Range(-6.0f, 6.0f);
      const engine::Vec3 dir = aim.Normalized();
      s->SetPosition(dir * r.Range(0.0f, 12.0f));
      s->SetEndCB([this](BattleObjBase*) { --liveShots; });
      if (realShots) {
        auto* shot = static_cast<OEff_Move*>(s->AsEff());
        shot->SetMoveType_Angle(std::atan2(dir.y, dir.x) * 57.29578f - 90.0f);
        shot->SetSpeed(14.0f);
        shot->SetPiercing(1);
        shot->SetMoveDis(s->GetPosition(), r.Range(7.0f, 28.0f));
        shot->SetTriggerCB([this](OEff* e, BattleObjBase* t) {
          ++hits;
          e->SetPassTarget(t, 0.0f);
          t->OnDamage(e, 0, 25.0f, false, false);
          e->CheckPiercing();
        });
      } else {
        auto* shot = static_cast<BenchShot*>(s);
        shot->dir = dir;
        shot->hits = &hits;
        shot->life = r.Range(0.5f, 2.0f);
      }
      s->OnPlay();
      ++liveShots;
    }
  }

protected:
  void Update() override { Fill(); }
};

/// The scene: the real map with a passive bunker body, the stand-ins and the gun, warmed up.
struct Field {
  std::unique_ptr<MapScene> scene;
  BenchBattle* battle = nullptr;

  explicit Field(bool realShots) {
    MapScene::Options o;
    o.contentDir = std::string(BUNKER_BINARY_DIR) + "/res";
    o.dataDir = std::string(BUNKER_BINARY_DIR) + "/bench_data";
    o.templates = {
        {"World/Eff/Bunker_Atk",
         R"({"components": [{"type": "BenchShot"}, {"type": "BattleCollider", "fields": {"kind": "Circle", "radius": 0.15}}]})"},
        {"World/Eff/Bunker_Atk_Steam",
         R"({"components": [{"type": "OEff_Move"}, {"type": "BattleCollider", "fields": {"kind": "Circle", "radius": 0.15, "layer": 0}}]})"},
        {"World/Enemy/" + std::to_string(kEnemyKind) + "_Enemy",
         R"({"layer": 8, "components": [{"type": "BenchEnemy"}, {"type": "BattleCollider", "fields": {"kind": "Box", "size": [0.8, 1.0], "offset": [0, 0.5]}}]})"},
    };
    o.passiveBunker = true;
    o.registerKinds = [](engine::Templates& t) {
      t.Register<BenchEnemy>();
      t.Register<BenchShot>();
    };
    o.seed = 7;
    scene = std::make_unique<MapScene>(std::move(o));
    OMap* map = scene->map;
    if (map == nullptr) return;
    scene->Start();
    battle = scene->engine.CreateObject("Battle")->AddComponent<BenchBattle>();
    battle->map = map;
    battle->realShots = realShots;
    battle->kind.Idx = kEnemyKind;
    battle->Fill();
    scene->StepFrames(120, kDt);  // warm the pools and the broad phase
  }
};

/// The shipped tables and the player's stats, for the hero cases.
struct HeroTables {
  std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("bunker_bench_heroes_" + std::to_string(::getpid()));
  engine::Assets assets{engine::AssetsConfig{data, std::string(BUNKER_BINARY_DIR) + "/res"}};
  Utile_Class_Files files{data.string(), BuildSettings::Builtin(), &assets};
  ToolData td;
  std::unique_ptr<StatMng_Player> stat;

  bool Load() {
    td.SetSource(MakeTableSource(files));
    td.SetContext(MakeTableContext(files, EMarketType::Google));
    td.SetLanguage("en");
    if (!td.LoadDefaultTables(-1).IsClean()) return false;
    stat = std::make_unique<StatMng_Player>(0, &td);
    return true;
  }
  ~HeroTables() {
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
};

/// The field of the game's enemies with real heroes, each with every card of its own, or with one
/// of the game's bosses (bossKind, 0 for none) before a bunker that plays.
struct HeroBattlefield {
  HeroTables tables;
  std::unique_ptr<MapScene> scene;
  BenchBattle* battle = nullptr;
  std::vector<OUnit*> heroes;
  BattleObjBase* boss = nullptr;
  BenchBunker* bunker = nullptr;  ///< the boss cases' bunker
  TStageInfoData::EnemyRoundOP bossRound;
  int heroEffects = 0;  ///< the heroes' (or the boss's) live effects at the last count
  std::string error;

  explicit HeroBattlefield(const std::vector<int>& deck, int bossKind = 0) {
    if (!tables.Load()) {
      error = "the shipped tables did not load (is res/ built?)";
      return;
    }
    MapScene::Options o;
    o.contentDir = std::string(BUNKER_BINARY_DIR) + "/res";
    o.dataDir = std::string(BUNKER_BINARY_DIR) + "/bench_data";
    o.templates = {
        {"World/Eff/Bunker_Atk_Steam",
         R"({"components": [{"type": "OEff_Move"}, {"type": "BattleCollider", "fields": {"kind": "Circle", "radius": 0.15, "layer": 0}}]})"},
    };
    if (bossKind != 0) {
      o.templates["World/Bunker"] = kBenchBunkerTemplate;
    } else {
      o.passiveBunker = true;
    }
    o.registerKinds = [](engine::Templates& t) {
      engine::anim::RegisterAnimComponents(t);
      RegisterEnemyComponents(t);
      RegisterHeroComponents(t);
      t.Register<BenchBunker>();
    };
    o.seed = 7;
    scene = std::make_unique<MapScene>(std::move(o));
    OMap* map = scene->map;
    if (map == nullptr) {
      error = "no map: " + scene->error;
      return;
    }
    auto* library = scene->engine.CreateObject("Library")->AddComponent<engine::anim::AnimationLibrary>();
    library->SetSource([this](std::string_view path) { return scene->assets->LoadText(path); });
    engine::Object* mapObj = map->GetObject();
    mapObj->AddComponent<EnemyBattleHooks>()->Tables = &tables.td;
    auto* unitHooks = mapObj->AddComponent<UnitBattleHooks>();
    unitHooks->Tables = &tables.td;
    unitHooks->Runtime = [this] { return scene->run; };
    map->PlayerStatSource = [this](int) { return tables.stat.get(); };
    scene->Start();
    map->SetUnitMaxCnt(std::max(static_cast<int>(deck.size()), map->GetUnitMaxCnt()));
    // The heroes' own stats (reach, cool time, power ...) come from their level tables, written
    // by the game's loadout set-up at level 1; the cards add to them.
    BattleInfo::PlayerInfo player;
    for (int hero : deck) player.Unit[hero].LV = 1;
    BunkerLoadoutInput loadout;
    loadout.Player = &player;
    DirectOptionSink sink(tables.td);
    ApplyBunkerLoadout(tables.td, loadout, *tables.stat, sink);
    for (int hero : deck) {
      for (const TCardInfoData* card : tables.td.Get_TCardInfos(hero, false)) {
        for (const OptionInfo& op : card->Options) {
          if (op.Type != EOptionType::Active) tables.stat->SetOption(op.Unit, op.Atk, op.Type, op.Value);
        }
      }
    }
    for (int hero : deck) {
      OUnit* u = map->Load_Unit(0, hero);
      if (u == nullptr) {
        error = "hero " + std::to_string(hero) + " did not load";
        return;
      }
      u->OnPlay();
      u->SetStartLV();
      heroes.push_back(u);
    }
    battle = scene->engine.CreateObject("Battle")->AddComponent<BenchBattle>();
    battle->map = map;
    battle->realShots = true;
    battle->realKind = tables.td.Get_TEnemyInfo(1001);
    battle->round.HP = 50.0f;
    if (battle->realKind == nullptr) {
      error = "enemy 1001 is not in the tables";
      battle = nullptr;
      return;
    }
    if (bossKind != 0) {
      BattleObjBase* b = scene->Bunker();
      bunker = b != nullptr ? b->GetObject()->GetComponent<BenchBunker>() : nullptr;
      const TEnemyInfoData* record = tables.td.Get_TEnemyInfo(bossKind);
      boss = bunker != nullptr && record != nullptr ? map->Load_EnemyObj(record, &bossRound, engine::Vec3{0.5f, 9.0f, 0.0f}) : nullptr;
      if (boss == nullptr) {
        error = "boss " + std::to_string(bossKind) + " did not load: " + scene->templates->LastError();
        battle = nullptr;
        return;
      }
      boss->OnPlay();
      bunker->Striker = boss;
    }
    battle->everyFrame = [this, frame = 0]() mutable {
      if (BattleObjBase* b = scene->Bunker()) b->HP = b->MaxHP;
      if (boss != nullptr) boss->HP = boss->MaxHP;  // the boss stays on the field
      if (frame++ % 60 != 0) return;
      int live = 0;
      for (const OEff* e : scene->engine.FindObjectsOfType<OEff>()) live += e->IsPlay ? 1 : 0;
      heroEffects = std::max(live - battle->liveShots, 0);
      battle->shotGoal = std::max(kShots - heroEffects, 0);
    };
    battle->Fill();
    scene->StepFrames(300, kDt);  // the heroes' attacks under way, the pools warm
    // A boss enters, walks up and strikes once before the timed frames (20 s at most).
    for (int i = 0; bunker != nullptr && bunker->Strikes == 0 && i < 1200; ++i) scene->Step(kDt);
  }
};

}  // namespace

namespace {

const std::vector<int> kFirstGroup = {6, 1, 11, 5, 8};
const std::vector<int> kSecondGroup = {7, 9, 10, 4, 3};
const std::vector<int> kAllEleven = {6, 1, 11, 5, 8, 7, 9, 10, 4, 3, 2};

/// The heroes' attacks over the timed frames: each attack starts a cool time.
struct HeroAttacks {
  std::vector<int> before;
  explicit HeroAttacks(const std::vector<OUnit*>& heroes) {
    for (const OUnit* u : heroes) before.push_back(u->CoolTimeCnt);
  }
  /// Heroes that attacked at least once since the start, and their attacks in all.
  std::pair<int, long long> Since(const std::vector<OUnit*>& heroes) const {
    int attacking = 0;
    long long attacks = 0;
    for (std::size_t i = 0; i < heroes.size(); ++i) {
      const int n = heroes[i]->CoolTimeCnt - before[i];
      attacking += n > 0 ? 1 : 0;
      attacks += n;
    }
    return {attacking, attacks};
  }
};

/// Times the frames of a hero field and reports what its heroes and boss did in them. A field
/// whose heroes never attack does not measure what it says: it is refused.
void RunHeroFrames(benchmark::State& state, HeroBattlefield& field) {
  if (field.battle == nullptr || (field.boss != nullptr && field.bunker == nullptr)) {
    state.SkipWithError(field.error.c_str());
    return;
  }
  const long long hitsBefore = field.battle->hits;
  const long long strikesBefore = field.bunker != nullptr ? field.bunker->Strikes : 0;
  const HeroAttacks attacks(field.heroes);
  for (auto _ : state) field.scene->Step(kDt);
  const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  const auto [attacking, heroAttacks] = attacks.Since(field.heroes);
  if (!field.heroes.empty() && attacking < static_cast<int>(field.heroes.size())) {
    state.SkipWithError(("only " + std::to_string(attacking) + " of " + std::to_string(field.heroes.size()) +
                         " heroes attacked in the timed frames")
                            .c_str());
    return;
  }
  state.counters["hits_per_frame"] = static_cast<double>(field.battle->hits - hitsBefore) / frames;
  state.counters["enemies"] = static_cast<double>(field.scene->map->EnemyCount());
  state.counters["shots"] = static_cast<double>(field.battle->liveShots);
  if (!field.heroes.empty()) {
    state.counters["heroes"] = static_cast<double>(field.heroes.size());
    state.counters["hero_attacks_per_s"] = static_cast<double>(heroAttacks) / (frames * kDt);
  }
  if (field.bunker != nullptr) {
    state.counters["boss_strikes"] = static_cast<double>(field.bunker->Strikes - strikesBefore);
    state.counters["warmup_strikes"] = static_cast<double>(strikesBefore);
  }
  // The heroes' and the boss's live effects at the last count (every 60 frames).
  state.counters["own_effects"] = static_cast<double>(field.heroEffects);
  state.counters["frame_share_pct"] = benchmark::Counter(static_cast<double>(state.iterations()) / 6000.0,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

static void BM_BattlefieldFrame_Heroes(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  static const std::vector<int> kDecks[] = {kFirstGroup, kSecondGroup, kAllEleven};
  HeroBattlefield field(kDecks[static_cast<std::size_t>(state.range(0))]);
  RunHeroFrames(state, field);
}
// 600 frames (10 s of battle) per run: every hero attacks in them.
BENCHMARK(BM_BattlefieldFrame_Heroes)->DenseRange(0, 2)->Iterations(600)->Unit(benchmark::kMicrosecond);

static void BM_BattlefieldFrame_Boss(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  HeroBattlefield field({}, static_cast<int>(state.range(0)));
  RunHeroFrames(state, field);
}
// 600 frames (10 s of battle) per run: every boss strikes in them.
BENCHMARK(BM_BattlefieldFrame_Boss)->DenseRange(90001, 90010)->Iterations(600)->Unit(benchmark::kMicrosecond);

// All eleven heroes and a boss on one field.
static void BM_BattlefieldFrame_Mixed(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  HeroBattlefield field(kAllEleven, static_cast<int>(state.range(0)));
  RunHeroFrames(state, field);
}
BENCHMARK(BM_BattlefieldFrame_Mixed)->Arg(90001)->Iterations(600)->Unit(benchmark::kMicrosecond);

static void RunFrames(benchmark::State& state, bool realShots) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  Field field(realShots);
  if (field.battle == nullptr) {
    state.SkipWithError(("no map: " + field.scene->error).c_str());
    return;
  }
  const long long hitsBefore = field.battle->hits;
  for (auto _ : state) field.scene->Step(kDt);
  state.counters["hits_per_frame"] =
      static_cast<double>(field.battle->hits - hitsBefore) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["enemies"] = static_cast<double>(field.scene->map->EnemyCount());
  state.counters["shots"] = static_cast<double>(field.battle->liveShots);
  // Per cent of a 60 Hz frame: seconds per frame x 6000.
  state.counters["frame_share_pct"] = benchmark::Counter(static_cast<double>(state.iterations()) / 6000.0,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A fixed count of frames (10 s of battle) from the same start, as in the hero and boss cases: the
// counters then describe the same frames in every run and every build, so two versions' hits per
// frame can be compared directly.
static void BM_BattlefieldFrame(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_BattlefieldFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

static void BM_BattlefieldFrame_EffMove(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_BattlefieldFrame_EffMove)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The same scene as bare arrays, for scale: 300 enemies walking down, 1,000 shots flying straight
// and each shot tested against the enemies near it through a grid rebuilt every frame; a hit costs
// the enemy 25 of its 60 HP, the dead and spent are placed anew. No objects, no callbacks: about
// the least a frame of this scene can cost.
static void BM_BattlefieldFrame_BareLoop(benchmark::State& state) {
  struct Enemies {
    std::vector<float> x, y, hp;
  } e;
  struct Shots {
    std::vector<float> x, y, dx, dy, life;
  } s;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  auto range = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
  auto placeEnemy = [&](std::size_t i) {
    e.x[i] = range(-8.5f, 8.5f);
    e.y[i] = range(6.0f, 15.0f);
    e.hp[i] = 60.0f;
  };
  float aimX = 0.0f, aimY = 10.0f;  // the nearest enemy, as the gun aims
  auto placeShot = [&](std::size_t i) {
    const float ax = aimX + range(-6.0f, 6.0f), ay = aimY, len = std::sqrt(ax * ax + ay * ay);
    s.dx[i] = ax / len * 14.0f;
    s.dy[i] = ay / len * 14.0f;
    const float start = range(0.0f, 12.0f) / 14.0f;
    s.x[i] = s.dx[i] * start;
    s.y[i] = s.dy[i] * start;
    s.life[i] = range(0.5f, 2.0f);
  };
  for (auto* v : {&e.x, &e.y, &e.hp}) v->resize(kEnemies);
  for (auto* v : {&s.x, &s.y, &s.dx, &s.dy, &s.life}) v->resize(kShots);
  for (std::size_t i = 0; i < kEnemies; ++i) placeEnemy(i);
  for (std::size_t i = 0; i < kShots; ++i) placeShot(i);
  // A grid of 1 m cells over x -10..10, y -2..18 (counting sort into one array per frame).
  constexpr int kCols = 20, kRows = 20;
  std::vector<int> start(kCols * kRows + 1), order(kEnemies), cellOf(kEnemies);
  auto cell = [](float x, float y) {
    const int cx = std::clamp(static_cast<int>(std::floor(x + 10.0f)), 0, kCols - 1);
    const int cy = std::clamp(static_cast<int>(std::floor(y + 2.0f)), 0, kRows - 1);
    return cy * kCols + cx;
  };
  long long hits = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kEnemies; ++i) {
      if (e.y[i] > 3.0f) {
        e.y[i] -= 1.2f * kDt;
        e.x[i] += std::sin(e.y[i]) * 0.3f * kDt;
      }
    }
    float nearest = 40.0f * 40.0f;
    for (std::size_t i = 0; i < kEnemies; ++i) {
      const float d = e.x[i] * e.x[i] + e.y[i] * e.y[i];
      if (d < nearest) {
        nearest = d;
        aimX = e.x[i];
        aimY = e.y[i] + 0.5f;
      }
    }
    std::fill(start.begin(), start.end(), 0);
    for (std::size_t i = 0; i < kEnemies; ++i) ++start[static_cast<std::size_t>(cellOf[i] = cell(e.x[i], e.y[i])) + 1];
    for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < kEnemies; ++i) order[static_cast<std::size_t>(fill[static_cast<std::size_t>(cellOf[i])]++)] = static_cast<int>(i);
    for (std::size_t i = 0; i < kShots; ++i) {
      s.life[i] -= kDt;
      if (s.life[i] <= 0.0f) {
        placeShot(i);
        continue;
      }
      s.x[i] += s.dx[i] * kDt;
      s.y[i] += s.dy[i] * kDt;
      const int cx = std::clamp(static_cast<int>(std::floor(s.x[i] + 10.0f)), 0, kCols - 1);
      const int cy = std::clamp(static_cast<int>(std::floor(s.y[i] + 2.0f)), 0, kRows - 1);
      int hit = -1;
      // An enemy's box stands up to 1.15 m above its cell's foot point.
      for (int y = std::max(cy - 2, 0); y <= std::min(cy + 1, kRows - 1) && hit < 0; ++y) {
        for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, kCols - 1) && hit < 0; ++x) {
          const auto c = static_cast<std::size_t>(y * kCols + x);
          for (int k = start[c]; k < start[c + 1]; ++k) {
            const auto j = static_cast<std::size_t>(order[static_cast<std::size_t>(k)]);
            if (e.hp[j] > 0.0f && std::fabs(e.x[j] - s.x[i]) < 0.55f && std::fabs(e.y[j] + 0.5f - s.y[i]) < 0.65f) {
              hit = static_cast<int>(j);
              break;
            }
          }
        }
      }
      if (hit >= 0) {
        ++hits;
        e.hp[static_cast<std::size_t>(hit)] -= 25.0f;
        placeShot(i);
      }
    }
    for (std::size_t i = 0; i < kEnemies; ++i) {
      if (e.hp[i] <= 0.0f) placeEnemy(i);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits_per_frame"] =
      static_cast<double>(hits) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["frame_share_pct"] = benchmark::Counter(static_cast<double>(state.iterations()) / 6000.0,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BattlefieldFrame_BareLoop)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
