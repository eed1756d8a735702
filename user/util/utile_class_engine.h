#pragma once
// Small operations of the utility class on engine pieces: animators, skeletons, layers, links,
// the clipboard, and the debug log wrappers. Each is a thin static function that does nothing
// (or answers false / 0) when the piece it is given is missing.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/vec.h"
#include "user/util/utile_class_math.h"
#include "user/util/utile_class_text.h"

namespace engine {
class Object;
class TweenManager;
namespace render {
class OrthoCamera;
class ParticleSystemComponent;
}  // namespace render
namespace ui {
class Graphic;
}  // namespace ui
namespace anim {
class Animator;
class Skeleton;
}  // namespace anim
namespace services {
class IDevice;
}
}  // namespace engine

/// A font of the system at one size, as the text renderers load it.
struct SystemFont {
  std::string name;   ///< family name (the file name without its extension)
  std::string path;   ///< the font file
  int size = 0;       ///< point size it was made at
};

/// Engine-facing members of `Utile_Class`.
struct Utile_Class_Engine {
  /// Put in front of every debug log line.
  static constexpr std::string_view DebugTitle = "RUra !!!";

  // --- Animation ------------------------------------------------------------------------
  /// True while `layer` cross-fades, or while its state does not loop and its normalised time is
  /// below `until`; false without an animator.
  static bool IsAniPlay(const engine::anim::Animator* animator, float until = 1.0f, int layer = 0);
  /// Skips the current state of layer 0 ahead: a looping state to (frame / 60) modulo its length
  /// (nothing without a frame), another to frame / 60 (1 without a frame) held to [0, length].
  /// Only a jump forward is made, on `layer`. Frames count at 60 per second.
  static void AniSkip(engine::anim::Animator* animator, std::optional<int> frame = std::nullopt, int layer = 0);
  /// A routine that ends at once without an animator, else after the end of this frame once
  /// IsAniPlay(animator, 1, 0) no longer holds: screens wait on it for a one-shot to finish.
  /// The animator must outlive the routine (its owner's routines stop with it).
  static engine::Routine CheckAniPlay(const engine::anim::Animator* animator);
  /// Clears every trigger; nothing without an animator.
  static void AniResetAllTriggers(engine::anim::Animator* animator);
  /// Whether the animator's controller has a parameter (of any kind) with that name / hash.
  static bool HasTrigger(const engine::anim::Animator* animator, std::string_view name);
  static bool HasTrigger(const engine::anim::Animator* animator, int nameHash);
  /// Whether the skeleton's data holds an animation of that name.
  static bool IsAnim(const engine::anim::Skeleton* skeleton, std::string_view name);
  /// That animation's length in seconds; 0 without a skeleton or such an animation.
  static float GatAnimTime(const engine::anim::Skeleton* skeleton, std::string_view name);

  // --- Objects ----------------------------------------------------------------------------
  /// Sets the layer of the object and of all its descendants.
  static void ChangeLayer(engine::Object* object, int layer);

  /// With the empty name: whether the object has a running tween; else whether its first tween
  /// has that name.
  static bool IsPlayTween(const engine::TweenManager& tweens, engine::Object* object, std::string_view name = {});
  /// Drops every running tween whose object no longer exists (after a scene load).
  static void NullObjectClear(engine::TweenManager& tweens);
  /// Rewinds a particle effect to time 0 (its child systems too when asked) and plays it.
  static void Restart_Particle(engine::render::ParticleSystemComponent* particle, bool withChildren = true);
  /// Sets a text's alpha when the text is enabled and its object active; `reset` has no effect.
  static void TextAlphaChange(engine::ui::Graphic* text, float alpha, bool reset = false);

  // --- Camera -------------------------------------------------------------------------------
  /// The camera's screen-to-world point at the depth |camera z - worldZ|.
  static engine::Vec3 GetWorldPosition(const engine::render::OrthoCamera& camera, float screenX, float screenY,
                                       float worldZ);
  /// The camera's world-to-screen point.
  static engine::Vec3 GetCanvasPosition(const engine::render::OrthoCamera& camera, engine::Vec3 world);
  /// Whether a world point lies in front of the camera and strictly inside its viewport.
  static bool IsViewInCamera(const engine::render::OrthoCamera& camera, engine::Vec3 world);
  /// The same without the lower limit (a point below the screen still counts).
  static bool IsViewInCamera_NoBottom(const engine::render::OrthoCamera& camera, engine::Vec3 world);
  /// The rays through the screen's (0, 0), (width, height) and centre; width and height default
  /// to the camera's screen size.
  static CameraViewSizeInfo GetViewWorldSizeInfo(const engine::render::OrthoCamera& camera,
                                                 std::optional<float> width = std::nullopt,
                                                 std::optional<float> height = std::nullopt);

  // --- Links, mail and clipboard -------------------------------------------------------------
  /// Percent-encodes a text for a link (RFC 3986 unreserved characters kept; a space is %20).
  static std::string EscapeURL(std::string_view text);
  /// The mail link "mailto:{0}?subject={1}&body={2}" with the subject and body escaped.
  static std::string MailtoURL(std::string_view address, std::string_view title, std::string_view message);
  /// Opens a new mail; false when no mail app could.
  static bool Send_Email(engine::services::IDevice& device, std::string_view address, std::string_view title,
                         std::string_view message);
  /// Opens a link with the system; false when nothing could.
  static bool OpenURL(engine::services::IDevice& device, std::string_view url);
  /// Opens the store page of this app ("market://details?id=" + its package identifier).
  static bool OpenReview(engine::services::IDevice& device);
  /// The system clipboard.
  static void Copy_Clipboard(engine::services::IDevice& device, std::string_view text);
  static std::string Paste_Clipboard(const engine::services::IDevice& device);

  // --- Fonts -------------------------------------------------------------------------------
  /// Folders the system keeps its fonts in.
  static std::vector<std::filesystem::path> SystemFontFolders();
  /// The font files (TrueType, OpenType) under `folders`, sorted by name, each folder in turn.
  static std::vector<std::filesystem::path> ListSystemFonts(const std::vector<std::filesystem::path>& folders);
  /// The cached system font; on first use it is made at `size` from the first font the system
  /// lists (later sizes do not change it). Nothing when the system lists none.
  const SystemFont* GetSystemFont(int size);
  /// Where GetSystemFont looks (tests point it at their own folder).
  std::vector<std::filesystem::path> m_FontFolders = SystemFontFolders();

  // --- Debug log ----------------------------------------------------------------------------
  /// Writes "RUra !!! <value>" to the log as information, error or warning.
  static void DebugLog(std::string_view value);
  static void DebugLog_Error(std::string_view value);
  static void DebugLog_Warning(std::string_view value);
  /// "" for no values, else " - [0]:a, [1]:b".
  static std::string GetArgString(const FormatArgs& values);

private:
  std::optional<SystemFont> m_SystemFont;
};
