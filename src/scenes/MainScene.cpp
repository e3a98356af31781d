#include "core/GameController.h"
#include "core/OfflineEarnings.h"
#include "core/OfflineWindow.h"
#include "core/SpeedBoost.h"
#include "core/UiController.h"
#include "device/SettingsController.h"
#include "device/SoundController.h"
#include "guns/CoinController.h"
#include "guns/FlyRewardStub.h"
#include "guns/UnlockWindow.h"
#include "localization/LocalizationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "scenes/ConsentWindow.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Scenes.h"
#include "scenes/Widgets.h"
#include "services/ABTest.h"
#include "services/AdsController.h"
#include "services/GDPR.h"
#include "services/GEO.h"
#include "services/RemoteCheat.h"

namespace vk::scenes {

namespace {
std::string& LastContentError() {
  static std::string error;
  return error;
}
}  // namespace

const std::string& ContentError() {
  return LastContentError();
}

void ResetGameStatics() {
  services::AdsController::ResetStatics();
  core::OfflineEarnings::ResetStatics();
  core::SpeedBoostStep::ResetStatics();
  sdk::Ads::ResetStatics();
  sdk::AppEvents::ResetStatics();
  guns::CoinController::ResetStatics();
  guns::UnlockWindow::ResetStatics();
  rewards::FlyRewardController::ResetStatics();
  core::GameController::ResetStatics();
  core::UiController::ResetStatics();
  device::SettingsController::ResetStatics();
  device::SoundController::ResetStatics();
  localization::LocalizationController::ResetStatics();
  sdk::Haptics::ResetStatics();
  sdk::Device::ResetStatics();
  services::GEO::ResetStatics();
  services::ABTest::ResetStatics();
  services::GDPR::ResetStatics();
  services::RemoteCheat::ResetStatics();
}

void BuildMainScene(engine::Engine& engine, engine::Scene& /*scene*/) {
  ResetGameStatics();
  LastContentError().clear();
  // The finger reaches the controls through the event system in every run, window or headless.
  ui::EventSystem::Install(engine);
  engine::GameObject* canvas = ui::CreateCanvas(engine, "Canvas");

  // The controller object hosts the wallet, the main screen, the ad controller and the
  // translation table. It is built inactive so every component wakes with its fields set.
  engine::GameObject* controller = engine.CreateObject("Controller");
  controller->SetActive(false);
  controller->AddComponent<localization::LocalizationController>();
  MainScreen screen;
  screen.canvas = canvas->transform;
  screen.wallet = controller->AddComponent<core::GameController>();
  screen.ui = controller->AddComponent<core::UiController>();
  screen.ads = controller->AddComponent<services::AdsController>();
  screen.offline = controller->AddComponent<core::OfflineEarnings>();
  controller->AddComponent<core::SpeedBoostStep>();
  screen.content = controller->AddComponent<MainSceneContent>();

  BuildTopBar(screen);
  std::string error;
  if (!BuildGunScreen(screen, &error)) {
    // A broken catalogue stops the start; the program reports it and leaves.
    log::Error("{}", error);
    LastContentError() = error;
    return;
  }
  BuildGunCamera(screen);
  BuildGunControls(screen);
  BuildSettings(screen);
  BuildWindows(screen);
  BuildConsent(screen);

  controller->SetActive(true);
}

}  // namespace vk::scenes
