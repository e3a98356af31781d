/*
 * Turns catalogue JSON into checked GunData, or into a single error text. LoadCatalogue finds the
 * resource, LoadCatalogueFile reads its bytes and ParseCatalogue parses them, then ReadCatalogue
 * descends through ReadGun, ReadPart and ReadSolid. Each level lengthens the "where" text it
 * passes down, so the small field readers can name the exact place. The first Fail throws past all
 * the readers to ParseCatalogue, so a half-read catalogue is dropped and not returned.
 */
#include "guns/Catalogue.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/engine/Resources.h"

namespace vk::guns {

namespace {

using nlohmann::json;

constexpr size_t kMaxParts = 100;
// At both limits the product is 1,000,000 * 100 + 100 = 100,000,100, below INT32_MAX; redo this
// sum before raising either one.
constexpr int64_t kMaxCountSteps = 1'000'000;

// The first fault found; unwinds to ParseCatalogue, which turns it into the result's error.
struct Fault {
  std::string what;
};

// Never returns, so callers use the value right after their check. Within this namespace it hides
// vk::Fail, which is why ParseCatalogue spells that one out.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw Fault{where.empty() ? what : where + ": " + what};
}

// A null counts as missing. The result refers into obj, so it lives only as long as the parsed
// root does.
const json& Field(const json& obj, const char* key, const std::string& where) {
  const auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) Fail(where, fmt::format("missing \"{}\"", key));
  return *it;
}

std::string String(const json& obj, const char* key, const std::string& where) {
  const json& v = Field(obj, key, where);
  // The type test has to come first, because get_ref throws on a value that is not a string.
  if (!v.is_string() || v.get_ref<const std::string&>().empty())
    Fail(where, fmt::format("\"{}\" must be a non-empty text", key));
  return v.get<std::string>();
}

// Checked as the float the game keeps: 1e39 is a finite double but an infinite float (and the
// narrowing itself is undefined).
float Number(const json& v, const char* key, const std::string& where) {
  // The negated <= also refuses NaN, which a plain > test would let through.
  if (!v.is_number() || !(std::fabs(v.get<double>()) <= FLT_MAX))
    Fail(where, fmt::format("\"{}\" must be a number within the range of a float", key));
  return v.get<float>();
}

float Number(const json& obj, const char* key, const std::string& where, bool required,
             float fallback) {
  // For an optional number, null means the same as leaving it out; a value that is present still
  // gets the full check.
  if (!required && (!obj.contains(key) || obj[key].is_null())) return fallback;
  return Number(Field(obj, key, where), key, where);
}

float Positive(const json& obj, const char* key, const std::string& where) {
  const float v = Number(Field(obj, key, where), key, where);
  // Tested after the narrowing to float, so 1e-50, which becomes 0 there, is refused too.
  if (v <= 0) Fail(where, fmt::format("\"{}\" must be above 0", key));
  return v;
}

// Prices and incomes: a negative one would pay the player for buying.
float NotNegative(const json& obj, const char* key, const std::string& where, float fallback) {
  const float v = Number(obj, key, where, false, fallback);
  if (v < 0) Fail(where, fmt::format("\"{}\" must not be below 0", key));
  return v;
}

int Integer(const json& obj, const char* key, const std::string& where, int64_t least = INT32_MIN,
            int64_t most = INT32_MAX) {
  const json& v = Field(obj, key, where);
  // A number written as 3.0 is a floating value to the JSON library and is refused here.
  if (!v.is_number_integer()) Fail(where, fmt::format("\"{}\" must be a whole number", key));
  // Unsigned JSON numbers above the signed range would wrap in get<int64_t>.
  if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX))
    Fail(where, fmt::format("\"{}\" must be from {} to {}", key, least, most));
  const auto n = v.get<int64_t>();
  // Compared in 64 bits before the cast, so 3000000000 gives an error and not a wrapped int.
  if (n < least || n > most)
    Fail(where, fmt::format("\"{}\" must be from {} to {}", key, least, most));
  return int(n);
}

engine::Vector3 Vector(const json& obj, const char* key, const std::string& where, bool required,
                       engine::Vector3 fallback) {
  // An optional vector may be absent but not null: a null goes on to Field and fails as missing.
  if (!required && !obj.contains(key)) return fallback;
  const json& v = Field(obj, key, where);
  if (!v.is_array() || v.size() != 3)
    Fail(where, fmt::format("\"{}\" must be a list of three numbers", key));
  return {Number(v[0], key, where), Number(v[1], key, where), Number(v[2], key, where)};
}

// Refusing an empty list here lets later code count on a first entry: each part has at least one
// solid, and thus a renderer for BuildGun to store.
const json& List(const json& obj, const char* key, const std::string& where) {
  const json& v = Field(obj, key, where);
  if (!v.is_array()) Fail(where, fmt::format("\"{}\" must be a list", key));
  if (v.empty()) Fail(where, fmt::format("\"{}\" is empty", key));
  return v;
}

void RequireObject(const json& v, const std::string& where) {
  if (!v.is_object()) Fail(where, "must be an object");
}

// Reads only the dimensions its shape uses; the others keep the SolidData defaults, and a radius
// given to a box is ignored. Position and colour are required, while rotation falls back to zero
// and scale to one.
SolidData ReadSolid(const json& j, const std::string& where) {
  RequireObject(j, where);
  SolidData s;
  const std::string shape = String(j, "shape", where);
  if (shape == "box" || shape == "wedge") {
    s.shape = shape == "box" ? Shape::Box : Shape::Wedge;
    s.size = Vector(j, "size", where, true, {});
    if (s.size.x <= 0 || s.size.y <= 0 || s.size.z <= 0)
      Fail(where, "\"size\" must be above 0 on every axis");
  } else if (shape == "cylinder") {
    s.shape = Shape::Cylinder;
    s.radius = Positive(j, "radius", where);
    s.height = Positive(j, "height", where);
  } else if (shape == "sphere") {
    s.shape = Shape::Sphere;
    s.radius = Positive(j, "radius", where);
  } else {
    Fail(where, fmt::format("unknown shape \"{}\" (box, cylinder, wedge or sphere)", shape));
  }
  s.position = Vector(j, "position", where, true, {});
  s.rotation = Vector(j, "rotation", where, false, {});
  s.scale = Vector(j, "scale", where, false, {1, 1, 1});
  const std::string colour = String(j, "colour", where);
  if (!engine::Color::FromHex(colour.c_str(), &s.colour))
    Fail(where, fmt::format("bad colour \"{}\" (#RRGGBB or #RRGGBBAA)", colour));
  return s;
}

// The row index becomes idParty, so the order of the parts in the file decides their ids. The
// category count must be known by now, since "type" is an index into the gun's tabs.
PartData ReadPart(const json& j, int row, int categoryCount, const std::string& where) {
  RequireObject(j, where);
  PartData p;
  GunPartyInPrefab& g = p.party;
  g.idParty = row;
  g.keyForTranslate = String(j, "keyForTranslate", where);
  g.nameParty = String(j, "nameParty", where);
  const int type = Integer(j, "type", where);
  // With three categories the types 0 to 2 pass. The cast to TypePrefab below relies on this
  // check.
  if (type < 0 || type >= categoryCount)
    Fail(where, fmt::format("\"type\" {} has no category tab (0 to {})", type, categoryCount - 1));
  g.curTypeParty = GunPartyInPrefab::TypePrefab(type);
  const json& mask = Field(j, "maskRange", where);
  // The longer place text makes a fault inside the range read as part 2: "maskRange": missing
  // "min".
  RequireObject(mask, where + ": \"maskRange\"");
  g.MaskRange.Min = Number(mask, "min", where + ": \"maskRange\"", true, 0);
  g.MaskRange.Max = Number(mask, "max", where + ": \"maskRange\"", true, 0);
  g.iconParty = String(j, "icon", where);
  // The row multiplies the steps by its place in the gun (at most kMaxParts) and adds 100; the
  // bound keeps that product far inside an int.
  g.countSteps = Integer(j, "countSteps", where, 1, kMaxCountSteps);
  // The JSON key ends in one s and the member in two. The field is required, so changing the key
  // makes existing catalogues fail.
  g.stepProgress = Positive(j, "stepProgres", where);
  g.countMoneyInSeconds = NotNegative(j, "countMoneyInSeconds", where, 0);
  // A part without this field costs 10 to upgrade, while the income above and the progress below
  // fall back to 0.
  g.priceUpgrade = NotNegative(j, "priceUpgrade", where, 10);
  g.curProgress = NotNegative(j, "curProgres", where, 0);
  const json& piece = List(j, "piece", where);
  for (size_t k = 0; k < piece.size(); ++k)
    p.piece.push_back(ReadSolid(piece[k], fmt::format("{}: piece {}", where, k)));
  return p;
}

// Keeps only ASCII letters and digits, whatever the locale: "Air 2" becomes "Gun_Air2". Bytes of
// accented or non-Latin letters are dropped.
std::string TemplateNameOf(const std::string& gunName) {
  std::string name = "Gun_";
  for (const char c : gunName)
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) name += c;
  return name;
}

// Reads the categories before the parts, because ReadPart checks each type against their number.
// The name is added to the place text as soon as it is known, so later errors show it.
GunData ReadGun(const json& j, int index, const std::string& source) {
  std::string where = fmt::format("{}: gun {}", source, index);
  RequireObject(j, where);
  GunData gun;
  gun.name = String(j, "name", where);
  where += fmt::format(" \"{}\"", gun.name);
  gun.id = Integer(j, "id", where);
  // The ids start at -1: the first gun has -1 and the third has 1. A gun moved within the file
  // therefore needs a new id.
  if (gun.id != index - 1)
    Fail(where, fmt::format("\"id\" is {}, the gun at this place has id {}", gun.id, index - 1));
  gun.icon = String(j, "icon", where);
  gun.templateName = TemplateNameOf(gun.name);
  // Four characters are just the "Gun_" prefix, which means nothing of the name was left.
  if (gun.templateName.size() == 4) Fail(where, "\"name\" needs a letter or digit");

  const json& tabs = List(j, "categories", where);
  if (tabs.size() > 4) Fail(where, fmt::format("{} categories, at most 4", tabs.size()));
  for (size_t k = 0; k < tabs.size(); ++k) {
    const std::string at = fmt::format("{}: category {}", where, k);
    RequireObject(tabs[k], at);
    gun.categories.push_back({String(tabs[k], "name", at), String(tabs[k], "normalIcon", at),
                              String(tabs[k], "activeIcon", at)});
  }

  const json& parts = List(j, "parts", where);
  if (parts.size() > kMaxParts)
    Fail(where, fmt::format("{} parts, at most {}", parts.size(), kMaxParts));
  std::set<std::string> keys;
  for (size_t k = 0; k < parts.size(); ++k) {
    const std::string at = fmt::format("{}: part {}", where, k);
    gun.parts.push_back(ReadPart(parts[k], int(k), int(gun.categories.size()), at));
    // The part's object in the model is named after its key, so two alike would be ambiguous.
    if (!keys.insert(gun.parts.back().party.keyForTranslate).second)
      Fail(at, fmt::format("\"keyForTranslate\" \"{}\" is used twice",
                           gun.parts.back().party.keyForTranslate));
  }

  const json& stops = List(j, "cameraStops", where);
  // The count must match exactly: more stops would write past the fixed array below, fewer would
  // leave default ones in it.
  if (stops.size() != kCameraStopCount)
    Fail(where,
         fmt::format("\"cameraStops\" has {} stops, needs {}", stops.size(), kCameraStopCount));
  for (size_t k = 0; k < stops.size(); ++k) {
    const std::string at = fmt::format("{}: camera stop {}", where, k);
    RequireObject(stops[k], at);
    gun.cameraStops[k] = {Vector(stops[k], "position", at, true, {}),
                          Vector(stops[k], "rotation", at, true, {})};
  }
  return gun;
}

Catalogue ReadCatalogue(const json& root, const std::string& source) {
  if (!root.is_object()) Fail(source, "the catalogue must be an object with \"guns\"");
  const json& guns = List(root, "guns", source);
  Catalogue catalogue;
  // Different names can shrink to one template name: "Air 1" and "Air-1" both give "Gun_Air1", and
  // the second is refused.
  std::set<std::string> templates;
  for (size_t i = 0; i < guns.size(); ++i) {
    catalogue.guns.push_back(ReadGun(guns[i], int(i), source));
    const GunData& gun = catalogue.guns.back();
    if (!templates.insert(gun.templateName).second)
      Fail(fmt::format("{}: gun {} \"{}\"", source, i, gun.name),
           fmt::format("template name \"{}\" is taken by an earlier gun", gun.templateName));
  }
  return catalogue;
}

}  // namespace

CatalogueResult ParseCatalogue(std::string_view jsonText, std::string_view sourceName) {
  const std::string source(sourceName);
  // The false turns off parse exceptions; bad text comes back as a discarded value instead.
  const json root = json::parse(jsonText, nullptr, false);
  if (root.is_discarded()) return vk::Fail(source + ": not valid JSON");
  try {
    return ReadCatalogue(root, source);
  } catch (const Fault& fault) {
    return vk::Fail(fault.what);
  } catch (const std::exception& e) {
    return vk::Fail(fmt::format("{}: {}", source, e.what()));
  }
}

CatalogueResult LoadCatalogueFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return vk::Fail(path.string() + ": cannot be read");
  std::ostringstream text;
  // An empty file leaves the text empty, and ParseCatalogue then reports it as not valid JSON.
  text << in.rdbuf();
  return ParseCatalogue(text.str(), path.string());
}

CatalogueResult LoadCatalogue() {
  const auto path = engine::resources::Resolve(kCatalogueResource, {".json"});
  if (!path) return vk::Fail(fmt::format("{}.json: missing from the assets", kCatalogueResource));
  return LoadCatalogueFile(*path);
}

}  // namespace vk::guns
