// The sound manager's clip names and looping effect channels on a headless engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/managers/sound_mng.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace {

// Plays looping effects through a SoundMng on a bare engine and checks the audio sources behind
// it. The clip source decides which sounds exist: a name containing "loop" gets a clip, any other
// gets null. Play calls hand back a channel, which the test then uses to mute, stop and query that
// one loop. The engine owns the object and its component, so snd is a plain pointer valid as long
// as the engine.
struct SoundMngLoops : ::testing::Test {
  engine::Engine engine;
  SoundMng* snd = nullptr;
  void SetUp() override {
    snd = engine.CreateObject("SoundMng")->AddComponent<SoundMng>();
    snd->SetClipSource([](std::string_view name) -> std::shared_ptr<const engine::audio::AudioClip> {
      if (name.find("loop") == std::string_view::npos) return nullptr;
      return std::make_shared<const engine::audio::AudioClip>(engine::audio::AudioClip{std::string(name), "ogg", 2.0f});
    });
  }
  // Indexes follow the order in which the loops started; at() throws if there are fewer.
  const engine::audio::AudioSource* Source(std::size_t i) const { return snd->Audio().Sources().at(i); }
};

}  // namespace

// -1 gives the name NONE, a number without a name gives its digits, and 2005 also gets the
// language as a suffix.
TEST(SoundMngNames, ClipNamesOfNumbers) {
  struct Case {
    int idx;
    const char* language;
    const char* name;
  };
  for (const Case c : {Case{-1, "en", "NONE"}, Case{1, "en", "bgm_title"}, Case{106, "en", "sfx_unit_guanyu_loop"},
                       Case{1008, "en", "ui_upgrade"}, Case{555, "en", "555"}, Case{2000, "ko", "VOICE"},
                       Case{2005, "ko", "2005_ko"}, Case{2005, "zh-TW", "2005_zh-TW"}}) {
    EXPECT_EQ(SoundMng::GetSNDPath(c.idx, c.language), c.name) << c.idx;
  }
}

TEST_F(SoundMngLoops, ChannelsStartStopAndMuteTheirOwnLoopOnly) {
  EXPECT_EQ(snd->PlayEffLoopSound(SoundMng::NONE), SoundMng::SndChannel::None);
  EXPECT_EQ(snd->PlayEffLoopSound(SoundMng::sfx_hit_common), SoundMng::SndChannel::None) << "no clip";
  snd->SetVolume(SoundMng::EFF, 0.5f);
  const SoundMng::SndChannel a = snd->PlayEffLoopSound(SoundMng::sfx_unit_guanyu_loop);
  // The last argument starts the loop muted, as the check on the second source shows.
  const SoundMng::SndChannel b = snd->PlayEffLoopSound(SoundMng::sfx_unit_guanyu_loop, false, true);
  const SoundMng::SndChannel c = snd->PlayEffLoopSound(SoundMng::sfx_unit_caocao_loop);
  ASSERT_NE(a, SoundMng::SndChannel::None);
  EXPECT_NE(a, b) << "one source per call: no once-per-frame rule for loops";
  ASSERT_EQ(snd->LoopCount(), 3u);
  EXPECT_EQ(Source(0)->Name(), "Snd_Eff_106");
  EXPECT_TRUE(Source(0)->Loop());
  EXPECT_FLOAT_EQ(Source(0)->Volume(), 0.5f);
  EXPECT_FALSE(Source(0)->Mute());
  EXPECT_TRUE(Source(1)->Mute());

  snd->SetEffSoundMute(a, true);
  EXPECT_TRUE(Source(0)->Mute());
  snd->StopEffSound(a);
  EXPECT_FALSE(snd->IsPlaying(a));
  snd->StopEffSound(a);  // already stopped: nothing
  // Muting a stopped channel must not bring it back: two loops remain.
  snd->SetEffSoundMute(a, false);
  EXPECT_EQ(snd->LoopCount(), 2u);
  EXPECT_TRUE(snd->IsPlaying(b));

  // The first loop of this clip has already stopped, so only b ends here; c plays another clip.
  snd->StopEffSound(static_cast<int>(SoundMng::sfx_unit_guanyu_loop));  // by number
  EXPECT_FALSE(snd->IsPlaying(b));
  EXPECT_TRUE(snd->IsPlaying(c));
  snd->StopEff();
  EXPECT_EQ(snd->LoopCount(), 0u);
  EXPECT_TRUE(snd->Audio().PlayingSources().empty());
  // The record outlasts the stops and holds three entries, so the two refused calls at the top
  // left none.
  const auto played = snd->Audio().Played();
  EXPECT_EQ(played.size(), 3u);
}
