#pragma once

#include <SDL.h>

#include <cstdint>

namespace vk::render {

// The picture a frame is drawn into where no GPU draws: plain memory, SDL_PIXELFORMAT_ARGB8888,
// opaque. SDL's software renderer fills each blended triangle through a temporary surface and
// a blit of its own, which for the hundreds of small triangles of a frame (rims, the gun's
// solids) costs far more than the pixels; here a triangle costs its rows.
//
// A pixel is covered when its centre lies inside a triangle (left and top edges count, right
// and bottom do not, so triangles sharing an edge cover each of its pixels once); colours are
// interpolated across it and blended over what is there. Whatever the clip, a pixel inside it
// comes out as it would without one.
class SoftCanvas {
 public:
  SoftCanvas() = default;
  ~SoftCanvas();
  SoftCanvas(const SoftCanvas&) = delete;
  SoftCanvas& operator=(const SoftCanvas&) = delete;

  // Makes the picture this size (its pixels then undefined); false if it cannot.
  bool Resize(int width, int height);
  // Draws into `surface` (32 bits a pixel, alpha in the top byte or none) without owning it,
  // until the next Resize or Use. True when it is the surface drawn into last time.
  bool Use(SDL_Surface* surface);
  int Width() const { return surface_ ? surface_->w : 0; }
  int Height() const { return surface_ ? surface_->h : 0; }
  SDL_Surface* Surface() const { return surface_; }

  void SetClip(const SDL_Rect& clip);
  // Opaque black over the rectangle (inside the clip).
  void Clear(const SDL_Rect& rect);
  // Triangles, three vertices each, in order.
  void Triangles(const SDL_Vertex* vertices, int count);
  // An image blended over `dst`, its alpha modulated: the whole of it, or `src`.
  void Blit(SDL_Surface* image, const SDL_Rect* src, const SDL_FRect& dst, uint8_t alpha);

 private:
  void Triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);

  SDL_Surface* surface_ = nullptr;
  bool owned_ = false;
  const void* usedPixels_ = nullptr;
  int usedW_ = 0, usedH_ = 0;
  SDL_Rect clip_{};
};

}  // namespace vk::render
