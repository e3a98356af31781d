/*
 * Keeps a material's named floats and colours in two separate maps, so one key may hold both.
 * Setting overwrites or adds; reading a missing key returns the fallback without storing it.
 */
#include "platform/view3d/Material.h"

namespace vk::view3d {

void Material::SetFloat(std::string_view key, float value) {
  // Searching by view first builds a std::string only for a new key.
  if (auto it = floats_.find(key); it != floats_.end()) {
    it->second = value;
    return;
  }
  floats_.emplace(std::string(key), value);
}

float Material::GetFloat(std::string_view key, float fallback) const {
  const auto it = floats_.find(key);
  return it == floats_.end() ? fallback : it->second;
}

void Material::SetColor(std::string_view key, engine::Color value) {
  if (auto it = colors_.find(key); it != colors_.end()) {
    it->second = value;
    return;
  }
  colors_.emplace(std::string(key), value);
}

engine::Color Material::GetColor(std::string_view key, engine::Color fallback) const {
  const auto it = colors_.find(key);
  return it == colors_.end() ? fallback : it->second;
}

}  // namespace vk::view3d
