#pragma once
// Fonts of the text layer. A font has a face (a font file, optional headless) with the code
// points it covers, and a list of fallback fonts asked in order for a character it lacks. A
// dynamic font makes the glyphs of the characters that texts use on demand and keeps them in an
// atlas; clearing it drops them (a language switch does, so that the new fallback order is used
// from then on). Listeners hear of every change announced, so text drawings can be redone.
//
//   FontAsset& main = ui.Fonts().Get("Main");
//   main.SetFallbackFontAssetTable({&ui.Fonts().Get("Latin"), &ui.Fonts().Get("JP")});
//   const FontAsset* face = main.FindCharacterFont(U'漢');   // the first font that covers it
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::ui {

/// An inclusive range of code points.
struct CodeRange {
  char32_t first = 0;
  char32_t last = 0;
};

/// One font of the text layer; owned by a FontLibrary, which outlives every pointer to it.
class FontAsset {
public:
  /// Atlas side a dynamic font starts with when its first glyph is made.
  static constexpr int kInitialAtlasSize = 512;
  /// Glyph cell side in atlas pixels (the atlas grows by doubling when the cells do not fit).
  static constexpr int kGlyphCell = 32;

  explicit FontAsset(std::string name) : m_Name(std::move(name)) {}
  FontAsset(const FontAsset&) = delete;
  FontAsset& operator=(const FontAsset&) = delete;

  /// The font's asset name.
  [[nodiscard]] const std::string& Name() const { return m_Name; }

  // --- face ---------------------------------------------------------------------------------------
  /// The font file drawing this face (empty: none; front ends use their default).
  [[nodiscard]] const std::string& File() const { return m_File; }
  void SetFile(std::string file) { m_File = std::move(file); }
  /// Code points the face covers; empty covers every code point.
  [[nodiscard]] const std::vector<CodeRange>& Coverage() const { return m_Coverage; }
  void SetCoverage(std::vector<CodeRange> ranges) { m_Coverage = std::move(ranges); }
  /// Whether the face itself has a glyph for `code` (fallbacks not asked).
  [[nodiscard]] bool Covers(char32_t code) const;
  /// Whether glyphs are made on demand (dynamic) or fixed at build (static: nothing is added).
  [[nodiscard]] bool IsDynamic() const { return m_Dynamic; }
  void SetDynamic(bool dynamic) { m_Dynamic = dynamic; }

  // --- fallbacks ------------------------------------------------------------------------------------
  /// The fallback fonts, asked in order.
  [[nodiscard]] const std::vector<FontAsset*>& FallbackFontAssetTable() const { return m_Fallbacks; }
  /// Replaces the fallback list (null entries are dropped). Does not announce a change.
  void SetFallbackFontAssetTable(std::vector<FontAsset*> fonts);
  /// The font that draws `code`: this one when it covers it, else the first fallback (depth
  /// first, each font asked once even when the lists loop), or null when none covers it.
  [[nodiscard]] const FontAsset* FindCharacterFont(char32_t code) const;

  // --- glyphs ---------------------------------------------------------------------------------------
  /// Makes the glyphs of the characters of `utf8` that this face covers and lacks (dynamic fonts
  /// only). Returns the characters that the face does not cover, in order of first use, which the
  /// caller asks the fallbacks for.
  std::u32string TryAddCharacters(std::string_view utf8);
  /// Whether a glyph for `code` has been made.
  [[nodiscard]] bool HasCharacter(char32_t code) const { return m_Characters.count(code) != 0; }
  /// Glyphs made so far.
  [[nodiscard]] std::size_t CharacterCount() const { return m_Characters.size(); }
  /// Atlas size in pixels (0 x 0 before the first glyph or after a clear that shrank it).
  [[nodiscard]] int AtlasWidth() const { return m_AtlasWidth; }
  [[nodiscard]] int AtlasHeight() const { return m_AtlasHeight; }
  /// Drops every glyph made; with `setAtlasSizeToZero` the atlas shrinks to nothing as well.
  void ClearFontAssetData(bool setAtlasSizeToZero);

  // --- change notices ---------------------------------------------------------------------------------
  /// Counts announced changes (text drawings compare it to redo their glyphs).
  [[nodiscard]] std::uint64_t Version() const { return m_Version; }
  /// Announces that the font's properties changed: the version moves and listeners run.
  void NotifyPropertiesChanged();
  /// Adds a listener of announced changes; the id removes it.
  int AddChangedListener(std::function<void(const FontAsset&)> listener);
  void RemoveChangedListener(int id);

private:
  void GrowAtlasFor(std::size_t glyphs);

  std::string m_Name;
  std::string m_File;
  std::vector<CodeRange> m_Coverage;
  bool m_Dynamic = true;
  std::vector<FontAsset*> m_Fallbacks;
  std::set<char32_t> m_Characters;
  int m_AtlasWidth = 0;
  int m_AtlasHeight = 0;
  std::uint64_t m_Version = 0;
  int m_NextListener = 1;
  std::vector<std::pair<int, std::function<void(const FontAsset&)>>> m_Listeners;
};

/// The fonts of one UI system, by name.
class FontLibrary {
public:
  /// The font of that name, made (dynamic, covering everything, no fallbacks) when first asked.
  FontAsset& Get(std::string_view name);
  /// The font of that name, or null.
  [[nodiscard]] FontAsset* Find(std::string_view name) const;
  /// Every font, by name.
  [[nodiscard]] std::vector<const FontAsset*> All() const;

private:
  std::map<std::string, std::unique_ptr<FontAsset>, std::less<>> m_Fonts;
};

}  // namespace engine::ui
