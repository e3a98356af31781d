#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/engine/Forward.h"
#include "platform/engine/Transform.h"
#include "platform/render/DrawList.h"
#include "platform/render/FontTable.h"
#include "platform/render/Shapes.h"
#include "platform/render/SoftCanvas.h"
#include "platform/render/SpriteBook.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Image.h"
#include "platform/view3d/Matrix4x4.h"

namespace vk::ui {
class Canvas;
class Selectable;
class Graphic;
class Image;
class Text;
}  // namespace vk::ui

namespace vk::anim {
class ParticleSystem;
}

namespace vk::view3d {
class Camera;
class MeshRenderer;
}  // namespace vk::view3d

namespace vk::render {

// Draws the engine's scene into an SDL renderer: first the 3D view through the main camera, then
// every active canvas by sorting order, each UI tree in hierarchy order.
//
// Panels: an Image of the Sliced type, or one whose sprite name mentions "panel" or "round", is
// drawn with rounded corners, "pill" with fully round ends. Other named sprites come from the
// sprite book (assets/Sprites/sprites.json); a name the book lacks, or a book that failed to
// load, shows as an ellipse in the image's colour.
using DrawCounts = ReplayCounts;

class Renderer {
 public:
  // Needs SDL's video and a renderer; starts SDL_ttf (balanced in the destructor).
  static std::unique_ptr<Renderer> Create(SDL_Renderer* renderer, std::string* error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Records the frame, then draws again only what changed since the last one (DrawList), into a
  // picture kept between frames and copied to the window.
  void Draw(engine::Engine& engine, int pixelWidth, int pixelHeight);
  // Whether the last Draw changed any pixel of the picture it keeps (a frame drawn whole always
  // does): when it did not, the window need not show it again.
  bool LastFrameChanged() const { return lastChanged_; }
  // Shows the last Draw in the window: only the rectangles it changed where it drew into the
  // window's own pixels, otherwise the renderer's whole picture.
  void Present();
  // The kept picture may be lost (the window's renderer was reset): the next frame is drawn whole.
  void Invalidate() { canvasHolds_ = softHolds_ = false; }
  // Off: every frame drawn whole (to compare against, and for a renderer without targets).
  void SetDamageTracking(bool on) { damageTracking_ = on; }
  // Draws each frame at `factor` times the window's size and scales it down (1: straight to the
  // window). Smooth edges for four times the fill; worth it wherever a GPU does the filling.
  void SetSupersampling(int factor);
  int Supersampling() const { return supersampling_; }
  // What the window uses: 2 where a GPU fills the pixels, 1 wherever the CPU does (SDL's
  // software renderer, or a GL that rasterises on the CPU), whose fill rate cannot afford four
  // times the pixels; there the shapes smooth their own edges (SetFeathering).
  static int WindowSupersampling(SDL_Renderer* renderer);
  static bool RasterisesInSoftware(SDL_Renderer* renderer);
  // Gives every flat shape a soft rim this many pixels wide, fading to transparent: smooth edges
  // for a few more triangles where supersampling would cost too much (0: hard edges). Frames
  // that are supersampled draw without it.
  void SetFeathering(float pixels) { feather_ = std::max(0.0f, pixels); }
  // The window's smoothing for its renderer: supersampling where a GPU draws, soft rims where
  // the CPU does or the quality level turns supersampling off.
  void SmoothEdgesForWindow();
  float Feathering() const { return feather_; }
  // What the last Draw left on the target, as a PNG.
  bool SaveScreenshot(const std::filesystem::path& png, std::string* error);
  // Makes ui::Text measure with the real fonts; the destructor takes it back out.
  void InstallTextMeasurer();
  engine::Vector2 MeasureText(const ui::Text& text, float wrapWidth);

  // The counts of the last frame drawn by any renderer, for the benchmarks.
  static const DrawCounts& LastFrameCounts() { return lastCounts_; }
  // Texts rasterised so far (a cache miss each); unchanged text on later frames adds none.
  int64_t TextRasterisations() const { return texts_.Creations(); }
  // Texts laid out so far; a label whose text, font, box and colour stay (alpha aside) adds none.
  int64_t TextLayouts() const { return layoutCount_; }
  SDL_Renderer* Target() const { return renderer_; }
  // Create loads the shipped book; tests and tools may swap it (nullopt: every sprite falls back).
  void SetSpriteBook(std::optional<SpriteBook> book) {
    sprites_ = std::move(book);
    shapes_.clear();
  }
  const SpriteBook* Sprites() const { return sprites_ ? &*sprites_ : nullptr; }

 private:
  explicit Renderer(SDL_Renderer* renderer);

  struct Frame {
    int width = 0, height = 0;
    float scale = 0;
    std::optional<SDL_Rect> clip;
  };

  void DrawScene(engine::Engine& engine, int pixelWidth, int pixelHeight);
  // The picture kept between frames, at this size; nullptr when the renderer cannot draw to one.
  SDL_Texture* CanvasTarget(int width, int height);
  void Draw3D(engine::Engine& engine, int windowWidth, int windowHeight);
  void DrawBackdrop(const view3d::Camera& camera, float left, float top, float width, float height);
  // Draws the recorded frame into the soft canvas and shows it; false when it cannot.
  bool ShowSoft(engine::Engine& engine, int windowWidth, int windowHeight);
  // The window's own pixels when the canvas can draw into them at this size; else nullptr.
  SDL_Surface* WindowPixels(int width, int height) const;
  void DrawCanvasTree(engine::Transform& node, Frame frame);
  void DrawImage(const ui::Image& image, const Frame& frame, engine::Color tint);
  // The image's whole shape (before any fill) in box coordinates, into `shape_`; `pixels` is
  // the box's width and height on screen.
  void ShapeOfImage(const ui::Image& image, engine::Color tint, engine::Vector2 pixels);
  void DrawText(const ui::Text& text, const Frame& frame);
  TextLayout FitText(const ui::Text& text, float scale, float boxW, float boxH, bool wrap);
  // FitText, laid out again only when something it depends on changed since the last frame.
  const TextLayout& CachedFit(const ui::Text& text, float scale, float boxW, float boxH, bool wrap);
  void DrawInlineSprite(const TextPiece& piece, engine::Vector2 topLeft, float width, float height);
  void DrawParticles(const anim::ParticleSystem& particles, const Frame& frame);
  void ApplyClip(const Frame& frame) { list_.SetClip(frame.clip); }
  // Whether the quad, grown by `margin` pixels, lies wholly outside what the frame can show.
  bool OutOfSight(const ScreenQuad& quad, const Frame& frame, float margin) const;
  // Records the batch's triangles as one shape and empties it.
  void Submit(TriangleBatch& batch);
  ScreenQuad QuadOf(const engine::RectTransform& rect, const Frame& frame) const;
  engine::Color TintFor(const ui::Graphic& graphic) const;

  // Declared first so that SDL_ttf stops only after the fonts and textures are gone.
  struct TtfSession {
    ~TtfSession() { TTF_Quit(); }
  };
  TtfSession ttf_;
  SDL_Renderer* renderer_;
  FontCache fonts_;
  TextCache texts_;
  TriangleBatch batch_;
  TriangleBatch shape_;
  DrawList list_;
  // On SDL's software renderer frames are drawn into a SoftCanvas, and what changed is copied to
  // a texture that SDL shows.
  bool software_ = false;
  SoftCanvas soft_;
  bool softHolds_ = false;
  bool onWindow_ = false;  // the last frame was drawn into the window's pixels
  SoftCanvas backdrop_;    // the 3D view's backdrop, painted once
  uint64_t backdropHash_ = 0;
  std::vector<engine::Vector2> outline_;
  std::vector<SDL_Vertex> kept_;
  float feather_ = 0;
  float frameFeather_ = 0;  // this frame's: none when it is supersampled
  std::optional<SpriteBook> sprites_;
  std::set<std::string, std::less<>> unknownSprites_;
  int64_t frame_ = 0;
  int64_t layoutCount_ = 0;
  static inline DrawCounts lastCounts_;
  struct TextureFree {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  int supersampling_ = 1;
  std::unique_ptr<SDL_Texture, TextureFree> canvas_;
  std::unique_ptr<SDL_Texture, TextureFree> shown_;  // the soft canvas as SDL shows it
  std::pair<int, int> shownSize_{0, 0};
  std::pair<int, int> canvasSize_{0, 0};
  bool canvasFailed_ = false;
  bool canvasHolds_ = false;  // the canvas has the last recorded frame on it
  bool damageTracking_ = true;
  bool lastChanged_ = true;
  bool ownsMeasurer_ = false;
  // The last layout of each label and what it was made from; a label that did not change is
  // not measured again (shaping and measuring text is most of a frame's text cost).
  struct LaidOut {
    std::string text, font;
    bool valid = false, richText = false, wrap = false;
    int fontStyle = 0;
    float fontSize = 0, lineSpacing = 0, scale = 0, boxW = 0, boxH = 0;
    engine::Color color;
    TextLayout layout;
    int64_t lastUsedFrame = 0;
  };
  std::unordered_map<const ui::Text*, LaidOut> layouts_;
  // The last triangles of each image and what they were made from.
  // What an image's triangles are made from, but its sprite's name (kept apart, so that building
  // this each frame copies no string).
  struct ShapeInputs {
    ScreenQuad quad;
    engine::Color color, tint;
    ui::Image::Type type{};
    ui::Image::FillMethod fillMethod{};
    int fillOrigin = 0;
    bool fillClockwise = false;
    float fillAmount = 0, feather = 0, width = 0, height = 0;
    bool operator==(const ShapeInputs&) const = default;
  };
  struct CachedShape {
    bool valid = false;
    ShapeInputs inputs;
    std::string sprite;
    std::vector<SDL_Vertex> vertices;
    DrawList::Shape shape;  // of `vertices`
    int64_t lastUsedFrame = 0;
  };
  // Entries stay where they are as others come and go (the list records their vertices by
  // address until the frame is replayed); stale ones go only after a frame's recording.
  std::unordered_map<const ui::Image*, CachedShape> shapes_;
  // Per-frame lists of the 3D view and the canvases, kept for their room.
  struct Triangle {
    SDL_Vertex v[3];
    float depth;
    size_t order;  // ties keep the order they were made in
  };
  struct Scratch3D {
    std::vector<Triangle> triangles;
    std::vector<engine::Vector3> eye;
    std::vector<engine::Vector2> screen;
    std::vector<view3d::MeshRenderer*> meshes;
    std::vector<std::pair<float, uint32_t>> keys;  // depth, order
    // The meshes drawn this frame, with their matrix to the eye.
    std::vector<std::pair<view3d::MeshRenderer*, view3d::Matrix4x4>> drawn;
    // The last frame's picture and what it was made from: a frame whose camera, area and meshes
    // (their place, look and data) are as they were reuses it instead of projecting every
    // vertex again, which is most of what a still screen's frame costs.
    uint64_t signature = 0;
    bool pictureKept = false;
    std::vector<SDL_Vertex> picture;
  };
  Scratch3D scratch3d_;
  std::vector<ui::Canvas*> canvases_, nestedCanvases_;
  std::vector<ui::Selectable*> selectables_;
  // Per-frame: the selectables tinting each graphic.
  std::vector<std::pair<const ui::Graphic*, engine::Color>> tints_;
};

// A hidden window with a software renderer, for tests and screenshots. With
// SDL_VIDEODRIVER=offscreen (set before SDL starts) it needs no display.
class OffscreenTarget {
 public:
  static std::unique_ptr<OffscreenTarget> Create(int width, int height, std::string* error);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  SDL_Renderer* Renderer() const { return renderer_; }
  SDL_Window* Window() const { return window_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The pixel at (x, y), origin top-left, as RGBA; nullopt outside or on a read failure.
  std::optional<SDL_Color> ReadPixel(int x, int y) const;

 private:
  OffscreenTarget() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace vk::render
