#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/render/SoftCanvas.h"

namespace vk::render::testing {
namespace {

constexpr int kSize = 96;

uint32_t PixelAt(const SoftCanvas& canvas, int x, int y) {
  const SDL_Surface* s = canvas.Surface();
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                           size_t(y) * s->pitch)[x];
}

SDL_Vertex At(float x, float y, SDL_Color c) {
  return SDL_Vertex{{x, y}, c, {0, 0}};
}

// A jittered grid cut into triangles, each drawn at a quarter opacity over black: a pixel
// covered twice comes out brighter, one missed stays black. Whatever the slopes (slivers, nearly
// flat edges, vertices off the pixel grid), every pixel inside the grid is covered exactly once.
TEST(SoftCanvas, TrianglesSharingEdgesCoverEveryPixelOnce) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> jitter(-3.4f, 3.4f);
  for (int round = 0; round < 20; ++round) {
    SoftCanvas canvas;
    ASSERT_TRUE(canvas.Resize(kSize, kSize));
    canvas.Clear({0, 0, kSize, kSize});
    constexpr int kCells = 6;
    constexpr float kCell = 12;
    constexpr float kOrigin = 10;
    SDL_FPoint grid[kCells + 1][kCells + 1];
    for (int i = 0; i <= kCells; ++i)
      for (int j = 0; j <= kCells; ++j) {
        const bool inner = i > 0 && j > 0 && i < kCells && j < kCells;
        grid[i][j] = {kOrigin + kCell * float(i) + (inner ? jitter(random) : 0),
                      kOrigin + kCell * float(j) + (inner ? jitter(random) : 0)};
      }
    const SDL_Color quarter{255, 255, 255, 64};
    std::vector<SDL_Vertex> triangles;
    for (int i = 0; i < kCells; ++i)
      for (int j = 0; j < kCells; ++j) {
        const SDL_FPoint a = grid[i][j], b = grid[i + 1][j], c = grid[i + 1][j + 1],
                         d = grid[i][j + 1];
        // Half the cells the other way round, so both windings are drawn.
        for (SDL_FPoint p :
             (i + j) % 2 ? std::vector{a, b, c, a, c, d} : std::vector{a, c, b, a, d, c})
          triangles.push_back(At(p.x, p.y, quarter));
      }
    canvas.Triangles(triangles.data(), int(triangles.size()));
    const uint32_t once = PixelAt(canvas, int(kOrigin) + 30, int(kOrigin) + 30);
    ASSERT_NE(once & 0xffffffu, 0u);
    const int first = int(kOrigin), last = int(kOrigin + kCell * kCells) - 1;
    int wrong = 0;
    for (int y = first; y <= last; ++y)
      for (int x = first; x <= last; ++x) wrong += PixelAt(canvas, x, y) != once;
    EXPECT_EQ(wrong, 0) << "round " << round;
    EXPECT_EQ(PixelAt(canvas, first - 1, first + 5) & 0xffffffu, 0u) << "nothing outside";
    EXPECT_EQ(PixelAt(canvas, last + 1, first + 5) & 0xffffffu, 0u) << "nothing outside";
  }
}

// A triangle covers the pixels whose centres lie inside it, by rows split at its middle vertex:
// the span of each row, above, at and below that vertex, against the edge functions themselves.
TEST(SoftCanvas, ATriangleCoversThePixelCentresInsideIt) {
  struct Case {
    SDL_FPoint a, b, c;
  };
  const Case cases[] = {
      {{5.2f, 3.1f}, {80.7f, 40.3f}, {20.4f, 90.6f}},      // middle vertex on the right
      {{70.1f, 2.2f}, {10.3f, 50.9f}, {60.8f, 93.4f}},     // on the left
      {{3.3f, 47.7f}, {92.1f, 48.2f}, {47.9f, 49.1f}},     // a sliver
      {{10.25f, 10.5f}, {80.75f, 10.5f}, {40.5f, 70.5f}},  // a flat top on pixel centres
  };
  for (const Case& t : cases) {
    SoftCanvas canvas;
    ASSERT_TRUE(canvas.Resize(kSize, kSize));
    canvas.Clear({0, 0, kSize, kSize});
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex v[3] = {At(t.a.x, t.a.y, white), At(t.b.x, t.b.y, white),
                             At(t.c.x, t.c.y, white)};
    canvas.Triangles(v, 3);
    const auto edge = [](SDL_FPoint p, SDL_FPoint q, double x, double y) {
      return (double(q.x) - p.x) * (y - p.y) - (double(q.y) - p.y) * (x - p.x);
    };
    const double sign = edge(t.a, t.b, t.c.x, t.c.y) > 0 ? 1 : -1;
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        const double e0 = sign * edge(t.a, t.b, px, py), e1 = sign * edge(t.b, t.c, px, py),
                     e2 = sign * edge(t.c, t.a, px, py);
        // Centres on an edge are the top-left rule's to decide; only clear cases are held.
        const double margin = 1e-3;
        if (std::min({std::abs(e0), std::abs(e1), std::abs(e2)}) < margin) continue;
        const bool inside = e0 > 0 && e1 > 0 && e2 > 0;
        wrong += inside != ((PixelAt(canvas, x, y) & 0xffffffu) == 0xffffffu);
      }
    EXPECT_EQ(wrong, 0) << t.a.x << "," << t.a.y;
  }
}

}  // namespace
}  // namespace vk::render::testing
