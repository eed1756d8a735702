#pragma once
// The base of everything that lives on the battle map: the bunker, heroes, enemies and effects.
// It gives each of them a body (size and offset of its collision shape), hit points, the life
// cycle the map drives (SetData -> OnPlay -> OnUpdate each frame -> Remove -> OnEnd), delayed
// calls, end notifications, buffs and forced movement, sounds by mode, perspective scaling by map
// position and a rank from its level.
//
// The map (OMap) owns the objects. An object takes part in the frame by being on the map's three
// broadcast lists: per-frame update, scale refresh (after all updates) and time-scale change. It
// leaves them when its scene object is switched off (parked in a pool, destroyed).
//
// Kinds of other folders are only forward-declared here; reach them through the As* casts, which
// the kinds override (OEff::AsEff returns itself ...).
//
// Sections of the implementation:
//   battle_obj_base.cpp   body, life cycle, delayed calls, sounds, scaling, hit points, rank
//   buff.cpp              buffs, knock-back, pull and push
#include <algorithm>
#include <any>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "tables/table_enums_battle.h"
#include "battle/field/battle_broadcast.h"
#include "battle/field/eff_name.h"
#include "battle/units/buff_info.h"
#include "core/managers/obj_mng.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/data/event.h"
#include "engine/physics/types.h"
#include "nlohmann/json.hpp"

class OMap;
class OEff;
class OEnemy;
class OUnit;
class OBunker;
class BattleCollider;
class TBuffInfoData;
namespace engine {
namespace render {
class ParticleSystemComponent;
}
}  // namespace engine

/// Kind of a battle object.
enum class BattleObjType : int32_t { None = 0, Bunker = 1, Unit = 2, Enemy = 3, Eff = 4, Etc = 5 };

template <>
struct EnumNames<BattleObjType> {
  static constexpr EnumEntry<BattleObjType> entries[] = {
      {BattleObjType::None, "None"}, {BattleObjType::Bunker, "Bunker"}, {BattleObjType::Unit, "Unit"},
      {BattleObjType::Enemy, "Enemy"}, {BattleObjType::Eff, "Eff"},       {BattleObjType::Etc, "Etc"}};
};

/// A countdown's end call, held out of line: nearly every countdown has none, while its own
/// numbers are read every frame, so the countdown keeps one pointer instead of a whole
/// std::function. Used like a std::function<void()>: assigned a callable or nullptr, tested,
/// called (an empty one throws std::bad_function_call), copied (the callable with it) and moved.
class CountdownEndCall {
public:
  CountdownEndCall() = default;
  CountdownEndCall(std::nullptr_t) {}  // NOLINT: assigned nullptr like a std::function
  template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, CountdownEndCall> && std::is_invocable_v<std::decay_t<F>&>)
  CountdownEndCall(F&& f) {  // NOLINT: assigned a callable like a std::function
    std::function<void()> fn(std::forward<F>(f));
    if (fn) m_Fn = std::make_unique<std::function<void()>>(std::move(fn));
  }
  CountdownEndCall(const CountdownEndCall& other)
      : m_Fn(other.m_Fn ? std::make_unique<std::function<void()>>(*other.m_Fn) : nullptr) {}
  CountdownEndCall(CountdownEndCall&&) noexcept = default;
  CountdownEndCall& operator=(const CountdownEndCall& other) {
    if (this != &other) m_Fn = other.m_Fn ? std::make_unique<std::function<void()>>(*other.m_Fn) : nullptr;
    return *this;
  }
  CountdownEndCall& operator=(CountdownEndCall&&) noexcept = default;
  CountdownEndCall& operator=(std::nullptr_t) {
    m_Fn.reset();
    return *this;
  }
  explicit operator bool() const { return m_Fn != nullptr; }
  void operator()() const {
    if (!m_Fn) throw std::bad_function_call();
    (*m_Fn)();
  }

private:
  std::unique_ptr<std::function<void()>> m_Fn;
};

/// The battle's standard countdown (cool times, delays, lifetimes): runs from Max down to 0.
struct TimeInfo {
  float Now = 0.0f;   ///< time left
  float Max = 0.0f;   ///< full length
  int LoopCnt = 0;    ///< completed loops
  CountdownEndCall EndCB;  ///< run when the countdown reaches its end

  /// EndCB cleared, Now = Max = time, LoopCnt = 0. In line: an effect's reuse puts five
  /// countdowns out of use, and the timers start theirs at every use.
  void Init(float time) {
    EndCB = nullptr;
    Now = time;
    Max = time;
    LoopCnt = 0;
  }
  /// Now and Max both grow by time.
  void Add(float time) {
    Now += time;
    Max += time;
  }
  /// A positive time adds (clamped to [0, Max], result 0); zero or negative counts down by |time|
  /// and gives the part of the step that reached past the end (all of it when already ended).
  /// Every countdown of every object steps each frame: the step that does not reach the end is
  /// here, in line.
  float Update(float time) {
    if (time > 0.0f) {
      Now = std::clamp(Now + time, 0.0f, std::max(Max, 0.0f));
      return 0.0f;
    }
    const float step = std::fabs(time);
    if (IsEnd()) return step;
    Now -= step;
    if (!IsEnd()) return 0.0f;
    return ReachEnd();
  }
  /// Now <= 0 (below the smallest positive float, so 0, -0 and negatives).
  bool IsEnd() const { return Now < std::numeric_limits<float>::denorm_min(); }
  /// Max > 0.
  bool IsUse() const { return Max > 0.0f; }
  /// In use and not ended.
  bool IsPlay() const { return IsUse() && !IsEnd(); }
  /// Elapsed fraction 1 - Now / Max in [0, 1]; 0 when not in use.
  float GetAmount() const;
  /// Max - Now.
  float GetRuntime() const { return Max - Now; }
  /// Now = Max and one more loop.
  void SetLoop() {
    Now = Max;
    ++LoopCnt;
  }

private:
  /// The end of Update's count down, just reached: Now to 0 and EndCB run; the overshoot.
  float ReachEnd();
};

/// The nodes of a map whose world transform is the identity (the map root and its load panels
/// while the map stands at the origin unturned): objects below one of them have world = local.
/// The map keeps it up to date; its objects read it for their position.
struct FlatNodeSet {
  const engine::Object* nodes[5] = {};
  bool flat = false;  ///< all of them stand so (else none counts)
  /// Whether `parent` is one of them.
  bool Holds(const engine::Object* parent) const {
    return flat && parent != nullptr &&
           (parent == nodes[0] || parent == nodes[1] || parent == nodes[2] || parent == nodes[3] || parent == nodes[4]);
  }
};

/// Base of the bunker, heroes, enemies and effects.
class BattleObjBase : public ObjMng {
  BUNKER_COMPONENT(BattleObjBase)
public:
  /// Set-up arguments; each kind documents its list.
  using Args = std::vector<std::any>;
  /// End notification: told the object that ended.
  using EndCallback = std::function<void(BattleObjBase*)>;
  /// Step routine run by the base Proc.
  using ProcCallback = std::function<void(float deltatime, float runtime)>;
  /// Called with the owner and the buff (tick or full stack).
  using BuffCallback = std::function<void(BattleObjBase*, BuffInfo*)>;

  /// Sound modes of an object.
  enum class EObjSndMode : int32_t { Start = 0, Atk = 1, End = 2 };
  /// A sound of a mode: its number in the sound manager and whether it loops.
  struct SPlaySND {
    int Snd = -1;
    bool Loop = false;
    static bool FromJson(const nlohmann::json& j, SPlaySND& out, std::string& error);
    nlohmann::json ToJson() const;
  };
  /// Sounds by mode, filled on the template.
  using DIC_Obj_SNDPlay = std::map<EObjSndMode, SPlaySND>;
  /// A pending delayed call.
  struct DelayedCall {
    DelayedCall(float time, EndCallback cb) : Time(time), EndCB(std::move(cb)) {}
    float Time = 0.0f;  ///< seconds left
    EndCallback EndCB;
    /// Time -= deltatime; true when it is now <= 0.
    bool Update(float deltatime);
    /// Runs EndCB(obj) when set.
    void Push(BattleObjBase* obj) const;
  };

  /// The map's bookkeeping of the object (used by OMap). What a move reads comes first, then the
  /// aim circle that every enemy query tests for each listed enemy: the first 40 bytes, on the
  /// cache line the block starts.
  struct MapSlots {
    int enemyIndex = -1;     ///< index in the map's enemy list, -1 when not listed
    bool aimDirty = false;   ///< moved since its aim circle was last put (queued on the map)
    bool pooled = false;     ///< parked in the map's pool (queued once)
    /// The aim circle as last put (centre, radius -1 when not put) and its bounds; findable: it
    /// has a place (finite centre and bounds, radius above 0), else no query meets it.
    float aimRadius = -1.0f;
    bool aimFindable = false;
    engine::Vec2 aimCenter;
    engine::Vec2 aimLo, aimHi;
    int poolKind = 0;        ///< the map pool it came from: 0 none, 1 effects, 2 enemies
    int poolKey = 0;         ///< its template there (effect name or enemy kind)
    BroadcastSlot onUpdate = kNoBroadcastSlot;     ///< place on the per-frame list
    BroadcastSlot onScale = kNoBroadcastSlot;      ///< place on the scale-refresh list
    BroadcastSlot onTimeScale = kNoBroadcastSlot;  ///< place on the time-scale list
  };

  BattleObjBase();
  ~BattleObjBase() override;

  // --- what every frame reads ------------------------------------------------------------------
  // A battle steps over a thousand objects a frame, each in its own place on the heap: the fields
  // a step, a move and a hit test read come first, on the component's first cache line and the
  // three after it. Everything else follows them. Keep this block small.
  // The frame passes over the objects several times, and each pass finds the lines the last one
  // read gone, so what one pass reads shares a line:
  // - the first line (with the component): the dispatch (vptr, IsPlay), the object and the marks
  //   that spare a look elsewhere (delayed calls pending, a step routine set, the shape's kind,
  //   a place on the map's enemy list): all a timer's or a shot's frame reads of this block;
  // - the second: the position (the map and its flat nodes), the shape and the body (the aim
  //   circle of a moved enemy, a shot's swept box) and the last position the scale refresh saw;
  // - the third: what an enemy's step and move read (its buffs, hit points, skipped steps, the
  //   perspective factor and the owner, whose bunker it walks to);
  // - the fourth: base scale and level, then the map's bookkeeping (its aim circle first), which
  //   a rescale reads with the base scale.
  bool IsPlay = false;                         ///< between OnPlay and OnEnd
  bool mapscalefinished = false;               ///< the last perspective evaluation reached full size

private:
  // What the body reads know of Collider's kind without a look at the shape: while its shape
  // exists, the kind it was made as (told by NoteShape); else nothing (they ask the shape).
  bool m_ShapeKnown : 1 = false;
  bool m_ShapeCircle : 1 = false;
  bool m_DelayedCallsMarked : 1 = false;  // set with each delayed call; clear: the list is empty
  bool m_ProcCBSet : 1 = false;           // m_ProcCB holds a routine (kept by SetProcCB)
  bool m_OnEnemyList : 1 = false;         // m_Slots.enemyIndex >= 0 (kept by SetEnemyIndex)
  // A loop was asked for since the loops were last stopped (set by SND_Play, cleared by
  // SND_AllStop): clear, LoopSnd and Dic_LoopSnd are empty and a stop has nothing to do.
  bool m_LoopsMarked : 1 = false;

public:
  BattleObjType Type = BattleObjType::None;    ///< set by whoever loads it
  BattleCollider* Collider = nullptr;         ///< own collision shape, looked up once (CheckBodySize)

private:
  mutable engine::Ref<OMap> m_Map;
  mutable const FlatNodeSet* m_MapFlat = nullptr;  ///< m_Map's flat nodes (set with it)
  /// Map's search when no map is bound yet (remembered when found).
  OMap* FindMap() const;

public:
  float lastY = std::numeric_limits<float>::quiet_NaN();
  float lastX = std::numeric_limits<float>::quiet_NaN();
  engine::Vec2 BodySize;    ///< template: unscaled body (width, height); read from the shape when there is one
  engine::Vec2 BodyOffset;  ///< template: unscaled offset of the body centre from the position
  std::map<EBuffType, BuffInfo> Buff;          ///< active buffs, one per kind
  float MapPosScale = 1.0f;                    ///< perspective factor from the map position
  float HP = 0.0f;
  int SkipProc = 0;                            ///< steps the kind's step routine skips
  int PlayerPos = 0;                           ///< owning player's index in BattleInfo.Player
  float BaseScale = 1.0f;   ///< template: base size factor
  int LV = 0;                                  ///< level (heroes: level in this battle)

private:
  MapSlots m_Slots;
  std::unique_ptr<std::vector<DelayedCall>> Timers;  // pending delayed calls, made on first use
  ProcCallback m_ProcCB;                             // run by the base Proc (SetProcCB)

public:
  // --- template fields (BodySize, BodyOffset and BaseScale above) ----------------------------
  DIC_Obj_SNDPlay Sound;    ///< sounds by mode

  static void DescribeFields(auto& f) {
    f.Field("BodySize", &BattleObjBase::BodySize);
    f.Field("BodyOffset", &BattleObjBase::BodyOffset);
    f.Field("BaseScale", &BattleObjBase::BaseScale);
    f.Field("Sound", &BattleObjBase::Sound);
  }

  // --- state ---------------------------------------------------------------------------------
  std::map<EObjSndMode, int> Dic_LoopSnd;      ///< loop channel started per mode (-1: none obtained)
  std::vector<int> LoopSnd;                    ///< every loop channel started and still playing
  bool _isMute = false;                        ///< loops muted (time scale 0)
  float MaxHP = 0.0f;
  std::vector<engine::render::ParticleSystemComponent*> Particles;  ///< gathered at creation
  std::function<void()> ClickCB;               ///< the player tapped the object

  // --- casts to the kinds (overridden by each kind) -----------------------------------------
  virtual OEff* AsEff() { return nullptr; }
  virtual OEnemy* AsEnemy() { return nullptr; }
  virtual OUnit* AsUnit() { return nullptr; }
  virtual OBunker* AsBunker() { return nullptr; }

  // --- map hooks for pooled kinds (overridden by the effect and enemy bases) -----------------
  /// The map tells a loaded effect its template, element and hero number.
  virtual void SetEffIdentity(EEffName name, EElement ele, int unitNo) {
    (void)name, (void)ele, (void)unitNo;
  }
  /// The map's effect quality, applied after each set-up of an effect.
  virtual void SetQuality(int quality) { (void)quality; }
  /// The load serial number an enemy gets from the map (first enemy of a battle: 1).
  virtual void SetCuid(int id) { m_MapCuid = id; }
  virtual int GetCuid() const { return m_MapCuid; }

  // --- virtual operations --------------------------------------------------------------------
  /// Finds the collision shape once and reads the body from it.
  virtual void CheckBodySize();
  /// Sets the body and resizes the shape.
  virtual void SetBodySize(float w, float h);
  virtual bool IsImmuneBuff(EBuffType type, bool effPlay);
  virtual bool OnDamage(BattleObjBase* atk, BattleObjBase* hitatk, int atkno, float damage, bool isCri, bool UseHitEff);
  virtual bool OnDamage(BattleObjBase* atk, EElement ele, int atkno, float damage, bool isCri, bool UseHitEff);
  virtual bool OnDamage(BattleObjBase* atk, int atkno, float damage, bool isCri, bool UseHitEff);
  /// Ends the object through the map (which parks effects and enemies in its pools).
  virtual void Remove();
  /// End notification: once per start.
  virtual void OnEnd();
  /// LV = max(LV, 1).
  virtual void SetStartLV();
  /// Start: the Start sound, then OnPlay with an update callback bound to OnUpdate.
  virtual void OnPlay();
  /// Turns the object after a position change (kinds override).
  virtual void SetDir() {}
  /// Perspective scaling from the map position.
  virtual void ApplyScale();
  /// The per-frame step: delayed calls, then Proc.
  virtual void OnUpdate(float deltatime, float runtime);
  /// Runs the step routine when set.
  virtual void Proc(float deltatime, float runtime);
  /// SkipProc = max(SkipProc, cnt).
  virtual void SetSkipProc(int cnt);
  /// Forced movement towards pos (a jump, or a slide with slidespeed > 0).
  virtual void Set_Pull(engine::Vec3 pos, float Dis, float slidespeed);
  /// Forced movement away from pos by Dis (a teleport).
  virtual void Set_Push(engine::Vec3 pos, float Dis);
  virtual float GetAtk_DIS(int atk, float per, float add, bool isaddbunker) const;
  virtual float GetStatHP() const { return 0.0f; }
  /// HP < 1.
  virtual bool IsDie() const { return HP < 1.0f; }
  /// Healing, lowered by an active RecoveryDown.
  virtual void Recovery_AddHP(float add);
  /// HP -= damage (hitpos and IsCri are for the kinds).
  virtual void DamageHP(float damage, engine::Vec3 hitpos, bool IsCri);
  /// Not dead.
  virtual bool IsSearchTarget(bool isstealth) const;
  /// False, time untouched.
  virtual bool CheckBuffDef(EBuffType type, float& time);
  virtual EElement GetElement() const { return EElement::None; }
  /// Damage rounded to the nearest integer (halves to even), saturated to the int range.
  virtual int CalcLastDmg(float damage, int atkno, OEnemy* enemy);
  virtual int GetMaxCriDmg(int atkno, OEnemy* enemy);
  /// Set-up before each use; kinds run this base part first.
  virtual void SetData(const Args& args);
  /// -1; heroes give their hero number, enemies their kind.
  virtual int GetUnitIdx() const { return -1; }
  /// Runs ClickCB when set.
  virtual void OnClick();

  // --- body and position ---------------------------------------------------------------------
  /// (BodySize.x * scale.x, BodySize.y * scale.y, 0) with the object's own scale.
  engine::Vec3 GetBodySize() const;
  /// The x of GetBodySize with a circle shape, else the diagonal.
  float GetMaxBodySize() const;
  /// (BodyOffset.x * scale.x, BodyOffset.y * scale.y, 0).
  engine::Vec3 GetOffset() const;
  /// GetOffset and GetMaxBodySize with one look at the scale (the map's aim circle reads both
  /// after every move).
  struct BodyReach {
    engine::Vec3 offset;
    float maxBody = 0.0f;
  };
  BodyReach GetBodyReach() const;
  /// Position + GetOffset: the aim point other objects use.
  engine::Vec3 GetOffsetPosition() const;
  BattleCollider* GetCollider() const { return Collider; }
  /// The shape tells its owner that it was made (as a circle or not) or dropped: the body reads
  /// then know Collider's kind without a look at it while it exists. Other shapes are ignored.
  void NoteShape(const BattleCollider* shape, bool made, bool circle) {
    if (shape != Collider) return;
    m_ShapeKnown = made;
    m_ShapeCircle = made && circle;
  }
  /// A random offset inside the scaled body box (from the battle's generator).
  engine::Vec3 GetRandompos();
  /// Whether any part of the body reaches into the ring [mindis, maxdis] around spos.
  bool IsInAreaDis(engine::Vec3 spos, float mindis, float maxdis) const;
  /// World position of the object.
  engine::Vec3 GetPosition() const {
    const engine::Object* o = GetObject();
    if (o == nullptr) return {};
    // Below the map's flat nodes world = local, which spares a walk up the tree per read. Read
    // everywhere, thousands of times a frame: in line.
    if (m_Map.Get() != nullptr && m_MapFlat->Holds(o->Parent())) return o->LocalPosition();
    return o->Position();
  }
  /// Moves the object (the map's queries see it at once), then SetDir.
  void SetPosition(engine::Vec3 pos);

  // --- life cycle ----------------------------------------------------------------------------
  /// Start with an update callback: particles restarted; with a map IsPlay = true and, when cb is
  /// given, delayed calls dropped and cb put on the map's per-frame list once.
  void OnPlay(std::function<void(float, float)> cb);
  /// A start that catches up: OnPlay, particles advanced by deltitime, one OnUpdate.
  void OnPlay(float deltitime, float totaltime);
  /// Adds an end subscriber; the id removes it.
  engine::ListenerId SetEndCB(EndCallback cb);
  /// Removes one end subscriber (nothing when absent).
  void RemoveEndCB(engine::ListenerId id);
  /// Number of end subscribers.
  std::size_t EndCBCount() const { return EndCB.size(); }
  /// Subscribes SetScaleChange to the map's scale refresh (enemies do in their set-up).
  void UsePosScale();
  /// Subscribes SND_AllMute to the map's time-scale change (once) when the object has a looping
  /// sound; one without follows the list, and its _isMute catches up when it starts a loop, is
  /// set up again or leaves the map.
  void SetLoopSoundCB();
  /// Run by the map after all updates: rescales a playing enemy that moved.
  void SetScaleChange();

  // --- step routine --------------------------------------------------------------------------
  /// Sets the routine the base Proc runs (an empty one or nullptr: none). Kinds whose own step
  /// must give way to one set from outside test HasProcCB first.
  template <typename F>
  void SetProcCB(F&& cb) {
    m_ProcCB = std::forward<F>(cb);
    m_ProcCBSet = static_cast<bool>(m_ProcCB);
  }
  void SetProcCB(std::nullptr_t) {
    m_ProcCB = nullptr;
    m_ProcCBSet = false;
  }
  /// Whether a step routine is set (read on the object's first line).
  bool HasProcCB() const {
    assert(m_ProcCBSet == static_cast<bool>(m_ProcCB) && "the step routine changed without SetProcCB");
    return m_ProcCBSet;
  }
  /// Runs the step routine (which must be set).
  void RunProcCB(float deltatime, float runtime) { m_ProcCB(deltatime, runtime); }

  // --- delayed calls -------------------------------------------------------------------------
  /// Calls endcb(this) after time seconds of battle time (ignored for none or time <= 0).
  void SetDelayedCall(float time, EndCallback endcb);
  /// Pending delayed calls.
  std::size_t DelayedCallCount() const { return Timers ? Timers->size() : 0; }

  // --- sounds --------------------------------------------------------------------------------
  void SND_Play(EObjSndMode mode);
  void SND_Stop(EObjSndMode mode);
  void SND_AllStop();
  void SND_AllMute(float timeScale);

private:
  /// SND_AllStop for an object that most often never started a loop: a park asks three times
  /// (Remove, OnEnd, OnDisable), and the mark on the first line answers for the lists.
  void StopLoops();

public:

  // --- hit points ----------------------------------------------------------------------------
  float GetHPRatio() const { return MaxHP != 0.0f ? HP / MaxHP : 0.0f; }
  void Recovery_MaxHP(float ratio) { Recovery_AddHP(MaxHP * ratio); }
  float GetAtk_DIS(int atk, bool isaddbunker) const { return GetAtk_DIS(atk, 0.0f, 0.0f, isaddbunker); }

  // --- owner and team ------------------------------------------------------------------------
  /// The map this object stands on (the map that loaded it, else the map above it), or none.
  OMap* Map() const {
    if (OMap* map = m_Map.Get()) return map;
    return FindMap();
  }
  /// Binds the object to a map (the map does it when it loads or holds the object).
  void SetMap(OMap* map);
  /// The bunker of the owning player, or none.
  OBunker* Bunker() const;
  /// The bunker of the owning player as a battle object, or none.
  BattleObjBase* BunkerObj() const;
  /// The hero `unitidx` of the owning player, or none.
  OUnit* GetTeamUnit(int unitidx) const;
  /// (rank, step) from LV and the unit's top card rank.
  std::pair<int, int> GetRank() const;
  /// (rank, step) of a level with a top rank of maxRank (a unit without rank cards has rank 1).
  static std::pair<int, int> CalcRank(int lv, int maxRank);
  /// The battle's random generator (the map's).
  engine::Random& Rand() const;

  // --- buffs and forced movement -------------------------------------------------------------
  /// Applies buff record idx (see the record form).
  BuffInfo* SetBuff(int idx, BattleObjBase* atk, BuffCallback ticcb = {}, float prob_add = 0, float time_per = 0,
                    float time_add = 0, float tic_per = 0, float tic_add = 0, float valuebase = 0, float value_per = 0,
                    float value_add = 0, BuffCallback StackMaxCB = {});
  /// Applies a buff record: chance, immunity, duration, value and the stacking rule of its kind.
  /// The record created or changed, or none when nothing was applied or changed.
  BuffInfo* SetBuff(const TBuffInfoData* tdata, BattleObjBase* atk, BuffCallback ticcb = {}, float prob_add = 0,
                    float time_per = 0, float time_add = 0, float tic_per = 0, float tic_add = 0, float valuebase = 0,
                    float value_per = 0, float value_add = 0, BuffCallback StackMaxCB = {});
  /// The kind is present and not ended.
  bool IsBuff(EBuffType buff) const;
  /// The record when IsBuff, else none.
  BuffInfo* GetBuff(EBuffType buff);
  /// Removes the kind and its effect.
  void RemoveBuff(EBuffType type);
  void RemoveAllBuff();
  /// Kinds present (ended or not) that are debuffs.
  int GetDbuffCnt() const;
  /// Turns an active knock-back to dir, keeping its speed.
  void SetNuckBackDir(engine::Vec3 dir);

  // --- map bookkeeping (used by OMap) --------------------------------------------------------
  MapSlots& Slots() { return m_Slots; }
  const MapSlots& Slots() const { return m_Slots; }
  /// Puts the object on the map's enemy list at index, or takes it off (-1): the map's every
  /// change of the listing goes through here (a renumbering of listed enemies may write the
  /// index itself), so that the mark below follows it.
  void SetEnemyIndex(int index) {
    m_Slots.enemyIndex = index;
    m_OnEnemyList = index >= 0;
  }
  /// Whether the object is on the map's enemy list (read on the object's first line: every move
  /// asks, and most movers are shots, never listed).
  bool OnEnemyList() const {
    assert(m_OnEnemyList == (m_Slots.enemyIndex >= 0) && "the enemy list place changed without SetEnemyIndex");
    return m_OnEnemyList;
  }

protected:
  /// Creation hook: gathers Particles, then CheckBodySize.
  void Awake() override;
  /// Deactivation hook: leaves the map's three lists. Kinds that override it call it.
  void OnDisable() override;
  /// Pops up a buff name over the object.
  void ShowBuffName(EBuffType type);
  /// ApplyScale for a kind that has just found the horizon's world y (horizonY) at world x `x`:
  /// used while the object still stands at that x, else found again.
  void ApplyScaleWithHorizon(float x, float horizonY);
  /// Knock-back velocity for speed v: away from bunker 0's aim point.
  engine::Vec3 NuckBackVelocity(float v) const;
  /// Plays a push teleport effect at pos.
  void PlayPushEff(EEffName name, engine::Vec3 pos);

  struct EndEntry {
    engine::ListenerId id;
    EndCallback cb;
  };
  std::vector<EndEntry> EndCB;  ///< end subscribers, in order of subscription

  /// Runs the delayed calls that fell due (SetDelayedCall), from the last to the first; calls
  /// added meanwhile wait for the next frame.
  void UpdateDelayedCalls(float deltatime);
  /// Whether delayed calls may be pending (read on the object's first line): a frame that finds
  /// none leaves UpdateDelayedCalls out.
  bool DelayedCallsMarked() const { return m_DelayedCallsMarked; }

  /// What a move or rescale below `parent`, a flat node of `map`, asks of the shape and the map
  /// (SetPosition's own course there, for kinds that step themselves below a flat node).
  void FollowMoveBelowFlat(OMap* map, const engine::Object* parent);

private:
  void LeaveMapLists();
  /// Whether Collider is a circle (from the note while its shape exists).
  bool CircleBody() const;
  /// The perspective scale from the map position (with the horizon's y at x when known).
  void Rescale(bool known, float x, float horizonY);

  engine::ListenerId m_LastEndId = 0;
  int m_MapCuid = 0;
  mutable engine::Random m_OrphanRandom{0};
};
