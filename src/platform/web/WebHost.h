#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/EngineCore.h"
#include "platform/web/WebClient.h"

namespace vk::web {

// Gives a scene its web client: created when the component wakes (with `settings`, set before),
// made current, and polled once a frame in the input phase, so completions run on the main
// thread at a frame boundary. Quitting cancels every request; destruction stops the worker.
class WebHost : public engine::Component {
 public:
  WebSettings settings;

  WebClient* Client() const { return client_.get(); }

  void OnCreate() override;
  void OnAppQuit() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<WebClient> client_;
  engine::Engine* engine_ = nullptr;
  engine::Engine::SystemId system_ = 0;
};

}  // namespace vk::web
