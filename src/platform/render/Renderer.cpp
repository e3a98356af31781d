#include "platform/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/anim/ParticleSystem.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Quality.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/FillClip.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ClipMask.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace vk::render {

using engine::Color;
using engine::Vector2;

namespace {

// How many frames a text texture survives without being drawn.
constexpr int64_t kTextKeepFrames = 300;

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

bool Contains(const std::string& s, std::string_view word) {
  std::string lower = s;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char ch) { return char(std::tolower(ch)); });
  return lower.find(word) != std::string::npos;
}

bool IsPill(const ui::Image& image) {
  return Contains(image.ActiveSprite(), "pill");
}

FillKind KindOf(ui::Image::FillMethod method) {
  switch (method) {
    case ui::Image::FillMethod::Horizontal:
      return FillKind::Horizontal;
    case ui::Image::FillMethod::Vertical:
      return FillKind::Vertical;
    default:
      return FillKind::Radial360;
  }
}

std::optional<SpriteBook> LoadShippedBook() {
  const auto file = engine::resources::Resolve("Sprites/sprites", {".json"});
  if (!file) {
    log::Error("no sprite book under {}; icons fall back to plain shapes",
               engine::resources::AssetsDir().string());
    return std::nullopt;
  }
  std::string error;
  auto book = SpriteBook::Load(*file, &error);
  if (!book) log::Error("{}; icons fall back to plain shapes", error);
  return book;
}

bool IsPanel(const ui::Image& image) {
  const std::string& sprite = image.ActiveSprite();
  return image.type == ui::Image::Type::Sliced || Contains(sprite, "panel") ||
         Contains(sprite, "round");
}

std::optional<SDL_Rect> Intersect(const std::optional<SDL_Rect>& a, const SDL_Rect& b) {
  if (!a) return b;
  SDL_Rect out{};
  if (!SDL_IntersectRect(&*a, &b, &out)) return SDL_Rect{0, 0, 0, 0};
  return out;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer)
    : renderer_(renderer), texts_(renderer), sprites_(LoadShippedBook()) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
              std::string_view(info.name) == "software";
  list_.SetMerging(!software_);
  texts_.KeepSurfaces(software_);
}

std::unique_ptr<Renderer> Renderer::Create(SDL_Renderer* renderer, std::string* error) {
  if (!renderer) {
    if (error) *error = "no SDL renderer to draw with";
    return nullptr;
  }
  if (TTF_Init() != 0) {
    if (error) *error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  return std::unique_ptr<Renderer>(new Renderer(renderer));
}

Renderer::~Renderer() {
  if (ownsMeasurer_) ui::Text::measurer = nullptr;
}

void Renderer::InstallTextMeasurer() {
  ownsMeasurer_ = true;
  ui::Text::measurer = [this](const ui::Text& text, float wrapWidth) {
    return MeasureText(text, wrapWidth);
  };
}

engine::Vector2 Renderer::MeasureText(const ui::Text& text, float wrapWidth) {
  // At one pixel per reference unit the pixel measures are reference units.
  const TextLayout layout = LayoutText(fonts_, text, 1.0f, wrapWidth);
  return {layout.width, layout.height};
}

bool Renderer::RasterisesInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return true;
  if (!(info.flags & SDL_RENDERER_ACCELERATED)) return true;
  const std::string_view name = info.name ? info.name : "";
  if (!name.starts_with("opengl")) return false;
  // A GL renderer says it is accelerated even when the GL under it is a rasteriser on the CPU
  // (Mesa's llvmpipe, softpipe, swrast): only the GL itself can tell. Its context is current
  // once SDL has made the renderer.
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* raw = getString ? getString(kGlRenderer) : nullptr;
  if (!raw) return false;
  std::string gl(reinterpret_cast<const char*>(raw));
  std::transform(gl.begin(), gl.end(), gl.begin(),
                 [](unsigned char ch) { return char(std::tolower(ch)); });
  for (const std::string_view soft : {"llvmpipe", "softpipe", "swrast", "software"})
    if (gl.find(soft) != std::string::npos) return true;
  return false;
}

int Renderer::WindowSupersampling(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return 1;
  const bool targets = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  return targets && !RasterisesInSoftware(renderer) ? 2 : 1;
}

void Renderer::SmoothEdgesForWindow() {
  SetSupersampling(WindowSupersampling(renderer_));
  // A pixel's worth of rim is what a 2x supersample smooths an edge over; it is used only in
  // frames drawn at 1x (a quality level may turn the supersampling off).
  SetFeathering(1.0f);
}

void Renderer::SetSupersampling(int factor) {
  supersampling_ = std::clamp(factor, 1, 4);
}

SDL_Texture* Renderer::CanvasTarget(int width, int height) {
  if (canvas_ && canvasSize_ == std::pair{width, height}) return canvas_.get();
  canvas_.reset();
  canvasHolds_ = false;
  canvasSize_ = {0, 0};
  if (canvasFailed_) return nullptr;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE))
    canvas_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    width, height));
  if (!canvas_) {
    // Drawing straight to the window still works; every frame is then drawn whole.
    log::Warn("cannot make a {}x{} drawing texture, drawing each frame whole: {}", width, height,
              SDL_GetError());
    canvasFailed_ = true;
    return nullptr;
  }
  SDL_SetTextureBlendMode(canvas_.get(), SDL_BLENDMODE_NONE);
  canvasSize_ = {width, height};
  return canvas_.get();
}

SDL_Surface* Renderer::WindowPixels(int width, int height) const {
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface || surface->w != width || surface->h != height) return nullptr;
  // The canvas writes 0xAARRGGBB words; a surface without alpha ignores the top byte.
  const Uint32 format = surface->format->format;
  if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return nullptr;
  return surface;
}

bool Renderer::ShowSoft(engine::Engine& engine, int windowWidth, int windowHeight) {
  // Supersampled where asked (no window on a CPU asks), as on a GL.
  const int factor = engine::QualitySettings::Current().supersampling ? supersampling_ : 1;
  const int width = windowWidth * factor, height = windowHeight * factor;
  // At the window's own size the frame is drawn straight into the window's pixels, and only what
  // changed is handed to the display: no copy into a texture, none from it to the window, and no
  // whole-window upload for a frame that changed a tenth of it.
  SDL_Surface* window = factor == 1 ? WindowPixels(width, height) : nullptr;
  onWindow_ = window != nullptr;
  if (window) {
    if (!soft_.Use(window)) softHolds_ = false;
    shown_.reset();
    shownSize_ = {0, 0};
  } else {
    if (!soft_.Resize(width, height)) return false;
    if (!shown_ || shownSize_ != std::pair{width, height}) {
      shown_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, width, height));
      if (!shown_) return false;
      SDL_SetTextureBlendMode(shown_.get(), SDL_BLENDMODE_NONE);
      shownSize_ = {width, height};
      softHolds_ = false;
    }
    SDL_SetTextureScaleMode(shown_.get(), factor > 1 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  frameFeather_ = factor > 1 ? 0.0f : feather_;
  list_.Begin(width, height);
  DrawScene(engine, width, height);
  const ReplayCounts replay = list_.Replay(soft_, softHolds_ && damageTracking_);
  // A replay that keeps nothing damages the whole target, so an empty damage is a still frame.
  lastChanged_ = !list_.Damaged().empty();
  softHolds_ = true;
  lastCounts_ = replay;
  if (window) return true;
  const SDL_Surface* pixels = soft_.Surface();
  for (const SDL_Rect& r : list_.Damaged())
    SDL_UpdateTexture(
        shown_.get(), &r,
        static_cast<const uint8_t*>(pixels->pixels) + size_t(r.y) * pixels->pitch + size_t(r.x) * 4,
        pixels->pitch);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopy(renderer_, shown_.get(), nullptr, nullptr);
  return true;
}

void Renderer::Present() {
  SDL_Window* window = onWindow_ ? SDL_RenderGetWindow(renderer_) : nullptr;
  if (!window) {
    SDL_RenderPresent(renderer_);
    return;
  }
  // A still frame shown again answers an expose: the whole window, since no damage says where.
  const std::vector<SDL_Rect>& damaged = list_.Damaged();
  if (damaged.empty() ||
      SDL_UpdateWindowSurfaceRects(window, damaged.data(), int(damaged.size())) != 0)
    SDL_UpdateWindowSurface(window);
}

void Renderer::Draw(engine::Engine& engine, int pixelWidth, int pixelHeight) {
  ++frame_;
  if (software_) {
    if (ShowSoft(engine, pixelWidth, pixelHeight)) return;
    // Without memory for the picture, SDL draws it, as it would on a GL.
    log::Warn("cannot keep a {}x{} picture in memory, drawing through SDL", pixelWidth,
              pixelHeight);
    software_ = false;
    onWindow_ = false;
    list_.SetMerging(true);
    texts_.KeepSurfaces(false);
    texts_.Trim(frame_, -1);  // every text again, as a texture
  }
  // Drawn larger and scaled down with a linear filter, every edge (panels, icons, the gun's
  // solids, text) comes out smoothed; the geometry itself has no anti-aliasing.
  // The quality level may turn the smoothing off where it costs too much.
  const int wanted = engine::QualitySettings::Current().supersampling ? supersampling_ : 1;
  SDL_Texture* canvas = CanvasTarget(pixelWidth * wanted, pixelHeight * wanted);
  if (!canvas && wanted > 1) canvas = CanvasTarget(pixelWidth, pixelHeight);
  if (canvas && SDL_SetRenderTarget(renderer_, canvas) != 0) {
    canvas = nullptr;
    canvasHolds_ = false;
  }
  const int factor = canvas ? canvasSize_.first / std::max(1, pixelWidth) : 1;
  // Drawn at its own size, the frame smooths its edges with rims instead.
  frameFeather_ = factor > 1 ? 0.0f : feather_;
  list_.Begin(pixelWidth * factor, pixelHeight * factor);
  DrawScene(engine, pixelWidth * factor, pixelHeight * factor);
  const ReplayCounts replay = list_.Replay(renderer_, canvas && canvasHolds_ && damageTracking_);
  lastChanged_ = !list_.Damaged().empty();
  lastCounts_ = replay;
  if (!canvas) return;
  canvasHolds_ = true;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetTextureScaleMode(canvas, factor > 1 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_RenderCopy(renderer_, canvas, nullptr, nullptr);
}

void Renderer::DrawScene(engine::Engine& engine, int pixelWidth, int pixelHeight) {
  Draw3D(engine, pixelWidth, pixelHeight);
  list_.SetClip(std::nullopt);

  std::vector<ui::Canvas*>& canvases = canvases_;
  canvases.clear();
  for (const auto& scene : engine.Scenes())
    for (engine::Transform* root : scene->Roots()) {
      root->gameObject->GetComponentsInChildren(nestedCanvases_);
      for (ui::Canvas* canvas : nestedCanvases_) {
        // A canvas inside another one is drawn as part of the outer tree.
        const engine::Transform* parent = canvas->transform->Parent();
        const bool nested = parent && parent->gameObject->GetComponentInParent<ui::Canvas>();
        if (canvas->IsActiveAndEnabled() && !nested) canvases.push_back(canvas);
      }
    }
  // By sorting order, equal orders as found; a handful sorts in place without a buffer.
  for (size_t i = 1; i < canvases.size(); ++i)
    for (size_t j = i; j > 0 && canvases[j - 1]->sortingOrder > canvases[j]->sortingOrder; --j)
      std::swap(canvases[j - 1], canvases[j]);

  Frame frame{pixelWidth, pixelHeight, ui::CanvasScale(pixelWidth, pixelHeight), std::nullopt};
  for (ui::Canvas* canvas : canvases) {
    tints_.clear();
    canvas->gameObject->GetComponentsInChildren(selectables_);
    for (ui::Selectable* s : selectables_) {
      const ui::SelectionState state = s->CurrentState();
      if (s->targetGraphic &&
          (state == ui::SelectionState::Pressed || state == ui::SelectionState::Disabled))
        tints_.emplace_back(s->targetGraphic, s->CurrentTint());
    }
    DrawCanvasTree(*canvas->transform, frame);
  }
  list_.SetClip(std::nullopt);
  texts_.Trim(frame_, kTextKeepFrames);
  if (frame_ % kTextKeepFrames == 0) {
    const auto stale = [this](const auto& entry) {
      return frame_ - entry.second.lastUsedFrame > kTextKeepFrames;
    };
    std::erase_if(layouts_, stale);
    std::erase_if(shapes_, stale);
  }
}

Color Renderer::TintFor(const ui::Graphic& graphic) const {
  for (const auto& [target, tint] : tints_)
    if (target == &graphic) return tint;
  return Color::White();
}

ScreenQuad Renderer::QuadOf(const engine::RectTransform& rect, const Frame& frame) const {
  engine::Vector3 c[4];
  rect.GetWorldCorners(c);
  auto screen = [&](engine::Vector3 p) {
    return ui::CanvasToScreen({p.x, p.y}, frame.width, frame.height);
  };
  const Vector2 origin = screen(c[0]);
  return {origin, screen(c[3]) - origin, screen(c[1]) - origin};
}

bool Renderer::OutOfSight(const ScreenQuad& quad, const Frame& frame, float margin) const {
  const Vector2 a = quad.At(0, 0), b = quad.At(1, 0), c = quad.At(0, 1), d = quad.At(1, 1);
  const auto [x0, x1] = std::minmax({a.x, b.x, c.x, d.x});
  const auto [y0, y1] = std::minmax({a.y, b.y, c.y, d.y});
  const SDL_Rect view = frame.clip.value_or(SDL_Rect{0, 0, frame.width, frame.height});
  return x1 + margin < float(view.x) || x0 - margin > float(view.x + view.w) ||
         y1 + margin < float(view.y) || y0 - margin > float(view.y + view.h);
}

void Renderer::Submit(TriangleBatch& batch) {
  list_.Geometry(batch.Vertices());
  batch.Vertices().clear();
}

void Renderer::DrawCanvasTree(engine::Transform& node, Frame frame) {
  engine::GameObject& obj = *node.gameObject;
  if (!obj.ActiveInHierarchy()) return;
  for (const auto& component : obj.Components()) {
    if (component->IsDestroyed() || !component->IsEnabled()) continue;
    if (const auto* image = dynamic_cast<const ui::Image*>(component.get())) {
      DrawImage(*image, frame, TintFor(*image));
    } else if (const auto* text = dynamic_cast<const ui::Text*>(component.get())) {
      DrawText(*text, frame);
    } else if (const auto* ps = dynamic_cast<const anim::ParticleSystem*>(component.get())) {
      DrawParticles(*ps, frame);
    }
  }
  const auto* mask = obj.GetComponent<ui::ClipMask>();
  if (mask && mask->IsEnabled() && obj.Rect()) {
    const ScreenQuad q = QuadOf(*obj.Rect(), frame);
    const Vector2 a = q.At(0, 1), b = q.At(1, 0);
    const int x0 = int(std::lround(std::min(a.x, b.x))), y0 = int(std::lround(std::min(a.y, b.y)));
    const int x1 = int(std::lround(std::max(a.x, b.x))), y1 = int(std::lround(std::max(a.y, b.y)));
    frame.clip = Intersect(frame.clip, SDL_Rect{x0, y0, x1 - x0, y1 - y0});
  }
  for (engine::Transform* child : node.Children()) DrawCanvasTree(*child, frame);
}

void Renderer::DrawImage(const ui::Image& image, const Frame& frame, Color tint) {
  const engine::RectTransform* rect = image.Rect();
  if (!rect || image.color.a * tint.a <= 0) return;
  const bool filled = image.type == ui::Image::Type::Filled;
  if (filled && image.fillAmount <= 0) return;
  const ScreenQuad quad = QuadOf(*rect, frame);
  // A list's rows scrolled out of its mask, or anything off screen, would be clipped whole;
  // a software GL would still transform every vertex of them.
  if (OutOfSight(quad, frame, 2 * frameFeather_ + 1)) return;
  // Most images look the same frame after frame: their triangles are made again only when
  // something they are made from changed.
  CachedShape& cached = shapes_[&image];
  cached.lastUsedFrame = frame_;
  const engine::Rect local = rect->GetRect();
  const ShapeInputs inputs{quad,
                           image.color,
                           tint,
                           image.type,
                           image.fillMethod,
                           image.fillOrigin,
                           image.fillClockwise,
                           image.fillAmount,
                           frameFeather_,
                           local.width,
                           local.height};
  const bool same =
      cached.valid && cached.inputs == inputs && cached.sprite == image.ActiveSprite();
  ApplyClip(frame);
  if (same) {
    list_.Kept(cached.shape);
    return;
  }
  const auto length = [](Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); };
  ShapeOfImage(image, tint, {length(quad.across), length(quad.up)});
  std::vector<SDL_Vertex>& vertices = shape_.Vertices();
  if (filled) {
    kept_.clear();
    ClipTriangles(vertices,
                  FillRegions(KindOf(image.fillMethod), image.fillOrigin, image.fillClockwise,
                              image.fillAmount),
                  kept_);
    vertices.swap(kept_);
  }
  for (SDL_Vertex& v : vertices) {
    const Vector2 p = quad.At(v.position.x, v.position.y);
    v.position = {p.x, p.y};
  }
  cached.valid = true;
  cached.inputs = inputs;
  cached.sprite = image.ActiveSprite();
  cached.vertices.assign(vertices.begin(), vertices.end());
  cached.shape = DrawList::Describe(cached.vertices);
  list_.Kept(cached.shape);
  vertices.clear();
}

void Renderer::ShapeOfImage(const ui::Image& image, Color tint, Vector2 pixels) {
  static const ScreenQuad kBox{{0, 0}, {1, 0}, {0, 1}};
  const engine::Rect local = image.Rect()->GetRect();
  const std::string& name = image.ActiveSprite();
  Color color = Multiply(image.color, tint);
  if (sprites_)
    if (const auto face = sprites_->BoxColour(name)) color = Multiply(color, *face);
  const SDL_Color c = ToSdlColor(color);
  const Vector2 centre{0.5f, 0.5f};
  const float shortSide = std::min(local.width, local.height);
  const BoxStyle* box = sprites_ ? sprites_->FindBox(name) : nullptr;
  // The box is one unit each way, so its pixels per unit are its size in pixels.
  const Feather feather{frameFeather_, pixels};
  // Corners as smooth as their size on screen asks for, and no smoother.
  const float pixelsPerUnit = local.width > 0 ? pixels.x / local.width : 0;
  const auto rounded = [&](float radius) {
    RoundedOutline(kBox, local.width, local.height, radius, ArcSteps(radius * pixelsPerUnit, 90),
                   outline_);
    shape_.Fan(centre, outline_, true, c, feather);
  };
  if (IsPill(image) || (box && *box == BoxStyle::Pill)) {
    rounded(shortSide * 0.5f);
  } else if (IsPanel(image) || box) {
    rounded(0.12f * shortSide);
  } else if (name.empty()) {
    RectOutline(kBox, 0, 0, 1, 1, outline_);
    shape_.Fan(centre, outline_, true, c, feather);
  } else if (const Sprite* sprite = sprites_ ? sprites_->Find(name) : nullptr) {
    TessellateSprite(*sprite, kBox, local.width, local.height, image.color, tint, shape_, pixels.x,
                     feather);
  } else {
    if (unknownSprites_.insert(name).second)
      log::Warn("sprite '{}' is not in the sprite book; drawn as a plain ellipse", name);
    EllipseOutline(kBox, 32, outline_);
    shape_.Fan(centre, outline_, true, c, feather);
  }
}

TextLayout Renderer::FitText(const ui::Text& text, float scale, float boxW, float boxH, bool wrap) {
  // A translation longer than the box the designer drew shrinks rather than spilling over its
  // neighbours; below about half size it would stop being readable, so it stops there.
  constexpr float kSmallest = 0.55f;
  constexpr float kSlack = 1.04f;  // glyph bounds overshoot a little; that is not overflow
  TextLayout layout = LayoutText(fonts_, text, scale, wrap ? boxW : -1);
  if (boxW <= 0 || boxH <= 0) return layout;
  float factor = 1;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const float over = std::max(layout.width / (boxW * kSlack), layout.height / (boxH * kSlack));
    if (over <= 1 || factor <= kSmallest) break;
    // Wrapped text gains lines as it shrinks less than its area does, hence the square root.
    factor =
        std::max(kSmallest, factor / (wrap && layout.lines.size() > 1 ? std::sqrt(over) : over));
    layout = LayoutText(fonts_, text, scale * factor, wrap ? boxW : -1);
  }
  return layout;
}

const TextLayout& Renderer::CachedFit(const ui::Text& text, float scale, float boxW, float boxH,
                                      bool wrap) {
  LaidOut& e = layouts_[&text];
  e.lastUsedFrame = frame_;
  // Everything the layout reads; a label freed and another made at its address compares
  // unequal unless it would be laid out the same anyway.
  const bool same =
      e.valid && e.text == text.text && e.font == text.font && e.richText == text.richText &&
      e.wrap == wrap && e.fontStyle == int(text.fontStyle) && e.fontSize == text.fontSize &&
      e.lineSpacing == text.lineSpacing && e.scale == scale && e.boxW == boxW && e.boxH == boxH &&
      e.color.r == text.color.r && e.color.g == text.color.g && e.color.b == text.color.b;
  if (same) {
    // A fading label changes only its alpha, every frame: that is no reason to shape it again.
    if (e.color.a != text.color.a) {
      e.color.a = text.color.a;
      SetLayoutAlpha(e.layout, text.color.a);
    }
    return e.layout;
  }
  e.text = text.text;
  e.font = text.font;
  e.richText = text.richText;
  e.wrap = wrap;
  e.fontStyle = int(text.fontStyle);
  e.fontSize = text.fontSize;
  e.lineSpacing = text.lineSpacing;
  e.scale = scale;
  e.boxW = boxW;
  e.boxH = boxH;
  e.color = text.color;
  e.layout = FitText(text, scale, boxW, boxH, wrap);
  e.valid = true;
  ++layoutCount_;
  return e.layout;
}

void Renderer::DrawText(const ui::Text& text, const Frame& frame) {
  const engine::RectTransform* rect = text.Rect();
  if (!rect || text.text.empty() || text.color.a <= 0 || frame.scale <= 0) return;
  const engine::Rect local = rect->GetRect();
  const float boxW = local.width * frame.scale, boxH = local.height * frame.scale;
  const bool wrap = text.horizontalOverflow == ui::HorizontalWrapMode::Wrap;
  // Rasterised at the canvas scale; the object's own scale (a popping label) stretches it.
  const ScreenQuad quad = QuadOf(*rect, frame);
  // Text may overhang its box a little (shrinking stops at a floor), never by a box's size.
  if (OutOfSight(quad, frame, std::max(boxW, boxH))) return;
  // A box squashed to nothing (a closed panel of no height) shows nothing; drawn, its labels
  // would still open their fonts and rasterise their texts.
  const auto none = [](Vector2 v) { return v.x == 0 && v.y == 0; };
  if (none(quad.across) || none(quad.up)) return;
  const TextLayout& layout = CachedFit(text, frame.scale, boxW, boxH, wrap);
  const Vector2 topLeft = quad.At(0, 1);
  const float sx = boxW > 0 ? quad.across.x / boxW : 1;
  const float sy = boxH > 0 ? -quad.up.y / boxH : 1;
  const float alignX = ui::AlignmentOnAxis(text.alignment, 0);
  const float alignY = ui::AlignmentOnAxis(text.alignment, 1);
  ApplyClip(frame);
  float y = (boxH - layout.height) * alignY;
  for (const TextLine& line : layout.lines) {
    const float x = (boxW - line.width) * alignX;
    for (const TextPiece& piece : line.pieces) {
      if (piece.spriteIndex >= 0) {
        DrawInlineSprite(piece, {topLeft.x + (x + piece.x) * sx, topLeft.y + (y + piece.y) * sy},
                         piece.width * sx, piece.height * sy);
        continue;
      }
      const CachedText* cached = texts_.Get(fonts_, piece, frame_);
      if (!cached) continue;
      SDL_FRect dst{topLeft.x + (x + piece.x) * sx, topLeft.y + (y + piece.y) * sy,
                    float(cached->width) * sx, float(cached->height) * sy};
      // Text drawn at its own size lands on whole pixels: at a fractional place, sampling by
      // nearest texel drops or doubles columns, and thin strokes (the two of a Cyrillic "и")
      // break apart. A stretched label (one popping) is sampled linearly instead.
      if (std::abs(sx - 1) < 1e-3f && std::abs(sy - 1) < 1e-3f) {
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
      }
      list_.Copy(cached->texture, cached->surface, piece.color.a, dst);
    }
    y += line.height;
  }
}

void Renderer::DrawInlineSprite(const TextPiece& piece, Vector2 topLeft, float width,
                                float height) {
  const Sprite* sprite = sprites_ ? sprites_->Inline(piece.spriteIndex) : nullptr;
  if (!sprite) {
    if (unknownSprites_.insert(fmt::format("<sprite={}>", piece.spriteIndex)).second)
      log::Warn("text asks for inline sprite {}, which the sprite book lacks", piece.spriteIndex);
    return;
  }
  const Color colour(piece.color.r / 255.0f, piece.color.g / 255.0f, piece.color.b / 255.0f,
                     piece.color.a / 255.0f);
  const ScreenQuad quad{{topLeft.x, topLeft.y + height}, {width, 0}, {0, -height}};
  TessellateSprite(*sprite, quad, width, height, colour, Color::White(), batch_, 0,
                   Feather{frameFeather_, {1, 1}});
  Submit(batch_);
}

void Renderer::DrawParticles(const anim::ParticleSystem& particles, const Frame& frame) {
  ApplyClip(frame);
  for (const anim::Particle& p : particles.Particles()) {
    const engine::Vector3 world = particles.WorldPosition(p);
    const Vector2 at = ui::CanvasToScreen({world.x, world.y}, frame.width, frame.height);
    const float half = std::max(1.0f, p.size * frame.scale * 0.5f);
    const SDL_Color c = ToSdlColor(p.color);
    const Vector2 a{at.x - half, at.y - half}, b{at.x + half, at.y - half},
        d{at.x - half, at.y + half}, e{at.x + half, at.y + half};
    batch_.Add(a, b, e, c);
    batch_.Add(a, e, d, c);
  }
  Submit(batch_);
}

bool Renderer::SaveScreenshot(const std::filesystem::path& png, std::string* error) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
    if (error) *error = std::string("cannot read the render size: ") + SDL_GetError();
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    if (error) *error = std::string("cannot make a surface: ") + SDL_GetError();
    return false;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                 surface->pitch) == 0;
  if (!ok && error) *error = std::string("cannot read the pixels: ") + SDL_GetError();
  if (ok && IMG_SavePNG(surface, png.c_str()) != 0) {
    ok = false;
    if (error) *error = "cannot write " + png.string() + ": " + IMG_GetError();
  }
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace vk::render
