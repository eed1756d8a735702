#pragma once
// What every guided tutorial's steps share: the step reached, the end callback it was started
// with, the overlay pointing at a control and the talk box whose end performs the next step.
#include <functional>
#include <memory>

#include "ui/tutorial/tuto_check.h"

namespace engine::ui {
class RectTransform;
}

class TutoProcBase : public IF_TutoProc {
public:
  TutoProcBase();
  ~TutoProcBase() override;
  TutoProcBase(const TutoProcBase&) = delete;
  TutoProcBase& operator=(const TutoProcBase&) = delete;

  int GetState() const override { return NowState; }
  void Play(std::function<void()> end) override;
  /// Performs the step reached and stands at the one after it.
  void Next(const TutoArgs& args) override;

protected:
  /// Performs `step`; true when the tutorial passes on to the following step at once.
  virtual bool Perform(int step) = 0;

  /// Points the tutorial overlay at `target` (nothing is framed when it is missing).
  static void PointAt(engine::ui::RectTransform* target);
  /// Closes the tutorial overlay.
  static void RemoveOverlay();
  /// Opens talk `idx`; its end performs this tutorial's next step.
  void Talk(int idx);
  /// This tutorial's own next step, for callbacks that may outlive it.
  std::function<void()> OwnNext();

  std::function<void()> EndCB;
  int NowState = 0;

private:
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

/// An integer argument at `i` (boxed as int), or nothing.
const int* TutoArgInt(const TutoArgs& args, std::size_t i);
