/*
 * Answers questions about engine objects handed in by the caller and runs small operations on
 * them: animators, skeletons, object trees, tweens, cameras, device services and the log. Object
 * pointers are tested for null before use, while references must refer to live objects. The
 * waiting routine CheckAniPlay is built on IsAniPlay, and ChangeLayer calls itself down the object
 * tree. The functions keep no state between calls, except GetSystemFont, which holds the font it
 * found in the instance so that the folders are not scanned again.
 */
#include "user/util/utile_class_engine.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system_component.h"
#include "engine/ui/graphic.h"
#include "engine/services/device.h"

// --- Animation ------------------------------------------------------------------------------------

bool Utile_Class_Engine::IsAniPlay(const engine::anim::Animator* animator, float until, int layer) {
  if (animator == nullptr) return false;
  // A cross-fade counts as playing before the loop flag or `until` is looked at, so even a fade
  // into a looping state answers true while it lasts.
  if (animator->IsInTransition(layer)) return true;
  const engine::anim::AnimatorStateInfo state = animator->GetCurrentStateInfo(layer);
  // A looping state has no end to wait for and answers false here. For a one-shot with `until` 1,
  // a normalised time of 0.4 still plays and exactly 1.0 has finished.
  return !state.loop && state.normalizedTime < until;
}

void Utile_Class_Engine::AniSkip(engine::anim::Animator* animator, std::optional<int> frame, int layer) {
  if (animator == nullptr) return;
  const engine::anim::AnimatorStateInfo state = animator->GetCurrentStateInfo(0);
  if (state.name.empty()) return;
  float target = 0.0f;
  if (state.loop) {
    // The length test also protects the modulo below: fmod by zero gives NaN, which is no position
    // to jump to.
    if (!frame || state.length <= 0.0f) return;  // a looping state needs a frame to skip to
    // Whole loops are dropped: frame 90 is 1.5 seconds, which in a state 1 second long becomes
    // 0.5.
    target = std::fmod(static_cast<float>(*frame) / 60.0f, state.length);
  } else {
    // std::clamp needs its lower bound not above its upper one, hence the inner max for a negative
    // length. Frame 30 is 0.5, held to 0.4 when the length is 0.4.
    target = std::clamp(frame ? static_cast<float>(*frame) / 60.0f : 1.0f, 0.0f, std::max(state.length, 0.0f));
  }
  if (target > animator->GetCurrentStateInfo(layer).normalizedTime) animator->Play("", layer, target);
}

engine::Routine Utile_Class_Engine::CheckAniPlay(const engine::anim::Animator* animator) {
  if (animator == nullptr) co_return;
  // IsAniPlay is first asked once the frame has ended, so animation changes made during the rest
  // of this frame are taken into account.
  co_await engine::EndOfFrame{};
  // The lambda copies the pointer because it runs again on later frames. The test in front avoids
  // a wait when nothing plays; a looping state outside a cross-fade therefore ends the routine at
  // once.
  if (IsAniPlay(animator, 1.0f, 0)) co_await engine::WaitWhile{[animator] { return IsAniPlay(animator, 1.0f, 0); }};
}

void Utile_Class_Engine::AniResetAllTriggers(engine::anim::Animator* animator) {
  if (animator != nullptr) animator->ResetAllTriggers();
}

bool Utile_Class_Engine::HasTrigger(const engine::anim::Animator* animator, std::string_view name) {
  if (animator == nullptr || !animator->Controller()) return false;
  const auto& parameters = animator->Controller()->Parameters();
  // Names are compared exactly, case included, over a linear scan of the parameters.
  return std::any_of(parameters.begin(), parameters.end(), [&](const auto& p) { return p.name == name; });
}

bool Utile_Class_Engine::HasTrigger(const engine::anim::Animator* animator, int nameHash) {
  if (animator == nullptr || !animator->Controller()) return false;
  const auto& parameters = animator->Controller()->Parameters();
  // Matches only when `nameHash` was made by the same hash function that filled the parameters'
  // `hash`.
  return std::any_of(parameters.begin(), parameters.end(), [&](const auto& p) { return p.hash == nameHash; });
}

bool Utile_Class_Engine::IsAnim(const engine::anim::Skeleton* skeleton, std::string_view name) {
  return skeleton != nullptr && skeleton->Data().FindAnimation(name) != nullptr;
}

float Utile_Class_Engine::GatAnimTime(const engine::anim::Skeleton* skeleton, std::string_view name) {
  if (skeleton == nullptr) return 0.0f;
  const engine::anim::AnimationData* animation = skeleton->Data().FindAnimation(name);
  return animation != nullptr ? animation->duration : 0.0f;
}

// --- Objects ----------------------------------------------------------------------------------------

void Utile_Class_Engine::ChangeLayer(engine::Object* object, int layer) {
  // The recursion sets the parent first and then descends into the children; this test ends it for
  // a null child too.
  if (object == nullptr) return;
  object->SetLayer(layer);
  for (engine::Object* child : object->Children()) ChangeLayer(child, layer);
}

bool Utile_Class_Engine::IsPlayTween(const engine::TweenManager& tweens, engine::Object* object, std::string_view name) {
  if (object == nullptr) return false;
  if (name.empty()) return tweens.HasTweens(object);
  // Only the first tween is compared. With tweens "a" and then "b" on the object, asking for "b"
  // answers false.
  const engine::Tween* first = tweens.FirstTween(object);
  return first != nullptr && first->Name() == name;
}

void Utile_Class_Engine::NullObjectClear(engine::TweenManager& tweens) { tweens.DropDeadTargets(); }

void Utile_Class_Engine::Restart_Particle(engine::render::ParticleSystemComponent* particle, bool withChildren) {
  if (particle != nullptr) particle->Restart(withChildren);
}

void Utile_Class_Engine::TextAlphaChange(engine::ui::Graphic* text, float alpha, bool reset) {
  (void)reset;
  // A text that is disabled or inactive keeps its old alpha, so a caller must set it again after
  // enabling the text.
  if (text != nullptr && text->IsActiveAndEnabled()) text->SetAlpha(alpha);
}

// --- Camera -----------------------------------------------------------------------------------------

engine::Vec3 Utile_Class_Engine::GetWorldPosition(const engine::render::OrthoCamera& camera, float screenX, float screenY,
                                                  float worldZ) {
  // The depth is a distance, so the side the camera stands on does not matter: camera z -10 or 10
  // with worldZ 0 both give 10.
  return camera.ScreenToWorldPoint({screenX, screenY, std::fabs(camera.position.z - worldZ)});
}

engine::Vec3 Utile_Class_Engine::GetCanvasPosition(const engine::render::OrthoCamera& camera, engine::Vec3 world) {
  return camera.WorldToScreenPoint(world);
}

bool Utile_Class_Engine::IsViewInCamera(const engine::render::OrthoCamera& camera, engine::Vec3 world) {
  const engine::Vec3 v = camera.WorldToViewportPoint(world);
  // The viewport runs from 0 to 1 on both axes. Comparisons are strict, so a point exactly on an
  // edge is outside, and z must be positive because a point behind the camera can still project
  // into the range.
  return v.z > 0.0f && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
}

bool Utile_Class_Engine::IsViewInCamera_NoBottom(const engine::render::OrthoCamera& camera, engine::Vec3 world) {
  const engine::Vec3 v = camera.WorldToViewportPoint(world);
  // A point at viewport y -0.5 passes here but fails in IsViewInCamera; the other limits are the
  // same.
  return v.z > 0.0f && v.x > 0.0f && v.x < 1.0f && v.y < 1.0f;
}

CameraViewSizeInfo Utile_Class_Engine::GetViewWorldSizeInfo(const engine::render::OrthoCamera& camera,
                                                            std::optional<float> width, std::optional<float> height) {
  // Width and height fall back separately, so a caller may override just one of them.
  const float w = width.value_or(static_cast<float>(camera.ScreenWidth()));
  const float h = height.value_or(static_cast<float>(camera.ScreenHeight()));
  // The order fixes the meaning of the result's indexes: 0 is the origin corner, 1 the opposite
  // corner, 2 the centre. A 1920 by 1080 screen gives (960, 540) for the last.
  const engine::Vec2 points[3] = {{0.0f, 0.0f}, {w, h}, {w / 2.0f, h / 2.0f}};
  CameraViewSizeInfo info;
  for (int i = 0; i < 3; ++i) {
    const auto ray = camera.ScreenPointToRay(points[i]);
    info.origin[i] = ray.origin;
    info.direction[i] = ray.direction;
  }
  return info;
}

// --- Links, mail and clipboard ---------------------------------------------------------------------------

std::string Utile_Class_Engine::EscapeURL(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // The byte must be unsigned before the shift below: a negative char would give a negative
    // index into kHex.
    const auto b = static_cast<unsigned char>(c);
    // The ranges are written out so that the result does not depend on the locale.
    const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                            b == '.' || b == '_' || b == '~';
    if (unreserved) {
      out.push_back(c);
    } else {
      // Works byte by byte, so a multi-byte UTF-8 character becomes several groups: bytes C3 A9
      // give "%C3%A9".
      out.push_back('%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 0x0F]);
    }
  }
  return out;
}

std::string Utile_Class_Engine::MailtoURL(std::string_view address, std::string_view title, std::string_view message) {
  return engine::services::MailtoUrl(address, title, message);
}

bool Utile_Class_Engine::Send_Email(engine::services::IDevice& device, std::string_view address, std::string_view title,
                                    std::string_view message) {
  return device.OpenMail(std::string(address), std::string(title), std::string(message));
}

bool Utile_Class_Engine::OpenURL(engine::services::IDevice& device, std::string_view url) {
  return device.OpenUrl(std::string(url));
}

bool Utile_Class_Engine::OpenReview(engine::services::IDevice& device) {
  return device.OpenUrl("market://details?id=" + device.PackageId());
}

void Utile_Class_Engine::Copy_Clipboard(engine::services::IDevice& device, std::string_view text) {
  device.SetClipboard(std::string(text));
}

std::string Utile_Class_Engine::Paste_Clipboard(const engine::services::IDevice& device) { return device.Clipboard(); }

// --- Debug log ----------------------------------------------------------------------------------------------

void Utile_Class_Engine::DebugLog(std::string_view value) { engine::Log::Info("{} {}", DebugTitle, value); }

void Utile_Class_Engine::DebugLog_Error(std::string_view value) { engine::Log::Error("{} {}", DebugTitle, value); }

void Utile_Class_Engine::DebugLog_Warning(std::string_view value) { engine::Log::Warn("{} {}", DebugTitle, value); }

std::string Utile_Class_Engine::GetArgString(const FormatArgs& values) {
  if (values.empty()) return {};
  // The leading dash lets the result be appended straight to a message; with no values nothing is
  // added.
  std::string out = " - ";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ", ";
    out += "[" + std::to_string(i) + "]:" + values[i].ToString();
  }
  return out;
}

std::vector<std::filesystem::path> Utile_Class_Engine::SystemFontFolders() {
  return {"/usr/share/fonts", "/usr/local/share/fonts"};
}

std::vector<std::filesystem::path> Utile_Class_Engine::ListSystemFonts(
    const std::vector<std::filesystem::path>& folders) {
  std::vector<std::filesystem::path> fonts;
  for (const std::filesystem::path& folder : folders) {
    // Collected and sorted for this folder alone, so fonts of an earlier folder stay ahead of
    // those of a later one.
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    // The error-code forms keep a missing or unreadable folder from throwing. An error while
    // walking ends this folder and keeps the fonts found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      std::string extension = it->path().extension().string();
      // tolower is undefined for negative values, hence the unsigned cast. ".TTF" and ".ttf" are
      // both accepted.
      for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (extension == ".ttf" || extension == ".otf") found.push_back(it->path());
    }
    // Sorts by file name without the subfolder, in byte order, so capitals come before small
    // letters.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    fonts.insert(fonts.end(), found.begin(), found.end());
  }
  return fonts;
}

const SystemFont* Utile_Class_Engine::GetSystemFont(int size) {
  if (!m_SystemFont) {
    const auto fonts = ListSystemFonts(m_FontFolders);
    // Failure is not cached, so a later call scans the folders again.
    if (fonts.empty()) return nullptr;
    m_SystemFont = SystemFont{fonts.front().stem().string(), fonts.front().string(), size};
  }
  // Points into this object: the pointer is valid only while the object lives. Changing
  // m_FontFolders after a successful call has no effect.
  return &*m_SystemFont;
}
