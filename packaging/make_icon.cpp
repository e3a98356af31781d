// Draws the desktop icon from the game's own sprite book, so the icon and the game never drift
// apart: make_icon SPRITES_JSON OUT [SIZE]. OUT is a PNG, or an .svg for the scalable icon: the
// same triangles written as vector paths. Runs at build time on SDL's offscreen driver.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "look/Look.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shapes.h"
#include "platform/render/SpriteBook.h"

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "make_icon: %s\n", why.c_str());
  return 1;
}

SDL_Color Sdl(vk::engine::Color c) {
  auto byte = [](float v) { return Uint8(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// One path per run of triangles of one colour, painted in the batch's order. Within a path the
// triangles are filled as one shape, so the renderer's anti-aliasing leaves no seams between
// neighbours; all are turned the same way round so that overlaps add up rather than cancel.
bool WriteSvg(const std::vector<SDL_Vertex>& vertices, int size, const std::string& file,
              std::string* error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size
      << "\" viewBox=\"0 0 " << size << " " << size << "\">\n";
  auto coordinate = [](float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(v));
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? std::string("0") : s;
  };
  auto point = [&](const SDL_FPoint& p) { return coordinate(p.x) + " " + coordinate(p.y); };
  SDL_Color open{};
  bool inPath = false;
  for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
    const SDL_Color c = vertices[i].color;
    if (c.a == 0) continue;
    if (!inPath || c.r != open.r || c.g != open.g || c.b != open.b || c.a != open.a) {
      if (inPath) out << "\"/>\n";
      char fill[64];
      std::snprintf(fill, sizeof fill, "<path fill=\"#%02x%02x%02x\"", c.r, c.g, c.b);
      out << fill;
      if (c.a != 255) out << " fill-opacity=\"" << coordinate(float(c.a) / 255.0f) << "\"";
      out << " d=\"";
      open = c;
      inPath = true;
    }
    SDL_FPoint a = vertices[i].position, b = vertices[i + 1].position, d = vertices[i + 2].position;
    if ((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x) < 0) std::swap(b, d);
    out << "M" << point(a) << "L" << point(b) << "L" << point(d) << "Z";
  }
  if (inPath) out << "\"/>\n";
  out << "</svg>\n";
  out.close();
  if (!out) {
    *error = "cannot write " + file;
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vk;
  if (argc < 3) return Fail("usage: make_icon SPRITES_JSON OUT.png|OUT.svg [SIZE]");
  const int size = argc > 3 ? std::atoi(argv[3]) : 256;
  if (size < 16 || size > 1024) return Fail("the size must be 16 to 1024 pixels");
  std::string error;
  const auto book = render::SpriteBook::Load(argv[1], &error);
  if (!book) return Fail(error);
  const render::Sprite* gun = book->Find("ico_gun");
  const render::Sprite* coin = book->Find("ico_coin");
  if (!gun || !coin) return Fail("the sprite book has no ico_gun or ico_coin");

  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto target = render::OffscreenTarget::Create(size, size, &error);
  if (!target) return Fail(error);
  auto renderer = render::Renderer::Create(target->Renderer(), &error);
  if (!renderer) return Fail(error);
  SDL_Renderer* sdl = target->Renderer();
  // A texture of our own keeps the alpha that a window's surface would drop: round corners.
  SDL_Texture* canvas =
      SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size, size);
  if (!canvas || SDL_SetRenderTarget(sdl, canvas) != 0) return Fail(SDL_GetError());
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  SDL_RenderClear(sdl);

  const float s = float(size);
  auto quad = [&](float x, float y, float w, float h) {  // top-left corner, pixels
    return render::ScreenQuad{{x, y + h}, {w, 0}, {0, -h}};
  };
  render::TriangleBatch batch;
  const render::ScreenQuad whole = quad(0, 0, s, s);
  std::vector<engine::Vector2> outline;
  // Radii in box units of 100 across, so a unit is s / 100 pixels.
  render::RoundedOutline(whole, 100, 100, 22, render::ArcSteps(22 * s / 100, 90), outline);
  batch.Fan(whole.At(0.5f, 0.5f), outline, true, Sdl(look::colour::kCard));
  const render::ScreenQuad inner = quad(s * 0.06f, s * 0.06f, s * 0.88f, s * 0.88f);
  render::RoundedOutline(inner, 100, 100, 18, render::ArcSteps(18 * s * 0.88f / 100, 90), outline);
  batch.Fan(inner.At(0.5f, 0.5f), outline, true, Sdl(look::colour::kCardRaised));
  const engine::Color white = engine::Color::White();
  render::TessellateSprite(*gun, quad(s * 0.12f, s * 0.14f, s * 0.76f, s * 0.76f), 100, 100,
                           look::colour::kText, white, batch, s * 0.76f);
  render::TessellateSprite(*coin, quad(s * 0.58f, s * 0.58f, s * 0.34f, s * 0.34f), 100, 100,
                           look::colour::kMoney, white, batch, s * 0.34f);
  std::vector<SDL_Vertex>& vertices = batch.Vertices();
  bool saved = false;
  if (EndsWith(argv[2], ".svg")) {
    saved = WriteSvg(vertices, size, argv[2], &error);
  } else {
    SDL_RenderGeometry(sdl, nullptr, vertices.data(), int(vertices.size()), nullptr, 0);
    saved = renderer->SaveScreenshot(argv[2], &error);
  }
  SDL_SetRenderTarget(sdl, nullptr);
  SDL_DestroyTexture(canvas);
  return saved ? 0 : Fail(error);
}
