#pragma once

#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace vk::services {

// The ad-frequency experiment: "ads_freq", variants "long" (A) and "short" (B). Every player is
// in A: nothing fetched changes it and nothing in the game reads it yet, so all players see the
// same ads.
class ABTest : public engine::Component {
 public:
  enum class TestType { None = 0, A = 1, B = 2 };

  static constexpr const char* kExperiment = "ads_freq";
  static constexpr const char* kVariantA = "long";
  static constexpr const char* kVariantB = "short";

  struct Group {
    TestType type = TestType::None;
  };
  // This scene's test group, chosen when its controller starts.
  static TestType& CurrentType() { return core::Game().Of<Group>().type; }

  void OnFirstFrame() override { CurrentType() = TestType::A; }
};

}  // namespace vk::services
