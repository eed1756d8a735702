#pragma once
// Small operations of the utility class on engine pieces: animators, skeletons, layers, links,
// the clipboard, and the debug log wrappers. Each is a thin static function that does nothing
// (or answers false / 0) when the piece it is given is missing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "user/util/utile_class_text.h"

namespace engine {
class Object;
namespace anim {
class Animator;
class Skeleton;
}  // namespace anim
namespace services {
class IDevice;
}
}  // namespace engine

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

  // --- Debug log ----------------------------------------------------------------------------
  /// Writes "RUra !!! <value>" to the log as information, error or warning.
  static void DebugLog(std::string_view value);
  static void DebugLog_Error(std::string_view value);
  static void DebugLog_Warning(std::string_view value);
  /// "" for no values, else " - [0]:a, [1]:b".
  static std::string GetArgString(const FormatArgs& values);
};
