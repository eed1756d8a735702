/*
 * Plays the won rewards through each kind's Play coroutine. Grid and roulette look up a landing
 * slot per reward with GetSlotPos and pass over a reward that has none, while orb plays one show
 * whatever was won. Grid and roulette get their path from the luckydraw planners up front and then
 * only step along it, with waits between the steps. Skipping is polled, so it takes hold where the
 * running step next checks it. Roulette carries its wheel angle from one spin to the next; orb
 * records its parts' rest pose on the first draw that moves them and returns to it afterwards.
 */
#include "ui/luckydraw/item_luckydraw_kinds.h"

#include <algorithm>
#include <cmath>

#include "core/managers/sound_mng.h"
#include "engine/core/ease.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "ui/items/item_info.h"
#include "user/records/event_luckydraw.h"
#include "user/util/utile_class.h"
#include "user/util/utile_class_engine.h"

namespace {

constexpr int kSndGachaStart = 1010;
constexpr int kSndReward = 1011;
constexpr int kSndButton = 1012;

void PlaySound(int idx) {
  if (SoundMng* snd = ManagerLocator::SND()) snd->PlayEffSound(idx);
}

/// A random integer in [min, max], both included.
int RandomIn(int min, int max) {
  // An empty or reversed range gives min without drawing a number.
  if (max <= min) return min;
  Utile_Class* utile = ManagerLocator::UTILE();
  // RandomIn(3, 4) asks for 3 to 5, so that 4 can come up when the upper bound is exclusive; the
  // clamp turns a 5 back into 4.
  return utile != nullptr ? std::clamp(utile->Get_Random(min, max + 1), min, max) : min;
}

}  // namespace

// --- grid -------------------------------------------------------------------------------------

std::optional<RewardInfo> Item_LuckyDraw_GridType::GetPickReward() const {
  const Event_LuckyDraw* evt = GetEvent();
  if (evt != nullptr && evt->Target > 0) {
    RewardInfo r;
    r.Type = ERewardType::Item;
    r.Idx = evt->Target;
    r.Cnt = 1;
    return r;
  }
  return Item_LuckyDraw_Base::GetPickReward();
}

void Item_LuckyDraw_GridType::PutLight(int slot) {
  // Recorded before the checks below, so GetLightSlot follows the run even on a template without a
  // light.
  m_LightSlot = slot;
  if (Light == nullptr || slot < 0 || slot >= static_cast<int>(Slots.size()) || Slots[static_cast<std::size_t>(slot)] == nullptr)
    return;
  Light->SetPosition(Slots[static_cast<std::size_t>(slot)]->GetObject()->Position());
}

engine::Routine Item_LuckyDraw_GridType::Play(std::vector<RewardInfo> rewards) {
  PlaySound(kSndGachaStart);
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    if (IsSkipRequested()) co_return;
    const int slot = GetSlotPos(rewards[i]);
    if (slot < 0) continue;
    // The pause depends on the reward's index, not on whether an earlier one was shown: if reward
    // 0 had no slot, reward 1 still waits first.
    if (i > 0) co_await WaitOrSkip(nextTime);
    co_await PlayLight(slot);
  }
}

// `target` has to be a valid slot index: it is used to index Slots after the run. Play passes on
// only what GetSlotPos found.
engine::Routine Item_LuckyDraw_GridType::PlayLight(int target) {
  const int n = static_cast<int>(Slots.size());
  if (n <= 0) co_return;
  if (Light != nullptr) {
    Light->SetActive(true);
    // A run stopped during its burst leaves the light enlarged, so each run starts again from
    // scale 1.
    Light->SetLocalScale({1.f, 1.f, 1.f});
  }
  const luckydraw::GridLightRun run = luckydraw::MakeGridLightRun(light, n, target, RandomIn(roundMin, roundMax));
  m_LastRun.clear();
  for (std::size_t i = 0; i < run.slots.size(); ++i) {
    // Skipping ends the run where it stands: no burst.
    if (IsSkipRequested()) co_return;
    PutLight(run.slots[i]);
    m_LastRun.push_back(run.slots[i]);
    PlaySound(kSndButton);
    // waits[i] is the pause after step i; a step without an entry goes straight on to the next.
    if (i < run.waits.size()) co_await engine::WaitSeconds{run.waits[i]};
  }
  PlaySound(kSndReward);
  Item_Info_Item* slot = Slots[static_cast<std::size_t>(target)];
  if (slot != nullptr && slot->Select != nullptr) slot->Select->SetActive(true);
  // With 0.5 s and a ratio of 0.4 the light grows for 0.2 s and shrinks for 0.3 s. At a burst
  // scale of 1.4 it stands at 1.2 halfway through either leg. A leg of zero length never enters
  // its loop, so nothing is divided by zero.
  const float up = burstTime * burstUpRatio, down = burstTime * (1.f - burstUpRatio);
  for (float t = 0.f; t < up && Light != nullptr; t += GetTime().DeltaTime()) {
    const float s = 1.f + (burstScale - 1.f) * (t / up);
    Light->SetLocalScale({s, s, s});
    co_await engine::NextFrame{};
  }
  for (float t = 0.f; t < down && Light != nullptr; t += GetTime().DeltaTime()) {
    const float s = burstScale - (burstScale - 1.f) * (t / down);
    Light->SetLocalScale({s, s, s});
    co_await engine::NextFrame{};
  }
  if (slot != nullptr && slot->Select != nullptr) slot->Select->SetActive(false);
  // The loop ends before the scale has quite reached 1, so the exact value is set here.
  if (Light != nullptr) Light->SetLocalScale({1.f, 1.f, 1.f});
}

// --- orb --------------------------------------------------------------------------------------

void Item_LuckyDraw_OrbType::TakeRest() {
  // The pose is taken once. Taking it again after a draw that was stopped midway would record
  // displaced parts as their rest.
  if (m_HasRest) return;
  m_HasRest = true;
  for (engine::Object* c : Capsules) {
    // A null capsule still gets an entry, which keeps both lists index-aligned with Capsules.
    capsulePos.push_back(c != nullptr ? c->LocalPosition() : engine::Vec3{});
    capsuleRot.push_back(c != nullptr ? c->LocalRotation() : 0.f);
  }
  coverScale = Cover != nullptr ? Cover->LocalScale() : engine::Vec3{1.f, 1.f, 1.f};
  dropPos = Drop != nullptr ? Drop->GetObject()->LocalPosition() : engine::Vec3{};
}

void Item_LuckyDraw_OrbType::Restore() {
  if (LeverOne != nullptr) LeverOne->SetLocalRotation(0.f);
  if (LeverTen != nullptr) LeverTen->SetLocalRotation(0.f);
  if (Cover != nullptr) Cover->SetLocalScale(coverScale);
  if (Drop != nullptr) {
    Drop->GetObject()->SetLocalPosition(dropPos);
    Drop->GetObject()->SetActive(false);
  }
  if (Fx != nullptr) Fx->SetActive(false);
  for (std::size_t k = 0; k < Capsules.size() && k < capsulePos.size(); ++k)
    if (Capsules[k] != nullptr) {
      Capsules[k]->SetLocalPosition(capsulePos[k]);
      Capsules[k]->SetLocalRotation(capsuleRot[k]);
    }
}

void Item_LuckyDraw_OrbType::SetData(const Event_LuckyDraw& evt, PopupBase* page, std::function<void()> cb) {
  Item_LuckyDraw_Base::SetData(evt, page, std::move(cb));
  if (Anim != nullptr && !idleAniName.empty()) Anim->Play(idleAniName, 0, 0.f);
}

// Play has checked Anim and playAniName before calling this; Anim is tested again after the waits.
engine::Routine Item_LuckyDraw_OrbType::PlayAnimator() {
  Anim->Play(playAniName, 0, 0.f);
  // One frame for the state to take hold, then as long as it plays.
  co_await engine::EndOfFrame{};
  // The routine is the board's: it stops with the board, so the board outlives every wait.
  co_await engine::WaitWhile{[this] {
    return Anim != nullptr && !IsSkipRequested() && Utile_Class_Engine::IsAniPlay(&Anim->animator, 1.f, 0);
  }};
  if (Anim != nullptr && !idleAniName.empty()) Anim->Play(idleAniName, 0, 0.f);
}

engine::Routine Item_LuckyDraw_OrbType::Play(std::vector<RewardInfo> rewards) {
  (void)rewards;
  PlaySound(playSound);
  // The animator path returns before TakeRest and moves none of the parts, so it needs no Restore.
  if (Anim != nullptr && !playAniName.empty()) {
    co_await PlayAnimator();
    co_return;
  }
  TakeRest();
  // A draw stopped before Restore can leave the cover squashed.
  if (Cover != nullptr) Cover->SetLocalScale(coverScale);
  // One lever for a single draw, the other for a multi-draw (even when one reward is shown).
  engine::Object* lever = playCount < 2 ? LeverOne : LeverTen;
  m_LastLever = lever;
  if (lever != nullptr) {
    const float from = lever->LocalRotation();
    for (float t = 0.f; t < leverTime && !IsSkipRequested(); t += GetTime().DeltaTime()) {
      // InBack runs from 0 to 1 but dips below 0 first, so the lever swings back a little before
      // its full turn.
      lever->SetLocalRotation(from - 360.f * engine::Evaluate(engine::Ease::InBack, t / leverTime));
      co_await engine::NextFrame{};
    }
  }
  const float cycle = bounceUp + bounceDown;
  for (float t = 0.f; t < cycle * static_cast<float>(bounceCount) && !IsSkipRequested(); t += GetTime().DeltaTime()) {
    const float phase = std::fmod(t, cycle);
    // h rises from 0 to 1 and falls back within each cycle. With 0.18 s up and 0.4 s down, t =
    // 0.67 gives phase 0.09 and h = 0.5 rising, while phase 0.38 gives 0.5 falling. A zero cycle
    // never enters the loop, so fmod has no zero divisor.
    const float h = phase < bounceUp ? phase / bounceUp : 1.f - (phase - bounceUp) / bounceDown;
    for (std::size_t k = 0; k < Capsules.size(); ++k) {
      if (Capsules[k] == nullptr) continue;
      // Five strengths repeat over the capsules, so neighbours don't move alike: with 0.8 and a
      // step of 0.1, capsule 0 rises 22.4 of a height of 28 and capsule 4 rises 33.6.
      const float amp = bounceAmpMin + bounceAmpStep * static_cast<float>(k % 5);
      engine::Vec3 p = capsulePos[k];
      p.y += h * bounceHeight * amp;
      Capsules[k]->SetLocalPosition(p);
      Capsules[k]->SetLocalRotation(capsuleRot[k] + (k % 2 == 0 ? 1.f : -1.f) * h * bounceTilt);
    }
    co_await engine::NextFrame{};
  }
  for (std::size_t k = 0; k < Capsules.size(); ++k)
    if (Capsules[k] != nullptr) {
      // The last bounce frame, or a skip, leaves the capsules off their rest pose.
      Capsules[k]->SetLocalPosition(capsulePos[k]);
      Capsules[k]->SetLocalRotation(capsuleRot[k]);
    }
  if (Cover != nullptr)
    for (float t = 0.f; t < coverTime && !IsSkipRequested(); t += GetTime().DeltaTime()) {
      const float q = t / coverTime;
      // The factor equals (1 - q) squared, so the cover closes fast and then slows: halfway
      // through, a quarter of its height is left.
      Cover->SetLocalScale({coverScale.x, coverScale.y * (1.f - q * (2.f - q)), coverScale.z});
      co_await engine::NextFrame{};
    }
  if (Drop != nullptr) {
    if (!Capsules.empty()) {
      // The random capsule only lends its colour to the drop; it has no tie to the reward won.
      engine::Object* c = Capsules[static_cast<std::size_t>(RandomIn(0, static_cast<int>(Capsules.size()) - 1))];
      if (auto* img = c != nullptr ? c->GetComponent<engine::ui::Image>() : nullptr) Drop->color = img->color;
    }
    engine::Object* drop = Drop->GetObject();
    const engine::ui::RectTransform* rect = engine::ui::GetRectTransform(drop);
    const float fall = rect != nullptr ? rect->Size().y : 0.f;
    drop->SetActive(true);
    for (float t = 0.f; t < dropTime && !IsSkipRequested(); t += GetTime().DeltaTime()) {
      const float q = t / dropTime;
      // The drop starts its own height above dropPos and speeds up: at q = 0.5 it is still 0.75 of
      // that height up.
      drop->SetLocalPosition({dropPos.x, dropPos.y + fall * (1.f - q * q), dropPos.z});
      co_await engine::NextFrame{};
    }
    if (Fx != nullptr) Fx->SetActive(true);
    if (!IsSkipRequested()) PlaySound(kSndReward);
    // Up over half the landing time and back down over the other half.
    const float half = landTime * 0.5f;
    for (float t = 0.f; t < landTime && !IsSkipRequested(); t += GetTime().DeltaTime()) {
      const float leg = half > 0.f ? t / half : 1.f;
      const float q = leg < 1.f ? leg : std::max(0.f, 2.f - leg);
      drop->SetLocalPosition({dropPos.x, dropPos.y + fall * landBounce * engine::Evaluate(engine::Ease::OutQuad, q), dropPos.z});
      co_await engine::NextFrame{};
    }
  }
  // A skip only ends the loops above, so this is reached then too and the parts go back to rest.
  Restore();
}

// --- roulette ---------------------------------------------------------------------------------

int Item_LuckyDraw_RouletteType::GetArrowSlot() const {
  // m_Angle changes only when a spin ends, so during a spin this gives the slot of the last rest.
  return luckydraw::SlotAtAngle(m_Angle, static_cast<int>(Slots.size()));
}

// Moves the objects only; Play stores the resting angle in m_Angle itself.
void Item_LuckyDraw_RouletteType::SetBoard(float angle) {
  if (Wheel == nullptr) return;
  Wheel->SetLocalRotation(angle);
  // Icons stay upright while the wheel turns.
  for (Item_Info_Item* slot : Slots)
    if (slot != nullptr) slot->GetObject()->SetLocalRotation(-angle);
  if (PickFrame != nullptr) PickFrame->SetLocalRotation(-angle);
}

void Item_LuckyDraw_RouletteType::SetPickUI() {
  // The base runs first because the icon's height below depends on whether the plus mark is
  // active.
  Item_LuckyDraw_Base::SetPickUI();
  if (PickIcon != nullptr && PickPlus != nullptr) {
    engine::Object* icon = PickIcon->GetObject();
    const engine::Vec3 at = icon->LocalPosition();
    icon->SetLocalPosition({at.x, PickPlus->ActiveSelf() ? PickIconY : 0.f, at.z});
  }
  SetPickFrame();
}

void Item_LuckyDraw_RouletteType::SetPickFrame() {
  m_PickFrameSlot = -1;
  if (PickFrame == nullptr) return;
  const Event_LuckyDraw* evt = GetEvent();
  const std::vector<RewardInfo> items = evt != nullptr ? evt->GetItemList() : std::vector<RewardInfo>{};
  for (std::size_t i = 0; i < Slots.size() && !items.empty(); ++i) {
    // The prize list repeats around the wheel: with 4 prizes on 8 slots, slots 1 and 5 both show
    // prize 1, and the frame takes the first visible one. A missing event gives an empty list, so
    // the loop body never runs without one.
    if (Slots[i] == nullptr || !Slots[i]->GetObject()->ActiveSelf() || !evt->IsPickup(items[i % items.size()])) continue;
    m_PickFrameSlot = static_cast<int>(i);
    break;
  }
  PickFrame->SetActive(m_PickFrameSlot >= 0);
  if (m_PickFrameSlot < 0) return;
  // The frame lies beside the slots in the wheel: it takes the place of the slot's cell there.
  engine::Object* place = Slots[static_cast<std::size_t>(m_PickFrameSlot)]->GetObject();
  // Anchored positions compare only under a shared parent, so a slot nested in a cell is replaced
  // by that cell, one level up at most.
  if (place->Parent() != PickFrame->Parent() && place->Parent() != nullptr) place = place->Parent();
  const auto* from = place->GetComponent<engine::ui::RectTransform>();
  if (auto* to = PickFrame->GetComponent<engine::ui::RectTransform>(); from != nullptr && to != nullptr)
    to->SetAnchoredPosition(from->anchoredPosition);
  PickFrame->SetLocalRotation(Wheel != nullptr ? -Wheel->LocalRotation() : 0.f);
}

void Item_LuckyDraw_RouletteType::FireCenter(const std::string& trigger) {
  if (CenterAnim != nullptr && !trigger.empty()) CenterAnim->SetTrigger(trigger);
}

engine::Routine Item_LuckyDraw_RouletteType::Play(std::vector<RewardInfo> rewards) {
  // Clears a trigger left set by an earlier draw, which could otherwise fire against the hide
  // trigger below.
  if (CenterAnim != nullptr) CenterAnim->animator.ResetAllTriggers();
  FireCenter(HideTriggerName);
  // A draw stopped during its highlight leaves a slot marked.
  for (Item_Info_Item* slot : Slots)
    if (slot != nullptr) slot->SetSelect(false);
  PlaySound(kSndGachaStart);
  const int n = static_cast<int>(Slots.size());
  for (std::size_t i = 0; i < rewards.size() && n > 0; ++i) {
    if (IsSkipRequested()) break;
    const int target = GetSlotPos(rewards[i]);
    if (target < 0) continue;
    if (i > 0) co_await WaitOrSkip(nextTime);
    // Only the pickup creeps up to the arrow or overshoots and rolls back.
    const Event_LuckyDraw* evt = GetEvent();
    const bool pickup = evt != nullptr && evt->IsPickup(rewards[i]);
    const auto ending = static_cast<luckydraw::RouletteEnding>(pickup ? RandomIn(1, 2) : 0);
    // Planning from m_Angle starts each spin where the last one rested, so the wheel doesn't jump.
    const luckydraw::RoulettePlan plan = luckydraw::PlanRoulette(wheel, n, target, m_Angle, RandomIn(turnsMin, turnsMax), ending);
    luckydraw::RouletteReplay replay(plan.path);
    while (!replay.Done()) {
      // A skip finishes the replay rather than leaving the loop, so the wheel still takes the
      // plan's resting angle below.
      if (IsSkipRequested()) replay.Finish();
      const int pins = replay.Advance(GetTime().DeltaTime());
      if (pins > 0) PlaySound(kSndButton);
      SetBoard(plan.AngleAt(replay.Index()));
      // A negative start means that no arrow swing is under way; the lower bound on arrowTime
      // prevents a division by zero.
      if (Arrow != nullptr && replay.ArrowStart() >= 0.f)
        Arrow->SetLocalRotation(luckydraw::ArrowSwing((replay.Elapsed() - replay.ArrowStart()) / std::max(arrowTime, 1e-3f), arrowSwing));
      if (replay.Done()) break;
      co_await engine::NextFrame{};
    }
    m_Angle = plan.RestAngle();
    SetBoard(m_Angle);
    if (Arrow != nullptr) Arrow->SetLocalRotation(0.f);
    // Breaks instead of returning, so the centre piece is still brought back after the loop.
    if (IsSkipRequested()) break;
    PlaySound(kSndReward);
    // The won slot stays marked a moment.
    Item_Info_Item* won = Slots[static_cast<std::size_t>(target)];
    if (won != nullptr) won->SetSelect(true);
    co_await WaitOrSkip(highlightTime);
    if (won != nullptr) won->SetSelect(false);
  }
  FireCenter(ShowTriggerName);
}
