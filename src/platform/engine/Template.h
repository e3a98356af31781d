#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace vk::engine {

// A template builds a fresh object tree into `root`, which is inactive while it is built so that
// components wake only once their fields are set (as a scene loaded from data would).
struct Template {
  std::function<void(GameObject& root)> build;
  TransformKind kind = TransformKind::Plain;
  bool active = true;
  // Given, instances from InstantiatePooled are kept when destroyed and come back instead of a
  // new build. The engine gives a returning instance what a new one has (a new id, no parent,
  // the transform, name, tag and layer the build left, every component's life from OnCreate on);
  // `reset` puts back the components' fields, inactive, as `build` leaves them.
  std::function<void(GameObject& root)> reset = nullptr;
};

// What a kept instance of a pooled template is put back to when it comes again: taken once,
// right after its build.
struct PooledShape {
  uint64_t templateSerial = 0;
  std::string templateName;
  std::string tag;
  int layer = 0;
  size_t components = 0;
  uint64_t enabled = 0;  // bit i: component i was enabled
  Vector3 localPosition{};
  Quaternion localRotation{};
  Vector3 localScale{1, 1, 1};
  Vector2 anchorMin{}, anchorMax{}, pivot{}, anchoredPosition{}, sizeDelta{};
};

}  // namespace vk::engine
