#include <gtest/gtest.h>

#include <optional>

#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollViewFixture.h"

using namespace vk::ui;
using vk::engine::Vector2;

namespace {

// A scroll list with a button in its first row, and a free button outside it.
struct EventSystemTest : ::testing::Test, fixture::ScrollViewFixture {
  vk::engine::GameObject* rowObject = Box("buy_bt", content->transform, {0, -100}, {400, 150});
  Button* row = rowObject->AddComponent<Button>();
  vk::engine::GameObject* freeObject = Box("upgrade_bt", nullptr, {0, -900}, {300, 100});
  Button* free = freeObject->AddComponent<Button>();
  EventSystem* events = &EventSystem::Install(engine);
  int rowClicks = 0, rowUps = 0, freeClicks = 0;

  void SetUp() override {
    rowObject->Rect()->anchorMin = rowObject->Rect()->anchorMax = {0.5f, 1};  // the first row
    row->onClick.Add([this] { ++rowClicks; });
    row->onUp.Add([this] { ++rowUps; });
    free->onClick.Add([this] { ++freeClicks; });
    Frame();
  }
  void Pointer(Vector2 p, bool held) {
    engine.input.SetPointer(p, held);
    Frame();
  }
};

TEST_F(EventSystemTest, TapOnAButtonClicksIt) {
  EXPECT_EQ(&EventSystem::Install(engine), events);
  EXPECT_EQ(EventSystem::Get(engine), events);
  Pointer({10, -890}, true);
  EXPECT_TRUE(free->IsPressed());
  EXPECT_TRUE(events->PressStartedOverUi());
  EXPECT_EQ(freeClicks, 0);
  Pointer({12, -892}, false);
  EXPECT_EQ(freeClicks, 1);
  EXPECT_FALSE(free->IsPressed());

  // Slid off before lifting: no click.
  Pointer({10, -890}, true);
  Pointer({10, -500}, true);
  Pointer({10, -500}, false);
  EXPECT_EQ(freeClicks, 1);

  // A button in a list clicks too when the finger stays still: the press goes out on the lift
  // and the release a frame later, so the button lives through one held frame.
  Pointer({0, 290}, true);
  EXPECT_FALSE(row->IsPressed()) << "a touch in a list may still become a scroll";
  Pointer({0, 290}, false);
  EXPECT_TRUE(row->IsPressed());
  EXPECT_EQ(rowClicks, 0);
  Frame();
  EXPECT_EQ(rowClicks, 1);
  EXPECT_FALSE(row->IsPressed());

  // Held still in a list, the press goes out after the delay.
  Pointer({0, 290}, true);
  for (int i = 0; i < 7; ++i) Frame();
  EXPECT_TRUE(row->IsPressed());
  Pointer({0, 290}, false);
  EXPECT_EQ(rowClicks, 2);

  free->interactable = false;
  Pointer({10, -890}, true);
  Pointer({10, -890}, false);
  EXPECT_EQ(freeClicks, 1);
}

TEST_F(EventSystemTest, DragScrollsTheListAndCancelsTheClick) {
  Pointer({0, 290}, true);
  EXPECT_FALSE(row->IsPressed());
  Pointer({0, 300}, true);  // under the threshold: still a tap
  EXPECT_FALSE(scroll->IsDragging());
  EXPECT_FLOAT_EQ(ContentY(), 0);
  Pointer({0, 390}, true);
  EXPECT_TRUE(scroll->IsDragging());
  EXPECT_TRUE(events->IsDragging());
  EXPECT_FLOAT_EQ(ContentY(), 100);  // the content keeps under the finger
  Pointer({0, 440}, true);
  EXPECT_FLOAT_EQ(ContentY(), 150);
  Pointer({0, 440}, false);
  EXPECT_FALSE(scroll->IsDragging());
  EXPECT_EQ(rowClicks, 0);
  EXPECT_EQ(rowUps, 0) << "the scroll began before the press reached the button";
  EXPECT_GT(ContentY(), 150);  // let go while moving: it coasts on
  scroll->StopMovement();

  // Dragging the bar's handle scrolls the other way round: handle down, content up.
  Pointer({310, 300}, true);
  Pointer({310, 100}, true);
  EXPECT_LT(bar->value, 1 - 150.0f / 2000);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), bar->value, 1e-4f);
  Pointer({310, 100}, false);
}

TEST_F(EventSystemTest, ADragAfterAHeldPressEndsThePress) {
  Pointer({0, 290}, true);
  for (int i = 0; i < 7; ++i) Frame();
  ASSERT_TRUE(row->IsPressed());
  Pointer({0, 390}, true);
  EXPECT_TRUE(scroll->IsDragging());
  EXPECT_FALSE(row->IsPressed()) << "scrolling ends what the press began";
  EXPECT_EQ(rowUps, 1);
  Pointer({0, 390}, false);
  EXPECT_EQ(rowUps, 1);
  EXPECT_EQ(rowClicks, 0);
}

TEST_F(EventSystemTest, AReleaseReachesAButtonThatGreyedOutWhileHeld) {
  int freeUps = 0;
  free->onUp.Add([&] { ++freeUps; });
  Pointer({10, -890}, true);
  ASSERT_TRUE(free->IsPressed());
  free->interactable = false;
  Pointer({10, -890}, false);
  EXPECT_EQ(freeUps, 1);
  EXPECT_EQ(freeClicks, 0);
  EXPECT_FALSE(free->IsPressed());
}

TEST_F(EventSystemTest, TheWheelScrollsTheListUnderThePointer) {
  engine.input.SetPointer({0, 290}, false);
  engine.input.AddWheel(-1);  // towards the player: later rows come into view
  Frame();
  EXPECT_FLOAT_EQ(ContentY(), scroll->scrollSensitivity);
  engine.input.AddWheel(2);
  Frame();
  EXPECT_FLOAT_EQ(ContentY(), 0) << "clamped at the top";
  engine.input.SetPointer({10, -890}, false);  // outside the list
  engine.input.AddWheel(-1);
  Frame();
  EXPECT_FLOAT_EQ(ContentY(), 0);
}

TEST_F(EventSystemTest, KnowsWhenThePointerIsOverUi) {
  engine.input.SetPointer({0, 900}, false);
  EXPECT_FALSE(events->IsPointerOverUi());
  engine.input.SetPointer({0, 0}, false);
  EXPECT_TRUE(events->IsPointerOverUi());
}

TEST(EventSystemLifetimeTest, AFreshEngineStartsWithoutOne) {
  std::optional<vk::engine::Engine> engine;
  engine.emplace();
  EventSystem::Install(*engine);
  EXPECT_NE(EventSystem::Get(*engine), nullptr);
  engine.reset();
  engine.emplace();  // same storage, so the same address
  EXPECT_EQ(EventSystem::Get(*engine), nullptr);
}

}  // namespace
