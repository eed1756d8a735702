#pragma once
// The base of every battle effect: shots, beams, fields, explosions, warning marks and gauges.
// An effect finds targets (hit queries of several shapes), filters them and hands each to the
// hit handler its creator gave it; it computes no damage itself. It has a lifetime of its own or
// one tied to a caster's countdown, a periodic hit check, a periodic and a one-shot callback,
// a pull on enemies, targets to skip for a while, per-use option values, piercing and
// reflection counters, group records and hiding by effect quality.
//
// Effects are pooled per kind by the map and used many times: every per-use field is reset in
// SetData, so a reused effect starts clean (its hit list, piercing count and trail callback too;
// creators set speed, piercing and trail after loading).
//
// Frame of a playing effect (OnUpdate): delayed calls, pass-target delays, pull, CheckInterval,
// CheckIntervalCB, CheckTimeCallCB, Proc, CheckEnd. A step that ends the effect stops the frame,
// so an effect is never removed twice.
#include <any>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <typeinfo>
#include <vector>

#include "battle/field/eff_name.h"
#include "battle/units/battle_obj_base.h"
#include "battle/values/battle_info.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/physics/types.h"

namespace engine {
namespace render {
class Renderer;
}  // namespace render
namespace physics {
class World;
}  // namespace physics
}  // namespace engine

/// Base of the battle effects.
class OEff : public BattleObjBase {
  BUNKER_COMPONENT(OEff)
public:
  /// Hit handler: (effect, target).
  using TriggerCallback = std::function<void(OEff*, BattleObjBase*)>;
  /// Interval and one-shot callbacks: (effect).
  using EffCallback = std::function<void(OEff*)>;
  /// Places one trail piece: (effect, position, age in seconds).
  using TailCallback = std::function<void(OEff*, engine::Vec3, float)>;

  /// Option key: the interval hit also runs in the frame in which the own lifetime runs out.
  static constexpr int VALUE_KEY_TICK_ON_END = 202;
  /// Option key: the pull slides enemies (at the pull's speed) instead of jumping them.
  static constexpr int VALUE_KEY_PULL_SLIDE = 203;

  /// A group record: creators mark effects of one volley (first record of a type stays).
  struct GroupInfo {
    GroupInfo(int type_, int state_) : type(type_), state(state_) {}
    int type = 0;
    int state = 0;
  };

  OEff();
  ~OEff() override;

  // --- template fields -------------------------------------------------------------------------
  EEffQuality ShowQuality = EEffQuality::Low;  ///< lowest quality at which it shows
  static void DescribeFields(auto& f) {
    BattleObjBase::DescribeFields(f);
    f.Field("ShowQuality", &OEff::ShowQuality);
    f.Field("IsUseTrigger", &OEff::IsUseTrigger);
  }

  // --- identity, set by the map at each load ----------------------------------------------------
  EEffName EffName = EEffName::End;  ///< the kind, also the pool key
  EElement Ele = EElement::None;     ///< element of the effect
  int UnitNo = 0;                    ///< hero number of the owner

  // --- per-use callbacks ------------------------------------------------------------------------
  TriggerCallback TriggerCB;  ///< the hit handler
  TailCallback TailTimeCB;    ///< places one trail piece
  EffCallback Interval_CB;    ///< the interval callback
  EffCallback TimeCallCB;     ///< called once when TimeCall runs out

  OEff* AsEff() override { return this; }
  void SetEffIdentity(EEffName name, EElement ele, int unitNo) override;

  // --- life cycle (overrides) ------------------------------------------------------------------
  /// Reset of a use, then the base set-up.
  void SetData(const Args& args) override;
  /// The effect's frame (see the file comment).
  void OnUpdate(float deltatime, float runtime) override;
  /// Drops the pass targets, then the base end (end callbacks once).
  void OnEnd() override;
  /// The map returns Ele.
  EElement GetElement() const override { return Ele; }
  /// UnitNo.
  int GetUnitIdx() const override { return UnitNo; }
  /// Hides or shows the renderers by the battle's effect quality (EEffQuality number).
  void SetQuality(int quality) override;
  void SetQuality(EEffQuality quality) { SetQuality(static_cast<int>(quality)); }

  /// Whether the effect was removed since it last started playing (a step ended it).
  bool IsEnded() const { return !IsPlay; }

  // --- virtual steps ---------------------------------------------------------------------------
  /// The hit check once per completed interval (not in the frame the own lifetime runs out,
  /// unless VALUE_KEY_TICK_ON_END is set). The frame calls it only while the interval is in use.
  virtual void CheckInterval(float deltatime);
  /// Moves overlapping enemies towards the effect while Pull is not zero (the frame calls it
  /// only then).
  virtual void Proc_Pull_Noraml(float deltatime);
  /// Ends the effect by time; true when its time is over.
  virtual bool CheckEnd(float delta);
  /// The lifetime ran out: releases the casting link, then removes the effect.
  virtual void CastingEnd();
  /// Offers, nearest first, what overlaps the effect's own collision shape; their number.
  virtual int CheckTrigger_Collider(int MaxCnt);
  /// Offers, nearest to start first, what the box swept from start to the position meets.
  virtual int CheckTrigger_Move(engine::Vec3 start);
  /// The base CheckTrigger_Move for a step whose end is already known (the position as it reads).
  int CheckTrigger_MoveTo(engine::Vec3 start, engine::Vec3 end);
  /// CheckTrigger_MoveTo with the effect's map already found (Map(), which may be none).
  int CheckTrigger_MoveTo(OMap* map, engine::Vec3 start, engine::Vec3 end);

  // --- lifetime --------------------------------------------------------------------------------
  /// Ties the end to a caster's countdown (none unties); the own lifetime is cleared.
  void SetCastingTime(TimeInfo* casting);
  /// The effect's own lifetime in seconds (0: does not end by time).
  void SetCastingTime(float time);
  /// While playing, adds to the own lifetime.
  void AddCastingTime(float add);
  /// Length of the tied countdown, else of the own lifetime.
  float GetMaxTime() const;
  /// Run time of the tied countdown, else of the own lifetime.
  float GetRunTime() const;
  /// The tied countdown, or none.
  TimeInfo* GetCastingTime() const { return m_CastingTime; }
  /// Takes over the full and remaining own lifetime of another effect.
  void CopyLifetimeOf(const OEff& other) {
    EndTime.Init(other.EndTime.Max);
    EndTime.Now = other.EndTime.Now;
    m_FrameSteps |= kStepEnd;
  }

  // --- intervals, calls, trail, pull ------------------------------------------------------------
  void SetIntervalTime(float time) {
    IntervalTime.Init(time);
    m_FrameSteps |= kStepInterval;
  }
  /// Copies full and remaining time of another interval (a split shot keeps its parent's beat).
  void CopyIntervalTime(const TimeInfo& time);
  float GetInterval() const { return IntervalTime.Max; }
  /// A second interval that calls cb(effect) once per period while playing.
  void SetIntervalCB(float time, EffCallback cb);
  /// cb(effect) once, time seconds from now.
  void SetTimeCall(float time, EffCallback cb);
  /// Trail-piece countdown and the routine that places a piece (0 and none stop the trail).
  void SetTailTime(float time, TailCallback cb);
  /// Continues another trail's countdown (a split shot continues its parent's tail).
  void CopyTailTime(const TimeInfo& time, TailCallback cb);
  void SetPull(float power) {
    Pull = power;
    m_FrameSteps |= kStepPull;
  }
  /// Pull strength, distance per second; 0 = none.
  float GetPull() const { return Pull; }

  // --- counters --------------------------------------------------------------------------------
  void SetSpeed(float speed) { Speed = speed; }
  float GetSpeed() const { return Speed; }
  void SetPiercing(int cnt) { Piercing = cnt; }
  /// With piercing above 0 counts one hit; removes the effect (true) when it was the last.
  bool CheckPiercing();
  /// Sets both reflection counts (and marks them for the moves' steps).
  void SetReflection(int cnt);
  int GetReflection() const { return Reflection[0]; }
  int GetStartReflection() const { return Reflection[1]; }
  /// Uses one reflection; true when no further reflection is allowed.
  bool SetNextReflextion();
  void SetElement(EElement ele) { Ele = ele; }

  // --- hit handler and filter ------------------------------------------------------------------
  void SetTriggerCB(TriggerCallback cb) { TriggerCB = std::move(cb); }
  const TriggerCallback& GetTriggerCG() const { return TriggerCB; }
  /// Hands target to cb (TriggerCB when none) when the effect plays with triggers on and the
  /// target is a bunker or enemy inside the play area that is not a pass target.
  void OnTrigger(BattleObjBase* target, const TriggerCallback* cb = nullptr);

  // --- pass targets ----------------------------------------------------------------------------
  /// Skips target for time seconds (0 or less: for the rest of this use or until it ends).
  void SetPassTarget(BattleObjBase* target, float time);
  /// Whether target is skipped now.
  bool IsPassTarget(const BattleObjBase* target) const;
  /// The current pass targets, in the order added.
  std::vector<BattleObjBase*> GetPassTargets() const;

  // --- hit queries -----------------------------------------------------------------------------
  /// Objects overlapping a circle of half the largest body size at the position, nearest first.
  int CheckTrigger_Circle();
  /// Fills the trigger results with what a box from start to end as wide as the body meets (no
  /// offer; a zero-length path keeps the previous result).
  void CheckTrigger_Line(engine::Vec3 start, engine::Vec3 end);
  /// Offers, nearest first, the enemies on the ring of radius dis around spos (± half the body)
  /// within the swept angle (widened by the body's half angle).
  int CheckTrigger_Arc(engine::Vec3 spos, float dis, float startangle, float rotangle, bool isstealth);
  /// Offers, nearest first, the enemies of the sector around the position.
  int CheckTrigger_Sector(float radius, float startangle, float rotangle, bool isstealth);
  /// Whether angle lies in the sweep rotangle from start.
  static bool IsAngleInRange(float angle, float start, float rotangle);
  /// Entries of the last query result whose object has that type.
  int GetTriggerCnt(BattleObjType type) const;
  /// The objects of the last overlap query, in query order.
  const std::vector<BattleObjBase*>& GetTriggerResult() const { return m_TriggerResult; }
  /// Hands up to MaxCnt entries of list, picked at random with the battle's generator, to the
  /// hit filter (each once).
  void CheckTrigger_Random(std::vector<BattleObjBase*> list, int MaxCnt);

  // --- option values ---------------------------------------------------------------------------
  /// Adds a new key; for a present key an empty value removes it, a value of the stored type
  /// replaces it and a value of another type is ignored.
  void SetValue(int key, std::any value);
  /// The stored value, or none.
  const std::any* GetValue(int key) const;
  /// The stored value as T, or none (absent or of another type).
  template <typename T>
  std::optional<T> GetValueAs(int key) const {
    const std::any* v = GetValue(key);
    if (v == nullptr) return std::nullopt;
    if (const T* t = std::any_cast<T>(v)) return *t;
    return std::nullopt;
  }
  bool HasValue(int key) const { return GetValue(key) != nullptr; }
  /// Takes over every option value of another effect (a split twin carries its parent's).
  void CopyValuesOf(const OEff& other) {
    m_Values = other.m_Values;
    m_ValuesHeld = !m_Values.empty();
  }

  // --- group records ---------------------------------------------------------------------------
  /// Keeps the first record of each type.
  void SetGroupInfo(const GroupInfo& info);
  /// The record of that type, or none.
  GroupInfo* GetGroupInfo(int type);

  /// Effect renderers the quality setting switched off.
  std::size_t HiddenRendererCount() const { return m_QualityHideRenderers.size(); }

protected:
  /// Creation hook: the base's, then the template's trigger switch is kept for every reset.
  void Awake() override;
  /// Whether the effect still plays the use that began with serial (not ended, not reloaded).
  bool StillPlaying(std::uint64_t serial) const { return IsPlay && serial == m_UseSerial; }
  /// A countdown in use (TimeInfo::IsUse without a call: the frame asks this of every effect).
  static bool InUse(const TimeInfo& t) { return t.Max > 0.0f; }
  /// Serial of the current use (raised by every SetData).
  std::uint64_t UseSerial() const { return m_UseSerial; }
  /// The frame (see the file comment) with the kind's step given as proc(): OnUpdate passes the
  /// virtual Proc, a kind whose step is known may pass its own, to have it in line.
  template <typename ProcFn>
  void StepFrame(float deltatime, ProcFn&& proc);
  /// Filter of the layer "Object", trigger shapes included (looked up once).
  const engine::physics::ContactFilter& ObjectFilter(engine::physics::World& world);
  /// Hands a list of candidates (sorted nearest to ref first) to the hit filter; their number.
  int OfferSorted(std::vector<BattleObjBase*>& list, engine::Vec3 ref);
  /// Fills m_TriggerResult with the objects whose shapes overlap our own shape.
  bool CollectColliderOverlaps();
  /// Counts t down by deltatime and calls fn once per completed period (fn returns false to
  /// stop); what runs past zero is carried into the next period. A period that ends exactly on
  /// the frame counts as completed (its countdown would otherwise stall at 0 for good).
  template <typename Fn>
  static void RunPeriods(TimeInfo& t, float deltatime, Fn&& fn) {
    float left = deltatime;
    for (;;) {
      const float over = t.Update(-left);
      if (!t.IsEnd()) return;
      t.SetLoop();
      if (!fn()) return;
      left = over;
      if (!(left > 1.401298464e-45f)) return;
    }
  }

private:
  struct SortKey {
    float dis;
    BattleObjBase* obj;
  };
  /// CheckTrigger_Line past its zero-length test, on the effect's map (none: an empty result).
  void LineHits(OMap* map, engine::Vec3 start, engine::Vec3 end);
  /// The swept-box query of LineHits into the map's shape list; whether it met any shape.
  bool PathShapes(OMap& map, engine::Vec3 start, engine::Vec3 end);
  /// Appends the owners of the shapes the last query met to the trigger results (out of the
  /// steps' common path, which meets nothing).
  [[gnu::noinline]] void TakePathOwners(OMap& map);
  /// TakePathOwners, then OfferLineHits.
  [[gnu::noinline]] int OfferPathHits(OMap& map, engine::Vec3 start);
  /// CheckTrigger_MoveTo's query and offer for an effect whose filter is not made yet.
  [[gnu::noinline]] int FirstPathHits(OMap& map, engine::Vec3 start, engine::Vec3 end);
  /// Offers the last line result, nearest to start first; its size.
  [[gnu::noinline]] int OfferLineHits(engine::Vec3 start);
  /// Lists of up to this many candidates are offered from a copy on the stack (OfferFew).
  static constexpr std::size_t kFewCandidates = 16;
  /// Hands count (1 to kFewCandidates) candidates of list, nearest to ref first (a copy taken before
  /// the first handler runs, so that list may change meanwhile), to the hit filter; count.
  int OfferFew(BattleObjBase* const* list, std::size_t count, engine::Vec3 ref);
  /// Orders list by plane distance to ref, stable.
  void SortNearestFirst(std::vector<BattleObjBase*>& list, engine::Vec3 ref);
  void CheckDelayPasstarget(float delta);
  void DropPassTarget(std::size_t index);
  void ClearPassTargets();
  void CheckIntervalCB(float delta);
  void CheckTimeCallCB(float delta);
  /// Empties m_TriggerResult (nothing to do, and no look at it, while it holds nothing).
  void ClearResult() {
    if (!m_ResultHeld) return;
    m_TriggerResult.clear();
    m_ResultHeld = false;
  }
  /// The frame's steps before Proc past the delayed calls (pass-target delays, pull, interval,
  /// interval call, one-shot call), each while its mark is set and it has something to do; false
  /// when one of them ended the use that began with serial.
  bool RunOptionalSteps(float deltatime, std::uint64_t serial);
  void ReleaseCasting();

  std::uint64_t m_CastingLink = 0;       // serial of the current link (stale end calls ignore)
  std::map<int, std::any> m_Values;
  std::map<int, GroupInfo> m_GroupData;
  std::vector<engine::Ref<engine::render::Renderer>> m_QualityHideRenderers;
  std::vector<BattleObjBase*> m_Scratch;  // candidates of the queries, reused
  std::vector<SortKey> m_SortKeys;        // distances of the list being sorted, reused
  bool m_DefaultUseTrigger = true;

  struct PassEntry {
    engine::Ref<BattleObjBase> target;
    BattleObjBase* key = nullptr;
    float time = 0.0f;
    engine::ListenerId endId = 0;
  };

public:
  // --- per-use state of the frame's optional steps ------------------------------------------------
  // Read by the frame only while the step's mark (m_FrameSteps) is set; an effect with a lifetime
  // finds its countdown and the tied one on one line.

  TimeInfo TimeCall;          ///< one-shot delay (its writers mark kStepTimeCall)
  TimeInfo IntervalTime;      ///< period of the hit check (its writers mark kStepInterval)
  TimeInfo Interval_CB_Time;  ///< period of the interval callback (its writers mark kStepIntervalCB)
  TimeInfo EndTime;           ///< own lifetime (its writers mark kStepEnd)

private:
  TimeInfo* m_CastingTime = nullptr;     // borrowed from the caster (marks kStepEnd)
  std::vector<PassEntry> m_PassTargets;  // in the order added (marks kStepPass)

protected:
  float Pull = 0.0f;  ///< pull strength, distance per second; 0 = none (written by SetPull, which marks it)

public:
  int Piercing = 0;  ///< hits left before the effect ends; 0 = unlimited (read at a hit)

  // --- per-use state of the moves and hit tests, read only while marked -------------------------
  // The effect's second-last line: the trail countdown, the reflections and the query result. A
  // step reads each of them only while its mark on the last line is set (most shots have no
  // trail and no reflections, and met nothing the step before), so that a shot's step reads this
  // line only when it has something to do with it.

  TimeInfo TailTime;           ///< trail-piece countdown (moving kinds; its writers mark kStepTrail)
  int Reflection[2] = {0, 0};  ///< [0] reflections left, [1] reflections at set-up (SetReflection marks them)

protected:
  std::vector<BattleObjBase*> m_TriggerResult;  ///< result of the last overlap query, reused (m_ResultHeld)

  // --- what every step and frame reads -----------------------------------------------------------
  // The effect's last line, from its start: the filter and the speed of the moves' hit tests and
  // steps, then the frame's own tests and marks. A kind's own first fields (a timer's life, a
  // shot's move) fill the rest of the line, so that a timer's frame and a shot's step read this
  // one line of the effect's own part.

private:
  alignas(64) engine::physics::ContactFilter m_ObjectFilter;  // starts the last line

public:
  float Speed = 0.0f;         ///< map units per second (moving and thrown kinds)
  bool IsUseTrigger = true;   ///< hit queries allowed

private:
  bool m_ObjectFilterReady : 1 = false;
  // m_TriggerResult may hold something (set with every append, cleared with the list): a query
  // that finds it clear has no result to clear, an offer nothing to offer.
  bool m_ResultHeld : 1 = false;
  // m_Values, m_GroupData and m_QualityHideRenderers may hold something (set by each of their
  // writers, cleared with them): a reuse that finds a mark clear leaves that member's line alone,
  // and an option lookup answers without a look at the map.
  bool m_ValuesHeld : 1 = false;
  bool m_GroupsHeld : 1 = false;
  bool m_RenderersHidden : 1 = false;

protected:
  /// The kind keeps the base CheckEnd (set on creation): without a tied countdown or a lifetime of
  /// its own the frame then leaves the test out.
  bool m_BaseCheckEnd = false;

  /// Whether the trail may run (its mark; TailTime and TailTimeCB say whether it does).
  bool TrailMarked() const { return (m_FrameSteps & kStepTrail) != 0; }
  /// Whether reflections are left, asked on the last line first (most shots have none).
  bool ReflectionsLeft() const { return (m_FrameSteps & kStepReflect) != 0 && Reflection[0] > 0; }

private:
  /// Marks of the optional steps that may have something to do (a countdown in use, a pass target,
  /// a pull, a trail, reflections). A mark is set by every writer that can put its step in use (the
  /// setters above) and cleared with the use (SetData) or where the step is known to be off; a mark
  /// may stay set with its step off, never the reverse. The marks of the interval, the interval
  /// call and the one-shot call say more: their writers are the setters above alone, and a mark is
  /// cleared only with its countdown and call reset, so while one is clear its countdown and call
  /// are as a reset leaves them (SetData then leaves them alone). The frame and the moves' steps test a step
  /// only while its mark is set: a thousand effects a frame then read one line here instead of
  /// several, and pass the frame's steps with one test.
  enum : std::uint8_t {
    kStepInterval = 1,    // InUse(IntervalTime)
    kStepIntervalCB = 2,  // InUse(Interval_CB_Time)
    kStepTimeCall = 4,    // InUse(TimeCall)
    kStepEnd = 8,         // a tied countdown or InUse(EndTime)
    kStepPass = 16,       // !m_PassTargets.empty()
    kStepPull = 32,       // Pull != 0
    kStepsBeforeProc = kStepPass | kStepPull | kStepInterval | kStepIntervalCB | kStepTimeCall,
    kStepTrail = 64,      // InUse(TailTime) (the moves' trail pieces)
    kStepReflect = 128,   // Reflection[0] > 0 (the moves' bounces)
  };
  std::uint8_t m_FrameSteps = 0;
  /// Whether every countdown in use has its mark (checked by the frame in debug builds).
  bool FrameStepsCover() const;

  std::uint64_t m_UseSerial = 0;
};

template <typename ProcFn>
void OEff::StepFrame(float deltatime, ProcFn&& proc) {
  if (!IsPlay) return;
  assert(FrameStepsCover() && "a step of the effect was put in use without its frame mark");
  // Any step may end the effect (a piercing hit, a handler, its time); the rest of the frame
  // then must not run, or a second removal would follow.
  // Steps that are off cost one test together: most effects use none of them.
  const std::uint64_t serial = m_UseSerial;
  if (DelayedCallsMarked()) {
    UpdateDelayedCalls(deltatime);
    if (!StillPlaying(serial)) return;
  }
  if ((m_FrameSteps & kStepsBeforeProc) != 0 && !RunOptionalSteps(deltatime, serial)) return;
  proc();
  if (!StillPlaying(serial)) return;
  // The base end test of an effect without a tied countdown or a lifetime: nothing to end by.
  if (m_BaseCheckEnd && ((m_FrameSteps & kStepEnd) == 0 || (m_CastingTime == nullptr && !InUse(EndTime)))) return;
  CheckEnd(deltatime);
}
