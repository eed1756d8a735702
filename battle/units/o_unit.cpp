/*
 * Drives a hero through set-up, its per-frame step, its attack cycle and its aiming. SetData fills
 * the record, skin, timers and active skill, then enters idle. From there Proc advances the
 * skeleton, the timers and the current state's routine, in that order. Idle aims at an enemy and
 * switches to attack; the skeleton's "attack" event starts the timers through StartActiveAtk, and
 * the end of the animation leads back to idle, directly or by way of attack_idle. Stats are read
 * at the moment of use from the player's stat manager, while battle facts come from the battle
 * host first and from the map's hooks as a fallback.
 */
#include "battle/units/o_unit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tables/card_tables.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "battle/effects/o_eff.h"
#include "battle/effects/o_eff_timer.h"
#include "battle/enemies/o_enemy.h"
#include "battle/field/battle_host.h"
#include "battle/map/o_map.h"
#include "battle/values/game_value.h"
#include "battle/values/stat_mng.h"
#include "battle/units/o_unit_battle_hooks.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/log.h"
#include "user/util/utile_class_math.h"

namespace {
// The returned text is used as the animation name on the skeleton, so it has to match the skeleton
// data letter for letter. A value outside the enum falls out of the switch and plays idle.
const char* StateName(OUnit::EState s) {
  switch (s) {
    case OUnit::EState::idle: return "idle";
    case OUnit::EState::attack: return "attack";
    case OUnit::EState::attack_start: return "attack_start";
    case OUnit::EState::attack_idle: return "attack_idle";
    case OUnit::EState::attack_end: return "attack_end";
    case OUnit::EState::charge: return "charge";
    case OUnit::EState::charge_idle: return "charge_idle";
  }
  return "idle";
}

// These states last until a timer or a check ends them, so their animation loops. The other states
// play once, and their completion is what moves the hero on through SpineAnimComplate.
bool IsLoopState(OUnit::EState s) {
  return s == OUnit::EState::idle || s == OUnit::EState::attack_idle || s == OUnit::EState::charge_idle;
}

/// Hero number of a template copy named "<n>_Unit"; 0 when the name says none.
int UnitIdxFromName(const engine::Object* obj) {
  // Reads leading digits and stops at the first other character: "12_Unit" gives 1, then 1 * 10 +
  // 2 = 12, while "Unit_12" gives 0.
  if (obj == nullptr) return 0;
  const std::string& name = obj->Name();
  int n = 0;
  bool any = false;
  for (char c : name) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    any = true;
  }
  return any ? n : 0;
}
}  // namespace

OUnit::OUnit() = default;
OUnit::~OUnit() = default;

// --- set-up ------------------------------------------------------------------------------------

void OUnit::SetData(const Args& args) {
  // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a missing
  // or differently typed argument leaves player 0 and a record holding just the number from the
  // name.
  int playerpos = 0;
  BattleSetupInput::Unit record;
  record.Idx = UnitIdxFromName(GetObject());
  if (!args.empty()) {
    if (const int* p = std::any_cast<int>(&args[0])) playerpos = *p;
  }
  if (args.size() > 1) {
    if (auto* const* r = std::any_cast<BattleSetupInput::Unit*>(&args[1]); r != nullptr && *r != nullptr) {
      record = **r;
      // A record without a hero number keeps its other fields and takes the number from the
      // template's name.
      if (record.Idx == 0) record.Idx = UnitIdxFromName(GetObject());
    }
  }
  // This overload is virtual, so a kind that overrides it is reached from the argument form as
  // well.
  SetData(playerpos, record);
}

// The order matters: TUnit must be known before the skin fallback and the active skill read it,
// and the timers are cleared before the hero enters idle.
void OUnit::SetData(int playerpos, const BattleSetupInput::Unit& unit) {
  BattleObjBase::SetData({});
  if (boneFollower.Get() == nullptr && BaseAtkPos.Get() != nullptr)
    boneFollower = BaseAtkPos->GetComponent<engine::anim::BoneFollower>();
  PlayerPos = playerpos;
  SetBodySize(1.0f, 2.0f);
  BodyOffset = engine::Vec2{0.0f, 1.0f};
  for (std::size_t i = 0; i < Shadows.size(); ++i) {
    // Slot 1 is shown when IsMotionShadow is set, slot 0 when it is not. With the flag false, i =
    // 0 compares false == false and is activated, while i = 1 compares true == false and is
    // hidden.
    if (engine::Object* s = Shadows[i].Get()) s->SetActive((i == 1) == IsMotionShadow);
  }

  Data = unit;
  m_UnitIdx = unit.Idx;
  m_TeamUpCnt = {};
  const ToolData* td = Tables();
  TUnit = td != nullptr ? td->Get_TUnitInfo(m_UnitIdx) : nullptr;
  // The damage rules are built for one hero number, so a new record drops them and Damage() makes
  // them again on demand.
  m_Damage.reset();

  std::string skin;
  // The deck's chosen skin wins. The kind's own costume is used when no skin is set or the skin
  // table gives no costume.
  if (td != nullptr && unit.Skin > 0) {
    if (const TSkinInfoData* s = td->Get_TSkinInfo(unit.Skin)) skin = s->Costume;
  }
  if (skin.empty() && TUnit != nullptr) skin = TUnit->Costume;

  if (engine::anim::SkeletonAnimation* spine = Spine.Get()) {
    // Proc advances the skeleton by AniUpdate, which keeps the animation events inside the hero's
    // own step and stops them once the battle has ended.
    spine->manualUpdate = true;
    HookSpine();
    if (spine->IsValid()) {
      if (!skin.empty() && !spine->SetSkin(skin)) engine::Log::Debug("[OUnit] hero {} has no skin {}", m_UnitIdx, skin);
      spine->SetSlotsToSetupPose();
      spine->SetAlpha(1.0f);
    }
  }

  CoolTime.Init(0.0f);
  CastingTime.Init(0.0f);
  CoolTimeCnt = 0;
  Target = nullptr;
  m_TargetEndId = 0;
  m_FadeTime = m_FadeMax = 0.0f;
  // Needs TUnit from above, as the skill's card number comes from that record.
  SetActiveSkillInit();
  StateChange(EState::idle, 0.0f, 0.0f);
  ClickCB = [this] { ShowAtkDisUICB(); };
}

void OUnit::SetSlotUI(UnitSlotView* slot) {
  UI = slot;
  if (UI != nullptr) UI->SetData(this);
}

void OUnit::OnPlay() {
  // The snapshot is taken before the base starts the hero, so play begins with its damage records
  // in place.
  SetPlayDmgData();
  BattleObjBase::OnPlay();
}

void OUnit::SetStartLV() {
  // Raises LV to the start-select count but does not lower it: with LV 3 and a count of 2 it stays
  // 3.
  if (const StatMng_Player* stat = Stat()) LV = std::max(LV, stat->GetStartSelectCard(GetUnitIdx()));
}

void OUnit::PlayAppearFade(float startAlpha, float time) {
  engine::anim::SkeletonAnimation* spine = Spine.Get();
  if (spine == nullptr) return;
  spine->SetAlpha(startAlpha);
  m_FadeStart = startAlpha;
  // A time of zero or less leaves m_FadeMax at 0, which makes Proc skip the fade, so the full
  // alpha is set right here.
  m_FadeMax = std::max(time, 0.0f);
  m_FadeTime = 0.0f;
  if (m_FadeMax <= 0.0f) spine->SetAlpha(1.0f);
}

// Falls back to the number from set-up when the kind has no table record, so stat look-ups still
// have a key.
int OUnit::GetUnitIdx() const { return TUnit != nullptr ? TUnit->Unit : m_UnitIdx; }

EElement OUnit::GetElement() const {
  const StatMng_Player* stat = Stat();
  return stat != nullptr ? stat->GetElement(GetUnitIdx()) : EElement::None;
}

void OUnit::OnDestroy() {
  // The skeleton's listeners capture this hero as a raw pointer, so they have to be removed before
  // it goes away.
  UnhookSpine();
  // The target may already be gone (the whole scene unloads): only a live one is unhooked.
  if (OEnemy* t = m_TargetRef.Get(); t != nullptr && m_TargetEndId != 0) t->RemoveEndCB(m_TargetEndId);
  Target = nullptr;
  m_TargetRef.Reset();
  BattleObjBase::OnDestroy();
}

// Safe to repeat: an already hooked skeleton returns at once. Proc calls it each frame, so a
// skeleton that was not yet valid during SetData gets its listeners later.
void OUnit::HookSpine() {
  engine::anim::SkeletonAnimation* spine = Spine.Get();
  if (spine == m_HookedSpine) return;
  UnhookSpine();
  if (spine == nullptr || !spine->IsValid()) return;
  m_HookedSpine = spine;
  m_SpineEventListener = spine->State().AddEventListener([this](engine::anim::TrackEntry&, const engine::anim::Event& e) {
    if (e.Name() == "attack") StartActiveAtk();
  });
  m_SpineCompleteListener = spine->State().AddCompleteListener([this](engine::anim::TrackEntry& entry) {
    // Looping entries complete on each pass and must not end their state, so they are filtered out
    // here.
    if (!entry.loop) SpineAnimComplate(entry);
  });
}

void OUnit::UnhookSpine() {
  // m_HookedSpine is a raw pointer, so it is dereferenced just while Spine still resolves to that
  // same object.
  if (m_HookedSpine != nullptr && Spine.Get() == m_HookedSpine && m_HookedSpine->IsValid()) {
    m_HookedSpine->State().RemoveListener(m_SpineEventListener);
    m_HookedSpine->State().RemoveListener(m_SpineCompleteListener);
  }
  m_HookedSpine = nullptr;
  m_SpineEventListener = m_SpineCompleteListener = 0;
}

// --- state machine -----------------------------------------------------------------------------

void OUnit::StartSpineAnimPlay(EState ani) {
  engine::anim::SkeletonAnimation* spine = Spine.Get();
  if (spine == nullptr || !spine->IsValid()) return;
  spine->SetAnimation(0, StateName(ani), IsLoopState(ani));
}

// Every switch goes through here so that animation, State and per-frame routine change together.
// The routine is installed before the state's StateChange_ hook runs, so a hook that switches
// state again has its own choice of routine stay in place.
void OUnit::StateChange(EState state, float delta, float run) {
  if (static_cast<int>(state) < 0 || static_cast<int>(state) > static_cast<int>(EState::charge_idle)) state = EState::idle;
  StartSpineAnimPlay(state);
  SetProcCB(nullptr);
  State = state;
  switch (state) {
    case EState::idle:
      SetProcCB([this](float d, float r) { Proc_Idle(d, r); });
      StateChange_Idle();
      break;
    case EState::attack:
      SetProcCB([this](float d, float r) { Proc_Attack(d, r); });
      StateChange_Attack();
      break;
    case EState::attack_start:
      SetProcCB([this](float d, float r) { Proc_Attack_Start(d, r); });
      StateChange_Attack_Start();
      break;
    case EState::attack_idle:
      SetProcCB([this](float d, float r) { Proc_Attack_Idle(d, r); });
      StateChange_Attack_Idle();
      break;
    case EState::attack_end:
      SetProcCB([this](float d, float r) { Proc_Attack_End(d, r); });
      StateChange_Attack_End();
      break;
    case EState::charge:
      SetProcCB([this](float d, float r) { Proc_Charge(d, r); });
      StateChange_Charge();
      break;
    case EState::charge_idle:
      SetProcCB([this](float d, float r) { Proc_Charge_Idle(d, r); });
      StateChange_Charge_Idle();
      break;
  }
  // Passing the frame's delta lets the new state act in the same frame; passing 0 puts its routine
  // off until it is next run. Proc_Attack_Idle uses the first form, so a hero leaving the casting
  // wait can look for an enemy without losing a frame.
  if (!Utile_Class_Math::CheckBelowZero(delta) && HasProcCB()) RunProcCB(delta, run);
}

// The skeleton goes first, since its events can start timers or change the state. The timers and
// the routine below then work on the result within the same frame.
void OUnit::Proc(float deltatime, float runtime) {
  if (IsBattleEnd()) return;
  if (engine::anim::SkeletonAnimation* spine = Spine.Get(); spine != nullptr && spine->IsValid()) {
    HookSpine();
    spine->AniUpdate(deltatime);
    if (m_FadeMax > 0.0f && m_FadeTime < m_FadeMax) {
      m_FadeTime = std::min(m_FadeTime + deltatime, m_FadeMax);
      // Moves linearly from the start alpha to 1: from 0.2, halfway through the time, 0.2 + 0.8 *
      // 0.5 = 0.6.
      spine->SetAlpha(m_FadeStart + (1.0f - m_FadeStart) * (m_FadeTime / m_FadeMax));
    }
  }
  TimeCheck(deltatime);
  if (ActiveSkillTime.IsPlay()) {
    ActiveSkillTime.Update(-deltatime);
    // Reached just while the timer was still running at the start of this step, so the slot's mark
    // is switched on once, in the frame the wait ends.
    if (ActiveSkillTime.IsEnd() && UI != nullptr) UI->SetActiveSkillState(1);
  }
  // The cool time only runs on what is left of the frame once the casting time is over.
  const float rest = CastingTime.Update(-deltatime);
  CoolTime.Update(-rest);
  if (HasProcCB()) RunProcCB(deltatime, runtime);
  SetGauge();
}

// The cool time is tested first, which spares the map search while the hero is waiting. On success
// it also has a side effect: the first enemy of the map's list becomes the target.
bool OUnit::Check_Proc_Idle_End() {
  if (!CoolTime.IsEnd()) return false;
  OMap* map = Map();
  if (map == nullptr) return false;
  std::vector<OEnemy*> enemys = map->GetPlayEnemys(GetAtk_DIS(0, 0.0f, 0.0f, true), true, IsSearchStealth());
  if (enemys.empty()) return false;
  SetTargetPos(static_cast<BattleObjBase*>(enemys.front()));
  return true;
}

void OUnit::Proc_Idle(float deltatime, float runtime) {
  (void)deltatime, (void)runtime;
  // Both waits have to be over: the casting time here, the cool time inside the check. The zero
  // delta keeps the attack routine from running inside this call.
  if (CastingTime.IsEnd() && Check_Proc_Idle_End()) StateChange(EState::attack, 0.0f, 0.0f);
}

void OUnit::Proc_Attack_Idle(float deltatime, float runtime) {
  if (CastingTime.IsEnd()) StateChange(EState::idle, deltatime, runtime);
}

void OUnit::SpineAnimComplate(const engine::anim::TrackEntry& trackEntry) {
  engine::anim::SkeletonAnimation* spine = Spine.Get();
  // An attack that ends before its casting time holds in attack_idle, provided the skeleton has
  // that animation. Otherwise the hero returns to idle, where Proc_Idle still waits for the
  // casting time.
  if (trackEntry.Animation().name == "attack" && CastingTime.IsPlay() && spine != nullptr &&
      spine->HasAnimation("attack_idle")) {
    StateChange(EState::attack_idle, 0.0f, 0.0f);
    return;
  }
  StateChange(EState::idle, 0.0f, 0.0f);
}

void OUnit::StartActiveAtk() {
  SND_Play(EObjSndMode::Atk);
  // An "attack" event fired in another state plays the sound but leaves the main attack's cool
  // time alone. Attack number 0 is the main attack, and its acceleration stat is applied.
  if (State == EState::attack) StartCoolTime(GetCoolTime(0, true), 0);
}

// --- timers ------------------------------------------------------------------------------------

void OUnit::StartCoolTime(float cooltime, int atk) {
  const auto kind = static_cast<EUnitName>(GetUnitIdx());
  // For these three kinds the casting time is left untouched here, so nothing but the cool time is
  // restarted.
  if (kind != EUnitName::Dian_Wei && kind != EUnitName::Zhao_Yun && kind != EUnitName::Cao_Cao)
    SetCastingTime(GetCastingTime(atk));
  SetCoolTime(cooltime);
  SetGauge();
}

void OUnit::SetCoolTime(float time) {
  CoolTime.Init(std::max(time, COOLTIME_MIN));
  // Counted before the chip's roll, so a cool time that the chip ends at once still adds to the
  // number.
  ++CoolTimeCnt;
  // A chip may end the new cool time at once.
  if (const StatMng_Player* stat = Stat()) {
    // Clearing Now alone keeps Max, which AddCoolTime_Ratio and the gauge use as their full
    // length.
    if (stat->ChipOps.Effects.COOLTIME_INIT_UNIT_ATK_PROB.Roll(Rand())) CoolTime.Now = 0.0f;
  }
}

// Changes a running wait within 0..Max and leaves a finished one finished. With Now 2 and Max 5,
// adding 4 gives 5 and adding -3 gives 0.
void OUnit::AddCoolTime(float time) {
  if (!CoolTime.IsPlay()) return;
  CoolTime.Now = std::clamp(CoolTime.Now + time, 0.0f, CoolTime.Max);
}

// Scales the remaining time, not the full length: with Now 4 and Max 5, a ratio of 0.5 leaves 2
// and a ratio of 2 is held at 5.
void OUnit::MulCoolTime(float ratio) {
  if (!CoolTime.IsPlay()) return;
  CoolTime.Now = std::clamp(CoolTime.Now * ratio, 0.0f, CoolTime.Max);
}

bool OUnit::HasActiveSkill() const { return TUnit != nullptr && TUnit->ActiveSkill.Card > 0; }

void OUnit::SetActiveSkillInit() {
  BattleHost* battle = BATTLEHOST();
  UnitBattleHooks* hooks = Hooks();
  // A card can be applied through the battle host or through the map's SelectCard hook. With
  // neither, or with no skill card, the skill's timer is set to zero length.
  const bool canPick = battle != nullptr || (hooks != nullptr && hooks->SelectCard);
  if (HasActiveSkill() && canPick) {
    // The card's options give the skill its stats under attack 1000. A card that brings a hero
    // into play (the kind's own play card shares the number in our tables) would load this
    // hero again from inside its own set-up, slot after slot: such a card is not applied.
    const ToolData* td = Tables();
    const int idx = TUnit->ActiveSkill.Card;
    const TCardInfoData* card = td != nullptr ? td->Get_TCardInfo(idx) : nullptr;
    const bool bringsHero = card != nullptr && std::any_of(card->Options.begin(), card->Options.end(), [](const OptionInfo& o) {
      return o.Type == EOptionType::Active || o.Type == EOptionType::Use_Card;
    });
    if (card != nullptr && !bringsHero) {
      if (battle != nullptr)
        battle->SelectCard(PlayerPos, idx, false);
      else
        hooks->SelectCard(PlayerPos, idx);
    }
    // Comes after the card, because the cool time is read from stats under attack 1000 that the
    // card's options supply.
    SetActiveSkillCoolTime();
  } else {
    ActiveSkillTime.Init(0.0f);
  }
}

void OUnit::SetActiveSkillCoolTime() { ActiveSkillTime.Init(GetCoolTime(UnitActiveSkillIdx, true)); }

void OUnit::StartActiveSkill() { SetActiveSkillCoolTime(); }

void OUnit::SetGauge() {
  if (UI == nullptr) return;
  // Share of the wait still left, so the main gauge empties as time passes: Now 3 of Max 12 gives
  // 0.25. A zero Max is answered before the division.
  auto remain = [](const TimeInfo& t) {
    if (t.Max == 0.0f) return 1.0f;
    return std::clamp(t.Now / t.Max, 0.0f, 1.0f);
  };
  float main = 0.0f;
  // The casting time takes precedence, since the cool time stands still until it is over. With
  // neither running, the gauge is 0.
  if (CastingTime.IsPlay())
    main = remain(CastingTime);
  else if (CoolTime.IsPlay())
    main = remain(CoolTime);
  UI->SetGauge(main);
  // Runs the other way from the main gauge and fills up: Now 3 of Max 12 gives 1 - 0.25 = 0.75.
  // Without a skill wait, Max is 0 and the gauge stays empty.
  const float active =
      ActiveSkillTime.Max == 0.0f ? 0.0f : std::clamp(1.0f - ActiveSkillTime.Now / ActiveSkillTime.Max, 0.0f, 1.0f);
  UI->SetActiveGauge(active);
}

// --- the running battle ------------------------------------------------------------------------

UnitBattleHooks* OUnit::Hooks() const {
  // The hooks are a component on the map's own object, so a hero without a map has none and
  // callers must handle null.
  OMap* map = Map();
  return map != nullptr && map->GetObject() != nullptr ? map->GetObject()->GetComponent<UnitBattleHooks>() : nullptr;
}

const ToolData* OUnit::Tables() const {
  if (const ToolData* td = TDATA()) return td;
  const UnitBattleHooks* hooks = Hooks();
  return hooks != nullptr ? hooks->Tables : nullptr;
}

// With neither a battle host nor an IsEnd hook the battle counts as running, so Proc keeps going.
bool OUnit::IsBattleEnd() const {
  if (const BattleHost* battle = BATTLEHOST()) return battle->IsEnd();
  const UnitBattleHooks* hooks = Hooks();
  return hooks != nullptr && hooks->IsEnd && hooks->IsEnd();
}

float OUnit::BattleRuntime() const {
  if (const BattleHost* battle = BATTLEHOST()) return battle->Runtime();
  const UnitBattleHooks* hooks = Hooks();
  return hooks != nullptr && hooks->Runtime ? hooks->Runtime() : 0.0f;
}

bool OUnit::IsGradeSearch() const {
  if (const BattleHost* battle = BATTLEHOST()) return battle->IsGradeSearch();
  const UnitBattleHooks* hooks = Hooks();
  return hooks != nullptr && hooks->IsGradeSearch && hooks->IsGradeSearch();
}

int OUnit::StageLV() const {
  if (const BattleHost* battle = BATTLEHOST()) {
    // A host without a stage level does not settle the answer: the hook is asked next, then 0 is
    // used.
    if (const std::optional<int> lv = battle->StageLV()) return *lv;
  }
  const UnitBattleHooks* hooks = Hooks();
  return hooks != nullptr && hooks->StageLV ? hooks->StageLV() : 0;
}

// --- stats -------------------------------------------------------------------------------------

StatMng_Player* OUnit::Stat() const {
  // The map's stat manager is preferred, and the host is asked when the map is absent or has none
  // for this player. The result can be null, which the getters below turn into 0, false or no
  // element.
  OMap* map = Map();
  if (map != nullptr) {
    if (StatMng_Player* s = map->GetPlayerStat(PlayerPos)) return s;
  }
  if (BattleHost* battle = BATTLEHOST()) return battle->GetPlayerStat(PlayerPos);
  return nullptr;
}

float OUnit::GetStat(int atk, EOptionType op) const {
  const StatMng_Player* stat = Stat();
  return stat != nullptr ? stat->GetStat(GetUnitIdx(), atk, op) : 0.0f;
}

bool OUnit::IsUseSubAtk(int atk) const {
  const StatMng_Player* stat = Stat();
  return stat != nullptr && stat->IsUseSubAtk(GetUnitIdx(), atk);
}

namespace {
// Shared shape of the simple stats: a base key, a percentage key and a flat key of the same attack
// number, combined by Calc_Stat.
float Calc3(const OUnit& u, int atk, EOptionType b, EOptionType p, EOptionType a) {
  return static_cast<float>(GameValue::Calc_Stat(u.GetStat(atk, b), u.GetStat(atk, p), u.GetStat(atk, a)));
}
}  // namespace

float OUnit::GetCastingTime(int atk) const {
  return Calc3(*this, atk, EOptionType::CastingBase, EOptionType::Casting_Per, EOptionType::Casting);
}
float OUnit::GetInterval(int atk) const {
  return Calc3(*this, atk, EOptionType::IntervalBase, EOptionType::Interval_Per, EOptionType::Interval);
}
float OUnit::GetSize(int atk) const {
  return Calc3(*this, atk, EOptionType::Size_Base, EOptionType::Size_Per, EOptionType::Size);
}
float OUnit::GetArea(int atk) const {
  return Calc3(*this, atk, EOptionType::AreaBase, EOptionType::Area_Per, EOptionType::Area);
}
float OUnit::GetPull(int atk) const {
  return Calc3(*this, atk, EOptionType::PullBase, EOptionType::Pull_Per, EOptionType::Pull);
}
float OUnit::GetStart(int atk) const {
  return Calc3(*this, atk, EOptionType::StartBase, EOptionType::Start_Per, EOptionType::Start);
}
float OUnit::GetEnd(int atk) const {
  return Calc3(*this, atk, EOptionType::EndBase, EOptionType::End_Per, EOptionType::End);
}
float OUnit::GetMove_DIS(int atk, bool isaddbunker) const {
  (void)isaddbunker;
  return Calc3(*this, atk, EOptionType::Move_Dis_Base, EOptionType::Move_Dis_Per, EOptionType::Move_Dis);
}
// The caller's per and add join the hero's own percentage and flat stats before the formula, so
// they act as further bonuses of the same kind and not as a second multiplier.
float OUnit::GetAtk_DIS(int atk, float per, float add, bool isaddbunker) const {
  (void)isaddbunker;
  return static_cast<float>(GameValue::Calc_Stat(GetStat(atk, EOptionType::Atk_Dis_Base),
                                                 GetStat(atk, EOptionType::Atk_Dis_Per) + per,
                                                 GetStat(atk, EOptionType::Atk_Dis) + add));
}
float OUnit::GetSpeed(int atk, float bvalue, float per, float add) const {
  return static_cast<float>(GameValue::Calc_Stat(GetStat(atk, EOptionType::SpeedBase) + bvalue,
                                                 GetStat(atk, EOptionType::Speed_Per) + per,
                                                 GetStat(atk, EOptionType::Speed) + add));
}
// Stats are floats, so the bonus is rounded to a whole number before it joins the caller's count:
// add 1 with a stat of 2 gives 3.
int OUnit::GetCnt(int atk, int add) const { return add + Utile_Class_Math::RoundToint(GetStat(atk, EOptionType::Add)); }
int OUnit::GetPiercing(int atk, int add) const {
  return add + Utile_Class_Math::RoundToint(GetStat(atk, EOptionType::Piercing));
}
int OUnit::GetReflection(int atk) const { return Utile_Class_Math::RoundToint(GetStat(atk, EOptionType::Reflection)); }

// Acceleration divides while the other factors multiply, so it shortens the wait with falling
// effect. For a Calc_Stat result of 10, mul -0.2, acceleration 0.25 and dungeon factor 1, the time
// is 0.8 * 10 / 1.25 = 6.4 seconds.
float OUnit::GetCoolTime(int atk, bool IsUseAcc) const {
  const double base = GameValue::Calc_Stat(GetStat(atk, EOptionType::CoolTimeBase), GetStat(atk, EOptionType::CoolTime_Per),
                                           GetStat(atk, EOptionType::CoolTime));
  const double mul = GetStat(atk, EOptionType::CoolTime_Mul_Per);
  const double dungeon = GetDungeonBuffCoolTimeMul(atk);
  const double acc = IsUseAcc ? 1.0 + GetStat(atk, EOptionType::CoolTime_Acc_Per) : 1.0;
  return static_cast<float>(dungeon * (1.0 + mul) * base / acc);
}

// The bonuses multiply one another, and a value below 1 shortens the wait: a buff of -0.1 and an
// element bonus of -0.2 give 0.9 * 0.8 = 0.72.
float OUnit::GetDungeonBuffCoolTimeMul(int atk) const {
  const BattleInfo* info = BATTLEINFO();
  if (info == nullptr || info->Content != EContentType::Stage_Dungeon_Horde) return 1.0f;
  float f = 1.0f + GetStat(atk, EOptionType::CoolTime_Buff_Mul_Per);
  OMap* map = Map();
  std::vector<OUnit*> units = map != nullptr ? map->GetAllUnits(PlayerPos) : std::vector<OUnit*>{};
  if (const float alone = GetStat(atk, EOptionType::CoolTime_Mul_Per_ElementAlone); alone != 0.0f) {
    const EElement own = GetElement();
    const auto same = std::count_if(units.begin(), units.end(), [own](OUnit* u) { return u->GetElement() == own; });
    // The count includes this hero when it is in the list, so 1 means that no other hero of the
    // player shares its element.
    if (same == 1) f *= 1.0f + alone;
  }
  const auto it = std::find(units.begin(), units.end(), this);
  const auto index = it - units.begin();
  // Applies to the first two heroes in the map's list order. A hero not in the list gets no such
  // bonus.
  if (it != units.end() && index <= 1) {
    if (const float edge = GetStat(atk, EOptionType::CoolTime_Mul_Per_Edge); edge != 0.0f) f *= 1.0f + edge;
  }
  if (const float rankUp = GetStat(atk, EOptionType::CoolTime_Mul_Per_RankUP); rankUp != 0.0f) {
    // The bonus grows with each rank above the first: -0.1 at rank 3 gives -0.1 * 2 + 1 = 0.8. The
    // floor of 0.01 keeps a large negative bonus from making the factor zero or negative.
    const float g = rankUp * static_cast<float>(GetRank().first - 1) + 1.0f;
    f *= std::max(g, 0.01f);
  }
  return f;
}

// --- targets -----------------------------------------------------------------------------------

void OUnit::SetTargetPos(BattleObjBase* target) {
  // The old target's callback goes first; left in place, the end of that enemy would clear the new
  // Target.
  if (OEnemy* old = m_TargetRef.Get(); old != nullptr && m_TargetEndId != 0) old->RemoveEndCB(m_TargetEndId);
  m_TargetEndId = 0;
  Target = target != nullptr ? target->AsEnemy() : nullptr;
  m_TargetRef = Target;
  if (Target != nullptr) {
    // The callback holds a checkable reference, so an enemy that outlives the hero ends without
    // touching it.
    const engine::Ref<OUnit> self(this);
    m_TargetEndId = Target->SetEndCB([self](BattleObjBase* t) {
      if (OUnit* u = self.Get()) u->TargetDie(t);
    });
  }
  // A null target clears Target but keeps the last TargetPos and the facing.
  if (target != nullptr) SetTargetPos(target->GetOffsetPosition());
}

void OUnit::TargetDie(BattleObjBase* target) {
  (void)target;
  // The end list is cleared by the ender; only forget our entry.
  m_TargetEndId = 0;
  Target = nullptr;
}

void OUnit::SetTargetPos(engine::Vec3 pos) {
  TargetPos = pos;
  const float dx = pos.x - GetOffsetPosition().x;
  engine::anim::SkeletonAnimation* spine = Spine.Get();
  // A target straight above or below gives no side to turn to, so the present facing is kept.
  if (spine == nullptr || Utile_Class_Math::CheckFloatZero(dx)) return;
  // Skeletons are drawn facing left: a target to the right flips them.
  spine->SetFlipX(dx > 0.0f);
  // The pose is rebuilt before the bone follower reads it, so that GetAtkPosition gives the muzzle
  // on the new side within this same call chain.
  if (spine->IsValid()) spine->RefreshPose();
  if (engine::anim::BoneFollower* bf = boneFollower.Get()) bf->Refresh();
}

engine::Vec3 OUnit::GetAtkPosition() const {
  if (const engine::Object* marker = BaseAtkPos.Get()) return marker->Position();
  return GetOffsetPosition();
}

// Sorting works on the caller's own list, so its order may differ afterwards. Without a map the
// first entry is returned as it stands.
OEnemy* OUnit::GetTargetNearEnemy(std::vector<OEnemy*>& enemys) {
  if (enemys.empty()) return nullptr;
  if (OMap* map = Map()) map->SortNear(GetAtkPosition(), enemys);
  return enemys.front();
}

// With no enemies the shot still gets a destination, a random map position, or a default vector
// when there is no map.
engine::Vec3 OUnit::GetTargetNearPos(std::vector<OEnemy*>& enemys) {
  if (OEnemy* e = GetTargetNearEnemy(enemys)) return e->GetOffsetPosition();
  OMap* map = Map();
  return map != nullptr ? map->GetRandomPosition(-1.0f) : engine::Vec3{};
}

void OUnit::StartMuzzleEff(EEffName effname) {
  OMap* map = Map();
  if (map == nullptr) return;
  OEff* eff = map->Load_Eff(effname, GetElement(), GetUnitIdx());
  if (eff == nullptr) return;
  if (auto* timer = dynamic_cast<OEff_Timer*>(eff)) timer->SetTime(0.3f);
  eff->SetPosition(GetAtkPosition());
  const float facing = Spine.Get() != nullptr && Spine->FlipX() ? -1.0f : 1.0f;
  // The effect's x scale is the opposite of facing: a hero flipped to the right gives 1, an
  // unflipped one gives -1 and so a mirrored flash.
  if (engine::Object* o = eff->GetObject()) o->SetLocalScale(engine::Vec3{-facing, 1.0f, 1.0f});
  eff->TriggerCB = nullptr;
  eff->OnPlay();
}

void OUnit::ShowAtkDisUICB() {
  OMap* map = Map();
  if (map == nullptr) return;
  // Uses the same range call as the idle check, so the circle shown matches the distance at which
  // the hero starts to attack.
  map->SetArea(GetAtk_DIS(0, 0.0f, 0.0f, true));
  map->DisableArea_Timer(2.5f);
}

int OUnit::TeamUpCnt(int atk) const {
  // Attack 101 maps to slot 1. Numbers outside 100-102 have no slot and read as 0, which keeps the
  // index within the array.
  return atk >= 100 && atk <= 102 ? m_TeamUpCnt[static_cast<std::size_t>(atk - 100)] : 0;
}

void OUnit::NoteTeamUp(int atk) {
  if (atk >= 100 && atk <= 102) ++m_TeamUpCnt[static_cast<std::size_t>(atk - 100)];
}
