/*
 * Scrolls a view by position, by bar, by drag and by moving the content directly, and checks that
 * the others follow. Normalized position 1 is the top and 0 the bottom, while the content's y
 * grows from 0 as the view moves down. With 2000 to travel, y is (1 - position) * 2000. Calls on
 * the scroll view and bar act at once, but content moved from outside and coasting after a drag
 * need frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/ScrollViewFixture.h"

using namespace vk::ui;

namespace {

struct ScrollTest : ::testing::Test, fixture::ScrollViewFixture {
  std::vector<float> positions, barValues;
  void SetUp() override {
    scroll->onValueChanged.Add([this](vk::engine::Vector2 p) { positions.push_back(p.y); });
    bar->onValueChanged.Add([this](float v) { barValues.push_back(v); });
    // The first frame brings the bar in line with the content. It raises no event, which the exact
    // lists in the first test rely on.
    Frame();
  }
};

TEST_F(ScrollTest, PositionBarAndContentFollowEachOther) {
  // 2800 of content in an 800 view: 2000 to travel.
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
  EXPECT_FLOAT_EQ(bar->value, 1);
  EXPECT_FLOAT_EQ(bar->size, 800.0f / 2800.0f);

  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(ContentY(), 2000);
  EXPECT_FLOAT_EQ(bar->value, 0);
  // The handle is placed by its anchors: at value 0 it covers the lowest 800 / 2800 of the bar.
  EXPECT_FLOAT_EQ(handle->Rect()->anchorMin.y, 0);
  EXPECT_FLOAT_EQ(handle->Rect()->anchorMax.y, bar->size);
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(ContentY(), 1500);
  scroll->SetVerticalNormalizedPosition(7);  // clamped
  EXPECT_FLOAT_EQ(ContentY(), 0);

  bar->SetValue(0.5f);  // the player drags the bar
  EXPECT_FLOAT_EQ(ContentY(), 1000);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.5f);
  // Earlier moves set the bar without an event; only the direct SetValue raised one. An echo would
  // bounce between bar and view.
  EXPECT_EQ(barValues, (std::vector<float>{0.5f}));  // no echo back from the content
  EXPECT_EQ(positions, (std::vector<float>{0, 0.25f, 1, 0.5f}));

  // Bypasses the scroll view, so the change is noticed in the next frame: 1 - 500 / 2000 = 0.75.
  content->Rect()->anchoredPosition.y = 500;  // moved by code
  Frame();
  EXPECT_FLOAT_EQ(bar->value, 0.75f);
  EXPECT_EQ(positions.back(), 0.75f);
  EXPECT_EQ(barValues.size(), 1u);
}

TEST_F(ScrollTest, DraggingMovesWithinTheEndsAndCoasts) {
  scroll->OnDrag({0, 300});  // no drag begun: ignored
  EXPECT_FLOAT_EQ(ContentY(), 0);
  scroll->OnBeginDrag();
  scroll->OnDrag({40, 300});  // horizontal is off
  EXPECT_FLOAT_EQ(ContentY(), 300);
  EXPECT_FLOAT_EQ(content->Rect()->anchoredPosition.x, 0);
  scroll->OnDrag({0, 5000});
  EXPECT_FLOAT_EQ(ContentY(), 2000);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
  scroll->OnDrag({0, -9000});
  EXPECT_FLOAT_EQ(ContentY(), 0);
  scroll->OnEndDrag();

  // Speed needs elapsed time, so each step of 20 gets its own frame.
  scroll->OnBeginDrag();
  for (int i = 0; i < 5; ++i) {
    scroll->OnDrag({0, 20});
    Frame();
  }
  scroll->OnEndDrag();
  EXPECT_FLOAT_EQ(ContentY(), 100);
  EXPECT_GT(scroll->velocity.y, 0);
  Frame();
  const float coasted = ContentY();
  EXPECT_GT(coasted, 100);  // inertia carries it on
  // The limit of 600 frames keeps the test finite if the content never comes to rest.
  for (int i = 0; i < 600 && scroll->velocity.y != 0; ++i) Frame();
  EXPECT_EQ(scroll->velocity.y, 0);
  EXPECT_GT(ContentY(), coasted);
  EXPECT_LE(ContentY(), 2000);

  scroll->inertia = false;
  scroll->OnBeginDrag();
  scroll->OnDrag({0, 20});
  Frame();
  scroll->OnEndDrag();
  const float stopped = ContentY();
  Frame();
  EXPECT_FLOAT_EQ(ContentY(), stopped);
}

TEST(ScrollShortContentTest, StaysAtTheTop) {
  // Content of 500 in a view of 800 leaves nothing to travel, so the position stays 1 whatever is
  // asked for.
  fixture::ScrollViewFixture ui(500);
  ui.Frame();
  EXPECT_FLOAT_EQ(ui.scroll->VerticalNormalizedPosition(), 1);
  ui.scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(ui.ContentY(), 0);
  EXPECT_FLOAT_EQ(ui.scroll->VerticalNormalizedPosition(), 1);
  ui.scroll->OnBeginDrag();
  ui.scroll->OnDrag({0, 200});
  EXPECT_FLOAT_EQ(ui.ContentY(), 0);
  // The bar accepts the value for the moment, and the next frame sets it back to 1.
  ui.bar->SetValue(0.2f);
  ui.Frame();
  EXPECT_FLOAT_EQ(ui.ContentY(), 0);
  EXPECT_FLOAT_EQ(ui.bar->value, 1);
  EXPECT_FLOAT_EQ(ui.bar->size, 1);
}

}  // namespace
