#pragma once

#include <optional>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

// Tiny components that scene objects carry to animate, time out or adapt themselves. None of
// them holds game state.
namespace vk::util {

// Destroys its object `time` seconds after it starts.
class DestroyMe : public engine::Component {
 public:
  float time = 0;

  DestroyMe();
  void OnFirstFrame() override;
  void DestroyMeInvoke();
};

// Animation-event targets that show or hide another object.
class EnabledAnimEvent : public engine::Component {
 public:
  engine::GameObject* objectAnim = nullptr;

  void EnabledObject();
  void DisenabledObject();
};

// Runs scene-configured actions each time its object is shown or hidden.
class ActiveAction : public engine::Component {
 public:
  std::optional<engine::Event<>> _onEnabled;
  std::optional<engine::Event<>> _onDisabled;

  void OnEnable() override;
  void OnDisable() override;
};

// A steady spin of 100° per second about y.
class Rotate : public engine::Component {
 public:
  void OnFirstFrame() override;
  void Tick() override;

 private:
  engine::Vector3 angle{};
};

// Slightly larger on tall (or landscape) screens so panels fill them.
class ScaleToScreen : public engine::Component {
 public:
  void Tick() override;
  static float ScaleFor(int screenWidth, int screenHeight);
};

// Hides its object at start and whenever asked.
class InvokeOpen : public engine::Component {
 public:
  void OnFirstFrame() override;
  void InvokeActive();
};

}  // namespace vk::util
