#pragma once

#include "platform/engine/Component.h"

namespace vk::engine {
class GameObject;
}

namespace vk::device {

class SoundController;

// The settings panel: the sound, music and vibration switches, each saved the moment it flips.
// Mind the polarity: the sound and music flags say "off", the vibration flag says "on".
class SettingsController : public engine::Component {
 public:
  static inline bool stateSound = false;
  static inline bool stateMusic = false;
  static inline bool stateVibro = true;

  static constexpr const char* kKeySound = "SettingsController_stateSound";
  static constexpr const char* kKeyMusic = "SettingsController_stateMusick";
  static constexpr const char* kKeyVibro = "SettingsController_stateVibro";

  // --- set in the scene
  engine::GameObject* settings_panel = nullptr;
  engine::GameObject* img_lock_Sound = nullptr;
  engine::GameObject* img_lock_Music = nullptr;
  engine::GameObject* img_lock_Vibro = nullptr;

  bool stateShow = false;

  void OnFirstFrame() override;
  // Every feature keeps its keys when the game goes to the background or quits.
  void OnAppPause(bool paused) override {
    if (paused) SavePrefs();
  }
  void OnAppFocus(bool hasFocus) override {
    if (!hasFocus) SavePrefs();
  }
  void OnAppQuit() override { SavePrefs(); }

  void ClickSettingBt();
  void ClickSound();
  void ClickMusic();
  void ClickVibro();
  void RefreshUI();

  static void SavePrefs();
  static void LoadPrefs();
  static void ResetStatics();

  static constexpr float kPanelSeconds = 0.5f;

 private:
  void ApplyMusicVolume();

  SoundController* soundController = nullptr;
};

}  // namespace vk::device
