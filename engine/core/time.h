#pragma once
// The frame clock. Only Engine::Step advances it; nothing here reads the wall clock.

namespace engine {

/// Frame clock: scaled ("game") and unscaled ("real") time of the running frame.
/// Scaled time stops while the time scale is 0 (battle pause, popups); unscaled time never stops.
class Time {
public:
  /// Game seconds of this frame: the step's seconds (capped) times the time scale.
  float DeltaTime() const { return delta_; }
  /// Real seconds of this frame, unaffected by the time scale.
  float UnscaledDeltaTime() const { return unscaledDelta_; }
  /// Game seconds since start (sum of DeltaTime).
  double GameTime() const { return time_; }
  /// Real seconds since start (sum of UnscaledDeltaTime).
  double UnscaledTime() const { return unscaledTime_; }
  /// Real seconds since the engine started. Headless, this is the sum of stepped seconds.
  double RealtimeSinceStartup() const { return unscaledTime_; }
  /// Time scale; 1 is normal, 0 pauses game time. Negative values are taken as 0.
  float TimeScale() const { return timeScale_; }
  /// Sets the time scale (0 pauses game time; values below 0 become 0).
  void SetTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }
  /// Frames stepped so far; the frame being stepped has this number (first frame is 1).
  long long FrameCount() const { return frameCount_; }
  /// Wanted frames per second of the game loop (default 60).
  int TargetFrameRate() const { return targetFrameRate_; }
  /// Sets the wanted frames per second; 0 or less means "as fast as possible".
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  /// Longest game step of one frame in seconds (default 1/3 s), so a hitch never teleports the battle.
  float MaximumDeltaTime() const { return maximumDelta_; }
  /// Sets the longest game step of one frame in seconds (values <= 0 lift the cap).
  void SetMaximumDeltaTime(float seconds) { maximumDelta_ = seconds; }

  /// Starts a new frame of `seconds` real seconds. Called by Engine::Step only.
  void BeginFrame(float seconds);

private:
  float delta_ = 0.0f;
  float unscaledDelta_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  float timeScale_ = 1.0f;
  float maximumDelta_ = 1.0f / 3.0f;
  long long frameCount_ = 0;
  int targetFrameRate_ = 60;
};

}  // namespace engine
