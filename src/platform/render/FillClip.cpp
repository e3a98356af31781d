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

// A triangle clipped by a convex region's few planes stays a small polygon: each plane adds at
// most one corner.
constexpr int kMaxCorners = 16;

struct Corner {
  Vector2 p;
  float r, g, b, a;
};

Corner CornerOf(const SDL_Vertex& v) {
  return {{v.position.x, v.position.y},
          float(v.color.r),
          float(v.color.g),
          float(v.color.b),
          float(v.color.a)};
}

Corner Between(const Corner& x, const Corner& y, float t) {
  return {x.p + (y.p - x.p) * t, x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t,
          x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

SDL_Vertex VertexOf(const Corner& c) {
  const auto channel = [](float v) { return Uint8(std::clamp(std::lround(v), 0L, 255L)); };
  return {{c.p.x, c.p.y}, {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}, {0, 0}};
}

// Keeps the part of `poly` on the plane's side; colours follow along the cut edges, so a soft
// rim stays soft where a fill cuts it.
int ClipPolygon(const Corner* poly, int count, const HalfPlane& plane, Corner* out) {
  int kept = 0;
  for (int i = 0; i < count && kept + 2 <= kMaxCorners; ++i) {
    const Corner& a = poly[i];
    const Corner& b = poly[(i + 1) % count];
    const float sa = Side(plane, a.p), sb = Side(plane, b.p);
    if (sa >= 0) out[kept++] = a;
    if ((sa >= 0) != (sb >= 0)) out[kept++] = Between(a, b, sa / (sa - sb));
  }
  return kept;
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
  Corner a[kMaxCorners], b[kMaxCorners];
  for (size_t t = 0; t + 2 < in.size(); t += 3) {
    for (const ConvexRegion& region : regions) {
      a[0] = CornerOf(in[t]);
      a[1] = CornerOf(in[t + 1]);
      a[2] = CornerOf(in[t + 2]);
      int count = 3;
      Corner* poly = a;
      Corner* spare = b;
      for (const HalfPlane& plane : region) {
        count = ClipPolygon(poly, count, plane, spare);
        std::swap(poly, spare);
        if (count < 3) break;
      }
      for (int i = 1; i + 1 < count; ++i)
        for (const Corner* c : {&poly[0], &poly[i], &poly[i + 1]}) out.push_back(VertexOf(*c));
    }
  }
}

}  // namespace vk::render
