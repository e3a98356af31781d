#include "device/ScreenController.h"
#include "device/ScreenshotMaker.h"
#include "platform/engine/GameObject.h"
#include "scenes/MainSceneParts.h"

namespace vk::scenes {

void BuildDeviceServices(MainScreen& s) {
  // The top bar keeps clear of a notch; the list would take the banner's place on a layout
  // without one (this game shows no banner, so it stays where it is).
  if (s.topBar)
    s.topBar->gameObject->AddComponent<device::AndroidNotch>()->_height =
        device::AndroidNotch::NotchHeightSetting();
  if (engine::GameObject* list = engine::GameObject::Find("scrollRectMiddlePanel"))
    list->AddComponent<device::ScreenAdapter>();
  engine::GameObject::Create("ScreenshotMaker", s.canvas)->AddComponent<device::ScreenshotMaker>();
}

}  // namespace vk::scenes
