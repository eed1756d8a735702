/*
 * Turns strings into textures on one SDL renderer and reuses them from frame to frame. Draw asks
 * Find for a texture, Find asks Font when it has to render one, and a null from either leads to
 * outlined boxes. Sizes are clamped before they become keys, so drawing and measuring meet at the
 * same entries. Draw calls mark entries as used and EndFrame clears the marks, so EndFrame belongs
 * once after the draws of a frame.
 */
#include "engine/window/text_cache.h"

#include <utf8.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"

namespace engine::window {
namespace {

// Size 2 becomes 4 and size 500 becomes 160, so sizes beyond a limit share one font and one
// texture per text.
int ClampSize(int pixelSize) { return std::clamp(pixelSize, TextCache::kMinPixelSize, TextCache::kMaxPixelSize); }

std::size_t CodePointCount(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "é" is C3 A9 and counts as
    // 1.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath) : renderer_(renderer), fontPath_(std::move(fontPath)) {
  if (fontPath_.empty()) {
    fontMissing_ = true;
  } else if (TTF_Init() == 0) {
    ttfReady_ = true;  // TTF_Init counts its calls, so each cache may init and quit on its own
  } else {
    Log::Warn("[Window] SDL_ttf did not start ({}): texts are drawn as boxes", TTF_GetError());
    fontMissing_ = true;
  }
}

// The renderer must still exist here, because destroying an SDL renderer frees its textures too.
// Fonts are closed before TTF_Quit, which may shut the library down.
TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

// Really opens the font at size 16 and keeps it, so the answer comes from the file and not from
// the path alone.
bool TextCache::HasFont() { return Font(16, TTF_STYLE_NORMAL) != nullptr; }

TTF_Font* TextCache::Font(int pixelSize, int style) {
  if (fontMissing_) return nullptr;
  const FontKey key{ClampSize(pixelSize), style};
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), key.first);
  if (font == nullptr) {
    Log::Warn("[Window] font {} cannot be opened ({}): texts are drawn as boxes", fontPath_, TTF_GetError());
    // One failure counts for all sizes and styles: later calls return at the top, without touching
    // the disk or logging again.
    fontMissing_ = true;
    return nullptr;
  }
  // The style is a state of the font object, so it is part of the key; a shared object would
  // change style under its other users.
  TTF_SetFontStyle(font, style);
  fonts_.emplace(key, font);
  return font;
}

// Returns null for empty text or when any step of rendering fails. Failures are not stored, so a
// later call tries again unless the font itself is missing. The pointer stays good until EndFrame
// erases the entry, since map nodes do not move.
TextCache::Entry* TextCache::Find(std::string_view text, int pixelSize, int style) {
  if (text.empty()) return nullptr;
  const int size = ClampSize(pixelSize);
  EntryKey key{size, style, std::string(text)};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.used = true;
    return &it->second;
  }
  TTF_Font* font = Font(size, style);
  if (font == nullptr) return nullptr;
  // Texts from data may hold broken UTF-8; SDL_ttf is given a repaired copy.
  std::string valid;
  utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
  // Rendered in white because Draw multiplies by its colour: 255 times a tint gives the tint
  // itself, so one texture serves every colour.
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, valid.c_str(), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return nullptr;
  Entry entry;
  entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  entry.width = surface->w;
  entry.height = surface->h;
  entry.used = true;
  SDL_FreeSurface(surface);
  if (entry.texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  return &entries_.emplace(std::move(key), entry).first->second;
}

SDL_Point TextCache::Measure(std::string_view text, int pixelSize, int style) {
  const int size = ClampSize(pixelSize);
  // A text drawn before has its size in its texture; most texts repeat frame after frame.
  if (auto it = entries_.find(EntryKey{size, style, std::string(text)}); it != entries_.end()) {
    // The used mark is left alone: measuring a text does not keep its texture alive.
    return {it->second.width, it->second.height};
  }
  if (TTF_Font* font = Font(size, style); font != nullptr && !text.empty()) {
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    int w = 0;
    int h = 0;
    // A failed measurement falls through to the box estimate, as does empty text. Five code points
    // at size 20 give 60 by 24, and empty text gives 0 by 24.
    if (TTF_SizeUTF8(font, valid.c_str(), &w, &h) == 0) return {w, h};
  }
  // Glyph boxes: 0.6 of the size wide, 1.2 high.
  return {static_cast<int>(std::lround(0.6 * size * static_cast<double>(CodePointCount(text)))),
          static_cast<int>(std::lround(1.2 * size))};
}

void TextCache::Draw(std::string_view text, float x, float y, int pixelSize, int style, SDL_Color color) {
  if (text.empty() || color.a == 0) return;
  Entry* entry = Find(text, pixelSize, style);
  if (entry == nullptr) {
    DrawBoxes(text, x, y, pixelSize, color);
    return;
  }
  SDL_SetTextureColorMod(entry->texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(entry->texture, color.a);
  // Whole-pixel positions keep the glyphs from being smeared between pixels: x 10.4 becomes 10.
  const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(entry->width), static_cast<float>(entry->height)};
  SDL_RenderCopyF(renderer_, entry->texture, nullptr, &dst);
}

void TextCache::DrawBoxes(std::string_view text, float x, float y, int pixelSize, SDL_Color color) {
  const float size = static_cast<float>(ClampSize(pixelSize));
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  float gx = x;
  for (auto it = text.begin(); it != text.end();) {
    std::uint32_t cp = 0;
    try {
      cp = utf8::next(it, text.end());
    } catch (const utf8::exception&) {
      // utf8::next leaves the iterator in place when it throws, so without this step the loop
      // would never end. cp stays 0, which is not a space, so a box is drawn.
      ++it;  // a broken byte still takes a cell
    }
    if (cp != U' ') {
      // At size 20 the cell is 12 wide, and the box runs from 1.6 to 10.4 across and from 5 to 21
      // down, which leaves gaps between neighbours.
      const SDL_FRect box{gx + size * 0.08f, y + size * 0.25f, size * 0.44f, size * 0.8f};
      SDL_RenderDrawRectF(renderer_, &box);
    }
    gx += size * 0.6f;
  }
}

void TextCache::EndFrame() {
  // Taken once before the loop: erasing lowers the size, and a fresh test would stop emptying at
  // the limit.
  const bool tooMany = entries_.size() > kMaxEntries;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used || tooMany) {
      SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace engine::window
