#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace vk::ui {
class Image;
}

namespace vk::progression {

// A scene being loaded beside the others, as the loader watches it.
struct AsyncOperation {
  float progress = 0;  // 0 to 1
  bool isDone = false;
  bool failed = false;  // done, but the scene could not be built
};

// The loader scene's one component: it loads the game scene beside itself, shows the load's
// progress, and leaves once the game's services are up or the device has no network.
class LoaderPanel : public engine::Component {
 public:
  ui::Image* _progressBar = nullptr;
  // Starts loading the game scene; the loader scene sets it.
  std::function<std::shared_ptr<const AsyncOperation>()> loadGameScene;
  std::string loaderScene = "Loader";

  void OnFirstFrame() override;

 private:
  engine::Routine Loading();
  void Leave();
};

}  // namespace vk::progression
