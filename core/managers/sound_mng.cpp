#include "core/managers/sound_mng.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/settings.h"

SoundMng* SoundMng::m_Instance = nullptr;

namespace {
const char* GroupKey(int group) {
  switch (group) {
    case SoundMng::BGM: return "SND_BGM_Volume";
    case SoundMng::EFF: return "SND_EFF_Volume";
    case SoundMng::VOICE: return "SND_VOICE_Volume";
    default: return nullptr;
  }
}
}  // namespace

void SoundMng::Awake() {
  if (m_Instance == nullptr) m_Instance = this;
}

void SoundMng::OnDestroy() {
  if (m_Instance == this) m_Instance = nullptr;
}

void SoundMng::Init(engine::Settings* settings) {
  m_Settings = settings;
  if (m_Settings == nullptr) return;
  for (auto& [group, volume] : SoundVolumes) {
    if (const char* key = GroupKey(group)) volume = m_Settings->GetFloat(key, 1.0f);
  }
}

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
