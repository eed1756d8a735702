// Cost of one frame of the window front end on the software renderer at 540 x 960, and of the PNG
// form of a frame.
// BM_PaintFrame: a busy lobby-like screen over a battle (images with names, texts, sprites and
// particles), drawn as placeholders.
// BM_PaintBattleFrame: the game's own battle with the game's pictures (res/art): elite stage 1's
// storm fan sage mid-strike (wind blade and warning up) among the waves, with Cao Cao, Dian Wei,
// Diao Chan, Guan Yu and Liu Bei on the field with their cards (at half their cool time, so their
// attacks overlap). /0 paints the one frame the battle stopped at again and again (the cost of a
// frame the screen repeats); /1 steps the battle one frame between paints (untimed), so texts,
// damage digits and effects change as they do while the player watches. With
// BUNKER_BENCH_PICTURE=<file.png> set, /0 also saves the frame it paints (to look at it).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "battle/enemies/bosses/o_enemy_90003.h"
#include "battle/map/o_map.h"
#include "battle/values/stat_mng.h"
#include "core/battle/battle_bench.h"
#include "core/battle/stage_mng.h"

#include "engine/core/engine.h"
#include "engine/render/camera_component.h"
#include "engine/render/particle_system_component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/window/png_image.h"
#include "engine/window/scene_painter.h"

namespace {

void BuildScene(engine::Engine& engine, int sprites, int images) {
  engine.CreateObject("Main Camera")->AddComponent<engine::render::CameraComponent>();
  for (int i = 0; i < sprites; ++i) {
    engine::Object* o = engine.CreateObject("Unit");
    o->SetPosition({static_cast<float>(i % 10) * 0.5f - 2.5f, static_cast<float>(i / 10) * 0.4f - 4.0f, 0});
    o->AddComponent<engine::render::SpriteRenderer>()->SetSprite("Units/enemy_" + std::to_string(i % 7), {0.6f, 0.6f});
  }
  auto* fx = engine.CreateObject("Fx")->AddComponent<engine::render::ParticleSystemComponent>();
  engine::render::EmitParams p;
  p.startLifetime = 100.0f;
  p.startSize = 0.1f;  // damage-digit sized dots
  fx->Emit(p, 500);
  engine::Object* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<engine::ui::RectTransform>();
  canvas->AddComponent<engine::ui::Canvas>();
  for (int i = 0; i < images; ++i) {
    engine::Object* o = engine.CreateObject("Item", canvas);
    auto* rt = o->AddComponent<engine::ui::RectTransform>();
    rt->SetAnchoredPosition({static_cast<float>(i % 6) * 170.0f - 425.0f, static_cast<float>(i / 6) * 170.0f - 200.0f});
    rt->SetSizeDelta({150, 150});
    o->AddComponent<engine::ui::Image>()->sprite = "Imgs/Icon/item_" + std::to_string(i);
    o->AddComponent<engine::ui::Button>();
    engine::Object* t = engine.CreateObject("Count", o);
    auto* trt = t->AddComponent<engine::ui::RectTransform>();
    trt->SetSizeDelta({150, 50});
    auto* text = t->AddComponent<engine::ui::Text>();
    text->text = "x" + std::to_string(i * 3) + " <color=#ffcc00>new</color>";
    text->fontSize = 30;
  }
  engine.Step(1.0f / 60.0f);
}

void BM_PaintFrame(benchmark::State& state) {
  engine::Engine engine;
  BuildScene(engine, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    engine::window::ScenePainter painter(renderer);
    for (auto _ : state) {
      painter.Paint(engine);
      SDL_RenderFlush(renderer);
    }
    state.counters["drawn"] = painter.Stats().uiGraphics + painter.Stats().worldRenderers;
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_PaintFrame)->Args({0, 0})->Args({200, 36})->Unit(benchmark::kMillisecond);

void BM_EncodeFramePng(benchmark::State& state) {
  engine::Engine engine;
  BuildScene(engine, 200, 36);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  engine::window::PixelImage image{540, 960, {}};
  {
    engine::window::ScenePainter painter(renderer);
    painter.Paint(engine);
    image.rgba.resize(540 * 960 * 4);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), 540 * 4);
  }
  for (auto _ : state) benchmark::DoNotOptimize(engine::window::EncodePng(image));
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_EncodeFramePng)->Unit(benchmark::kMillisecond);

constexpr int kHeroes[] = {6, 1, 11, 5, 8};

/// Plays elite stage 1 with the first hero group and their cards until the boss's wind blade
/// flies with its warning up, after at least ten seconds of the heroes fighting. False with
/// `error` set when the battle never got there.
bool PlayToTheBossStrike(BattleBench& bench, std::string& error) {
  if (!bench.Init() || !bench.SetUp() || !bench.Enter()) {
    error = bench.Error();
    return false;
  }
  for (int i = 0; i < 600 && (bench.Stage() == nullptr || !bench.Stage()->IsState(BattleBaseMng::EState::Play)); ++i) bench.Step();
  StageMng* stage = bench.Stage();
  if (stage == nullptr || !stage->IsState(BattleBaseMng::EState::Play)) {
    error = "the stage never played";
    return false;
  }
  for (int card : {2006, 2001, 2011, 2005, 2008, 100602, 100607, 100102, 100105, 101102, 101104, 100502, 100505, 100805,
                   100806, 100810})
    stage->SelectCard(0, card, false);
  StatMng_Player* stat = stage->GetPlayerStat(0);
  if (stat == nullptr) {
    error = "no player stats";
    return false;
  }
  for (int hero : kHeroes) {
    stat->SetOption(hero, 0, EOptionType::CoolTime_Per, -0.5f);
    stat->SetOption(hero, -1, EOptionType::Power_Per, -0.9f);
  }
  for (int i = 0; i < 60 * 180 && !bench.IsDone(); ++i) {
    bench.Step();
    OMap* map = bench.Battle() != nullptr ? bench.Battle()->GetMap() : nullptr;
    if (i < 600 || map == nullptr) continue;
    for (OEnemy* e : map->EnemyList<OEnemy>()) {
      auto* boss = dynamic_cast<OEnemy_90003*>(e);
      if (boss != nullptr && boss->GetAtkEff() != nullptr && boss->GetWarnEff() != nullptr) return true;
    }
  }
  error = "the boss never struck";
  return false;
}

void BM_PaintBattleFrame(benchmark::State& state) {
  const bool playing = state.range(0) != 0;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  BattleBenchOptions o;
  o.resourceDir = std::string(BUNKER_BINARY_DIR) + "/res";
  o.dataDir = (std::filesystem::temp_directory_path() / ("bunker_bench_window_paint_" + std::to_string(::getpid()))).string();
  o.stage = 2001;
  o.seed = 7;
  o.deck.assign(std::begin(kHeroes), std::end(kHeroes));
  o.pick = EBenchPick::First;
  std::string error;
  {
    BattleBench bench(o);
    if (!PlayToTheBossStrike(bench, error)) {
      state.SkipWithError(error.c_str());
    } else {
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
      SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
      {
        engine::window::ScenePainter painter(renderer);
        painter.Paint(bench.Engine());  // the pictures are loaded once, as the window does
        long long drawn = 0;
        long long texts = 0;
        for (auto _ : state) {
          if (playing) {
            state.PauseTiming();
            bench.Step();
            state.ResumeTiming();
          }
          painter.Paint(bench.Engine());
          SDL_RenderFlush(renderer);
          drawn += painter.Stats().uiGraphics + painter.Stats().worldRenderers;
          texts += painter.Stats().texts;
        }
        if (const char* picture = std::getenv("BUNKER_BENCH_PICTURE"); picture != nullptr && !playing) {
          engine::window::PixelImage image{540, 960, std::vector<std::uint8_t>(540 * 960 * 4)};
          SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), 540 * 4);
          engine::window::SavePng(image, picture);
        }
        const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["drawn"] = static_cast<double>(drawn) / n;
        state.counters["texts"] = static_cast<double>(texts) / n;
        state.counters["pictures"] = painter.Stats().pictures;
      }
      SDL_DestroyRenderer(renderer);
      SDL_FreeSurface(surface);
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(o.dataDir, ec);
}
BENCHMARK(BM_PaintBattleFrame)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
