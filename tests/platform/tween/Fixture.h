#pragma once

#include <gtest/gtest.h>

#include "platform/engine/EngineCore.h"
#include "platform/tween/Tween.h"

namespace vk::tween::testing {

using engine::Vector3;

inline void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A real engine stepped at 60 frames a second; a 0.5 s tween is 30 frames.
class TweenFixture : public ::testing::Test {
 protected:
  engine::GameObject* Make(const char* name = "obj",
                           engine::TransformKind kind = engine::TransformKind::Plain) {
    return engine.CreateObject(name, nullptr, kind);
  }
  void Frames(int n) { engine.StepFrames(n); }

  engine::Engine engine{42};
};

}  // namespace vk::tween::testing
