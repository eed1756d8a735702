/*
 * Keeps shader parameters in one table per kind, keyed by property name. Setters create or
 * overwrite an entry; getters go through Lookup and answer a default for a missing one. The tables
 * are independent, so the same name can hold a texture, an offset and a scale at once.
 */
#include "engine/render/material.h"

namespace engine::render {

namespace {

template <typename Map, typename V>
V Lookup(const Map& map, std::string_view key, V fallback) {
  // Uses find rather than operator[], so reading an unset property doesn't insert it and
  // ParameterCount stays unchanged. The maps' transparent comparison lets the string_view be
  // searched without building a string.
  const auto it = map.find(key);
  return it == map.end() ? fallback : it->second;
}

}  // namespace

Material::Material(std::string name_, std::string shader_) : name(std::move(name_)), shader(std::move(shader_)) {}

void Material::SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
float Material::GetFloat(std::string_view property) const { return Lookup(floats_, property, 0.0F); }
// Tells a value set to 0 from one never set, which GetFloat can't distinguish.
bool Material::HasFloat(std::string_view property) const { return floats_.find(property) != floats_.end(); }

void Material::SetColor(std::string_view property, Color value) { colors_[std::string(property)] = value; }
Color Material::GetColor(std::string_view property) const { return Lookup(colors_, property, Color::White()); }
bool Material::HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }

void Material::SetVector(std::string_view property, Vec4 value) { vectors_[std::string(property)] = value; }
Vec4 Material::GetVector(std::string_view property) const { return Lookup(vectors_, property, Vec4{}); }

void Material::SetTexture(std::string_view property, std::string textureName) {
  textures_[std::string(property)] = std::move(textureName);
}
std::string Material::GetTexture(std::string_view property) const {
  return Lookup(textures_, property, std::string());
}

void Material::SetTextureOffset(std::string_view property, Vec2 offset) { offsets_[std::string(property)] = offset; }
Vec2 Material::GetTextureOffset(std::string_view property) const { return Lookup(offsets_, property, Vec2{}); }
void Material::SetTextureScale(std::string_view property, Vec2 scale) { scales_[std::string(property)] = scale; }
Vec2 Material::GetTextureScale(std::string_view property) const {
  // The default is 1 on both axes, because a zero scale would collapse the texture coordinates to
  // a single point.
  return Lookup(scales_, property, Vec2{1.0F, 1.0F});
}

std::size_t Material::ParameterCount() const {
  // Counts entries, not distinct names: "_MainTex" with a texture, an offset and a scale adds 3.
  return floats_.size() + colors_.size() + vectors_.size() + textures_.size() + offsets_.size() + scales_.size();
}

}  // namespace engine::render
