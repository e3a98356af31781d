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
};

// Triangles (three vertices each), all in one colour, ready for SDL_RenderGeometry.
class TriangleBatch {
 public:
  void Add(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, SDL_Color color);
  // A fan from `centre` through the points of a closed or open outline.
  void Fan(engine::Vector2 centre, const std::vector<engine::Vector2>& outline, bool closed,
           SDL_Color color);
  void Draw(SDL_Renderer* renderer);
  bool Empty() const { return vertices_.empty(); }
  std::vector<SDL_Vertex>& Vertices() { return vertices_; }

 private:
  std::vector<SDL_Vertex> vertices_;
};

// Outlines in box coordinates (u, v in 0..1), mapped to the screen by the quad.
std::vector<engine::Vector2> RectOutline(const ScreenQuad& quad, float u0, float v0, float u1,
                                         float v1);
// Corners rounded by `radius` box units out of a box of `width` × `height` units.
std::vector<engine::Vector2> RoundedOutline(const ScreenQuad& quad, float width, float height,
                                            float radius);
std::vector<engine::Vector2> EllipseOutline(const ScreenQuad& quad, int segments);
// The part of the box swept by a hand turning from `startDegrees` (0 = right, counter-clockwise
// positive, in box space with v up) through `sweepDegrees` (negative: clockwise). Starts with the
// centre; the rest is the outline of the swept region.
std::vector<engine::Vector2> RadialOutline(const ScreenQuad& quad, float startDegrees,
                                           float sweepDegrees);

}  // namespace vk::render
