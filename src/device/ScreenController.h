#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace vk::device {

class ScreenAdapter;

// The screen elements that adapt to the layout without an advertising banner. A desktop window
// is no notched or tall phone screen.
class ScreenController {
 public:
  static inline std::vector<ScreenAdapter*> AllAdapters;
  static constexpr bool ThisIsXScreen = false;
  static constexpr bool ThisIsXMAXScreen = false;
  static constexpr bool ThisIsIPad = false;

  static void AddAdapter(ScreenAdapter* adapter);
  static void RemoveAdapter(ScreenAdapter* adapter);
  // Every registered adapter, in the order they registered.
  static void UpdateAdapters();

  static void ResetStatics() { AllAdapters.clear(); }
};

// An element that takes another height when the layout has no advertising banner.
class ScreenAdapter : public engine::Component {
 public:
  bool UseNoAdsSettings = false;
  float NoAdsHeight = 0;                // the local height without a banner
  engine::Vector3 TransformPosition{};  // its y records the height applied

  void OnCreate() override;
  void OnDestroy() override;
  void Adapt();
};

// Moves an element down by the height of a screen notch when it starts.
class AndroidNotch : public engine::Component {
 public:
  // The notch's height in world units; a desktop window has none (Settings/screen.json).
  float _height = 0;

  void OnFirstFrame() override;

  static float NotchHeightSetting();
};

}  // namespace vk::device
