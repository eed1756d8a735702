// Sources advanced by passed-in time, and the record of what played.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_source_component.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace {

using namespace engine::audio;

// All test clips are marked mp3; only name and length vary.
std::shared_ptr<const AudioClip> Clip(const char* name, float length) {
  return std::make_shared<const AudioClip>(AudioClip{name, "mp3", length});
}

// Advances in frame-sized steps, as a game would. The small margin keeps rounding in the summed
// time from adding one step too many. A length that is not a whole number of steps is overrun by
// less than one step.
void AdvanceFor(AudioSource& source, float seconds, float step = 1.0F / 60.0F) {
  for (float t = 0.0F; t < seconds - 1e-4F; t += step) source.Advance(step);
}

// Hello world: a one-shot plays to its end, stops by itself and is recorded.
TEST(AudioSource, OneShotPlaysToItsEndAndIsRecorded) {
  AudioSystem system;
  AudioSource source("Snd_Eff_113", &system);
  source.SetClip(Clip("sfx_hit_common", 0.5F));
  source.SetVolume(0.8F);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(system.PlayingSources(), std::vector<std::string>{"Snd_Eff_113"});
  AdvanceFor(source, 0.25F);
  EXPECT_NEAR(source.Time(), 0.25F, 1e-3F);
  // 0.55 s in all, just past the end of the 0.5 s clip.
  AdvanceFor(source, 0.3F);
  EXPECT_FALSE(source.IsPlaying());
  // Reaching the end also rewinds the source.
  EXPECT_EQ(source.Time(), 0.0F);
  // Exactly one start and one end: a clip that runs out is recorded as End, and no Stop is added.
  ASSERT_EQ(system.Events().size(), 2U);
  EXPECT_EQ(system.Events()[0].kind, AudioEventKind::Play);
  EXPECT_EQ(system.Events()[0].clip, "sfx_hit_common");
  EXPECT_FLOAT_EQ(system.Events()[0].volume, 0.8F);
  EXPECT_EQ(system.Events()[1].kind, AudioEventKind::End);
  EXPECT_EQ(system.PlayCount("sfx_hit_common"), 1U);
}

TEST(AudioSource, LoopPitchAndMute) {
  AudioSystem system;
  AudioSource music("Snd_Bg_2", &system);
  music.SetClip(Clip("bgm_lobby", 2.0F));
  music.SetLoop(true);
  music.SetMute(true);
  music.Play();
  AdvanceFor(music, 5.0F);
  EXPECT_TRUE(music.IsPlaying());  // muted sources keep running
  // 5 s into a 2 s loop is two full rounds and 1 s.
  EXPECT_NEAR(music.Time(), 1.0F, 1e-2F);
  EXPECT_TRUE(system.Played().at(0).mute);
  EXPECT_TRUE(system.Played().at(0).loop);

  AudioSource fast("fast", &system);
  fast.SetClip(Clip("ui_reward", 1.0F));
  fast.SetPitch(2.0F);
  fast.Play();
  // At pitch 2 the 1 s clip lasts 0.5 s, so it still plays after 0.45 s and is over after 0.55 s.
  AdvanceFor(fast, 0.45F);
  EXPECT_TRUE(fast.IsPlaying());
  AdvanceFor(fast, 0.1F);
  EXPECT_FALSE(fast.IsPlaying());
  // Values out of range are clamped, not refused: a negative pitch becomes 0 and a volume above 1
  // becomes 1.
  fast.SetPitch(-1.0F);
  EXPECT_EQ(fast.Pitch(), 0.0F);
  fast.SetVolume(7.0F);
  EXPECT_EQ(fast.Volume(), 1.0F);
}

TEST(AudioSource, PlaybackTimeCanBeReadAndSet) {
  AudioSource music;
  music.SetClip(Clip("bgm_battle", 10.0F));
  EXPECT_EQ(music.ClipLength(), 10.0F);
  music.SetTime(4.0F);
  music.Play();  // starts where it was set
  AdvanceFor(music, 1.0F);
  EXPECT_NEAR(music.Time(), 5.0F, 1e-2F);
  // Times are held between 0 and the clip's length, here 10 s.
  music.SetTime(99.0F);
  EXPECT_EQ(music.Time(), 10.0F);
  music.SetTime(-1.0F);
  EXPECT_EQ(music.Time(), 0.0F);
  music.SetTime(3.0F);
  // Play keeps a time set on a stopped source, as above, but rewinds one that is already playing.
  music.Play();  // a playing source starts over
  EXPECT_EQ(music.Time(), 0.0F);
  music.Stop();
  EXPECT_EQ(music.Time(), 0.0F);
}

TEST(AudioSource, WithoutClipNothingPlays) {
  AudioSystem system;
  AudioSource source("empty", &system);
  // Neither Play nor Stop may leave a record when there is no clip.
  source.Play();
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(system.Events().empty());
  EXPECT_EQ(source.ClipLength(), 0.0F);
}

TEST(AudioSource, FadesMoveVolumeOverTime) {
  AudioSystem system;
  AudioSource music("Snd_Bg_1", &system);
  music.SetClip(Clip("bgm_title", 60.0F));
  music.Play();
  // The last argument makes the source stop once the fade is done.
  music.FadeTo(0.0F, 2.0F, true);
  AdvanceFor(music, 1.0F);
  // Halfway from 1 to 0.
  EXPECT_NEAR(music.Volume(), 0.5F, 1e-2F);
  // A second fade starts from the current volume.
  music.FadeTo(0.0F, 1.0F, true);
  // Half of the new fade takes 0.5 down to 0.25. Starting again from full volume would give 0.5
  // here.
  AdvanceFor(music, 0.5F);
  EXPECT_NEAR(music.Volume(), 0.25F, 1e-2F);
  AdvanceFor(music, 0.6F);
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_FALSE(music.IsFading());
  // The 60 s clip is far from its end, so the record must say Stop and not End.
  EXPECT_EQ(system.Events().back().kind, AudioEventKind::Stop);

  music.SetVolume(1.0F);
  music.FadeTo(0.3F, 0.0F);  // at once
  EXPECT_FLOAT_EQ(music.Volume(), 0.3F);
}

TEST(AudioSource, SourcesOutlivingTheSystemGoOnUnrecorded) {
  auto system = std::make_unique<AudioSystem>();
  AudioSource source("late", system.get());
  // The source signs itself up with the system when it is built.
  EXPECT_EQ(system->Sources().size(), 1U);
  // The system goes first here, so the source must lose its pointer to it. Otherwise Play below
  // would write to a destroyed object.
  system.reset();
  source.SetClip(Clip("ui_button", 0.1F));
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.System(), nullptr);
}

TEST(AudioSourceComponent, ChildObjectSourceRunsOnUnscaledFrames) {
  engine::Engine engine;
  AudioSystem system;
  engine::Object* manager = engine.CreateObject("SoundMng");
  engine::Object* child = engine.CreateObject("Snd_Eff_1012", manager);
  auto* source = child->AddComponent<AudioSourceComponent>(&system);
  source->SetClip(Clip("ui_button", 0.5F));
  source->Play();
  engine.GetTime().SetTimeScale(0.0F);  // a paused battle does not hold sound back
  // 20 steps are about 0.33 s of the 0.5 s clip, and the next 20 bring it to about 0.67 s. With
  // scaled time, which stands still here, the sound would never end.
  for (int i = 0; i < 20; ++i) engine.Step(1.0F / 60.0F);
  EXPECT_TRUE(source->IsPlaying());
  for (int i = 0; i < 20; ++i) engine.Step(1.0F / 60.0F);
  EXPECT_FALSE(source->IsPlaying());
  ASSERT_FALSE(system.Played().empty());
  EXPECT_EQ(system.Played()[0].source, "Snd_Eff_1012");  // reports under its object's name

  child->SetName("Snd_Eff_1013");
  source->Play();
  // The name is taken when the sound starts, so the rename shows in the new record.
  EXPECT_EQ(system.Played().back().source, "Snd_Eff_1013");
  child->SetActive(false);  // an inactive object stops its sound
  EXPECT_FALSE(source->IsPlaying());

  child->Destroy();
  engine.Step(1.0F / 60.0F);
  EXPECT_TRUE(system.Sources().empty());  // a destroyed source leaves the system
}

}  // namespace
