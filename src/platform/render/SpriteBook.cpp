/*
 * Turns a JSON description of sprites, boxes and colours into a lookup table, or into one message
 * saying what is wrong and where. Load reads a file's bytes and hands them to Parse, which builds
 * the JSON tree and gives it to a Reader. The Reader checks and converts the tree section by
 * section, remembering which sprite and layer it is in so that errors can name them. The first
 * mistake throws, and Parse turns that into an error string and an empty result. After a
 * successful parse the lookup methods answer from the stored maps.
 */
#include "platform/render/SpriteBook.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace vk::render {

using engine::Color;
using engine::Vector2;
using Json = nlohmann::json;

namespace {

// Thrown inside the parser only, with the message a designer reads; Parse turns it into an error.
struct BookError {
  std::string message;
};

// Being noreturn lets callers carry on after a failed check as if it had passed, for example
// dereferencing an optional straight after testing it.
[[noreturn]] void Fail(std::string message) {
  throw BookError{std::move(message)};
}

// Filled by the Reader and moved into the book once the whole file has been read. The transparent
// std::less<> allows lookup by string_view without building a std::string.
struct BookParts {
  std::map<std::string, Sprite, std::less<>> sprites;
  std::map<std::string, BoxStyle, std::less<>> boxes;
  std::map<std::string, Color, std::less<>> boxColours;
  std::vector<std::string> inlineNames;
};

struct Shape {
  SpriteLayer::Kind kind;
  std::set<std::string> keys;  // beyond shape, colour, rotate, pivot
};

// The format's vocabulary: which kind a shape name makes and which extra keys it may carry. A key
// that ReadLayer should accept must be listed here too, or its unknown-key check refuses the file
// first.
const std::map<std::string, Shape, std::less<>>& Shapes() {
  using K = SpriteLayer::Kind;
  static const std::map<std::string, Shape, std::less<>> shapes{
      {"circle", {K::Ellipse, {"at", "r"}}},
      {"ellipse", {K::Ellipse, {"at", "size"}}},
      {"ring", {K::Ring, {"at", "r", "inner", "arc"}}},
      {"rect", {K::Rect, {"at", "size", "radius"}}},
      {"polygon", {K::Polygon, {"points"}}},
      {"line", {K::Line, {"points", "width", "caps"}}},
      {"star", {K::Star, {"at", "r", "inner", "spikes"}}},
  };
  return shapes;
}

// Takes seven or nine characters. The loop reads pairs at offsets 1, 3, 5 and, with alpha, 7:
// "#ff8000" gives 255, 128, 0 and keeps the preset alpha of 255, so a colour without alpha is
// opaque.
std::optional<Color> ParseHex(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  unsigned value[4] = {0, 0, 0, 255};
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const std::string pair(text.substr(i + 1, 2));
    // Checked before std::stoul, which would accept a sign or leading space and throws its own
    // exception type on no digits; Parse does not catch that type.
    if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
    value[i / 2] = unsigned(std::stoul(pair, nullptr, 16));
  }
  return Color(float(value[0]) / 255, float(value[1]) / 255, float(value[2]) / 255,
               float(value[3]) / 255);
}

// Serves one file. file_, sprite_, layer_ and shape_ hold the current position for error messages,
// and palette_ holds the named colours read so far.
class Reader {
 public:
  explicit Reader(std::string_view fileName) : file_(fileName) {}

  // The order matters: the palette comes first because layers and box faces look colours up in it,
  // and sprites come before boxes and inline because both are checked against the sprite names.
  BookParts Read(const Json& root) {
    if (!root.is_object()) Fail(Where() + "the file must hold one JSON object");
    for (const auto& [key, value] : root.items())
      if (key != "palette" && key != "inline" && key != "boxes" && key != "sprites")
        Fail(Where() + fmt::format("unknown section '{}'", key));
    if (root.contains("palette")) ReadPalette(root["palette"]);
    BookParts parts;
    if (!root.contains("sprites") || !root["sprites"].is_object() || root["sprites"].empty())
      Fail(Where() + "'sprites' must be an object of named sprites");
    for (const auto& [name, layers] : root["sprites"].items())
      parts.sprites.emplace(name, ReadSprite(name, layers));
    if (root.contains("boxes")) {
      const Json& boxes = root["boxes"];
      if (!boxes.is_object()) Fail(Where() + "'boxes' must map names to \"rounded\" or \"pill\"");
      for (const auto& [name, value] : boxes.items()) {
        // "rounded" / "pill", or {"style": ..., "colour": ...} for a face with its own colour,
        // for buttons whose state shows as a change of sprite name alone.
        const Json& style = value.is_object() ? Required(value, "style") : value;
        // Comparing a JSON value of another type with a string is simply false, so a number or
        // list here ends in the error below instead of a type exception.
        if (style == "rounded")
          parts.boxes.emplace(name, BoxStyle::Rounded);
        else if (style == "pill")
          parts.boxes.emplace(name, BoxStyle::Pill);
        else
          Fail(Where() + fmt::format("box '{}' must be \"rounded\" or \"pill\"", name));
        if (value.is_object() && value.contains("colour")) {
          // A scratch layer, there to reuse ReadColour. A face coloured "tint" gets no entry, so
          // BoxColour answers for it as for a box without a colour.
          SpriteLayer face;
          ReadColour(value, face);
          if (!face.tint) parts.boxColours.emplace(name, face.color);
        }
        if (parts.sprites.count(name))
          Fail(Where() + fmt::format("'{}' is both a box and a sprite", name));
      }
    }
    if (root.contains("inline")) {
      const Json& table = root["inline"];
      if (!table.is_array()) Fail(Where() + "'inline' must be a list of sprite names");
      for (const Json& name : table) {
        // The type test must come first: get<std::string>() on a non-string throws a JSON
        // exception, which Parse does not catch around the Reader.
        if (!name.is_string() || !parts.sprites.count(name.get<std::string>()))
          Fail(Where() + fmt::format("inline entry {} is not a sprite of the book", name.dump()));
        // List order and repeats are kept, since Inline() finds a sprite by its position here.
        parts.inlineNames.push_back(name.get<std::string>());
      }
    }
    return parts;
  }

 private:
  // Builds the prefix of a message, such as "book.json: sprite 'coin' layer 2 (ring): ". Layers
  // count from 1 in the text though layer_ counts from 0. The trailing space after the sprite or
  // layer is overwritten with the colon.
  std::string Where() const {
    std::string out = file_ + ": ";
    if (!sprite_.empty()) out += fmt::format("sprite '{}' ", sprite_);
    if (layer_ >= 0) out += fmt::format("layer {} ({}) ", layer_ + 1, shape_);
    if (!sprite_.empty()) out.back() = ':', out += ' ';
    return out;
  }

  void ReadPalette(const Json& palette) {
    if (!palette.is_object()) Fail(Where() + "'palette' must map names to \"#RRGGBB[AA]\"");
    for (const auto& [name, value] : palette.items()) {
      const auto colour = value.is_string() ? ParseHex(value.get<std::string>()) : std::nullopt;
      if (!colour)
        Fail(Where() +
             fmt::format("palette colour '{}' must be \"#RRGGBB\" or \"#RRGGBBAA\", not {}", name,
                         value.dump()));
      palette_.emplace(name, *colour);
    }
  }

  Sprite ReadSprite(const std::string& name, const Json& layers) {
    sprite_ = name;
    // No layer yet, so a complaint about the list itself names the sprite alone.
    layer_ = -1;
    if (!layers.is_array() || layers.empty()) Fail(Where() + "must be a non-empty list of layers");
    Sprite sprite{name, {}};
    for (size_t i = 0; i < layers.size(); ++i) {
      layer_ = int(i);
      // Stands in until ReadLayer knows the shape; otherwise an error would show the previous
      // layer's shape.
      shape_ = "?";
      sprite.layers.push_back(ReadLayer(layers[i]));
    }
    // Without this reset, errors in the boxes or inline sections would be blamed on the last
    // sprite read.
    sprite_.clear();
    layer_ = -1;
    return sprite;
  }

  SpriteLayer ReadLayer(const Json& j) {
    if (!j.is_object()) Fail(Where() + "a layer must be an object");
    if (!j.contains("shape") || !j["shape"].is_string())
      Fail(Where() + "needs a \"shape\" (circle, ellipse, ring, rect, polygon, line, star)");
    shape_ = j["shape"].get<std::string>();
    const auto found = Shapes().find(shape_);
    if (found == Shapes().end()) Fail(Where() + fmt::format("unknown shape '{}'", shape_));
    const Shape& shape = found->second;
    // A misspelt key is an error rather than being silently ignored.
    for (const auto& [key, value] : j.items())
      if (key != "shape" && key != "colour" && key != "rotate" && key != "pivot" &&
          !shape.keys.count(key))
        Fail(Where() + fmt::format("unknown key '{}'", key));

    SpriteLayer layer;
    layer.kind = shape.kind;
    ReadColour(j, layer);
    using K = SpriteLayer::Kind;
    if (shape.kind == K::Polygon || shape.kind == K::Line) {
      // The minimum also guarantees that points[0] exists for the bounding box below.
      layer.points = Points(j, shape.kind == K::Polygon ? 3 : 2);
      Vector2 lo = layer.points[0], hi = layer.points[0];
      for (const Vector2 p : layer.points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
      // Turns about the middle of the bounding box, not the mean of the points: (0,0), (4,0),
      // (0,2) give (2,1).
      layer.pivot = (lo + hi) * 0.5f;
    } else {
      layer.at = Pair(j, "at");
      layer.pivot = layer.at;
    }
    switch (shape.kind) {
      case K::Ellipse:
        if (shape_ == "circle") {
          layer.radius = Positive(j, "r");
          // A circle is stored as an ellipse as wide as its diameter: r 3 becomes size 6 by 6.
          layer.size = {layer.radius * 2, layer.radius * 2};
        } else {
          layer.size = Pair(j, "size");
          if (layer.size.x <= 0 || layer.size.y <= 0) Fail(Where() + "'size' must be positive");
        }
        break;
      case K::Ring:
      case K::Star:
        layer.radius = Positive(j, "r");
        layer.inner = Number(j, "inner");
        if (layer.inner < 0 || layer.inner >= layer.radius)
          Fail(Where() + "'inner' must be at least 0 and smaller than 'r'");
        // Rings alone get here with an arc, as the table of shapes does not list that key for
        // stars.
        if (j.contains("arc")) {
          const Vector2 arc = Pair(j, "arc");
          layer.arcStart = arc.x;
          layer.arcSweep = arc.y;
          if (arc.y == 0 || std::abs(arc.y) > 360)
            Fail(Where() + "'arc' is [start, sweep] with a sweep of -360..360 degrees, not 0");
        }
        if (shape.kind == K::Star) {
          const Json& spikes = Required(j, "spikes");
          // The integer test refuses 5.0 as well as 5.5, because the JSON library keeps both as
          // floating point.
          if (!spikes.is_number_integer() || spikes.get<int>() < 3 || spikes.get<int>() > 64)
            Fail(Where() + "'spikes' must be a whole number from 3 to 64");
          layer.spikes = spikes.get<int>();
        }
        break;
      case K::Rect:
        layer.size = Pair(j, "size");
        if (layer.size.x <= 0 || layer.size.y <= 0) Fail(Where() + "'size' must be positive");
        if (j.contains("radius")) layer.radius = Number(j, "radius");
        if (layer.radius < 0) Fail(Where() + "'radius' must not be negative");
        break;
      case K::Line:
        layer.width = Positive(j, "width");
        if (j.contains("caps")) {
          if (j["caps"] != "round" && j["caps"] != "butt")
            Fail(Where() + "'caps' must be \"round\" or \"butt\"");
          layer.roundCaps = j["caps"] == "round";
        }
        break;
      case K::Polygon:
        break;
    }
    if (j.contains("rotate")) layer.rotation = Number(j, "rotate");
    // Read last so that an explicit pivot replaces the default chosen from the points or from
    // 'at'.
    if (j.contains("pivot")) layer.pivot = Pair(j, "pivot");
    return layer;
  }

  // Tries "tint", then hex, then the palette, so a palette entry named "tint" can't be reached.
  // For "tint" the layer's color is left as it was.
  void ReadColour(const Json& j, SpriteLayer& layer) {
    const Json& value = Required(j, "colour");
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    if (text == "tint") {
      layer.tint = true;
      return;
    }
    if (const auto hex = ParseHex(text)) {
      layer.color = *hex;
      return;
    }
    if (const auto named = palette_.find(text); named != palette_.end()) {
      layer.color = named->second;
      return;
    }
    Fail(Where() +
         fmt::format("colour {} is not \"#RRGGBB[AA]\", \"tint\" or a palette name", value.dump()));
  }

  // The presence check has to come first, because operator[] on a const JSON object does not check
  // for a missing key. The reference points into the caller's tree.
  const Json& Required(const Json& j, const char* key) {
    if (!j.contains(key)) Fail(Where() + fmt::format("needs '{}'", key));
    return j[key];
  }

  // Checked as the float it becomes: 1e39 is a finite double but an infinite float (and the
  // narrowing itself is undefined).
  static bool IsFloat(const Json& value) {
    return value.is_number() && std::fabs(value.get<double>()) <= FLT_MAX;
  }

  float Number(const Json& j, const char* key) {
    const Json& value = Required(j, key);
    if (!IsFloat(value))
      Fail(Where() + fmt::format("'{}' must be a number within the range of a float, not {}", key,
                                 value.dump()));
    return value.get<float>();
  }

  float Positive(const Json& j, const char* key) {
    const float value = Number(j, key);
    if (value <= 0) Fail(Where() + fmt::format("'{}' must be positive", key));
    return value;
  }

  // The size is tested before the elements are indexed. The text in `what` names the value in the
  // message, either a quoted key or "point 3".
  Vector2 PairOf(const Json& value, const std::string& what) {
    if (!value.is_array() || value.size() != 2 || !IsFloat(value[0]) || !IsFloat(value[1]))
      Fail(Where() + fmt::format("{} must be [x, y], not {}", what, value.dump()));
    return {value[0].get<float>(), value[1].get<float>()};
  }

  Vector2 Pair(const Json& j, const char* key) {
    return PairOf(Required(j, key), fmt::format("'{}'", key));
  }

  std::vector<Vector2> Points(const Json& j, size_t minimum) {
    const Json& value = Required(j, "points");
    if (!value.is_array() || value.size() < minimum)
      Fail(Where() + fmt::format("'points' must list at least {} [x, y] points", minimum));
    std::vector<Vector2> out;
    for (size_t i = 0; i < value.size(); ++i)
      out.push_back(PairOf(value[i], fmt::format("point {}", i + 1)));
    return out;
  }

  std::string file_;
  std::string sprite_;
  int layer_ = -1;
  std::string shape_;
  std::map<std::string, Color, std::less<>> palette_;
};

}  // namespace

// Syntax errors are caught in the first try and content errors in the second. `error` may be null
// and is written on failure alone.
std::optional<SpriteBook> SpriteBook::Parse(std::string_view json, std::string_view fileName,
                                            std::string* error) {
  Json root;
  try {
    root = Json::parse(json);
  } catch (const Json::exception& e) {
    if (error) *error = fmt::format("{}: not valid JSON: {}", fileName, e.what());
    return std::nullopt;
  }
  try {
    // Read either returns complete parts or throws, so a half-filled book is never returned.
    BookParts parts = Reader(fileName).Read(root);
    SpriteBook book;
    book.sprites_ = std::move(parts.sprites);
    book.boxes_ = std::move(parts.boxes);
    book.boxColours_ = std::move(parts.boxColours);
    book.inline_ = std::move(parts.inlineNames);
    return book;
  } catch (const BookError& e) {
    if (error) *error = e.message;
  }
  return std::nullopt;
}

std::optional<SpriteBook> SpriteBook::Load(const std::filesystem::path& file, std::string* error) {
  // Binary mode keeps the bytes as they are on disk. An empty file opens fine and then fails in
  // Parse as invalid JSON.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = file.string() + ": cannot be opened";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string(), error);
}

// Null for an unknown name. The pointer leads into the book's own storage, so it must not outlive
// the book.
const Sprite* SpriteBook::Find(std::string_view name) const {
  const auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

// An empty result means either that there is no such box or that the box has no colour of its own;
// FindBox tells the two apart.
std::optional<Color> SpriteBook::BoxColour(std::string_view name) const {
  const auto it = boxColours_.find(name);
  if (it == boxColours_.end()) return std::nullopt;
  return it->second;
}

const BoxStyle* SpriteBook::FindBox(std::string_view name) const {
  const auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : &it->second;
}

// An index below zero or past the list gives null. Read has already checked that each listed name
// is a sprite.
const Sprite* SpriteBook::Inline(int index) const {
  if (index < 0 || size_t(index) >= inline_.size()) return nullptr;
  return Find(inline_[size_t(index)]);
}

std::vector<std::string> SpriteBook::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, sprite] : sprites_) out.push_back(name);
  return out;
}

}  // namespace vk::render
