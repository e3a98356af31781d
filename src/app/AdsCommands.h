#pragma once

namespace vk::app {

// "ads ready|none" and "ad watch|skip": the script's hold on the ads simulator.
void RegisterAdsCommands();

}  // namespace vk::app
