#include "progression/LoaderPanel.h"

#include "platform/engine/EngineCore.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/sdk/Device.h"
#include "platform/ui/Image.h"
#include "services/AdsController.h"

namespace vk::progression {

void LoaderPanel::OnFirstFrame() {
  engine::Time::SetScale(1);
  StartCoroutine(Loading());
}

engine::Routine LoaderPanel::Loading() {
  co_await engine::NextFrame();
  const std::shared_ptr<const AsyncOperation> load = loadGameScene ? loadGameScene() : nullptr;
  if (!load) {
    log::Error("loader: nothing to load");
    co_return;
  }
  // The bar keeps the last progress the load reported; it is not forced to full.
  while (!load->isDone) {
    if (_progressBar) _progressBar->SetFillAmount(load->progress);
    co_await engine::NextFrame();
  }
  if (load->failed) {
    // The program reports what is broken and leaves.
    gameObject->GetEngine().RequestQuit();
    co_return;
  }
  for (;;) {
    const auto* ads = services::AdsController::Instance();
    if (!sdk::Device::IsNetworkReachable() || (ads && ads->CanCloseLoader)) {
      Leave();
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void LoaderPanel::Leave() {
  engine::Engine& engine = gameObject->GetEngine();
  // Unloaded at the start of the next frame: not under this routine's own feet.
  auto system = std::make_shared<engine::Engine::SystemId>();
  *system = engine.AddSystem(engine::Phase::Input, [&engine, system, name = loaderScene] {
    engine.RemoveSystem(*system);
    engine.UnloadScene(name);
    log::Info("main screen up: the loader has left");
  });
  gameObject->SetActive(false);
}

}  // namespace vk::progression
