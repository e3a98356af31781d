#include <gtest/gtest.h>

#include "platform/ui/ColumnLayout.h"
#include "platform/ui/FitToContent.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuildQueue.h"
#include "platform/ui/RowLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"

using namespace vk::ui;
using vk::engine::GameObject;
using vk::engine::RectTransform;

namespace {

// Gives the object a layout element and returns it so that a test can change the heights later.
// The default minimum of -1 lies below the preferred heights used here and so never raises them.
LayoutElement* Element(GameObject* obj, float preferredHeight, float minHeight = -1) {
  auto* e = obj->AddComponent<LayoutElement>();
  e->preferredHeight = preferredHeight;
  e->minHeight = minHeight;
  return e;
}

// A list as the shop builds it: a column along the top of the canvas that grows with its rows.
struct ListFixture : ::testing::Test, fixture::UiFixture {
  GameObject* content = Box("content", nullptr, {0, 0}, {0, 0}, false);
  ColumnLayout* group = content->AddComponent<ColumnLayout>();
  FitToContent* fitter = content->AddComponent<FitToContent>();
  GameObject* a = Box("a", content->transform, {0, 0}, {10, 10});
  GameObject* b = Box("b", content->transform, {0, 0}, {10, 10});
  GameObject* hidden = Box("hidden", content->transform, {0, 0}, {10, 10});
  GameObject* loose = Box("loose", content->transform, {7, 8}, {10, 10});
  GameObject* nested = Box("nested", content->transform, {0, 0}, {10, 10}, false);
  GameObject* n1 = Box("n1", nested->transform, {0, 0}, {10, 10});
  GameObject* n2 = Box("n2", nested->transform, {0, 0}, {10, 10});
  LayoutElement* aElement = nullptr;

  void SetUp() override {
    RectTransform* rect = content->Rect();
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    group->childForceExpandHeight = false;
    fitter->verticalFit = FitToContent::FitMode::PreferredSize;
    aElement = Element(a, 100);
    Element(b, 50, 60);  // the minimum wins over a smaller preferred height
    Element(hidden, 70);
    hidden->SetActive(false);
    loose->AddComponent<LayoutElement>()->ignoreLayout = true;
    auto* inner = nested->AddComponent<ColumnLayout>();
    inner->spacing = 10;
    inner->childForceExpandHeight = false;
    Element(n1, 40);
    Element(n2, 40);
  }
};

TEST_F(ListFixture, ColumnSizesAndPlacesActiveChildren) {
  LayoutRebuildQueue::RebuildNow(content->Rect());
  // 30 top + 100 + 5 + 60 + 5 + (40 + 10 + 40) + 40 bottom
  EXPECT_FLOAT_EQ(content->Rect()->Size().y, 330);
  EXPECT_FLOAT_EQ(content->Rect()->Size().x, 1080);

  EXPECT_FLOAT_EQ(a->Rect()->Size().x, 1050);  // full width less the side padding
  EXPECT_FLOAT_EQ(a->Rect()->Size().y, 100);
  EXPECT_FLOAT_EQ(a->Rect()->anchoredPosition.x, 10 + 1050 / 2.0f);
  EXPECT_FLOAT_EQ(a->Rect()->anchoredPosition.y, -30 - 50);
  EXPECT_FLOAT_EQ(b->Rect()->Size().y, 60);
  EXPECT_FLOAT_EQ(b->Rect()->anchoredPosition.y, -135 - 30);
  EXPECT_FLOAT_EQ(nested->Rect()->Size().y, 90);
  EXPECT_FLOAT_EQ(nested->Rect()->anchoredPosition.y, -200 - 45);
  EXPECT_FLOAT_EQ(n2->Rect()->anchoredPosition.y, -50 - 20);
  EXPECT_EQ(loose->Rect()->anchoredPosition, (vk::engine::Vector2{7, 8}));
  EXPECT_EQ(loose->Rect()->sizeDelta, (vk::engine::Vector2{10, 10}));

  // In canvas space: the content hangs from the canvas top (960).
  const auto aWorld = WorldRectOf(*a->Rect());
  EXPECT_FLOAT_EQ(aWorld.y + aWorld.height, 960 - 30);
  EXPECT_FLOAT_EQ(aWorld.x, -540 + 10);
  const auto n1World = WorldRectOf(*n1->Rect());
  EXPECT_FLOAT_EQ(n1World.y + n1World.height, 960 - 200);
}

TEST_F(ListFixture, ChangesAreLaidOutBeforeTheNextDrawing) {
  Frame();
  EXPECT_FLOAT_EQ(content->Rect()->Size().y, 330);

  aElement->preferredHeight = 200;
  LayoutRebuildQueue::Queue(a->Rect());  // marks reach the outermost layout
  EXPECT_FLOAT_EQ(content->Rect()->Size().y, 330);
  Frame();
  EXPECT_FLOAT_EQ(content->Rect()->Size().y, 430);
  EXPECT_FLOAT_EQ(b->Rect()->anchoredPosition.y, -235 - 30);

  hidden->SetActive(true);  // a row shown needs no explicit mark
  Frame();
  EXPECT_FLOAT_EQ(content->Rect()->Size().y, 430 + 5 + 70);
  engine.DestroyImmediate(hidden);
  Frame();
  EXPECT_FLOAT_EQ(content->Rect()->Size().y, 430);
}

TEST(LayoutTest, RowAlignsUncontrolledHeightsAndMeasuresText) {
  fixture::UiFixture ui;
  Text::measurer = [](const Text& t, float) {
    return vk::engine::Vector2{10.0f * static_cast<float>(t.text.size()), 50};
  };
  auto* row = ui.Box("row", nullptr, {0, 0}, {1080, 200}, false);
  auto* group = row->AddComponent<RowLayout>();
  group->spacing = 10;
  group->childAlignment = TextAlignment::MiddleCenter;
  group->childForceExpandWidth = false;
  group->childControlHeight = false;
  auto* left = ui.Box("left", row->transform, {0, 0}, {0, 80});
  left->AddComponent<LayoutElement>()->preferredWidth = 100;
  auto* label = ui.Box("label", row->transform, {0, 0}, {0, 80}, false);
  label->AddComponent<Text>()->text = "twenty chars long!!!";

  LayoutRebuildQueue::RebuildNow(row->Rect());
  // 100 + 10 + 200 centred in 1080 starts at 385.
  EXPECT_FLOAT_EQ(left->Rect()->anchoredPosition.x, 385 + 50);
  EXPECT_FLOAT_EQ(label->Rect()->Size().x, 200);
  EXPECT_FLOAT_EQ(label->Rect()->anchoredPosition.x, 385 + 110 + 100);
  EXPECT_FLOAT_EQ(left->Rect()->Size().y, 80);  // height left alone, centred
  EXPECT_FLOAT_EQ(left->Rect()->anchoredPosition.y, -60 - 40);

  auto* fitter = row->AddComponent<FitToContent>();
  fitter->horizontalFit = FitToContent::FitMode::PreferredSize;
  LayoutRebuildQueue::RebuildNow(row->Rect());
  EXPECT_FLOAT_EQ(row->Rect()->Size().x, 310);
  Text::ResetStatics();
}

TEST(LayoutTest, GridFillsRowsAndFitsItsHeight) {
  fixture::UiFixture ui;
  auto* grid = ui.Box("gallery", nullptr, {0, 0}, {400, 10}, false);
  grid->Rect()->pivot = {0.5f, 1};
  auto* layout = grid->AddComponent<GridLayout>();
  layout->cellSize = {100, 50};
  layout->spacing = {10, 5};
  layout->padding = {20, 0, 10, 0};
  layout->constraint = GridLayout::Constraint::FixedColumnCount;
  layout->constraintCount = 2;
  grid->AddComponent<FitToContent>()->verticalFit = FitToContent::FitMode::PreferredSize;
  std::vector<GameObject*> cells;
  for (int i = 0; i < 5; ++i)
    cells.push_back(ui.Box("cell" + std::to_string(i), grid->transform, {0, 0}, {1, 1}));

  LayoutRebuildQueue::RebuildNow(grid->Rect());
  EXPECT_FLOAT_EQ(grid->Rect()->Size().y, 10 + 3 * 55 - 5);
  EXPECT_EQ(cells[3]->Rect()->Size(), (vk::engine::Vector2{100, 50}));
  EXPECT_FLOAT_EQ(cells[3]->Rect()->anchoredPosition.x, 20 + 110 + 50);
  EXPECT_FLOAT_EQ(cells[3]->Rect()->anchoredPosition.y, -10 - 55 - 25);
  EXPECT_FLOAT_EQ(cells[4]->Rect()->anchoredPosition.x, 20 + 50);
}

}  // namespace
