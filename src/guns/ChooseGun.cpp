#include "core/UiController.h"
#include "guns/ChooseGunBT.h"
#include "platform/tween/Tween.h"

namespace vk::core {

namespace {
constexpr float kPanelTweenSeconds = 0.3f;
// From this tutorial step on, the hand points at the gun choice button.
constexpr int kChoiceTutorialStep = 8;
}  // namespace

void UiController::OpenChooseGunPanel() {
  OpenChooseGunPanel(!ChooseGunPaneState);
}

void UiController::OpenChooseGunPanel(bool state) {
  if (Game().tutorial.curStepTutor > kChoiceTutorialStep && Game().tutorial.tutorHand) {
    ++Game().tutorial.curStepTutor;
    NextTutorialStep();
    Game().tutorial.tutorHand->gameObject->SetActive(false);
  }
  ChooseGunPaneState = state;
  // An unlock or a choice made while the panel was away shows the moment it comes back.
  if (state && chooseGunPanel)
    for (guns::ChooseGunBT* button : chooseGunPanel->GetComponentsInChildren<guns::ChooseGunBT>())
      button->RefreshInfo();
  // The panel stays active either way; its scale alone shows or hides it.
  if (chooseGunPanel)
    tween::Scale(chooseGunPanel->transform, state ? 1.0f : 0.0f, kPanelTweenSeconds);
  if (blackScreenForWindow) blackScreenForWindow->SetActive(state);
}

}  // namespace vk::core
