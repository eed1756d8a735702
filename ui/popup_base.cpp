/*
 * Carries a piece from opening to removal. SetData turns input off and builds the contents; Start
 * launches the wait for the opening animation, after which StartEnd turns input on. Close runs the
 * closing animation in a routine, and End calls the opener back and has UIMng remove the piece.
 */
#include "ui/popup_base.h"

#include <utility>

#include "core/managers/main_mng.h"
#include "core/managers/sound_mng.h"
#include "engine/anim/animator_component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "user/util/utile_class_em.h"
#include "user/util/utile_class_engine.h"

namespace {
std::string_view TriggerName(PopupBase::EBaseAnimName name) {
  switch (name) {
    case PopupBase::EBaseAnimName::Init: return "Init";
    case PopupBase::EBaseAnimName::Start: return "Start";
    case PopupBase::EBaseAnimName::Close: return "Close";
    case PopupBase::EBaseAnimName::Play: return "Play";
  }
  return "";
}
}  // namespace

void PopupBase::Awake() {
  m_BaseAnim = GetObject()->template GetComponent<engine::anim::AnimatorComponent>();
  // The callback holds a bare `this`, so OnDestroy has to remove it. An id of 0 means none is
  // registered.
  if (MainMng* main = MAIN()) m_LocalizeId = main->Add_LocalizeCB([this] { Localize(); });
}

void PopupBase::OnDestroy() {
  if (m_LocalizeId != 0) {
    if (MainMng* main = MAIN()) main->Remove_LocalizeCB(m_LocalizeId);
    m_LocalizeId = 0;
  }
}

void PopupBase::Start() { StartRoutine(FirstFrame()); }

engine::Routine PopupBase::FirstFrame() { co_await Check_StartAnim(); }

engine::Routine PopupBase::Check_StartAnim() {
  co_await Utile_Class_Engine::CheckAniPlay(m_BaseAnim != nullptr ? &m_BaseAnim->animator : nullptr);
  if (AnimEndCB) {
    // Called through a copy, since the callback may set AnimEndCB itself, for instance through
    // PlayBaseAnim, and would then destroy the function being run.
    auto cb = AnimEndCB;
    cb();
  }
  StartEnd();
}

void PopupBase::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  if (SoundMng* snd = SND()) snd->PlayEffSound(ActiveSnd);
  if (UIMng* ui = POPUP()) ui->Active_Interactable(false);
  m_IsStart = false;
  m_PopupPos = pos;
  m_Popup = popup;
  m_EndCB = std::move(cb);
  m_aobjValue = std::move(aobjValue);
  // Comes last because an override may read the arguments and the popup name stored above.
  SetUI();
}

void PopupBase::SetUI() { Localize(); }

engine::Object* PopupBase::GetTutoUI(int pos) const {
  const auto it = TutoUI.find(pos);
  return it != TutoUI.end() ? it->second : nullptr;
}

void PopupBase::StartEnd() {
  m_IsStart = true;
  // A piece already closing keeps input off until it is removed.
  if (m_Closing) return;
  if (UIMng* ui = POPUP()) ui->Active_Interactable(true);
}

void PopupBase::StartAniEnd() {
  if (AnimEndCB) {
    auto cb = AnimEndCB;
    cb();
  }
  StartEnd();
}

bool PopupBase::ISAniPlay() const {
  // While CloseTransition waits for its frame the piece counts as playing, whatever the animator
  // reports.
  if (m_IsAniTransition != 0) return true;
  return m_BaseAnim != nullptr && Utile_Class_Engine::IsAniPlay(&m_BaseAnim->animator, 1.0f, 0);
}

void PopupBase::PlayBaseAnim(EBaseAnimName AniName, std::function<void()> endcb) {
  if (m_BaseAnim == nullptr) {
    if (endcb) endcb();
    return;
  }
  if (m_IsAniTransition != 0) {
    // The stopped wait is forgotten too, or ISAniPlay would report it playing for ever.
    StopRoutine(m_IsAniTransition);
    m_IsAniTransition = 0;
  }
  const std::string_view trigger = TriggerName(AniName);
  // An animator without this trigger is left as it is; the steps below still run.
  if (Utile_Class_EM::HasTrigger(&m_BaseAnim->animator, trigger)) m_BaseAnim->SetTrigger(trigger);
  // Assigned even when empty, so that the callback of an earlier animation does not run at the end
  // of this one.
  AnimEndCB = std::move(endcb);
  switch (AniName) {
    case EBaseAnimName::Init:
      // The end callback runs once (it is AnimEndCB itself), then the opening counts as done.
      if (AnimEndCB) {
        auto cb = AnimEndCB;
        cb();
      }
      StartEnd();
      break;
    case EBaseAnimName::Play:
      if (m_Popup == PopupName::MAIN_Stage) m_IsStart = false;
      StartRoutine(Check_StartAnim());
      break;
    case EBaseAnimName::Start:
      if (m_Popup == PopupName::MAIN_Stage) break;
      StartRoutine(Check_StartAnim());
      break;
    case EBaseAnimName::Close: m_IsAniTransition = StartRoutine(CloseTransition()); break;
  }
}

engine::Routine PopupBase::CloseTransition() {
  co_await engine::NextFrame{};
  // Cleared before the callback: if that starts another base animation, PlayBaseAnim must not stop
  // the routine it is called from.
  m_IsAniTransition = 0;
  if (AnimEndCB) {
    auto cb = AnimEndCB;
    cb();
  }
}

void PopupBase::Close(int result) {
  // One close per piece: the back key during a closing animation must not end it again.
  if (m_Closing || m_Ended) return;
  m_Closing = true;
  // A hidden or disabled piece ends at once, without its closing animation. So does one whose
  // routine could not start (id 0).
  if (GetObject()->ActiveInHierarchy() && IsActiveAndEnabled()) {
    if (StartRoutine(CloseRoutine(result)) != 0) return;
  }
  End(result);
}

engine::Routine PopupBase::CloseRoutine(int result) {
  if (UIMng* ui = POPUP()) ui->Active_Interactable(false);
  if (m_BaseAnim != nullptr) {
    PlayBaseAnim(EBaseAnimName::Close);
    co_await engine::EndOfFrame{};
    // A piece that never finished opening does not wait for its closing animation.
    co_await engine::WaitWhile{[self = this] { return self->m_IsStart && self->ISAniPlay(); }};
  }
  End(result);
}

void PopupBase::End(int result) {
  if (m_Ended) return;
  m_Ended = true;
  m_IsStart = false;
  // m_Ended is already set and the callback moved out, so a Close from inside the callback does
  // nothing. The piece is removed last, as the callback still receives it.
  PopupEndCB cb = std::move(m_EndCB);
  m_EndCB = nullptr;
  if (cb) cb(result, this);
  if (UIMng* ui = POPUP()) ui->RemoveUI(this);
}
