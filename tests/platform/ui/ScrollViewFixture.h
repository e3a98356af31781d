#pragma once

#include "platform/ui/ClipMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiFixture.h"

namespace vk::ui::fixture {

// A 600 × 800 scroll view in the middle of the canvas over content `contentHeight` tall, with a
// vertical bar on its right.
struct ScrollViewFixture : UiFixture {
  explicit ScrollViewFixture(float contentHeight = 2800) {
    view->Rect()->anchorMin = {0, 0};
    view->Rect()->anchorMax = {1, 1};
    view->Rect()->sizeDelta = {0, 0};
    view->AddComponent<ClipMask>();
    content->Rect()->anchorMin = {0, 1};
    content->Rect()->anchorMax = {1, 1};
    content->Rect()->pivot = {0.5f, 1};
    content->Rect()->sizeDelta = {0, contentHeight};
    bar->direction = Scrollbar::Direction::BottomToTop;
    bar->handleRect = handle->Rect();
    scroll->content = content->Rect();
    scroll->viewport = view->Rect();
    scroll->verticalScrollbar = bar;
  }
  GameObject* root = Box("scrollView", nullptr, {0, 0}, {600, 800});
  GameObject* view = Box("viewport", root->transform, {0, 0}, {0, 0});
  GameObject* content = Box("content", view->transform, {0, 0}, {0, 0}, false);
  ScrollRect* scroll = root->AddComponent<ScrollRect>();
  GameObject* barObject = Box("scrollbar", root->transform, {310, 0}, {20, 800});
  GameObject* handle = Box("handle", barObject->transform, {0, 0}, {0, 0});
  Scrollbar* bar = barObject->AddComponent<Scrollbar>();

  float ContentY() const { return content->Rect()->anchoredPosition.y; }
};

}  // namespace vk::ui::fixture
