/*
 * Runs two battle popups whose animations are timed in different ways. Battle_Boss freezes its
 * animator, then Update reads the boss's entrance time each frame and SetTime poses both animation
 * layers from it, until that time reaches Duration() or the boss leaves play. ActiveSkill_Action
 * lets its animation run and acts on two events in it: one calls the opener back, the other closes
 * the popup. In both, SetData takes the subject from the first argument, and a missing subject is
 * tolerated.
 */
#include "ui/battle/battle_boss.h"

#include <algorithm>

#include "tables/card_tables.h"
#include "tables/enemy_tables.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "battle/enemies/o_enemy_boss_base.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/ui/rect_transform.h"
#include "ui/battle/battle_field_views.h"

// --- Battle_Boss -------------------------------------------------------------------------------------

void Battle_Boss::Awake() {
  PopupBase::Awake();
  engine::anim::AnimatorComponent* anim = BaseAnim();
  if (anim == nullptr) return;
  // Driven by the boss's entrance time, never by its own clock.
  anim->animator.speed = 0.0f;
  // Clip lengths replace the defaults of 4.35 s and 0 s, which stay in force without a controller.
  // The band is told apart by its clip name; among other clips the last one listed sets
  // m_Duration.
  if (const auto& controller = anim->animator.Controller()) {
    for (const auto& clip : controller->Clips()) {
      if (clip.name == kBandClip) m_BandDuration = clip.length;
      else m_Duration = clip.length;
    }
  }
}

void Battle_Boss::Start() {
  // Counts as opened at once: the warning must not hold the input. The base's wait for the
  // opening animation is not started: this animation is the entrance itself.
  StartAniEnd();
}

void Battle_Boss::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // aobjValue is passed on without a move because its first element is still read below.
  PopupBase::SetData(pos, popup, std::move(cb), aobjValue);
  Boss = nullptr;
  if (!aobjValue.empty()) {
    // any_cast matches the exact pointer type, so a boss must be passed as BattleEnemyView* or
    // OEnemy_BossBase*; a pointer typed as a subclass matches neither and leaves Boss null.
    if (const auto* b = std::any_cast<BattleEnemyView*>(&aobjValue[0])) {
      Boss = *b;
    } else if (const auto* boss = std::any_cast<OEnemy_BossBase*>(&aobjValue[0])) {
      // A boss of the field opens the warning with itself.
      m_OwnBoss = std::make_unique<OEnemyView>(*boss);
      // Boss doesn't own what it points to; m_OwnBoss keeps this view alive for as long as the
      // popup reads it.
      Boss = m_OwnBoss.get();
    }
  }
  m_Close = false;
  m_BubbleSet = false;
  const ToolData* td = TDATA();
  if (Name != nullptr && Boss != nullptr && Boss->TEnemy() != nullptr && td != nullptr) {
    Name->SetText(Boss->TEnemy()->GetName(*td));
    const float p = Name->PreferredWidth();
    if (auto* rt = Name->GetObject()->GetComponent<engine::ui::RectTransform>()) {
      // A name 200 wide gets a box of 240, and its pivot moves to 100, half the bare text width.
      rt->SetSizeDelta({p + Layout.NamePad, rt->sizeDelta.y});
    }
    if (NamePivot != nullptr) NamePivot->SetLocalPosition({p * 0.5f, 0.0f, 0.0f});
  }
  if (UnitPanel != nullptr) {
    // Old figures go first, so a repeated SetData doesn't stack them. Unit 7 loads
    // "Item/Boss/Item_Boss_7".
    UnitPanel->DestroyChildren();
    engine::Object* figure = Boss != nullptr
                                 ? LoadBattleTemplate("Item/Boss/Item_Boss_" + std::to_string(Boss->GetUnitIdx()), UnitPanel)
                                 : nullptr;
    const engine::Vec2 size = FitUnit(figure);
    if (UnitGroup != nullptr) UnitGroup->SetLocalPosition({-size.x * 0.5f, 0.0f, 0.0f});
    if (Rays != nullptr) {
      const engine::Vec3 r = Rays->LocalPosition();
      Rays->SetLocalPosition({-size.x * 0.5f, r.y, r.z});
    }
  }
  // The talk bubble has no text: it stays hidden.
  if (BubbleRoot != nullptr) BubbleRoot->SetActive(false);
  if (Frame != nullptr) {
    const auto* rt = GetObject()->GetComponent<engine::ui::RectTransform>();
    const float w = rt != nullptr ? rt->Size().x : 0.0f;
    // A root 1080 wide scales the frame by 1.5. A width of 1 or less keeps the present scale, so
    // the frame can't collapse to nothing.
    if (w > 1.0f) Frame->SetLocalScale({w / 720.0f, w / 720.0f, 1.0f});
  }
  SetTime(0.0f);
}

engine::Vec2 Battle_Boss::FitUnit(engine::Object* figure) const {
  const engine::Vec2 def{Layout.UnitDefW, Layout.UnitH * 200.0f};
  if (figure == nullptr) return def;
  if (auto* rt = figure->GetComponent<engine::ui::RectTransform>()) {
    rt->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rt->SetAnchoredPosition({0.0f, 0.0f});
  }
  figure->SetLocalScale({1.0f, 1.0f, 1.0f});
  // A figure with a skeleton stands on its feet, Layout.UnitH x 200 tall and at most UnitMaxW wide.
  const auto* graphic = figure->GetComponentInChildren<engine::anim::SkeletonGraphic>();
  if (graphic == nullptr || !graphic->IsValid()) return def;
  const engine::anim::Bounds b = graphic->GetSkeletonBounds();
  const float m = graphic->meshScale;
  if (b.height <= 0.0f || m <= 0.0f) return def;
  // Height decides first, then width may shrink it further. With bounds 600 x 400 and meshScale 1,
  // s is 290 / 400 = 0.725, which gives a width of 435; that exceeds 330, so s becomes 0.55 and
  // the figure is 330 x 220.
  float s = Layout.UnitH * 200.0f / (b.height * m);
  if (b.width * m * s > Layout.UnitMaxW) s = Layout.UnitMaxW / (b.width * m);
  figure->SetLocalScale({s, s, s});
  // Cancels the offset of the bounds' bottom centre from the skeleton's origin: at s = 0.55 and m
  // = 1, a bottom edge at -20 lifts the figure by 11.
  if (auto* rt = figure->GetComponent<engine::ui::RectTransform>())
    rt->SetAnchoredPosition({-s * (b.x + b.width * 0.5f) * m, -s * b.y * m});
  return {s * b.width * m, s * b.height * m};
}

float Battle_Boss::Duration() const {
  const float band = Boss != nullptr ? Boss->IntroBandTime() : 1.0f;
  // The band starts late, so its start counts too: a start at 3 s and a 2 s clip give 5 s, longer
  // than a main clip of 4.35 s.
  return std::max(m_Duration, band + m_BandDuration);
}

void Battle_Boss::SetTime(float t) {
  engine::anim::AnimatorComponent* anim = BaseAnim();
  if (anim == nullptr) return;
  engine::anim::Animator& a = anim->animator;
  const auto info0 = a.GetCurrentStateInfo(0);
  // Play takes a fraction of the clip: 2.175 s of 4.35 s is 0.5. With speed at 0 the pose holds
  // until the next call.
  if (!info0.name.empty() && m_Duration > 0.0f) a.Play(info0.name, 0, std::clamp(t / m_Duration, 0.0f, 1.0f));
  if (m_BandDuration > 0.0f && a.LayerCount() > 1) {
    const float b = Boss != nullptr ? Boss->IntroBandTime() : 1.0f;
    const auto info1 = a.GetCurrentStateInfo(1);
    // Before the band's start the fraction clamps to 0, so the band waits on its first frame.
    if (!info1.name.empty()) a.Play(info1.name, 1, std::clamp((t - b) / m_BandDuration, 0.0f, 1.0f));
  }
}

void Battle_Boss::Update() {
  if (m_Close) return;
  // With no boss, or one out of play, this block is skipped and the warning closes on this very
  // frame.
  if (Boss != nullptr && Boss->IsPlay()) {
    const float t = Boss->IntroTime();
    SetTime(t);
    if (!m_BubbleSet && t >= Boss->IntroLand()) m_BubbleSet = true;
    if (t < Duration()) return;
  }
  // Set before Close so that later updates return early and Close isn't called again from here.
  m_Close = true;
  // The warning's animation ends with the entrance: the close does not wait for it.
  SetTime(std::max(Duration(), m_Duration) + (Boss != nullptr ? Boss->IntroBandTime() : 1.0f));
  Close(0);
}

// --- ActiveSkill_Action --------------------------------------------------------------------------------

void ActiveSkill_Action::Awake() {
  PopupBase::Awake();
  engine::anim::AnimatorComponent* anim = BaseAnim();
  if (anim == nullptr) return;
  // The handlers are stored in the animator, so they hold a checked handle rather than a bare this
  // and do nothing once the popup is gone.
  engine::Ref<ActiveSkill_Action> self(this);
  anim->animator.AddEventHandler("StartActive", [self](const engine::anim::AnimationEvent&) {
    if (self.IsValid()) self->StartActive();
  });
  anim->animator.AddEventHandler("EndClose", [self](const engine::anim::AnimationEvent&) {
    if (self.IsValid()) self->EndClose();
  });
}

void ActiveSkill_Action::Start() {
  // The banner plays over a running battle: it never holds the input.
  StartAniEnd();
}

void ActiveSkill_Action::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  Unit = nullptr;
  if (!aobjValue.empty()) {
    if (const auto* u = std::any_cast<BattleSlotUnit*>(&aobjValue[0])) Unit = *u;
  }
  // Copied before the move below, which leaves cb unspecified. StartActive needs its own copy to
  // report while the popup is still open.
  m_OpenerCB = cb;
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void ActiveSkill_Action::SetUI() {
  PopupBase::SetUI();
  const ToolData* td = TDATA();
  const TUnitInfoData* record = Unit != nullptr ? Unit->TUnit() : nullptr;
  if (td == nullptr || record == nullptr) return;
  if (Name != nullptr) Name->SetText(record->GetName(*td));
  const TCardInfoData* card = td->Get_TCardInfo(record->ActiveSkill.Card);
  // An unknown card blanks the skill name, whereas a missing hero record returns earlier and
  // leaves both texts untouched.
  if (SkillName != nullptr) SkillName->SetText(card != nullptr ? card->GetName(*td) : std::string());
}

void ActiveSkill_Action::StartActive() {
  // Reported once: the skill starts at the mark, the banner plays on.
  if (m_Started) return;
  // Set before the callback, so a mark fired again from inside it can't report twice.
  m_Started = true;
  if (m_OpenerCB) m_OpenerCB(1, this);
}

void ActiveSkill_Action::EndClose() { Close(0); }
