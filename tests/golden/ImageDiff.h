#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vk::golden {

// Straight RGBA, 8 bits a channel, rows top to bottom.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  static Image Filled(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
  uint8_t* At(int x, int y) { return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
  const uint8_t* At(int x, int y) const {
    return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
  }
};

// Fonts are hinted and edges antialiased a little differently from one library build to the
// next, so a pixel counts as changed only beyond a few steps in a channel, and a picture as
// changed only when more than a small share of its pixels did.
struct Tolerance {
  int channel = 8;
  double differingShare = 0.005;
};

struct Comparison {
  bool sameSize = false;
  int64_t differing = 0;  // pixels with some channel beyond the tolerance
  int64_t total = 0;
  int largestDelta = 0;  // over every channel of every pixel
  // Changed pixels in red over a faded copy of the expected picture; empty when the sizes differ.
  Image diff;

  bool Passes(const Tolerance& tolerance) const;
  // One line for a failure message: the sizes, or how many pixels changed and by how much.
  std::string Describe(const Image& expected, const Image& actual) const;
};

Comparison Compare(const Image& expected, const Image& actual, const Tolerance& tolerance);

std::optional<Image> LoadPng(const std::filesystem::path& file, std::string* error);
bool SavePng(const Image& image, const std::filesystem::path& file, std::string* error);

}  // namespace vk::golden
