/*
 * Carries an enemy's questions and requests to its map, the battle manager, the tables and the
 * effects. Most lookups start at the map's hooks component, go on to the managers, and end in a
 * neutral answer (null, 0, 1 or true) when nobody can reply. Effects take one path: loaded from
 * the map with the enemy's unit number, placed, started, then either given a life or held through
 * a handle whose live flag the end notice clears. The functions keep no state of their own; stat
 * managers are cached in the hooks component.
 */
#include "battle/enemies/enemy_context.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tables/tool_data.h"
#include "battle/effects/o_eff.h"
#include "battle/effects/o_eff_gauges.h"
#include "battle/effects/o_eff_move.h"
#include "battle/effects/o_eff_timer.h"
#include "battle/enemies/enemy_battle_hooks.h"
#include "battle/field/battle_host.h"
#include "battle/map/o_map.h"
#include "battle/values/battle_info.h"
#include "battle/values/stat_mng.h"
#include "core/managers/obj_mng.h"
#include "user/util/utile_class_math.h"

using engine::Vec3;

// =============================================================================================
// Hooks component
// =============================================================================================

const StatMng_Enemy* EnemyBattleHooks::GetEnemyStat(int idx) {
  // Every enemy asks every frame, and enemies of one kind come in runs (a wave, a boss's
  // summons): the kind asked last is tried first. Kept managers stay where they are.
  if (m_Last != nullptr && idx == m_LastIdx) return m_Last;
  auto it = m_Stats.find(idx);
  if (it == m_Stats.end()) {
    // A request without tables leaves no entry behind, so a later one with Tables set still builds
    // the manager.
    if (Tables == nullptr) return nullptr;
    auto stat = std::make_unique<StatMng_Enemy>(idx, Tables);
    stat->Load(*Tables);
    it = m_Stats.emplace(idx, std::move(stat)).first;
  }
  // Both members change together, and only once a manager exists. For requests 5, 5, 7 the second
  // 5 returns at the top and the 7 replaces the pair.
  m_LastIdx = idx;
  m_Last = it->second.get();
  return m_Last;
}

namespace enemy_context {

namespace {
// Null both for an enemy without a map and for a map without the component; callers treat the two
// alike and go on to the managers.
EnemyBattleHooks* Hooks(const OEnemy& e) {
  OMap* map = e.Map();
  return map != nullptr ? map->GetOwnComponentCached<EnemyBattleHooks>() : nullptr;
}

// Hooks with null Tables do not block the lookup here: the top manager's tables step in.
// GetEnemyStat differs, as there the answer of existing hooks stands even when it is null.
const ToolData* Tables(const OEnemy& e) {
  if (EnemyBattleHooks* h = Hooks(e); h != nullptr && h->Tables != nullptr) return h->Tables;
  return ManagerLocator::TDATA();
}

// Null when the enemy has no map or the map gives no effect, so callers must test the result
// before they place or start it.
BattleObjBase* LoadEff(OEnemy& e, EEffName name, EElement ele) {
  OMap* map = e.Map();
  return map != nullptr ? map->Load_EffObj(name, ele, e.GetUnitIdx()) : nullptr;
}

// Holds a started effect until its end notice.
EnemyEffHandle Hold(BattleObjBase& eff) {
  EnemyEffHandle h;
  h.obj = engine::Ref<BattleObjBase>(&eff);
  h.live = std::make_shared<bool>(true);
  // The notice captures the shared flag and not the handle, so it can still come after the handle
  // was copied, reset or destroyed.
  eff.SetEndCB([live = h.live](BattleObjBase*) { *live = false; });
  return h;
}

// Starts an effect that ends itself after `time` seconds of battle time: a timed effect gets the
// time as its life; any other kind gets a delayed removal of its own, which dies with this use (a
// pooled effect started again drops its delayed calls), so it never ends a later use.
void PlayFor(BattleObjBase& eff, float time) {
  if (auto* timer = dynamic_cast<OEff_Timer*>(&eff)) {
    // The life must be known before the start, so SetTime comes ahead of OnPlay.
    timer->SetTime(time);
    timer->OnPlay();
    return;
  }
  eff.OnPlay();
  eff.SetDelayedCall(time, [](BattleObjBase* obj) {
    // An effect that has already ended by itself is no longer playing and must not be removed a
    // second time.
    if (obj != nullptr && obj->IsPlay) obj->Remove();
  });
}
}  // namespace

// --- battle manager ---------------------------------------------------------------------------

const StatMng_Enemy* GetEnemyStat(const OEnemy& e, int idx) {
  if (EnemyBattleHooks* h = Hooks(e)) return h->GetEnemyStat(idx);
  if (BattleHost* battle = ManagerLocator::BATTLEHOST()) return battle->GetEnemyStat(idx);
  return nullptr;
}

// The map's own function is asked first, then the battle manager; with neither, the battle counts
// as running. An enemy without a map is in no battle, and OEnemy::OnDamage then refuses every hit.
bool IsBattlePlay(const OEnemy& e) {
  OMap* map = e.Map();
  if (map == nullptr) return false;
  if (map->IsBattlePlay) return map->IsBattlePlay();
  if (const BattleHost* battle = ManagerLocator::BATTLEHOST()) return battle->IsPlayState();
  return true;
}

// A missing map does not mean false here, unlike in IsBattlePlay: the battle manager is asked
// next, and without one the enemy may act.
bool IsEnemyPlay(const OEnemy& e) {
  if (EnemyBattleHooks* h = Hooks(e); h != nullptr && h->IsEnemyPlay) return h->IsEnemyPlay();
  if (const BattleHost* battle = ManagerLocator::BATTLEHOST()) return battle->IsEnemyPlay();
  return true;
}

// Hooks take the kill for themselves: when they carry no AddExp function the kill goes unreported
// and the battle manager is not told.
void AddExp(OEnemy& e) {
  if (EnemyBattleHooks* h = Hooks(e)) {
    if (h->AddExp) h->AddExp(&e);
    return;
  }
  if (BattleHost* battle = ManagerLocator::BATTLEHOST()) battle->AddExp(&e);
}

namespace {
// The player is found through the attacker's PlayerPos. Damage without an attacker has no player,
// so the callers fall back to their neutral result.
StatMng_Player* AttackerStat(const OEnemy& e, BattleObjBase* atk) {
  OMap* map = e.Map();
  if (map == nullptr || atk == nullptr) return nullptr;
  return map->GetPlayerStat(atk->PlayerPos);
}
}  // namespace

// The 0 without a player is neutral for OEnemy::CalcEleDamage, which adds this value to the
// element factor.
float PlayerStat(const OEnemy& e, BattleObjBase* atk, int unit, int atkno, EOptionType key) {
  StatMng_Player* stat = AttackerStat(e, atk);
  return stat != nullptr ? stat->GetStat(unit, atkno, key) : 0.0f;
}

float ElementDefIgnore(const OEnemy& e, BattleObjBase* atk, float chart) {
  // Factors of 1 and above leave before the roll, so they use up no random number. A factor of 0.5
  // becomes 1.0 on a successful roll, while 1.5 stays 1.5.
  if (!(chart < 1.0f)) return chart;
  StatMng_Player* stat = AttackerStat(e, atk);
  if (stat == nullptr) return chart;
  return stat->ChipOps.Effects.ELEMENT_DEF_PROB_IGNORE.Roll(e.Rand()) ? 1.0f : chart;
}

void AddDamageRecord(OEnemy& /*e*/, BattleObjBase& atk, int64_t amount) {
  // The record counts damage by unit, so hits from other kinds of object are left out.
  if (atk.Type != BattleObjType::Bunker && atk.Type != BattleObjType::Unit) return;
  BattleInfo* info = ManagerLocator::BATTLEINFO();
  if (info == nullptr || atk.PlayerPos < 0 || static_cast<std::size_t>(atk.PlayerPos) >= info->Player.size()) return;
  // The record adds an int; one hit past its range counts as the largest int rather than wrapping.
  const int64_t held = std::clamp<int64_t>(amount, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  // A hit of 3,000,000,000 is recorded as 2,147,483,647.
  info->Player[static_cast<std::size_t>(atk.PlayerPos)].PlayData.AddDmg(atk.GetUnitIdx(), static_cast<int>(held));
}

void ChipOnEnemyDie(OEnemy& e, BattleObjBase* atk) {
  StatMng_Player* stat = AttackerStat(e, atk);
  if (stat == nullptr) return;
  const TEnemyInfoData* t = e.GetTEnemy();
  // An enemy without a table record is reported as Normal grade.
  stat->ChipOps.Effects.OnEnemyDie(e, t != nullptr ? t->Grade : EEnemyGrade::Normal, atk);
}

void ChipOnEnemyHit(OEnemy& e, BattleObjBase* atk, int atkno, bool isCri, int64_t amount) {
  StatMng_Player* stat = AttackerStat(e, atk);
  if (stat == nullptr) return;
  // The double holds amounts up to 2^53 exactly; larger ones reach the chip options rounded to the
  // nearest double.
  stat->ChipOps.Effects.OnEnemyHit(e, atk, atkno, isCri, static_cast<double>(amount));
}

// The hooks' Stage wins as soon as it is set, even with an empty list. The pointer leads into the
// stage record itself, so it lives only as long as that record.
const std::vector<int>* StageEnemys(const OEnemy& e) {
  if (EnemyBattleHooks* h = Hooks(e); h != nullptr && h->Stage != nullptr) return &h->Stage->Enemys;
  const BattleInfo* info = ManagerLocator::BATTLEINFO();
  if (info == nullptr || info->TStage == nullptr) return nullptr;
  return &info->TStage->Enemys;
}

void OpenBossWarning(OEnemy& e) {
  if (BattleHost* battle = ManagerLocator::BATTLEHOST()) battle->OpenBossWarning(e);
}

// --- tables -----------------------------------------------------------------------------------

const TEnemyInfoData* EnemyInfo(const OEnemy& e, int idx) {
  const ToolData* td = Tables(e);
  return td != nullptr ? td->Get_TEnemyInfo(idx) : nullptr;
}

// Factor 1 leaves the damage as it is, so a battle without tables has no strong or weak elements.
float ElementChart(const OEnemy& e, EElement atk, EElement def) {
  const ToolData* td = Tables(e);
  return td != nullptr ? td->Get_AtkElementValue(atk, def) : 1.0f;
}

// --- map --------------------------------------------------------------------------------------

OEnemy* LoadEnemy(OEnemy& e, const TEnemyInfoData* kind, const TStageInfoData::EnemyRoundOP* op, Vec3 at,
                  std::shared_ptr<OEnemy::SplitGroup> group) {
  OMap* map = e.Map();
  if (map == nullptr || kind == nullptr) return nullptr;
  std::any g;
  // The any stays empty without a group. With one it holds exactly a shared_ptr to SplitGroup, the
  // type OEnemy::SetData casts its third argument to; another type would be ignored there.
  if (group) g = group;
  return map->Load_Enemy(kind, op, at, g);
}

std::vector<OEnemy*> EnemiesAround(const OEnemy& e, Vec3 center, float dis) {
  OMap* map = e.Map();
  if (map == nullptr) return {};
  return map->GetPlayEnemys<OEnemy>(center, dis, false, true);
}

// Without a map the horizon lies at the largest float, so no finite position is above it.
float HorizonWorldY(const OEnemy& e, float x) {
  OMap* map = e.Map();
  return map != nullptr ? map->EvaluateHorizonWorldY(x) : std::numeric_limits<float>::max();
}

// The camera area is one four-part vector: y is its top, z its bottom and w its right edge.
float CamAreaTop(const OEnemy& e) {
  OMap* map = e.Map();
  return map != nullptr ? map->GetCamArea().y : 0.0f;
}

float CamAreaBottom(const OEnemy& e) {
  OMap* map = e.Map();
  return map != nullptr ? map->GetCamArea().z : 0.0f;
}

float CamAreaRight(const OEnemy& e) {
  OMap* map = e.Map();
  return map != nullptr ? map->GetCamArea().w : 0.0f;
}

// Each call makes a new Material object, so a caller should fetch it when the look changes and not
// every frame.
engine::render::MaterialPtr StealthMat(const OEnemy& e) {
  OMap* map = e.Map();
  if (map == nullptr || map->GetStealthMat().empty()) return nullptr;
  return std::make_shared<engine::render::Material>(map->GetStealthMat());
}

void ShowNumber(OEnemy& e, Vec3 pos, double value, bool isCri) {
  if (OMap* map = e.Map()) map->Play_DamageEff(pos, value, false, isCri);
}

void ShowWord(OEnemy& e, Vec3 pos, int numName) {
  if (OMap* map = e.Map()) map->Play_DamageEff(pos, static_cast<OMap::NumName>(numName));
}

// --- effects ----------------------------------------------------------------------------------

BattleObjBase* PlayTimedEff(OEnemy& e, EEffName name, EElement ele, float time, Vec3 pos, Vec3 scale) {
  // The returned effect ends itself and no handle watches it. After `time` seconds the pooled
  // object may serve another use, so the pointer must not be kept longer.
  BattleObjBase* eff = LoadEff(e, name, ele);
  if (eff == nullptr) return nullptr;
  eff->SetPosition(pos);
  eff->GetObject()->SetLocalScale(scale);
  PlayFor(*eff, time);
  return eff;
}

EnemyEffHandle PlayEffAt(OEnemy& e, EEffName name, EElement ele, Vec3 pos, Vec3 scale) {
  BattleObjBase* eff = LoadEff(e, name, ele);
  if (eff == nullptr) return {};
  eff->SetPosition(pos);
  eff->GetObject()->SetLocalScale(scale);
  eff->OnPlay();
  return Hold(*eff);
}

EnemyEffHandle AttachEff(OEnemy& e, EEffName name, Vec3 scale) {
  BattleObjBase* eff = LoadEff(e, name, EElement::None);
  if (eff == nullptr) return {};
  // The parent is set before position and scale, so both are written with the enemy already as
  // parent.
  eff->GetObject()->SetParent(e.GetObject(), false);
  eff->SetPosition(e.GetOffsetPosition());
  eff->GetObject()->SetLocalScale(scale);
  eff->OnPlay();
  return Hold(*eff);
}

void AttachTimedEff(OEnemy& e, EEffName name, float time) {
  BattleObjBase* eff = LoadEff(e, name, EElement::None);
  if (eff == nullptr) return;
  eff->GetObject()->SetParent(e.GetObject(), false);
  eff->SetPosition(e.GetOffsetPosition());
  eff->GetObject()->SetLocalScale(Vec3::One());
  PlayFor(*eff, time);
}

void RemoveEff(OEnemy& /*e*/, EnemyEffHandle& eff) {
  // The pointer is read before Reset empties the handle, and the handle is emptied before Remove,
  // so nothing reached from the removal finds it still holding the effect.
  BattleObjBase* obj = eff.Get();
  eff.Reset();
  if (obj != nullptr && obj->IsPlay) obj->Remove();
}

void SetShieldRemain(EnemyEffHandle& eff, int remain, int max) {
  // An effect that has ended gives null, and the cast then gives null too, so the call does
  // nothing for it or for another kind of effect.
  if (auto* shield = dynamic_cast<OEff_Monster_Shield*>(eff.Get())) shield->SetRemain(remain, max);
}

void AttachHpGauge(OEnemy& e, EnemyEffHandle& gauge, std::function<void(OEnemy&)>& cb) {
  OMap* map = e.Map();
  if (map == nullptr) return;
  // A gauge kept from an earlier use skips the loading and is only attached and placed again.
  if (!gauge) {
    BattleObjBase* eff = LoadEff(e, EEffName::Elite_HP, e.GetElement());
    if (eff == nullptr) return;
    eff->OnPlay();
    gauge = Hold(*eff);
  }
  BattleObjBase* g = gauge.Get();
  g->GetObject()->SetParent(e.GetObject(), false);
  const Vec3 body = e.GetBodySize();
  // The gauge hangs half a unit below the body: with a body height of 2 it sits 1.5 under the aim
  // point.
  g->SetPosition(e.GetOffsetPosition() - Vec3{0.0f, body.y * 0.5f + 0.5f, 0.0f});
  g->GetObject()->SetLocalScale(Vec3::One());
  // The callback captures nothing and asks the enemy it is given for its gauge, so it holds no
  // pointer that could go stale.
  cb = [](OEnemy& enemy) {
    if (auto* hp = dynamic_cast<OEff_HP*>(enemy.GetHpGauge())) hp->SetHP(&enemy);
  };
}

bool LaunchBullet(OEnemy& e, BattleObjBase& bunker, EEffName bullet, float speed, EEffName hit, float damage) {
  BattleObjBase* obj = LoadEff(e, bullet, e.GetElement());
  auto* move = dynamic_cast<OEff_Move*>(obj);
  if (move == nullptr) {
    // A template that is no moving effect cannot fly: the caller hits directly.
    if (obj != nullptr) obj->Remove();
    // OEnemy::OnAtk takes false as the sign to hit the bunker directly.
    return false;
  }
  const Vec3 from = e.GetOffsetPosition();
  move->SetPosition(from);
  move->GetObject()->SetRotation(Utile_Class_Math::GetAngle_Z(from, bunker.GetOffsetPosition()));
  move->SetMoveType_Target(&bunker);
  move->SetSpeed(speed);
  // The shot may outlive its shooter or target, so the callback holds references it can test.
  // Element and unit number are copied at launch for the same reason.
  engine::Ref<OEnemy> owner(&e);
  engine::Ref<BattleObjBase> target(&bunker);
  const EElement ele = e.GetElement();
  const int unitNo = e.GetUnitIdx();
  move->SetEndCB([owner, target, hit, damage, ele, unitNo](BattleObjBase* shot) {
    OEnemy* enemy = owner.Get();
    BattleObjBase* b = target.Get();
    if (enemy == nullptr || b == nullptr || shot == nullptr) return;
    // The damage was fixed at launch; the shooter may have died meanwhile.
    b->OnDamage(enemy, shot, 0, damage, false, true);
    // A hit effect of value 0 means the shot lands without an impact effect.
    if (static_cast<int>(hit) == 0) return;
    // The impact is loaded from the bunker's map, as the enemy may have left its own by now.
    OMap* m = b->Map();
    if (m == nullptr) return;
    BattleObjBase* impact = m->Load_EffObj(hit, ele, unitNo);
    if (impact == nullptr) return;
    impact->SetPosition(shot->GetPosition());
    impact->GetObject()->SetRotation(shot->GetObject()->Rotation());
    impact->GetObject()->SetLocalScale(Vec3::One());
    PlayFor(*impact, 0.4f);
  });
  // The end callback is in place before the start, so even a shot that arrives at once deals its
  // damage.
  move->OnPlay();
  return true;
}

// --- bunker -----------------------------------------------------------------------------------

bool HitBunker(OEnemy& e, BattleObjBase& bunker, BattleObjBase* hitting, float damage) {
  return bunker.OnDamage(&e, hitting, 0, damage, false, true);
}

void AddBossAtkSound(OEnemy& e) {
  // A sound already set for attacks is kept, which also makes repeated calls harmless.
  if (e.Sound.count(BattleObjBase::EObjSndMode::Atk) != 0) return;
  BattleObjBase::SPlaySND snd;
  const TEnemyInfoData* t = e.GetTEnemy();
  // Far attackers get 115; the rest, an enemy without a record included, get 114.
  snd.Snd = t != nullptr && t->AtkType == EAtkType::Far ? 115 : 114;
  snd.Loop = false;
  e.Sound[BattleObjBase::EObjSndMode::Atk] = snd;
}

}  // namespace enemy_context
