#include "platform/render/FillClip.h"

#include <algorithm>
#include <cmath>

namespace vk::render {

using engine::Vector2;

namespace {

constexpr float kPi = 3.14159265358979f;

float Side(const HalfPlane& plane, Vector2 p) {
  return (p.x - plane.point.x) * plane.normal.x + (p.y - plane.point.y) * plane.normal.y;
}

Vector2 Direction(float degrees) {
  const float a = degrees * kPi / 180.0f;
  return {std::cos(a), std::sin(a)};
}

// The wedge swept counter-clockwise from `fromDegrees` through `sweep` (0..180) about the centre.
ConvexRegion Wedge(float fromDegrees, float sweep) {
  const Vector2 centre{0.5f, 0.5f};
  const Vector2 a = Direction(fromDegrees), b = Direction(fromDegrees + sweep);
  // Left of the first edge, right of the second.
  return {{centre, {-a.y, a.x}}, {centre, {b.y, -b.x}}};
}

std::vector<Vector2> ClipPolygon(std::vector<Vector2> poly, const HalfPlane& plane) {
  std::vector<Vector2> out;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
    const float sa = Side(plane, a), sb = Side(plane, b);
    if (sa >= 0) out.push_back(a);
    if ((sa >= 0) != (sb >= 0)) out.push_back(a + (b - a) * (sa / (sa - sb)));
  }
  return out;
}

}  // namespace

std::vector<ConvexRegion> FillRegions(FillKind kind, int origin, bool clockwise, float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0) return {};
  const bool fromFar = origin == 1;
  switch (kind) {
    case FillKind::Horizontal:
      return {fromFar ? ConvexRegion{{{1 - amount, 0}, {1, 0}}}
                      : ConvexRegion{{{amount, 0}, {-1, 0}}}};
    case FillKind::Vertical:
      return {fromFar ? ConvexRegion{{{0, 1 - amount}, {0, 1}}}
                      : ConvexRegion{{{0, amount}, {0, -1}}}};
    case FillKind::Radial360:
      break;
  }
  // Origins: 0 bottom, 1 right, 2 top, 3 left; angles counter-clockwise from the right.
  static constexpr float kStart[4] = {270, 0, 90, 180};
  const float start = kStart[std::clamp(origin, 0, 3)];
  const float sweep = 360.0f * amount;
  // Clockwise from `start` is counter-clockwise towards it from start - sweep.
  const float from = clockwise ? start - sweep : start;
  if (sweep <= 180) return {Wedge(from, sweep)};
  return {Wedge(from, 180), Wedge(from + 180, sweep - 180)};
}

void ClipTriangles(const std::vector<SDL_Vertex>& in, const std::vector<ConvexRegion>& regions,
                   std::vector<SDL_Vertex>& out) {
  for (size_t t = 0; t + 2 < in.size(); t += 3) {
    const SDL_Color colour = in[t].color;
    for (const ConvexRegion& region : regions) {
      std::vector<Vector2> poly{{in[t].position.x, in[t].position.y},
                                {in[t + 1].position.x, in[t + 1].position.y},
                                {in[t + 2].position.x, in[t + 2].position.y}};
      for (const HalfPlane& plane : region) {
        poly = ClipPolygon(std::move(poly), plane);
        if (poly.size() < 3) break;
      }
      for (size_t i = 1; i + 1 < poly.size(); ++i)
        for (const Vector2 p : {poly[0], poly[i], poly[i + 1]})
          out.push_back({{p.x, p.y}, colour, {0, 0}});
    }
  }
}

}  // namespace vk::render
