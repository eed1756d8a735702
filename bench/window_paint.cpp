// Cost of one placeholder frame of the window front end on the software renderer, and of the PNG
// form of a frame. A busy lobby-like screen over a battle: images with names, texts, sprites and
// particles.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <string>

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

}  // namespace

BENCHMARK_MAIN();
