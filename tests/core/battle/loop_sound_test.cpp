// Looping sounds of battle objects in a stage battle: one looping source per object and mode,
// muted while the battle's time scale is 0, stopped by SND_Stop, by the object's end and by the
// end of the stage, and none left once the stage is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "battle/enemies/o_enemy.h"
#include "battle/map/o_map.h"
#include "battle/units/battle_obj_base.h"
#include "core/battle/battle_bench.h"
#include "core/battle/stage_mng.h"
#include "core/managers/sound_mng.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "tests/core/battle/stage_bench_fixture.h"

namespace {

using Mode = BattleObjBase::EObjSndMode;
constexpr int kLoop = SoundMng::sfx_unit_guanyu_loop;
constexpr int kNoClip = 777;  // a number the clip table has no clip for

// Stage 1001's first enemy kind as shipped, with a looping start sound and a looping attack sound
// whose number has no clip.
std::string LoopingEnemy() {
  std::ifstream in(std::string(BUNKER_SOURCE_DIR) + "/content/templates/World/Enemy/1001_Enemy.json");
  nlohmann::json t = nlohmann::json::parse(in);
  for (auto& c : t["components"]) {
    if (c["type"] == "OEnemy_Spine") {
      c["fields"]["Sound"] = {{"0", {{"Snd", kLoop}, {"Loop", true}}}, {"1", {{"Snd", kNoClip}, {"Loop", true}}}};
    }
  }
  return t.dump();
}

class LoopSound : public StageBenchTest {
protected:
  void SetUp() override { Begin(0.0f); }
  // The bench in its battle; `giveUpAfter` battle seconds end it as a loss (0: played out).
  void Begin(float giveUpAfter) {
    DropBench();
    BattleBenchOptions o = Options(1001, 3);
    o.extraTemplates.emplace("World/Enemy/1001_Enemy", LoopingEnemy());
    o.giveUpAfter = giveUpAfter;
    MakeBench(std::move(o));
    if (HasFatalFailure()) return;
    EnterBattle();
  }
  SoundMng& Snd() { return *SoundMng::Instance(); }
  // The sources of the looping number playing now, and how many of them are muted.
  std::pair<int, int> Playing() {
    int playing = 0;
    int muted = 0;
    for (const engine::audio::AudioSource* s : Snd().Audio().Sources()) {
      if (!s->IsPlaying() || s->Name() != "Snd_Eff_" + std::to_string(kLoop)) continue;
      ++playing;
      EXPECT_TRUE(s->Loop());
      if (s->Mute()) ++muted;
    }
    return {playing, muted};
  }
  OEnemy* FirstLiveEnemy() {
    OMap* map = Stage().GetMap();
    if (map == nullptr) return nullptr;
    for (OEnemy* e : map->EnemyList()) {
      if (e != nullptr && e->IsPlay && e->Dic_LoopSnd.count(Mode::Start) != 0) return e;
    }
    return nullptr;
  }
};

}  // namespace

TEST_F(LoopSound, AnObjectsLoopPlaysOnceIsMutedAtTimeScaleZeroAndStopsWithItsEnd) {
  OEnemy* enemy = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (enemy = FirstLiveEnemy()) != nullptr; })) << bench->CourseText();
  ASSERT_EQ(enemy->LoopSnd.size(), 1u);
  const int channel = enemy->LoopSnd[0];
  EXPECT_EQ(enemy->Dic_LoopSnd.at(Mode::Start), channel);
  EXPECT_TRUE(Snd().IsPlaying(static_cast<SoundMng::SndChannel>(channel)));
  const std::size_t loops = Snd().LoopCount();
  EXPECT_EQ(loops, Snd().Audio().PlayingSources().size()) << "only loops outlast their frame here";

  // A second start of the same mode starts nothing.
  enemy->SND_Play(Mode::Start);
  EXPECT_EQ(enemy->LoopSnd.size(), 1u);
  EXPECT_EQ(Snd().LoopCount(), loops);

  // A loop without a clip is remembered for its mode, not listed, and not tried again.
  enemy->SND_Play(Mode::Atk);
  enemy->SND_Play(Mode::Atk);
  EXPECT_EQ(enemy->Dic_LoopSnd.at(Mode::Atk), -1);
  EXPECT_EQ(enemy->LoopSnd.size(), 1u);
  EXPECT_EQ(Snd().LoopCount(), loops);

  // Time scale 0 mutes every loop of the field; the loops go on and are heard again after.
  const float scale = bench->Engine().GetTime().TimeScale();
  Stage().SetTimeScale(0.0f);
  EXPECT_TRUE(enemy->_isMute);
  EXPECT_EQ(Playing().second, Playing().first) << "all muted";
  enemy->SND_Stop(Mode::Start);
  enemy->SND_Play(Mode::Start);
  ASSERT_EQ(enemy->LoopSnd.size(), 1u);
  const int mutedChannel = enemy->LoopSnd[0];
  EXPECT_NE(mutedChannel, channel);
  EXPECT_FALSE(Snd().IsPlaying(static_cast<SoundMng::SndChannel>(channel))) << "SND_Stop stopped it";
  EXPECT_EQ(Playing().second, Playing().first) << "a loop started at time scale 0 starts muted";
  Stage().SetTimeScale(scale);
  EXPECT_FALSE(enemy->_isMute);
  EXPECT_EQ(Playing().second, 0) << "none muted";

  // The object's end stops its loop.
  enemy->Remove();
  EXPECT_FALSE(Snd().IsPlaying(static_cast<SoundMng::SndChannel>(mutedChannel)));
  EXPECT_TRUE(enemy->LoopSnd.empty());
  EXPECT_TRUE(enemy->Dic_LoopSnd.empty());
  EXPECT_EQ(Snd().LoopCount(), loops - 1);

  // An object that only remembers a loop it could not start forgets it at its end as well: its
  // next use tries again.
  OEnemy* other = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (other = FirstLiveEnemy()) != nullptr; })) << bench->CourseText();
  other->SND_Stop(Mode::Start);
  other->SND_Play(Mode::Atk);
  ASSERT_TRUE(other->LoopSnd.empty());
  ASSERT_EQ(other->Dic_LoopSnd.size(), 1u);
  other->Remove();
  EXPECT_TRUE(other->Dic_LoopSnd.empty());
}

TEST_F(LoopSound, AStageWithLoopingEnemiesEndsWithNoLoopingSourceLeft) {
  // Played out to its end, and given up while enemies still walk the field.
  for (const float giveUpAfter : {0.0f, 20.0f}) {
    SCOPED_TRACE(giveUpAfter);
    if (giveUpAfter > 0.0f) Begin(giveUpAfter);
    ASSERT_FALSE(HasFatalFailure());
    std::size_t most = 0;
    bench->SetFrameHook([&] { most = std::max(most, Snd().LoopCount()); });
    ASSERT_TRUE(bench->RunToEnd(400000)) << bench->CourseText();
    EXPECT_GE(most, 2u) << "several enemies looped at once";
    bench->Step();
    EXPECT_EQ(Snd().LoopCount(), 0u) << bench->CourseText();
    EXPECT_EQ(Playing().first, 0);
    EXPECT_GE(Snd().Audio().Events().size(), 2 * most) << "each loop was recorded playing and stopping";
  }
}
