#pragma once

namespace vk::scenes {

struct MainScreen;

// The outside services of the main scene: the web client, the country lookup, the consent window
// with its banner, and the consent button on the main screen. Built before the controller wakes,
// so the ad controller finds them when it starts the country lookup.
void BuildConsent(MainScreen& screen);

}  // namespace vk::scenes
