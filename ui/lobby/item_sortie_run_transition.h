#pragma once
// The cover played when the player sets out for battle: three heroes run across the screen on
// their lanes while a black overlay clears (0-0.15 s), stays clear, then closes (1.15-1.4 s);
// once black, the caller's action switches the scene, and the cover waits for the new scene
// (10 s of real time at most) before it removes itself. Its short form covers a scene at once.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"

class Item_Sortie_RunTransition : public ObjMng {
  BUNKER_COMPONENT(Item_Sortie_RunTransition)
public:
  /// Where the interface manager makes it from.
  static constexpr const char* kTemplate = "Item/Loading/Item_Sortie_Run";

  // Run animations (frames and seconds per pass) of the three heroes.
  std::vector<std::string> GY_Run, LB_Run, ZF_Run;
  float RunPlayTime = 0.5f;
  // Layout.
  engine::Object* Scene = nullptr;
  engine::ui::Image* GY = nullptr;
  engine::ui::Image* LB = nullptr;
  engine::ui::Image* ZF = nullptr;
  std::vector<engine::Object*> Shadows;
  engine::ui::Image* Black = nullptr;
  // Tuning.
  std::array<float, 3> LaneY{1032.0f, 1092.0f, 1164.0f};
  std::array<float, 2> LaneGapX{320.0f, -380.0f};
  float RunStartX = -240.0f;
  float RunDistance = 1800.0f;
  float FadeInTime = 0.15f;
  float RunTime = 0.9f;
  float CloseStart = 1.15f;
  float CloseTime = 0.25f;
  float SceneWaitLimit = 10.0f;

  static void DescribeFields(auto& f) {
    f.Field("GY_Run", &Item_Sortie_RunTransition::GY_Run);
    f.Field("LB_Run", &Item_Sortie_RunTransition::LB_Run);
    f.Field("ZF_Run", &Item_Sortie_RunTransition::ZF_Run);
    f.Field("RunPlayTime", &Item_Sortie_RunTransition::RunPlayTime);
    f.Field("Scene", &Item_Sortie_RunTransition::Scene);
    f.Field("GY", &Item_Sortie_RunTransition::GY);
    f.Field("LB", &Item_Sortie_RunTransition::LB);
    f.Field("ZF", &Item_Sortie_RunTransition::ZF);
    f.Field("Shadows", &Item_Sortie_RunTransition::Shadows);
    f.Field("Black", &Item_Sortie_RunTransition::Black);
    f.Field("RunStartX", &Item_Sortie_RunTransition::RunStartX);
    f.Field("RunDistance", &Item_Sortie_RunTransition::RunDistance);
    f.Field("FadeInTime", &Item_Sortie_RunTransition::FadeInTime);
    f.Field("RunTime", &Item_Sortie_RunTransition::RunTime);
    f.Field("CloseStart", &Item_Sortie_RunTransition::CloseStart);
    f.Field("CloseTime", &Item_Sortie_RunTransition::CloseTime);
    f.Field("SceneWaitLimit", &Item_Sortie_RunTransition::SceneWaitLimit);
  }

  /// Everything the run needs is laid out: the scene, the overlay, three runners, more than two
  /// shadows and a frame and a positive pass time for each run.
  bool IsReady() const;
  /// The run into scene `next`; `onBlack` runs once when the overlay is black.
  void Play(int next, std::function<void()> onBlack, std::function<void()> endCB);
  /// Black at once, `onBlack`, then the wait for scene `next`.
  void Cover(int next, std::function<void()> onBlack, std::function<void()> endCB);
  /// Seconds since the run began, and the overlay's opacity now.
  float Clock() const { return m_T; }
  float Alpha() const { return Black != nullptr ? Black->color.a : 0.0f; }

private:
  engine::Routine RunRoutine(int next, std::function<void()> onBlack);
  engine::Routine SceneWait(int next);
  void Frame(engine::ui::Image* img, const std::vector<std::string>& frames, float played) const;
  static void Place(engine::Object* object, float x, float depth);

  std::function<void()> m_EndCB;
  float m_T = 0.0f;
};

/// Plays the sortie into top state `next` (a sortie into the current state, or a cover that is
/// not laid out, runs `onBlack` at once and plays nothing); the cover, or none.
Item_Sortie_RunTransition* PlaySortieRun(int next, std::function<void()> onBlack);
