#include "platform/render/Shapes.h"

#include <algorithm>
#include <cmath>

namespace vk::render {

using engine::Vector2;

namespace {
constexpr float kPi = 3.14159265358979f;
}

void TriangleBatch::Add(Vector2 a, Vector2 b, Vector2 c, SDL_Color color) {
  for (const Vector2 p : {a, b, c}) vertices_.push_back({{p.x, p.y}, color, {0, 0}});
}

void TriangleBatch::Fan(Vector2 centre, const std::vector<Vector2>& outline, bool closed,
                        SDL_Color color) {
  if (outline.size() < 2) return;
  for (size_t i = 0; i + 1 < outline.size(); ++i) Add(centre, outline[i], outline[i + 1], color);
  if (closed) Add(centre, outline.back(), outline.front(), color);
}

void TriangleBatch::Draw(SDL_Renderer* renderer) {
  if (!vertices_.empty())
    SDL_RenderGeometry(renderer, nullptr, vertices_.data(), int(vertices_.size()), nullptr, 0);
  vertices_.clear();
}

std::vector<Vector2> RectOutline(const ScreenQuad& quad, float u0, float v0, float u1, float v1) {
  return {quad.At(u0, v0), quad.At(u1, v0), quad.At(u1, v1), quad.At(u0, v1)};
}

std::vector<Vector2> RoundedOutline(const ScreenQuad& quad, float width, float height,
                                    float radius) {
  if (width <= 0 || height <= 0) return {};
  radius = std::clamp(radius, 0.0f, std::min(width, height) * 0.5f);
  constexpr int kSteps = 6;
  const float ru = radius / width, rv = radius / height;
  // Corner centres counter-clockwise from bottom-right, each arc a quarter turn.
  const Vector2 centres[4] = {{1 - ru, rv}, {1 - ru, 1 - rv}, {ru, 1 - rv}, {ru, rv}};
  std::vector<Vector2> out;
  for (int corner = 0; corner < 4; ++corner) {
    const float base = -kPi * 0.5f + corner * kPi * 0.5f;
    for (int i = 0; i <= kSteps; ++i) {
      const float a = base + (kPi * 0.5f) * float(i) / kSteps;
      out.push_back(
          quad.At(centres[corner].x + std::cos(a) * ru, centres[corner].y + std::sin(a) * rv));
    }
  }
  return out;
}

std::vector<Vector2> EllipseOutline(const ScreenQuad& quad, int segments) {
  std::vector<Vector2> out;
  for (int i = 0; i < segments; ++i) {
    const float a = 2 * kPi * float(i) / float(segments);
    out.push_back(quad.At(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
  }
  return out;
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
