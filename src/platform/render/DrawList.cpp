/*
 * Records a frame as a list of triangle shapes and picture copies, compares it with the list of
 * the frame before, and repaints the rectangles where they differ, or the whole target when those
 * cover too much of it. Begin opens a list, SetClip sets the clip that later commands take along,
 * and Geometry, Kept and Copy add commands through Finish; nothing is drawn until Replay. Replay
 * works out the damage, then runs the list in recorded order once for each damaged rectangle,
 * clipped to it.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace vk::render {

namespace {

// How far ahead the matching looks for a command's twin when the two lists part: a label or a
// row shown or hidden inserts a few commands; a screen that changed more is mostly damaged anyway.
constexpr size_t kLookahead = 48;
// Damage is kept as a few rectangles; past this many the two that waste least are merged.
constexpr size_t kMostRects = 6;
// Rectangles this close merge: one pass over a slightly larger area beats two.
constexpr int kMergeGap = 8;
// Past this share of the target, one full redraw costs no more than the pieces.
constexpr double kWholeShare = 0.6;

// The multiplication carries a change only towards the higher bits, so the shift folds those back
// down; without it the low bits of the result would depend on the low bits of the input alone.
uint64_t Mix(uint64_t h, uint64_t word) {
  h = (h ^ word) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

uint64_t HashBytes(uint64_t h, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    h = Mix(h, word);
  }
  // The last 0 to 7 bytes are padded with zeroes, and the size goes in with them so the padding
  // can't pass for data: three zero bytes mix in 0 ^ 3, five mix in 0 ^ 5.
  uint64_t tail = 0;
  std::memcpy(&tail, bytes + i, size - i);
  return Mix(h, tail ^ size);
}

bool Empty(const SDL_Rect& r) {
  return r.w <= 0 || r.h <= 0;
}

// SDL's, as values: an empty rectangle when they miss.
SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{};
  return SDL_IntersectRect(&a, &b, &out) ? out : SDL_Rect{0, 0, 0, 0};
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{};
  SDL_UnionRect(&a, &b, &out);
  return out;
}

// Widened before the multiplication, since two sides of 65536 would already overflow a 32-bit
// product.
int64_t Area(const SDL_Rect& r) {
  return Empty(r) ? 0 : int64_t(r.w) * r.h;
}

// With a gap of 8, a rectangle from x 0 to 10 is grown to -8 to 18: one starting at 17 is near,
// one starting at 18 is not.
bool Near(const SDL_Rect& a, const SDL_Rect& b) {
  const SDL_Rect grown{a.x - kMergeGap, a.y - kMergeGap, a.w + 2 * kMergeGap, a.h + 2 * kMergeGap};
  return !Empty(Intersection(grown, b));
}

// The pixels a shape spanning these coordinates can touch: a pixel is drawn when its centre is
// inside, and a pixel of slack covers the rasteriser's rounding.
SDL_Rect Covering(float x0, float y0, float x1, float y1) {
  // A NaN compares false, so the negated tests send it here along with a reversed span. It must
  // not reach the conversions to int below; the empty rectangle makes Finish drop the command.
  if (!(x0 <= x1) || !(y0 <= y1)) return {0, 0, 0, 0};
  constexpr float kFar = 1 << 24;  // a runaway vertex still gives a rectangle ints can hold
  x0 = std::clamp(x0, -kFar, kFar), x1 = std::clamp(x1, -kFar, kFar);
  y0 = std::clamp(y0, -kFar, kFar), y1 = std::clamp(y1, -kFar, kFar);
  // A span from 10.2 to 20.5 gives left 9 and right 22, so a width of 13.
  const int left = int(std::floor(x0)) - 1, top = int(std::floor(y0)) - 1;
  const int right = int(std::ceil(x1)) + 1, bottom = int(std::ceil(y1)) + 1;
  return {left, top, right - left, bottom - top};
}

// Tests the triangle's bounding box, not its edges, so one that slants past a corner of the area
// is still sent; the clip takes care of it.
bool TriangleMisses(const SDL_Vertex* v, const SDL_Rect& area) {
  const float x0 = std::min({v[0].position.x, v[1].position.x, v[2].position.x});
  const float x1 = std::max({v[0].position.x, v[1].position.x, v[2].position.x});
  const float y0 = std::min({v[0].position.y, v[1].position.y, v[2].position.y});
  const float y1 = std::max({v[0].position.y, v[1].position.y, v[2].position.y});
  return x1 + 1 < float(area.x) || x0 - 1 > float(area.x + area.w) || y1 + 1 < float(area.y) ||
         y0 - 1 > float(area.y + area.h);
}

}  // namespace

// The last list becomes previous_, which FindDamage compares against, and the older one is emptied
// for reuse. For a replay with keep, the list swapped out here must be the one the target shows.
void DrawList::Begin(int width, int height) {
  std::swap(current_, previous_);
  current_.width = width;
  current_.height = height;
  current_.commands.clear();
  current_.vertices.clear();
  clipped_ = false;
}

void DrawList::SetClip(const std::optional<SDL_Rect>& clip) {
  clipped_ = clip.has_value();
  clip_ = clip.value_or(SDL_Rect{});
}

// Cuts the bounds to the clip and the target, and drops a command of which nothing could be seen.
// False means nothing was recorded, so Geometry then leaves its vertices out too.
bool DrawList::Finish(Command& command) {
  command.clipped = clipped_;
  command.clip = clip_;
  const SDL_Rect target{0, 0, current_.width, current_.height};
  command.bounds = Intersection(command.bounds, clipped_ ? Intersection(clip_, target) : target);
  if (Empty(command.bounds)) return false;
  // The hash so far covers the content; this adds the kind of command, the address of its source
  // and the clip, so the same shape under another clip hashes differently.
  uint64_t h = Mix(command.hash, command.copy ? 2 : 1);
  h = Mix(h, reinterpret_cast<uintptr_t>(command.texture));
  h = Mix(h, reinterpret_cast<uintptr_t>(command.surface));
  h = Mix(h, command.clipped);
  if (command.clipped) h = HashBytes(h, &command.clip, sizeof command.clip);
  command.hash = h;
  current_.commands.push_back(command);
  return true;
}

// Copies the vertices into the list, so the caller may reuse its vector at once. The start index
// is taken before they are appended.
void DrawList::Geometry(const std::vector<SDL_Vertex>& vertices) {
  const Shape shape = Describe(vertices);
  if (shape.count == 0) return;
  Command command;
  command.first = uint32_t(current_.vertices.size());
  command.count = shape.count;
  command.bounds = shape.bounds;
  command.hash = shape.hash;
  if (Finish(command))
    current_.vertices.insert(current_.vertices.end(), vertices.begin(),
                             vertices.begin() + command.count);
}

DrawList::Shape DrawList::Describe(const std::vector<SDL_Vertex>& vertices) {
  Shape shape;
  if (vertices.size() < 3) return shape;
  shape.data = vertices.data();
  // Integer division drops an incomplete last triangle: 7 vertices give 7 / 3 * 3 = 6.
  shape.count = uint32_t(vertices.size() / 3 * 3);
  float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
  for (size_t i = 0; i < shape.count; ++i) {
    const SDL_FPoint p = vertices[i].position;
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  shape.bounds = Covering(x0, y0, x1, y1);
  // The vertices are the shape: the same shape in the same place hashes the same.
  shape.hash = HashBytes(0, vertices.data(), shape.count * sizeof(SDL_Vertex));
  return shape;
}

// Stores only the pointer, unlike Geometry, so the vertices must stay alive, in place and
// unchanged until the frame has been replayed.
void DrawList::Kept(const Shape& shape) {
  if (shape.count == 0) return;
  Command command;
  command.kept = shape.data;
  command.count = shape.count;
  command.bounds = shape.bounds;
  command.hash = shape.hash;
  Finish(command);
}

// The content value stands for the picture's pixels in the hash. A picture repainted in place
// keeps its address, so the caller has to pass a new value for the change to show in the hash.
void DrawList::Copy(SDL_Texture* texture, SDL_Surface* surface, uint8_t alpha, const SDL_FRect& dst,
                    const SDL_Rect* src, uint64_t content) {
  if ((!texture && !surface) || alpha == 0 || !(dst.w > 0) || !(dst.h > 0)) return;
  Command command;
  command.copy = true;
  command.texture = texture;
  command.surface = surface;
  command.alpha = alpha;
  command.dst = dst;
  command.part = src != nullptr;
  if (src) command.src = *src;
  int width = 0, height = 0;
  if (src)
    width = src->w, height = src->h;
  else if (surface)
    width = surface->w, height = surface->h;
  else
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
  // Off the pixel grid counts as scaled too: a 64 by 64 picture drawn at 64 by 64 but at x 10.5 is
  // marked. GrowOverCopies relies on this flag.
  command.scaled = std::abs(dst.w - float(width)) > 1e-3f ||
                   std::abs(dst.h - float(height)) > 1e-3f || dst.x != std::floor(dst.x) ||
                   dst.y != std::floor(dst.y);
  command.bounds = Covering(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
  uint64_t h = HashBytes(Mix(content, alpha), &dst, sizeof dst);
  if (src) h = HashBytes(h, src, sizeof *src);
  command.hash = h;
  Finish(command);
}

uint64_t DrawList::Hash(const std::vector<SDL_Vertex>& vertices) {
  return HashBytes(0, vertices.data(), vertices.size() * sizeof(SDL_Vertex));
}

void DrawList::Damage(const SDL_Rect& r) {
  if (Empty(r)) return;
  SDL_Rect rect = r;
  // Swallow every rectangle this one touches, and whatever the grown one then touches.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < damage_.size(); ++i)
      if (Near(damage_[i], rect)) {
        rect = Union(rect, damage_[i]);
        // The last entry fills the hole and rect has grown, so entries already passed may now be
        // near: the scan starts again from the first.
        damage_[i] = damage_.back();
        damage_.pop_back();
        merged = true;
        break;
      }
  }
  damage_.push_back(rect);
  while (damage_.size() > kMostRects) {
    size_t bestA = 0, bestB = 1;
    int64_t bestWaste = -1;
    for (size_t a = 0; a < damage_.size(); ++a)
      for (size_t b = a + 1; b < damage_.size(); ++b) {
        // The pixels a joined rectangle would add: two of 10 by 10 at x 0 and x 30 join into 40 by
        // 10, so 400 - 100 - 100 = 200.
        const int64_t waste =
            Area(Union(damage_[a], damage_[b])) - Area(damage_[a]) - Area(damage_[b]);
        if (bestWaste < 0 || waste < bestWaste) bestWaste = waste, bestA = a, bestB = b;
      }
    damage_[bestA] = Union(damage_[bestA], damage_[bestB]);
    // bestB is always the later index, so filling its slot from the end can't overwrite the union
    // just stored at bestA.
    damage_[bestB] = damage_.back();
    damage_.pop_back();
  }
}

// Walks both lists in step. With A B C before and A X B C now, B meets X, finds its twin one
// further on in the new list, and only X is damaged.
void DrawList::FindDamage() {
  const std::vector<Command>& now = current_.commands;
  const std::vector<Command>& before = previous_.commands;
  size_t i = 0, j = 0;  // before[i], now[j]
  while (i < before.size() && j < now.size()) {
    if (Same(before[i], now[j])) {
      ++i, ++j;
      continue;
    }
    // Whichever twin is nearer: commands skipped over on the way are new or gone.
    size_t ahead = 0, inNow = 0, inBefore = 0;
    for (ahead = 1; ahead <= kLookahead; ++ahead) {
      if (j + ahead < now.size() && Same(before[i], now[j + ahead])) {
        inNow = ahead;
        break;
      }
      if (i + ahead < before.size() && Same(before[i + ahead], now[j])) {
        inBefore = ahead;
        break;
      }
    }
    if (inNow) {
      for (size_t k = 0; k < inNow; ++k) Damage(now[j + k].bounds);
      j += inNow;
    } else if (inBefore) {
      for (size_t k = 0; k < inBefore; ++k) Damage(before[i + k].bounds);
      i += inBefore;
    } else {
      // No twin within reach on either side: the old command's place must show what lay beneath
      // it, and the new one's must show the new command.
      Damage(before[i++].bounds);
      Damage(now[j++].bounds);
    }
  }
  for (; i < before.size(); ++i) Damage(before[i].bounds);
  for (; j < now.size(); ++j) Damage(now[j].bounds);
}

// Sees to it that a scaled copy is redrawn over its whole visible bounds or not at all. Growing
// the damage over one copy may make it cut into another, so the passes repeat until none adds
// anything.
void DrawList::GrowOverCopies() {
  for (bool grew = true; grew;) {
    grew = false;
    for (const Command& command : current_.commands) {
      if (!command.copy || !command.scaled) continue;
      for (const SDL_Rect& r : damage_) {
        const SDL_Rect common = Intersection(command.bounds, r);
        if (Empty(common) || Area(common) == Area(command.bounds)) continue;
        Damage(command.bounds);
        grew = true;
        // Damage has just rearranged damage_, so the loop over it can't go on; the next pass looks
        // at the new rectangles.
        break;
      }
    }
  }
}

bool DrawList::Reaches(const Command& command, const SDL_Rect& area, SDL_Rect& clip) {
  clip = command.clipped ? Intersection(command.clip, area) : area;
  return !Empty(clip) && !Empty(Intersection(command.bounds, clip));
}

void DrawList::Flush(SDL_Renderer* renderer, ReplayCounts& counts) {
  if (batch_.empty()) return;
  SDL_RenderGeometry(renderer, nullptr, batch_.data(), int(batch_.size()), nullptr, 0);
  ++counts.geometryCalls;
  counts.vertices += int64_t(batch_.size());
  batch_.clear();
}

void DrawList::Draw(SDL_Renderer* renderer, const Command& command, const SDL_Rect& area,
                    ReplayCounts& counts) {
  SDL_Rect clip{};
  if (!Reaches(command, area, clip)) return;
  // Triangles waiting in the batch belong to the old clip, so they must go out before it changes.
  if (!lastClip_ || !SDL_RectEquals(&*lastClip_, &clip)) {
    Flush(renderer, counts);
    SDL_RenderSetClipRect(renderer, &clip);
    lastClip_ = clip;
  }
  if (command.copy) {
    // Shapes recorded before this copy lie beneath it, so they have to be drawn first.
    Flush(renderer, counts);
    SDL_SetTextureAlphaMod(command.texture, command.alpha);
    SDL_RenderCopyF(renderer, command.texture, command.part ? &command.src : nullptr, &command.dst);
    ++counts.textureCopies;
    return;
  }
  // Shapes in a row go to SDL in one call (a software GL pays dearly per call). A shape much
  // larger than the damage sends only the triangles that reach it: the rest would cost the
  // rasteriser its setup for nothing.
  const SDL_Vertex* v = VerticesOf(command);
  if (!merge_) {
    SDL_RenderGeometry(renderer, nullptr, v, int(command.count), nullptr, 0);
    ++counts.geometryCalls;
    counts.vertices += command.count;
    return;
  }
  // For a clip of 100 by 100, shapes with bounds over 40000 pixels are sifted triangle by
  // triangle; smaller ones go in whole, as testing each triangle would save little.
  if (Area(command.bounds) > 4 * Area(clip)) {
    for (uint32_t t = 0; t + 2 < command.count; t += 3)
      if (!TriangleMisses(v + t, clip)) batch_.insert(batch_.end(), v + t, v + t + 3);
  } else {
    batch_.insert(batch_.end(), v, v + command.count);
  }
}

// With keep, the target must still hold the previous frame, since whatever lies outside the damage
// is left as it is. Without it, or after a change of size, the whole target is damaged.
void DrawList::PrepareDamage(bool keep, ReplayCounts& counts) {
  const SDL_Rect target{0, 0, current_.width, current_.height};
  counts.targetPixels = Area(target);
  damage_.clear();
  if (keep && previous_.width == current_.width && previous_.height == current_.height)
    FindDamage();
  else
    damage_.push_back(target);
  GrowOverCopies();
  int64_t damaged = 0;
  for (SDL_Rect& r : damage_) {
    r = Intersection(r, target);
    damaged += Area(r);
  }
  // On a target of 1000 by 500, damage of more than 300000 pixels turns into one full redraw.
  if (double(damaged) > kWholeShare * double(counts.targetPixels)) damage_.assign(1, target);
  std::erase_if(damage_, Empty);
  for (const SDL_Rect& r : damage_) counts.redrawnPixels += Area(r);
  counts.damagedRects = int(damage_.size());
}

ReplayCounts DrawList::Replay(SDL_Renderer* renderer, bool keep) {
  ReplayCounts counts;
  PrepareDamage(keep, counts);
  counts.recordedCommands = int(current_.commands.size());
  lastClip_.reset();
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetRenderDrawBlendMode(renderer, &blend);
  for (const SDL_Rect& area : damage_) {
    // What was there goes: the frame starts from black, as a full one does.
    SDL_RenderSetClipRect(renderer, &area);
    // Noted so that commands whose clip comes to the whole area don't set it again.
    lastClip_ = area;
    // Blending is off for the fill so that black replaces the old pixels; the renderer's own mode
    // is put back before the commands run.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer, &area);
    SDL_SetRenderDrawBlendMode(renderer, blend);
    for (const Command& command : current_.commands) Draw(renderer, command, area, counts);
    // The batch has to be drawn under this area's clip, before the next area sets its own.
    Flush(renderer, counts);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  lastClip_.reset();
  return counts;
}

// Nothing is batched here: each command is drawn at once under its own clip. One that reaches two
// damaged rectangles is drawn, and counted, twice.
ReplayCounts DrawList::Replay(SoftCanvas& canvas, bool keep) {
  ReplayCounts counts;
  PrepareDamage(keep, counts);
  counts.recordedCommands = int(current_.commands.size());
  for (const SDL_Rect& area : damage_) {
    canvas.SetClip(area);
    canvas.Clear(area);
    for (const Command& command : current_.commands) {
      SDL_Rect clip{};
      if (!Reaches(command, area, clip)) continue;
      canvas.SetClip(clip);
      if (command.copy) {
        canvas.Blit(command.surface, command.part ? &command.src : nullptr, command.dst,
                    command.alpha);
        ++counts.textureCopies;
      } else {
        canvas.Triangles(VerticesOf(command), int(command.count));
        ++counts.geometryCalls;
        counts.vertices += command.count;
      }
    }
  }
  return counts;
}

}  // namespace vk::render
