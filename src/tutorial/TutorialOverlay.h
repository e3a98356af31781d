#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace vk::engine {
class GameObject;
class Transform;
class RectTransform;
}  // namespace vk::engine

namespace vk::tutorial {

// A place the hand is attached to. `button` is what the finger must be able to reach there;
// a pivot that stands for a control built later (the first part row) finds it by `follow` and
// keeps to its centre.
class TutorialPivot : public engine::Component {
 public:
  engine::Transform* button = nullptr;
  std::string follow;
};

// Draws the hand over every window. The hand itself lives where it is attached, in the tree of
// what it points at; this shows a copy of it on a canvas of its own, which takes no touch. The
// copy shows only while the player could press what the hand points at: a window, the calendar
// or the loading cover over that control hides it until they are gone.
class TutorialOverlay : public engine::Component {
 public:
  struct Hint {
    engine::GameObject* panel = nullptr;  // shown and hidden by the tutorial
    engine::GameObject* card = nullptr;   // what is drawn, while the hand is
    engine::Transform* pivot = nullptr;   // it stands beside this, at `offset`
    engine::Vector3 offset{};
  };

  engine::RectTransform* shown = nullptr;
  std::vector<TutorialPivot*> pivots;
  std::vector<Hint> hints;

  void AfterTick() override;

  // Whether the player sees the hand this frame.
  bool HandShown() const { return handShown_; }

 private:
  static constexpr int64_t kReachableEveryFrames = 6;
  bool Reachable(const engine::Transform& pivot) const;
  bool handShown_ = false;
  bool reachable_ = false;
  const engine::Transform* reachableFor_ = nullptr;
  int64_t reachableFrame_ = -kReachableEveryFrames;
};

}  // namespace vk::tutorial
