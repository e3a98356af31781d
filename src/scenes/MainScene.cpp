#include "core/GameController.h"
#include "core/UiController.h"
#include "device/SettingsController.h"
#include "device/SoundController.h"
#include "localization/LocalizationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/Canvas.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Scenes.h"
#include "scenes/Widgets.h"

namespace vk::scenes {

void ResetGameStatics() {
  core::GameController::ResetStatics();
  core::UiController::ResetStatics();
  device::SettingsController::ResetStatics();
  device::SoundController::ResetStatics();
  localization::LocalizationController::ResetStatics();
  sdk::Haptics::ResetStatics();
}

void BuildMainScene(engine::Engine& engine, engine::Scene& /*scene*/) {
  ResetGameStatics();
  engine::GameObject* canvas = ui::CreateCanvas(engine, "Canvas");

  // The controller object hosts the wallet, the main screen and the translation table. It is
  // built inactive so every component wakes with its fields set, wallet first.
  engine::GameObject* controller = engine.CreateObject("Controller");
  controller->SetActive(false);
  controller->AddComponent<localization::LocalizationController>();
  controller->AddComponent<core::GameController>();
  controller->AddComponent<core::UiController>();

  MainScreen screen{canvas->transform};
  BuildTopBar(screen);
  BuildSettings(screen);

  controller->SetActive(true);
}

}  // namespace vk::scenes
