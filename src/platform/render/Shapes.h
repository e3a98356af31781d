#pragma once

#include <SDL.h>

#include <vector>

#include "platform/engine/Math.h"

namespace vk::render {

// A UI box on screen: a point at (u, v) of the box (0..1, v up) is origin + u·across + v·up, so
// rotated and scaled boxes come out right.
struct ScreenQuad {
  engine::Vector2 origin;  // bottom-left corner, in window pixels
  engine::Vector2 across;  // to the bottom-right corner
  engine::Vector2 up;      // to the top-left corner
  engine::Vector2 At(float u, float v) const { return origin + across * u + up * v; }
  bool operator==(const ScreenQuad&) const = default;
};

// A soft rim that a rasteriser without anti-aliasing lacks: how wide it is in pixels, and how
// many pixels one unit of the outline's space spans on each axis (a box stretched wider than tall
// has more pixels per unit across than up).
struct Feather {
  float pixels = 0;  // 0: hard edges; below 0 the rim goes inside the outline (a ring's hole)
  engine::Vector2 pixelsPerUnit{1, 1};
  bool On() const { return pixels != 0; }
};

// Where the rim of a closed outline ends: each point pushed out along its corner's outward
// normal by the feather's width, into `outer` (one point per outline point). The outline may run
// either way round.
void FeatherOutline(const std::vector<engine::Vector2>& outline, const Feather& feather,
                    std::vector<engine::Vector2>& outer);

// Triangles (three vertices each), as SDL_RenderGeometry takes them. The buffers keep their room
// from draw to draw, so a steady frame allocates nothing here.
class TriangleBatch {
 public:
  void Add(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, SDL_Color color);
  void Add(engine::Vector2 a, SDL_Color ca, engine::Vector2 b, SDL_Color cb, engine::Vector2 c,
           SDL_Color cc);
  // A fan from `centre` through the points of a closed or open outline; with a feather, a rim
  // fading to transparent around the closed outline.
  void Fan(engine::Vector2 centre, const std::vector<engine::Vector2>& outline, bool closed,
           SDL_Color color, const Feather& feather = {});
  // The rim alone, around a closed outline.
  void Rim(const std::vector<engine::Vector2>& outline, SDL_Color color, const Feather& feather);
  bool Empty() const { return vertices_.empty(); }
  std::vector<SDL_Vertex>& Vertices() { return vertices_; }

 private:
  std::vector<SDL_Vertex> vertices_;
  std::vector<engine::Vector2> outer_;
};

// How many straight steps an arc of `radiusPixels` through `sweepDegrees` needs so that no step
// strays more than a quarter of a pixel from the curve (at least 2, a whole circle at most 72).
int ArcSteps(float radiusPixels, float sweepDegrees);

// Outlines in box coordinates (u, v in 0..1), mapped to the screen by the quad, into `out`
// (cleared first).
void RectOutline(const ScreenQuad& quad, float u0, float v0, float u1, float v1,
                 std::vector<engine::Vector2>& out);
// Corners rounded by `radius` box units out of a box of `width` × `height` units, each corner in
// `cornerSteps` steps.
void RoundedOutline(const ScreenQuad& quad, float width, float height, float radius,
                    int cornerSteps, std::vector<engine::Vector2>& out);
void EllipseOutline(const ScreenQuad& quad, int segments, std::vector<engine::Vector2>& out);
// The part of the box swept by a hand turning from `startDegrees` (0 = right, counter-clockwise
// positive, in box space with v up) through `sweepDegrees` (negative: clockwise). Starts with the
// centre; the rest is the outline of the swept region.
std::vector<engine::Vector2> RadialOutline(const ScreenQuad& quad, float startDegrees,
                                           float sweepDegrees);

}  // namespace vk::render
