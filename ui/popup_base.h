#pragma once
// Base of every screen piece the interface manager opens: main screens, popups, tutorial overlays
// and (through MsgBoxBase) message boxes. It receives its arguments, plays its opening and closing
// animations (triggers "Start" / "Close" on an animator of its own object, if it has one), blocks
// touch input while it opens and closes, and ends exactly once: a second Close while the first is
// still closing does nothing, so the opener's callback never runs twice.
#include <cstdint>
#include <functional>
#include <map>

#include "core/managers/obj_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/routine.h"

namespace engine::anim {
class AnimatorComponent;
}

class PopupBase : public ObjMng {
  BUNKER_COMPONENT(PopupBase)
public:
  /// Base animations; the name is also the animator trigger fired.
  enum class EBaseAnimName : int32_t { Init = -1, Start = 0, Close = 1, Play = 2 };

  int ActiveSnd = 1013;  ///< sound played when the piece opens (ui_popup)
  /// Screen rectangles by integer key: the controls a tutorial may point at.
  using DIC_UIRectTransform = std::map<int, engine::Object*>;
  /// Controls the tutorial may point at, by key; laid out with the piece, and a screen may set
  /// entries while it runs, an entry set so replacing the layout's (the lobby keeps its shown
  /// page under 0).
  DIC_UIRectTransform TutoUI;

  static void DescribeFields(auto& f) {
    f.Field("ActiveSnd", &PopupBase::ActiveSnd);
    f.Field("TutoUI", &PopupBase::TutoUI);
    f.Method("Close", &PopupBase::Close);
  }

  /// Stores what the opener gave, blocks input until the opening ends, builds the contents.
  virtual void SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue);
  /// Builds the contents (calls Localize); called again when the piece comes back into view.
  virtual void SetUI();
  /// Re-texts the piece (language switch).
  virtual void Localize() {}
  /// Refresh after the piece becomes the top popup again.
  virtual void ResetUI() {}
  /// Closes with a result: plays the closing animation if shown, then ends. Only the first
  /// Close of a piece counts.
  virtual void Close(int result);
  /// The opening has finished: input on.
  virtual void StartEnd();
  /// Runs AnimEndCB, then StartEnd (layout animations may call it).
  void StartAniEnd();
  /// Marks the piece as not started (layout animations may call it).
  void EndAniEnd() { m_IsStart = false; }
  /// Plays a base animation; `endcb` runs once when it has ended (at once without an animator).
  void PlayBaseAnim(EBaseAnimName AniName, std::function<void()> endcb = {});
  /// Whether an animation of the piece is playing.
  bool ISAniPlay() const;
  /// The control stored under `pos` in TutoUI, or none.
  virtual engine::Object* GetTutoUI(int pos) const;

  /// Which screen this is.
  PopupName GetPopupName() const { return m_Popup; }
  /// The layer it was opened in.
  PopupPos GetPopupPos() const { return m_PopupPos; }
  /// The arguments it was opened with.
  const PopupArgs& GetArgs() const { return m_aobjValue; }
  /// True once the opening has finished and input is allowed again.
  bool IsStart() const { return m_IsStart; }
  /// True from the first Close until the piece is gone.
  bool IsClosing() const { return m_Closing; }
  /// True once the piece has ended (its callback ran).
  bool IsEnded() const { return m_Ended; }
  /// Callback run when the current base animation ends.
  std::function<void()> AnimEndCB;

protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  /// Waits for the opening animation, then AnimEndCB and StartEnd.
  virtual engine::Routine Check_StartAnim();
  /// The animator of the piece's own object, or nothing.
  engine::anim::AnimatorComponent* BaseAnim() const { return m_BaseAnim; }

private:
  engine::Routine FirstFrame();
  engine::Routine CloseRoutine(int result);
  engine::Routine CloseTransition();
  void End(int result);

  PopupName m_Popup = PopupName::NONE;
  PopupPos m_PopupPos = PopupPos::POPUP;
  bool m_IsStart = false;
  bool m_Closing = false;
  bool m_Ended = false;
  PopupEndCB m_EndCB;
  engine::anim::AnimatorComponent* m_BaseAnim = nullptr;
  engine::RoutineId m_IsAniTransition = 0;
  PopupArgs m_aobjValue;
  int m_LocalizeId = 0;
};
