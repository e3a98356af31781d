#pragma once

#include <vector>

#include "platform/render/Shapes.h"

namespace vk::render {

// The kept side of a line: points p with dot(p - point, normal) >= 0.
struct HalfPlane {
  engine::Vector2 point, normal;
};
// A convex region as the intersection of half-planes.
using ConvexRegion = std::vector<HalfPlane>;

enum class FillKind { Horizontal, Vertical, Radial360 };

// What an Image's fill leaves visible, in box coordinates (u, v in 0..1, v up). `origin` and
// `clockwise` mean what they mean on ui::Image. A radial fill becomes up to two convex wedges.
std::vector<ConvexRegion> FillRegions(FillKind kind, int origin, bool clockwise, float amount);

// The parts of the triangles in `in` (three vertices each) inside any of the regions, appended to
// `out`. Regions must not overlap, or translucent shapes would be drawn twice.
void ClipTriangles(const std::vector<SDL_Vertex>& in, const std::vector<ConvexRegion>& regions,
                   std::vector<SDL_Vertex>& out);

}  // namespace vk::render
