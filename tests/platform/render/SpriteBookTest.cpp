/*
 * Checks the sprite book in three steps: the shipped file holds and draws each sprite the game
 * asks for, broken files are refused with a message that points at the fault, and sprites come out
 * right on screen. The first two work on SpriteBook alone. The last swaps a small book of plain
 * shapes into the fixture's renderer, so the expected colour at a canvas point can be worked out
 * by hand. Its sprites are drawn on a 100 by 100 grid, and most are shown 400 units wide, four
 * units to a grid step.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/SpriteBook.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vk::render::testing {
namespace {

using engine::Color;
using engine::Vector2;

std::filesystem::path Asset(const char* relative) {
  return engine::resources::AssetsDir() / relative;
}

// Every sprite name the catalogue hands to images, plus the names the screens and later features
// use.
std::set<std::string> NamesTheGameUses() {
  // A set, so an icon shared by several parts or guns is looked up and drawn once.
  std::set<std::string> names{
      "ico_coin",  "ico_gems",    "ico_gem",      "ico_diamond",  "ico_settings",    "ico_sound",
      "ico_music", "ico_vibro",   "ico_off",      "bt_close",     "ico_ammo_button", "ring",
      "dot",       "exclamation", "ico_back",     "bt_for_ads",   "ico_time",        "ico_spin",
      "ico_video", "ico_tap",     "ico_lock",     "ico_check",    "ico_gift",        "ico_star",
      "ico_gun",   "circle",      "tab_upgrades", "ico_tap_badge"};
  std::ifstream in(Asset("Guns/catalogue.json"));
  // A missing or malformed catalogue throws here and fails the calling test; a key of the wrong
  // type throws in get below.
  const auto catalogue = nlohmann::json::parse(in);
  for (const auto& gun : catalogue["guns"]) {
    names.insert(gun["icon"].get<std::string>());
    for (const auto& part : gun["parts"]) names.insert(part["icon"].get<std::string>());
    for (const auto& tab : gun["categories"]) {
      names.insert(tab["normalIcon"].get<std::string>());
      names.insert(tab["activeIcon"].get<std::string>());
    }
  }
  return names;
}

TEST(SpriteBook, ShippedBookDrawsEverySpriteTheGameUses) {
  std::string error;
  const auto book = SpriteBook::Load(Asset("Sprites/sprites.json"), &error);
  ASSERT_TRUE(book) << error;
  const std::set<std::string> names = NamesTheGameUses();
  // The fixed list alone has 28 names, so passing 60 takes more than 32 further ones from the
  // catalogue.
  EXPECT_GT(names.size(), 60u) << "the catalogue was not read";
  // The lower left corner, then the steps right and up. Screen y grows downwards, so up is -100
  // and the sprite should fill 0 to 100 both ways.
  const ScreenQuad quad{{0, 100}, {100, 0}, {0, -100}};
  for (const std::string& name : names) {
    const Sprite* sprite = book->Find(name);
    ASSERT_TRUE(sprite) << name << " is missing from the book";
    TriangleBatch batch;
    TessellateSprite(*sprite, quad, 100, 100, Color::White(), Color::White(), batch);
    ASSERT_FALSE(batch.Empty()) << name;
    // An icon should fill a good part of its box and stay inside it.
    float lo = 1e9f, hi = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const SDL_Vertex& v : batch.Vertices()) {
      lo = std::min(lo, v.position.x), hi = std::max(hi, v.position.x);
      top = std::min(top, v.position.y), bottom = std::max(bottom, v.position.y);
    }
    // The longer side alone has to pass 60, so a thin bar or arrow is not called tiny. The next
    // check allows two units of overhang on each side.
    EXPECT_GT(std::max(hi - lo, bottom - top), 60) << name << " is tiny";
    EXPECT_TRUE(lo > -2 && hi < 102 && top > -2 && bottom < 102) << name << " leaves its box";
  }
  // The taps sprite sits on the light plates of rich text, so it carries its own dark disc.
  const char* inlineNames[] = {"ico_time", "ico_coin", "ico_diamond", "ico_tap_badge"};
  // Rich text names these by number, so the order matters as much as the names: swapping two
  // entries would put the wrong icon in a line of text.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(book->Inline(i)) << i;
    EXPECT_EQ(book->Inline(i)->name, inlineNames[i]);
  }
  // One past the last entry gives null.
  EXPECT_EQ(book->Inline(4), nullptr);
  EXPECT_TRUE(book->FindBox("button"));
  // The slot button shows its state by sprite name alone, so each face carries its colour.
  ASSERT_TRUE(book->BoxColour("upgrade_bt_active_android"));
  ASSERT_TRUE(book->BoxColour("upgrade_bt_non_active_android"));
  EXPECT_NE(*book->BoxColour("upgrade_bt_active_android"),
            *book->BoxColour("upgrade_bt_non_active_android"));
  // A box that sets no colour of its own reports none, which is different from reporting white.
  EXPECT_FALSE(book->BoxColour("button"));
}

TEST(SpriteBook, BrokenFilesNameTheFileTheSpriteAndTheFault) {
  struct Case {
    const char* json;
    // Each of these pieces must appear somewhere in the message; the wording around them is free.
    std::vector<std::string> fragments;
  };
  // Layers are counted from 1 in the messages. Two inputs hold two faults and fix which is named:
  // an unknown section comes before the missing 'sprites', and a bad palette colour before the
  // empty 'sprites'. The ring fails because its inner radius of 4 exceeds its outer 3. The values
  // 1e39 and 1e300 are valid JSON and fit a double, but lie beyond a float's largest value of
  // about 3.4e38, so they must be refused before they are narrowed.
  const std::vector<Case> cases{
      {R"({"sprites": {"a": [)", {"book.json", "not valid JSON"}},
      {R"([1, 2])", {"book.json", "one JSON object"}},
      {R"({"sprites": {}})", {"'sprites'"}},
      {R"({"sprite": {}})", {"unknown section 'sprite'"}},
      {R"({"sprites": {"ico_a": []}})", {"sprite 'ico_a'", "non-empty list"}},
      {R"({"sprites": {"ico_a": [{"at": [1, 2], "r": 3, "colour": "tint"}]}})",
       {"sprite 'ico_a' layer 1", "\"shape\""}},
      {R"({"sprites": {"ico_a": [{"shape": "blob", "colour": "tint"}]}})",
       {"unknown shape 'blob'"}},
      {R"({"sprites": {"ico_a": [{"shape": "circle", "at": [1, 2], "r": 3, "color": "tint"}]}})",
       {"unknown key 'color'"}},
      {R"({"sprites": {"ico_a": [{"shape": "circle", "at": [1, 2], "r": 3, "colour": "#12345"}]}})",
       {"colour \"#12345\""}},
      {R"({"sprites": {"ico_a": [{"shape": "circle", "at": [1, 2], "r": 3, "colour": "sky"}]}})",
       {"palette name"}},
      {R"({"sprites": {"ico_a": [{"shape": "circle", "at": [1], "r": 3, "colour": "tint"}]}})",
       {"layer 1 (circle)", "'at' must be [x, y]"}},
      {R"({"sprites": {"ok": [{"shape": "circle", "at": [1, 2], "r": 3, "colour": "tint"}],
                        "ico_b": [{"shape": "circle", "at": [1, 2], "r": 3, "colour": "tint"},
                                  {"shape": "ring", "at": [1, 2], "r": 3, "inner": 4, "colour": "tint"}]}})",
       {"sprite 'ico_b' layer 2 (ring)", "'inner'"}},
      {R"({"sprites": {"ico_a": [{"shape": "circle", "at": [1, 2], "r": -3, "colour": "tint"}]}})",
       {"'r' must be positive"}},
      {R"({"sprites": {"ico_a": [{"shape": "polygon", "points": [[1, 2], [3, 4]], "colour": "tint"}]}})",
       {"at least 3"}},
      {R"({"sprites": {"ico_a": [{"shape": "line", "points": [[1, 2], [3, 4]], "colour": "tint"}]}})",
       {"needs 'width'"}},
      {R"({"sprites": {"ico_a": [{"shape": "star", "at": [5, 5], "r": 4, "inner": 2, "spikes": 2.5,
                                  "colour": "tint"}]}})",
       {"'spikes'"}},
      {R"({"sprites": {"ico_a": [{"shape": "circle", "at": [1, 2], "r": "big", "colour": "tint"}]}})",
       {"'r' must be a number"}},
      {R"({"sprites": {"ico_a": [{"shape": "circle", "at": [1, 2], "r": 1e39, "colour": "tint"}]}})",
       {"'r' must be a number within the range of a float"}},
      {R"({"sprites": {"ico_a": [{"shape": "circle", "at": [1e300, 2], "r": 3, "colour": "tint"}]}})",
       {"'at' must be [x, y]"}},
      {R"({"palette": {"gold": "yellow"}, "sprites": {}})", {"palette colour 'gold'"}},
      {R"({"inline": ["nope"], "sprites": {"a": [{"shape": "circle", "at": [1, 2], "r": 3, "colour": "tint"}]}})",
       {"inline entry \"nope\""}},
      {R"({"boxes": {"button": "square"}, "sprites": {"a": [{"shape": "circle", "at": [1, 2], "r": 3, "colour": "tint"}]}})",
       {"box 'button'"}},
      {R"({"boxes": {"button": {"colour": "#FFFFFF"}}, "sprites": {"a": [{"shape": "circle", "at": [1, 2], "r": 3, "colour": "tint"}]}})",
       {"needs 'style'"}},
      {R"({"boxes": {"button": {"style": "pill", "colour": "sky"}}, "sprites": {"a": [{"shape": "circle", "at": [1, 2], "r": 3, "colour": "tint"}]}})",
       {"palette name"}},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by the case before cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(SpriteBook::Parse(c.json, "book.json", &error)) << c.json;
    for (const std::string& fragment : c.fragments)
      EXPECT_NE(error.find(fragment), std::string::npos) << error << "\n  wanted: " << fragment;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(error.rfind("book.json: ", 0), 0u) << error;
  }
  std::string error;
  EXPECT_FALSE(SpriteBook::Load("/nonexistent/sprites.json", &error));
  EXPECT_NE(error.find("/nonexistent/sprites.json"), std::string::npos) << error;
}

// A tinted disc with a fixed red bar, a pie ring for fills, and an inline coin for text.
constexpr const char* kTestBook = R"({
  "palette": {"red": "#FF0000"},
  "inline": ["disc", "coin"],
  "boxes": {"button": "pill"},
  "sprites": {
    "disc": [{"shape": "circle", "at": [50, 50], "r": 50, "colour": "tint"},
             {"shape": "rect", "at": [50, 50], "size": [80, 20], "colour": "red"}],
    "coin": [{"shape": "circle", "at": [50, 50], "r": 50, "colour": "#00FF00"}],
    "ring": [{"shape": "ring", "at": [50, 50], "r": 50, "inner": 30, "colour": "tint"}],
    "arrow": [{"shape": "polygon", "points": [[0, 0], [100, 50], [0, 100], [40, 50]],
               "colour": "#0000FF", "rotate": 0}]
  }
})";

// Runs the fixture with the small test book in place of the shipped one, so changes to the game's
// art cannot move the expected pixels.
class SpriteRenderTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    std::string error;
    auto book = SpriteBook::Parse(kTestBook, "test", &error);
    ASSERT_TRUE(book) << error;
    // The base SetUp has to come first, as the renderer must exist to take the book.
    renderer->SetSpriteBook(std::move(book));
  }
  void TearDown() override {
    // Static text state is reset before the base destroys the renderer, since a test here may have
    // installed that renderer's text measurer.
    ui::Text::ResetStatics();
    RenderFixture::TearDown();
  }
  // The sprite's name also serves as the object's name. Within this class Sprite means this helper
  // and not the type of that name.
  ui::Image* Sprite(const char* sprite, Vector2 centre, Vector2 size, Color color) {
    auto* image = Box(sprite, centre, size)->AddComponent<ui::Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
  }
};

TEST_F(SpriteRenderTest, LayersKeepTheirColoursTintLayersTakeTheImageColour) {
  // The disc's radius is 200 units and the red bar reaches 40 above and below the middle. So (0,
  // 120) is disc without bar, and (-185, 185), about 262 from the centre, is outside both.
  ui::Image* disc = Sprite("disc", {0, 0}, {400, 400}, {0, 0, 1});
  Draw();
  EXPECT_TRUE(Near(At({0, 0}), 255, 0, 0)) << "the red bar over the centre" << At({0, 0});
  EXPECT_TRUE(Near(At({0, 120}), 0, 0, 255)) << "the tinted disc" << At({0, 120});
  EXPECT_TRUE(Near(At({-185, 185}), 0, 0, 0)) << "outside the circle";

  // A wide rect keeps the icon square and centred, not stretched.
  disc->Rect()->sizeDelta = {800, 400};
  Draw();
  // This point tells the two apart: stretched to 800 wide the disc would cover it, as (300/400)² +
  // (120/200)² is about 0.92, but kept square it ends 200 units from the centre.
  EXPECT_TRUE(Near(At({-300, 120}), 0, 0, 0)) << At({-300, 120});
  EXPECT_TRUE(Near(At({0, 120}), 0, 0, 255));

  // Half alpha fades every layer, fixed colours included; a pressed tint darkens them.
  disc->Rect()->sizeDelta = {400, 400};
  disc->color.a = 0.5f;
  Draw();
  // Blue over black at half gives 0, 0, 128, and red over that at half gives 128, 0, 64. The
  // layers blend one after another, so the rounding of two steps needs the wider tolerance.
  EXPECT_TRUE(Near(At({0, 0}), 128, 0, 64, 4)) << "half red over half blue" << At({0, 0});
  disc->color.a = 1;
  auto* button = disc->gameObject->AddComponent<ui::Button>();
  button->targetGraphic = disc;
  // Alpha is back at 1 by now, so any loss of red comes from the button's tint for its disabled
  // state. The bounds only ask that the bar is darker than full red and still visible.
  button->interactable = false;
  Draw();
  const SDL_Color dimmed = At({0, 0});
  EXPECT_LT(dimmed.r, 240) << dimmed;
  EXPECT_GT(dimmed.r, 40) << dimmed;
}

TEST_F(SpriteRenderTest, ConcavePolygonsAndUnknownNamesDrawSensibly) {
  Sprite("arrow", {-270, 0}, {400, 400}, Color::White());
  ui::Image* unknown = Sprite("ico_nowhere", {270, 0}, {400, 400}, {0, 1, 0});
  // Emptied before the first draw, so the count below holds only what these two draws report.
  log::ClearRecent();
  Draw();
  // (-390, 120) is (20, 20) of the sprite: five pixels inside the upper wing, clear of its edges.
  EXPECT_TRUE(Near(At({-270 - 120, 120}), 0, 0, 255)) << "inside a wing of the arrow";
  // This is (12.5, 50) of the sprite, left of the notch's tip at (40, 50). Filling the polygon's
  // outer hull would colour it.
  EXPECT_TRUE(Near(At({-270 - 150, 0}), 0, 0, 0)) << "the notch stays empty";
  EXPECT_TRUE(Near(At({270, 0}), 0, 255, 0)) << "the fallback ellipse";
  EXPECT_TRUE(Near(At({270 - 185, 185}), 0, 0, 0));
  Draw();
  int warnings = 0;
  for (const std::string& line : log::Recent())
    if (line.find("ico_nowhere") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1) << "an unknown name is reported once";

  // This name is in the book's boxes and not among its sprites, so the lookup has to try both. At
  // 400 by 400 a pill is a circle of radius 200: the corner point stays empty, while 190 above the
  // centre is inside.
  unknown->sprite = "button";
  Draw();
  EXPECT_TRUE(Near(At({270 - 185, 185}), 0, 0, 0)) << "a pill box has round corners";
  EXPECT_TRUE(Near(At({270, 190}), 0, 255, 0));
}

TEST_F(SpriteRenderTest, FilledSpritesShowOnlyTheirFill) {
  // The ring runs from 120 to 200 units out, and (110, 110) lies about 156 from the centre, well
  // within the band.
  ui::Image* ring = Sprite("ring", {0, 0}, {400, 400}, {1, 1, 0});
  ring->type = ui::Image::Type::Filled;
  ring->fillMethod = ui::Image::FillMethod::Radial360;
  ring->fillOrigin = ui::Image::Origin360Top;
  ring->SetFillAmount(0.25f);
  Draw();
  EXPECT_TRUE(Near(At({110, 110}), 255, 255, 0)) << "the top-right quarter of the ring";
  // The fill runs clockwise from the top, so this top left quarter is the last to appear, above
  // 0.75.
  EXPECT_TRUE(Near(At({-110, 110}), 0, 0, 0)) << "not yet filled";
  EXPECT_TRUE(Near(At({0, 0}), 0, 0, 0)) << "the hole stays a hole";

  ring->fillMethod = ui::Image::FillMethod::Horizontal;
  ring->fillOrigin = ui::Image::Left;
  // Half the width from the left ends at x 0. Both points below lie on the ring's band, so only
  // the fill decides between them.
  ring->SetFillAmount(0.5f);
  Draw();
  EXPECT_TRUE(Near(At({-160, 0}), 255, 255, 0));
  EXPECT_TRUE(Near(At({160, 0}), 0, 0, 0));
}

TEST_F(SpriteRenderTest, InlineSpritesTakeALineHeightSquareInText) {
  renderer->InstallTextMeasurer();
  auto* text = Box("Label", {0, 0}, {1000, 200})->AddComponent<ui::Text>();
  text->fontSize = 80;
  text->alignment = ui::TextAlignment::MiddleLeft;
  text->text = "ab";
  // The width of the same letters without the sprite, so the difference below is what the tag
  // adds.
  const float plain = renderer->MeasureText(*text, -1).x;
  text->text = "a<sprite=1>b";
  const Vector2 withSprite = renderer->MeasureText(*text, -1);
  EXPECT_NEAR(withSprite.x - plain, withSprite.y, withSprite.y * 0.25f)
      << "the sprite is about as wide as the line is high";

  text->text = "<sprite=1>";
  Draw();
  const float half = withSprite.y * 0.5f;
  EXPECT_TRUE(Near(At({-500 + half, 0}), 0, 255, 0)) << At({-500 + half, 0});
  // The test book lists two inline sprites, so 7 is past the end. The same point must now be
  // black, which also shows that the coin from the last draw is gone.
  text->text = "<sprite=7>";
  Draw();
  EXPECT_TRUE(Near(At({-500 + half, 0}), 0, 0, 0)) << "an index outside the table draws nothing";
}

}  // namespace
}  // namespace vk::render::testing
