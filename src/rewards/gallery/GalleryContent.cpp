/*
 * Turns the gallery's JSON text into a GalleryContent in which each value has been checked.
 * Loading finds the asset, reads its text and hands it to the parser, which wraps each JSON object
 * in a reader that knows its place in the document. The first broken rule throws a fault that
 * unwinds straight to the parser, so one error is reported at a time. The caller gets either
 * complete content with an empty error, or an error with default content.
 */
#include "rewards/gallery/GalleryContent.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"

namespace vk::gallery {

namespace {

using nlohmann::json;

// Carries the finished message from Reader::Fail to the catch in ParseGalleryContent and goes no
// further. It is not a std::exception, so a handler for those would miss it.
struct Fault {
  std::string what;
};

// Reads one JSON object, naming the place of every fault ("guns[2]").
class Reader {
 public:
  // Only a reference to the object is kept, so the parsed document must outlive the reader.
  // Checking for an object here lets the lookups below assume one.
  Reader(const json& obj, std::string where) : obj_(obj), where_(std::move(where)) {
    if (!obj_.is_object()) Fail("must be an object");
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw Fault{where_.empty() ? what : where_ + ": " + what};
  }
  const std::string& Where() const { return where_; }

  // A key set to null counts as absent: "damage": null gives the default damage, and "hp": null is
  // reported as missing.
  const json* Find(const char* key) const {
    const auto it = obj_.find(key);
    return it == obj_.end() || it->is_null() ? nullptr : &*it;
  }
  const json& Need(const char* key) const {
    if (const json* v = Find(key)) return *v;
    Fail(fmt::format("missing \"{}\"", key));
  }

  std::string Text(const char* key) const {
    const json& v = Need(key);
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
      Fail(fmt::format("\"{}\" must be a non-empty text", key));
    return v.get<std::string>();
  }
  float Number(const char* key, float lo, float hi, std::optional<float> fallback = {}) const {
    const json* v = Find(key);
    // The fallback is returned without a range check, so callers must pass one that fits their own
    // limits.
    if (!v && fallback) return *fallback;
    if (!v) Fail(fmt::format("missing \"{}\"", key));
    // The limits are compared as floats on purpose. 0.05 in the text rounds to exactly 0.05f and
    // passes a lower limit of 0.05f; compared as a double it would be slightly smaller and be
    // refused.
    if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<float>() < lo ||
        v->get<float>() > hi)
      Fail(fmt::format("\"{}\" must be a number from {} to {}", key, lo, hi));
    return v->get<float>();
  }
  int Whole(const char* key, int lo, int hi, std::optional<int> fallback = {}) const {
    const json* v = Find(key);
    if (!v && fallback) return *fallback;
    if (!v) Fail(fmt::format("missing \"{}\"", key));
    // The JSON type decides, so 3.0 is refused although its value is whole. The range is tested in
    // 64 bits before narrowing: 4294967297 cut to 32 bits would become 1 and slip through.
    if (!v->is_number_integer() || v->get<int64_t>() < lo || v->get<int64_t>() > hi)
      Fail(fmt::format("\"{}\" must be a whole number from {} to {}", key, lo, hi));
    return int(v->get<int64_t>());
  }
  bool Flag(const char* key, bool fallback) const {
    const json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(fmt::format("\"{}\" must be true or false", key));
    return v->get<bool>();
  }
  std::vector<float> Numbers(const char* key, size_t count, float lo, float hi) const {
    const json& v = Need(key);
    if (!v.is_array() || v.size() != count)
      Fail(fmt::format("\"{}\" must be a list of {} numbers", key, count));
    std::vector<float> out;
    for (const json& n : v) {
      if (!n.is_number() || !std::isfinite(n.get<double>()) || n.get<float>() < lo ||
          n.get<float>() > hi)
        Fail(fmt::format("\"{}\" must hold numbers from {} to {}", key, lo, hi));
      out.push_back(n.get<float>());
    }
    return out;
  }
  engine::Vector3 Vector(const char* key, float lo, float hi) const {
    const auto n = Numbers(key, 3, lo, hi);
    return {n[0], n[1], n[2]};
  }
  engine::Color Colour(const char* key) const {
    return ParseColour(Need(key), fmt::format("\"{}\"", key));
  }
  // Takes the value itself rather than a key, so it also serves the entries of a list. The caller
  // supplies the label for the message, quotes included.
  engine::Color ParseColour(const json& v, const std::string& what) const {
    engine::Color c;
    if (!v.is_string() || !engine::Color::FromHex(v.get_ref<const std::string&>().c_str(), &c))
      Fail(fmt::format("{} must be a colour \"#RRGGBB\"", what));
    return c;
  }
  const json& List(const char* key, size_t minimum) const {
    const json& v = Need(key);
    if (!v.is_array() || v.size() < minimum)
      Fail(fmt::format("\"{}\" must be a list of at least {}", key, minimum));
    return v;
  }

 private:
  const json& obj_;
  std::string where_;
};

// Maps a text to an enum value by exact, case-sensitive match. A value that is not a text falls
// through to the same error as an unknown name, which lists the accepted names in the order given.
template <typename E>
E Choice(const Reader& r, const char* key, std::initializer_list<std::pair<const char*, E>> names,
         std::optional<E> fallback = {}) {
  if (!r.Find(key) && fallback) return *fallback;
  const json& v = r.Need(key);
  if (v.is_string())
    for (const auto& [name, value] : names)
      if (v.get_ref<const std::string&>() == name) return value;
  std::string all;
  for (const auto& [name, value] : names)
    all += fmt::format("{}\"{}\"", all.empty() ? "" : ", ", name);
  // Fail never returns, which is why no return follows.
  r.Fail(fmt::format("\"{}\" must be one of {}", key, all));
}

GalleryGunData ReadGun(const Reader& r) {
  GalleryGunData g;
  g.nameGun = r.Text("nameGun");
  g.gun = Choice<GunKind>(r, "gun",
                          {{"undefined", GunKind::undefined},
                           {"c1911", GunKind::c1911},
                           {"ak47", GunKind::ak47},
                           {"rpg7", GunKind::rpg7},
                           {"m249", GunKind::m249},
                           {"m134", GunKind::m134},
                           {"gravityGun", GunKind::gravityGun},
                           {"trackPoint", GunKind::trackPoint},
                           {"sciFi_1", GunKind::sciFi_1},
                           {"sciFi_2", GunKind::sciFi_2}});
  g.icon = r.Text("icon");
  g.countBullets = float(r.Whole("countBullets", 1, 40));
  g.projectile = Choice<typeProjectile>(
      r, "projectile", {{"ray", typeProjectile::ray}, {"physBullet", typeProjectile::physBullet}});
  const auto spread = r.Numbers("randomSpread", 2, 0, 2);
  g.randomSpread = {spread[0], spread[1]};
  // Shoot draws the upward kick from 0.1 to this y, so a smaller y would turn that range upside
  // down. The list check above only guarantees 0 to 2.
  if (g.randomSpread.y < 0.1f) r.Fail("\"randomSpread\" y must be at least 0.1 (the least kick)");
  g.damage = r.Whole("damage", 1, 100, 1);
  g.hideMuzle = r.Flag("hideMuzle", false);
  g.muzzleFlash = r.Flag("muzzleFlash", true);
  g.shells = r.Flag("shells", true);
  // Without the key the default colour from GalleryGunData stays.
  if (r.Find("flashColour")) g.flashColour = r.Colour("flashColour");
  g.projectileSpeed = r.Number("projectileSpeed", 1, 200, 30);
  return g;
}

TargetData ReadTarget(const Reader& r) {
  TargetData t;
  t.name = r.Text("name");
  t.hp = r.Whole("hp", 1, 5);
  t.shape = Choice<TargetShape>(
      r, "shape",
      {{"board", TargetShape::Board}, {"disc", TargetShape::Disc}, {"can", TargetShape::Can}});
  t.size = r.Vector("size", 0.05f, 3);
  t.cols = r.Whole("cols", 1, 6, 3);
  t.rows = r.Whole("rows", 1, 6, 3);
  // At least one colour is required because FacePieces picks colours by index modulo the list's
  // size, and an empty list would mean dividing by zero.
  const json& colours = r.List("colours", 1);
  for (const json& c : colours) t.colours.push_back(r.ParseColour(c, "\"colours\""));
  if (r.Find("randomForce")) t.randomForce = r.Vector("randomForce", 0, 20);
  t.hitMe = r.Flag("hitMe", false);
  return t;
}

LocationData ReadLocation(const Reader& r) {
  // The values are matched to LocationData by position, so this order must follow the order of its
  // fields; four of the colours could be swapped without a compile error.
  return {r.Text("name"),   r.Colour("sky"),      r.Colour("floor"),
          r.Colour("wall"), r.Colour("conveyor"), r.Colour("trim")};
}

}  // namespace

GalleryContentResult ParseGalleryContent(std::string_view jsonText, std::string_view sourceName) {
  GalleryContentResult result;
  // With exceptions off, malformed text yields a discarded value instead of a throw, so it is
  // tested before the try block, which catches only Fault.
  const json root = json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    result.error = fmt::format("{}: not valid JSON", sourceName);
    return result;
  }
  try {
    // Valid JSON that is not an object, such as a bare list, fails here with only the source name
    // as its place.
    const Reader top(root, std::string(sourceName));
    GalleryContent& c = result.content;
    c.conveyorSpeed = top.Number("conveyorSpeed", 0.05f, 10);
    c.maxBulletHoles = top.Whole("maxBulletHoles", 1, 500, 40);
    const Reader spawn(top.Need("spawnPoint"), top.Where() + ": spawnPoint");
    c.spawnPosition = spawn.Vector("position", -50, 50);
    c.spawnRotation = spawn.Vector("rotation", -360, 360);

    const json& guns = top.List("guns", 1);
    for (size_t i = 0; i < guns.size(); ++i)
      c.guns.push_back(ReadGun(Reader(guns[i], fmt::format("{}: guns[{}]", sourceName, i))));

    const json& sets = top.Need("targetSets");
    if (!sets.is_array() || sets.size() != kTargetSetCount)
      top.Fail(fmt::format("\"targetSets\" must be a list of exactly {}", kTargetSetCount));
    for (size_t i = 0; i < sets.size(); ++i) {
      // The set's place becomes the prefix for its targets, giving messages such as
      // "assets/Gallery/gallery.json: targetSets[1]: targets[0]: ...".
      const Reader set(sets[i], fmt::format("{}: targetSets[{}]", sourceName, i));
      const json& targets = set.List("targets", 1);
      std::vector<TargetData> list;
      for (size_t k = 0; k < targets.size(); ++k)
        list.push_back(
            ReadTarget(Reader(targets[k], fmt::format("{}: targets[{}]", set.Where(), k))));
      c.targetSets.push_back(std::move(list));
    }

    const json& locations = top.List("locations", 1);
    for (size_t i = 0; i < locations.size(); ++i)
      c.locations.push_back(
          ReadLocation(Reader(locations[i], fmt::format("{}: locations[{}]", sourceName, i))));
  } catch (const Fault& fault) {
    // Drops whatever was filled in before the fault, so a failed result never carries half a
    // gallery.
    result.content = {};
    result.error = fault.what;
  }
  return result;
}

GalleryContentResult LoadGalleryContent() {
  // Resolving first separates a missing asset from one that exists but cannot be read, and
  // supplies the path for the second message.
  const auto path = engine::resources::Resolve(kGalleryResource, {".json"});
  if (!path) return {{}, fmt::format("{}.json: missing from the assets", kGalleryResource)};
  const auto text = engine::resources::LoadText(kGalleryResource);
  if (!text) return {{}, fmt::format("{}: cannot be read", path->string())};
  return ParseGalleryContent(*text, fmt::format("assets/{}.json", kGalleryResource));
}

}  // namespace vk::gallery
