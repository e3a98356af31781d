/*
 * Compares a rendered picture with its golden one pixel by pixel, and moves pictures between PNG
 * files and plain RGBA buffers. Compare fills a Comparison with counts and a diff picture; Passes
 * and Describe then read those numbers, so they mean something only after it has run. The channel
 * tolerance is applied while counting and the share in Passes, so one result can be judged against
 * several shares. LoadPng and SavePng signal failure by their return value and write *error only
 * then.
 */
#include "golden/ImageDiff.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

namespace vk::golden {

Image Image::Filled(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  Image image{width, height, {}};
  image.rgba.reserve(size_t(width) * size_t(height) * 4);
  for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, a});
  return image;
}

bool Comparison::Passes(const Tolerance& tolerance) const {
  if (!sameSize) return false;
  if (total == 0) return true;
  // The limit itself still passes: of 100 pixels with a share of 0.01, one differing pixel gives 1
  // <= 1, two do not.
  return double(differing) <= tolerance.differingShare * double(total);
}

std::string Comparison::Describe(const Image& expected, const Image& actual) const {
  if (!sameSize)
    return fmt::format("the picture is {} × {}, the golden {} × {}", actual.width, actual.height,
                       expected.width, expected.height);
  const double share = total ? 100.0 * double(differing) / double(total) : 0.0;
  return fmt::format("{} of {} pixels differ ({:.3f} %), by up to {} in a channel", differing,
                     total, share, largestDelta);
}

Comparison Compare(const Image& expected, const Image& actual, const Tolerance& tolerance) {
  Comparison c;
  // The buffer lengths must agree too, because the loop below indexes both vectors up to the
  // expected one's size.
  c.sameSize = expected.width == actual.width && expected.height == actual.height &&
               expected.rgba.size() == actual.rgba.size();
  if (!c.sameSize) return c;
  c.total = int64_t(expected.width) * expected.height;
  c.diff = Image{expected.width, expected.height, std::vector<uint8_t>(expected.rgba.size())};
  for (size_t i = 0; i < expected.rgba.size(); i += 4) {
    int delta = 0;
    for (size_t k = 0; k < 4; ++k)
      delta = std::max(delta, std::abs(int(expected.rgba[i + k]) - int(actual.rgba[i + k])));
    c.largestDelta = std::max(c.largestDelta, delta);
    uint8_t* out = &c.diff.rgba[i];
    // A pixel is judged by its worst channel, alpha included, and the limit itself is allowed:
    // with a tolerance of 8, a delta of 8 is not counted.
    if (delta > tolerance.channel) {
      ++c.differing;
      out[0] = 255;
      out[1] = 0;
      out[2] = 0;
    } else {
      // A faint grey copy keeps the changed pixels readable against where they sit.
      const int grey =
          (int(expected.rgba[i]) + int(expected.rgba[i + 1]) + int(expected.rgba[i + 2])) / 3;
      // Squeezes 0..255 into 160..255: a grey of 100 becomes 160 + 9500 / 255 = 197.
      out[0] = out[1] = out[2] = uint8_t(160 + grey * 95 / 255);
    }
    // Opaque even where the compared pixels are transparent, so an alpha change stays visible.
    out[3] = 255;
  }
  return c;
}

std::optional<Image> LoadPng(const std::filesystem::path& file, std::string* error) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) {
    *error = fmt::format("cannot read {}: {}", file.string(), IMG_GetError());
    return std::nullopt;
  }
  // RGBA32 means the bytes lie in memory as r, g, b, a on either endianness, which is the layout
  // Image needs.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    *error = fmt::format("cannot convert {}: {}", file.string(), SDL_GetError());
    return std::nullopt;
  }
  Image image{rgba->w, rgba->h, std::vector<uint8_t>(size_t(rgba->w) * size_t(rgba->h) * 4)};
  SDL_LockSurface(rgba);
  const size_t row = size_t(rgba->w) * 4;
  // Copied row by row because the surface's pitch may be larger than width * 4, while Image has no
  // padding.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image.rgba.data() + size_t(y) * row,
                static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

bool SavePng(const Image& image, const std::filesystem::path& file, std::string* error) {
  // SDL only reads from this buffer while saving, whatever its signature says.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    *error = fmt::format("cannot wrap the pixels for {}: {}", file.string(), SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
  if (!ok) *error = fmt::format("cannot write {}: {}", file.string(), IMG_GetError());
  // Frees the surface alone; the pixels it was wrapped around still belong to the image.
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace vk::golden
