#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ClipMask.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Raycast.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/Window.h"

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
  viewport->AddComponent<ClipMask>();
  auto* item = Box("item", viewport->transform, {0, 150}, {200, 200});
  EXPECT_EQ(Hit({0, 690}), item);
  EXPECT_EQ(Hit({0, 780}), background);  // the part of the item outside the viewport
}

// The ghost of a closed window: scaled to nothing, or shrinking, it is under no finger, and nor
// is anything in it; a box of no size holds no point, not even its own corner.
TEST_F(RaycastTest, NothingScaledToNothingOrShrinkingIsTouched) {
  label->GetComponent<Graphic>()->raycastTarget = false;
  struct Case {
    const char* what;
    void (*close)(GameObject* panel, GameObject* button);
    bool panelGone;  // the touch falls through to the background
  };
  const Case cases[] = {
      {"window at scale 0", [](GameObject* p, GameObject*) { p->transform->SetLocalScale({}); },
       true},
      {"window at zero height",
       [](GameObject* p, GameObject*) {
         p->transform->SetLocalScale({1, 0, 1});
       },
       true},
      {"window shrinking", [](GameObject* p, GameObject*) { p->transform->SetShrinking(true); },
       true},
      {"button of no size",
       [](GameObject*, GameObject* b) {
         b->Rect()->sizeDelta = {0, 0};
       },
       false},
  };
  for (const Case& c : cases) {
    panel->transform->SetLocalScale({1, 1, 1});
    panel->transform->SetShrinking(false);
    button->Rect()->sizeDelta = {200, 100};
    ASSERT_EQ(Hit({0, 0}), button) << c.what;
    c.close(panel, button);
    GameObject* hit = Hit({0, 0});
    EXPECT_NE(hit, button) << c.what;
    EXPECT_EQ(hit, c.panelGone ? background : panel) << c.what;
  }
  // Half-open: a box's far edges belong to the next box.
  EXPECT_EQ((vk::engine::Rect{0, 0, 10, 10}).Contains({10, 5}), false);
  EXPECT_EQ((vk::engine::Rect{0, 0, 10, 10}).Contains({0, 0}), true);
}

// An open window takes every touch that reaches it, on its card or anywhere beside it.
struct WindowTest : RaycastTest {
  GameObject* under = Box("under", nullptr, {0, -600}, {300, 200});
  Button* underButton = under->AddComponent<Button>();
  GameObject* card = Box("card", nullptr, {0, 300}, {600, 600});
  Window* window = card->AddComponent<Window>();
  GameObject* close = Box("close", card->transform, {250, 250}, {100, 100});
  Button* closeButton = close->AddComponent<Button>();
  int closes = 0;

  void SetUp() override {
    closeButton->onClick.Add([this] {
      ++closes;
      card->transform->SetLocalScale({});
    });
    window->AddCloseControl(*closeButton);
  }
};

TEST_F(WindowTest, AnOpenWindowBlocksWhatIsUnderIt) {
  EXPECT_EQ(Hit({0, -600}), card) << "the button under the window is out of reach";
  EXPECT_EQ(Hit({250, 550}), close);
  window->SetDismissed(true);  // sliding away
  EXPECT_FALSE(window->IsOpen());
  EXPECT_EQ(Hit({0, -600}), under);
  EXPECT_EQ(Hit({0, 300}), background) << "a dismissed window takes nothing";
  window->SetDismissed(false);
  card->transform->SetShrinking(true);
  EXPECT_EQ(Hit({0, -600}), under);
}

TEST_F(WindowTest, TheBackKeyPressesTheCloseOfTheTopmostWindowOnly) {
  GameObject* top = Box("top", nullptr, {0, 0}, {300, 300});
  Window* topWindow = top->AddComponent<Window>();
  EXPECT_EQ(OpenWindows(engine), (std::vector<Window*>{topWindow, window}));
  // The top window names no close: it waits for a choice, and the back key does nothing.
  EXPECT_TRUE(Back(engine));
  EXPECT_EQ(closes, 0);
  top->SetActive(false);
  EXPECT_TRUE(Back(engine));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(card->transform->LocalScale().x, 0);
  EXPECT_TRUE(OpenWindows(engine).empty());
  EXPECT_FALSE(Back(engine)) << "the bare screen";
  // A greyed-out close is not pressed.
  card->transform->SetLocalScale({1, 1, 1});
  closeButton->interactable = false;
  EXPECT_TRUE(Back(engine));
  EXPECT_EQ(closes, 1);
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
