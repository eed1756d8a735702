#pragma once
// Material state: a shader name and named parameters ("_Amount", "_FillColor", "_MainTex" ...).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/render_math.h"

namespace engine::render {

/// A material: parameters by name. Renderers share one until a caller asks for its own copy.
class Material {
 public:
  /// A material with a name and a shader name (the front end picks a placeholder look by it).
  explicit Material(std::string name = "Default", std::string shader = "Sprites/Default");

  std::string name;
  std::string shader;

  /// Float parameter; 0 when unset.
  void SetFloat(std::string_view property, float value);
  [[nodiscard]] float GetFloat(std::string_view property) const;
  [[nodiscard]] bool HasFloat(std::string_view property) const;
  /// Colour parameter; white when unset. "_Color" is the main colour.
  void SetColor(std::string_view property, Color value);
  [[nodiscard]] Color GetColor(std::string_view property) const;
  [[nodiscard]] bool HasColor(std::string_view property) const;
  /// Four-float parameter ("_HalfSize", "_Shape"); zero when unset.
  void SetVector(std::string_view property, Vec4 value);
  [[nodiscard]] Vec4 GetVector(std::string_view property) const;
  /// Texture by name ("_MainTex"); empty when unset.
  void SetTexture(std::string_view property, std::string textureName);
  [[nodiscard]] std::string GetTexture(std::string_view property) const;
  /// Texture offset and scale of a texture property (scrolling lines, "_MainTex").
  void SetTextureOffset(std::string_view property, Vec2 offset);
  [[nodiscard]] Vec2 GetTextureOffset(std::string_view property) const;
  void SetTextureScale(std::string_view property, Vec2 scale);
  [[nodiscard]] Vec2 GetTextureScale(std::string_view property) const;

  /// The "_MainTex" texture.
  [[nodiscard]] std::string MainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::string textureName) { SetTexture("_MainTex", std::move(textureName)); }

  /// Number of set parameters of all kinds (for dumps and tests).
  [[nodiscard]] std::size_t ParameterCount() const;

 private:
  template <typename V>
  using Table = std::map<std::string, V, std::less<>>;
  Table<float> floats_;
  Table<Color> colors_;
  Table<Vec4> vectors_;
  Table<std::string> textures_;
  Table<Vec2> offsets_;
  Table<Vec2> scales_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine::render
