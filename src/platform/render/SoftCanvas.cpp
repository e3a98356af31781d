#include "platform/render/SoftCanvas.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vk::render {

namespace {

// ceil and floor of values well inside int's range, without a call into the maths library: a
// frame asks for them a few times per row of every triangle.
inline int CeilInt(float v) {
  const int i = int(v);
  return i + (float(i) < v);
}
inline int FloorInt(float v) {
  const int i = int(v);
  return i - (float(i) > v);
}

// x / 255, rounded, for x up to 255 × 255.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

// Premultiplied `src` over premultiplied `dst`, two channels at a time. No channel can carry
// into the next: a premultiplied channel is at most its alpha, and what shows of `dst` at most
// 255 less that alpha.
inline uint32_t Over(uint32_t src, uint32_t inverseAlpha, uint32_t dst) {
  if (inverseAlpha == 0) return src;
  uint32_t rb = (dst & 0x00ff00ffu) * inverseAlpha + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
  uint32_t ag = ((dst >> 8) & 0x00ff00ffu) * inverseAlpha + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
  return src + (rb | ag);
}

// One colour over a run of pixels: four at a time in SSE2 (every x86-64 has it), the same
// arithmetic as Over() in 16-bit lanes, so the result is the same to the bit.
void BlendSpan(uint32_t* pixels, int count, uint32_t src, uint32_t inverseAlpha) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i inverse = _mm_set1_epi16(int16_t(inverseAlpha));
  const __m128i half = _mm_set1_epi16(128);
  const __m128i colour = _mm_set1_epi32(int(src));
  const auto scale = [&](__m128i v) {
    v = _mm_add_epi16(_mm_mullo_epi16(v, inverse), half);
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
  };
  for (; i + 4 <= count; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
    const __m128i lo = scale(_mm_unpacklo_epi8(d, zero));
    const __m128i hi = scale(_mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i),
                     _mm_add_epi8(_mm_packus_epi16(lo, hi), colour));
  }
#endif
  for (; i < count; ++i) pixels[i] = Over(src, inverseAlpha, pixels[i]);
}

inline uint32_t Premultiplied(float r, float g, float b, float a) {
  const auto channel = [](float v) { return uint32_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
  const uint32_t alpha = channel(a);
  return Pack(alpha, Div255(channel(r) * alpha), Div255(channel(g) * alpha),
              Div255(channel(b) * alpha));
}

// Which pixel centres (x + 0.5, py) of a row an edge from `a` to `b` keeps: those where the edge
// function is positive, a tie kept on one side only, so that two triangles sharing the edge
// never both cover a pixel. Where the edge function crosses zero moves linearly down the rows.
struct Edge {
  enum class Kind { Above, Below, Flat } kind;
  float t0 = 0, dt = 0;  // the crossing at py: t0 + dt·py

  Edge(SDL_FPoint a, SDL_FPoint b) {
    // E(px) = (b.x - a.x)(py - a.y) - (b.y - a.y)(px - a.x) = slope·px + rest(py)
    const float slope = -(b.y - a.y);
    if (slope == 0) {
      kind = Kind::Flat;
      return;
    }
    kind = slope > 0 ? Kind::Above : Kind::Below;
    // rest = (b.x - a.x)·py - (b.x - a.x)·a.y + (b.y - a.y)·a.x; t = -rest / slope
    dt = -(b.x - a.x) / slope;
    t0 = -(-(b.x - a.x) * a.y + (b.y - a.y) * a.x) / slope;
  }
  // Narrows [x0, x1] (inclusive) to the pixels kept; false when none are.
  bool Keep(SDL_FPoint a, SDL_FPoint b, float py, int& x0, int& x1) const {
    if (kind == Kind::Flat) {
      const float rest = (b.x - a.x) * (py - a.y);
      return rest > 0 || (rest == 0 && b.x < a.x);
    }
    const float t = t0 + dt * py;
    if (kind == Kind::Above)
      x0 = std::max(x0, CeilInt(std::clamp(t, -1e6f, 1e6f) - 0.5f));  // px >= t, the tie kept
    else
      x1 = std::min(x1, CeilInt(std::clamp(t, -1e6f, 1e6f) - 0.5f) - 1);  // px < t, the tie left
    return x0 <= x1;
  }
};

}  // namespace

SoftCanvas::~SoftCanvas() {
  if (surface_ && owned_) SDL_FreeSurface(surface_);
}

bool SoftCanvas::Resize(int width, int height) {
  if (surface_ && owned_ && surface_->w == width && surface_->h == height) return true;
  if (surface_ && owned_) SDL_FreeSurface(surface_);
  surface_ = width > 0 && height > 0
                 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)
                 : nullptr;
  owned_ = surface_ != nullptr;
  if (surface_) SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
  clip_ = {0, 0, Width(), Height()};
  return surface_ != nullptr;
}

bool SoftCanvas::Use(SDL_Surface* surface) {
  // A window's surface is made again when the window resizes, perhaps at the same address.
  const bool same = !owned_ && surface && surface_ == surface && usedPixels_ == surface->pixels &&
                    usedW_ == surface->w && usedH_ == surface->h;
  if (surface_ && owned_) SDL_FreeSurface(surface_);
  surface_ = surface;
  owned_ = false;
  usedPixels_ = surface ? surface->pixels : nullptr;
  usedW_ = Width();
  usedH_ = Height();
  if (!same) clip_ = {0, 0, Width(), Height()};
  return same;
}

void SoftCanvas::SetClip(const SDL_Rect& clip) {
  const SDL_Rect whole{0, 0, Width(), Height()};
  if (!SDL_IntersectRect(&clip, &whole, &clip_)) clip_ = {0, 0, 0, 0};
}

void SoftCanvas::Clear(const SDL_Rect& rect) {
  if (!surface_) return;
  SDL_Rect r{};
  if (!SDL_IntersectRect(&rect, &clip_, &r)) return;
  SDL_FillRect(surface_, &r, 0xff000000u);
}

void SoftCanvas::Triangles(const SDL_Vertex* vertices, int count) {
  if (!surface_ || clip_.w <= 0 || clip_.h <= 0) return;
  for (int i = 0; i + 2 < count; i += 3) Triangle(vertices[i], vertices[i + 1], vertices[i + 2]);
}

void SoftCanvas::Blit(SDL_Surface* image, const SDL_Rect* src, const SDL_FRect& dst,
                      uint8_t alpha) {
  if (!surface_ || !image || clip_.w <= 0 || clip_.h <= 0) return;
  SDL_SetClipRect(surface_, &clip_);
  SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceAlphaMod(image, alpha);
  const int srcW = src ? src->w : image->w, srcH = src ? src->h : image->h;
  SDL_Rect to{int(std::lround(dst.x)), int(std::lround(dst.y)), int(std::lround(dst.w)),
              int(std::lround(dst.h))};
  if (to.w == srcW && to.h == srcH)
    SDL_BlitSurface(image, src, surface_, &to);
  else if (to.w > 0 && to.h > 0)
    SDL_BlitScaled(image, src, surface_, &to);
}

void SoftCanvas::Triangle(const SDL_Vertex& va, const SDL_Vertex& vb, const SDL_Vertex& vc) {
  const SDL_Vertex* a = &va;
  const SDL_Vertex* b = &vb;
  const SDL_Vertex* c = &vc;
  const auto edge = [](SDL_FPoint from, SDL_FPoint to, SDL_FPoint p) {
    return (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x);
  };
  // Most triangles of a partial redraw lie outside it: their box says so first.
  const float minY = std::min({a->position.y, b->position.y, c->position.y});
  const float maxY = std::max({a->position.y, b->position.y, c->position.y});
  const float minX = std::min({a->position.x, b->position.x, c->position.x});
  const float maxX = std::max({a->position.x, b->position.x, c->position.x});
  if (!(maxX > float(clip_.x)) || !(minX < float(clip_.x + clip_.w)) || !(maxY > float(clip_.y)) ||
      !(minY < float(clip_.y + clip_.h)))
    return;  // also every NaN
  if (!std::isfinite(minX + maxX + minY + maxY)) return;
  float area2 = edge(a->position, b->position, c->position);
  if (area2 < 0) {
    std::swap(b, c);
    area2 = -area2;
  }
  if (!(area2 > 1e-6f)) return;
  const SDL_FPoint pa = a->position, pb = b->position, pc = c->position;
  const int rowFirst = std::max(clip_.y, CeilInt(std::max(minY, -1e6f) - 0.5f));
  const int rowLast = std::min(clip_.y + clip_.h - 1, FloorInt(std::min(maxY, 1e6f) - 0.5f));
  const int colFirst = std::max(clip_.x, CeilInt(std::max(minX, -1e6f) - 0.5f));
  const int colLast = std::min(clip_.x + clip_.w - 1, FloorInt(std::min(maxX, 1e6f) - 0.5f));
  if (rowFirst > rowLast || colFirst > colLast) return;

  const auto same = [](SDL_Color x, SDL_Color y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  };
  const bool flat = same(a->color, b->color) && same(a->color, c->color);
  const uint32_t flatColour = Premultiplied(a->color.r, a->color.g, a->color.b, a->color.a);
  const uint32_t flatInverse = 255 - (flatColour >> 24);
  if (flat && (flatColour >> 24) == 0) return;
  // Barycentric weights of a and b change linearly along a row.
  const float wa_dx = -(pc.y - pb.y) / area2, wb_dx = -(pa.y - pc.y) / area2;

  const Edge ab(pa, pb), bc(pb, pc), ca(pc, pa);
  // Above the middle vertex only the two edges from the top one bound a row, below it only the
  // two to the bottom one, one on each side: a row there costs two crossings, not three edges.
  // Rows within a pixel of a vertex, where a third edge may just touch, take all three.
  const Edge* edges[3] = {&ab, &bc, &ca};  // edge i runs from vertex i to vertex i + 1
  const float ys[3] = {pa.y, pb.y, pc.y};
  const int top = ys[0] <= ys[1] ? (ys[0] <= ys[2] ? 0 : 2) : (ys[1] <= ys[2] ? 1 : 2);
  const int bottom = ys[0] > ys[1] ? (ys[0] > ys[2] ? 0 : 2) : (ys[1] > ys[2] ? 1 : 2);
  const float midY = ys[0] + ys[1] + ys[2] - minY - maxY;
  // Left (x >= t) and right (x < t) edges of the rows above and below the middle vertex.
  struct Sides {
    const Edge* left = nullptr;
    const Edge* right = nullptr;
  };
  const auto sidesAt = [&](int vertex) {
    Sides sides;
    for (const Edge* e : {edges[vertex], edges[(vertex + 2) % 3]}) {
      if (e->kind == Edge::Kind::Above) sides.left = e;
      if (e->kind == Edge::Kind::Below) sides.right = e;
    }
    return sides;
  };
  const Sides upper = sidesAt(top), lower = sidesAt(bottom);
  // Crossings of a row inside the triangle lie between its corners: no clamp can change them.
  constexpr float kNear = 1e5f;
  const bool small = minX > -kNear && maxX < kNear && minY > -kNear && maxY < kNear;
  for (int y = rowFirst; y <= rowLast; ++y) {
    const float py = float(y) + 0.5f;
    int x0 = colFirst, x1 = colLast;
    const Sides* two = nullptr;
    if (small && y != rowFirst && y != rowLast) {
      if (py < midY - 1)
        two = &upper;
      else if (py > midY + 1)
        two = &lower;
      if (two && (!two->left || !two->right)) two = nullptr;
    }
    if (two) {
      x0 = std::max(x0, CeilInt(two->left->t0 + two->left->dt * py - 0.5f));
      x1 = std::min(x1, CeilInt(two->right->t0 + two->right->dt * py - 0.5f) - 1);
      if (x0 > x1) continue;
    } else if (!ab.Keep(pa, pb, py, x0, x1) || !bc.Keep(pb, pc, py, x0, x1) ||
               !ca.Keep(pc, pa, py, x0, x1)) {
      continue;
    }
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                            size_t(y) * size_t(surface_->pitch));
    if (flat) {
      if (flatInverse == 0) {
        std::fill(row + x0, row + x1 + 1, flatColour);
        continue;
      }
      BlendSpan(row + x0, x1 - x0 + 1, flatColour, flatInverse);
      continue;
    }
    // Channels step linearly along the row: in 16.16 fixed point, from the span's first centre.
    const SDL_FPoint start{float(x0) + 0.5f, py};
    const float wa = edge(pb, pc, start) / area2, wb = edge(pc, pa, start) / area2;
    const float wc = 1 - wa - wb;
    const auto fixed = [](float v) { return int32_t(std::clamp(v, -1e4f, 1e4f) * 65536.0f); };
    int32_t channel[4], step[4];
    const Uint8 SDL_Color::*members[4] = {&SDL_Color::r, &SDL_Color::g, &SDL_Color::b,
                                          &SDL_Color::a};
    for (int k = 0; k < 4; ++k) {
      const float ca = float(a->color.*members[k]), cb = float(b->color.*members[k]),
                  cc = float(c->color.*members[k]);
      const float at = std::clamp(wa * ca + wb * cb + wc * cc, 0.0f, 255.0f);
      channel[k] = fixed(at) + 32768;  // rounded when shifted down
      step[k] = fixed(wa_dx * (ca - cc) + wb_dx * (cb - cc));
    }
    for (int x = x0; x <= x1; ++x) {
      const auto take = [&](int k) {
        const int32_t v = channel[k] >> 16;
        channel[k] += step[k];
        return uint32_t(std::clamp(v, 0, 255));
      };
      const uint32_t r = take(0), g = take(1), b = take(2), alpha = take(3);
      if (alpha == 0) continue;
      const uint32_t src = Pack(alpha, Div255(r * alpha), Div255(g * alpha), Div255(b * alpha));
      row[x] = Over(src, 255 - alpha, row[x]);
    }
  }
}

}  // namespace vk::render
