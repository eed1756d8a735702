#pragma once
// Steps shared by the lobby's tests: into the lobby through the real start-up, taps on the real
// controls, and a tutorial whose steps the test scripts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../game_fixture.h"
#include "core/managers/ui_mng.h"
#include "ui/lobby/main_play.h"
#include "ui/popup_base.h"
#include "ui/tutorial/tuto_check.h"

namespace bunker_test {

inline constexpr const char* kLobby = "UIMng/Main/Play/";

/// From the start into the lobby, until its main screen has finished opening.
inline MAIN_Play* ReachLobbyScreen(GameFixture& game) {
  if (!game.ReachLobby()) return nullptr;
  MAIN_Play* lobby = nullptr;
  const bool up = game.StepUntil([&] {
    lobby = dynamic_cast<MAIN_Play*>(game.Ui().GetMainUI());
    return lobby != nullptr && lobby->IsStart() && game.ui->IsInputEnabled();
  });
  return up ? lobby : nullptr;
}

/// Taps a control once it is there and input is on; false when it never became tappable.
inline bool TapWhenReady(GameFixture& game, const std::string& path) {
  const bool ready = game.StepUntil([&] { return game.ui->IsInputEnabled() && game.engine.Find(path) != nullptr; }, 600);
  if (!ready || !game.ui->Click(path)) return false;
  game.StepFrames(2);
  return true;
}

/// A tutorial whose start position, step and touch rule the test sets.
class ScriptedTuto : public IF_TutoProc {
public:
  explicit ScriptedTuto(TutoStartPos startAt) : m_StartAt(startAt) {}
  int state = 0;
  int nexts = 0;
  /// Touch rule; none: every touch goes through.
  std::function<bool(TutoTouchCheckType, const TutoArgs&)> lock;

  int GetState() const override { return state; }
  bool Check(TutoStartPos pos, int, const TutoArgs&) override { return pos == m_StartAt; }
  void Play(std::function<void()>) override { state = 0; }
  void Next(const TutoArgs&) override { ++nexts; }
  bool TouchCheckLock(TutoTouchCheckType type, const TutoArgs& args) override { return lock && lock(type, args); }

private:
  TutoStartPos m_StartAt;
};

/// Installs a tutorial of `kind` and starts it at once; the steps, owned by the controller.
inline ScriptedTuto* PlayTuto(TutoCheck& tuto, TutoKind kind) {
  auto proc = std::make_unique<ScriptedTuto>(TutoStartPos::RemoveUI);
  ScriptedTuto* raw = proc.get();
  tuto.SetTuto(kind, std::move(proc));
  if (!tuto.TutoStart(kind, TutoStartPos::RemoveUI)) return nullptr;
  tuto.Next();  // the tutorial's first step, as the game does after a start
  return raw;
}

}  // namespace bunker_test
