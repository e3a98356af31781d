#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/render/SoftCanvas.h"

namespace vk::render {

// What a frame cost the renderer: the calls and vertices drawn (each a draw a rasteriser sets
// up, each vertex one it transforms), how much of the picture was drawn again (the rest stayed
// from the frame before) and how many commands the frame recorded.
struct ReplayCounts {
  int geometryCalls = 0;
  int64_t vertices = 0;
  int textureCopies = 0;
  int64_t redrawnPixels = 0;
  int64_t targetPixels = 0;
  int damagedRects = 0;
  int recordedCommands = 0;
  double RedrawnShare() const {
    return targetPixels ? double(redrawnPixels) / double(targetPixels) : 0;
  }
};

// A frame's drawing, recorded instead of sent, so that only what changed since the last frame is
// drawn again. An idle screen changes a label or a coin at a time; a CPU rasteriser (and a
// phone's battery) should not pay for every pixel of it each frame.
//
// The pictures of both frames are command lists. The new one is matched against the old one in
// order; a command without a twin, in either list, damages the pixels it can touch. Every pixel
// outside the damage is then covered by the same commands in the same order as last frame, so
// it is left as it is; inside, the picture is cleared and every command reaching it is drawn
// again, clipped to it. The result is the picture a full redraw makes.
//
// Textures and surfaces are told apart by address, and by the `content` hash of one whose pixels
// change. That holds between two frames as long as an image drawn in one frame is not freed
// before the next (the text cache frees only texts unused for many frames).
class DrawList {
 public:
  // Starts recording a frame for a target of this size; the last recorded frame becomes the one
  // compared against.
  void Begin(int width, int height);
  void SetClip(const std::optional<SDL_Rect>& clip);
  // Untextured triangles (three vertices each), drawn with the renderer's blend mode.
  void Geometry(const std::vector<SDL_Vertex>& vertices);
  // Triangles described once and kept by their owner, recorded without a copy: the owner leaves
  // them as they are until the frame has been replayed.
  struct Shape {
    const SDL_Vertex* data = nullptr;
    uint32_t count = 0;
    SDL_Rect bounds{};
    uint64_t hash = 0;
  };
  static Shape Describe(const std::vector<SDL_Vertex>& vertices);
  void Kept(const Shape& shape);
  // A texture (blended, sampled as it is set up) into `dst`, its alpha modulated: the whole of
  // it, or `src`. A texture whose pixels change from frame to frame says what they are made
  // from in `content` (a hash), so that new pixels count as a change.
  // The image is a texture for SDL's renderers and a surface for a soft canvas; either may be
  // missing where the frame will not need it.
  void Copy(SDL_Texture* texture, SDL_Surface* surface, uint8_t alpha, const SDL_FRect& dst,
            const SDL_Rect* src = nullptr, uint64_t content = 0);
  // A hash of triangles, for `content`.
  static uint64_t Hash(const std::vector<SDL_Vertex>& vertices);

  // Draws the recorded frame on the renderer's current target: only the damage when `keep` says
  // the target still holds the last frame this list drew, the whole frame otherwise.
  ReplayCounts Replay(SDL_Renderer* renderer, bool keep);
  ReplayCounts Replay(SoftCanvas& canvas, bool keep);
  // What the last replay drew again.
  const std::vector<SDL_Rect>& Damaged() const { return damage_; }
  // Whether shapes in a row go to SDL as one call: a GL pays per call, SDL's software renderer
  // does not, and it draws each call exactly as a whole frame would.
  void SetMerging(bool on) { merge_ = on; }

 private:
  struct Command {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
    uint32_t first = 0, count = 0;     // geometry: vertices; a copy has none
    const SDL_Vertex* kept = nullptr;  // geometry its owner keeps, instead of `first`
    SDL_FRect dst{};
    uint8_t alpha = 255;
    bool copy = false;
    bool clipped = false;
    bool part = false;    // a copy of `src` only
    bool scaled = false;  // a copy stretched or placed between pixels
    SDL_Rect src{};
    SDL_Rect clip{};
    SDL_Rect bounds{};  // every pixel the command can touch (empty: none)
    uint64_t hash = 0;
  };
  struct Frame {
    int width = 0, height = 0;
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
  };

  // Fills in the clip and what it damages; false when nothing of it can show (not kept).
  bool Finish(Command& command);
  bool Same(const Command& a, const Command& b) const { return a.hash == b.hash; }
  void Damage(const SDL_Rect& r);
  void FindDamage();
  // Fills damage_ (the whole target unless `keep`), and the counts of the target's size.
  void PrepareDamage(bool keep, ReplayCounts& counts);
  // A stretched texture drawn in part comes out unlike the same texture drawn whole: a blit
  // clipped to the damage starts its scaling and rounding elsewhere. Every such copy the
  // damage reaches is drawn whole instead, its rectangle added to the damage.
  void GrowOverCopies();
  void Draw(SDL_Renderer* renderer, const Command& command, const SDL_Rect& area,
            ReplayCounts& counts);
  void Flush(SDL_Renderer* renderer, ReplayCounts& counts);
  // Whether the command draws inside `area`, and the clip it draws with there.
  static bool Reaches(const Command& command, const SDL_Rect& area, SDL_Rect& clip);
  const SDL_Vertex* VerticesOf(const Command& c) const {
    return c.kept ? c.kept : current_.vertices.data() + c.first;
  }

  Frame current_, previous_;
  bool clipped_ = false;
  SDL_Rect clip_{};
  std::vector<SDL_Rect> damage_;
  std::optional<SDL_Rect> lastClip_;
  std::vector<SDL_Vertex> batch_;
  bool merge_ = false;
};

}  // namespace vk::render
