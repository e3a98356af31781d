#include "platform/render/Shapes.h"

#include <algorithm>
#include <cmath>

namespace vk::render {

using engine::Vector2;

namespace {
constexpr float kPi = 3.14159265358979f;
}

void FeatherOutline(const std::vector<Vector2>& outline, const Feather& feather,
                    std::vector<Vector2>& outer) {
  outer.clear();
  const size_t n = outline.size();
  if (n < 3 || !feather.On()) return;
  // In pixels, where "outward" and "one pixel" mean what they look like.
  const Vector2 ppu = feather.pixelsPerUnit;
  // A shape squashed flat (a coin turned edge-on) has no rim: its width would be without bound
  // in the outline's units.
  if (!(ppu.x > 1e-6f) || !(ppu.y > 1e-6f)) return;
  const auto toPixels = [ppu](Vector2 p) { return Vector2{p.x * ppu.x, p.y * ppu.y}; };
  float area = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = toPixels(outline[i]), b = toPixels(outline[(i + 1) % n]);
    area += a.x * b.y - b.x * a.y;
  }
  const float turn = area >= 0 ? 1.0f : -1.0f;  // which side of an edge is outside
  const auto outwardOf = [&](Vector2 from, Vector2 to) -> Vector2 {
    const Vector2 d = toPixels(to) - toPixels(from);
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len <= 1e-6f) return {0, 0};
    return {d.y / len * turn, -d.x / len * turn};
  };
  // Neighbours that differ from the point, so repeated points (a corner of no radius) share
  // the corner's mitre instead of having no direction.
  const auto distinct = [&](size_t i, size_t step) {
    size_t j = (i + step) % n;
    for (size_t k = 0; k < n && outline[j] == outline[i]; ++k) j = (j + step) % n;
    return outline[j];
  };
  for (size_t i = 0; i < n; ++i) {
    const Vector2 here = outline[i];
    const Vector2 n0 = outwardOf(distinct(i, n - 1), here), n1 = outwardOf(here, distinct(i, 1));
    Vector2 m = n0 + n1;
    const float len = std::sqrt(m.x * m.x + m.y * m.y);
    if (len <= 1e-6f) {
      m = n1;
    } else {
      // The mitre keeps the rim's width along both edges, up to twice it at sharp points.
      const float cosHalf = std::max(0.5f, len * 0.5f);
      m = m * (1.0f / len / cosHalf);
    }
    outer.push_back({here.x + m.x * feather.pixels / ppu.x, here.y + m.y * feather.pixels / ppu.y});
  }
}

void TriangleBatch::Add(Vector2 a, Vector2 b, Vector2 c, SDL_Color color) {
  for (const Vector2 p : {a, b, c}) vertices_.push_back({{p.x, p.y}, color, {0, 0}});
}

void TriangleBatch::Add(Vector2 a, SDL_Color ca, Vector2 b, SDL_Color cb, Vector2 c, SDL_Color cc) {
  vertices_.push_back({{a.x, a.y}, ca, {0, 0}});
  vertices_.push_back({{b.x, b.y}, cb, {0, 0}});
  vertices_.push_back({{c.x, c.y}, cc, {0, 0}});
}

void TriangleBatch::Fan(Vector2 centre, const std::vector<Vector2>& outline, bool closed,
                        SDL_Color color, const Feather& feather) {
  if (outline.size() < 2) return;
  for (size_t i = 0; i + 1 < outline.size(); ++i) Add(centre, outline[i], outline[i + 1], color);
  if (closed) Add(centre, outline.back(), outline.front(), color);
  Rim(outline, color, feather);
}

void TriangleBatch::Rim(const std::vector<Vector2>& outline, SDL_Color color,
                        const Feather& feather) {
  FeatherOutline(outline, feather, outer_);
  if (outer_.empty()) return;
  const SDL_Color clear{color.r, color.g, color.b, 0};
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    Add(outline[i], color, outline[j], color, outer_[j], clear);
    Add(outline[i], color, outer_[j], clear, outer_[i], clear);
  }
}

void RectOutline(const ScreenQuad& quad, float u0, float v0, float u1, float v1,
                 std::vector<Vector2>& out) {
  out.clear();
  for (const Vector2 p : {quad.At(u0, v0), quad.At(u1, v0), quad.At(u1, v1), quad.At(u0, v1)})
    out.push_back(p);
}

int ArcSteps(float radiusPixels, float sweepDegrees) {
  constexpr float kTolerance = 0.25f;
  const float sweep = std::abs(sweepDegrees) * kPi / 180.0f;
  if (!(radiusPixels > kTolerance)) return 2;
  // A chord of half-angle a strays r(1 - cos a) from its arc.
  const float half = std::acos(1 - kTolerance / radiusPixels);
  const float full = std::clamp(std::ceil(kPi / half), 8.0f, 72.0f);
  return std::max(2, int(std::ceil(full * sweep / (2 * kPi))));
}

void RoundedOutline(const ScreenQuad& quad, float width, float height, float radius,
                    int cornerSteps, std::vector<Vector2>& out) {
  out.clear();
  if (width <= 0 || height <= 0) return;
  radius = std::clamp(radius, 0.0f, std::min(width, height) * 0.5f);
  const int kSteps = std::max(1, cornerSteps);
  const float ru = radius / width, rv = radius / height;
  // Corner centres counter-clockwise from bottom-right, each arc a quarter turn.
  const Vector2 centres[4] = {{1 - ru, rv}, {1 - ru, 1 - rv}, {ru, 1 - rv}, {ru, rv}};
  for (int corner = 0; corner < 4; ++corner) {
    const float base = -kPi * 0.5f + corner * kPi * 0.5f;
    for (int i = 0; i <= kSteps; ++i) {
      const float a = base + (kPi * 0.5f) * float(i) / kSteps;
      out.push_back(
          quad.At(centres[corner].x + std::cos(a) * ru, centres[corner].y + std::sin(a) * rv));
    }
  }
}

void EllipseOutline(const ScreenQuad& quad, int segments, std::vector<Vector2>& out) {
  out.clear();
  for (int i = 0; i < segments; ++i) {
    const float a = 2 * kPi * float(i) / float(segments);
    out.push_back(quad.At(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
  }
}

std::vector<Vector2> RadialOutline(const ScreenQuad& quad, float startDegrees, float sweepDegrees) {
  // Angles along the sweep, with the box's corners added so its edges stay straight.
  std::vector<float> angles{startDegrees, startDegrees + sweepDegrees};
  const float lo = std::min(startDegrees, startDegrees + sweepDegrees);
  const float hi = std::max(startDegrees, startDegrees + sweepDegrees);
  for (int turn = -2; turn <= 2; ++turn)
    for (const float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
      const float a = corner + 360.0f * turn;
      if (a > lo && a < hi) angles.push_back(a);
    }
  std::sort(angles.begin(), angles.end());
  if (sweepDegrees < 0) std::reverse(angles.begin(), angles.end());
  std::vector<Vector2> out{quad.At(0.5f, 0.5f)};
  for (const float deg : angles) {
    const float a = deg * kPi / 180.0f;
    const float dx = std::cos(a), dy = std::sin(a);
    // From the centre of the unit box to its edge along (dx, dy).
    const float t = 0.5f / std::max(std::abs(dx), std::abs(dy));
    out.push_back(quad.At(0.5f + dx * t, 0.5f + dy * t));
  }
  return out;
}

}  // namespace vk::render
