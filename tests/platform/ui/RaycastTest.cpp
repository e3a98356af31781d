/*
 * Checks which graphic a touch reaches and how canvas points map to window pixels. The hit tests
 * share a small scene of overlapping boxes and ask for the graphic at a point in canvas units,
 * whose origin is the canvas centre with y pointing up. They then change one thing at a time, such
 * as a flag, the sibling order, a sorting order or a mask, and ask again. The last test maps
 * points to the window and back.
 */
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Raycast.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/UiFixture.h"

using namespace vk::ui;
using vk::engine::GameObject;
using vk::engine::Vector2;

namespace {

// Siblings made later are drawn on top, so the order of these members is part of the scene:
// background, panel with its button and label, then popup.
struct RaycastTest : ::testing::Test, fixture::UiFixture {
  GameObject* background = Box("background", nullptr, {0, 0}, {1080, 1920});
  GameObject* panel = Box("panel", nullptr, {0, 0}, {400, 400});
  GameObject* button = Box("button", panel->transform, {0, 0}, {200, 100});
  GameObject* label = Box("label", button->transform, {0, 0}, {200, 100});
  GameObject* popup = Box("popup", nullptr, {100, 0}, {100, 100});

  // Turns the hit graphic into its object for comparison; a miss gives null.
  GameObject* Hit(Vector2 p) {
    Graphic* g = RaycastUi(engine, p);
    return g ? g->gameObject : nullptr;
  }
};

TEST_F(RaycastTest, TopmostGraphicWins) {
  label->GetComponent<Graphic>()->raycastTarget = false;  // text over a button lets touches by
  EXPECT_EQ(Hit({-50, 0}), button);
  // Outside the button, which ends at x = -100 and y = 50, but inside the panel, which reaches 200
  // each way.
  EXPECT_EQ(Hit({-150, 150}), panel);
  EXPECT_EQ(Hit({400, 800}), background);
  EXPECT_EQ(Hit({90, 0}), popup);  // a later sibling covers the button
  // The canvas ends at x = 540, so even the background is missed.
  EXPECT_EQ(Hit({600, 0}), nullptr);

  popup->SetActive(false);
  EXPECT_EQ(Hit({90, 0}), button);
  // Switches off the graphic, not the object, so the label inside can still be hit once it takes
  // touches again.
  button->GetComponent<Graphic>()->SetEnabled(false);
  EXPECT_EQ(Hit({90, 0}), panel);
  label->GetComponent<Graphic>()->raycastTarget = true;
  EXPECT_EQ(Hit({90, 0}), label);
  panel->transform->SetAsFirstSibling();  // now drawn under the background
  EXPECT_EQ(Hit({90, 0}), background);
}

TEST_F(RaycastTest, CanvasesStackBySortingOrder) {
  // Made last, so by scene order it would be on top.
  auto* under = CreateCanvas(engine, "under");
  under->GetComponent<Canvas>()->sortingOrder = -1;
  auto* underBox = Box("underBox", under->transform, {0, 0}, {100, 100});
  // This point lies in the label and in underBox but left of the popup, which starts at x = 50.
  EXPECT_EQ(Hit({-20, 0}), label);
  under->GetComponent<Canvas>()->sortingOrder = 5;
  EXPECT_EQ(Hit({-20, 0}), underBox);
}

TEST_F(RaycastTest, MaskClipsChildrenOutsideIt) {
  auto* viewport = Box("viewport", nullptr, {0, 600}, {200, 200});
  viewport->AddComponent<RectMask2D>();
  // Placed relative to the viewport's centre, the item spans y 650 to 850 while the viewport ends
  // at 700. So 690 is in both and 780 is in the item alone.
  auto* item = Box("item", viewport->transform, {0, 150}, {200, 200});
  EXPECT_EQ(Hit({0, 690}), item);
  EXPECT_EQ(Hit({0, 780}), background);  // the part of the item outside the viewport
}

TEST(CanvasTest, LetterboxesIntoTheWindow) {
  struct Case {
    int w, h;
    Vector2 canvas, screen;
  };
  // Screen points start at the top left with y down. The scale is the smaller of w / 1080 and h /
  // 1920: for 1000 by 960 it is 0.5, the canvas becomes 540 wide, and the remaining 460 pixels
  // make two bars of 230.
  const Case cases[] = {
      {540, 960, {0, 0}, {270, 480}},
      {540, 960, {-540, 960}, {0, 0}},
      {1080, 1920, {540, -960}, {1080, 1920}},
      {1000, 960, {-540, 960}, {230, 0}},  // wide window: bars left and right
      {540, 1200, {-540, 960}, {0, 120}},  // tall window: bars above and below
  };
  for (const Case& c : cases) {
    const Vector2 s = CanvasToScreen(c.canvas, c.w, c.h);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f) << c.w << "x" << c.h;
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f) << c.w << "x" << c.h;
    const Vector2 back = ScreenToCanvas(s, c.w, c.h);
    EXPECT_NEAR(back.x, c.canvas.x, 1e-3f);
    EXPECT_NEAR(back.y, c.canvas.y, 1e-3f);
  }
  EXPECT_FLOAT_EQ(CanvasScale(1000, 960), 0.5f);
  EXPECT_EQ(CanvasViewport(1000, 960), (vk::engine::Rect{230, 0, 540, 960}));
  vk::engine::Engine engine;
  auto* canvas = CreateCanvas(engine, "Canvas");
  EXPECT_EQ(canvas->Rect()->Size(), (Vector2{1080, 1920}));
  EXPECT_EQ(WorldRectOf(*canvas->Rect()), (vk::engine::Rect{-540, -960, 1080, 1920}));
}

}  // namespace
