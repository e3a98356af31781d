/*
 * Makes a hidden window with a software renderer to draw into and reads single pixels back from
 * it. Create builds the target step by step, and the destructor undoes whichever steps were
 * reached, so an early return needs no cleanup of its own.
 */
#include <string>

#include "platform/render/Renderer.h"

namespace vk::render {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height,
                                                         std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  if (width <= 0 || height <= 0) {
    if (error) *error = "an offscreen target needs a positive size";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
  // Made only once video has started: from here each return runs the destructor, whose
  // SDL_QuitSubSystem pairs with that start.
  std::unique_ptr<OffscreenTarget> target(new OffscreenTarget());
  target->width_ = width;
  target->height_ = height;
  target->window_ = SDL_CreateWindow("voskara offscreen", SDL_WINDOWPOS_UNDEFINED,
                                     SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_HIDDEN);
  if (!target->window_) return fail("cannot open a hidden window");
  // The window's pixels stay a plain surface: otherwise SDL backs them with a GL texture, which
  // loads a whole GL stack for nothing and makes the pixels depend on the machine's drivers.
  const char* previous = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  // Copied because setting the hint can free the string `previous` points to; afterwards that
  // pointer serves only as a null test.
  const std::string restore = previous ? previous : "";
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  target->renderer_ = SDL_CreateRenderer(target->window_, -1, SDL_RENDERER_SOFTWARE);
  if (previous)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, restore.c_str());
  else
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  if (!target->renderer_) return fail("cannot make a software renderer");
  return target;
}

OffscreenTarget::~OffscreenTarget() {
  // The renderer draws into the window, so it goes first; either is null when Create stopped
  // early.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::optional<SDL_Color> OffscreenTarget::ReadPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
  const SDL_Rect one{x, y, 1, 1};
  Uint32 pixel = 0;
  if (SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA8888, &pixel, 4) != 0)
    return std::nullopt;
  // RGBA8888 is a packed format with red in the top byte on any byte order: 0xFF800040 gives 255,
  // 128, 0, 64.
  return SDL_Color{Uint8(pixel >> 24), Uint8(pixel >> 16), Uint8(pixel >> 8), Uint8(pixel)};
}

}  // namespace vk::render
