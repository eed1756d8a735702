/*
 * Plays a cover scene in which two figures run while a third sleeps, wakes, lands and catches up,
 * until completion sends them off and the screen goes black. SortieRun computes positions, frames
 * and cover alpha without touching any widget; Item_Sortie_Run steps it each frame and copies the
 * results to its images. Init has to come before the first Step, and SortieClosed ends the run.
 */
#include "ui/battle/sortie_run.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

std::string SortiePlay::GetImg() const {
  // An empty name means there is no frame to show; Item_Sortie_Run::Update then keeps the current
  // sprite.
  if (Anim == nullptr || Anim->Imgs.empty()) return {};
  return Anim->Imgs[static_cast<std::size_t>(std::clamp(Pos, 0, static_cast<int>(Anim->Imgs.size()) - 1))];
}

SortiePlay SortieRun::SortieAniInit(const SortieAnim* anim, float start) {
  SortiePlay p;
  p.Anim = anim;
  p.PlayTime = start;
  const std::size_t frames = anim != nullptr ? anim->Imgs.size() : 0;
  // 8 frames over 0.5 s give 0.0625 s each. Without frames the interval is 0, which
  // SortieAniUpdate takes as nothing to pick.
  p.Interval = frames > 0 ? anim->PlayTime / static_cast<float>(frames) : 0.0f;
  return p;
}

void SortieRun::SortieAniUpdate(SortiePlay& play, float dt) {
  // Time advances even without frames, because Step reads PlayTime to change state.
  play.PlayTime += dt;
  if (play.Anim == nullptr || play.Anim->Imgs.empty() || play.Interval <= 0.0f) return;
  float t = play.PlayTime;
  // Only the local time wraps; PlayTime keeps growing. In a 0.5 s loop of 8 frames, 0.7 s wraps to
  // 0.2 s and shows frame 3. Animations that do not loop stay on their last frame.
  if (play.Anim->IsLoop && play.Anim->PlayTime > 0.0f) t = std::fmod(t, play.Anim->PlayTime);
  const int frames = static_cast<int>(play.Anim->Imgs.size());
  // A small guard keeps exact frame boundaries from falling one frame short.
  play.Pos = std::clamp(static_cast<int>(std::floor(t / play.Interval + 1e-4f)), 0, frames - 1);
}

// Distance covered by the camera, in seconds of full-speed running: still until S_TA, speeding up
// evenly until S_TB, then at full speed. Both later forms give (S_TB - S_TA) / 2 at S_TB, so
// neither position nor speed jumps there.
float SortieRun::SortieCam(float t) {
  if (t <= S_TA) return 0.0f;
  if (t < S_TB) return (t - S_TA) * (t - S_TA) / (2.0f * (S_TB - S_TA));
  return t - S_TB + (S_TB - S_TA) / 2.0f;
}

float SortieRun::SortieExitDx(float t, float from) const {
  // A negative start means the exit has not begun. The offset then grows with the square of time:
  // a quarter of SortieExitDist after 0.3 s, all of it after 0.6 s, and more beyond.
  if (from < 0.0f || t < from) return 0.0f;
  const float k = (t - from) / 0.6f;
  return k * k * SortieExitDist;
}

void SortieRun::Init(const std::array<SortieAnim, 7>* anims) {
  // Only the pointer is kept, here and in the plays below, so the array must outlive the run.
  m_Anims = anims;
  const auto at = [anims](ESortie key) { return anims != nullptr ? &(*anims)[static_cast<std::size_t>(key)] : nullptr; };
  gy = SortieAniInit(at(ESortie::GY_Run), 0.0f);
  lb = SortieAniInit(at(ESortie::LB_Run), 0.0f);
  sleep = SortieAniInit(at(ESortie::ZS_Sleep), S_SLEEP_START);
  wake = SortieAniInit(at(ESortie::ZW_Wake), 0.0f);
  land = SortieAniInit(at(ESortie::ZT_Land), 0.0f);
  run = SortieAniInit(at(ESortie::ZF_Run), 0.0f);
  State = EZF::Sleep;
  zx = SortieStartX[2];
  DustX = 0.0f;
  WakeFactor = 1.0f;
  // -1 marks a moment that has not happened yet, here and for runFrom and SortieDone.
  popTime = -1.0f;
  runFrom = -1.0f;
  catching = true;
  DustShown = false;
  SortieTime = 0.0f;
  SortieDone = -1.0f;
  SortieClosed = false;
  CoverAlpha = 1.0f;
  GyX = SortieStartX[0];
  LbX = SortieStartX[1];
  ZfX = zx;
  ZfY = SortieSink + SortieLaneY[2];
}

void SortieRun::Step(float dt, bool complete) {
  if (SortieClosed) return;
  SortieTime += dt;
  const float t = SortieTime;
  const float v = SortieSpeed;
  const float cam = SortieCam(t);
  // Camera speed over this step; a zero dt would otherwise divide by zero.
  const float d = dt > 0.0f ? v * (SortieCam(t + dt) - cam) / dt : 0.0f;

  if (SortieDone < 0.0f && complete) {
    // Only the first completion counts, so the caller may keep passing true.
    SortieDone = t;
    if (State == EZF::Sleep) {
      // Woken by the completion: at the letters' pop, at double speed.
      WakeFactor = 2.0f;
      State = EZF::Wake;
      // The wake branch below adds dt * 2 in this same step, landing exactly on S_POP.
      wake.PlayTime = S_POP - dt * 2.0f;
    } else if (State == EZF::Wake || (State == EZF::Land && land.PlayTime * 24.0f < 31.0f)) {
      // A landing still before frame 31 is hurried too; a later one keeps normal speed and leaves
      // by the ordinary exit.
      WakeFactor = 2.0f;
      if (State == EZF::Wake && wake.PlayTime < S_POP) wake.PlayTime = S_POP - dt * 2.0f;
    }
  }
  WallOffset = v * cam * SortieWallRate;

  SortieAniUpdate(gy, dt);
  SortieAniUpdate(lb, dt);
  GyImg = gy.GetImg();
  LbImg = lb.GetImg();
  // While the camera lags, t - cam grows and the figure drifts forward. At full camera speed it
  // stays at (S_TA + S_TB) / 2, so the drift stops.
  GyX = SortieStartX[0] + (t - cam) * v * SortieLaneK[0] + (SortieDone >= 0.0f ? SortieExitDx(t, SortieDone + 0.12f) : 0.0f);
  LbX = SortieStartX[1] + (t - cam) * v * SortieLaneK[1] + (SortieDone >= 0.0f ? SortieExitDx(t, SortieDone) : 0.0f);

  float own = 0.0f;
  float sink = 0.0f;
  if (State == EZF::Sleep) {
    if (t < S_WAKE) {
      SortieAniUpdate(sleep, dt);
      sink = SortieSink;
      ZfImg = sleep.GetImg();
    } else {
      // The wake test below is a separate if, so waking starts in this same step.
      State = EZF::Wake;
    }
  }
  if (State == EZF::Wake) {
    SortieAniUpdate(wake, dt * WakeFactor);
    const float frame = wake.PlayTime * 24.0f;
    if (popTime < 0.0f && frame >= 13.0f) popTime = t;
    // Rises out of the sink between frames 20 and 30: 10/11 of the depth is left at frame 20, none
    // at frame 30.
    sink = frame < 20.0f ? SortieSink : SortieSink * std::max(0.0f, 1.0f - (frame - 19.0f) / 11.0f);
    ZfImg = wake.GetImg();
    if (wake.PlayTime >= 31.0f / 24.0f) {
      State = EZF::Land;
      DustX = zx;
      DustShown = true;
    }
  } else if (State == EZF::Land) {
    const float before = land.PlayTime * 24.0f;
    SortieAniUpdate(land, WakeFactor * dt * (before < 16.0f ? S_AIR_RATE : 1.0f));
    const float frame = land.PlayTime * 24.0f;
    // Stands still until frame 31, then gains a quarter of the speed per frame: 0.25 at frame 31,
    // full at frame 34.
    own = frame < 31.0f ? 0.0f : std::min(1.0f, (frame - 30.0f) * 0.25f) * v * S_RUN_K * WakeFactor;
    if (frame >= 31.0f && WakeFactor > 1.0f && runFrom < 0.0f) runFrom = t;
    const int dustFrames = m_Anims != nullptr ? static_cast<int>((*m_Anims)[static_cast<std::size_t>(ESortie::ZT_Dust)].Imgs.size()) : 0;
    // Dust starts 8 frames into the landing; 12 dust frames keep it visible for landing frames 8
    // to 19.
    const int k = land.Pos - 8;
    DustShown = k >= 0 && k < dustFrames;
    ZfImg = land.GetImg();
    if (land.Anim == nullptr || land.PlayTime >= land.Anim->PlayTime) {
      State = EZF::Run;
      DustShown = false;
    }
  } else if (State == EZF::Run) {
    float m = 1.0f;
    if (WakeFactor > 1.0f) {
      m = WakeFactor;
    } else if (catching) {
      const float gap = SortieSeatX - zx;
      // Runs at S_RUN_K while far from the seat and eases to normal speed over the last
      // SortieCatchSlow units; halfway through them the factor is midway between the two.
      m = gap / SortieCatchSlow < 0.0f ? 1.0f : 1.0f + (S_RUN_K - 1.0f) * std::min(1.0f, gap / SortieCatchSlow);
      if (gap < 1.0f) catching = false;  // for good
    }
    SortieAniUpdate(run, dt * m);
    own = m * v;
    ZfImg = run.GetImg();
  }
  // Screen movement is the figure's own speed less the scroll of its lane. Dust has no speed of
  // its own, so the scroll only carries it back.
  zx += dt * (own - d * SortieLaneK[2]);
  DustX -= dt * d * SortieLaneK[2];

  // A hurried figure leaves from the moment it starts running, and until then runFrom of -1 holds
  // the exit back.
  const float exitStart = WakeFactor > 1.0f ? runFrom : (SortieDone >= 0.0f ? SortieDone + 0.3f : -1.0f);
  ZfX = SortieExitDx(t, exitStart) + zx;
  ZfY = sink + SortieLaneY[2];

  const float fadeIn = t < 0.3f ? 1.0f - t / 0.3f : 0.0f;
  const float close = std::clamp((t - SortieDone - S_EXIT_TIME) / S_CLOSE_TIME, 0.0f, 1.0f);
  // The opening fade lasts 0.3 s. If completion comes early, the darker of the two fades wins, so
  // the cover does not jump.
  CoverAlpha = SortieDone >= 0.0f ? std::max(fadeIn, close) : fadeIn;
  if (CoverAlpha >= 1.0f && SortieDone >= 0.0f) SortieClosed = true;
}

// --- Item_Sortie_Run ------------------------------------------------------------------------------------

void Item_Sortie_Run::Awake() {
  // Placeholder sheets: frame names only, drawn as labelled boxes.
  const auto sheet = [](const char* name, int frames, float seconds, bool loop) {
    SortieAnim a;
    a.PlayTime = seconds;
    a.IsLoop = loop;
    for (int i = 0; i < frames; ++i) a.Imgs.push_back(std::string("UI/Sortie/") + name + "_" + std::to_string(i));
    return a;
  };
  m_Anims[static_cast<std::size_t>(ESortie::GY_Run)] = sheet("GY_Run", 8, 0.5f, true);
  m_Anims[static_cast<std::size_t>(ESortie::LB_Run)] = sheet("LB_Run", 8, 0.5f, true);
  m_Anims[static_cast<std::size_t>(ESortie::ZF_Run)] = sheet("ZF_Run", 8, 0.5f, true);
  m_Anims[static_cast<std::size_t>(ESortie::ZS_Sleep)] = sheet("ZS_Sleep", 24, 1.0f, true);
  // Step leaves the wake state at 31/24 s and times the landing by frame numbers at 24 per second,
  // so these lengths and Step must change together.
  m_Anims[static_cast<std::size_t>(ESortie::ZW_Wake)] = sheet("ZW_Wake", 31, 31.0f / 24.0f, false);
  m_Anims[static_cast<std::size_t>(ESortie::ZT_Land)] = sheet("ZT_Land", 40, 40.0f / 24.0f, false);
  m_Anims[static_cast<std::size_t>(ESortie::ZT_Dust)] = sheet("ZT_Dust", 12, 0.5f, false);
  // Must follow the sheets, since Init derives each frame interval from their frame counts.
  Run.Init(&m_Anims);
}

void Item_Sortie_Run::Place(engine::ui::Image* image, float x, float y) {
  if (image == nullptr) return;
  // The run counts y downwards, the anchored position upwards.
  if (auto* rt = image->GetObject()->GetComponent<engine::ui::RectTransform>()) rt->SetAnchoredPosition({x, -y});
}

void Item_Sortie_Run::Update() {
  // Tested before the step, so the closing step is still drawn and the cover stays fully black.
  if (Run.SortieClosed) return;
  // Real time: the cover plays between scenes whatever the battle's time scale.
  Run.Step(GetTime().UnscaledDeltaTime(), m_Complete);
  Place(GY, Run.GyX, Run.SortieLaneY[0]);
  Place(LB, Run.LbX, Run.SortieLaneY[1]);
  Place(ZF, Run.ZfX, Run.ZfY);
  if (GY != nullptr && !Run.GyImg.empty()) GY->SetSprite(Run.GyImg);
  if (LB != nullptr && !Run.LbImg.empty()) LB->SetSprite(Run.LbImg);
  if (ZF != nullptr && !Run.ZfImg.empty()) ZF->SetSprite(Run.ZfImg);
  if (Dust != nullptr) {
    Dust->GetObject()->SetActive(Run.DustShown);
    Place(Dust, Run.DustX, Run.SortieLaneY[2]);
  }
  if (Black != nullptr) Black->color = {0.0f, 0.0f, 0.0f, Run.CoverAlpha};
}
