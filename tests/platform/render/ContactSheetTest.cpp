/*
 * Lays out one cell per sprite on a 1080 by 1920 canvas, each with a large icon, a small one and a
 * label, then draws once and saves the picture. Without the environment variable the test skips
 * before it makes any window or renderer.
 */
#include <cmath>
#include <cstdlib>

#include "platform/render/RenderFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vk::render::testing {
namespace {

// Not a check: with VOSKARA_CONTACT_SHEET=/some/file.png it draws every sprite of the shipped
// book in a grid, large and at a typical in-game size, with its name, for people to look at.
TEST(ContactSheet, DrawsEverySpriteWhenAsked) {
  const char* out = std::getenv("VOSKARA_CONTACT_SHEET");
  if (!out || !*out) GTEST_SKIP() << "set VOSKARA_CONTACT_SHEET=/path.png to draw the sheet";
  // SDL reads this when its video starts, so it has to be set before the target is created.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  constexpr int kWidth = 1080, kHeight = 1920;
  std::string error;
  auto target = OffscreenTarget::Create(kWidth, kHeight, &error);
  ASSERT_TRUE(target) << error;
  auto renderer = Renderer::Create(target->Renderer(), &error);
  ASSERT_TRUE(renderer) << error;
  ASSERT_TRUE(renderer->Sprites()) << "the shipped sprite book did not load";
  renderer->InstallTextMeasurer();

  engine::Engine engine;
  engine::GameObject* canvas = ui::CreateCanvas(engine, "Canvas");
  auto place = [&](const std::string& name, engine::Vector2 centre, engine::Vector2 size) {
    auto* obj = engine.CreateObject(name, canvas->transform, engine::TransformKind::Rect);
    obj->Rect()->anchoredPosition = centre;
    obj->Rect()->sizeDelta = size;
    return obj;
  };
  auto* back = place("back", {0, 0}, {1080, 1920})->AddComponent<ui::Image>();
  back->color = {0.133f, 0.216f, 0.306f};

  const std::vector<std::string> names = renderer->Sprites()->Names();
  constexpr int kColumns = 8;
  // "tint" layers show in a button blue, as most of them sit on buttons in the game.
  constexpr engine::Color kTint{0.24f, 0.545f, 0.99f};
  // Rounds up so a part-filled last row counts: 60 names give 67 / 8 = 8 rows.
  const int rows = int(names.size() + kColumns - 1) / kColumns;
  const float cellW = 1080.0f / kColumns, cellH = 1920.0f / float(std::max(rows, 1));
  // The 34 units left over hold the label: with 20 rows a cell is 96 high and the icon 62.
  const float big = std::min(cellW * 0.62f, cellH - 34);
  for (size_t i = 0; i < names.size(); ++i) {
    // Canvas units start at the centre with y upwards, so the first column's centre is -540 + 67.5
    // = -472.5. The row below relies on whole-number division.
    const float x = -540 + cellW * (float(i % kColumns) + 0.5f);
    const float y = 960 - cellH * (float(i / kColumns) + 0.5f);
    auto* icon =
        place(names[i], {x - cellW * 0.16f, y + 14}, {big, big})->AddComponent<ui::Image>();
    icon->sprite = names[i];
    icon->color = kTint;
    auto* small = place(names[i] + "_small", {x + cellW * 0.36f, y + 14}, {36, 36})
                      ->AddComponent<ui::Image>();
    small->sprite = names[i];
    small->color = kTint;
    auto* label = place(names[i] + "_name", {x, y - cellH * 0.5f + 14}, {cellW, 26})
                      ->AddComponent<ui::Text>();
    label->text = names[i];
    label->fontSize = 17;
    label->alignment = ui::TextAlignment::MiddleCenter;
  }
  renderer->Draw(engine, kWidth, kHeight);
  ASSERT_TRUE(renderer->SaveScreenshot(out, &error)) << error;
  // Static text state outlives the test, so it is reset while the renderer still exists.
  ui::Text::ResetStatics();
}

}  // namespace
}  // namespace vk::render::testing
