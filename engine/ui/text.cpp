/*
 * Turns a tagged string into styled runs, and runs into glyph boxes inside the text's rectangle.
 * Parsing keeps a stack of styles. Layout decodes the runs into cells, breaks them into lines and
 * then aligns the block. Measuring, auto-sizing and link hit tests all go through the same parse
 * and layout functions, so their results agree with what is placed. Nothing is cached: each query
 * parses and lays out again from the current fields.
 */
#include "engine/ui/text.h"

#include <utf8.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

constexpr float kLineHeight = 1.2f;

// One entry of the parser's style stack: the full look in force, not just what its tag changed, so
// dropping an entry restores the look before it.
struct Style {
  std::string tag;  // tag that opened this style ("" for the base)
  Color color;
  float size = 0;
  bool bold = false, italic = false, underline = false, strike = false;
  std::string gradient;
  int link = -1;
  // The tag is left out of the comparison, because two stretches that look alike belong in one run
  // whichever tag made them so.
  bool SameLook(const Style& o) const {
    return color == o.color && size == o.size && bold == o.bold && italic == o.italic && underline == o.underline &&
           strike == o.strike && gradient == o.gradient && link == o.link;
  }
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: tolower is undefined for negative values, which UTF-8 bytes above 127 become
  // where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Strips spaces outside the quotes, then one matching pair of quotes. Spaces inside the quotes
// stay, and a value with unequal quotes is kept whole.
std::string Unquote(std::string_view v) {
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return std::string(v);
}

std::optional<float> ParseNumber(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  // The whole string must be a number, so "12" is accepted and "12px" is not.
  if (end != s.c_str() + s.size()) return std::nullopt;
  return v;
}

/// Applies an opening tag to a copy of the current style; false when the tag is not ours.
bool ApplyTag(const std::string& name, const std::string& value, bool has_value, float base_size, Style& style,
              std::vector<TextLink>* links, int& link_count) {
  // The plain style tags take no value: <b=1> falls through to the end and counts as unknown.
  if (name == "b" && !has_value) style.bold = true;
  else if (name == "i" && !has_value) style.italic = true;
  else if (name == "u" && !has_value) style.underline = true;
  else if (name == "s" && !has_value) style.strike = true;
  else if (name == "color" && has_value) {
    Color c;
    if (!Color::Parse(value, c)) return false;
    style.color = c;
  } else if (name == "size" && has_value) {
    if (!value.empty() && value.back() == '%') {
      const auto pct = ParseNumber(value.substr(0, value.size() - 1));
      if (!pct || *pct < 0) return false;
      // Percentages refer to the base size, not the enclosing one: with base 36, <size=150%> gives
      // 54 even inside <size=20>.
      style.size = base_size * *pct / 100.0f;
    } else if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
      const auto delta = ParseNumber(value);
      if (!delta) return false;
      // A signed value is relative to the enclosing size and stops at zero: +4 inside size 20
      // gives 24, and -30 gives 0.
      style.size = std::max(0.0f, style.size + *delta);
    } else {
      const auto v = ParseNumber(value);
      if (!v || *v < 0) return false;
      style.size = *v;
    }
  } else if (name == "gradient" && has_value) {
    style.gradient = value;
  } else if (name == "link") {
    // The number is taken even when no list is wanted, so a run's link index is the same whether
    // or not the caller collects links.
    style.link = link_count++;
    if (links != nullptr) links->push_back({value, {}});
  } else {
    return false;
  }
  style.tag = name;
  return true;
}

// Ranges whose glyphs fill a full square cell. The ideographic space U+3000 is among them, so
// layout treats it as a wide glyph and not as a breaking space.
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x303F) || (c >= 0x3040 && c <= 0x30FF) ||
         (c >= 0x3130 && c <= 0x318F) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

std::u32string Decode(const std::string& s) {
  // Malformed bytes are replaced first, because utf8to32 throws on invalid UTF-8.
  const std::string valid = utf8::replace_invalid(s);
  std::u32string out;
  utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(out));
  return out;
}

}  // namespace

float Text::GlyphWidth(char32_t code, float size) { return IsWide(code) ? size : size * 0.5f; }

// Scans for '<' and keeps the text since the last accepted tag pending. An accepted tag first
// flushes that text in the old style, then changes the stack. A list passed in must be empty,
// since link numbers start at 0 and index straight into it.
std::vector<TextRun> Text::ParseRichText(std::string_view text, const Color& base, float size,
                                         std::vector<TextLink>* links) {
  std::vector<TextRun> runs;
  std::vector<Style> stack(1);
  stack[0].color = base;
  stack[0].size = size;
  int link_count = 0;
  // Adds a piece in the style on top of the stack, so it has to run before the stack changes. With
  // nested links the text goes to the innermost one only.
  const auto emit = [&](std::string_view piece) {
    if (piece.empty()) return;
    const Style& s = stack.back();
    if (links != nullptr && s.link >= 0) (*links)[static_cast<std::size_t>(s.link)].text += piece;
    if (!runs.empty()) {
      TextRun& last = runs.back();
      Style prev;
      prev.color = last.color;
      prev.size = last.size;
      prev.bold = last.bold;
      prev.italic = last.italic;
      prev.underline = last.underline;
      prev.strike = last.strike;
      prev.gradient = last.gradient;
      prev.link = last.link;
      // A piece that looks like the last run extends it, so an unneeded tag pair does not split
      // the text.
      if (prev.SameLook(s)) {
        last.text += piece;
        return;
      }
    }
    runs.push_back({std::string(piece), s.color, s.size, s.bold, s.italic, s.underline, s.strike, s.gradient, s.link});
  };

  std::size_t i = 0;
  std::size_t plain_start = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    const std::size_t close = text.find('>', i + 1);
    // Without a further '>' no tag can follow, so the rest is shown as written.
    if (close == std::string_view::npos) break;
    const std::string_view inner = text.substr(i + 1, close - i - 1);
    bool handled = false;
    if (!inner.empty() && inner.front() == '/') {
      const std::string name = Lower(inner.substr(1));
      // Looks for the innermost open tag of that name and never reaches entry 0, the base style. A
      // closing tag with no match stays visible as text.
      for (std::size_t k = stack.size(); k-- > 1;) {
        if (stack[k].tag == name) {
          emit(text.substr(plain_start, i - plain_start));
          // Also drops whatever was opened inside: in "<b><i>x</b>y" the stack is base, b, i, the
          // match is at 1, and y comes out in the base style.
          stack.resize(k);
          handled = true;
          break;
        }
      }
    } else if (!inner.empty()) {
      const std::size_t eq = inner.find('=');
      const std::string name = Lower(inner.substr(0, eq));
      const bool has_value = eq != std::string_view::npos;
      const std::string value = has_value ? Unquote(inner.substr(eq + 1)) : std::string();
      Style next = stack.back();
      // The tag is tried on copies of the style, links and counter, so a rejected one leaves no
      // trace.
      std::vector<TextLink> scratch_links;
      int scratch_count = link_count;
      if (ApplyTag(name, value, has_value, size, next, links != nullptr ? &scratch_links : nullptr, scratch_count)) {
        emit(text.substr(plain_start, i - plain_start));
        link_count = scratch_count;
        if (links != nullptr) links->insert(links->end(), scratch_links.begin(), scratch_links.end());
        stack.push_back(std::move(next));
        handled = true;
      }
    }
    if (handled) {
      i = close + 1;
      plain_start = i;
    } else {
      // Only the '<' is passed over, so a real tag behind it is still found: in "a < b <i>c</i>"
      // the first bracket reads as " b <i" and fails, and the scan then reaches <i>.
      ++i;  // not a tag of ours: shown as written
    }
  }
  // Tags still open at the end apply up to the last character.
  emit(text.substr(plain_start));
  return runs;
}

std::vector<TextRun> Text::RunsAt(float size, std::vector<TextLink>* links) const {
  if (!richText) {
    std::vector<TextRun> runs;
    if (!text.empty()) runs.push_back({text, color, size, false, false, false, false, {}, -1});
    return runs;
  }
  return ParseRichText(text, color, size, links);
}

std::vector<TextRun> Text::Runs() const { return RunsAt(EffectiveFontSize(), nullptr); }

std::vector<TextLink> Text::Links() const {
  std::vector<TextLink> links;
  // The font size has no influence on which links are found, so fontSize will do here and the
  // indexes match those of runs made at another size.
  if (richText) ParseRichText(text, color, fontSize, &links);
  return links;
}

std::string Text::PlainText() const {
  std::string out;
  for (const auto& run : RunsAt(fontSize, nullptr)) out += run.text;
  return out;
}

// Works in three steps: cells from all runs, lines from cells, boxes from lines. A word may span
// several runs, as breaking looks at cells only. Each glyph's run number indexes the runs passed
// in, so the caller has to look it up in that same vector.
std::vector<PlacedGlyph> Text::LayoutAt(float size, float wrap_width, const std::vector<TextRun>& runs) const {
  struct Cell {
    char32_t code;
    float width;
    float size;
    int run;
  };
  std::vector<Cell> cells;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    for (const char32_t c : Decode(runs[r].text)) {
      // A newline has no width and is never placed; it only starts a line below.
      cells.push_back({c, c == U'\n' ? 0.0f : GlyphWidth(c, runs[r].size), runs[r].size, static_cast<int>(r)});
    }
  }
  // Greedy line breaking at spaces; wide glyphs may break anywhere; a word longer than a line
  // is cut where it overflows.
  std::vector<std::vector<Cell>> lines(1);
  float x = 0;
  std::size_t i = 0;
  while (i < cells.size()) {
    const Cell& c = cells[i];
    if (c.code == U'\n') {
      lines.emplace_back();
      x = 0;
      ++i;
      continue;
    }
    // The unit to place is a single space, a single wide glyph, or a stretch of narrow glyphs up
    // to the next space, newline or wide glyph.
    std::size_t end = i + 1;
    if (c.code != U' ' && !IsWide(c.code)) {
      while (end < cells.size() && cells[end].code != U' ' && cells[end].code != U'\n' && !IsWide(cells[end].code)) ++end;
    }
    float word = 0;
    for (std::size_t k = i; k < end; ++k) word += cells[k].width;
    // Spaces never start a new line themselves, even past the wrap width; the next word does.
    if (c.code == U' ') {
      if (x > 0 || lines.back().empty()) {
        lines.back().push_back(c);
        x += c.width;
      }
      i = end;
      continue;
    }
    // At size 20 and wrap width 45, "abc " reaches 40 and "de" needs 20, so "de" moves down and
    // the first line shrinks to 30 without its space. Spaces before a newline or at the end of the
    // text keep their width.
    if (x > 0 && x + word > wrap_width) {
      // Trailing spaces of the finished line take no room.
      while (!lines.back().empty() && lines.back().back().code == U' ') lines.back().pop_back();
      lines.emplace_back();
      x = 0;
    }
    for (std::size_t k = i; k < end; ++k) {
      // Testing x > 0 leaves at least one glyph of positive width on each line, so a width
      // narrower than a glyph makes no empty lines.
      if (x > 0 && x + cells[k].width > wrap_width) {
        lines.emplace_back();
        x = 0;
      }
      lines.back().push_back(cells[k]);
      x += cells[k].width;
    }
    i = end;
  }

  const RectTransform* rt = Rect();
  // The type is written in full because the member function Rect hides its name here. Without a
  // rectangle the block is laid out around the origin.
  const engine::ui::Rect box = rt != nullptr ? rt->GetRect() : engine::ui::Rect{};
  std::vector<float> widths, heights;
  float total = 0;
  for (const auto& line : lines) {
    float w = 0, tallest = 0;
    for (const auto& c : line) {
      w += c.width;
      tallest = std::max(tallest, c.size);
    }
    // A blank line has no glyph to measure, so it takes the height of the requested size.
    if (tallest == 0) tallest = size;
    widths.push_back(w);
    heights.push_back(tallest * kLineHeight * lineSpacing);
    total += heights.back();
  }
  std::vector<PlacedGlyph> placed;
  // y grows upward, so lines go down from the top. Factor 0 puts the block at the upper edge and 1
  // at the lower: with height 100, a block of 40 and 0.5, it starts 30 below the top. A block
  // taller than the box gives a negative gap and sticks out.
  float top = box.YMax() - (box.height - total) * AnchorFromTop(alignment);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    float gx = box.x + (box.width - widths[l]) * AnchorX(alignment);
    const float bottom = top - heights[l];
    for (const auto& c : lines[l]) {
      // Each box is as high as its line, whatever the glyph's own size, so hit tests cover the
      // full line.
      placed.push_back({c.code, {gx, bottom, c.width, heights[l]}, c.run, static_cast<int>(l)});
      gx += c.width;
    }
    top = bottom;
  }
  return placed;
}

float Text::PreferredWidth() const {
  const float size = fontSize;
  const auto glyphs = LayoutAt(size, std::numeric_limits<float>::infinity(), RunsAt(size, nullptr));
  std::vector<float> widths;
  for (const auto& g : glyphs) {
    // Blank lines place no glyphs, so line numbers can skip; the gaps are filled with zero.
    if (static_cast<std::size_t>(g.line) >= widths.size()) widths.resize(static_cast<std::size_t>(g.line) + 1, 0.0f);
    widths[static_cast<std::size_t>(g.line)] += g.box.width;
  }
  return widths.empty() ? 0.0f : *std::max_element(widths.begin(), widths.end());
}

namespace {
float WrapWidth(const Text& t) {
  const RectTransform* rt = t.Rect();
  // Infinity switches wrapping off, as no sum exceeds it; a rectangle with no width counts as
  // unwrapped.
  if (!t.wrap || rt == nullptr || rt->Size().x <= 0) return std::numeric_limits<float>::infinity();
  return rt->Size().x;
}
// Measures from the highest to the lowest glyph box, so blank lines between glyphs count but those
// before the first or after the last do not.
float BlockHeight(const std::vector<PlacedGlyph>& glyphs, float empty_height) {
  if (glyphs.empty()) return empty_height;
  float top = glyphs.front().box.YMax(), bottom = glyphs.front().box.YMin();
  for (const auto& g : glyphs) {
    top = std::max(top, g.box.YMax());
    bottom = std::min(bottom, g.box.YMin());
  }
  return top - bottom;
}
}  // namespace

// Tries sizes from the largest down in steps of 1, each with a full parse and layout, and returns
// the minimum untested if none fits. It has to pass explicit sizes to RunsAt and LayoutAt: Runs
// and Layout call this method and would recurse without end.
float Text::EffectiveFontSize() const {
  if (!autoSize) return fontSize;
  const RectTransform* rt = Rect();
  if (rt == nullptr) return fontSize;
  const Vec2 room = rt->Size();
  for (float s = fontSizeMax; s > fontSizeMin; s -= 1.0f) {
    const auto glyphs = LayoutAt(s, WrapWidth(*this), RunsAt(s, nullptr));
    bool fits = BlockHeight(glyphs, 0.0f) <= room.y + 1e-3f;
    // Wrapping still leaves a glyph wider than the rectangle on a line of its own, so each one is
    // checked. The small margin absorbs float rounding.
    for (const auto& g : glyphs) fits = fits && g.box.width <= room.x + 1e-3f;
    if (!wrap) {
      const auto widest = LayoutAt(s, std::numeric_limits<float>::infinity(), RunsAt(s, nullptr));
      float line_width = 0;
      int line = -1;
      for (const auto& g : widest) {
        // Unwrapped lines can run past the edge, so their widths are summed, starting again at
        // each new line number.
        if (g.line != line) {
          line = g.line;
          line_width = 0;
        }
        line_width += g.box.width;
        fits = fits && line_width <= room.x + 1e-3f;
      }
    }
    if (fits) return s;
  }
  return fontSizeMin;
}

float Text::PreferredHeight() const {
  const float size = EffectiveFontSize();
  const auto glyphs = LayoutAt(size, WrapWidth(*this), RunsAt(size, nullptr));
  // Text that places no glyph, such as a lone newline, still counts as one line high.
  return BlockHeight(glyphs, text.empty() ? 0.0f : size * kLineHeight * lineSpacing);
}

std::vector<PlacedGlyph> Text::Layout() const {
  const float size = EffectiveFontSize();
  return LayoutAt(size, WrapWidth(*this), RunsAt(size, nullptr));
}

// Glyph boxes are in the rectangle's local space, so the screen point is converted before testing.
// The first linked glyph that contains it wins.
int Text::FindIntersectingLink(Vec2 screen) const {
  const RectTransform* rt = Rect();
  if (rt == nullptr || !richText) return -1;
  const Vec2 local = rt->WorldToLocal(screen);
  const float size = EffectiveFontSize();
  const auto runs = RunsAt(size, nullptr);
  for (const auto& g : LayoutAt(size, WrapWidth(*this), runs)) {
    const int link = runs[static_cast<std::size_t>(g.run)].link;
    if (link >= 0 && g.box.Contains(local)) return link;
  }
  return -1;
}

std::optional<std::string> Text::LinkAt(Vec2 screen) const {
  const int index = FindIntersectingLink(screen);
  if (index < 0) return std::nullopt;
  const auto links = Links();
  if (static_cast<std::size_t>(index) >= links.size()) return std::nullopt;
  return links[static_cast<std::size_t>(index)].id;
}

}  // namespace engine::ui
