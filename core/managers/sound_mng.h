#pragma once
// The sound manager: one music channel and short effects by sound number. There is one instance
// for the whole run, reached through the locator's SND() even before the top manager exists.
// Each effect number plays at most once per frame; group volumes are player settings.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/managers/obj_mng.h"

namespace engine {
class Settings;
}

class SoundMng : public ObjMng {
  BUNKER_COMPONENT(SoundMng)
public:
  /// Group markers and the sounds the start-up uses (the rest are numbers of the clip table).
  enum SND_IDX : int32_t { NONE = -1, BGM = 0, bgm_title = 1, bgm_lobby = 2, bgm_battle = 3, EFF = 100,
                           UI = 1000, ui_button = 1012, ui_popup = 1013, VOICE = 2000, END = 2001 };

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

protected:
  void Awake() override;
  void LateUpdate() override { DirectPlayEffNos.clear(); }
  void OnDestroy() override;

private:
  static SoundMng* m_Instance;
  engine::Settings* m_Settings = nullptr;
  int m_eBgSoundNo = NONE;
  std::vector<int> DirectPlayEffNos;
  std::map<int, float> SoundVolumes{{BGM, 1.0f}, {EFF, 1.0f}, {VOICE, 1.0f}};
  std::vector<int> m_Played;
};
