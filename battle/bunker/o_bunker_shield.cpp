// The shield's passive skills: mines around the bunker that explode and leave a fire field, a
// barrier that strikes enemies touching the bunker and burns them, and the dodge chance.
#include <algorithm>
#include <cmath>

#include "battle/bunker/o_bunker.h"
#include "tables/active_condition.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "battle/effects/o_eff.h"
#include "battle/effects/o_eff_timer.h"
#include "battle/map/o_map.h"
#include "battle/values/battle_info.h"
#include "battle/values/game_value.h"
#include "battle/field/battle_host.h"
#include "engine/core/object.h"
#include "user/util/utile_class_math.h"

namespace {
using Math = Utile_Class_Math;
constexpr float kRef = GameValue::REF_DIS_SCALE;

// Both helpers run after loading and before OnPlay. Callers pass twice a radius as scale, so a
// radius of 1.5 gives a scale of 3.
void Place(OEff* eff, engine::Vec3 pos, float scale) {
  eff->SetPosition(pos);
  eff->GetObject()->SetLocalScale({scale, scale, scale});
}

void SetLife(OEff* eff, float time) {
  // A timer effect takes its life through SetTime, other effects through the casting time.
  if (auto* t = dynamic_cast<OEff_Timer*>(eff)) t->SetTime(time);
  else eff->SetCastingTime(time);
}
}  // namespace

bool OBunker::IsShieldUpgradeOpen() const {
  // The hook's answer is final, so neither the record nor the condition is asked after it.
  if (Hooks.IsShieldOpen) return Hooks.IsShieldOpen();
  // The lobby's lock, taken into the player's record when the battle was set up.
  if (const BattleInfo::PlayerInfo* player = PlayerRecord(); player != nullptr && player->ShieldOpen) return true;
  const ToolData* td = TD();
  const TActiveConditionGroupData* cond = td != nullptr ? td->GetActiveCondition(EContentType::HQ_Shield_Upgrade, 0) : nullptr;
  // No tool data or no condition entry counts as open.
  if (cond == nullptr) return true;
  // Locked content adds nothing unless the battle can answer the condition.
  if (const BattleHost* battle = BATTLEHOST()) {
    if (const ConditionFacts* facts = battle->Facts()) return cond->IsActive(*facts);
  }
  return false;
}

float OBunker::GetShieldSkillValue(int idx) const {
  // A skill without an entry reads as 0, which is how a locked shield ends up without effect.
  auto it = ShieldSkillValue.find(idx);
  return it == ShieldSkillValue.end() ? 0.0f : it->second;
}

const TShieldSkillData* OBunker::ShieldRecord(int idx) const {
  const ToolData* td = TD();
  return td != nullptr ? td->Get_TShieldSkill(idx) : nullptr;
}

void OBunker::ShieldSkillInit() {
  // Cleared first, so values from an earlier set-up cannot survive when the shield is locked now.
  ShieldSkillValue.clear();
  const ToolData* td = TD();
  const BattleInfo::PlayerInfo* player = PlayerRecord();
  if (td != nullptr && player != nullptr && IsShieldUpgradeOpen()) {
    const BattleInfo::PlayerInfo& p = *player;
    for (const TShieldSkillData* s : td->Get_TShieldSkills())
      ShieldSkillValue[s->Idx] = BunkerShieldFigures::GetSkillValue(*td, p.ShieldLV, p.ShieldSkillLv, s->Idx, true);
  }
  // The table value is a percentage: 15 becomes a chance of 0.15.
  ShieldDodge = GetShieldSkillValue(6) / 100.0f;
  // Runs after the values are filled, because it reads skill 1 to decide whether to lay mines.
  ShieldMineInit();
  ShieldBarrierInit();
}

std::vector<BattleObjBase*> OBunker::LiveEnemiesAround(engine::Vec3 pos, float dis) {
  OMap* map = Map();
  if (map == nullptr) return {};
  std::vector<BattleObjBase*> list = map->GetPlayEnemys<BattleObjBase>(pos, dis, true, false);
  // Callers may dereference every entry of the returned list without a null check.
  list.erase(std::remove_if(list.begin(), list.end(), [](BattleObjBase* e) { return e == nullptr || e->IsDie(); }),
             list.end());
  return list;
}

void OBunker::ShieldDamage(BattleObjBase* enemy, float per) {
  // Checked again here because callers walk a list taken earlier, and an enemy may have died
  // since.
  if (enemy == nullptr || enemy->IsDie()) return;
  enemy->OnDamage(this, -1, static_cast<float>(Damage().GetDamage_ShieldSkill(per)), false, true);
}

// --- mines --------------------------------------------------------------------------------------

void OBunker::ShieldMineInit() {
  // Mines of an earlier set-up go first, otherwise a second call would leave two rings.
  for (auto& mine : ShieldMines) {
    if (OEff* e = mine.Get()) e->Remove();
  }
  ShieldMines.clear();
  OMap* map = Map();
  const TShieldSkillData* rec = ShieldRecord(1);
  if (map == nullptr || rec == nullptr || Math::CheckBelowZero(GetShieldSkillValue(1))) return;
  // Record 1 holds the mine count, then the ring radius, the trigger distance and the blast
  // radius, the last three scaled by kRef.
  const int n = Math::RoundToint(rec->Values[0]);
  if (n <= 0) return;
  const float r = rec->Values[1] * kRef;
  for (int i = 0; i < n; ++i) {
    OEff* mine = map->Load_Eff(EEffName::Bunker_Shield_Mine, EElement::None, 0);
    // A failed load leaves a gap in the ring, and the other mines keep their angles.
    if (mine == nullptr) continue;
    // Mines are spread evenly round the bunker: with n = 4 the angles are 0, -90, -180 and -270
    // degrees.
    mine->SetPosition(GetOffsetPosition() + Math::AngleToDir(-360.0f / static_cast<float>(n) * static_cast<float>(i)) * r);
    mine->OnPlay();
    ShieldMines.emplace_back(mine);
  }
}

void OBunker::Proc_ShieldMine() {
  if (ShieldMines.empty() || !BattlePlaying()) return;
  const TShieldSkillData* rec = ShieldRecord(1);
  if (rec == nullptr) return;
  const float t = rec->Values[2] * kRef;
  // Walked from the back, so erasing an entry does not shift those still to be visited.
  for (std::size_t i = ShieldMines.size(); i-- > 0;) {
    OEff* mine = ShieldMines[i].Get();
    // A mine that ended by other means is only forgotten and does not explode.
    if (mine == nullptr || !mine->IsPlay) {
      ShieldMines.erase(ShieldMines.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const engine::Vec3 pos = mine->GetPosition();
    if (LiveEnemiesAround(pos, t).empty()) continue;
    // The entry is dropped before the blast, so one mine explodes once, and the blast uses the
    // position copied above, not the removed effect.
    ShieldMines.erase(ShieldMines.begin() + static_cast<std::ptrdiff_t>(i));
    mine->Remove();
    Start_ShieldMine_Explosion(pos);
  }
}

void OBunker::Start_ShieldMine_Explosion(engine::Vec3 pos) {
  OMap* map = Map();
  const TShieldSkillData* rec = ShieldRecord(1);
  if (map == nullptr || rec == nullptr) return;
  const float R = rec->Values[3] * kRef;
  if (OEff* eff = map->Load_Eff(EEffName::Bunker_Shield_Mine_Explosion, EElement::None, 0)) {
    SetLife(eff, SHIELD_MINE_EXPLOSION_TIME);
    Place(eff, pos, 2.0f * R);
    // The effect is only for show. The damage is dealt once by the loop below, so a trigger here
    // would hit enemies again.
    eff->TriggerCB = nullptr;
    eff->OnPlay();
  }
  for (BattleObjBase* e : LiveEnemiesAround(pos, R)) ShieldDamage(e, GetShieldSkillValue(1));
  Start_ShieldFireField(pos);
}

void OBunker::Start_ShieldFireField(engine::Vec3 pos) {
  OMap* map = Map();
  const TShieldSkillData* rec = ShieldRecord(2);
  // Skill 2 may be missing while mines work; the explosion then leaves no fire.
  if (map == nullptr || rec == nullptr || Math::CheckBelowZero(GetShieldSkillValue(2))) return;
  OEff* eff = map->Load_Eff(EEffName::Bunker_Shield_Fire_Field, EElement::None, 0);
  if (eff == nullptr) return;
  SetLife(eff, rec->Values[1]);
  // On each interval the base effect offers its overlaps to TriggerCB, so an enemy that stays in
  // the fire is hit repeatedly.
  eff->SetIntervalTime(SHIELD_FIRE_FIELD_TIC);
  Place(eff, pos, 2.0f * rec->Values[0] * kRef);
  eff->TriggerCB = [this](OEff* e, BattleObjBase* t) { OnTrigger_ShieldFireField(e, t); };
  eff->OnPlay();
}

void OBunker::OnTrigger_ShieldFireField(OEff* eff, BattleObjBase* target) {
  (void)eff;
  // OEff::OnTrigger lets bunkers through as well as enemies, so the type must be checked here.
  if (target == nullptr || target->Type != BattleObjType::Enemy || target->IsDie()) return;
  ShieldDamage(target, GetShieldSkillValue(2));
}

// --- barrier --------------------------------------------------------------------------------------

void OBunker::ShieldBarrierInit() {
  ShieldBarrierCool = 0.0f;
  ShieldBarrierTouch.clear();
  // The entries are moved out and both end calls withdrawn before a timer is removed, so
  // ShieldBarrierDot_End cannot change the map during this walk.
  auto timers = std::move(ShieldBarrierDotTimers);
  ShieldBarrierDotTimers.clear();
  for (auto& [enemy, entry] : timers) {
    if (enemy != nullptr) enemy->RemoveEndCB(entry.enemyEndId);
    if (OEff* t = entry.timer.Get()) {
      t->RemoveEndCB(entry.timerEndId);
      t->Remove();
    }
  }
}

void OBunker::Proc_ShieldBarrier(float delta) {
  if (Math::CheckBelowZero(GetShieldSkillValue(4))) return;
  // The cooldown also runs down while the battle is not playing, since this comes before that
  // check.
  if (ShieldBarrierCool > 0.0f) ShieldBarrierCool -= delta;
  if (!BattlePlaying()) return;
  const engine::Vec3 o = GetOffsetPosition();
  const float mine = GetMaxBodySize();
  // A wider first search; the exact contact test follows for each enemy found.
  ShieldSkillEnemys = LiveEnemiesAround(o, mine + SHIELD_BARRIER_TOUCH_DIS);
  std::set<BattleObjBase*> touching;
  bool fresh = false;
  for (std::size_t i = ShieldSkillEnemys.size(); i-- > 0;) {
    BattleObjBase* e = ShieldSkillEnemys[i];
    const engine::Vec3 p = e->GetPosition();
    const float dist = std::hypot(p.x - o.x, p.y - o.y);
    // Body sizes are full widths, hence the half. With sizes 4 and 2, contact begins at a centre
    // distance of 3 plus the touch distance.
    const float gap = dist - ((mine + e->GetMaxBodySize()) * 0.5f + SHIELD_BARRIER_TOUCH_DIS);
    if (!Math::CheckBelowZero(gap)) continue;
    // Only an enemy that was not touching at the last check can set off the barrier; standing
    // against the bunker does not repeat it.
    if (ShieldBarrierTouch.count(e) == 0) fresh = true;
    touching.insert(e);
  }
  // Replaced on every check, even during the cooldown. An enemy that arrives while it runs is no
  // longer fresh afterwards, but one that leaves and returns is.
  ShieldBarrierTouch = std::move(touching);
  if (fresh && Math::CheckBelowZero(ShieldBarrierCool)) Start_ShieldBarrier();
}

void OBunker::Start_ShieldBarrier() {
  OMap* map = Map();
  const TShieldSkillData* rec = ShieldRecord(4);
  if (map == nullptr || rec == nullptr) return;
  const float R = rec->Values[0] * kRef;
  // Set only once the map and record are known, so a strike that could not start costs no
  // cooldown.
  ShieldBarrierCool = rec->Values[1];
  const engine::Vec3 o = GetOffsetPosition();
  if (OEff* eff = map->Load_Eff(EEffName::Bunker_Shield_Barrier, EElement::None, 0)) {
    SetLife(eff, rec->Values[2]);
    Place(eff, o, 2.0f * R);
    eff->TriggerCB = nullptr;
    eff->OnPlay();
  }
  const TShieldSkillData* burn = ShieldRecord(5);
  const bool burns = burn != nullptr && !Math::CheckBelowZero(GetShieldSkillValue(5));
  for (BattleObjBase* e : LiveEnemiesAround(o, R)) {
    ShieldDamage(e, GetShieldSkillValue(4));
    // The strike itself may have killed the enemy, and a dead one gets neither buff nor burn.
    if (!burns || e->IsDie()) continue;
    e->SetBuff(Math::RoundToint(burn->Values[1]), this);
    // The value of skill 5 is how long the burn lasts; its damage per tick comes from Values[0] of
    // the record.
    Start_ShieldBarrierDot(e, GetShieldSkillValue(5));
  }
}

void OBunker::Start_ShieldBarrierDot(BattleObjBase* target, float time) {
  OMap* map = Map();
  if (map == nullptr || target == nullptr) return;
  auto tick = [this, target](OEff*) { ShieldBarrierDot_Tic(target); };
  // An enemy has at most one burn entry, so strikes renew the burn and do not stack it.
  auto it = ShieldBarrierDotTimers.find(target);
  if (it != ShieldBarrierDotTimers.end()) {
    if (auto* t = dynamic_cast<OEff_Timer*>(it->second.timer.Get())) {
      t->SetTime(time, SHIELD_BARRIER_DOT_TIC, tick);  // a second strike restarts the burn
      return;
    }
    // The entry outlived its timer. Ending it takes the old end call off the enemy before a new
    // one is added.
    ShieldBarrierDot_End(target);
  }
  auto* timer = dynamic_cast<OEff_Timer*>(map->Load_Eff(EEffName::Timer, EElement::None, 0));
  if (timer == nullptr) return;
  timer->SetPosition(target->GetOffsetPosition());
  timer->SetTime(time, SHIELD_BARRIER_DOT_TIC, tick);
  DotEntry entry;
  entry.timer = engine::Ref<OEff>(timer);
  // Either side may end first. Both ids are kept so that the calls can be withdrawn later.
  entry.timerEndId = timer->SetEndCB([this, target](BattleObjBase*) { ShieldBarrierDot_End(target); });
  entry.enemyEndId = target->SetEndCB([this](BattleObjBase* e) { ShieldBarrierDot_EnemyDie(e); });
  // Stored before OnPlay, so an end call from the timer finds its entry.
  ShieldBarrierDotTimers[target] = entry;
  timer->OnPlay();
}

void OBunker::ShieldBarrierDot_Tic(BattleObjBase* target) {
  const TShieldSkillData* burn = ShieldRecord(5);
  if (burn == nullptr || target == nullptr || target->IsDie()) return;
  ShieldDamage(target, burn->Values[0]);
}

void OBunker::ShieldBarrierDot_End(BattleObjBase* target) {
  auto it = ShieldBarrierDotTimers.find(target);
  // A second call for the same enemy does nothing, which lets both end paths call this freely.
  if (it == ShieldBarrierDotTimers.end()) return;
  if (target != nullptr) target->RemoveEndCB(it->second.enemyEndId);
  ShieldBarrierDotTimers.erase(it);
}

void OBunker::ShieldBarrierDot_EnemyDie(BattleObjBase* enemy) {
  auto it = ShieldBarrierDotTimers.find(enemy);
  if (it == ShieldBarrierDotTimers.end()) return;
  OEff* timer = it->second.timer.Get();
  if (timer != nullptr && timer->IsPlay) timer->Remove();  // its end forgets the entry
  // Needed when the timer was already gone or stopped. After a normal removal the entry is erased
  // and this returns at once; the iterator above must not be used any more.
  ShieldBarrierDot_End(enemy);
}
