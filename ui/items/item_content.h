#pragma once
// A content button with an icon, a background, a caption, a lock mark, a disabled overlay and a
// badge that follows the game-wide badge state of one content type. Nearly every screen uses it
// for its buttons, tabs and list rows, so they look and behave alike.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tables/table_enums_content.h"
#include "core/managers/obj_mng.h"
#include "engine/anim/animator_component.h"
#include "engine/core/vec.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"

namespace engine::render {
struct Sprite;
}  // namespace engine::render

class Item_Content : public ObjMng {
  BUNKER_COMPONENT(Item_Content)
public:
  int ClickSnd = 1012;                                ///< effect sound of every click (ui_button)
  engine::anim::AnimatorComponent* Anim = nullptr;  ///< the button's animator (own object's when unset)
  engine::ui::Button* btn = nullptr;
  engine::ui::Image* BG = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::Object* Lock = nullptr;
  engine::Object* Disable = nullptr;
  engine::Object* Alram = nullptr;
  engine::ui::Text* Label = nullptr;
  EContentType bindContent = EContentType::None;  ///< content whose badge the badge follows
  bool IsAutoSelectCheck = false;                 ///< badge only while the disabled overlay shows
  std::string AnimTrigger;                        ///< trigger reset before a new one is fired

  static void DescribeFields(auto& f) {
    f.Field("ClickSnd", &Item_Content::ClickSnd);
    f.Field("Anim", &Item_Content::Anim);
    f.Field("btn", &Item_Content::btn);
    f.Field("BG", &Item_Content::BG);
    f.Field("Icon", &Item_Content::Icon);
    f.Field("Lock", &Item_Content::Lock);
    f.Field("Disable", &Item_Content::Disable);
    f.Field("Alram", &Item_Content::Alram);
    f.Field("Label", &Item_Content::Label);
    f.Field("IsAutoSelectCheck", &Item_Content::IsAutoSelectCheck);
    f.Field("AnimTrigger", &Item_Content::AnimTrigger);
  }

  /// Sets the caption, and its colour when one is given.
  void SetLabel(std::string_view label, std::optional<engine::ui::Color> color = std::nullopt);
  /// Sets the size of the caption's rectangle.
  void SetLabelSize(float width, float height);
  /// Sets the icon or the background image.
  void SetIcon(const engine::render::Sprite& sprite);
  void SetBG(const engine::render::Sprite& sprite);
  /// Shows or hides the icon.
  void ActiveIcon(bool active);
  /// Sets the button's interactable state.
  void SetBtnInteractable(bool active);
  /// The disabled look; the animator keeps running only when not disabled or `enableAni`.
  void SetDisable(bool active, bool enableAni = false);
  /// The lock mark; locking also disables (unlocking leaves the disabled look).
  void SetLock(bool active);
  /// Binds the badge to a content's badge state (None: no badge).
  void SetAlram(EContentType content, bool autocheck = false);
  /// Shows the badge (with IsAutoSelectCheck only while the disabled overlay shows).
  void ActiveAlram(bool active);
  /// Replaces the click listeners: `cb` with `value` first (when set), then the click sound.
  void SetClickCB(std::function<void(int)> cb, int value = 0);
  /// Plays the click sound.
  void ClickSound();
  /// Fires animator trigger `name` (after resetting AnimTrigger when set).
  void StartAnim(std::string_view name);

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  int m_AlramId = 0;
};
