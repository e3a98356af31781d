#pragma once

#include <string>

#include "scenes/MainSceneParts.h"

namespace vk::gallery {
class ShootingGalleryController;
}

namespace vk::scenes {

// The shooting gallery of the main scene: its content, its 3D world (locations, conveyor, guns,
// aim marker, the camera's stop), its screens (gun choice, instructions, HUD, reward, revive,
// fail) and the main screen's opener "gallery_bt". False with *error when the content is broken.
bool BuildGallery(MainScreen& screen, std::string* error);

// The gallery's screens on the canvas, wired to the controller (in GalleryWindows.cpp).
void BuildGalleryWindows(MainScreen& screen, gallery::ShootingGalleryController& gallery);

}  // namespace vk::scenes
