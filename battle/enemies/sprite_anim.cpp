/*
 * Reads and writes flip-book clips as JSON and plays one clip by elapsed time. Start must come
 * before Advance, which does nothing without a clip. Playback keeps only a pointer to the clip, so
 * the clip has to stay in place while it plays.
 */
#include "battle/enemies/sprite_anim.h"

#include <algorithm>
#include <cmath>

bool SpriteAnim::FromJson(const nlohmann::json& j, SpriteAnim& out, std::string& error) {
  if (!j.is_object()) {
    error = "a sprite clip must be an object";
    return false;
  }
  // Filled apart from `out`, which therefore stays as it was when any check below fails.
  SpriteAnim clip;
  try {
    clip.PlayTime = j.value("PlayTime", 1.0f);
    clip.IsLoop = j.value("IsLoop", false);
    if (j.contains("Imgs")) clip.Imgs = j.at("Imgs").get<std::vector<std::string>>();
    if (j.contains("AtkFrame")) clip.AtkFrame = j.at("AtkFrame").get<std::vector<int>>();
  } catch (const nlohmann::json::exception& e) {
    error = std::string("sprite clip: ") + e.what();
    return false;
  }
  if (clip.Imgs.empty()) {
    error = "a sprite clip needs at least one frame in Imgs";
    return false;
  }
  // Written as a negated test so that NaN is refused too.
  if (!(clip.PlayTime > 0.0f)) {
    error = "a sprite clip needs a PlayTime above 0";
    return false;
  }
  out = std::move(clip);
  return true;
}

nlohmann::json SpriteAnim::ToJson() const {
  return {{"PlayTime", PlayTime}, {"IsLoop", IsLoop}, {"Imgs", Imgs}, {"AtkFrame", AtkFrame}};
}

const std::string& PlaySpriteInfo::GetImg() const {
  static const std::string kNone;
  if (Anim == nullptr || Pos < 0 || Pos >= static_cast<int>(Anim->Imgs.size())) return kNone;
  return Anim->Imgs[static_cast<std::size_t>(Pos)];
}

namespace {
bool IsAtkFrame(const SpriteAnim& anim, int frame) {
  return std::find(anim.AtkFrame.begin(), anim.AtkFrame.end(), frame) != anim.AtkFrame.end();
}
}  // namespace

bool PlaySpriteInfo::Start(int animState, const SpriteAnim& anim) {
  Pos = 0;
  state = animState;
  PlayTime = 0.0f;
  Anim = &anim;
  // At least 1, so that a clip without frames does not divide by zero.
  const int count = std::max<int>(1, static_cast<int>(anim.Imgs.size()));
  Interval = anim.PlayTime / static_cast<float>(count);
  return IsAtkFrame(anim, 0);
}

bool PlaySpriteInfo::Advance(float dt, const std::function<void()>& onAtk) {
  if (Anim == nullptr) return false;
  const SpriteAnim& anim = *Anim;
  const int count = static_cast<int>(anim.Imgs.size());
  if (count <= 0) return false;
  PlayTime += dt;
  // In a 2 second loop, 1.9 plus a step of 0.3 wraps to 0.2.
  if (anim.IsLoop && anim.PlayTime > 0.0f) PlayTime = std::fmod(PlayTime, anim.PlayTime);
  int target = Interval > 0.0f ? static_cast<int>(PlayTime / Interval) : count - 1;
  target = std::clamp(target, 0, count - 1);
  // With four frames, going from 3 to 1 visits 0 and then 1, so an attack frame at 0 still fires.
  while (Pos != target) {
    Pos = (Pos + 1) % count;
    if (IsAtkFrame(anim, Pos) && onAtk) {
      const SpriteAnim* before = Anim;
      onAtk();
      // The attack may change the enemy's state and with it the clip; the old walk ends there.
      if (Anim != before) return false;
    }
  }
  return !anim.IsLoop && PlayTime >= anim.PlayTime;
}
