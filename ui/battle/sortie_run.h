#pragma once
// The sortie run: three runners on their lanes while the game loads (two run, the third sleeps,
// wakes, jumps down and runs after them), a camera that starts to pan after 2.2 s, and on
// completion the runners leave to the right and a black cover closes. The scene is plain data
// stepped by frame time (SortieRun), shown by a component on a layout (Item_Sortie_Run) that the
// loading screen and the lobby-to-battle cover share.
#include <array>
#include <string>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/core/vec.h"
#include "engine/ui/graphic.h"

/// Animation keys.
enum class ESortie : int32_t { GY_Run = 0, LB_Run = 1, ZF_Run = 2, ZS_Sleep = 3, ZW_Wake = 4, ZT_Land = 5, ZT_Dust = 6 };
/// States of the third runner.
enum class EZF : int32_t { Sleep = 0, Wake = 1, Land = 2, Run = 3 };

/// A sprite animation: seconds per pass, loop flag, frames.
struct SortieAnim {
  float PlayTime = 1.0f;
  bool IsLoop = true;
  std::vector<std::string> Imgs;
};

/// The play state of one animation.
struct SortiePlay {
  const SortieAnim* Anim = nullptr;
  float PlayTime = 0.0f;
  float Interval = 0.0f;
  int Pos = 0;
  /// The frame shown, or empty.
  std::string GetImg() const;
};

/// The scene's numbers and state; no engine objects.
class SortieRun {
public:
  static constexpr float S_TA = 2.2f;
  static constexpr float S_TB = 3.6f;
  static constexpr float S_WAKE = 38.0f / 24.0f;
  static constexpr float S_SLEEP_START = 17.0f / 24.0f;
  static constexpr float S_POP = 13.0f / 24.0f;
  static constexpr float S_RUN_K = 1.3f;
  static constexpr float S_AIR_RATE = 1.6f;
  static constexpr float S_EXIT_TIME = 0.8f;
  static constexpr float S_CLOSE_TIME = 0.25f;

  // Tunable values (screen pixels, seconds).
  float SortieSpeed = 374.0f;
  std::array<float, 3> SortieLaneY{1032.0f, 1092.0f, 1164.0f};
  std::array<float, 3> SortieLaneK{0.9f, 0.95f, 1.0f};
  std::array<float, 3> SortieStartX{-356.0f, -130.0f, 540.0f};
  float SortieSeatX = 330.0f;
  float SortieSink = 13.6f;
  float SortieCatchSlow = 60.0f;
  float SortieWallRate = 0.3f;
  float SortieExitDist = 1120.0f;

  /// A play state from `start` seconds in.
  static SortiePlay SortieAniInit(const SortieAnim* anim, float start);
  /// Advances a play state; a one-shot holds its last frame.
  static void SortieAniUpdate(SortiePlay& play, float dt);
  /// The camera's travel in seconds of running at time t.
  static float SortieCam(float t);
  /// The exit offset at t for an exit that starts at `from` (none while from < 0).
  float SortieExitDx(float t, float from) const;

  /// Sets up the first frame with the seven animations (by ESortie index).
  void Init(const std::array<SortieAnim, 7>* anims);
  /// One frame: `dt` seconds; `complete` once the loading is complete.
  void Step(float dt, bool complete);

  // What is drawn (x, depth downwards), and the cover's alpha.
  float SortieTime = 0.0f;
  float SortieDone = -1.0f;
  bool SortieClosed = false;
  EZF State = EZF::Sleep;
  float GyX = 0.0f, LbX = 0.0f, ZfX = 0.0f, ZfY = 0.0f, DustX = 0.0f;
  bool DustShown = false;
  float WallOffset = 0.0f;
  float CoverAlpha = 1.0f;
  float WakeFactor = 1.0f;
  std::string ZfImg, GyImg, LbImg;

private:
  const std::array<SortieAnim, 7>* m_Anims = nullptr;
  SortiePlay gy, lb, sleep, wake, land, run;
  float zx = 0.0f;
  float popTime = -1.0f;
  float runFrom = -1.0f;
  bool catching = true;
  bool first = true;
};

/// The layout side of the sortie run: images of the three runners, the dust and the cover.
class Item_Sortie_Run : public ObjMng {
  BUNKER_COMPONENT(Item_Sortie_Run)
public:
  engine::ui::Image* GY = nullptr;
  engine::ui::Image* LB = nullptr;
  engine::ui::Image* ZF = nullptr;
  engine::ui::Image* Dust = nullptr;
  engine::ui::Image* Black = nullptr;

  static void DescribeFields(auto& f) {
    f.Field("GY", &Item_Sortie_Run::GY);
    f.Field("LB", &Item_Sortie_Run::LB);
    f.Field("ZF", &Item_Sortie_Run::ZF);
    f.Field("Dust", &Item_Sortie_Run::Dust);
    f.Field("Black", &Item_Sortie_Run::Black);
  }
  /// The loading is complete: the runners leave and the cover closes.
  void Complete() { m_Complete = true; }
  bool IsClosed() const { return Run.SortieClosed; }
  SortieRun Run;

protected:
  void Awake() override;
  void Update() override;

private:
  static void Place(engine::ui::Image* image, float x, float y);
  std::array<SortieAnim, 7> m_Anims;
  bool m_Complete = false;
};
