#pragma once
// The sound manager: one music channel and short effects by sound number. There is one instance
// for the whole run, reached through the locator's SND() even before the top manager exists.
// Each effect number plays at most once per frame; group volumes are player settings. Looping
// effects play on channels the caller keeps and stops; the headless audio records them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/managers/obj_mng.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"

namespace engine {
class Settings;
}

class SoundMng : public ObjMng {
  BUNKER_COMPONENT(SoundMng)
public:
  /// Sound numbers; a member's name is the name of its clip. Group markers are members too.
  enum SND_IDX : int32_t {
    NONE = -1, BGM = 0, bgm_title = 1, bgm_lobby = 2, bgm_battle = 3,
    EFF = 100, sfx_unit_bunker_atk = 101, sfx_unit_dianwei_atk = 102, sfx_unit_zhugeliang_atk = 103,
    sfx_unit_zhaoyun_atk = 104, sfx_unit_zhangfei_atk = 105, sfx_unit_guanyu_loop = 106,
    sfx_unit_caocao_loop = 107, sfx_unit_lubu_atk = 108, sfx_unit_liubei_atk = 109,
    sfx_unit_sunshangxiang_atk = 110, sfx_unit_xiahoudun_atk = 111, sfx_unit_diaochan_atk = 112,
    sfx_hit_common = 113, sfx_boss_atk_near = 114, sfx_boss_atk_far = 115,
    UI = 1000, ui_boss_warning = 1001, ui_card_open = 1002, ui_extra_onemore = 1003, ui_extra_allget = 1004,
    ui_victory = 1005, ui_defeat = 1006, ui_battle_start = 1007, ui_upgrade = 1008, ui_equip = 1009,
    ui_gacha_start = 1010, ui_reward = 1011, ui_button = 1012, ui_popup = 1013,
    VOICE = 2000, END = 2001
  };
  /// A looping effect's channel, kept by whoever started it to stop or mute it.
  enum class SndChannel : int32_t { None = -1 };
  /// Finds a clip by name (downloaded packs, then the built-in clips); nullptr when none has it.
  using ClipSource = std::function<std::shared_ptr<const engine::audio::AudioClip>(std::string_view name)>;

  static void DescribeFields(auto&) {}

  /// The one instance, or nothing.
  static SoundMng* Instance() { return m_Instance; }
  /// Reads the group volumes from the stored settings (keys "SND_BGM_Volume" ...).
  void Init(engine::Settings* settings);
  /// Plays an effect by number (once per frame per number; silent at volume 0).
  void PlayEffSound(int idx);
  /// Starts the music of a number (the same number again keeps it playing).
  void PlayBGSound(int idx);
  /// Stops the music.
  void StopBGSound();
  /// The music that should be playing, or NONE.
  int GetBGSound() const { return m_eBgSoundNo; }
  /// Volume group of a number: BGM 0-99, VOICE 2000 and up, EFF otherwise.
  static int AutoSetSoundIdx(int idx);
  /// Volume of a group (1 by default).
  float GetVolume(int group) const;
  /// Sets and stores the volume of a group.
  void SetVolume(int group, float volume);
  /// Effects started so far, oldest first (the headless record).
  const std::vector<int>& PlayedEffects() const { return m_Played; }

  /// Where clips come from (the top manager sets it at start; without one no loop plays).
  void SetClipSource(ClipSource source);
  /// Clip name of a number: the member's name up to 2000 (the digits for a number without one);
  /// above, the digits, "_" and the language code ("2005_ko").
  static std::string GetSNDPath(int idx, std::string_view language = "en");
  /// Starts a looping effect at the effect volume, muted when `mute`, with no once-per-frame
  /// rule; its channel, or None for NONE or a number without a clip. `bConfig` has no effect.
  SndChannel PlayEffLoopSound(int idx, bool bConfig = false, bool mute = false);
  /// Stops a looping effect and forgets its channel; a channel already stopped is nothing.
  void StopEffSound(SndChannel channel);
  /// Stops every looping effect of a number.
  void StopEffSound(int idx);
  /// Mutes or unmutes one looping effect (it keeps running while muted).
  void SetEffSoundMute(SndChannel channel, bool mute);
  /// Mutes or unmutes every looping effect now present.
  void SetEffMute(bool mute);
  /// Stops every looping effect.
  void StopEff();
  /// True while the channel's loop plays.
  bool IsPlaying(SndChannel channel) const;
  /// Looping effects that play now.
  std::size_t LoopCount() const { return m_Loops.size(); }
  /// The headless audio: every source and what it played.
  const engine::audio::AudioSystem& Audio() const { return m_Audio; }

protected:
  void Awake() override;
  void LateUpdate() override { DirectPlayEffNos.clear(); }
  void OnDestroy() override;

private:
  struct LoopSnd {
    SndChannel channel = SndChannel::None;
    std::unique_ptr<engine::audio::AudioSource> source;
  };
  std::vector<LoopSnd>::iterator FindLoop(SndChannel channel);
  std::shared_ptr<const engine::audio::AudioClip> EffClip(int idx);

  static SoundMng* m_Instance;
  engine::Settings* m_Settings = nullptr;
  int m_eBgSoundNo = NONE;
  std::vector<int> DirectPlayEffNos;
  std::map<int, float> SoundVolumes{{BGM, 1.0f}, {EFF, 1.0f}, {VOICE, 1.0f}};
  std::vector<int> m_Played;
  ClipSource m_ClipSource;
  std::map<int, std::shared_ptr<const engine::audio::AudioClip>> EffSndClips;
  engine::audio::AudioSystem m_Audio;  // before the sources: it outlives them
  std::vector<LoopSnd> m_Loops;
  int32_t m_LastChannel = 0;
};
