/*
 * Keeps a shared list of elements that can take another local height, and moves an element down by
 * a notch. An adapter joins the list and applies its height when created, and leaves the list when
 * destroyed, which keeps dead pointers out of UpdateAdapters. The notch height comes separately
 * from a JSON setting, where 0 means no shift.
 */
#include "device/ScreenController.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/log/Log.h"

namespace vk::device {

void ScreenController::AddAdapter(ScreenAdapter* adapter) {
  if (adapter) AllAdapters.push_back(adapter);
}

void ScreenController::RemoveAdapter(ScreenAdapter* adapter) {
  std::erase(AllAdapters, adapter);
}

void ScreenController::UpdateAdapters() {
  for (ScreenAdapter* adapter : AllAdapters) adapter->Adapt();
}

void ScreenAdapter::OnCreate() {
  ScreenController::AddAdapter(this);
  Adapt();
}

void ScreenAdapter::OnDestroy() {
  ScreenController::RemoveAdapter(this);
}

void ScreenAdapter::Adapt() {
  if (!UseNoAdsSettings || !transform) return;
  engine::Vector3 p = transform->LocalPosition();
  p.y = NoAdsHeight;
  transform->SetLocalPosition(p);
  TransformPosition.y = NoAdsHeight;
}

void AndroidNotch::OnFirstFrame() {
  if (_height == 0) return;
  transform->SetPosition(transform->Position() - engine::Vector3{0, _height, 0});
}

float AndroidNotch::NotchHeightSetting() {
  const std::optional<std::string> text = engine::resources::LoadText("Settings/screen");
  if (!text) return 0;
  // With exceptions switched off, malformed text gives a discarded value; is_object() rejects it,
  // so bad JSON ends in the warning and 0 instead of a throw.
  const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_object() && j.contains("notchHeight") && j["notchHeight"].is_number()) {
    const float height = j["notchHeight"].get<float>();
    // 999.5 passes; 1000 and -1 fall through to the warning.
    if (height >= 0 && height < 1000) return height;
  }
  log::Warn("screen: Settings/screen.json has no notchHeight from 0 to 1000; no notch");
  return 0;
}

}  // namespace vk::device
