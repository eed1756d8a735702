#pragma once
// The scene managers of the logo, the title and the lobby. Each registers itself with the top manager when its scene starts.
#include <memory>
#include <string>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/core/routine.h"
#include "ui/lobby/main_play.h"

/// Logo scene: shows the logo screen, then goes to the title whatever it reports.
class LogoMng : public ObjMng {
  BUNKER_COMPONENT(LogoMng)
public:
  static void DescribeFields(auto&) {}
  /// The back key is used up and does nothing on the logo.
  bool OnBack() override { return true; }

protected:
  void Start() override;
};

/// Title scene: shows the title screen; the back key never raises the exit prompt here.
class TitleMng : public ObjMng {
  BUNKER_COMPONENT(TitleMng)
public:
  static void DescribeFields(auto&) {}
  /// Always used up.
  bool OnBack() override { return true; }

protected:
  void Start() override;
};

/// Lobby scene: opens the lobby's main screen, then runs the lobby entry chain, a fixed sequence
/// of server calls, tutorial gates and popups, each awaited before the next is considered. The
/// back key does nothing while a tutorial plays.
class PlayMng : public ObjMng {
  BUNKER_COMPONENT(PlayMng)
public:
  /// Why the clear package of this entry was chosen.
  enum class ClearPackageRecommendType : int32_t { None = -1, NewOpen = 0, HighStage = 1, Lose = 2 };
  /// Seconds the chain waits at most for time-deal requests in flight.
  static constexpr float TIMEDEAL_WAIT_MAX = 5.0f;

  static void DescribeFields(auto&) {}

  /// The data the lobby's main screen opens with: from the title, the normal stage due next;
  /// from a battle, the stage just played without the opening animation.
  std::shared_ptr<MAIN_Play::StartData> GetStartData() const;
  /// True when the lobby is entered back from a horde-dungeon battle.
  bool IsBackFromDungeon() const;
  /// True (used up) while a tutorial plays.
  bool OnBack() override;
  /// The main lobby screen the chain opened, or none.
  MAIN_Play* GetMainUI() const { return MainUI; }
  /// The steps of the entry chain run so far, by name, in order (what the lobby did on entry).
  const std::vector<std::string>& StepLog() const { return m_Steps; }
  /// True once the chain has ended (early or after its last step).
  bool IsChainEnded() const { return m_ChainEnded; }

  ClearPackageRecommendType ClearPkg_CurType = ClearPackageRecommendType::None;
  bool m_TimeDealLimitShown = false;
  bool m_TimeDealRefineOnly = false;

protected:
  void Start() override;

private:
  engine::Routine StartUp();
  void Step(std::string name) { m_Steps.push_back(std::move(name)); }

  MAIN_Play* MainUI = nullptr;
  std::vector<std::string> m_Steps;
  bool m_LvUpDone = false;
  bool m_ChainEnded = false;
};
