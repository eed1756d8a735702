#pragma once
// Text with rich-text tags and approximate glyph metrics (no font files are needed headless):
// a narrow glyph is half the font size wide, a wide glyph (Hangul, CJK, full-width forms) the
// whole font size; a line is 1.2 font sizes high. Tags: <color=#RRGGBB[AA]> or <color=red>,
// <b>, <i>, <u>, <s>, <size=30> (or <size=150%>), <gradient="name">, <link="id">, each closed by
// </tag>. Unknown tags are shown as written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vec.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

/// A stretch of text with one style.
struct TextRun {
  std::string text;        ///< UTF-8 text without tags
  Color color;             ///< colour of the run
  float size = 0.0f;       ///< font size
  bool bold = false;       ///< <b>
  bool italic = false;     ///< <i>
  bool underline = false;  ///< <u>
  bool strike = false;     ///< <s>
  std::string gradient;    ///< name of a <gradient=...> preset, or empty
  int link = -1;           ///< index into the text's links, or -1
};

/// A <link="id"> of a text.
struct TextLink {
  std::string id;    ///< the link's id
  std::string text;  ///< the text shown inside the link
};

/// One placed glyph (code point) of a laid-out text, in the text rectangle's space.
struct PlacedGlyph {
  char32_t code = 0;  ///< the code point
  Rect box;           ///< its cell
  int run = 0;        ///< index of its run
  int line = 0;       ///< line number from the top
};

/// Rich text of a canvas.
class Text : public Graphic {
  BUNKER_COMPONENT(Text)
public:
  /// The text with its tags.
  std::string text;
  /// Font size in canvas units.
  float fontSize = 36.0f;
  /// Where the block sits in the rectangle.
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Whether tags are read (off: shown as written).
  bool richText = true;
  /// Wrap lines at the rectangle's width.
  bool wrap = true;
  /// Line height factor.
  float lineSpacing = 1.0f;
  /// Shrink the font (down to fontSizeMin) until the text fits its rectangle.
  bool autoSize = false;
  /// Least font size when auto-sizing.
  float fontSizeMin = 10.0f;
  /// Largest font size when auto-sizing.
  float fontSizeMax = 72.0f;
  /// Font asset name; fallbacks are the font list's business.
  std::string font;

  /// The tuning fields, shared by templates, tests and dumps.
  static void DescribeFields(auto& f) {
    Graphic::DescribeFields(f);
    f.Field("text", &Text::text);
    f.Field("fontSize", &Text::fontSize);
    f.Field("alignment", &Text::alignment, kTextAnchorNames);
    f.Field("richText", &Text::richText);
    f.Field("wrap", &Text::wrap);
    f.Field("lineSpacing", &Text::lineSpacing);
    f.Field("autoSize", &Text::autoSize);
    f.Field("fontSizeMin", &Text::fontSizeMin);
    f.Field("fontSizeMax", &Text::fontSizeMax);
    f.Field("font", &Text::font);
  }

  /// Sets the text.
  void SetText(std::string value) { text = std::move(value); }
  /// The runs of the text (tags read when richText is on).
  std::vector<TextRun> Runs() const;
  /// The links of the text in order.
  std::vector<TextLink> Links() const;
  /// The text without tags.
  std::string PlainText() const;
  /// Width of the longest line without wrapping.
  float PreferredWidth() const;
  /// Height of the text wrapped at the rectangle's width.
  float PreferredHeight() const;
  /// The font size used: fontSize, or the auto size that fits.
  float EffectiveFontSize() const;
  /// Places every glyph in the rectangle.
  std::vector<PlacedGlyph> Layout() const;
  /// Index of the link under a screen point, or -1.
  int FindIntersectingLink(Vec2 screen) const;
  /// Id of the link under a screen point, or nothing.
  std::optional<std::string> LinkAt(Vec2 screen) const;

  /// Advance width of one code point at a font size.
  static float GlyphWidth(char32_t code, float size);
  /// Parses rich text; `base` gives the colour and size outside tags.
  static std::vector<TextRun> ParseRichText(std::string_view text, const Color& base, float size,
                                            std::vector<TextLink>* links = nullptr);

private:
  std::vector<PlacedGlyph> LayoutAt(float size, float wrap_width, const std::vector<TextRun>& runs) const;
  std::vector<TextRun> RunsAt(float size, std::vector<TextLink>* links) const;
};

}  // namespace engine::ui
