#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Shapes.h"

namespace vk::render {

// One shape of a sprite, in the designer's 100 × 100 box (x right, y down, like a drawing program).
struct SpriteLayer {
  enum class Kind { Ellipse, Ring, Rect, Polygon, Line, Star };
  Kind kind = Kind::Ellipse;
  // "tint" layers take the Image's colour; the others keep their own.
  bool tint = false;
  engine::Color color = engine::Color::White();
  engine::Vector2 at{50, 50};  // centre of ellipses, rings, rects and stars
  engine::Vector2 size;        // ellipse diameters, rect width and height
  float radius = 0;            // ring and star outer radius, rect corner radius
  float inner = 0;             // ring and star inner radius
  float arcStart = 0;          // ring: degrees from twelve o'clock, clockwise
  float arcSweep = 360;
  int spikes = 5;
  std::vector<engine::Vector2> points;  // polygon corners, line path
  float width = 0;                      // line thickness
  bool roundCaps = true;
  float rotation = 0;  // degrees clockwise about `pivot`
  engine::Vector2 pivot{50, 50};
};

struct Sprite {
  std::string name;
  std::vector<SpriteLayer> layers;
};

// How a stretchable box sprite (a button face, a window) is drawn: it fills its rect whatever the
// aspect, so it cannot be made of icon layers.
enum class BoxStyle { Rounded, Pill };

// The game's icons as layered flat shapes, read from assets/Sprites/sprites.json. A book either
// loads whole or not at all, so a half-broken file never shows half an icon set.
class SpriteBook {
 public:
  // `fileName` only names the source in error messages.
  static std::optional<SpriteBook> Parse(std::string_view json, std::string_view fileName,
                                         std::string* error);
  static std::optional<SpriteBook> Load(const std::filesystem::path& file, std::string* error);

  const Sprite* Find(std::string_view name) const;
  // nullptr when the name is not a box.
  const BoxStyle* FindBox(std::string_view name) const;
  // A box's own face colour, multiplied with the Image's; nullopt: the Image's colour alone.
  std::optional<engine::Color> BoxColour(std::string_view name) const;
  // The sprite that rich text shows for <sprite=index>; nullptr outside the table.
  const Sprite* Inline(int index) const;
  std::vector<std::string> Names() const;
  size_t Size() const { return sprites_.size(); }

 private:
  std::map<std::string, Sprite, std::less<>> sprites_;
  std::map<std::string, BoxStyle, std::less<>> boxes_;
  std::map<std::string, engine::Color, std::less<>> boxColours_;
  std::vector<std::string> inline_;
};

// The sprite's triangles, its 100 × 100 box fitted centred into a `width` × `height` rect (units
// of the caller's choice) on screen as `quad`, so icons keep their proportions in any rect.
// `imageColor` fills "tint" layers and lends its alpha to the others; `tint` (a pressed or
// disabled state) multiplies everything. `pixelsAcross` is the rect's width on screen when `quad`
// is not in pixels, so that curves get the segments their real size needs. `feather`, in the
// units of `quad`, gives every shape a soft rim.
void TessellateSprite(const Sprite& sprite, const ScreenQuad& quad, float width, float height,
                      engine::Color imageColor, engine::Color tint, TriangleBatch& out,
                      float pixelsAcross = 0, const Feather& feather = {});

}  // namespace vk::render
