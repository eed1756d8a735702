/*
 * Decides which font draws a character and tracks the glyphs and atlas size a dynamic font needs.
 * Adding text records the covered characters, grows the atlas to hold them and returns the rest,
 * which can then be looked up through the fallback lists. Changes to a font reach listeners only
 * through NotifyPropertiesChanged, and the library owns the fonts that the fallback lists point
 * to.
 */
#include "engine/ui/font_asset.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>

namespace engine::ui {

bool FontAsset::Covers(char32_t code) const {
  if (m_Coverage.empty()) return true;
  return std::any_of(m_Coverage.begin(), m_Coverage.end(),
                     [code](const CodeRange& r) { return code >= r.first && code <= r.last; });
}

void FontAsset::SetFallbackFontAssetTable(std::vector<FontAsset*> fonts) {
  // FindCharacterFont dereferences every entry, so nulls must not get in.
  fonts.erase(std::remove(fonts.begin(), fonts.end(), nullptr), fonts.end());
  m_Fallbacks = std::move(fonts);
}

const FontAsset* FontAsset::FindCharacterFont(char32_t code) const {
  // Depth first, as the lists are written; a font already asked is skipped, so lists that name
  // each other (or themselves) end.
  std::vector<const FontAsset*> asked;
  std::vector<const FontAsset*> stack{this};
  while (!stack.empty()) {
    const FontAsset* font = stack.back();
    stack.pop_back();
    // Checked on popping, as a font named by two lists can be on the stack twice.
    if (std::find(asked.begin(), asked.end(), font) != asked.end()) continue;
    asked.push_back(font);
    if (font->Covers(code)) return font;
    // Pushed in reverse so the first fallback is popped first; its own fallbacks are then asked
    // before the second one.
    for (auto it = font->m_Fallbacks.rbegin(); it != font->m_Fallbacks.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

std::u32string FontAsset::TryAddCharacters(std::string_view utf8) {
  // Invalid bytes become a replacement character, so the conversion below does not throw on them;
  // that character can itself be reported missing.
  const std::string valid = utf8::replace_invalid(std::string(utf8));
  std::u32string codes;
  utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(codes));
  std::u32string missing;
  for (const char32_t code : codes) {
    // Line breaks and tabs need no glyph, so they are neither made nor reported.
    if (code == U'\n' || code == U'\r' || code == U'\t') continue;
    if (!Covers(code)) {
      if (missing.find(code) == std::u32string::npos) missing.push_back(code);
      continue;
    }
    if (m_Dynamic) m_Characters.insert(code);
  }
  if (m_Dynamic) GrowAtlasFor(m_Characters.size());
  return missing;
}

void FontAsset::GrowAtlasFor(std::size_t glyphs) {
  if (glyphs == 0) return;
  if (m_AtlasWidth == 0 || m_AtlasHeight == 0) m_AtlasWidth = m_AtlasHeight = kInitialAtlasSize;
  auto capacity = [this] {
    // A 512x512 atlas has 16 x 16 = 256 cells; glyph 257 makes it 1024x512 with 512 cells, and
    // glyph 513 makes it 1024x1024.
    return static_cast<std::size_t>(m_AtlasWidth / kGlyphCell) * static_cast<std::size_t>(m_AtlasHeight / kGlyphCell);
  };
  // Width first, then height, so the atlas stays square or twice as wide.
  while (capacity() < glyphs) {
    if (m_AtlasWidth <= m_AtlasHeight)
      m_AtlasWidth *= 2;
    else
      m_AtlasHeight *= 2;
  }
}

void FontAsset::ClearFontAssetData(bool setAtlasSizeToZero) {
  m_Characters.clear();
  // Without the flag the atlas keeps its grown size for the next characters.
  if (setAtlasSizeToZero) m_AtlasWidth = m_AtlasHeight = 0;
}

void FontAsset::NotifyPropertiesChanged() {
  ++m_Version;
  // A listener may remove itself: run over a copy.
  const auto listeners = m_Listeners;
  // A listener removed during the round still runs in it, and one added waits for the next.
  for (const auto& [id, listener] : listeners)
    if (listener) listener(*this);
}

int FontAsset::AddChangedListener(std::function<void(const FontAsset&)> listener) {
  // Ids are not reused after a removal, so an old id cannot remove a newer listener.
  const int id = m_NextListener++;
  m_Listeners.emplace_back(id, std::move(listener));
  return id;
}

void FontAsset::RemoveChangedListener(int id) {
  std::erase_if(m_Listeners, [id](const auto& entry) { return entry.first == id; });
}

FontAsset& FontLibrary::Get(std::string_view name) {
  const auto it = m_Fonts.find(name);
  if (it != m_Fonts.end()) return *it->second;
  auto font = std::make_unique<FontAsset>(std::string(name));
  // The font lives on the heap, so this reference survives the move into the map and later
  // additions.
  FontAsset& ref = *font;
  m_Fonts.emplace(std::string(name), std::move(font));
  return ref;
}

FontAsset* FontLibrary::Find(std::string_view name) const {
  const auto it = m_Fonts.find(name);
  return it != m_Fonts.end() ? it->second.get() : nullptr;
}

std::vector<const FontAsset*> FontLibrary::All() const {
  std::vector<const FontAsset*> out;
  out.reserve(m_Fonts.size());
  for (const auto& [name, font] : m_Fonts) out.push_back(font.get());
  return out;
}

}  // namespace engine::ui
