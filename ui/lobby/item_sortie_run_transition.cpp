/*
 * Plays a timed run under a black overlay, then waits for the target scene and destroys its own
 * object. PlaySortieRun loads the cover, checks IsReady and calls Play, which starts RunRoutine;
 * that ends in SceneWait. Cover skips the run and starts SceneWait directly. Both paths call
 * onBlack before the wait, since that action is what brings the new scene, and keep the end
 * callback in m_EndCB until the wait is over.
 */
#include "ui/lobby/item_sortie_run_transition.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/data/templates.h"
#include "engine/ui/rect_transform.h"

// RunRoutine uses Scene, Black and the first three Shadows without checks, so this must hold
// before Play. Non-empty frames and a positive RunPlayTime also keep Frame from dividing by zero.
bool Item_Sortie_RunTransition::IsReady() const {
  const auto runs = [&](const std::vector<std::string>& frames) { return !frames.empty(); };
  return Scene != nullptr && Black != nullptr && GY != nullptr && LB != nullptr && ZF != nullptr && Shadows.size() > 2 &&
         std::all_of(Shadows.begin(), Shadows.end(), [](const engine::Object* s) { return s != nullptr; }) &&
         runs(GY_Run) && runs(LB_Run) && runs(ZF_Run) && RunPlayTime > 0.0f;
}

void Item_Sortie_RunTransition::Play(int next, std::function<void()> onBlack, std::function<void()> endCB) {
  m_EndCB = std::move(endCB);
  StartRoutine(RunRoutine(next, std::move(onBlack)));
}

void Item_Sortie_RunTransition::Cover(int next, std::function<void()> onBlack, std::function<void()> endCB) {
  m_EndCB = std::move(endCB);
  if (Scene != nullptr) Scene->SetActive(false);
  if (Black != nullptr) Black->SetAlpha(1.0f);
  if (onBlack) onBlack();
  StartRoutine(SceneWait(next));
}

void Item_Sortie_RunTransition::Frame(engine::ui::Image* img, const std::vector<std::string>& frames, float played) const {
  if (img == nullptr || frames.empty()) return;
  const float interval = RunPlayTime / static_cast<float>(frames.size());
  // With 10 frames and a 0.5 s pass, each frame lasts 0.05 s; at 0.62 s played, step 12 wraps to
  // frame 2.
  const auto n = static_cast<std::size_t>(std::floor(played / interval)) % frames.size();  // the runs loop
  img->sprite = frames[n];
}

void Item_Sortie_RunTransition::Place(engine::Object* object, float x, float depth) {
  if (object == nullptr) return;
  if (auto* rect = object->GetComponent<engine::ui::RectTransform>()) rect->anchoredPosition = {x, -depth};
}

engine::Routine Item_Sortie_RunTransition::RunRoutine(int next, std::function<void()> onBlack) {
  m_T = 0.0f;
  float played = 0.0f;
  bool first = true;
  while (true) {
    // The first pass draws time 0 and adds no delta, so the run starts fully black at its start
    // position.
    if (!first) {
      const float dt = GetTime().UnscaledDeltaTime();
      m_T += dt;
      played += 2.0f * dt;  // the runs play at double speed
    }
    first = false;
    Frame(GY, GY_Run, played);
    Frame(LB, LB_Run, played);
    Frame(ZF, ZF_Run, played);
    // Runners hold still during the fade-in. At 0.6 s x is -240 + 1800 * 0.45 / 0.9 = 660, which
    // puts the three at 660, 980 and 280. There is no upper clamp, so they keep moving while the
    // overlay closes.
    const float x = RunStartX + RunDistance * (std::max(m_T - FadeInTime, 0.0f) / RunTime);
    const std::array<float, 3> xs{x, x + LaneGapX[0], x + LaneGapX[1]};
    const std::array<engine::ui::Image*, 3> runners{GY, LB, ZF};
    for (std::size_t i = 0; i < 3; ++i) {
      Place(runners[i] != nullptr ? runners[i]->GetObject() : nullptr, xs[i], LaneY[i]);
      Place(Shadows[i], xs[i], LaneY[i]);
    }
    // Opacity falls from 1 to 0 over FadeInTime, then the clamp holds 0 until CloseStart; at 1.275
    // s it is 0.5.
    const float alpha = m_T < FadeInTime ? 1.0f - m_T / FadeInTime : std::clamp((m_T - CloseStart) / CloseTime, 0.0f, 1.0f);
    Black->SetAlpha(alpha);
    if (m_T >= CloseStart + CloseTime) break;
    co_await engine::NextFrame{};
  }
  Black->SetAlpha(1.0f);
  Scene->SetActive(false);
  if (onBlack) onBlack();
  co_await SceneWait(next);
}

engine::Routine Item_Sortie_RunTransition::SceneWait(int next) {
  // Unscaled time keeps the limit running even when game time is paused or slowed.
  const double limit = GetTime().UnscaledTime() + SceneWaitLimit;
  const engine::SceneManager* scenes = &GetEngine().Scenes();
  const engine::Time* time = &GetTime();
  co_await engine::WaitUntil{[scenes, time, next, limit] {
    const engine::Scene* active = scenes->GetActiveScene();
    return (active != nullptr && active->BuildIndex() == next) || time->UnscaledTime() > limit;
  }};
  co_await engine::NextFrame{};
  if (m_EndCB) {
    // Moved out before the call, so m_EndCB no longer holds the callback while it runs.
    auto cb = std::move(m_EndCB);
    cb();
  }
  GetEngine().Destroy(GetObject());
}

Item_Sortie_RunTransition* PlaySortieRun(int next, std::function<void()> onBlack) {
  MainMng* main = ObjMng::MAIN();
  UIMng* ui = ObjMng::POPUP();
  // With nothing to cover, onBlack still runs, so the caller's action happens on each path. A
  // returned cover destroys itself later, so the pointer is only good until then.
  if (main == nullptr || ui == nullptr || static_cast<int>(main->GetState()) == next) {
    if (onBlack) onBlack();
    return nullptr;
  }
  engine::Templates* templates = main->GetContext().templates;
  engine::Object* object = templates != nullptr ? templates->Load(Item_Sortie_RunTransition::kTemplate, ui->GetObject()) : nullptr;
  auto* run = object != nullptr ? object->GetComponent<Item_Sortie_RunTransition>() : nullptr;
  if (run == nullptr || !run->IsReady()) {
    engine::Log::Warn("[Sortie] the run is not laid out: straight to the next scene");
    if (object != nullptr) object->GetEngine().Destroy(object);
    if (onBlack) onBlack();
    return nullptr;
  }
  run->Play(next, std::move(onBlack), {});
  return run;
}
