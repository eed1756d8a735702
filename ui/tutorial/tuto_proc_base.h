#pragma once
// What every guided tutorial's steps share: the step reached, the end callback it was started
// with, the overlay pointing at a control and the talk box whose end performs the next step.
#include <functional>
#include <memory>

#include "core/managers/popup_name.h"
#include "tables/table_enums_content.h"
#include "tables/table_enums_items.h"
#include "ui/tutorial/tuto_check.h"

namespace engine {
class Object;
}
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
  /// Points the overlay at the rectangle of `target` (nothing is framed when it is missing).
  static void PointAtObject(engine::Object* target);
  /// Closes the tutorial overlay.
  static void RemoveOverlay();
  /// The lobby root's anchor `pos`, or none.
  static engine::Object* LobbyAnchor(int pos);
  /// Anchor `pos` of the lobby page of tab `tab` (the lobby root's menu number), or none.
  static engine::Object* PageAnchor(int tab, int pos);
  /// Anchor `pos` of the last open screen `screen`, or none.
  static engine::Object* ScreenAnchor(PopupName screen, int pos);
  /// Item 0 of the list whose scroll view is `list`, or none.
  static engine::Object* FirstItem(engine::Object* list);
  /// Holds the scroll view of `list` still (or lets it scroll again).
  static void Freeze(engine::Object* list, bool frozen);
  /// The lobby shows the page of tab `tab` (the lobby root's menu number).
  static bool LobbyShows(int tab);
  /// The content is locked for the player (no message shown).
  static bool Locked(EContentType content);
  /// The player owns an item of `type` with a count above 0.
  static bool OwnsItemOfType(EItemType type);
  /// The tutorial `kind` is finished.
  static bool Finished(TutoKind kind);
  /// Stores this tutorial as finished (the last step of the lobby tutorials).
  static void SetEnd();
  /// Opens talk `idx`; its end performs this tutorial's next step.
  void Talk(int idx);
  /// This tutorial's own next step, for callbacks that may outlive it.
  std::function<void()> OwnNext();

  std::function<void()> EndCB;
  int NowState = 0;

private:
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

/// The lobby menu's button of `menu` was pressed.
bool TutoIsLobbyMenu(TutoTouchCheckType type, const TutoArgs& args, EContentType menu);
/// The battle page's battle start was pressed.
bool TutoIsBattleStart(TutoTouchCheckType type, const TutoArgs& args);
/// An integer argument at `i` (boxed as int), or nothing.
const int* TutoArgInt(const TutoArgs& args, std::size_t i);
/// The argument at `i` is the integer `value`.
bool TutoArgIs(const TutoArgs& args, std::size_t i, int value);
/// A record argument at `i` (boxed as a pointer to const T), or null.
template <typename T>
const T* TutoArgRecord(const TutoArgs& args, std::size_t i) {
  if (i >= args.size()) return nullptr;
  if (const auto* p = std::any_cast<const T*>(&args[i])) return *p;
  if (const auto* p = std::any_cast<T*>(&args[i])) return *p;
  return nullptr;
}
