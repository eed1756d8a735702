/*
 * Keeps the current music number, a record of one-shot effects and the looping effects, together
 * with the volume of each sound group. Music and one-shot effects are only noted by number, while
 * a loop gets its own AudioSource, which callers reach through the channel that PlayEffLoopSound
 * returns. A number leads to its volume group through AutoSetSoundIdx and to its clip name through
 * GetSNDPath. SetClipSource has to run before the first loop, since without a source no clip is
 * found and the loop is not started.
 */
#include "core/managers/sound_mng.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/log.h"
#include "engine/data/settings.h"

SoundMng* SoundMng::m_Instance = nullptr;

namespace {
// Gives null for a number that is not one of the three group markers, so callers skip the settings
// for it.
const char* GroupKey(int group) {
  switch (group) {
    case SoundMng::BGM: return "SND_BGM_Volume";
    case SoundMng::EFF: return "SND_EFF_Volume";
    case SoundMng::VOICE: return "SND_VOICE_Volume";
    default: return nullptr;
  }
}
struct SndName {
  int idx;
  const char* name;
};
// Searched from the front by GetSNDPath. A new sound number needs an entry here as well as in
// SND_IDX, and the array size has to grow with it.
constexpr std::array<SndName, 37> kSndNames{{
    {-1, "NONE"}, {0, "BGM"}, {1, "bgm_title"}, {2, "bgm_lobby"}, {3, "bgm_battle"}, {100, "EFF"},
    {101, "sfx_unit_bunker_atk"}, {102, "sfx_unit_dianwei_atk"}, {103, "sfx_unit_zhugeliang_atk"},
    {104, "sfx_unit_zhaoyun_atk"}, {105, "sfx_unit_zhangfei_atk"}, {106, "sfx_unit_guanyu_loop"},
    {107, "sfx_unit_caocao_loop"}, {108, "sfx_unit_lubu_atk"}, {109, "sfx_unit_liubei_atk"},
    {110, "sfx_unit_sunshangxiang_atk"}, {111, "sfx_unit_xiahoudun_atk"}, {112, "sfx_unit_diaochan_atk"},
    {113, "sfx_hit_common"}, {114, "sfx_boss_atk_near"}, {115, "sfx_boss_atk_far"}, {1000, "UI"},
    {1001, "ui_boss_warning"}, {1002, "ui_card_open"}, {1003, "ui_extra_onemore"}, {1004, "ui_extra_allget"},
    {1005, "ui_victory"}, {1006, "ui_defeat"}, {1007, "ui_battle_start"}, {1008, "ui_upgrade"},
    {1009, "ui_equip"}, {1010, "ui_gacha_start"}, {1011, "ui_reward"}, {1012, "ui_button"},
    {1013, "ui_popup"}, {2000, "VOICE"}, {2001, "END"},
}};
}  // namespace

// The first instance to wake stays the shared one; a later one does not replace it.
void SoundMng::Awake() {
  if (m_Instance == nullptr) m_Instance = this;
}

// Loops are stopped while the audio system still exists. The shared pointer is cleared only by the
// instance that holds it.
void SoundMng::OnDestroy() {
  StopEff();
  if (m_Instance == this) m_Instance = nullptr;
}

// Running loops took their volume when they started, so they are stopped before new volumes are
// read. With null settings the present volumes stay and SetVolume no longer stores anything.
void SoundMng::Init(engine::Settings* settings) {
  StopEff();
  m_Settings = settings;
  if (m_Settings == nullptr) return;
  for (auto& [group, volume] : SoundVolumes) {
    if (const char* key = GroupKey(group)) volume = m_Settings->GetFloat(key, 1.0f);
  }
}

// For example, 3 gives BGM, 106 and 1012 give EFF, and 2005 gives VOICE. A negative number comes
// back unchanged and so belongs to no group.
int SoundMng::AutoSetSoundIdx(int idx) {
  if (idx == BGM || idx == EFF || idx == VOICE) return idx;
  if (idx >= 2000) return VOICE;
  if (idx >= 0 && idx <= 99) return BGM;
  if (idx < 0) return idx;
  return EFF;
}

float SoundMng::GetVolume(int group) const {
  const auto it = SoundVolumes.find(group);
  return it != SoundVolumes.end() ? it->second : 1.0f;
}

void SoundMng::SetVolume(int group, float volume) {
  SoundVolumes[group] = volume;
  if (m_Settings != nullptr) {
    if (const char* key = GroupKey(group)) m_Settings->SetFloat(key, volume);
  }
}

// The frame's list is emptied in LateUpdate, so 113 asked for twice in one frame is recorded once.
// The volume test comes first, so a silent request does not use up the number's turn in that
// frame.
void SoundMng::PlayEffSound(int idx) {
  if (idx <= NONE) return;
  if (GetVolume(AutoSetSoundIdx(idx)) <= 0.0f) return;
  if (std::find(DirectPlayEffNos.begin(), DirectPlayEffNos.end(), idx) != DirectPlayEffNos.end()) return;
  DirectPlayEffNos.push_back(idx);
  m_Played.push_back(idx);
}

void SoundMng::PlayBGSound(int idx) {
  if (idx == m_eBgSoundNo) return;
  m_eBgSoundNo = idx;
  engine::Log::Debug("[Sound] music {}", idx);
}

void SoundMng::StopBGSound() { m_eBgSoundNo = NONE; }

// --- looping effects -----------------------------------------------------------------------------

void SoundMng::SetClipSource(ClipSource source) {
  // Cached clips came from the previous source, so they are dropped and looked up again.
  m_ClipSource = std::move(source);
  EffSndClips.clear();
}

// With "ko", 2005 gives "2005_ko"; 106 gives "sfx_unit_guanyu_loop" whatever the language; 50 has
// no entry and gives "50".
std::string SoundMng::GetSNDPath(int idx, std::string_view language) {
  if (idx > END) return std::to_string(idx) + "_" + std::string(language);
  for (const SndName& n : kSndNames) {
    if (n.idx == idx) return n.name;
  }
  return std::to_string(idx);
}

// Only found clips are cached. A miss is asked for again next time, so a clip that becomes
// available later can still play.
std::shared_ptr<const engine::audio::AudioClip> SoundMng::EffClip(int idx) {
  if (auto it = EffSndClips.find(idx); it != EffSndClips.end()) return it->second;
  if (!m_ClipSource) return nullptr;
  std::shared_ptr<const engine::audio::AudioClip> clip = m_ClipSource(GetSNDPath(idx));
  if (clip) EffSndClips.emplace(idx, clip);
  return clip;
}

SoundMng::SndChannel SoundMng::PlayEffLoopSound(int idx, bool, bool mute) {
  if (idx == NONE) return SndChannel::None;
  std::shared_ptr<const engine::audio::AudioClip> clip = EffClip(idx);
  if (!clip) {
    engine::Log::Debug("[Sound] no clip for loop {}", idx);
    return SndChannel::None;
  }
  // StopEffSound(int) finds loops by this name, so both must build it the same way.
  auto source = std::make_unique<engine::audio::AudioSource>("Snd_Eff_" + std::to_string(idx), &m_Audio);
  source->SetPitch(1.0f);
  source->SetClip(std::move(clip));
  source->SetLoop(true);
  source->SetVolume(GetVolume(EFF));
  source->SetMute(mute);
  source->SetReverbZoneMix(0.0f);
  source->SetDopplerLevel(0.0f);
  source->Play();
  // Channels count up from 1 and are not reused after a stop, so an old channel cannot reach a
  // newer loop.
  const SndChannel channel = static_cast<SndChannel>(++m_LastChannel);
  m_Loops.push_back({channel, std::move(source)});
  return channel;
}

std::vector<SoundMng::LoopSnd>::iterator SoundMng::FindLoop(SndChannel channel) {
  return std::find_if(m_Loops.begin(), m_Loops.end(), [channel](const LoopSnd& l) { return l.channel == channel; });
}

// The entry leaves the list before the source stops, so the list no longer holds this loop when
// Stop runs.
void SoundMng::StopEffSound(SndChannel channel) {
  auto it = FindLoop(channel);
  if (it == m_Loops.end()) return;
  std::unique_ptr<engine::audio::AudioSource> source = std::move(it->source);
  m_Loops.erase(it);
  source->Stop();
}

void SoundMng::StopEffSound(int idx) {
  const std::string name = "Snd_Eff_" + std::to_string(idx);
  // Runs from the back because each stop erases an entry, which shifts only the entries already
  // visited.
  for (std::size_t i = m_Loops.size(); i-- > 0;) {
    if (m_Loops[i].source->IsPlaying() && m_Loops[i].source->Name() == name) StopEffSound(m_Loops[i].channel);
  }
}

void SoundMng::SetEffSoundMute(SndChannel channel, bool mute) {
  auto it = FindLoop(channel);
  if (it != m_Loops.end()) it->source->SetMute(mute);
}

void SoundMng::SetEffMute(bool mute) {
  for (LoopSnd& l : m_Loops) l.source->SetMute(mute);
}

void SoundMng::StopEff() {
  while (!m_Loops.empty()) StopEffSound(m_Loops.back().channel);
}

bool SoundMng::IsPlaying(SndChannel channel) const {
  auto it = std::find_if(m_Loops.begin(), m_Loops.end(), [channel](const LoopSnd& l) { return l.channel == channel; });
  return it != m_Loops.end() && it->source->IsPlaying();
}
