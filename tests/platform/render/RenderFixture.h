/*
 * Gives drawing tests an offscreen target, a renderer on it and an engine to fill with objects. A
 * test builds its scene, calls Draw and then reads pixels, by canvas point through At or straight
 * from the target. Canvas points have their origin in the middle with y upwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/EngineCore.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"

namespace vk::render::testing {

// A 270 × 480 offscreen window: a quarter of the reference canvas, so one pixel is four units.
class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 270;
  static constexpr int kHeight = 480;

  // Runs once before the suite's first target, because SDL picks its video driver when video
  // starts.
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

  void SetUp() override {
    std::string error;
    target = OffscreenTarget::Create(kWidth, kHeight, &error);
    ASSERT_TRUE(target) << error;
    renderer = Renderer::Create(target->Renderer(), &error);
    ASSERT_TRUE(renderer) << error;
  }

  void TearDown() override {
    // The renderer goes first, as it was made on the target's own SDL renderer.
    renderer.reset();
    target.reset();
  }

  engine::GameObject* Canvas() {
    // Made on first use, so a test that draws only meshes has no canvas.
    if (!canvas) canvas = ui::CreateCanvas(engine, "Canvas");
    return canvas;
  }

  // A UI child with its centre at `centre` (canvas units) and the given size.
  engine::GameObject* Box(const char* name, engine::Vector2 centre, engine::Vector2 size,
                          engine::GameObject* parent = nullptr) {
    auto* obj = engine.CreateObject(name, (parent ? parent : Canvas())->transform,
                                    engine::TransformKind::Rect);
    obj->Rect()->anchoredPosition = centre;
    obj->Rect()->sizeDelta = size;
    return obj;
  }

  void Draw() { renderer->Draw(engine, kWidth, kHeight); }

  // The pixel under a canvas point.
  SDL_Color At(engine::Vector2 canvasPoint) const {
    // With four units to a pixel, (0, 0) is pixel (135, 240) and (0, 120) is thirty rows higher,
    // at (135, 210).
    const engine::Vector2 p = ui::CanvasToScreen(canvasPoint, kWidth, kHeight);
    const auto pixel = target->ReadPixel(int(p.x), int(p.y));
    EXPECT_TRUE(pixel.has_value());
    return pixel.value_or(SDL_Color{1, 2, 3, 4});
  }

  // Alpha is not compared. The tolerance takes up rounding, such as 127.5 read as 128.
  static bool Near(SDL_Color c, int r, int g, int b, int tolerance = 3) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
  }

  engine::Engine engine;
  engine::GameObject* canvas = nullptr;
  std::unique_ptr<OffscreenTarget> target;
  std::unique_ptr<Renderer> renderer;
};

}  // namespace vk::render::testing

// It stands outside the namespace because SDL_Color does, which is where gtest's printing looks it
// up. The int casts print numbers, not characters.
inline std::ostream& operator<<(std::ostream& os, SDL_Color c) {
  return os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
