#pragma once

#include <string>

#include "platform/engine/EngineCore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace vk::ui::fixture {

using vk::engine::GameObject;
using vk::engine::Transform;
using vk::engine::Vector2;

// A canvas in a fresh engine, and a helper for boxes placed by centre and size.
struct UiFixture {
  vk::engine::Engine engine;
  GameObject* canvas = CreateCanvas(engine, "Canvas");

  GameObject* Box(std::string name, Transform* parent, Vector2 center, Vector2 size,
                  bool withImage = true) {
    auto* obj = engine.CreateObject(std::move(name), parent ? parent : canvas->transform,
                                    vk::engine::TransformKind::Rect);
    obj->Rect()->anchoredPosition = center;
    obj->Rect()->sizeDelta = size;
    if (withImage) obj->AddComponent<Image>();
    return obj;
  }
  void Frame() { engine.Step(1.0 / 60.0); }
};

}  // namespace vk::ui::fixture
