/*
 * Makes one Register call per UI component type on the caller's Templates object and keeps no
 * state of its own.
 */
#include "engine/ui/register.h"

#include "engine/data/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {

void RegisterUiComponents(Templates& templates) {
  templates.Register<RectTransform>();
  templates.Register<Canvas>();
  templates.Register<Graphic>();
  templates.Register<Image>();
  templates.Register<RawImage>();
  templates.Register<Text>();
  templates.Register<CanvasGroup>();
  templates.Register<Mask>();
  templates.Register<LayoutElement>();
  // Base and derived types each have their own line, as with Selectable and Button, so a new
  // component needs a line here even when its base is already listed.
  templates.Register<Selectable>();
  templates.Register<Button>();
  templates.Register<Toggle>();
  templates.Register<Slider>();
  templates.Register<InputField>();
  templates.Register<ScrollRect>();
  templates.Register<HorizontalLayoutGroup>();
  templates.Register<VerticalLayoutGroup>();
  templates.Register<GridLayoutGroup>();
  templates.Register<ContentSizeFitter>();
}

}  // namespace engine::ui
