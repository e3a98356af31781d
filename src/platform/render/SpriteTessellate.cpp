/*
 * Turns a sprite's layers into coloured triangles for a quad on screen. TessellateSprite centres a
 * square in the target rect, works out each layer's colour and hands visible layers to a
 * short-lived LayerPainter, in list order. Each shape is built in the 100-unit box, and its points
 * go through Map, which applies rotation and placement, before they reach the TriangleBatch.
 * Outlines pass through per-thread scratch vectors that keep their capacity, so a shape must
 * finish with an outline before it starts the next.
 */
#include <algorithm>
#include <cmath>

#include "platform/render/SpriteBook.h"
#include "platform/render/TextLayout.h"

namespace vk::render {

using engine::Color;
using engine::Vector2;
using Kind = SpriteLayer::Kind;

namespace {

constexpr float kPi = 3.14159265358979f;

// Twice the signed area of o, a, b. With y down, a positive result means a clockwise turn on
// screen: (0,0), (1,0), (0,1) gives 1. Polygon relies on this sign to tell convex corners from
// reflex ones.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// A point on a circle, angles from twelve o'clock clockwise, in the y-down box.
Vector2 OnCircle(Vector2 centre, float rx, float ry, float degrees) {
  const float a = degrees * kPi / 180.0f;
  return {centre.x + rx * std::sin(a), centre.y - ry * std::cos(a)};
}

// Accepts either winding, since only mixed signs put p outside. A point exactly on an edge gives a
// zero, which counts as inside, so a corner touching a candidate ear blocks it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
  const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

// Outlines are built in these and kept between draws: a frame draws hundreds of icons.
thread_local std::vector<Vector2> tOutline, tMapped, tPolygon;

// Builds one layer's triangles in box units, then maps them to the screen.
class LayerPainter {
 public:
  LayerPainter(const SpriteLayer& layer, const ScreenQuad& square, float squarePixels,
               SDL_Color colour, TriangleBatch& out, const Feather& feather)
      : layer_(layer), square_(square), colour_(colour), out_(out), feather_(feather) {
    // Sine and cosine are taken once per layer, because Map needs them for each vertex.
    const float cosA = std::cos(layer.rotation * kPi / 180.0f);
    const float sinA = std::sin(layer.rotation * kPi / 180.0f);
    cos_ = cosA;
    sin_ = sinA;
    // A square 250 pixels wide gives 2.5 pixels per box unit.
    pixelsPerUnit_ = squarePixels / 100.0f;
  }

  void Paint() {
    switch (layer_.kind) {
      case Kind::Ellipse:
        Ellipse();
        break;
      case Kind::Ring:
        Ring();
        break;
      case Kind::Rect:
        Rect();
        break;
      case Kind::Polygon:
        Polygon(layer_.points);
        break;
      case Kind::Line:
        Line();
        break;
      case Kind::Star:
        Star();
        break;
    }
  }

 private:
  // ArcSteps gets the radius in pixels, so the same layer is cut more or less finely depending on
  // its size on screen.
  int Segments(float radius, float sweepDegrees) const {
    return ArcSteps(radius * pixelsPerUnit_, sweepDegrees);
  }

  // Rotates about the pivot, then converts to the quad's 0..1 coordinates. The y flip is needed
  // because the box runs down and the quad's second axis runs up. With rotation 90 and pivot
  // (50,50), the top point (50,0) turns to (100,50) and is looked up at (1, 0.5).
  Vector2 Map(Vector2 p) const {
    const Vector2 d = p - layer_.pivot;
    const Vector2 r{layer_.pivot.x + d.x * cos_ - d.y * sin_,
                    layer_.pivot.y + d.x * sin_ + d.y * cos_};
    return square_.At(r.x / 100.0f, 1.0f - r.y / 100.0f);
  }

  void Tri(Vector2 a, Vector2 b, Vector2 c) { out_.Add(Map(a), Map(b), Map(c), colour_); }

  // The soft rim around a closed outline (inside it when `inward`), measured where the quad
  // is, so that a squashed or turned icon still gets a rim one pixel wide.
  void Rim(const std::vector<Vector2>& outline, bool inward = false) {
    if (!feather_.On()) return;
    Feather f = feather_;
    // A negative width makes the rim grow to the other side of the outline, into a ring's hole.
    if (inward) f.pixels = -f.pixels;
    // Mapped points need their own buffer, because `outline` is usually tOutline itself.
    tMapped.clear();
    for (const Vector2 p : outline) tMapped.push_back(Map(p));
    out_.Rim(tMapped, colour_, f);
  }

  // Joins each outline edge to the centre, with the modulo closing the last edge back to the first
  // point. The centre must see the whole outline, or triangles would spill outside it; concave
  // shapes in general go through Polygon instead.
  void Fan(Vector2 centre, const std::vector<Vector2>& outline) {
    for (size_t i = 0; i < outline.size(); ++i)
      Tri(centre, outline[i], outline[(i + 1) % outline.size()]);
    Rim(outline);
  }

  void Ellipse() {
    const float rx = layer_.size.x * 0.5f, ry = layer_.size.y * 0.5f;
    // The longer radius sets the count, so a flat ellipse is still smooth along its long axis.
    const int n = Segments(std::max(rx, ry), 360);
    tOutline.clear();
    for (int i = 0; i < n; ++i) tOutline.push_back(OnCircle(layer_.at, rx, ry, 360.0f * i / n));
    Fan(layer_.at, tOutline);
  }

  void Ring() {
    RingTriangles();
    if (!feather_.On()) return;
    // The same step count as in RingTriangles, so the rim's points fall on the edges of the fill.
    const int n = Segments(layer_.radius, layer_.arcSweep);
    const bool whole = std::abs(layer_.arcSweep) >= 360.0f;
    const auto arc = [&](float radius, bool forward) {
      for (int k = 0; k <= n; ++k) {
        const int i = forward ? k : n - k;
        if (whole && k == n) break;  // a whole circle closes on its first point
        tOutline.push_back(
            OnCircle(layer_.at, radius, radius, layer_.arcStart + layer_.arcSweep * float(i) / n));
      }
    };
    tOutline.clear();
    if (whole) {
      arc(layer_.radius, true);
      Rim(tOutline);
      if (layer_.inner <= 0) return;
      tOutline.clear();
      arc(layer_.inner, true);
      Rim(tOutline, /*inward=*/true);
      return;
    }
    // An arc: out along the rim, back along the hole (or through the centre), one outline.
    arc(layer_.radius, true);
    // Walking the hole backwards keeps the outline from crossing itself. Without a hole the centre
    // closes the wedge.
    if (layer_.inner > 0)
      arc(layer_.inner, false);
    else
      tOutline.push_back(layer_.at);
    Rim(tOutline);
  }

  void RingTriangles() {
    const int n = Segments(layer_.radius, layer_.arcSweep);
    // Neighbouring steps work out their shared angle with the same expression, so no crack opens
    // between them.
    for (int i = 0; i < n; ++i) {
      const float a0 = layer_.arcStart + layer_.arcSweep * float(i) / n;
      const float a1 = layer_.arcStart + layer_.arcSweep * float(i + 1) / n;
      const Vector2 o0 = OnCircle(layer_.at, layer_.radius, layer_.radius, a0);
      const Vector2 o1 = OnCircle(layer_.at, layer_.radius, layer_.radius, a1);
      if (layer_.inner <= 0) {
        Tri(layer_.at, o0, o1);
        continue;
      }
      const Vector2 i0 = OnCircle(layer_.at, layer_.inner, layer_.inner, a0);
      const Vector2 i1 = OnCircle(layer_.at, layer_.inner, layer_.inner, a1);
      // Two triangles cover the slice between the hole and the outer edge, sharing the diagonal
      // from i0 to o1.
      Tri(i0, o0, o1);
      Tri(i0, o1, i1);
    }
  }

  void Rect() {
    const float w = layer_.size.x, h = layer_.size.y;
    // The radius stops at half the shorter side, or the corner arcs would overlap: a 40 by 20 rect
    // with radius 15 gets 10 and so has fully round ends.
    const float r = std::clamp(layer_.radius, 0.0f, std::min(w, h) * 0.5f);
    const Vector2 lo{layer_.at.x - w * 0.5f, layer_.at.y - h * 0.5f};
    tOutline.clear();
    if (r <= 0) {
      for (const Vector2 p :
           {lo, Vector2{lo.x + w, lo.y}, Vector2{lo.x + w, lo.y + h}, Vector2{lo.x, lo.y + h}})
        tOutline.push_back(p);
      Fan(layer_.at, tOutline);
      return;
    }
    // Corner centres clockwise from top-left, each arc a quarter turn.
    const Vector2 centres[4] = {{lo.x + r, lo.y + r},
                                {lo.x + w - r, lo.y + r},
                                {lo.x + w - r, lo.y + h - r},
                                {lo.x + r, lo.y + h - r}};
    const int steps = std::max(2, Segments(r, 90));
    // Corner 0 sweeps from 270 to 360 degrees, nine to twelve o'clock, and each further corner
    // starts 90 degrees later. Both ends of an arc are included, so the straight sides appear
    // where one arc's last point joins the next one's first.
    for (int corner = 0; corner < 4; ++corner)
      for (int i = 0; i <= steps; ++i)
        tOutline.push_back(
            OnCircle(centres[corner], r, r, 270.0f + 90.0f * corner + 90.0f * float(i) / steps));
    Fan(layer_.at, tOutline);
  }

  // Ear clipping, so designers may draw concave outlines (a pistol, a boot).
  void Polygon(const std::vector<Vector2>& points) {
    // The rim comes from the untouched corner list, since clipping below eats up its own copy.
    if (points.size() >= 3) {
      tOutline.assign(points.begin(), points.end());
      Rim(tOutline);
    }
    std::vector<Vector2>& p = tPolygon;
    p.assign(points.begin(), points.end());
    // The sum is twice the signed area. A square listed as (0,0), (0,10), (10,10), (10,0) gives
    // -200 and is reversed, so that a convex corner has a positive Cross in the loop below.
    float area = 0;
    for (size_t i = 0; i < p.size(); ++i) area += Cross({0, 0}, p[i], p[(i + 1) % p.size()]);
    if (area < 0) std::reverse(p.begin(), p.end());
    while (p.size() > 3) {
      bool clipped = false;
      for (size_t i = 0; i < p.size() && !clipped; ++i) {
        const Vector2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
        // Reflex and straight corners cannot be ears.
        if (Cross(a, b, c) <= 0) continue;
        bool empty = true;
        // Corners are compared by position rather than index, so a repeated point does not block
        // the ear it belongs to.
        for (const Vector2 q : p)
          if (q != a && q != b && q != c && InTriangle(q, a, b, c)) empty = false;
        if (!empty) continue;
        Tri(a, b, c);
        // Cutting off b leaves a smaller outline to search afresh. Each pass either removes one
        // corner or returns through the fan, so the loop ends.
        p.erase(p.begin() + long(i));
        clipped = true;
      }
      // A crossed outline has no ear left; a fan still shows roughly the intended shape.
      if (!clipped) {
        for (size_t i = 1; i + 1 < p.size(); ++i) Tri(p[0], p[i], p[i + 1]);
        return;
      }
    }
    // Fewer than three points draw nothing.
    if (p.size() == 3) Tri(p[0], p[1], p[2]);
  }

  void Line() {
    const float half = layer_.width * 0.5f;
    const std::vector<Vector2>& pts = layer_.points;
    // Written as i + 1 < size because size - 1 would wrap around on an empty path.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vector2 a = pts[i], b = pts[i + 1];
      const Vector2 d = b - a;
      const float len = std::sqrt(d.x * d.x + d.y * d.y);
      // Repeated points have no direction, and dividing by their length would fail.
      if (len <= 0) continue;
      // The normal is half the thickness long: from (10,50) to (90,50) at width 8 it is (0,4), so
      // the bar spans y 46 to 54.
      const Vector2 n{-d.y / len * half, d.x / len * half};
      Tri(a + n, b + n, b - n);
      Tri(a + n, b - n, a - n);
      if (feather_.On()) {
        tOutline.clear();
        for (const Vector2 q : {a + n, b + n, b - n, a - n}) tOutline.push_back(q);
        Rim(tOutline);
      }
    }
    // Round joins always, so bends do not crack; round ends only when asked.
    const int n = Segments(half, 360);
    for (size_t i = 0; i < pts.size(); ++i) {
      // A path of one point counts as an end, so it shows as a dot when round caps are on.
      const bool end = i == 0 || i + 1 == pts.size();
      if (end && !layer_.roundCaps) continue;
      tOutline.clear();
      for (int k = 0; k < n; ++k) tOutline.push_back(OnCircle(pts[i], half, half, 360.0f * k / n));
      Fan(pts[i], tOutline);
    }
  }

  void Star() {
    tOutline.clear();
    // Outer and inner points alternate, starting with a spike at twelve o'clock. Five spikes make
    // ten points 36 degrees apart.
    for (int i = 0; i < layer_.spikes * 2; ++i) {
      const float r = i % 2 == 0 ? layer_.radius : layer_.inner;
      tOutline.push_back(OnCircle(layer_.at, r, r, 180.0f * float(i) / float(layer_.spikes)));
    }
    Fan(layer_.at, tOutline);
  }

  // The layer, square and batch are borrowed, so a painter must not outlive the call that made it.
  const SpriteLayer& layer_;
  const ScreenQuad& square_;
  SDL_Color colour_;
  TriangleBatch& out_;
  float cos_ = 1, sin_ = 0, pixelsPerUnit_ = 1;
  Feather feather_;
};

}  // namespace

void TessellateSprite(const Sprite& sprite, const ScreenQuad& quad, float width, float height,
                      Color imageColor, Color tint, TriangleBatch& out, float pixelsAcross,
                      const Feather& feather) {
  // Also keeps the divisions below away from zero.
  if (width <= 0 || height <= 0) return;
  const float side = std::min(width, height);
  // The square's share of each side: a 200 by 100 rect gives su 0.5 and sv 1, and the square
  // starts a quarter of the way across.
  const float su = side / width, sv = side / height;
  if (pixelsAcross <= 0)
    pixelsAcross = std::sqrt(quad.across.x * quad.across.x + quad.across.y * quad.across.y);
  const ScreenQuad square{quad.At((1 - su) * 0.5f, (1 - sv) * 0.5f), quad.across * su,
                          quad.up * sv};
  for (const SpriteLayer& layer : sprite.layers) {
    const Color base = layer.tint ? imageColor
                                  : Color(layer.color.r, layer.color.g, layer.color.b,
                                          layer.color.a * imageColor.a);
    const Color c{base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
    if (c.a <= 0) continue;
    // Scaled by su because Segments needs the width of the square, not of the whole rect.
    LayerPainter(layer, square, pixelsAcross * su, ToSdlColor(c), out, feather).Paint();
  }
}

}  // namespace vk::render
