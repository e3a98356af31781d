/*
 * Keeps rasterised text between frames, as textures or, when asked, as surfaces. Get returns a
 * stored entry or renders the text opaque and stores the result, marking it with the frame. Trim
 * frees entries by that mark, so callers should pass both the same frame counter.
 */
#include "platform/render/TextCache.h"

namespace vk::render {

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    if (entry.surface) SDL_FreeSurface(entry.surface);
  }
}

const CachedText* TextCache::Get(FontCache& fonts, const TextPiece& piece, int64_t frame) {
  if (piece.text.empty()) return nullptr;
  const uint32_t rgb = uint32_t(piece.color.r) << 16 | uint32_t(piece.color.g) << 8 | piece.color.b;
  const KeyView view{piece.text, piece.fontId, piece.pixelSize, piece.bold, rgb};
  // Failures are stored too, so a text that could not be rendered is not tried again until Trim
  // drops it.
  if (auto it = entries_.find(view); it != entries_.end()) {
    it->second.lastUsedFrame = frame;
    return it->second.texture || it->second.surface ? &it->second : nullptr;
  }
  CachedText entry;
  entry.lastUsedFrame = frame;
  if (TTF_Font* font = fonts.Get(piece.fontId, piece.pixelSize, piece.bold)) {
    const SDL_Color opaque{piece.color.r, piece.color.g, piece.color.b, 255};
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, piece.text.c_str(), opaque)) {
      entry.width = surface->w;
      entry.height = surface->h;
      if (keepSurfaces_) {
        entry.surface = surface;
      } else {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
      }
      if (entry.texture) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
      }
    }
  }
  ++creations_;
  // Map nodes do not move, so the returned pointer holds until Trim erases the entry.
  auto& stored =
      entries_.emplace(Key{piece.text, piece.fontId, piece.pixelSize, piece.bold, rgb}, entry)
          .first->second;
  return stored.texture || stored.surface ? &stored : nullptr;
}

void TextCache::Trim(int64_t frame, int64_t keepFrames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With keepFrames 60, an entry last used in frame 100 survives frame 160 and goes in 161.
    if (frame - it->second.lastUsedFrame > keepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      if (it->second.surface) SDL_FreeSurface(it->second.surface);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vk::render
