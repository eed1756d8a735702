/*
 * Converts the UI's small value types to and from text and JSON. Colours and rectangles are read
 * into a local float array first, so a failed read leaves the target as it was, while paddings are
 * written side by side straight into it.
 */
#include "engine/ui/ui_types.h"

namespace engine::ui {

bool Color::Parse(std::string_view text, Color& out) {
  float f[4] = {1, 1, 1, 1};
  if (!engine::detail::ParseColor(text, f)) return false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

std::string Color::ToHtml() const {
  const float f[4] = {r, g, b, a};
  return engine::detail::FormatColor(f);
}

bool RectOffset::FromJson(const nlohmann::json& j, RectOffset& out, std::string& error) {
  const auto read = [&](const nlohmann::json& v, int& slot, const char* what) {
    // The JSON type decides, not the value: 4 passes, but 4.0 is a float and is refused.
    if (!v.is_number_integer()) {
      error = std::string("padding ") + what + " must be an integer";
      return false;
    }
    slot = v.get<int>();
    return true;
  };
  if (j.is_array()) {
    if (j.size() != 4) {
      error = "padding is [left, right, top, bottom]";
      return false;
    }
    // Stops at the first bad side; the sides before it are already in out.
    return read(j[0], out.left, "left") && read(j[1], out.right, "right") && read(j[2], out.top, "top") &&
           read(j[3], out.bottom, "bottom");
  }
  if (j.is_object()) {
    for (const auto& [key, value] : j.items()) {
      // Sides the object leaves out keep the value out came in with, so {"left": 8} changes left
      // alone and {} changes nothing.
      int* slot = key == "left" ? &out.left : key == "right" ? &out.right : key == "top" ? &out.top
                  : key == "bottom" ? &out.bottom : nullptr;
      if (slot == nullptr) {
        error = "unknown padding side \"" + key + "\"";
        return false;
      }
      if (!read(value, *slot, key.c_str())) return false;
    }
    return true;
  }
  error = "padding is [left, right, top, bottom]";
  return false;
}

bool Rect::FromJson(const nlohmann::json& j, Rect& out, std::string& error) {
  float f[4] = {0, 0, 0, 0};
  if (!engine::detail::ReadFloats(j, {"x", "y", "width", "height"}, f, 4, error)) return false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

nlohmann::json RectOffset::ToJson() const { return nlohmann::json::array({left, right, top, bottom}); }

}  // namespace engine::ui
