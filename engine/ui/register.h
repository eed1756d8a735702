#pragma once
// Registers the UI component types with a template loader.
namespace engine {
class Templates;
}

namespace engine::ui {

/// Registers every UI component type (RectTransform, Canvas, Image, Text, Button, ...) so that
/// templates can make them and set their fields.
void RegisterUiComponents(Templates& templates);

}  // namespace engine::ui
