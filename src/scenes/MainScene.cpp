#include "core/GameController.h"
#include "core/UiController.h"
#include "device/ScreenController.h"
#include "device/SettingsController.h"
#include "device/SoundController.h"
#include "guns/CoinController.h"
#include "guns/UnlockWindow.h"
#include "localization/LocalizationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Quality.h"
#include "platform/log/Log.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "progression/GetBoostWithGems.h"
#include "rewards/daily/DailyController.h"
#include "rewards/flybox/FlyRewardController.h"
#include "rewards/gallery/ShootingGalleryController.h"
#include "rewards/offline/OfflineEarnings.h"
#include "rewards/offline/OfflineWindow.h"
#include "rewards/spin/LuckySpinController.h"
#include "scenes/ConsentWindow.h"
#include "scenes/Gallery.h"
#include "scenes/MainSceneParts.h"
#include "scenes/RewardsParts.h"
#include "scenes/Scenes.h"
#include "scenes/StoreNotice.h"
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

// A broken content file stops the start; the program reports it and leaves.
void FailContent(const std::string& error) {
  log::Error("{}", error);
  LastContentError() = error;
}

}  // namespace

const std::string& ContentError() {
  return LastContentError();
}

// What a main scene keeps in memory is its GameState, made fresh in its first step. What is
// reset here lives below that state (the engine's settings, the device layer, the translation
// table) or stands for a service of the whole process (the country lookup's request, the remote
// switch over its configuration), so a new scene starts them over by hand.
void ResetGameStatics() {
  device::ScreenController::ResetStatics();
  engine::QualitySettings::ResetStatics();
  sdk::Ads::ResetStatics();
  sdk::AppEvents::ResetStatics();
  device::SettingsController::ResetStatics();
  device::SoundController::ResetStatics();
  localization::LocalizationController::ResetStatics();
  sdk::Haptics::ResetStatics();
  sdk::Device::ResetStatics();
  services::GEO::ResetStatics();
  services::RemoteCheat::ResetStatics();
}

// The main scene's builders in the order they run. The loader runs one a frame so that its bar
// shows real progress; loading the scene directly runs them all at once.
struct MainSceneBuild::Steps {
  MainScreen screen;
  engine::GameObject* controller = nullptr;
};

MainSceneBuild::MainSceneBuild(engine::Engine& engine)
    : engine_(engine), state_(std::make_unique<Steps>()) {}

MainSceneBuild::~MainSceneBuild() = default;

int MainSceneBuild::StepCount() {
  return 11;
}

bool MainSceneBuild::Step() {
  if (Done()) return !failed_;
  MainScreen& screen = state_->screen;
  std::string error;
  const auto stop = [this](const std::string& why) {
    FailContent(why);
    failed_ = true;
    next_ = StepCount();
    return false;
  };
  switch (next_++) {
    case 0: {
      ResetGameStatics();
      LastContentError().clear();
      // Without its texts every label would show a key; the program reports it and leaves.
      if (auto table = localization::LocalizationController::CheckTable(); !table) {
        log::Error("{}", table.error());
        LastContentError() = table.error();
        failed_ = true;
        next_ = StepCount();
        return false;
      }
      // The finger reaches the controls through the event system in every run, window or
      // headless.
      ui::EventSystem::Install(engine_);
      engine::GameObject* canvas = ui::CreateCanvas(engine_, "Canvas");
      // The controller object hosts the wallet, the main screen, the ad controller and the
      // translation table. It is built inactive so every component wakes with its fields set.
      engine::GameObject* controller = engine_.CreateObject("Controller");
      controller->SetActive(false);
      controller->AddComponent<core::GameStateHost>()->state = core::StartNewGame();
      controller->AddComponent<localization::LocalizationController>();
      screen.canvas = canvas->transform;
      screen.wallet = controller->AddComponent<core::GameController>();
      screen.ui = controller->AddComponent<core::UiController>();
      screen.ads = controller->AddComponent<services::AdsController>();
      screen.offline = controller->AddComponent<rewards::OfflineEarnings>();
      screen.content = controller->AddComponent<MainSceneContent>();
      state_->controller = controller;
      break;
    }
    case 1:
      BuildTopBar(screen);
      break;
    case 2:
      // A broken catalogue stops the start; the program reports it and leaves.
      if (!BuildGunScreen(screen, &error)) return stop(error);
      break;
    case 3:
      BuildGunCamera(screen);
      break;
    case 4:
      BuildGunControls(screen);
      break;
    case 5:
      BuildSettings(screen);
      break;
    case 6:
      BuildWindows(screen);
      break;
    case 7:
      BuildProgression(screen);
      BuildDeviceServices(screen);
      BuildStoreNotice(screen.canvas);
      BuildConsent(screen);
      break;
    case 8:
      if (!BuildGallery(screen, &error)) return stop(error);  // so does broken gallery content
      break;
    case 9:
      BuildLuckySpin(screen);
      BuildFlyBox(screen);
      if (!BuildDailyRewards(screen, &error) || !BuildPrompts(screen, &error)) return stop(error);
      BuildTutorial(screen);
      BuildOptions(screen);
      BuildHotkeys(screen);
      break;
    default:
      NameWindows(screen.canvas);
      state_->controller->SetActive(true);
      break;
  }
  return true;
}

void BuildMainScene(engine::Engine& engine, engine::Scene& /*scene*/) {
  MainSceneBuild build(engine);
  while (!build.Done())
    if (!build.Step()) return;
}

}  // namespace vk::scenes
