#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace vk::view3d {

// How a mesh is drawn: a main colour plus named values the renderer understands (the gun parts
// use "_DissolveAmount" to show how much of a piece has materialised). A plain value type: a
// renderer's own instance is a copy.
class Material {
 public:
  Material() = default;
  explicit Material(std::string n, engine::Color c = engine::Color::White())
      : name(std::move(n)), color(c) {}

  std::string name;
  engine::Color color = engine::Color::White();

  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float fallback = 0) const;
  bool HasFloat(std::string_view key) const { return floats_.find(key) != floats_.end(); }

  void SetColor(std::string_view key, engine::Color value);
  engine::Color GetColor(std::string_view key,
                         engine::Color fallback = engine::Color::White()) const;
  bool HasColor(std::string_view key) const { return colors_.find(key) != colors_.end(); }

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, engine::Color, std::less<>> colors_;
};

}  // namespace vk::view3d
