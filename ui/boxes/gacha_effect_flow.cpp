/*
 * Runs the box opening as a state machine without engine objects: each phase has a wait, Step adds
 * up time and moves on, and the returned Events tell the caller what to show. Taps count only in
 * WaitTap, and Step is what acts on them. The natural end of FinalHold and a skip both go through
 * Open, which takes effect once.
 */
#include "ui/boxes/gacha_effect_flow.h"

#include <algorithm>
#include <cmath>

#include "tables/item_tables.h"
#include "tables/tool_data.h"

// Kind 2 starts at Uncommon, or at the target if that is lower, so a target of Normal needs no
// tap. Negative clip lengths count as 0.
GachaEffectFlow::GachaEffectFlow(EGrade target, int boxKind, float upgradeClip, float finishClip, GachaEffectTimes times)
    : m_Target(target),
      m_Grade(boxKind == 2 ? std::min(target, EGrade::Uncommon) : EGrade::Normal),
      m_Step(boxKind == 2),
      m_UpgradeClip(std::max(upgradeClip, 0.f)),
      m_FinishClip(std::max(finishClip, 0.f)),
      m_Times(times) {
  Enter(Phase::StartHold, m_Times.StartHold);
}

EGrade GachaEffectFlow::TargetGrade(const ToolData& td, const std::vector<RewardInfo>& rewards) {
  EGrade best = EGrade::Normal;
  for (const RewardInfo& r : rewards) {
    if (r.Type != ERewardType::Item) continue;
    if (const TItemInfoData* item = td.Get_TItemInfo(r.Idx)) best = std::max(best, item->Grade);
  }
  return best;
}

// Example: (0.5, 0.25, 0.25) has hue 0 and saturation 0.5, which becomes 0.7; value rises to 0.9,
// chroma is 0.63 and m 0.27, giving (0.9, 0.27, 0.27). A grey has no span, so it stays grey.
Color GachaEffectFlow::Vivid(Color c) {
  const float r = std::clamp(c.r, 0.f, 1.f), g = std::clamp(c.g, 0.f, 1.f), b = std::clamp(c.b, 0.f, 1.f);
  const float hi = std::max({r, g, b});
  const float lo = std::min({r, g, b});
  const float span = hi - lo;
  float hue = 0.f;  // in sixths of a turn, 0..6
  if (span > 0.f) {
    if (hi == r)
      hue = std::fmod((g - b) / span + 6.f, 6.f);
    else if (hi == g)
      hue = (b - r) / span + 2.f;
    else
      hue = (r - g) / span + 4.f;
  }
  const float sat = hi > 0.f ? std::min(span / hi * 1.4f, 1.f) : 0.f;
  const float val = std::max(hi, 0.9f);
  // Back from hue, saturation and value.
  const float chroma = val * sat;
  const float x = chroma * (1.f - std::fabs(std::fmod(hue, 2.f) - 1.f));
  const float m = val - chroma;
  float rr = 0.f, gg = 0.f, bb = 0.f;
  switch (static_cast<int>(hue) % 6) {
    case 0: rr = chroma, gg = x; break;
    case 1: rr = x, gg = chroma; break;
    case 2: gg = chroma, bb = x; break;
    case 3: gg = x, bb = chroma; break;
    case 4: rr = x, bb = chroma; break;
    default: rr = chroma, bb = x; break;
  }
  return {rr + m, gg + m, bb + m, 1.f};
}

// With 3 looks, kind 1 gives 0 and kind 5 gives 2. No looks also gives 0, so the caller must check
// for an empty list.
int GachaEffectFlow::BoxLook(int boxKind, int looks) { return std::clamp(boxKind - 1, 0, std::max(looks - 1, 0)); }

void GachaEffectFlow::Enter(Phase phase, float wait) {
  m_Phase = phase;
  m_Elapsed = 0.f;
  m_Wait = wait;
  // Taps made during a hold are dropped here; each raise needs a tap of its own.
  if (phase == Phase::WaitTap) m_Tap = false;
  if (phase == Phase::FinalHold) m_SkipShown = false;
}

void GachaEffectFlow::NextAfterRaise() {
  if (m_Grade < m_Target)
    Enter(Phase::WaitTap, 0.f);
  else
    Enter(Phase::FinalHold, m_Times.FinalHold);
}

GachaEffectFlow::Events GachaEffectFlow::Open() {
  Events out;
  if (m_Finish) return out;
  m_Finish = true;
  m_Grade = m_Target;
  m_SkipShown = false;
  Enter(Phase::Opening, m_FinishClip + m_Times.EndHold);
  out.opening = true;
  return out;
}

GachaEffectFlow::Events GachaEffectFlow::Skip() {
  if (m_Finish) return {};
  m_Skip = true;
  return Open();
}

GachaEffectFlow::Events GachaEffectFlow::Step(float dt) {
  Events out;
  if (m_Phase == Phase::Closed) return out;
  if (m_Phase == Phase::WaitTap) {
    if (!m_Tap) return out;
    // WaitTap is entered only below the target, so adding one grade cannot pass it.
    m_Grade = m_Step ? static_cast<EGrade>(static_cast<int>(m_Grade) + 1) : m_Target;
    out.upgraded = true;
    if (m_Step)
      Enter(Phase::StepHold, m_UpgradeClip + m_Times.StepHold);
    else
      NextAfterRaise();
    return out;
  }
  m_Elapsed += dt;
  // A step leaves at most one phase, and time beyond the wait is not carried into the next.
  if (m_Elapsed < m_Wait) return out;
  switch (m_Phase) {
    case Phase::StartHold:
      // A box already at its best grade waits for no tap.
      NextAfterRaise();
      break;
    case Phase::StepHold: NextAfterRaise(); break;
    case Phase::FinalHold: out = Open(); break;
    case Phase::Opening:
      m_Phase = Phase::Closed;
      out.closed = true;
      break;
    default: break;
  }
  return out;
}

bool GachaEffectFlow::OnOpen() {
  // The best grade drawn decides, not the grade shown.
  if (m_VibrationPlayed || m_Target <= EGrade::Epic) return false;
  m_VibrationPlayed = true;
  return true;
}
