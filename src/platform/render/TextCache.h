#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/render/FontTable.h"
#include "platform/render/TextLayout.h"
#include "platform/render/ViewTupleLess.h"

namespace vk::render {

struct CachedText {
  SDL_Texture* texture = nullptr;
  SDL_Surface* surface = nullptr;  // kept instead of the texture for a soft canvas
  int width = 0, height = 0;
  int64_t lastUsedFrame = 0;
};

// Rasterised text by (string, font, size, bold, colour). Alpha is left out of the key and applied
// when drawing, so a fading label is rasterised once. Entries unused for a while are freed.
class TextCache {
 public:
  explicit TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  // Texts kept as surfaces, for a soft canvas, rather than as textures of the renderer.
  void KeepSurfaces(bool on) { keepSurfaces_ = on; }
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // nullptr when the font is missing or SDL_ttf fails (logged by the caller's font cache).
  const CachedText* Get(FontCache& fonts, const TextPiece& piece, int64_t frame);
  // Frees what has not been drawn in the last `keepFrames` frames.
  void Trim(int64_t frame, int64_t keepFrames);

  int64_t Creations() const { return creations_; }
  size_t Size() const { return entries_.size(); }

 private:
  using Key = std::tuple<std::string, std::string, int, bool, uint32_t>;
  // What a lookup compares with, so that finding a cached piece copies no string.
  using KeyView = std::tuple<std::string_view, std::string_view, int, bool, uint32_t>;
  SDL_Renderer* renderer_;
  bool keepSurfaces_ = false;
  std::map<Key, CachedText, ViewTupleLess> entries_;
  int64_t creations_ = 0;
};

}  // namespace vk::render
