/*
 * Takes the gun catalogue from JSON text to live objects and checks each stage. The shipped file
 * is held against a fixed list of names and the translation keys, and its camera stops against the
 * geometry of the parts they show. Parser errors are provoked by damaging a small valid catalogue,
 * one fault at a time, and comparing the whole message. The last tests build templates and camera
 * stops in an engine of their own and compare the objects with the data they came from. Tests of
 * the shipped content share one catalogue, loaded on first use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "guns/Catalogue.h"
#include "guns/CatalogueTemplates.h"
#include "guns/GunPartyPrefab.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Resources.h"
#include "platform/prefs/Prefs.h"
#include "platform/view3d/MeshFilter.h"

using namespace vk;
using guns::GunPartyInPrefab;
using nlohmann::json;

namespace {

// A file that cannot be opened gives an empty string here, not an error. The callers pass the text
// to json::parse, which throws on empty input, so a missing asset still fails the test.
std::string ReadAsset(const std::string& relative) {
  std::ifstream in(engine::resources::AssetsDir() / relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file is loaded on the first call only, but the expectation runs on each call, so a failed
// load is reported in each test that asks. The empty fallback keeps the returned reference valid;
// a loop over its guns would pass without a single check, which is why the expectation matters.
const guns::Catalogue& Shipped() {
  static const guns::CatalogueResult result = guns::LoadCatalogue();
  EXPECT_TRUE(result) << result.error();
  static const guns::Catalogue none;
  return result ? *result : none;
}

// Angle in degrees between two directions of any length. Rounding can push the dot product of two
// unit vectors just past 1, where acos gives NaN, so it is clamped first.
float Angle(engine::Vector3 a, engine::Vector3 b) {
  const float c = engine::Vector3::Dot(a.Normalized(), b.Normalized());
  return std::acos(std::clamp(c, -1.0f, 1.0f)) * math::kRad2Deg;
}

TEST(ShippedCatalogue, MatchesTheUnlockTableAndTheTranslations) {
  const guns::Catalogue& catalogue = Shipped();
  // This has to stop the test, since the loop below uses the same index for names, and a twelfth
  // gun would read past its end.
  ASSERT_EQ(catalogue.guns.size(), 11u);
  const std::vector<std::string> names = {"T 800", "R2-D2", "ARM", "Air",    "Tank",   "RBM",
                                          "RBW",   "D.O.G", "NAO", "Vulkan", "SPAS-12"};

  // Translation keys from the localization table. Tab names and part keys are both looked up in
  // it, so a new tab or part needs its row there too.
  std::set<std::string> keys;
  for (const json& row : json::parse(ReadAsset("Localizations/Localization.json")))
    keys.insert(row.at("Key").get<std::string>());
  // The robots' tabs name robot parts, not a firearm's.
  const std::set<std::string> firearmTabs = {"butt", "barrel", "handle", "rocket"};
  const std::set<std::string> robots = {"T 800", "R2-D2", "ARM", "NAO"};

  // Parts summed over the guns. Each gun may have 6 to 12, which alone would allow 66 to 132 for
  // eleven guns; the bounds after the loop hold the sum to 80 to 110.
  size_t rows = 0;
  for (size_t i = 0; i < catalogue.guns.size(); ++i) {
    const guns::GunData& gun = catalogue.guns[i];
    SCOPED_TRACE(gun.name);
    // Ids run one behind the position: the gun at index 0 has id -1 and the one at index 10 has id
    // 9.
    EXPECT_EQ(gun.id, int(i) - 1);
    EXPECT_EQ(gun.name, names[i]);
    EXPECT_GE(gun.parts.size(), 6u);
    EXPECT_LE(gun.parts.size(), 12u);
    EXPECT_GE(gun.categories.size(), 2u);
    rows += gun.parts.size();
    for (const guns::CategoryPreset& tab : gun.categories) {
      EXPECT_FALSE(robots.count(gun.name) && firearmTabs.count(tab.Name)) << tab.Name;
      EXPECT_TRUE(keys.count(tab.Name)) << tab.Name;
    }
    // A set, so parts of one category count once. With two tabs and parts of type 0 only, it holds
    // just {1}, and its size of 1 against 2 tabs gives the empty tab away.
    std::set<int> used;
    for (const guns::PartData& part : gun.parts) {
      EXPECT_TRUE(keys.count(part.party.keyForTranslate)) << part.party.keyForTranslate;
      used.insert(guns::CategoryNumber(part.party.curTypeParty));
    }
    // Every tab has something to show.
    EXPECT_EQ(used.size(), gun.categories.size());
    EXPECT_EQ(gun.cameraStops.size(), 5u);
  }
  EXPECT_GE(rows, 80u);
  EXPECT_LE(rows, 110u);
  // Template names drop spaces and dots: "T 800" becomes Gun_T800 and "D.O.G", at index 7, becomes
  // Gun_DOG. The list keeps the order of the guns.
  EXPECT_EQ(guns::TemplateNames(catalogue)[0], "Gun_T800");
  EXPECT_EQ(guns::TemplateNames(catalogue)[7], "Gun_DOG");
}

// The stops must frame what they are for: the whole model for stop 4, the category's parts
// for stops 0 to 3.
TEST(ShippedCatalogue, CameraStopsLookAtTheirParts) {
  for (const guns::GunData& gun : Shipped().guns) {
    SCOPED_TRACE(gun.name);
    for (int k = 0; k < 5; ++k) {
      const guns::CameraStopData& stop = gun.cameraStops[size_t(k)];
      engine::Vector3 target;
      int count = 0;
      for (const guns::PartData& part : gun.parts) {
        // Stop k looks at category k + 1, so parts of other categories are skipped. A stop beyond
        // the gun's tabs has no category and takes in the whole gun: with two tabs, stops 2 and 3
        // aim at the middle of all parts.
        if (k < 4 && guns::CategoryNumber(part.party.curTypeParty) != k + 1 &&
            k < int(gun.categories.size()))
          continue;
        // The mean is taken over solids, not parts, so a part built of three solids pulls the
        // target three times as hard as one built of a single solid.
        for (const guns::SolidData& s : part.piece) target += s.position, ++count;
      }
      // The whole-model stop aims at the gun's origin, not at the mean of its solids; a count of 1
      // lets the division below leave the target alone.
      if (k == 4) target = {}, count = 1;
      ASSERT_GT(count, 0);
      target = target / float(count);
      const engine::Vector3 forward =
          engine::Quaternion::Euler(stop.rotation) * engine::Vector3::Forward();
      // The rotation is stored apart from the position, so moving a stop without turning it, or
      // moving the parts, shows up here. The distance check below also keeps the direction
      // meaningful, as it would not be for a stop sitting on its target.
      EXPECT_LT(Angle(forward, target - stop.position), 2.0f) << "stop " << k;
      EXPECT_GT(engine::Vector3::Distance(stop.position, target), 1.0f) << "stop " << k;
    }
  }
}

// A small valid catalogue of two guns; each case breaks one thing of the second gun.
json TwoGuns() {
  // The fields of each part here are enough for the parser: priceUpgrade and countMoneyInSeconds
  // are left out, and the unbroken result must still load.
  const json solid = {
      {"shape", "box"}, {"size", {0.2, 0.2, 0.2}}, {"position", {0, 0, 0}}, {"colour", "#336699"}};
  const json part = {{"keyForTranslate", "part_barrel"},
                     {"nameParty", "Barrel"},
                     {"type", 1},
                     {"maskRange", {{"min", 0}, {"max", 1}}},
                     {"icon", "ico_barrel"},
                     {"countSteps", 10},
                     {"stepProgres", 10},
                     {"piece", {solid}}};
  // The second part needs its own key, because a key may occur once in a gun. Both guns carry the
  // same two keys, so the rule does not reach across guns.
  json stock = part;
  stock["keyForTranslate"] = "part_stock";
  stock["type"] = 0;
  const json stop = {{"position", {0, 0, -3}}, {"rotation", {0, 0, 0}}};
  // Two tabs cover types 0 and 1, one part each, which is why a part of type 3 is refused in the
  // cases below.
  const json tabs = {{{"name", "butt"}, {"normalIcon", "tab_butt"}, {"activeIcon", "tab_butt_on"}},
                     {{"name", "barrel"}, {"normalIcon", "tab_barrel"}, {"activeIcon", "b_on"}}};
  json gun = {{"id", -1},           {"name", "Alpha"},        {"icon", "gun_alpha"},
              {"categories", tabs}, {"parts", {stock, part}}, {"cameraStops", json::array()}};
  for (int k = 0; k < 5; ++k) gun["cameraStops"].push_back(stop);
  // Only id and name change: the id must follow the position, and the name must give a template
  // name not already taken.
  json second = gun;
  second["id"] = 0;
  second["name"] = "Beta";
  return {{"guns", {gun, second}}};
}

TEST(CatalogueChecks, BrokenContentNamesTheGunAndTheField) {
  struct Case {
    const char* label;
    std::function<void(json&)> breakIt;
    const char* error;
  };
  // Each message gives the source, then gun, part and piece counted from 0, then the field. Some
  // values are picked to slip past a simpler check: 2000000000 fits a 32-bit int, so only a range
  // check stops it; 18446744073709551615 is 2^64 - 1, which turns into -1, a possible id, when
  // cast to a signed type; "Al-pha" differs from "Alpha" as a name but gives the same template
  // name once the hyphen is dropped.
  const std::vector<Case> cases = {
      {"missing key", [](json& j) { j["guns"][1]["parts"][1].erase("keyForTranslate"); },
       "src: gun 1 \"Beta\": part 1: missing \"keyForTranslate\""},
      {"missing piece", [](json& j) { j["guns"][1]["parts"][0].erase("piece"); },
       "src: gun 1 \"Beta\": part 0: missing \"piece\""},
      {"no parts", [](json& j) { j["guns"][1]["parts"] = json::array(); },
       "src: gun 1 \"Beta\": \"parts\" is empty"},
      {"four stops", [](json& j) { j["guns"][1]["cameraStops"].erase(0); },
       "src: gun 1 \"Beta\": \"cameraStops\" has 4 stops, needs 5"},
      {"unknown shape", [](json& j) { j["guns"][1]["parts"][1]["piece"][0]["shape"] = "cone"; },
       "src: gun 1 \"Beta\": part 1: piece 0: unknown shape \"cone\" (box, cylinder, wedge or "
       "sphere)"},
      {"bad colour", [](json& j) { j["guns"][1]["parts"][0]["piece"][0]["colour"] = "#33669Z"; },
       "src: gun 1 \"Beta\": part 0: piece 0: bad colour \"#33669Z\" (#RRGGBB or #RRGGBBAA)"},
      {"short vector",
       [](json& j) {
         j["guns"][1]["parts"][0]["piece"][0]["position"] = {1, 2};
       },
       "src: gun 1 \"Beta\": part 0: piece 0: \"position\" must be a list of three numbers"},
      {"type without a tab", [](json& j) { j["guns"][1]["parts"][1]["type"] = 3; },
       "src: gun 1 \"Beta\": part 1: \"type\" 3 has no category tab (0 to 1)"},
      {"text for a number", [](json& j) { j["guns"][1]["parts"][1]["countSteps"] = "ten"; },
       "src: gun 1 \"Beta\": part 1: \"countSteps\" must be a whole number"},
      {"id out of order", [](json& j) { j["guns"][1]["id"] = 4; },
       "src: gun 1 \"Beta\": \"id\" is 4, the gun at this place has id 0"},
      {"same key twice",
       [](json& j) { j["guns"][1]["parts"][1]["keyForTranslate"] = "part_stock"; },
       "src: gun 1 \"Beta\": part 1: \"keyForTranslate\" \"part_stock\" is used twice"},
      {"nameless gun", [](json& j) { j["guns"][1].erase("name"); }, "src: gun 1: missing \"name\""},
      {"same template", [](json& j) { j["guns"][1]["name"] = "Al-pha"; },
       "src: gun 1 \"Al-pha\": template name \"Gun_Alpha\" is taken by an earlier gun"},
      {"guns not a list", [](json& j) { j["guns"] = 5; }, "src: \"guns\" must be a list"},
      {"not an object", [](json& j) { j = json::array(); },
       "src: the catalogue must be an object with \"guns\""},
      // Numbers are checked as what the game keeps them in.
      {"radius beyond a float",
       [](json& j) {
         // 1e39 is a good JSON number and fits a double, but the largest float is about 3.4e38, so
         // it would become infinity once stored.
         j["guns"][1]["parts"][1]["piece"][0] = {
             {"shape", "sphere"}, {"radius", 1e39}, {"position", {0, 0, 0}}, {"colour", "#336699"}};
       },
       "src: gun 1 \"Beta\": part 1: piece 0: \"radius\" must be a number within the range of a "
       "float"},
      {"steps that overflow the row",
       [](json& j) { j["guns"][1]["parts"][1]["countSteps"] = 2000000000; },
       "src: gun 1 \"Beta\": part 1: \"countSteps\" must be from 1 to 1000000"},
      {"no steps", [](json& j) { j["guns"][1]["parts"][1]["countSteps"] = 0; },
       "src: gun 1 \"Beta\": part 1: \"countSteps\" must be from 1 to 1000000"},
      {"id beyond 64 bits", [](json& j) { j["guns"][1]["id"] = 18446744073709551615ull; },
       "src: gun 1 \"Beta\": \"id\" must be from -2147483648 to 2147483647"},
      {"negative price", [](json& j) { j["guns"][1]["parts"][0]["priceUpgrade"] = -5; },
       "src: gun 1 \"Beta\": part 0: \"priceUpgrade\" must not be below 0"},
      {"negative income", [](json& j) { j["guns"][1]["parts"][0]["countMoneyInSeconds"] = -1; },
       "src: gun 1 \"Beta\": part 0: \"countMoneyInSeconds\" must not be below 0"},
  };
  // The unbroken catalogue must load first, otherwise the cases could be failing for a reason of
  // its own and not for the fault they add.
  ASSERT_TRUE(guns::ParseCatalogue(TwoGuns().dump(), "src"));
  for (const Case& c : cases) {
    // A new copy for each case, since breakIt edits in place and faults would otherwise pile up.
    json j = TwoGuns();
    c.breakIt(j);
    const guns::CatalogueResult result = guns::ParseCatalogue(j.dump(), "src");
    ASSERT_FALSE(result) << c.label;
    EXPECT_EQ(result.error(), c.error) << c.label;
  }
}

TEST(CatalogueChecks, JunkNeverCrashes) {
  struct Case {
    guns::CatalogueResult result;
    const char* error;
  };
  // The parser is given the source name only for its messages, while the file loader uses the path
  // itself.
  const Case cases[] = {
      {guns::ParseCatalogue("{not json", "junk.json"), "junk.json: not valid JSON"},
      {guns::ParseCatalogue("", "empty.json"), "empty.json: not valid JSON"},
      {guns::LoadCatalogueFile("/nonexistent/guns.json"), "/nonexistent/guns.json: cannot be read"},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.result) << c.error;
    EXPECT_EQ(c.result.error(), c.error);
  }
  // Every cut of a real file is either invalid JSON or a named fault, never a crash.
  const std::string text = TwoGuns().dump();
  // The cut stays below the full length, and an object without its closing brace is not valid
  // JSON, so each prefix has to be refused.
  for (size_t cut = 0; cut < text.size(); cut += 7)
    EXPECT_FALSE(guns::ParseCatalogue(text.substr(0, cut), "cut")) << cut;
}

TEST(CatalogueChecks, ShippedFileWithAPartBrokenNamesItsPlace) {
  json j = json::parse(ReadAsset("Guns/catalogue.json"));
  // The number in the message is the position in the list, not the id: the gun at index 3 is
  // "Air", whose id is 2.
  j["guns"][3]["parts"][2].erase("keyForTranslate");
  const auto result = guns::ParseCatalogue(j.dump(), "assets/Guns/catalogue.json");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(),
            "assets/Guns/catalogue.json: gun 3 \"Air\": part 2: missing \"keyForTranslate\"");
}

TEST(GunParts, CategoryNumberFollowsTheFixedTableNotTheNames) {
  using T = GunPartyInPrefab::TypePrefab;
  // The names do not follow the numbering: Category_3 is category 2, and Category_2 is category 4.
  // Values outside the table, here 7 and -1, give 0, which no camera stop asks for, since those
  // count from 1.
  EXPECT_EQ(guns::CategoryNumber(T::Category_0), 1);
  EXPECT_EQ(guns::CategoryNumber(T::Category_3), 2);
  EXPECT_EQ(guns::CategoryNumber(T(2)), 3);
  EXPECT_EQ(guns::CategoryNumber(T::Category_2), 4);
  EXPECT_EQ(guns::CategoryNumber(T(7)), 0);
  EXPECT_EQ(guns::CategoryNumber(T(-1)), 0);
}

TEST(GunParts, DefaultsOfAPart) {
  // The renderer stays null on a bare part; it is filled in when a gun is instantiated, as the
  // template tests check.
  const GunPartyInPrefab part;
  EXPECT_EQ(part.countSteps, 10);
  EXPECT_EQ(part.stepProgress, 10);
  EXPECT_EQ(part.priceUpgrade, 10);
  EXPECT_EQ(part.meshRendererParty, nullptr);
}

TEST(GunUnlock, FirstAndSecondToLastAreAlwaysOpen) {
  // The unlock check reads whichever store is bound, so the test binds one of its own in memory.
  // It is unbound at the end, because the store dies with this test and the binding would outlive
  // it.
  auto store = prefs::Store::InMemory();
  prefs::Prefs::Bind(store.get());
  // Eleven guns have ids -1 to 9, so the second to last is 8. The others depend on a "Gun_<id>"
  // entry, where a stored 0 counts the same as no entry.
  EXPECT_TRUE(guns::IsGunUnlocked(-1, 11));
  EXPECT_TRUE(guns::IsGunUnlocked(8, 11));
  EXPECT_FALSE(guns::IsGunUnlocked(3, 11));
  store->SetInt("Gun_3", 1);
  EXPECT_TRUE(guns::IsGunUnlocked(3, 11));
  store->SetInt("Gun_3", 0);
  EXPECT_FALSE(guns::IsGunUnlocked(3, 11));
  // The always-open gun moves with the catalogue's size.
  EXPECT_FALSE(guns::IsGunUnlocked(8, 12));
  // Twelve guns have ids -1 to 10, which moves the second to last from 8 to 9.
  EXPECT_TRUE(guns::IsGunUnlocked(9, 12));
  prefs::Prefs::Bind(nullptr);
}

TEST(GunTemplates, InstanceCarriesPartsRenderersAndDissolve) {
  engine::Engine engine;
  const guns::Catalogue& catalogue = Shipped();
  guns::RegisterGunTemplates(engine, catalogue);
  for (const std::string& name : guns::TemplateNames(catalogue))
    EXPECT_TRUE(engine.HasTemplate(name));

  // Index 0 is the gun whose template is Gun_T800, so data and instance describe the same gun.
  const guns::GunData& data = catalogue.guns[0];
  engine::GameObject* gun = engine.Instantiate("Gun_T800");
  ASSERT_NE(gun, nullptr);
  const auto* prefab = gun->GetComponent<guns::GunPartyPrefab>();
  ASSERT_NE(prefab, nullptr);
  EXPECT_EQ(prefab->nameGun, "T 800");
  EXPECT_EQ(prefab->iconGun, data.icon);
  ASSERT_EQ(prefab->Categories().size(), data.categories.size());
  EXPECT_EQ(prefab->Categories()[1].Name, data.categories[1].Name);
  ASSERT_EQ(prefab->gunAll_3D_Party.size(), data.parts.size());
  ASSERT_EQ(gun->transform->ChildCount(), int(data.parts.size()));

  // Position ties the three together: part p of the catalogue is entry p of the prefab, with
  // idParty p, and child p of the gun, named by the part's key.
  for (size_t p = 0; p < data.parts.size(); ++p) {
    const GunPartyInPrefab& part = prefab->gunAll_3D_Party[p];
    SCOPED_TRACE(part.keyForTranslate);
    EXPECT_EQ(part.idParty, int(p));
    engine::Transform* holder = gun->transform->GetChild(int(p));
    EXPECT_EQ(holder->gameObject->name, part.keyForTranslate);
    const auto renderers = holder->gameObject->GetComponentsInChildren<view3d::MeshRenderer>();
    // One renderer for each solid of the piece. The count must match before index 0 is used, and
    // the part itself points at the first of them.
    ASSERT_EQ(renderers.size(), data.parts[p].piece.size());
    ASSERT_EQ(part.meshRendererParty, renderers[0]);
    for (const view3d::MeshRenderer* r : renderers) {
      // The solids of a part share one material, so setting the dissolve amount once through the
      // part's renderer reaches the whole piece.
      EXPECT_EQ(r->sharedMaterial, part.meshRendererParty->sharedMaterial);
      ASSERT_NE(r->GetMesh(), nullptr);
      EXPECT_TRUE(r->GetMesh()->IsValid());
    }
    EXPECT_FLOAT_EQ(part.meshRendererParty->sharedMaterial->GetFloat(guns::kDissolveAmount, -5),
                    part.MaskRange.Min);
    const guns::SolidData& first = data.parts[p].piece[0];
    // Colour sits in the mesh's vertices, so solids of different colours can still share a
    // material.
    EXPECT_EQ(renderers[0]->GetMesh()->colors.front(), first.colour);
    EXPECT_EQ(renderers[0]->transform->LocalPosition(), first.position);
  }

  // One value moves the whole piece, and a second instance keeps its own.
  engine::GameObject* other = engine.Instantiate("Gun_T800");
  ASSERT_NE(other, nullptr);
  // The second instance already exists when this value changes, so a material shared between
  // instances would show the 0.25 in both.
  prefab->gunAll_3D_Party[1].meshRendererParty->sharedMaterial->SetFloat(guns::kDissolveAmount,
                                                                         0.25f);
  for (const auto* r :
       gun->transform->GetChild(1)->gameObject->GetComponentsInChildren<view3d::MeshRenderer>())
    EXPECT_FLOAT_EQ(r->sharedMaterial->GetFloat(guns::kDissolveAmount), 0.25f);
  const auto* otherPrefab = other->GetComponent<guns::GunPartyPrefab>();
  EXPECT_FLOAT_EQ(otherPrefab->gunAll_3D_Party[1].meshRendererParty->sharedMaterial->GetFloat(
                      guns::kDissolveAmount),
                  data.parts[1].party.MaskRange.Min);

  // The checks above go deep on one gun; this covers the rest, where a part left without a
  // renderer would be a null pointer for whoever dissolves it.
  for (const std::string& name : guns::TemplateNames(catalogue)) {
    engine::GameObject* any = engine.Instantiate(name);
    ASSERT_NE(any, nullptr) << name;
    const auto* anyPrefab = any->GetComponent<guns::GunPartyPrefab>();
    ASSERT_NE(anyPrefab, nullptr) << name;
    for (const GunPartyInPrefab& part : anyPrefab->gunAll_3D_Party)
      EXPECT_NE(part.meshRendererParty, nullptr) << name << " " << part.keyForTranslate;
  }
}

TEST(GunTemplates, CameraStopsPerGunUnderTheParent) {
  engine::Engine engine;
  const guns::Catalogue& catalogue = Shipped();
  engine::GameObject* pivot = engine.CreateObject("GunPivot");
  // The pivot is raised so that local and world positions differ; at the origin, a stop placed in
  // world space would pass as well.
  pivot->transform->SetLocalPosition({0, 0.5f, 0});
  const auto stops = guns::BuildCameraStops(engine, catalogue, pivot->transform);
  ASSERT_EQ(stops.size(), catalogue.guns.size());
  EXPECT_EQ(pivot->transform->ChildCount(), int(catalogue.guns.size() * 5));
  for (size_t g = 0; g < stops.size(); ++g) {
    ASSERT_EQ(stops[g].allPivotForCamGun.size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
      const engine::GameObject* stop = stops[g].allPivotForCamGun[k];
      EXPECT_EQ(stop->name, "CamStop_" + std::to_string(g) + "_" + std::to_string(k));
      EXPECT_EQ(stop->transform->Parent(), pivot->transform);
      // Adding the offset is enough because the pivot is only moved here, not turned or scaled.
      const engine::Vector3 want =
          catalogue.guns[g].cameraStops[k].position + engine::Vector3{0, 0.5f, 0};
      EXPECT_LT(engine::Vector3::Distance(stop->transform->Position(), want), 1e-4f);
    }
  }
}

}  // namespace
