#pragma once
// The fall-and-roar entrance that most boss kinds share: a sign shake, a falling effect that
// streaks from above the screen to the standing place, the boss's own accelerating drop, the
// landing with dust and a heavier shake, and the roar with its burst. When the roar is over the
// boss can be targeted and starts its attack cycle. The intro runs on the boss clock IntroTime,
// which the boss intro popup reads too. Each kind gives its values (its own intro record on
// the template) and the few ways its intro differs (IntroKind).
#include <functional>
#include <string>

#include "battle/effects/o_eff_move.h"
#include "battle/enemies/bosses/boss_eff_slot.h"
#include "battle/enemies/o_enemy_boss_base.h"

/// Values of one kind's entrance (seconds, shares, and shakes as amplitude and time).
struct BossIntroData {
  engine::Vec2 SignShake{7.0f, 0.35f};
  float FallStart = 0.35f;
  float FallTime = 0.45f;
  float FallScale = 1.0f;            ///< the falling effect's size, of the boss's scale
  engine::Vec2 FallDust{0.38f, 0.33f};  ///< life and size of the dust where it lands
  float DropStart = 1.2f;
  float Arrive = 1.55f;
  float BandLead = 0.15f;            ///< the popup's band starts this long before the arrival
  engine::Vec2 ArriveShake{19.0f, 0.48f};
  engine::Vec2 Dust{0.85f, 0.9f};    ///< life and size of the arrival dust
  float StandDrop = 0.11f;           ///< share of the camera area's height below the stand height
  float SizeMul = 0.85f;
  float RoarAfter = 0.4f;
  float RoarMix = 0.1f;
  float RoarMargin = 0.1f;           ///< the intro ends at the latest this long after the roar
  engine::Vec3 RoarLife{1.0f, 0.8f, 0.25f};  ///< roar, roar ground, roar flash
  engine::Vec2 RoarShake{18.0f, 0.6f};

  static bool FromJson(const nlohmann::json& j, BossIntroData& out, std::string& error);
  [[nodiscard]] nlohmann::json ToJson() const;
};

/// Base of the boss kinds with the fall-and-roar entrance.
class OEnemy_BossIntro : public OEnemy_BossBase {
  BUNKER_COMPONENT(OEnemy_BossIntro)
public:
  static constexpr const char* ROAR_ANIM = "roar";
  static constexpr const char* ROAR_EVENT = "roar";

  /// How a kind's entrance differs from the common one.
  struct IntroKind {
    EEffName Fall = EEffName::End;
    EEffName Roar = EEffName::End;
    EEffName RoarGround = EEffName::End;
    EEffName RoarFlash = EEffName::End;
    /// The falling effect snaps to the stand and raises its dust from its move-end check
    /// (true), or raises it from its end notice (false).
    bool FallSnaps = false;
    /// The falling effect is removed when the boss lands.
    bool RemoveFallOnArrive = true;
    /// The roar burst waits for the frame after the roar event.
    bool DeferRoar = true;
  };

  BossIntroData Intro;

  static void DescribeFields(auto& f) { OEnemy_BossBase::DescribeFields(f); }

  void OnPlay() override;
  void Proc(float dt, float runtime) override;
  void Remove() override;
  bool IsSearchTarget(bool isstealth) const override;
  bool IsImmuneBuff(EBuffType type, bool effPlay) override;
  using OEnemy::IsImmuneBuff;
  void ApplyScale() override {}
  float IntroBandTime() const override { return Intro.Arrive - Intro.BandLead; }

  // --- read-outs ----------------------------------------------------------------------------
  bool GetIsIntroAim() const { return IsIntroAim; }
  bool GetIsIntroArrive() const { return IsIntroArrive; }
  bool GetIsRoarFired() const { return IsRoarFired; }
  engine::Vec3 GetStand() const { return Stand; }
  OEff_Move* GetFallEff() const { return FallEff.Get(); }

protected:
  explicit OEnemy_BossIntro(IntroKind kind) : m_Kind(kind) {}
  void Awake() override;
  void StartIdleProc(float dt) override;
  void SpineAnimComplate(engine::anim::TrackEntry& entry) override;

  /// Ends the intro (once, alive): targetable, collider on, Idle after the intro idle time.
  void IntroEnd();
  /// The boss's scale on all axes.
  engine::Vec3 BossScale() const { return GetObject()->LocalScale(); }
  /// A timed effect at pos with the boss's scale times `size`; null when it cannot be loaded.
  OEff* PlayBossEff(EEffName name, engine::Vec3 pos, float time, float size = 1.0f);
  /// `name` as a moving effect from `from` (with `scale`) to the stand in the intro's fall time;
  /// with `landed` it snaps to the stand on arrival and calls it. Not played; null when `name`
  /// is no moving effect.
  OEff_Move* LaunchFall(EEffName name, engine::Vec3 from, engine::Vec3 scale, std::function<void(OEff_Move*)> landed);
  /// Shakes the map (amplitude, time).
  void Shake(engine::Vec2 shake);
  void Shake(float amp, float time) { Shake(engine::Vec2{amp, time}); }
  /// The bunker the boss fights when it plays and lives, else null.
  BattleObjBase* LiveBunker() const;
  /// The track-0 entry now playing, or null.
  std::shared_ptr<engine::anim::TrackEntry> Current() const;
  /// Name of the track-0 animation now playing ("" without one).
  std::string CurrentAnim() const;
  /// Sets the skeleton's time scale.
  void SetSpineTimeScale(float scale);
  /// The attack sound of the boss.
  void PlayAtkSound() { SND_Play(EObjSndMode::Atk); }

  engine::Vec3 Stand;
  bool IsIntroFall = false;
  bool IsIntroArrive = false;
  bool IsIntroRoar = false;
  bool IsIntroAim = false;
  bool IsRoarFired = false;
  bool IsRoarPending = false;  ///< the roar event came; the burst follows (kinds that defer it)

  /// The second listener of the skeleton's events: the roar's trigger.
  virtual void IntroSpineEvent(engine::anim::TrackEntry& entry, const engine::anim::Event& e);

  /// The roar's burst (once).
  virtual void FireRoar();
  /// Where the roar effect of the burst plays (the attack point).
  virtual engine::Vec3 RoarPosition() const;
  /// The roar effect of the burst once played (null when it could not be loaded).
  virtual void OnRoarEff(OEff* /*roar*/) {}

private:
  void StartFall();
  void FallDust();

  IntroKind m_Kind;
  BossEffSlot<OEff_Move> FallEff;
  const engine::anim::AnimationState* m_IntroHooked = nullptr;  // compared only, never followed
};
