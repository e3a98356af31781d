#pragma once

#include <memory>
#include <string>
#include <vector>

#include "guns/GunPartyPrefab.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace vk::core {
class UiController;
class GameController;
}  // namespace vk::core
namespace vk::rewards {
class OfflineEarnings;
}
namespace vk::services {
class AdsController;
}
namespace vk::ui {
class Image;
}
namespace vk::guns {
struct Catalogue;
}

// The main screen is built in parts, one file each; they share the canvas and the palette.
namespace vk::scenes {

// What the scene loaded for the life of the screen: the catalogue and the camera stops.
struct MainSceneContent : engine::Component {
  std::shared_ptr<guns::Catalogue> catalogue;
  std::vector<guns::DataPivotForCam> cameraStops;
};

struct MainScreen {
  engine::Transform* canvas = nullptr;
  engine::Transform* topBar = nullptr;
  engine::Transform* gunView = nullptr;
  engine::Transform* ammoStrip = nullptr;  // the ammo upgrade's band above the tabs
  core::UiController* ui = nullptr;
  core::GameController* wallet = nullptr;
  services::AdsController* ads = nullptr;
  rewards::OfflineEarnings* offline = nullptr;
  MainSceneContent* content = nullptr;
};

void ResetGameStatics();
void BuildTopBar(MainScreen& screen);
void BuildSettings(MainScreen& screen);
// False with *error when the gun catalogue cannot be loaded.
bool BuildGunScreen(MainScreen& screen, std::string* error);
// The camera of the gun view, drawing into the gun view box, and the turning of the gun models.
void BuildGunCamera(MainScreen& screen);
// The tap button, the seconds switch, the category tabs, the upgrade tab and the gun button.
void BuildGunControls(MainScreen& screen);
// The layers on top: windows, the dark backdrop, the coin layer.
void BuildWindows(MainScreen& screen);
// Every window of the screen learns which control closes it (the back key's), once all are built.
void NameWindows(engine::Transform* canvas);
// Prestige, speed boost, time travel and the gem shop: their openers and windows, then the
// loading cover over everything.
void BuildProgression(MainScreen& screen);
// The loading look, the same for the loader scene and the cover of a prestige: the game's name
// over a bar.
struct LoadingCover {
  ui::Image* ground;
  ui::Image* bar;
};
LoadingCover BuildLoadingCover(engine::Transform* parent, const std::string& name,
                               const std::string& barName);
// The first-run tutorial: the places its hand points at, the hand and its hints.
void BuildTutorial(MainScreen& screen);
// The options window (the number notation), opened from the settings' header.
void BuildOptions(MainScreen& screen);
// The keyboard's shortcuts to the main screen's controls, and the window that lists them.
void BuildHotkeys(MainScreen& screen);
// The notch and banner adapters and the developer's screenshot key.
void BuildDeviceServices(MainScreen& screen);

namespace palette {
inline constexpr const char* kBackground = "#1B2838";
inline constexpr const char* kBar = "#223A52";
inline constexpr const char* kPanel = "#2E4A66";
inline constexpr const char* kAccent = "#F2B233";
inline constexpr const char* kButton = "#3D7EBF";
inline constexpr const char* kText = "#F4F7FA";
inline constexpr const char* kMuted = "#9FB3C8";
inline constexpr const char* kOff = "#D64545";
}  // namespace palette

}  // namespace vk::scenes
