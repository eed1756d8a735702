/*
 * Runs at most one tutorial at a time as a loop: TutoStart picks an installed, unfinished kind
 * whose Check agrees, the caller's Next drives its steps, and the callback given to Play leads
 * through TutoEnd to SetEnd. SetEnd records the end value, returns to idle and looks for a
 * follow-up tutorial, which it drives itself. Touches are filtered by both the step object and the
 * state that Next leaves behind.
 */
#include "ui/tutorial/tuto_check.h"

#include <algorithm>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/log.h"
#include "tables/tutorial_ends.h"

namespace {

constexpr std::pair<TutoKind, std::string_view> kKindNames[] = {
    {TutoKind::None, "None"},         {TutoKind::Start, "Start"},           {TutoKind::ClearReward, "ClearReward"},
    {TutoKind::EquipChip, "EquipChip"}, {TutoKind::EquipItem, "EquipItem"}, {TutoKind::Training, "Training"},
    {TutoKind::Unit_Upgrade, "Unit_Upgrade"}, {TutoKind::Story_01, "Story_01"}, {TutoKind::End, "End"},
};

}  // namespace

std::string_view ToString(TutoKind kind) {
  for (const auto& [k, name] : kKindNames) {
    if (k == kind) return name;
  }
  return "?";
}

TutoCheck::TutoCheck(UserInfo* user) : m_User(user) {
  // Each equals the number of the tutorial's last step, as the server knows it too.
  for (const auto& [kind, end] : kTutorialEnds) m_TutoEndValue[static_cast<TutoKind>(kind)] = end;
}

// The click delay coroutine shares this flag and may resume after the object is gone; false keeps
// it from touching the freed members.
TutoCheck::~TutoCheck() { *m_Alive = false; }

void TutoCheck::Init() {
  initData();
  m_TutoState.clear();
}

void TutoCheck::initData() {
  m_NowTuto = TutoKind::None;
  m_PlayTuto = nullptr;
  if (UIMng* ui = POPUP()) ui->RemoveTutoUI();
}

// Init empties the old progress first, so a kind absent from the rows counts as unfinished. It
// also stops a tutorial that is playing.
void TutoCheck::READ_RES_DATA(const std::vector<std::pair<int32_t, int32_t>>& rows) {
  Init();
  for (const auto& [kind, value] : rows) m_TutoState.try_emplace(static_cast<TutoKind>(kind), value);
}

// With 5 stored, steps -1 to 4 give true and step 5 gives false. With 0 stored every step gives
// false, and an unknown kind is entered as 0.
bool TutoCheck::IsEndTuto(TutoKind kind, int step) {
  const int32_t stored = m_TutoState.try_emplace(kind, 0).first->second;
  return std::max(step, 0) < stored;
}

bool TutoCheck::IsTuto(TutoKind kind, int step) {
  if (kind != m_NowTuto || kind == TutoKind::None) return false;
  m_TutoState.try_emplace(kind, 0);
  if (step == 0) return true;
  return m_PlayTuto != nullptr && step == m_PlayTuto->GetState();
}

// For None the kinds are tried in the map's ascending order and the first that starts ends the
// search. Nothing is performed here beyond Play; the first step waits for Next.
bool TutoCheck::TutoStart(TutoKind kind, TutoStartPos pos, int screen) {
  if (kind == TutoKind::None) {
    for (auto& entry : m_Tuto) {
      if (TutoStart(entry.first, pos, screen)) return true;
    }
    return false;
  }
  const auto it = m_Tuto.find(kind);
  if (it == m_Tuto.end() || it->second == nullptr || IsEndTuto(kind, -1)) return false;
  if (!it->second->Check(pos, screen, {})) return false;
  m_NowTuto = kind;
  m_TutoState[kind] = 0;
  m_PlayTuto = it->second.get();
  engine::Log::Info("[Tuto] {} starts", ToString(kind));
  m_PlayTuto->Play([this] { TutoEnd(); });
  return true;
}

void TutoCheck::Next(TutoArgs args) {
  IsSet = false;
  // The last step may finish the tutorial inside this call, and SetEnd may then start another and
  // call Next again. The depth counter keeps such an inner call from unlocking touches while the
  // outer one still runs.
  ++m_NextDepth;
  Start_ClickDelay();
  if (m_NowTuto != TutoKind::None && m_PlayTuto != nullptr) m_PlayTuto->Next(args);
  // A step may close a screen whose end callback calls Next again: set only when the outermost
  // call returns.
  if (--m_NextDepth == 0) IsSet = true;
}

void TutoCheck::TutoEnd() {
  TutoEndCall([this] { SetEnd(); });
}

void TutoCheck::TutoEndCall(std::function<void()> cb) {
  const TutoKind kind = m_NowTuto;
  // Kind and value are read before the request because the callback clears m_NowTuto through
  // SetEnd.
  const int32_t value = GetEndValue(kind);
  if (m_EndSender) {
    // The answer's content is not looked at: any answer finishes the tutorial here.
    m_EndSender(kind, value, [cb = std::move(cb)] {
      if (cb) cb();
    });
    return;
  }
  if (cb) cb();
}

void TutoCheck::SetEnd() {
  // Must precede initData, which resets m_NowTuto, and the search below, which would otherwise
  // still see this tutorial as unfinished.
  if (m_NowTuto != TutoKind::None) m_TutoState[m_NowTuto] = GetEndValue(m_NowTuto);
  engine::Log::Info("[Tuto] {} finished", ToString(m_NowTuto));
  initData();
  if (TutoStart(TutoKind::None, TutoStartPos::TutoEnd, -1)) Next();
}

bool TutoCheck::TouchCheckLock(TutoTouchCheckType type, const TutoArgs& args) {
  if (m_NowTuto == TutoKind::None || m_PlayTuto == nullptr) return false;
  // The delay and a running Next swallow touches before the steps are asked, so one tap cannot
  // trigger two steps in the same frame.
  if (m_TouchDelay > 0 || !IsSet) return true;
  return m_PlayTuto->TouchCheckLock(type, args);
}

void TutoCheck::SetTuto(TutoKind kind, std::unique_ptr<IF_TutoProc> proc) {
  const auto it = m_Tuto.find(kind);
  if (it != m_Tuto.end() && it->second.get() == m_PlayTuto) {
    // Removing the playing tutorial's steps leaves no tutorial playing.
    m_PlayTuto = nullptr;
    // The pointer and the kind are cleared together, before the steps are destroyed, so nothing is
    // left pointing at them. Stored progress stays as it is.
    m_NowTuto = TutoKind::None;
  }
  if (proc == nullptr) {
    if (it != m_Tuto.end()) m_Tuto.erase(it);
    return;
  }
  m_Tuto[kind] = std::move(proc);
}

int32_t TutoCheck::GetEndValue(TutoKind kind) const {
  const auto it = m_TutoEndValue.find(kind);
  return it != m_TutoEndValue.end() ? it->second : 0;
}

int32_t TutoCheck::GetTutoState(TutoKind kind) const {
  const auto it = m_TutoState.find(kind);
  return it != m_TutoState.end() ? it->second : 0;
}

void TutoCheck::Start_ClickDelay() {
  MainMng* main = MAIN();
  if (main == nullptr || !main->IsActiveAndEnabled()) return;
  ++m_TouchDelay;
  // A result of 0 means no routine will come to clear the counter, so it is cleared here;
  // otherwise touches would stay locked.
  if (main->StartRoutine(ClickDelay(this, m_Alive)) == 0) m_TouchDelay = 0;
}

engine::Routine TutoCheck::ClickDelay(TutoCheck* self, std::shared_ptr<bool> alive) {
  co_await engine::EndOfFrame{};
  if (*alive) self->m_TouchDelay = 0;
}
