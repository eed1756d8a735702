#pragma once
// Frame pacing, screen sleep and quality level of the utility object, and small helpers on UI
// rectangles and run-time meshes. The engine has no vertical-sync, screen-sleep or quality
// switch of its own: those three values are kept here, for the front end to read.
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/vec.h"
#include "user/util/enum_names.h"

namespace engine {
class Object;
class Time;
namespace render {
class Mesh;
struct Color;
}  // namespace render
namespace ui {
class RectTransform;
}  // namespace ui
}  // namespace engine

/// The graphics quality levels.
enum class Utile_Class_QualityName : int32_t { Low = 0, Medium = 1, High = 2 };

template <>
struct EnumNames<Utile_Class_QualityName> {
  static constexpr EnumEntry<Utile_Class_QualityName> entries[] = {{Utile_Class_QualityName::Low, "Low"},
                                                                   {Utile_Class_QualityName::Medium, "Medium"},
                                                                   {Utile_Class_QualityName::High, "High"}};
};

/// Frame and display settings the game sets at start-up, with the UI and mesh helpers.
class Utile_Class_Display {
public:
  /// The quality levels passed to SetQualityLevel.
  using QualityName = Utile_Class_QualityName;

  /// Sets the vertical-sync count (kept here) and the engine's target frame rate.
  void SetMaxFrame(engine::Time& time, int vSyncCount, int frameRate);
  /// The vertical-sync count last set (0: off).
  int VSyncCount() const { return m_vSyncCount; }
  /// On keeps the screen from ever sleeping; off returns to the system's sleep setting.
  void Set_AutoScreenSleep(bool on) { m_neverSleep = on; }
  /// Whether the screen is kept from sleeping.
  bool IsNeverSleep() const { return m_neverSleep; }
  /// Switches to `level` only when it differs from the current level; true when it switched.
  bool SetQualityLevel(int level);
  /// The current quality level.
  int QualityLevel() const { return m_qualityLevel; }

  /// Whether a screen point, taken into the rectangle's space, lies strictly inside it (false
  /// without a rectangle).
  static bool IsSelectObj(const engine::ui::RectTransform* rect, float screenX, float screenY);
  /// The sum of the local positions of the element and its ancestors up to, and without, the
  /// first one carrying a canvas (the whole chain when none does); (0, 0) for an element that
  /// carries a canvas itself or for none.
  static engine::Vec2 GetMoveFromCanvas(const engine::Object* element);
  /// The first component of type T anywhere in the loaded scenes, inactive ones included; when
  /// there is none, a new scene object named after the type is made with that component.
  /// Managers use it to obtain a single instance.
  template <typename T>
  static T* SetInstance(engine::Engine& engine) {
    if (T* existing = engine.FindFirstObjectOfType<T>(true)) return existing;
    return engine.CreateObject(T::kTypeName)->template AddComponent<T>();
  }
  /// When the rectangle has a layout group: enables the group (and a content-size fitter when
  /// present), lays the rectangle out at once, then restores both enabled states.
  static void SetLayoutGroupReset(engine::ui::RectTransform* rect);
  /// Sets every vertex colour of the mesh (in place: our meshes are shared data).
  static void MeshColor(engine::render::Mesh* mesh, const engine::render::Color& color);
  /// Scales every vertex alpha of the mesh by `alpha`.
  static void MeshAlphaChange(engine::render::Mesh* mesh, float alpha);

private:
  int m_vSyncCount = 0;
  bool m_neverSleep = false;
  int m_qualityLevel = static_cast<int>(QualityName::High);
};
